// The ribbon's state, the manual sort resets, the shortcut help, the status
// bar colour and the work area's small services for QML.
#include "controllers/bars/ActionBarController.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>
#include <QSettings>

#include "core/AppGlobals.h"
#include "core/XAQMLHelper.h"
#include "core/XASharedSettings.h"
#include "core/XATheme.h"
#include "models/ActionModel.h"

// --- Ribbon --------------------------------------------------------------------------

bool ActionBarController::ribbonVisible(const QQuickItem *root)
{
    // A root that lacks the property also gives false, because an invalid QVariant converts to
    // false.
    return root ? root->property("ribbonBarVisible").toBool() : false;
}

void ActionBarController::setRibbonVisible(bool visible)
{
    // The root is tested before anything is written, so the stored setting never changes without
    // the live property changing too. Both use the same key, and a rename must cover the property,
    // the setting and the getter.
    QQuickItem *root = _map->sceneRoot();
    if (!root)
        return;
    root->setProperty("ribbonBarVisible", visible);
    QSettings().setValue(QStringLiteral("ribbonBarVisible"), visible);
}

bool ActionBarController::ribbonExpanded(const QQuickItem *root)
{
    return root ? root->property("ribbonBarShowExpanded").toBool() : false;
}

// Works like setRibbonVisible with its own key; the two states are stored independently, so hiding
// the ribbon leaves the expanded state as it was.
void ActionBarController::setRibbonExpanded(bool expanded)
{
    QQuickItem *root = _map->sceneRoot();
    if (!root)
        return;
    root->setProperty("ribbonBarShowExpanded", expanded);
    QSettings().setValue(QStringLiteral("ribbonBarShowExpanded"), expanded);
}

bool ActionBarController::featureCheckInPlacePickerEnabled()
{
    // Only the value 1 turns the in-place picker on; a missing setting reads as 0 and leaves it
    // off. The value comes from the shared settings, not from the plain QSettings that the ribbon
    // uses.
    return XASharedSettings()->value(QStringLiteral("itemValueSelectionUIStyle"), 0).toInt() == 1;
}

// --- Manual sort order -----------------------------------------------------------------

void ActionBarController::clearSortingForAll()
{
    // Without a model nothing is reset, but the reload below still runs.
    if (ActionModel *model = _map->model())
        model->removeManualSortingForAll();
    _map->reloadAfterDrag();
}

void ActionBarController::clearSortingForCurrentProject()
{
    ActionModel *model = _map->model();
    const QString &list = _map->currentProjectUID();
    // An empty UID means no current project, so the reset is skipped while the view is still
    // reloaded. The reset has to come before the reload, or the rows would be laid out from the
    // old manual order.
    if (model && !list.isEmpty())
        model->removeManualSortingForProject(list);
    _map->reloadAfterDrag();
}

// The backstage's maintenance commands ask first; the list shows the
// automatic order afterwards. A project the user may only read keeps its
// order, and a library opened read-only keeps every order.
bool ActionBarController::askToClearSortingForCurrentProject()
{
    const QString &list = _map->currentProjectUID();
    // All conditions are tested before the dialog opens, so the user is not asked about a reset
    // that could not run. The empty UID is ruled out before canModifyProject is asked about it.
    if (!_map->model() || _map->readOnlyMode() || list.isEmpty() || !_map->canModifyProject(list))
        return false;
    XAQMLHelper dialog(nullptr);
    const QString title = tr("Clear Manual Sorting");
    // Only the result 1 goes on to the reset; any other result leaves the order untouched and
    // reports false.
    if (dialog.execDialogForApplication(title, title,
                                        tr("Do you want to remove the manual sort order of the tasks in \"%1\"? "
                                           "The tasks are then shown in their automatic order.")
                                            .arg(_map->currentTitle()),
                                        QString(), QString(), tr("Cancel"), tr("Clear"))
        != 1)
        return false;
    clearSortingForCurrentProject();
    return true;
}

bool ActionBarController::askToClearSortingForAll()
{
    // This question concerns no single project, so neither a current project nor its own
    // permission is needed, only a model and a writable library.
    if (!_map->model() || _map->readOnlyMode())
        return false;
    XAQMLHelper dialog(nullptr);
    const QString title = tr("Clear Manual Sorting for All Projects");
    if (dialog.execDialogForApplication(title, title,
                                        tr("Do you want to remove the manual sort order of the tasks and kanban lanes "
                                           "in all projects? The tasks are then shown in their automatic order."),
                                        QString(), QString(), tr("Cancel"), tr("Clear"))
        != 1)
        return false;
    // Reached only after agreement; the method called here asks nothing itself, so code that calls
    // it directly gets no question.
    clearSortingForAll();
    return true;
}

