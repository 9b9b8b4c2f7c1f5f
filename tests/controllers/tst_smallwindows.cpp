// The small windows of the main window as a user meets them: the about
// window opened again after the account changed, the keyboard shortcut
// overlay opened twice and closed by Escape and by its button, and the
// screenshot tour, which adds its template project and three sample tasks
// and leaves every other row of the library as it was.
#include "MainWindowHarness.h"
#include "UrlRecorder.h"

#include "controllers/mainwindow/MainWindowDesktop.h"
#include "controllers/mainwindow/MainWindowHelp.h"
#include "core/AppGlobals.h"
#include "core/XAHelper.h"
#include "controllers/mainwindow/MainWindowMaintenance.h"
#include "ui/AIAboutDialog.h"

#include <QDesktopServices>
#include <QScopedPointer>
#include <QTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {
// Every row of the library's tables, by table and uid, as one text each.
QMap<QString, QString> libraryRows()
{
    QMap<QString, QString> rows;
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    for (const char *table : {"aiitems", "aiprojects", "aicontexts", "aiitemcontext", "aiprojectcontext",
                              "aiattachments", "aikanbanstreams"}) {
        QSqlQuery q(QStringLiteral("select * from %1").arg(QLatin1String(table)), db);
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList values;
            for (int i = 0; i < r.count(); ++i)
                values << r.fieldName(i) + QLatin1Char('=') + r.value(i).toString();
            QString key = QLatin1String(table) + QLatin1Char('/') + r.value(QStringLiteral("uid")).toString();
            while (rows.contains(key))
                key += QLatin1Char('+');
            rows.insert(key, values.join(QLatin1Char('|')));
        }
    }
    return rows;
}
} // namespace

class TestSmallWindows : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;

