/*
 * Lists the members one project or context is shared with, adds initials and a picture where a
 * logindetails row matches, and writes invitations, edits and removals back. The constructor loads
 * the rows; later changes go through runSQLWithChangeLogOnDatabase first and reach the list only
 * when that succeeds. The accesstype column packs two values into one text, such as PROJECT;1 for
 * the kind and the member type: loading splits it into two cells, while inserting and editing put
 * it together again.
 */
#include "models/MemberModel.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XASyncDispatcher.h"
#include "store/XADBHelper.h"

namespace {
const QString kTable = QStringLiteral("aisyncmembers");
}

MemberModel::MemberModel(QSqlDatabase db, QString selectedUID, MemberOptions option, QObject *parent)
    : XACloudListModel<MemberItem>({QStringLiteral("AccessType"), QStringLiteral("AccessUID"), QStringLiteral("UID"),
                                    QStringLiteral("Name"), QStringLiteral("Email"), QStringLiteral("Status"),
                                    QStringLiteral("MemberType"), QStringLiteral("DetailsTag"),
                                    QStringLiteral("DetailsImage")},
                                   NameColumn, parent)
    , _connection(db.connectionName())
    , _selectedUID(selectedUID)
    , _option(option)
{
    addRole(UIDRole, UIDColumn, "uid");
    addRole(NameRole, NameColumn, "name");
    addRole(EmailRole, EmailColumn, "email");
    addRole(AccessTypeRole, AccessTypeColumn, "accesstype");
    addRole(AccessUIDRole, AccessUIDColumn, "accessuid");
    addRole(StatusRole, StatusColumn, "status");
    addRole(MemberTypeRole, MemberTypeColumn, "membertype");
    addRole(DetailsTagRole, DetailsTagColumn, "detailstag");
    addRole(DetailsImageRole, DetailsImageColumn, "detailsbase64image");
    setupModelDataFromDatabase(db, _root, QString(), selectedUID, option);
    // Connected after the load, which appends items straight to the tree without row signals; from
    // here on, inserts, removals and resets announce a new count.
    connect(this, &QAbstractItemModel::rowsInserted, this, &MemberModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &MemberModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &MemberModel::countChanged);
}

void MemberModel::setupModelDataFromDatabase(QSqlDatabase db, MemberItem *parent, QString superUID,
                                             QString selectedUID, MemberOptions options)
{
    xaDebug() << "MemberModel: loading members of" << selectedUID << superUID;
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select uid, accesstype, accessuid, name, email, status, memberdbname "
                                 "from aisyncmembers where accesstype like ? and accessuid=? "
                                 "and (deleted_flag=0 or deleted_flag is null) order by name"));
    // Any nonzero option means a context. The pattern ends in % because the member type follows
    // the kind in the same column, as in CONTEXT;2.
    query.addBindValue(options ? QStringLiteral("CONTEXT%") : QStringLiteral("PROJECT%"));
    query.addBindValue(selectedUID);
    if (!query.exec()) {
        xaDebug() << "MemberModel: query failed" << query.lastError().text();
        return;
    }
    QSqlQuery details(db);
    // Prepared once and run again for each member that has a memberdbname; executing resets the
    // bind position, so addBindValue starts at the first placeholder each time.
    details.prepare(QStringLiteral("select firstname, middlename, lastname, image from logindetails "
                                   "where memberdbname=?"));
    while (query.next()) {
        // PROJECT;2 gives PROJECT and 2. Without a semicolon value(1) is an empty string, so such
        // a row loads with no member type instead of failing.
        const QStringList access = query.value(1).toString().split(QLatin1Char(';'));
        QString tag;
        QString image;
        const QString memberdb = query.value(6).toString();
        if (!memberdb.isEmpty()) {
            details.addBindValue(memberdb);
            if (details.exec()) {
                while (details.next()) {
                    // The tag is the first letter of each name part that is not empty: Anna, no
                    // middle name, Berg gives AB. Clearing it for each row keeps letters from
                    // adding up when several rows match, so the last one counts.
                    tag.clear();
                    for (int c = 0; c < 3; ++c) {
                        const QString part = details.value(c).toString();
                        if (!part.isEmpty())
                            tag += part.at(0);
                    }
                    const QString picture = details.value(3).toString();
                    if (!picture.isEmpty())
                        image = QStringLiteral("data:image/jpg;base64,") + picture;
                }
            } else {
                xaDebug() << "MemberModel: account details failed" << details.lastError().text();
            }
        }
        // The cells follow the column order of the model, not that of the select, so both lists
        // have to be matched by hand when a column is added.
        parent->appendChild(new MemberItem({access.value(0), query.value(2).toString(), query.value(0).toString(),
                                            query.value(3).toString(), query.value(4).toString(),
                                            query.value(5).toString(), access.value(1), tag, image},
                                           parent));
    }
}

