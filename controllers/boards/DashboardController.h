// The dashboard and the urgency/importance matrix of the work area: the
// stored tile list and its order, the panels of the dashboard (list tiles
// and statistics tiles) and the matrix quadrants, their grid, their
// options and which panel is current. Each panel item binds to a
// BoardFrame, each chart to a BoardChart. The work area's functions of the
// same names forward here.
#pragma once

#include "controllers/workarea/AIActionMapWidget.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class ActionModel;
class BoardChart;
class BoardController;
class QQmlContext;
class QQuickItem;
class XADashboardTileReader;
struct ListQuery;

class DashboardController : public QObject
{
    Q_OBJECT

public:
    DashboardController(AIActionMapWidget *workArea, BoardController *boards);

    // Tile list in the settings and its order.
    static QStringList defaultDashboardTiles();
    static QStringList storedOrDefaultTiles();
    void loadDashboardSettings();
    void saveDashboardSettings();
    QStringList dashboardTiles() const { return _dashboardTiles; }
    bool dashboardContainsProject(const QString &uid) const;
    void removeProjectFromDashboard(const QString &uid);
    void moveDashboardProjectUp(const QString &uid);
    void moveDashboardProjectDown(const QString &uid);
    void addProjectToDashboard(const QString &uid, int index);
    void setProjectDashboard(const QString &uid, bool show);
    void loadProjectDashboardMenuFromSettings();
    void setDashboardPreviewItems(int items);

    // The dashboard's panels and grid.
    void setupFlickableForDashboard();
    void reloadDashboard();
    QQuickItem *addDashboardPanel(const QString &paneluid, int top);
    void adjustDashboardPanelSize(int lineHeight);
    int topBarCollapsibleAdjust() const;
    void dashboardShowOptionsForPanel(const QString &uid);
    void showPendingPanelOptions();
    void dashboardShowOptionsForPanelPickerSelectionChanged(const QString &action, const QString &panelUID);

    // The panel items of the dashboard or matrix on screen, in build order,
    // and the statistics tiles' charts (the scene frees them at its reset).
    QList<QPointer<QQuickItem>> &panelFrames() { return _panelFrames; }
    QList<QPointer<QQuickItem>> &charts() { return _charts; }

    // Panel selection (dashboard and matrix).
    void selectPanel(const QString &paneluid, int loadflag);
    QQuickItem *currentPanel() const;
    QString currentPanelUID() const;
    int currentPanelLoadFlag() const;

    // Statistics tiles.
    static AIActionMapWidget::StatisticsPlan statisticsPlan(const QString &uid, const QDateTime &now);

    // The matrix.
    void reloadEisenhowerMatrix();
    QQuickItem *addMatrixPanel(const QString &paneluid, int loadflag, int top);
    static QString labelForModelLoadFlag(int loadflag);
    void adjustMatrixPanelSize(int width, int height);

