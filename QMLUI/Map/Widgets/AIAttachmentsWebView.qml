import QtQuick 2.15
import QtWebEngine 1.10

// Loads a web page into a 512 x 512 view and captures it as a task's
// thumbnail. The address, the task and the time limit come from the
// capture the controller made (context property "ThumbnailCapture"); the
// load starts once the view is complete. The view answers once through
// QtHandler with the picture, or with an empty picture when the page does
// not load (or not within timeoutMs). Pages are loaded without cookies,
// cache or storage kept, http and https only.
Item {
    id: root
    objectName: "attachmentsWebView"

    readonly property var pageCapture: typeof ThumbnailCapture !== "undefined" ? ThumbnailCapture : null
    property string url: ""
    property string saveAsThumbnailForTaskUID: pageCapture ? pageCapture.taskUID : ""
    property int timeoutMs: pageCapture ? pageCapture.timeoutMs : 30000
    // How long a loaded page may settle (fonts, late pictures) before the
    // capture; a capture of one colour (not drawn yet) is taken again.
    property int settleMs: 600
    property int attempts: 0
    property bool finished: false

    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null

    width: 512
    height: 512

    function isWebAddress(text) {
        var lower = String(text).toLowerCase()
        return lower.indexOf("http://") === 0 || lower.indexOf("https://") === 0
    }

    function answer(image) {
        if (finished)
            return
        finished = true
        deadline.stop()
        settle.stop()
        if (handler)
            handler._setAttachmentAsThumbnailForCurrentTaskLoaderFinised(saveAsThumbnailForTaskUID, image, root)
    }

    function fail() {
        if (finished)
            return
        view.stop()
        answer(null)
    }

    function capture() {
        if (finished)
            return
        var started = view.grabToImage(function(result) {
            if (finished)
                return
            attempts += 1
            if (attempts < 8 && pageCapture && pageCapture.isBlankPicture(result.image))
                settle.restart()
            else
                answer(result.image)
        }, Qt.size(root.width, root.height))
        if (!started)
            fail()
    }

    Component.onCompleted: if (pageCapture) url = pageCapture.url

    onUrlChanged: {
        if (url === "")
            return
        if (!isWebAddress(url)) {
            fail()
            return
        }
        deadline.restart()
        view.url = url
    }

    Timer {
        id: deadline
        interval: root.timeoutMs
        onTriggered: root.fail()
    }

    Timer {
        id: settle
        interval: root.settleMs
        onTriggered: root.capture()
    }

    WebEngineProfile {
        id: privateProfile
        offTheRecord: true
        httpCacheType: WebEngineProfile.MemoryHttpCache
        persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
    }

    WebEngineView {
        id: view
        anchors.fill: parent
        profile: privateProfile
        audioMuted: true
        enabled: false
        settings.pluginsEnabled: false
        settings.javascriptCanOpenWindows: false
        settings.javascriptCanAccessClipboard: false
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        settings.playbackRequiresUserGesture: true
        settings.showScrollBars: false

        // Only web pages: a page cannot lead the view to a file or another scheme.
        onNavigationRequested: function(request) {
            if (!root.isWebAddress(request.url))
                request.action = WebEngineNavigationRequest.IgnoreRequest
        }
        onLoadingChanged: function(loadRequest) {
            if (root.finished || loadRequest.url.toString() === "")
                return
            if (loadRequest.status === WebEngineView.LoadSucceededStatus)
                settle.restart()
            else if (loadRequest.status === WebEngineView.LoadFailedStatus)
                root.fail()
        }
        onRenderProcessTerminated: root.fail()
        // Nothing of the page reaches the user: no dialogs, windows or permissions.
        onJavaScriptDialogRequested: function(request) { request.accepted = true; request.dialogReject() }
        onAuthenticationDialogRequested: function(request) { request.accepted = true; request.dialogReject() }
        onFileDialogRequested: function(request) { request.accepted = true; request.dialogReject() }
        onColorDialogRequested: function(request) { request.accepted = true; request.dialogReject() }
        onContextMenuRequested: function(request) { request.accepted = true }
        onCertificateError: function(error) { error.rejectCertificate() }
        onFeaturePermissionRequested: function(securityOrigin, feature) {
            grantFeaturePermission(securityOrigin, feature, false)
        }
    }
}
