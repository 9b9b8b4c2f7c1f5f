import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// One wheel of the inline date and duration pickers: three labels shown,
// `settled` once the wheel comes to rest.
Tumbler {
    id: wheel

    property real s: 1.0
    property color textColor: "#1f2430"
    signal settled()

    width: Math.round(52 * s)
    visibleItemCount: 3
    delegate: Label {
        text: modelData
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: wheel.textColor
        opacity: 1.0 - Math.abs(Tumbler.displacement) / 2
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(12 * wheel.s)
    }
    onMovingChanged: if (!moving) settled()
}
