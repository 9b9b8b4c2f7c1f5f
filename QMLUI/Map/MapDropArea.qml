import QtQuick 2.15
import "DropDispatch.js" as DropDispatch

// The work area's drop area: tasks, multi-selections, contexts, calendar
// entries, links, files, mails and text, from this program or from others,
// and the kanban cards and lanes dragged on the board. The one dispatch
// (DropDispatch.js) decides which controller slot takes a drop; positions
// go to the controller in the task container's coordinates, for the marker
// and the drop alike. While a drag rests near the top or bottom edge the
// list scrolls.
DropArea {
    id: dropArea
    objectName: "mapDropArea"

    // the item whose coordinates the controller expects (mapContainer)
    property Item target: null
    property bool acceptDrop: true
    property bool isValidDropTarget: true
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    // a drag that this area takes
    property bool _taking: false
    // the pointer in window coordinates, for the auto-scroll
    property point _windowPoint: Qt.point(-1, -1)

    visible: acceptDrop && isValidDropTarget
    enabled: visible

    function containerPoint(x, y) {
        return target ? target.mapFromItem(dropArea, x, y) : Qt.point(x, y)
    }
    // Drags of this program move; links and files of other programs are
    // attached, never moved away from their sender.
    function actionFor(drag) {
        if (drag.source !== null || (drag.formats && drag.formats.indexOf("application/x-quenmark-drag-token") >= 0))
            return Qt.MoveAction
        return Qt.CopyAction
    }
    function track(drag) {
        _windowPoint = dropArea.mapToItem(null, drag.x, drag.y)
    }

    onEntered: {
        _taking = acceptDrop && DropDispatch.accepts(handler, drag, { kind: "map" })
        if (!_taking) {
            drag.accepted = false
            return
        }
        drag.accept(actionFor(drag))
        track(drag)
        dragScrollTimer.start()
        if (handler) {
            var p = containerPoint(drag.x, drag.y)
            handler.removeDropTargetMarker()
            handler.initDropTargetMarker(Math.round(p.x), Math.round(p.y), drag.source)
        }
    }
    onPositionChanged: {
        if (!_taking)
            return
        drag.accept(actionFor(drag))
        track(drag)
        if (handler) {
            var p = containerPoint(drag.x, drag.y)
            var style = handler.currentMapStyle()
            // Mind map and work breakdown: the node under the pointer takes
            // the dragged one as its subtask.
            if (style === 0 || style === 1)
                handler.updateMapDropTargetMarker(Math.round(p.x), Math.round(p.y),
                                                  drag.source ? drag.source.parent : null)
            else
                handler.updateDropTargetMarker(Math.round(p.x), Math.round(p.y), drag.source)
        }
    }
    onExited: {
        _taking = false
        dragScrollTimer.stop()
        if (handler)
            handler.removeDropTargetMarker()
    }
    onDropped: {
        dragScrollTimer.stop()
        if (handler)
            handler.removeDropTargetMarker()
        if (!_taking || !acceptDrop || !handler)
            return
        _taking = false
        var p = containerPoint(drop.x, drop.y)
        if (DropDispatch.dispatch(handler, drop, p.x, p.y, { kind: "map" }))
            drop.accept(actionFor(drop))
    }

    // One scroll step of the list views every 50 ms while a drag is over
    // the work area.
    Timer {
        id: dragScrollTimer
        objectName: "dragScrollTimer"
        interval: 50
        repeat: true
        onTriggered: {
            if (!dropArea.handler)
                return
            var style = dropArea.handler.currentMapStyle()
            if (style === 2 || style === 3 || style === 5)
                dropArea.handler.dragScrollTreeTrigger(Math.round(dropArea._windowPoint.x),
                                                       Math.round(dropArea._windowPoint.y))
        }
    }
}
