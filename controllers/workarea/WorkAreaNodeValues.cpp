// Node values, the rebuild's batched row reads and single-node refresh.
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "controllers/workarea/WorkAreaScene.h"

#include "controllers/workarea/WorkAreaAccessories.h"
#include "controllers/workarea/WorkAreaGeometry.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "controllers/workarea/WorkAreaSelection.h"

#include <QQuickItem>
#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <iterator>

#include "core/Json.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "store/XADBHelper.h"
#include "store/XAFieldLimits.h"
#include "store/XAKeptStatement.h"
#include "store/XATaskState.h"
#include "core/SpecialList.h"
#include <QScopeGuard>
#include <QTimer>
#include "ui/XATaskNode.h"

namespace {
// A row's values beyond the model's, for the row whose uid is the SQL
// expression `uid`: its attachments (thumbnails left out), whether an open
// subtask is below it, its creation time.
QString rowValueColumns(const QString &uid)
{
    return QStringLiteral("(select count(*) from aiattachments a where a.itemuid = %1 and a.att_type <> 'Thumbnail'), "
                          "exists (select 1 from aiitems s where s.super_uid = %1 and ")
               .arg(uid)
        + XATaskState::open(QStringLiteral("s")) + QStringLiteral(" and ") + XATaskState::live(QStringLiteral("s"))
        + QStringLiteral("), (select i.created_dt from aiitems i where i.uid = %1)").arg(uid);
}

// The context pills of rows: live links of no type or a role to live
// contexts (the rows are chosen by a condition on ic.itemuid that follows).
QString pillsFromWhere()
{
    return QStringLiteral("from aicontexts cs, aiitemcontext ic where cs.uid = ic.contextuid and (cs.deleted_flag=0 or "
                          "cs.deleted_flag is null) and (ic.deleted_flag=0 or ic.deleted_flag is null) and (ic.type = '' "
                          "or ic.type is null or ic.type in ('R','A','C','I')) ");
}

void collectUIDs(const QAbstractItemModel *model, const QModelIndex &parent, QStringList &uids, QStringList &projects)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (!index.isValid())
            return;
        uids << index.sibling(row, col(TaskColumn::UID)).data().toString();
        projects << index.sibling(row, col(TaskColumn::Project)).data().toString();
        collectUIDs(model, index, uids, projects);
    }
}
} // namespace

WorkAreaNodeValues::WorkAreaNodeValues(AIActionMapWidget *map)
    : _w(map)
{
}

WorkAreaNodeValues::~WorkAreaNodeValues() = default;

void WorkAreaNodeValues::loadRowValuesForRebuild()
{
    // The values a node needs beyond its row (attachment count, open
    // subtasks, creation date) for every row of the list, in a few bound
    // statements instead of several per row.
    _rowExtras.clear();
    _lastRebuildStatements = 0;
    if (!_w->model())
        return;
    QStringList uids, projects;
    collectUIDs(_w->model(), QModelIndex(), uids, projects);
    loadRowValuesFor(uids, projects);
}

void WorkAreaNodeValues::loadRowValuesFor(const QStringList &uids, const QStringList &projects)
{
    // The rows' values are added to _rowExtras (valid until the caller's
    // nodes are made).
    if (!_w->model())
        return;
    for (const QString &uid : qAsConst(uids))
        _rowExtras.insert(uid, RowExtras());
    QSqlDatabase db = _w->db().isValid() ? _w->db() : QSqlDatabase::database(QStringLiteral("MASTER"), false);
    if (db.isOpen() && !uids.isEmpty()) {
        // The uids go in as one bound JSON array: the statements' text does
        // not grow with the list (hundreds of marks cost more to prepare
        // than the look-ups to run).
        const QVariantList list{Json::stringArray(uids)};
        // Both statements are kept prepared: the rows coming into view run
        // them again with every step of a scroll.
        const auto run = [&](XAKeptStatement &statement, const QString &sql,
                             const std::function<void(const QSqlQuery &)> &row) {
            ++_lastRebuildStatements;
            if (QSqlQuery *q = statement.run(db, sql, list)) {
                while (q->next())
                    row(*q);
                statement.finish();
            }
        };
        run(_rowValuesStatement,
            QStringLiteral("select j.value, ") + rowValueColumns(QStringLiteral("j.value"))
                + QStringLiteral(" from json_each(?) j"),
            [&](const QSqlQuery &q) {
                RowExtras &e = _rowExtras[q.value(0).toString()];
                e.attachments = q.value(1).toInt();
                e.openSubtasks = q.value(2).toInt() != 0;
                e.created = q.value(3).toString();
            });
        // The rows' pills, by type descending, then subject.
        if (_w->contextPillsEnabled())
            run(_rowPillsStatement,
                QStringLiteral("select ic.itemuid, cs.uid, ic.type, cs.subject ") + pillsFromWhere()
                    + QStringLiteral("and ic.itemuid in (select value from json_each(?)) "
                                     "order by ic.itemuid, ic.type desc, cs.subject"),
                [&](const QSqlQuery &q) {
                    _rowExtras[q.value(0).toString()].pills
                        << QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
                });
    }
    // Project names and categories: one look-up per distinct project of
    // the list on screen.
    for (int i = 0; i < uids.size(); ++i) {
        const QString &p = projects.at(i);
        auto known = _projectInfoCache.constFind(p);
        if (known == _projectInfoCache.constEnd()) {
            known = _projectInfoCache.insert(p, {_w->model()->getProjectNameForProjectUID(p, true),
                                                 _w->model()->getProjectCategoryForProjectUID(p)});
            _lastRebuildStatements += 2;
        }
        RowExtras &e = _rowExtras[uids.at(i)];
        e.projectName = known->first;
        e.projectCategory = known->second;
    }
    _rowExtrasValid = true;
}

