#pragma once
// The rows of the work area's scene: one slot per shown row in scene order
// (what the row is, where the layout put it), the nodes made for them near
// the viewport (the band), the pool of parked task nodes and the diagrams'
// connector slots. The work area owns one and forwards its node accessors
// (nodeAt, madeNodeAt, nodeUIDAt, ...) to it.

#include <QAtomicInt>
#include <QHash>
#include <QModelIndex>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <limits>

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/ActionItemValues.h"
#include "core/TaskColumn.h"

class QQuickItem;
class QQuickWindow;
class QQmlContext;
class QTimer;
class XAGraphicsLineItem;

class WorkAreaNodeSlots
{
public:
    explicit WorkAreaNodeSlots(AIActionMapWidget *map);

    // Whether a node is being made (its QML's first writes are no edits).
    bool creatingNode() const { return _creatingNode; }
    void setCreatingNode(bool on) { _creatingNode = on; }
    ~WorkAreaNodeSlots();

    using XA_MapStyles = AIActionMapWidget::XA_MapStyles;
    // One slot per row of the scene (AIActionMapWidget::nodeCount()).
    // Lists hold up to 100,000 of them: the row's uid and project are not
    // copied but read from the row's values, whose block the slot shares
    // with the model's row (it stays readable when the row is edited or
    // the model goes).
    struct NodeSlot {
        QPointer<QQuickItem> node;
        QModelIndex index;          // invalid for the list's root
        QString type;
        QString panelUID;
        QRect box;                  // the layout's place of the row
        int loadflag = 0;
        int level = 0;
        int rowTop = 0;             // diagrams: the top of the row's band
        bool made = false;          // the node was made (it may be gone since)
        bool hasChildren = false;   // the walk saw subtasks (and drew them unless collapsed)
        bool collapsed = false;
        bool pinned = false;        // made because another part asked: kept until the next rebuild

        QString uid() const { return idText(col(TaskColumn::UID)); }
        QString projectUID() const { return idText(col(TaskColumn::Project)); }
        // Whether the row's uid is uid (no text made).
        bool hasUID(const QString &uid) const
        {
            const ActionItemValues::Text t = ids.text(col(TaskColumn::UID));
            return t.isText() ? t == uid : this->uid() == uid;
        }
        // The uid and project of a task row's values (shared, not copied).
        void setIds(const ActionItemValues &row) { ids = row; }
        void setIds(const QString &uid, const QString &projectUID)
        {
            ActionItemValues::Builder b;
            for (int c = 0; c < col(TaskColumn::UID); ++c)
                b.appendInvalid();
            b.appendText(uid);
            b.appendText(projectUID);
            ids = b.take();
        }

    private:
        QString idText(int c) const
        {
            const ActionItemValues::Text t = ids.text(c);
            return t.isText() ? t.toString() : ids.at(c).toString();
        }
        ActionItemValues ids;
    };

