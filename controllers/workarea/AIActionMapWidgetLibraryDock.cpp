// The library dock of the work area: showing, hiding and sizing the dock,
// the ribbon's perspective button, a click in the library turned into a
// list load, navigation to a project, a context or a date, the library
// settings overlays and the relays of invalidations from QML pickers.
#include "controllers/workarea/AIActionMapWidget.h"

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/AICloudLoginInspectorHandler.h"

#include <QQuickItem>
#include <QSettings>
#include <QTimer>

namespace {
// These strings address values already saved on users' machines. Changing one makes the dock fall
// back to its defaults.
const char kDockVisibleKey[] = "MainWindow/projectDock";
const char kDockWidthKey[] = "MainWindow/projectDockWidth";
const char kAutoHideKey[] = "displayLibraryUIAutohideSelection";
} // namespace

// --- Navigation ----------------------------------------------------------------

void AIActionMapWidget::goToProject(QString uid)
{
    xaDebug() << "void AIActionMapWidget::goToProject(QString uid)" << uid;
    // Held in a member for the timer's slot, which takes no argument.
    _goToProjectUID = uid;
    QTimer::singleShot(50, this, &AIActionMapWidget::_goToProject);
}

void AIActionMapWidget::_goToProject()
{
    const QString uid = _goToProjectUID;
    // The tab changes before the scroll below, so that the row number is applied to the project
    // list.
    selectLibraryTab(1);
    if (!uid.isEmpty() && _projectModel) {
        // Row 10 scrolls to 8, while row 1 would give -1 and is held at 0. An unknown UID skips
        // only the scrolling.
        const QModelIndex index = _projectModel->indexForUID(uid);
        // The entry lands two rows below the top of the list.
        if (index.isValid())
            callQml(QStringLiteral("menu_content_"), "scrollToIndex", {qMax(0, index.row() - 2)});
    }
    // Sent even for an empty or unknown UID; the tab has been switched by then.
    emit goToProjectRequested(uid);
}

// Like goToProject, but the delayed step only switches the tab and sends the signal, with no
// scrolling.
void AIActionMapWidget::goToContext(QString uid)
{
    xaDebug() << "void AIActionMapWidget::goToContext(QString uid)" << uid;
    _goToContextUID = uid;
    QTimer::singleShot(50, this, &AIActionMapWidget::_goToContext);
}

void AIActionMapWidget::_goToContext()
{
    selectLibraryTab(2);
    emit goToContextRequested(_goToContextUID);
}

// The date string is passed on as received; it is neither parsed nor checked here.
void AIActionMapWidget::goToReviewNextStepsForDate(QString sqldate)
{
    xaDebug() << "void AIActionMapWidget::goToReviewNextStepsForDate(QString sqldate)" << sqldate;
    _goToDate = sqldate;
    QTimer::singleShot(50, this, &AIActionMapWidget::_goToReviewNextStepsForDate);
}

void AIActionMapWidget::_goToReviewNextStepsForDate()
{
    emit goToReviewNextStepsForDateRequested(_goToDate);
}

void AIActionMapWidget::selectedLibraryStartEdit()
{
    callQml(QStringLiteral("menu_content_"), "startEdit");
}

// --- Selection in the library ------------------------------------------------

void AIActionMapWidget::focusSelectionChanged(QString selectedType, QString uid, bool ignoreAutoHide)
{
    xaDebug() << "void AIActionMapWidget::focusSelectionChanged" << selectedType << uid << ignoreAutoHide;
    // A selection made by the program passes true, so that the dock stays open. Menus and pickers
    // are closed before the signal, so receivers start without them.
    if (!ignoreAutoHide)
        triggerProjectDockAutoHide();
    hideContextMenu();
    closeAllPickers(nullptr, false);
    emit projectSelectionChanged(selectedType, uid);
}

