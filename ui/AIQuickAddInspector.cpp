/*
 * Drives the quick-add form: loads its QML, places and shows the window, and turns what the user
 * enters into signals. Construction builds the view first, then sets size and position and puts
 * back a kept draft. The QML reports dates through dateChanged, which stores them until
 * quickAddTaskRequested sends them along with title and note; clearInput then empties the form for
 * the next task. showForProject sets the project that both add signals carry. While _loading is
 * set, dates reported by the QML are ignored.
 */
#include "ui/AIQuickAddInspector.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QSettings>
#include <QSqlDatabase>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/ContextModel.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/AICommentInspectorHandler.h"
#include "ui/XASideViewContent.h"

// The order matters: buildView uses the object name and both handlers, and restoreDraft needs the
// root object that buildView loads. No model is set yet, so the cleanup of placeholder links runs
// here without a cloud sync controller. The handlers get no parent and are deleted in the
// destructor.
AIQuickAddInspector::AIQuickAddInspector(int inspectorStyle, QWindow *parent)
    : QQuickView(XASideViewContent::sharedEngine(), parent)
    , _inspectorStyle(inspectorStyle)
{
    xaDebug() << "AIQuickAddInspector::AIQuickAddInspector" << inspectorStyle;
    setObjectName(inspectorStyle == PopoverStyle ? QStringLiteral("quickAddPopover")
                                                 : QStringLiteral("dialogQuickAddInspector"));
    _commentHandler = new AICommentInspectorHandler(nullptr);
    _globalsHandler = new XAGlobalsHandler(nullptr);
    connect(this, &QQuickWindow::activeChanged, this, &AIQuickAddInspector::windowActivationChanged);
    removeQuickAddTemps(false);
    buildView();
    readSettings();
    restoreDraft();
}

AIQuickAddInspector::~AIQuickAddInspector()
{
    xaDebug() << "AIQuickAddInspector::~AIQuickAddInspector";
    // The QML may still call the handlers while the view goes.
    if (engine()) // gone with the main window when shared
        setSource(QUrl());
    delete _commentHandler;
    delete _globalsHandler;
    // The entries are QPointers, so a model that is already gone reads as null and deleting it
    // does nothing.
    for (ContextModel *contexts : qAsConst(_contextModels))
        delete contexts;
}

void AIQuickAddInspector::buildView()
{
    // Pickers may report dates while the QML loads; the flag makes dateChanged drop them.
    _loading = true;
    AICommentInspectorHandler::prepareEditorView(this, _globalsHandler, _commentHandler, pixelScaleFactor());
    QQmlContext *ctx = XASideViewContent::context(this);
    ctx->setContextProperty("qtInputTitle", tr("Quick Add Window"));
    ctx->setContextProperty("qtWindowGotFocus", QStringLiteral("0"));
    ctx->setContextProperty("qtItemType", QStringLiteral("T"));
    ctx->setContextProperty("qtItemUID", QString());
    ctx->setContextProperty("qtItemTitle", QString());
    setFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    AICommentInspectorHandler::loadEditorView(this, QStringLiteral("AIQuickAddInspector.qml"), "QUICK ADD QML ERROR");
    if (QQuickItem *root = rootObject())
        root->setObjectName(objectName());
    _commentHandler->setEditorItem(rootObject());
    _loading = false;
}

QPoint AIQuickAddInspector::positionForSettings(int savedX, int savedY, const QRect &available, int width,
                                                int height, double scale)
{
    // Each axis on its own; a place off the area on either side (a screen
    // that is gone, left of or above this one) counts as well.
    const int defaultX = available.left() + int(80 * scale);
    const int defaultY = available.top() + int(120 * scale);
    // The last position that still fits is kept. With an area starting at 0 and 1280 wide, a
    // window 500 wide and scale 1, the limit is 780: a saved x of 780 stays, 781 becomes 80. A
    // window larger than the area gets the default on that axis for every saved value.
    const int x = savedX < available.left() || savedX > available.left() + available.width() - width ? defaultX : savedX;
    const int y = savedY < available.top() || savedY > available.top() + available.height() - height ? defaultY : savedY;
    return QPoint(x, y);
}

