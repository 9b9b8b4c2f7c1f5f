import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// One page of the first-run introduction: a mark, a title and a description.
Item {
    id: frame
    property real sf: 1
    property string mark: ""
    property string title: ""
    property string description: ""

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48 * frame.sf, 420 * frame.sf)
        spacing: 12 * frame.sf
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56 * frame.sf
            height: width
            radius: width / 2
            color: "#33ffffff"
            XASymbol {
                anchors.centerIn: parent
                text: frame.mark
                color: "#ffffff"
                font.pixelSize: 26 * frame.sf
            }
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: frame.title
            color: "#ffffff"
            font.family: XATheme.baseFontFamily
            font.pixelSize: 20 * frame.sf
            font.weight: Font.Light
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: frame.description
            color: "#ccffffff"
            font.family: XATheme.baseFontFamily
            font.pixelSize: 13 * frame.sf
        }
    }
}
