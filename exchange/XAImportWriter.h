#pragma once
// Writes parsed imports into the database: each parsed list becomes one new
// top-level project with its tasks (and the projects and contexts its rows
// name), every row through a bound, prepared statement with its change-log
// row, all lists in one transaction. Made for a worker thread with a
// connection of its own: it reads nothing but the rows it writes, reports
// progress and stops (rolling everything back) when asked to. Links are
// stored as link attachments; an import never reads the files they name.
// Every row gets its change-log row and, with a dispatcher, its cloud
// dispatch row.
#include "exchange/XAImportManager.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <functional>

class XAImportWriter
{
public:
    struct Outcome {
        bool ok = false;
        bool cancelled = false;
        QString error;
        QStringList projectUIDs; // one per list, in list order
        int imported = 0;        // tasks written
        // Tasks, projects and contexts with a name, note or link longer
        // than its column takes (XAFieldLimits), stored cut.
        int cut = 0;
    };
    // done of total tasks written; called about a hundred times.
    using Progress = std::function<void(int done, int total)>;

    // fallbackTitle names a project whose list brings no title.
    // With a dispatcher every row also gets its cloud dispatch row, written
    // on db inside the same transaction. With a rootTitle the lists'
    // projects are made below one new top-level project of that name,
    // whose uid then comes first in projectUIDs.
    static Outcome write(QSqlDatabase db, const QVector<XAImportManager::Parsed> &lists,
                         const QString &fallbackTitle, const Progress &progress = Progress(),
                         const std::atomic_bool *cancel = nullptr, XASyncDispatcher *dispatcher = nullptr,
                         const QString &rootTitle = QString());
};
