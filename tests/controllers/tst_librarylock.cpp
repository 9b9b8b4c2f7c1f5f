// The library lock through the real window on the library fixture: a task
// and a subtask above the level unlocked must stay off every view a user can
// open while the library is locked (lists, search, board, dashboard, the task
// panel, My Day, reminders, badge), show once unlocked and hide again when
// locked; a restart begins locked and needs the right password again. And no
// secret the test set (the lock passwords) reaches the log, the settings
// file, the database or a file the run wrote.
#include "MainWindowHarness.h"

#include "controllers/mainwindow/MainWindowDesktop.h"
#include "core/XADebug.h"
#include "models/SubtasksModel.h"
#include "preferences/XAPasswordLevels.h"
#include "ui/XALoadRemindersFromDatabase.h"
#include "ModelText.h"

#include <QDirIterator>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
const QString kSecret = QStringLiteral("Secret");
const QString kDashboard = QStringLiteral("INTERNAL PROJECT DASHBOARD");
// Non-ASCII letters on purpose: the password is hashed over its UTF-8 bytes.
const QString kPassword = QString::fromUtf8("Dr\u00e9i-Gr\u00fc\u00dfe-\u20ac-3");
const QString kUniversal = QStringLiteral("uni-PASS-99-zeta");

QStringList g_log;
QtMessageHandler g_previous = nullptr;

void collectLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_log << message;
    if (type != QtDebugMsg && g_previous)
        g_previous(type, context, message);
}

// Every text a user could read in the item tree: the items' text
// properties and the rows of the models they show.
void collectTexts(QObject *object, QStringList &out, QSet<QObject *> &seen)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (!p.isReadable())
            continue;
        const int type = p.userType();
        if (type == QMetaType::QString) {
            const QString text = p.read(object).toString();
            if (text.contains(kSecret))
                out << QString::fromLatin1(meta->className()) + "." + p.name() + "=" + text;
        } else if (type == QMetaType::QObjectStar || QMetaType::typeFlags(type).testFlag(QMetaType::PointerToQObject)) {
            QObject *value = p.read(object).value<QObject *>();
            if (auto *model = qobject_cast<QAbstractItemModel *>(value)) {
                const QString rows = ModelText::rows(model);
                if (rows.contains(kSecret))
                    out << QString::fromLatin1(meta->className()) + "." + p.name() + " model: " + rows.left(300);
            }
        } else if (type == QMetaType::QVariant) {
            QObject *value = p.read(object).value<QObject *>();
            if (auto *model = qobject_cast<QAbstractItemModel *>(value)) {
                const QString rows = ModelText::rows(model);
                if (rows.contains(kSecret))
                    out << QString::fromLatin1(meta->className()) + "." + p.name() + " model: " + rows.left(300);
            }
        }
    }
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        for (QQuickItem *child : item->childItems())
            collectTexts(child, out, seen);
    }
}

// The visible items only: the work area keeps unused nodes hidden and
// disabled for later lists.
void collectShownTexts(QQuickItem *item, QStringList &out, QSet<QObject *> &seen)
{
    if (!item || !item->isVisible() || !item->isEnabled())
        return;
    seen.insert(item);
    QStringList own;
    QSet<QObject *> none;
    // The item's own properties (children are walked here, not there).
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        none.insert(child);
    collectTexts(item, own, none);
    out << own;
    for (QQuickItem *child : children)
        collectShownTexts(child, out, seen);
}

QStringList secretTextsOnScreen()
{
    QStringList out;
    QSet<QObject *> seen;
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(w))
            if (quick->isVisible())
                collectShownTexts(quick->contentItem(), out, seen);
    }
    return out;
}

QStringList secretRows(const QAbstractItemModel *model)
{
    if (!model)
        return {};
    const QString rows = ModelText::rows(model);
    return rows.contains(kSecret) ? QStringList{rows.left(300)} : QStringList{};
}
} // namespace

class TestLibraryLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        XADebug::setGlobalEnabled(true);
        g_previous = qInstallMessageHandler(collectLog);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(g_previous);
        XADebug::setGlobalEnabled(false);
    }

    void init()
    {
        QVERIFY(m_window.open());
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        // Above level 0: a task of Alpha due today and a subtask of the
        // visible t1; both would show in today's views and the board.
        LibraryFixture::task(db, "tS", "pA", {{"name", "Secret plan"}, {"protectionlevel", 3},
                                              {"end_dt", "2024-03-13 15:00:00 +0000"}});
        LibraryFixture::task(db, "tS1", "pA", {{"name", "Secret step"}, {"protectionlevel", 3}, {"super_uid", "t1"},
                                               {"review_dt", "2024-03-13 08:00:00 +0000"}});
        LibraryFixture::task(db, "tV1", "pA", {{"name", "Open step"}, {"super_uid", "t1"}});
        QVERIFY(XAPasswordLevels::setPasswordForLevel(kPassword, 3));
        // The library reads the rows added behind its back.
        m_window.map()->deauthorizeButtonPressed();
        QTRY_COMPARE_WITH_TIMEOUT(
            m_window.map()->projectModel()->indexForUID("pA").data(ProjectListModel::CountRole).toString(),
            QString("3"), 60000);
        m_window.controller->goToProject("pA");
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QString("pA"), 60000);
    }

    void cleanup()
    {
        m_window.close();
    }

    // Each way in, locked: nothing of the protected tasks on screen, in the
    // models behind the views, the reminders or the badge.
    void waysInWhileLocked_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("shownUnlocked"); // what the way shows once unlocked
        const QStringList plan{"Secret plan"};
        QTest::newRow("project list") << "project list" << plan;
        QTest::newRow("today") << "today" << plan;
        QTest::newRow("everything") << "everything" << QStringList{"Secret plan", "Secret step"};
        QTest::newRow("search") << "search" << plan;
        QTest::newRow("board") << "board" << QStringList{"Secret plan", "Secret step"};
        QTest::newRow("task panel") << "task panel" << QStringList{"Secret step"};
        QTest::newRow("csv export") << "csv export" << plan;
        QTest::newRow("report") << "report" << plan;
        // A link that completes a task: refused for a task the level hides.
        QTest::newRow("complete link") << "complete link" << QStringList{"completed"};
        // These read at the level of a fresh start, unlocked or not.
        QTest::newRow("dashboard") << "dashboard" << QStringList();
        QTest::newRow("my day") << "my day" << QStringList();
        QTest::newRow("reminders") << "reminders" << QStringList();
        // Numbers: compared with what the level leaves.
        QTest::newRow("badge") << "badge" << QStringList();
        QTest::newRow("library") << "library" << QStringList();
    }

    void waysInWhileLocked()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, shownUnlocked);
        QStringList seen = seenOn(way);
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join('\n')));

        // Unlocked on that view: the library follows, and the protected
        // tasks are there where the view shows them (so the check above
        // looked at the right place) ...
        unlock(kPassword, 3);
        seen = seenOn(way);
        for (const QString &name : shownUnlocked)
            QVERIFY2(seen.join('\n').contains(name), qPrintable(name + " does not show once unlocked"));
        if (way == QLatin1String("badge") || way == QLatin1String("library"))
            QVERIFY2(seen.isEmpty(), qPrintable(seen.join('\n')));
        // ... and locking again, on that view, locks the library too and
        // hides them at once.
        m_window.map()->deauthorizeButtonPressed();
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->libraryAuthenticationLevel(), 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->projectModel()->authenticationLevel(), 0, 60000);
        seen = seenOn(way);
        QVERIFY2(seen.isEmpty(), qPrintable("after locking again:\n" + seen.join('\n')));
    }

    // A restart begins locked; a wrong password says so and changes nothing;
    // the right one unlocks; the universal password unlocks everything.
    void restartNeedsThePasswordAgain()
    {
        QVERIFY(XAPasswordLevels::setPasswordForLevel(kUniversal, 99));
        unlock(kPassword, 3);
        m_window.close();
        QVERIFY(m_window.reopen());
        QCOMPARE(m_window.map()->libraryAuthenticationLevel(), 0);
        QStringList seen = seenOn("project list");
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join('\n')));

        QSignalSpy answer(m_window.map(), &AIActionMapWidget::authorizationChecked);
        for (const QString &wrong : {QString::fromUtf8("Drei-Gr\u00fc\u00dfe-\u20ac-3"), kPassword.toUpper(),
                                     kPassword + " ", kPassword.left(kPassword.size() - 1)}) {
            const int before = answer.count();
            m_window.map()->authorizeButtonPressed(wrong);
            QTRY_COMPARE_WITH_TIMEOUT(answer.count(), before + 1, 60000);
            QCOMPARE(answer.last().at(0).toString(),
                     QStringLiteral("Password does not match any Authentication Level. Please verify."));
            QCOMPARE(m_window.map()->libraryAuthenticationLevel(), 0);
        }
        QCOMPARE(m_window.map()->authorizeButtonPressed(QString()),
                 QStringLiteral("Password does not match any Authentication Level. Please verify."));
        unlock(kPassword, 3);
        QVERIFY(!seenOn("project list").isEmpty());
        unlock(kUniversal, 99);
        QVERIFY(!seenOn("project list").isEmpty());
        XAPasswordLevels::removePasswordForLevel(99);
    }

    // The passwords typed and set during a session (unlock, wrong tries, a
    // change on the security page's bridge) appear nowhere in clear: not in
    // the log with logging on, the settings file, the database or any file
    // under the test's home.
    void secretsStayOutOfLogsAndFiles()
    {
        g_log.clear();
        const QString changed = QString::fromUtf8("N\u00e9u-geheim-42");
        unlock(kPassword, 3);
        m_window.map()->authorizeButtonPressed(QStringLiteral("wrong-guess-Secretish"));
        XAPasswordLevels::waitForBackgroundWork();
        QCoreApplication::processEvents();
        QVERIFY(preferencesHandler()->authenticatePasswordForLevel(kPassword, 3));
        preferencesHandler()->setPasswordForLevel(kUniversal, 99);
        QVERIFY(preferencesHandler()->authenticatePasswordForLevel(kUniversal, 99));
        QCOMPARE(XAPasswordLevels::changePasswordForLevel(kUniversal, changed, 99), XAPasswordLevels::PasswordChanged);
        QVERIFY(XAPasswordLevels::authenticatePasswordForLevel(changed, 99));
        m_window.map()->deauthorizeButtonPressed();
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->libraryAuthenticationLevel(), 0, 60000);
        QSettings().sync();
        const QString database = QSqlDatabase::database("MASTER").databaseName();
        m_window.close();

        const QStringList secrets{kPassword, kUniversal, changed, QStringLiteral("wrong-guess-Secretish")};
        QStringList forms;
        for (const QString &s : secrets)
            forms << s << QString::fromLatin1(s.toUtf8().toHex()) << QString::fromLatin1(s.toUtf8().toBase64())
                  << QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha1).toHex());
        QVERIFY(!g_log.isEmpty());
        const QString log = g_log.join('\n');
        for (const QString &f : forms)
            QVERIFY2(!log.contains(f, Qt::CaseInsensitive), qPrintable("log holds " + f));

        QStringList files;
        QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files << QSettings().fileName();
        QVERIFY2(files.contains(database), qPrintable(database));
        for (const QString &path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            for (const QString &s : secrets) {
                const QByteArray raw = s.toUtf8();
                const QByteArray digest = QCryptographicHash::hash(raw, QCryptographicHash::Sha1);
                for (const QByteArray &form : {raw, raw.toHex(), raw.toBase64(), digest, digest.toHex(),
                                               QUrl::toPercentEncoding(s)})
                    QVERIFY2(!bytes.contains(form), qPrintable(path + " holds a form of " + s));
            }
        }
    }

