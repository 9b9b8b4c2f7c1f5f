// Options of library entries and the list on screen: the Edit, Share and
// Delete options of a project, context or the dashboard, the quick access
// filter of the library's section header, and the add/remove pickers of the
// library's three tabs.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QQuickItem>
#include <QSettings>

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/PickerActionObject.h"
#include "models/ProjectListModel.h"

namespace {
const QStringList &quickAccessActions()
{
    static const QStringList actions{"QUICK_FLAGGED", "QUICK_RED",     "QUICK_YELLOW",
                                     "QUICK_UPCOMING", "QUICK_RUNNING", "QUICK_OVERDUE"};
    return actions;
}

bool isUserUID(const QString &uid)
{
    return !uid.isEmpty() && !uid.startsWith(SpecialList::GlobalPrefix) && !uid.startsWith(SpecialList::InternalPrefix);
}
} // namespace

QList<QObject *> AIActionMapWidget::actionBarShowOptionsForSelection(QString type, QString uid)
{
    xaDebug() << "QList<QObject*> AIActionMapWidget::actionBarShowOptionsForSelection" << type << uid;
    const QStringList separator{QStringLiteral("-"), QStringLiteral("-")};
    QList<QStringList> entries;
    if (type == QLatin1String("P")) {
        const QString share = _model ? _model->getProjectShareFlagForProjectUID(uid) : QString();
        if (uid == SpecialList::Inbox || share == QLatin1String("0")) {
            // The Inbox and a project the user may only read: nothing.
        } else if (share == QLatin1String("1")) {
            entries << QStringList{tr("Edit"), QStringLiteral("EDIT_PROJECT")};
        } else {
            entries << QStringList{tr("Edit"), QStringLiteral("EDIT_PROJECT")} << QStringList{QString(), "-"}
                    << QStringList{tr("Share Project"), QStringLiteral("SHARE_PROJECT")} << QStringList{QString(), "-"}
                    << QStringList{tr("Delete Project"), QStringLiteral("REMOVE_PROJECT")};
        }
    } else if (type == QLatin1String("C")) {
        entries << QStringList{tr("Edit"), QStringLiteral("EDIT_CONTEXT")} << QStringList{QString(), "-"}
                << QStringList{tr("Delete Context"), QStringLiteral("REMOVE_CONTEXT")};
    } else if (type == QLatin1String("D")) {
        entries << QStringList{tr("Edit"), QStringLiteral("EDIT_DASHBOARD")};
    }
    return PickerActionObject::makeList(this, QStringLiteral("libraryEntryOptions"), entries);
}

void AIActionMapWidget::actionBarShowOptionsForSelectionChanged(QString action, QString uid)
{
    xaDebug() << "void AIActionMapWidget::actionBarShowOptionsForSelectionChanged" << action << uid;
    if (action == QLatin1String("EDIT_PROJECT") || action == QLatin1String("EDIT_CONTEXT")
        || action == QLatin1String("EDIT_DASHBOARD"))
        showLibraryInspector();
    else if (action == QLatin1String("SHARE_PROJECT") || action == QLatin1String("SHARE_INBOX"))
        cloudShareOrLogin();
    else if (action == QLatin1String("REMOVE_PROJECT"))
        deleteProjectFromLibrary(uid);
    else if (action == QLatin1String("REMOVE_CONTEXT"))
        deleteContextFromLibrary(uid);
}

void AIActionMapWidget::cloudShareOrLogin()
{
    if (!_sceneRoot)
        return;
    const QString email = QSettings().value(QStringLiteral("prefPrivateCloudEmail")).toString();
    QQuickItem *login = findItem(QStringLiteral("cloudLoginPicker"));
    if (login && login->property("baseTokenValid").toBool() && !email.isEmpty())
        showShareOnCloudPicker();
    else
        callQml(_sceneRoot, "showCloudLoginPicker");
}

