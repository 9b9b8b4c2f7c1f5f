/*
 * Builds the work area out of its wings and holds the state they share: the scene's root items,
 * the models, the list on screen and the cloud login handler. Calls from QML and the controllers
 * arrive here and are mostly passed to the wing that owns the value. What is done here is the
 * lookup of QML items by name, the calls into them, the hand-over of picker models and the choice
 * of the model a command works on. The wings reach each other through this object, so the order in
 * which the constructor makes them matters.
 */
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "controllers/workarea/WorkAreaCommands.h"
#include "controllers/workarea/WorkAreaDragDrop.h"
#include "controllers/workarea/WorkAreaDrops.h"
#include "controllers/workarea/WorkAreaAccessories.h"
#include "controllers/workarea/WorkAreaGeometry.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "controllers/workarea/WorkAreaScopeBar.h"
#include "controllers/workarea/WorkAreaEditing.h"
#include "controllers/workarea/WorkAreaKeyboard.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "controllers/workarea/WorkAreaSelection.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/workarea/WorkAreaViews.h"
#include "core/SpecialList.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QQmlComponent>
#include <QQuickItem>
#include <QScreen>

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "ui/XATaskPanel.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "sync/AICloudLoginInspectorHandler.h"

namespace {
// A screen below 1000 px height counts as tiny: diagrams start smaller.
bool screenIsTiny()
{
    // Available height leaves out system bars: 999 px counts as tiny, 1000 px does not. Without a
    // primary screen the answer is no.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->availableGeometry().height() < 1000;
}
}

// makeScopeBar runs in the initialiser list, while the wing pointers are still null. It may keep
// the pointer to this object but must not call a member that forwards to a wing.
AIActionMapWidget::AIActionMapWidget(QObject *parent)
    : QObject(parent)
    , _scopeBar(makeScopeBar(this))
{
    // The look first (every wing reads the view style), then the scene's
    // classes: everything below may reach them.
    _look = std::make_unique<WorkAreaLook>(this, screenIsTiny());
    _scene = std::make_unique<WorkAreaScene>(this);
    _sceneSlots = std::make_unique<WorkAreaNodeSlots>(this);
    _sceneLayout = std::make_unique<WorkAreaLayout>(this);
    _nodeValues = std::make_unique<WorkAreaNodeValues>(this);
    _accessories = std::make_unique<WorkAreaAccessories>(this);
    _geometry = std::make_unique<WorkAreaGeometry>(this);

    // The account handler lives as long as the work area; it has no parent.
    _cloudLoginHandler = new AICloudLoginInspectorHandler();
    _dragDrop = std::make_unique<WorkAreaDragDrop>(this);
    _drops = std::make_unique<WorkAreaDrops>(this);
    _commands = std::make_unique<WorkAreaCommands>(this);
    _selection = std::make_unique<WorkAreaSelection>(this);
    _keyboard = std::make_unique<WorkAreaKeyboard>(this);
    _editing = std::make_unique<WorkAreaEditing>(this);
    _views = std::make_unique<WorkAreaViews>(this);
    // The bars come after the wings, so that a getter they call on the work area finds its wing in
    // place.
    installBars();
    auto *h = _cloudLoginHandler;
    // These connections end by themselves when either object is destroyed, so the destructor has
    // nothing to disconnect.
    connect(h, &AICloudLoginInspectorHandler::resetAllTablesRequested, this,
            &AIActionMapWidget::defaultResetAllTablesRequested);
    connect(h, &AICloudLoginInspectorHandler::reloadPrivateSyncConnectionRequested, this,
            &AIActionMapWidget::defaultReloadPrivateSyncConnectionRequested);
    connect(h, &AICloudLoginInspectorHandler::showPrivateSyncSettingsRequested, this,
            &AIActionMapWidget::defaultShowPrivateSyncSettingsRequested);
    connect(h, &AICloudLoginInspectorHandler::pickerShowPage, this, &AIActionMapWidget::cloudLoginPickerShowPage);
    connect(h, &AICloudLoginInspectorHandler::pickerResetLogin, this, &AIActionMapWidget::cloudPickerResetLogin);
    connect(h, &AICloudLoginInspectorHandler::pickerResetLoginWithEmail, this,
            &AIActionMapWidget::cloudPickerResetLoginWithEmail);
    connect(h, &AICloudLoginInspectorHandler::sharePickerShowPage, this,
            &AIActionMapWidget::cloudSharePickerShowPage);
    connect(h, &AICloudLoginInspectorHandler::shareStatusChanged, this, &AIActionMapWidget::cloudShareStatusChanged);
    connect(h, &AICloudLoginInspectorHandler::uptimeModelChanged, this,
            &AIActionMapWidget::cloudLoginReloadUptimeHeader);

    initPickerBarList();
}

