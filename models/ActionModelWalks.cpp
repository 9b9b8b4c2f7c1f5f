// ActionModel: summaries of the loaded tree (every row index, the Recently
// Completed sections, total duration and weighted progress, reminder
// records, the uids of the tasks, projects and contexts on screen).
// Children are walked in row order, a row before its children.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XAHelper.h"
#include "store/XAContextLinkReader.h"
#include "store/XADBHelper.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVarLengthArray>

#include <limits>

namespace {

// Minutes of a duration text: "D:H:M" or "H:M" converted, else a whole
// decimal number; anything else (empty, fractional, a word) 0.
int durationMinutes(const QVariant &value)
{
    const QString text = value.toString();
    if (text.contains(QLatin1Char(':')))
        return XAHelper::durationStringToMinutes(text);
    bool ok = false;
    const int minutes = text.toInt(&ok, 10);
    return ok ? minutes : 0;
}

QStringList withoutDuplicates(const QStringList &list)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &text : list) {
        if (seen.contains(text))
            continue;
        seen.insert(text);
        out << text;
    }
    return out;
}

} // namespace

// --- Index lists -------------------------------------------------------------------------

namespace {

// Calls f with every row below item, a row before its children.
template <typename F>
void forEachRow(const ActionItem *item, F &f)
{
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i) {
        const ActionItem *child = item->child(i);
        if (!child)
            continue;
        f(child);
        forEachRow(child, f);
    }
}

void collectIndexes(const QAbstractItemModel *model, const QModelIndex &index, bool recentlyCompletedOnly,
                    QModelIndexList &out)
{
    if (!recentlyCompletedOnly
        || model->index(index.row(), col(TaskColumn::UID), index.parent()).data().toString()
               == SpecialList::RecentlyCompleted)
        out << index;
    const int rows = model->rowCount(index);
    for (int i = 0; i < rows; ++i)
        collectIndexes(model, model->index(i, 0, index), recentlyCompletedOnly, out);
}

QModelIndexList indexList(const QAbstractItemModel *model, const QModelIndex &index, bool recentlyCompletedOnly)
{
    QModelIndexList out;
    if (index.isValid() && index.model() == model) {
        // The index itself, then its row's children (they hang at column 0).
        const QModelIndex first = model->index(index.row(), 0, index.parent());
        if (!recentlyCompletedOnly
            || model->index(index.row(), col(TaskColumn::UID), index.parent()).data().toString()
                   == SpecialList::RecentlyCompleted)
            out << index;
        const int rows = model->rowCount(first);
        for (int i = 0; i < rows; ++i)
            collectIndexes(model, model->index(i, 0, first), recentlyCompletedOnly, out);
        return out;
    }
    const int rows = model->rowCount(QModelIndex());
    for (int i = 0; i < rows; ++i)
        collectIndexes(model, model->index(i, 0), recentlyCompletedOnly, out);
    return out;
}

} // namespace

QModelIndexList ActionModel::flatListOfAllIndexes(const QModelIndex &index)
{
    return indexList(this, index, false);
}

QModelIndexList ActionModel::listOfAllRecentlyCompletedIndexes(const QModelIndex &index)
{
    return indexList(this, index, true);
}

// --- Totals ----------------------------------------------------------------------------------

