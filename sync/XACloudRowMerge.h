#pragma once
// The merge of a row pulled from the private cloud with the same row here
// when it has local changes not yet pushed. The service stores and sends
// whole rows, so the merge happens here, column by column, against the
// row's base copy (the values both sides last shared, store/XASyncBaseCopy):
// - a column only one side changed takes that side's value;
// - a column both changed takes the later change by that column's own
//   change time on each side (where a side has no time for the column, the
//   newest change of its row; with no time from the service at all, the
//   local change, which reaches the service last); the other value is lost
//   and reported;
// - a task's project, its completion and the deletion of a row are never
//   undone by an edit of another column: the columns that go with them
//   (a task's lane, parent and share key; the time of the deletion) follow
//   the side whose project or deletion stands;
// - without a base copy (a row synced before base copies were kept) every
//   difference counts as changed on both sides; a completion or deletion
//   present on one side is then kept.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class XACloudRowMerge
{
public:
    // A column both sides changed: the value kept and the one lost.
    struct Loss
    {
        QString column;
        QVariant kept;
        QVariant lost;
        // The local value was kept (the pulled one lost).
        bool localKept = false;
    };
    struct Result
    {
        // The pulled columns with their merged values.
        QVariantMap values;
        QList<Loss> losses;
        // The merged row differs from the pulled one: the local changes
        // still have to be pushed.
        bool localLeft = false;
    };

    // remote: the pulled values by column, as the pull writes them; local:
    // the row as it stands; base: its base copy (none: not kept);
    // localTime, remoteTime: the times of the row's newest change on each
    // side; localColumnTimes, remoteColumnTimes: each column's own last
    // change on each side, where known (stored date-time text in UTC;
    // empty: unknown).
    static Result merge(const QString &table, const QVariantMap &remote, const QVariantMap &local,
                        const std::optional<QVariantMap> &base, const QString &localTime, const QString &remoteTime,
                        const QHash<QString, QString> &localColumnTimes = {},
                        const QHash<QString, QString> &remoteColumnTimes = {});
    // The comparable text of a column's value: NULL and the empty text
    // alike, numbers by value, date-times by the moment they name.
    static QString canonical(const QString &column, const QVariant &value);

    // The line telling a value lost (title: the row's name), and the one
    // notice telling the lines of a sync (window's thread). The same texts
    // for the cloud and the Wi-Fi sync.
    static QString lossLine(const QString &table, const QString &title, const QString &column, const QString &kept,
                            const QString &lost, bool localKept);
    static void tellLosses(const QStringList &lines);
};
