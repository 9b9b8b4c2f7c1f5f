/*
 * Runs message, input and rating dialogs that the QML root item draws, making the C++ caller wait
 * for the answer in a nested event loop. An exec method gives runDialog() the step that fills and
 * shows the dialog; present() runs it at once or when its turn comes. A button slot then calls
 * endDialog(), which keeps the entered values, ends the loop and lets the next request in. The
 * records of who is showing and who waits are shared by all helpers, one set per dialog kind. An
 * installed responder answers instead of the QML. The remaining methods deal with paths, overlays
 * and item lookup.
 */
#include "core/XAQMLHelper.h"

#include "core/AppGlobals.h"
#include "core/XADebug.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <QVariant>

namespace {
// Indexed by DialogKind, so the order must follow that enum. A further kind also needs larger
// arrays in showing() and waiting() and a higher loop limit in the destructor.
const char *const kHandlerProperty[3] = {
    "messageDialogHandler", "messageInputHandler", "messageRatingInputHandler"};

// Each name is both the QML function to call and the key in _values. endDialog() saves the getters
// listed here and in kRatingGetters, and lastValue() looks them up by the same text.
const char *const kInputGetters[] = {"inputGetLastValue"};
const char *const kRatingGetters[] = {
    "ratingInputGetLastRatingValue", "ratingInputGetLastReviewValue",
    "ratingInputGetLastReplyValue", "ratingInputGetLastRateOnAppStoreValue"};

// The helper whose dialog of a kind is on screen, and the ones waiting.
XAQMLHelper *&showing(int kind)
{
    // The pointers are not owned. The reference returned lets callers set the entry, and the
    // destructor clears it so that no deleted helper stays recorded.
    static XAQMLHelper *current[3] = {nullptr, nullptr, nullptr};
    return current[kind];
}

QList<XAQMLHelper *> &waiting(int kind)
{
    // First in, first out: runDialog() appends and presentNext() takes from the front.
    static QList<XAQMLHelper *> queues[3];
    return queues[kind];
}

QHash<QString, QString> &responderValues()
{
    static QHash<QString, QString> values;
    return values;
}

bool rootHasFunction(QObject *root, const char *name)
{
    // indexOfMethod() wants the full signature, such as "inputGetLastValue()". Testing first
    // avoids a failed invokeMethod() call on a root that lacks the function.
    const QByteArray signature = QByteArray(name) + "()";
    return root->metaObject()->indexOfMethod(signature.constData()) >= 0;
}
} // namespace

XAQMLHelper::XAQMLHelper(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<XAQMLHelper *>("XAQMLHelper*");
}

XAQMLHelper::~XAQMLHelper()
{
    // The queue entry has to go, or presentNext() would later call present() on a deleted object.
    // If this helper's dialog is on screen, QML must also let go of the pointer, and the next
    // request must be started here because no button will reach endDialog() for this one any more.
    for (int kind = 0; kind < 3; ++kind) {
        waiting(kind).removeAll(this);
        if (showing(kind) == this) {
            showing(kind) = nullptr;
            if (QObject *root = qmlRootItem())
                root->setProperty(kHandlerProperty[kind], QVariant(0));
            presentNext(DialogKind(kind));
        }
    }
    // A dialog still waiting ends as cancelled; runDialog sees that this
    // object is gone and returns without touching it.
    if (_loop) {
        _loop->exit(0);
        _loop = nullptr;
    }
}

XAQMLHelper::Responder &XAQMLHelper::responder()
{
    static Responder r;
    return r;
}

void XAQMLHelper::setResponder(Responder r)
{
    // An empty function takes the responder out again, and the QML dialogs are used as before.
    responder() = std::move(r);
}

bool XAQMLHelper::hasResponder()
{
    return bool(responder());
}

void XAQMLHelper::setResponderValues(const QHash<QString, QString> &values)
{
    responderValues() = values;
}

// --- Running a dialog ------------------------------------------------------------

