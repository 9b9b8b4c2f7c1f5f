/*
 * Stands in for the cloud service over real local sockets, with its state in an SQLite file that a
 * later server can open again. serve() cuts requests out of the byte stream and answer() routes
 * them: account scripts to accountAnswer(), pulls to pullAnswer(), while pushes are carried out in
 * answer() itself. A push writes a row into records under its owner's database and lists the
 * change in changes, once per account that should hear of it. A pull reads changes above the
 * client's last ids, then fetches the rows they name. Refusals, failures, stalls and held answers
 * are armed beforehand and used up by matching requests.
 */
#include "FakeCloudServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTest>
#include <QUuid>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

// A body that is not a JSON object gives an empty map, so callers see missing values rather than
// an error.
QVariantMap FakeCloudServer::Request::json() const
{
    return QJsonDocument::fromJson(body).toVariant().toMap();
}

QString FakeCloudServer::Request::token() const
{
    return query.queryItemValue(QStringLiteral("TOKEN"), QUrl::FullyDecoded);
}

// The connection name carries a fresh UUID, so several servers can live in one process, even on
// the same state file. The tables are created only where they are missing: a server opened on an
// earlier file goes on with its accounts, rows and change ids. The ids are autoincrement, so none
// is given out twice and a client's stored last id keeps its meaning.
FakeCloudServer::FakeCloudServer(const QString &stateFile, QObject *parent)
    : QTcpServer(parent)
    , _connection(QStringLiteral("fakecloud-") + QUuid::createUuid().toString())
{
    _db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
    _db.setDatabaseName(stateFile);
    if (_db.open()) {
        // Survives the end of the process (SIGKILL) without a disk flush per
        // request.
        QSqlQuery(_db).exec(QStringLiteral("pragma journal_mode=wal"));
        QSqlQuery(_db).exec(QStringLiteral("pragma synchronous=normal"));
        // Each account's rows apart: the same uid (the fixed lists every
        // library has) may stand in several accounts' databases.
        QSqlQuery(_db).exec(QStringLiteral(
            "create table if not exists records (tablename text, uid text, body text, owner text not null default '', "
            "primary key (owner, tablename, uid))"));
        QSqlQuery(_db).exec(QStringLiteral("create index if not exists records_uid on records (tablename, uid)"));
        QSqlQuery(_db).exec(QStringLiteral(
            "create table if not exists accounts (email text primary key collate nocase, password text, "
            "dbname text, token text)"));
        // One row per account a change is listed to (visible_to); '' for a
        // change every account is listed (a test's fixture). changed: the
        // change time the pushing computer gave; changedcolumns: the times
        // of the columns it changed (a JSON object), passed on as given.
        QSqlQuery(_db).exec(QStringLiteral(
            "create table if not exists changes (id integer primary key autoincrement, tablename text, uid text, "
            "changetype text, ownerdbname text default '', syncpartner text, visible_to text default '', "
            "changed text default '', changedcolumns text default '')"));
        QSqlQuery(_db).exec(
            QStringLiteral("create index if not exists changes_listed on changes (visible_to, tablename, uid)"));
    }
}

FakeCloudServer::~FakeCloudServer()
{
    close();
    _db.close();
    // removeDatabase() expects that no handle to the connection is left, so the member lets go of
    // it first.
    _db = QSqlDatabase();
    QSqlDatabase::removeDatabase(_connection);
}

// Must come before the connections it is meant for: incomingConnection() looks at the certificate
// and key as each client arrives. False when a file can't be opened or doesn't parse; the key has
// to be RSA.
bool FakeCloudServer::useCertificate(const QString &certificateFile, const QString &keyFile)
{
    QFile cert(certificateFile);
    QFile key(keyFile);
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return false;
    _certificate = cert.readAll();
    _key = key.readAll();
    _tls = true;
    return !QSslCertificate(_certificate).isNull() && !QSslKey(_key, QSsl::Rsa).isNull();
}

bool FakeCloudServer::start()
{
    // No port is given, so the system picks a free one and parallel test runs don't collide;
    // serverPort() tells which.
    return listen(QHostAddress::LocalHost);
}

// Used up by pushes alone, since answer() looks at the count after accounts and pulls have been
// dealt with. A refused push gets status 200 with success false and the reason, and neither its
// row nor a change is stored.
void FakeCloudServer::refuseNext(int n, const QString &reason)
{
    _refuse = n;
    _refuseReason = reason;
}

// Used up by whatever requests come next, pulls and sign-ins included: answer() looks at this
// count before anything else.
void FakeCloudServer::failNextWithStatus(int n, int status)
{
    _failCount = n;
    _failStatus = status;
}

// The query names no owner. Where several accounts hold the same uid, the row that comes back is
// not settled by the query; readableRow() is the lookup that follows one account's view.
QVariantMap FakeCloudServer::storedRow(const QString &table, const QString &uid) const
{
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("select body from records where tablename=? and uid=?"));
    query.addBindValue(table);
    query.addBindValue(uid);
    if (query.exec() && query.next())
        return QJsonDocument::fromJson(query.value(0).toByteArray()).toVariant().toMap();
    return QVariantMap();
}

int FakeCloudServer::storedCount() const
{
    QSqlQuery query(QStringLiteral("select count(*) from records"), _db);
    return query.next() ? query.value(0).toInt() : -1;
}

// Turns a push script into the table and action it stands for: "task/create.php" gives aiitems and
// INSERT. An empty table means that the script is no push, which answer() turns into a 404 and
// serve() uses to tell pushes from pulls when it stalls.
QPair<QString, QString> FakeCloudServer::scriptTarget(const QString &script, const QVariantMap &body)
{
    static const QMap<QString, QString> folders = {
        {"list", "aiprojects"},           {"context", "aicontexts"},
        {"attachment", "aiattachments"},  {"task", "aiitems"},
        {"sorting", "aiitemsorting"},     {"progress", "aiitemprogress"},
        {"taskdependencies", "aiitemdependencies"}, {"kanbanstreams", "aikanbanstreams"},
        {"kanbanstreamsorting", "aikanbanstreamsorting"}, {"member", "aisyncmembers"},
        {"logindetails", "logindetails"}};
    const QString folder = script.section(QLatin1Char('/'), 0, 0);
    const QString name = script.section(QLatin1Char('/'), 1);
    QString table = folders.value(folder);
    // One folder serves two tables, told apart by the end of the file name: "create_p.php" is for
    // a project's contexts, "create.php" for a task's.
    if (folder == QLatin1String("contextassignment"))
        table = name.endsWith(QLatin1String("_p.php")) ? QStringLiteral("aiprojectcontext") : QStringLiteral("aiitemcontext");
    // A delete takes its table from the body, and its folder plays no part.
    if (name == QLatin1String("delete.php"))
        return {body.value(QStringLiteral("table")).toString(), QStringLiteral("DELETE")};
    if (name.startsWith(QLatin1String("create")))
        return {table, QStringLiteral("INSERT")};
    if (name.startsWith(QLatin1String("update")))
        return {table, QStringLiteral("UPDATE")};
    return {};
}

