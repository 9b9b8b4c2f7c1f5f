import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The panel of a main action button in the signature colour (white text
// reads on it in every state; the style's own lightened blue is too pale
// for it). With `accent` false the button is flat: a panel of `flatColor`
// only while hovered, focused or pressed.
Rectangle {
    property Item control: null
    property bool accent: true
    property color flatColor: "#eef0f3"

    implicitWidth: 80
    implicitHeight: 24
    radius: 3
    color: !control ? XATheme.signatureColor
         : accent ? (!control.enabled ? "#5a6e9f"
                     : control.down ? "#1a3780"
                     : control.hovered ? "#2a52bb" : XATheme.signatureColor)
         : (control.down ? Qt.darker(flatColor, 1.08)
            : (control.hovered || control.visualFocus ? flatColor : "transparent"))
    border.width: control && control.visualFocus ? 1 : 0
    border.color: accent ? "#9dbcff" : XATheme.signatureColor
}