// The handler has no parent and is deleted by hand. The wings go next, as members, and QObject
// children such as TaskPanelLinks go last, in the base destructor. The destructor of such a child
// must therefore not call a forwarder, whose wing is already gone.
AIActionMapWidget::~AIActionMapWidget()
{
    hideContextMenu();
    delete _cloudLoginHandler;
}

// ---- state the wings own, forwarded ----
AIActionMapWidget::XA_MapStyles AIActionMapWidget::mapStyle() const { return _look->mapStyle(); }
// The forwarders in this block use their wing without a null check. That holds from the end of the
// constructor until the members are destroyed, but not inside a wing's own constructor:
// WorkAreaLook asking for mapStyle() there would find _look still null.
void AIActionMapWidget::setMapStyleValue(XA_MapStyles style) { _look->setMapStyleValue(style); }
bool AIActionMapWidget::runsOnTinyScreen() const { return _look->runsOnTinyScreen(); }
QQuickItem *AIActionMapWidget::mapContainer() const { return _scene->mapContainer(); }
QQuickItem *AIActionMapWidget::scrollViewItem() const { return _scene->scrollViewItem(); }
QQuickItem *AIActionMapWidget::backgroundItem() const { return _scene->backgroundItem(); }
QQuickItem *AIActionMapWidget::topBarItem() const { return _scene->topBarItem(); }
QQuickItem *AIActionMapWidget::ribbonBarItem() const { return _scene->ribbonBarItem(); }
int AIActionMapWidget::maxX() const { return _scene->maxX(); }
void AIActionMapWidget::setMaxX(int x) { _scene->setMaxX(x); }
int AIActionMapWidget::maxY() const { return _scene->maxY(); }
void AIActionMapWidget::setMaxY(int y) { _scene->setMaxY(y); }
int AIActionMapWidget::panelLineHeight() const { return _scene->panelLineHeight(); }
void AIActionMapWidget::setPanelLineHeight(int height) { _scene->setPanelLineHeight(height); }
QQuickItem *AIActionMapWidget::dropTargetMarker() const { return _drops->dropTargetMarker(); }
void AIActionMapWidget::setDropTargetMarker(QQuickItem *node) { _drops->setDropTargetMarker(node); }
QString AIActionMapWidget::revealAfterRebuildUID() const { return _sceneLayout->revealAfterRebuildUID(); }
void AIActionMapWidget::setRevealAfterRebuildUID(const QString &uid) { _sceneLayout->setRevealAfterRebuildUID(uid); }
bool AIActionMapWidget::creatingNode() const { return _sceneSlots->creatingNode(); }
bool AIActionMapWidget::inspectorAutoShowRequest() const { return _selection->inspectorAutoShowRequest(); }
void AIActionMapWidget::setInspectorAutoShowRequest(bool on) { _selection->setInspectorAutoShowRequest(on); }
QString AIActionMapWidget::editingUID() const { return _editing->editingUID(); }
void AIActionMapWidget::setEditingUID(const QString &uid) { _editing->setEditingUID(uid); }
bool AIActionMapWidget::contextPillsEnabled() const { return _accessories->contextPillsEnabled(); }
void AIActionMapWidget::setContextPillsEnabled(bool enabled) { _accessories->setContextPillsEnabled(enabled); }

// ---- shared state the scene's set-up and model binding write ----
void AIActionMapWidget::setSceneItems(QQmlApplicationEngine *engine, QQuickItem *rootItem, QQuickItem *sceneRoot)
{
    // The engine is kept as a plain pointer and must outlive its use here; the two items are held
    // in QPointers and read as null once destroyed.
    _engine = engine;
    _rootItem = rootItem;
    _sceneRoot = sceneRoot;
}