int XAQMLHelper::runDialog(DialogKind kind, const std::function<void(QObject *root)> &presentFn)
{
    QObject *root = qmlRootItem();
    // A helper runs one dialog at a time: a second call while the first still waits returns 0, the
    // same as cancel, and so does a call without a root item.
    if (!root || _loop)
        return 0;
    // Drops the values of the previous dialog, so that the getters cannot return them after this
    // one.
    _values.clear();
    _result = 0;
    _kind = kind;
    _present = presentFn;

    QEventLoop loop;
    _loop = &loop;
    // Code run inside the nested loop may delete this object; its destructor
    // ends the loop, and then nothing of it may be touched here.
    const QPointer<XAQMLHelper> alive(this);
    // The queue is tested as well as the dialog on screen, because presentNext() works with a
    // delay. If one dialog has just closed and a second request waits, a third arriving before the
    // timer fires must line up behind the second and not overtake it.
    if (showing(kind) == nullptr && waiting(kind).isEmpty())
        present();
    else
        waiting(kind).append(this);
    // present() may have ended the request already, for instance when the root item is gone. An
    // exit() given before exec() has no effect, so entering the loop then would leave the caller
    // waiting for an answer that has already been given.
    if (_loop)
        loop.exec(QEventLoop::AllEvents);
    if (!alive) {
        xaDebug() << "DIALOG ENDED: its helper was deleted while waiting";
        return 0;
    }
    // endDialog() has normally cleared this by now, but quitting the application also ends nested
    // loops. The local loop dies with this call, so no pointer to it may remain, and the request
    // must not stay in the queue.
    _loop = nullptr;
    _present = nullptr;
    waiting(kind).removeAll(this);
    xaDebug() << "DIALOG RETURN VALUE: " << _result;
    return _result;
}

void XAQMLHelper::present()
{
    QObject *root = qmlRootItem();
    if (!root) {
        // The window went away while this request waited: it counts as
        // cancel, and so do the requests queued behind it.
        _result = 0;
        if (_loop) {
            _loop->exit(0);
            _loop = nullptr;
        }
        // The next request finds no root either and ends the same way, so the queue empties one
        // timer call after another.
        presentNext(_kind);
        return;
    }
    // Recorded before any QML runs, so that an answer given while the dialog is still being shown
    // is recognised by endDialog(). The handler is set before _present for the same reason: the
    // buttons need an object to call.
    showing(_kind) = this;
    root->setProperty(kHandlerProperty[_kind], QVariant::fromValue(this));
    if (_present)
        _present(root);
}

// The timer is bound to the application object and not to a helper, because the helper that calls
// this may be in its destructor.
void XAQMLHelper::presentNext(DialogKind kind)
{
    // Later, from the event loop: the QML button that ended the previous
    // dialog finishes its handler first.
    QTimer::singleShot(0, QCoreApplication::instance(), [kind]() {
        // Checked when the timer fires, not when it was set: by then a new request may have been
        // shown directly, or the waiting ones may have been withdrawn.
        if (showing(kind) || waiting(kind).isEmpty())
            return;
        XAQMLHelper *next = waiting(kind).takeFirst();
        next->present();
    });
}

// Copies the entered values while the dialog is ending, since the next dialog of the kind is
// filled through the same root item. A missing getter is stored as an empty string, so lastValue()
// still finds the key. Message dialogs have no values to keep.
void XAQMLHelper::snapshotValues(QObject *root)
{
    auto read = [&](const char *getter) {
        QVariant value;
        if (rootHasFunction(root, getter))
            QMetaObject::invokeMethod(root, getter, Q_RETURN_ARG(QVariant, value));
        _values.insert(QString::fromLatin1(getter), value.toString());
    };
    if (_kind == InputDialog)
        for (const char *g : kInputGetters)
            read(g);
    else if (_kind == RatingDialog)
        for (const char *g : kRatingGetters)
            read(g);
}

void XAQMLHelper::endDialog(DialogKind kind, int code)
{
    // Without the root (the window is gone) the answer still ends the loop,
    // so the waiting caller returns.
    QObject *root = qmlRootItem();
    // Taken before anything changes, as the steps below depend on it.
    const bool isShown = showing(kind) == this;
    // While another helper's dialog of this kind is on screen, its handler must stay, or its
    // buttons would no longer reach it.
    if (root && (isShown || showing(kind) == nullptr))
        root->setProperty(kHandlerProperty[kind], QVariant(0));
    waiting(kind).removeAll(this);
    // The loop ends only for the kind this helper is running; a button of another kind leaves the
    // wait alone. The values are read for cancel too, so callers must check the returned code
    // before using them.
    if (_loop && _kind == kind) {
        if (isShown && root)
            snapshotValues(root);
        _result = code;
        _loop->exit(code);
        // Makes a second click harmless to the result and lets lastValue() answer, which returns
        // nothing while a dialog runs.
        _loop = nullptr;
    }
    if (isShown) {
        // Must be cleared before the timer fires, because presentNext() does nothing while a
        // dialog of the kind is recorded as showing.
        showing(kind) = nullptr;
        presentNext(kind);
    }
}

