import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// One progress report of the task panel's history: when, by whom, how far
// and what came of it.
Item {
    id: entry

    property string processedby: ""
    property string results: ""
    property string progresspercent: ""
    property string entrydts: ""
    property string stepUID: ""
    property real sf: 1.0
    // Text colours (the panel passes its dark or light look).
    property color textColor: "#1f2430"
    property color secondaryTextColor: "#4b5563"
    property color mutedTextColor: "#5f6673"
    property color hoverColor: "#eef3fc"

    implicitHeight: column.implicitHeight + Math.round(12 * sf)

    Rectangle {
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; topMargin: Math.round(4 * entry.sf) }
        width: Math.round(3 * entry.sf)
        radius: width / 2
        color: "#2f6fde"
        opacity: 0.6
    }

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: Math.round(12 * entry.sf); topMargin: Math.round(4 * entry.sf) }
        spacing: Math.round(3 * entry.sf)

        RowLayout {
            Layout.fillWidth: true
            spacing: Math.round(6 * entry.sf)
            Label {
                objectName: "progressEntryDate"
                Layout.fillWidth: true
                text: entry.entrydts
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: XATheme.sublabelFontForDialog()
                color: entry.secondaryTextColor
            }
            Label {
                objectName: "progressEntryPercent"
                visible: entry.progresspercent !== ""
                text: qsTr("%1%").arg(entry.progresspercent)
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(11 * entry.sf)
                font.bold: true
                color: "#2f6fde"
            }
        }
        ProgressBar {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.round(4 * entry.sf)
            from: 0
            to: 100
            value: parseInt(entry.progresspercent, 10) || 0
        }
        Label {
            objectName: "progressEntryResults"
            Layout.fillWidth: true
            visible: text !== ""
            text: entry.results
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: XATheme.labelFontForDialog()
            color: entry.textColor
        }
        Label {
            objectName: "progressEntryBy"
            Layout.fillWidth: true
            visible: entry.processedby !== ""
            text: qsTr("by %1").arg(entry.processedby)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: XATheme.sublabelFontForDialog()
            color: entry.mutedTextColor
        }
    }
}
