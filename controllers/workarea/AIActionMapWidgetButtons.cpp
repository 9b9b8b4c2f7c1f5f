// The command buttons of the ribbon, the action bar and the backstage
// (each press becomes a signal of the controller), the looks of the top
// bar, the action bar and the filter bar, the ribbon's state, the task-kind
// filter icon, the keyboard shortcut overlay and the manual sort resets.
#include "controllers/workarea/AIActionMapWidget.h"

#include "core/XAQMLHelper.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"

// --- Command buttons -------------------------------------------------------------------

void AIActionMapWidget::qmlPrintButtonPressed()
{
    // Pickers close before the signal goes out, so a slot connected directly finds none of them
    // open when it runs.
    closeAllPickers(nullptr, false);
    emit printButtonPressed();
}

void AIActionMapWidget::qmlExitButtonPressed()
{
    closeAllPickers(nullptr, false);
    emit exitButtonPressed();
}

void AIActionMapWidget::qmlAddButtonPressed()
{
    // The form without an argument takes the editing path, so the new task is requested through
    // addAndEditButtonPressed.
    qmlAddButtonPressed(true);
}

// Adding takes two steps: the running edit and the pickers are closed at once, then a timer emits
// one of two signals, chosen by autoEdit. With true it is addAndEditButtonPressed, with false
// addPlainButtonPressed. Callers must not expect the new task to exist when this returns.
void AIActionMapWidget::qmlAddButtonPressed(bool autoEdit)
{
    // The open edit has to end first, while its node is still there; whoever handles the later
    // signal may change the list.
    endEdit(true);
    closeAllPickers(nullptr, false);
    // The 1 ms delay lets the calling QML handler return before the list changes. With this as the
    // context object, the timer does not fire once the widget is destroyed.
    QTimer::singleShot(1, this, autoEdit ? &AIActionMapWidget::_qmlAddAndEditButtonPressed
                                         : &AIActionMapWidget::_qmlAddPlainButtonPressed);
}

void AIActionMapWidget::_qmlAddAndEditButtonPressed()
{
    emit addAndEditButtonPressed();
}

void AIActionMapWidget::_qmlAddPlainButtonPressed()
{
    emit addPlainButtonPressed();
}

void AIActionMapWidget::qmlShareButtonPressed()
{
    // From here on the commands are plain relays: they neither end an edit nor close pickers, so a
    // receiver that needs either has to see to it.
    emit shareButtonPressed();
}

void AIActionMapWidget::qmlExportAsReportButtonPressed()
{
    emit exportAsReportButtonPressed();
}

void AIActionMapWidget::qmlExportAsImageButtonPressed()
{
    emit exportAsImageButtonPressed();
}

void AIActionMapWidget::qmlExportAsCSVButtonPressed()
{
    emit exportAsCSVButtonPressed();
}

void AIActionMapWidget::qmlExportAsXMLButtonPressed()
{
    emit exportAsXMLButtonPressed();
}

void AIActionMapWidget::qmlExportAsJSONButtonPressed()
{
    emit exportAsJSONButtonPressed();
}

void AIActionMapWidget::qmlSendListByMailButtonPressed()
{
    emit sendListByMailButtonPressed();
}

void AIActionMapWidget::qmlShareCurrentTaskButtonPressed()
{
    emit sendCurrentTaskByMailButtonPressed();
}

void AIActionMapWidget::qmlShowOnlineManualButtonPressed()
{
    emit showOnlineManualButtonPressed();
}

void AIActionMapWidget::qmlShowOnlineSupportButtonPressed()
{
    emit showOnlineSupportButtonPressed();
}

void AIActionMapWidget::qmlCheckForUpdatesButtonPressed()
{
    emit checkForUpdatesButtonPressed();
}

// --- Looks of the bars -------------------------------------------------------------------

void AIActionMapWidget::uiStyleSelectionChanged(int style)
{
    // The repaint is only scheduled and needs a scene that is in a window; the signal below goes
    // out in either case.
    if (_rootItem && _rootItem->window())
        _rootItem->window()->update();
    emit uistyleChanged(style);
}

int AIActionMapWidget::inspectorUiStyle() const { return _themeInspectorStyle; }
int AIActionMapWidget::inspectorUiBackgroundStyle() const { return _themeInspectorBackground; }
QString AIActionMapWidget::uiTheme() const { return _uiTheme; }

// --- Ribbon --------------------------------------------------------------------------

bool AIActionMapWidget::qmlRibbonUIVisible() const
{
    // The state lives in the QML scene root, not in a member. False therefore also means that no
    // scene is loaded yet.
    return _sceneRoot ? _sceneRoot->property("ribbonBarVisible").toBool() : false;
}