QString XAQMLHelper::lastValue(const char *getter)
{
    QObject *root = qmlRootItem();
    // With a responder the values come from _values alone, and an unknown key gives an empty
    // string; QML is not asked.
    if (hasResponder() && !_loop)
        return _values.value(QString::fromLatin1(getter));
    if (!root || _loop)
        return QString();
    const QString key = QString::fromLatin1(getter);
    // The saved value goes first, because the root item may by now hold the entries of a later
    // dialog. QML is asked directly only when this helper has nothing saved under the key.
    if (_values.contains(key))
        return _values.value(key);
    QVariant value;
    if (rootHasFunction(root, getter))
        QMetaObject::invokeMethod(root, getter, Q_RETURN_ARG(QVariant, value));
    return value.toString();
}

// --- The three dialog kinds ------------------------------------------------------

int XAQMLHelper::execDialogForApplication(const QString &windowTitle, const QString &text,
                                          const QString &informativeText, const QString &detailedText,
                                          const QString &helpButton, const QString &cancelButton,
                                          const QString &okButton)
{
    xaDebug() << "int XAQMLHelper::execDialogForApplication" << windowTitle << text << informativeText
              << detailedText << helpButton << cancelButton << okButton;
    // The responder's number is returned as the answer without a loop or queue. It finds the texts
    // by position, so their order here is part of the agreement with it.
    if (responder())
        return responder()("message", {windowTitle, text, informativeText, detailedText,
                                       helpButton, cancelButton, okButton});
    // Read now, so changing the default button while this request waits in the queue does not
    // affect it.
    const bool cancelIsDefault = _defaultButton == CancelIsDefault;
    return runDialog(MessageDialog, [=](QObject *root) {
        root->setProperty("messageDialogCancelIsDefault", cancelIsDefault);
        QMetaObject::invokeMethod(root, "prepMessageDialog",
                                  Q_ARG(QVariant, windowTitle), Q_ARG(QVariant, text),
                                  Q_ARG(QVariant, informativeText), Q_ARG(QVariant, detailedText));
        QMetaObject::invokeMethod(root, "showMessageDialogWithButtons",
                                  Q_ARG(QVariant, helpButton), Q_ARG(QVariant, cancelButton),
                                  Q_ARG(QVariant, okButton));
    });
}

void XAQMLHelper::quickInfoDialog(const QString &text, const QString &informativeText, const QString &buttonLabel)
{
    // The text serves as both window title and main text. The answer is dropped, yet the call
    // still waits until the dialog ends.
    execDialogForApplication(text, text, informativeText, QString(), QString(), QString(), buttonLabel);
}

int XAQMLHelper::execSimpleDialogWithCloseButton(const QString &title, const QString &detailedText)
{
    return execDialogForApplication(title, title, detailedText, QString(), QString(), QString(), tr("Close"));
}

int XAQMLHelper::execInputForApplication(const QString &windowTitle, const QString &text,
                                         const QString &informativeText, const QString &detailedText,
                                         const QString &helpButton, const QString &cancelButton,
                                         const QString &okButton, const QString &value)
{
    xaDebug() << "int XAQMLHelper::execInputForApplication" << windowTitle << text << informativeText
              << detailedText << helpButton << cancelButton << okButton;
    if (responder()) {
        // Copied before the responder runs, so values it sets itself count from the next dialog
        // on. The getters then answer as they would after a QML dialog.
        _values = responderValues();
        return responder()("input", {windowTitle, text, informativeText, detailedText,
                                     helpButton, cancelButton, okButton, value});
    }
    return runDialog(InputDialog, [=](QObject *root) {
        QMetaObject::invokeMethod(root, "prepInputDialog",
                                  Q_ARG(QVariant, windowTitle), Q_ARG(QVariant, text),
                                  Q_ARG(QVariant, informativeText), Q_ARG(QVariant, detailedText),
                                  Q_ARG(QVariant, value));
        QMetaObject::invokeMethod(root, "showInputDialogWithButtons",
                                  Q_ARG(QVariant, helpButton), Q_ARG(QVariant, cancelButton),
                                  Q_ARG(QVariant, okButton));
    });
}

