// The German and French translations are in the resources, load under the
// names the start-up sequence uses, translate the program's texts, and leave
// no text of the .ts files untranslated. The menus the running program
// builds show, in each language, the translation the .ts file holds for
// every entry, and keep their keys.
#include "TestEnvironment.h"

#include "controllers/mainwindow/MainMenuModel.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include <QAction>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QMenu>
#include <QTranslator>

namespace {

// One text the menus show: where it is, its text, and the action's keys.
struct Shown
{
    QString where;
    QString text;
    QString keys;
    // A toolbar text the action makes from its menu text (not one of its own).
    bool derived = false;
};

void collectEntries(MainMenuModel *model, const QVariantList &entries, const QString &path, QList<Shown> &out)
{
    for (const QVariant &v : entries) {
        const QVariantMap e = v.toMap();
        const QString kind = e.value("kind").toString();
        if (kind == "menu") {
            const QString title = e.value("title").toString();
            out << Shown{path + " > menu", title, QString()};
            // The menu as it opens: the slots behind aboutToShow set its texts.
            model->aboutToShow(e.value("menu").value<QObject *>());
            collectEntries(model, model->entriesForMenu(e.value("menu").value<QObject *>()), path + " > " + title, out);
        } else if (kind == "action") {
            auto *action = qobject_cast<QAction *>(e.value("action").value<QObject *>());
            out << Shown{path, action->text(), MainMenuModel::keyTextForAction(action)};
        }
    }
}

// Every text of the running menus in menu order: the menu bar with its
// submenus as they open, the toolbar's detached share menu, then each
// command's text, key, status tip and toolbar text (the commands in no
// menu too).
QList<Shown> shownMenuTexts()
{
    MainWindowQMLIntegrated controller;
    controller.createMenuActions();
    controller.createMenus();
    controller.createMenuConnections();
    MainMenuModel *model = controller.mainMenuModel();
    QList<Shown> out;
    collectEntries(model, model->menus(), QString(), out);
    QMenu *share = controller.detachedMenu(MainWindowQMLIntegrated::ToolbarShareMenu);
    out << Shown{"toolbar > menu", share->title(), QString()};
    collectEntries(model, model->entriesForMenu(share), "toolbar", out);
    for (int c = 0; c < MainWindowQMLIntegrated::CmdCount; ++c) {
        QAction *action = controller.menuAction(MainWindowQMLIntegrated::MenuCommand(c));
        // Its text too: the commands in no menu show it in the library's context menus.
        out << Shown{"command " + QString::number(c), action->text(), QString()};
        out << Shown{"command " + QString::number(c) + " key", action->shortcut().toString(QKeySequence::PortableText),
                     QString()};
        if (!action->statusTip().isEmpty())
            out << Shown{"command " + QString::number(c) + " status tip", action->statusTip(), QString()};
        // Without a toolbar text of its own, the action shows its menu text
        // there (stripped as QAction strips it).
        QString stripped = action->text();
        stripped.remove(QStringLiteral("...")).remove(QLatin1Char('&'));
        out << Shown{"command " + QString::number(c) + " toolbar text", action->iconText(), QString(),
                     action->iconText() == stripped.trimmed()};
    }
    return out;
}

// source -> translation of one context of a .ts file.
QHash<QString, QString> tsContext(const QString &file, const QString &context)
{
    QHash<QString, QString> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QDomDocument doc;
    if (!doc.setContent(&f))
        return out;
    const QDomNodeList contexts = doc.elementsByTagName("context");
    for (int i = 0; i < contexts.size(); ++i) {
        const QDomElement c = contexts.at(i).toElement();
        if (c.firstChildElement("name").text() != context)
            continue;
        for (QDomElement m = c.firstChildElement("message"); !m.isNull(); m = m.nextSiblingElement("message"))
            out.insert(m.firstChildElement("source").text(), m.firstChildElement("translation").text());
    }
    return out;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void loadsAndTranslates_data();
    void loadsAndTranslates();
    void everyTextTranslated_data();
    void everyTextTranslated();
    void menusShowTheTranslations_data();
    void menusShowTheTranslations();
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

void TestTranslations::menusShowTheTranslations_data()
{
    QTest::addColumn<QString>("language");
    // The texts that are the same word in the language as in English.
    QTest::addColumn<QStringList>("sameWords");
    QTest::newRow("de") << "de" << QStringList{"Information", "Plomvander CLOUD4"};
    QTest::newRow("fr") << "fr" << QStringList{"Action", "Information", "&Actions", "&Urgent/Important", "Plomvander CLOUD4"};
}

void TestTranslations::menusShowTheTranslations()
{
    QFETCH(QString, language);
    QFETCH(QStringList, sameWords);
    const QList<Shown> english = shownMenuTexts();
    QTranslator translator;
    QVERIFY(translator.load("plomvander_" + language, ":/i18n/i18n/"));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QList<Shown> shown = shownMenuTexts();
    QCoreApplication::removeTranslator(&translator);
    const QHash<QString, QString> ts =
        tsContext(QStringLiteral(QUENMARK_SOURCE_DIR "/i18n/plomvander_") + language + ".ts", "MainWindowQMLIntegrated");

    QCOMPARE(shown.size(), english.size());
    QVERIFY(english.size() > 300);
    QStringList faults;
    for (int i = 0; i < english.size(); ++i) {
        const Shown &en = english.at(i);
        const Shown &here = shown.at(i);
        const QString where = en.where + " \"" + en.text + "\": ";
        if (en.where.endsWith(" key")) {
            // Keys stay the same in every language (a translated "Ctrl" would break them).
            if (here.text != en.text)
                faults << where + "key becomes " + here.text;
            continue;
        }
        if (here.keys != en.keys)
            faults << where + "key text " + en.keys + " becomes " + here.keys;
        if (en.text.isEmpty() || en.derived)
            continue;
        if (!ts.contains(en.text)) {
            faults << where + "not in the .ts file";
            continue;
        }
        if (here.text != ts.value(en.text))
            faults << where + "shows \"" + here.text + "\", the .ts file says \"" + ts.value(en.text) + "\"";
        if (here.text == en.text && !sameWords.contains(en.text))
            faults << where + "shown in English";
        if (en.text.contains('&') && !here.text.contains('&'))
            faults << where + "\"" + here.text + "\" has no mnemonic";
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

QUENMARK_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
