// One QSettings shared by the settings reads of a stretch of work: nested
// readers share the outermost one's, see values written anywhere at once,
// read from the top even when the shared one is inside a group, and each
// thread has its own.
#include "TestEnvironment.h"
#include "core/XASharedSettings.h"

#include <QThread>

class TestXASharedSettings : public QObject
{
    Q_OBJECT
private slots:
    void init() { TestEnvironment::clearSettings(); }
    void nestedReadersShareTheOutermost();
    void writesElsewhereReadAtOnce();
    void insideAGroupAReaderOpensItsOwn();
    void otherThreadsOpenTheirOwn();
    void keptBetweenOutermostReaders();
};

void TestXASharedSettings::nestedReadersShareTheOutermost()
{
    QSettings().setValue("shared/key", 1);
    {
        XASharedSettings outer;
        QVERIFY(!outer.isShared());
        XASharedSettings inner;
        QVERIFY(inner.isShared());
        QCOMPARE(&*inner, &*outer);
        QCOMPARE(inner->value("shared/key").toInt(), 1);
    }
    // With the outermost gone, the next one opens its own again.
    XASharedSettings alone;
    QVERIFY(!alone.isShared());
    QCOMPARE(alone->value("shared/key").toInt(), 1);
}

void TestXASharedSettings::writesElsewhereReadAtOnce()
{
    XASharedSettings outer;
    QCOMPARE(outer->value("later", 5).toInt(), 5);
    QSettings().setValue("later", 7);
    QCOMPARE(XASharedSettings()->value("later", 5).toInt(), 7);
    QSettings().remove("later");
    QCOMPARE(outer->value("later", 5).toInt(), 5);
    // Written through a reader, read by a fresh QSettings.
    XASharedSettings()->setValue("written", "yes");
    QCOMPARE(QSettings().value("written").toString(), QString("yes"));
}

void TestXASharedSettings::insideAGroupAReaderOpensItsOwn()
{
    QSettings().setValue("top", "top value");
    QSettings().setValue("group/top", "group value");
    XASharedSettings outer;
    outer->beginGroup("group");
    {
        XASharedSettings inner;
        QCOMPARE(inner->value("top").toString(), QString("top value"));
        QVERIFY(!inner.isShared());
    }
    QCOMPARE(outer->value("top").toString(), QString("group value"));
    outer->endGroup();
    XASharedSettings after;
    QVERIFY(after.isShared());
}

void TestXASharedSettings::otherThreadsOpenTheirOwn()
{
    XASharedSettings outer;
    QSettings *outerSettings = &*outer;
    bool shared = true;
    QSettings *seen = nullptr;
    QThread *thread = QThread::create([&]() {
        XASharedSettings reader;
        shared = reader.isShared();
        seen = &*reader;
    });
    thread->start();
    QVERIFY(thread->wait(60000));
    delete thread;
    QVERIFY(!shared);
    QVERIFY(seen != outerSettings);
}

// One outermost reader after another reads through the same QSettings;
// values written meanwhile through another QSettings read back at once, and
// a reader that left a group behind is not reused.
void TestXASharedSettings::keptBetweenOutermostReaders()
{
    QSettings *first = nullptr;
    {
        XASharedSettings reader;
        QCOMPARE(reader->value("kept", 1).toInt(), 1);
        first = &*reader;
    }
    QSettings().setValue("kept", 2);
    {
        XASharedSettings reader;
        QCOMPARE(&*reader, first);
        QCOMPARE(reader->value("kept", 1).toInt(), 2);
        reader->beginGroup("left");
    }
    QSettings().remove("kept");
    XASharedSettings after;
    QVERIFY(after->group().isEmpty());
    QCOMPARE(after->value("kept", 1).toInt(), 1);
}

QUENMARK_TEST_MAIN(TestXASharedSettings)
#include "tst_xasharedsettings.moc"
