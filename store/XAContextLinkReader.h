#pragma once
// The live contexts linked to a list of tasks: each context once, in the
// order of the tasks and, for one task, of its links (by link id). Deleted
// links and deleted contexts do not count; role links ("R", "A", ...) only
// when asked for. A failed read gives an empty list and ok false.
//
// Two ways give the same list: looking each task's links up (a long list of
// tasks against a short one of links is slow that way), or reading every
// link once and keeping those of the tasks (slow for a long list of links).
// Auto picks by the number of tasks against the highest link id. Reading
// every link, the links are kept for the next call while the database's
// content is the same (same connection and file, nothing written through it
// or seen from another): a list change then reads none again, and Auto
// takes them for any list.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

class XAContextLinkReader
{
public:
    enum class Strategy { Auto, ByTask, ByLink };
    static QStringList contextsOf(QSqlDatabase db, const QVector<QString> &taskUIDs, bool includeRoleLinks,
                                  Strategy strategy = Strategy::Auto, bool *ok = nullptr);
};
