// ActionModel: summaries of the loaded tree (every row index, the Recently
// Completed sections, total duration and weighted progress, reminder
// records, the uids of the tasks, projects and contexts on screen).
// Children are walked in row order, a row before its children.
#include "models/ActionModel.h"

#include "core/ActionItem.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"

#include <QSqlError>
#include <QSqlQuery>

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

// One string as a JSON string: quotes, backslashes and control
// characters escaped; the runs between them copied whole.
void appendJsonString(QString &out, const QString &value)
{
    out += QLatin1Char('"');
    const QChar *begin = value.constData();
    const QChar *end = begin + value.size();
    const QChar *run = begin;
    for (const QChar *p = begin; p != end; ++p) {
        const ushort u = p->unicode();
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        out.append(run, int(p - run));
        if (u == '"' || u == '\\') {
            out += QLatin1Char('\\');
            out += *p;
        } else {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        }
        run = p + 1;
    }
    out.append(run, int(end - run));
    out += QLatin1Char('"');
}

// Calls f with the non-empty text of column of every row below item, a
// row before its children.
template <typename F>
void forEachColumnText(const ActionItem *item, int column, F &f)
{
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i) {
        const ActionItem *child = item->child(i);
        if (!child)
            continue;
        const QList<QVariant> &values = child->values();
        if (column < values.size()) {
            const QString text = values.at(column).toString();
            if (!text.isEmpty())
                f(text);
        }
        forEachColumnText(child, column, f);
    }
}

void collectIndexes(const QAbstractItemModel *model, const QModelIndex &index, bool recentlyCompletedOnly,
                    QModelIndexList &out)
{
    if (!recentlyCompletedOnly
        || model->index(index.row(), 2, index.parent()).data().toString()
            == QLatin1String("INTERNAL RECENTLY COMPLETED"))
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
            || model->index(index.row(), 2, index.parent()).data().toString()
                == QLatin1String("INTERNAL RECENTLY COMPLETED"))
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

int ActionModel::totalDuration(const QModelIndex &index)
{
    ActionItem *item = index.isValid() && index.model() == this ? static_cast<ActionItem *>(index.internalPointer())
                                                                : rootItem;
    return parseIndexForTotalDuration(item);
}

int ActionModel::parseIndexForTotalDuration(ActionItem *item)
{
    if (!item)
        return 0;
    // Summed in 64 bits and held to the int range, so many long tasks never
    // give a negative total.
    qint64 total = item == rootItem ? 0 : durationMinutes(item->data(21));
    for (int i = 0; i < item->childCount(); ++i)
        total += parseIndexForTotalDuration(item->child(i));
    return int(qMin<qint64>(total, std::numeric_limits<int>::max()));
}

int ActionModel::totalProgressPercent(const QModelIndex &index)
{
    Q_UNUSED(index)
    const QMultiMap<int, int> entries = parseIndexForTotalProgressPercent(rootItem);
    float durations = 0;
    float done = 0;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        durations += it.key();
        done += float((double(it.key()) * it.value()) / 100.0);
    }
    if (durations == 0 || done == 0)
        return 0;
    return int(float(100.0 / durations) * done);
}

QMultiMap<int, int> ActionModel::parseIndexForTotalProgressPercent(ActionItem *item)
{
    QMultiMap<int, int> entries;
    if (!item)
        return entries;
    if (item != rootItem) {
        const int duration = durationMinutes(item->data(21));
        if (duration > 0) {
            const bool complete = !item->data(7).toString().isEmpty();
            entries.insert(duration, complete ? 100 : item->data(24).toString().toInt());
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

QList<ActionModel::NotificationEvent> ActionModel::getNotificationListForModel()
{
    return notificationListForModel(rootItem);
}

QList<ActionModel::NotificationEvent> ActionModel::notificationListForModel(ActionItem *item)
{
    QList<NotificationEvent> events;
    if (!item)
        return events;
    for (int i = 0; i < item->childCount(); ++i) {
        ActionItem *child = item->child(i);
        if (!child)
            continue;
        const QString uid = child->data(2).toString();
        if (!uid.isEmpty()) {
            NotificationEvent event;
            event.uid = uid;
            event.name = child->data(0).toString();
            event.projectUID = child->data(3).toString();
            event.projectName = getProjectNameForProjectUID(event.projectUID, true);
            const QString comment = child->data(14).toString();
            // delegatedto marks a rich-text comment.
            event.comment = child->data(12).toString().toInt() != 0 ? XADBHelper::flattenHTML(comment, true) : comment;
            event.reviewDateTime = XAHelper::sqlDateToQDateTime(child->data(15).toString());
            event.startDateTime = XAHelper::sqlDateToQDateTime(child->data(5).toString());
            event.dueDateTime = XAHelper::sqlDateToQDateTime(child->data(6).toString());
            event.repeatDateTime = XAHelper::sqlDateToQDateTime(child->data(26).toString());
            events << event;
        }
        events << notificationListForModel(child);
    }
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
    // One walk. Rows in a row mostly share their project: the set is asked
    // only when the project changes.
    QStringList out;
    QSet<QString> seen;
    QString last;
    auto add = [&](const QString &uid) {
        if (uid == last)
            return;
        last = uid;
        if (seen.contains(uid))
            return;
        seen.insert(uid);
        out << uid;
    };
    forEachColumnText(rootItem, 3, add);
    return out;
}

QStringList ActionModel::projectsUIDListForModel(ActionItem *item)
{
    QStringList out;
    collectColumn(item, 3, out);
    return out;
}

QStringList ActionModel::getContextsUIDListForModel(bool includeRoleLinks)
{
    // The rows' uids straight into the JSON array; a uid seen twice (a
    // stored occurrence) changes nothing: the statement keeps the first
    // occurrence of each context.
    QString json(QLatin1Char('['));
    bool any = false;
    auto add = [&](const QString &uid) {
        if (any)
            json += QLatin1Char(',');
        any = true;
        appendJsonString(json, uid);
    };
    forEachColumnText(rootItem, 2, add);
    json += QLatin1Char(']');
    QStringList contexts;
    QSet<QString> seen;
    if (!any)
        return contexts;
    QString sql = QStringLiteral("select distinct ac.uid from json_each(?) j, aiitemcontext aii, aicontexts ac "
                                 "where aii.itemuid=j.value and ac.uid=aii.contextuid ");
    if (!includeRoleLinks)
        sql += QStringLiteral(" and (aii.type is null or aii.type='')");
    sql += QStringLiteral(" and (ac.deleted_flag=0 or ac.deleted_flag is null) and (aii.deleted_flag=0 or "
                          "aii.deleted_flag is null)");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool read = query.prepare(sql);
    if (read) {
        query.bindValue(0, json);
        read = query.exec();
    }
    while (read && query.next()) {
        const QString uid = query.value(0).toString();
        if (seen.contains(uid))
            continue;
        seen.insert(uid);
        contexts << uid;
    }
    if (!read)
        return QStringList();
    return contexts;
}
