import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "../Map"

// A ribbon command with a pull-down: its label and a caret or, folded on a
// narrow ribbon, its icon and the caret with the label as tool tip.
Button {
    id: button

    property string label: ""
    // the label and caret shown while not folded
    property string fullText: label + "  \u25be"
    property string glyph: ""
    property bool folded: false
    property real s: 1.0
    property bool dark: false
    property color textColor: dark ? "#f2f4f7" : "#1f2430"
    // Unavailable: a quieter grey that still reads (not faded out).
    property color disabledTextColor: dark ? "#aab0bb" : "#545a66"
    readonly property color shownTextColor: enabled ? textColor : disabledTextColor

    flat: true
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    // the panel shown hovered or pressed, of the ribbon's own tone
    palette.button: dark ? "#2b2f36" : "#eef0f3"
    text: label
    font.family: XATheme.baseFontFamily
    font.pixelSize: Math.round(12 * s)
    leftPadding: Math.round(8 * s)
    rightPadding: Math.round(8 * s)
    ToolTip.visible: folded && hovered
    ToolTip.text: label
    ToolTip.delay: 600

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            visible: !button.folded
            readonly property bool caret: button.fullText.slice(-1) === "\u25be"
            Label {
                text: parent.caret ? button.fullText.slice(0, -1) : button.fullText
                font: button.font
                color: button.shownTextColor
            }
            XASymbol {
                visible: parent.caret
                text: "\u25be"
                font: button.font
                color: button.shownTextColor
            }
        }
        Row {
            anchors.centerIn: parent
            visible: button.folded
            spacing: Math.round(2 * button.s)
            RibbonGlyph {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.round(18 * button.s)
                height: width
                name: button.glyph
                color: button.enabled ? (button.dark ? "#d5dae1" : "#4b5563") : button.disabledTextColor
            }
            XASymbol {
                anchors.verticalCenter: parent.verticalCenter
                text: "\u25be"
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(9 * button.s)
                color: button.shownTextColor
            }
        }
    }
}
