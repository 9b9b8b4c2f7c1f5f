#include "modules/XAContactCardReaderKContacts.h"

#include <KContacts/Addressee>
#include <KContacts/VCardConverter>

QVector<XAContactCardReader::Card> XAContactCardReaderKContacts::read(const QByteArray &text, int maxCards) const
{
    QVector<Card> cards;
    const KContacts::VCardConverter converter;
    const KContacts::Addressee::List people = converter.parseVCards(text);
    for (const KContacts::Addressee &person : people) {
        if (cards.size() >= maxCards)
            break;
        Card card;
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
