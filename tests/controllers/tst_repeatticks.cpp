// Ticks of repeating tasks in the real window, as the user makes them: the
// task itself listed in Today by its reminder asks before every occurrence
// ends, and Return keeps it; My Day's tick on it asks the same question, in
// front of My Day; a ticked occurrence leaves the day's lists alike (Today,
// This Week and the month show what the day's list shows).
#include "MainWindowHarness.h"
#include "TestDatabase.h"

#include "core/SpecialList.h"
#include "core/XAHelper.h"
#include "ui/MyDayWindow.h"

#include <QQuickView>
#include <QTimer>

namespace {
QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

QString completedOf(const QString &uid)
{
    return TestDatabase::scalar("select coalesce(completed_dt, '') from aiitems where uid=?", {uid}).toString();
}
} // namespace

class TestRepeatTicks : public QObject
{
    Q_OBJECT

    // The message dialog as the user meets it: which button Return presses
    // (the highlighted one), and the answer given by the button named.
    struct Answer
    {
        bool shown = false;
        QString title;
        bool cancelHighlighted = false;
        bool okHighlighted = false;
        bool mydayOnTop = false;
    };

    // Answers the next message dialog by a key or a button, from inside the
    // dialog's own loop; what it saw is in *seen.
    void answerNextDialog(const QString &how, Answer *seen)
    {
        auto *poll = new QTimer(this);
        poll->setInterval(20);
        connect(poll, &QTimer::timeout, this, [this, poll, how, seen]() {
            QObject *dialog = m_window.root->findChild<QObject *>("messageDialog");
            if (!dialog || !dialog->property("opened").toBool())
                return;
            poll->stop();
            poll->deleteLater();
            seen->shown = true;
            seen->title = dialog->property("heading").toString();
            auto *cancel = dialog->findChild<QQuickItem *>("messageDialogCancelButton");
            auto *ok = dialog->findChild<QQuickItem *>("messageDialogOkButton");
            seen->cancelHighlighted = cancel && cancel->property("highlighted").toBool();
            seen->okHighlighted = ok && ok->property("highlighted").toBool();
            QQuickItem *mydayRoot = mydayHandler() ? mydayHandler()->rootObject() : nullptr;
            seen->mydayOnTop = mydayRoot && mydayRoot->window() && mydayRoot->window()->isVisible()
                               && mydayRoot->window()->flags().testFlag(Qt::WindowStaysOnTopHint);
            if (how == "Return") {
                QTest::keyClick(m_window.root, Qt::Key_Return);
            } else {
                QQuickItem *button = how == "Complete" ? ok : cancel;
                if (button)
                    QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier,
                                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            }
        });
        poll->start();
    }

