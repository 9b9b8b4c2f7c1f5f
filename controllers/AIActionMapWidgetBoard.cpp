// Kanban board, dashboard and matrix of the work area: the dashboard tile
// list kept in the settings.
#include "controllers/AIActionMapWidget.h"

#include "core/XADebug.h"

#include <QSettings>

// Keeps the uids shown as dashboard tiles in _dashboardTiles and mirrors them in the settings. The
// separate count key marks that a list was saved before, so a list the user has emptied stays
// empty and the defaults are used only when that key is absent. setProjectDashboard reads the
// stored list, changes it and writes it back whole, signalling only a real change.
void AIActionMapWidget::loadDashboardSettings()
{
    _dashboardTiles.clear();
    QSettings settings;
    if (settings.contains(QStringLiteral("projectDashboardTileCount"))) {
        const int count = settings.beginReadArray(QStringLiteral("projectDashboardTiles"));
        for (int i = 0; i < count; ++i) {
            settings.setArrayIndex(i);
            _dashboardTiles << settings.value(QStringLiteral("dashboardTile")).toString();
        }
        settings.endArray();
        return;
    }
    _dashboardTiles = defaultDashboardTiles();
    if (!_dashboardTiles.isEmpty())
        saveDashboardSettings();
}

void AIActionMapWidget::saveDashboardSettings()
{
    QSettings settings;
    // Without this, going from three tiles to one would leave the old second and third entries in
    // the settings.
    settings.remove(QStringLiteral("projectDashboardTiles"));
    settings.beginWriteArray(QStringLiteral("projectDashboardTiles"), _dashboardTiles.size());
    for (int i = 0; i < _dashboardTiles.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("dashboardTile"), _dashboardTiles.at(i));
    }
    settings.endArray();
    settings.setValue(QStringLiteral("projectDashboardTileCount"), _dashboardTiles.size());
}

void AIActionMapWidget::setProjectDashboard(QString uid, bool show)
{
    xaDebug() << "void AIActionMapWidget::setProjectDashboard(QString uid, bool show)" << uid << show;
    if (uid.isEmpty())
        return;
    loadDashboardSettings();
    if (show) {
        if (_dashboardTiles.contains(uid))
            return;
        _dashboardTiles.prepend(uid);
    } else if (!_dashboardTiles.removeAll(uid)) {
        return;
    }
    saveDashboardSettings();
    emit projectDashboardSettingsChanged();
}
