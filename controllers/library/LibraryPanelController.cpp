/*
 * Holds the state of the library panel, such as tab, selection, open overlay, dock, look and lock
 * level, and turns requests into property changes and signals. Most setters signal only on a real
 * change. Navigation and the lock level work in two halves: the first stores the value and starts
 * a short timer on the work area, the second uses whatever is stored by then. Clicks on entries
 * end in the work area's projectSelectionChanged signal, with a letter for the entry's type.
 * Passwords are checked in the background and answered by signal.
 */
#include "controllers/library/LibraryPanelController.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/library/ContextPaneController.h"
#include "controllers/library/LibraryCommands.h"
#include "controllers/library/LibraryMoves.h"
#include "controllers/library/ProjectPaneController.h"
#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "preferences/XAPasswordLevels.h"

#include <QFutureWatcher>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlQuery>
#include <QTimer>

namespace {
// These names are the keys of the stored settings; renaming one makes the saved choice fall back
// to its default.
const char kDockVisibleKey[] = "MainWindow/projectDock";
const char kDockWidthKey[] = "MainWindow/projectDockWidth";
const char kAutoHideKey[] = "displayLibraryUIAutohideSelection";
} // namespace

// The work area is the QObject parent and so deletes this controller. LibraryCommands receives the
// pointer while the controller is still being built, so its constructor may keep it but should not
// call back through it. LibraryMoves is no QObject, hence the unique_ptr.
LibraryPanelController::LibraryPanelController(AIActionMapWidget *workArea)
    : QObject(workArea)
    , _workArea(workArea)
    , _projectPane(new ProjectPaneController(workArea))
    , _contextPane(new ContextPaneController(workArea))
    , _commands(new LibraryCommands(workArea, this))
    , _moves(std::make_unique<LibraryMoves>(workArea))
{
}

// Defined here and not in the header because the unique_ptr needs the complete LibraryMoves type
// to delete it.
LibraryPanelController::~LibraryPanelController() = default;

// QML finds the three objects by these names at run time, so a renamed one is not caught by the
// compiler.
void LibraryPanelController::publish(QQmlContext *context)
{
    context->setContextProperty(QStringLiteral("Library"), this);
    context->setContextProperty(QStringLiteral("ProjectPane"), _projectPane);
    context->setContextProperty(QStringLiteral("ContextPane"), _contextPane);
}

QObject *LibraryPanelController::projectPaneObject() const
{
    return _projectPane;
}

QObject *LibraryPanelController::contextPaneObject() const
{
    return _contextPane;
}

void LibraryPanelController::setView(QQuickItem *view)
{
    if (_view == view)
        return;
    _view = view;
    emit viewChanged();
}

// 0 means no overlay, 1 the project pane and 2 the context pane; the inspector methods below
// branch on these numbers.
void LibraryPanelController::setOverlay(int overlay)
{
    if (_overlay == overlay)
        return;
    _overlay = overlay;
    emit overlayChanged();
}

// --- Tabs and selection ------------------------------------------------------------

void LibraryPanelController::setSelectedTab(int tab)
{
    if (_selectedTab == tab)
        return;
    _selectedTab = tab;
    emit selectedTabChanged();
}

void LibraryPanelController::setSelectedUID(const QString &uid)
{
    if (_selectedUID == uid)
        return;
    _selectedUID = uid;
    emit selectedUIDChanged();
}

void LibraryPanelController::selectLibraryTab(int tab)
{
    xaDebug() << "void LibraryPanelController::selectLibraryTab(int tab)" << tab;
    // Any number but 1 and 2 is the Focus tab.
    setSelectedTab(tab == 1 || tab == 2 ? tab : 0);
}

// Without a view the answer is 0, though the stored tab is kept and counts again once a view is
// set.
int LibraryPanelController::selectedLibraryTab() const
{
    return _view ? _selectedTab : 0;
}

QString LibraryPanelController::selectedLibraryUID() const
{
    return _view ? _selectedUID : QString();
}

