// Contact cards (an address book's drag, .vcf files) become contexts of
// the library: read with KContacts (in the readers module,
// exchange/XAContactCardReader), written in one transaction.
#include "exchange/XAImportManager.h"

#include "core/XACancellation.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAReaderModule.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"
#include "store/XAFieldLimits.h"
#include "exchange/XAContactCardReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextCodec>

#include <cctype>
#include <cstring>
#include <memory>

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

bool equalsNoCase(const char *p, int n, const char *word)
{
    const int w = int(qstrlen(word));
    return n == w && qstrnicmp(p, word, uint(w)) == 0;
}

// A card of a prepared text (CR LF lines, folds undone): its bytes from its
// BEGIN line to past its END line (a card inside a card, as a version 2.1
// AGENT holds one, stays inside it), and its properties (lines). Text
// outside any card is no card.
struct CardText {
    int start;
    int end;
    int properties;
};

QVector<CardText> cardsOf(const QByteArray &prepared)
{
    QVector<CardText> cards;
    const char *data = prepared.constData();
    const int size = prepared.size();
    int depth = 0;
    int start = 0;
    int properties = 0;
    for (int at = 0; at < size;) {
        const char *lf = static_cast<const char *>(std::memchr(data + at, '\n', size_t(size - at)));
        const int next = lf ? int(lf - data) + 1 : size;
        int from = at;
        int to = lf ? int(lf - data) : size;
        while (from < to && std::isspace(uchar(data[from])))
            ++from;
        while (to > from && std::isspace(uchar(data[to - 1])))
            --to;
        if (equalsNoCase(data + from, to - from, "begin:vcard")) {
            if (depth++ == 0) {
                start = at;
                properties = 0;
            }
        } else if (depth > 0 && equalsNoCase(data + from, to - from, "end:vcard")) {
            if (--depth == 0)
                cards.append({start, next, properties});
        } else if (depth > 0 && to > from) {
            ++properties;
        }
        at = next;
    }
    if (depth > 0)
        cards.append({start, size, properties});
    return cards;
}

// Cards a KContacts call reads at a time: a Cancel and the progress wait
// no longer than one such batch.
constexpr int kCardsPerBatch = 100;

// Reads the texts of one drop one after the other, within the limits of a
// drop counted over all of them.
class CardDropReader
{
public:
    using Progress = std::function<void(qint64 bytesDone)>;

    XAImportManager::ContactCardDrop result;

    // False when the drop ends here: refused, cancelled, or no reader.
    bool add(const QByteArray &bytes, const Progress &progressed)
    {
        if (bytes.isEmpty() || bytes.size() > XAImportManager::maxFileBytes) {
            progressed(bytes.size());
            return true;
        }
        const QByteArray prepared = preparedForKContacts(bytes);
        const QVector<CardText> cards = cardsOf(prepared);
        // Counted before any card is read, for the drop as a whole.
        _seen += cards.size();
        if (_seen > XAImportManager::maxDroppedCards) {
            result.cards.clear();
            result.refusal = XAImportManager::tr("The drop holds more than %1 contact cards.")
                                 .arg(XAImportManager::maxDroppedCards);
            return false;
        }
        if (!cards.isEmpty() && !reader())
            return false;
        QByteArray batch;
        int inBatch = 0;
        for (int i = 0; i < cards.size(); ++i) {
            const CardText &card = cards.at(i);
            if (card.properties > XAImportManager::maxCardProperties) {
                ++result.leftOut;
            } else {
                batch.append(prepared.constData() + card.start, card.end - card.start);
                ++inBatch;
            }
            if (inBatch < kCardsPerBatch && i + 1 < cards.size())
                continue;
            if (XACancellation::requested()) {
                result.cancelled = true;
                return false;
            }
            if (!batch.isEmpty())
                result.cards += _reader->read(batch, XAImportManager::maxDroppedCards - result.cards.size());
            batch.clear();
            inBatch = 0;
            progressed(qint64(double(card.end) / prepared.size() * bytes.size()));
        }
        progressed(bytes.size());
        return true;
    }

private:
    const XAContactCardReader *reader()
    {
        if (_reader)
            return _reader;
        QString why;
        _reader = static_cast<const XAContactCardReader *>(XAReaderModule::reader(XAContactCardReader::readerName, &why));
        if (!_reader) {
            result.readerError = XAImportManager::tr("The contact card reader could not be loaded: %1").arg(why);
            qWarning("Quenmark: %s", qPrintable(result.readerError));
        }
        return _reader;
    }

    const XAContactCardReader *_reader = nullptr;
    int _seen = 0;
};
} // namespace

XAImportManager::ContactCardDrop XAImportManager::parseContactCardDrop(const QVector<QByteArray> &texts)
{
    CardDropReader reader;
    for (const QByteArray &text : texts) {
        if (!reader.add(text, [](qint64) {}))
            break;
    }
    return reader.result;
}

QVector<XAImportManager::ContactCard> XAImportManager::parseVCards(const QByteArray &bytes, QString *error)
{
    const ContactCardDrop drop = parseContactCardDrop({bytes});
    if (error)
        *error = drop.readerError.isEmpty() ? drop.refusal : drop.readerError;
    return drop.cards;
}

XAImportManager::ContactCardDrop XAImportManager::readContactCardDrop(const QByteArray &dropped,
                                                                      const QStringList &paths)
{
    ContactCardDrop out;
    if (_running) {
        out.refusal = tr("An import is running already.");
        return out;
    }
    // Progress in KiB of the texts read.
    qint64 total = dropped.size();
    for (const QString &path : paths)
        total += QFileInfo(path).size();
    const int totalKiB = int(qMax<qint64>(1, total / 1024));
    startRunning();
    emit importProgress(0, totalKiB);
    auto result = std::make_shared<ContactCardDrop>();
    runOnWorker([this, result, dropped, paths, totalKiB]() {
        CardDropReader reader;
        qint64 before = 0;
        const auto progressed = [this, &before, totalKiB](qint64 done) {
            const int kib = int(qMin<qint64>(totalKiB, (before + done) / 1024));
            QMetaObject::invokeMethod(
                this, [this, kib, totalKiB]() { emit importProgress(kib, totalKiB); }, Qt::QueuedConnection);
        };
        bool going = reader.add(dropped, progressed);
        before += dropped.size();
        for (const QString &path : paths) {
            if (!going)
                break;
            QFile file(path);
            if (path.isEmpty() || !QFileInfo(path).isFile() || QFileInfo(path).size() > maxFileBytes
                || !file.open(QIODevice::ReadOnly)) {
                before += QFileInfo(path).size();
                continue;
            }
            // Read up to the limit: a file that grew since it was looked at stays bounded.
            going = reader.add(file.read(maxFileBytes + 1), progressed);
            before += QFileInfo(path).size();
            going = going && !XACancellation::requested();
        }
        *result = reader.result;
        result->cancelled = result->cancelled || _cancel.load();
        if (result->cancelled)
            result->cards.clear();
    });
    emit importProgress(totalKiB, totalKiB);
    return *result;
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
        "location_street, location_city, location_zip, location_country, adr_street, adr_city, adr_zip, adr_country) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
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
                                              "location_country", "adr_street", "adr_city", "adr_zip",
                                              "adr_country"};
        int column = 0;
        // The address goes to the location columns and to the address
        // columns the context's settings show and edit.
        for (QVariant v : QVariantList{uid, parent, name, name, card.email, card.phone, card.company, card.street,
                                       card.city, card.zip, card.country, card.street, card.city, card.zip,
                                       card.country}) {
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
