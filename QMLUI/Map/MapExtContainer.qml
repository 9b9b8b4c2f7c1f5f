import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "../Library"
import "../Bars"
import "../Boards"
import "DropDispatch.js" as DropDispatch

// The work area: ribbon with the view buttons and the search field, the
// top bar with the back and forward buttons, the list's title and the action
// bar (ActionBar.qml), the filter bar of the
// day and duration lists, and the scroll view whose container holds the
// node items that the work area controller (QtHandler) creates and places.
// Keys on the scene go to the controller.
Item {
    id: mapLayoutItem
    objectName: "mapLayoutItem"

    property bool isValidDropTarget: true
    property bool topBarExtendsWindowTitle: typeof QtMainWindowLook !== "undefined" && QtMainWindowLook
                                            ? QtMainWindowLook.topBarExtendsWindowTitle : false
    property bool ribbonBarVisible: true
    property real uiScaleFactor: 1.0
    property int navigationBarBottomInset: 0
    // The library panel's controller (dock visibility and look).
    readonly property QtObject library: typeof Library !== "undefined" && Library ? Library : null
    readonly property bool projectDockVisible: library ? library.dockVisible
                                                       : typeof qtProjectDockVisible !== "undefined" ? qtProjectDockVisible : true
    property bool sideBarRightVisible: false
    // inspector look: dark or light, and 0 glass, 1 solid, 2 transparent
    property bool inspectorDarkUIStyle: false
    property int inspectorSolidBackgroundColor_: 0
    // The library's look (the controller's, from the display settings).
    readonly property bool libraryDarkUIStyle: library ? library.darkStyle : false
    readonly property int librarySolidBackgroundColor_: library ? library.solidBackground : 0
    // The bars' controller: the bars' values, looks and requests.
    readonly property QtObject bars: typeof Bars !== "undefined" && Bars ? Bars : null
    // Looks of the top bar, the action bar and the filter bar: dark or
    // light, and 0 glass, 1 solid, 2 transparent.
    readonly property bool topBarDarkUIStyle: bars ? bars.topBarDarkUIStyle : false
    readonly property int topBarSolidBackgroundColor_: bars ? bars.topBarBackground : 0
    readonly property bool actionBarDarkUIStyle: bars ? bars.actionBarDarkUIStyle : false
    readonly property int actionBarSolidBackgroundColor_: bars ? bars.actionBarBackground : 0
    readonly property bool filterBarDarkUIStyle: bars ? bars.filterBarDarkUIStyle : false
    readonly property int filterBarSolidBackgroundColor_: bars ? bars.filterBarBackground : 0
    // A search is shown: the top bar shows the search options.
    property bool searchActive: false
    property int statusBarTopInset: 0
    property int navigationBarHeaderHeight: 0
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    readonly property real s: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1.0

    function isSideBarRightVisible() { return sideBarRightVisible }
    function showSideBarRight() { setSideBarRightShown(true) }
    function hideSideBarRight() { setSideBarRightShown(false) }
    function initSideBarRight(visible) { sideBarRightVisible = visible }
    function toggleSideBarRight() { setSideBarRightShown(!sideBarRightVisible) }
    // Shown or hidden by the user: kept for the next start.
    function setSideBarRightShown(shown) {
        sideBarRightVisible = shown
        if (handler)
            handler.inspectorStatusChanged(shown)
    }
    // The keyboard shortcut page over the work area.
    function loadHelpOverlay() { helpOverlayLoader_.active = true }
    function unloadHelpOverlay() { helpOverlayLoader_.active = false }
    // A view picker's choice shows the view from its top left corner.
    Connections {
        target: mapLayoutItem.handler
        function onViewToTopCornerRequested() { mapScrollView.mapGoToTopCorner() }
    }
    // The bars' cloud pages open the sign-in and sharing pickers.
    Connections {
        target: mapLayoutItem.bars ? mapLayoutItem.bars.cloud : null
        function onLoginPageOpenRequested() { mapLayoutItem.showCloudLoginPicker() }
        function onSharePageOpenRequested() { mapLayoutItem.showShareOnCloudPicker() }
    }
    // The bars' controller shows and hides the shortcut overlay and opens
    // the settings of the list on screen (no dashboard settings overlay).
    Connections {
        target: mapLayoutItem.bars
        function onListSettingsRequested(overlay) {
            if (overlay === 1)
                mapLayoutItem.showProjectSettingsOverlay()
            else if (overlay === 2)
                mapLayoutItem.showContextSettingsOverlay()
        }
        function onHelpOverlayRequested(shown) {
            if (shown)
                mapLayoutItem.loadHelpOverlay()
            else
                mapLayoutItem.unloadHelpOverlay()
        }
    }
    // The action bar's Style button opens the style picker.
    Connections {
        target: mapLayoutItem.bars
        function onStylePickerOpenRequested() { mapLayoutItem.showUIStylePicker() }
    }
    // The style picker over the work area: the theme presets and the theme's
    // single settings (window frame, bars, default views, the looks of the
    // tasks, the background). Made when first opened.
    // It opens on its presets.
    function showUIStylePicker() {
        var popup = uiStylePicker.get()
        popup.contentItem.view = 0
        popup.open()
    }
    LazyPopup {
        id: uiStylePicker
        host: mapLayoutItem
        component: Popup {
            id: uiStylePopup
            objectName: "uiStylePickerPopup"
            modal: true
            focus: true
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            padding: 0
            width: Math.min(mapLayoutItem.width - Math.round(40 * mapLayoutItem.s), Math.round(700 * mapLayoutItem.s))
            height: Math.min(mapLayoutItem.height - Math.round(40 * mapLayoutItem.s), Math.round(580 * mapLayoutItem.s))
            x: Math.round((mapLayoutItem.width - width) / 2)
            y: Math.round((mapLayoutItem.height - height) / 2)
            background: Item { }
            Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.25) }
            contentItem: PickerUIStyle2 {
                sf: mapLayoutItem.s
                onCloseRequested: uiStylePopup.close()
            }
        }
    }
    // Opens one of the action bar's pickers below the pressed button.
    function showActionBarPicker(which, anchorItem) {
        if (!handler)
            return
        if (which === "view")
            actionBarViewStylePicker.get().showForList(handler.actionBarViewStylesForSelection(), anchorItem)
        else if (which === "group")
            actionBarGroupStylePicker.get().showForList(handler.actionBarGroupingStylesForSelection(), anchorItem)
        else if (which === "column")
            actionBarColumnStylePicker.get().showForList(handler.actionBarColumnStylesForSelection(), anchorItem)
        else if (which === "scale")
            actionBarViewScalePicker.get().showForList(handler.actionBarViewScalesForSelection(), anchorItem)
        else if (which === "sort")
            actionBarViewFilterPicker.get().showForList(handler.actionBarViewFilterForSelection(), anchorItem)
        else
            showRibbonPicker(which, anchorItem)
    }
    // The ribbon's own pickers: the command menu, task style, task-kind
    // filter, automation, import and share.
    function showRibbonPicker(which, anchorItem) {
        if (!handler)
            return
        if (which === "fullmenu")
            ribbonFullMenuPicker.get().showForList(handler.tabBarMenuPickerList(), -1, anchorItem)
        else if (which === "taskstyle")
            ribbonTaskStylePicker.get().showForList(handler.taskStylePickerList(), handler.taskStylePickerSelection(), anchorItem)
        else if (which === "taskfilter")
            ribbonTaskFilterPicker.get().showForList(handler.taskFilterPickerList(), handler.taskFilterPickerSelection(), anchorItem)
        else if (which === "automate")
            ribbonAutomatePicker.get().showForList(handler.automatePickerList(), handler.automatePickerSelection(), anchorItem)
        else if (which === "import")
            ribbonImportPicker.get().showForList(handler.importPickerList(), anchorItem)
        else if (which === "share")
            ribbonSharePicker.get().showForList(handler.sharePickerList(), anchorItem)
        else if (which === "overflow")
            showRibbonOverflowPicker(anchorItem)
    }
    // The menu of the ribbon's commands that do not fit its width.
    function showRibbonOverflowPicker(anchorItem) {
        var entries = mapExtRibbonBar.overflowEntries()
        ribbonOverflowPicker.get().entries = entries
        ribbonOverflowPicker.get().enabledList = entries.map(function(e) { return e.enabled })
        ribbonOverflowPicker.get().showForList(entries.map(function(e) { return e.label }),
                                         entries.findIndex(function(e) { return e.current }), anchorItem)
    }
    // A choice of the command menu: its command, or the picker of its kind
    // at the same place.
    function ribbonFullMenuSelected(index, anchorItem) {
        if (!handler)
            return
        if (index === 0)
            showRibbonPicker("automate", anchorItem)
        else if (index === 1)
            handler.toggleSideBarLeftTriggered()
        else if (index === 2)
            showRibbonPicker("share", anchorItem)
        else if (index === 3)
            showRibbonPicker("taskstyle", anchorItem)
        else if (index === 4) {
            showRibbonBackstage()
            ribbonBackstage().showMenu("HELP")
        } else if (index === 5)
            handler.qmlUIStylePickerButtonPressed()
    }
    function hideAllPicker() {
        ribbonFullMenuPicker.close()
        ribbonTaskStylePicker.close()
        ribbonTaskFilterPicker.close()
        ribbonAutomatePicker.close()
        ribbonImportPicker.close()
        ribbonSharePicker.close()
        ribbonOverflowPicker.close()
        hideCloudPickers()
        if (libraryOverlaysLoader_.item)
            libraryOverlaysLoader_.item.hideAuthorizePicker()
        swimlaneActionPicker.close()
        dashboardPanelActionPicker.close()
        attachmentPicker.close()
        uiStylePicker.close()

        actionBarViewStylePicker.close()
        actionBarGroupStylePicker.close()
        actionBarColumnStylePicker.close()
        actionBarViewScalePicker.close()
        actionBarViewFilterPicker.close()
    }
    function preloadInspector() { }
    function preloadProjectInspector() { }
    function preloadContextInspector() { }
    function preloadDashboardInspector() { }
    // The library's settings overlays (1 project, 2 context) and the lock.
    function isSettingsOverlayVisible() { return currentSettingsOverlay() !== 0 }
    function currentSettingsOverlay() { return libraryOverlaysLoader_.item ? libraryOverlaysLoader_.item.current : 0 }
    function hideSettingsOverlays() { if (libraryOverlaysLoader_.item) libraryOverlaysLoader_.item.hide() }
    function showProjectSettingsOverlay() { libraryOverlays().show(1) }
    function showContextSettingsOverlay() { libraryOverlays().show(2) }
    // The task panel, the filter bar's buttons and the search options are
    // made once the first list is drawn (the window calls loadLaterParts)
    // or when first shown; the other panes, pickers and
    // pages no list shows (library settings, dashboard settings, cloud pages,
    // backstage) when first asked for.
    property bool laterPartsLoaded: false
    function loadLaterParts() { laterPartsLoaded = true }
    function libraryOverlays() {
        libraryOverlaysLoader_.active = true
        return libraryOverlaysLoader_.item
    }
    // The dashboard's settings pane, and its button while the dashboard is shown.
    property bool dashboardSettingsOverlayEnabled: false
    property bool dashboardSettingsVisible: false
    // Made when first shown (or asked for) and kept.
    property bool dashboardSettingsMade: false
    function dashboardSettings() {
        dashboardSettingsMade = true
        return dashboardSettingsLoader_.item
    }
    function showDashboardSettingsOverlay() {
        dashboardSettingsMade = true
        dashboardSettingsVisible = true
        if (handler)
            handler.loadProjectDashboardMenuFromSettings()
    }
    function hideDashboardSettingsOverlay() {
        if (!dashboardSettingsVisible)
            return
        dashboardSettingsVisible = false
        if (handler)
            handler.dashboardSettingsInpectorDidHide()
    }
    function showAuthorizePicker() { libraryOverlays().showAuthorizePicker() }
    function endEditMode() { if (handler) handler.endEdit(true) }
    function endMenuGridEdit(success) { }
    function setDashboardSettingsOverlayEnabled(enabled) {
        dashboardSettingsOverlayEnabled = enabled
        if (!enabled)
            hideDashboardSettingsOverlay()
    }
    function showAttachmentPreviewBase64Image(text) { attachmentPreview.show(text) }
    // The picture grid of one task's attachments (from the task's node).
    function showAttachmentPicker(uid) { attachmentPicker.get().showForItem(uid) }
    function reloadAttachmentPicker() { if (attachmentPicker.opened) attachmentPicker.get().reload() }
    // The attachments' controller: previews, the picture grid of one task's
    // attachments (from the task's node) and lists read again after a change.
    Connections {
        target: mapLayoutItem.handler ? mapLayoutItem.handler.attachments : null
        function onPreviewRequested(source) { mapLayoutItem.showAttachmentPreviewBase64Image(source) }
        function onPickerRequested(taskUID) { attachmentPicker.get().showForItem(taskUID) }
        function onAttachmentsChanged(taskUID) { if (attachmentPicker.opened) attachmentPicker.get().reload() }
    }
    // Saves an image of the work area; the controller opens the file.
    function saveScreenshot(filename) {
        mapBackground.grabToImage(function(result) {
            if (!mapLayoutItem.handler)
                return
            if (result.saveToFile(filename))
                mapLayoutItem.handler._grabToFileCompleted(filename)
            else
                mapLayoutItem.handler._grabToFileFailed(filename)
        })
    }

    Rectangle { anchors.fill: parent; color: "#f4f5f7" }

    // --- ribbon: view styles, pickers and search -----------------------
    RibbonBar {
        id: mapExtRibbonBar
        visible: mapLayoutItem.ribbonBarVisible
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: visible ? Math.round(44 * mapLayoutItem.s) : 0
        handler: mapLayoutItem.handler
        s: mapLayoutItem.s
        dark: mapLayoutItem.actionBarDarkUIStyle
        viewStyleSelectionEnabled: mapExtTopBar.viewStyleSelectionEnabled
        groupStyleSelectionEnabled: mapExtTopBar.groupStyleSelectionEnabled
        columnStyleSelectionEnabled: mapExtTopBar.columnStyleSelectionEnabled
        viewFilterSelectionEnabled: mapExtTopBar.viewFilterSelectionEnabled
        onSearchActiveChanged: mapLayoutItem.searchActive = searchActive
        onPickerRequested: mapLayoutItem.showActionBarPicker(which, anchorItem)
    }

    // --- top bar: the list's name, totals, sharing state, My Day --------
    MapExtTopBar {
        id: mapExtTopBar
        anchors { left: parent.left; right: parent.right; top: mapExtRibbonBar.bottom }
        handler: mapLayoutItem.handler
        s: mapLayoutItem.s
        darkUIStyle: mapLayoutItem.topBarDarkUIStyle
        backgroundCode: mapLayoutItem.topBarSolidBackgroundColor_
        searchActive: mapLayoutItem.searchActive
        laterPartsLoaded: mapLayoutItem.laterPartsLoaded
    }

    // --- scope bar: one project or context of the list ---------------
    MapExtScopeBar {
        id: mapExtScopeBarFrame_
        anchors { left: parent.left; right: mapSideBarRight.left; top: mapExtTopBar.bottom }
        handler: mapLayoutItem.handler
        s: mapLayoutItem.s
        dark: mapLayoutItem.topBarDarkUIStyle
        onScopePickerRequested: mapLayoutItem.showScopeBarPicker(anchorItem)
        Connections {
            target: mapLayoutItem.bars
            function onSearchActivationRequested(active) {
                if (!active)
                    mapExtScopeBarFrame_.showTemporary = false
            }
        }
    }
    function showScopeBarPicker(anchorItem) {
        if (handler)
            scopeBarPicker.get().showForList(handler.scopePickerList(), handler.currentFilterIndex(), anchorItem)
    }
    LazyPopup {
        id: scopeBarPicker
        host: mapLayoutItem
        component: PickerForLabelList {
            objectName: "scopeBarPicker"
            z: 60
            sf: mapLayoutItem.s
            onSelected: if (mapLayoutItem.handler) mapLayoutItem.handler.scopePickerSelectionChanged(index)
        }
    }

    // --- filter bar of the day and duration lists ---------------------
    // The bar keeps what it shows (chosen position, calendar open, picked
    // day); its buttons and calendar are made once the first list is drawn
    // (loadLaterParts) or when a list first shows the bar, whichever comes
    // first, and take that state and the bar's look when made.
    Item {
        id: mapFilterBar
        objectName: "mapFilterBar"
        visible: false
        anchors { left: parent.left; right: mapSideBarRight.left; top: mapExtScopeBarFrame_.bottom }
        height: visible && filterBarContent_.item ? filterBarContent_.item.height : 0
        // 0 date buttons, 1 duration buttons
        readonly property QtObject filterBarController: mapLayoutItem.bars ? mapLayoutItem.bars.filterBar : null
        readonly property int sideBarButtonType: filterBarController ? filterBarController.filterBarButtonType : 0
        property int currentIndex: -1
        property bool isExpandable: true
        property bool isExpanded: false
        property string pickedDate: ""
        // Asked for before the later parts: made at once.
        property bool contentRequested: false
        // The bar's buttons and calendar (MapExtButtonFilterBar), made on the first call.
        function content() {
            contentRequested = true
            return filterBarContent_.item
        }

        function filterBarPickerSelection() { return currentIndex }
        function setFilterBarPickerSelection(index) { currentIndex = index }
        function showFilterBar(preselection, expandable) {
            isExpandable = expandable
            if (!expandable)
                isExpanded = false
            pickedDate = ""
            currentIndex = preselection
            content()
            visible = true
        }
        function hideFilterBar() { visible = false }
        function expandFilterBar(animate, dts) {
            isExpandable = true
            isExpanded = true
            pickedDate = dts ? dts : ""
            content()
            visible = true
        }
        function collapseFilterBar(animate, dts) {
            isExpanded = false
            pickedDate = dts ? dts : ""
        }
        // The controller's requests, and the position shown as chosen
        // reported back to it.
        Connections {
            target: mapFilterBar.filterBarController
            function onFilterBarSelectionRequested(index) { mapFilterBar.setFilterBarPickerSelection(index) }
            function onFilterBarShowRequested(preselection, expandable) { mapFilterBar.showFilterBar(preselection, expandable) }
            function onFilterBarHideRequested() { mapFilterBar.hideFilterBar() }
            function onFilterBarExpansionRequested(expanded, pickedDate) {
                if (expanded)
                    mapFilterBar.expandFilterBar(false, pickedDate)
                else
                    mapFilterBar.collapseFilterBar(false, pickedDate)
            }
        }
        Binding {
            target: mapFilterBar.filterBarController
            property: "filterBarSelection"
            value: mapFilterBar.currentIndex
        }

        Loader {
            id: filterBarContent_
            objectName: "mapFilterBarContentLoader_"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            active: mapLayoutItem.laterPartsLoaded || mapFilterBar.contentRequested
            sourceComponent: MapExtButtonFilterBar {
                id: mapExtButtonFilterBar
                handler: mapLayoutItem.handler
                s: mapLayoutItem.s
                backgroundCode: mapLayoutItem.filterBarSolidBackgroundColor_
                filterBarDarkUIStyle: mapLayoutItem.filterBarDarkUIStyle
                barList: mapFilterBar.sideBarButtonType === 1
                         ? (typeof sideBarFilterDurationButtonModel !== "undefined" ? sideBarFilterDurationButtonModel : null)
                         : (typeof sideBarFilterCalendarButtonModel !== "undefined" ? sideBarFilterCalendarButtonModel : null)
                // The bar's state both ways: set from the functions above,
                // changed by a press, the calendar button or a picked day.
                Binding { target: mapExtButtonFilterBar; property: "isExpandable"; value: mapFilterBar.isExpandable }
                Binding { target: mapExtButtonFilterBar; property: "isExpanded"; value: mapFilterBar.isExpanded }
                Binding { target: mapExtButtonFilterBar; property: "pickedDate"; value: mapFilterBar.pickedDate }
                Binding { target: mapExtButtonFilterBar; property: "currentIndex"; value: mapFilterBar.currentIndex }
                Connections {
                    target: mapExtButtonFilterBar
                    function onIsExpandedChanged() { mapFilterBar.isExpanded = mapExtButtonFilterBar.isExpanded }
                    function onPickedDateChanged() { mapFilterBar.pickedDate = mapExtButtonFilterBar.pickedDate }
                    function onCurrentIndexChanged() { mapFilterBar.currentIndex = mapExtButtonFilterBar.currentIndex }
                }
            }
        }
    }

    // --- the work area and the task inspector ---------------------------
    Item {
        id: mapBackground
        objectName: "mapBackground"
        anchors { left: parent.left; top: mapFilterBar.bottom; bottom: parent.bottom; right: mapSideBarRight.left }
        // 0 colour, 1 gradient (its first colour), 2 image
        property int backgroundStyle: 0
        property string backgroundImage: ""
        property bool backgroundRepeat: false
        // The picture's mean colour (set with the picture by the controller).
        property color backgroundImageColor: "transparent"
        // The colour that shows behind the rows: the picture's mean colour
        // or the background colour.
        readonly property color shownColor: backgroundStyle === 2 && backgroundImage !== "" && backgroundImageColor.a > 0
                                            ? backgroundImageColor : contentAreaBackgroundColor.color

        Rectangle {
            id: contentAreaBackgroundColor
            objectName: "contentAreaBackgroundColor"
            anchors.fill: parent
            color: "#f4f5f7"
        }
        Image {
            id: backgroundImageItem
            objectName: "mapBackgroundImage"
            anchors.fill: parent
            visible: mapBackground.backgroundStyle === 2 && source !== ""
            source: mapBackground.backgroundStyle === 2 ? mapBackground.backgroundImage : ""
            fillMode: mapBackground.backgroundRepeat ? Image.Tile : Image.PreserveAspectCrop
            asynchronous: true
            cache: true
        }

        Flickable {
            id: mapScrollView
            objectName: "mapScrollView"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: mapContainer.width
            contentHeight: mapContainer.height
            ScrollBar.vertical: ScrollBar { }
            ScrollBar.horizontal: ScrollBar { }

            property int viewportWidth: width
            property int viewportHeight: height
            property int viewportBottomInset: mapLayoutItem.navigationBarBottomInset
            property int __currentFlickableType: 0
            property bool __readjustingSize: false
            readonly property var flickableItem: mapScrollView
            signal scrollViewMoved()
            signal viewportSizeChanged(int width, int height)

            // The viewport takes the position before anyone hears of the move.
            onContentXChanged: { if (viewport) viewport.contentX = contentX; scrollViewMoved() }
            onContentYChanged: { if (viewport) viewport.contentY = contentY; scrollViewMoved() }

            // The work area's typed copy of the scroll position and size
            // (its geometry reads it there and scrolls through its signals).
            readonly property QtObject viewport: mapLayoutItem.handler ? mapLayoutItem.handler.viewport : null
            onContentWidthChanged: if (viewport) viewport.contentWidth = contentWidth
            onContentHeightChanged: if (viewport) viewport.contentHeight = contentHeight
            function pushViewport() {
                if (!viewport)
                    return
                viewport.contentX = contentX
                viewport.contentY = contentY
                viewport.contentWidth = contentWidth
                viewport.contentHeight = contentHeight
            }
            onViewportChanged: pushViewport()
            Component.onCompleted: pushViewport()
            Connections {
                target: mapScrollView.viewport
                function onScrollXRequested(x) { mapScrollView.mapSetX(x) }
                function onScrollYRequested(y) { mapScrollView.mapSetY(y) }
            }

            // The board snaps to a lane after a horizontal swipe (a drag or
            // flick of the board, or a touchpad's horizontal scroll): the
            // lane at the middle of the view is centred.
            property real _movementStartX: 0
            onMovementStarted: { _movementStartX = contentX; kanbanSnap.stop() }
            onMovementEnded: snapKanbanBoard()
            function snapKanbanBoard() {
                if (__currentFlickableType !== 3 || !mapLayoutItem.handler || contentX === _movementStartX)
                    return
                var direction = contentX > _movementStartX ? 0 : 1
                var x = mapLayoutItem.handler.kanbanSwimLaneSnapXForSwipeX(Math.round(contentX), direction, Math.round(width))
                x = Math.max(0, Math.min(x, contentWidth - width))
                if (x === contentX)
                    return
                kanbanSnap.to = x
                kanbanSnap.restart()
            }
            NumberAnimation {
                id: kanbanSnap
                target: mapScrollView
                property: "contentX"
                duration: 180
                easing.type: Easing.OutCubic
            }
            onWidthChanged: if (!__readjustingSize) viewportSizeChanged(width, height)
            onHeightChanged: if (!__readjustingSize) viewportSizeChanged(width, height)

            function mapX() { return contentX }
            function mapY() { return contentY }
            function mapSetX(offsetX) { contentX = Math.max(0, Math.min(offsetX, contentWidth - width)) }
            function mapSetY(offsetY) { contentY = Math.max(0, Math.min(offsetY, contentHeight - height)) }
            function mapWidth() { return Math.round(contentWidth) }
            function mapHeight() { return Math.round(contentHeight) }
            function mapRefresh() { returnToBounds() }
            function unlockFlickable() { interactive = true }
            function lockFlickable() { interactive = false }
            function setupFlickableForList() { __currentFlickableType = 0; flickableDirection = Flickable.VerticalFlick }
            function setupFlickableForMap() { __currentFlickableType = 1; flickableDirection = Flickable.HorizontalAndVerticalFlick }
            function setupFlickableForKanbanBoard() { __currentFlickableType = 3; flickableDirection = Flickable.HorizontalFlick }
            function setupFlickableForDashboard() { __currentFlickableType = 2; flickableDirection = Flickable.VerticalFlick }
            function mapGoToTopCorner() { contentX = 0; contentY = 0 }
            function setupFlickableForMatrix() { __currentFlickableType = 4; flickableDirection = Flickable.VerticalFlick }

            Item {
                id: mapContainer
                objectName: "mapContainer"
                width: mapScrollView.width
                height: mapScrollView.height
                property bool swipeActionOngoing_: false
                property real documentPixelScaleFactor: 1.0
                property bool dropEnabled: true
                // Colours of what is drawn straight on the work area (section
                // titles, connectors, the drop line, notes): readable on the
                // colour that shows there, in every theme.
                readonly property color backgroundShown: mapBackground.shownColor
                readonly property bool darkBackground: XATheme.isDarkColor(backgroundShown)
                readonly property color inkColor: XATheme.readableOn(darkBackground ? "#ffffff" : "#1f2430", backgroundShown)
                readonly property color mutedInkColor: XATheme.readableOn(darkBackground ? "#c9ced6" : "#4b5563", backgroundShown)
                readonly property color lineColor: XATheme.readableOn(darkBackground ? "#8a919c" : "#6b7280", backgroundShown, 3.0)
                readonly property color dropLineColor: XATheme.readableOn(darkBackground ? "#7fb0ff" : "#0354bd", backgroundShown, 3.0)
                function disableDropMode() { dropEnabled = false }
                function enableDropMode() { dropEnabled = true }
                function setFocus() { forceActiveFocus() }
                focus: true
                activeFocusOnTab: true

                Keys.onPressed: {
                    var h = mapLayoutItem.handler
                    if (!h)
                        return
                    var shift = (event.modifiers & Qt.ShiftModifier) !== 0
                    var alt = (event.modifiers & Qt.AltModifier) !== 0
                    if (event.key === Qt.Key_Up) h.keysUpPressed(shift, alt)
                    else if (event.key === Qt.Key_Down) h.keysDownPressed(shift, alt)
                    else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) h.keysEditPressed()
                    else if (event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) h.keysDeletePressed()
                    else if (event.key === Qt.Key_Escape) h.keysEscapePressed()
                    else if (["-", "+", "x", "X", " "].indexOf(event.text) >= 0
                             && (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)) === 0)
                        h.regularKeyPressed(event.text)
                    else return
                    event.accepted = true
                }

                MouseArea {
                    anchors.fill: parent
                    z: -1000
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: {
                        mapContainer.forceActiveFocus()
                        if (!mapLayoutItem.handler)
                            return
                        mapLayoutItem.handler.deselectAll("")
                        // The task menu for no task, at the pointer.
                        if (mouse.button === Qt.RightButton) {
                            var p = mapToItem(null, mouse.x, mouse.y)
                            mapLayoutItem.handler.showContextMenu(p.x, p.y, 0, 0)
                        }
                    }
                }
            }
        }

        // A project of the library dragged onto the dashboard becomes a
        // tile, also while the work area takes no other drops.
        DropArea {
            objectName: "mapProjectDropArea"
            anchors.fill: mapScrollView
            keys: ["aiprojects_uid"]
            onEntered: drag.accept(Qt.MoveAction)
            onDropped: {
                if (mapLayoutItem.handler
                        && DropDispatch.dispatch(mapLayoutItem.handler, drop, drop.x, drop.y, { kind: "map" }))
                    drop.accept(Qt.MoveAction)
            }
        }

        // links, files and text from other programs
        MapDropArea {
            anchors.fill: mapScrollView
            target: mapContainer
            acceptDrop: mapContainer.dropEnabled
            isValidDropTarget: mapLayoutItem.isValidDropTarget
        }

        Text {
            anchors.centerIn: parent
            visible: mapLayoutItem.handler !== null && mapContainer.children.length <= 1
            text: qsTr("No tasks in this list.")
            color: mapContainer.mutedInkColor
            font.pixelSize: Math.round(14 * mapLayoutItem.s)
        }
    }

    Rectangle {
        id: mapSideBarRight
        objectName: "mapSideBarRight"
        anchors { top: mapExtTopBar.bottom; bottom: parent.bottom; right: parent.right }
        width: mapLayoutItem.sideBarRightVisible ? Math.round(300 * mapLayoutItem.s) : 0
        visible: width > 0
        // solid, glass (slightly see-through) or transparent, light or dark
        color: mapLayoutItem.inspectorSolidBackgroundColor_ === 2
               ? "transparent"
               : (mapLayoutItem.inspectorDarkUIStyle
                  ? (mapLayoutItem.inspectorSolidBackgroundColor_ === 1 ? "#2b2f36" : "#e62b2f36")
                  : (mapLayoutItem.inspectorSolidBackgroundColor_ === 1 ? "#ffffff" : "#f2ffffff"))
        property int selectionCount: 0
        property bool readOnly: false
        function setSelectionCount(count, readOnly) { selectionCount = count; mapSideBarRight.readOnly = readOnly }

        Rectangle { anchors { left: parent.left; top: parent.top; bottom: parent.bottom } width: 1; color: mapLayoutItem.inspectorDarkUIStyle ? "#1b1e23" : "#e3e6eb" }
        // The task panel: made when first shown, or once the first list is drawn.
        Loader {
            objectName: "mapExtInspectorLoader_"
            anchors { fill: parent; margins: Math.round(12 * mapLayoutItem.s) }
            active: mapLayoutItem.sideBarRightVisible || mapLayoutItem.laterPartsLoaded
            sourceComponent: MapExtInspector {
                sf: mapLayoutItem.s
                laterPartsLoaded: mapLayoutItem.laterPartsLoaded
                selectionCount: mapSideBarRight.selectionCount
                readOnly: mapSideBarRight.readOnly
            }
        }
    }

    // --- options of a kanban lane and of a dashboard panel ----------------
    // The controller names the point; the picker points at the item's own
    // options button when it finds it.
    function boardPickerPoint(container, uid, x, y) {
        for (var i = 0; i < container.children.length; ++i) {
            var item = container.children[i]
            if (item.uid !== uid || item.sandwichButtonPointToX === undefined)
                continue
            var p = item.mapToItem(mapLayoutItem, item.sandwichButtonPointToX, item.sandwichButtonPointToY)
            return Qt.point(p.x, p.y)
        }
        return Qt.point(x, y)
    }
    function showSwimlanePickerForSwimlaneUIDAt(uid, x, y) {
        if (!handler)
            return
        var p = boardPickerPoint(mapContainer, uid, x, y)
        swimlaneActionPicker.get().swimlaneUID = uid
        swimlaneActionPicker.get().showForListAt(handler.kanbanShowOptionsForSwimLanePickerList(uid), p.x, p.y)
    }
    // The board views' requests: a dashboard panel's or a lane's options at
    // a point, the filter bar hidden when a board view is built.
    Connections {
        target: typeof Boards !== "undefined" ? Boards : null
        function onPanelOptionsRequested(uid, x, y) { mapLayoutItem.showDashboardPickerForPanelUIDAt(uid, x, y) }
        function onLaneOptionsRequested(uid, x, y) { mapLayoutItem.showSwimlanePickerForSwimlaneUIDAt(uid, x, y) }
        function onFilterBarHideRequested() { mapFilterBar.hideFilterBar() }
    }
    function showDashboardPickerForPanelUIDAt(uid, x, y) {
        if (!handler)
            return
        var p = boardPickerPoint(mapContainer, uid, x, y)
        dashboardPanelActionPicker.get().panelUID = uid
        dashboardPanelActionPicker.get().showForListAt(handler.dashboardShowOptionsForPanelPickerList(uid), p.x, p.y)
    }
    Button {
        id: dashboardSettingsButton
        objectName: "dashboardSettingsButton"
        visible: mapLayoutItem.dashboardSettingsOverlayEnabled && !mapLayoutItem.dashboardSettingsVisible
        anchors { right: mapBackground.right; bottom: mapBackground.bottom; margins: Math.round(18 * mapLayoutItem.s) }
        z: 40
        text: qsTr("Dashboard Settings")
        // The program's main-action look: the style's plain grey button
        // floating over a panel read as a stray tooltip.
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(12 * mapLayoutItem.s)
        palette.buttonText: "white"
        background: AccentButtonBackground { control: dashboardSettingsButton }
        onClicked: mapLayoutItem.showDashboardSettingsOverlay()
    }
    Item {
        anchors { left: parent.left; right: parent.right; top: mapFilterBar.bottom; bottom: parent.bottom }
        z: 45
        visible: mapLayoutItem.dashboardSettingsVisible
        // A press outside the pane closes it.
        MouseArea {
            anchors.fill: parent
            onPressed: mapLayoutItem.hideDashboardSettingsOverlay()
        }
        Loader {
            id: dashboardSettingsLoader_
            anchors { top: parent.top; bottom: parent.bottom; right: parent.right; margins: Math.round(10 * mapLayoutItem.s) }
            width: Math.min(Math.round(340 * mapLayoutItem.s), parent.width - Math.round(20 * mapLayoutItem.s))
            active: mapLayoutItem.dashboardSettingsMade
            sourceComponent: MapExtDashboardSettingsInspector { s: mapLayoutItem.s }
        }
    }
    LazyPopup {
        id: swimlaneActionPicker
        host: mapLayoutItem
        component: PickerForActionList {
            objectName: "swimlaneActionPicker"
            property string swimlaneUID: ""
            z: 60
            sf: mapLayoutItem.s
            onSelectionChanged: if (mapLayoutItem.handler) mapLayoutItem.handler.kanbanShowOptionsForSwimLanePickerSelectionChanged(action, swimlaneUID)
            onColorSelected: if (mapLayoutItem.handler) mapLayoutItem.handler.kanbanShowOptionsForSwimLanePickerColorSelectionChanged(color, swimlaneUID)
        }
    }
    LazyPopup {
        id: dashboardPanelActionPicker
        host: mapLayoutItem
        component: PickerForActionList {
            objectName: "dashboardPanelActionPicker"
            property string panelUID: ""
            z: 60
            sf: mapLayoutItem.s
            title: qsTr("Dashboard Actions")
            onSelectionChanged: if (mapLayoutItem.handler) mapLayoutItem.handler.dashboardShowOptionsForPanelPickerSelectionChanged(action, panelUID)
        }
    }

    // --- library settings overlays and the lock picker ------------------
    Loader {
        id: libraryOverlaysLoader_
        objectName: "libraryOverlaysLoader_"
        anchors { left: parent.left; right: parent.right; top: mapExtTopBar.bottom; bottom: parent.bottom }
        z: 50
        active: false
        sourceComponent: LibraryOverlays {
            s: mapLayoutItem.s
            onProjectActionsRequested: if (mapLayoutItem.handler) detailsProjectAutomatePicker.get().showForList(mapLayoutItem.handler.projectAutomateActionList(), anchorItem)
            onContextActionsRequested: if (mapLayoutItem.handler) detailsContextAutomatePicker.get().showForList(mapLayoutItem.handler.contextAutomateActionList(), anchorItem)
        }
    }
    // The commands of the project or context whose settings are shown; they
    // act on the entry selected in the library, whose pane then closes.
    LazyPopup {
        id: detailsProjectAutomatePicker
        host: mapLayoutItem
        component: PickerForActionList {
            objectName: "detailsProjectAutomatePicker"
            z: 60
            sf: mapLayoutItem.s
            onSelectionChanged: {
                mapLayoutItem.hideSettingsOverlays()
                if (mapLayoutItem.handler)
                    mapLayoutItem.handler.projectAutomateActionListSelectionChanged(action)
            }
        }
    }
    LazyPopup {
        id: detailsContextAutomatePicker
        host: mapLayoutItem
        component: PickerForActionList {
            objectName: "detailsContextAutomatePicker"
            z: 60
            sf: mapLayoutItem.s
            onSelectionChanged: {
                mapLayoutItem.hideSettingsOverlays()
                if (mapLayoutItem.handler)
                    mapLayoutItem.handler.contextAutomateActionListSelectionChanged(action)
            }
        }
    }

    // --- the action bar's pickers ----------------------------------------
    LazyPopup {
        id: actionBarViewStylePicker
        host: mapLayoutItem
        component: PickerForActionList {
            objectName: "actionBarViewStylePicker"
            sf: mapLayoutItem.s
            onSelectionChanged: if (mapLayoutItem.handler) mapLayoutItem.handler.actionBarViewStylesForSelectionChanged(action, "")
        }
    }
    LazyPopup {
        id: actionBarGroupStylePicker
        host: mapLayoutItem
        component: PickerForActionList {
            objectName: "actionBarGroupStylePicker"
            sf: mapLayoutItem.s
            onSelectionChanged: if (mapLayoutItem.handler) mapLayoutItem.handler.actionBarGroupingStylesForSelectionChanged(action, "")
        }
    }
    LazyPopup {
        id: actionBarColumnStylePicker
        host: mapLayoutItem
        component: PickerForActionList {
            objectName: "actionBarColumnStylePicker"
            sf: mapLayoutItem.s
            onSelectionChanged: if (mapLayoutItem.handler) mapLayoutItem.handler.actionBarColumnStylesForSelectionChanged(action, "")
        }
    }
    LazyPopup {
        id: actionBarViewScalePicker
        host: mapLayoutItem
        component: PickerForActionList {
            objectName: "actionBarViewScalePicker"
            sf: mapLayoutItem.s
            onSelectionChanged: if (mapLayoutItem.handler) mapLayoutItem.handler.actionBarViewScalesForSelectionChanged(action)
        }
    }
    LazyPopup {
        id: actionBarViewFilterPicker
        host: mapLayoutItem
        component: PickerForActionList {
            objectName: "actionBarViewFilterPicker"
            sf: mapLayoutItem.s
            onSelectionChanged: if (mapLayoutItem.handler) mapLayoutItem.handler.actionBarViewFilterForSelectionChanged(action, "")
        }
    }

    // --- keyboard shortcuts (Help > Keyboard Shortcuts) ------------------
    Loader {
        id: helpOverlayLoader_
        objectName: "helpOverlayLoader_"
        anchors.fill: parent
        z: 60
        active: false
        sourceComponent: MapHelpOverlay {
            id: helpOverlay_
            objectName: "helpOverlay_"
            s: mapLayoutItem.s
            text: mapLayoutItem.handler ? mapLayoutItem.handler.shortCutHelpText() : ""
            onCloseRequested: mapLayoutItem.unloadHelpOverlay()
        }
    }
    LazyPopup {
        id: attachmentPicker
        host: mapLayoutItem
        component: PickerAttachments { sf: mapLayoutItem.s }
    }
    AttachmentPreviewOverlay { id: attachmentPreview; anchors.fill: parent; z: 61; s: mapLayoutItem.s }

    // --- cloud account and sharing pages -------------------------------------
    property bool cloudLoginPickerShown: false
    property bool cloudSharePickerShown: false
    function showCloudLoginPicker() {
        cloudSharePickerShown = false
        var account = typeof QtCloudLoginHandler !== "undefined" ? QtCloudLoginHandler : null
        if (account && account.loggedIn)
            cloudPickers().loginPage.showPage("STATUS")
        // The account page's tabs show fresh lists.
        if (account && typeof account.setInvitationModelNeedsRefresh === "function") {
            account.setInvitationModelNeedsRefresh()
            account.setActivityModelNeedsRefresh()
            account.setUptimeModelNeedsRefresh()
        }
        cloudLoginPickerShown = true
    }
    function showShareOnCloudPicker() {
        cloudLoginPickerShown = false
        cloudSharePickerShown = true
    }
    function hideCloudPickers() {
        cloudLoginPickerShown = false
        cloudSharePickerShown = false
        manageCloudPicker.close()
    }
    // The layer with both pages, made when first asked for.
    function cloudPickers() {
        cloudPickerLayerLoader_.active = true
        return cloudPickerLayerLoader_.item
    }
    Loader {
        id: cloudPickerLayerLoader_
        objectName: "cloudPickerLayerLoader_"
        anchors.fill: parent
        z: 70
        active: mapLayoutItem.cloudLoginPickerShown || mapLayoutItem.cloudSharePickerShown
        sourceComponent: cloudPickerLayerComponent
    }
    Component {
        id: cloudPickerLayerComponent
        Item {
            id: cloudPickerLayer
            objectName: "cloudPickerLayer"
            readonly property alias loginPage: cloudLoginPicker
            visible: mapLayoutItem.cloudLoginPickerShown || mapLayoutItem.cloudSharePickerShown
            // A press outside the page closes it.
            MouseArea {
                anchors.fill: parent
                onPressed: mapLayoutItem.hideCloudPickers()
            }
            // Both pages hang from the bar above them: the balloon's handle
            // points up at it.
            PickerCloudLogin {
                id: cloudLoginPicker
                showHandle: true
                handleDirection: 1
                anchors { right: parent.right; top: parent.top; rightMargin: Math.round(12 * mapLayoutItem.s)
                          topMargin: mapExtTopBar.y + mapExtTopBar.height + Math.round(6 * mapLayoutItem.s) }
                s: mapLayoutItem.s
                visible: mapLayoutItem.cloudLoginPickerShown
                onManageAccountRequested: {
                    if (mapLayoutItem.handler)
                        manageCloudPicker.get().showForList(mapLayoutItem.handler.manageCloudPickerList(),
                                                      mapLayoutItem.handler.manageCloudPickerSelection(), anchorItem)
                }
            }
            PickerCloudShare {
                id: cloudSharePicker
                showHandle: true
                handleDirection: 1
                anchors { right: parent.right; top: parent.top; rightMargin: Math.round(12 * mapLayoutItem.s)
                          topMargin: mapExtTopBar.y + mapExtTopBar.height + Math.round(6 * mapLayoutItem.s) }
                s: mapLayoutItem.s
                visible: mapLayoutItem.cloudSharePickerShown
                onLoginRequested: mapLayoutItem.showCloudLoginPicker()
            }
        }
    }
    LazyPopup {
        id: manageCloudPicker
        host: mapLayoutItem
        component: PickerForLabelList {
            objectName: "manageCloudPicker"
            z: 80
            sf: mapLayoutItem.s
            onSelected: if (mapLayoutItem.handler) mapLayoutItem.handler.manageCloudPickerSelectionChanged(index)
        }
    }

    // --- the ribbon's backstage ------------------------------------------------
    // The backstage is made when first asked for.
    function ribbonBackstage() {
        ribbonBackstageLoader_.active = true
        return ribbonBackstageLoader_.item
    }
    function showRibbonBackstage() {
        hideAllPicker()
        var backstage = ribbonBackstage()
        backstage.showMenu("INFO")
        backstage.visible = true
        backstage.forceActiveFocus()
    }
    function showRibbonBackstageSettings(preselect) {
        hideAllPicker()
        var backstage = ribbonBackstage()
        backstage.showSettings(preselect)
        backstage.visible = true
        backstage.forceActiveFocus()
    }
    function hideRibbonBackstage() {
        if (ribbonBackstageLoader_.item)
            ribbonBackstageLoader_.item.visible = false
        mapContainer.forceActiveFocus()
    }
    // The pickers' controller opens and closes the backstage; a shown
    // backstage reads its calendar settings again when they change.
    Connections {
        target: mapLayoutItem.handler ? mapLayoutItem.handler.pickers : null
        function onBackstageRequested(settings, preselect) {
            if (settings)
                mapLayoutItem.showRibbonBackstageSettings(preselect)
            else
                mapLayoutItem.showRibbonBackstage()
        }
        function onBackstageHideRequested() { mapLayoutItem.hideRibbonBackstage() }
        function onBackstageCalendarReloadRequested() {
            var backstage = ribbonBackstageLoader_.item
            if (backstage && backstage.visible)
                backstage.reloadSettingsForCalendar()
        }
    }
    Loader {
        id: ribbonBackstageLoader_
        objectName: "ribbonBackstageLoader_"
        anchors.fill: parent
        z: 90
        active: false
        sourceComponent: RibbonBackstage {
            s: mapLayoutItem.s
            onCloseRequested: mapLayoutItem.hideRibbonBackstage()
            onCloudAccountRequested: {
                mapLayoutItem.hideRibbonBackstage()
                mapLayoutItem.showCloudLoginPicker()
            }
        }
    }

    // --- the ribbon's pickers ---------------------------------------------------
    LazyPopup {
        id: ribbonFullMenuPicker
        host: mapLayoutItem
        component: PickerForLabelList {
            objectName: "ribbonFullMenuPicker"
            z: 60
            sf: mapLayoutItem.s
            onSelected: mapLayoutItem.ribbonFullMenuSelected(index, anchor)
        }
    }
    LazyPopup {
        id: ribbonTaskStylePicker
        host: mapLayoutItem
        component: PickerForLabelList {
            objectName: "ribbonTaskStylePicker"
            z: 60
            sf: mapLayoutItem.s
            title: qsTr("Task Style")
            onSelected: if (mapLayoutItem.handler) mapLayoutItem.handler.taskStylePickerSelectionChanged(index)
        }
    }
    LazyPopup {
        id: ribbonTaskFilterPicker
        host: mapLayoutItem
        component: PickerForLabelList {
            objectName: "ribbonTaskFilterPicker"
            z: 60
            sf: mapLayoutItem.s
            title: qsTr("Task Kinds")
            onSelected: if (mapLayoutItem.handler) mapLayoutItem.handler.taskFilterPickerSelectionChanged(index)
        }
    }
    LazyPopup {
        id: ribbonAutomatePicker
        host: mapLayoutItem
        component: PickerForLabelList {
            objectName: "ribbonAutomatePicker"
            z: 60
            sf: mapLayoutItem.s
            width: Math.round(260 * mapLayoutItem.s)
            onSelected: if (mapLayoutItem.handler) mapLayoutItem.handler.automatePickerSelectionChanged(index)
        }
    }
    LazyPopup {
        id: ribbonImportPicker
        host: mapLayoutItem
        component: PickerForActionList {
            objectName: "ribbonImportPicker"
            z: 60
            sf: mapLayoutItem.s
            width: Math.round(260 * mapLayoutItem.s)
            onSelectionChanged: if (mapLayoutItem.handler) mapLayoutItem.handler.importPickerSelectionChanged(action)
        }
    }
    LazyPopup {
        id: ribbonSharePicker
        host: mapLayoutItem
        component: PickerForActionList {
            objectName: "ribbonSharePicker"
            z: 60
            sf: mapLayoutItem.s
            width: Math.round(260 * mapLayoutItem.s)
            title: qsTr("Share Project")
            onSelectionChanged: if (mapLayoutItem.handler) mapLayoutItem.handler.sharePickerSelectionChanged(action)
        }
    }
    LazyPopup {
        id: ribbonOverflowPicker
        host: mapLayoutItem
        component: PickerForLabelList {
            objectName: "ribbonOverflowPicker"
            // the ribbon's entries shown (key, label, enabled, current)
            property var entries: []
            z: 60
            sf: mapLayoutItem.s
            onSelected: mapExtRibbonBar.runCommand(entries[index].key, anchor)
        }
    }
}