int XAQMLHelper::execRatingInputForApplication(const QString &windowTitle, const QString &text,
                                               const QString &informativeTextForLocalReview,
                                               const QString &informativeTextForAppStoreReview,
                                               const QString &replyText, const QString &detailedText,
                                               const QString &helpButton, const QString &cancelButton,
                                               const QString &okButton, const QString &reviewText,
                                               int initialRating)
{
    xaDebug() << "int XAQMLHelper::execRatingInputForApplication" << windowTitle << text << initialRating;
    if (responder()) {
        _values = responderValues();
        // Eleven strings, the last being the initial rating written as a number, since the
        // responder takes text for everything.
        return responder()("rating", {windowTitle, text, informativeTextForLocalReview,
                                      informativeTextForAppStoreReview, replyText, detailedText,
                                      helpButton, cancelButton, okButton, reviewText,
                                      QString::number(initialRating)});
    }
    return runDialog(RatingDialog, [=](QObject *root) {
        QMetaObject::invokeMethod(root, "prepRatingInputDialog",
                                  Q_ARG(QVariant, windowTitle), Q_ARG(QVariant, text),
                                  Q_ARG(QVariant, informativeTextForLocalReview),
                                  Q_ARG(QVariant, informativeTextForAppStoreReview),
                                  Q_ARG(QVariant, replyText), Q_ARG(QVariant, detailedText),
                                  Q_ARG(QVariant, reviewText), Q_ARG(QVariant, QVariant(initialRating)));
        // The button labels are not passed on here; they reach the responder alone.
        QMetaObject::invokeMethod(root, "showRatingInputDialogWithDefaultButtons");
    });
}

QString XAQMLHelper::inputGetLastValue()
{
    xaDebug() << "QString XAQMLHelper::inputGetLastValue()";
    return lastValue("inputGetLastValue");
}

QString XAQMLHelper::ratingInputGetLastRatingValue()
{
    xaDebug() << "QString XAQMLHelper::ratingInputGetLastRatingValue()";
    // The rating comes back as text, like the other values, and is empty when there is none; the
    // caller converts it.
    return lastValue("ratingInputGetLastRatingValue");
}

QString XAQMLHelper::ratingInputGetLastReviewValue()
{
    xaDebug() << "QString XAQMLHelper::ratingInputGetLastReviewValue()";
    return lastValue("ratingInputGetLastReviewValue");
}

QString XAQMLHelper::ratingInputGetLastReplyValue()
{
    xaDebug() << "QString XAQMLHelper::ratingInputGetLastReplyValue()";
    return lastValue("ratingInputGetLastReplyValue");
}

QString XAQMLHelper::ratingInputGetLastRateOnAppStoreValue()
{
    xaDebug() << "QString XAQMLHelper::ratingInputGetLastRateOnAppStoreValue()";
    return lastValue("ratingInputGetLastRateOnAppStoreValue");
}

// --- Button slots ----------------------------------------------------------------

void XAQMLHelper::dialogCancelButtonClicked()
{
    xaDebug() << "void XAQMLHelper::dialogCancelButtonClicked()";
    // The nine button slots share one code: 0 cancel, 1 confirm, 2 info. runDialog() also returns
    // 0 when no dialog could be shown, so callers cannot tell that from a cancel.
    endDialog(MessageDialog, 0);
}

void XAQMLHelper::dialogConfirmButtonClicked()
{
    xaDebug() << "void XAQMLHelper::dialogConfirmButtonClicked()";
    endDialog(MessageDialog, 1);
}

void XAQMLHelper::dialogInfoButtonClicked()
{
    xaDebug() << "void XAQMLHelper::dialogInfoButtonClicked()";
    endDialog(MessageDialog, 2);
}

void XAQMLHelper::inputCancelButtonClicked()
{
    xaDebug() << "void XAQMLHelper::inputCancelButtonClicked()";
    endDialog(InputDialog, 0);
}

void XAQMLHelper::inputConfirmButtonClicked()
{
    xaDebug() << "void XAQMLHelper::inputConfirmButtonClicked()";
    endDialog(InputDialog, 1);
}

void XAQMLHelper::inputInfoButtonClicked()
{
    xaDebug() << "void XAQMLHelper::inputInfoButtonClicked()";
    endDialog(InputDialog, 2);
}

void XAQMLHelper::ratingInputCancelButtonClicked()
{
    xaDebug() << "void XAQMLHelper::ratingInputCancelButtonClicked()";
    endDialog(RatingDialog, 0);
}

void XAQMLHelper::ratingInputConfirmButtonClicked()
{
    xaDebug() << "void XAQMLHelper::ratingInputConfirmButtonClicked()";
    endDialog(RatingDialog, 1);
}

void XAQMLHelper::ratingInputInfoButtonClicked()
{
    xaDebug() << "void XAQMLHelper::ratingInputInfoButtonClicked()";
    endDialog(RatingDialog, 2);
}

// --- QML paths and overlay toggles ---------------------------------------------

