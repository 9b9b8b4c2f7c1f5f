import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// A button of the My Day window: white text on the window's dark glass,
// with a faint white panel while hovered or focused and a darker one
// while pressed or on (the style's own light panel would put the white
// text on white). `framed`
// shows the panel and a frame at rest too, for the window's main actions;
// an unavailable button shows neither.
ToolButton {
    id: button
    property bool framed: false

    font.family: XATheme.baseFontFamily
    palette.buttonText: "#ffffff"
    contentItem: Text {
        text: button.text
        font: button.font
        color: "#ffffff"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitWidth: 28
        implicitHeight: 26
        radius: 4
        color: !button.enabled ? "transparent"
               : button.down || button.checked ? "#40000000"
               : (button.hovered || button.visualFocus ? "#1fffffff"
                  : (button.framed && button.enabled ? "#1affffff" : "transparent"))
        border.width: button.visualFocus || (button.framed && button.enabled) ? 1 : 0
        border.color: "#80ffffff"
    }
}