QVariant MemberModel::data(const QModelIndex &index, int role) const
{
    return cellData(index, role);
}

bool MemberModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(role)
    if (!index.isValid() || !value.isValid())
        return false;
    MemberItem *item = itemFor(index);
    const QString uid = item->data(UIDColumn).toString();
    QString sql;
    QVariant stored = value.toString();
    // The edited column picks the statement, and the role is ignored. Columns without a case are
    // refused before anything is written.
    switch (index.column()) {
    case NameColumn: sql = QStringLiteral("update aisyncmembers set name=? where uid=?"); break;
    case EmailColumn: sql = QStringLiteral("update aisyncmembers set email=? where uid=?"); break;
    case MemberTypeColumn:
        sql = QStringLiteral("update aisyncmembers set accesstype=? where uid=?");
        // Only the text before the first semicolon is kept, so this works for a loaded row, whose
        // cell holds PROJECT, and for one added by insertMember, whose cell holds PROJECT;1.
        // Setting 2 stores PROJECT;2 in both cases.
        stored = item->data(AccessTypeColumn).toString().section(QLatin1Char(';'), 0, 0) + QLatin1Char(';')
                 + value.toString();
        break;
    default: return false;
    }
    if (!XADBHelper::runSQLWithChangeLogOnDatabase(db(), sql, {stored, uid}, QStringLiteral("UPDATE"), kTable, uid,
                                                   _cloud)) {
        xaDebug() << "MemberModel: member change failed" << uid;
        return false;
    }
    // The cell gets the bare value, not the joined text in stored, which matches how loading fills
    // the member type.
    item->setData(index.column(), value);
    emit dataChanged(index, index, QVector<int>());
    return true;
}

QString MemberModel::insertMember(MemberItem *parentItem, const QModelIndex &parentIndex, QString accessUID,
                                  QString name, QString email, MemberOptions options, int memberType)
{
    const QString newUID = XAHelper::createNewUID(QString());
    // Must keep the kind, semicolon, number form: the loader selects by the leading kind and
    // splits at the semicolon.
    const QString accesstype =
        (options ? QStringLiteral("CONTEXT") : QStringLiteral("PROJECT")) + QLatin1Char(';') + QString::number(memberType);
    if (!XADBHelper::runSQLWithChangeLogOnDatabase(
            db(),
            QStringLiteral("insert into aisyncmembers (uid, accesstype, accessuid, name, email, status) "
                           "values (?, ?, ?, ?, ?, 'UNVERIFIED')"),
            {newUID, accesstype, accessUID, name, email}, QStringLiteral("INSERT"), kTable, newUID, _cloud)) {
        xaDebug() << "MemberModel: invitation not written" << accessUID;
        return QString();
    }
    // Reached only after the row is stored, so a failed insert leaves the list alone. The member
    // goes last under its parent, not to its place by name.
    const int row = parentItem->childCount();
    beginInsertRows(parentIndex, row, row);
    parentItem->appendChild(new MemberItem({accesstype, accessUID, newUID, name, email, QStringLiteral("UNVERIFIED"),
                                            memberType, QString(), QString()},
                                           parentItem));
    endInsertRows();
    return newUID;
}

