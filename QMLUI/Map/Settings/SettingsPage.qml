import QtQuick 2.15
import QtQuick.Controls 2.15

// A preferences page: a scrolling column of sections. Every option of the
// page reads its key again when the page is shown.
Flickable {
    id: page

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    default property alias sections: pageColumn.data
    readonly property real margin: Math.round(20 * sf)

    // Reloads every option of the page (rows with a reload function).
    function reloadAll() {
        reloadBelow(pageColumn)
    }

    function reloadBelow(item) {
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i]
            if (typeof child.reload === "function")
                child.reload()
            reloadBelow(child)
        }
    }

    // Forgets the restart notes of the last visit.
    function resetVisit() {
        resetBelow(pageColumn)
    }

    function resetBelow(item) {
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i]
            if (child.changedOnThisVisit !== undefined)
                child.changedOnThisVisit = false
            resetBelow(child)
        }
    }

    onVisibleChanged: if (visible) { resetVisit(); reloadAll() }

    clip: true
    contentWidth: width
    contentHeight: pageColumn.height + 2 * margin
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: page.contentHeight > page.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

    Column {
        id: pageColumn
        x: page.margin
        y: page.margin
        width: page.width - 2 * page.margin
        spacing: Math.round(18 * page.sf)
    }
}
