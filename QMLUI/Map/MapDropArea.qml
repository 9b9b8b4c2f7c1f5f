import QtQuick 2.15

// Takes links, files and text dragged from other programs onto the work
// area and hands them to the controller at the drop point in the task
// container's coordinates. Shown (and so taking drags) only while the list
// takes drops. Drags of the work area's own items are left to their own
// drop handling.
DropArea {
    id: dropArea
    objectName: "mapDropArea"

    // the item whose coordinates the controller expects (mapContainer)
    property Item target: null
    property bool acceptDrop: true
    property bool isValidDropTarget: true
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    // a drag from another program that this area takes
    property bool _taking: false

    visible: acceptDrop && isValidDropTarget
    enabled: visible

    function containerPoint(x, y) {
        return target ? target.mapFromItem(dropArea, x, y) : Qt.point(x, y)
    }
    function takes(drag) {
        return drag.source === null && (drag.hasUrls || drag.hasText)
    }

    onEntered: {
        _taking = acceptDrop && takes(drag)
        if (!_taking) {
            drag.accepted = false
            return
        }
        // Links and files are attached, never moved away from their sender.
        drag.accept(Qt.CopyAction)
        if (handler) {
            var p = containerPoint(drag.x, drag.y)
            handler.removeDropTargetMarker()
            handler.initDropTargetMarker(p.x, p.y, null)
        }
    }
    onPositionChanged: {
        if (!_taking)
            return
        drag.accept(Qt.CopyAction)
        if (handler) {
            var p = containerPoint(drag.x, drag.y)
            handler.updateDropTargetMarker(p.x, p.y, null)
        }
    }
    onExited: {
        _taking = false
        if (handler)
            handler.removeDropTargetMarker()
    }
    onDropped: {
        if (handler)
            handler.removeDropTargetMarker()
        if (!_taking || !acceptDrop || !handler)
            return
        _taking = false
        var p = containerPoint(drop.x, drop.y)
        if (drop.hasUrls) {
            var lines = []
            for (var i = 0; i < drop.urls.length; ++i)
                lines.push(drop.urls[i].toString())
            var names = drop.formats.indexOf("application/x-plomvander-url-name-list") >= 0
                    ? drop.getDataAsString("application/x-plomvander-url-name-list") : ""
            var comment = names !== "" ? drop.text
                                       : (drop.formats.indexOf("application/x-plomvander-public-url-name") >= 0
                                          ? drop.getDataAsString("application/x-plomvander-public-url-name") : "")
            handler.dropURLOnMap(Math.round(p.x), Math.round(p.y), lines.join("\r\n"), names, "", 0, comment)
        } else if (drop.hasText) {
            handler.dropTextOnMap(Math.round(p.x), Math.round(p.y), drop.text)
        } else {
            return
        }
        drop.accept(Qt.CopyAction)
    }
}