namespace {

// The row's duration in minutes, read in place where it is stored as text.
int rowMinutes(const ActionItem *item)
{
    const ActionItemValues::Text text = item->storedText(col(TaskColumn::Duration));
    if (text.isText()) {
        if (text.isEmpty())
            return 0;
        if (text.contains(QLatin1Char(':')))
            return XAHelper::durationStringToMinutes(text.toString());
        bool ok = false;
        const int minutes = text.toInt(&ok);
        return ok ? minutes : 0;
    }
    return durationMinutes(item->data(col(TaskColumn::Duration)));
}

// Whether the row is completed (a completion date is stored).
bool rowCompleted(const ActionItem *item)
{
    const ActionItemValues::Text text = item->storedText(col(TaskColumn::Completed));
    if (text.isText())
        return !text.isEmpty();
    return !item->data(col(TaskColumn::Completed)).toString().isEmpty();
}

int rowPercent(const ActionItem *item)
{
    const ActionItemValues::Text text = item->storedText(col(TaskColumn::Progress));
    if (text.isText())
        return text.toInt();
    return item->data(col(TaskColumn::Progress)).toString().toInt();
}

// Sums over the rows below top (top itself too unless it is the root), depth
// first without recursion, copying no value: the minutes of all rows and,
// when withProgress, the duration-weighted percents of the rows with a
// duration (a completed row counts 100 %).
struct Sums {
    qint64 minutes = 0;
    qint64 durations = 0;
    qint64 weighted = 0;
};

Sums sumRows(const ActionItem *top, bool includeTop, bool withProgress)
{
    Sums sums;
    QVarLengthArray<const ActionItem *, 64> pending;
    if (includeTop) {
        pending.append(top);
    } else {
        for (int i = top->childCount() - 1; i >= 0; --i)
            pending.append(top->child(i));
    }
    while (!pending.isEmpty()) {
        const ActionItem *item = pending.last();
        pending.removeLast();
        if (!item)
            continue;
        const int m = rowMinutes(item);
        sums.minutes += m;
        if (withProgress && m > 0) {
            sums.durations += m;
            sums.weighted += qint64(m) * (rowCompleted(item) ? 100 : rowPercent(item));
        }
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.append(item->child(i));
    }
    return sums;
}

} // namespace

int ActionModel::totalDuration(const QModelIndex &index)
{
    ActionItem *item = index.isValid() && index.model() == this ? static_cast<ActionItem *>(index.internalPointer())
                                                                : rootItem;
    if (!item)
        return 0;
    // Summed in 64 bits and held to the int range, so many long tasks never
    // give a negative total.
    const Sums sums = sumRows(item, item != rootItem, false);
    return int(qMin<qint64>(sums.minutes, std::numeric_limits<int>::max()));
}

int ActionModel::parseIndexForTotalDuration(ActionItem *item)
{
    if (!item)
        return 0;
    qint64 total = item == rootItem ? 0 : durationMinutes(item->data(col(TaskColumn::Duration)));
    for (int i = 0; i < item->childCount(); ++i)
        total += parseIndexForTotalDuration(item->child(i));
    return int(qMin<qint64>(total, std::numeric_limits<int>::max()));
}

int ActionModel::totalProgressPercent(const QModelIndex &index)
{
    Q_UNUSED(index)
    if (!rootItem)
        return 0;
    // The duration-weighted mean percent of the whole tree, whole percents
    // cut off (summed in whole numbers: no rounding on the way).
    const Sums sums = sumRows(rootItem, false, true);
    if (sums.durations == 0 || sums.weighted == 0)
        return 0;
    return int(sums.weighted / sums.durations);
}

QMultiMap<int, int> ActionModel::parseIndexForTotalProgressPercent(ActionItem *item)
{
    QMultiMap<int, int> entries;
    if (!item)
        return entries;
    if (item != rootItem) {
        const int duration = durationMinutes(item->data(col(TaskColumn::Duration)));
        if (duration > 0) {
            const bool complete = !item->data(col(TaskColumn::Completed)).toString().isEmpty();
            entries.insert(duration, complete ? 100 : item->data(col(TaskColumn::Progress)).toString().toInt());
        }
    }
    for (int i = 0; i < item->childCount(); ++i) {
        const QMultiMap<int, int> child = parseIndexForTotalProgressPercent(item->child(i));
        for (auto it = child.constBegin(); it != child.constEnd(); ++it)
            entries.insert(it.key(), it.value());
    }
    return entries;
}

// --- Reminder records -------------------------------------------------------------------