// Puts a row and its change in place without a request. With ownerDB "db1" and account "db2", the
// row stands in db1 and the change is listed to db2 as coming from db1. With ownerDB alone, the
// change is listed to that owner. With neither, both are stored under '' and reach every account.
// Returns the id of the change.
int FakeCloudServer::addChange(const QString &table, const QString &uid, const QString &action,
                               const QVariantMap &row, const QString &partner, const QString &ownerDB,
                               const QString &account)
{
    // The row belongs to its owner database, or to the account it is listed
    // to; with neither, to no account (every account reads and is listed it).
    const QString owner = ownerDB.isEmpty() ? (account.isNull() ? QString(QLatin1String("")) : account) : ownerDB;
    QSqlQuery query(_db);
    if (action == QLatin1String("DELETE")) {
        query.prepare(QStringLiteral("delete from records where owner=? and tablename=? and uid=?"));
        query.addBindValue(owner);
        query.addBindValue(table);
        query.addBindValue(uid);
    } else {
        query.prepare(
            QStringLiteral("insert or replace into records (tablename, uid, body, owner) values (?, ?, ?, ?)"));
        query.addBindValue(table);
        query.addBindValue(uid);
        query.addBindValue(QJsonDocument::fromVariant(row).toJson(QJsonDocument::Compact));
        query.addBindValue(owner);
    }
    query.exec();
    return insertChange(table, uid, action, partner, ownerDB, account.isEmpty() ? ownerDB : account, QString());
}

// Adds one line to the change log and returns its id. It neither touches the row in records nor
// works out who else should hear of the change; listChange() does that for pushes.
int FakeCloudServer::insertChange(const QString &table, const QString &uid, const QString &action,
                                  const QString &partner, const QString &ownerdbname, const QString &visibleTo,
                                  const QString &changed, const QString &changedColumns)
{
    QSqlQuery change(_db);
    change.prepare(QStringLiteral("insert into changes (tablename, uid, changetype, syncpartner, ownerdbname, "
                                  "visible_to, changed, changedcolumns) values (?, ?, ?, ?, ?, ?, ?, ?)"));
    // Empty texts stored as '' (a null QString binds NULL).
    auto text = [](const QString &value) { return value.isNull() ? QString(QLatin1String("")) : value; };
    change.addBindValue(table);
    change.addBindValue(uid);
    change.addBindValue(action);
    change.addBindValue(partner);
    change.addBindValue(text(ownerdbname));
    change.addBindValue(text(visibleTo));
    change.addBindValue(text(changed));
    change.addBindValue(text(changedColumns));
    change.exec();
    return change.lastInsertId().toInt();
}

// An account is known by its database name throughout the class. An issued token gives that name,
// such as "db1"; an unknown token "abc" gives "token:abc", so its rows stay apart from those of
// real accounts. Without a token the result is null, and a row pushed that way is stored under '',
// as a fixture.
QString FakeCloudServer::databaseOf(const QString &token) const
{
    if (token.isEmpty())
        return QString();
    const QVariantMap account = accountByToken(token);
    // A token the fake did not issue (a test signed in without an account)
    // stands for an account of its own.
    return account.isEmpty() ? QStringLiteral("token:") + token : account.value(QStringLiteral("dbname")).toString();
}

QString FakeCloudServer::emailOf(const QString &database) const
{
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("select email from accounts where dbname=?"));
    query.addBindValue(database);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

QString FakeCloudServer::databaseOfEmail(const QString &email) const
{
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("select dbname from accounts where email=?"));
    query.addBindValue(email);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

// Finds a row whoever owns it. "insert or replace" gives a rewritten row a new rowid, so the
// highest rowid is the copy written last. owner is left as it was when nothing is found. No check
// is made of who may read the row: that is up to the caller.
QVariantMap FakeCloudServer::anyRow(const QString &table, const QString &uid, QString *owner) const
{
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("select body, owner from records where tablename=? and uid=? order by rowid desc"));
    query.addBindValue(table);
    query.addBindValue(uid);
    if (!query.exec() || !query.next())
        return QVariantMap();
    if (owner)
        *owner = query.value(1).toString();
    return QJsonDocument::fromJson(query.value(0).toByteArray()).toVariant().toMap();
}

// Finds the project that decides with whom a row is shared. What the body doesn't say is looked up
// in the stored row, so for a delete this has to run while the row still stands. Tables not
// handled here give an empty project, and changes to them go to the owner's list without the
// project's members.
QString FakeCloudServer::projectOf(const QString &table, const QString &uid, const QVariantMap &body) const
{
    if (table == QLatin1String("aiprojects"))
        return uid;
    if (table == QLatin1String("aiitems")) {
        // The key's presence counts, not its value: a pushed task with an empty aiprojects_uid has
        // left its project, and the stored row must not bring the old one back.
        if (body.contains(QStringLiteral("aiprojects_uid")))
            return body.value(QStringLiteral("aiprojects_uid")).toString();
        return anyRow(table, uid).value(QStringLiteral("aiprojects_uid")).toString();
    }
    // Rows that hang on a task: the task's project.
    static const QStringList onTasks = {QStringLiteral("aiattachments"), QStringLiteral("aiitemcontext"),
                                        QStringLiteral("aiitemprogress"), QStringLiteral("aiitemsorting")};
    if (onTasks.contains(table)) {
        QString task = body.value(QStringLiteral("itemuid")).toString();
        if (task.isEmpty())
            task = anyRow(table, uid).value(QStringLiteral("itemuid")).toString();
        return task.isEmpty() ? QString() : anyRow(QStringLiteral("aiitems"), task).value(QStringLiteral("aiprojects_uid")).toString();
    }
    return QString();
}

