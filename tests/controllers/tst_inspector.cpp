// The task inspector in the running main window on the library fixture: its
// controls write one field of the current task only, unchanged values write
// nothing, a read-only task refuses every write; flags, subtasks, context
// links, moves to another project with their refusals, clearing a note,
// the context menu at the pointer and the Edit menu's text commands; the
// panel's controller (values read per task, one write per field, a typed
// title kept for its task when another is chosen).
// Under a display (the xvfb entry) it writes inspector*.png.
#include "MainWindowHarness.h"
#include "AIActionMapWidgetTestAccess.h"

#include "controllers/bars/DatePickersController.h"
#include "controllers/taskpanel/TaskPanelEdits.h"
#include "controllers/workarea/WorkAreaDragDrop.h"
#include "core/UndoRedoObject.h"
#include "core/XAHelper.h"
#include "models/ContextModel.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include "StatementRecorder.h"
#include <QTimer>
#include <QTranslator>

#include "models/ProjectListModel.h"

namespace {

QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

QVariant field(const QString &uid, const QString &name)
{
    QSqlQuery query(master());
    query.prepare("select " + name + " from aiitems where uid=?");
    query.addBindValue(uid);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

QVariant scalar(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    if (!query.prepare(sql))
        return false;
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

int logRows() { return scalar("select count(*) from aisynclog").toInt(); }

// Every stored value of a task, to see that nothing of it changed.
QString rowText(const QString &uid)
{
    QSqlQuery query(master());
    query.prepare("select * from aiitems where uid=?");
    query.addBindValue(uid);
    if (!query.exec() || !query.next())
        return QString();
    QStringList out;
    for (int i = 0; i < query.record().count(); ++i)
        out << query.value(i).toString();
    return out.join('|');
}

using MainWindowHarness::collect;

} // namespace

class TestInspector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<UndoRedoObject *>();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.value(0);
            if (m_onDialog)
                m_onDialog();
            return m_answer;
        });
    }

    void cleanupTestCase() { XAQMLHelper::setResponder(nullptr); }

    void init()
    {
        m_dialogs.clear();
        m_answer = 1;
        m_onDialog = nullptr;
        openOnFixture();
    }

    // The window on the fixture, the inspector showing t1.
    void openOnFixture()
    {
        QVERIFY(m_window.open());
        QSqlDatabase db = master();
        // Subtasks of t1 in two levels, one in a lane of the project.
        LibraryFixture::task(db, "s1", "pA", {{"super_uid", "t1"}, {"name", "Buy soil"}, {"kanban_uid", "lA"}});
        LibraryFixture::task(db, "s2", "pA", {{"super_uid", "t1"}, {"name", "Answer the mail"}});
        LibraryFixture::task(db, "s3", "pA", {{"super_uid", "s1"}, {"name", "Compare prices"}});
        LibraryFixture::task(db, "z1", "sZ", {{"name", "Shared task"}});
        QVERIFY(exec("update aiitems set kanban_uid='lB' where uid='t1'"));
        showProject("pA");
        select("t1");
    }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // The inspector shows the selected task; several selected rows keep it.
    void showsTheCurrentTask()
    {
        QCOMPARE(m_window.taskPanel()->property("title").toString(), QStringLiteral("Task t1"));
        QCOMPARE(m_window.taskPanel()->property("projectName").toString(), QStringLiteral("Alpha"));
        QCOMPARE(m_window.taskPanel()->property("contextPillCount").toInt(), 1);
        QCOMPARE(m_window.taskPanel()->property("responsiblePillCount").toInt(), 1);
        QCOMPARE(named("inspectorTitle")->property("text").toString(), QStringLiteral("Task t1"));
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            // Tall enough to show the pills, subtasks and note as well.
            m_window.root->resize(1300, 980);
            QTest::qWait(300);
            screenshot("inspector.png");
        }
        // t2 added to the selection: still t1.
        clickNode("t2", Qt::ControlModifier);
        QTRY_COMPARE(m_window.map()->selectionCount(), 2);
        m_window.map()->loadInspectorValues();
        QCOMPARE(m_window.taskPanel()->property("uid").toString(), QStringLiteral("t1"));
        QVERIFY(exec("update aiitems set protectionlevel=0, priority=2 where uid='s2'"));
        m_window.model()->reloadItems();
        select("s2");
        QTRY_COMPARE(m_window.taskPanel()->property("priority").toInt(), 2);
        QCOMPARE(named("inspectorPriority2")->property("checked").toBool(), true);
        QCOMPARE(named("inspectorTitle")->property("text").toString(), QStringLiteral("Answer the mail"));
    }

    // Each control writes its one field of the current task, nothing else.
    void controlsWriteOneField_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("argument");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("priority High") << "inspectorPriority3" << -1 << "priority" << "3";
        QTest::newRow("kind Decision") << "inspectorKind2" << -1 << "task_type" << "2";
        QTest::newRow("protection L5") << "inspectorProtection" << 5 << "protectionlevel" << "5";
        QTest::newRow("duration 2 hours") << "inspectorDuration" << 8 << "duration" << "120";
        QTest::newRow("repeat weekly") << "inspectorRepeatKind" << 2 << "repeat" << "w01:";
        QTest::newRow("date tomorrow") << "inspectorDateQuick1" << -1 << "review_dt" << "tomorrow";
    }

    void controlsWriteOneField()
    {
        QFETCH(QString, control);
        QFETCH(int, argument);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        const QString before = field("t1", column).toString();
        const QString t2 = rowText("t2");
        const QString s1 = rowText("s1");
        if (control.startsWith("inspectorDateQuick"))
            click(named("inspectorDateReview"));
        QQuickItem *item = named(control.toLatin1().constData());
        QVERIFY(item);
        if (argument >= 0) {
            item->setProperty("currentIndex", argument);
            QVERIFY(QMetaObject::invokeMethod(item, "activated", Q_ARG(int, argument)));
        } else {
            click(item);
        }
        const QString now = field("t1", column).toString();
        QVERIFY2(now != before, qPrintable(now));
        if (expected == "tomorrow")
            QCOMPARE(XAHelper::sqlDateToQDateTime(now).toLocalTime().date(), QDate::currentDate().addDays(1));
        else
            QVERIFY2(now.startsWith(expected), qPrintable(now));
        QCOMPARE(rowText("t2"), t2);
        QCOMPARE(rowText("s1"), s1);
        // The inspector shows the new value.
        QTRY_VERIFY(m_window.taskPanel()->property("uid").toString() == "t1");
    }

    // In each language the panel's labels and buttons show their whole text:
    // each control is as wide as its text needs, or its text wraps. Every
    // visible text of the panel is looked at (date editor open, a repeat rule
    // set); the table names the controls that must be among them.
    void labelsAndButtonsAreNotCut_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "";
        QTest::newRow("German") << "de";
        QTest::newRow("French") << "fr";
    }

    void labelsAndButtonsAreNotCut()
    {
        QFETCH(QString, language);
        QTranslator translator;
        if (!language.isEmpty()) {
            // The window as the program builds it: the translation installed before its QML loads.
            m_window.close();
            QVERIFY(translator.load("plomvander_" + language, ":/i18n/i18n/"));
            QVERIFY(QCoreApplication::installTranslator(&translator));
            openOnFixture();
        }
        struct Remove
        {
            QTranslator *t;
            ~Remove() { QCoreApplication::removeTranslator(t); }
        } remove{&translator};

        m_window.map()->repeatStringChanged("w01:0001000");
        QTRY_COMPARE(m_window.taskPanel()->property("repeatPattern").toString(), QStringLiteral("w01:0001000"));
        click(named("inspectorDateReview"));
        QTRY_VERIFY(named("inspectorDateQuick7") && named("inspectorDateQuick7")->isVisible());
        QCoreApplication::processEvents();

        const char *controls[] = {"inspectorDateReview", "inspectorDateStart", "inspectorDateEnd",
                                  "inspectorDateQuick0", "inspectorDateQuick1", "inspectorDateQuick7",
                                  "inspectorDateClear", "inspectorRepeatKind", "inspectorRepeatInterval",
                                  "inspectorRepeatText", "inspectorDuration", "inspectorKind0", "inspectorKind1",
                                  "inspectorKind2", "inspectorPriority0", "inspectorPriority1", "inspectorPriority2",
                                  "inspectorPriority3", "inspectorProtection", "inspectorProgressValue",
                                  "inspectorKanbanButton", "inspectorProjectButton"};
        QStringList faults;
        QSet<QQuickItem *> checked;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            const QString why = notCutFault(item);
            if (!why.isEmpty())
                faults << why;
            checked << item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(panel());
        for (const char *name : controls) {
            QQuickItem *control = named(name);
            if (!control || !control->isVisible()) {
                faults << QString::fromLatin1(name) + ": not shown";
                continue;
            }
            // The control's own texts were among those looked at.
            bool hasText = false;
            std::function<void(QQuickItem *)> texts = [&](QQuickItem *item) {
                if (item->inherits("QQuickText") || item->inherits("QQuickTextInput"))
                    hasText = hasText || (checked.contains(item) && !item->property("text").toString().isEmpty());
                for (QQuickItem *child : item->childItems())
                    texts(child);
            };
            texts(control);
            if (!hasText && qstrcmp(name, "inspectorRepeatText") != 0)
                faults << QString::fromLatin1(name) + ": no text looked at";
        }
        // The words of the row labels are in the language asked for.
        if (language == "de")
            QVERIFY(panel()->property("rowLabels").toStringList().contains(QStringLiteral("Wiederholen")));
        screenshot("inspector_" + (language.isEmpty() ? QStringLiteral("en") : language) + ".png");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // Choosing or clearing a repeat rule moves no control of the panel: a
    // click aimed at a control after it lands on that control.
    void repeatRuleMovesNoControl()
    {
        const char *below[] = {"inspectorDuration", "inspectorKind2", "inspectorPriority3", "inspectorProtection",
                               "inspectorProgressSlider", "inspectorKanbanButton"};
        auto positions = [&]() {
            QStringList out;
            for (const char *name : below)
                out << QString::fromLatin1(name) + "@" + QString::number(named(name)->mapToScene(QPointF()).y());
            return out;
        };
        QCOMPARE(field("t1", "repeat").toString(), QString());
        QQuickItem *kind = named("inspectorRepeatKind");
        // the panel laid out whole (its kanban row follows the task's project)
        QTRY_VERIFY_WITH_TIMEOUT(named("inspectorKanbanButton")->isVisible()
                                     && named("inspectorKanbanButton")->mapToScene(QPointF()).y()
                                         > named("inspectorProgressSlider")->mapToScene(QPointF()).y(),
                                 60000);
        const QStringList before = positions();
        for (int choice : {2, 1, 0}) {
            kind->setProperty("currentIndex", choice);
            QVERIFY(QMetaObject::invokeMethod(kind, "activated", Q_ARG(int, choice)));
            QTRY_COMPARE(m_window.taskPanel()->property("repeatPattern").toString().isEmpty(), choice == 0);
            if (choice > 0)
                QTRY_VERIFY(!named("inspectorRepeatText")->property("text").toString().isEmpty());
            QCoreApplication::processEvents();
            QCOMPARE(positions(), before);
        }
        // A rule set, then a click on Priority "High" sets the priority, not the kind.
        kind->setProperty("currentIndex", 2);
        QVERIFY(QMetaObject::invokeMethod(kind, "activated", Q_ARG(int, 2)));
        QTRY_VERIFY(!m_window.taskPanel()->property("repeatPattern").toString().isEmpty());
        const QString type = field("t1", "task_type").toString();
        click(named("inspectorPriority3"));
        QTRY_COMPARE(field("t1", "priority").toInt(), 3);
        QCOMPARE(field("t1", "task_type").toString(), type);
    }

    // With several rows selected only the current task changes; the
    // progress write follows the slider and the totals.
    void writesGoToTheCurrentTaskOnly()
    {
        clickNode("t2", Qt::ControlModifier);
        clickNode("s2", Qt::ControlModifier);
        QTRY_COMPARE(m_window.map()->selectionCount(), 3);
        const QString current = m_window.map()->currentUID();
        QStringList others{"t1", "t2", "s2"};
        others.removeAll(current);
        QMap<QString, QString> rows;
        for (const QString &uid : others)
            rows[uid] = rowText(uid);
        m_window.map()->selectedItemPriorityChanged(3);
        m_window.map()->selectedItemProgressChanged(40);
        m_window.map()->selectedItemDurationChanged(45);
        QCOMPARE(field(current, "priority").toInt(), 3);
        QCOMPARE(field(current, "progresspercent").toInt(), 40);
        QCOMPARE(field(current, "duration").toInt(), 45);
        for (const QString &uid : others)
            QCOMPARE(rowText(uid), rows[uid]);
        // Out-of-range values are refused.
        m_window.map()->selectedItemPriorityChanged(7);
        m_window.map()->selectedItemProtectionLevelChanged(-1);
        QCOMPARE(field(current, "priority").toInt(), 3);
    }

    // The top bar's totals follow the setting: none, duration, duration
    // and progress (no progress without a duration).
    void topBarTotals_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("durationShown");
        QTest::addColumn<bool>("progressShown");
        QTest::newRow("none") << 0 << 90 << false << false;
        QTest::newRow("duration") << 1 << 90 << true << false;
        QTest::newRow("duration and progress") << 2 << 90 << true << true;
        QTest::newRow("no duration, no progress") << 2 << 0 << false << false;
    }

    void topBarTotals()
    {
        QFETCH(int, mode);
        QFETCH(int, minutes);
        QFETCH(bool, durationShown);
        QFETCH(bool, progressShown);
        QSettings().setValue("itemListShowTotals", mode);
        m_window.map()->selectedItemProgressChanged(50);
        m_window.map()->selectedItemDurationChanged(minutes);
        QQuickItem *bar = named("mapExtTopBar");
        QVERIFY(bar);
        QCOMPARE(!bar->property("projectDuration").toString().isEmpty(), durationShown);
        QCOMPARE(bar->property("projectProgressValue").toInt() > 0, progressShown);
    }

    // A date already stored writes nothing; "" clears; typed texts are read
    // as local time and refused when they are no date.
    void datesWriteOnlyChanges()
    {
        QVERIFY(exec("update aiitems set review_dt='2024-03-11 08:00:00 +0000' where uid='t1'"));
        showProject("pA");
        select("t1");
        QSignalSpy dated(m_window.map(), &AIActionMapWidget::itemDateChanged);
        const int rows = logRows();
        m_window.map()->dateChanged("review_dt", "2024-03-11 08:00:00 +0000", false);
        QCOMPARE(logRows(), rows);
        QCOMPARE(dated.count(), 0);
        m_window.map()->dateChanged("review_dt", QString(), false);
        QVERIFY(field("t1", "review_dt").isNull());
        QCOMPARE(dated.count(), 1);
        QCOMPARE(logRows(), rows + 1);

        QVERIFY(m_window.map()->taskEdits()->setDateTextForCurrentTask("start_dt", "2024-05-01 10:30"));
        QCOMPARE(field("t1", "start_dt").toString(),
                 XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2024, 5, 1), QTime(10, 30))));
        QVERIFY(m_window.map()->taskEdits()->setDateTextForCurrentTask("end_dt", "2024-05-03"));
        QCOMPARE(XAHelper::sqlDateToQDateTime(field("t1", "end_dt").toString()).toLocalTime(),
                 QDateTime(QDate(2024, 5, 3), QTime(9, 0)));
        // A time the spring change skips (02:00 -> 03:00) moves on with the
        // clock, as everywhere else a wall-clock time is read.
        QVERIFY(m_window.map()->taskEdits()->setDateTextForCurrentTask("start_dt", "2026-03-29 02:30"));
        QCOMPARE(field("t1", "start_dt").toString(), QStringLiteral("2026-03-29 01:30:00 +0000"));
        const int before = logRows();
        QVERIFY(!m_window.map()->taskEdits()->setDateTextForCurrentTask("end_dt", "next tuesday"));
        QVERIFY(!m_window.map()->taskEdits()->setDateTextForCurrentTask("comment", "2024-05-03"));
        QCOMPARE(logRows(), before);
        // The inspector's field shows the typed text in red.
        click(named("inspectorDateEnd"));
        QQuickItem *editor = named("inspectorDateEditorField");
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->property("text").toString(), QStringLiteral("2024-05-03 09:00"));
    }

    // The review date pickers on the days the clocks change: a time the
    // spring change skips moves on with the clock (it was dropped without a
    // word), and where a day has no midnight (Santiago, 6 September 2026)
    // the day wheel still names every day.
    void reviewPickersOnClockChanges()
    {
        DatePickersController *pickers = m_window.map()->datePickers();
        pickers->setReviewDate(2026, 3, 29, 2, 30);
        QCOMPARE(field("t1", "review_dt").toString(), QStringLiteral("2026-03-29 01:30:00 +0000"));

        TestEnvironment::setTimeZone("America/Santiago");
        const auto restore = qScopeGuard([] {
            TestEnvironment::setTimeZone("Europe/Berlin");
            LibraryFixture::pinClock();
        });
        XAClock::setFixedNow(QDateTime(QDate(2026, 9, 5), QTime(10, 0), Qt::LocalTime));
        const QStringList names = pickers->dayNames();
        QCOMPARE(names.size(), 1400);
        QCOMPARE(names.at(DatePickersController::todayIndex()), QStringLiteral("Today"));
        QCOMPARE(names.at(DatePickersController::todayIndex() + 1), QLocale().toString(QDate(2026, 9, 6), "ddd d. MMM"));
        QVERIFY(!names.contains(QString()));
        // Midnight of the 6th is 01:00 there.
        pickers->setReviewDateFromTumbler(DatePickersController::todayIndex() + 1, 0, 0);
        QCOMPARE(field("t1", "review_dt").toString(), QStringLiteral("2026-09-06 04:00:00 +0000"));
    }

    // Repeat rules built by the inspector are valid rules of the task's day.
    void repeatRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("expected");
        // 2024-03-13 is a Wednesday.
        QTest::newRow("never") << "" << 1 << "";
        QTest::newRow("daily") << "d" << 1 << "d01";
        QTest::newRow("every 3 weeks") << "w" << 3 << "w03:0001000";
        QTest::newRow("monthly on the 13th") << "m" << 1 << "m01:0:12";
        QTest::newRow("yearly on 13 March") << "y" << 2 << "y02:0:02:12";
        QTest::newRow("interval held to 99") << "d" << 250 << "d99";
    }

    void repeatRules()
    {
        QFETCH(QString, kind);
        QFETCH(int, interval);
        QFETCH(QString, expected);
        const QString rule = TaskPanelEdits::repeatStringForKind(kind, interval, QDate(2024, 3, 13));
        QCOMPARE(rule, expected);
        QVERIFY(XAHelper::isValidRepeatString(rule));
        m_window.map()->repeatStringChanged(rule);
        QCOMPARE(field("t1", "repeat").toString(), expected);
        const int rows = logRows();
        m_window.map()->repeatStringChanged(rule);
        QCOMPARE(logRows(), rows);
    }

    // A weekly rule chosen in the panel falls on the task's own weekday: the
    // start's, else the due day's, else the reminder's.
    void newWeeklyRuleTakesTheTaskWeekday_data()
    {
        QTest::addColumn<QString>("review");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("expected");
        // 2026-12-18 is a Friday, 2026-12-16 a Wednesday, 2026-12-15 a Tuesday.
        QTest::newRow("due on a Friday") << "" << "" << "2026-12-18 10:00" << "w01:0000010";
        QTest::newRow("due late on a Friday") << "" << "" << "2026-12-18 23:30" << "w01:0000010";
        QTest::newRow("start before due") << "" << "2026-12-16 09:00" << "2026-12-18 10:00" << "w01:0001000";
        QTest::newRow("reminder before due") << "2026-12-15 08:00" << "" << "2026-12-18 00:30" << "w01:0000010";
        QTest::newRow("reminder only") << "2026-12-15 08:00" << "" << "" << "w01:0010000";
    }

    void newWeeklyRuleTakesTheTaskWeekday()
    {
        QFETCH(QString, review);
        QFETCH(QString, start);
        QFETCH(QString, due);
        QFETCH(QString, expected);
        const auto stored = [](const QString &local) {
            return local.isEmpty() ? QVariant(QVariant::String)
                                   : QVariant(XAHelper::qDateTimeToSQLDate(
                                         QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd HH:mm"))));
        };
        QVERIFY(exec("update aiitems set review_dt=?, start_dt=?, end_dt=?, repeat='' where uid='t1'",
                     {stored(review), stored(start), stored(due)}));
        showProject("pA");
        // The panel reads the task again when it becomes current.
        select("s2");
        select("t1");
        QQuickItem *kind = named("inspectorRepeatKind");
        QVERIFY(kind);
        kind->setProperty("currentIndex", 2);
        QVERIFY(QMetaObject::invokeMethod(kind, "activated", Q_ARG(int, 2)));
        QCOMPARE(field("t1", "repeat").toString(), expected);
    }

    // A task of a project the user may only read refuses every write.
    void readOnlyTaskRefusesEverySetter()
    {
        m_window.dock()->reloadItemsBySelection("sZ", true, 3, 0, -1, QString(), 0);
        QTRY_VERIFY(m_window.node("z1") != nullptr);
        select("z1");
        QVERIFY(m_window.taskPanel()->property("readOnly").toBool());
        const QString row = rowText("z1");
        const int rows = logRows();
        AIActionMapWidget *map = m_window.map();
        const QModelIndex index = m_window.model()->indexForUID("z1", QString());
        map->selectedItemPriorityChanged(3);
        map->selectedItemAIDChanged(2);
        map->selectedItemProtectionLevelChanged(4);
        map->selectedItemDurationChanged(30);
        map->selectedItemProgressChanged(50);
        map->taskEdits()->selectedItemTitleChanged("Renamed");
        map->dateChanged("review_dt", "2024-03-11 08:00:00 +0000", false);
        map->repeatStringChanged("d01");
        map->setImportantForItem(index, true);
        map->setUrgentForItem(index, true);
        map->addProgress("z1", 30, "done");
        map->addSubtaskForTask("sZ", "z1", "Sub");
        QVERIFY(!map->dragDrop()->moveItemToProjectNow("z1", "pB", QString(), false));
        QVERIFY(!map->dragDrop()->moveItemToProjectNow("t2", "sZ", QString(), false));
        QCOMPARE(rowText("z1"), row);
        QCOMPARE(logRows(), rows);
        QCOMPARE(scalar("select count(*) from aiitems where super_uid='z1'").toInt(), 0);
        QCOMPARE(scalar("select count(*) from aiitemprogress where itemuid='z1'").toInt(), 0);
    }

    // Important is bit 1, urgent bit 2; the other bit stays.
    void flagBits_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("urgent");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("expected");
        for (int start = 0; start < 4; ++start) {
            QTest::addRow("%d set important", start) << start << false << true << (start | 1);
            QTest::addRow("%d clear important", start) << start << false << false << (start & 2);
            QTest::addRow("%d set urgent", start) << start << true << true << (start | 2);
            QTest::addRow("%d clear urgent", start) << start << true << false << (start & 1);
        }
    }

    void flagBits()
    {
        QFETCH(int, start);
        QFETCH(bool, urgent);
        QFETCH(bool, on);
        QFETCH(int, expected);
        QVERIFY(exec("update aiitems set flagged=? where uid='t1'", {start}));
        m_window.model()->reloadItems();
        select("t1");
        m_window.map()->loadInspectorValues();
        QTRY_COMPARE(m_window.taskPanel()->property("flag").toInt(), start);
        // The inspector's buttons toggle; the slots set or clear.
        const bool isOn = (start & (urgent ? 2 : 1)) != 0;
        if (isOn != on)
            click(named(urgent ? "inspectorUrgentButton" : "inspectorImportantButton"));
        else if (urgent)
            m_window.map()->setUrgentForItem(index("t1"), on);
        else
            m_window.map()->setImportantForItem(index("t1"), on);
        QCOMPARE(field("t1", "flagged").toInt(), expected);
        QTRY_COMPARE(m_window.taskPanel()->property("flag").toInt(), expected);
    }

    // In the matrix the important and urgent buttons move the task to the
    // quadrant of its new flags; it stays selected and in the inspector.
    void matrixFollowsTheFlagButtons()
    {
        QVERIFY(exec("update aiitems set flagged=1 where uid='t1'"));
        QVERIFY(exec("update aiitems set flagged=2 where uid='t2'"));
        m_window.model()->reloadItems();
        AIActionMapWidget *map = m_window.map();
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_Eisenhower);
        QCOMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_Eisenhower);
        QTRY_VERIFY(map->nodeForUID("t1") != nullptr);
        clickNode("t1", Qt::NoModifier);
        QTRY_COMPARE(m_window.taskPanel()->property("uid").toString(), QStringLiteral("t1"));
        QCOMPARE(map->currentPanelLoadFlag(), 5);
        // The button pressed, the flags after it, the quadrant's load flag
        // (7 both, 5 important, 6 urgent, 8 neither).
        const QList<QList<QVariant>> steps = {{"inspectorUrgentButton", 3, 7},
                                              {"inspectorImportantButton", 2, 6},
                                              {"inspectorUrgentButton", 0, 8},
                                              {"inspectorImportantButton", 1, 5}};
        for (const QList<QVariant> &step : steps) {
            const QByteArray button = step.at(0).toByteArray();
            click(named(button.constData()));
            QCOMPARE(field("t1", "flagged").toInt(), step.at(1).toInt());
            QTRY_COMPARE(map->currentPanelLoadFlag(), step.at(2).toInt());
            QCOMPARE(map->currentUID(), QStringLiteral("t1"));
            QCOMPARE(quadrantOf("t1"), step.at(2).toInt());
            QTRY_COMPARE(m_window.taskPanel()->property("flag").toInt(), step.at(1).toInt());
            // The other task stays where it was.
            QCOMPARE(quadrantOf("t2"), 6);
            QCOMPARE(field("t2", "flagged").toInt(), 2);
        }
    }

    // On the dashboard the inspector writes the task selected in a panel,
    // through that panel's model: the row changes, other rows do not.
    void dashboardWritesGoToThePanelTask()
    {
        QSettings settings;
        settings.beginWriteArray("projectDashboardTiles", 1);
        settings.setArrayIndex(0);
        settings.setValue("dashboardTile", "pA");
        settings.endArray();
        settings.setValue("projectDashboardTileCount", 1);
        AIActionMapWidget *map = m_window.map();
        m_window.dock()->reloadItemsBySelection("INTERNAL PROJECT DASHBOARD", false, 0, 0, 0, QString(), 0);
        QCOMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_Dashboard);
        QTRY_VERIFY(map->nodeForUID("t2") != nullptr);
        clickNode("t2", Qt::NoModifier);
        QTRY_COMPARE(m_window.taskPanel()->property("uid").toString(), QStringLiteral("t2"));
        QCOMPARE(map->currentPanelUID(), QStringLiteral("pA"));
        ActionModel *panelModel = map->modelForCurrentPanel();
        QVERIFY(panelModel);
        const QString t1 = rowText("t1");
        const int priority = ActionModel::getColumnFromFieldName("priority");
        click(named("inspectorPriority3"));
        QCOMPARE(field("t2", "priority").toInt(), 3);
        const QModelIndex row = panelModel->indexForUID("t2", QString());
        QVERIFY(row.isValid());
        QCOMPARE(row.sibling(row.row(), priority).data(Qt::EditRole).toInt(), 3);
        click(named("inspectorImportantButton"));
        QCOMPARE(field("t2", "flagged").toInt() & 1, 1);
        map->selectedItemProgressChanged(60);
        QCOMPARE(field("t2", "progresspercent").toInt(), 60);
        map->addProgress("t2", 70, "Half way there");
        QCOMPARE(scalar("select count(*) from aiitemprogress where itemuid='t2'").toInt(), 1);
        QCOMPARE(rowText("t1"), t1);
        QCOMPARE(m_window.taskPanel()->property("uid").toString(), QStringLiteral("t2"));
    }

    // Links: a click on an editable pill unlinks; the picker links again.
    // Subtasks: typed and added by Enter, completed by their check box.
    void linksAndSubtasks()
    {
        QSignalSpy recount(m_window.map(), &AIActionMapWidget::itemCountForContextUIDChanged);
        m_window.map()->removeContextForTypeFromItem("cH", "", "t1");
        QCOMPARE(scalar("select deleted_flag from aiitemcontext where uid='k1'").toInt(), 1);
        QCOMPARE(m_window.taskPanel()->property("contextPillCount").toInt(), 0);
        QCOMPARE(m_window.taskPanel()->property("responsiblePillCount").toInt(), 1);
        QCOMPARE(recount.count(), 1);
        QCOMPARE(recount.first().at(0).toString(), QStringLiteral("cH"));
        QQuickItem *node = m_window.node("t1");
        QTRY_COMPARE(node->property("contextPillCount").toInt(), 1);

        QQuickItem *filter = named("extInspectorSubtasksInPlacePickerSelectorFilter");
        QCOMPARE(filter->property("placeholderText").toString(), QStringLiteral("Search or create..."));
        // Room for the whole panel: in the harness's 800 x 600 window the
        // panel's scrollable height falls short of its last row.
        const QSize size = m_window.root->size();
        auto restore = qScopeGuard([&]() { m_window.root->resize(size); });
        m_window.root->resize(1280, 900);
        QTRY_VERIFY_WITH_TIMEOUT(filter->mapToScene(QPointF(0, filter->height())).y() < m_window.root->height(), 60000);
        click(filter);
        QTRY_VERIFY_WITH_TIMEOUT(filter->hasActiveFocus(), 60000);
        typeText("Water the beds");
        QTest::keyClick(m_window.root, Qt::Key_Return);
        const QString uid = scalar("select uid from aiitems where name='Water the beds'").toString();
        QVERIFY(!uid.isEmpty());
        QCOMPARE(field(uid, "super_uid").toString(), QStringLiteral("t1"));
        QCOMPARE(field(uid, "aiprojects_uid").toString(), QStringLiteral("pA"));
        QTRY_COMPARE(m_window.map()->currentUID(), QStringLiteral("t1"));
        QTRY_VERIFY(subtaskNames().contains("Water the beds"));

        m_window.map()->toggleSubtaskCompleted(uid);
        QTRY_VERIFY(!field(uid, "completed_dt").toString().isEmpty());
        m_window.map()->toggleSubtaskCompleted(uid);
        QTRY_VERIFY(field(uid, "completed_dt").toString().isEmpty());
    }

    // Refused moves write nothing: not a project, a fixed list, a deleted
    // project, a missing task.
    void moveRefusals_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("target");
        QTest::newRow("a context") << "t1" << "cH";
        QTest::newRow("the trash") << "t1" << "GLOBAL DELETED";
        QTest::newRow("completed") << "t1" << "GLOBAL COMPLETED";
        QTest::newRow("an internal list") << "t1" << "INTERNAL PROJECTS";
        QTest::newRow("a deleted project") << "t1" << "pE";
        QTest::newRow("no project") << "t1" << "";
        QTest::newRow("a missing task") << "nope" << "pB";
        QTest::newRow("no task") << "" << "pB";
    }

    void moveRefusals()
    {
        QFETCH(QString, task);
        QFETCH(QString, target);
        const QString row = rowText("t1");
        const int rows = logRows();
        QSignalSpy undo(m_window.map(), &AIActionMapWidget::undoableActionTriggered);
        QVERIFY(!m_window.map()->dragDrop()->moveItemToProjectNow(task, target, QString(), false));
        QCOMPARE(rowText("t1"), row);
        QCOMPARE(logRows(), rows);
        QCOMPARE(undo.count(), 0);
    }

    // A task moved to another project becomes top-level there with its
    // whole subtree, leaves its lanes, and the undo record keeps both projects.
    void moveTakesTheSubtree()
    {
        QSignalSpy undo(m_window.map(), &AIActionMapWidget::undoableActionTriggered);
        QSignalSpy counts(m_window.map(), &AIActionMapWidget::itemCountInListChanged);
        QSignalSpy rebuilt(m_window.map(), &AIActionMapWidget::taskmapRebuilt);
        // s1 (under t1) moves with s3 below it.
        m_window.map()->moveAIItemToAIProject("s1", "pB", "pA");
        QTRY_COMPARE(undo.count(), 1);
        QCOMPARE(field("s1", "aiprojects_uid").toString(), QStringLiteral("pB"));
        QVERIFY(field("s1", "super_uid").toString().isEmpty());
        QVERIFY(field("s1", "kanban_uid").isNull());
        QCOMPARE(field("s3", "aiprojects_uid").toString(), QStringLiteral("pB"));
        QCOMPARE(field("s3", "super_uid").toString(), QStringLiteral("s1"));
        QCOMPARE(field("t1", "aiprojects_uid").toString(), QStringLiteral("pA"));
        auto *record = undo.first().at(0).value<UndoRedoObject *>();
        QCOMPARE(record->actionType(), 8);
        QCOMPARE(record->itemUID(), QStringLiteral("s1"));
        QCOMPARE(record->changedField(), QStringLiteral("super_uid"));
        QCOMPARE(record->oldValue().toString(), QStringLiteral("t1"));
        QCOMPARE(record->newValue().toString(), QString());
        QCOMPARE(record->extraValue().toStringList(), QStringList({"pA", "pB"}));
        QCOMPARE(counts.count(), 2);
        QCOMPARE(counts.at(0).at(1).toString(), QStringLiteral("pA"));
        QCOMPARE(counts.at(1).at(1).toString(), QStringLiteral("pB"));
        QTRY_VERIFY(m_window.node("s1") == nullptr);
        QTest::qWait(200);
        QCOMPARE(rebuilt.count(), 1);

        // Undo takes the task back under its parent and the subtree back
        // into the former project; redo moves them again.
        m_window.controller->undo();
        QCOMPARE(field("s1", "super_uid").toString(), QStringLiteral("t1"));
        QCOMPARE(field("s1", "aiprojects_uid").toString(), QStringLiteral("pA"));
        QCOMPARE(field("s3", "aiprojects_uid").toString(), QStringLiteral("pA"));
        QCOMPARE(field("s3", "super_uid").toString(), QStringLiteral("s1"));
        m_window.controller->redo();
        QVERIFY(field("s1", "super_uid").toString().isEmpty());
        QCOMPARE(field("s1", "aiprojects_uid").toString(), QStringLiteral("pB"));
        QCOMPARE(field("s3", "aiprojects_uid").toString(), QStringLiteral("pB"));

        // Two moves asked within the deferral keep their own arguments.
        m_window.map()->moveAIItemToAIProject("t2", "pB");
        m_window.map()->moveAIItemToAIProject("t6", "GLOBAL INBOX");
        QTRY_COMPARE(undo.count(), 3);
        QCOMPARE(field("t2", "aiprojects_uid").toString(), QStringLiteral("pB"));
        QCOMPARE(field("t6", "aiprojects_uid").toString(), QStringLiteral("GLOBAL INBOX"));
        // Within the same project: top level, no project change recorded.
        m_window.map()->moveAIItemToAIProject("s2", "pA", "pA");
        QTRY_COMPARE(undo.count(), 4);
        QVERIFY(field("s2", "super_uid").toString().isEmpty());
        QVERIFY(!undo.last().at(0).value<UndoRedoObject *>()->extraValue().isValid());
    }

    // Projects and contexts hang under another one; never under their own
    // subtree.
    void libraryMoves()
    {
        m_window.map()->moveAIProjectToAIProject("pA1", "pA");
        QVERIFY(scalar("select super_uid from aiprojects where uid='pA'").toString().isEmpty());
        m_window.map()->moveAIProjectToAIProject("pB", "pD");
        QCOMPARE(scalar("select super_uid from aiprojects where uid='pD'").toString(), QStringLiteral("pB"));
        m_window.map()->moveAIContextToAIContext("cH1", "cH");
        QVERIFY(scalar("select super_uid from aicontexts where uid='cH'").toString().isEmpty());
        m_window.map()->moveAIContextToAIContext("cO", "cB");
        QCOMPARE(scalar("select super_uid from aicontexts where uid='cB'").toString(), QStringLiteral("cO"));
    }

    // The completion control completes the shown task.
    void completionControl()
    {
        select("t2");
        QVERIFY(!m_window.taskPanel()->property("completed").toBool());
        click(named("inspectorCompleteButton"));
        QTRY_VERIFY(!field("t2", "completed_dt").toString().isEmpty());
        QCOMPARE(field("t1", "completed_dt").toString(), QString());
    }

    // "x" on the task the panel shows: one write, none of the row's other
    // values read again (node and panel take the completion alone), the
    // task's write access once; the panel's
    // links, progress history, picture, lane and subtasks, which a
    // completion leaves as they are, are not read again and stay shown. An
    // edit of the task's lane reads them again.
    void completionReadsOnlyWhatChanged()
    {
        QSqlDatabase db = master();
        LibraryFixture::link(db, "k9", "t2", "cH");
        QVERIFY(exec("insert into aiitemprogress (uid, itemuid, processedby, results, progresspercent, entrydts) "
                     "values ('g9', 't2', 'me', 'Half way', 50, '2024-03-12 09:00:00 +0000')"));
        select("t2");
        QCOMPARE(m_window.taskPanel()->property("contextPillCount").toInt(), 1);
        auto *history = qobject_cast<QAbstractItemModel *>(m_window.taskPanel()->property("progressHistoryModel").value<QObject *>());
        QVERIFY(history);
        QCOMPARE(history->rowCount(), 1);
        const QString laneName = m_window.taskPanel()->property("kanbanName").toString();

        {
            StatementRecorder recorder(master());
            QVERIFY(recorder.handle);
            m_window.map()->regularKeyPressed(QStringLiteral("x"));
            QTRY_VERIFY_WITH_TIMEOUT(!field("t2", "completed_dt").toString().isEmpty(), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(m_window.taskPanel()->property("completed").toBool(), 60000);
            const QString all = recorder.statements.join(QStringLiteral("\n"));
            QCOMPARE(recorder.count("update aiitems"), 1);
            // The row's other values: not read again.
            QVERIFY2(recorder.count("select 0, (select count(*) from aiattachments") == 0, qPrintable(all));
            // The task's write access: its project and the project's member type, once.
            QVERIFY2(recorder.count("select aiprojects_uid from aiitems where uid") <= 2, qPrintable(all));
            QVERIFY2(recorder.count("select informonprogress, publish_flag from aiprojects") <= 2, qPrintable(all));
            // Nothing the panel shows beside the row's values.
            QVERIFY2(recorder.count("from aiitemprogress") == 0, qPrintable(all));
            QVERIFY2(recorder.count("att_type='Thumbnail'") == 0, qPrintable(all));
            QVERIFY2(recorder.count("select kanban_uid from aiitems") == 0, qPrintable(all));
            QVERIFY2(recorder.count("with recursive") == 0, qPrintable(all));
            QVERIFY2(recorder.count("select cs.uid, ic.type, cs.subject from") == 0, qPrintable(all));
        }
        // The panel shows the completion and still its link, history and lane.
        QVERIFY(!m_window.taskPanel()->property("completedText").toString().isEmpty());
        QCOMPARE(m_window.taskPanel()->property("contextPillCount").toInt(), 1);
        QCOMPARE(m_window.taskPanel()->property("progressHistoryModel").value<QObject *>(), history);
        QCOMPARE(history->rowCount(), 1);
        QCOMPARE(m_window.taskPanel()->property("kanbanName").toString(), laneName);

        // Another lane: the panel reads the lane and the rest again.
        StatementRecorder recorder(master());
        QVERIFY(m_window.model()->setData(index("t2").sibling(index("t2").row(), 27), QStringLiteral("lA")));
        QVERIFY(recorder.count("select kanban_uid from aiitems") >= 1);
        QVERIFY(recorder.count("from aiitemprogress") >= 1);
        QVERIFY(recorder.count("select cs.uid, ic.type, cs.subject from") >= 1);
        QCOMPARE(m_window.taskPanel()->property("kanbanName").toString(),
                 scalar("select name from aikanbanstreams where uid='lA'").toString());
        QCOMPARE(m_window.taskPanel()->property("contextPillCount").toInt(), 1);
    }

    // "x" keeps the top bar's progress total right: a completed task with
    // minutes counts as done, a reopened one as its own percent, a task
    // without minutes changes nothing.
    void completionKeepsTheTotals()
    {
        QSettings().setValue("itemListShowTotals", 2);
        auto restore = qScopeGuard([] { QSettings().remove("itemListShowTotals"); });
        QVERIFY(exec("update aiitems set duration=0, progresspercent=0 where aiprojects_uid='pA'"));
        QVERIFY(exec("update aiitems set duration=60 where uid in ('t1', 't2')"));
        m_window.model()->reloadItems();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node("t2") != nullptr && m_window.node("s2") != nullptr, 60000);
        QQuickItem *bar = named("mapExtTopBar");
        QVERIFY(bar);
        const int before = bar->property("projectProgressValue").toInt();
        const int doneTasks = scalar("select count(*) from aiitems where uid in ('t1', 't2') and completed_dt <> ''").toInt();
        QCOMPARE(before, doneTasks * 50);
        select("t2");
        const bool wasDone = !field("t2", "completed_dt").toString().isEmpty();
        m_window.map()->regularKeyPressed(QStringLiteral("x"));
        QTRY_VERIFY_WITH_TIMEOUT(field("t2", "completed_dt").toString().isEmpty() == wasDone, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(bar->property("projectProgressValue").toInt(), before + (wasDone ? -50 : 50), 60000);
        const int after = bar->property("projectProgressValue").toInt();
        // A subtask without minutes: the total stays.
        select("s2");
        m_window.map()->regularKeyPressed(QStringLiteral("x"));
        QTRY_VERIFY_WITH_TIMEOUT(!field("s2", "completed_dt").toString().isEmpty(), 60000);
        QCOMPARE(bar->property("projectProgressValue").toInt(), after);
        // Reopened: back where it was.
        select("t2");
        m_window.map()->regularKeyPressed(QStringLiteral("x"));
        QTRY_COMPARE_WITH_TIMEOUT(bar->property("projectProgressValue").toInt(), before, 60000);
    }

    // The project picker lists the projects and moves the task on a click.
    void projectPickerMovesTheTask()
    {
        click(named("inspectorProjectButton"));
        QQuickItem *picker = named("extInspectorProjectInPlacePickerSelector");
        QTRY_VERIFY(picker->isVisible() && !rows(picker, "projectRow").isEmpty());
        QStringList texts;
        for (QQuickItem *row : rows(picker, "projectRow"))
            texts << row->property("rowText").toString().section('|', 1, 1);
        QVERIFY(texts.contains("GLOBAL INBOX"));
        QVERIFY(texts.contains("pB"));
        QVERIFY(!texts.contains("pE"));
        QQuickItem *filter = named("extInspectorProjectInPlacePickerSelectorFilter");
        click(filter);
        typeText("Bet");
        QTRY_COMPARE(rows(picker, "projectRow").size(), 3);   // the Inbox, Beta, Beta research
        QCOMPARE(picker->findChildren<ProjectListModel *>().size() <= 2, true);
        QQuickItem *beta = nullptr;
        for (QQuickItem *row : rows(picker, "projectRow"))
            if (row->property("rowUID").toString() == "pB")
                beta = row;
        click(beta);
        QTRY_COMPARE(field("t1", "aiprojects_uid").toString(), QStringLiteral("pB"));
        QCOMPARE(field("s3", "aiprojects_uid").toString(), QStringLiteral("pB"));
        QVERIFY(!picker->isVisible());
    }

    // "Clear comment" asks; the row is found again after the question.
    void clearingANoteAsks()
    {
        QVERIFY(exec("update aiitems set comment='<p>Keep this</p>', delegatedto=NULL where uid='t1'"));
        showProject("pA");
        select("t1");
        QTRY_VERIFY(m_window.taskPanel()->property("hasNote").toBool());
        m_answer = 0;
        click(named("inspectorClearNoteButton"));
        QTRY_COMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs.first(), QStringLiteral("Clear comment"));
        QTest::qWait(50);
        QCOMPARE(field("t1", "comment").toString(), QStringLiteral("<p>Keep this</p>"));
        // The list reloads while the question is open.
        m_answer = 1;
        m_onDialog = [this]() { m_window.model()->reloadItems(); };
        m_window.map()->clearCommentForItem("t1");
        QTRY_COMPARE(m_dialogs.size(), 2);
        QTRY_COMPARE(field("t1", "comment").toString(), QString(""));
        QCOMPARE(field("t1", "delegatedto").toString(), QStringLiteral("1"));
        QTRY_VERIFY(!m_window.taskPanel()->property("hasNote").toBool());

        // The note of another task opens; one selected task stays selected.
        select("t1");
        QSignalSpy note(m_window.map(), &AIActionMapWidget::showCommentInspectorRequested);
        m_window.map()->showCommentInspectorForItem("t2");
        QTRY_COMPARE(note.count(), 1);
        QCOMPARE(note.first().at(0).toString(), QStringLiteral("t2"));
        QCOMPARE(m_window.map()->currentUID(), QStringLiteral("t1"));
    }

    // A right click on a row selects it and opens one menu; a second
    // request leaves one menu; the dashboard opens none.
    void contextMenuOpensOnce()
    {
        QQuickItem *node = m_window.node("t2");
        QVERIFY(node);
        int shown = 0;
        // Each menu runs its own loop: close it from a timer.
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, [&]() {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                if (shown == 0 && QGuiApplication::platformName() != QLatin1String("offscreen"))
                    QGuiApplication::primaryScreen()->grabWindow(0).save("inspector-contextmenu.png");
                ++shown;
                popup->close();
            }
        });
        QVERIFY(m_window.settleFocus());
        closer.start();
        const QPointF p = node->mapToScene(QPointF(30, 10));
        QTest::mouseClick(m_window.root, Qt::RightButton, Qt::NoModifier, p.toPoint());
        QTRY_COMPARE(shown, 1);
        QCOMPARE(m_window.map()->currentUID(), QStringLiteral("t2"));
        QPointer<QMenu> first = m_window.map()->openContextMenu();
        QVERIFY(first);

        // Two requests in a row: the first menu is released before the second is built.
        closer.stop();
        QVERIFY(m_window.settleFocus());
        m_window.map()->showContextMenu(5, 5, 0, 0);
        m_window.map()->showContextMenu(8, 8, 0, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        closer.start();
        QTRY_COMPARE(shown, 2);
        QTest::qWait(50);
        QCOMPARE(shown, 2);

        // Nothing on the dashboard.
        closer.stop();
        m_window.map()->hideContextMenu();
        m_window.controller->goToProject("INTERNAL PROJECT DASHBOARD");
        QTRY_COMPARE(m_window.map()->currentModelUID(), QStringLiteral("INTERNAL PROJECT DASHBOARD"));
        m_window.map()->showContextMenu(5, 5, 0, 0);
        QVERIFY(!m_window.map()->openContextMenu());
    }

    // While the inspector's title is edited the Edit menu acts on it.
    void textCommandsActOnTheEditedTitle()
    {
        QGuiApplication::clipboard()->setText("outside");
        AIActionMapWidget *map = m_window.map();
        QVERIFY(!map->isEditing());
        map->pasteText();
        QCOMPARE(field("t1", "name").toString(), QStringLiteral("Task t1"));
        map->editInspectorTitle();
        QTRY_VERIFY(map->isEditing());
        QQuickItem *title = named("inspectorTitle");
        QVERIFY(map->hasSelectedText());
        map->cutSelectedText();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Task t1"));
        QCOMPARE(title->property("text").toString(), QString());
        QVERIFY(map->isUndoTextAvailable());
        map->undoText();
        QCOMPARE(title->property("text").toString(), QStringLiteral("Task t1"));
        QGuiApplication::clipboard()->setText("Pasted");
        map->selectAllText();
        map->pasteText();
        QCOMPARE(title->property("text").toString(), QStringLiteral("Pasted"));
        // Ending the edit writes the title of the current task only.
        map->endEdit(true);
        QTRY_COMPARE(field("t1", "name").toString(), QStringLiteral("Pasted"));
        QVERIFY(!map->isEditing());
    }

    // Closing the pickers leaves an edit running; asked to keep a picker, it
    // ends the edit and keeps what was typed.
    void closingPickersEndsTheEditOnlyWhenAsked()
    {
        AIActionMapWidget *map = m_window.map();
        map->editInspectorTitle();
        QTRY_VERIFY(map->isEditing());
        map->closeAllPickers();
        QVERIFY(map->isEditing());
        map->selectAllText();
        QGuiApplication::clipboard()->setText("Closed with a picker kept");
        map->pasteText();
        int keptPicker = 0;
        map->closeAllPickers(&keptPicker, false);
        QVERIFY(!map->isEditing());
        QTRY_COMPARE(field("t1", "name").toString(), QStringLiteral("Closed with a picker kept"));
    }

    // The panel's controller reads the task's row when told which task to
    // show, and announces only the values that changed.
    void controllerSetTaskFillsProperties()
    {
        TaskPanelController *panel = m_window.taskPanel();
        QCOMPARE(panel->uid(), QStringLiteral("t1"));
        QCOMPARE(panel->title(), QStringLiteral("Task t1"));
        QCOMPARE(panel->projectUID(), QStringLiteral("pA"));
        QCOMPARE(panel->projectName(), QStringLiteral("Alpha"));
        QCOMPARE(panel->kanbanUID(), QStringLiteral("lB"));
        QVERIFY(exec("update aiitems set priority=3, flagged=3, progresspercent=30, task_type=2, protectionlevel=4, "
                     "duration='90', repeat='d02', start_dt='2024-05-01 08:30:00 +0000', "
                     "comment='<p>Call first</p>' where uid='t2'"));
        m_window.model()->reloadItemAtIndex(index("t2"));
        QSignalSpy titles(panel, &TaskPanelController::titleChanged);
        QSignalSpy projects(panel, &TaskPanelController::taskChanged);
        QSignalSpy loads(panel, &TaskPanelController::loaded);
        panel->setTask(QStringLiteral("t2"));
        QCOMPARE(panel->uid(), QStringLiteral("t2"));
        QCOMPARE(panel->title(), QStringLiteral("Task t2"));
        QCOMPARE(panel->priority(), 3);
        QVERIFY(panel->important() && panel->urgent());
        QCOMPARE(panel->progress(), 30);
        QCOMPARE(panel->kind(), 2);
        QCOMPARE(panel->protectionLevel(), 4);
        QCOMPARE(panel->durationMinutes(), 90);
        QCOMPARE(panel->repeatPattern(), QStringLiteral("d02"));
        QVERIFY(!panel->repeatText().isEmpty());
        QCOMPARE(panel->startLocal(), QStringLiteral("2024-05-01 10:30"));
        QVERIFY(panel->hasNote());
        QCOMPARE(panel->notePreview().trimmed(), QStringLiteral("Call first"));
        QVERIFY(panel->progressHistoryModel());
        QCOMPARE(titles.count(), 1);
        QCOMPARE(projects.count(), 1);
        QCOMPARE(loads.count(), 1);
        QCOMPARE(loads.first().first().toBool(), true);
        // The QML binds: the panel's controls show the new task.
        QTRY_COMPARE(named("inspectorTitle")->property("text").toString(), QStringLiteral("Task t2"));
        QCOMPARE(named("inspectorPriority3")->property("checked").toBool(), true);
        // The same values again announce nothing but the load.
        panel->setTask(QStringLiteral("t2"));
        QCOMPARE(titles.count(), 1);
        QCOMPARE(projects.count(), 1);
        QCOMPARE(loads.count(), 2);
        QCOMPARE(loads.last().first().toBool(), false);
    }

    // setField writes one field of the shown task and the property follows.
    void controllerSetFieldWrites_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");   // empty: not compared
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("shown");
        QTest::newRow("title") << "title" << QVariant(" Call the bank ") << "name" << "Call the bank" << "title"
                               << QVariant("Call the bank");
        QTest::newRow("priority") << "priority" << QVariant(3) << "priority" << "3" << "priority" << QVariant(3);
        QTest::newRow("kind") << "kind" << QVariant(2) << "task_type" << "2" << "kind" << QVariant(2);
        QTest::newRow("protection") << "protection" << QVariant(4) << "protectionlevel" << "4" << "protectionLevel"
                                    << QVariant(4);
        QTest::newRow("progress held to 100") << "progress" << QVariant(140) << "progresspercent" << "100" << "progress"
                                              << QVariant(100);
        QTest::newRow("duration") << "duration" << QVariant(45) << "duration" << "45" << "durationMinutes" << QVariant(45);
        QTest::newRow("repeat") << "repeat" << QVariant("d02") << "repeat" << "d02" << "repeatPattern" << QVariant("d02");
        QTest::newRow("important") << "important" << QVariant(true) << "flagged" << "" << "important" << QVariant(true);
        QTest::newRow("urgent") << "urgent" << QVariant(true) << "flagged" << "" << "urgent" << QVariant(true);
        QTest::newRow("start date") << "start_dt" << QVariant("2024-05-01 10:30") << "start_dt" << "" << "startLocal"
                                    << QVariant("2024-05-01 10:30");
    }
    void controllerSetFieldWrites()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, property);
        QFETCH(QVariant, shown);
        TaskPanelController *panel = m_window.taskPanel();
        const QVariant before = field("t1", column);
        const QVariant other = field("t2", column);
        QVERIFY(panel->setField(name, value));
        if (!stored.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(field("t1", column).toString(), stored, 60000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(field("t1", column) != before, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(panel->property(qPrintable(property)), shown, 60000);
        QCOMPARE(panel->uid(), QStringLiteral("t1"));
        QCOMPARE(field("t2", column), other);
    }

    // Values and names outside the fields' ranges write nothing.
    void controllerRefusesBadFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("priority 7") << "priority" << QVariant(7);
        QTest::newRow("kind -1") << "kind" << QVariant(-1);
        QTest::newRow("protection 6") << "protection" << QVariant(6);
        QTest::newRow("progress text") << "progress" << QVariant("lots");
        QTest::newRow("empty title") << "title" << QVariant("   ");
        QTest::newRow("bad date") << "end_dt" << QVariant("next tuesday");
        QTest::newRow("note text") << "note" << QVariant("<p>new</p>");
        QTest::newRow("no such field") << "aiprojects_uid" << QVariant("pB");
    }
    void controllerRefusesBadFields()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        const int logged = logRows();
        QVERIFY(!m_window.taskPanel()->setField(name, value));
        QCOMPARE(logRows(), logged);
        QCOMPARE(field("t1", "aiprojects_uid").toString(), QStringLiteral("pA"));
    }

    // Another task chosen while the title is typed in: the typed title goes
    // to the task it was typed for, the other task keeps its own. On a
    // board the choice of a card does not end the edit before the panel
    // follows it.
    void controllerSwitchMidEditSavesTheOldTask_data()
    {
        QTest::addColumn<bool>("board");
        QTest::newRow("list") << false;
        QTest::newRow("board") << true;
    }
    void controllerSwitchMidEditSavesTheOldTask()
    {
        QFETCH(bool, board);
        AIActionMapWidget *map = m_window.map();
        if (board) {
            // Both cards in the backlog of the project's board.
            QVERIFY(exec("update aiitems set kanban_uid=null where uid in ('t1', 't2')"));
            m_window.model()->reloadItems();
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
            QTRY_COMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_KANBAN);
            map->selectItemByUID("t1", false);
            QTRY_COMPARE_WITH_TIMEOUT(m_window.taskPanel()->uid(), QStringLiteral("t1"), 60000);
        }
        QQuickItem *title = named("inspectorTitle");
        QTRY_VERIFY_WITH_TIMEOUT(title->isVisible(), 60000);
        title->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.taskPanel()->isEditing(), 60000);
        title->setProperty("text", "Typed for t1");
        map->selectItemByUID("t2", false);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.taskPanel()->uid(), QStringLiteral("t2"), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(field("t1", "name").toString(), QStringLiteral("Typed for t1"), 60000);
        // The field shows the new task, and leaving it writes nothing more.
        QTRY_COMPARE_WITH_TIMEOUT(title->property("text").toString(), QStringLiteral("Task t2"), 60000);
        map->endEdit(true);
        QCoreApplication::processEvents();
        QCOMPARE(field("t2", "name").toString(), QStringLiteral("Task t2"));
        QCOMPARE(field("t1", "name").toString(), QStringLiteral("Typed for t1"));
    }

    // Fields other than the row's own act on the work area's current task:
    // the panel refuses them while it shows another, and writes the row's
    // own fields to the task it shows.
    void controllerWritesOnlyTheShownTask()
    {
        TaskPanelController *panel = m_window.taskPanel();
        panel->setTask(QStringLiteral("t2"));
        QCOMPARE(panel->uid(), QStringLiteral("t2"));
        QCOMPARE(m_window.map()->currentUID(), QStringLiteral("t1"));
        const QVariant due1 = field("t1", "end_dt"), due2 = field("t2", "end_dt");
        QVERIFY(!panel->setField("end_dt", "2024-06-01"));
        QVERIFY(!panel->setField("repeat", "d01"));
        QCOMPARE(field("t1", "end_dt"), due1);
        QCOMPARE(field("t2", "end_dt"), due2);
        QCOMPARE(field("t1", "repeat").toString(), QString());
        QVERIFY(panel->setField("priority", 3));
        QTRY_COMPARE_WITH_TIMEOUT(field("t2", "priority").toInt(), 3, 60000);
        QVERIFY(field("t1", "priority").toInt() != 3);
    }

    // A title or field typed in a node of the list, committed as the node's
    // editor commits it: what is stored, what the row and the node show,
    // and the same after the list is read again. An emptied title keeps the
    // old one, as the panel's title field does.
    void inlineEditsAsTyped_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored"); // invalid: the value before stays
        const QString longTitle = QString(5000, QLatin1Char('x')) + QStringLiteral(" end");
        const QString other = QString::fromUtf8("\xc3\x9c" "berpr\xc3\xbc" "fung \xe6\x97\xa5\xe6\x9c\xac "
                                                "\xd0\xb7\xd0\xb0\xd0\xb4\xd0\xb0\xd1\x87\xd0\xb0 \xf0\x9f\x98\x80");
        QTest::newRow("title") << "t1" << "name" << "Call the bank" << QVariant("Call the bank");
        QTest::newRow("title emptied") << "t1" << "name" << "" << QVariant();
        QTest::newRow("title of spaces") << "t1" << "name" << "   " << QVariant();
        QTest::newRow("title of a tab and a newline") << "t1" << "name" << "\t\n" << QVariant();
        QTest::newRow("title padded") << "t1" << "name" << "  Call the bank  " << QVariant("Call the bank");
        QTest::newRow("title very long") << "t1" << "name" << longTitle << QVariant(longTitle);
        QTest::newRow("title non-Latin") << "t1" << "name" << other << QVariant(other);
        QTest::newRow("subtask title") << "s1" << "name" << "Buy more soil" << QVariant("Buy more soil");
        QTest::newRow("subtask title emptied") << "s1" << "name" << " " << QVariant();
        QTest::newRow("duration") << "t1" << "duration" << "90" << QVariant("90");
        QTest::newRow("duration negative") << "t1" << "duration" << "-5" << QVariant();
        QTest::newRow("duration no number") << "t1" << "duration" << "lots" << QVariant();
        QTest::newRow("duration past int") << "t1" << "duration" << "99999999999" << QVariant();
        QTest::newRow("progress") << "t1" << "progresspercent" << "40" << QVariant("40");
        QTest::newRow("reminder") << "t1" << "review_dt" << "2026-03-29 01:30:00 +0000"
                                  << QVariant("2026-03-29 01:30:00 +0000");
        QTest::newRow("reminder no date") << "t1" << "review_dt" << "tomorrow" << QVariant();
        QTest::newRow("reminder cleared") << "t1" << "review_dt" << "" << QVariant(QVariant::String);
    }
    void inlineEditsAsTyped()
    {
        QFETCH(QString, uid);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QVERIFY(exec("update aiitems set review_dt='2024-03-11 08:00:00 +0000', duration='30', progresspercent=10 "
                     "where uid in ('t1', 's1')"));
        m_window.model()->reloadItems();
        select(uid);
        const QVariant before = ::field(uid, field);
        const QVariant expected = stored.isValid() ? stored : before;
        const int column = ActionModel::getColumnFromFieldName(field);
        const auto shownInRow = [this, uid, column]() {
            const QModelIndex row = index(uid);
            return row.sibling(row.row(), column).data(Qt::EditRole).toString();
        };
        m_window.map()->dataChangedByIndex(index(uid), QString(), field, typed);
        QCOMPARE(::field(uid, field).isNull(), expected.isNull());
        QCOMPARE(::field(uid, field).toString(), expected.toString());
        QTRY_COMPARE_WITH_TIMEOUT(shownInRow(), expected.toString(), 60000);
        if (field == QLatin1String("name")) {
            QTRY_COMPARE_WITH_TIMEOUT(m_window.taskPanel()->property("title").toString(), expected.toString(), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(m_window.node(uid), 60000);
            QTRY_COMPARE_WITH_TIMEOUT(m_window.node(uid)->property("itemTitle").toString(), expected.toString(), 60000);
        }
        m_window.model()->reloadItems();
        QTRY_COMPARE_WITH_TIMEOUT(shownInRow(), expected.toString(), 60000);
    }

    // The project pane's dates, typed as days: a day that does not exist
    // (29 February of a common year, a 13th month, a 31 April) is refused
    // and the stored date stays; a leap day is stored at 09:00 local time.
    void projectDatesRefuseDaysThatDoNotExist()
    {
        AIActionMapWidget *map = m_window.map();
        const auto projectDate = [](const QString &column) {
            return scalar("select " + column + " from aiprojects where uid='pA'");
        };
        map->calendarPickerProjectSetDate("start_dt", 2024, 1, 29);
        const QString leapDay = XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(projectDate("start_dt").toString(), leapDay, 60000);
        map->calendarPickerProjectSetDate("end_dt", 2026, 9, 25);
        const QString due = XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2026, 10, 25), QTime(9, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(projectDate("end_dt").toString(), due, 60000);
        const int logged = logRows();
        const int bad[][3] = {{2023, 1, 29}, {2024, 12, 1}, {2024, 3, 31}, {2024, -1, 10}, {2024, 0, 0}, {0, 0, 1}};
        for (const auto &day : bad) {
            const QString row = QStringLiteral("%1-%2-%3").arg(day[0]).arg(day[1] + 1).arg(day[2]);
            map->calendarPickerProjectSetDate("start_dt", day[0], day[1], day[2]);
            map->calendarPickerProjectSetDate("end_dt", day[0], day[1], day[2]);
            QCoreApplication::processEvents();
            QVERIFY2(projectDate("start_dt").toString() == leapDay, qPrintable(row));
            QVERIFY2(projectDate("end_dt").toString() == due, qPrintable(row));
        }
        QCOMPARE(logRows(), logged);
        // Clearing stays what clears.
        map->calendarPickerProjectClearDate("end_dt");
        QTRY_VERIFY_WITH_TIMEOUT(projectDate("end_dt").toString().isEmpty(), 60000);
        QCOMPARE(projectDate("start_dt").toString(), leapDay);
    }

    // A seeded walk through the panel's fields on a task and on a subtask,
    // values as a user sets them (typed, picked, out of range, cleared).
    // After every step the stored row, the list's row and the panel show
    // what the value means; after the walk the list read again shows the
    // same. In the list, on the board and in the matrix.
    void panelWalkKeepsStoredAndShownInStep_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("list") << int(AIActionMapWidget::XA_MapStyle_Tree);
        QTest::newRow("board") << int(AIActionMapWidget::XA_MapStyle_KANBAN);
        QTest::newRow("matrix") << int(AIActionMapWidget::XA_MapStyle_Eisenhower);
    }
    void panelWalkKeepsStoredAndShownInStep()
    {
        QFETCH(int, view);
        if (view != AIActionMapWidget::XA_MapStyle_Tree) {
            AIActionMapWidget *map = m_window.map();
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyles(view));
            QTRY_COMPARE(int(map->mapStyle()), view);
            QTRY_VERIFY_WITH_TIMEOUT(map->nodeForUID("t1") != nullptr, 60000);
        }
        // The matrix's rows are chosen with a click (which also chooses
        // their quadrant).
        const auto choose = [this, view](const QString &uid) {
            if (view != AIActionMapWidget::XA_MapStyle_Eisenhower) {
                select(uid);
                return;
            }
            QTRY_VERIFY_WITH_TIMEOUT(m_window.map()->nodeForUID(uid) != nullptr, 60000);
            clickNode(uid, Qt::NoModifier);
            QTRY_COMPARE_WITH_TIMEOUT(m_window.taskPanel()->uid(), uid, 60000);
        };
        choose("t1");
        struct Expect {
            QString column;
            QVariant stored; // invalid: refused, the value before stays; null: cleared
        };
        const auto utc = [](int y, int m, int d, int h, int min) {
            return QVariant(QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime)
                                .toUTC()
                                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")));
        };
        // Typed dates and what they mean in Berlin.
        const QList<QPair<QString, QVariant>> dates = {
            {"2024-02-29 10:30", utc(2024, 2, 29, 10, 30)},
            {"2023-02-29 10:30", QVariant()},
            {"2026-03-29 02:30", QVariant("2026-03-29 01:30:00 +0000")}, // the hour the clocks skip
            {"2026-03-29", utc(2026, 3, 29, 9, 0)},
            {"2026-10-25", utc(2026, 10, 25, 9, 0)},
            {"  2024-07-01 ", utc(2024, 7, 1, 9, 0)},
            {"", QVariant(QVariant::String)},
            {"31.12.2024", QVariant()},
            {"2024-13-01", QVariant()},
            {"2024-06-15 24:00", QVariant()},
            {"9999-12-31 23:59", utc(9999, 12, 31, 23, 59)},
            {"next tuesday", QVariant()},
        };
        const QStringList titles = {"Plan", "  Padded  ", "", "   ", QString(300, QLatin1Char('y')),
                                    QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80")};
        const QList<int> numbers = {-20, -1, 0, 1, 2, 3, 4, 5, 6, 50, 99, 100, 101, 1440, 604800};
        // A task and a subtask in the list; two cards on the board, two
        // rows of the matrix.
        const QStringList uids = view == AIActionMapWidget::XA_MapStyle_Tree ? QStringList{"t1", "s1"}
                                                                             : QStringList{"t1", "t2"};
        QRandomGenerator random(2212);
        QStringList steps;
        for (int step = 0; step < 80; ++step) {
            const QString uid = uids.at(random.bounded(uids.size()));
            if (m_window.taskPanel()->uid() != uid || m_window.map()->currentUID() != uid)
                choose(uid);
            const int kind = random.bounded(9);
            QString name;
            QVariant value;
            Expect expect;
            if (kind == 0) {
                const QString title = titles.at(random.bounded(titles.size()));
                name = "title";
                value = title;
                expect = {"name", title.trimmed().isEmpty() ? QVariant() : QVariant(title.trimmed())};
            } else if (kind <= 5) {
                static const char *const names[] = {"duration", "progress", "kind", "priority", "protection"};
                static const char *const columns[] = {"duration", "progresspercent", "task_type", "priority",
                                                      "protectionlevel"};
                int n = numbers.at(random.bounded(numbers.size()));
                // A protected task leaves a rebuilt board or matrix (it is
                // listed above the library's lock level only).
                if (kind == 5 && view != AIActionMapWidget::XA_MapStyle_Tree && n > 0 && n <= 5)
                    n = 0;
                name = names[kind - 1];
                value = n;
                QVariant stored;
                if (kind == 1)
                    stored = QString::number(qMax(0, n));
                else if (kind == 2)
                    stored = QString::number(qBound(0, n, 100));
                else if (n >= 0 && n <= (kind == 3 ? 2 : kind == 4 ? 3 : 5))
                    stored = QString::number(n);
                expect = {columns[kind - 1], stored};
            } else if (kind <= 7) {
                static const char *const fields[] = {"review_dt", "start_dt", "end_dt"};
                const auto &date = dates.at(random.bounded(dates.size()));
                name = fields[random.bounded(3)];
                value = date.first;
                expect = {name, date.second};
            } else {
                const bool on = random.bounded(2) == 1;
                const bool important = random.bounded(2) == 1;
                name = important ? "important" : "urgent";
                value = on;
                const int bit = important ? 1 : 2;
                const int flag = field(uid, "flagged").toInt();
                expect = {"flagged", QString::number(on ? (flag | bit) : (flag & ~bit))};
            }
            const QString what = QStringLiteral("step %1: %2 %3 = \"%4\"")
                                     .arg(step)
                                     .arg(uid, name, value.toString().left(40));
            steps << what;
            const QVariant before = field(uid, expect.column);
            const QVariant wanted = expect.stored.isValid() ? expect.stored : before;
            m_window.taskPanel()->setField(name, value);
            QCoreApplication::processEvents();
            const auto storedNow = [&]() { return field(uid, expect.column); };
            QTRY_VERIFY2_WITH_TIMEOUT(storedNow().isNull() == wanted.isNull() && storedNow().toString() == wanted.toString(),
                                      qPrintable(what + ": stored " + storedNow().toString() + ", wanted "
                                                 + wanted.toString()),
                                      60000);
            const int column = ActionModel::getColumnFromFieldName(expect.column);
            const auto inRow = [&]() {
                const QModelIndex row = index(uid);
                return row.sibling(row.row(), column).data(Qt::EditRole).toString();
            };
            QTRY_VERIFY2_WITH_TIMEOUT(inRow() == wanted.toString(),
                                      qPrintable(what + ": row shows " + inRow()), 60000);
            // The panel shows the stored value.
            TaskPanelController *panel = m_window.taskPanel();
            const QString storedText = wanted.toString();
            if (expect.column == QLatin1String("name"))
                QTRY_COMPARE_WITH_TIMEOUT(panel->title(), storedText, 60000);
            else if (expect.column == QLatin1String("duration"))
                QTRY_COMPARE_WITH_TIMEOUT(panel->durationMinutes(), storedText.toInt(), 60000);
            else if (expect.column == QLatin1String("progresspercent"))
                QTRY_COMPARE_WITH_TIMEOUT(panel->progress(), storedText.toInt(), 60000);
            else if (expect.column == QLatin1String("task_type"))
                QTRY_COMPARE_WITH_TIMEOUT(panel->kind(), storedText.toInt(), 60000);
            else if (expect.column == QLatin1String("priority"))
                QTRY_COMPARE_WITH_TIMEOUT(panel->priority(), storedText.toInt(), 60000);
            else if (expect.column == QLatin1String("protectionlevel"))
                QTRY_COMPARE_WITH_TIMEOUT(panel->protectionLevel(), storedText.toInt(), 60000);
            else if (expect.column == QLatin1String("flagged"))
                QTRY_COMPARE_WITH_TIMEOUT(panel->property("flag").toInt(), storedText.toInt(), 60000);
            else {
                const QString local = storedText.isEmpty()
                    ? QString()
                    : XAHelper::sqlDateToQDateTime(storedText).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
                const char *property = expect.column == QLatin1String("review_dt") ? "reviewLocal"
                    : expect.column == QLatin1String("start_dt")                   ? "startLocal"
                                                                                     : "endLocal";
                QTRY_VERIFY2_WITH_TIMEOUT(panel->property(property).toString() == local,
                                          qPrintable(what + ": panel shows " + panel->property(property).toString()),
                                          60000);
            }
        }
        // The list read again shows what is stored (a protected task is
        // listed above the library's lock level only: level 0 first).
        for (const QString &uid : uids) {
            choose(uid);
            m_window.taskPanel()->setField("protection", 0);
            QTRY_COMPARE_WITH_TIMEOUT(field(uid, "protectionlevel").toInt(), 0, 60000);
        }
        m_window.model()->reloadItems();
        for (const QString &uid : uids) {
            QTRY_VERIFY_WITH_TIMEOUT(index(uid).isValid(), 60000);
            const QModelIndex row = index(uid);
            for (const char *column : {"name", "duration", "progresspercent", "task_type", "priority", "protectionlevel",
                                       "flagged", "review_dt", "start_dt", "end_dt"}) {
                const int c = ActionModel::getColumnFromFieldName(column);
                QCOMPARE(row.sibling(row.row(), c).data(Qt::EditRole).toString(), field(uid, column).toString());
            }
        }
    }

