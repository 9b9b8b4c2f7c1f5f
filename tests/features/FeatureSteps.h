#pragma once
// Steps of the feature tests: a user's journeys through the running main
// window (the harness on the library fixture), written as
//
//     Given(the_list_is_shown(kInboxList));
//     When(I_press(Qt::Key_X, "t7"));
//     Then(the_task_is_done("t7"));
//
// A feature test derives from QObject and FeatureSteps; init() opens the
// window, cleanup() closes it. Each step returns true when it did what it
// says; a failing step writes why and the macro names the step. Steps drive
// the window as a user does (clicks, keys, drags, typed text) and check the
// database and what the list shows. They reach the window through its
// public C++ and the harness; the few QML items found by name are named in
// this file only, so the steps follow when the window's parts move.
#include "../controllers/MainWindowHarness.h"
#include "controllers/mainwindow/MainWindowDesktop.h"

#include "ui/AIQuickAddInspector.h"
#include "ui/XAQuickItemViewDrag.h"

#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>

#define Given(step) QVERIFY2(step, #step)
#define When(step) QVERIFY2(step, #step)
#define Then(step) QVERIFY2(step, #step)
#define And(step) QVERIFY2(step, #step)

// The Inbox's uid as stored.
static const QString kInboxList = QStringLiteral("GLOBAL INBOX");

class FeatureSteps
{
public:
    // ---- the window --------------------------------------------------------

    // The main window on a fresh fixture database, wide enough for the
    // library beside a board of three lanes, active and with every dialog
    // answered by its first button.
    Q_REQUIRED_RESULT bool openWindow()
    {
        LibraryFixture::registerModelTypes();
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        if (!m_window.open())
            return failed("the main window did not start");
        m_window.root->resize(1900, 900);
        return m_window.settleFocus() || failed("the main window did not become active");
    }

    // Closes the window; the QML warnings it collected (there should be none).
    QStringList closeWindow()
    {
        XAQMLHelper::setResponder(nullptr);
        XAQuickItemViewDrag::setDragRunner(nullptr);
        const QStringList warnings = m_window.warnings;
        m_window.close();
        return warnings;
    }

    // ---- Given -------------------------------------------------------------

    Q_REQUIRED_RESULT bool the_list_is_shown(const QString &uid)
    {
        m_window.controller->goToUID(uid);
        return waitFor([&]() { return m_window.dock()->currentSelectionUID() == uid && map()->currentModelUID() == uid; })
            || failed("the list " + uid + " is not shown (" + m_window.dock()->currentSelectionUID() + ")");
    }

    // The project's board; its tasks keep the lanes they have.
    Q_REQUIRED_RESULT bool the_board_of_the_project_is_shown(const QString &uid)
    {
        if (!the_list_is_shown(uid))
            return false;
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        return waitFor([&]() { return map()->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN && lane(QString()); })
            || failed("the board of " + uid + " is not shown");
    }

    // Files a task in a lane of its project's board (as stored before the
    // window shows the board).
    Q_REQUIRED_RESULT bool the_task_is_in_the_lane(const QString &uid, const QString &laneUID)
    {
        QSqlQuery query(master());
        query.prepare(QStringLiteral("update aiitems set kanban_uid=? where uid=?"));
        query.addBindValue(laneUID);
        query.addBindValue(uid);
        return (query.exec() && query.numRowsAffected() == 1) || failed("no task " + uid);
    }

    // The library shows its projects tab.
    Q_REQUIRED_RESULT bool the_library_shows_the_projects()
    {
        map()->selectLibraryTab(1);
        return map()->selectedLibraryTab() == 1 || failed("the library shows another tab");
    }

    // ---- When --------------------------------------------------------------

    // A click on the task's title in the list or on the board.
    Q_REQUIRED_RESULT bool I_click_the_task(const QString &uid)
    {
        QQuickItem *node = nullptr;
        if (!waitFor([&]() { return (node = map()->nodeForUID(uid)) != nullptr; }))
            return failed("the task " + uid + " is not shown: " + shownRows().join(", "));
        map()->ensureVisible(node);
        const qreal scale = qMax(1.0, node->property("pixelScaleFactor").toReal());
        const QPointF at = node->mapToScene(
            QPointF(qMin(node->width() / 2, 70.0 * scale), qMin(node->height() / 2, 14.0 * scale)));
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        return waitFor([&]() { return map()->currentUID() == uid; })
            || failed("a click did not select " + uid + " (" + map()->currentUID() + ")");
    }

    // A key pressed on a task: the task is clicked first.
    Q_REQUIRED_RESULT bool I_press(Qt::Key key, const QString &uid)
    {
        return I_click_the_task(uid) && I_press(key);
    }

