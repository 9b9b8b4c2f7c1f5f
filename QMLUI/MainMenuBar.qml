import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml 2.15
import com.plomvander.XATheme 1.0
import "MainMenu"
import "MainMenu/MenuBuilder.js" as MenuBuilder

// The menu bar of the main window, drawn from the controller's menu bridge
// (QtMainMenuModel). Every entry shows its QAction's text, enabled and
// checked state and key text, and triggers the action; every action with a
// key gets one application-wide Shortcut.
MenuBar {
    id: bar
    objectName: "mainMenuBar"

    property var menuModel: (typeof QtMainMenuModel !== "undefined") ? QtMainMenuModel : null
    // The window's dark appearance (frame styles Dark and Dark Glass).
    property bool dark: false

    font.family: XATheme.baseFontFamily
    font.pixelSize: 13

    background: Rectangle {
        implicitHeight: 28
        color: bar.dark ? "#24282e" : "#f7f8fa"
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: bar.dark ? "#1b1e23" : "#e2e5ea" }
    }

    delegate: MenuBarItem {
        id: barItem
        leftPadding: 10
        rightPadding: 10
        topPadding: 4
        bottomPadding: 4
        font: bar.font
        contentItem: Text {
            text: MenuBuilder.plainText(barItem.text)
            font: barItem.font
            color: bar.dark ? "#e6e8ec" : "#262a31"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            renderType: Text.NativeRendering
        }
        background: Rectangle {
            radius: 4
            color: barItem.highlighted ? (bar.dark ? "#3a404a" : "#e3e7ee") : "transparent"
        }
    }

    Component { id: menuComponent; MainMenu {} }
    Component { id: itemComponent; MainMenuItem {} }
    Component { id: separatorComponent; MainMenuSeparator {} }
    readonly property var menuParts: ({ menu: menuComponent, item: itemComponent, separator: separatorComponent })


    function rebuild() {
        while (bar.count > 0) {
            var old = bar.takeMenu(0)
            if (old)
                old.destroy()
        }
        if (!menuModel)
            return
        var menus = menuModel.menus
        for (var i = 0; i < menus.length; ++i) {
            if (menus[i].kind !== "menu")
                continue
            var menu = menuComponent.createObject(bar, { title: menus[i].title, qmenu: menus[i].menu, menuModel: bar.menuModel })
            MenuBuilder.fillLater(menu, menus[i].entries, menuParts, bar.menuModel)
            bar.addMenu(menu)
            menu.barTitle = bar.itemAt(bar.count - 1)
        }
    }

    Connections {
        target: bar.menuModel
        ignoreUnknownSignals: true
        function onMenusChanged() { bar.rebuild(); bar.rebuildShortcuts() }
    }
    Component.onCompleted: { rebuild(); rebuildShortcuts() }

    // The keys: one Shortcut per action with a key, for the whole program.
    // They are remade with the menus; the old ones are turned off at once,
    // so a key never has two owners while they wait to be destroyed.
    property var keyShortcuts: []
    Component {
        id: shortcutComponent
        Shortcut {
            property var action: null
            context: Qt.ApplicationShortcut
            enabled: action ? action.enabled : false
            onActivated: if (action) action.trigger()
        }
    }
    function rebuildShortcuts() {
        for (var i = 0; i < keyShortcuts.length; ++i) {
            keyShortcuts[i].enabled = false
            keyShortcuts[i].destroy()
        }
        var made = []
        var list = menuModel ? menuModel.shortcuts : []
        for (var j = 0; j < list.length; ++j)
            made.push(shortcutComponent.createObject(bar, { action: list[j].action, sequences: list[j].sequences }))
        keyShortcuts = made
    }
}