// The size follows the pixel scale and is not saved. It is worked out before the position because
// positionForSettings checks the whole window against the screen.
void AIQuickAddInspector::readSettings()
{
    const double s = pixelScaleFactor();
    const int w = int(500 * s);
    const int h = int(470 * s);
    resize(w, h);
    if (_inspectorStyle != WindowStyle) {
        setPosition(0, 0);
        return;
    }
    QSettings settings;
    const int savedX = settings.value(settingsGroup() + "/x", int(80 * s)).toInt();
    const int savedY = settings.value(settingsGroup() + "/y", int(120 * s)).toInt();
    QScreen *scr = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = scr ? scr->availableGeometry() : QRect(0, 0, 1280, 800);
    setPosition(positionForSettings(savedX, savedY, available, w, h, s));
}

// Asks the windows in list order and stops at the first one with text, so that order decides which
// draft survives. Null windows and those without a root are skipped.
void AIQuickAddInspector::keepDraft(const QList<AIQuickAddInspector *> &windows)
{
    for (AIQuickAddInspector *window : windows) {
        QQuickItem *root = window ? window->rootObject() : nullptr;
        if (!root)
            continue;
        QVariant title;
        QVariant note;
        QMetaObject::invokeMethod(root, "draftTitle", Q_RETURN_ARG(QVariant, title));
        QMetaObject::invokeMethod(root, "draftNote", Q_RETURN_ARG(QVariant, note));
        // A title of spaces alone counts as empty, but a note of spaces counts as text. If the QML
        // functions cannot be called, both values stay invalid and read as empty.
        if (title.toString().trimmed().isEmpty() && note.toString().isEmpty())
            continue;
        QSettings settings;
        settings.setValue(settingsGroup() + "/draftTitle", title.toString());
        settings.setValue(settingsGroup() + "/draftNote", note.toString());
        return;
    }
}

// The draft kept at the end of the last run goes into the first window made;
// it is then this window's text (kept again at the next end if not added).
void AIQuickAddInspector::restoreDraft()
{
    QSettings settings;
    const QString titleKey = settingsGroup() + "/draftTitle";
    const QString noteKey = settingsGroup() + "/draftNote";
    if (!settings.contains(titleKey) && !settings.contains(noteKey))
        return;
    // Without a root the keys stay in the settings, so a later window can still show the draft.
    QQuickItem *root = rootObject();
    if (!root)
        return;
    QMetaObject::invokeMethod(root, "restoreDraft", Q_ARG(QVariant, settings.value(titleKey).toString()),
                              Q_ARG(QVariant, settings.value(noteKey).toString()));
    settings.remove(titleKey);
    settings.remove(noteKey);
}

void AIQuickAddInspector::writeSettings()
{
    if (_inspectorStyle != WindowStyle)
        return;
    QSettings settings;
    settings.setValue(settingsGroup() + "/x", x());
    settings.setValue(settingsGroup() + "/y", y());
}

// The model is not owned here and may be null. It supplies project names and the cloud sync
// controller, and must outlive its use because only a raw pointer is kept.
void AIQuickAddInspector::setModel(ActionModel *model)
{
    _model = model;
}

// An x of 0 leaves the position alone and ignores y; otherwise the window is centred on x where it
// fits. A popover is shown even when show is false, and it hides again once it loses the focus.
void AIQuickAddInspector::showForProject(QString projectuid, bool show, int x, int y, bool popover)
{
    xaDebug() << "void AIQuickAddInspector::showForProject" << projectuid << show << x << y << popover;
    _hideOnDeactivation = popover;
    _loading = true;
    emit loadItemStarting();
    const QString title = _model ? _model->getProjectNameForProjectUID(projectuid, true) : QString();
    if (QQuickItem *root = rootObject())
        QMetaObject::invokeMethod(root, "setProjectTitle", Q_ARG(QVariant, QVariant(title)));
    _projectUID = projectuid;
    _loading = false;

    int handle = width() / 2;
    if (x != 0) {
        const int half = width() / 2;
        const QList<QScreen *> screens = QGuiApplication::screens();
        const int screenWidth = screens.isEmpty() ? 0 : screens.first()->geometry().width();
        // The first screen's width decides. With a window 500 wide, scale 1 and a screen 1920
        // wide, x 1000 gives left 750 and handle 250. For x 1800 the right edge would be 2050, so
        // left becomes 1920 - 500 - 16 = 1404 and handle 396, which still points at x.
        if (half + x < screenWidth) {
            setPosition(x - half, y);
            handle = half;
        } else {
            const int left = screenWidth - width() - int(16 * pixelScaleFactor());
            setPosition(left, y);
            handle = x - left;
        }
    }
    if (popover) {
        _pickerShowHandle = true;
        _pickerPointToX = handle;
        emit pickerHandleChanged();
        this->show();
    } else if (show) {
        this->show();
    }
}