// For callers that know only the UID. A UID without a row in the focus list counts as a project.
// The call always goes on with auto-hide allowed.
void AIActionMapWidget::focusSelectionChanged(QString uid)
{
    // The focus list holds special lists, joined projects ("S") and
    // quick-access contexts ("C"); the entry's type decides.
    QString type = QStringLiteral("P");
    if (_focusModel) {
        const QModelIndex index = _focusModel->indexForUID(uid);
        if (index.isValid()) {
            // Only "C" and "S" are taken over; any other letter in the type column is reported as
            // "P".
            const QString letter = index.sibling(index.row(), ProjectListModel::ColumnType).data().toString();
            if (letter == QLatin1String("C") || letter == QLatin1String("S"))
                type = letter;
        }
    }
    focusSelectionChanged(type, uid, false);
}

void AIActionMapWidget::projectSelectionChangedInLibrary(QString uid, bool ignoreAutoHide)
{
    xaDebug() << "void AIActionMapWidget::projectSelectionChangedInLibrary" << uid << ignoreAutoHide;
    if (!ignoreAutoHide)
        triggerProjectDockAutoHide();
    hideContextMenu();
    closeAllPickers(nullptr, false);
    // Becomes "S" only if the project model has a row for the UID with that type. Without a model
    // or a row the entry is announced as "P".
    QString type = QStringLiteral("P");
    if (_projectModel) {
        const QModelIndex index = _projectModel->indexForUID(uid);
        if (index.isValid()
            && index.sibling(index.row(), ProjectListModel::ColumnType).data().toString() == QLatin1String("S"))
            type = QStringLiteral("S");
    }
    emit projectSelectionChanged(type, uid);
}

// Uses the same signal as projects, so receivers must tell contexts apart by the letter "C". The
// UID is not looked up.
void AIActionMapWidget::contextSelectionChanged(QString uid, bool ignoreAutoHide)
{
    xaDebug() << "void AIActionMapWidget::contextSelectionChanged" << uid << ignoreAutoHide;
    if (!ignoreAutoHide)
        triggerProjectDockAutoHide();
    hideContextMenu();
    closeAllPickers(nullptr, false);
    emit projectSelectionChanged(QStringLiteral("C"), uid);
}

void AIActionMapWidget::contextSelectionChangedInLibrary(QString uid, bool ignoreAutoHide)
{
    contextSelectionChanged(uid, ignoreAutoHide);
}

// The Dashboard and Eisenhower styles ask the model of the current panel, and all other styles the
// main model. In those two styles a project shown only in another panel therefore gives false.
bool AIActionMapWidget::projectUIDIsOnScreen(QString uid) const
{
    ActionModel *m = (_mapStyle == XA_MapStyle_Dashboard || _mapStyle == XA_MapStyle_Eisenhower)
        ? modelForCurrentPanel()
        : _model.data();
    if (!m)
        return false;
    return m->getProjectsUIDListForModel().contains(uid, Qt::CaseSensitive);
}

// --- Dock visibility and width --------------------------------------------------

void AIActionMapWidget::setProjectDockVisible(bool visible)
{
    xaDebug() << "void AIActionMapWidget::setProjectDockVisible(bool visible)" << visible;
    // Changes the member, the scene and the saved setting together. The ribbon button comes last,
    // because -1 makes it read the visibility back from the scene.
    _projectDockVisible = visible;
    if (_sceneRoot)
        _sceneRoot->setProperty("projectDockVisible", visible);
    QSettings().setValue(QLatin1String(kDockVisibleKey), visible);
    updateQMLPerspectiveButtonState(-1);
}

// With forceVisible the dock is shown whatever its state. Unlike setProjectDockVisible, this
// neither saves the setting nor updates the ribbon button.
void AIActionMapWidget::toggleProjectDockVisible(bool forceVisible)
{
    const bool visible = forceVisible ? true : !projectDockIsVisible();
    _projectDockVisible = visible;
    if (_sceneRoot)
        _sceneRoot->setProperty("projectDockVisible", visible);
}

// The scene's property wins over the member, so a change made in QML counts. The member answers
// only if there is no scene or it lacks the property.
bool AIActionMapWidget::projectDockIsVisible() const
{
    if (_sceneRoot) {
        const QVariant value = _sceneRoot->property("projectDockVisible");
        if (value.isValid())
            return value.toBool();
    }
    return _projectDockVisible;
}