void AIActionMapWidget::setLibraryModels(ProjectListModel *focus, ProjectListModel *projects,
                                         ProjectListModel *contexts)
{
    _focusModel = focus;
    _projectModel = projects;
    _contextModel = contexts;
}

// Only stores the pointer. modelForCurrentPanel() reads it on each call, so the new model counts
// at once for the views without panels.
void AIActionMapWidget::setModelValue(ActionModel *model) { _model = model; }
void AIActionMapWidget::setSelectionModel(QItemSelectionModel *selectionModel) { _selectionModel = selectionModel; }

ActionModel *AIActionMapWidget::model() const
{
    return _model;
}

QItemSelectionModel *AIActionMapWidget::selectionModel() const
{
    return _selectionModel;
}

ProjectListModel *AIActionMapWidget::projectModel() const
{
    return _projectModel;
}

ProjectListModel *AIActionMapWidget::contextModel() const
{
    return _contextModel;
}

ProjectListModel *AIActionMapWidget::focusModel() const
{
    return _focusModel;
}

ActionModel *AIActionMapWidget::rowModel() const
{
    return modelForCurrentPanel();
}

AICloudLoginInspectorHandler *AIActionMapWidget::cloudLoginHandler() const
{
    return _cloudLoginHandler;
}

// Held in a QPointer, so the getter returns null after the controller is destroyed.
void AIActionMapWidget::setPrivateCloudSyncController(XAPrivateCloudSyncController *controller)
{
    _privateCloudSyncController = controller;
}

XAPrivateCloudSyncController *AIActionMapWidget::privateCloudSyncController() const
{
    return _privateCloudSyncController;
}

// Not owned: this pointer, the two menu proxies and the menu builder are plain pointers that are
// neither deleted nor cleared here. Whoever installs them keeps them alive or sets null first.
void AIActionMapWidget::setTaskPanel(WorkAreaTaskPanel *panel)
{
    _taskPanel = panel;
}

void AIActionMapWidget::setContextMenuProxy(AIActionDockContextMenuProxy *proxy)
{
    _contextMenuProxy = proxy;
}

AIActionDockContextMenuProxy *AIActionMapWidget::contextMenuProxy() const
{
    return _contextMenuProxy;
}

void AIActionMapWidget::setLibraryContextMenuProxy(AIProjectDockContextMenuProxy *proxy)
{
    _libraryContextMenuProxy = proxy;
}

AIProjectDockContextMenuProxy *AIActionMapWidget::libraryContextMenuProxy() const
{
    return _libraryContextMenuProxy;
}

void AIActionMapWidget::setMenuBuilder(WorkAreaMenuBuilder *builder)
{
    _menuBuilder = builder;
}

void AIActionMapWidget::startupFinised()
{
    xaDebug() << "AIActionMapWidget::startupFinised";
    _scene->setStartupPrepIsRunning(false);
}

void AIActionMapWidget::refeshCurrentItemOnDashboards()
{
    if (_currentListUID != SpecialList::ProjectDashboard)
        return;
    // Before a panel is installed the uid is empty, and nothing is refreshed.
    const QString uid = _taskPanel ? _taskPanel->uid() : QString();
    if (!uid.isEmpty())
        refreshItemOnDashboards(uid);
}

void AIActionMapWidget::refreshItemOnDashboards(QString itemUID)
{
    xaDebug() << "AIActionMapWidget::refreshItemOnDashboards" << itemUID;
}

QQuickItem *AIActionMapWidget::findItem(const QString &objectName) const
{
    // A walk of the scene passes every node; the work area's named items
    // are remembered once found (while they live, keep their name and stay
    // in the window).
    auto cached = _namedItems.constFind(objectName);
    if (cached != _namedItems.constEnd()) {
        QQuickItem *item = cached.value();
        // A remembered item counts only while it exists, still has the name and still hangs below
        // one of the two roots. An item taken out of the scene but not yet deleted fails the last
        // test and is looked up afresh.
        if (item && item->objectName() == objectName
            && ((_sceneRoot && (item == _sceneRoot || _sceneRoot->isAncestorOf(item)))
                || (_rootItem && (item == _rootItem || _rootItem->isAncestorOf(item)))))
            return item;
        _namedItems.remove(objectName);
    }
    // The scene is searched before the window, so the scene's item wins when both contain the
    // name.
    QQuickItem *item = XAQMLHelper::findVisualItem(_sceneRoot, objectName);
    if (!item)
        item = XAQMLHelper::findVisualItem(_rootItem, objectName);
    // A miss is not remembered. An item created later is thus found, at the price of two walks for
    // each call that finds nothing.
    if (item)
        _namedItems.insert(objectName, item);
    return item;
}