namespace {

// The walk behind notificationListForModel: the projects' names are read
// before it, all in one statement (projectNamesForRows).
void collectNotifications(ActionModel *model, ActionItem *item, QHash<QString, QString> &projectNames,
                          QList<ActionModel::NotificationEvent> &events)
{
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i) {
        ActionItem *child = item->child(i);
        if (!child)
            continue;
        const QString uid = child->data(col(TaskColumn::UID)).toString();
        if (!uid.isEmpty()) {
            ActionModel::NotificationEvent event;
            event.uid = uid;
            event.name = child->data(col(TaskColumn::Name)).toString();
            event.projectUID = child->data(col(TaskColumn::Project)).toString();
            auto name = projectNames.constFind(event.projectUID);
            if (name == projectNames.constEnd())
                name = projectNames.insert(event.projectUID,
                                           model->getProjectNameForProjectUID(event.projectUID, true));
            event.projectName = name.value();
            const QString comment = model->wholeNote(child);
            // delegatedto marks a rich-text comment.
            event.comment = child->data(col(TaskColumn::RichNote)).toString().toInt() != 0
                                ? XADBHelper::flattenHTML(comment, true)
                                : comment;
            event.reviewDateTime = XAHelper::sqlDateToQDateTime(child->data(col(TaskColumn::Review)).toString());
            event.startDateTime = XAHelper::sqlDateToQDateTime(child->data(col(TaskColumn::Start)).toString());
            event.dueDateTime = XAHelper::sqlDateToQDateTime(child->data(col(TaskColumn::Due)).toString());
            event.repeatDateTime = XAHelper::sqlDateToQDateTime(child->data(col(TaskColumn::RepeatDate)).toString());
            events << event;
        }
        collectNotifications(model, child, projectNames, events);
    }
}

// The projects of the rows below item, each once, in row order.
void collectProjects(const ActionItem *item, QSet<QString> &seen, QStringList &out)
{
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i) {
        const ActionItem *child = item->child(i);
        if (!child)
            continue;
        const QString project = child->data(col(TaskColumn::Project)).toString();
        if (!child->data(col(TaskColumn::UID)).toString().isEmpty() && !seen.contains(project)) {
            seen.insert(project);
            out << project;
        }
        collectProjects(child, seen, out);
    }
}

} // namespace

QHash<QString, QString> ActionModel::projectNamesForRows(ActionItem *item)
{
    QSet<QString> seen;
    QStringList projects;
    collectProjects(item, seen, projects);
    QHash<QString, QString> names;
    QStringList stored;
    for (const QString &uid : qAsConst(projects)) {
        // Fixed lists and other built-in places take the names the single read gives.
        if (uid.startsWith(SpecialList::GlobalPrefix) || uid.startsWith(SpecialList::InternalPrefix))
            names.insert(uid, getProjectNameForProjectUID(uid, true));
        else
            stored << uid;
    }
    if (stored.isEmpty())
        return names;
    // The stored names in one statement; a uid without a row has an empty
    // name, and where rows share a uid the last one stored wins, as with
    // the single read.
    for (const QString &uid : qAsConst(stored))
        names.insert(uid, QString());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select uid, name from aiprojects where uid in (select value from json_each(?)) "
                                 "order by rowid"));
    query.addBindValue(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(stored)).toJson(QJsonDocument::Compact)));
    if (!query.exec()) {
        for (const QString &uid : qAsConst(stored))
            names.insert(uid, getProjectNameForProjectUID(uid, true));
        return names;
    }
    while (query.next())
        names.insert(query.value(0).toString(), query.value(1).toString());
    return names;
}

QList<ActionModel::NotificationEvent> ActionModel::getNotificationListForModel()
{
    return notificationListForModel(rootItem);
}

QList<ActionModel::NotificationEvent> ActionModel::notificationListForModel(ActionItem *item)
{
    QList<NotificationEvent> events;
    QHash<QString, QString> projectNames = projectNamesForRows(item);
    collectNotifications(this, item, projectNames, events);
    return events;
}

// --- Uid lists ------------------------------------------------------------------------------

namespace {

void collectColumn(ActionItem *item, int column, QStringList &out)
{
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i) {
        ActionItem *child = item->child(i);
        if (!child)
            continue;
        const QString text = child->data(column).toString();
        if (!text.isEmpty())
            out << text;
        collectColumn(child, column, out);
    }
}

} // namespace

QStringList ActionModel::getItemsUIDListForModel()
{
    return withoutDuplicates(itemsUIDListForModel(rootItem));
}

QStringList ActionModel::itemsUIDListForModel(ActionItem *item)
{
    QStringList out;
    collectColumn(item, 2, out);
    return out;
}

