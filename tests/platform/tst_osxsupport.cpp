// The tray entry: its menu and a click reach the window's quick add, its
// show and quit requests, whether or not a tray runs on the desktop yet.
#include "TestEnvironment.h"

#include "platform/XAOSXSupport.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QWindow>
#include <QtTest>

class TestOSXSupport : public QObject
{
    Q_OBJECT

private slots:
    // Titles of outside text and handed files: the first line, trimmed;
    // text cut at 40 characters plus "...", a path keeps its first 10 and
    // last 30 characters around "...".
    void titlesOfOutsideText_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("title");
        const QString forty = QString(40, QLatin1Char('a'));
        const QString fortyOne = forty + QLatin1Char('b');
        QTest::newRow("text of 40") << false << forty + "\nnote" << forty;
        QTest::newRow("text of 41") << false << fortyOne << forty + "...";
        QTest::newRow("text trimmed") << false << "  Buy milk \t\nand bread" << "Buy milk";
        QTest::newRow("empty first line") << false << "\nsecond" << "";
        QTest::newRow("escape sequences dropped") << false << "Red\x1b[31m alert" << "Red alert";
        const QString path40 = "/home/u/" + QString(32, QLatin1Char('p'));
        QTest::newRow("path of 40") << true << path40 << path40;
        const QString path41 = "/home/u/docs/" + QString(24, QLatin1Char('q')) + ".txt";
        QTest::newRow("path of 41") << true << path41 << path41.left(10) + "..." + path41.right(30);
    }

    void titlesOfOutsideText()
    {
        QFETCH(bool, file);
        QFETCH(QString, input);
        QFETCH(QString, title);
        XAOSXSupport support(nullptr, 0, false);
        QSignalSpy text(&support, &XAOSXSupport::addItemRequestedByOSService);
        QSignalSpy dropped(&support, &XAOSXSupport::addDroppedFileRequestedByOSService);
        if (file)
            support.createTaskByDroppedFileOnIcon(input, 0);
        else
            support.createTaskByService(input, 0);
        QSignalSpy &spy = file ? dropped : text;
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), title);
        QCOMPARE(spy.at(0).at(1).toString(), input);
        QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("GLOBAL INBOX"));
    }

    // Five calendar notices in a burst give one change signal after the
    // wait; a notice after it starts a new wait.
    void calendarNoticesCoalesce()
    {
        QCOMPARE(XAOSXSupport::eventStoreCoalesceMs, 3000);
        XAOSXSupport support(nullptr, 0, false);
        QSignalSpy changed(&support, &XAOSXSupport::eventStoreDidChange);
        for (int i = 0; i < 5; ++i)
            support.eventStoreHasChanged();
        QVERIFY(support.eventStoreChangePending());
        QCOMPARE(changed.count(), 0);
        QVERIFY(changed.wait(60000));
        QVERIFY(!support.eventStoreChangePending());
        QTest::qWait(XAOSXSupport::eventStoreCoalesceMs + 500);
        QCOMPARE(changed.count(), 1);
        support.eventStoreHasChanged();
        QVERIFY(changed.wait(60000));
        QCOMPARE(changed.count(), 2);
    }

    // An activity from elsewhere: "C" opens the context, anything else the
    // project; full screen follows the window given.
    void activitiesAndFullScreen()
    {
        XAOSXSupport support(nullptr, 0, false);
        QSignalSpy project(&support, &XAOSXSupport::goToProjectRequested);
        QSignalSpy context(&support, &XAOSXSupport::goToContextRequested);
        support.continueUserActivity("c1", "C");
        support.continueUserActivity("p1", "S");
        support.continueUserActivity("p2", "");
        QCOMPARE(context.count(), 1);
        QCOMPARE(context.at(0).at(0).toString(), QStringLiteral("c1"));
        QCOMPARE(project.count(), 2);
        QCOMPARE(project.at(1).at(0).toString(), QStringLiteral("p2"));
        QVERIFY(!support.appInFullScreenMode());
        QCOMPARE(XAOSXSupport::getVersionFromMainBundle(), QCoreApplication::applicationVersion());
    }

    void trayMenuAndClick()
    {
        XAOSXSupport::setTrayWithoutHost(true);
        QWindow window;
        XAOSXSupport support(&window, 0, true);
        support.initStatusBarItemPopover();
        QSystemTrayIcon *tray = support.statusBarItem();
        QVERIFY(tray);
        QMenu *menu = support.statusBarMenu();
        QVERIFY(menu);
        QStringList names;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                names << action->objectName();
        QCOMPARE(names, (QStringList{"trayQuickAdd", "trayShow", "trayQuit"}));

        const struct {
            const char *action;
            void (XAOSXSupport::*signal)();
        } rows[] = {{"trayQuickAdd", &XAOSXSupport::quickAddRequested},
                    {"trayShow", &XAOSXSupport::activationRequested},
                    {"trayQuit", &XAOSXSupport::quitRequested}};
        for (const auto &row : rows) {
            QSignalSpy spy(&support, row.signal);
            for (QAction *action : menu->actions())
                if (action->objectName() == QLatin1String(row.action))
                    action->trigger();
            QCOMPARE(spy.count(), 1);
        }

        // A click or double click opens the popover; the context-menu click does not.
        QSignalSpy panel(&support, &XAOSXSupport::menuActionTogglePanel);
        emit tray->activated(QSystemTrayIcon::Trigger);
        emit tray->activated(QSystemTrayIcon::DoubleClick);
        emit tray->activated(QSystemTrayIcon::Context);
        QCOMPARE(panel.count(), 2);

        // Set up once: a second call keeps the same icon.
        support.initStatusBarItemPopover();
        QCOMPARE(support.statusBarItem(), tray);
    }
};

QUENMARK_TEST_MAIN(TestOSXSupport)
#include "tst_osxsupport.moc"
