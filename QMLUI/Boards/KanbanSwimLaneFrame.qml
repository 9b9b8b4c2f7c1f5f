import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XATaskNode 1.0
import com.plomvander.XASymbol 1.0

// One lane of the kanban board: a header with the lane's title, its number
// of cards, the arrows that move the lane and its options button; the cards,
// which the controller makes and places inside "swimLaneContent_" (the
// lane scrolls them on its own); and the "Add Task" footer. The last lane,
// "Add List", makes a new lane in its place.
Rectangle {
    id: lane

    // The lane's values, from the controller's frame object.
    readonly property var frame: typeof boardFrame !== "undefined" ? boardFrame : null
    property real pixelScaleFactor: frame ? frame.pixelScaleFactor : 1.0
    property string uid: frame ? frame.uid : ""
    property string label: frame ? frame.label : ""
    property int backgroundColorId: frame ? frame.colorId : 9
    property var model: frame ? frame.model : null
    property bool enableLeftNav: frame ? frame.canMoveLeft : false
    property bool enableRightNav: frame ? frame.canMoveRight : false
    // The lane as the work area reads it (typed, see XATaskPanel).
    XATaskPanel.uid: uid
    XATaskPanel.model: model
    property bool isEditingLabel: false
    // Set by the board while the lane is in or near the board's view: the
    // lane's buttons are made then (a lane far beyond the view has its
    // title, count and cards' place only).
    readonly property bool nearView: frame ? frame.nearView : false

    readonly property real s: pixelScaleFactor
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    readonly property bool isAddList: uid === "INTERNAL ADD LIST"
    readonly property bool isBacklog: uid === "INTERNAL SWIMLANE BACKLOG"
    readonly property int headerHeight: Math.round(48 * s)
    readonly property int footerHeight: isAddList ? 0 : Math.round(40 * s)
    // The board's scroll view: a lane never grows taller than it shows.
    readonly property Item boardView: parent && parent.parent ? parent.parent.parent : null
    readonly property int availableHeight: Math.max(Math.round(160 * s),
                                                    (boardView ? boardView.height : Math.round(600 * s)) - Math.round(y) - Math.round(24 * s))
    readonly property int laneMaxHeight: Math.round(y) + availableHeight + Math.round(12 * s)
    // Where the options picker points to, in the lane's coordinates.
    // (the options button is the last of the buttons)
    readonly property int menuButtonWidth: Math.round(30 * s)
    readonly property int menuButtonHeight: Math.round(28 * s)
    readonly property int sandwichButtonPointToX: Math.round(buttons.x + buttons.width - menuButtonWidth / 2)
    readonly property int sandwichButtonPointToY: Math.round(header.height / 2 + menuButtonHeight / 2)
    // The lane's cards, made or not (the controller makes those near the view).
    readonly property int cardCount: swimLaneContent.cardTotal >= 0 ? swimLaneContent.cardTotal
                                                                    : swimLaneContent.children.length

    // The controller asks for the title to be edited (a new lane, "Rename"),
    // or scrolls the lane's cards.
    Connections {
        target: lane.frame
        function onEditLabelRequested() { lane.editLabel() }
        function onContentYChanged() {
            if (swimLaneContent.kanbanSwimLaneContentY !== lane.frame.contentY)
                swimLaneContent.kanbanSwimLaneContentY = lane.frame.contentY
        }
    }
    // The lane's place as the board reads it.
    Binding { target: lane.frame; property: "contentItem"; value: swimLaneContent }
    Binding { target: lane.frame; property: "laneX"; value: Math.round(lane.x) }
    Binding { target: lane.frame; property: "laneY"; value: Math.round(lane.y) }
    Binding { target: lane.frame; property: "laneMaxHeight"; value: lane.laneMaxHeight }
    Binding {
        target: lane.frame; property: "contentVisibleHeight"
        value: Math.round(swimLaneContentFlickable.height)
    }

    // The title editor is made when a rename begins and goes when it ends.
    function editLabel() {
        if (isAddList || isBacklog)
            return
        isEditingLabel = true
        var editor = labelEditorLoader.item
        if (!editor) {
            isEditingLabel = false
            return
        }
        editor.text = label
        editor.forceActiveFocus()
        editor.selectAll()
    }
    function endEditLabel(success) {
        if (!isEditingLabel)
            return
        var text = labelEditorLoader.item ? labelEditorLoader.item.text.trim() : ""
        isEditingLabel = false
        if (success && text !== "" && text !== label) {
            label = text
            if (handler)
                handler.renameKanbanSwimLane(uid, text)
        }
    }

    height: isAddList ? headerHeight
                      : Math.min(availableHeight, headerHeight + swimLaneContent.height + footerHeight)
    radius: Math.round(8 * s)
    color: isAddList ? (addListLoader.item && addListLoader.item.containsMouse ? "#e3e7ee" : "#eef0f4")
                     : XATheme.laneColorForIndex(backgroundColorId)
    border.width: isAddList ? 1 : 0
    border.color: "#cfd4dc"

    // --- the lane's drag on the board (inside the scene) ---------------------
    // The header drags the lane (not the backlog, not "Add List"); the other
    // lanes move aside to show the slot it would take.
    readonly property bool canDrag: !isAddList && !isBacklog && uid !== "" && !isEditingLabel
    property bool isDragging: false
    // read by the drag auto-scroll: the lane's card list and its scroll offset
    readonly property bool inDragOperation: isDragging
    property alias contentY: swimLaneContent.kanbanSwimLaneContentY
    readonly property int contentHeight: swimLaneContent.height
    readonly property int contentViewAreaHeight: swimLaneContent.kanbanSwimLaneContentVisibleHeight
    opacity: isDragging ? 0.35 : 1.0

    // The drag's parts (the marker the drop areas read, its face, the
    // auto-scroll timer) are made when a drag begins: most lanes are never
    // dragged.
    property bool _dragPartsWanted: false
    readonly property Item laneDragMarker: laneDragParts.item

    function beginLaneDrag(mx, my) {
        _dragPartsWanted = true
        var marker = laneDragMarker
        if (!marker)
            return
        isDragging = true
        marker.scrollTimer.start()
        if (handler)
            handler.dragStartForKanbanSwimLane(uid)
        marker.parent = lane.Window.contentItem
        marker.Drag.hotSpot.x = mx
        marker.Drag.hotSpot.y = my
        var p = header.mapToItem(marker.parent, mx, my)
        marker.x = p.x - mx
        marker.y = p.y - my
        marker.Drag.active = true
    }
    function moveLaneDrag(mx, my) {
        var marker = laneDragMarker
        if (!marker)
            return
        var p = header.mapToItem(marker.parent, mx, my)
        marker.x = p.x - marker.Drag.hotSpot.x
        marker.y = p.y - marker.Drag.hotSpot.y
        if (!handler)
            return
        marker._globalDragPosition = handler.kanbanDragPosition(header, mx, my)
        handler.layoutKanbanSwimLaneForSwimLane(lane, true, marker._globalDragPosition.x,
                                                marker._globalDragPosition.y)
    }
    function endLaneDrag() {
        var marker = laneDragMarker
        if (!marker)
            return
        marker.scrollTimer.stop()
        var h = handler
        var g = marker._globalDragPosition
        if (h)
            h.unlockScrollInList()
        var action = marker.Drag.drop()
        marker.Drag.active = false
        marker.parent = lane
        isDragging = false
        if (h) {
            if (action === Qt.IgnoreAction)
                h.dropSwimLaneOnKanban(g.x, g.y, marker, uid)
            h.dragStopForKanbanSwimLane()
        }
        _dragPartsWanted = false
    }
    function cancelLaneDrag() {
        var marker = laneDragMarker
        if (marker) {
            marker.scrollTimer.stop()
            marker.Drag.cancel()
            marker.parent = lane
        }
        isDragging = false
        if (handler) {
            handler.layoutKanbanSwimLaneForSwimLane(lane, false, 0, 0)
            handler.dragStopForKanbanSwimLane()
        }
        _dragPartsWanted = false
    }

    Loader {
        id: laneDragParts
        active: lane._dragPartsWanted
        sourceComponent: Component {
            Item {
                id: laneDragMarker
                objectName: "kanbanLaneDragMarker"
                readonly property string mySourceType: "L"
                readonly property string myUID: lane.uid
                readonly property string myProjectUID: ""
                readonly property var myItemView: lane
                property point _globalDragPosition: Qt.point(0, 0)
                readonly property Timer scrollTimer: dragScrollTimer
                visible: Drag.active
                width: lane.width
                height: lane.headerHeight
                z: 1000
                Drag.dragType: Drag.Internal
                Drag.source: laneDragMarker
                Drag.supportedActions: Qt.MoveAction
                Drag.proposedAction: Qt.MoveAction
                Drag.keys: ["corbelnest/drag/source/swimlane", "corbelnest/drag/source/swimlane_uid",
                            "corbelnest/drag/source/swimlane_label"]
                // Near the left or right edge the board scrolls under the lane.
                Timer {
                    id: dragScrollTimer
                    interval: 50
                    repeat: true
                    running: false
                    onTriggered: {
                        if (!lane.handler || !lane.isDragging)
                            return
                        var g = laneDragMarker._globalDragPosition
                        lane.handler.dragScrollKanbanSwimLaneTrigger(lane, g.x - laneDragMarker.Drag.hotSpot.x,
                                                                     g.y - laneDragMarker.Drag.hotSpot.y, null, true,
                                                                     false, false)
                        lane.handler.layoutKanbanSwimLaneForSwimLane(lane, true, g.x, g.y)
                    }
                }
                // the face under the pointer
                Rectangle {
                    id: laneDragFace
                    anchors.fill: laneDragMarker
                    visible: laneDragMarker.visible
                    radius: lane.radius
                    color: XATheme.laneColorForIndex(lane.backgroundColorId)
                    opacity: 0.92
                    border.width: Math.max(1, Math.round(1.5 * lane.s))
                    border.color: "#2f6fde"
                    Text {
                        anchors { left: laneDragFace.left; leftMargin: Math.round(12 * lane.s); right: laneDragFace.right
                                  verticalCenter: laneDragFace.verticalCenter }
                        text: lane.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: Math.round(14 * lane.s)
                        font.weight: Font.DemiBold
                        color: "#1f2430"
                    }
                }
            }
        }
    }

    // --- header: title, card count, arrows, options ----------------------
    Item {
        id: header
        anchors { left: lane.left; right: lane.right; top: lane.top }
        height: lane.headerHeight

        MouseArea {
            id: headerMouse
            objectName: "swimLaneHeaderMouseArea"
            anchors.fill: header
            visible: !lane.isAddList
            preventStealing: true
            property point pressPoint: Qt.point(0, 0)
            onPressed: function(mouse) { pressPoint = Qt.point(mouse.x, mouse.y) }
            onPositionChanged: function(mouse) {
                if (!lane.isDragging) {
                    if (!lane.canDrag || Math.abs(mouse.x - pressPoint.x) + Math.abs(mouse.y - pressPoint.y) < 10)
                        return
                    lane.beginLaneDrag(pressPoint.x, pressPoint.y)
                }
                lane.moveLaneDrag(mouse.x, mouse.y)
            }
            onReleased: if (lane.isDragging) lane.endLaneDrag()
            onCanceled: if (lane.isDragging) lane.cancelLaneDrag()
            onDoubleClicked: if (!lane.isBacklog) lane.editLabel()
        }

        Row {
            id: titleRow
            visible: !lane.isEditingLabel && !lane.isAddList
            anchors { left: header.left; leftMargin: Math.round(12 * lane.s); right: buttons.left
                      rightMargin: Math.round(4 * lane.s); verticalCenter: header.verticalCenter }
            spacing: Math.round(8 * lane.s)
            Text {
                id: titleLabel
                objectName: "swimLaneTitle"
                width: Math.min(implicitWidth, titleRow.width - countBadge.width - titleRow.spacing)
                anchors.verticalCenter: titleRow.verticalCenter
                text: lane.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(14 * lane.s)
                font.weight: Font.DemiBold
                color: "#1f2430"
            }
            Rectangle {
                id: countBadge
                anchors.verticalCenter: titleRow.verticalCenter
                width: Math.max(height, countText.implicitWidth + Math.round(10 * lane.s))
                height: Math.round(18 * lane.s)
                radius: height / 2
                color: "#14000000"
                Text {
                    id: countText
                    anchors.centerIn: countBadge
                    text: lane.cardCount
                    color: "#4b5563"
                    font.pixelSize: Math.round(11 * lane.s)
                }
            }
        }
        Loader {
            id: labelEditorLoader
            active: lane.isEditingLabel
            visible: lane.isEditingLabel
            anchors { left: header.left; leftMargin: Math.round(8 * lane.s); right: buttons.left
                      rightMargin: Math.round(4 * lane.s); verticalCenter: header.verticalCenter }
            height: Math.round(30 * lane.s)
            sourceComponent: Component {
                TextField {
                    objectName: "swimLaneTitleEditor"
                    selectByMouse: true
                    placeholderText: qsTr("List name")
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(14 * lane.s)
                    onAccepted: lane.endEditLabel(true)
                    Keys.onEscapePressed: lane.endEditLabel(false)
                    onActiveFocusChanged: if (!activeFocus) lane.endEditLabel(true)
                }
            }
        }
        Loader {
            id: buttons
            anchors { right: header.right; rightMargin: Math.round(4 * lane.s); verticalCenter: header.verticalCenter }
            active: !lane.isAddList && lane.nearView
            visible: active
            sourceComponent: Component {
            Row {
            spacing: 0
            ToolButton {
                objectName: "swimLaneMoveLeft"
                visible: lane.enableLeftNav
                width: Math.round(26 * lane.s); height: Math.round(28 * lane.s)
                text: "\u2039"
                font.pixelSize: Math.round(18 * lane.s)
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Move List Left")
                onClicked: if (lane.handler) lane.handler.moveKanbanSwimLaneLeft(lane.uid)
            }
            ToolButton {
                objectName: "swimLaneMoveRight"
                visible: lane.enableRightNav
                width: Math.round(26 * lane.s); height: Math.round(28 * lane.s)
                text: "\u203a"
                font.pixelSize: Math.round(18 * lane.s)
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Move List Right")
                onClicked: if (lane.handler) lane.handler.moveKanbanSwimLaneRight(lane.uid)
            }
            ToolButton {
                objectName: "swimLaneOptionsButton"
                width: lane.menuButtonWidth; height: lane.menuButtonHeight
                text: "\u22EF"
                contentItem: XASymbol {
                    text: parent.text; font: parent.font; color: parent.palette.buttonText
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                }
                font.pixelSize: Math.round(16 * lane.s)
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("List Options")
                onClicked: if (lane.handler) lane.handler.kanbanShowOptionsForSwimLane(lane.uid)
            }
            }
            }
        }

        // "Add List": the whole lane is the button (made for that lane only).
        Loader {
            id: addListLoader
            anchors.fill: header
            active: lane.isAddList
            sourceComponent: Component {
                MouseArea {
                    id: addListArea
                    objectName: "addListButton"
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (lane.handler) lane.handler.createKanbanSwimLane(qsTr("New List"), "", lane, true)
                    Row {
                        id: addListRow
                        anchors { left: addListArea.left; leftMargin: Math.round(14 * lane.s)
                                  verticalCenter: addListArea.verticalCenter }
                        spacing: Math.round(8 * lane.s)
                        Text {
                            anchors.verticalCenter: addListRow.verticalCenter
                            text: "+"
                            color: "#4b5563"
                            font.pixelSize: Math.round(18 * lane.s)
                        }
                        Text {
                            anchors.verticalCenter: addListRow.verticalCenter
                            text: lane.label
                            textFormat: Text.PlainText
                            font.family: XATheme.baseFontFamily
                            font.pixelSize: Math.round(14 * lane.s)
                            color: "#4b5563"
                        }
                    }
                }
            }
        }
    }

    // --- the cards ---------------------------------------------------------
    Flickable {
        id: swimLaneContentFlickable
        objectName: "swimLaneContentFlickable_"
        visible: !lane.isAddList
        anchors { left: lane.left; right: lane.right; top: header.bottom; bottom: footer.top }
        clip: true
        interactive: !(lane.frame && lane.frame.scrollLocked)
        contentWidth: width
        // Set, not bound: the new height can move contentY, whose handler
        // makes the cards coming into view and stacks the lane again,
        // which sets this height once more (a bound height counts that as
        // a loop).
        contentHeight: 0
        Connections {
            target: swimLaneContent
            function onHeightChanged() { swimLaneContentFlickable.contentHeight = swimLaneContent.height }
        }
        Component.onCompleted: contentHeight = swimLaneContent.height
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        onContentYChanged: {
            var y = Math.round(contentY)
            if (swimLaneContent.kanbanSwimLaneContentY !== y)
                swimLaneContent.kanbanSwimLaneContentY = y
        }

        Item {
            id: swimLaneContent
            objectName: "swimLaneContent_"
            width: swimLaneContentFlickable.width
            height: Math.round(6 * lane.s)
            property string uid: lane.uid
            XATaskPanel.uid: lane.uid
            // the lane's place on the board and its scroll offset
            property int kanbanSwimLaneX: Math.round(lane.x)
            property int kanbanSwimLaneY: Math.round(lane.y)
            property int kanbanSwimLaneContentY: 0
            property int kanbanSwimLaneContentVisibleHeight: swimLaneContentFlickable.height
            property int laneMaxHeight: lane.laneMaxHeight
            // the number of the lane's cards, made or not (-1: the children count)
            readonly property int cardTotal: lane.frame ? lane.frame.cardTotal : -1
            // A card whose height changed asks for one new stacking of the lane
            // (also when it asks while the lane is being stacked).
            function requestLayout() { stackTimer.restart() }
            function stackCards() {
                if (!lane.handler)
                    return
                lane.handler.layoutKanbanSwimLaneForNodeInContainer(swimLaneContent, null, false, 0, 0)
                lane.handler.kanbanLaneViewChanged(swimLaneContent)
            }
            onKanbanSwimLaneContentYChanged: {
                if (lane.frame && lane.frame.contentY !== kanbanSwimLaneContentY)
                    lane.frame.contentY = kanbanSwimLaneContentY
                var y = Math.max(0, Math.min(kanbanSwimLaneContentY, height - swimLaneContentFlickable.height))
                if (Math.round(swimLaneContentFlickable.contentY) !== y)
                    swimLaneContentFlickable.contentY = y
                // The cards coming into view are made.
                if (lane.handler)
                    lane.handler.kanbanLaneViewChanged(swimLaneContent)
            }
            // Later, not inside the change of the lane's height: the cards
            // made then change the content's height, which the lane's
            // height follows.
            function visibleHeightChanged() {
                if (lane.handler)
                    lane.handler.kanbanLaneViewChanged(swimLaneContent)
            }
            onKanbanSwimLaneContentVisibleHeightChanged: Qt.callLater(visibleHeightChanged)
            Timer {
                id: stackTimer
                interval: 0
                repeat: false
                onTriggered: swimLaneContent.stackCards()
            }
        }
    }

    // --- footer: a new card at the end of the lane ----------------------------
    Item {
        id: footer
        anchors { left: lane.left; right: lane.right; bottom: lane.bottom }
        height: lane.footerHeight
        visible: !lane.isAddList
        Loader {
            anchors { fill: footer; leftMargin: Math.round(6 * lane.s); rightMargin: Math.round(6 * lane.s)
                      bottomMargin: Math.round(6 * lane.s) }
            active: !lane.isAddList && lane.nearView
            sourceComponent: Component {
        ItemDelegate {
            id: addTaskButton
            objectName: "addTaskInSwimLaneButton"
            text: "+  " + qsTr("Add Task")
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(13 * lane.s)
            background: Rectangle {
                radius: Math.round(6 * lane.s)
                color: addTaskButton.hovered ? "#10000000" : "transparent"
            }
            contentItem: Text {
                text: addTaskButton.text
                font: addTaskButton.font
                color: "#4b5563"
                verticalAlignment: Text.AlignVCenter
                leftPadding: Math.round(6 * lane.s)
            }
            onClicked: if (lane.handler) lane.handler.addTaskInSwimLane(lane.uid, "", "", lane, true)
        }
            }
        }
    }
}