    // A dashboard panel of the scene being reset waits, hidden and empty,
    // for a tile of the next dashboard (made anew a panel costs several
    // times more); false for any other item (the caller frees it).
    bool parkPanel(QQuickItem *panel);
    // Panels waiting (for tests), and all of them freed.
    int parkedPanelCount() const;
    void dropParkedPanels();
    // Whether the list tiles' rows are being read on a worker, or made on
    // the next turns (a large library's dashboard: the panels of a first
    // dashboard show their rows, and a dashboard on screen is rebuilt, once
    // they are read), or charts are still to be made.
    bool listTilesPending() const;

private:
    // A panel item made in a context of its own that holds its frame object.
    QQuickItem *makePanel(const QString &componentKey, const QString &errorPrefix, const QString &uid, int loadflag,
                          bool incubate);
    void placeNewPanel(QQuickItem *panel);
    void finishTileChange();
    void fillDashboardListPanel(QQuickItem *panel, const QString &paneluid);
    // The list tiles' models, then the values their rows show beyond them
    // for all tiles in one read, then their rows.
    // dropUnread: the models read for tiles not among these are freed (the
    // last or only fill of a build).
    void fillDashboardListPanels(const QList<QPair<QPointer<QQuickItem>, QString>> &tiles, bool dropUnread = true);
    // The query of a list tile's model (n rows).
    static ListQuery listTileQuery(const QString &uid, int n);
    // Reads the list tiles of the stored tile list on a worker; fillPanels:
    // the answer fills the panels waiting for it (_awaitedPanels), else it
    // is kept for the next build (_prefetched), which it then starts.
    void readListTilesOnWorker(bool fillPanels);
    void listTilesRead(quint64 ticket, const QVector<ActionModel *> &models);
    void fillStatisticsPanel(QQuickItem *panel, const QString &paneluid);
    // Asks for a statistics tile's counts (on a worker where it can).
    void askStatisticsCounts(BoardChart *values, const AIActionMapWidget::StatisticsPlan &plan);
    // The chart of a statistics tile, made into its panel.
    void makeChart(QQuickItem *panel, QQmlContext *context, const QString &uid, const QString &label,
                   const QString &shortLabel);
    // A large library's dashboard is built over several turns of the event
    // loop, so that the window draws in between: the charts after the
    // panels, one a turn, and the list tiles' rows, once read, one tile a
    // turn.
    void makeNextPanel();
    void makeNextChart();
    void fillNextAwaitedTile();
    // The QML engine's garbage collection, in a turn of its own before the
    // rows: their objects would otherwise set it off in the turn that makes
    // them (40-60 ms at 100 k tasks, on top of the rows' own work).
    void collectGarbageBeforeRows();
    // Runs step on a later turn, once however often it is asked for before.
    void scheduleStep(void (DashboardController::*step)());
    // A step of a build another build replaced, or asked for after the
    // dashboard was left, does nothing.
    bool stepStale() const;
    // False while a rebuild runs: the step is asked for again on a later turn.
    bool stepMayRunNow(void (DashboardController::*step)());
    int dashboardGridPanelWidth() const;

    AIActionMapWidget *w;
    BoardController *_boards;
    QStringList _dashboardTiles;
    int _panelbaseheight = 48;
    int _panelcolumnpitch = 460;
    QString _optionspaneluid;
    // While the dashboard's panels are made, the list tiles leave their rows
    // for after the statistics tiles have asked for their counts.
    bool _dashboardListRowsLater = false;
    // While a large library's dashboard makes its panels, the statistics
    // tiles leave their charts for the turns after (_pendingCharts).
    bool _chartsLater = false;
    struct PendingChart {
        QPointer<QQuickItem> panel;
        QPointer<QQmlContext> context;
        QString uid, label, shortLabel;
    };
    QList<PendingChart> _pendingCharts;
    // The list tiles whose rows are made on the next turns, and the build
    // they belong to.
    QList<QPair<QPointer<QQuickItem>, QString>> _fillQueue;
    // The tiles whose panels are made on the next turns.
    QStringList _pendingPanels;
    int _stepsBuild = -1;
    // The list tiles of this build have been read (later panels are filled
    // as they are made).
    bool _tilesArrived = false;
    // A chart is being made (its incubation lets other events run).
    bool _makingChart = false;
    QList<void (DashboardController::*)()> _scheduledSteps;
    QList<QPointer<QQuickItem>> _panelFrames;
    QList<QPointer<QQuickItem>> _charts;
    // Dashboard panels waiting for the next dashboard (parkPanel).
    QList<QPointer<QQuickItem>> _parkedPanels;
    // The list tiles read on a worker: the reader, the models read for the
    // next build (tile uid and model, in tile order), the panels of the
    // build that waits for its rows, which build that is and whether the
    // reading under way fills them.
    XADashboardTileReader *_tileReader = nullptr;
    QList<QPair<QString, QPointer<ActionModel>>> _prefetched;
    QList<QPair<QPointer<QQuickItem>, QString>> _awaitedPanels;
    int _builds = 0;
    int _awaitedBuild = -1;
    bool _readFillsPanels = false;
};
