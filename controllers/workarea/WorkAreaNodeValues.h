#pragma once
// The values a node shows: the rebuild's batched read of the rows' extra
// values, a node's values written from its row, note previews, and the
// refresh of single nodes after an edit. The work area owns one and forwards
// loadValuesInNode, reloadNode, reloadTask and reloadRootNode to it.

#include <QHash>
#include <QModelIndex>
#include <QPair>
#include <QString>
#include "store/XAKeptStatement.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"

class QQuickItem;
class QQuickWindow;
class QQmlContext;
class QTimer;
class XAGraphicsLineItem;

class WorkAreaNodeValues
{
public:
    explicit WorkAreaNodeValues(AIActionMapWidget *map);
    ~WorkAreaNodeValues();

    using XA_MapStyles = AIActionMapWidget::XA_MapStyles;
    using NodeSlot = WorkAreaNodeSlots::NodeSlot;
    // A row's values beyond the model's, read with the rebuild's rows (or
    // with one node's refresh).
    struct RowExtras {
        int attachments = 0;
        bool openSubtasks = false;
        QString created;
        QString projectName;
        QString projectCategory;
        QString laneName;
        // context pills of the row (uid, type, subject), read with the rows
        QList<QStringList> pills;
    };

    void loadValuesInNode(QQuickItem *node, QString nodetype, QModelIndex index, bool forInspector);
    // The row of a node's task now (a node's stored index may be older
    // than the last row change).
    QModelIndex indexForNodeUID(const QString &uid) const;
    // The statement a single node's refresh reads its row's values beyond
    // the model's with (attachments, open subtasks, creation date, and the
    // pills where they are shown); every placeholder takes the row's uid.
    QString singleRowValuesStatement() const;
    void reloadTask(QString uid);
    void reloadNode(QModelIndex index);
    void reloadNode(QString uid);
    void reloadRootNode();
    void update(const QModelIndex &index);
    void loadRowValuesForRebuild();
    void loadRowValuesFor(const QStringList &uids, const QStringList &projects);
    QString notePreview(const QString &html);
    RowExtras rowExtras(const QString &uid, const QString &projectUID);

    // The rebuild's batched row values by task uid, and whether they are
    // those of the rows on screen: a batch read for rows made outside the
    // rebuild (a board's cards, a band's rows) clears them around its read.
    const QHash<QString, RowExtras> &batchedRowExtras() const { return _rowExtras; }
    void clearRowExtras() { _rowExtras.clear(); }
    bool rowExtrasValid() const { return _rowExtrasValid; }
    void setRowExtrasValid(bool valid) { _rowExtrasValid = valid; }
    // Statements the last rebuild's batched read ran (tests and benchmarks).
    int lastRebuildStatements() const { return _lastRebuildStatements; }
    void resetLastRebuildStatements() { _lastRebuildStatements = 0; }
    // The row whose pills the single-node read took (see _singleRowPillsUID).
    QString singleRowPillsUID() const { return _singleRowPillsUID; }
    void clearSingleRowPills() { _singleRowPillsUID.clear(); }
    // The column an edit of one row wrote while that row is refreshed; -1
    // otherwise.
    int rowRefreshForColumn() const { return _rowRefreshForColumn; }
    void setRowRefreshForColumn(int column) { _rowRefreshForColumn = column; }
    // Projects' names and kinds are read again (a rebuild begins).
    void clearProjectInfoCache() { _projectInfoCache.clear(); }

private:
    // The rebuild's batched row values by task uid, and whether they are
    // those of the rows on screen.
    QHash<QString, RowExtras> _rowExtras;
    bool _rowExtrasValid = false;
    // Statements the last rebuild's batched read ran (tests and benchmarks).
    int _lastRebuildStatements = 0;
    // single-node refresh: the restack timer (nodes are found by uid through
    // the selection's node table, AIActionMapWidgetSelection.cpp)
    QTimer *_restackTimer = nullptr;
    // The row whose pills the single-node read took with its values (its
    // entry of the work area's row extras holds them while that node is
    // refreshed).
    QString _singleRowPillsUID;
    // The column an edit of one row wrote (ActionModel::columnBeingWritten),
    // while the work area refreshes that row; -1 otherwise.
    int _rowRefreshForColumn = -1;
    // project name and kind by project uid for single-node refreshes
    QHash<QString, QPair<QString, QString>> _projectInfoCache;
    // While one node is refreshed (reloadNode): the row values read for it,
    // which the task panel showing the same task takes instead of reading
    // them again.
    bool _nodeRefreshRunning = false;
    QString _nodeRefreshExtrasUID;
    RowExtras _nodeRefreshExtras;
    // Notes' plain text by their HTML: a note's preview is made once, not
    // at each rebuild or scroll (notePreview).
    QHash<QString, QString> _notePreviews;
    qint64 _notePreviewChars = 0;
    static constexpr qint64 kNotePreviewKeptChars = 2 * 1024 * 1024;
    // A preview is made of the note's first kPreviewSourceChars characters
    // (a tag or entity there is not split) and is at most kPreviewChars
    // long: more than the few lines a row or the task panel shows.
    static constexpr int kPreviewSourceChars = 64 * 1024;
    static constexpr int kPreviewChars = 4096;
    // That read's statement, and the two of the batched reads.
    XAKeptStatement _singleRowStatement;
    XAKeptStatement _rowValuesStatement;
    XAKeptStatement _rowPillsStatement;

    AIActionMapWidget *const _w;
};