private:
    void unlock(const QString &password, int level)
    {
        QSignalSpy answer(m_window.map(), &AIActionMapWidget::authorizationChecked);
        QVERIFY(m_window.map()->authorizeButtonPressed(password).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(answer.count(), 1, 60000);
        QCOMPARE(answer.last().at(0).toString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->libraryAuthenticationLevel(), level, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->projectModel()->authenticationLevel(), level, 60000);
    }

    void showList(const QString &uid)
    {
        m_window.map()->setSearchText(QString());
        m_window.dock()->reloadItemsBySelection(uid, false, 0, 0, 0, QString(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), uid, 60000);
        m_window.dock()->viewAsList();
        QTest::qWait(50);
    }

    // Brings one way in on screen; what of the protected tasks it shows.
    void showWay(const QString &way, QStringList &out)
    {
        AIActionMapWidget *map = m_window.map();
        out.clear();
        if (way == QLatin1String("project list")) {
            showList("pA");
            QTRY_VERIFY_WITH_TIMEOUT(m_window.node("t1"), 60000);
            out << secretRows(m_window.model());
        } else if (way == QLatin1String("csv export")) {
            showList("pA");
            QTemporaryDir dir;
            QVERIFY(m_window.dock()->grabCSVToFile(dir.filePath("list.csv")));
            QFile file(dir.filePath("list.csv"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            QVERIFY(text.contains("Task t1"));
            if (text.contains(kSecret))
                out << "csv: " + text;
            return;
        } else if (way == QLatin1String("report")) {
            showList("pA");
            const QString html = m_window.dock()->composeHTMLFromTemplate(
                "H[##TITLE##]##SECTIONTITLE-START##S[##SECTIONTITLE##]##SECTIONTITLE-END##"
                "##REPEAT-START##I[##ACTIONTITLE##]##REPEAT-END##F",
                true);
            QVERIFY(html.contains("Task t1"));
            if (html.contains(kSecret))
                out << "report: " + html;
            return;
        } else if (way == QLatin1String("complete link")) {
            QVERIFY(LibraryFixture::exec(QSqlDatabase::database("MASTER"),
                                         "update aiitems set completed_dt=null where uid='tS'"));
            showList("pB");
            m_window.controller->desktop()->urlHandlerForCustomScheme(QUrl("quenmark:///complete?uid=tS"));
            QTest::qWait(50);
            if (!LibraryFixture::value(QSqlDatabase::database("MASTER"),
                                       "select coalesce(completed_dt, '') from aiitems where uid='tS'")
                     .toString()
                     .isEmpty())
                out << "Secret plan completed";
            return;
        } else if (way == QLatin1String("today")) {
            showList("pB");
            m_window.controller->goToReviewNextStepsToday();
            QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QString("INTERNAL REVIEW NEXT STEPS"),
                                      60000);
            QTest::qWait(50);
            out << secretRows(m_window.model());
        } else if (way == QLatin1String("everything")) {
            showList("INTERNAL REVIEW EVERYTHING");
            out << secretRows(m_window.model());
        } else if (way == QLatin1String("search")) {
            showList("GLOBAL INBOX");
            map->setSearchText("plan");
            map->startSearch();
            QTRY_COMPARE_WITH_TIMEOUT(m_window.model()->searchString(), QString("plan"), 60000);
            QTest::qWait(50);
            out << secretRows(m_window.model());
        } else if (way == QLatin1String("board")) {
            showList("pA");
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
            QTRY_VERIFY_WITH_TIMEOUT(map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN, 60000);
            QTest::qWait(300);
        } else if (way == QLatin1String("dashboard")) {
            LibraryFixture::setDashboardTiles({"pA", "INTERNAL REVIEW TODAY", "INTERNAL REVIEW EVERYTHING"});
            m_window.dock()->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
            QTRY_VERIFY_WITH_TIMEOUT(map->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard, 60000);
            QTest::qWait(300);
        } else if (way == QLatin1String("task panel")) {
            showList("pA");
            QTRY_VERIFY_WITH_TIMEOUT(m_window.node("t1"), 60000);
            map->selectItemByUID("t1", false);
            QTRY_COMPARE_WITH_TIMEOUT(m_window.taskPanel()->property("uid").toString(), QString("t1"), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(
                XAQMLHelper::findVisualItem(m_window.root->contentItem(), "inspectorTitle") != nullptr, 60000);
            QTest::qWait(300);
        } else if (way == QLatin1String("my day")) {
            _mydayHandler->setSelectedTab(0);
            _mydayHandler->updateModelForMyDay();
            out << secretRows(_mydayHandler->model());
        } else if (way == QLatin1String("reminders")) {
            m_window.controller->reloadReminders();
            QTRY_VERIFY_WITH_TIMEOUT(!m_window.controller->reminderScheduler()->readingInBackground(), 60000);
            for (const auto &e : m_window.controller->reminderScheduler()->queue())
                if (e.name.contains(kSecret))
                    out << "reminder " + e.name;
        } else if (way == QLatin1String("badge")) {
            // Today's open tasks: t12's day is tomorrow, so only the tasks
            // of the test count; the protected one is left out while locked.
            const int today = m_window.controller->desktop()->appBadgeCount(1);
            const int expected = m_window.map()->libraryAuthenticationLevel() >= 3 ? 2 : 0;
            if (today != expected)
                out << QString("badge %1, expected %2").arg(today).arg(expected);
            return;
        } else if (way == QLatin1String("library")) {
            const QString count =
                map->projectModel()->indexForUID("pA").data(ProjectListModel::CountRole).toString();
            const QString expected = m_window.map()->libraryAuthenticationLevel() >= 3 ? "6" : "3";
            if (count != expected)
                out << "pA count " + count + ", expected " + expected;
            return;
        }
        out << secretTextsOnScreen();
    }

    QStringList seenOn(const QString &way)
    {
        QStringList out;
        showWay(way, out);
        if (QTest::currentTestFailed())
            out << "(the view did not come up)";
        return out;
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestLibraryLock)
#include "tst_librarylock.moc"
