import QtQuick 2.15
import com.plomvander.XATheme 1.0

// A section of a page: its header above a card that holds the option rows.
Column {
    id: section

    property string title: ""
    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    default property alias rows: rowColumn.data

    width: parent ? parent.width : implicitWidth
    spacing: Math.round(6 * sf)

    Text {
        text: section.title
        leftPadding: Math.round(4 * section.sf)
        font: XATheme.sectionHeaderFontForDialog()
        color: "#4a5160"
    }

    Rectangle {
        width: section.width
        height: rowColumn.height
        radius: Math.round(8 * section.sf)
        color: "#ffffff"
        border.color: "#dde1e7"

        Column {
            id: rowColumn
            width: parent.width
        }
    }
}
