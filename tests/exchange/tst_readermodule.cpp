// The readers module (quenmark_readers.so) as the program meets it: this
// test program links the floors but not the adapters, so every reader here
// goes through the real dlopen of the module from the build folder. Until a
// reader is asked for, neither the module nor its KF5 libraries are mapped.
// When the module cannot be opened, every user of a reader says so in its
// own error path ("The ... reader could not be loaded: <why>"), reads
// nothing, and nothing crashes.
#include "TestEnvironment.h"

#include "core/XAReaderModule.h"
#include "exchange/EmailMessage.h"
#include "exchange/JByteInputStream.h"
#include "exchange/XAImportHelper.h"
#include "exchange/XAImportManager.h"
#include "platform/XACalendarReader.h"
#include "platform/XACalendarStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {
QByteArray mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

const QByteArray kMail = "From: Ann <ann@example.org>\r\nSubject: Plan\r\n"
                         "Content-Type: text/plain; charset=utf-8\r\n\r\nThe body\r\n";
const QByteArray kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nEMAIL:ann@example.org\r\nEND:VCARD\r\n";
const QByteArray kCalendar = "BEGIN:VCALENDAR\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:e1\r\n"
                             "DTSTAMP:20260101T000000Z\r\nDTSTART:20260105T090000Z\r\nDTEND:20260105T100000Z\r\n"
                             "SUMMARY:Meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
} // namespace

class TestReaderModule : public QObject
{
    Q_OBJECT
private slots:
    // First, while nothing has asked for a reader yet.
    void notMappedBeforeFirstUse()
    {
        QVERIFY(!XAReaderModule::isLoaded());
        const QByteArray maps = mappedFiles();
        QVERIFY2(!maps.contains("quenmark_readers"), maps.constData());
        QVERIFY2(!maps.contains("libKF5"), maps.constData());
        QVERIFY2(!maps.contains("libical"), maps.constData());
    }