void AIActionMapWidget::setQMLRibbonUIVisible(bool visible)
{
    // Without a scene nothing is stored either, so an early call leaves the saved setting as it
    // was.
    if (!_sceneRoot)
        return;
    _sceneRoot->setProperty("ribbonBarVisible", visible);
    QSettings().setValue(QStringLiteral("ribbonBarVisible"), visible);
}

void AIActionMapWidget::setQMLRibbonUIVisible()
{
    // This form can only show the ribbon; hiding it needs the overload with the argument.
    setQMLRibbonUIVisible(true);
}

bool AIActionMapWidget::qmlRibbonUIExpanded() const
{
    return _sceneRoot ? _sceneRoot->property("ribbonBarShowExpanded").toBool() : false;
}

void AIActionMapWidget::setQMLRibbonUIShowExpanded(bool visible)
{
    if (!_sceneRoot)
        return;
    // Scene and settings are written together under the same key, which keeps the stored value in
    // step with the one shown.
    _sceneRoot->setProperty("ribbonBarShowExpanded", visible);
    QSettings().setValue(QStringLiteral("ribbonBarShowExpanded"), visible);
}

void AIActionMapWidget::setQMLRibbonUIShowExpanded()
{
    setQMLRibbonUIShowExpanded(true);
}

bool AIActionMapWidget::featureCheckInPlacePickerEnabled() const
{
    // Only the stored value 1 turns the in-place picker on. A missing setting reads as 0 and gives
    // false.
    return XASharedSettings()->value(QStringLiteral("itemValueSelectionUIStyle"), 0).toInt() == 1;
}

// --- Manual sort order -----------------------------------------------------------------

void AIActionMapWidget::clearSortingForAll()
{
    if (_model)
        _model->removeManualSortingForAll();
    reloadAfterDrag();
}

void AIActionMapWidget::clearSortingForCurrentProject()
{
    // An empty list uid skips the removal, but the reload below still runs.
    if (_model && !_currentListUID.isEmpty())
        _model->removeManualSortingForProject(_currentListUID);
    reloadAfterDrag();
}

// The backstage's maintenance commands ask first; the list shows the
// automatic order afterwards. A project the user may only read keeps its
// order, and a library opened read-only keeps every order.
bool AIActionMapWidget::askToClearSortingForCurrentProject()
{
    // All conditions are tested before the question, so the user is never asked about an order
    // that cannot be cleared. False stands for a refusal as well as for a cancelled dialog.
    if (!_model || _readOnlyMode || _currentListUID.isEmpty() || !canModifyProject(_currentListUID))
        return false;
    XAQMLHelper dialog(nullptr);
    const QString title = tr("Clear Manual Sorting");
    // Only the answer 1 goes on to clear; every other result leaves the order untouched.
    if (dialog.execDialogForApplication(title, title,
                                        tr("Do you want to remove the manual sort order of the tasks in \"%1\"? "
                                           "The tasks are then shown in their automatic order.")
                                            .arg(currentTitle()),
                                        QString(), QString(), tr("Cancel"), tr("Clear"))
        != 1)
        return false;
    clearSortingForCurrentProject();
    return true;
}

bool AIActionMapWidget::askToClearSortingForAll()
{
    // No current list is needed here, since the command covers all projects.
    if (!_model || _readOnlyMode)
        return false;
    XAQMLHelper dialog(nullptr);
    const QString title = tr("Clear Manual Sorting for All Projects");
    if (dialog.execDialogForApplication(title, title,
                                        tr("Do you want to remove the manual sort order of the tasks and kanban lanes "
                                           "in all projects? The tasks are then shown in their automatic order."),
                                        QString(), QString(), tr("Cancel"), tr("Clear"))
        != 1)
        return false;
    clearSortingForAll();
    return true;
}

// --- Keyboard shortcut overlay ---------------------------------------------------------

// The page of the program's language: no translation files ship, so the
// language chosen at start picks the German or French page.
QString AIActionMapWidget::shortCutHelpText()
{
    // A translation may supply a page name of its own, which then wins. Only when tr() hands back
    // the source text does the locale decide.
    QString name = tr("shortcutsmac.html");
    if (name == QLatin1String("shortcutsmac.html")) {
        const QString locale = globalActiveLocale();
        // A prefix test covers the regional variants: "de_AT" gives shortcutsmac_de.html, while
        // "en_US" matches neither branch and keeps shortcutsmac.html.
        if (locale.startsWith(QLatin1String("de")))
            name = QStringLiteral("shortcutsmac_de.html");
        else if (locale.startsWith(QLatin1String("fr")))
            name = QStringLiteral("shortcutsmac_fr.html");
    }
    QFile file(QStringLiteral(":/QMLUI/Help/") + name);
    // The page is read from the compiled-in resources; a name without a resource yields an empty
    // string, which callers must be ready for.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
