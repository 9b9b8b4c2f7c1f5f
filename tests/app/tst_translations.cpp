// The German and French translations are in the resources, load under the
// names the start-up sequence uses, translate the program's texts, and leave
// no text of the .ts files untranslated.
#include "TestEnvironment.h"

#include <QDomDocument>
#include <QFile>
#include <QTranslator>

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void loadsAndTranslates_data();
    void loadsAndTranslates();
    void everyTextTranslated_data();
    void everyTextTranslated();
};

void TestTranslations::loadsAndTranslates_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("de dialog") << "de" << "DBHandler" << "Database Not Accessible" << "Datenbank nicht zugänglich";
    QTest::newRow("fr dialog") << "fr" << "DBHandler" << "Database Not Accessible" << "Base de données inaccessible";
    QTest::newRow("de splash") << "de" << "QObject" << "Loading Preferences..." << "Einstellungen werden geladen …";
    QTest::newRow("fr repeat") << "fr" << "XAHelper" << "Every day" << "Tous les jours";
    QTest::newRow("de date order") << "de" << "LocaleHelper" << "mdy" << "dmy";
}

void TestTranslations::loadsAndTranslates()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QTranslator translator;
    QVERIFY(translator.load("plomvander_" + language, ":/i18n/i18n/"));
    QCOMPARE(translator.translate(context.toLatin1().constData(), source.toUtf8().constData()), expected);
}

void TestTranslations::everyTextTranslated_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("de") << QStringLiteral(QUENMARK_SOURCE_DIR "/i18n/plomvander_de.ts");
    QTest::newRow("fr") << QStringLiteral(QUENMARK_SOURCE_DIR "/i18n/plomvander_fr.ts");
}

void TestTranslations::everyTextTranslated()
{
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&f));
    const QDomNodeList messages = doc.elementsByTagName("message");
    QVERIFY(messages.size() > 400);
    QStringList untranslated;
    for (int i = 0; i < messages.size(); ++i) {
        const QDomElement message = messages.at(i).toElement();
        const QDomElement translation = message.firstChildElement("translation");
        if (translation.attribute("type") == "unfinished" || translation.text().isEmpty())
            untranslated << message.firstChildElement("source").text();
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(" | ")));
}

QUENMARK_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