    // The list's rows stand in slot order: a pass of the band visits the
    // rows near the view (and the ones of the pass before), not every row.
    // Made nodes kept beyond that (in use) are remembered to be visited.
    struct BandWalk {
        int generation = -1;
        int slotCount = -1;
        int from = 0;
        int to = 0;
        QVector<int> kept;
    };
    struct ConnectorSlot {
        QPointer<XAGraphicsLineItem> line;
        QPoint pos;             // the docking point
        QSize size;             // to the row's end point (may be negative)
        int style = 0;
        int from = -1;          // the slot the line leaves (its docking point follows that node)
        // Lines of siblings leave one docking point and overlap: from this
        // y (steps down, corners) or x (the work breakdown's root lines) on,
        // the line draws what no sibling nearer the dock draws (none: all).
        int ownFrom = std::numeric_limits<int>::min();
        QRect bounds() const { return QRect(pos, size).normalized(); }
        QRect reach() const;
    };
    struct BandEntry { QPointer<QQuickItem> item; int top; int bottom; };
    QQuickItem *nodeAt(int position) const;        // made now when missing
    QQuickItem *madeNodeAt(int position) const;    // nullptr when not made
    QString nodeUIDAt(int position) const;
    QString nodeProjectUIDAt(int position) const;
    QString nodeTypeAt(int position) const;        // "" for task rows
    QModelIndex nodeIndexAt(int position) const;   // invalid for the root
    QString nodePanelUIDAt(int position) const;
    int nodeLoadflagAt(int position) const;
    QRect nodeBoxAt(int position) const;           // the node's, or the layout's
    // The row's index in the model it belongs to (as indexForNode).
    QModelIndex indexForNodeAt(int position) const;
    // The nodes made so far, in scene order.
    QList<QQuickItem *> madeNodes() const;
    // Makes every row's node (image export of the whole map).
    void makeAllNodes();
    // Every row's node, made first where missing.
    QList<QQuickItem *> nodes() const;
    XAGraphicsLineItem *madeConnectorAt(int position) const;
    void updateViewportBand();
    void rebuildViewportBand();
    void applyViewportBand(qreal top, qreal bottom);
    void appendNodeSlot(QQuickItem *node, const QModelIndex &index, int level, const QString &panelUID, int loadflag);
    void removeNodeSlotAt(int position);
    // Drops the slots of `node` and of nodes made and gone since.
    void removeNodeSlotsOf(QQuickItem *node);
    void clearNodeSlots();
    void parkNode(QQuickItem *node);
    void clearNodePool();
    // A parked node showing the row at index (into: the panel item that
    // holds the row; the container when null), or null when none serves:
    // during a list's rebuild the nodes it parked in the container first;
    // else the node that showed this row in this look, then a node of this
    // look, then the last parked (its look written anew where it may be).
    QQuickItem *reuseParkedNode(const QModelIndex &index, int level, QQuickItem *into = nullptr);
    QQuickItem *parkedNodesHolder();
    // Moves the waiting nodes still in the container to the holder.
    void moveParkedNodesToHolder();
    // What a task row's node takes from the scene when made, kept on the
    // node as a property: before the '|' what a made node cannot change
    // (its component, the edit and drop modes it was made without), after
    // it the look written into it (view style, node look, zoom, preview
    // lines, list kind, width). A parked node shows a row of another scene
    // when both are the same, or, for the rows of lists, dashboard and
    // matrix panels (one component), when the first part is: its look is
    // written anew then (writeNodeLook).
    QString nodeLookKey(const QModelIndex &index) const;
    // Writes the scene's look into a task row's node, as making it does.
    void writeNodeLook(QQuickItem *node, const QModelIndex &index);
    // Whether rows of this view style are nodes of the list's component,
    // which list, dashboard and matrix share (their nodes go between them).
    static bool sharesListRowNodes(XA_MapStyles style)
    {
        return style == AIActionMapWidget::XA_MapStyle_Tree || style == AIActionMapWidget::XA_MapStyle_Dashboard
               || style == AIActionMapWidget::XA_MapStyle_Eisenhower;
    }
    QString rootLookKey() const;
    QQuickItem *takeKeptRootNode(const QString &look);
    // Moves the rows from `position` on by dy (their nodes where made).
    void moveNodeSlotsBy(int position, int dy);
    QQuickItem *makeNodeAt(int position);
    // Makes the nodes of these rows, reading their extra values together.
    void makeNodesAt(const QVector<int> &positions);
    bool nodeInUse(QQuickItem *node, const QString &currentUID) const;
    bool isInView(const QRect &box) const;
    void requestMakeAhead();
    // The first list row (in slot order) whose box reaches down to y.
    int firstListRowReaching(qreal y) const;
    void clearConnectorSlots();

    // Lists make their nodes on demand; other styles make every node in the walk.
    bool makesNodesOnDemand() const
    {
        const XA_MapStyles style = _w->mapStyle();
        return style == AIActionMapWidget::XA_MapStyle_Tree || style == AIActionMapWidget::XA_MapStyle_LRDiagram
               || style == AIActionMapWidget::XA_MapStyle_WBS;
    }
    // Task-row nodes kept parked at most.
    static constexpr int kNodePoolSize = 120;
    // The look a list's root node was made for (a property of the node).
    static constexpr const char *kRootLookProperty = "_rootLookKey";
    // How a look key made for the rows of lists and panels begins.
    static constexpr const char *kListRowsFamily = "rows;";

    // The scene's rows in slot order and the diagrams' connector lines:
    // the layouts, the selection and the boards walk and edit them.
    QVector<NodeSlot> &nodeSlots() { return _nodeSlots; }
    const QVector<NodeSlot> &nodeSlots() const { return _nodeSlots; }
    QVector<ConnectorSlot> &connectorSlots() { return _connectorSlots; }
    const QVector<ConnectorSlot> &connectorSlots() const { return _connectorSlots; }
    // Bumped whenever slots are replaced or removed (lookups rebuild).
    int nodeSlotsGeneration() const { return _nodeSlotsGeneration; }
    void bumpNodeSlotsGeneration() { ++_nodeSlotsGeneration; }
    // Task-row nodes taken off far rows, to show other rows.
    const QVector<QPointer<QQuickItem>> &nodePool() const { return _nodePool; }
    void setNodePool(const QVector<QPointer<QQuickItem>> &pool) { _nodePool = pool; }
    // Whether the model's rows changed after the walk (see _nodeSlotsStale).
    bool nodeSlotsStale() const { return _nodeSlotsStale; }
    void markNodeSlotsStale() { _nodeSlotsStale = true; }
    // The width of the dashboard list tile's rows being made (0: not known).
    void setPanelRowWidth(int width) { _panelRowWidth = width; }
    // A rebuild giving back the scroll position holds the band's nodes.
    void setHoldViewportBand(bool hold) { _holdViewportBand = hold; }
    void clearBand() { _band.clear(); }
    // A new scene begins (nodes parked before it belong to older scenes).
    void bumpSceneGeneration() { ++_sceneGeneration; }
    // A list's rebuild parks its nodes in the container (see _parkInContainer).
    bool parksInContainer() const { return _parkInContainer; }
    void setParkInContainer(bool on) { _parkInContainer = on; }
    void setParkedInContainerFrom(int position) { _parkedInContainerFrom = position; }
    void setKeptRootNode(QQuickItem *node) { _keptRootNode = node; }