// The member rows in the owner's database whose accessuid is the project. Invited, declined and
// withdrawn members are among them; membersOf() narrows the list.
QList<QPair<QString, QVariantMap>> FakeCloudServer::memberRows(const QString &ownerDB, const QString &project) const
{
    QList<QPair<QString, QVariantMap>> out;
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("select uid, body from records where owner=? and tablename='aisyncmembers'"));
    query.addBindValue(ownerDB);
    if (!query.exec())
        return out;
    while (query.next()) {
        const QVariantMap row = QJsonDocument::fromJson(query.value(1).toByteArray()).toVariant().toMap();
        if (row.value(QStringLiteral("accessuid")).toString() == project)
            out << qMakePair(query.value(0).toString(), row);
    }
    return out;
}

// The databases of the accounts that share the project at present: accepted and not flagged as
// deleted. An e-mail without an account is passed over, the owner is left out, and an account
// invited twice is returned once, so that listChange() doesn't list a change to it twice. An empty
// project has no members.
QStringList FakeCloudServer::membersOf(const QString &ownerDB, const QString &project) const
{
    QStringList members;
    if (project.isEmpty())
        return members;
    for (const auto &member : memberRows(ownerDB, project)) {
        const QVariantMap &row = member.second;
        if (row.value(QStringLiteral("status")).toString() != QLatin1String("ACCEPTED")
            || row.value(QStringLiteral("deleted_flag")).toInt() == 1)
            continue;
        const QString database = databaseOfEmail(row.value(QStringLiteral("email")).toString());
        if (!database.isEmpty() && database != ownerDB && !members.contains(database))
            members << database;
    }
    return members;
}

// The other account in whose database a pushed row of this project belongs, or an empty string
// when the member pushes to a project of its own. Holding the same project uid is not enough: that
// owner must also have the member as accepted. Rows under '' are skipped, since no account owns
// them.
QString FakeCloudServer::sharingOwner(const QString &project, const QString &member) const
{
    if (project.isEmpty() || member.isEmpty())
        return QString();
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("select owner from records where tablename='aiprojects' and uid=? and owner<>?"));
    query.addBindValue(project);
    query.addBindValue(member);
    if (!query.exec())
        return QString();
    while (query.next()) {
        const QString owner = query.value(0).toString();
        if (!owner.isEmpty() && membersOf(owner, project).contains(member))
            return owner;
    }
    return QString();
}

// One change ever listed to the account is enough, whatever its kind. A later withdrawal doesn't
// undo it, which lets listChange() still tell a removed member about its removal.
bool FakeCloudServer::listedTo(const QString &database, const QString &table, const QString &uid) const
{
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("select 1 from changes where visible_to=? and tablename=? and uid=? limit 1"));
    query.addBindValue(database);
    query.addBindValue(table);
    query.addBindValue(uid);
    return query.exec() && query.next();
}

// Fans one change out to those who should hear of it. If db1 owns the project and db2 has
// accepted, a changed task gives two log rows: one for db1 with an empty ownerdbname, and one for
// db2 with ownerdbname "db1", which tells the member whose database to read from. Under an empty
// owner the first row is listed to every account. membersOf() reads the member rows as they stand
// now, so the row itself has to be stored before.
void FakeCloudServer::listChange(const QString &table, const QString &uid, const QString &action,
                                 const QString &partner, const QString &changed, const QString &owner,
                                 const QVariantMap &body, const QString &project, const QString &changedColumns)
{
    // The owner's own database, then every account the row's project is
    // shared with, under the owner's database.
    insertChange(table, uid, action, partner, QString(), owner, changed, changedColumns);
    for (const QString &member : membersOf(owner, project))
        insertChange(table, uid, action, partner, owner, member, changed, changedColumns);
    // A membership goes to the member's own list too, once accepted (and
    // its withdrawal after that).
    if (table == QLatin1String("aisyncmembers")) {
        const QString member = databaseOfEmail(body.value(QStringLiteral("email")).toString());
        // Before the answer, an invitation is seen through invitationlist.php and not through the
        // pull. A declined one is not listed to the invited account unless an earlier change of it
        // was.
        if (!member.isEmpty() && member != owner
            && (body.value(QStringLiteral("status")).toString() == QLatin1String("ACCEPTED")
                || listedTo(member, table, uid)))
            insertChange(table, uid, action, partner, QString(), member, changed, changedColumns);
    }
}

// The row as one account may see it, or an empty map, which pullAnswer() reports as a DELETE or
// leaves out of its records. A named sharedDB is searched alone; without it, the reader's own row
// comes first, then a fixture's, then another account's.
QVariantMap FakeCloudServer::readableRow(const QString &table, const QString &uid, const QString &reader,
                                         const QString &sharedDB) const
{
    // The reader's own row (or one of no account), or the named owner's
    // row; another account's row only when it was listed to the reader.
    QSqlQuery query(_db);
    if (sharedDB.isEmpty()) {
        // '' sorts below any database name, so with descending order the reader's own row wins
        // over a fixture of the same uid.
        query.prepare(QStringLiteral("select body, owner from records where tablename=? and uid=? and (owner=? or "
                                     "owner='') order by owner desc"));
        query.addBindValue(table);
        query.addBindValue(uid);
        query.addBindValue(reader);
    } else {
        query.prepare(QStringLiteral("select body, owner from records where tablename=? and uid=? and owner=?"));
        query.addBindValue(table);
        query.addBindValue(uid);
        query.addBindValue(sharedDB);
    }
    QString owner;
    QVariantMap row;
    if (query.exec() && query.next()) {
        owner = query.value(1).toString();
        row = QJsonDocument::fromJson(query.value(0).toByteArray()).toVariant().toMap();
    } else if (sharedDB.isEmpty()) {
        // A membership stands in the owner's database and the member's.
        row = anyRow(table, uid, &owner);
    }
    if (row.isEmpty())
        return row;
    // Finding another account's row is not enough to serve it: a change of it must have been
    // listed to the reader. Fixtures, with an empty owner, pass without that.
    if (!owner.isEmpty() && owner != reader && !listedTo(reader, table, uid))
        return QVariantMap();
    // A project shared with the reader arrives joined: its share key is the
    // reader's membership.
    if (table == QLatin1String("aiprojects") && !owner.isEmpty() && owner != reader) {
        const QString email = emailOf(reader);
        for (const auto &member : memberRows(owner, uid))
            if (member.second.value(QStringLiteral("email")).toString().compare(email, Qt::CaseInsensitive) == 0)
                row.insert(QStringLiteral("informonprogress"), member.first);
    }
    return row;
}