// The Focus tab answers "P" as well, whatever entry is selected there; focusSelectionChanged is
// the one that looks up an entry's real type.
QString LibraryPanelController::selectedLibraryTypeIdentifier() const
{
    if (!_view)
        return QString();
    return _selectedTab == 2 ? QStringLiteral("C") : QStringLiteral("P");
}

void LibraryPanelController::selectedLibraryStartEdit()
{
    emit startEditRequested();
}

void LibraryPanelController::endMenuGridEdit(bool success)
{
    emit endEditRequested(success);
}

// A delay of 0 runs the scroll when control returns to the event loop, after the caller has
// finished its changes to the list.
void LibraryPanelController::positionProjectViewAtEnd()
{
    QTimer::singleShot(0, this, &LibraryPanelController::scrollToEnd);
}

void LibraryPanelController::scrollToEnd()
{
    emit scrollToEndRequested();
}

void LibraryPanelController::refocusAfterSearch()
{
    emit refocusAfterSearchRequested();
}

// --- Navigation ----------------------------------------------------------------------

void LibraryPanelController::goToProject(const QString &uid)
{
    xaDebug() << "void LibraryPanelController::goToProject(QString uid)" << uid;
    // Stored for goToPendingProject. A second call within the 50 ms replaces the uid, so both
    // timers then lead to the later project.
    _goToProjectUID = uid;
    QTimer::singleShot(50, _workArea, &AIActionMapWidget::_goToProject);
}

// Second half of goToProject. An empty uid or a missing model skips the scrolling only; the tab is
// switched and the signal sent in any case.
void LibraryPanelController::goToPendingProject()
{
    const QString uid = _goToProjectUID;
    selectLibraryTab(1);
    ProjectListModel *projects = _workArea->projectModel();
    if (!uid.isEmpty() && projects) {
        // Row 7 scrolls to row 5, and row 1 is held at 0 rather than becoming -1. A uid the list
        // does not hold gives an invalid index and leaves the list where it is.
        const QModelIndex index = projects->indexForUID(uid);
        // The entry lands two rows below the top of the list.
        if (index.isValid())
            emit scrollToIndexRequested(qMax(0, index.row() - 2));
    }
    emit _workArea->goToProjectRequested(uid);
}

void LibraryPanelController::goToContext(const QString &uid)
{
    xaDebug() << "void LibraryPanelController::goToContext(QString uid)" << uid;
    _goToContextUID = uid;
    QTimer::singleShot(50, _workArea, &AIActionMapWidget::_goToContext);
}

// Second half of goToContext; unlike the project half it requests no scrolling itself.
void LibraryPanelController::goToPendingContext()
{
    selectLibraryTab(2);
    emit _workArea->goToContextRequested(_goToContextUID);
}

void LibraryPanelController::goToReviewNextStepsForDate(const QString &sqldate)
{
    xaDebug() << "void LibraryPanelController::goToReviewNextStepsForDate(QString sqldate)" << sqldate;
    // Kept as given, without a check of the date, until goToPendingDate passes it on.
    _goToDate = sqldate;
    QTimer::singleShot(50, _workArea, &AIActionMapWidget::_goToReviewNextStepsForDate);
}

void LibraryPanelController::goToPendingDate()
{
    emit _workArea->goToReviewNextStepsForDateRequested(_goToDate);
}

// --- A click on an entry -------------------------------------------------------------

void LibraryPanelController::focusSelectionChanged(const QString &selectedType, const QString &uid,
                                                   bool ignoreAutoHide)
{
    // The dock is hidden and menus and pickers are closed before the signal goes out, so its
    // receivers find them already dealt with.
    xaDebug() << "void LibraryPanelController::focusSelectionChanged" << selectedType << uid << ignoreAutoHide;
    if (!ignoreAutoHide)
        triggerProjectDockAutoHide();
    _workArea->hideContextMenu();
    _workArea->closeAllPickers(nullptr, false);
    emit _workArea->projectSelectionChanged(selectedType, uid);
}

