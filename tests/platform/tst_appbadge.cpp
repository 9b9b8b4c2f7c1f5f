// The launcher badge and the global hot key: the badge as the
// com.canonical.Unity.LauncherEntry signal on the session bus (a private
// bus: CTest runs this test under dbus-run-session), the key table, and
// under X11 (the xcb run of this test under Xvfb) the grab itself, pressed
// with xdotool.
#include "TestEnvironment.h"

#include "platform/XAAppBadge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusArgument>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

class BadgeListener : public QObject
{
    Q_OBJECT
public:
    QList<QPair<qint64, bool>> updates;
    QStringList apps;
public slots:
    void update(const QString &app, const QVariantMap &properties)
    {
        apps << app;
        updates.append({properties.value("count").toLongLong(), properties.value("count-visible").toBool()});
    }
};

class TestAppBadge : public QObject
{
    Q_OBJECT

private slots:
    void keyTable_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<uint>("modifiers");
        QTest::newRow("Ctrl+Shift+A") << "Ctrl+Shift+A" << true << 0x61u << 5u;
        QTest::newRow("A alone") << "A" << true << 0x61u << 0u;
        QTest::newRow("Ctrl+Shift+Space") << "Ctrl+Shift+Space" << true << 0x20u << 5u;
        QTest::newRow("Meta+Alt+Ctrl+Shift+Z") << "Meta+Alt+Ctrl+Shift+Z" << true << 0x7au << 77u;
        QTest::newRow("Alt+F5") << "Alt+F5" << true << 0xffc2u << 8u;
        QTest::newRow("Ctrl+7") << "Ctrl+7" << true << 0x37u << 4u;
        QTest::newRow("empty") << "" << false << 0u << 0u;
    }

    void keyTable()
    {
        QFETCH(QString, sequence);
        QFETCH(bool, ok);
        QFETCH(uint, keysym);
        QFETCH(uint, modifiers);
        quint32 sym = 0;
        quint16 mods = 0;
        QCOMPARE(XAAppBadge::keyToX11(QKeySequence(sequence, QKeySequence::NativeText), &sym, &mods), ok);
        if (ok) {
            QCOMPARE(uint(sym), keysym);
            QCOMPARE(uint(mods), modifiers);
        }
    }

    void badgeOnTheBus()
    {
        QDBusConnection listenerBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "badgeListener");
        if (!listenerBus.isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
        BadgeListener listener;
        QVERIFY(listenerBus.connect(QString(), XAAppBadge::launcherObjectPath(), "com.canonical.Unity.LauncherEntry",
                                    "Update", &listener, SLOT(update(QString, QVariantMap))));
        XAAppBadge badge;
        badge.setBadgeNumber(3);
        badge.setBadgeNumber(0);
        badge.hideBadge();
        QTRY_COMPARE(listener.updates.size(), 3);
        QCOMPARE(listener.apps.value(0), QStringLiteral("application://quenmark.desktop"));
        QCOMPARE(listener.updates.at(0), qMakePair(qint64(3), true));
        QCOMPARE(listener.updates.at(1), qMakePair(qint64(0), true)); // 0 is shown, not hidden
        QCOMPARE(listener.updates.at(2), qMakePair(qint64(0), false));
        QCOMPARE(badge.badgeVisible(), false);
        // A negative count goes out as it is.
        badge.setBadgeNumber(-3);
        QTRY_COMPARE(listener.updates.size(), 4);
        QCOMPARE(listener.updates.at(3), qMakePair(qint64(-3), true));
        QDBusConnection::disconnectFromBus("badgeListener");
    }

    // Without an X11 display no key can be grabbed: a warning that names
    // the desktop-shortcut command, and false.
    void noGrabWithoutX11()
    {
        if (XAAppBadge::canGrabKeys())
            QSKIP("an X11 display is present");
        XAAppBadge badge;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("quenmark --quick-add"));
        QVERIFY(!badge.setShortcut(QKeySequence("Ctrl+Shift+A")));
        QVERIFY(!badge.isRegistered());
        badge.setEnabled(true);
        QVERIFY(badge.isEnabled());
    }

    // Under Xvfb: the key fires from outside the program, only while
    // enabled; after a change the old key no longer does.
    void grabUnderX11()
    {
        if (!XAAppBadge::canGrabKeys())
            QSKIP("no X11 display (the xcb run of this test covers it)");
        const QString xdotool = QStandardPaths::findExecutable("xdotool");
        if (xdotool.isEmpty())
            QSKIP("xdotool is not installed");
        auto press = [&](const QString &keys) {
            QProcess p;
            p.start(xdotool, {"key", keys});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
        };
        XAAppBadge badge;
        QSignalSpy fired(&badge, &XAAppBadge::activated);
        QVERIFY(badge.setShortcut(QKeySequence("Ctrl+Shift+A")));
        badge.setEnabled(true);
        press("ctrl+shift+a");
        QTRY_COMPARE(fired.count(), 1);

        badge.setEnabled(false);
        press("ctrl+shift+a");
        QTest::qWait(300);
        QCOMPARE(fired.count(), 1);

        badge.setEnabled(true);
        QVERIFY(badge.setShortcut(QKeySequence("Ctrl+Alt+K")));
        press("ctrl+shift+a");
        QTest::qWait(300);
        QCOMPARE(fired.count(), 1);
        press("ctrl+alt+k");
        QTRY_COMPARE(fired.count(), 2);
    }
};

QUENMARK_TEST_MAIN(TestAppBadge)
#include "tst_appbadge.moc"
