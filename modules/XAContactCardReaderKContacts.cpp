#include "modules/XAContactCardReaderKContacts.h"

#include <KContacts/Addressee>
#include <KContacts/VCardConverter>

#include <QList>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {
// The properties a context keeps, in the order they are written out again.
const char *const keptProperties[] = {"FN", "N", "EMAIL", "TEL", "ORG", "ADR"};
constexpr int keptCount = int(sizeof keptProperties / sizeof *keptProperties);

// Below every preference a card can give (PREF runs from 1 to 100).
constexpr int notPreferred = 101;

// The position of the colon that ends a property's name and parameters
// (one inside a quoted parameter value does not count), or -1.
int valueColon(const QByteArray &line)
{
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    return -1;
}

// The parameters of a property ("TYPE=work,pref", "PREF=1", 2.1's bare
// "PREF"), split at semicolons outside quotes.
QList<QByteArray> parametersOf(const QByteArray &head)
{
    QList<QByteArray> out;
    bool quoted = false;
    int start = -1;
    for (int i = 0; i <= head.size(); ++i) {
        const char c = i < head.size() ? head.at(i) : ';';
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            if (start >= 0)
                out.append(head.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    return out;
}

// How preferred a property is: vCard 4.0's PREF=n (1 the most), TYPE=PREF
// of 3.0 and a bare PREF of 2.1 as 1; notPreferred without any.
int preferenceOf(const QByteArray &head)
{
    int best = notPreferred;
    for (const QByteArray &parameter : parametersOf(head)) {
        const int eq = parameter.indexOf('=');
        if (eq < 0) {
            if (parameter.toUpper() == "PREF")
                best = qMin(best, 1);
            continue;
        }
        const QByteArray key = parameter.left(eq).trimmed().toUpper();
        const QByteArray value = parameter.mid(eq + 1).trimmed();
        if (key == "PREF") {
            bool ok = false;
            const int n = value.toInt(&ok);
            best = qMin(best, ok && n >= 1 ? n : 1);
        } else if (key == "TYPE") {
            for (QByteArray type : value.split(',')) {
                type = type.trimmed();
                if (type.startsWith('"'))
                    type.remove(0, 1);
                if (type.endsWith('"'))
                    type.chop(1);
                if (type.trimmed().toUpper() == "PREF")
                    best = qMin(best, 1);
            }
        }
    }
    return best;
}

// One card cut down to the lines a context takes: its VERSION and, of each
// kept property, the preferred line (the first of equals), written without
// its group ("item1.EMAIL" as phone address books write it reads as EMAIL).
struct CardLines {
    QByteArray version;
    QByteArray chosen[keptCount];
    int preference[keptCount];
    CardLines() { std::fill(std::begin(preference), std::end(preference), notPreferred + 1); }
    void take(const QByteArray &line)
    {
        const int colon = valueColon(line);
        if (colon <= 0)
            return;
        const QByteArray head = line.left(colon);
        int nameEnd = head.indexOf(';');
        if (nameEnd < 0)
            nameEnd = head.size();
        const int dot = head.lastIndexOf('.', nameEnd - 1);
        const int nameStart = dot >= 0 ? dot + 1 : 0;
        const QByteArray name = head.mid(nameStart, nameEnd - nameStart).trimmed().toUpper();
        if (name == "VERSION") {
            if (version.isEmpty())
                version = line.mid(nameStart);
            return;
        }
        for (int i = 0; i < keptCount; ++i) {
            if (name != keptProperties[i])
                continue;
            const int preference = preferenceOf(head.mid(nameEnd));
            if (preference < this->preference[i]) {
                this->preference[i] = preference;
                chosen[i] = line.mid(nameStart);
            }
            return;
        }
    }
    void writeTo(QByteArray &out) const
    {
        out += "BEGIN:VCARD\r\n";
        if (!version.isEmpty())
            out += version + "\r\n";
        for (const QByteArray &line : chosen)
            if (!line.isEmpty())
                out += line + "\r\n";
        out += "END:VCARD\r\n";
    }
};

// The cards of the text, each with only the lines a context takes; a card
// without its END line is left out, as are cards inside a card (a 2.1
// AGENT).
QByteArray keptLines(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() / 2);
    int depth = 0;
    CardLines card;
    int at = 0;
    while (at < text.size()) {
        int end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        QByteArray line = text.mid(at, end - at);
        at = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray upper = line.trimmed().toUpper();
        if (upper == "BEGIN:VCARD") {
            if (depth++ == 0)
                card = CardLines();
            continue;
        }
        if (upper == "END:VCARD") {
            if (depth > 0 && --depth == 0)
                card.writeTo(out);
            continue;
        }
        if (depth == 1)
            card.take(line);
    }
    return out;
}
} // namespace

QVector<XAContactCardReader::Card> XAContactCardReaderKContacts::read(const QByteArray &text, int maxCards) const
{
    QVector<Card> cards;
    // KContacts keeps the last of two FN lines, reads no grouped EMAIL,
    // TEL or ORG and no PREF=n of a number or an address: it is handed
    // each card's chosen lines alone, and decodes them (charsets,
    // quoted-printable, escapes, the parts of N and ADR).
    const KContacts::VCardConverter converter;
    const KContacts::Addressee::List people = converter.parseVCards(keptLines(text));
    for (const KContacts::Addressee &person : people) {
        if (cards.size() >= maxCards)
            break;
        Card card;
        card.name = person.formattedName().trimmed();
        if (card.name.isEmpty())
            card.name = person.assembledName().trimmed();
        card.email = person.preferredEmail().trimmed();
        const KContacts::PhoneNumber::List phones = person.phoneNumbers();
        if (!phones.isEmpty())
            card.phone = phones.first().number().trimmed();
        if (card.phone.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            card.phone = card.phone.mid(4); // a version 4.0 number as a URI
        card.company = person.organization().trimmed();
        const KContacts::Address::List addresses = person.addresses();
        if (!addresses.isEmpty()) {
            const KContacts::Address &address = addresses.first();
            // Phones writing 2.1 cards and web mail exports put whole
            // addresses in the PO box or the extended address: the street
            // is the three joined, the empty ones left out.
            QStringList street;
            for (const QString &part : {address.postOfficeBox(), address.extended(), address.street()}) {
                if (!part.trimmed().isEmpty())
                    street << part.trimmed();
            }
            card.street = street.join(QStringLiteral(", "));
            card.city = address.locality().trimmed();
            card.zip = address.postalCode().trimmed();
            card.country = address.country().trimmed();
        }
        if (!card.isEmpty())
            cards.append(card);
    }
    return cards;
}