// Hides the base class's show and only schedules the work, so the window is not yet visible on
// return. The timer is tied to this object: if the window is deleted within the 50 ms, nothing
// runs.
void AIQuickAddInspector::show()
{
    QTimer::singleShot(50, this, &AIQuickAddInspector::_show);
}

void AIQuickAddInspector::_show()
{
    update();
    QQuickView::show();
    // Raised and activated once shown (a hidden window cannot take the
    // focus), so typing and Escape reach the title field at once.
    raise();
    requestActivate();
    if (QQuickItem *root = rootObject())
        QMetaObject::invokeMethod(root, "activateInputFocus");
}

// The position is saved only here, so hiding through QQuickView::hide directly would not store it.
void AIQuickAddInspector::hide()
{
    QQuickView::hide();
    writeSettings();
}

void AIQuickAddInspector::windowActivationChanged()
{
    const bool active = isActive();
    XASideViewContent::context(this)->setContextProperty("qtWindowGotFocus",
                                                         active ? QStringLiteral("1") : QStringLiteral("0"));
    // The visibility check keeps a loss of focus caused by hiding from hiding the window a second
    // time.
    if (!active && _hideOnDeactivation && isVisible())
        hide();
}

void AIQuickAddInspector::clearInput()
{
    // The next task starts without the previous one's dates: the QML resets
    // its pickers with "clear", and the stored texts go with them.
    _reviewDts.clear();
    _startDts.clear();
    _endDts.clear();
    if (QQuickItem *root = rootObject())
        QMetaObject::invokeMethod(root, "doOp", Q_ARG(QVariant, QVariant(QStringLiteral("clear"))),
                                  Q_ARG(QVariant, QVariant(QString())));
}

void AIQuickAddInspector::quickAddRequested(QString text)
{
    xaDebug() << "void AIQuickAddInspector::quickAddRequested" << _projectUID;
    emit quickAddList(_projectUID, text);
    clearInput();
}

void AIQuickAddInspector::quickAddTaskRequested(QString title, QString comment)
{
    xaDebug() << "void AIQuickAddInspector::quickAddTaskRequested" << _projectUID << title;
    // An empty title ends here with the form untouched, so note and dates are still there when the
    // user adds a title.
    if (title.isEmpty()) {
        XAQMLHelper helper;
        helper.execDialogForApplication(tr("Empty Task Title"), tr("Empty Task Title"),
                                        tr("Please enter a task title. Quick Add will not create tasks with empty titles."),
                                        QString(), QString(), QString(), tr("Close"));
        return;
    }
    // Must come before clearInput, which wipes the dates passed here.
    emit quickAddTask(_projectUID, title, comment, _reviewDts, _startDts, _endDts);
    clearInput();
}

// Stores the date under its field and offers the latest one to the QML as itemSQLDTS; an unknown
// field name changes only the latter. If start_dt and then end_dt get the same date, both are
// stored, but the second call emits nothing because itemSQLDTS is already equal.
void AIQuickAddInspector::dateChanged(QString field, QString sqldts, bool updateProject)
{
    Q_UNUSED(updateProject)
    if (_loading)
        return;
    if (field == QLatin1String("review_dt"))
        _reviewDts = sqldts;
    else if (field == QLatin1String("start_dt"))
        _startDts = sqldts;
    else if (field == QLatin1String("end_dt"))
        _endDts = sqldts;
    if (_itemSQLDTS != sqldts) {
        _itemSQLDTS = sqldts;
        emit itemSQLDTSChanged();
    }
}

