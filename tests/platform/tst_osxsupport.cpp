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
