#pragma once
// What the contact card import asks of KF5 Contacts, behind a narrow
// interface: its adapter lives in the readers module (core/XAReaderModule),
// so the library loads when the first card is read.
#include <QByteArray>
#include <QString>
#include <QVector>

class XAContactCardReader
{
public:
    static constexpr const char *readerName = "contactcards";

    // The fields of one card the import keeps.
    struct Card {
        QString name;
        QString email;
        QString phone;
        QString company;
        QString street;
        QString city;
        QString zip;
        QString country;
        bool isEmpty() const
        {
            return name.isEmpty() && email.isEmpty() && phone.isEmpty() && company.isEmpty() && street.isEmpty()
                   && city.isEmpty() && zip.isEmpty() && country.isEmpty();
        }
    };

    virtual ~XAContactCardReader() = default;

    // The cards of a vCard text (2.1, 3.0 or 4.0) already prepared for the
    // parser, in order, at most maxCards.
    virtual QVector<Card> read(const QByteArray &text, int maxCards) const = 0;
};