void LibraryPanelController::focusSelectionChanged(const QString &uid)
{
    // The focus list holds special lists, joined projects ("S") and
    // quick-access contexts ("C"); the entry's type decides.
    QString type = QStringLiteral("P");
    // "P" stays when there is no focus model, the uid is not in the list or the row carries
    // another letter.
    if (ProjectListModel *focus = _workArea->focusModel()) {
        const QModelIndex index = focus->indexForUID(uid);
        if (index.isValid()) {
            // The index found may stand in another column, so the type is read from the same row's
            // type column.
            const QString letter = index.sibling(index.row(), ProjectListModel::ColumnType).data().toString();
            if (letter == QLatin1String("C") || letter == QLatin1String("S"))
                type = letter;
        }
    }
    focusSelectionChanged(type, uid, false);
}

// Tells only joined projects ("S") from the rest; a uid not in the list is sent as "P".
void LibraryPanelController::projectSelectionChanged(const QString &uid, bool ignoreAutoHide)
{
    xaDebug() << "void LibraryPanelController::projectSelectionChanged" << uid << ignoreAutoHide;
    if (!ignoreAutoHide)
        triggerProjectDockAutoHide();
    _workArea->hideContextMenu();
    _workArea->closeAllPickers(nullptr, false);
    QString type = QStringLiteral("P");
    if (ProjectListModel *projects = _workArea->projectModel()) {
        const QModelIndex index = projects->indexForUID(uid);
        if (index.isValid()
            && index.sibling(index.row(), ProjectListModel::ColumnType).data().toString() == QLatin1String("S"))
            type = QStringLiteral("S");
    }
    emit _workArea->projectSelectionChanged(type, uid);
}

void LibraryPanelController::contextSelectionChanged(const QString &uid, bool ignoreAutoHide)
{
    xaDebug() << "void LibraryPanelController::contextSelectionChanged" << uid << ignoreAutoHide;
    if (!ignoreAutoHide)
        triggerProjectDockAutoHide();
    _workArea->hideContextMenu();
    _workArea->closeAllPickers(nullptr, false);
    emit _workArea->projectSelectionChanged(QStringLiteral("C"), uid);
}

// --- The dock ------------------------------------------------------------------------

void LibraryPanelController::loadDockVisibleSetting()
{
    // The library counts as visible until a choice has been stored. Loading writes nothing back
    // and leaves the ribbon button alone.
    const bool visible = QSettings().value(QLatin1String(kDockVisibleKey), true).toBool();
    if (_dockVisible == visible)
        return;
    _dockVisible = visible;
    emit dockVisibleChanged();
}

void LibraryPanelController::setProjectDockVisible(bool visible)
{
    xaDebug() << "void LibraryPanelController::setProjectDockVisible(bool visible)" << visible;
    // Shown or hidden as asked: hiding a hidden library keeps it hidden.
    if (_dockVisible != visible) {
        _dockVisible = visible;
        emit dockVisibleChanged();
    }
    // Written even when the property did not change, because toggleProjectDockVisible changes it
    // without storing. A library toggled hidden and then set hidden sends no signal here, but the
    // setting still becomes false.
    QSettings().setValue(QLatin1String(kDockVisibleKey), visible);
    updateQMLPerspectiveButtonState(-1);
}

// With forceVisible the library can only be shown, so a call on a visible one does nothing.
void LibraryPanelController::toggleProjectDockVisible(bool forceVisible)
{
    // Only the property changes: no setting is written.
    const bool visible = forceVisible ? true : !_dockVisible;
    if (_dockVisible == visible)
        return;
    _dockVisible = visible;
    emit dockVisibleChanged();
}

bool LibraryPanelController::projectDockIsVisible() const
{
    return _dockVisible;
}

// Only the value 1 hides the library after a click; unset counts as 0. Hiding goes through
// setProjectDockVisible, so it is stored and still holds when the setting is next loaded.
void LibraryPanelController::triggerProjectDockAutoHide()
{
    if (QSettings().value(QLatin1String(kAutoHideKey), 0).toInt() == 1)
        setProjectDockVisible(false);
}

