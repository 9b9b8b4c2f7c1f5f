// The calendar objects the preferences handler hands to QML in lists: they
// stay alive while a list shows them (whatever the garbage collector does)
// and are freed when a new list replaces them or their item goes. Without
// the calendar reader the list's note says why no calendar is listed, and
// for a file left out, which and why.
#include "TestEnvironment.h"

#include "core/XAReaderModule.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "platform/XACalendarStore.h"
#include "preferences/PreferencesHandler.h"

#include <QFile>
#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
QByteArray calendarFile(const QByteArray &name)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//tests//EN\r\nX-WR-CALNAME:" + name
        + "\r\nX-WR-RELCALID:" + name + "-id\r\nBEGIN:VEVENT\r\nUID:" + name
        + "@example\r\nDTSTAMP:20240301T080000Z\r\nDTSTART:20240304T080000Z\r\nDTEND:20240304T081500Z\r\n"
          "SUMMARY:Meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

using Tracked = QList<QPointer<QObject>>;

Tracked track(QVariant list)
{
    Tracked tracked;
    if (list.userType() == qMetaTypeId<QList<QObject *>>()) {
        for (QObject *o : list.value<QList<QObject *>>())
            tracked << o;
        return tracked;
    }
    if (list.userType() == qMetaTypeId<QJSValue>())
        list = list.value<QJSValue>().toVariant();
    for (const QVariant &v : list.toList())
        tracked << v.value<QObject *>();
    return tracked;
}

int alive(const Tracked &tracked)
{
    int n = 0;
    for (const auto &p : tracked)
        n += p ? 1 : 0;
    return n;
}

void freeDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
} // namespace

class TestCalendarListOwnership : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<XACalendarStore> _store;

    // The page's filter row on engine, with the filter setting given (0 all
    // calendars, 1 manual selection).
    static bool makeFilterRow(QQmlEngine &engine, PreferencesHandler &handler, int filter, std::unique_ptr<QObject> &row)
    {
        QSettings().setValue("calsidebarFilterEnabledSelection", filter);
        engine.rootContext()->setContextProperty("QtPreferencesHandler", &handler);
        engine.rootContext()->setContextProperty("qtPixelScaleFactor", 1.0);
        QQmlComponent component(&engine,
                                QUrl("qrc:/QMLUI/Map/Settings/SettingsOptionIntegratonCalPreviewSelection.qml"));
        row.reset(component.create());
        if (!row)
            qWarning("%s", qPrintable(component.errorString()));
        return bool(row);
    }