QString WorkAreaNodeValues::singleRowValuesStatement() const
{
    QString sql = QStringLiteral("select 0, ") + rowValueColumns(QStringLiteral("?"));
    if (_w->contextPillsEnabled())
        sql += QStringLiteral(" union all select 1, cs.uid, ic.type, cs.subject ") + pillsFromWhere()
            + QStringLiteral("and ic.itemuid=? order by 1, 3 desc, 4");
    return sql;
}

WorkAreaNodeValues::RowExtras WorkAreaNodeValues::rowExtras(const QString &uid, const QString &projectUID)
{
    if (_rowExtrasValid) {
        auto it = _rowExtras.constFind(uid);
        if (it != _rowExtras.constEnd())
            return it.value();
    }
    // The task panel refreshed with the node takes the node's reading.
    if (_nodeRefreshRunning && !uid.isEmpty() && uid == _nodeRefreshExtrasUID)
        return _nodeRefreshExtras;
    // A single node outside a rebuild reads its values one by one.
    RowExtras e;
    ActionModel *m = _w->modelForCurrentPanel();
    if (!m)
        return e;
    // The three row values of the rebuild's batched reads and, where pills
    // are shown, the row's pills (as the rebuild reads them), in one statement.
    QSqlDatabase db = _w->db().isValid() ? _w->db() : QSqlDatabase::database(QStringLiteral("MASTER"), false);
    const QString sql = singleRowValuesStatement();
    // Kept prepared: run again for each node refreshed.
    QVariantList binds;
    for (int i = sql.count(QLatin1Char('?')); i > 0; --i)
        binds << uid;
    if (QSqlQuery *q = _singleRowStatement.run(db, sql, binds)) {
        while (q->next()) {
            if (q->value(0).toInt() == 0) {
                e.attachments = q->value(1).toInt();
                e.openSubtasks = q->value(2).toInt() != 0;
                e.created = q->value(3).toString();
            } else {
                e.pills << QStringList{q->value(1).toString(), q->value(2).toString(), q->value(3).toString()};
            }
        }
        _singleRowStatement.finish();
        if (_w->contextPillsEnabled()) {
            // The node's pills are made from these (reloadContextsForNode).
            _rowExtras.insert(uid, e);
            _singleRowPillsUID = uid;
        }
    } else {
        e.attachments = m->getAttachmentCountForUID(uid, false);
        e.openSubtasks = m->hasOpenSubtasks(uid);
        e.created = m->getCreationDateForItemUID(uid);
    }
    // Project names and kinds are kept per list on screen (a rebuild or a
    // change of the list's project reads them again).
    auto known = _projectInfoCache.constFind(projectUID);
    if (known == _projectInfoCache.constEnd())
        known = _projectInfoCache.insert(projectUID, {m->getProjectNameForProjectUID(projectUID, true),
                                                      m->getProjectCategoryForProjectUID(projectUID)});
    e.projectName = known->first;
    e.projectCategory = known->second;
    if (_nodeRefreshRunning) {
        _nodeRefreshExtrasUID = uid;
        _nodeRefreshExtras = e;
    }
    return e;
}

