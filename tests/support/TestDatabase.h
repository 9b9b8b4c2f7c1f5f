#pragma once
// A fresh database for tests: a new .qdb file under the test HOME, registered
// as the MASTER connection (prepared like the program's own), with the full
// schema and the fixed rows.
#include "RecordingCloudDispatch.h"

#include <QSqlDatabase>
#include <QVariant>
#include <QString>

class TestDatabase
{
public:
    // Closes any MASTER connection, then opens a new file as MASTER.
    static QSqlDatabase openFreshMaster();
    // Closes and unregisters MASTER.
    static void closeMaster();
    // The file of the last openFreshMaster().
    static QString masterPath();
    // Row count of a table (-1 on error); the table name must be one of the schema's.
    static int rowCount(const QString &table, QSqlDatabase db = QSqlDatabase::database("MASTER", false));
    // First column of the first row of a statement on MASTER, values bound in order (invalid when none).
    static QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Adds `tasks` tasks with notes to the Inbox of the database file (not
    // open elsewhere), then overwrites eight leaf pages of the task table in
    // its middle with garbage, as a failing disk would. The number of the
    // table's leaf pages before the damage (0 when the file could not be filled).
    static int fillAndDamageMiddlePages(const QString &file, int tasks);
};