QString XAQMLHelper::getPathFromQMLFolder(const QString &filename, bool includeURLDescriptor)
{
    Q_UNUSED(includeURLDescriptor)
    xaDebug() << "QString XAQMLHelper::getPathFromQMLFolder(QString filename, bool includeURLDescriptor)";
    // "Main.qml" gives "qrc:/QMLUI/Main.qml", whatever the second argument says.
    const QString path = QStringLiteral("qrc:/QMLUI/") + filename;
    xaDebug() << "QString XAQMLHelper::getPathFromQMLFolder" << path;
    return path;
}

void XAQMLHelper::setAppImportPath(QQmlEngine *engine)
{
    xaDebug() << "void XAQMLHelper::setAppImportPath(QQmlEngine* engine)";
    if (!engine)
        return;
    xaDebug() << "void XAQMLHelper::setAppImportPath" << engine->importPathList() << engine->pluginPathList();
    // The program's own module folder next to the executable, if it has one;
    // the system's QML modules stay in the list.
    const QString own = QCoreApplication::applicationDirPath() + "/qml";
    if (QDir(own).exists()) {
        QStringList imports = engine->importPathList();
        // addImportPath() puts a new path at the front of the list. When both folders are added
        // here, the resource path below therefore ends up ahead of this one. The contains() tests
        // let the method be called again for the same engine.
        if (!imports.contains(own))
            engine->addImportPath(own);
    }
    if (!engine->importPathList().contains(QStringLiteral("qrc:/QMLUI/imports")))
        engine->addImportPath(QStringLiteral("qrc:/QMLUI/imports"));
    xaDebug() << "import paths now" << engine->importPathList();
}

void XAQMLHelper::hideAllPicker()
{
    xaDebug() << "void XAQMLHelper::hideAllPicker()";
    QObject *root = qmlRootItem();
    if (!root)
        return;
    QQuickItem *workArea = nullptr;
    // The item may be the root itself, an object below it, or sit under the content item of a
    // window; the three are tried in that order, and without a match the call does nothing.
    if (root->objectName() == QLatin1String("mapLayoutItem"))
        workArea = qobject_cast<QQuickItem *>(root);
    if (!workArea)
        workArea = root->findChild<QQuickItem *>(QStringLiteral("mapLayoutItem"));
    if (!workArea) {
        if (auto *window = qobject_cast<QQuickWindow *>(root))
            workArea = window->contentItem()->findChild<QQuickItem *>(QStringLiteral("mapLayoutItem"));
    }
    if (!workArea)
        return;
    QMetaObject::invokeMethod(workArea, "hideAllPicker");
}

void XAQMLHelper::toggleMyDayView()
{
    xaDebug() << "void XAQMLHelper::toggleMyDayView()";
    // The My Day and settings methods pass straight on to global functions, so this class holds no
    // visibility state that could differ from theirs.
    globalToggleMyDayView(QString());
}

void XAQMLHelper::showMyDayView()
{
    xaDebug() << "void XAQMLHelper::showMyDayView()";
    globalShowMyDayView(QString());
}

void XAQMLHelper::hideMyDayView()
{
    xaDebug() << "void XAQMLHelper::hideMyDayView()";
    globalHideMyDayView();
}

bool XAQMLHelper::myDayViewIsVisible()
{
    return globalMyDayViewIsVisible();
}

bool XAQMLHelper::settingsViewIsVisible()
{
    return globalSettingsViewIsVisible();
}

QString XAQMLHelper::getSharedFilesFolder()
{
    xaDebug() << "QString XAQMLHelper::getSharedFilesFolder()";
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without this test the folder would become "/shared-files" at the root of the file system.
    if (base.isEmpty())
        return QString();
    const QString path = base + "/shared-files";
    if (QDir(path).exists())
        return path;
    // mkpath() also creates missing parent folders. If it fails the result is empty, so callers
    // must test it before appending a file name.
    if (QDir().mkpath(path)) {
        xaDebug() << "Created app data /shared-files directory. " << path;
        return path;
    }
    xaDebug() << "Failed to create app data /shared-files directory. " << path;
    return QString();
}

QQuickItem *XAQMLHelper::findVisualItem(QQuickItem *item, const QString &objectName)
{
    if (!item)
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    // Searches depth first through childItems(), the visual tree, and so reaches items that
    // findChild() misses because their QObject parent lies elsewhere. With duplicate names the
    // first one met wins, and the starting item itself counts.
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findVisualItem(child, objectName))
            return found;
    }
    return nullptr;
}
