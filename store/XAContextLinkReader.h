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
#include "store/XAContextLinkTable.h"

#include <QSharedPointer>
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

    // The same list for tasks handed one by one (a list's rows as they are
    // read), from the links kept for the database's current content. Not
    // valid when none are kept for it: then contextsOf reads them.
    class TaskContexts
    {
    public:
        bool isValid() const { return _valid; }
        void addTask(const QString &uid);
        const QStringList &contexts() const { return _contexts; }

    private:
        friend class XAContextLinkReader;
        bool _valid = false;
        QSharedPointer<const XAContextLinkTable> _links;
        QVector<bool> _seen; // by context number
        QStringList _contexts;
    };
    static TaskContexts keptTaskContexts(QSqlDatabase db, bool includeRoleLinks);
};
