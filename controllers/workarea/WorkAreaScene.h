#pragma once
// The work area's scene as a whole: its set-up over the window's QML (the
// node components, the nodes' context, the library models published to
// QML), the model it shows and the reloads the model's changes ask for,
// the scene's reset before a rebuild, and the container's size against the
// scroll view. The work area owns one; the members of the same names
// forward to it (WorkAreaSceneForwarders.cpp).

#include <QHash>
#include <QPointer>
#include <QModelIndex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

class AIActionMapWidget;
class ActionModel;
class QQmlApplicationEngine;
class QQmlComponent;
class QQmlContext;
class QQuickItem;
class QTimer;

class WorkAreaScene : public QObject
{
    Q_OBJECT
public:
    explicit WorkAreaScene(AIActionMapWidget *map);
    ~WorkAreaScene() override;

    // ---- set-up ----
    void initSceneView(QQmlApplicationEngine *engine, QQuickItem *rootItem);
    void initRibbonUIFromSettings();
    // The component of the task nodes for the current view style.
    QQmlComponent *nodeComponent() const;
    // A component by its key ("pill", "lane", "frame", "connection", ...),
    // loaded on first use.
    QQmlComponent *component(const QString &key) const;
    // The context the nodes are made in (null before the set-up).
    QQmlContext *nodeContext() const { return _nodeContext; }

    // ---- the model shown ----
    void setModel(ActionModel *model, bool restore);
    void changeDB(QSqlDatabase db);

    // ---- reloads ----
    // Asks for one rebuild after msec (several asks in a row give one).
    void scheduleReload(int msec);
    bool rebuildInProgress() const { return _rebuildInProgress; }
    // Whether the rows changed and the scene's rebuild has not yet followed
    // (it is scheduled, or running): until then rows without a node get none.
    bool rebuildPending() const;
    bool reloadFromModel(ActionModel *model, bool restore);
    void reload(bool restore);
    void reloadAndFocusDocument();
    void viewStyleChanged();
    void disableAutoReload() { _autoReload = false; }
    void enableAutoReload() { _autoReload = true; }
    // Whether model changes rebuild or refresh the scene; a batch of writes
    // turns it off and gives back what it found.
    bool autoReload() const { return _autoReload; }
    void setAutoReload(bool on) { _autoReload = on; }
    // A board's or list's build marks the rebuild running and ends it; a
    // reload asked for meanwhile waits for its end.
    void setRebuildInProgress(bool on) { _rebuildInProgress = on; }
    bool reloadPendingAfterRebuild() const { return _reloadPendingAfterRebuild; }
    void setReloadPendingAfterRebuild(bool pending) { _reloadPendingAfterRebuild = pending; }
    // Until the window's start-up ends, the scene neither rebuilds nor sizes.
    bool startupPrepIsRunning() const { return _startupPrepIsRunning; }
    void setStartupPrepIsRunning(bool on) { _startupPrepIsRunning = on; }
    // Another view style was chosen: the view behind a search is forgotten.
    void forgetStyleBehindSearch() { _styleBehindSearch = -1; }

    // ---- reset ----
    void resetSceneView();
    // Hides a node and frees it once control is back in the event loop.
    static void destroyNode(QQuickItem *node);

    // ---- sizing ----
    void setMapSizeByMax(int maxX, int maxY, bool forceXAdjust, bool forceYAdjust);
    void adjustNodemapToWidth(int width);
    void adjustNodemapByImplicitHeight();
    QString rootNodeUID() const;
    int leftMapInset() const;
    int topMapInset() const;
    int topBarBottom() const;
    void unlockScrollInList();
    void setupFlickableForKanbanBoard();
    void setupFlickableForMatrix();
    void repaint();
    // The scene's extents: the furthest right and bottom a layout reached,
    // and the tallest panel row of the board views.
    int maxX() const { return _maxX; }
    void setMaxX(int x) { _maxX = x; }
    int maxY() const { return _maxY; }
    void setMaxY(int y) { _maxY = y; }
    int panelLineHeight() const { return _panelLineHeight; }
    void setPanelLineHeight(int height) { _panelLineHeight = height; }
    // The work area's fixed QML parts, found by name at the set-up (null
    // before it).
    QQuickItem *mapContainer() const { return _mapContainer; }
    QQuickItem *scrollViewItem() const { return _mapScrollView; }
    QQuickItem *backgroundItem() const { return _mapBackground; }
    QQuickItem *topBarItem() const { return _mapTopBar; }
    QQuickItem *ribbonBarItem() const { return _mapRibbonBar; }

public slots:
    void modelDataChanged(QModelIndex topLeft, QModelIndex bottomRight);
    // A task's dates or repeat rule changed in the shown model: the lists
    // of the current task are counted again (itemCountInListChanged).
    void currentListNeedsRecount();
    void mapSizeChanged(int width, int height);
    void scrollBarMoved();
    // Frees every node at once when the work area's QML goes.
    void releaseSceneNodes();

private:
    bool _startupPrepIsRunning = true;
    // A rebuild (list, diagram or board) is making nodes; a reload asked
    // for meanwhile runs once after it.
    bool _rebuildInProgress = false;
    bool _reloadPendingAfterRebuild = false;
    // Model changes rebuild or refresh the scene (off during batch writes).
    bool _autoReload = true;
    // The view (dashboard or matrix) a search's hits are listed in place
    // of; -1 when none. Any other choice of view style
    // forgets it (WorkAreaLook::setMapStyle).
    int _styleBehindSearch = -1;
    QString _listBehindSearch;

    void connectModelSignals(ActionModel *model);

    AIActionMapWidget *const _w;
    // Deferred reloads share one restartable timer.
    QTimer *_reloadTimer = nullptr;
    mutable QHash<QString, QQmlComponent *> _components;
    QQmlContext *_nodeContext = nullptr;
    int _maxX = 0;
    int _maxY = 0;
    int _panelLineHeight = 0;
    QPointer<QQuickItem> _mapContainer;    // "mapContainer"
    QPointer<QQuickItem> _mapScrollView;   // "mapScrollView"
    QPointer<QQuickItem> _mapBackground;   // "mapBackground"
    QPointer<QQuickItem> _mapTopBar;       // "mapExtTopBar"
    QPointer<QQuickItem> _mapRibbonBar;    // "mapExtRibbonBar"
};
