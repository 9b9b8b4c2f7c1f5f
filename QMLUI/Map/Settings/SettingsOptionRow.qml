import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The frame of one option row: the label on the left and the control on
// the right; when both do not fit side by side the control goes below the
// label. A thin line separates the row from the one above it.
Item {
    id: row

    property string label: ""
    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property alias control: controlHolder.data
    property real controlWidth: controlHolder.childrenRect.width
    property real controlHeight: controlHolder.childrenRect.height
    readonly property real padding: Math.round(14 * sf)
    readonly property bool stacked: labelText.implicitWidth + controlWidth + 3 * padding > width

    width: parent ? parent.width : implicitWidth

    implicitHeight: stacked
        ? labelText.implicitHeight + controlHeight + Math.round(8 * sf) + 2 * Math.round(10 * sf)
        : Math.max(labelText.implicitHeight, controlHeight) + 2 * Math.round(10 * sf)

    Rectangle {
        visible: row.y > 0
        x: row.padding
        width: row.width - row.padding
        height: 1
        color: "#e6e8ec"
    }

    Text {
        id: labelText
        x: row.padding
        width: row.stacked ? row.width - 2 * row.padding : implicitWidth
        y: row.stacked ? Math.round(10 * row.sf) : (row.height - height) / 2
        text: row.label
        font: XATheme.labelFontForDialog()
        color: "#1f232a"
        elide: Text.ElideRight
    }

    Item {
        id: controlHolder
        x: row.stacked ? row.padding : row.width - row.padding - row.controlWidth
        y: row.stacked ? labelText.y + labelText.height + Math.round(8 * row.sf) : (row.height - row.controlHeight) / 2
        width: row.controlWidth
        height: row.controlHeight
    }
}
