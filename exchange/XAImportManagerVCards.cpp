// Contact cards (an address book's drag, .vcf files) become contexts of
// the library: read with KContacts, written in one transaction.
#include "exchange/XAImportManager.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

#include <KContacts/Addressee>
#include <KContacts/VCardConverter>

#include <QSqlError>
#include <QSqlQuery>

namespace {
// Unfolds folded lines (a line starting with a blank continues the one
// before), joins the lines of quoted-printable values that end in a soft
// line break ("=") and ends every line with CR LF. KContacts loops without
// end on some soft breaks (found by fuzzing); unfolded and joined here, it
// never sees one.
QByteArray joinSoftLineBreaks(const QByteArray &bytes)
{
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
        if (colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE")) {
            while (line.endsWith('=')) {
                line.chop(1);
                if (i + 1 >= lines.size())
                    break;
                line += lines.at(++i);
            }
        }
        out += line;
        out += "\r\n";
    }
    return out;
}
} // namespace

bool XAImportManager::ContactCard::isEmpty() const
{
    return name.isEmpty() && email.isEmpty() && phone.isEmpty() && company.isEmpty() && street.isEmpty()
           && city.isEmpty() && zip.isEmpty() && country.isEmpty();
}

QVector<XAImportManager::ContactCard> XAImportManager::parseVCards(const QByteArray &bytes)
{
    QVector<ContactCard> cards;
    if (bytes.isEmpty() || bytes.size() > maxFileBytes)
        return cards;
    const KContacts::VCardConverter converter;
    const KContacts::Addressee::List people = converter.parseVCards(joinSoftLineBreaks(bytes));
    for (const KContacts::Addressee &person : people) {
        if (cards.size() >= maxRecords)
            break;
        ContactCard card;
        card.name = person.formattedName().trimmed();
        if (card.name.isEmpty())
            card.name = person.assembledName().trimmed();
        card.email = person.preferredEmail().trimmed();
        const KContacts::PhoneNumber::List phones = person.phoneNumbers();
        for (const KContacts::PhoneNumber &phone : phones) {
            if (phone.isPreferred()) {
                card.phone = phone.number().trimmed();
                break;
            }
        }
        if (card.phone.isEmpty() && !phones.isEmpty())
            card.phone = phones.first().number().trimmed();
        if (card.phone.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            card.phone = card.phone.mid(4); // a version 4.0 number as a URI
        card.company = person.organization().trimmed();
        const KContacts::Address::List addresses = person.addresses();
        KContacts::Address address;
        for (const KContacts::Address &a : addresses) {
            if (a.type() & KContacts::Address::Pref) {
                address = a;
                break;
            }
        }
        if (address.isEmpty() && !addresses.isEmpty())
            address = addresses.first();
        card.street = address.street().trimmed();
        card.city = address.locality().trimmed();
        card.zip = address.postalCode().trimmed();
        card.country = address.country().trimmed();
        if (!card.isEmpty())
            cards.append(card);
    }
    return cards;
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
        const QString uid = XAHelper::createNewUID(QString());
        QSqlQuery query(db);
        if (!query.prepare(sql)) {
            xaDebug() << "contact card insert:" << query.lastError().text();
            return {};
        }
        for (const QVariant &v : QVariantList{uid, parent, card.name, card.name, card.email, card.phone, card.company,
                                              card.street, card.city, card.zip, card.country})
            query.addBindValue(v);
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
