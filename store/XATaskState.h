#pragma once
// The one rule for a task's state, shared by the task model and the library
// (lists, counters, trash and lifecycle tests):
//   completed  completed_dt holds a time (neither NULL nor the empty text);
//   open       otherwise;
//   in trash   deleted_flag is 1, or the task is filed under "GLOBAL DELETED"
//              (parent or project), and it was never purged (deleted_flag 2);
//   live       deleted_flag is 0 or NULL and the task is not filed under
//              "GLOBAL DELETED": neither in the trash nor purged.
//   action     task_type is 0, the empty text or NULL (the kind of a new
//              task; a synced or imported task may carry either blank).
// The conditions are SQL text in parentheses; alias names the aiitems table
// of the statement ("ai" gives "ai.completed_dt"), empty for none.
#include <QString>
#include <QVariant>

class XATaskState
{
public:
    static QString open(const QString &alias = QString());
    static QString completed(const QString &alias = QString());
    static QString inTrash(const QString &alias = QString());
    static QString live(const QString &alias = QString());
    static QString action(const QString &alias = QString());
    // The same rule for a value read from completed_dt.
    static bool isCompletedValue(const QVariant &completedDT);
};
