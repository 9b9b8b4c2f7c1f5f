// Contact cards into contexts: the field choice over real cards (the shared
// samples) and synthetic ones (the mends), and the rows a drop writes.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "exchange/XAImportManager.h"

#include <QSqlQuery>
#include <QTest>

#include "SampleReadings.h"
#include "Samples.h"

using Card = XAImportManager::ContactCard;
// Lets QTest carry a Card in a data column, which stores its values as QVariant.
Q_DECLARE_METATYPE(Card)

namespace {
Card card(const QString &name, const QString &email, const QString &phone, const QString &company,
          const QString &street = QString(), const QString &city = QString(), const QString &zip = QString(),
          const QString &country = QString())
{
    // The values are filled in by position, so the arguments must keep the order of the struct's
    // fields. The address parts default to empty, as most rules concern other fields.
    return Card{name, email, phone, company, street, city, zip, country};
}

QString show(const Card &c)
{
    // As text, a mismatch prints both cards whole. An empty field still leaves its separator, so a
    // value in the wrong place shows: a card with name Ann and phone 222 alone reads
    // "Ann||222|||||".
    return QStringList{c.name, c.email, c.phone, c.company, c.street, c.city, c.zip, c.country}.join(QLatin1Char('|'));
}

// For queries that give a single number; the values fill the question marks of the statement in
// order.
int count(const QString &sql, const QVariantList &values = {})
{
    return TestDatabase::scalar(sql, values).toInt();
}
} // namespace

