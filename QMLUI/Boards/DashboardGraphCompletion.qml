import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The chart of a statistics tile: a line chart of the actions due and the
// actions completed in each bucket of the tile's span, and a doughnut of
// all open tasks against the actions completed in the span. Drawn on
// canvases; the values come from the controller's chart object (boardChart).
Item {
    id: chart
    objectName: "dashboardGraphCompletionFrame_"

    // The tile's buckets and counts, from the controller's chart object.
    readonly property var values: typeof boardChart !== "undefined" ? boardChart : null
    property real pixelScaleFactor: values ? values.pixelScaleFactor : 1.0
    property int openTasks: values ? values.openTasks : 0
    property int completedTasks: values ? values.completedTasks : 0
    property int deletedTasks: values ? values.deletedTasks : 0
    property int targetTimespanOpenTasks: values ? values.targetTimespanOpenTasks : 0
    property int targetTimespanCompletedTasks: values ? values.targetTimespanCompletedTasks : 0
    property int targetTimespanDeletedTasks: values ? values.targetTimespanDeletedTasks : 0
    // True while the counts are being read: the numbers show "\u2026" and
    // the lines are not drawn.
    property bool countsPending: values ? values.countsPending : false
    property string label: values ? values.label : ""
    property int xValueCount: values ? values.xValueCount : 0
    property var xLabel: values ? values.xLabel : []
    property var xDueTasks: values ? values.xDueTasks : []
    property var xCompletedTasks: values ? values.xCompletedTasks : []

    // New counts are drawn at once.
    Connections {
        target: chart.values
        function onCountsChanged() { chart.reloadBarChart() }
    }

    readonly property real s: pixelScaleFactor
    // The dark presets' tiles are dark (as the bars above them); the texts
    // and the grid follow.
    readonly property bool dark: typeof Bars !== "undefined" && Bars ? Bars.topBarDarkUIStyle : false
    readonly property color textColor: dark ? "#f2f4f7" : "#1f2430"
    readonly property color secondaryTextColor: dark ? "#aab2bf" : "#4b5563"
    readonly property color gridColor: dark ? "#3a404a" : "#eceef2"
    readonly property color scaleColor: dark ? "#aab2bf" : "#6b7380"
    onDarkChanged: reloadBarChart()
    readonly property color dueColor: "#e0781f"
    readonly property color completedColor: "#2f6fde"
    // The doughnut: every open task (as the lists count them: any date, any
    // kind) against the actions completed in the tile's span.
    readonly property int doughnutOpen: openTasks
    readonly property int doughnutCompleted: targetTimespanCompletedTasks
    readonly property int doughnutTotal: doughnutOpen + doughnutCompleted

    // The count axis: whole numbers only (counts have no fractions).
    readonly property var axisTicks: countTicks(largestValue(xDueTasks, xCompletedTasks, xValueCount))
    // Where the line chart puts its scale, plot and bucket labels; every
    // label is drawn whole inside the chart's canvas.
    readonly property var axisLayout: layoutAxis(lineChart.width, lineChart.height, xLabel, axisTicks)

    function largestValue(a, b, n) {
        var m = 0
        for (var i = 0; i < n; ++i)
            m = Math.max(m, (a && a[i]) || 0, (b && b[i]) || 0)
        return m
    }
    // Ticks from 0 to a round top: steps of 1 up to 5, else 1, 2 or 5 times
    // a power of ten, at most six steps.
    function countTicks(maxValue) {
        var top = Math.max(1, Math.ceil(maxValue))
        var step = 1
        if (top > 5) {
            var raw = top / 5
            var power = Math.pow(10, Math.floor(Math.log(raw) / Math.LN10))
            var factors = [1, 2, 5, 10]
            for (var f = 0; f < factors.length; ++f) {
                step = factors[f] * power
                if (step >= raw)
                    break
            }
            step = Math.max(1, Math.round(step))
            top = Math.ceil(top / step) * step
        }
        var ticks = []
        for (var v = 0; v <= top; v += step)
            ticks.push(v)
        return ticks
    }
    function textWidth(text) {
        return Math.ceil(axisMetrics.advanceWidth(String(text)))
    }
    function layoutAxis(width, height, labels, ticks) {
        var pad = Math.round(4 * s)
        var n = chart.xValueCount
        var widest = 0
        var widths = []
        for (var i = 0; i < n; ++i) {
            widths.push(textWidth((labels && labels[i]) || ""))
            widest = Math.max(widest, widths[i])
        }
        var tickWidth = 0
        for (var t = 0; t < ticks.length; ++t)
            tickWidth = Math.max(tickWidth, textWidth(ticks[t]))
        // The scale's labels end pad left of the plot; a bucket label is
        // centred on its point, so the plot keeps half the widest label
        // clear at both ends.
        var half = Math.ceil(widest / 2) + 1
        var left = Math.max(tickWidth + 2 * pad, half)
        var right = Math.max(left, width - Math.max(pad, half))
        var bottom = height - Math.ceil(axisMetrics.height) - 2 * pad
        var step = n > 1 ? (right - left) / (n - 1) : 0
        // Every k-th label, so that neighbours keep a gap of 2 pad.
        var every = n > 1 ? Math.max(1, Math.ceil((widest + 2 * pad) / Math.max(1, step))) : 1
        var shown = []
        for (var l = 0; l < n; l += every) {
            var x = n > 1 ? left + step * l : (left + right) / 2
            shown.push({ text: (labels && labels[l]) || "", x: x, left: x - widths[l] / 2, width: widths[l] })
        }
        // The top tick's label is centred on the top line.
        var topLine = Math.ceil(axisMetrics.height / 2) + 1
        return { left: left, right: right, bottom: bottom, top: topLine, pad: pad, tickWidth: tickWidth, labels: shown }
    }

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
                    color: chart.secondaryTextColor
                    font.pixelSize: Math.round(11 * chart.s)
                }
            }
        }
    }

    FontMetrics {
        id: axisMetrics
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(10 * chart.s)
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
            var axis = chart.axisLayout
            var ticks = chart.axisTicks
            var top = ticks[ticks.length - 1]
            ctx.font = axisMetrics.font.pixelSize + "px \"" + axisMetrics.font.family + "\""
            var left = axis.left, bottom = axis.bottom, right = axis.right
            var plotH = bottom - axis.top
            // grid and scale
            ctx.strokeStyle = chart.gridColor
            ctx.fillStyle = chart.scaleColor
            ctx.lineWidth = 1
            ctx.textAlign = "right"
            ctx.textBaseline = "middle"
            for (var g = 0; g < ticks.length; ++g) {
                var gy = Math.round(bottom - plotH * ticks[g] / top) + 0.5
                ctx.beginPath(); ctx.moveTo(left, gy); ctx.lineTo(right, gy); ctx.stroke()
                ctx.fillText(String(ticks[g]), left - axis.pad, gy)
            }
            if (n < 1)
                return
            var dx = n > 1 ? (right - left) / (n - 1) : 0
            function xAt(k) { return n > 1 ? left + dx * k : (left + right) / 2 }
            function yAt(value) { return bottom - plotH * (value || 0) / top }
            // bucket labels, thinned to fit
            ctx.textAlign = "center"
            ctx.textBaseline = "top"
            for (var l = 0; l < axis.labels.length; ++l)
                ctx.fillText(axis.labels[l].text, axis.labels[l].x, bottom + axis.pad)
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
            if (chart.countsPending)
                return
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
                if (total <= 0 || chart.countsPending) {
                    arc(0, 2 * Math.PI, chart.gridColor)
                    return
                }
                var doneAngle = 2 * Math.PI * chart.doughnutCompleted / total
                arc(start, start + doneAngle, chart.completedColor)
                arc(start + doneAngle, start + 2 * Math.PI, Qt.rgba(chart.dueColor.r, chart.dueColor.g, chart.dueColor.b, 0.85))
            }
            Text {
                anchors.centerIn: parent
                text: chart.countsPending ? "\u2026"
                      : chart.doughnutTotal > 0 ? Math.round(100 * chart.doughnutCompleted / chart.doughnutTotal) + "%" : "\u2013"
                color: chart.textColor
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
                text: qsTr("Open: ") + (chart.countsPending ? "\u2026" : chart.doughnutOpen)
                color: chart.secondaryTextColor
                font.pixelSize: Math.round(11 * chart.s)
            }
            Text {
                objectName: "dashboardChartCompletedLabel"
                text: qsTr("Completed: ") + (chart.countsPending ? "\u2026" : chart.doughnutCompleted)
                color: chart.secondaryTextColor
                font.pixelSize: Math.round(11 * chart.s)
            }
        }
    }
}