// Hides the dock only if the setting is exactly 1; an unset value reads as 0 and leaves it open.
// Hiding this way is also saved as the dock's state.
void AIActionMapWidget::triggerProjectDockAutoHide()
{
    if (QSettings().value(QLatin1String(kAutoHideKey), 0).toInt() == 1)
        setProjectDockVisible(false);
}

void AIActionMapWidget::updateQMLPerspectiveButtonState(int perspective)
{
    QQuickItem *ribbon = findItem(QStringLiteral("mapExtRibbonBar"));
    if (!ribbon)
        return;
    // -1 asks for the state to be derived from the dock: 0 when visible, 1 when hidden. Other
    // values are set as given.
    if (perspective == -1)
        perspective = projectDockIsVisible() ? 0 : 1;
    ribbon->setProperty("currentPerspective", perspective);
}

int AIActionMapWidget::qmlPerspectiveButtonState() const
{
    QQuickItem *ribbon = findItem(QStringLiteral("mapExtRibbonBar"));
    return ribbon ? ribbon->property("currentPerspective").toInt() : 0;
}

// Numbers other than 0 and 1 change nothing.
void AIActionMapWidget::qmlPerspectiveButtonPressed(int perspective)
{
    // 0 shows the library, 1 hides it.
    if (perspective == 0)
        setProjectDockVisible(true);
    else if (perspective == 1)
        setProjectDockVisible(false);
}

int AIActionMapWidget::getProjectDockWidthFromSettings() const
{
    const double s = pixelScaleFactor();
    const int minimum = int(240 * s);
    const int fallback = int(280 * s);
    const int width = QSettings().value(QLatin1String(kDockWidthKey), fallback).toInt();
    return qMax(width, minimum);
}

// Sets the width in the scene only; saveProjectDockWidth is what stores it.
void AIActionMapWidget::loadProjectDockWidth(int width)
{
    setQmlProperty(QStringLiteral("projectDock_"), "width", width);
}

void AIActionMapWidget::saveProjectDockWidth(int width)
{
    QSettings().setValue(QLatin1String(kDockWidthKey), width);
    emit projectDockResized();
}

// The width is not used; receivers of the signal have to fetch it themselves.
void AIActionMapWidget::updateLayoutForProjectDockWidth(int width)
{
    Q_UNUSED(width)
    emit projectDockResized();
}

// Both sides must be strictly above the limit. At scale 1 a scene of 1024 by 768 is wide, while
// 1024 by 700 is not.
bool AIActionMapWidget::isWideDevice() const
{
    if (!_sceneRoot)
        return false;
    const double limit = 700 * pixelScaleFactor();
    return _sceneRoot->property("width").toInt() > limit && _sceneRoot->property("height").toInt() > limit;
}

// A zero timer runs once control is back in the event loop, so rows added just before the call can
// reach the list before it scrolls.
void AIActionMapWidget::positionProjectViewAtEnd()
{
    QTimer::singleShot(0, this, &AIActionMapWidget::_positionProjectViewAtEnd);
}

void AIActionMapWidget::_positionProjectViewAtEnd()
{
    callQml(QStringLiteral("menu_content_"), "scrollToEndNoAnimation");
}

// --- Settings overlays ------------------------------------------------------------

bool AIActionMapWidget::isLibraryInspectorVisible() const
{
    // Asks the scene each time instead of keeping a flag; without a scene the answer is false.
    return _sceneRoot ? callQml(_sceneRoot, "isSettingsOverlayVisible").toBool() : false;
}

// Does nothing while the top bar item cannot be found.
void AIActionMapWidget::hideLibraryInspector()
{
    if (_sceneRoot && findItem(QStringLiteral("mapExtTopBar")))
        callQml(_sceneRoot, "hideSettingsOverlays");
}

void AIActionMapWidget::toggleLibraryInspector()
{
    if (isLibraryInspectorVisible())
        hideLibraryInspector();
    else
        showLibraryInspector();
}

