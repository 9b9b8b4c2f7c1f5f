#include "core/Json.h"

#include "core/XADebug.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <vector>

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
    // The body carries notes and names: the log gets its size and the
    // members' names only.
    xaDebug() << "JSON:" << result.size() << "characters, members" << copy.keys();
    return result;
}

QMap<QString, QVariant> Json::rawdecode(const QByteArray &bytes)
{
    // Every caller reads a reply from outside (the cloud, the rating
    // service): a repeated name is read as no object, since Qt's reader
    // would keep what the repeat replaces for ever.
    if (repeatsAName(bytes))
        return {};
    return QJsonDocument::fromJson(bytes).toVariant().toMap();
}

QJsonObject Json::object(const QByteArray &bytes)
{
    if (repeatsAName(bytes))
        return {};
    return QJsonDocument::fromJson(bytes).object();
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

namespace {
// A string's text between its quotes, its escapes decoded (\uXXXX as the
// UTF-16 unit it names, as the reader keeps it).
QString decodedJsonString(const char *begin, const char *end)
{
    QString out;
    const char *run = begin;
    for (const char *p = begin; p < end; ++p) {
        if (*p != '\\')
            continue;
        out += QString::fromUtf8(run, int(p - run));
        if (++p >= end)
            return out;
        switch (*p) {
        case 'b': out += QLatin1Char('\b'); break;
        case 'f': out += QLatin1Char('\f'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'u':
            if (end - p > 4) {
                bool ok = false;
                const ushort unit = QByteArray(p + 1, 4).toUShort(&ok, 16);
                out += ok ? QChar(unit) : QChar(QChar::ReplacementCharacter);
                p += 4;
            }
            break;
        default: out += QLatin1Char(*p); break; // " \ / (others are refused by the reader)
        }
        run = p + 1;
    }
    out += QString::fromUtf8(run, int(end - run));
    return out;
}
} // namespace

bool Json::repeatsAName(const QByteArray &json)
{
    // The reader refuses text nested deeper than this (Qt allows 1024).
    constexpr size_t maxDepth = 4096;
    // One entry per open array or object: an object's names so far.
    struct Open {
        bool object;
        QSet<QString> names;
    };
    std::vector<Open> open;
    bool atName = false; // inside an object, where a member's name stands
    const char *p = json.constData();
    const char *const end = p + json.size();
    while (p < end) {
        switch (*p) {
        case '"': {
            const char *const start = ++p;
            bool escaped = false;
            while (p < end && *p != '"') {
                if (*p == '\\') {
                    escaped = true;
                    if (end - p < 2)
                        return false; // cut off inside a string: no JSON
                    ++p;
                }
                ++p;
            }
            if (p >= end)
                return false;
            if (atName && !open.empty() && open.back().object) {
                const QString name = escaped ? decodedJsonString(start, p) : QString::fromUtf8(start, int(p - start));
                QSet<QString> &names = open.back().names;
                if (names.contains(name))
                    return true;
                names.insert(name);
                atName = false;
            }
            break;
        }
        case '{':
        case '[':
            if (open.size() >= maxDepth)
                return false;
            open.push_back({*p == '{', {}});
            atName = *p == '{';
            break;
        case '}':
        case ']':
            if (!open.empty())
                open.pop_back();
            atName = false;
            break;
        case ',':
            atName = !open.empty() && open.back().object;
            break;
        case ':':
            atName = false;
            break;
        default:
            break;
        }
        ++p;
    }
    return false;
}