    // A key (with its modifiers) pressed in the window that has the keys.
    Q_REQUIRED_RESULT bool I_press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWindow *window = keyWindow();
        if (!window)
            return failed("no window has the keys");
        QTest::keyClick(window, key, modifiers);
        return true;
    }

    Q_REQUIRED_RESULT bool I_undo() { return I_press(Qt::Key_Z, Qt::ControlModifier); }

    // Text typed into the field that has the keys (a new task's title, the
    // quick-add window), ended by Return. A line break in the text is typed
    // as Shift+Return.
    Q_REQUIRED_RESULT bool I_type(const QString &text)
    {
        QWindow *window = nullptr;
        if (!waitFor([&]() { return (window = keyWindow()) && typingField(window); }))
            return failed("no text field has the keys");
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(window, Qt::Key_Return, Qt::ShiftModifier);
            else
                QTest::keyClick(window, c.toLatin1());
        }
        QTest::keyClick(window, Qt::Key_Return);
        return true;
    }

    // Presses the window's quick-add key and waits for the quick-add window
    // to be active with its title field taking the keys.
    Q_REQUIRED_RESULT bool I_open_quick_add()
    {
        if (!I_press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier))
            return false;
        AIQuickAddInspector *quickAdd = m_window.controller->desktop()->quickAddWindow();
        return (quickAdd && waitFor([&]() { return quickAdd->isVisible() && keyWindow() == quickAdd && typingField(quickAdd); }))
            || failed("the quick-add window did not open with the keys");
    }

    // Drags a task's row from the list and drops it on a library entry
    // (the Inbox, a project or a context): the window's own drag starts,
    // and the drop is delivered where the platform would deliver it.
    Q_REQUIRED_RESULT bool I_drag_the_task_onto_the_library_entry(const QString &uid, const QString &entryUID)
    {
        QQuickItem *node = nullptr;
        QQuickItem *entry = nullptr;
        if (!waitFor([&]() { return (node = map()->nodeForUID(uid)) && (entry = libraryEntry(entryUID)); }))
            return failed("no row of " + uid + " or no library entry " + entryUID);
        map()->ensureVisible(node);
        const QPoint from = node->mapToScene(QPointF(node->width() / 2, node->height() / 2)).toPoint();
        const QPoint over = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint();
        bool started = false;
        Qt::DropAction done = Qt::IgnoreAction;
        XAQuickItemViewDrag::setDragRunner([&](QDrag *drag, Qt::DropActions offered) -> Qt::DropAction {
            started = true;
            QDragEnterEvent enter(over, offered, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &enter);
            QDragMoveEvent move(over, offered, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &move);
            QDropEvent drop(over, offered, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &drop);
            done = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
            return done;
        });
        QTest::mousePress(m_window.root, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(m_window.root, from + QPoint(0, 6));
        QTest::mouseMove(m_window.root, from + QPoint(0, 14));
        XAQuickItemViewDrag::setDragRunner(nullptr);
        QTest::mouseRelease(m_window.root, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 14));
        if (!started)
            return failed("dragging the row of " + uid + " started no drag");
        return done != Qt::IgnoreAction || failed("the library entry " + entryUID + " refused the drop");
    }

    // Drags a board card by mouse to the top of another lane.
    Q_REQUIRED_RESULT bool I_drag_the_card_into_the_lane(const QString &uid, const QString &laneUID)
    {
        QQuickItem *card = nullptr;
        QQuickItem *frame = nullptr;
        if (!waitFor([&]() { return (card = map()->nodeForUID(uid)) && (frame = map()->kanbanSwimLaneForSwimLaneUID(laneUID)); }))
            return failed("no card " + uid + " or no lane " + laneUID);
        const QPoint from = card->mapToScene(QPointF(card->width() / 2, 8)).toPoint();
        // Below the lane's header, above its first card.
        const QPoint to = frame->mapToScene(QPointF(frame->width() / 2, 51)).toPoint();
        QTest::mousePress(m_window.root, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(m_window.root, from + (to - from) * i / 10);
        QTest::mouseRelease(m_window.root, Qt::LeftButton, Qt::NoModifier, to);
        return true;
    }

    // ---- Then --------------------------------------------------------------

    // The list's rows, top to bottom: "[ ] title" for an open task, "[x]
    // title" for a completed one, "## title" for a section (a sub-project
    // shown in place, Recently Completed), two spaces in front per level.
    Q_REQUIRED_RESULT bool the_list_shows(const QStringList &rows)
    {
        return waitFor([&]() { return shownRows() == rows; })
            || failed("the list shows " + shownRows().join(", ") + "; expected " + rows.join(", "));
    }

    Q_REQUIRED_RESULT bool the_task_is_done(const QString &uid)
    {
        return waitFor([&]() { return !field(uid, "completed_dt").toString().isEmpty(); })
            || failed(uid + " is not stored as done");
    }

    Q_REQUIRED_RESULT bool the_task_is_open(const QString &uid)
    {
        return waitFor([&]() { return field(uid, "completed_dt").toString().isEmpty(); })
            || failed(uid + " is stored as done");
    }

    Q_REQUIRED_RESULT bool the_task_is_in_the_project(const QString &uid, const QString &project)
    {
        return waitFor([&]() { return field(uid, "aiprojects_uid").toString() == project; })
            || failed(uid + " is stored in " + field(uid, "aiprojects_uid").toString() + ", not " + project);
    }

    // One live task of that title is stored, in that project; its uid is
    // kept as newTask().
    Q_REQUIRED_RESULT bool a_task_is_stored(const QString &title, const QString &project)
    {
        QStringList found;
        const bool one = waitFor([&]() {
            found = column(QStringLiteral("select uid || '|' || ifnull(aiprojects_uid, '') from aiitems "
                                          "where name=? and (deleted_flag=0 or deleted_flag is null)"),
                           {title});
            return found.size() == 1;
        });
        if (!one)
            return failed(QString::number(found.size()) + " tasks named " + title);
        m_newTask = found.first().section(QLatin1Char('|'), 0, 0);
        return found.first().section(QLatin1Char('|'), 1) == project
            || failed(title + " is stored in " + found.first().section(QLatin1Char('|'), 1) + ", not " + project);
    }

    // The card is stored in the lane and shown in it.
    Q_REQUIRED_RESULT bool the_card_is_in_the_lane(const QString &uid, const QString &laneUID)
    {
        return waitFor([&]() {
                   return field(uid, "kanban_uid").toString() == laneUID && map()->nodeInSwimLaneForUID(laneUID, uid);
               })
            || failed(uid + " is stored in the lane '" + field(uid, "kanban_uid").toString() + "', not " + laneUID);
    }

    // The cards a lane shows, top to bottom (their uids).
    Q_REQUIRED_RESULT bool the_lane_shows(const QString &laneUID, const QStringList &cards)
    {
        return waitFor([&]() { return laneCards(laneUID) == cards; })
            || failed("the lane " + laneUID + " shows " + laneCards(laneUID).join(", ") + "; expected "
                      + cards.join(", "));
    }

    // The task a_task_is_stored() found last.
    QString newTask() const { return m_newTask; }

protected:
    MainWindowHarness::Window m_window;

private:
    AIActionMapWidget *map() const { return m_window.map(); }

    static QSqlDatabase master() { return QSqlDatabase::database(QStringLiteral("MASTER")); }

    // A column of one task (column names are this file's own).
    static QVariant field(const QString &uid, const char *column)
    {
        QSqlQuery query(master());
        query.prepare(QStringLiteral("select %1 from aiitems where uid=?").arg(QLatin1String(column)));
        query.addBindValue(uid);
        return query.exec() && query.next() ? query.value(0) : QVariant();
    }

    static QStringList column(const QString &sql, const QVariantList &values)
    {
        return LibraryFixture::column(master(), sql, values);
    }

    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 60000); }

    static bool failed(const QString &why)
    {
        qWarning().noquote() << "step failed:" << why;
        return false;
    }

    // The window the keys go to: the focused one, else the main window.
    QWindow *keyWindow() const
    {
        QWindow *focus = QGuiApplication::focusWindow();
        return focus ? focus : m_window.root;
    }

    // The text field of a Qt Quick window that has the keys, if any.
    static QQuickItem *typingField(QWindow *window)
    {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        QQuickItem *item = quick ? quick->activeFocusItem() : nullptr;
        return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) ? item : nullptr;
    }

    // The list's rows as the user reads them (see the_list_shows).
    QStringList shownRows() const
    {
        QStringList out;
        QQuickItem *container = m_window.item("mapContainer");
        if (!container)
            return out;
        // Top to bottom as laid out (the container's child order is not
        // the rows' order once nodes are reused).
        QList<QQuickItem *> nodes;
        for (QQuickItem *node : container->childItems())
            if (node->isEnabled() && node->property("_itemLevel").toInt() >= 1 && node->property("itemTitle").isValid())
                nodes << node;
        std::stable_sort(nodes.begin(), nodes.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        for (QQuickItem *node : qAsConst(nodes)) {
            const int level = node->property("_itemLevel").toInt();
            const QVariant title = node->property("itemTitle");
            QString mark = QStringLiteral("[ ] ");
            if (node->property("isHeader").toBool())
                mark = QStringLiteral("## ");
            else if (node->property("itemCompleted").toBool())
                mark = QStringLiteral("[x] ");
            out << QString((level - 1) * 2, QLatin1Char(' ')) + mark + title.toString();
        }
        return out;
    }

    // The QML items the steps find by name.
    QQuickItem *libraryEntry(const QString &uid) const
    {
        return m_window.item(qPrintable(QStringLiteral("libraryEntry_") + uid));
    }

    // A lane's card area (any lane's for an empty uid).
    QQuickItem *lane(const QString &uid) const
    {
        if (uid.isEmpty())
            return m_window.item("swimLaneContent_");
        QQuickItem *frame = map()->kanbanSwimLaneForSwimLaneUID(uid);
        return frame ? XAQMLHelper::findVisualItem(frame, QStringLiteral("swimLaneContent_")) : nullptr;
    }

    QStringList laneCards(const QString &uid) const
    {
        QStringList out;
        if (QQuickItem *content = lane(uid))
            for (QQuickItem *card : content->childItems())
                if (card->property("itemUID").isValid())
                    out << card->property("itemUID").toString();
        return out;
    }

    QString m_newTask;
};