QQuickItem *AIActionMapWidget::findSceneItem(const QString &objectName) const
{
    return findItem(objectName);
}

// A picker model belongs to the picker object it is handed to, and goes
// with it; the one it replaces goes once QML has let go of it.
void AIActionMapWidget::setPickerModel(QObject *item, const char *property, QObject *model)
{
    // The name ties a model to one property of the picker, for example "pickerModel:contextModel",
    // so a picker with two model properties replaces each of them separately.
    const QString name = QStringLiteral("pickerModel:") + QLatin1String(property);
    // Looked up before the new model gets the same name, since the search could otherwise return
    // the new one. The caller must pass a fresh model: the current one passed again would be found
    // as the previous one and deleted.
    QObject *previous = item->findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
    model->setParent(item);
    model->setObjectName(name);
    item->setProperty(property, QVariant::fromValue<QObject *>(model));
    if (previous) {
        // The old model remains a child until the event loop deletes it. Clearing its name now
        // keeps a second call in the same turn from finding it in place of its successor.
        previous->setObjectName(QString());
        previous->deleteLater();
    }
}

// --- Calls into the work area's QML ----------------------------------------------

QVariant AIActionMapWidget::callQml(QQuickItem *item, const char *function, const QVariantList &args) const
{
    // Callers may name items that do not exist at the moment; they get an invalid QVariant, the
    // same as from a call that fails.
    if (!item)
        return QVariant();
    QVariant result;
    // Slots left empty end the argument list. At most four arguments are passed: of a list of
    // five, the last is dropped.
    QGenericArgument a[4];
    for (int i = 0; i < args.size() && i < 4; ++i)
        a[i] = Q_ARG(QVariant, args.at(i));
    QMetaObject::invokeMethod(item, function, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2], a[3]);
    return result;
}

QVariant AIActionMapWidget::callQml(const QString &objectName, const char *function, const QVariantList &args) const
{
    return callQml(findItem(objectName), function, args);
}

void AIActionMapWidget::setQmlProperty(const QString &objectName, const char *property, const QVariant &value) const
{
    if (QQuickItem *item = findItem(objectName))
        item->setProperty(property, value);
}

// --- The model of the current panel ---------------------------------------------

ActionModel *AIActionMapWidget::modelForCurrentPanel() const
{
    if (mapStyle() == XA_MapStyle_Dashboard || mapStyle() == XA_MapStyle_Eisenhower) {
        // With no panel selected, the board views fall back to the work area's own model below.
        if (QQuickItem *panel = currentPanel()) {
            xaDebug() << "  modelForCurrentPanel - found selected panel.";
            // The cast gives null when the panel has no ActionModel, and there is no fallback in
            // that case, so callers test the result.
            return qobject_cast<ActionModel *>(XATaskPanel::on(panel).model());
        }
    }
    return _model;
}

ActionModel *AIActionMapWidget::activeModel() const
{
    return modelForCurrentPanel();
}

QItemSelectionModel *AIActionMapWidget::selectionModelForCurrentPanel() const
{
    return _selection->selectionModelForCurrentPanel();
}

QString AIActionMapWidget::currentModelUID() const
{
    return _model ? _model->currentModelUID() : QString();
}

void AIActionMapWidget::hideContextMenu()
{
    if (_contextMenu) {
        // The menu disappears at once but is deleted from the event loop, because this call may
        // come from one of its own actions. With the pointer cleared, a second call does nothing.
        _contextMenu->hide();
        _contextMenu->deleteLater();
        _contextMenu = nullptr;
    }
}

void AIActionMapWidget::closingWindow()
{
    emit appWindowClosing();
}
