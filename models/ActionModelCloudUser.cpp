// ActionModel: the signed-in cloud user's initials and picture, read from
// the logindetails row of the account address kept in the settings.
#include "models/ActionModel.h"

#include "core/XADebug.h"

#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The saved account address (the empty text when none is saved).
QString accountAddress()
{
    return QSettings().value(QStringLiteral("prefPrivateCloudEmail"), QString()).toString();
}

// The first logindetails row of the account (case ignored on both sides).
// columns is one of the fixed column lists of the callers.
bool readFirstUserRow(QSqlDatabase db, const QString &columns, QVariantList &row)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("select ") + columns + QStringLiteral(" from logindetails where upper(email)=upper(?)");
    xaDebug() << "ActionModel: cloud user" << sql;
    if (!query.prepare(sql))
        return false;
    query.bindValue(0, accountAddress());
    if (!query.exec()) {
        xaDebug() << "ActionModel: query failed" << query.lastError().text();
        return false;
    }
    if (!query.next())
        return false;
    for (int i = 0; i < query.record().count(); ++i)
        row << query.value(i);
    return true;
}

} // namespace

QString ActionModel::getLoginDetailsTag()
{
    xaDebug() << "ActionModel::getLoginDetailsTag";
    QVariantList row;
    if (!readFirstUserRow(db, QStringLiteral("firstname, middlename, lastname"), row))
        return QString();
    QString initials;
    for (const QVariant &name : row) {
        const QString text = name.toString();
        if (!text.isEmpty())
            initials += text.at(0);
    }
    return initials;
}

bool ActionModel::loginDetailsHasImage()
{
    xaDebug() << "ActionModel::loginDetailsHasImage";
    return !loginDetailsBase64Image().isEmpty();
}

QString ActionModel::loginDetailsBase64Image()
{
    xaDebug() << "ActionModel::loginDetailsBase64Image";
    QVariantList row;
    if (!readFirstUserRow(db, QStringLiteral("image"), row) || row.isEmpty())
        return QString();
    return row.first().toString();
}