// Lists a row that already stands in ownerDB to one more account. The new change gets a fresh id,
// above whatever the account has pulled so far, so even an old row turns up in its next pull.
void FakeCloudServer::listTo(const QString &account, const QString &ownerDB, const QString &table,
                             const QString &uid, const QString &action)
{
    insertChange(table, uid, action, QStringLiteral("SERVICE"), ownerDB, account, QString());
}

// The owner withdraws a membership. The row stays with deleted_flag set and its status unchanged:
// membersOf() stops counting it at once, while an accepted member is still listed this update and
// so learns of its removal. Nothing happens for an unknown uid.
void FakeCloudServer::removeMember(const QString &memberUID)
{
    QString owner;
    QVariantMap row = anyRow(QStringLiteral("aisyncmembers"), memberUID, &owner);
    if (row.isEmpty())
        return;
    row[QStringLiteral("deleted_flag")] = 1;
    storeRow(owner, QStringLiteral("aisyncmembers"), memberUID, row);
    listChange(QStringLiteral("aisyncmembers"), memberUID, QStringLiteral("UPDATE"), QStringLiteral("SERVICE"),
               QString(), owner, row, QString());
}

// Replaces the whole body of the row with this uid in this owner's database; copies of it under
// other owners stay as they are. No change is listed, so callers follow it with listChange().
void FakeCloudServer::storeRow(const QString &owner, const QString &table, const QString &uid, const QVariantMap &row)
{
    QSqlQuery update(_db);
    update.prepare(QStringLiteral("insert or replace into records (tablename, uid, body, owner) values (?, ?, ?, ?)"));
    update.addBindValue(table);
    update.addBindValue(uid);
    update.addBindValue(QJsonDocument::fromVariant(row).toJson(QJsonDocument::Compact));
    // A null QString would bind NULL, while rows of no account are looked up under ''.
    update.addBindValue(owner.isNull() ? QString(QLatin1String("")) : owner);
    update.exec();
}

// Clients keep two last ids, one for attachments and one for the rest, so the highest id is worked
// out for each kind. If changes 1 and 3 are tasks and 2 is an attachment, the result is 3 without
// attachments and 2 with them. 0 means that nothing was listed, -1 that the query failed.
int FakeCloudServer::lastChangeIdFor(const QString &email, bool attachments) const
{
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("select coalesce(max(id), 0) from changes where coalesce(visible_to, '') in (?, '') "
                                 "and (tablename='aiattachments')=?"));
    query.addBindValue(databaseOfEmail(email));
    query.addBindValue(attachments ? 1 : 0);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

int FakeCloudServer::lastChangeId() const
{
    QSqlQuery query(QStringLiteral("select coalesce(max(id), 0) from changes"), _db);
    return query.next() ? query.value(0).toInt() : -1;
}

// Fails n requests to one script, named with its folder, as in "task/create.php". It works for
// pulls and pushes; the account scripts are answered before answer() gets to this count. Such a
// push leaves nothing stored, so a repeat starts from the same state.
void FakeCloudServer::failScript(const QString &script, int n, int status)
{
    _failScript = script;
    _failScriptCount = n;
    _failScriptStatus = status;
}

// The slash in front keeps whole names apart: "list.php" doesn't match "updatelist.php". A bare
// "create.php" matches that script in any folder, "task/create.php" just the one for tasks.
QList<FakeCloudServer::Request> FakeCloudServer::requestsTo(const QString &script) const
{
    QList<Request> out;
    for (const Request &request : requests)
        if (request.path.endsWith(QLatin1Char('/') + script))
            out << request;
    return out;
}

