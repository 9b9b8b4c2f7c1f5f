import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "MenuBuilder.js" as MenuBuilder

// One entry of a menu: draws a QAction (text, enabled, check mark, key
// text) and triggers it, or opens a submenu. The entry is never checkable
// itself: the action keeps the check state and QML only shows it.
MenuItem {
    id: menuItem
    property var qaction: null
    property string keyText: ""
    readonly property bool isCheckable: qaction ? qaction.checkable : false
    readonly property bool isChecked: qaction ? qaction.checked : false
    readonly property color textColor: highlighted && enabled ? "white" : (enabled ? "#262a31" : "#a3a9b3")
    readonly property color keyTextColor: highlighted && enabled ? "white" : (enabled ? "#7a8190" : "#b8bdc5")

    text: subMenu ? subMenu.title : (qaction ? qaction.text : "")
    enabled: subMenu ? true : (qaction ? qaction.enabled : false)
    font.family: XATheme.baseFontFamily
    font.pixelSize: 13
    implicitWidth: Math.max(230, leftPadding + label.implicitWidth + keyLabel.implicitWidth + 40 + rightPadding)
    implicitHeight: 23
    leftPadding: 28
    rightPadding: 16
    // The command runs once the menus have closed, so that a command which
    // opens a dialog does not leave the menu drawn over it.
    onTriggered: {
        var action = qaction
        if (action)
            Qt.callLater(function() { action.trigger() })
    }

    indicator: XASymbol {
        x: 10
        y: Math.round((menuItem.height - height) / 2)
        visible: menuItem.isCheckable && menuItem.isChecked
        text: "\u2713"
        font.family: XATheme.baseFontFamily
        font.pixelSize: 13
        color: menuItem.textColor
    }
    arrow: Text {
        x: menuItem.width - width - 12
        y: Math.round((menuItem.height - height) / 2)
        visible: menuItem.subMenu !== null
        text: "\u203a"
        font.family: XATheme.baseFontFamily
        font.pixelSize: 16
        color: menuItem.keyTextColor
    }
    contentItem: Item {
        Text {
            id: label
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: MenuBuilder.plainText(menuItem.text)
            font: menuItem.font
            color: menuItem.textColor
        }
        Text {
            id: keyLabel
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: menuItem.keyText
            font: menuItem.font
            color: menuItem.keyTextColor
        }
    }
    background: Rectangle {
        x: 4
        width: menuItem.width - 8
        implicitHeight: 23
        radius: 4
        color: menuItem.highlighted && menuItem.enabled ? XATheme.signatureColor : "transparent"
    }
}