// -1 means the state is worked out from the dock: 0 when it is visible, 1 when hidden, the same
// numbers qmlPerspectiveButtonPressed takes.
void LibraryPanelController::updateQMLPerspectiveButtonState(int perspective)
{
    QQuickItem *ribbon = _workArea->ribbonBarItem();
    if (!ribbon)
        return;
    if (perspective == -1)
        perspective = projectDockIsVisible() ? 0 : 1;
    ribbon->setProperty("currentPerspective", perspective);
}

// Reads the ribbon's own property, not the dock; without a ribbon it answers 0.
int LibraryPanelController::qmlPerspectiveButtonState() const
{
    QQuickItem *ribbon = _workArea->ribbonBarItem();
    return ribbon ? ribbon->property("currentPerspective").toInt() : 0;
}

void LibraryPanelController::qmlPerspectiveButtonPressed(int perspective)
{
    // 0 shows the library, 1 hides it.
    if (perspective == 0)
        setProjectDockVisible(true);
    else if (perspective == 1)
        setProjectDockVisible(false);
}

// The minimum and the fallback grow with the pixel scale, the stored width does not. At a scale of
// 1.5 they are 360 and 420, so a stored 300 comes back as 360.
int LibraryPanelController::getProjectDockWidthFromSettings() const
{
    const double s = pixelScaleFactor();
    const int minimum = int(240 * s);
    const int fallback = int(280 * s);
    const int width = QSettings().value(QLatin1String(kDockWidthKey), fallback).toInt();
    return qMax(width, minimum);
}

void LibraryPanelController::loadProjectDockWidth(int width)
{
    emit dockWidthRequested(width);
}

// Stores the width as it is; the minimum is applied only when getProjectDockWidthFromSettings
// reads it.
void LibraryPanelController::saveProjectDockWidth(int width)
{
    QSettings().setValue(QLatin1String(kDockWidthKey), width);
    emit _workArea->projectDockResized();
}

void LibraryPanelController::updateLayoutForProjectDockWidth(int width)
{
    Q_UNUSED(width)
    emit _workArea->projectDockResized();
}

// Both sides must exceed the limit, so a long narrow window does not count. At a scale of 2 the
// limit is 1400, and 1600 by 1200 is not wide.
bool LibraryPanelController::isWideDevice() const
{
    QQuickItem *root = _workArea->sceneRoot();
    if (!root)
        return false;
    const double limit = 700 * pixelScaleFactor();
    return int(root->width()) > limit && int(root->height()) > limit;
}

// --- The settings overlays -----------------------------------------------------------

bool LibraryPanelController::isLibraryInspectorVisible() const
{
    return _workArea->sceneRoot() && _overlay != 0;
}

// Only asks the view to close its overlays; _overlay keeps its value until setOverlay is called.
void LibraryPanelController::hideLibraryInspector()
{
    if (_workArea->sceneRoot())
        emit hideOverlaysRequested();
}

void LibraryPanelController::toggleLibraryInspector()
{
    if (isLibraryInspectorVisible())
        hideLibraryInspector();
    else
        _workArea->showLibraryInspector();
}

// With no overlay open nothing is reloaded.
void LibraryPanelController::reloadValuesForCurrentSettingsInspector()
{
    if (!_workArea->sceneRoot())
        return;
    if (_overlay == 1)
        _projectPane->reload();
    else if (_overlay == 2)
        _contextPane->reload();
}

// The short timer lets the current event finish before the edit starts.
void LibraryPanelController::editProjectInspectorTitle()
{
    QTimer::singleShot(1, _workArea, &AIActionMapWidget::_editProjectInspectorTitle);
}

void LibraryPanelController::editContextInspectorTitle()
{
    QTimer::singleShot(1, _workArea, &AIActionMapWidget::_editContextInspectorTitle);
}