class TestContactCards : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // QTest calls init() before every test function and again before every data row, so each
        // starts from cleared settings and a new database and none sees the contexts of another.
        TestEnvironment::clearSettings();
        TestDatabase::openFreshMaster();
    }

    // The field rules, each row a fault of a line-by-line reading mended.
    void fieldRules_data()
    {
        QTest::addColumn<QByteArray>("vcf");
        QTest::addColumn<Card>("expected");
        // The preferred entry comes second in both fields, so taking the first would fail. The
        // parameter's name and value are written in either case, "type=pref" and "TYPE=PREF".
        QTest::newRow("preferred e-mail and phone, type in lower case")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nEMAIL:first@x.org\nEMAIL;type=pref:pref@x.org\n"
                          "TEL:111\nTEL;TYPE=PREF:222\nEND:VCARD\n")
            << card("Ann", "pref@x.org", "222", "");
        QTest::newRow("none preferred: the first")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Bo\nEMAIL:one@x.org\nEMAIL:two@x.org\nTEL:333\nTEL:444\nEND:VCARD\n")
            << card("Bo", "one@x.org", "333", "");
        // ORG separates the company from its units by semicolons, and the card keeps the first
        // part.
        QTest::newRow("organisation name, not the department")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Cy\nORG:Acme;Accounting\nEND:VCARD\n") << card("Cy", "", "", "Acme");
        // Unfolding drops the line break and exactly one blank after it. "12 Long" is followed by
        // two blanks, one of which stays, giving "12 Long Road"; "Ire" is followed by one, giving
        // "Ireland". The escaped comma in the name loses its backslash.
        QTest::newRow("ungrouped address, escapes and folds")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:O'Brien\\, Dan\r\nADR;TYPE=work:;;12 Long\r\n  Road;Cork;;T12;Ire\r\n land\r\n"
                          "END:VCARD\r\n")
            << card("O'Brien, Dan", "", "", "", "12 Long Road", "Cork", "T12", "Ireland");
        // RFC 6350's ADR: PO box; extended address; street; locality;
        // region; postal code; country. Phones writing 2.1 cards and web
        // mail exports put whole addresses in the first two.
        QTest::newRow("address in the extended address alone")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Flat\r\nADR;TYPE=home:;Flat 3, 1 First St;;;;12345;\r\n"
                          "END:VCARD\r\n")
            << card("Flat", "", "", "", "Flat 3, 1 First St", "", "12345", "");
        // The filled parts are joined by a comma and a blank in the order they have in ADR, so
        // "Apt 4" comes before "1 Main St".
        QTest::newRow("extended address and street")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Apt\nADR:;Apt 4;1 Main St;Springfield;;12345;USA\nEND:VCARD\n")
            << card("Apt", "", "", "", "Apt 4, 1 Main St", "Springfield", "12345", "USA");
        // With the parts around it empty, the box stands alone as the street, with no stray comma.
        QTest::newRow("PO box alone")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN:Box\nADR:PO Box 12;;;Springfield;;12345;USA\nEND:VCARD\n")
            << card("Box", "", "", "", "PO Box 12", "Springfield", "12345", "USA");
        // All three parts at once. The fourth part is the city, and the fifth, the region, has no
        // field in the card.
        QTest::newRow("PO box, extended address and street")
            << QByteArray("BEGIN:VCARD\nVERSION:4.0\nFN:All\nADR:PO Box 7;Suite 5;9 High St;Town;;1;X\nEND:VCARD\n")
            << card("All", "", "", "", "PO Box 7, Suite 5, 9 High St", "Town", "1", "X");
        // The address is taken whole from the preferred property; nothing of the first one is
        // mixed in. The "item1." group in front doesn't hide the property, nor does "pref"
        // standing second in a list of types.
        QTest::newRow("preferred address of two")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Di\nADR;TYPE=home:;;1 A St;Here;;1;X\n"
                          "item1.ADR;TYPE=work,pref:;;2 B St;There;;2;Y\nEND:VCARD\n")
            << card("Di", "", "", "", "2 B St", "There", "2", "Y");
        // The two bytes C3 and BC together make one letter, so the value has to be decoded to
        // bytes first and read as UTF-8 after that. Version 2.1 also allows bare parameters: PREF
        // without "TYPE=".
        QTest::newRow("version 2.1, quoted-printable in UTF-8")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen\n"
                          "TEL;CELL;PREF:555\nEND:VCARD\n")
            << card(QString::fromUtf8("J\xc3\xbcrgen"), "", "555", "");
        // N puts the family name first, so "Eve;Ada" becomes "Ada Eve", without blanks for the
        // empty parts behind.
        QTest::newRow("version 4.0, name from N without FN")
            << QByteArray("BEGIN:VCARD\nVERSION:4.0\nN:Eve;Ada;;;\nEMAIL;PREF=1:ada@x.org\nEND:VCARD\n")
            << card("Ada Eve", "ada@x.org", "", "");
        // Grouped properties, as phone address books write them, read like
        // ungrouped ones.
        QTest::newRow("grouped e-mail, phone, company and address")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Grouped Person\r\nitem1.EMAIL;type=INTERNET:only@x.org\r\n"
                          "item1.X-ABLabel:_$!<Other>!$_\r\nitem2.TEL:+1 555 0100\r\nitem3.ORG:Acme;Dept\r\n"
                          "item4.ADR;type=HOME:;;1 Main St;Town;;123;Land\r\nEND:VCARD\r\n")
            << card("Grouped Person", "only@x.org", "+1 555 0100", "Acme", "1 Main St", "Town", "123", "Land");
        // The preferred of each field, else the first; the first of equals.
        QTest::newRow("4.0: PREF=1 number and address after others")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Pref Four\r\nTEL;TYPE=home:111\r\nTEL;PREF=1;TYPE=work:222\r\n"
                          "EMAIL:a@x.org\r\nEMAIL;PREF=1:b@x.org\r\nADR;TYPE=home:;;1 A St;Here;;1;X\r\n"
                          "ADR;PREF=1;TYPE=work:;;2 B St;There;;2;Y\r\nORG:First Co\r\nORG;PREF=1:Main Co\r\nEND:VCARD\r\n")
            << card("Pref Four", "b@x.org", "222", "Main Co", "2 B St", "There", "2", "Y");
        // The lower number wins wherever it stands, here second each time. It needn't be 1: of the
        // e-mails with 5 and 3, the one with 3 is taken. The rule holds for FN too.
        QTest::newRow("4.0: the lowest PREF wins")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN;PREF=2:Second Name\r\nFN;PREF=1:Main Name\r\n"
                          "TEL;PREF=2:222\r\nTEL;PREF=1:111\r\nEMAIL;PREF=5:five@x.org\r\nEMAIL;PREF=3:three@x.org\r\n"
                          "END:VCARD\r\n")
            << card("Main Name", "three@x.org", "111", "");
        // Three ways to write the same preference: a comma list, a repeated TYPE and a list in
        // quotes.
        QTest::newRow("3.0: TYPE=PREF among other types")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Pref Three\r\nTEL;TYPE=HOME:111\r\nTEL;TYPE=WORK,PREF:222\r\n"
                          "EMAIL;TYPE=INTERNET:a@x.org\r\nEMAIL;TYPE=INTERNET;TYPE=PREF:b@x.org\r\n"
                          "ADR;TYPE=HOME:;;1 A St;Here;;1;X\r\nADR;TYPE=\"work,pref\":;;2 B St;There;;2;Y\r\nEND:VCARD\r\n")
            << card("Pref Three", "b@x.org", "222", "", "2 B St", "There", "2", "Y");
        // Phone 0 comes first but isn't preferred, so it loses to 1; 1 and 2 are equally
        // preferred, so the earlier one stays.
        QTest::newRow("2.1: two FN and two preferred e-mails, the first of each")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:First Name\r\nFN:Second Name\r\n"
                          "EMAIL;PREF;INTERNET:one@x.org\r\nEMAIL;PREF;INTERNET:two@x.org\r\nTEL;VOICE:0\r\n"
                          "TEL;PREF:1\r\nTEL;PREF:2\r\nEND:VCARD\r\n")
            << card("First Name", "one@x.org", "1", "");
        // The value starts at the first colon outside quotes. Cutting at the very first colon
        // would split "desk: left; 2" or "a:b" and lose the PREF=1 that follows, and with it the
        // choice of 222.
        QTest::newRow("a quoted parameter holding a colon and a semicolon")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Quoted\r\nTEL;X-LABEL=\"desk: left; 2\";TYPE=work:111\r\n"
                          "TEL;X-LABEL=\"a:b\";PREF=1:222\r\nEND:VCARD\r\n")
            << card("Quoted", "", "222", "");
    }

    void fieldRules()
    {
        QFETCH(QByteArray, vcf);
        QFETCH(Card, expected);
        const QVector<Card> cards = XAImportManager::parseVCards(vcf);
        // QCOMPARE leaves the function when it fails, so first() below is never reached with an
        // empty vector.
        QCOMPARE(cards.size(), 1);
        QCOMPARE(show(cards.first()), show(expected));
    }

    // The charset of each value: the CHARSET parameter, else UTF-8 when the
    // bytes are UTF-8, else Windows-1252 (version 2.1 cards of Windows
    // address books carry their code page without saying so).
    void charsets_data()
    {
        QTest::addColumn<QByteArray>("vcf");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("company");
        const QString joerg = QString::fromUtf8("J\xc3\xb6rg M\xc3\xbcller");
        // The literal is split after the escape because a hex escape in C++ takes in all hex
        // digits that follow, and the "c" of "ckerei" is one. The euro sign matters as well: it is
        // byte 80 in Windows-1252 but a control character in ISO-8859-1, so it tells the two
        // apart.
        const QString bakery = QString::fromUtf8("B\xc3\xa4" "ckerei \xe2\x82\xac");
        // The bytes FC, F6 and E4 followed by plain letters aren't valid UTF-8, so the reading has
        // to fall back to Windows-1252.
        QTest::newRow("2.1, no CHARSET, code page bytes")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:M\xfcller;J\xf6rg\r\nFN:J\xf6rg M\xfcller\r\n"
                          "ORG:B\xe4" "ckerei \x80\r\nEND:VCARD\r\n")
            << joerg << bakery;
        // The charset can be judged only after decoding, since the raw text is pure ASCII. The "="
        // at the end of the line is a soft line break, so "M=FC=" and "ller" join into one name.
        // ORG carries the encoding as a bare parameter, without "ENCODING=".
        QTest::newRow("2.1, no CHARSET, quoted-printable code page")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:J=F6rg M=FC=\r\nller\r\n"
                          "ORG;QUOTED-PRINTABLE:B=E4ckerei =80\r\nEND:VCARD\r\n")
            << joerg << bakery;
        QTest::newRow("2.1, no CHARSET, UTF-8 bytes")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:J\xc3\xb6rg M\xc3\xbcller\r\n"
                          "ORG:B\xc3\xa4" "ckerei \xe2\x82\xac\r\nEND:VCARD\r\n")
            << joerg << bakery;
        // FN and ORG name different charsets, so the charset has to be settled for each property
        // and not once for the card.
        QTest::newRow("2.1, CHARSET=ISO-8859-1")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=ISO-8859-1:J\xf6rg M\xfcller\r\n"
                          "ORG;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:B=E4ckerei =80\r\nEND:VCARD\r\n")
            << joerg << bakery;
        // The label says Latin-1, yet byte 80 must come out as the euro sign: text labelled so is
        // read as Windows-1252. The label is in quotes and behind the encoding, and neither may
        // matter.
        QTest::newRow("2.1, CHARSET=ISO-8859-1 holding Windows-1252")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=ISO-8859-1:J\xf6rg M\xfcller\r\n"
                          "ORG;ENCODING=QUOTED-PRINTABLE;CHARSET=\"latin1\":B=E4ckerei =80\r\nEND:VCARD\r\n")
            << joerg << bakery;
        QTest::newRow("3.0, no CHARSET, UTF-8")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:J\xc3\xb6rg M\xc3\xbcller\nORG:B\xc3\xa4" "ckerei \xe2\x82\xac;Sales\n"
                          "END:VCARD\n")
            << joerg << bakery;
        // The fallback to the code page isn't limited to version 2.1.
        QTest::newRow("3.0, no CHARSET, code page bytes")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:J\xf6rg M\xfcller\nORG:B\xe4" "ckerei \x80\nEND:VCARD\n")
            << joerg << bakery;
        QTest::newRow("3.0, CHARSET=UTF-8")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN;CHARSET=UTF-8:J\xc3\xb6rg M\xc3\xbcller\n"
                          "ORG;CHARSET=UTF-8:B\xc3\xa4" "ckerei \xe2\x82\xac\nEND:VCARD\n")
            << joerg << bakery;
        QTest::newRow("4.0, UTF-8")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:J\xc3\xb6rg M\xc3\xbcller\r\n"
                          "ORG:B\xc3\xa4" "ckerei \xe2\x82\xac\r\nEND:VCARD\r\n")
            << joerg << bakery;
        // The mark stands directly before BEGIN, so it has to be gone before the card's first line
        // is recognised. The literal is split here because "B" is a hex digit too.
        QTest::newRow("4.0, UTF-8 with a byte-order mark")
            << QByteArray("\xef\xbb\xbf" "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:J\xc3\xb6rg M\xc3\xbcller\r\n"
                          "ORG:B\xc3\xa4" "ckerei \xe2\x82\xac\r\nEND:VCARD\r\n")
            << joerg << bakery;
        // This local string hides the card() helper for the rest of the function.
        const QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:") + joerg + QStringLiteral("\r\nORG:")
                             + bakery + QStringLiteral("\r\nEND:VCARD\r\n");
        // The mark FF FE announces little-endian UTF-16, which is the order utf16() gives on a
        // little-endian machine.
        QByteArray utf16("\xff\xfe");
        // The length is given in bytes, two for each UTF-16 unit. Without it the append would stop
        // at the first zero byte, which is the second byte of "B".
        utf16.append(reinterpret_cast<const char *>(card.utf16()), card.size() * 2);
        QTest::newRow("3.0, UTF-16 with a byte-order mark") << utf16 << joerg << bakery;
    }

    void charsets()
    {
        QFETCH(QByteArray, vcf);
        QFETCH(QString, name);
        QFETCH(QString, company);
        const QVector<Card> cards = XAImportManager::parseVCards(vcf);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().name, name);
        QCOMPARE(cards.first().company, company);
    }

    void emptyAndBrokenInput()
    {
        // Input without a card is no error here: the result is simply empty.
        QVERIFY(XAImportManager::parseVCards(QByteArray()).isEmpty());
        QVERIFY(XAImportManager::parseVCards("not a card at all").isEmpty());
        // A card with nothing the context keeps makes none.
        QVERIFY(XAImportManager::parseVCards("BEGIN:VCARD\nVERSION:3.0\nNOTE:x\nEND:VCARD\n").isEmpty());
    }

    // Every card of every shared sample, as vobject's reader reads it
    // (SampleReadings): name, the preferred e-mail, phone, company and
    // address, else the first.
    void samples_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("cards");
        // One data row per file, named after it, so a failure tells which sample was read
        // differently. The table itself needs no sample on disk; the file is opened in samples().
        for (const SampleReadings::Cards &c : SampleReadings::cards())
            QTest::newRow(qPrintable(c.file)) << c.file << c.cards;
    }

    void samples()
    {
        QUENMARK_REQUIRE_SAMPLES();
        QFETCH(QString, file);
        QFETCH(QStringList, cards);
        QStringList read;
        for (const Card &c : XAImportManager::parseVCards(Samples::read(QStringLiteral("vcard/") + file)))
            read << show(c);
        // Compares all cards of the file in one go, so a missing, additional or misplaced card
        // fails as well as a wrong field.
        QCOMPARE(read, cards);
    }

    void everySampleIsInTheTable()
    {
        QUENMARK_REQUIRE_SAMPLES();
        // Guards the table behind samples(): a file added to the folder without its expected
        // reading would otherwise go untested. The lists are compared in order, so the table has
        // to follow the order of Samples::list.
        QStringList table;
        for (const SampleReadings::Cards &c : SampleReadings::cards())
            table << QStringLiteral("vcard/") + c.file;
        QCOMPARE(table, Samples::list(QStringLiteral("vcard"), {QStringLiteral("*.vcf")}));
    }

    // Wide and long drops of cards: the properties of a card and the cards
    // of a drop (its texts together) are counted before KContacts reads
    // them; a card past the first is left out and counted, a drop past the
    // second refused with the reason (nothing read). The names are the
    // cards' FN values as RFC 6350 unfolds them.
    void wideAndLongDrops_data()
    {
        QTest::addColumn<QList<QByteArray>>("texts");
        // Empty when the drop is to be read; otherwise a part of the reason it must give.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("leftOut");
        // Makes a card of exactly count properties: for 200 the loop runs from 2 to 199 and writes
        // 198 TEL lines, which VERSION and FN bring to 200. BEGIN and END aren't counted.
        const auto phones = [](const QByteArray &name, int count) {
            QByteArray out = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name + "\r\n";
            // FN and VERSION count too.
            for (int i = 2; i < count; ++i)
                out += "TEL:" + QByteArray::number(i) + "\r\n";
            return out + "END:VCARD\r\n";
        };
        const auto cards = [](int count) {
            QByteArray out;
            // About 40 bytes a card, to spare regrowing the array; cards with longer numbers just
            // let it grow.
            out.reserve(count * 40);
            for (int i = 0; i < count; ++i)
                out += "BEGIN:VCARD\nVERSION:3.0\nFN:C" + QByteArray::number(i) + "\nEND:VCARD\n";
            return out;
        };
        // The widest card still read; the next row has one property more.
        QTest::newRow("a card of 200 properties") << QList<QByteArray>{phones("Wide", 200)} << QString()
                                                  << QStringList{"Wide"} << 0;
        // A card that is too wide costs only itself: those before and after it are read, in order,
        // and the drop isn't refused.
        QTest::newRow("a card of 201 properties between two others")
            << QList<QByteArray>{phones("Before", 3) + phones("Wider", 201) + phones("After", 3)} << QString()
            << QStringList{"Before", "After"} << 1;
        // Nothing is read, but this isn't a refusal: the count of 1 is what tells it from a drop
        // without cards.
        QTest::newRow("a card of 40,000 properties") << QList<QByteArray>{phones("Widest", 40000)} << QString()
                                                     << QStringList() << 1;
        // "Out" and " er" join into "Outer", as unfolding takes the line break and the blank. The
        // text before BEGIN and after END neither becomes a card nor counts as one left out.
        QTest::newRow("folded lines, text around the card")
            << QList<QByteArray>{"a line before\nBEGIN:VCARD\nVERSION:3.0\nFN:Out\n er\nEND:VCARD\nand after\n"}
            << QString() << QStringList{"Outer"} << 0;
        // Only this part is looked for, so the reason may say more around it.
        const QString tooMany = QStringLiteral("more than 10000 contact cards");
        // One card above the limit. The whole drop is refused, not cut down to the first 10,000.
        QTest::newRow("10,001 cards") << QList<QByteArray>{cards(10001)} << tooMany << QStringList() << 0;
        // The files of one drop add up.
        QTest::newRow("one card, then a file of 10,000")
            << QList<QByteArray>{cards(1), cards(10000)} << tooMany << QStringList() << 0;
    }

    void wideAndLongDrops()
    {
        QFETCH(QList<QByteArray>, texts);
        QFETCH(QString, refusal);
        QFETCH(QStringList, names);
        QFETCH(int, leftOut);
        const XAImportManager::ContactCardDrop drop = XAImportManager::parseContactCardDrop(texts.toVector());
        // Nothing here can cancel, so a cancelled drop would be an error. This and the reader's
        // error are checked first, since either could explain missing cards.
        QVERIFY(!drop.cancelled);
        QVERIFY2(drop.readerError.isEmpty(), qPrintable(drop.readerError));
        // For a refused drop the reason and the absence of cards are all that is checked; names
        // and leftOut play no part.
        if (!refusal.isEmpty()) {
            QVERIFY2(drop.refusal.contains(refusal), qPrintable(drop.refusal));
            QVERIFY(drop.cards.isEmpty());
            return;
        }
        QVERIFY2(drop.refusal.isEmpty(), qPrintable(drop.refusal));
        QStringList read;
        for (const Card &c : drop.cards)
            read << c.name;
        QCOMPARE(read, names);
        // Cards left out must be reported, so that the caller can tell the user that some are
        // missing.
        QCOMPARE(drop.leftOut, leftOut);
    }

    // A drop read on a worker stops at its Cancel: none of its cards.
    void cancelledDropReadsNoCard()
    {
        QByteArray text;
        // 1,000 cards stay well below the limit of 10,000, so the Cancel alone can keep them from
        // being read.
        for (int i = 0; i < 1000; ++i)
            text += "BEGIN:VCARD\nVERSION:3.0\nFN:C" + QByteArray::number(i) + "\nEND:VCARD\n";
        XAImportManager reader;
        int steps = 0;
        // Cancels at a report of nothing done out of a known total, so before any card is
        // finished. Passing this as the context makes the lambda run in the test's own thread, so
        // it can count steps without a lock.
        connect(&reader, &XAImportManager::importProgress, this, [&](int done, int total) {
            ++steps;
            if (done == 0 && total > 0)
                reader.cancelImport();
        });
        XAImportManager::ContactCardDrop drop = reader.readContactCardDrop(text, {});
        QVERIFY(drop.cancelled);
        // Cancelling gives all or nothing: a drop read in part must not reach the caller.
        QVERIFY(drop.cards.isEmpty());
        QVERIFY(steps >= 1);
        // Without this the lambda would cancel the second read as well.
        disconnect(&reader, &XAImportManager::importProgress, this, nullptr);
        // The same reader again: an earlier Cancel must not carry over into the next read, which
        // gives all 1,000 cards.
        drop = reader.readContactCardDrop(text, {});
        QVERIFY(!drop.cancelled);
        QCOMPARE(drop.cards.size(), 1000);
    }

    // A drop writes one context a card under the parent, with its change-log
    // and dispatch rows, in one transaction.
    void dropWritesContextsUnderTheParent()
    {
        XAImportManager importer;
        // Counted before the drop so that the checks below look at the increase alone and don't
        // depend on what a new database already holds.
        const int log = count(QStringLiteral("select count(*) from aisynclog"));
        const int dispatch = count(QStringLiteral("select count(*) from aisyncdispatch"));
        // The first card fills every field and has an apostrophe in its name, which has to reach
        // the table unchanged; the second has only a name, so its other columns must read as
        // empty.
        QVERIFY(importer.addVCFDropAtContextUID(
            QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:Ann O'Neil\nEMAIL:ann@x.org\nTEL:1\nORG:Acme\n"
                           "ADR:;;1 Main St;Springfield;;12345;USA\nEND:VCARD\n"
                           "BEGIN:VCARD\nVERSION:3.0\nFN:Bob\nEND:VCARD\n"),
            QStringLiteral("PARENT-1")));
        // Reads the rows back by plain SQL, independent of the code that wrote them. Ordering by
        // id gives the order of writing, which has to be that of the cards.
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("MASTER")));
        QVERIFY(q.exec(QStringLiteral("select uid, super_uid, subject, adr_acronym, adr_email, adr_phone, adr_company, "
                                      "location_street, location_city, location_zip, location_country, adr_street, "
                                      "adr_city, adr_zip, adr_country from aicontexts "
                                      "where super_uid='PARENT-1' order by id")));
        QStringList rows;
        QStringList uids;
        while (q.next()) {
            uids << q.value(0).toString();
            QStringList values;
            // Starts at 1 because the uid in column 0 can't be known beforehand; it is kept aside
            // in uids. The other 14 columns are joined for the comparison.
            for (int i = 1; i < 15; ++i)
                values << q.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
        // The address in the location columns and in the address columns
        // the context's settings show.
        QCOMPARE(rows, (QStringList{"PARENT-1|Ann O'Neil|Ann O'Neil|ann@x.org|1|Acme|1 Main St|Springfield|12345|USA|"
                                    "1 Main St|Springfield|12345|USA",
                                    "PARENT-1|Bob|Bob|||||||||||"}));
        // Both uids exist at this point, since the comparison above would have left the test with
        // fewer than two rows.
        QVERIFY(!uids.at(0).isEmpty() && uids.at(0) != uids.at(1));
        // Two cards, so two rows more in the log and, further down, two more in the dispatch
        // table. The uid checks show that they belong to the new contexts: the first is looked up
        // in the log, the second in the dispatch table.
        QCOMPARE(count(QStringLiteral("select count(*) from aisynclog")) - log, 2);
        QCOMPARE(count(QStringLiteral("select count(*) from aisynclog where tablename='aicontexts' and "
                                      "changetype='INSERT' and uid=?"), {uids.at(0)}), 1);
        QCOMPARE(count(QStringLiteral("select count(*) from aisyncdispatch")) - dispatch, 2);
        QCOMPARE(count(QStringLiteral("select count(*) from aisyncdispatch where tablename='aicontexts' and uid=?"),
                       {uids.at(1)}), 1);

        // The top level: no parent. Nothing to store: false, nothing written.
        QVERIFY(importer.addVCFDropAtContextUID(QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:Top\nEND:VCARD\n"),
                                                QString()));
        // A context at the top level may have a null or an empty parent; both count.
        QCOMPARE(count(QStringLiteral("select count(*) from aicontexts where subject='Top' and "
                                      "(super_uid is null or super_uid='')")), 1);
        // Taken after the drops that succeed, so that it shows whether the refused one adds a row.
        const int contexts = TestDatabase::rowCount(QStringLiteral("aicontexts"));
        QVERIFY(!importer.addVCFDropAtContextUID(QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nNOTE:n\nEND:VCARD\n"),
                                                 QStringLiteral("PARENT-1")));
        QCOMPARE(TestDatabase::rowCount(QStringLiteral("aicontexts")), contexts);
    }
    // Every context of a drop has a name: a card without one (the phone's
    // bare addresses and numbers) is named by its company, e-mail or phone.
    void cardsWithoutANameAreNamedByWhatTheyHold()
    {
        QUENMARK_REQUIRE_SAMPLES();
        const QVector<Card> cards = XAImportManager::parseVCards(Samples::read(QStringLiteral("vcard/ezvcard_John_Doe_ANDROID.vcf")));
        QVector<Card> made = cards;
        made << card("", "", "555-1", "") << card("", "c@x.org", "555-2", "Acme");
        const QStringList uids = XAImportManager::addContactCardsAtContextUID(made, QStringLiteral("PARENT-2"));
        // One uid for each card, so none was skipped for lack of a name.
        QCOMPARE(uids.size(), made.size());
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("MASTER")));
        QVERIFY(q.exec(QStringLiteral("select subject, adr_acronym, adr_email, adr_phone from aicontexts "
                                      "where super_uid='PARENT-2' order by id")));
        // Walks the cards and the rows in step, which works because the rows come in the order of
        // writing.
        for (const Card &c : made) {
            QVERIFY(q.next());
            // The first of name, company, e-mail and phone that isn't empty.
            const QString expected = !c.name.isEmpty() ? c.name : !c.company.isEmpty() ? c.company
                : !c.email.isEmpty() ? c.email : c.phone;
            // Makes sure that each card, the sample's included, has something to be named by;
            // otherwise two empty texts would compare equal and prove nothing.
            QVERIFY(!expected.isEmpty());
            QCOMPARE(q.value(0).toString(), expected);
            QCOMPARE(q.value(1).toString(), expected);
            // A value that served as the name is still stored in its own column as well.
            QCOMPARE(q.value(2).toString(), c.email);
            QCOMPARE(q.value(3).toString(), c.phone);
        }
        // No row may be left over, so there is exactly one context for each card.
        QVERIFY(!q.next());
    }
};

QUENMARK_TEST_MAIN(TestContactCards)
#include "tst_contactcards.moc"