// Works through a short-lived model on the placeholder item and does nothing when the MASTER
// connection does not exist.
void AIQuickAddInspector::removeQuickAddTemps(bool reloadContextUI)
{
    Q_UNUSED(reloadContextUI)
    xaDebug() << "void AIQuickAddInspector::removeQuickAddTemps";
    if (!QSqlDatabase::contains(QStringLiteral("MASTER")))
        return;
    ContextModel contexts(QSqlDatabase::database(QStringLiteral("MASTER")), ContextModel::quickAddPlaceholder,
                          QString(), nullptr, ContextModel::DisplayForTask);
    if (_model && _model->privateCloudSyncController())
        contexts.setPrivateCloudSyncController(_model->privateCloudSyncController());
    contexts.removeQuickAddTemps();
}

// Gives the picker named by selector a fresh model for the type and filter. The picker is looked
// up first, so no model is made when there is nothing to take it.
void AIQuickAddInspector::resetContextModelForSelector(QString selector, QString contextType, QString filter,
                                                       bool displayForTask)
{
    Q_UNUSED(displayForTask)
    QQuickItem *item = XAQMLHelper::findVisualItem(rootObject(), selector);
    if (!item || !QSqlDatabase::contains(QStringLiteral("MASTER")))
        return;
    // Made without a parent: a later reset of the same selector or the destructor frees it.
    auto *contexts = new ContextModel(QSqlDatabase::database(QStringLiteral("MASTER")),
                                      ContextModel::quickAddPlaceholder, contextType, nullptr,
                                      ContextModel::DisplayForTask, filter);
    contexts->setLightBackgroundTheme(true);
    if (_model && _model->privateCloudSyncController())
        contexts->setPrivateCloudSyncController(_model->privateCloudSyncController());
    item->setProperty("contextModel", QVariant::fromValue<QObject *>(contexts));
    contexts->setNeedsRefresh();
    // The picker's previous model goes once the view has let go of it.
    if (ContextModel *previous = _contextModels.value(selector))
        previous->deleteLater();
    _contextModels.insert(selector, contexts);
}

void AIQuickAddInspector::filterDisplayContentBy(QString selector, QString contextType, QString text,
                                                 bool displayForTask)
{
    resetContextModelForSelector(selector, contextType, text, displayForTask);
}

void AIQuickAddInspector::setContextModelInvalidated()
{
    emit contextModelInvalidated();
}

void AIQuickAddInspector::startMoveTrigger(int x, int y)
{
    _moveStartX = x;
    _moveStartY = y;
}

// The start point is not moved along, so x and y have to be relative to the window. Pressed at
// (20, 10) and now at (25, 12), the window moves by (5, 2), which puts the pointer back at (20,
// 10) inside it.
void AIQuickAddInspector::moveTrigger(int x, int y)
{
    const int dx = x - _moveStartX;
    const int dy = y - _moveStartY;
    if (dx == 0 && dy == 0)
        return;
    setPosition(position() + QPoint(dx, dy));
}

// The fraction is cut off: a scale of 1.5 gives 1 here and 9 in buttonRadius.
int AIQuickAddInspector::pickerButtonRadius() const
{
    return int(pixelScaleFactor());
}

int AIQuickAddInspector::buttonRadius() const
{
    return int(6 * pixelScaleFactor());
}

// Gives 0 when there is no root, or when the property is missing or not a number.
int AIQuickAddInspector::rootIntProperty(const char *name) const
{
    QQuickItem *root = rootObject();
    return root ? root->property(name).toInt() : 0;
}

int AIQuickAddInspector::rootObjectWidth() const { return rootIntProperty("width"); }
int AIQuickAddInspector::rootObjectHeight() const { return rootIntProperty("height"); }
int AIQuickAddInspector::rootObjectStatusBarHeight() const { return rootIntProperty("statusBarTopInset"); }
int AIQuickAddInspector::rootObjectNavigationBarHeaderHeight() const
{
    return rootIntProperty("navigationBarHeaderHeight");
}
int AIQuickAddInspector::rootObjectFooterInsetHeight() const { return rootIntProperty("navigationBarBottomInset"); }

void AIQuickAddInspector::mousePressEvent(QMouseEvent *event)
{
    QQuickView::mousePressEvent(event);
}