// Any open overlay passes the first test; the argument, not _overlay, then picks the pane.
void LibraryPanelController::editPaneTitle(int overlay)
{
    if (!isLibraryInspectorVisible())
        return;
    if (overlay == 1)
        _projectPane->editTitle();
    else if (overlay == 2)
        _contextPane->editTitle();
}

void LibraryPanelController::editInspectorTitle()
{
    // The title of whichever settings pane is open.
    if (!_workArea->sceneRoot())
        return;
    if (_overlay == 1)
        editProjectInspectorTitle();
    else if (_overlay == 2)
        editContextInspectorTitle();
    else
        QTimer::singleShot(1, _workArea, &AIActionMapWidget::_editInspectorTitle);
}

void LibraryPanelController::editCurrentProject()
{
    if (_workArea->readOnlyMode())
        return;
    // The pending change is saved before the edit starts, which happens 150 ms later.
    _workArea->saveCachedUpdate();
    QTimer::singleShot(150, _workArea, &AIActionMapWidget::_startEditCurrentProject);
}

// --- Sort orders, load options, look and size ---------------------------------------

void LibraryPanelController::presetProjectSortOrder(int order)
{
    // Stored and signalled even when the order is the same; one signal serves the project and the
    // context order.
    _projectSortOrder = order;
    emit sortOrdersChanged();
}

void LibraryPanelController::presetContextSortOrder(int order)
{
    _contextSortOrder = order;
    emit sortOrdersChanged();
}

// Only stores the three flags; unlike the sort orders, no signal follows.
void LibraryPanelController::presetProjectLoadOptions(bool showPaused, bool showCanceled, bool showCompleted)
{
    _showPaused = showPaused;
    _showCanceled = showCanceled;
    _showCompleted = showCompleted;
}

// The argument is ignored and the stored setting decides, with 2 as default. Styles 2 and 5 are
// dark. The background is 0 for styles 1 and 2, 2 for style 3, and 1 for 4, 5 and other numbers;
// style 5 thus gives dark with background 1, and style 3 light with background 2.
void LibraryPanelController::setLibraryUIStyle(int style)
{
    Q_UNUSED(style)
    const int s = QSettings().value(QStringLiteral("displayLibraryUIWindowsStyleV5Selection"), 2).toInt();
    const bool dark = s == 2 || s == 5;
    int background = 1;
    if (s == 4 || s == 5)
        background = 1;
    else if (s == 3)
        background = 2;
    else if (s == 1 || s == 2)
        background = 0;
    // Only the signal depends on a change. The window, the list models and the inspector below are
    // set on every call, so a model created since the last one gets the look too.
    if (_dark != dark || _solidBackground != background) {
        _dark = dark;
        _solidBackground = background;
        emit styleChanged();
    }
    if (_workArea->rootItem()) {
        if (QObject *window = _workArea->rootItem()->window())
            window->setProperty("uiStyle", dark ? 1 : 0);
    }
    for (ProjectListModel *m :
         {_workArea->focusModel(), _workArea->projectModel(), _workArea->contextModel()}) {
        if (!m)
            continue;
        m->setIconColorIsWhite(dark);
        m->setIconStyleByIndex(dark ? 1 : 0);
    }
    _workArea->loadInspectorUIStyle();
}

void LibraryPanelController::setLibraryUISize(int tabSize, int fontSize)
{
    if (_uiTabSize == tabSize && _uiFontSize == fontSize)
        return;
    _uiTabSize = tabSize;
    _uiFontSize = fontSize;
    emit uiSizeChanged();
}

void LibraryPanelController::setInboxPublishedByMe(bool published)
{
    if (_inboxPublishedByMe == published)
        return;
    _inboxPublishedByMe = published;
    emit inboxPublishedByMeChanged();
}

// --- The lock ---------------------------------------------------------------------------
//
// A password unlocks the protection levels up to the level it belongs to;
// the level limits what the library and the task list show and count. It
// lives only in memory (every start begins at 0) and limits the display
// only: the database file is not encrypted. The check runs on the password
// worker (XAPasswordLevels, Argon2id); the answer comes back by signal.
// Neither the password nor a stored value is hashed, compared or logged here.