private slots:
    void init()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 0; });
        QVERIFY(m_window.open());
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        m_window.close();
        MainWindowMaintenance::setTourPauseSeconds(1);
    }

    // The about window is kept between showings; what it says about the
    // cloud account and the language is read at each showing, and the
    // close button and Escape close it each time.
    void aboutFollowsTheAccount()
    {
        m_window.warnings.clear();
        QSettings().remove("prefPrivateCloudEmail");
        m_window.controller->about();
        AIAboutDialog *about = m_window.controller->desktop()->aboutDialog();
        QVERIFY(about);
        QTRY_VERIFY(about->isVisible());
        QQuickItem *account = XAQMLHelper::findVisualItem(about->rootObject(), "aboutAccount");
        QVERIFY(account);
        QCOMPARE(account->property("text").toString(), QStringLiteral("Not signed in"));
        about->close();
        QTRY_VERIFY(!about->isVisible());

        QSettings().setValue("prefPrivateCloudEmail", "anna@example.org");
        m_window.controller->about();
        QCOMPARE(m_window.controller->desktop()->aboutDialog(), about);
        QTRY_VERIFY(about->isVisible());
        QTRY_COMPARE(account->property("text").toString(), QStringLiteral("anna@example.org"));
        // Escape closes it again on a later showing.
        about->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(about, 60000));
        QTest::keyClick(about, Qt::Key_Escape);
        QTRY_VERIFY(!about->isVisible());

        // Signed out and the interface switched to German meanwhile.
        QSettings().remove("prefPrivateCloudEmail");
        const QString saved = _activeLocale;
        _activeLocale = QStringLiteral("de");
        m_window.controller->about();
        QTRY_COMPARE(account->property("text").toString(), QStringLiteral("Not signed in"));
        QCOMPARE(XAQMLHelper::findVisualItem(about->rootObject(), "aboutLanguage")->property("text").toString(),
                 QStringLiteral("Deutsch"));
        _activeLocale = saved;
        about->hide();
        QVERIFY2(m_window.warnings.isEmpty(), qPrintable(m_window.warnings.join('\n')));
    }

    // Help > Keyboard Shortcuts twice shows one overlay; Escape and the
    // close button each take it away, and it comes back after either.
    void shortcutOverlayOpensAndCloses()
    {
        m_window.warnings.clear();
        QVERIFY(m_window.settleFocus());
        for (int round = 0; round < 2; ++round) {
            m_window.controller->showKeyboardShortcuts();
            m_window.controller->showKeyboardShortcuts();
            QQuickItem *overlay = nullptr;
            QTRY_VERIFY((overlay = m_window.item("helpOverlay_")) && overlay->isVisible());
            QList<QQuickItem *> all;
            MainWindowHarness::collect(m_window.root->contentItem(), QStringLiteral("helpOverlay_"), all);
            QCOMPARE(all.size(), 1);
            QVERIFY(m_window.item("helpOverlayText_")->property("text").toString().contains("Keyboard Shortcuts"));
            if (round == 0) {
                QTRY_VERIFY(overlay->hasActiveFocus());
                QTest::keyClick(m_window.root, Qt::Key_Escape);
            } else {
                QQuickItem *button = m_window.item("helpOverlayCloseButton");
                const QPointF c = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
                QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, c.toPoint());
            }
            QTRY_VERIFY(!m_window.item("helpOverlay_"));
        }
        QVERIFY2(m_window.warnings.isEmpty(), qPrintable(m_window.warnings.join('\n')));
    }

    // The tutorial's messages through the window's own dialogs: Escape
    // closes each (also the one with no Cancel button) and opens nothing,
    // "Tutorial" opens the tutorial page; the entries are made once, also
    // across a restart.
    void tutorialMessagesCloseWithEscape()
    {
        XAQMLHelper::setResponder(nullptr);
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        QVERIFY(m_window.settleFocus());
        QVERIFY(QMetaObject::invokeMethod(m_window.root, "loadDialogs"));
        // Answers the next message with a key or the help button; the heading seen.
        auto answer = [this](bool help) {
            auto *heading = new QString;
            QTimer::singleShot(0, this, [this, heading, help]() {
                QObject *dialog = m_window.root->findChild<QObject *>("messageDialog");
                if (!QTest::qWaitFor([dialog]() { return dialog && dialog->property("opened").toBool(); }, 60000))
                    return;
                *heading = dialog->property("heading").toString();
                if (help) {
                    QMetaObject::invokeMethod(dialog, "helpPressed");
                    return;
                }
                QTest::keyClick(m_window.root, Qt::Key_Escape);
                // Still open: the test goes on with its Close button.
                if (!QTest::qWaitFor([dialog]() { return !dialog->property("visible").toBool(); }, 60000)) {
                    heading->prepend(QStringLiteral("not closed by Escape: "));
                    QMetaObject::invokeMethod(dialog, "okPressed");
                }
            });
            return heading;
        };
        auto run = [&](bool help) {
            QScopedPointer<QString> heading(answer(help));
            m_window.controller->help()->createTutorial();
            return *heading;
        };
        QCOMPARE(run(false), QStringLiteral("Tutorial entries created"));
        QCOMPARE(recorder.urls.size(), 0);
        const int rows = libraryRows().size();
        QCOMPARE(run(false), QStringLiteral("Tutorial entries already exist"));
        QTRY_VERIFY(!m_window.root->findChild<QObject *>("messageDialog")->property("visible").toBool());
        QCOMPARE(libraryRows().size(), rows);

        // After a restart: still refused.
        m_window.close();
        QVERIFY(m_window.reopen());
        QVERIFY(m_window.settleFocus());
        QVERIFY(QMetaObject::invokeMethod(m_window.root, "loadDialogs"));
        QCOMPARE(run(false), QStringLiteral("Tutorial entries already exist"));
        QCOMPARE(libraryRows().size(), rows);
        QCOMPARE(recorder.urls.size(), 0);

        // On an emptied library they are made again; "Tutorial" opens its page.
        m_window.controller->resetAllTablesRequested();
        QCOMPARE(run(true), QStringLiteral("Tutorial entries created"));
        QTRY_COMPARE(recorder.urls.size(), 1);
        QVERIFY(recorder.urls.first().toString().startsWith(XAHelper::productWebAddress() + "/"));
        QDesktopServices::unsetUrlHandler("https");
    }

    void tourLeavesTheLibrary()
    {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("file", &recorder, "open");
        MainWindowMaintenance::setTourPauseSeconds(0);
        const QMap<QString, QString> before = libraryRows();
        m_window.controller->runTourRequested();
        QDesktopServices::unsetUrlHandler("file");
        QTest::qWait(300);
        const QMap<QString, QString> after = libraryRows();
        QStringList changed;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!after.contains(it.key()))
                changed << "gone: " + it.key();
            else if (after.value(it.key()) != it.value())
                changed << "changed: " + it.key() + "\n  " + it.value() + "\n  " + after.value(it.key());
        }
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join("\n")));
        // What it adds: the first included template's project tree and the
        // three sample tasks in the inbox, the first two of them completed.
        QSqlQuery q(QSqlDatabase::database("MASTER"));
        QVERIFY(q.exec("select name, aiprojects_uid, completed_dt is not null and completed_dt <> '' from aiitems "
                       "where name in ('Pick up Beamer', 'Meeting with Anna Berger', 'Prepare Tax Review') order by id"));
        QStringList samples;
        while (q.next())
            samples << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
        QCOMPARE(samples, (QStringList{"Pick up Beamer|GLOBAL INBOX|1", "Meeting with Anna Berger|GLOBAL INBOX|1",
                                       "Prepare Tax Review|GLOBAL INBOX|0"}));
        int newProjects = 0;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()) && it.key().startsWith("aiprojects/"))
                ++newProjects;
        QVERIFY(newProjects > 0);
    }
};

QUENMARK_TEST_MAIN(TestSmallWindows)
#include "tst_smallwindows.moc"