    // A first use on a worker thread (the calendar store's reader, an
    // import): the module's libraries start on the application's thread,
    // where KI18n puts its translators on the application object; made from
    // the worker they crashed the program (a double free).
    void firstUseOnAWorkerOpensOnTheApplicationThread()
    {
        static QStringList crossThread;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
                if (message.contains(QLatin1String("different thread")))
                    crossThread << message;
            });
        std::atomic_bool done{false};
        void *adapter = nullptr;
        QString error;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            adapter = XAReaderModule::reader(XACalendarReader::readerName, &error);
            done = true;
        }));
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
        worker->wait();
        qInstallMessageHandler(previous);
        QVERIFY2(adapter, qPrintable(error));
        QVERIFY(XAReaderModule::openedOnApplicationThread());
        QVERIFY2(crossThread.isEmpty(), qPrintable(crossThread.join(QLatin1Char('\n'))));
    }

    void readersGoThroughTheModule()
    {
        const XAImportHelper::Mail mail = XAImportHelper::parseMail(kMail);
        QVERIFY2(mail.error.isEmpty(), qPrintable(mail.error));
        QCOMPARE(mail.subject, QStringLiteral("Plan"));
        QCOMPARE(mail.text, QStringLiteral("The body"));
        QVERIFY(XAReaderModule::isLoaded());
        QVERIFY(mappedFiles().contains("quenmark_readers.so"));

        QString error;
        const QVector<XAImportManager::ContactCard> cards = XAImportManager::parseVCards(kCard, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().name, QStringLiteral("Ann Lee"));

        const XACalendarStore::ParsedFile parsed = XACalendarStore::parseText(kCalendar);
        QVERIFY(parsed.ok);
        QCOMPARE(parsed.series.size(), 1);
        QList<XACalendarStore::Event> events;
        XACalendarStore::appendOccurrences(parsed.series.first(), QStringLiteral("c"),
                                           QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
                                           QDateTime(QDate(2026, 2, 1), QTime(0, 0), Qt::UTC), events);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().title, QStringLiteral("Meeting"));

        // Not a zip: the archive reader answers, the map is refused as such.
        const XAImportManager::Parsed map = XAImportManager::parseMindManagerMap("no zip");
        QCOMPARE(map.error, XAImportManager::tr("The file is not a MindManager map."));
    }

    // A module that is missing, or a file that is no library.
    void missingModuleIsReported_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << false;
        QTest::newRow("not a library") << true;
    }
    void missingModuleIsReported()
    {
        QFETCH(bool, exists);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("quenmark_readers.so"));
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not an ELF file");
        }
        XAReaderModule::setModulePathForTests(path);
        struct Restore {
            ~Restore() { XAReaderModule::setModulePathForTests(QString()); }
        } restore;

        const auto mentions = [&path](const QString &error, const char *reader) {
            return error.startsWith(QString::fromLatin1(reader)) && error.contains(path);
        };

        // Mails: the message reads as failed and says why.
        {
            JByteInputStream stream(kMail);
            EmailMessage message;
            QVERIFY(!message.open(&stream));
            QVERIFY2(mentions(message.readerError(), "The mail reader could not be loaded: "),
                     qPrintable(message.readerError()));
            QVERIFY(message.getSubject().isEmpty());
            const XAImportHelper::Mail mail = XAImportHelper::parseMail(kMail);
            QVERIFY2(mentions(mail.error, "The mail reader could not be loaded: "), qPrintable(mail.error));
        }
        // A dropped mail file still becomes a task, and its note says why it is empty.
        {
            QTemporaryDir files;
            const QString eml = files.filePath(QStringLiteral("plan.eml"));
            QFile file(eml);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kMail);
            file.close();
            XAImportHelper helper(QStringLiteral("file://") + eml, nullptr);
            QCOMPARE(helper.getSubject(), QStringLiteral("MAIL: plan.eml"));
            QVERIFY2(mentions(helper.getBody(), "The mail reader could not be loaded: "), qPrintable(helper.getBody()));
        }
        // Contact cards: none, and the error.
        {
            QString error;
            QVERIFY(XAImportManager::parseVCards(kCard, &error).isEmpty());
            QVERIFY2(mentions(error, "The contact card reader could not be loaded: "), qPrintable(error));
        }
        // MindManager maps: refused with the reason.
        {
            const XAImportManager::Parsed map = XAImportManager::parseMindManagerMap("PK\x03\x04");
            QVERIFY(!map.ok && map.records.isEmpty());
            QVERIFY2(mentions(map.error, "The archive reader could not be loaded: "), qPrintable(map.error));
        }
        // Calendars: the file is not read, the store ends its reading empty.
        {
            const XACalendarStore::ParsedFile parsed = XACalendarStore::parseText(kCalendar);
            QVERIFY(!parsed.ok);
            QVERIFY2(mentions(parsed.readerError, "The calendar reader could not be loaded: "),
                     qPrintable(parsed.readerError));
            QTemporaryDir folder;
            QFile ics(folder.filePath(QStringLiteral("work.ics")));
            QVERIFY(ics.open(QIODevice::WriteOnly));
            ics.write(kCalendar);
            ics.close();
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("calendar file skipped. The calendar reader could not be loaded")));
            XACalendarStore store(folder.path());
            QSignalSpy loaded(&store, &XACalendarStore::loadFinished);
            QVERIFY(loaded.wait(60000));
            QVERIFY(store.calendars().isEmpty());
            // ... and keeps why, for the preferences to show.
            QVERIFY2(mentions(store.readerError(), "The calendar reader could not be loaded: "),
                     qPrintable(store.readerError()));
        }
    }

    // After the failure the real module opens again.
    void opensAgainAfterAFailure()
    {
        QVERIFY(XAImportHelper::parseMail(kMail).error.isEmpty());
        QVERIFY(XACalendarStore::parseText(kCalendar).ok);
        QTemporaryDir folder;
        QFile ics(folder.filePath(QStringLiteral("work.ics")));
        QVERIFY(ics.open(QIODevice::WriteOnly));
        ics.write(kCalendar);
        ics.close();
        XACalendarStore store(folder.path());
        QSignalSpy loaded(&store, &XACalendarStore::loadFinished);
        QVERIFY(loaded.wait(60000));
        QCOMPARE(store.calendars().size(), 1);
        QVERIFY(store.readerError().isEmpty());
    }
};

QUENMARK_TEST_MAIN(TestReaderModule)
#include "tst_readermodule.moc"