// Answers the three pull scripts: updatecheck.php with a number, updatelist.php with the changes,
// readupdate.php with rows. The list says what changed and never carries a row's content; the
// client comes back for that with the uids it was given.
QByteArray FakeCloudServer::pullAnswer(const QString &script, const Request &request, int *status)
{
    // An absent or unreadable id counts as 0, which asks for the changes from the very first.
    const int last = request.query.queryItemValue(QStringLiteral("LASTID")).toInt();
    const int lastAttachment = request.query.queryItemValue(QStringLiteral("LASTATTID")).toInt();
    // Changes listed to the asking account (and a test's fixtures, listed
    // to every account).
    const QString asking = databaseOf(request.token());
    const QString sharedDB = request.query.queryItemValue(QStringLiteral("shareddbname"), QUrl::FullyDecoded);
    if (script == QLatin1String("updatecheck.php")) {
        // Counted in SQL with the same conditions as the list below, so the number matches what
        // updatelist.php would return to the same request.
        QSqlQuery count(_db);
        count.prepare(QStringLiteral("select count(*) from changes where ((tablename<>'aiattachments' and id>?) or "
                                     "(tablename='aiattachments' and id>?)) "
                                     "and (coalesce(visible_to, '')='' or visible_to=?)"));
        count.addBindValue(last);
        count.addBindValue(lastAttachment);
        count.addBindValue(asking);
        const int updates = count.exec() && count.next() ? count.value(0).toInt() : 0;
        return QJsonDocument::fromVariant(QVariantMap{{"success", true}, {"updates", updates}, {"sharedupdates", 0}})
            .toJson(QJsonDocument::Compact);
    }
    // Reading rows needs no list. The query is never run then, and the loop below ends before its
    // first step.
    const bool listed = script != QLatin1String("readupdate.php");
    QSqlQuery query(_db);
    query.prepare(QStringLiteral(
        "select id, tablename, uid, changetype, ownerdbname, syncpartner, changed, changedcolumns from changes where "
        "((tablename<>'aiattachments' and id>?) or (tablename='aiattachments' and id>?)) "
        "and (coalesce(visible_to, '')='' or visible_to=?) order by id"));
    query.addBindValue(last);
    query.addBindValue(lastAttachment);
    query.addBindValue(asking);
    if (listed)
        query.exec();
    QVariantList list;
    while (listed && query.next()) {
        QVariantMap entry{{"id", query.value(0).toInt()},      {"tablename", query.value(1)},
                          {"uid", query.value(2)},             {"changetype", query.value(3)},
                          {"ownerdbname", query.value(4)},     {"syncpartner", query.value(5)}};
        // The change time the pushing computer gave, when it gave one.
        if (!query.value(6).toString().isEmpty())
            entry.insert(QStringLiteral("changed"), query.value(6));
        if (!query.value(7).toString().isEmpty())
            entry.insert(QStringLiteral("changedcolumns"), query.value(7));
        list << entry;
    }
    if (script == QLatin1String("updatecheck.php"))
        return QJsonDocument::fromVariant(QVariantMap{{"success", true}, {"updates", list.size()}, {"sharedupdates", 0}})
            .toJson(QJsonDocument::Compact);
    if (script == QLatin1String("updatelist.php"))
        return QJsonDocument::fromVariant(QVariantMap{{"success", true}, {"Version", _listVersion}, {"list", list}})
            .toJson(QJsonDocument::Compact);
    const QString table = request.query.queryItemValue(QStringLiteral("TABLE"), QUrl::FullyDecoded);
    // The service sends an attachment's Base64 text percent-encoded.
    auto served = [&table](QVariantMap row) {
        if (table == QLatin1String("aiattachments") && row.contains(QStringLiteral("attachment")))
            row.insert(QStringLiteral("attachment"),
                       QString::fromLatin1(row.value(QStringLiteral("attachment")).toString().toUtf8().toPercentEncoding()));
        return row;
    };
    // Two ways to ask for rows: a UID in the query names a single one, and with ACCESS=QUICK, or
    // without a UID, the uids come in the body.
    if (request.query.hasQueryItem(QStringLiteral("UID"))
        && request.query.queryItemValue(QStringLiteral("ACCESS")) != QLatin1String("QUICK")) {
        // One record, or its delete when it is gone.
        const QString uid = request.query.queryItemValue(QStringLiteral("UID"), QUrl::FullyDecoded);
        const QVariantMap row = readableRow(table, uid, asking, sharedDB);
        // A row that is gone and one the reader may not see give the same reply, a DELETE without
        // a record.
        QVariantMap reply{{"success", true},
                          {"ACTION", row.isEmpty() ? "DELETE" : "UPDATE"},
                          {"ACTIONTABLE", table},
                          {"ACTIONUID", uid},
                          {"Version", _listVersion}};
        if (!row.isEmpty())
            reply.insert(QStringLiteral("record"), QVariantList{served(row)});
        return QJsonDocument::fromVariant(reply).toJson(QJsonDocument::Compact);
    }
    // readupdate.php: the rows of the listed uids of one table.
    const QByteArray form = request.body.startsWith("uids=") ? request.body.mid(5) : QByteArray();
    const QVariantList uids = QJsonDocument::fromJson(QByteArray::fromPercentEncoding(form)).toVariant().toList();
    // The stored bodies are JSON already: copied into the answer as they are
    // (attachments re-encoded).
    // The reader's own rows are copied as they are; another account's are
    // served only when they were listed to the reader.
    QSqlQuery row(_db);
    // Prepared once and bound anew for each uid, which spares parsing the statement for long
    // lists. '' sorts last, so the account's own row is taken before a fixture's.
    row.prepare(QStringLiteral("select body from records where tablename=? and uid=? and (owner=? or owner='') "
                               "order by owner desc limit 1"));
    QByteArray records;
    int found = 0;
    for (const QVariant &uid : uids) {
        QByteArray body;
        if (sharedDB.isEmpty()) {
            row.addBindValue(table);
            row.addBindValue(uid.toString());
            row.addBindValue(asking);
            if (row.exec() && row.next())
                body = row.value(0).toByteArray();
            // Ends the read and frees the statement for the next uid's values.
            row.finish();
        }
        if (body.isEmpty()) {
            // A uid without a readable row is left out without an error, so resultcount may be
            // lower than the number of uids asked for.
            const QVariantMap other = readableRow(table, uid.toString(), asking, sharedDB);
            if (other.isEmpty())
                continue;
            body = QJsonDocument::fromVariant(other).toJson(QJsonDocument::Compact);
        }
        if (table == QLatin1String("aiattachments"))
            body = QJsonDocument::fromVariant(served(QJsonDocument::fromJson(body).toVariant().toMap()))
                       .toJson(QJsonDocument::Compact);
        // The comma goes before each record but the first: found is still 0 there and is raised
        // afterwards.
        records += (found++ ? "," : "") + body;
    }
    *status = 200;
    const QByteArray head = QJsonDocument::fromVariant(QVariantMap{{"success", true},
                                                                   {"ACTION", "UPDATE"},
                                                                   {"ACTIONTABLE", table},
                                                                   {"Version", "5.0"},
                                                                   {"resultcount", found}})
                                .toJson(QJsonDocument::Compact);
    // The head is a finished object, so its closing brace is cut off and the array put in its
    // place: {"success":true} would become {"success":true,"record":[...]}. This splices stored
    // bodies in without parsing them, so they have to be valid JSON.
    return head.left(head.size() - 1) + ",\"record\":[" + records + "]}";
}

// Takes the raw descriptor over instead of queueing a pending connection, so that the socket can
// be an encrypted one. QSslSocket hands out decrypted bytes through the same signals, and serve()
// treats both kinds alike.
void FakeCloudServer::incomingConnection(qintptr descriptor)
{
    ++connections;
    if (_tls) {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(QSslCertificate(_certificate));
        socket->setPrivateKey(QSslKey(_key, QSsl::Rsa));
        // The handlers are connected before the handshake starts, so a stream that turns encrypted
        // finds its reader in place.
        serve(socket);
        socket->startServerEncryption();
    } else {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        serve(socket);
    }
}

