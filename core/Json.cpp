#include "core/Json.h"

#include "core/XADebug.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

Json::Json() = default;

QString Json::encode(const QMap<QString, QVariant> &map)
{
    QVariantMap copy = map;
    for (auto it = copy.begin(); it != copy.end(); ++it) {
        if (it.value().type() == QVariant::DateTime && !it.value().isNull()) {
            const QString text = it.value().toDateTime().toUTC().toString(
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
            xaDebug() << "encode QVariant::DateTime " << text;
            it.value() = text;
        }
    }
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(copy)).toJson();
    const QString result = QString::fromUtf8(bytes.constData(), qstrnlen(bytes.constData(), uint(bytes.size())));
    xaDebug() << "JSON: " << result;
    return result;
}

QMap<QString, QVariant> Json::rawdecode(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).toVariant().toMap();
}
