// The board views of the work area (kanban board, dashboard, statistics
// tiles, urgency/importance matrix) as their QML sees them: published as
// the context property "Boards". It holds what the dashboard's settings
// panel shows, the board's lanes with their card counts, and the requests
// the work area's QML answers (a panel's options, hiding the filter bar).
// The dashboard and the matrix are built by its DashboardController, the
// board's lanes and their commands are its KanbanController's. What their
// builds share is here: one build at a time (a build asked for meanwhile
// runs once after it), a frame item made from its component while the
// event loop runs, and the board's scroll position.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>

class AIActionMapWidget;
class BoardFrame;
class DashboardController;
class KanbanController;
class QQmlContext;
class QQuickItem;

class BoardController : public QObject
{
    Q_OBJECT
    // The dashboard's settings panel: the tiles switched on (the stored
    // list, or the default before one was stored) and the rows a list
    // tile shows.
    Q_PROPERTY(QStringList dashboardTiles READ dashboardTiles NOTIFY settingsPanelChanged)
    Q_PROPERTY(int previewItems READ previewItems NOTIFY settingsPanelChanged)
    // The kanban board's lanes in board order (the backlog first, "Add
    // List" last), each a BoardFrame: uid, label, rowCount (its cards),
    // colorId, canMoveLeft, canMoveRight.
    Q_PROPERTY(QList<QObject *> lanes READ lanes NOTIFY lanesChanged)
    Q_PROPERTY(QStringList laneUIDs READ laneUIDs NOTIFY lanesChanged)

public:
    explicit BoardController(AIActionMapWidget *workArea);
    ~BoardController() override;

    DashboardController *dashboard() const { return _dashboard; }
    KanbanController *kanban() const { return _kanban; }

    QStringList dashboardTiles() const { return _settingsTiles; }
    int previewItems() const { return _previewItems; }
    void setSettingsPanel(const QStringList &tiles, int previewItems);

    QList<QObject *> lanes() const;
    QStringList laneUIDs() const;
    // The cards of a lane on the board (made or not); -1 for a lane not on it.
    Q_INVOKABLE int laneCardCount(const QString &laneUID) const;
    // Moves a task to a lane (the backlog by its uid or by an empty uid),
    // as the task panel's lane picker does; true when the task is in that
    // lane afterwards. The board is built again with it.
    Q_INVOKABLE bool moveCard(const QString &taskUID, const QString &toLaneUID);

    // Reads the lanes of the board on screen (after each build).
    void refreshLanes();

    // Whether a board build may start now; while the work area's rebuild
    // runs, `again` runs once after it instead (false).
    bool beginBuild(std::function<void()> again);
    // Ends a build: runs the build asked for meanwhile, or the work area's
    // delayed rebuild.
    void endBuild();
    // A frame item made from the scene's component of that key, in the
    // work area's container (null on an error, logged with errorPrefix).
    QQuickItem *incubateItem(const QString &componentKey, QQmlContext *context, const QString &errorPrefix,
                             const QString &uid);
    // The board's scroll view answering one of its functions ("mapX", "mapY").
    QVariant scrollValue(const char *function) const;

signals:
    void settingsPanelChanged();
    void lanesChanged();
    // The work area's QML opens a dashboard panel's options at a point.
    void panelOptionsRequested(const QString &uid, int x, int y);
    // The work area's QML opens a lane's options at a point.
    void laneOptionsRequested(const QString &uid, int x, int y);
    // The work area's QML hides its date and duration filter bar.
    void filterBarHideRequested();

private:
    AIActionMapWidget *w;
    DashboardController *_dashboard;
    KanbanController *_kanban;
    QStringList _settingsTiles;
    int _previewItems = 6;
    QList<QPointer<BoardFrame>> _lanes;
    // The build asked for while another ran (beginBuild).
    std::function<void()> _pendingBuild;
};
