// The desktop opener and a mail link: the desktop's mail program is asked
// first (xdg-mime). Only an empty answer means there is none; when the
// query gives no answer (it fails or runs out of time), xdg-open is still
// tried, and only its failure is told. Both programs are scripts of the
// test on the PATH.
#include "TestEnvironment.h"

#include "platform/XADesktopOpener.h"
#include "platform/XAOSXHelper.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestDesktopOpener : public QObject
{
    Q_OBJECT

    QTemporaryDir m_bin;
    QByteArray m_path;

private slots:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        m_path = qgetenv("PATH");
    }

    void cleanup()
    {
        qputenv("PATH", m_path);
        XAOSXHelper::setMailHandlerQueryLimit(10000);
    }

    void mailLinkAfterTheMailProgramQuery_data()
    {
        QTest::addColumn<QByteArray>("xdgMime");    // the query's script
        QTest::addColumn<int>("xdgOpenExit");       // how xdg-open ends
        QTest::addColumn<bool>("xdgOpenTried");
        QTest::addColumn<int>("failure");           // -1: none told
        const int none = -1;
        QTest::newRow("an empty answer: no mail program, xdg-open not tried")
            << QByteArray("exit 0") << 0 << false << int(XADesktopOpener::NoMailProgram);
        QTest::newRow("a mail program named: xdg-open opens it")
            << QByteArray("echo thunderbird.desktop") << 0 << true << none;
        QTest::newRow("the query fails: xdg-open opens it") << QByteArray("exit 2") << 0 << true << none;
        QTest::newRow("the query fails: xdg-open's failure is told")
            << QByteArray("exit 2") << 3 << true << int(XADesktopOpener::NoProgram);
        QTest::newRow("the query runs out of time: xdg-open opens it") << QByteArray("exec sleep 60") << 0 << true << none;
    }

    void mailLinkAfterTheMailProgramQuery()
    {
        QFETCH(QByteArray, xdgMime);
        QFETCH(int, xdgOpenExit);
        QFETCH(bool, xdgOpenTried);
        QFETCH(int, failure);
        const QString marker = m_bin.filePath("xdg-open-ran");
        QFile::remove(marker);
        QVERIFY(TestEnvironment::writeScript(m_bin.filePath("xdg-mime"), xdgMime));
        QVERIFY(TestEnvironment::writeScript(m_bin.filePath("xdg-open"),
                            "echo \"$1\" > '" + marker.toUtf8() + "'\nexit " + QByteArray::number(xdgOpenExit)));
        qputenv("PATH", m_bin.path().toUtf8() + ":/usr/bin:/bin");
        XAOSXHelper::setMailHandlerQueryLimit(1000);

        int told = -1;
        int calls = 0;
        XADesktopOpener::open(QUrl("mailto:ann@example.org?subject=Plan"), [&](XADesktopOpener::Failure f, int) {
            told = int(f);
            ++calls;
        });
        if (failure >= 0) {
            QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 60000);
            QCOMPARE(told, failure);
        }
        if (xdgOpenTried) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile(marker).size() > 0, 60000);
            QFile ran(marker);
            QVERIFY(ran.open(QIODevice::ReadOnly));
            QCOMPARE(ran.readAll().trimmed(), QByteArray("mailto:ann@example.org?subject=Plan"));
        }
        // Whatever was to come has come: the xdg-open of a success has
        // ended, and nothing more is told.
        if (failure < 0) {
            bool settled = false;
            QTimer::singleShot(1500, [&settled]() { settled = true; });
            QTRY_VERIFY_WITH_TIMEOUT(settled, 60000);
            QCOMPARE(calls, 0);
        } else {
            QCOMPARE(calls, 1);
        }
        QCOMPARE(QFile::exists(marker), xdgOpenTried);
    }
};

QUENMARK_TEST_MAIN(TestDesktopOpener)
#include "tst_desktopopener.moc"
