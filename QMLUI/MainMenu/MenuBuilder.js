.pragma library
// Helpers shared by the menu bar and the toolbar pull-downs.

// Menu texts carry "&" before the mnemonic letter; "&&" is a plain "&".
function plainText(text) {
    return String(text).replace(/&&/g, "\u0001").replace(/&/g, "").replace(/\u0001/g, "&")
}

// Keeps the bridge's entries on a MainMenu, which makes them when it
// first opens: a closed menu holds only its title.
function fillLater(menu, entries, parts, menuModel) {
    menu.pendingEntries = entries
    menu.pendingParts = parts
}

// Adds the bridge's entries to a Menu and makes it as wide as its widest
// entry; its submenus make theirs when they first open. parts: { menu,
// item, separator } components.
function fillMenu(menu, entries, parts, menuModel) {
    var widest = 0
    for (var i = 0; i < entries.length; ++i) {
        var entry = entries[i]
        if (entry.kind === "separator") {
            menu.addItem(parts.separator.createObject(menu.contentItem))
        } else if (entry.kind === "menu") {
            var sub = parts.menu.createObject(menu, { title: entry.title, qmenu: entry.menu, menuModel: menuModel })
            fillLater(sub, entry.entries, parts, menuModel)
            menu.addMenu(sub)
            widest = Math.max(widest, menu.itemAt(menu.count - 1).implicitWidth)
        } else {
            var item = parts.item.createObject(menu.contentItem, { qaction: entry.action, keyText: entry.keyText })
            menu.addItem(item)
            widest = Math.max(widest, item.implicitWidth)
        }
    }
    menu.width = Math.max(menu.implicitWidth, widest + menu.leftPadding + menu.rightPadding)
}
