// Contact cards (an address book's drag, .vcf files) become contexts of
// the library: read with KContacts (in the readers module,
// exchange/XAContactCardReader), written in one transaction.
#include "exchange/XAImportManager.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAReaderModule.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"
#include "store/XAFieldLimits.h"
#include "exchange/XAContactCardReader.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTextCodec>

#include <cctype>

namespace {
bool isQuotedPrintable(const QByteArray &upperParameters)
{
    return upperParameters.contains("QUOTED-PRINTABLE");
}

QByteArray quotedPrintableDecoded(const QByteArray &value)
{
    QByteArray out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c == '=' && i + 2 < value.size() && std::isxdigit(uchar(value.at(i + 1)))
            && std::isxdigit(uchar(value.at(i + 2)))) {
            out += char(value.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

bool isUtf8(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Cards written as UTF-16 (with a byte-order mark) become UTF-8; a UTF-8
// byte-order mark goes (KContacts would lose the first card's name to it).
QByteArray withoutByteOrderMark(const QByteArray &bytes)
{
    if (bytes.startsWith("\xef\xbb\xbf"))
        return bytes.mid(3);
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))
        return QTextCodec::codecForName("UTF-16")->toUnicode(bytes).toUtf8();
    return bytes;
}

// A CHARSET parameter naming Latin-1 names Windows-1252 instead: address
// books on Windows write their code page under the Latin-1 name, and its
// characters at 0x80-0x9F (the euro sign, typographic quotes and dashes)
// read as Latin-1 would be invisible control codes. upperParameters: the
// line up to its colon, in capitals.
QByteArray withWindowsLatin1(const QByteArray &line, const QByteArray &upperParameters)
{
    const int at = upperParameters.indexOf("CHARSET=");
    if (at < 0)
        return line;
    const int start = at + 8;
    int end = start;
    while (end < upperParameters.size() && upperParameters.at(end) != ';' && upperParameters.at(end) != ':')
        ++end;
    QByteArray value = upperParameters.mid(start, end - start);
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2);
    const QTextCodec *codec = QTextCodec::codecForName(value);
    if (!codec || codec->name() != "ISO-8859-1")
        return line;
    QByteArray out = line;
    out.replace(start, end - start, "windows-1252");
    return out;
}

// Unfolds folded lines (a line starting with a blank continues the one
// before), joins the lines of quoted-printable values that end in a soft
// line break ("=") and ends every line with CR LF. KContacts loops without
// end on some soft breaks (found by fuzzing); unfolded and joined here, it
// never sees one.
//
// A value without a CHARSET parameter is read by KContacts as UTF-8; one
// whose bytes (decoded, for quoted-printable) are no UTF-8 gets
// CHARSET=windows-1252: a version 2.1 card of a Windows address book, in
// its code page, which also reads Latin-1 text right.
QByteArray preparedForKContacts(const QByteArray &input)
{
    const QByteArray bytes = withoutByteOrderMark(input);
    QList<QByteArray> lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t')))
            lines.last() += line.mid(1);
        else
            lines.append(line);
    }
    QByteArray out;
    out.reserve(bytes.size() + 2);
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        const int colon = line.indexOf(':');
        const QByteArray parameters = colon > 0 ? line.left(colon).toUpper() : QByteArray();
        if (colon > 0 && isQuotedPrintable(parameters)) {
            while (line.endsWith('=')) {
                line.chop(1);
                if (i + 1 >= lines.size())
                    break;
                line += lines.at(++i);
            }
        }
        if (colon > 0)
            line = withWindowsLatin1(line, parameters);
        if (colon > 0 && !parameters.contains("CHARSET=") && !parameters.contains("ENCODING=B")
            && !parameters.contains("BASE64")) {
            const QByteArray value = line.mid(colon + 1);
            if (!isUtf8(isQuotedPrintable(parameters) ? quotedPrintableDecoded(value) : value)) {
                int nameEnd = line.indexOf(';');
                if (nameEnd < 0 || nameEnd > colon)
                    nameEnd = colon;
                line.insert(nameEnd, ";CHARSET=windows-1252");
            }
        }
        out += line;
        out += "\r\n";
    }
    return out;
}
} // namespace

QVector<XAImportManager::ContactCard> XAImportManager::parseVCards(const QByteArray &bytes, QString *error)
{
    QVector<ContactCard> cards;
    if (bytes.isEmpty() || bytes.size() > maxFileBytes)
        return cards;
    QString why;
    const auto *reader =
        static_cast<const XAContactCardReader *>(XAReaderModule::reader(XAContactCardReader::readerName, &why));
    if (!reader) {
        const QString message = tr("The contact card reader could not be loaded: %1").arg(why);
        qWarning("Quenmark: %s", qPrintable(message));
        if (error)
            *error = message;
        return cards;
    }
    return reader->read(preparedForKContacts(bytes), maxRecords);
}

QStringList XAImportManager::addContactCardsAtContextUID(const QVector<ContactCard> &cards, const QString &contextUID)
{
    if (cards.isEmpty())
        return {};
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return {};
    static const QString sql = QStringLiteral(
        "insert into aicontexts (uid, super_uid, subject, adr_acronym, adr_email, adr_phone, adr_company, "
        "location_street, location_city, location_zip, location_country) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant parent = contextUID.isEmpty() ? QVariant(QVariant::String) : QVariant(contextUID);
    QStringList uids;
    for (const ContactCard &card : cards) {
        // A card without a name (a phone's address book keeps bare e-mail
        // addresses and numbers) is named by what it holds, as the address
        // book lists it: no context of the library stands there unnamed.
        QString name = card.name;
        for (const QString &other : {card.company, card.email, card.phone})
            if (name.isEmpty())
                name = other;
        const QString uid = XAHelper::createNewUID(QString());
        QSqlQuery query(db);
        if (!query.prepare(sql)) {
            xaDebug() << "contact card insert:" << query.lastError().text();
            return {};
        }
        // Each value as its column takes it (the field limits).
        static const char *const columns[] = {"uid", "super_uid", "subject", "adr_acronym", "adr_email", "adr_phone",
                                              "adr_company", "location_street", "location_city", "location_zip",
                                              "location_country"};
        int column = 0;
        for (QVariant v : QVariantList{uid, parent, name, name, card.email, card.phone, card.company, card.street,
                                       card.city, card.zip, card.country}) {
            XAFieldLimits::clip(QStringLiteral("aicontexts"), QLatin1String(columns[column++]), &v);
            query.addBindValue(v);
        }
        if (!query.exec()
            || !XADBHelper::addChangeOnTableForUIDOnDatabase(QStringLiteral("INSERT"), QStringLiteral("aicontexts"),
                                                             uid, db)) {
            xaDebug() << "contact card insert:" << query.lastError().text();
            return {}; // the transaction rolls every card back
        }
        uids.append(uid);
    }
    if (!transaction.commit())
        return {};
    return uids;
}

bool XAImportManager::addVCFDropAtContextUID(QString vcf, QString contextUID)
{
    return !addContactCardsAtContextUID(parseVCards(vcf.toUtf8()), contextUID).isEmpty();
}