QString LibraryPanelController::authorizeButtonPressed(const QString &password)
{
    // An empty return means only that the check has started; the outcome comes with
    // authorizationChecked. A refusal on the spot is both returned and signalled, with level -1,
    // so listeners need just the one signal.
    xaDebug() << "QString LibraryPanelController::authorizeButtonPressed(QString)";
    if (password.isEmpty() || !libraryLockInUse()) {
        const QString message = AIActionMapWidget::authorizationFailedMessage();
        emit _workArea->authorizationChecked(message, -1);
        return message;
    }
    // Counts the checks under way; it goes down again in the finished handler, and several may
    // overlap.
    ++_authorizationRequests;
    // As a child of the controller the watcher is deleted with it, and the handler is then not
    // called on a dead object.
    auto *watcher = new QFutureWatcher<int>(this);
    // Connected before setFuture, so a check that finishes at once is not missed.
    connect(watcher, &QFutureWatcher<int>::finished, this, [this, watcher]() {
        const int level = watcher->result();
        // The watcher is the sender of the signal being handled, so it may not be deleted
        // directly; the result has been copied out before.
        watcher->deleteLater();
        --_authorizationRequests;
        // A level of 0 counts as accepted but changes nothing, and a negative one brings the
        // failure text. The level change is signalled before the answer, so receivers of the
        // answer come second.
        if (level > 0)
            emit _workArea->authenticationLevelChanged(level);
        emit _workArea->authorizationChecked(level >= 0 ? QString() : AIActionMapWidget::authorizationFailedMessage(),
                                             level);
    });
    watcher->setFuture(XAPasswordLevels::highestMatchingLevelInBackground(password));
    return QString();
}

// Needs no password: it asks for level 0 through the same signal a successful check uses.
void LibraryPanelController::deauthorizeButtonPressed()
{
    xaDebug() << "void LibraryPanelController::deauthorizeButtonPressed()";
    emit _workArea->authenticationLevelChanged(0);
}

void LibraryPanelController::setLibraryAuthenticationLevel(int level)
{
    xaDebug() << "void LibraryPanelController::setLibraryAuthenticationLevel(int level)" << level;
    // Applied by applyAuthenticationLevel, which reads the stored value; of several calls within
    // 50 ms the last one counts.
    _authenticationLevel = level;
    QTimer::singleShot(50, _workArea, &AIActionMapWidget::_setLibraryAuthenticationLevel);
}

void LibraryPanelController::applyAuthenticationLevel()
{
    _commands->updateInboxCounter();
    // The models get the level before the two signals below, so listeners find the lists already
    // set to it. A model that does not exist yet is skipped.
    for (ProjectListModel *m :
         {_workArea->focusModel(), _workArea->projectModel(), _workArea->contextModel()}) {
        if (m)
            m->setAuthenticationLevel(_authenticationLevel, true);
    }
    emit authenticationLevelChanged();
    emit _workArea->libraryAuthenticationLevelChanged(_authenticationLevel);
}

// True as soon as one level has a password or one task is protected; authorizeButtonPressed starts
// no check otherwise.
bool LibraryPanelController::libraryLockInUse() const
{
    for (int level : XAPasswordLevels::unlockOrder()) {
        if (XAPasswordLevels::hasPasswordForLevel(level))
            return true;
    }
    // Protected tasks are hidden below their level whether or not a level
    // has a password: the lock is in use while the library holds one.
    ProjectListModel *model = _workArea->projectModel();
    if (!model)
        return false;
    // Only existence matters, so one row is enough. Null, an empty text and values of 0 or less
    // count as unprotected; a single task with level 2 makes the answer true. A query that fails
    // gives false.
    QSqlQuery query(model->database());
    return query.exec(QStringLiteral("select 1 from aiitems where not (protectionlevel <= 0 or protectionlevel is null "
                                     "or protectionlevel='') limit 1"))
           && query.next();
}
