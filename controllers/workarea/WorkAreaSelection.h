// The work area's selection: which task rows are selected (the view's
// QItemSelectionModel, a dashboard or matrix panel's own, or the remembered
// card on the kanban board), the display pass that shows it on the nodes and
// tells the task panel, the node lookups by uid and index it rests on, and
// the in-place title edit's state. The work area owns one and forwards its
// selection functions to it.
#pragma once

#include <QHash>
#include <QModelIndex>
#include <QString>
#include <QStringList>

class AIActionMapWidget;
class QItemSelectionModel;
class QQuickItem;

class WorkAreaSelection
{
public:
    explicit WorkAreaSelection(AIActionMapWidget *map);

    // The task panel shows for the next single selection.
    bool inspectorAutoShowRequest() const { return _inspectorAutoShowRequest; }
    void setInspectorAutoShowRequest(bool on) { _inspectorAutoShowRequest = on; }

    // --- Node lookups (node-list positions by uid, rebuilt when the node
    // list was replaced) ---
    int nodePositionForUID(const QString &uid, const QString &panelUID, int loadflag, bool panelKey) const;
    void invalidateNodeLookup() const { _nodeLookup.size = -1; }
    int nodePosition(QQuickItem *node) const;
    QQuickItem *nodeForUID(QString uid) const;
    QQuickItem *nodeForIndex(QModelIndex index, QString panelUID, int loadflag) const;
    QList<QQuickItem *> panelItems() const;
    QQuickItem *panelFor(const QString &panelUID, int loadflag) const;
    QModelIndex indexForNode(QQuickItem *node) const;
    // A node made after the display pass shows its row's state at once.
    void applySelectionLook(QQuickItem *node);

    // --- The current row and the selected rows ---
    // The current panel's own selection in the dashboard and matrix views,
    // else the view's.
    QItemSelectionModel *selectionModelForCurrentPanel() const;
    static QModelIndexList selectedRowsOf(const QItemSelectionModel *sm, int column = 0);
    QModelIndex currentIndex() const;
    QQuickItem *currentItem() const;
    QString currentUID() const;
    QStringList selectedUIDs() const;
    int selectionCount() const;

    // --- Selection changes ---
    void selectionWillChange();
    void changeSelectionByIndex(QString type, QModelIndex index, unsigned int modifiers, QString panelUID,
                                QQuickItem *panelItem);
    void selectIndex(QModelIndex index);
    void selectItem(QQuickItem *node);
    void selectItemByUID(QString uid, bool allowPanelChange);
    void selectAll();
    void deselectAll(QString ignoreUID);
    void clearSelection();
    // Takes the task rows that have no node (below a collapsed task) out of
    // the list's or diagram's selection; true when any went.
    bool deselectRowsWithoutNodes();

    // --- The display pass: one deferred pass per request, never nested ---
    void syncDisplayWithSelectionModel();
    void displayPass();

    // --- The task panel beside the work area ---
    void setTaskInspectorSelectionCount(int count, bool readOnly);
    bool isTaskInspectorVisible() const;
    void showTaskInspector();
    void hideTaskInspector();
    void toggleTaskInspector();
    void setFocus(Qt::FocusReason reason);

    // --- The in-place title edit ---
    bool isEditing() const;
    void endEdit(bool success);
    // Removes a task added and left without a title (its counters follow).
    void discardUntitledTask(const QString &uid);

    // The anchor of shift and toggle clicks (the last row clicked).
    const QString &lastSelectedUID() const { return _lastSelectedUID; }
    void setLastSelectedUID(const QString &uid) { _lastSelectedUID = uid; }
    // The kanban board's selection: its card's row, task and lane.
    const QPersistentModelIndex &kanbanLastSelectionIndex() const { return _kanbanLastSelectionIndex; }
    void setKanbanLastSelectionIndex(const QModelIndex &index) { _kanbanLastSelectionIndex = index; }
    const QString &kanbanLastSelectionUID() const { return _kanbanLastSelectionUID; }
    void setKanbanLastSelectionUID(const QString &uid) { _kanbanLastSelectionUID = uid; }
    const QString &kanbanLastSelectionLaneUID() const { return _kanbanLastSelectionLaneUID; }
    void setKanbanLastSelectionLaneUID(const QString &uid) { _kanbanLastSelectionLaneUID = uid; }
    // The task added for its title to be typed.
    void setUntitledNewTaskUID(const QString &uid) { _untitledNewTaskUID = uid; }

private:
    // The anchor of shift and toggle clicks (the last row clicked).
    QString _lastSelectedUID;
    // The kanban board's selection: its card's row, task and lane.
    // (persistent: a rebuilt board deletes the lane models it points into)
    QPersistentModelIndex _kanbanLastSelectionIndex;
    QString _kanbanLastSelectionUID;
    QString _kanbanLastSelectionLaneUID;
    // The task added for its title to be typed (AIActionMapWidget::markUntitledNewTask).
    QString _untitledNewTaskUID;

    // The slots' positions by the hash of their row's uid; a lookup compares
    // the uids of the few positions found (no text kept: lists hold up to
    // 100,000 rows).
    struct NodeLookup {
        QMultiHash<uint, int> byUID;
        int size = -1;
        int generation = -1;
    };
    const NodeLookup &nodeLookup() const;
    QList<QQuickItem *> laneCards(QQuickItem *lane) const;
    // The row of a scene position in the shown model, read without making
    // its node.
    QModelIndex rowIndexAt(int position) const;

    AIActionMapWidget *const _map;
    bool _inspectorAutoShowRequest = false;
    mutable NodeLookup _nodeLookup;
    bool _syncInProgress = false;
    bool _syncAgainRequested = false;
    int _displayedMulti = -1;   // the multi state the nodes last showed; -1 unknown
};
