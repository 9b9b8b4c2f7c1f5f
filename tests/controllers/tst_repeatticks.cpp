// Ticks of repeating tasks in the real window, as the user makes them: the
// task itself listed in Today by its reminder asks before every occurrence
// ends, and Return keeps it; My Day's tick on it asks the same question, in
// front of My Day; a ticked occurrence leaves the day's lists alike (Today,
// This Week and the month show what the day's list shows).
#include "MainWindowHarness.h"
#include "TestDatabase.h"

#include "core/SpecialList.h"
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
        QTRY_VERIFY_WITH_TIMEOUT(myDayRows().contains("rT"), 60000);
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
        QTRY_COMPARE_WITH_TIMEOUT(myDayRows().contains("rT"), !completed, 60000);
        QQuickItem *root = handler->rootObject();
        QVERIFY(root && root->window() && root->window()->flags().testFlag(Qt::WindowStaysOnTopHint));
    }

private:
    QStringList myDayRows() const
    {
        QStringList out;
        auto *model = qobject_cast<QAbstractItemModel *>(mydayHandler()->taskModel());
        if (!model)
            return out;
        const int uidColumn = ActionModel::getColumnFromFieldName("uid");
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, uidColumn).data(Qt::EditRole).toString();
        return out;
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestRepeatTicks)
#include "tst_repeatticks.moc"
