import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "../Map"
import "../Map/DropDispatch.js" as DropDispatch

// The library panel: the Focus, Projects and Contexts tabs over the three
// library models, a search field, rows with indent, icon, count and fold
// arrow, a delete button per entry, renaming in place and the add menu.
// A click on an entry asks the work area controller (QtHandler) to show
// its list; the controller sets selectedUID back.
Rectangle {
    id: menuContent
    objectName: "menu_content_"

    // The library panel's controller (Library): the tab and entry shown go
    // both ways, the sort orders, sizes and the Inbox marker come from it,
    // and it asks for scrolling, renaming and the search field's focus.
    readonly property QtObject library: typeof Library !== "undefined" && Library ? Library : null
    property int selectedTab: 0
    property string selectedUID: ""
    onSelectedUIDChanged: if (library) library.selectedUID = selectedUID
    onLibraryChanged: if (library) { library.selectedTab = selectedTab; library.selectedUID = selectedUID }
    Binding { target: menuContent.library; property: "view"; value: menuContent }
    Connections {
        target: menuContent.library
        function onSelectedTabChanged() { menuContent.selectedTab = menuContent.library.selectedTab }
        function onSelectedUIDChanged() { menuContent.selectedUID = menuContent.library.selectedUID }
        function onScrollToIndexRequested(row) { menuContent.scrollToIndex(row) }
        function onScrollToEndRequested() { menuContent.scrollToEndNoAnimation() }
        function onStartEditRequested() { menuContent.startEdit() }
        function onEndEditRequested(success) { menuContent.endEdit(success) }
        function onRefocusAfterSearchRequested() { menuContent.refocusAfterSearch() }
    }
    readonly property int projectSortOrder: library ? library.projectSortOrder : 0
    readonly property int contextSortOrder: library ? library.contextSortOrder : 0
    readonly property int uiTabSize: library ? library.uiTabSize : 0
    readonly property int uiFontSize: library ? library.uiFontSize : 0
    property real scaleFactor: 1.0
    property bool darkStyle: false
    // Entries may be dragged (off while the dock takes a Shift swipe).
    property bool entryDragsEnabled: true
    // The uid renamed in place ("" when none).
    property string editingUID: ""
    // The cloud sync state, set by the work area controller: rows waiting
    // to be sent and to be received, and whether an update check or an
    // update list runs.
    // The cloud sync state and the rating offer follow the bars' controller.
    readonly property QtObject bars: typeof Bars !== "undefined" && Bars ? Bars : null
    readonly property QtObject cloud: bars ? bars.cloud : null
    readonly property int cloudSyncPushBacklog: cloud ? cloud.cloudSyncPushBacklog : 0
    readonly property int cloudSyncPullBacklog: cloud ? cloud.cloudSyncPullBacklog : 0
    readonly property bool cloudSyncInCheckRequest: cloud ? cloud.cloudSyncInCheckRequest : false
    readonly property bool cloudSyncInListRequest: cloud ? cloud.cloudSyncInListRequest : false
    Connections {
        target: menuContent.bars ? menuContent.bars.rating : null
        function onRatingChanged() { menuContent.reloadRating() }
    }
    readonly property bool cloudSyncBusy: cloudSyncPushBacklog > 0 || cloudSyncPullBacklog > 0
                                         || cloudSyncInCheckRequest || cloudSyncInListRequest
    // The Inbox is shared by this user (set with the Inbox counter).
    readonly property bool itemInboxPublishedByMe: library ? library.inboxPublishedByMe : false
    // Whether the entry to rate this version is offered.
    property bool ratingOffered: false
    property string ratingVersion: ""
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    // The work area's keys: told while an entry is dragged, so that Escape
    // cancels the drag.
    readonly property QtObject keys: handler ? handler.keys : null
    // The model of the selected tab (the context properties are null until
    // the work area has published them).
    readonly property var currentModel: selectedTab === 1 ? (typeof projectSelectionModel !== "undefined" ? projectSelectionModel : null)
                                        : selectedTab === 2 ? (typeof contextSelectionModel !== "undefined" ? contextSelectionModel : null)
                                        : (typeof focusSelectionModel !== "undefined" ? focusSelectionModel : null)
    readonly property int fontSize: Math.round((12 + Math.max(0, uiFontSize)) * scaleFactor)
    readonly property int rowHeight: Math.round((28 + 2 * Math.max(0, uiTabSize)) * scaleFactor)
    readonly property color textColor: darkStyle ? "#e6e8ec" : "#262a33"
    readonly property color hoverColor: darkStyle ? "#3a3f49" : "#dfe3ea"
    // Counts, section titles and notes: quieter than the names, still
    // readable on the panel and on a hovered row.
    readonly property color mutedTextColor: darkStyle ? "#aab0bb" : "#5b6272"

    color: darkStyle ? "#2b2f37" : "#eceef2"

    function changeTabBarSelection(tab) {
        selectedTab = tab === "PROJECT" ? 1 : (tab === "CONTEXT" ? 2 : 0)
    }
    // The last row asked for by scrollToIndex (the controller scrolls there).
    property int lastScrollRow: -1
    function scrollToIndex(row) {
        lastScrollRow = row
        libraryList.positionViewAtIndex(Math.max(0, row), ListView.Beginning)
    }
    function scrollToEndNoAnimation() { libraryList.positionViewAtEnd() }
    // Renames the selected entry in place.
    function startEdit() {
        if (selectedUID === "" || isFixedUID(selectedUID))
            return
        editingUID = selectedUID
    }
    // Ends the rename: success writes the typed title.
    function endEdit(success) {
        if (editingUID === "")
            return
        var uid = editingUID
        var text = editField.text
        editingUID = ""
        if (success && text.trim() !== "" && handler) {
            if (selectedTab === 2)
                handler.updateContextTitle(uid, text)
            else
                handler.updateProjectTitle(uid, text)
        }
    }
    function refocusAfterSearch() { searchField.forceActiveFocus() }
    // Asks the controller again whether to offer the rating entry.
    function reloadRating() {
        ratingOffered = handler ? handler.featureCheckForRateMe() : false
        ratingVersion = handler ? handler.getShortVersionString() : ""
    }
    onHandlerChanged: reloadRating()
    Component.onCompleted: reloadRating()
    function isFixedUID(uid) {
        return uid === "" || uid.indexOf("GLOBAL") === 0 || uid.indexOf("INTERNAL") === 0
    }

    // Asks for the list of an entry of the selected tab.
    function activateEntry(uid) {
        if (!uid || !handler)
            return
        if (editingUID !== "" && editingUID !== uid)
            endEdit(true)
        selectedUID = uid
        if (selectedTab === 1)
            handler.projectSelectionChangedInLibrary(uid)
        else if (selectedTab === 2)
            handler.contextSelectionChanged(uid)
        else
            handler.focusSelectionChanged(uid)
    }

    // Whether an entry has options: the kind letter of the entry ("" none).
    function entryKind(uid) {
        if (uid === "INTERNAL PROJECT DASHBOARD")
            return "D"
        if (selectedTab === 2)
            return "C"
        return uid.indexOf("GLOBAL") === 0 || uid.indexOf("INTERNAL") === 0 ? (uid === "GLOBAL INBOX" ? "P" : "") : "P"
    }
    // --- drops on entries -------------------------------------------------
    // The kind an entry takes drops as: 0 the Inbox and the review entries
    // of the focus tab, 1 a project, 2 a context; -1 none.
    function entryDropKind(uid, itemtype, isSection) {
        if (isSection || !uid)
            return -1
        if (selectedTab === 0)
            return uid === "GLOBAL INBOX" || uid === "INTERNAL REVIEW TODAY" || uid === "INTERNAL REVIEW OVERDUE"
                   || uid === "INTERNAL REVIEW TOMORROW" ? 0 : -1
        if (isFixedUID(uid))
            return -1
        return selectedTab === 2 ? 2 : (itemtype === "C" ? -1 : 1)
    }
    // Whether an entry takes tasks (the Inbox and projects).
    function entryTakesTasks(uid, kind) {
        return kind === 1 || (kind === 0 && uid === "GLOBAL INBOX")
    }
    function dropTarget(uid, kind) {
        return { kind: "library", projectUID: uid, modelType: kind }
    }
    // Whether a drag may end on an entry: tasks only on the Inbox and on
    // projects; links, files and calendar entries on every entry that takes drops.
    function entryTakesDrag(drag, uid, kind) {
        if (kind < 0 || !handler || !DropDispatch.accepts(handler, drag, dropTarget(uid, kind)))
            return false
        var keys = drag.keys ? drag.keys : []
        var isTask = keys.indexOf("corbelnest/aiitems_id") >= 0 || keys.indexOf("xa-uidcount") >= 0
        return !isTask || entryTakesTasks(uid, kind)
    }
    function dropOnEntry(drop, uid, kind) {
        var keys = drop.keys ? drop.keys : []
        var isTask = keys.indexOf("corbelnest/aiitems_id") >= 0 || keys.indexOf("xa-uidcount") >= 0
        if (kind < 0 || !handler || (isTask && !entryTakesTasks(uid, kind)))
            return false
        return DropDispatch.dispatch(handler, drop, drop.x, drop.y, dropTarget(uid, kind))
    }

    // --- library entries moved under other entries -------------------------
    // A project of the projects tab dragged onto a folder or project, or a
    // context of the contexts tab onto a context, hangs under it. Returns
    // "project", "context" or "" (no such drag, or the move is refused:
    // its own subtree, a deleted or read-only entry).
    function libraryMoveOf(drag, uid, kind) {
        var source = drag ? drag.source : null
        if (!handler || !source || source.myLibraryEntryUID === undefined || kind < 1)
            return ""
        var moved = String(source.myLibraryEntryUID)
        if (moved === "" || moved === uid)
            return ""
        if (source.mySourceType === "P" && kind === 1)
            return handler.projectMoveRefusal(uid, moved) === "" ? "project" : ""
        if (source.mySourceType === "C" && kind === 2)
            return handler.contextMoveRefusal(uid, moved) === "" ? "context" : ""
        return ""
    }
    function moveLibraryEntry(drop, uid, kind) {
        var what = libraryMoveOf(drop, uid, kind)
        var moved = what !== "" ? String(drop.source.myLibraryEntryUID) : ""
        if (what === "project")
            return handler.moveAIProjectToAIProject(uid, moved)
        if (what === "context")
            return handler.moveAIContextToAIContext(uid, moved)
        return false
    }

    function hasEntryOptions(uid) {
        return handler !== null && entryKind(uid) !== "" && uid !== "GLOBAL INBOX"
    }
    // Opens the options picker of an entry below anchorItem.
    function showEntryOptions(uid, anchorItem) {
        if (!handler)
            return
        var list = handler.actionBarShowOptionsForSelection(entryKind(uid), uid)
        if (!list || list.length === 0)
            return
        var picker = pickers().actionBarActionPicker
        picker.entryUID = uid
        picker.showForList(list, anchorItem)
    }
    function showSectionHeaderPicker(uid, anchorItem) {
        if (!handler)
            return
        var list = handler.librarySectionHeaderSelection(uid)
        if (list && list.length > 0)
            pickers().librarySectionHeaderPicker.showForList(list, anchorItem)
    }
    // The add/remove commands of the selected tab.
    function tabPickerList() {
        if (!handler)
            return []
        return selectedTab === 1 ? handler.projectsActionPickerList()
             : selectedTab === 2 ? handler.contextsActionPickerList() : handler.focusActionPickerList()
    }
    function tabPickerSelected(index) {
        if (!handler)
            return
        if (selectedTab === 1)
            handler.projectsActionPickerSelectionChanged(index)
        else if (selectedTab === 2)
            handler.contextsActionPickerSelectionChanged(index)
        else
            handler.focusActionPickerSelectionChanged(index)
    }

    function showSortPicker(anchorItem) {
        if (!handler)
            return
        if (selectedTab === 1)
            pickers().sortProjectsPicker.showForList(handler.sortProjectsPickerList(), handler.sortProjectsPickerSelection(), anchorItem)
        else if (selectedTab === 2)
            pickers().sortContextsPicker.showForList(handler.sortContextsPickerList(), handler.sortContextsPickerSelection(), anchorItem)
    }
    // The entry options, sort and section pickers: made when first asked
    // for (pickers()), and kept.
    function pickers() {
        pickersLoader_.active = true
        return pickersLoader_.item
    }
    Loader {
        id: pickersLoader_
        objectName: "libraryPickersLoader_"
        // The pickers place themselves within the library's area.
        anchors.fill: parent
        active: false
        sourceComponent: Item {
            readonly property alias actionBarActionPicker: actionBarActionPicker
            readonly property alias sortProjectsPicker: sortProjectsPicker
            readonly property alias sortContextsPicker: sortContextsPicker
            readonly property alias librarySectionHeaderPicker: librarySectionHeaderPicker
            PickerForActionList {
                id: actionBarActionPicker
                objectName: "actionBarActionPicker"
                property string entryUID: ""
                sf: menuContent.scaleFactor
                z: 100
                onSelectionChanged: if (menuContent.handler) menuContent.handler.actionBarShowOptionsForSelectionChanged(action, entryUID)
            }
            PickerForLabelList {
                id: sortProjectsPicker
                objectName: "sortProjectsPicker"
                sf: menuContent.scaleFactor
                z: 100
                onSelected: if (menuContent.handler) menuContent.handler.sortProjectsPickerSelectionChanged(index)
            }
            PickerForLabelList {
                id: sortContextsPicker
                objectName: "sortContextsPicker"
                sf: menuContent.scaleFactor
                z: 100
                onSelected: if (menuContent.handler) menuContent.handler.sortContextsPickerSelectionChanged(index)
            }
            PickerForActionList {
                id: librarySectionHeaderPicker
                objectName: "librarySectionHeaderPicker"
                sf: menuContent.scaleFactor
                z: 100
                onSelectionChanged: if (menuContent.handler) menuContent.handler.librarySectionHeaderSelectionChanged(action)
            }
        }
    }

    // Opens or closes the entry's branch.
    function toggleBranch(uid, opened) {
        if (!handler)
            return
        if (opened)
            handler.collapseLibrarySection(uid)
        else
            handler.expandLibrarySection(uid)
    }

    onSelectedTabChanged: {
        if (library)
            library.selectedTab = selectedTab
        editingUID = ""
        if (searchField.text !== "" && handler)
            handler.reloadLibrarySectionForSearch(searchField.text)
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: menuContent.darkStyle ? "#1e2127" : "#dcdfe5"
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 1
        spacing: 0

        TabBar {
            id: tabBar
            objectName: "libraryTabBar"
            Layout.fillWidth: true
            Layout.topMargin: Math.round(10 * menuContent.scaleFactor)
            Layout.leftMargin: Math.round(10 * menuContent.scaleFactor)
            Layout.rightMargin: Math.round(10 * menuContent.scaleFactor)
            currentIndex: menuContent.selectedTab
            onCurrentIndexChanged: menuContent.selectedTab = currentIndex
            background: Rectangle { color: menuContent.darkStyle ? "#3a3f49" : "#dfe2e8"; radius: 6 }

            Repeater {
                model: [qsTr("Focus"), qsTr("Projects"), qsTr("Contexts")]
                TabButton {
                    objectName: "libraryTab" + index
                    text: modelData
                    font.pixelSize: menuContent.fontSize
                    font.weight: checked ? Font.DemiBold : Font.Normal
                    contentItem: Label {
                        text: parent.text
                        font: parent.font
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: parent.checked ? "#1f2430" : (menuContent.darkStyle ? "#c9ced8" : "#5b6272")
                    }
                    background: Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: 5
                        color: parent.checked ? "#ffffff" : "transparent"
                    }
                    // Contact cards dropped on "Contexts" become top-level contexts.
                    DropArea {
                        objectName: "libraryTabDropArea" + index
                        anchors.fill: parent
                        enabled: index === 2
                        onEntered: function(drag) {
                            if (!menuContent.entryTakesDrag(drag, "", 3)) {
                                drag.accepted = false
                                return
                            }
                            drag.accept(Qt.CopyAction)
                        }
                        onDropped: function(drop) {
                            if (menuContent.dropOnEntry(drop, "", 3))
                                drop.accept(Qt.CopyAction)
                        }
                    }
                }
            }
        }

        // Search in the names of the selected tab.
        TextField {
            id: searchField
            objectName: "librarySearchField"
            Layout.fillWidth: true
            Layout.topMargin: Math.round(8 * menuContent.scaleFactor)
            Layout.leftMargin: Math.round(10 * menuContent.scaleFactor)
            Layout.rightMargin: Math.round(10 * menuContent.scaleFactor)
            placeholderText: menuContent.selectedTab === 2 ? qsTr("Search Contexts")
                             : menuContent.selectedTab === 1 ? qsTr("Search Projects") : qsTr("Search")
            font.pixelSize: menuContent.fontSize
            selectByMouse: true
            color: menuContent.textColor
            placeholderTextColor: menuContent.darkStyle ? "#aab0bb" : "#6b7280"
            background: Rectangle {
                radius: height / 2
                color: menuContent.darkStyle ? "#3a3f49" : "#ffffff"
                border.color: searchField.activeFocus ? XATheme.signatureColor : (menuContent.darkStyle ? "#4a505c" : "#d5d9e0")
            }
            onTextChanged: searchTimer.restart()
            Keys.onEscapePressed: text = ""
            Timer {
                id: searchTimer
                interval: 250
                onTriggered: if (menuContent.handler) menuContent.handler.reloadLibrarySectionForSearch(searchField.text)
            }
        }

        ListView {
            id: libraryList
            objectName: "libraryList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: Math.round(8 * menuContent.scaleFactor)
            clip: true
            model: menuContent.currentModel
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            // Contact cards dropped on the list's empty area (or on a row
            // that takes no drop) of the contexts tab become top-level
            // contexts, as on the tab itself. Under the rows: a context row
            // takes its cards first.
            DropArea {
                objectName: "libraryListDropArea"
                parent: libraryList
                anchors.fill: parent
                z: -1
                enabled: menuContent.selectedTab === 2
                onEntered: function(drag) {
                    if (!menuContent.entryTakesDrag(drag, "", 3)) {
                        drag.accepted = false
                        return
                    }
                    drag.accept(Qt.CopyAction)
                }
                onDropped: function(drop) {
                    if (menuContent.dropOnEntry(drop, "", 3))
                        drop.accept(Qt.CopyAction)
                }
            }

            delegate: ItemDelegate {
                id: entry
                objectName: "libraryEntry_" + model.uid
                // Section headers are level -2; fixed entries -1; the tree from 0.
                readonly property bool isSection: model.level === -2
                readonly property bool isSelected: !isSection && model.uid === menuContent.selectedUID
                readonly property bool isEditing: !isSection && model.uid === menuContent.editingUID
                readonly property bool canDelete: !isSection && menuContent.selectedTab !== 0
                                                  && !menuContent.isFixedUID(model.uid)
                                                  && (model.itemtype === "P" || model.itemtype === "C")
                readonly property string entryUID: model.uid
                readonly property string rowText: model.name + "|" + model.uid + "|" + model.level + "|" + model.count
                width: ListView.view.width
                height: menuContent.rowHeight
                leftPadding: Math.round((isSection ? 16 : 14 + Math.max(model.level, 0) * 14) * menuContent.scaleFactor)
                rightPadding: Math.round(10 * menuContent.scaleFactor)
                highlighted: isSelected
                hoverEnabled: true

                // Opens the entry's list, or folds a section.
                function activate() {
                    if (isSection)
                        menuContent.toggleBranch(model.uid, model.isOpened)
                    else
                        menuContent.activateEntry(model.uid)
                }
                onClicked: activate()
                onDoubleClicked: {
                    if (!isSection && !menuContent.isFixedUID(model.uid) && menuContent.selectedTab !== 0) {
                        menuContent.selectedUID = model.uid
                        menuContent.startEdit()
                    }
                }

                // Drops: tasks move here, links become tasks here.
                readonly property int dropKind: menuContent.entryDropKind(model.uid, model.itemtype, isSection)
                property bool dropHover: false
                DropArea {
                    objectName: "libraryEntryDropArea"
                    anchors.fill: parent
                    enabled: entry.dropKind >= 0
                    onEntered: function(drag) {
                        if (menuContent.libraryMoveOf(drag, entry.entryUID, entry.dropKind) !== "") {
                            entry.dropHover = true
                            drag.accept(Qt.MoveAction)
                            return
                        }
                        if (!menuContent.entryTakesDrag(drag, entry.entryUID, entry.dropKind)) {
                            drag.accepted = false
                            return
                        }
                        entry.dropHover = true
                        drag.accept(drag.source ? Qt.MoveAction : Qt.CopyAction)
                    }
                    onExited: entry.dropHover = false
                    onDropped: function(drop) {
                        entry.dropHover = false
                        if (menuContent.libraryMoveOf(drop, entry.entryUID, entry.dropKind) !== "") {
                            if (menuContent.moveLibraryEntry(drop, entry.entryUID, entry.dropKind))
                                drop.accept(Qt.MoveAction)
                            return
                        }
                        if (menuContent.dropOnEntry(drop, entry.entryUID, entry.dropKind))
                            drop.accept(drop.source ? Qt.MoveAction : Qt.CopyAction)
                    }
                }

                // A project is dragged onto the dashboard to become a tile,
                // or onto a folder or project of the library; a context onto
                // another context.
                readonly property bool isContextDrag: menuContent.selectedTab === 2 && model.itemtype === "C"
                readonly property bool canDrag: !isSection && !menuContent.isFixedUID(model.uid) && !isEditing
                                                && ((menuContent.selectedTab === 1 && model.itemtype !== "C") || isContextDrag)
                Item {
                    id: entryDragMarker
                    objectName: "libraryEntryDragMarker"
                    readonly property string mySourceType: entry.isContextDrag ? "C" : "P"
                    readonly property string myLibraryEntryUID: entry.entryUID
                    readonly property string myUID: entry.entryUID
                    readonly property string myProjectUID: entry.entryUID
                    readonly property string myName: model.name
                    visible: Drag.active
                    width: Math.min(entry.width, Math.round(240 * menuContent.scaleFactor))
                    height: entry.height
                    z: 1000
                    Drag.dragType: Drag.Internal
                    Drag.source: entryDragMarker
                    Drag.supportedActions: Qt.MoveAction
                    Drag.proposedAction: Qt.MoveAction
                    Drag.keys: entry.isContextDrag ? ["aicontexts_uid", "name"] : ["aiprojects_uid", "name"]
                    // What the drag shows, made while it runs.
                    Loader {
                        anchors.fill: parent
                        active: entryDragMarker.Drag.active
                        sourceComponent: Rectangle {
                            radius: 5
                            color: XATheme.signatureColor
                            opacity: 0.9
                            Label {
                                anchors { left: parent.left; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
                                text: entryDragMarker.myName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: "white"
                                font.pixelSize: menuContent.fontSize + 1
                            }
                        }
                    }
                }
                DragHandler {
                    id: entryDrag
                    target: null
                    enabled: entry.canDrag && menuContent.entryDragsEnabled
                    acceptedButtons: Qt.LeftButton
                    onActiveChanged: {
                        if (active) {
                            entryDragMarker.parent = entry.Window.contentItem
                            entryDragMarker.Drag.active = true
                        } else if (entryDragMarker.Drag.active) {
                            entryDragMarker.Drag.drop()
                            entryDragMarker.Drag.active = false
                            entryDragMarker.parent = entry
                        }
                        // (the entry may be gone when a drop reloaded the library)
                        if (typeof menuContent !== "undefined" && menuContent && menuContent.keys)
                            menuContent.keys.librarySourceDrag = entryDragMarker.Drag.active
                    }
                    onCentroidChanged: {
                        // (the point is reset when the button is released)
                        if (!active || centroid.pressedButtons === Qt.NoButton)
                            return
                        var p = centroid.scenePosition
                        entryDragMarker.x = p.x - entryDragMarker.width / 2
                        entryDragMarker.y = p.y - entryDragMarker.height / 2
                    }
                }
                // Escape during the entry's drag ends it without a drop.
                Connections {
                    target: entryDragMarker.Drag.active ? menuContent.keys : null
                    function onCancelLibrarySourceDragRequested() {
                        entryDragMarker.Drag.cancel()
                        entryDragMarker.Drag.active = false
                        entryDragMarker.parent = entry
                        menuContent.keys.librarySourceDrag = false
                    }
                }

                // Right press: the library menu of the entry.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    onPressed: {
                        if (!menuContent.handler)
                            return
                        // The menu's commands act on the selected entry: the
                        // pressed entry becomes it first.
                        if (!entry.isSection && !entry.isSelected)
                            menuContent.activateEntry(model.uid)
                        var origin = entry.mapToItem(null, 0, 0)
                        menuContent.handler.showLibraryContextMenu(mouse.x, mouse.y, origin.x, origin.y, model.uid)
                    }
                }

                background: Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    radius: 5
                    color: entry.isSelected ? XATheme.signatureColor
                                            : (entry.hovered && !entry.isSection ? (menuContent.darkStyle ? "#3a3f49" : "#dfe3ea") : "transparent")
                    border.width: entry.dropHover ? 2 : 0
                    border.color: XATheme.signatureColor
                }

                contentItem: RowLayout {
                    spacing: Math.round(6 * menuContent.scaleFactor)
                    // The fold arrow of an entry with sub-entries.
                    XASymbol {
                        objectName: "foldArrow"
                        visible: !entry.isSection && model.hasChildren && model.level >= 0
                        text: model.isOpened ? "\u25BE" : "\u25B8"
                        font.pixelSize: menuContent.fontSize - 1
                        color: entry.isSelected ? "white" : menuContent.mutedTextColor
                        Layout.preferredWidth: Math.round(10 * menuContent.scaleFactor)
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -4
                            onClicked: menuContent.toggleBranch(model.uid, model.isOpened)
                        }
                    }
                    Image {
                        visible: !entry.isSection && source !== ""
                        source: entry.isSection ? "" : (entry.isSelected ? model.iconpathSelected : model.iconpath)
                        sourceSize.width: 18
                        sourceSize.height: 18
                        Layout.preferredWidth: Math.round(18 * menuContent.scaleFactor)
                        Layout.preferredHeight: Math.round(18 * menuContent.scaleFactor)
                        fillMode: Image.PreserveAspectFit
                    }
                    Label {
                        visible: !entry.isEditing
                        Layout.fillWidth: true
                        text: entry.isSection ? String(model.name).toUpperCase() : model.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: entry.isSection ? menuContent.fontSize - 1 : menuContent.fontSize + 1
                        font.weight: entry.isSection ? Font.DemiBold : Font.Normal
                        color: entry.isSelected ? "white" : (entry.isSection ? menuContent.mutedTextColor : (menuContent.darkStyle ? "#e6e8ec" : "#262a33"))
                    }
                    Loader {
                        active: entry.isEditing
                        visible: active
                        Layout.fillWidth: true
                        sourceComponent: TextField {
                            id: renameField
                            objectName: "libraryRenameField"
                            text: model.name
                            font.pixelSize: menuContent.fontSize + 1
                            selectByMouse: true
                            Component.onCompleted: { editField.target = renameField; selectAll(); forceActiveFocus() }
                            Keys.onReturnPressed: menuContent.endEdit(true)
                            Keys.onEnterPressed: menuContent.endEdit(true)
                            Keys.onEscapePressed: menuContent.endEdit(false)
                            onActiveFocusChanged: if (!activeFocus && entry.isEditing) menuContent.endEdit(true)
                        }
                    }
                    // The Inbox shared by this user (made while it shows, as
                    // the entry's buttons below).
                    Loader {
                        active: model.uid === "GLOBAL INBOX" && menuContent.itemInboxPublishedByMe && !entry.isEditing
                        visible: active
                        Layout.preferredWidth: Math.round(14 * menuContent.scaleFactor)
                        Layout.preferredHeight: Math.round(14 * menuContent.scaleFactor)
                        sourceComponent: Image {
                            objectName: "libraryInboxSharedMarker"
                            source: "qrc:/Elements/png/OSXToolbarShareButton16px" + (menuContent.scaleFactor >= 2 ? "@2x" : "") + ".png"
                            sourceSize.width: Math.round(14 * menuContent.scaleFactor)
                            sourceSize.height: Math.round(14 * menuContent.scaleFactor)
                            fillMode: Image.PreserveAspectFit
                            opacity: entry.isSelected ? 1.0 : 0.75
                            ToolTip.visible: inboxSharedHover.containsMouse
                            ToolTip.text: qsTr("Shared by me")
                            MouseArea { id: inboxSharedHover; anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.NoButton }
                        }
                    }
                    Label {
                        visible: !entry.isSection && !entry.isEditing && Number(model.count) > 0
                        text: model.count
                        font.pixelSize: menuContent.fontSize - 1
                        color: entry.isSelected ? "white" : menuContent.mutedTextColor
                    }
                    // The entry's buttons are made while they show (most
                    // entries show none); each Loader takes the place the
                    // button took in the row.
                    Loader {
                        active: entry.isSelected && !entry.isEditing && menuContent.hasEntryOptions(model.uid)
                        visible: active
                        Layout.preferredWidth: Math.round(20 * menuContent.scaleFactor)
                        Layout.preferredHeight: Math.round(20 * menuContent.scaleFactor)
                        sourceComponent: optionsButtonComponent
                    }
                    Loader {
                        active: entry.canDelete && (entry.hovered || entry.isSelected) && !entry.isEditing
                        visible: active
                        Layout.preferredWidth: Math.round(20 * menuContent.scaleFactor)
                        Layout.preferredHeight: Math.round(20 * menuContent.scaleFactor)
                        sourceComponent: deleteButtonComponent
                    }
                    Loader {
                        active: entry.isSection && model.uid === "INTERNAL QUICK ACCESS"
                        visible: active
                        Layout.preferredWidth: Math.round(20 * menuContent.scaleFactor)
                        Layout.preferredHeight: Math.round(18 * menuContent.scaleFactor)
                        sourceComponent: sectionHeaderButtonComponent
                    }
                    Component {
                        id: optionsButtonComponent
                        // The options of the selected entry (Edit, Share, Delete).
                        ToolButton {
                            objectName: "libraryOptionsButton"
                            visible: entry.isSelected && !entry.isEditing && menuContent.hasEntryOptions(model.uid)
                            text: "\u22EF"
                            contentItem: XASymbol {
                                text: parent.text; font: parent.font; color: parent.palette.buttonText
                                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                            }
                            font.pixelSize: menuContent.fontSize
                            palette.buttonText: "white"
                            background: Rectangle { radius: 4; color: parent.hovered ? Qt.rgba(1, 1, 1, 0.25) : "transparent" }
                            Layout.preferredWidth: Math.round(20 * menuContent.scaleFactor)
                            Layout.preferredHeight: Math.round(20 * menuContent.scaleFactor)
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("Options")
                            onClicked: menuContent.showEntryOptions(model.uid, this)
                        }
                    }
                    Component {
                        id: deleteButtonComponent
                        // Delete button of a project or context (shown on hover).
                        ToolButton {
                            objectName: "libraryDeleteButton"
                            visible: entry.canDelete && (entry.hovered || entry.isSelected) && !entry.isEditing
                            text: "\u2715"
                            contentItem: XASymbol {
                                text: parent.text; font: parent.font; color: parent.palette.buttonText
                                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                            }
                            font.pixelSize: menuContent.fontSize - 2
                            palette.buttonText: entry.isSelected ? "white" : menuContent.textColor
                            background: Rectangle { radius: 4; color: parent.hovered ? Qt.rgba(1, 1, 1, 0.25) : "transparent" }
                            Layout.preferredWidth: Math.round(20 * menuContent.scaleFactor)
                            Layout.preferredHeight: Math.round(20 * menuContent.scaleFactor)
                            ToolTip.visible: hovered
                            ToolTip.text: menuContent.selectedTab === 2 ? qsTr("Delete Context") : qsTr("Delete Project")
                            onClicked: {
                                if (!menuContent.handler)
                                    return
                                if (menuContent.selectedTab === 2)
                                    menuContent.handler.deleteContextFromLibrary(model.uid)
                                else
                                    menuContent.handler.deleteProjectFromLibrary(model.uid)
                            }
                        }
                    }
                    Component {
                        id: sectionHeaderButtonComponent
                        // The quick access filter of its section header.
                        ToolButton {
                            objectName: "librarySectionHeaderButton"
                            visible: entry.isSection && model.uid === "INTERNAL QUICK ACCESS"
                            text: "\u22EF"
                            contentItem: XASymbol {
                                text: parent.text; font: parent.font; color: parent.palette.buttonText
                                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                            }
                            font.pixelSize: menuContent.fontSize - 1
                            palette.buttonText: menuContent.mutedTextColor
                            background: Rectangle { radius: 4; color: parent.hovered ? menuContent.hoverColor : "transparent" }
                            Layout.preferredWidth: Math.round(20 * menuContent.scaleFactor)
                            Layout.preferredHeight: Math.round(18 * menuContent.scaleFactor)
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("Show in Quick Access")
                            onClicked: menuContent.showSectionHeaderPicker(model.uid, this)
                        }
                    }
                    XASymbol {
                        visible: entry.isSection && model.hasChildren
                        text: model.isOpened ? "\u25BE" : "\u25B8"
                        font.pixelSize: menuContent.fontSize - 1
                        color: menuContent.mutedTextColor
                    }
                }
            }
        }

        // The cloud sync at work: what waits to be sent and received.
        ItemDelegate {
            id: cloudStatus
            objectName: "libraryCloudStatus"
            visible: menuContent.cloudSyncBusy
            Layout.fillWidth: true
            Layout.leftMargin: Math.round(6 * menuContent.scaleFactor)
            Layout.rightMargin: Math.round(6 * menuContent.scaleFactor)
            height: visible ? Math.round(28 * menuContent.scaleFactor) : 0
            hoverEnabled: true
            onClicked: if (menuContent.handler) menuContent.handler.showCloudLoginPicker()
            background: Rectangle { radius: 5; color: cloudStatus.hovered ? menuContent.hoverColor : "transparent" }
            contentItem: RowLayout {
                spacing: Math.round(6 * menuContent.scaleFactor)
                BusyIndicator {
                    objectName: "libraryCloudActivity"
                    running: menuContent.cloudSyncInCheckRequest || menuContent.cloudSyncInListRequest
                    visible: running
                    Layout.preferredWidth: Math.round(16 * menuContent.scaleFactor)
                    Layout.preferredHeight: Math.round(16 * menuContent.scaleFactor)
                }
                Label {
                    objectName: "libraryCloudBacklog"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    text: menuContent.cloudSyncInListRequest ? qsTr("Receiving changes...")
                          : menuContent.cloudSyncInCheckRequest ? qsTr("Checking for changes...")
                          : qsTr("Cloud: %1 to send, %2 to receive").arg(menuContent.cloudSyncPushBacklog).arg(menuContent.cloudSyncPullBacklog)
                    font.pixelSize: menuContent.fontSize - 1
                    color: menuContent.mutedTextColor
                }
            }
        }

        // The offer to rate this version (from its third start).
        Rectangle {
            id: ratingEntry
            objectName: "libraryRatingEntry"
            visible: menuContent.ratingOffered
            Layout.fillWidth: true
            Layout.leftMargin: Math.round(8 * menuContent.scaleFactor)
            Layout.rightMargin: Math.round(8 * menuContent.scaleFactor)
            Layout.topMargin: Math.round(4 * menuContent.scaleFactor)
            implicitHeight: ratingColumn.implicitHeight + Math.round(12 * menuContent.scaleFactor)
            radius: 6
            color: menuContent.darkStyle ? "#3a3f49" : "#ffffff"
            border.color: menuContent.darkStyle ? "#4a505c" : "#dcdfe5"
            ColumnLayout {
                id: ratingColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: Math.round(6 * menuContent.scaleFactor) }
                spacing: Math.round(2 * menuContent.scaleFactor)
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        objectName: "libraryRatingLabel"
                        Layout.fillWidth: true
                        text: qsTr("Rate ") + menuContent.ratingVersion
                        elide: Text.ElideRight
                        font.pixelSize: menuContent.fontSize
                        font.weight: Font.DemiBold
                        color: menuContent.textColor
                    }
                    ToolButton {
                        objectName: "libraryRatingDismiss"
                        text: "\u2715"
                        contentItem: XASymbol {
                            text: parent.text; font: parent.font; color: parent.palette.buttonText
                            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                        }
                        font.pixelSize: menuContent.fontSize - 2
                        palette.buttonText: menuContent.textColor
                        Layout.preferredWidth: Math.round(20 * menuContent.scaleFactor)
                        Layout.preferredHeight: Math.round(20 * menuContent.scaleFactor)
                        background: Rectangle { radius: 4; color: parent.hovered ? menuContent.hoverColor : "transparent" }
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Not now")
                        onClicked: if (menuContent.handler) menuContent.handler.disableRateMeForCurrentVersion()
                    }
                }
                Row {
                    objectName: "libraryRatingStars"
                    spacing: Math.round(2 * menuContent.scaleFactor)
                    property int hoveredStar: 0
                    Repeater {
                        model: 5
                        XASymbol {
                            objectName: "libraryRatingStar" + (index + 1)
                            text: index < parent.hoveredStar ? "\u2605" : "\u2606"
                            font.pixelSize: menuContent.fontSize + 6
                            color: index < parent.hoveredStar ? "#f2b01e" : "#aab0bb"
                            MouseArea {
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onEntered: parent.parent.hoveredStar = index + 1
                                onExited: parent.parent.hoveredStar = 0
                                onClicked: if (menuContent.handler) menuContent.handler.rateCurrentVersion(index + 1)
                            }
                        }
                    }
                }
            }
        }

        // Add buttons of the selected tab.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Math.round(8 * menuContent.scaleFactor)
            spacing: Math.round(6 * menuContent.scaleFactor)
            Button {
                id: addButton
                objectName: "libraryAddButton"
                text: menuContent.selectedTab === 2 ? qsTr("New Context") : qsTr("New Project")
                flat: true
                font.pixelSize: menuContent.fontSize
                palette.buttonText: menuContent.textColor
                palette.windowText: menuContent.textColor
                background: Rectangle { radius: 5; color: addButton.hovered ? menuContent.hoverColor : "transparent" }
                onClicked: {
                    if (!menuContent.handler)
                        return
                    if (menuContent.selectedTab === 2)
                        menuContent.handler.addContext(false)
                    else
                        menuContent.handler.addProject(0, false)
                }
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                id: librarySortButton
                objectName: "librarySortButton"
                visible: menuContent.selectedTab !== 0
                text: "\u21C5"
                contentItem: XASymbol {
                    text: parent.text; font: parent.font; color: parent.palette.buttonText
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                }
                font.pixelSize: menuContent.fontSize + 2
                palette.buttonText: menuContent.textColor
                background: Rectangle { radius: 5; color: parent.hovered ? menuContent.hoverColor : "transparent" }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Sort")
                onClicked: menuContent.showSortPicker(librarySortButton)
            }
            ToolButton {
                objectName: "libraryAddMenuButton"
                text: "\u22EF"
                contentItem: XASymbol {
                    text: parent.text; font: parent.font; color: parent.palette.buttonText
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                }
                font.pixelSize: menuContent.fontSize + 2
                palette.buttonText: menuContent.textColor
                background: Rectangle { radius: 5; color: parent.hovered ? menuContent.hoverColor : "transparent" }
                onClicked: {
                    addMenuLoader_.active = true
                    addMenuLoader_.item.menu.open()
                }
                // The menu (its items load the style's pictures): made once
                // the library has its controller (after the window's first
                // frame) or when first opened.
                Loader {
                    id: addMenuLoader_
                    objectName: "libraryAddMenuLoader_"
                    active: menuContent.handler !== null
                    sourceComponent: Item {
                        readonly property alias menu: addMenu
                        Menu {
                            id: addMenu
                            objectName: "libraryAddMenu"
                            y: -height
                            // The tab's add and remove commands, as the controller lists them now.
                            property var tabActions: []
                            onAboutToShow: tabActions = menuContent.tabPickerList()
                            Instantiator {
                                model: addMenu.tabActions
                                delegate: MenuItem {
                                    objectName: "libraryTabPickerEntry" + index
                                    text: modelData
                                    onTriggered: menuContent.tabPickerSelected(index)
                                }
                                onObjectAdded: addMenu.insertItem(index, object)
                                onObjectRemoved: addMenu.removeItem(object)
                            }
                            MenuItem { text: qsTr("New Folder"); onTriggered: if (menuContent.handler) menuContent.handler.addProject(1, false) }
                            MenuSeparator {}
                            MenuItem { text: qsTr("Expand All"); onTriggered: if (menuContent.handler) menuContent.handler.libraryExpandAll() }
                            MenuItem { text: qsTr("Expand Active"); enabled: menuContent.selectedTab === 1; onTriggered: if (menuContent.handler) menuContent.handler.libraryExpandActive() }
                            MenuItem { text: qsTr("Collapse All"); onTriggered: if (menuContent.handler) menuContent.handler.libraryCollapseAll() }
                        }
                    }
                }
            }
        }
    }

    // The rename field of the entry in edit (set by the field itself).
    QtObject {
        id: editField
        property var target: null
        readonly property string text: target ? target.text : ""
    }
}
