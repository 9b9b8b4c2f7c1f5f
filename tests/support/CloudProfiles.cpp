/*
 * Runs several client libraries against one fake cloud inside a single process, each with its own
 * SQLite file, named connection and sync controller. The settings and the secret store are shared
 * by them, so activate() swaps a profile's account and sync positions in before its controller
 * works. change() writes to one library, sync() or meet() carries the writes across, and cell()
 * and row() read the result.
 */
#include "CloudProfiles.h"

#include "FakeCloudServer.h"
#include "TestDatabase.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "preferences/XASecretStore.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {
// Sync positions that differ between profiles. activate() saves and restores exactly these keys;
// one left out would carry over from the profile active before.
const QStringList ownKeys = {QStringLiteral("prefPrivateCloudLastSyncID"), QStringLiteral("prefPrivateCloudLastSyncID5"),
                             QStringLiteral("prefPrivateCloudLastAttachmentSyncID5"),
                             QStringLiteral("prefPrivateCloudLastSync")};
}

CloudProfiles::CloudProfiles(FakeCloudServer *server, const QString &folder)
    : _server(server)
    , _folder(folder)
    , _template(folder + QStringLiteral("/library-template.qdb"))
{
    // Every library starts as a new one: the schema and the fixed rows.
    QSqlDatabase master = TestDatabase::openFreshMaster();
    QSqlQuery(master).exec(QStringLiteral("vacuum into '%1'").arg(_template));
}

CloudProfiles::~CloudProfiles()
{
    for (Profile &profile : _profiles) {
        // The controller uses the connection, so it goes first. The handle is then replaced by an
        // empty one, because removeDatabase() expects no handle to be left.
        profile.cloud.reset();
        profile.db.close();
        profile.db = QSqlDatabase();
        QSqlDatabase::removeDatabase(profile.connection);
    }
}

void CloudProfiles::open(Profile &profile)
{
    profile.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), profile.connection);
    profile.db.setDatabaseName(profile.file);
    profile.db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    profile.db.open();
    DBHandler::prepareSQLiteConnection(profile.db);
    profile.cloud = std::make_unique<XAPrivateCloudSyncController>();
    profile.cloud->setDatabase(profile.db);
    profile.cloud->setPushSpacing(0);
    // The lambda keeps this address, as _active does, so a Profile must not move in memory while
    // its controller lives.
    Profile *self = &profile;
    profile.cloud->setOnlineCheck([self]() { return self->online; });
}

CloudProfiles::Profile &CloudProfiles::add(const QString &name, const QString &email, const QString &token)
{
    _profiles.emplace_back();
    Profile &profile = _profiles.back();
    profile.name = name;
    profile.file = _folder + QLatin1Char('/') + name + QStringLiteral(".qdb");
    // Names must be unique: a repeated one would take over the earlier profile's connection and
    // file.
    profile.connection = QStringLiteral("cloud-profile-") + name;
    profile.accessUID = QStringLiteral("DESKTOP/") + name;
    profile.email = email;
    profile.token = token;
    // QFile::copy() does not overwrite, so a leftover file would stay in place of the fresh
    // library.
    QFile::remove(profile.file);
    QFile::copy(_template, profile.file);
    open(profile);
    return profile;
}

void CloudProfiles::activate(Profile &profile)
{
    QSettings settings;
    if (_active)
        for (const QString &key : ownKeys)
            _active->keys.insert(key, settings.value(key));
    for (const QString &key : ownKeys) {
        // A key the profile never had is removed, so a new library starts from 0 in sync() and not
        // from, say, the 12 its predecessor reached.
        if (profile.keys.value(key).isValid())
            settings.setValue(key, profile.keys.value(key));
        else
            settings.remove(key);
    }
    settings.setValue(QStringLiteral("prefPrivateCloudServer"), QStringLiteral("127.0.0.1:%1").arg(_server->port()));
    settings.setValue(QStringLiteral("prefPrivateCloudUseSSL"), false);
    settings.setValue(QStringLiteral("prefPrivateCloudAccessUID"), profile.accessUID);
    settings.setValue(QStringLiteral("prefPrivateCloudEmail"), profile.email);
    XASecretStore::setValue(QStringLiteral("prefPrivateCloudToken"), profile.token);
    // Comes after the settings and the token, so that the reload finds this profile's account in
    // place.
    profile.cloud->reloadSyncConnection();
    _active = &profile;
}