    void showList(const QString &uid)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, 0, 0, -1, QString(), 0);
    }

    // The rows a list shows for a task (its title, done or open).
    QStringList rowsOf(const QString &uid) const
    {
        QStringList out;
        for (const QString &row : m_window.rowTexts())
            if (row.section('|', 1, 1) == uid)
                out << row.section('|', 3, 3);
        return out;
    }

    QQuickItem *completionBox(const QString &uid) const
    {
        return XAQMLHelper::findVisualItem(m_window.node(uid), "completionBox");
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
        setMyDayViewHooks(myDayWindowHooks());
    }

    void init()
    {
        XAQMLHelper::setResponder(nullptr);
        QVERIFY(m_window.open());
        m_window.controller->initMyDayViewController(mydayHandler());
        // Weekly on Mondays, its reminder today (Wednesday 13 March 2024).
        LibraryFixture::task(master(), "rT", "GLOBAL INBOX",
                             {{"name", "Weekly review"}, {"repeat", "w01:0100000"},
                              {"start_dt", "2024-02-26 08:00:00 +0000"}, {"review_dt", "2024-03-13 11:00:00 +0000"}});
        m_window.map()->reloadCalendarBar();
    }

    void cleanup()
    {
        globalHideMyDayView();
        m_window.close();
    }

    // Today lists the task itself by its reminder: its tick asks, Return
    // (the highlighted button) keeps the series; Complete ends it.
    void reminderDayRowTick_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("completed");
        QTest::newRow("Return") << "Return" << false;
        QTest::newRow("Complete") << "Complete" << true;
    }

    void reminderDayRowTick()
    {
        QFETCH(QString, how);
        QFETCH(bool, completed);
        showList(SpecialList::Today);
        QTRY_VERIFY_WITH_TIMEOUT(completionBox("rT"), 60000);
        QCOMPARE(rowsOf("rT"), QStringList{"open"});
        QVERIFY(m_window.settleFocus());
        Answer seen;
        answerNextDialog(how, &seen);
        QQuickItem *box = completionBox("rT");
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier,
                          box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(seen.shown, 60000);
        QCOMPARE(seen.title, QStringLiteral("You are completing a template"));
        // The highlighted button, the one Return presses, loses nothing.
        QVERIFY(seen.cancelHighlighted);
        QVERIFY(!seen.okHighlighted);
        QTRY_COMPARE_WITH_TIMEOUT(completedOf("rT").isEmpty(), !completed, 60000);
        QTest::qWait(200);
        QCOMPARE(completedOf("rT").isEmpty(), !completed);
    }

    // My Day's tick on the same row asks the same question in front of My
    // Day, and does what the answer says.
    void myDayTick_data() { reminderDayRowTick_data(); }

    void myDayTick()
    {
        QFETCH(QString, how);
        QFETCH(bool, completed);
        globalShowMyDayView(QString());
        QVERIFY(globalMyDayViewIsVisible());
        XAMyDayHandler *handler = mydayHandler();
        handler->setSelectedTab(0);
        handler->updateModelForMyDay();
        QTRY_VERIFY_WITH_TIMEOUT(MainWindowHarness::myDayRows().contains("rT"), 60000);
        QVERIFY(m_window.settleFocus());
        Answer seen;
        answerNextDialog(how, &seen);
        // What the row's check does when clicked.
        QVERIFY(!handler->setCompletedStateForUID(true, "rT"));
        QTRY_VERIFY_WITH_TIMEOUT(seen.shown, 60000);
        QCOMPARE(seen.title, QStringLiteral("You are completing a template"));
        QVERIFY(seen.cancelHighlighted);
        // Not hidden behind My Day.
        QVERIFY(!seen.mydayOnTop);
        QTRY_COMPARE_WITH_TIMEOUT(completedOf("rT").isEmpty(), !completed, 60000);
        // My Day shows the answer, and is above the windows again.
        QTRY_COMPARE_WITH_TIMEOUT(MainWindowHarness::myDayRows().contains("rT"), !completed, 60000);
        QQuickItem *root = handler->rootObject();
        QVERIFY(root && root->window() && root->window()->flags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // An occurrence ticked where the user meets it (Today, or Overdue for a
    // day before) leaves every list that holds today alike: Today, This
    // Week and the date bar's month list show the same rows for today (the
    // task itself on its reminder day when that day holds no occurrence),
    // and the next occurrence where it falls.
    void tickedOccurrenceInEveryDayList_data()
    {
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("review");
        QTest::addColumn<QString>("tickIn");
        QTest::addColumn<QString>("weekNext");
        QTest::addColumn<QString>("monthNext");
        // Today is Wednesday 13 March 2024, in a zone one hour east of UTC.
        const QString today = "2024-03-13 08:00:00 +0000";
        QTest::newRow("daily") << "d01" << "2024-03-01 08:00:00 +0000" << "" << "" << "Today"
                               << "2024-03-14 open" << "2024-03-31 open";
        QTest::newRow("Wednesdays, due today") << "w01:0001000" << "2024-02-28 08:00:00 +0000" << today << ""
                                               << "Today" << "" << "2024-03-06 open";
        QTest::newRow("daily, no start, reminder today") << "d01" << "" << "" << today << "Today"
                                                         << "2024-03-14 open" << "2024-03-31 open";
        QTest::newRow("Mondays, reminder today") << "w01:0100000" << "2024-02-26 08:00:00 +0000" << "" << today
                                                 << "Overdue" << "" << "2024-03-18 open";
        QTest::newRow("the 5th monthly, reminder today") << "m01:0:04" << "2024-01-05 08:00:00 +0000" << "" << today
                                                         << "Overdue" << "" << "";
    }

    void tickedOccurrenceInEveryDayList()
    {
        QFETCH(QString, repeat);
        QFETCH(QString, start);
        QFETCH(QString, due);
        QFETCH(QString, review);
        QFETCH(QString, tickIn);
        QFETCH(QString, weekNext);
        QFETCH(QString, monthNext);
        QVariantMap values{{"name", "Water the plants"}, {"repeat", repeat}};
        if (!start.isEmpty())
            values.insert("start_dt", start);
        if (!due.isEmpty())
            values.insert("end_dt", due);
        if (!review.isEmpty())
            values.insert("review_dt", review);
        LibraryFixture::task(master(), "rD", "GLOBAL INBOX", values);

        // One occurrence row where it is ticked, through the list's own tick.
        showList(tickIn == "Today" ? SpecialList::Today : SpecialList::Overdue);
        QTRY_VERIFY_WITH_TIMEOUT(completionBox("rD"), 60000);
        const QStringList before = rowsOfTask("rD");
        QCOMPARE(before.size(), 1);
        QVERIFY(before.first().endsWith(" open") && !before.first().startsWith("task"));
        QVERIFY(m_window.settleFocus());
        QQuickItem *box = completionBox("rD");
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier,
                          box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(rowsOfTask("rD"), QStringList{before.first().section(' ', 0, 0) + " done"}, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(TestDatabase::scalar("select count(*) from aiitems where repeat_super_uid='rD'"
                                                       " and completed_dt <> ''").toInt(), 1, 60000);
        // The series itself goes on.
        QVERIFY(completedOf("rD").isEmpty());

        const QString today = QDate(2024, 3, 13).toString(Qt::ISODate);
        QMap<QString, QStringList> todays;
        QMap<QString, QStringList> all;
        for (const QString &list : {"Today", "This Week", "Month"}) {
            if (list == QLatin1String("Month")) {
                showList(SpecialList::NextSteps);
                QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QString(SpecialList::NextSteps), 60000);
                m_window.map()->pickerbarSelectionChanged("MONTH", 0);
                QTRY_COMPARE_WITH_TIMEOUT(m_window.model()->filterFromDate().date(), QDate(2024, 3, 1), 60000);
                QTRY_COMPARE_WITH_TIMEOUT(m_window.model()->filterTillDate().date(), QDate(2024, 3, 31), 60000);
            } else {
                const bool day = list == QLatin1String("Today");
                showList(day ? SpecialList::Today : SpecialList::ThisWeek);
                QTRY_COMPARE_WITH_TIMEOUT(m_window.model()->filterFromDate().date(),
                                          day ? QDate(2024, 3, 13) : QDate(2024, 3, 10), 60000);
                QTRY_COMPARE_WITH_TIMEOUT(m_window.model()->filterTillDate().date(),
                                          day ? QDate(2024, 3, 13) : QDate(2024, 3, 17), 60000);
            }
            QTRY_VERIFY_WITH_TIMEOUT(!m_window.dock()->listReadPending(), 60000);
            QTest::qWait(200);
            all[list] = rowsOfTask("rD");
            for (const QString &row : all[list])
                if (row.startsWith(today) || row == QLatin1String("task"))
                    todays[list] << row;
        }
        // Today shows the task on its reminder day when it holds no open
        // occurrence of it, and no occurrence of today once it is ticked.
        QCOMPARE(todays["Today"], review.isEmpty() || tickIn == "Today" ? QStringList() : QStringList{"task"});
        // One rule: the lists that hold today show the same rows for it.
        QCOMPARE(todays["This Week"], todays["Today"]);
        QCOMPARE(todays["Month"], todays["Today"]);
        // The ticked occurrence is listed nowhere; the next where it falls.
        QVERIFY(!all["This Week"].contains(before.first()) && !all["Month"].contains(before.first()));
        if (!weekNext.isEmpty())
            QVERIFY2(all["This Week"].contains(weekNext), qPrintable(all["This Week"].join(", ")));
        if (!monthNext.isEmpty())
            QVERIFY2(all["Month"].contains(monthNext), qPrintable(all["Month"].join(", ")));
    }

private:
    // A task's rows in the list's model: "<day> open|done" for an occurrence
    // or a stored instance of one, "task" for the task itself.
    QStringList rowsOfTask(const QString &uid) const
    {
        QStringList out;
        ActionModel *model = m_window.model();
        for (int r = 0; r < model->rowCount(); ++r) {
            const auto at = [&](TaskColumn c) { return model->index(r, int(c)).data(Qt::EditRole).toString(); };
            if (at(TaskColumn::UID) != uid && at(TaskColumn::RepeatSuperUID) != uid)
                continue;
            const QString stored = at(TaskColumn::RepeatDate);
            const QString day = stored.isEmpty() ? QString()
                                                 : XAHelper::sqlDateToQDateTime(stored).date().toString(Qt::ISODate);
            out << (day.isEmpty() ? QStringLiteral("task")
                                  : day + (at(TaskColumn::Completed).isEmpty() ? QStringLiteral(" open")
                                                                                : QStringLiteral(" done")));
        }
        out.sort();
        return out;
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestRepeatTicks)
#include "tst_repeatticks.moc"
