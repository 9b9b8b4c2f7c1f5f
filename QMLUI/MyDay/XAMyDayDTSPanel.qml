import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.LocaleHelper 1.0

// The current time and weekday, updated every few seconds.
Column {
    id: panel
    property real sf: 1
    property date now: new Date()
    readonly property int hour: now.getHours()

    function refresh() { now = new Date() }

    LocaleHelper { id: localeHelper }

    Timer {
        interval: 5000
        running: true
        repeat: true
        onTriggered: panel.refresh()
    }
    Label {
        anchors.right: parent.right
        objectName: "myDayClockText"
        text: panel.now.toLocaleTimeString(Qt.locale(), localeHelper.shortTimeFormat())
        color: "#ffffff"
        font.family: XATheme.baseFontFamily
        font.pixelSize: 26 * panel.sf
        font.weight: Font.Light
    }
    Label {
        anchors.right: parent.right
        text: panel.now.toLocaleDateString(Qt.locale(), "dddd").toUpperCase()
        color: "#e6ffffff"
        font.family: XATheme.baseFontFamily
        font.pixelSize: 10 * panel.sf
        font.letterSpacing: 1.5
    }
}