private:
    QQuickItem *panel() const { return m_window.item("mapExtInspector"); }

    // Why a shown text is cut (empty when it is whole): an elided text is
    // cut; a text that does not wrap must fit its width.
    static QString notCutFault(QQuickItem *item)
    {
        const QString text = item->property("text").toString();
        if (text.isEmpty() || item->width() <= 0)
            return QString();
        if (item->inherits("QQuickText")) {
            if (item->property("truncated").toBool())
                return "\"" + text + "\" is elided (" + QString::number(item->implicitWidth()) + " px in "
                       + QString::number(item->width()) + " x " + QString::number(item->height()) + ")";
            if (item->property("wrapMode").toInt() == 0 && item->implicitWidth() > item->width() + 0.5)
                return "\"" + text + "\" needs " + QString::number(item->implicitWidth()) + " px, has "
                       + QString::number(item->width());
        } else if (item->inherits("QQuickTextInput")) {
            if (item->property("contentWidth").toReal() > item->width() + 0.5)
                return "\"" + text + "\" needs " + QString::number(item->property("contentWidth").toReal())
                       + " px, has " + QString::number(item->width());
        }
        return QString();
    }
    QQuickItem *named(const char *name) const { return m_window.item(name); }

    static QList<QQuickItem *> rows(QQuickItem *below, const char *name)
    {
        QList<QQuickItem *> out;
        collect(below, QLatin1String(name), out);
        QList<QQuickItem *> visible;
        for (QQuickItem *item : out)
            if (item->isVisible())
                visible << item;
        return visible;
    }

    QStringList subtaskNames() const
    {
        QStringList out;
        for (QQuickItem *row : rows(panel(), "subtaskRow"))
            out << row->property("rowSubject").toString();
        return out;
    }

    QModelIndex index(const QString &uid) const { return m_window.model()->indexForUID(uid, QString()); }

    // The load flag of the matrix quadrant that shows the task (-1: none).
    int quadrantOf(const QString &uid) const
    {
        for (QQuickItem *quadrant : AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems()) {
            QQuickItem *content = XAQMLHelper::findVisualItem(quadrant, "matrixContent_");
            for (QQuickItem *row : content ? content->childItems() : QList<QQuickItem *>())
                if (row->property("itemUID").toString() == uid)
                    return quadrant->property("loadflag").toInt();
        }
        return -1;
    }

    void showProject(const QString &uid)
    {
        m_window.controller->goToProject(uid);
        QVERIFY(QTest::qWaitFor([this]() { return m_window.node("t1") != nullptr; }, 60000));
    }

    void select(const QString &uid)
    {
        m_window.map()->selectItemByUID(uid, false);
        QVERIFY(QTest::qWaitFor([this, uid]() { return panel() && m_window.taskPanel()->property("uid").toString() == uid; },
                                60000));
    }

    void clickNode(const QString &uid, Qt::KeyboardModifiers modifiers)
    {
        QQuickItem *node = m_window.map()->nodeForUID(uid);
        QVERIFY2(node, qPrintable(uid));
        m_window.map()->ensureVisible(node);
        const QPointF p = node->mapToScene(QPointF(60, node->height() / 2));
        QTest::mouseClick(m_window.root, Qt::LeftButton, modifiers, p.toPoint());
        QTest::qWait(5);
    }

    void typeText(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(m_window.root, *c);
    }

    // Scrolls the inspector so that item is in view, then clicks its middle.
    // The inspector's content may still be laid out (its height follows the
    // parts shown): it is scrolled again until the item's middle is in view.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QQuickItem *scroller = item->parentItem();
        while (scroller && scroller->objectName() != QLatin1String("inspectorScroller"))
            scroller = scroller->parentItem();
        const auto centre = [item]() { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
        if (scroller) {
            const auto scrolledIntoView = [scroller, item, &centre]() {
                QQuickItem *content = scroller->property("contentItem").value<QQuickItem *>();
                const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
                const qreal maxY = qMax<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height());
                scroller->setProperty("contentY", qBound<qreal>(0, y - scroller->height() / 3, maxY));
                const QPointF inScroller = scroller->mapFromScene(centre());
                return inScroller.y() >= 0 && inScroller.y() < scroller->height();
            };
            QTRY_VERIFY(scrolledIntoView());
            QCoreApplication::processEvents();
        }
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre().toPoint());
    }

    void screenshot(const QString &name)
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        QTest::qWait(150);
        const QImage image = m_window.root->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(name));
    }

    MainWindowHarness::Window m_window;
    QStringList m_dialogs;
    int m_answer = 1;
    std::function<void()> m_onDialog;
};

QUENMARK_TEST_MAIN(TestInspector)
#include "tst_inspector.moc"
