#pragma once
// What the shared sample mails and contact cards hold, as other programs
// read them: the values were written down once from Python's email package
// (mails: the subject, the text a mail program shows, which is the first
// plain-text part that is no attachment, else the HTML part's text, and
// the attachments' file names; a mail that is as a whole a forwarded mail
// keeps its own subject) and from vobject's line reader and RFC 6350 read
// by hand (cards: the name, and of e-mails, phones, companies and addresses
// the preferred one, else the first; the street is the PO box, the
// extended address and the street joined with ", ", the empty ones left
// out). Tests compare the readers with these values, never with
// what the readers themselves produce.
#include <QString>
#include <QStringList>
#include <QVector>

namespace SampleReadings {

struct Mail {
    QString file;       // below the samples' "mail" folder
    QString subject;    // decoded
    QString noteStart;  // the text, white space collapsed, its first 40 characters; empty: no text
    QStringList attachments;
};
const QVector<Mail> &mails();

struct Cards {
    QString file; // below the samples' "vcard" folder
    // One entry a card: name|e-mail|phone|company|street|city|postal code|country
    QStringList cards;
};
const QVector<Cards> &cards();

} // namespace SampleReadings