void FakeCloudServer::serve(QTcpSocket *socket)
{
    // The lambda below shares ownership of the buffer, so unfinished bytes last as long as the
    // connection and are not mixed with another client's.
    auto buffer = std::make_shared<QByteArray>();
    // Answers go out at once, and what arrives is acknowledged at once: a
    // client that sends a request in two pieces would otherwise wait for
    // the delayed acknowledgement of the first (tens of milliseconds).
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Linux doesn't keep quick acknowledgement on for good, so it is asked for again whenever
    // bytes were read or written.
    auto quickAck = [socket]() {
#ifdef TCP_QUICKACK
        const int quick = 1;
        ::setsockopt(int(socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &quick, sizeof quick);
#endif
    };
    quickAck();
    connect(socket, &QTcpSocket::bytesWritten, socket, quickAck);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, quickAck]() {
        quickAck();
        const QByteArray bytes = socket->readAll();
        received += bytes;
        buffer->append(bytes);
        // One read may bring several requests, or part of one. The loop serves the complete ones
        // in order and leaves the rest in the buffer for the next readyRead.
        for (;;) {
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            Request request;
            int length = 0;
            // "GET /api/sync5/updatelist.php?LASTID=5 HTTP/1.1" splits into three parts; the
            // second gives the path before the question mark and the query after it. trimmed()
            // takes off the carriage return left by splitting at line feeds.
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            const QByteArray target = first.value(1);
            const int mark = target.indexOf('?');
            request.path = QString::fromUtf8(mark < 0 ? target : target.left(mark));
            request.rawQuery = mark < 0 ? QByteArray() : target.mid(mark + 1);
            request.query = QUrlQuery(QString::fromUtf8(request.rawQuery));
            for (const QByteArray &line : lines.mid(1)) {
                const int colon = line.indexOf(':');
                // Header names don't depend on case in HTTP, so they are compared in lower case.
                // Without a content-length the body counts as empty.
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "content-length")
                    length = value.toInt();
                else if (name == "content-type")
                    request.contentType = value;
            }
            // The 4 is the blank line's "\r\n\r\n". With the headers ending at 120 and a length of
            // 50, 174 bytes are needed. Until they are there nothing is removed, and the headers
            // are parsed again when more arrives.
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, length);
            buffer->remove(0, end + 4 + length);
            // Noted before the answer is made, so refused and failed requests are in the list too.
            requests << request;
            int status = 200;
            // The request takes effect here, before the stall and hold checks: a push whose answer
            // is cut off or held back is already stored and listed. That is the case in which a
            // client must repeat a push it can't know to have succeeded.
            const QByteArray body = answer(request, &status);
            const QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error")
                                    + "\r\nContent-Type: application/json\r\nContent-Length: "
                                    + QByteArray::number(body.size()) + "\r\n\r\n";
            // The script under /api/sync5/; elsewhere (/manage/...) the file name.
            QString script = request.path.section(QLatin1Char('/'), 3);
            if (script.isEmpty())
                script = request.path.section(QLatin1Char('/'), -1);
            if (!_stallScript.isEmpty() && script == _stallScript) {
                // Left hanging: a push unanswered, a pull cut mid-body.
                _stallScript.clear();
                if (!scriptTarget(script, request.json()).first.isEmpty())
                    socket->flush();
                else
                    socket->write(head + body.left(body.size() / 2));
                socket->flush();
                emit stalled(script);
                return;
            }
            if (!_holdScript.isEmpty() && script == _holdScript) {
                _holdScript.clear();
                // The finished bytes wait for releaseHeld(), and the loop goes on: later requests,
                // on this connection too, are answered meanwhile.
                _held << Held{socket, head + body, script};
                emit held(script);
                continue;
            }
            socket->write(head + body);
            // On its way before anyone hears of it (a test may end the
            // client at once).
            socket->flush();
            emit answered(script);
        }
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

// Sends the held answers in the order they were held. The list is emptied before anything is sent,
// so an answer held while the signals are handled waits for the next call. One without a socket is
// dropped, and answered() isn't emitted for it.
void FakeCloudServer::releaseHeld()
{
    const QList<Held> held = _held;
    _held.clear();
    for (const Held &answer : held) {
        if (!answer.socket)
            continue;
        answer.socket->write(answer.bytes);
        answer.socket->flush();
        emit answered(answer.script);
    }
}

// Numbers accounts by how many there are: the first gets "db1" and "tok-1", the second "db2" and
// "tok-2". Returns the database name, or an empty string when the e-mail is already taken, in
// whatever letter case.
QString FakeCloudServer::addAccount(const QString &email, const QString &password)
{
    QSqlQuery count(QStringLiteral("select count(*) from accounts"), _db);
    const int n = count.next() ? count.value(0).toInt() + 1 : 1;
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("insert into accounts (email, password, dbname, token) values (?, ?, ?, ?)"));
    query.addBindValue(email);
    query.addBindValue(password);
    query.addBindValue(QStringLiteral("db%1").arg(n));
    query.addBindValue(QStringLiteral("tok-%1").arg(n));
    return query.exec() ? QStringLiteral("db%1").arg(n) : QString();
}

QString FakeCloudServer::tokenOf(const QString &email) const
{
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("select token from accounts where email=?"));
    query.addBindValue(email);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

// Unlike databaseOf(), an unknown token gives nothing here. That is why the account scripts turn
// such a client away, while pushes and pulls accept it.
QVariantMap FakeCloudServer::accountByToken(const QString &token) const
{
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("select email, dbname from accounts where token=?"));
    query.addBindValue(token);
    if (token.isEmpty() || !query.exec() || !query.next())
        return QVariantMap();
    return QVariantMap{{"email", query.value(0)}, {"dbname", query.value(1)}};
}

// The key is the bare file name, without a folder: "process.php", not "invitation/process.php".
// The body goes out with status 200 in place of the real work, so a push answered this way stores
// nothing.
void FakeCloudServer::replyOnceWith(const QString &script, const QByteArray &body)
{
    _scripted.insert(script, body);
}

// The page is served under /uptime/json/ to requests whose token equals the key. With an empty key
// the answer is 403 whatever the token.
void FakeCloudServer::setStatusPage(const QString &key, const QByteArray &json)
{
    _statusKey = key;
    _statusPage = json;
}

QString FakeCloudServer::memberStatus(const QString &uid) const
{
    return storedRow(QStringLiteral("aisyncmembers"), uid).value(QStringLiteral("status")).toString();
}

