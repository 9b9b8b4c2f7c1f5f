// Fuzz target: a pushed sync document read and applied to an in-memory
// database with the program's schema. Whatever the bytes, the reader
// answers, the apply ends, and a document refused or not applied leaves
// no sync record.
#include "store/DBHandler.h"
#include "sync/SyncDocumentReader.h"
#include "sync/SyncServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdint>
#include <cstdlib>

namespace {
SyncServer *server()
{
    static SyncServer *s = nullptr;
    if (!s) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("MASTER"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            std::abort();
        DBHandler::prepareSQLiteConnection(db);
        DBHandler handler;
        handler.createSQLiteTablesOnConnection(db);
        s = new SyncServer();
        s->setDatabase(db);
        // A time of sync, as after "+GET SYNC".
        s->getChangesForSyncPartner(QStringLiteral("fuzz"));
    }
    return s;
}

// The sync records as one text: a refused document changes none of it.
QString syncRecords()
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("MASTER")));
    QString text;
    if (!q.exec(QStringLiteral("select syncpartner, lastsync, success from aisync order by 1, 2")))
        std::abort();
    while (q.next())
        text += q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') +
                q.value(2).toString() + QLatin1Char('\n');
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SyncServer *s = server();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const SyncDocumentReader::Document doc = SyncDocumentReader::read(text);
    const QString before = syncRecords();
    const bool applied = s->processPushedDocument(text, QStringLiteral("fuzz"));
    if (applied && !doc.ok)
        std::abort(); // applied what the reader refused
    if (!applied && syncRecords() != before)
        std::abort(); // recorded a sync for a document not applied
    return 0;
}
