#pragma once
// Libraries of their own (a data file, its connection and its cloud sync
// controller each) signed in to one fake cloud service, as separate
// computers would be: two computers of one account, or computers of
// different accounts. The process's settings are one: a profile's own keys
// (access uid, e-mail, commit points) and its token are put in place while
// it syncs. A profile that is not syncing is offline: its controller sends
// nothing, and changes made meanwhile wait in its queue as they would with
// the service out of reach.
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <list>
#include <memory>

class FakeCloudServer;
class XAPrivateCloudSyncController;

class CloudProfiles
{
public:
    struct Profile
    {
        QString name;
        QString file;
        QString connection;
        QSqlDatabase db;
        std::unique_ptr<XAPrivateCloudSyncController> cloud;
        QString accessUID;
        QString token;
        QString email;
        QVariantMap keys;
        bool online = false;
    };

    // Libraries are made in folder; the service is the test's.
    CloudProfiles(FakeCloudServer *server, const QString &folder);
    ~CloudProfiles();

    // A fresh library (the program's schema and fixed rows) signed in to
    // the account of the e-mail with its token.
    Profile &add(const QString &name, const QString &email, const QString &token);
    // The profile's keys and token in the process's settings.
    void activate(Profile &profile);
    // Online: pushes and pulls until nothing waits on either side and the
    // commit points stand at the last changes listed to the account; then
    // offline again. False when that did not happen within a minute.
    bool sync(Profile &profile);
    // The program ended and started again on the same file: a new
    // connection and controller (nothing kept in memory).
    void restart(Profile &profile);
    // Two computers that changed apart meet: both restarted when restart is
    // set, listen (when given) called for each to hear its controller, then
    // the one that syncs first (a when aFirst) and the other in turn, two
    // rounds, with check (when given) after each sync. What failed first,
    // with the computer's name ("" when nothing did).
    QString meet(Profile &a, Profile &b, bool aFirst, bool restart,
                 const std::function<void(Profile &)> &listen = {},
                 const std::function<bool(Profile &)> &check = {});
    // A change as the program writes one: the statement, its change-log row
    // (at the time given, stored date-time text in UTC; empty: now) and its
    // push queue row through the controller.
    bool change(Profile &profile, const QString &action, const QString &table, const QString &uid,
                const QString &sql, const QVariantList &values = {}, const QString &at = QString());
    // The owner shares a project with the member's account: the member row
    // as the member list writes it (name, e-mail of the member profile), the
    // owner synced, the invitation accepted by the member (ownerDB: the
    // owner's database name), then the member and the owner synced. False
    // when a step did not pass within a minute.
    bool share(Profile &owner, Profile &member, const QString &memberUID, const QString &project,
               const QString &memberName, const QString &ownerDB);
    // The first column of the first row ("<no row>" when none).
    static QVariant cell(QSqlDatabase db, const QString &sql, const QVariantList &values = {});
    // A row of a table as column to value (no local id).
    static QVariantMap row(QSqlDatabase db, const QString &table, const QString &uid);

private:
    void open(Profile &profile);
    FakeCloudServer *_server;
    QString _folder;
    QString _template;
    Profile *_active = nullptr;
    std::list<Profile> _profiles;
};
