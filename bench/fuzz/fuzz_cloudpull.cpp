// Fuzz target: the private cloud's replies read by the pull's reply steps
// and the records applied to an in-memory database with the program's
// schema (bench/fuzz/CloudReplyDriver.h). Whatever the bytes, the steps
// end with nothing left to apply, and the schema and the rows of the tables
// the cloud does not own are kept.
#include "bench/fuzz/CloudReplyDriver.h"

#include "store/DBHandler.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <cstdint>
#include <cstdlib>

namespace {
struct State
{
    QSqlDatabase db;
    CloudReplyDriver *cloud = nullptr;
    InvitationModel *invitations = nullptr;
    UptimeModel *uptime = nullptr;
};

State &state()
{
    static State *s = nullptr;
    if (s)
        return *s;
    // The keyring is not asked. The settings stay in memory: their folder
    // cannot be made, so no write reaches a disk (each reply writes the time
    // of its list; a file write and its flush took most of a run).
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("quenmark-fuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("cloudpull"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/proc/quenmark-fuzz-settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/proc/quenmark-fuzz-settings"));
    {
        QSettings settings;
        settings.clear();
        // Entries of this account are skipped by the pull.
        settings.setValue(QStringLiteral("prefPrivateCloudAccessUID"), QStringLiteral("DESKTOP/fuzz"));
    }
    s = new State;
    s->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("MASTER"));
    s->db.setDatabaseName(QStringLiteral(":memory:"));
    if (!s->db.open())
        std::abort();
    DBHandler::prepareSQLiteConnection(s->db);
    DBHandler handler;
    handler.createSQLiteTablesOnConnection(s->db);
    if (!CloudReplyChecks::install(s->db))
        std::abort();
    s->cloud = new CloudReplyDriver;
    s->cloud->setDatabase(s->db);
    s->invitations = new InvitationModel(s->cloud);
    s->uptime = new UptimeModel(QString(), QString());
    return *s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    State &s = state();
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    if (!CloudReplyChecks::replay(s.db, *s.cloud, *s.uptime, body).isEmpty())
        __builtin_trap();
    // The invitation list grows with each reply; start it again.
    s.invitations->reloadItems();
    return 0;
}