// Failures are told in the JSON with success false, while the HTTP status stays 200. Sign-in and
// sign-up read a form body; the invitation scripts need the token of an existing account and check
// it before they do anything.
QByteArray FakeCloudServer::accountAnswer(const QString &script, const Request &request, int *status)
{
    auto json = [](const QVariantMap &map) { return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact); };
    const QUrlQuery form(QString::fromUtf8(request.body));
    const QString email = form.queryItemValue(QStringLiteral("EMAIL"), QUrl::FullyDecoded);
    const QString password = form.queryItemValue(QStringLiteral("PASSWORD"), QUrl::FullyDecoded);
    if (script == QLatin1String("loginuser.php")) {
        QSqlQuery query(_db);
        query.prepare(QStringLiteral("select token from accounts where email=? and password=?"));
        query.addBindValue(email);
        query.addBindValue(password);
        if (query.exec() && query.next())
            return json({{"success", true}, {"token", query.value(0)}});
        return json({{"success", false}, {"token", "deactivated"}, {"error", "wrong e-mail or password"}});
    }
    if (script == QLatin1String("createuser.php")) {
        if (!email.contains(QLatin1Char('@')))
            return json({{"success", false}, {"message", "User not valid - check email address."}});
        // Every account has a token, so an empty one means that the e-mail is still free.
        if (!tokenOf(email).isEmpty())
            return json({{"success", false}, {"message", "User already exists."}});
        addAccount(email, password);
        return json({{"success", true}, {"message", "User created."}});
    }
    if (script == QLatin1String("getTaskByMailAddress.php")) {
        const QVariantMap account =
            accountByToken(request.query.queryItemValue(QStringLiteral("TOKEN"), QUrl::FullyDecoded));
        if (account.isEmpty())
            return json({{"success", false}, {"message", "not signed in"}});
        return json({{"success", true}, {"taskbymail", account.value("dbname").toString() + "@mail.test"}});
    }
    const QVariantMap account =
        accountByToken(request.query.queryItemValue(QStringLiteral("TOKEN"), QUrl::FullyDecoded));
    if (account.isEmpty())
        return json({{"success", false}, {"message", "not signed in"}});
    if (script == QLatin1String("invitationlist.php")) {
        // The member rows other accounts pushed that name this account.
        QSqlQuery query(_db);
        // The left join keeps invitations whose owner has no entry in accounts; invitedby is then
        // null.
        query.prepare(QStringLiteral("select r.body, r.owner, a.email from records r left join accounts a "
                                     "on a.dbname = r.owner where r.tablename='aisyncmembers' order by r.rowid"));
        query.exec();
        QVariantList list;
        while (query.next()) {
            const QVariantMap row = QJsonDocument::fromJson(query.value(0).toByteArray()).toVariant().toMap();
            // Compared here and not in SQL, since the address is inside the JSON body.
            if (row.value("email").toString().compare(account.value("email").toString(), Qt::CaseInsensitive) != 0
                || row.value("deleted_flag").toInt() == 1)
                continue;
            list << QVariantMap{{"invitedby", query.value(2)},       {"name", row.value("name")},
                                {"invited", row.value("email")},     {"status", row.value("status")},
                                {"accessuid", row.value("accessuid")}, {"targetdbname", query.value(1)},
                                {"aisyncmembers_uid", row.value("uid")}};
        }
        return json({{"success", true}, {"list", list}});
    }
    // invitation/process.php: the answer goes into the member row, which
    // stands in the inviting account's database.
    const QVariantMap body = request.json();
    QString owner;
    QVariantMap row;
    {
        // The inviting account's row (not a copy the member may hold).
        QSqlQuery invitation(_db);
        // owner=? is 0 for other accounts' rows and 1 for the answering account's own, so
        // ascending order puts the inviting account's row first. Among several of those the one
        // written last wins.
        invitation.prepare(QStringLiteral("select body, owner from records where tablename='aisyncmembers' and uid=? "
                                          "order by owner=? asc, rowid desc limit 1"));
        invitation.addBindValue(body.value("actionUID").toString());
        invitation.addBindValue(account.value("dbname").toString());
        if (invitation.exec() && invitation.next()) {
            row = QJsonDocument::fromJson(invitation.value(0).toByteArray()).toVariant().toMap();
            owner = invitation.value(1).toString();
        }
    }
    if (row.isEmpty() || request.query.queryItemValue(QStringLiteral("ACTION")) != QLatin1String("PROCESS"))
        return json({{"success", false}, {"message", "no such invitation"}});
    const QString action = body.value("actionType").toString();
    if (action == QLatin1String("ACCEPT"))
        row["status"] = "ACCEPTED";
    else if (action == QLatin1String("DECLINE"))
        row["status"] = "DECLINED";
    else if (action == QLatin1String("REMOVE"))
        row["deleted_flag"] = 1;
    else
        return json({{"success", false}, {"message", "unknown action"}});
    const QString memberUid = row.value("uid").toString();
    // Stored before it is listed: the accepted status must be in place when the member's changes
    // are worked out.
    storeRow(owner, QStringLiteral("aisyncmembers"), memberUid, row);
    // The answer is a change of the member row: the inviting account is
    // listed it (its member list shows the answer), and so is the member
    // once it accepted.
    listChange(QStringLiteral("aisyncmembers"), memberUid, QStringLiteral("UPDATE"), QStringLiteral("SERVICE"),
               QString(), owner, row, QString());
    if (action == QLatin1String("ACCEPT")) {
        // The shared project and what stands in it go to the member, from
        // the owner's database.
        const QString member = account.value("dbname").toString();
        // A member row's accessuid names the project it opens.
        const QString project = row.value("accessuid").toString();
        QSqlQuery rows(_db);
        rows.prepare(QStringLiteral("select tablename, uid, body from records where owner=? order by rowid"));
        rows.addBindValue(owner);
        rows.exec();
        // Gathered first and listed after the select has run through, so that no change is
        // inserted while the read is still open.
        QList<QPair<QString, QString>> shared;
        while (rows.next()) {
            const QString table = rows.value(0).toString();
            const QString uid = rows.value(1).toString();
            // Member rows are left out, because the member's own was listed above and the others
            // are the owner's concern. A task counts by its aiprojects_uid, an attachment by the
            // project of its task.
            if (table != QLatin1String("aisyncmembers")
                && projectOf(table, uid, QJsonDocument::fromJson(rows.value(2).toByteArray()).toVariant().toMap())
                       == project)
                shared << qMakePair(table, uid);
        }
        // Rowid order puts rows written earlier first. Each is listed as an INSERT with a new id:
        // if the member has pulled up to 40, a task pushed as change 3 now comes as 41 or later.
        for (const auto &entry : shared)
            listTo(member, owner, entry.first, entry.second, QStringLiteral("INSERT"));
    }
    *status = 200;
    return json({{"success", true}});
}

