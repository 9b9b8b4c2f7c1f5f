import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "Dialogs"
import "Library"

// The main window. It starts hidden; the main window controller fills it in
// phases: it sets applicationHandler, asks loadMapExtContainer() to load the
// work area and shows the window once that is done. Controllers reach it
// through its properties and the functions below (the modal dialogs are
// drawn here).
ApplicationWindow {
    id: mainWindow

    property var applicationHandler: null
    property real pixelScaleFactor: qtPixelScaleFactor
    property var messageDialogHandler: null
    // Return presses Cancel in the message dialog shown next (its helper sets it).
    property bool messageDialogCancelIsDefault: false
    property var messageInputHandler: null
    property var messageRatingInputHandler: null
    property var xaGlobalsHandler: __xaGlobalsHandler
    property real scaleFactor: pixelScaleFactor
    // The window's colours and style from the controller (QtMainWindowLook).
    readonly property var look: typeof QtMainWindowLook !== "undefined" ? QtMainWindowLook : null
    // 1 while the library has its dark look.
    property int uiStyle: look ? look.uiStyle : 0
    // The work area once loaded (its root is "mapLayoutItem").
    readonly property var mapLayout: applicationWindowLoader_.item
    // The work area's background colour, shown in its place until it is loaded.
    property color workAreaColor: look ? look.workAreaColor : "#ffffff"

    x: __x
    y: __y
    width: __width
    height: __height
    minimumWidth: 800
    minimumHeight: 480
    visible: __showOnStartup
    title: applicationHandler ? applicationHandler.windowTitle() : ""
    font.family: XATheme.baseFontFamily
    color: look ? look.windowColor : "#f4f5f7"
    // Unavailable controls keep a text that reads on their panels: the
    // window's controls inherit the look's disabled text colour.
    Component.onCompleted: if (look) palette = look.withDisabledText(palette)

    // Loads the work area; when it is there the controller finishes start-up.
    function loadMapExtContainer() {
        applicationWindowLoader_.source = "Map/MapExtContainer.qml"
    }

    onClosing: {
        if (QtHandler)
            QtHandler.closingWindow()
    }

    // The note editor inside the window (setting displayCommentEditorInplace):
    // loaded at once when asked for, its item filled by the controller.
    function loadCommentInspector() {
        applicationCommentInspector_.active = true
    }
    function unloadCommentInspector() {
        applicationCommentInspector_.active = false
    }

    // --- Message dialog -------------------------------------------------
    function prepMessageDialog(windowTitle, text, informativeText, detailedText) {
        var dialog = dialogs().messageDialog
        dialog.title = windowTitle
        dialog.heading = text
        dialog.informativeText = informativeText
        dialog.detailedText = detailedText
    }

    function showMessageDialogWithButtons(helpButton, cancelButton, okButton) {
        var dialog = dialogs().messageDialog
        dialog.helpLabel = helpButton
        dialog.cancelLabel = cancelButton
        dialog.okLabel = okButton
        dialog.open()
    }

    // --- Text input dialog ----------------------------------------------
    property string lastInputValue: ""

    function prepInputDialog(windowTitle, text, informativeText, detailedText, value) {
        var dialog = dialogs().inputDialog
        dialog.title = windowTitle
        dialog.heading = text
        dialog.informativeText = informativeText
        dialog.detailedText = detailedText
        dialog.value = value
    }

    function showInputDialogWithButtons(helpButton, cancelButton, okButton) {
        var dialog = dialogs().inputDialog
        dialog.helpLabel = helpButton
        dialog.cancelLabel = cancelButton
        dialog.okLabel = okButton
        dialog.open()
    }

    function inputGetLastValue() {
        return lastInputValue
    }

    // --- Rating dialog ----------------------------------------------------
    property string lastRatingValue: ""
    property string lastRatingReview: ""
    property string lastRatingReply: ""
    property bool lastRatingRateOnAppStore: false

    function prepRatingInputDialog(windowTitle, text, informativeTextForLocalReview,
                                   informativeTextForAppStoreReview, replyText, detailedText,
                                   reviewText, initialRating) {
        var dialog = dialogs().ratingDialog
        dialog.title = windowTitle
        dialog.heading = text
        dialog.reviewLabel = informativeTextForLocalReview
        dialog.appStoreText = informativeTextForAppStoreReview
        dialog.replyLabel = replyText
        dialog.detailedText = detailedText
        dialog.review = reviewText
        dialog.reply = ""
        dialog.rateOnAppStore = false
        dialog.rating = Math.max(0, Math.min(5, initialRating))
    }

    function showRatingInputDialogWithDefaultButtons() {
        var dialog = dialogs().ratingDialog
        dialog.helpLabel = ""
        dialog.cancelLabel = qsTr("Cancel")
        dialog.okLabel = qsTr("Send")
        dialog.open()
    }

    function ratingInputGetLastRatingValue() { return lastRatingValue }
    function ratingInputGetLastReviewValue() { return lastRatingReview }
    function ratingInputGetLastReplyValue() { return lastRatingReply }
    function ratingInputGetLastRateOnAppStoreValue() { return lastRatingRateOnAppStore ? "true" : "false" }

    // Long work on a worker (clean-up, reset, imports): shown until hidden.
    function showWorkProgress(text, done, total, cancellable) {
        dialogs().workProgress.showWork(text, done, total, cancellable === true)
    }
    function hideWorkProgress() { if (dialogsLoader_.item) dialogsLoader_.item.workProgress.hideWork() }

    // The template picker ("applicationTemplatePicker_"), made when first asked for.
    function loadTemplatePicker() { templatePickerLoader_.active = true }

    // The menu bar and the toolbar are made while the window is still hidden
    // (the controller calls loadWindowParts first thing); until then the two
    // bars are their empty bands.
    property bool windowPartsLoaded: false
    function loadWindowParts() {
        windowPartsLoaded = true
    }
    // The work area's task panel is made once the first list is drawn
    // (loadLaterParts); the dialogs and the other hidden panes when first
    // asked for.
    function loadLaterParts() {
        if (mapLayout && typeof mapLayout.loadLaterParts === "function")
            mapLayout.loadLaterParts()
    }

    // The menu bar carries every command with a key (lists, undo, redo).
    menuBar: Item {
        implicitHeight: menuBarLoader_.item ? menuBarLoader_.item.implicitHeight : 28
        Rectangle {
            anchors.fill: parent
            visible: !menuBarLoader_.item
            color: mainWindow.uiStyle === 1 ? "#24282e" : "#f7f8fa"
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: mainWindow.uiStyle === 1 ? "#1b1e23" : "#e2e5ea" }
        }
        Loader {
            id: menuBarLoader_
            objectName: "menuBarLoader_"
            anchors.fill: parent
            active: mainWindow.windowPartsLoaded
            sourceComponent: MainMenuBar { dark: mainWindow.uiStyle === 1 }
        }
    }

    header: Item {
        implicitHeight: toolBarLoader_.item ? toolBarLoader_.item.implicitHeight : 44
        Rectangle {
            anchors.fill: parent
            visible: !toolBarLoader_.item
            color: mainWindow.uiStyle === 1 ? "#24282e" : "#ffffff"
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: mainWindow.uiStyle === 1 ? "#1b1e23" : "#e2e5ea" }
        }
        Loader {
            id: toolBarLoader_
            objectName: "toolBarLoader_"
            anchors.fill: parent
            active: mainWindow.windowPartsLoaded
            sourceComponent: MainToolBar { handler: mainWindow.applicationHandler; dark: mainWindow.uiStyle === 1 }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // The library dock.
        LibraryDock {
            id: libraryDock
            Layout.fillHeight: true
            Layout.preferredWidth: implicitWidth
            scaleFactor: mainWindow.pixelScaleFactor
            mapLayout: mainWindow.mapLayout
            darkStyle: mainWindow.uiStyle === 1
            visible: mainWindow.mapLayout && mainWindow.mapLayout.projectDockVisible !== undefined
                     ? mainWindow.mapLayout.projectDockVisible : qtProjectDockVisible
        }

        // The work area, loaded at once when asked for.
        Loader {
            id: applicationWindowLoader_
            objectName: "applicationWindowLoader_"
            Layout.fillWidth: true
            Layout.fillHeight: true
            asynchronous: false
            visible: false
            onLoaded: {
                if (mainWindow.applicationHandler)
                    mainWindow.applicationHandler.finalizeStartup()
            }
        }

        // The empty work area in its colour, in its place until the work
        // area is made visible (the layout skips whichever is hidden).
        Rectangle {
            objectName: "workAreaPlaceholder"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !applicationWindowLoader_.visible
            color: mainWindow.workAreaColor
        }
    }

    Loader {
        id: templatePickerLoader_
        objectName: "templatePickerLoader_"
        anchors.fill: parent
        z: 100
        active: false
        source: "FileBrowser/TemplateBrowser.qml"
    }

    Loader {
        id: applicationCommentInspector_
        objectName: "applicationCommentInspector_"
        active: false
        asynchronous: false
        anchors.centerIn: parent
        width: Math.min(parent.width - 80 * mainWindow.pixelScaleFactor, 720 * mainWindow.pixelScaleFactor)
        height: Math.min(parent.height - 80 * mainWindow.pixelScaleFactor, 520 * mainWindow.pixelScaleFactor)
        z: 50
        source: "Map/HTMLEditorItem.qml"
    }

    // The three modal dialogs of the controllers (XAQMLHelper) and the work
    // progress overlay, made when first asked for (dialogs(), or
    // loadDialogs ahead of use). Each button closes
    // its dialog, keeps the values and then calls the handler's slot.
    function loadDialogs() { dialogsLoader_.active = true }
    function dialogs() {
        dialogsLoader_.active = true
        return dialogsLoader_.item
    }
    Loader {
        id: dialogsLoader_
        objectName: "dialogsLoader_"
        anchors.fill: parent
        active: false
        sourceComponent: Item {
            readonly property alias messageDialog: messageDialog
            readonly property alias inputDialog: inputDialog
            readonly property alias ratingDialog: ratingDialog
            readonly property alias workProgress: workProgress
            XADialogFrame {
                id: messageDialog
                objectName: "messageDialog"
                objectPrefix: "messageDialog"
                anchors.centerIn: Overlay.overlay
                accentColor: XATheme.signatureColor
                cancelIsDefault: mainWindow.messageDialogCancelIsDefault
                onClosed: mainWindow.messageDialogCancelIsDefault = false
                onHelpPressed: { close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogInfoButtonClicked() }
                onCancelPressed: { close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogCancelButtonClicked() }
                onOkPressed: { close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogConfirmButtonClicked() }
            }

            XAWorkProgressOverlay {
                id: workProgress
                objectName: "workProgressOverlay"
                anchors.centerIn: Overlay.overlay
                accentColor: XATheme.signatureColor
                onCancelRequested: if (QtMainWindowHandler) QtMainWindowHandler.cancelWorkProgress()
            }

            XAInputDialog {
                id: inputDialog
                objectName: "inputDialog"
                anchors.centerIn: Overlay.overlay
                accentColor: XATheme.signatureColor
                function finish() { mainWindow.lastInputValue = value; close() }
                onHelpPressed: { finish(); if (mainWindow.messageInputHandler) mainWindow.messageInputHandler.inputInfoButtonClicked() }
                onCancelPressed: { finish(); if (mainWindow.messageInputHandler) mainWindow.messageInputHandler.inputCancelButtonClicked() }
                onOkPressed: { finish(); if (mainWindow.messageInputHandler) mainWindow.messageInputHandler.inputConfirmButtonClicked() }
            }

            XARatingDialog {
                id: ratingDialog
                objectName: "ratingDialog"
                anchors.centerIn: Overlay.overlay
                accentColor: XATheme.signatureColor
                function finish() {
                    mainWindow.lastRatingValue = String(rating)
                    mainWindow.lastRatingReview = review
                    mainWindow.lastRatingReply = reply
                    mainWindow.lastRatingRateOnAppStore = rateOnAppStore
                    close()
                }
                onHelpPressed: { finish(); if (mainWindow.messageRatingInputHandler) mainWindow.messageRatingInputHandler.ratingInputInfoButtonClicked() }
                onCancelPressed: { finish(); if (mainWindow.messageRatingInputHandler) mainWindow.messageRatingInputHandler.ratingInputCancelButtonClicked() }
                onOkPressed: { finish(); if (mainWindow.messageRatingInputHandler) mainWindow.messageRatingInputHandler.ratingInputConfirmButtonClicked() }
            }
        }
    }
}