void WorkAreaNodeValues::loadValuesInNode(QQuickItem *node, QString nodetype, QModelIndex index, bool forInspector)
{
    if (forInspector) {
        // The task panel reads its values itself.
        if (_w->taskPanel())
            _w->taskPanel()->setTask(index);
        return;
    }
    if (!node)
        return;
    _w->sceneLayout()->writeNodeProperty(node, "itemModelIndex", QVariant::fromValue(index));
    auto cell = [&index](TaskColumn c) { return index.sibling(index.row(), col(c)).data(); };
    if (nodetype == QLatin1String("I")) {
        const QString projectUID = index.isValid() ? cell(TaskColumn::Project).toString() : _w->currentModelUID();
        _w->sceneLayout()->writeNodeProperty(node, "itemProjectUID", projectUID);
        _w->sceneLayout()->writeNodeProperty(node, "itemType", QStringLiteral("I"));
        _w->callQml(node, "setTitle", {cell(TaskColumn::Name).toString()});
    } else if (nodetype.isEmpty()) {
        const QString uid = cell(TaskColumn::UID).toString();
        if (_rowRefreshForColumn == col(TaskColumn::Completed) && XATaskNode::on(node).uid() == uid) {
            // The row's completion alone was written (completed or reopened):
            // the node's other values stay as they are.
            const QString completed = cell(TaskColumn::Completed).toString();
            _w->sceneLayout()->writeNodeProperty(node, "itemCompleted", !completed.isEmpty());
            _w->sceneLayout()->writeNodeProperty(node, "itemCompletedDTS",
                                                XAHelper::sqlDateToLocaleDate(completed, false, false));
            return;
        }
        const QString projectUID = cell(TaskColumn::Project).toString();
        const RowExtras extras = rowExtras(uid, projectUID);
        const QString review = cell(TaskColumn::Review).toString();
        // A row's node previews the start of its note, kept with the row;
        // the task panel shows and edits the whole note.
        const auto *rows = qobject_cast<const ActionModel *>(index.model());
        const QString comment = rows ? rows->keptNote(index) : cell(TaskColumn::Note).toString();
        _w->sceneLayout()->writeNodeProperty(node, "itemUID", uid);
        _w->sceneLayout()->writeNodeProperty(node, "itemCurrentListUID", _w->currentProjectUID());
        _w->sceneLayout()->writeNodeProperty(node, "itemTitle", cell(TaskColumn::Name).toString());
        _w->sceneLayout()->writeNodeProperty(node, "itemCompleted", !cell(TaskColumn::Completed).toString().isEmpty());
        _w->sceneLayout()->writeNodeProperty(node, "itemDeleted", cell(TaskColumn::Deleted).toInt() == 1);
        _w->sceneLayout()->writeNodeProperty(node, "itemSuperUID", cell(TaskColumn::SuperUID).toString());
        _w->sceneLayout()->writeNodeProperty(node, "itemProjectUID", projectUID);
        _w->sceneLayout()->writeNodeProperty(node, "itemProjectName", extras.projectName);
        _w->sceneLayout()->writeNodeProperty(node, "itemType",
                                            AIActionMapWidget::rowKind(cell(TaskColumn::Type).toString()));
        _w->sceneLayout()->writeNodeProperty(node, "itemKanbanUID", cell(TaskColumn::KanbanUID).toString());
        _w->sceneLayout()->writeNodeProperty(node, "itemFlag", cell(TaskColumn::Flagged).toInt());
        _w->sceneLayout()->writeNodeProperty(node, "itemPriority", cell(TaskColumn::Priority).toInt());
        _w->sceneLayout()->writeNodeProperty(node, "itemAIDType", cell(TaskColumn::TaskKind).toInt());
        _w->sceneLayout()->writeNodeProperty(node, "itemAttachmentCount", extras.attachments);
        _w->sceneLayout()->writeNodeProperty(node, "itemHasNote", !comment.isEmpty());
        // Notes come from outside: nodes show them as plain text only.
        _w->sceneLayout()->writeNodeProperty(node, "itemNotePreview", notePreview(comment));
        _w->sceneLayout()->writeNodeProperty(node, "itemNote", comment);
        _w->sceneLayout()->writeNodeProperty(node, "itemBackgroundColor", cell(TaskColumn::Consulted).toString());
        _w->sceneLayout()->writeNodeProperty(node, "itemProgress", cell(TaskColumn::Progress).toInt());
        _w->sceneLayout()->writeNodeProperty(node, "itemDuration",
                          XAHelper::readableStringFromDurationString(cell(TaskColumn::Duration).toString(), true));
        _w->sceneLayout()->writeNodeProperty(node, "itemDurationInMinutes",
                                            cell(TaskColumn::Duration).toString().toInt());
        _w->sceneLayout()->writeNodeProperty(node, "itemInformOnProgress",
                                            cell(TaskColumn::InformOnProgress).toString());
        _w->sceneLayout()->writeNodeProperty(node, "itemHasChildren", extras.openSubtasks);
        _w->sceneLayout()->writeNodeProperty(node, "itemProjectType", extras.projectCategory);
        const QString reviewText = XAHelper::sqlDateToLocaleDate(review, false, false);
        _w->sceneLayout()->writeNodeProperty(node, "itemReviewDTS", reviewText);
        _w->sceneLayout()->writeNodeProperty(node, "itemReviewSQLDTS", XAHelper::sqlDateToLocaleAdjustedDate(review));
        if (!reviewText.isEmpty()) {
            const QDateTime dt = QDateTime::fromString(XAHelper::sqlDateToLocaleAdjustedDate(review),
                                                       QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            _w->sceneLayout()->writeNodeProperty(node, "itemReviewDayIndex",
                                                700 + int(QDate::currentDate().daysTo(dt.date())));
            _w->sceneLayout()->writeNodeProperty(node, "itemReviewHourIndex", dt.time().hour());
            _w->sceneLayout()->writeNodeProperty(node, "itemReviewMinuteIndex", dt.time().minute());
            _w->sceneLayout()->writeNodeProperty(node, "itemReviewYear", dt.date().year());
            _w->sceneLayout()->writeNodeProperty(node, "itemReviewMonth", dt.date().month());
            _w->sceneLayout()->writeNodeProperty(node, "itemReviewDay", dt.date().day());
            _w->sceneLayout()->writeNodeProperty(node, "itemReviewHour", dt.time().hour());
            _w->sceneLayout()->writeNodeProperty(node, "itemReviewMinutes", dt.time().minute());
        } else {
            // No review date: a refreshed or reused node keeps none of an
            // earlier one (a new node starts with these zeros).
            for (const char *name : {"itemReviewDayIndex", "itemReviewHourIndex", "itemReviewMinuteIndex",
                                     "itemReviewYear", "itemReviewMonth", "itemReviewDay", "itemReviewHour",
                                     "itemReviewMinutes"})
                _w->sceneLayout()->writeNodeProperty(node, name, 0);
        }
        _w->sceneLayout()->writeNodeProperty(node, "itemReviewDTSIsOverdue", XAHelper::isSQLDateOverdue(review) ? 1 : 0);
        const char *const names[2][6] = {
            {"itemStartDTS", "itemStartSQLDTS", "itemStartYear", "itemStartMonth", "itemStartDay", "itemStartDTSIsOverdue"},
            {"itemEndDTS", "itemEndSQLDTS", "itemEndYear", "itemEndMonth", "itemEndDay", "itemEndDTSIsOverdue"}};
        for (int k = 0; k < 2; ++k) {
            const QString stored = cell(k == 0 ? TaskColumn::Start : TaskColumn::Due).toString();
            _w->sceneLayout()->writeNodeProperty(node, names[k][0], XAHelper::sqlDateToLocaleDate(stored, false, true));
            _w->sceneLayout()->writeNodeProperty(node, names[k][1], stored);
            QDate d;
            if (!stored.isEmpty())
                d = QDateTime::fromString(XAHelper::sqlDateToLocaleAdjustedDate(stored),
                                          QStringLiteral("yyyy-MM-dd HH:mm:ss")).date();
            _w->sceneLayout()->writeNodeProperty(node, names[k][2], d.isValid() ? d.year() : 0);
            _w->sceneLayout()->writeNodeProperty(node, names[k][3], d.isValid() ? d.month() - 1 : 0);
            _w->sceneLayout()->writeNodeProperty(node, names[k][4], d.isValid() ? d.day() : 0);
            _w->sceneLayout()->writeNodeProperty(node, names[k][5], XAHelper::isSQLDateOverdue(stored) ? 1 : 0);
        }
        const QString repeat = cell(TaskColumn::Repeat).toString();
        QString repeatText;
        int repeatIcon = 0;
        // A generated occurrence: its date tells the node from the task's
        // other occurrences, which carry the same uid.
        const QString occurrence = ActionModel::occurrenceAt(index);
        if (!repeat.isEmpty()) {
            repeatText = XAHelper::readableStringFromRepeatString(repeat);
            repeatIcon = cell(TaskColumn::RepeatDate).toString().isEmpty() ? 2 : 3;
        } else if (!cell(TaskColumn::RepeatSuperUID).toString().isEmpty()) {
            repeatText = XAHelper::sqlDateToLocaleDate(review, false, false);
            repeatIcon = 1;
        }
        _w->sceneLayout()->writeNodeProperty(node, "itemRepeatPattern", repeat);
        _w->sceneLayout()->writeNodeProperty(node, "itemRepeatReviewDTS", repeatText);
        _w->sceneLayout()->writeNodeProperty(node, "itemRepeatReviewIcon", repeatIcon);
        _w->sceneLayout()->writeNodeProperty(node, "itemRepeatOccurrence", occurrence);
        _w->sceneLayout()->writeNodeProperty(node, "itemCompletedDTS",
                          XAHelper::sqlDateToLocaleDate(cell(TaskColumn::Completed).toString(), false, false));
        _w->sceneLayout()->writeNodeProperty(node, "itemCreatedDTS", XAHelper::sqlDateToLocaleDate(extras.created,
                                                                                                  false, false));
        if (!_w->creatingNode()) {
            // A node being made gets its pills once it is complete.
            _w->accessories()->loadAccessoriesInNode(node, uid, projectUID);
        }
        // Pills read with these values serve this node only (a node being
        // made takes them when it is complete, in loadAccessoriesInNode).
        if (!_w->creatingNode())
            _singleRowPillsUID.clear();
    }
}

QString WorkAreaNodeValues::notePreview(const QString &wholeHtml)
{
    // Turning HTML into text takes a text document per note: each note's
    // text is kept, up to a bounded size in all (then all go at once);
    // long notes (pictures inside) are not kept. A preview shows a few
    // lines: only the note's start is read, so a note of many MB costs no
    // more than one of kPreviewSourceChars (whose text is cut to
    // kPreviewChars).
    if (wholeHtml.isEmpty())
        return QString();
    const QString html = wholeHtml.size() > kPreviewSourceChars
        ? wholeHtml.left(XAFieldLimits::noteCutAt(wholeHtml, kPreviewSourceChars))
        : wholeHtml;
    auto known = _notePreviews.constFind(html);
    if (known != _notePreviews.constEnd())
        return known.value();
    QString text = XADBHelper::flattenHTML(html, true);
    if (text.size() > kPreviewChars) {
        text.truncate(kPreviewChars);
        if (text.at(text.size() - 1).isHighSurrogate())
            text.chop(1);
    }
    const qint64 size = html.size() + text.size();
    if (size > kNotePreviewKeptChars / 64)
        return text;
    if (_notePreviewChars + size > kNotePreviewKeptChars) {
        _notePreviews.clear();
        _notePreviewChars = 0;
    }
    _notePreviews.insert(html, text);
    _notePreviewChars += size;
    return text;
}

QModelIndex WorkAreaNodeValues::indexForNodeUID(const QString &uid) const
{
    ActionModel *m = _w->modelForCurrentPanel();
    return m && !uid.isEmpty() ? m->indexForUID(uid, QString()) : QModelIndex();
}

void WorkAreaNodeValues::update(const QModelIndex &index)
{
    if (_w->isEditing())
        return;
    _w->saveCachedUpdate();
    if (index.isValid())
        reloadNode(index);
    else
        _w->scene()->scheduleReload(100);
}

// ---- refreshing single nodes after a change of one task ----

void WorkAreaNodeValues::reloadNode(QModelIndex index)
{
    _w->saveCachedUpdate();
    if (_w->nodeCount() == 0 || !index.isValid())
        return;
    const QString uid = index.sibling(index.row(), col(TaskColumn::UID)).data().toString();
    emit _w->itemNeedsReload(uid);
    // A single node reads its row's extra values again, once for the node
    // and the task panel showing it.
    _rowExtrasValid = false;
    const bool outerRefresh = _nodeRefreshRunning;
    _nodeRefreshRunning = true;
    _nodeRefreshExtrasUID.clear();
    const auto refreshDone = qScopeGuard([this, outerRefresh] {
        _nodeRefreshRunning = outerRefresh;
        _nodeRefreshExtrasUID.clear();
    });
    if (_w->currentModelUID() == SpecialList::ProjectDashboard) {
        // A task may sit in several panels.
        for (QQuickItem *n : _w->sceneSlots()->madeNodes()) {
            if (XATaskNode::on(n).uid() != uid)
                continue;
            loadValuesInNode(n, XATaskNode::on(n).type(), index, false);
            if (n->property("isSelected").toBool())
                _w->loadInspectorValues();
        }
        return;
    }
    QQuickItem *node = _w->nodeForUID(uid);
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        if (!node) {
            _w->reloadKanbanBoard(true);
            return;
        }
        loadValuesInNode(node, XATaskNode::on(node).type(), index, false);
        if (node->property("isSelected").toBool())
            _w->loadInspectorValues();
        return;
    }
    if (!node) {
        // Not on screen: the view is rebuilt once, 50 ms later.
        _w->scene()->scheduleReload(50);
        return;
    }
    const qreal before = node->height();
    loadValuesInNode(node, XATaskNode::on(node).type(), index, false);
    _w->callQml(node, "updateNodeLayout");
    const qreal after = node->height();
    if (node->property("isSelected").toBool())
        _w->loadInspectorValues();
    // List rows fill the view as the layout made them.
    _w->accessories()->adjustNodeToWidth(node, _w->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree
                                        && _w->sceneLayout()->containerWidth() > 0 ? _w->sceneLayout()->containerWidth() - 12 : -1);
    if (before != after) {
        // The rows below move 1 ms later; several refreshes restack once.
        if (!_restackTimer) {
            _restackTimer = new QTimer(_w);
            _restackTimer->setSingleShot(true);
            AIActionMapWidget::connect(_restackTimer, &QTimer::timeout, _w,
                                       &AIActionMapWidget::adjustNodemapByImplicitHeight);
        }
        _restackTimer->start(1);
    }
}