// The order of the checks decides which armed answer a request uses up: the general failure, then
// a scripted reply, then the account scripts, then a failure set for one script, then pulls, and
// last the refusal of pushes. What gets past them is a push that is carried out. status is written
// when it differs from the caller's 200.
QByteArray FakeCloudServer::answer(const Request &request, int *status)
{
    if (_failCount > 0) {
        --_failCount;
        *status = _failStatus;
        return "{}";
    }
    const QString name = request.path.section(QLatin1Char('/'), -1);
    // take() removes the reply, so the next request to the script is worked through again.
    if (_scripted.contains(name))
        return _scripted.take(name);
    if (request.path == QLatin1String("/manage/getTaskByMailAddress.php"))
        return accountAnswer(name, request, status);
    if (request.path == QLatin1String("/uptime/json/")) {
        if (_statusKey.isEmpty() || request.query.queryItemValue(QStringLiteral("token")) != _statusKey) {
            *status = 403;
            return "{}";
        }
        return _statusPage;
    }
    const QString prefix = QStringLiteral("/api/sync5/");
    if (!request.path.startsWith(prefix)) {
        *status = 404;
        return "{}";
    }
    const QString script = request.path.mid(prefix.size());
    if (script == QLatin1String("loginuser.php") || script == QLatin1String("createuser.php")
        || script == QLatin1String("invitationlist.php") || script == QLatin1String("invitation/process.php"))
        return accountAnswer(script, request, status);
    if (_failScriptCount > 0 && script == _failScript) {
        --_failScriptCount;
        *status = _failScriptStatus;
        return "{}";
    }
    if (script == QLatin1String("updatecheck.php") || script == QLatin1String("updatelist.php")
        || script == QLatin1String("readupdate.php"))
        return pullAnswer(script, request, status);
    const QVariantMap body = request.json();
    // From here on the request can only be a push; a script that names no table ends in a 404.
    const QPair<QString, QString> target = scriptTarget(script, body);
    if (target.first.isEmpty()) {
        *status = 404;
        return "{}";
    }
    if (_refuse > 0) {
        --_refuse;
        return QJsonDocument::fromVariant(QVariantMap{
                   {"success", false}, {"errors", QVariantMap{{"reason", _refuseReason}}}})
            .toJson(QJsonDocument::Compact);
    }
    const QString uid = body.value(QStringLiteral("uid")).toString();
    // The pushing account's own database, or, for a row of a project
    // another account shares with it, that account's.
    const QString pusher = databaseOf(request.token());
    // Worked out before the row is deleted, since a delete's project is read from the stored row.
    // The body of a delete is passed as an empty map for the same reason.
    const QString project = projectOf(target.first, uid, target.second == QLatin1String("DELETE") ? QVariantMap() : body);
    const QString shared = sharingOwner(project, pusher);
    // A member's push lands in the project owner's database, so that owner and members share one
    // row instead of each keeping a copy.
    QString owner = shared.isEmpty() ? pusher : shared;
    if (shared.isEmpty()) {
        // A fixture's row (of no account) that the account has no row of
        // its own for stays the fixture's: every account reads it.
        QSqlQuery fixture(_db);
        // The pusher's own row sorts before ''. An empty owner in the first result thus means that
        // a fixture stands alone, and it is then overwritten in place.
        fixture.prepare(QStringLiteral("select owner from records where tablename=? and uid=? and owner in (?, '') "
                                       "order by owner desc limit 1"));
        fixture.addBindValue(target.first);
        fixture.addBindValue(uid);
        fixture.addBindValue(pusher);
        if (fixture.exec() && fixture.next() && fixture.value(0).toString().isEmpty())
            owner = QString(QLatin1String(""));
    }
    QVariantMap stored = body;
    QSqlQuery query(_db);
    if (target.second == QLatin1String("DELETE")) {
        query.prepare(QStringLiteral("delete from records where owner=? and tablename=? and uid=?"));
        query.addBindValue(owner);
        query.addBindValue(target.first);
        query.addBindValue(uid);
    } else {
        // Kept as the client sent it, unparsed, which is what lets readupdate.php copy stored
        // bodies into its answer.
        QByteArray bytes = request.body;
        // A member's copy of the shared project carries its own share key;
        // the owner's row keeps the owner's.
        if (!shared.isEmpty() && target.first == QLatin1String("aiprojects")) {
            QSqlQuery own(_db);
            own.prepare(QStringLiteral("select body from records where owner=? and tablename='aiprojects' and uid=?"));
            own.addBindValue(owner);
            own.addBindValue(uid);
            const QVariantMap before = own.exec() && own.next()
                                           ? QJsonDocument::fromJson(own.value(0).toByteArray()).toVariant().toMap()
                                           : QVariantMap();
            // Without this, a member's edit would put its own key into the owner's project. If db2
            // renames a project of db1, the new name is stored and informonprogress stays as db1
            // had it.
            stored.insert(QStringLiteral("informonprogress"), before.value(QStringLiteral("informonprogress")));
            bytes = QJsonDocument::fromVariant(stored).toJson(QJsonDocument::Compact);
        }
        query.prepare(
            QStringLiteral("insert or replace into records (tablename, uid, body, owner) values (?, ?, ?, ?)"));
        query.addBindValue(target.first);
        query.addBindValue(uid);
        query.addBindValue(bytes);
        query.addBindValue(owner.isNull() ? QString(QLatin1String("")) : owner);
    }
    query.exec();
    // Runs after the row is written or deleted. The members are found through their member rows,
    // so the delete of a shared project still reaches them. CHANGED and CHANGEDCOLUMNS are passed
    // on as given, and are left out of the list when empty.
    listChange(target.first, uid, target.second,
               request.query.queryItemValue(QStringLiteral("ACCESSUID"), QUrl::FullyDecoded),
               request.query.queryItemValue(QStringLiteral("CHANGED"), QUrl::FullyDecoded), owner, stored, project,
               request.query.queryItemValue(QStringLiteral("CHANGEDCOLUMNS"), QUrl::FullyDecoded));
    return QJsonDocument::fromVariant(QVariantMap{
               {"success", true}, {"action", target.second}, {"table", target.first}, {"uid", uid}})
        .toJson(QJsonDocument::Compact);
}

// Rows for a data-driven test of certificate checks, to be called from its data function. outcome
// names the last column, so each test can call the expected result what it likes. Just the first
// row expects true. The last three trust the CA as well, so that the certificate itself has to be
// the reason for their failure.
void FakeCloudServer::addCertificateRows(const char *outcome)
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<bool>("trustCA");
    QTest::addColumn<bool>(outcome);
    QTest::newRow("signed by a trusted CA") << "local.pem" << true << true;
    QTest::newRow("signed by a CA not trusted") << "local.pem" << false << false;
    QTest::newRow("self-signed") << "selfsigned.pem" << true << false;
    QTest::newRow("expired") << "expired.pem" << true << false;
    QTest::newRow("other host") << "otherhost.pem" << true << false;
}
