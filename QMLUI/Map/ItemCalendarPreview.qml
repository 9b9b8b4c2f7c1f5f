import QtQuick 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XAQuickItemViewDrag 1.0

// The calendar events of the day shown above a one-day list: one line per
// event with its calendar's colour, its time and its title. Without events
// the preview takes no room.
Item {
    id: preview

    readonly property var eventModel: typeof calendarSelectionModel !== "undefined" ? calendarSelectionModel : null
    readonly property var container: typeof mapContainer !== "undefined" ? mapContainer : null
    readonly property real s: container && container.documentPixelScaleFactor > 0 ? container.documentPixelScaleFactor : 1.0
    readonly property int eventCount: events.count
    readonly property int rowHeight: Math.round(26 * s)

    x: Math.round(12 * s)
    y: 0
    width: Math.max(Math.round(200 * s), (container ? container.width : 600) - Math.round(24 * s))
    height: eventCount > 0 ? card.y + card.height : 0
    visible: eventCount > 0

    Rectangle {
        id: card
        y: Math.round(12 * preview.s)
        width: preview.width
        height: header.height + eventColumn.height + Math.round(8 * preview.s)
        radius: Math.round(6 * preview.s)
        color: "#fffdf6"
        border.color: "#eadfbf"

        Text {
            id: header
            x: Math.round(12 * preview.s)
            y: Math.round(6 * preview.s)
            height: Math.round(20 * preview.s)
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Calendar")
            color: "#8a6d1d"
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(11 * preview.s)
            font.bold: true
            font.capitalization: Font.AllUppercase
        }
        Column {
            id: eventColumn
            objectName: "calendarPreviewEvents"
            anchors { left: card.left; right: card.right; top: header.bottom; leftMargin: Math.round(12 * preview.s)
                      rightMargin: Math.round(12 * preview.s) }
            Repeater {
                id: events
                model: preview.eventModel
                delegate: Item {
                    width: eventColumn.width
                    height: model.level === 0 ? preview.rowHeight : 0
                    visible: model.level === 0
                    Rectangle {
                        id: dot
                        width: Math.round(8 * preview.s); height: width; radius: width / 2
                        anchors.verticalCenter: parent.verticalCenter
                        color: model.realColorMarker !== "" ? model.realColorMarker : "#9aa1ac"
                    }
                    Text {
                        id: time
                        anchors { left: dot.right; leftMargin: Math.round(10 * preview.s); verticalCenter: parent.verticalCenter }
                        width: Math.round(130 * preview.s)
                        text: model.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "#4b5563"
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: Math.round(12 * preview.s)
                    }
                    Text {
                        anchors { left: time.right; leftMargin: Math.round(8 * preview.s); right: parent.right
                                  verticalCenter: parent.verticalCenter }
                        text: model.subject
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "#1f2430"
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: Math.round(13 * preview.s)
                    }
                    // Dragged onto a row or a library entry it becomes a task.
                    XAQuickItemViewDrag {
                        anchors.fill: parent
                        label: model.subject
                        onNeedsMimeDataForDrag: mimeData = {
                            "corbelnest/aicalendar_entry_notes": model.subject + "\n" + model.subtitle,
                            "application/x-plomvander-url-name-list": model.subject
                        }
                    }
                }
            }
        }
    }
}
