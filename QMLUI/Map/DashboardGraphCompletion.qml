import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The chart of a statistics tile: a line chart of the actions due and the
// actions completed in each bucket of the tile's span, and a doughnut of
// the open against the completed actions of the span. Drawn on canvases;
// the controller sets the values and calls reloadBarChart().
Item {
    id: chart
    objectName: "dashboardGraphCompletionFrame_"

    property real pixelScaleFactor: 1.0
    property int openTasks: 0
    property int completedTasks: 0
    property int deletedTasks: 0
    property int targetTimespanOpenTasks: 0
    property int targetTimespanCompletedTasks: 0
    property int targetTimespanDeletedTasks: 0
    property string label: ""
    property int xValueCount: 0
    property var xLabel: []
    property var xDueTasks: []
    property var xCompletedTasks: []

    readonly property real s: pixelScaleFactor
    readonly property color dueColor: "#e0781f"
    readonly property color completedColor: "#2f6fde"
    readonly property int doughnutTotal: targetTimespanOpenTasks + targetTimespanCompletedTasks

    function reanchor() {
        anchors.fill = parent
    }
    function reloadBarChart() {
        lineChart.requestPaint()
        doughnut.requestPaint()
    }

    Row {
        id: legend
        anchors { left: chart.left; top: chart.top; leftMargin: Math.round(12 * chart.s); topMargin: Math.round(8 * chart.s) }
        spacing: Math.round(14 * chart.s)
        Repeater {
            model: [{ text: qsTr("Due"), color: chart.dueColor }, { text: qsTr("Completed"), color: chart.completedColor }]
            Row {
                id: legendEntry
                spacing: Math.round(5 * chart.s)
                Rectangle {
                    anchors.verticalCenter: legendEntry.verticalCenter
                    width: Math.round(10 * chart.s); height: Math.round(3 * chart.s); radius: height / 2
                    color: modelData.color
                }
                Text {
                    text: modelData.text
                    color: "#4b5563"
                    font.pixelSize: Math.round(11 * chart.s)
                }
            }
        }
    }

    Canvas {
        id: lineChart
        objectName: "dashboardLineChart"
        anchors { left: chart.left; top: legend.bottom; bottom: chart.bottom; right: side.left
                  leftMargin: Math.round(6 * chart.s); topMargin: Math.round(6 * chart.s)
                  bottomMargin: Math.round(8 * chart.s); rightMargin: Math.round(8 * chart.s) }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var s = chart.s
            var n = chart.xValueCount
            var due = chart.xDueTasks || []
            var done = chart.xCompletedTasks || []
            var maxValue = 1
            for (var i = 0; i < n; ++i)
                maxValue = Math.max(maxValue, due[i] || 0, done[i] || 0)
            // a round top for the scale: 1, 2, 5 or 10 times a power of ten
            var step = Math.pow(10, Math.floor(Math.log(maxValue) / Math.LN10))
            var top = Math.ceil(maxValue / step) * step
            if (top / step > 5) top = Math.ceil(maxValue / (step * 2)) * step * 2
            var fontPx = Math.round(10 * s)
            ctx.font = fontPx + "px sans-serif"
            var left = Math.round(26 * s), bottom = height - Math.round(18 * s), right = width - Math.round(4 * s)
            var plotH = bottom - Math.round(4 * s)
            // grid and scale
            ctx.strokeStyle = "#eceef2"
            ctx.fillStyle = "#9aa1ac"
            ctx.lineWidth = 1
            ctx.textAlign = "right"
            ctx.textBaseline = "middle"
            for (var g = 0; g <= 4; ++g) {
                var gy = Math.round(bottom - plotH * g / 4) + 0.5
                ctx.beginPath(); ctx.moveTo(left, gy); ctx.lineTo(right, gy); ctx.stroke()
                var v = top * g / 4
                ctx.fillText(Math.round(v) === v ? v : v.toFixed(1), left - Math.round(4 * s), gy)
            }
            if (n < 1)
                return
            var dx = n > 1 ? (right - left) / (n - 1) : 0
            function xAt(k) { return n > 1 ? left + dx * k : (left + right) / 2 }
            function yAt(value) { return bottom - plotH * (value || 0) / top }
            // bucket labels, thinned to fit
            ctx.textAlign = "center"
            ctx.textBaseline = "top"
            var labelW = Math.round(40 * s)
            var every = Math.max(1, Math.ceil(n * labelW / Math.max(1, right - left)))
            for (var l = 0; l < n; l += every)
                ctx.fillText(chart.xLabel[l] || "", xAt(l), bottom + Math.round(4 * s))
            function series(values, colour, fill) {
                ctx.beginPath()
                for (var k = 0; k < n; ++k) {
                    if (k === 0) ctx.moveTo(xAt(k), yAt(values[k]))
                    else ctx.lineTo(xAt(k), yAt(values[k]))
                }
                if (fill) {
                    ctx.lineTo(xAt(n - 1), bottom)
                    ctx.lineTo(xAt(0), bottom)
                    ctx.closePath()
                    ctx.fillStyle = Qt.rgba(colour.r, colour.g, colour.b, 0.10)
                    ctx.fill()
                    return
                }
                ctx.strokeStyle = colour
                ctx.lineWidth = Math.max(1.5, 2 * s)
                ctx.lineJoin = "round"
                ctx.stroke()
                if (n <= 31) {
                    ctx.fillStyle = colour
                    for (var p = 0; p < n; ++p) {
                        ctx.beginPath()
                        ctx.arc(xAt(p), yAt(values[p]), Math.max(2, 2.5 * s), 0, 2 * Math.PI)
                        ctx.fill()
                    }
                }
            }
            series(done, chart.completedColor, true)
            series(due, chart.dueColor, false)
            series(done, chart.completedColor, false)
        }
    }

    Item {
        id: side
        anchors { right: chart.right; top: chart.top; bottom: chart.bottom; rightMargin: Math.round(10 * chart.s) }
        width: Math.min(Math.round(130 * chart.s), chart.width * 0.36)

        Canvas {
            id: doughnut
            objectName: "dashboardDoughnutChart"
            anchors { horizontalCenter: side.horizontalCenter; top: side.top; topMargin: Math.round(14 * chart.s) }
            width: Math.min(side.width, Math.max(0, side.height - sideLabels.height - Math.round(26 * chart.s)))
            height: width
            onWidthChanged: requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                var r = width / 2
                var ring = Math.max(6, r * 0.28)
                var total = chart.doughnutTotal
                var start = -Math.PI / 2
                function arc(from, to, colour) {
                    ctx.beginPath()
                    ctx.arc(r, r, r - ring / 2, from, to)
                    ctx.lineWidth = ring
                    ctx.strokeStyle = colour
                    ctx.stroke()
                }
                if (total <= 0) {
                    arc(0, 2 * Math.PI, "#eceef2")
                    return
                }
                var doneAngle = 2 * Math.PI * chart.targetTimespanCompletedTasks / total
                arc(start, start + doneAngle, chart.completedColor)
                arc(start + doneAngle, start + 2 * Math.PI, Qt.rgba(chart.dueColor.r, chart.dueColor.g, chart.dueColor.b, 0.85))
            }
            Text {
                anchors.centerIn: parent
                text: chart.doughnutTotal > 0 ? Math.round(100 * chart.targetTimespanCompletedTasks / chart.doughnutTotal) + "%" : "\u2013"
                color: "#1f2430"
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(Math.max(10, doughnut.width / 6))
                font.weight: Font.DemiBold
            }
        }
        Column {
            id: sideLabels
            anchors { horizontalCenter: side.horizontalCenter; top: doughnut.bottom; topMargin: Math.round(8 * chart.s) }
            spacing: Math.round(2 * chart.s)
            Text {
                objectName: "dashboardChartOpenLabel"
                text: qsTr("Open: ") + chart.targetTimespanOpenTasks
                color: "#4b5563"
                font.pixelSize: Math.round(11 * chart.s)
            }
            Text {
                objectName: "dashboardChartCompletedLabel"
                text: qsTr("Completed: ") + chart.targetTimespanCompletedTasks
                color: "#4b5563"
                font.pixelSize: Math.round(11 * chart.s)
            }
        }
    }
}