bool CloudProfiles::sync(Profile &profile)
{
    activate(profile);
    profile.online = true;
    profile.cloud->enableAutoUpdate(50);
    // In step means nothing left to push, pull or apply, and both stored positions equal to the
    // server's latest for this account. With the server at 12 and the setting at 11 it is still
    // false.
    auto inStep = [&]() {
        QSettings settings;
        return profile.cloud->sizeOfPushBacklog() == 0 && !profile.cloud->pullBusy() && !profile.cloud->pushActive()
               && !profile.cloud->pushScheduled() && profile.cloud->applyBacklog() == 0
               && settings.value(QStringLiteral("prefPrivateCloudLastSyncID5"), 0).toInt()
                      == _server->lastChangeIdFor(profile.email, false)
               && settings.value(QStringLiteral("prefPrivateCloudLastAttachmentSyncID5"), 0).toInt()
                      == _server->lastChangeIdFor(profile.email, true);
    };
    const bool done = QTest::qWaitFor(inStep, 60000);
    profile.cloud->disableAutoUpdate();
    // Nothing of this profile still on its way (a check answered just
    // before asks for its list on a later turn).
    QTest::qWait(50);
    // The profile is still online here, so late work can finish; the result is true only if both
    // waits succeed, each within 60 seconds.
    const bool settled = QTest::qWaitFor(inStep, 60000);
    profile.online = false;
    return done && settled;
}

void CloudProfiles::restart(Profile &profile)
{
    profile.cloud.reset();
    profile.db.close();
    profile.db = QSqlDatabase();
    QSqlDatabase::removeDatabase(profile.connection);
    open(profile);
    // The settings hold only the active profile's values; another profile gets its reload from
    // activate().
    if (_active == &profile)
        profile.cloud->reloadSyncConnection();
}

QString CloudProfiles::meet(Profile &a, Profile &b, bool aFirst, bool restart,
                           const std::function<void(Profile &)> &listen, const std::function<bool(Profile &)> &check)
{
    if (restart) {
        // The parameter hides the method of the same name, hence this->.
        this->restart(a);
        this->restart(b);
    }
    // Must follow the restart, which replaces the controllers and with them anything connected to
    // the old ones.
    if (listen) {
        listen(a);
        listen(b);
    }
    Profile &first = aFirst ? a : b;
    Profile &second = aFirst ? b : a;
    // With aFirst the order is a, b, a, b: b receives a's changes in the first round, a receives
    // b's in the second. An empty result means success.
    for (int round = 0; round < 2; ++round)
        for (Profile *profile : {&first, &second}) {
            if (!sync(*profile))
                return profile->name + QStringLiteral(": the sync did not end");
            if (check && !check(*profile))
                return profile->name + QStringLiteral(": the check failed after its sync");
        }
    return QString();
}

bool CloudProfiles::change(Profile &profile, const QString &action, const QString &table, const QString &uid,
                           const QString &sql, const QVariantList &values, const QString &at)
{
    // The clock is fixed for this one write and released afterwards even if the write fails; an
    // empty time leaves it alone.
    if (!at.isEmpty())
        XAClock::setFixedNow(XAHelper::sqlDateToQDateTime(at));
    const bool written =
        XADBHelper::runSQLWithChangeLogOnDatabase(profile.db, sql, values, action, table, uid, profile.cloud.get());
    if (!at.isEmpty())
        XAClock::setFixedNow(QDateTime());
    return written;
}

bool CloudProfiles::share(Profile &owner, Profile &member, const QString &memberUID, const QString &project,
                          const QString &memberName, const QString &ownerDB)
{
    if (!change(owner, QStringLiteral("INSERT"), QStringLiteral("aisyncmembers"), memberUID,
                QStringLiteral("insert into aisyncmembers (uid, accesstype, accessuid, name, email, status) "
                               "values (?, 'PROJECT;0', ?, ?, ?, 'UNVERIFIED')"),
                {memberUID, project, memberName, member.email})
        || !sync(owner))
        return false;
    activate(member);
    // The spy has to exist before the request, or an early answer would be missed.
    QSignalSpy answered(member.cloud.get(), &XAPrivateCloudSyncController::invitationListChanged);
    member.cloud->acceptInvitation(memberUID, ownerDB);
    return QTest::qWaitFor([&answered]() { return answered.count() == 1; }, 60000) && sync(member) && sync(owner);
}

QVariant CloudProfiles::cell(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    // A failed query and an empty result both give this marker, which keeps them apart from a NULL
    // cell.
    if (!query.exec() || !query.next())
        return QVariant(QStringLiteral("<no row>"));
    return query.value(0);
}

QVariantMap CloudProfiles::row(QSqlDatabase db, const QString &table, const QString &uid)
{
    QVariantMap out;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select * from ") + table + QStringLiteral(" where uid=?"));
    query.addBindValue(uid);
    if (!query.exec() || !query.next())
        return out;
    const QSqlRecord record = query.record();
    // Without id, rows from two libraries compare equal even where their local ids differ. A
    // missing row gives an empty map.
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i) != QLatin1String("id"))
            out.insert(record.fieldName(i), query.value(i));
    return out;
}