QStringList ActionModel::getProjectsUIDListForModel()
{
    QStringList projects;
    getProjectsAndContextsUIDListsForModel(false, &projects, nullptr);
    return projects;
}

QStringList ActionModel::projectsUIDListForModel(ActionItem *item)
{
    QStringList out;
    collectColumn(item, 3, out);
    return out;
}

QStringList ActionModel::getContextsUIDListForModel(bool includeRoleLinks)
{
    QStringList contexts;
    getProjectsAndContextsUIDListsForModel(includeRoleLinks, nullptr, &contexts);
    return contexts;
}

void ActionModel::getProjectsAndContextsUIDListsForModel(bool includeRoleLinks, QStringList *projects,
                                                         QStringList *contexts)
{
    // One walk for both: each project once in row order (rows in a row
    // mostly share their project, so the set is asked only when it
    // changes), and the rows' uids for the contexts linked to them.
    QSet<QString> seen;
    QString last;
    QVector<QString> uids;
    if (contexts)
        uids.reserve(rootItem ? rootItem->childCount() : 0);
    auto add = [&](const ActionItem *row) {
        const ActionItemValues &values = row->values();
        if (contexts && values.size() > col(TaskColumn::UID)) {
            const QString uid = values.at(col(TaskColumn::UID)).toString();
            if (!uid.isEmpty())
                uids.append(uid);
        }
        if (projects && values.size() > col(TaskColumn::Project)) {
            // Compared in place: the text is made only for a new project.
            const ActionItemValues::Text kept = values.text(col(TaskColumn::Project));
            if (kept.isText() && (kept.isEmpty() || kept == last))
                return;
            const QString uid = kept.isText() ? kept.toString() : values.at(col(TaskColumn::Project)).toString();
            if (uid.isEmpty() || uid == last)
                return;
            last = uid;
            if (seen.contains(uid))
                return;
            seen.insert(uid);
            *projects << uid;
        }
    };
    forEachRow(rootItem, add);
    if (contexts)
        *contexts = getContextsUIDListForTasks(uids, includeRoleLinks);
}

QStringList ActionModel::getContextsUIDListForTasks(const QVector<QString> &taskUIDs, bool includeRoleLinks)
{
    return XAContextLinkReader::contextsOf(db, taskUIDs, includeRoleLinks);
}

void ActionModel::readContextsOfRows()
{
    QVector<QString> uids;
    uids.reserve(rootItem ? rootItem->childCount() : 0);
    QSet<QString> projects;
    auto add = [&](const ActionItem *row) {
        const ActionItemValues &values = row->values();
        if (values.size() > col(TaskColumn::UID)) {
            const QString uid = values.at(col(TaskColumn::UID)).toString();
            if (!uid.isEmpty())
                uids.append(uid);
        }
        if (values.size() > col(TaskColumn::Project))
            projects.insert(values.at(col(TaskColumn::Project)).toString());
    };
    forEachRow(rootItem, add);
    _projectNamesOfRows.clear();
    for (const QString &project : qAsConst(projects)) {
        if (!project.isEmpty())
            _projectNamesOfRows.insert(project, getProjectNameForProjectUID(project, false));
    }
    _projectNamesOfRowsRead = true;
    // Looked up by task: reading every link here would replace the links
    // kept for the window's connection with this connection's.
    bool ok = false;
    _contextsOfRows =
        XAContextLinkReader::contextsOf(db, uids, true, XAContextLinkReader::Strategy::ByTask, &ok);
    _contextsOfRowsRead = ok;
    if (!ok)
        _contextsOfRows.clear();
}

bool ActionModel::takeContextsOfRows(QStringList *contexts)
{
    if (!_contextsOfRowsRead)
        return false;
    _contextsOfRowsRead = false;
    *contexts = std::move(_contextsOfRows);
    _contextsOfRows.clear();
    return true;
}

bool ActionModel::takeProjectNamesOfRows(QHash<QString, QString> *names)
{
    if (!_projectNamesOfRowsRead)
        return false;
    _projectNamesOfRowsRead = false;
    *names = std::move(_projectNamesOfRows);
    _projectNamesOfRows.clear();
    return true;
}