QString MemberModel::appendRowAsSibling(int row, const QModelIndex &index, QString accessUID, QString name,
                                        QString email, MemberOptions options, int memberType)
{
    Q_UNUSED(row)
    const QModelIndex parentIndex = index.isValid() ? index.parent() : QModelIndex();
    // An invalid index gives an invalid parent, Qt's form for the top level.
    return insertMember(itemFor(parentIndex), parentIndex, accessUID, name, email, options, memberType);
}

QString MemberModel::appendRowAsChild(int row, const QModelIndex &index, QString accessUID, QString name,
                                      QString email, MemberOptions options, int memberType)
{
    Q_UNUSED(row)
    const QModelIndex parentIndex = index.isValid() ? index.sibling(index.row(), 0) : QModelIndex();
    // Moves to column 0 of the row first, since by Qt's convention children belong to the first
    // column whichever cell was passed.
    return insertMember(itemFor(parentIndex), parentIndex, accessUID, name, email, options, memberType);
}

bool MemberModel::softDelete(const QString &uid)
{
    if (uid.isEmpty())
        return false;
    // An update that matches no row is not an SQL error, so the row is looked for first; otherwise
    // an unknown uid would count as removed and be logged. The count includes members that are
    // already soft-deleted.
    QSqlQuery exists(db());
    exists.prepare(QStringLiteral("select count(*) from aisyncmembers where uid=?"));
    exists.addBindValue(uid);
    if (!exists.exec() || !exists.next() || exists.value(0).toInt() == 0) {
        xaDebug() << "MemberModel: no member to remove" << uid;
        return false;
    }
    return XADBHelper::runSQLWithChangeLogOnDatabase(
        db(), QStringLiteral("update aisyncmembers set deleted_flag=1 where uid=?"), {uid}, QStringLiteral("UPDATE"),
        kTable, uid, _cloud);
}

bool MemberModel::removeRow(QString uid)
{
    // Works on the database alone: no row leaves the list and no signal is sent, unlike
    // removeRows.
    return softDelete(uid);
}

bool MemberModel::removeRows(int row, int count, const QModelIndex &parent)
{
    MemberItem *parentItem = itemFor(parent);
    if (count < 1 || row < 0 || row + count > parentItem->childCount())
        return false;
    // Every member is marked in the database before the view hears of the removal, and a row with
    // an empty uid stops the call.
    for (int r = row; r < row + count; ++r) {
        if (!softDelete(parentItem->child(r)->data(UIDColumn).toString()))
            return false;
    }
    beginRemoveRows(parent, row, row + count - 1);
    for (int r = 0; r < count; ++r) {
        // Each removal moves the next item up to the same position, so the index stays at row
        // while the loop counts.
        MemberItem *child = parentItem->child(row);
        parentItem->removeChild(child);
        delete child;
    }
    endRemoveRows();
    return true;
}

bool MemberModel::isProjectSharedForMember(QString accessUID, QString email)
{
    // Compares the address without regard to case and accepts only live PROJECT entries, so a
    // context membership does not count. The uid itself is of no interest; one that is not empty
    // means shared.
    return !XADBHelper::getValueFromSQL(
                QStringLiteral("select uid from aisyncmembers where accessuid=? and lower(?) = lower(email) "
                               "and (deleted_flag=0 or deleted_flag is null) and accesstype like 'PROJECT%'"),
                {accessUID, email})
                .toString()
                .isEmpty();
}

QString MemberModel::escapeString(QString text)
{
    // Doubles single quotes for text placed inside an SQL literal: O'Hara becomes O''Hara. The
    // statements in this class bind their values and must not be given escaped text, or the
    // doubled quote would be stored.
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

bool MemberModel::addChangeOnTableForUID(QString changetype, QString tablename, QString uid)
{
    return XADBHelper::addChangeOnTableForUID(db(), changetype, tablename, uid, _cloud);
}
