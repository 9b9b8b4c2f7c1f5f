import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "Dialogs"
import "DeckViews"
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
    property var messageInputHandler: null
    property var messageRatingInputHandler: null
    property var xaGlobalsHandler: __xaGlobalsHandler
    property real scaleFactor: pixelScaleFactor
    // 1 while the library has its dark look.
    property int uiStyle: 0
    // The work area once loaded (its root is "mapLayoutItem").
    readonly property var mapLayout: applicationWindowLoader_.item
    // The work area's background colour, shown in its place until it is loaded.
    property color workAreaColor: "#ffffff"

    x: __x
    y: __y
    width: __width
    height: __height
    minimumWidth: 800
    minimumHeight: 480
    visible: __showOnStartup
    title: applicationHandler ? applicationHandler.windowTitle() : ""
    font.family: XATheme.baseFontFamily
    color: "#f4f5f7"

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
        messageDialog.title = windowTitle
        messageDialog.heading = text
        messageDialog.informativeText = informativeText
        messageDialog.detailedText = detailedText
    }

    function showMessageDialogWithButtons(helpButton, cancelButton, okButton) {
        messageDialog.helpLabel = helpButton
        messageDialog.cancelLabel = cancelButton
        messageDialog.okLabel = okButton
        messageDialog.open()
    }

    // --- Text input dialog ----------------------------------------------
    property string lastInputValue: ""

    function prepInputDialog(windowTitle, text, informativeText, detailedText, value) {
        inputDialog.title = windowTitle
        inputDialog.heading = text
        inputDialog.informativeText = informativeText
        inputDialog.detailedText = detailedText
        inputDialog.value = value
    }

    function showInputDialogWithButtons(helpButton, cancelButton, okButton) {
        inputDialog.helpLabel = helpButton
        inputDialog.cancelLabel = cancelButton
        inputDialog.okLabel = okButton
        inputDialog.open()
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
        ratingDialog.title = windowTitle
        ratingDialog.heading = text
        ratingDialog.reviewLabel = informativeTextForLocalReview
        ratingDialog.appStoreText = informativeTextForAppStoreReview
        ratingDialog.replyLabel = replyText
        ratingDialog.detailedText = detailedText
        ratingDialog.review = reviewText
        ratingDialog.reply = ""
        ratingDialog.rateOnAppStore = false
        ratingDialog.rating = Math.max(0, Math.min(5, initialRating))
    }

    function showRatingInputDialogWithDefaultButtons() {
        ratingDialog.helpLabel = ""
        ratingDialog.cancelLabel = qsTr("Cancel")
        ratingDialog.okLabel = qsTr("Send")
        ratingDialog.open()
    }

    function ratingInputGetLastRatingValue() { return lastRatingValue }
    function ratingInputGetLastReviewValue() { return lastRatingReview }
    function ratingInputGetLastReplyValue() { return lastRatingReply }
    function ratingInputGetLastRateOnAppStoreValue() { return lastRatingRateOnAppStore ? "true" : "false" }

    // Long work on a worker (clean-up, reset, imports): shown until hidden.
    function showWorkProgress(text, done, total) { workProgress.showWork(text, done, total) }
    function hideWorkProgress() { workProgress.hideWork() }

    // The template picker ("applicationTemplatePicker_"), made when first asked for.
    function loadTemplatePicker() { templatePickerLoader_.active = true }

    // The menu bar carries every command with a key (lists, undo, redo).
    menuBar: MainMenuBar {}

    header: MainToolBar { handler: mainWindow.applicationHandler }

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

        // The empty work area of the first frame, in its place until the
        // work area shows (the layout skips whichever is hidden).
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

    // The three modal dialogs of the controllers (XAQMLHelper). Each button
    // closes its dialog, keeps the values and then calls the handler's slot.
    XADialogFrame {
        id: messageDialog
        objectName: "messageDialog"
        objectPrefix: "messageDialog"
        anchors.centerIn: Overlay.overlay
        accentColor: XATheme.signatureColor
        onHelpPressed: { close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogInfoButtonClicked() }
        onCancelPressed: { close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogCancelButtonClicked() }
        onOkPressed: { close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogConfirmButtonClicked() }
    }

    XAWorkProgressOverlay {
        id: workProgress
        objectName: "workProgressOverlay"
        anchors.centerIn: Overlay.overlay
        accentColor: XATheme.signatureColor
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
