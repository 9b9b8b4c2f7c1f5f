// The library side of the work area controller: which tab and entry the
// library panel shows, the entry counters and the reloads of the three
// library models.
#include "controllers/AIActionMapWidget.h"

#include "core/XADebug.h"
#include "models/ProjectListModel.h"

#include <QQuickItem>
#include <QSqlDatabase>

// Links the controller to the library panel and its three models. The selected tab and entry live
// in the QML item menu_content_, which the getters look up afresh on each call, so no copy can go
// stale here. Counter updates and reloads go straight to the models, and a model that does not
// exist is passed over.
void AIActionMapWidget::selectLibraryTab(int tab)
{
    xaDebug() << "void AIActionMapWidget::selectLibraryTab(int tab)" << tab;
    const QString name = tab == 1 ? QStringLiteral("PROJECT") : tab == 2 ? QStringLiteral("CONTEXT") : QStringLiteral("FOCUS");
    if (QQuickItem *panel = findItem(QStringLiteral("menu_content_")))
        QMetaObject::invokeMethod(panel, "changeTabBarSelection", Q_ARG(QVariant, name));
}

// A missing panel gives 0, the same as the focus tab, so this value alone does not tell the two
// apart.
int AIActionMapWidget::selectedLibraryTab() const
{
    QQuickItem *panel = findItem(QStringLiteral("menu_content_"));
    return panel ? panel->property("selectedTab").toInt() : 0;
}

QString AIActionMapWidget::selectedLibraryUID() const
{
    QQuickItem *panel = findItem(QStringLiteral("menu_content_"));
    return panel ? panel->property("selectedUID").toString() : QString();
}

QString AIActionMapWidget::selectedLibraryTypeIdentifier() const
{
    // Checked separately because selectedLibraryTab() would answer 0 without a panel, which would
    // come out as P.
    if (!findItem(QStringLiteral("menu_content_")))
        return QString();
    return selectedLibraryTab() == 2 ? QStringLiteral("C") : QStringLiteral("P");
}

void AIActionMapWidget::updateProjectCounterForUID(QString uid)
{
    xaDebug() << "void AIActionMapWidget::updateProjectCounterForUID(QString uid)" << uid;
    if (uid.isEmpty())
        return;
    // An entry can be listed in either model, so the uid is looked up in both.
    for (ProjectListModel *library : {_projectModel.data(), _focusModel.data()}) {
        if (library)
            library->updateCountForIndex(library->indexForUID(uid));
    }
}

void AIActionMapWidget::updateContextCounterForUID(QString uid)
{
    xaDebug() << "void AIActionMapWidget::updateContextCounterForUID(QString uid)" << uid;
    if (!uid.isEmpty() && _contextModel)
        _contextModel->updateCountForIndex(_contextModel->indexForUID(uid));
}

void AIActionMapWidget::updateInboxCounter()
{
    // The inbox is counted like a project under a fixed uid.
    updateProjectCounterForUID(QStringLiteral("GLOBAL INBOX"));
}

void AIActionMapWidget::reloadProject(QString uid)
{
    xaDebug() << "void AIActionMapWidget::reloadProject(QString uid)" << uid;
    if (_projectModel) {
        if (uid.isEmpty())
            _projectModel->reloadProjects();
        else
            _projectModel->reloadProjectFromDatabaseForUID(uid);
    }
    // The focus list is reloaded whole even when just one project was named.
    if (_focusModel)
        _focusModel->reloadFocuses();
}

void AIActionMapWidget::reloadContext(QString uid)
{
    xaDebug() << "void AIActionMapWidget::reloadContext(QString uid)" << uid;
    if (!_contextModel)
        return;
    // An empty uid stands for all contexts, as it does for projects in reloadProject().
    if (uid.isEmpty())
        _contextModel->reloadContexts();
    else
        _contextModel->reloadContextFromDatabaseForUID(uid);
}

void AIActionMapWidget::reloadLibrary()
{
    xaDebug() << "void AIActionMapWidget::reloadLibrary()";
    if (_focusModel)
        _focusModel->reloadFocuses();
    if (_projectModel)
        _projectModel->reloadProjects();
    if (_contextModel)
        _contextModel->reloadContexts();
}