    // The key of a parked node by the look and uid of the row it showed.
    static QString parkedRowKey(const QString &look, const QString &uid)
    {
        return look + QLatin1Char('\n') + uid;
    }
    static constexpr const char *kParkedRowProperty = "_parkedRowKey";
    // Takes the pool's node at position (keeping the container's range).
    QQuickItem *takePooledNodeAt(int position);
    // The property of a task row's node that holds its nodeLookKey.
    static constexpr const char *kNodeLookProperty = "_nodeLookKey";
    // The view's size assumed before the scroll view is laid out.
    static constexpr int kUnlaidViewHeight = 1000;
    // Rows this far beyond the view are shown already.
    static constexpr int kShownMargin = 48;

private:
    // The tests forget parked rows and read whether the band fill waits.
    friend class AIActionMapWidgetTestAccess;
    QVector<NodeSlot> _nodeSlots;
    // Bumped whenever slots are replaced or removed (lookups rebuild).
    int _nodeSlotsGeneration = 0;
    // Task-row nodes taken off far rows, to show other rows.
    QVector<QPointer<QQuickItem>> _nodePool;
    // Parked nodes by the look and uid of the row they showed last
    // (parkedRowKey): a row shown again in the same look takes its own node
    // back, whose texts and width then stay as they are (each node of a
    // task two panels showed waits under the key). Entries of nodes taken
    // or freed since are skipped (the node's kParkedRowProperty no longer
    // names the entry).
    QMultiHash<QString, QPointer<QQuickItem>> _parkedByRow;
    // The scene a node was parked in (_sceneGeneration then): nodes the
    // scene just left parked for their rows are not taken by a dashboard's
    // rows of another look (reuseParkedNode).
    static constexpr const char *kParkedSceneProperty = "_parkedScene";
    int _sceneGeneration = 0;
    // The width of a dashboard list tile's rows in the grid being built (0:
    // not known yet); rows are made at it, so their texts are laid out once.
    int _panelRowWidth = 0;
    bool _makingBand = false;
    // Set when the model's rows changed after the walk: the slots' indexes
    // may point at rows that are gone, so no node is made from them until
    // the rebuild that follows.
    bool _nodeSlotsStale = false;
    // A hidden item of the window that holds the nodes a rebuild parked
    // (out of the work area's container, still in the window).
    QPointer<QQuickItem> _parkedNodesHolder;
    // Set while a list's rebuild runs: the nodes it parks wait in the
    // container (hidden) until its end, for its rows to take over.
    bool _parkInContainer = false;
    int _parkedInContainerFrom = -1;   // where in the pool the rebuild's own parked nodes start
    // A list's root node (invisible in a list) kept over a rebuild for the
    // next list's root when made for the same look (kRootLookProperty);
    // freed with the pool.
    QPointer<QQuickItem> _keptRootNode;
    // Set while a rebuild gives back the scroll position: no nodes are made
    // for the band yet.
    bool _holdViewportBand = false;
    // The band of the last viewport pass (content coordinates).
    qreal _bandTop = 0;
    qreal _bandBottom = -1;
    qreal _bandLeft = 0;
    qreal _bandRight = -1;
    static constexpr int kBandFillDelayMs = 40;
    // Makes the band's rows outside the view once the view has been still
    // for kBandFillDelayMs.
    QTimer *_bandFillTimer = nullptr;
    bool _fillWholeBand = false;
    // A window shown but not drawn yet draws its rows in view first: the
    // band's other rows wait for its first frame (at most
    // kBandFillFirstFrameWaitMs), since making them would hold that frame.
    static constexpr int kBandFillFirstFrameWaitMs = 1000;
    void watchFirstFrame();
    bool bandFillWaitsForFirstFrame();
    QPointer<QQuickWindow> _bandFillWindow;
    bool _bandFillWindowDrew = false;
    bool _bandFillDue = false;
    QTimer *_bandFillFrameWait = nullptr;
    BandWalk _bandWalk;
    // Rows just beyond the view get their nodes ahead of time, after the
    // window's scene was handed to the renderer (while it draws), so a row
    // scrolled into view usually has its node already.
    static constexpr int kMakeAheadDivisor = 4;     // a quarter of the view beyond each edge
    bool _makeAheadPending = false;
    bool _makingAhead = false;
    QPointer<QQuickWindow> _makeAheadWindow;
    // 1 while the window syncs its frames on a render thread (Qt's threaded
    // loop). A sync in which nothing visible changed then makes the render
    // thread rest for up to a frame's time, and the next real frame waits:
    // rows are laid out as their node is made (not in the window's polish,
    // where a size change asks for one more frame), and nodes made ahead
    // show (clipped) until the next band pass. See makeNodeAt.
    QAtomicInt _syncsOnRenderThread;
    QVector<ConnectorSlot> _connectorSlots;
    QVector<BandEntry> _band;

    AIActionMapWidget *const _w;
    bool _creatingNode = false;
};