void WorkAreaNodeValues::reloadNode(QString uid)
{
    if (!_w->model())
        return;
    const QModelIndex index = _w->model()->indexForUID(uid, QString());
    if (index.isValid())
        reloadNode(index);
}

void WorkAreaNodeValues::reloadTask(QString uid)
{
    // Re-reads the row without the model's own change signal refreshing
    // the node a second time.
    auto reread = [this](ActionModel *m, const QString &id) -> QModelIndex {
        const QModelIndex index = m->indexForUID(id, QString());
        if (index.isValid()) {
            const bool autoReload = _w->scene()->autoReload();
            _w->scene()->setAutoReload(false);
            m->reloadItemAtIndex(index);
            _w->scene()->setAutoReload(autoReload);
        }
        return index;
    };
    // The dashboard's and the matrix's rows belong to their panel's model.
    if (_w->currentProjectUID() == SpecialList::ProjectDashboard
        || _w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower) {
        ActionModel *m = _w->modelForCurrentPanel();
        if (!m)
            return;
        const QModelIndex index = reread(m, uid);
        if (index.isValid())
            update(index);
        // The matrix's rows hold their quadrant's rows: the list's own row
        // is re-read for later, but no row shows it.
        if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower) {
            if (_w->model() && _w->model() != m)
                reread(_w->model(), uid);
            return;
        }
    }
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        auto *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(_w->selection()->kanbanLastSelectionIndex().model()));
        if (m) {
            const QModelIndex index = reread(m, uid);
            if (index.isValid())
                reloadNode(index);
        }
        return;
    }
    if (_w->model()) {
        const QModelIndex index = reread(_w->model(), uid);
        if (index.isValid())
            update(index);
    }
}

void WorkAreaNodeValues::reloadRootNode()
{
    _projectInfoCache.clear();
    QQuickItem *root = _w->sceneSlots()->madeNodeAt(0);
    if (!root || !_w->model() || _w->model()->currentModelType() != 0)
        return;
    const QString uid = _w->model()->currentModelUID();
    const QString title = _w->model()->getProjectNameForProjectUID(uid, true);
    const int status = _w->model()->getProjectStatusForProjectUID(uid);
    const int runstatus = _w->model()->getProjectRunstatusForProjectUID(uid);
    _w->callQml(root, "setTitle", {title});
    _w->callQml(root, "setStatus", {status});
    _w->callQml(root, "setRunstatus", {runstatus});
    xaDebug() << "RELOAD ROOT NODE " << title << status << runstatus;
}
