import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import "MenuBuilder.js" as MenuBuilder

// A menu of the menu bar or a submenu. Before it opens it tells the menu
// bridge, whose QMenu then emits aboutToShow() (the controller refreshes
// the Edit, Share and View entries that way); as it closes, the bridge
// keeps the bar from staying open under a resting pointer; once it has
// closed, the bridge gives the text field that had the focus its selection
// back.
Menu {
    id: menu
    property var qmenu: null
    property var menuModel: null
    // The menu's title in the menu bar (none for a submenu).
    property Item barTitle: null

    font.family: XATheme.baseFontFamily
    font.pixelSize: 13
    topPadding: 5
    bottomPadding: 5
    overlap: 4
    // Entries kept to be made when the menu first opens (MenuBuilder.fillLater).
    property var pendingEntries: null
    property var pendingParts: null
    delegate: MainMenuItem {}
    onAboutToShow: {
        if (pendingEntries) {
            var entries = pendingEntries
            pendingEntries = null
            MenuBuilder.fillMenu(menu, entries, pendingParts, menuModel)
        }
        if (menuModel && qmenu)
            menuModel.aboutToShow(qmenu)
    }
    // (This handler runs before the menu bar's own, which is connected
    // when the menu is added to the bar.)
    onAboutToHide: if (menuModel && qmenu && barTitle) menuModel.menuClosing(qmenu, barTitle)
    onClosed: if (menuModel && qmenu) menuModel.menuClosed(qmenu)

    background: Rectangle {
        implicitWidth: 230
        color: "white"
        radius: 6
        border.color: "#d5d9e0"
        // A soft shadow below the menu.
        Rectangle {
            z: -1
            x: 1
            y: 3
            width: parent.width
            height: parent.height
            radius: 7
            color: "#22000000"
        }
    }
}
