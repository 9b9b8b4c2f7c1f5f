import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// A push button of the preferences pages; `prominent` draws it in the
// accent colour.
Button {
    id: button

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property bool prominent: false

    implicitHeight: Math.round(26 * sf)
    implicitWidth: Math.max(Math.round(72 * sf), contentItem.implicitWidth + Math.round(24 * sf))
    font: XATheme.buttonFontForDialog()
    hoverEnabled: true

    contentItem: Text {
        text: button.text
        font: button.font
        color: !button.enabled ? "#a3a9b3" : button.prominent ? "#ffffff" : "#262a31"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: Math.round(6 * button.sf)
        color: button.prominent
            ? (button.enabled ? (button.pressed ? Qt.darker(XATheme.signatureColor, 1.2) : XATheme.signatureColor) : "#c5cbd6")
            : (button.pressed ? "#e3e7ee" : button.hovered && button.enabled ? "#f4f6f9" : "#ffffff")
        border.color: button.prominent ? "transparent" : (button.activeFocus ? XATheme.signatureColor : "#c9ced6")
    }
}
