// Inputs that once broke a reader (kept from fuzzing, tools/fuzz.sh) and
// hostile shapes of each format, replayed through the pure readers: each
// must come back. tests/exchange/fuzz-regressions/<format>/ holds them, and
// the fuzzers' seeds of the same formats (bench/fuzz/corpus/<format>/) are
// replayed too; a reader of a new format adds one row to the table of readers.
#include "TestEnvironment.h"

#include "exchange/XADropParser.h"
#include "exchange/XAGoogleTasksImportManager.h"
#include "exchange/XAImportHelper.h"
#include "exchange/XAImportManager.h"
#include "platform/XACalendarStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>

#include <functional>

namespace {
using Reader = std::function<void(const QByteArray &)>;

QMap<QString, Reader> readers()
{
    return {
        {QStringLiteral("mail"), [](const QByteArray &b) { (void)XAImportHelper::parseMail(b); }},
        {QStringLiteral("vcard"), [](const QByteArray &b) { (void)XAImportManager::parseVCards(b); }},
        {QStringLiteral("csv"),
         [](const QByteArray &b) {
             (void)XAImportManager::parseCSV(b);
             (void)XAImportManager::parseOmniFocusCSV(b);
         }},
        {QStringLiteral("mindmap"),
         [](const QByteArray &b) {
             (void)XAImportManager::parseMindMap(b);
             (void)XAImportManager::parseMindManagerDocument(b);
             (void)XAImportManager::parseMindManagerMap(b);
         }},
        {QStringLiteral("googletasks"),
         [](const QByteArray &b) { (void)XAGoogleTasksImportManager::parseTasks(b, QStringLiteral("Tasks")); }},
        // As bench/fuzz/fuzz_calendar.cpp: parsed, named, expanded over a
        // day, a month and a year, each window within its cap.
        {QStringLiteral("calendar"),
         [](const QByteArray &b) {
             const XACalendarStore::ParsedFile parsed = XACalendarStore::parseText(b);
             if (!parsed.ok)
                 return;
             const XACalendarStore::Calendar calendar =
                 XACalendarStore::calendarOf(QStringLiteral("/calendars/fuzz.ics"), parsed.properties);
             QVERIFY(!calendar.identifier.isEmpty() && calendar.color.isValid());
             const QDateTime from(QDate(2026, 1, 1), QTime(0, 0));
             for (const QDateTime &till : {from.addDays(1), from.addMonths(1), from.addYears(1)})
                 QVERIFY(XACalendarStore::occurrences(parsed.series, calendar.identifier, from, till).size()
                         <= XACalendarStore::maxOccurrencesPerWindow);
         }},
        // As bench/fuzz/fuzz_drop.cpp hands the bytes over.
        {QStringLiteral("drop"),
         [](const QByteArray &b) {
             const QString text = QString::fromUtf8(b);
             (void)XADropParser::decodePromisedFileURLs(b);
             (void)XADropParser::decodePromisedFileURLs(b.toBase64());
             (void)XADropParser::splitLines(text);
             (void)XADropParser::parseAddLink(QUrl(text, QUrl::TolerantMode));
             (void)XADropParser::parseAddLink(QUrl::fromEncoded(b, QUrl::TolerantMode));
             const QList<QByteArray> parts = b.split('\x1e');
             QMimeData mime;
             mime.setData(QStringLiteral("xa-uidcount"), parts.first());
             for (int i = 1; i < parts.size() && i <= 64; ++i)
                 mime.setData(QStringLiteral("xa-uid-%1").arg(i - 1), parts.at(i));
             (void)XADropParser::draggedUIDList(&mime);
         }},
    };
}

QString regressionsFolder()
{
    return QStringLiteral(QUENMARK_SOURCE_DIR "/tests/exchange/fuzz-regressions");
}
} // namespace

class TestFuzzRegressions : public QObject
{
    Q_OBJECT
private slots:
    void replay_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("file");
        const QDir root(regressionsFolder());
        for (const QString &format : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir dir(root.filePath(format));
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(format + QLatin1Char('/') + name)) << format << dir.filePath(name);
        }
        // The fuzzers' own seeds of these readers (the hostile shapes the
        // limits are for among them) come back too.
        const QDir seeds(QStringLiteral(QUENMARK_SOURCE_DIR "/bench/fuzz/corpus"));
        const QStringList formats = readers().keys();
        for (const QString &format : formats) {
            const QDir dir(seeds.filePath(format));
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(QStringLiteral("seed ") + format + QLatin1Char('/') + name))
                    << format << dir.filePath(name);
        }
    }

    void replay()
    {
        QFETCH(QString, format);
        QFETCH(QString, file);
        const Reader reader = readers().value(format);
        QVERIFY2(reader, qPrintable(QStringLiteral("no reader for the folder ") + format));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        reader(f.readAll());
    }

    // Every format folder has a reader, and every reader has inputs.
    void everyFormatIsCovered()
    {
        const QStringList folders = QDir(regressionsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &format : readers().keys())
            QVERIFY2(folders.contains(format), qPrintable(format));
    }
};

QUENMARK_TEST_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
