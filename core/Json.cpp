#include "core/Json.h"

#include "core/XADebug.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

Json::Json() = default;

QString Json::encode(const QMap<QString, QVariant> &map, Layout layout)
{
    QVariantMap copy = map;
    for (auto it = copy.begin(); it != copy.end(); ++it) {
        if (it.value().type() == QVariant::DateTime) {
            // An empty or unreadable date is JSON null, never "".
            if (!it.value().toDateTime().isValid()) {
                it.value() = QVariant();
                continue;
            }
            const QString text = it.value().toDateTime().toUTC().toString(
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
            xaDebug() << "encode QVariant::DateTime " << text;
            it.value() = text;
        }
    }
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(copy))
                                 .toJson(layout == Compact ? QJsonDocument::Compact : QJsonDocument::Indented);
    const QString result = QString::fromUtf8(bytes.constData(), qstrnlen(bytes.constData(), uint(bytes.size())));
    xaDebug() << "JSON: " << result;
    return result;
}

QMap<QString, QVariant> Json::rawdecode(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).toVariant().toMap();
}

namespace {
// One string as a JSON string: quotes, backslashes and control
// characters escaped; the runs between them copied whole.
void appendJsonString(QString &out, const QString &value)
{
    out += QLatin1Char('"');
    const QChar *begin = value.constData();
    const QChar *end = begin + value.size();
    const QChar *run = begin;
    for (const QChar *p = begin; p != end; ++p) {
        const ushort u = p->unicode();
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        out.append(run, int(p - run));
        if (u == '"' || u == '\\') {
            out += QLatin1Char('\\');
            out += *p;
        } else {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        }
        run = p + 1;
    }
    out.append(run, int(end - run));
    out += QLatin1Char('"');
}

template <typename List>
QString stringArrayOf(const List &values)
{
    QString json;
    json.reserve(values.isEmpty() ? 2 : values.size() * (values.first().size() + 3) + 2);
    json += QLatin1Char('[');
    for (int i = 0; i < values.size(); ++i) {
        if (i)
            json += QLatin1Char(',');
        appendJsonString(json, values.at(i));
    }
    json += QLatin1Char(']');
    return json;
}
} // namespace

QString Json::stringArray(const QVector<QString> &values)
{
    return stringArrayOf(values);
}

QString Json::stringArray(const QStringList &values)
{
    return stringArrayOf(values);
}