void AIActionMapWidget::reloadValuesForCurrentSettingsInspector()
{
    if (!_sceneRoot)
        return;
    // 1 stands for the project settings and 2 for the context settings; with any other value
    // nothing is reloaded.
    const int overlay = callQml(_sceneRoot, "currentSettingsOverlay").toInt();
    if (overlay == 1)
        reloadValuesForProjectSettingsInspector();
    else if (overlay == 2)
        reloadValuesForContextSettingsInspector();
}

// The short delay lets an inspector opened just before this call appear. Visibility is checked
// when the timer fires, so one closed meanwhile is not edited.
void AIActionMapWidget::editProjectInspectorTitle()
{
    QTimer::singleShot(1, this, &AIActionMapWidget::_editProjectInspectorTitle);
}

void AIActionMapWidget::_editProjectInspectorTitle()
{
    if (isLibraryInspectorVisible())
        callQml(QStringLiteral("mapExtPSInspectorDetails"), "editTitle");
}

// Delayed and checked like the project title, but aimed at the context settings pane.
void AIActionMapWidget::editContextInspectorTitle()
{
    QTimer::singleShot(1, this, &AIActionMapWidget::_editContextInspectorTitle);
}

void AIActionMapWidget::_editContextInspectorTitle()
{
    if (isLibraryInspectorVisible())
        callQml(QStringLiteral("mapExtCSInspectorDetails"), "editTitle");
}

void AIActionMapWidget::editInspectorTitle()
{
    // The title of whichever settings pane is open.
    if (!_sceneRoot)
        return;
    const int overlay = callQml(_sceneRoot, "currentSettingsOverlay").toInt();
    if (overlay == 1)
        editProjectInspectorTitle();
    else if (overlay == 2)
        editContextInspectorTitle();
    else
        QTimer::singleShot(1, this, &AIActionMapWidget::_editInspectorTitle);
}

// --- Editing ------------------------------------------------------------------------

void AIActionMapWidget::_startEditCurrentItem()
{
    if (QQuickItem *node = currentItem())
        callQml(node, "startEdit");
}

// Does nothing in read-only mode. Cached changes are saved before the delayed start, so they are
// not still pending when editing begins.
void AIActionMapWidget::editCurrentProject()
{
    if (_readOnlyMode)
        return;
    saveCachedUpdate();
    QTimer::singleShot(150, this, &AIActionMapWidget::_startEditCurrentProject);
}

void AIActionMapWidget::_startEditCurrentProject()
{
    callQml(QStringLiteral("menu_content_"), "startEdit");
}

// Only logs the size of the scene; no repaint is asked for.
void AIActionMapWidget::update()
{
    if (_sceneRoot)
        xaDebug() << "void AIActionMapWidget::update()" << _sceneRoot->width() << _sceneRoot->height();
}

// --- Relays from QML pickers ----------------------------------------------------------

void AIActionMapWidget::setProjectModelInvalidated(QString projectuid)
{
    if (_projectModel)
        _projectModel->reloadProjects();
    // An empty UID refreshes the library alone. With a UID the items are read again first and the
    // map is reloaded after them.
    if (!projectuid.isEmpty() && _model) {
        _model->reloadItems();
        reload(true);
    }
}

// Ignored outside the Kanban style. The style is tested now, but the board reloads from a timer
// after the caller has returned.
void AIActionMapWidget::setKanbanModelInvalidated()
{
    if (_mapStyle == XA_MapStyle_KANBAN)
        QTimer::singleShot(1, this, [this]() { reloadKanbanBoard(); });
}

void AIActionMapWidget::setItemCountForContextUIDChanged(QString contextUID)
{
    // Receivers of the signal run before the project settings load their RACI data again, provided
    // they are directly connected.
    emit itemCountForContextUIDChanged(contextUID);
    loadRACIForProjectSettings(true);
}

void AIActionMapWidget::setItemCountInListChanged(QString updatedActionItemUID, QString sourceProjectUID)
{
    emit itemCountInListChanged(updatedActionItemUID, sourceProjectUID);
}

void AIActionMapWidget::showCalendarPreferences()
{
    emit requestShowCalendarPreferences();
}