// --- Keyboard shortcut overlay ---------------------------------------------------------

// The page of the program's language: no translation files ship, so the
// language chosen at start picks the German or French page.
QString ActionBarController::shortCutHelpText()
{
    QString name = tr("shortcutsmac.html");
    // tr() hands back its source text when no translation is found, so equality means that no
    // translator chose a page. A locale such as "de_AT" then gives shortcutsmac_de.html, while
    // "es" keeps shortcutsmac.html. A name supplied by a translation is used as it is.
    if (name == QLatin1String("shortcutsmac.html")) {
        const QString locale = globalActiveLocale();
        if (locale.startsWith(QLatin1String("de")))
            name = QStringLiteral("shortcutsmac_de.html");
        else if (locale.startsWith(QLatin1String("fr")))
            name = QStringLiteral("shortcutsmac_fr.html");
    }
    QFile file(QStringLiteral(":/QMLUI/Help/") + name);
    // A page missing from the resources gives an empty string, which callers must be ready to show
    // or skip.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// --- Status bar, metrics, input method ---------------------------------------------------

void ActionBarController::updateNativeStatusBarColor()
{
    // The order sets the precedence: My Day wins over the settings view, and the content colour
    // applies only when neither is visible. Visibility is read at the moment of the call, so call
    // this after a view has been shown or hidden.
    if (XAQMLHelper::myDayViewIsVisible())
        XATheme::loadNativeStatusBarColorForMyDayView();
    else if (XAQMLHelper::settingsViewIsVisible())
        XATheme::loadNativeStatusBarColorForSettingsView();
    else
        XATheme::loadNativeStatusBarColorForContentView(_map->topBarDarkUIStyle());
}

int ActionBarController::rootMetric(const QQuickItem *root, const char *name)
{
    // A missing or non-numeric property gives 0 as well, so 0 can mean "not known" as much as a
    // real size. Fractions of real-valued properties such as width are lost.
    return root ? root->property(name).toInt() : 0;
}

int ActionBarController::itemDoubleClickDefaultBehaviour()
{
    return QSettings().value(QStringLiteral("itemDefaultEditor"), 0).toInt();
}

void ActionBarController::callInputMethod(const char *function)
{
    QQuickItem *root = _map->rootItem();
    // indexOfMethod compares full signatures, so "showInputMethod" is looked up as
    // "showInputMethod()" and only a function without parameters matches. The window root is asked
    // here, not the scene root that holds the ribbon properties.
    if (root && root->metaObject()->indexOfMethod(QByteArray(function) + "()") >= 0)
        _map->callQml(root, function);
}

QColor ActionBarController::addAlphaToColor(const QColor &color, int alpha)
{
    // The copy takes only red, green and blue, so the source's own alpha is replaced, not
    // multiplied. The bound keeps the new alpha in QColor's range: 300 becomes 255 and -5 becomes
    // 0.
    QColor c(color.red(), color.green(), color.blue());
    c.setAlpha(qBound(0, alpha, 255));
    return c;
}

QString ActionBarController::objectNameForButton(AIActionMapWidget::AIActionBarButton button)
{
    // There is no default label, so a compiler can warn when a new button has no case here. A
    // value without a case falls through to the empty string below.
    switch (button) {
    case AIActionMapWidget::AIActionBarButtonAdd: return QStringLiteral("addButton");
    case AIActionMapWidget::AIActionBarButtonQuickAdd: return QStringLiteral("quickAddButton");
    case AIActionMapWidget::AIActionBarButtonDelete: return QStringLiteral("deleteButton");
    case AIActionMapWidget::AIActionBarButtonShowCompleted: return QStringLiteral("showCompletedToggleButton");
    case AIActionMapWidget::AIActionBarButtonAuthorize: return QStringLiteral("authorizeButton");
    case AIActionMapWidget::AIActionBarButtonUIStylePicker: return QStringLiteral("uiStylePickerButton");
    }
    return QString();
}

// --- About window --------------------------------------------------------------------

QString ActionBarController::fullAppName()
{
    return readableFullAppName();
}

QString ActionBarController::fullVersionString()
{
    return QCoreApplication::applicationVersion();
}

QString ActionBarController::appSignatureColorCode()
{
    // The leading :: selects the global function; without it the method would call itself without
    // end.
    return ::appSignatureColorCode();
}