QList<QObject *> AIActionMapWidget::librarySectionHeaderSelection(QString uid)
{
    QList<QStringList> entries;
    if (uid == SpecialList::QuickAccess) {
        const QStringList separator{QString(), QStringLiteral("-")};
        entries << QStringList{tr("Flagged"), QStringLiteral("QUICK_FLAGGED")} << separator
                << QStringList{tr("Red Traffic Light"), QStringLiteral("QUICK_RED")}
                << QStringList{tr("Yellow Traffic Light"), QStringLiteral("QUICK_YELLOW")} << separator
                << QStringList{tr("Upcoming"), QStringLiteral("QUICK_UPCOMING")}
                << QStringList{tr("Running"), QStringLiteral("QUICK_RUNNING")}
                << QStringList{tr("Overdue"), QStringLiteral("QUICK_OVERDUE")};
    }
    return PickerActionObject::makeList(this, QStringLiteral("librarySectionHeader"), entries);
}

void AIActionMapWidget::librarySectionHeaderSelectionChanged(QString action)
{
    if (quickAccessActions().contains(action))
        setQuickAccessLoader(action, true);
}

void AIActionMapWidget::setQuickAccessLoader(QString loader, bool reload)
{
    xaDebug() << "void AIActionMapWidget::setQuickAccessLoader" << loader << reload;
    QSettings().setValue(QStringLiteral("QuickAccessLoader"), loader);
    if (!_focusModel)
        return;
    _focusModel->setQuickAccessLoader(loader);
    if (reload)
        _focusModel->reloadFocuses();
}

QString AIActionMapWidget::quickAccessLoader() const
{
    return QSettings().value(QStringLiteral("QuickAccessLoader"), QStringLiteral("QUICK_FLAGGED")).toString();
}

// --- The tabs' add/remove pickers ---------------------------------------------------

QStringList AIActionMapWidget::focusActionPickerList() const
{
    return {tr("Add Project"), tr("Add Project from Template..."), tr("Add Context")};
}

int AIActionMapWidget::focusActionPickerListSize() const
{
    return focusActionPickerList().size();
}

int AIActionMapWidget::focusActionPickerSelectionChanged(int index)
{
    switch (index) {
    case 0: addProject(0, false); break;
    case 1: addProjectFromTemplate(); break;
    case 2: addContext(false); break;
    default: break;
    }
    return 0;
}

QStringList AIActionMapWidget::projectsActionPickerList() const
{
    QStringList labels{tr("Add Project"), tr("Add Subproject"), tr("Add Project from Template..."), tr("Add Context")};
    const QString selected = selectedLibraryUID();
    if (isUserUID(selected) && _projectModel && _projectModel->indexForUID(selected).isValid())
        labels << tr("Save as Template...") << tr("Delete Project");
    return labels;
}

int AIActionMapWidget::projectsActionPickerListSize() const
{
    return projectsActionPickerList().size();
}

int AIActionMapWidget::projectsActionPickerSelectionChanged(int index)
{
    // Positions beyond the list as it is now are not offered.
    if (index < 0 || index >= projectsActionPickerListSize())
        return 0;
    switch (index) {
    case 0: addProject(0, false); break;
    case 1: addProject(0, true); break;
    case 2: addProjectFromTemplate(); break;
    case 3: addContext(false); break;
    case 4: exportSelectedProject(); break;
    case 5: deleteSelectedItemFromLibrary(); break;
    default: break;
    }
    return 0;
}

QStringList AIActionMapWidget::contextsActionPickerList() const
{
    QStringList labels{tr("Add Project"), tr("Add Project from Template..."), tr("Add Subcontext")};
    const QString selected = selectedLibraryUID();
    if (isUserUID(selected) && _contextModel && _contextModel->indexForUID(selected).isValid())
        labels << tr("Delete Context");
    return labels;
}

int AIActionMapWidget::contextsActionPickerListSize() const
{
    return contextsActionPickerList().size();
}

int AIActionMapWidget::contextsActionPickerSelectionChanged(int index)
{
    if (index < 0 || index >= contextsActionPickerListSize())
        return 0;
    switch (index) {
    case 0: addProject(0, false); break;
    case 1: addProjectFromTemplate(); break;
    case 2: addContext(true); break;
    case 3: deleteSelectedItemFromLibrary(); break;
    default: break;
    }
    return 0;
}
