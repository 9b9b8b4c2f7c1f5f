#pragma once
// The task map's rebuild and tree layouts: the walk of the model that gives
// every row its slot and place (list, mind map, work breakdown), the
// connectors of the diagrams, and the node property writes the rebuild makes.
// The work area owns one and forwards reloadTaskmap and parseTree to it.

#include <QHash>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>
#include <unordered_map>
#include <utility>
#include <vector>

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaListWalk.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include <QLine>
#include <memory>

class ActionModel;
class QQuickItem;
class QQuickWindow;
class QQmlContext;
class QTimer;
class XAGraphicsLineItem;

class WorkAreaLayout
{
public:
    explicit WorkAreaLayout(AIActionMapWidget *map);

    // A task moved elsewhere in the view: the next rebuild brings it into view.
    QString revealAfterRebuildUID() const { return _revealAfterRebuildUID; }
    void setRevealAfterRebuildUID(const QString &uid) { _revealAfterRebuildUID = uid; }
    ~WorkAreaLayout();

    using XA_MapStyles = AIActionMapWidget::XA_MapStyles;
    using NodeSlot = WorkAreaNodeSlots::NodeSlot;
    using ScopeRows = WorkAreaScopeRows;
    using ConnectorSlot = WorkAreaNodeSlots::ConnectorSlot;

    // The connector's segments in scene coordinates, from the layout (made
    // or not).
    QVector<QLine> connectorSegmentsAt(int position) const;
    void parseTree(QModelIndex parent, QQuickItem *parentNode, int level, QPoint dockingPoint,
                   QString panelUID, int loadflag);
    // Lays out the rows of a board's lane or panel model in its content item.
    void parseBoardRows(ActionModel *model, QQuickItem *content, const QString &panelUID, int loadflag);
    bool reloadTaskmap(bool restore, QString selectUIDAfterReload = QString(), bool autoEdit = false);
    QQuickItem *createNode(const QModelIndex &index, int level, QQuickItem *parentNode);
    // reveal: the task asked for (a new or moved one) comes into view.
    void restoreAfterRebuild(bool restore, const QString &selectUID, bool autoEdit, bool reveal);
    void layoutListRows(const QModelIndex &parent, int parentX, int level);
    // The look a list's rows are laid out with now, and as the rebuild for
    // a new model will have it (what a walk on a worker is given).
    WorkAreaListWalk::Look listLook() const;
    WorkAreaListWalk::Look listLookForNewModel() const;
    // A walk of a new model's rows done ahead on the worker that read it:
    // the next rebuild of that model takes its slots when its look is the
    // same (else it walks the rows itself).
    void offerPreparedWalk(std::shared_ptr<WorkAreaListWalk::Prepared> prepared);
    // The walks taken over so far (for tests).
    int preparedWalksTaken() const { return _preparedWalksTaken; }
    int estimatedRowHeight(const QModelIndex &index, const QString &type) const;
    // A diagram row's band: the nominal row, or the whole card where its
    // note preview makes it taller (every preview line counted, since a
    // diagram's rows below do not move when the card is made).
    int diagramBandHeight(const QString &type, int estimated) const;
    // The top of a diagram card of height h in the band starting at rowTop:
    // centred on the nominal row, a taller card from the band's top.
    int diagramCardTop(int rowTop, int h) const;
    QQuickItem *createNodeItem(const QModelIndex &index, int level, QQuickItem *parentNode);
    XAGraphicsLineItem *makeConnectorAt(int position);
    void layoutDiagramRows(const QModelIndex &parent, int parentPosition, int level, QPoint dock);
    // signature: a string literal (kept by the table).
    bool nodeHasFunction(QQuickItem *node, const char *signature);
    void writeNodeProperty(QQuickItem *node, const char *name, const QVariant &value);

    // The container's width the list rows are laid out to (0: not known).
    int containerWidth() const { return _containerWidth; }
    void setContainerWidth(int width) { _containerWidth = width; }
    // A made note preview's height beyond the row.
    void setPreviewExtraHeight(int height) { _previewExtraHeight = height; }
    // The node components were made anew: their property indexes and
    // functions are read again.
    void forgetNodeMetaTables()
    {
        _nodePropertyIndexes.clear();
        _nodeFunctions.clear();
        _cachedNodeMeta = nullptr;
        _nodePropertyIndex = nullptr;
    }

private:
    bool takePreparedWalk();
    std::shared_ptr<WorkAreaListWalk::Prepared> _preparedWalk;
    int _preparedWalksTaken = 0;
    int _currentColumnX = 0;
    // The walk's cursor: the top of the next row.
    int _currentY = 0;
    int _firstRowY = 0;
    int _containerWidth = 0;
    // A made note preview's height beyond the row (-1: none measured yet).
    int _previewExtraHeight = -1;
    // A note preview line's height at the pixel size it was read for.
    mutable int _previewLineHeight = 0;
    mutable int _previewLinePixelSize = -1;
    ScopeRows *_scopeRows = nullptr;   // set while a list's layout walk gathers them
    // The model of the lane or panel whose rows parseBoardRows lays out.
    QPointer<ActionModel> _rowsModel;
    // Property indexes of the node components by meta-object table: each
    // QML object carries its own meta-object, objects of one type share its
    // tables (writeNodeProperty; emptied when the components are made).
    std::unordered_map<const void *, QHash<QByteArray, int>> _nodePropertyIndexes;
    // Which functions the node components declare, by meta-object table
    // (nodeHasFunction; emptied with the property indexes).
    std::unordered_map<const void *, std::vector<std::pair<const char *, bool>>> _nodeFunctions;
    const void *_cachedNodeMeta = nullptr;
    QHash<QByteArray, int> *_nodePropertyIndex = nullptr;

    AIActionMapWidget *const _w;
    QString _revealAfterRebuildUID;
};
