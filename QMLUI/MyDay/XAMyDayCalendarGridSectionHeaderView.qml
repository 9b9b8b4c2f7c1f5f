import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// A day header of the calendar column: "12 TODAY", "14 FRIDAY".
Item {
    id: header
    property real sf: 1
    property string title: ""
    property int dayOfMonth: 0
    property string weekdayName: ""
    property string monthName: ""
    implicitHeight: 28 * sf

    Label {
        anchors.left: parent.left
        anchors.leftMargin: 4 * header.sf
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4 * header.sf
        text: header.title
        color: "#ffffff"
        font.family: XATheme.baseFontFamily
        font.pixelSize: 11 * header.sf
        font.letterSpacing: 1
        font.weight: Font.DemiBold
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: "#33ffffff"
    }
}
