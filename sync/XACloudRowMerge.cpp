#include "sync/XACloudRowMerge.h"

#include "core/XAHelper.h"
#include "core/XANotices.h"
#include "store/XASyncBaseCopy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>

namespace {
// The notice's texts, translated as the cloud sync's (one text for both
// syncs).
QString lossText(const char *text)
{
    return QCoreApplication::translate("XAPrivateCloudSyncController", text);
}
} // namespace

namespace {
// The names a person knows the columns by (others stand as they are).
QString columnTitle(const QString &table, const QString &column)
{
    if (column == QLatin1String("name") || column == QLatin1String("subject"))
        return lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "name"));
    if (column == QLatin1String("comment"))
        return lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "note"));
    if (column == QLatin1String("end_dt"))
        return lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "due date"));
    if (column == QLatin1String("start_dt"))
        return lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "start date"));
    if (column == QLatin1String("review_dt"))
        return lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "review date"));
    if (column == QLatin1String("priority"))
        return lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "priority"));
    if (column == QLatin1String("completed_dt"))
        return lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "completion"));
    if (column == QLatin1String("deleted_flag"))
        return lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "deletion"));
    if (column == QLatin1String("aiprojects_uid") && table == QLatin1String("aiitems"))
        return lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "project"));
    if (column == QLatin1String("flagged"))
        return lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "flag"));
    return column;
}

QString shown(const QString &value)
{
    return value.isEmpty() ? lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "(empty)")) : QLatin1Char('"') + value + QLatin1Char('"');
}
} // namespace

namespace {
// A column whose change carries others with it: when the anchor changed on
// one side (or won on both), its followers take the same side's values.
// keepSet: without a base copy, a set value (a completion, a deletion)
// stands against an empty one.
struct Group
{
    const char *anchor;
    QStringList followers;
    bool keepSet;
};

QList<Group> groupsOf(const QString &table)
{
    QList<Group> groups{{"deleted_flag", {QStringLiteral("deleted_dt")}, true}};
    if (table == QLatin1String("aiitems")) {
        // A task moved to another project leaves its lane, its parent and
        // the share key of the project it left.
        groups << Group{"aiprojects_uid",
                        {QStringLiteral("kanban_uid"), QStringLiteral("super_uid"), QStringLiteral("informonprogress")},
                        false}
               << Group{"completed_dt", {}, true};
    }
    return groups;
}

bool isSet(const QString &canonicalValue)
{
    return !canonicalValue.isEmpty() && canonicalValue != QLatin1String("0");
}

// remote later than local: true; by time, else (equal or unknown times)
// by value, so both computers pick the same.
enum class Side { Local, Remote };

Side laterSide(const QString &localTime, const QString &remoteTime, const QString &local, const QString &remote)
{
    if (remoteTime.isEmpty())
        return Side::Local;
    if (localTime.isEmpty())
        return Side::Remote;
    const QDateTime l = XAHelper::sqlDateToQDateTime(localTime);
    const QDateTime r = XAHelper::sqlDateToQDateTime(remoteTime);
    if (l.isValid() && r.isValid()) {
        if (r != l)
            return r > l ? Side::Remote : Side::Local;
    } else if (remoteTime != localTime) {
        return remoteTime > localTime ? Side::Remote : Side::Local;
    }
    return remote > local ? Side::Remote : Side::Local;
}
} // namespace

QString XACloudRowMerge::canonical(const QString &column, const QVariant &value)
{
    return XASyncBaseCopy::canonical(column, value);
}

XACloudRowMerge::Result XACloudRowMerge::merge(const QString &table, const QVariantMap &remote,
                                               const QVariantMap &local, const std::optional<QVariantMap> &base,
                                               const QString &localTime, const QString &remoteTime,
                                               const QHash<QString, QString> &localColumnTimes,
                                               const QHash<QString, QString> &remoteColumnTimes)
{
    Result result;
    enum class Choice { Same, Local, Remote };
    QHash<QString, Choice> choice;
    QHash<QString, bool> conflict;
    auto canon = [](const QVariantMap &row, const QString &column) { return canonical(column, row.value(column)); };
    // Each column on its own first.
    for (auto it = remote.constBegin(); it != remote.constEnd(); ++it) {
        const QString &column = it.key();
        const QString r = canon(remote, column);
        const QString l = local.contains(column) ? canon(local, column) : r;
        if (l == r) {
            choice.insert(column, Choice::Same);
            continue;
        }
        const bool known = base && base->contains(column);
        const QString b = known ? canon(*base, column) : QString();
        const bool localChanged = !known || l != b;
        const bool remoteChanged = !known || r != b;
        if (!remoteChanged) {
            choice.insert(column, Choice::Local);
        } else if (!localChanged) {
            choice.insert(column, Choice::Remote);
        } else {
            conflict.insert(column, true);
            // By the column's own change on each side; the row's newest
            // change where a side has no time for the column.
            choice.insert(column, laterSide(localColumnTimes.value(column, localTime),
                                            remoteColumnTimes.value(column, remoteTime), l, r) == Side::Remote
                                      ? Choice::Remote
                                      : Choice::Local);
        }
    }
    // The groups: the anchor's side carries its followers.
    for (const Group &group : groupsOf(table)) {
        const QString anchor = QLatin1String(group.anchor);
        if (!choice.contains(anchor))
            continue;
        Choice side = choice.value(anchor);
        if (conflict.value(anchor) && group.keepSet && !(base && base->contains(anchor))) {
            // Without a base copy a completion or deletion present on one
            // side stands.
            const bool localSet = isSet(canon(local, anchor));
            const bool remoteSet = isSet(canon(remote, anchor));
            if (localSet != remoteSet) {
                side = localSet ? Choice::Local : Choice::Remote;
                choice.insert(anchor, side);
            }
        }
        if (side == Choice::Same)
            continue;
        for (const QString &follower : group.followers) {
            if (!choice.contains(follower) || choice.value(follower) == Choice::Same)
                continue;
            choice.insert(follower, side);
            // Decided with the anchor: not a loss of its own.
            conflict.remove(follower);
        }
    }
    for (auto it = remote.constBegin(); it != remote.constEnd(); ++it) {
        const QString &column = it.key();
        const Choice side = choice.value(column);
        const QVariant value = side == Choice::Local ? local.value(column) : it.value();
        result.values.insert(column, value);
        if (side == Choice::Local)
            result.localLeft = true;
        if (conflict.value(column))
            result.losses << Loss{column, value, side == Choice::Local ? it.value() : local.value(column),
                                  side == Choice::Local};
    }
    return result;
}

QString XACloudRowMerge::lossLine(const QString &table, const QString &title, const QString &column,
                                  const QString &kept, const QString &lost, bool localKept)
{
    return (localKept ? lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "\"%1\", %2: %3 made here was kept; %4 made elsewhere was replaced."))
                      : lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "\"%1\", %2: %3 made elsewhere was kept; %4 made here was replaced.")))
        .arg(title, columnTitle(table, column), shown(kept), shown(lost));
}

void XACloudRowMerge::tellLosses(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    XAMessageSink::Message message;
    message.text = lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "Changes made on two computers met"));
    QStringList escaped;
    for (const QString &line : lines)
        escaped << line.toHtmlEscaped();
    message.informativeText = lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "This computer and another changed the same detail while they were apart. The "
                                       "later change was kept:"))
                              + QStringLiteral("<br>") + escaped.join(QStringLiteral("<br>"));
    message.confirmButton = lossText(QT_TRANSLATE_NOOP("XAPrivateCloudSyncController", "OK"));
    globalShowNotice(message);
}