private slots:
    void initTestCase()
    {
        qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
        XASymbol::registerQmlTypes();
    }

    void init()
    {
        TestEnvironment::clearSettings();
        _dir = std::make_unique<QTemporaryDir>();
        for (const QByteArray name : {QByteArray("work"), QByteArray("home")}) {
            QFile f(_dir->filePath(QString::fromLatin1(name) + ".ics"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(calendarFile(name));
        }
        _store = std::make_unique<XACalendarStore>(_dir->path());
        // The store reads its files on a worker.
        if (_store->isLoading()) {
            QSignalSpy loaded(_store.get(), &XACalendarStore::loadFinished);
            QVERIFY(loaded.wait(60000));
        }
        QCOMPARE(_store->calendars().size(), 2);
    }

    void cleanup()
    {
        _store.reset();
        _dir.reset();
    }

    // The note under the list: none while the files are read; without the
    // calendar reader, why no calendar is listed (not "no calendars found");
    // for a file left out as it was read, that file's sentences alone.
    void noteSaysWhyNoCalendarIsListed_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("note");
        QTest::newRow("read, all") << QString() << 0 << 2 << QString();
        QTest::newRow("read, manual") << QString() << 1 << 2 << QString();
        QTest::newRow("reader missing, all")
            << "reader" << 0 << 0 << QStringLiteral("The calendar files could not be read. The calendar reader could not be loaded: ");
        QTest::newRow("reader missing, manual")
            << "reader" << 1 << 0 << QStringLiteral("The calendar files could not be read. The calendar reader could not be loaded: ");
        const QString leftOut = QStringLiteral("The calendar file \"seconds.ics\" was left out: its repeating events are "
                                               "too many to list. A file left out is read again when it changes.");
        QTest::newRow("file left out, all") << "runaway" << 0 << 3 << leftOut;
        QTest::newRow("file left out, manual") << "runaway" << 1 << 3 << leftOut;
    }
    void noteSaysWhyNoCalendarIsListed()
    {
        QFETCH(QString, cause);
        QFETCH(int, filter);
        QFETCH(int, listed);
        QFETCH(QString, note);
        QTemporaryDir moduleDir;
        const int timeLimit = XACalendarStore::windowTimeLimit();
        struct Restore {
            int timeLimit;
            ~Restore()
            {
                XAReaderModule::setModulePathForTests(QString());
                XACalendarStore::setWindowTimeLimit(timeLimit);
            }
        } restore{timeLimit};
        if (cause == "reader") {
            XAReaderModule::setModulePathForTests(moduleDir.filePath(QStringLiteral("quenmark_readers.so")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("calendar reader could not be loaded")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("calendar reader could not be loaded")));
        } else if (cause == "runaway") {
            // Series every second from 2024 on: 110,000 occurrences a day,
            // past the bound in each day tried (only the count cuts).
            QByteArray ticks = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//tests//EN\r\n";
            for (int n = 0; n < 11; ++n)
                ticks += "BEGIN:VEVENT\r\nUID:tick" + QByteArray::number(n)
                    + "@x\r\nDTSTART:20240301T000000Z\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:Tick\r\nEND:VEVENT\r\n";
            QFile f(_dir->filePath(QStringLiteral("seconds.ics")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ticks + "END:VCALENDAR\r\n");
            f.close();
            XACalendarStore::setWindowTimeLimit(TestWait::limitMs);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("calendar file left out until it changes")));
        }
        if (!cause.isEmpty()) {
            _store->reload();
            QSignalSpy loaded(_store.get(), &XACalendarStore::loadFinished);
            QVERIFY(loaded.wait(60000));
        }
        PreferencesHandler handler;
        handler.setEventStore(_store.get());
        QQmlEngine engine;
        std::unique_ptr<QObject> row;
        QVERIFY(makeFilterRow(engine, handler, filter, row));
        auto *label = row->findChild<QQuickItem *>(QStringLiteral("calendarListNote"));
        QVERIFY(label);
        QCOMPARE(row->property("calFilterModelItems").toInt(), listed);
        QCOMPARE(label->isVisible(), !note.isEmpty());
        const QString text = label->property("text").toString();
        if (cause == "runaway")
            QCOMPARE(text, note);
        else if (!note.isEmpty())
            QVERIFY2(text.startsWith(note), qPrintable(text));
    }

    // The filter row keeps its list in a property, as the page does.
    void listedObjectsLiveAsLongAsTheirList()
    {
        PreferencesHandler handler;
        handler.setEventStore(_store.get());
        QQmlEngine engine;
        std::unique_ptr<QObject> row;
        QVERIFY(makeFilterRow(engine, handler, 1, row));

        const Tracked first = track(row->property("calFilterModel"));
        QCOMPARE(first.size(), 2);
        engine.collectGarbage();
        freeDeferred();
        QCOMPARE(alive(first), 2);
        QCOMPARE(track(row->property("calFilterModel")), first);

        // A reload replaces the list: the old objects go, the new ones stay.
        QVERIFY(QMetaObject::invokeMethod(row.get(), "reload"));
        const Tracked second = track(row->property("calFilterModel"));
        QCOMPARE(second.size(), 2);
        engine.collectGarbage();
        freeDeferred();
        QCOMPARE(alive(first), 0);
        QCOMPARE(alive(second), 2);
        QCOMPARE(second.at(1)->property("displayCalendar").toString(), QStringLiteral("NO"));

        // The row goes, and its list with it.
        row.reset();
        freeDeferred();
        QCOMPARE(alive(second), 0);
    }

    // Lists without an item belong to the handler; the latest one stays.
    void listsWithoutAnItemBelongToTheHandler()
    {
        auto handler = std::make_unique<PreferencesHandler>();
        handler->setEventStore(_store.get());
        Tracked first;
        for (QObject *o : handler->calendarList())
            first << o;
        Tracked second;
        for (QObject *o : handler->calendarList())
            second << o;
        freeDeferred();
        QCOMPARE(alive(first), 0);
        QCOMPARE(alive(second), 2);

        // The unmarked list of the reload: one list per item too.
        QQuickItem target;
        handler->reloadSystemCalendarModel(&target);
        const Tracked model = track(target.property("calFilterModel"));
        QCOMPARE(model.size(), 2);
        handler->reloadSystemCalendarModel(&target);
        freeDeferred();
        QCOMPARE(alive(model), 0);
        QCOMPARE(alive(track(target.property("calFilterModel"))), 2);
        handler.reset();
        QCOMPARE(alive(second), 0);
    }
};

QUENMARK_TEST_MAIN(TestCalendarListOwnership)
#include "tst_calendarlistownership.moc"
