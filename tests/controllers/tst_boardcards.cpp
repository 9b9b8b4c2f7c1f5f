// The cards of the kanban board in the real main window: each card shows its
// task's values, context pills and open subtasks (read for the whole board
// at once); a long lane makes the cards near its view only, the lane's
// header still counts all of them, and a card far down the lane is made
// when the lane is scrolled to it, can then be selected and dragged into
// another lane, and every stored card order keeps the cards never made.
#include "MainWindowHarness.h"

#include <QAbstractItemModel>
#include <algorithm>
#include <QSqlQuery>

#include "controllers/boards/BoardController.h"
#include "controllers/boards/KanbanBoardBuild.h"
#include "controllers/boards/KanbanCards.h"
#include "controllers/boards/KanbanController.h"
#include "models/SubtasksModel.h"
#include "models/XADashboardTileReader.h"

namespace {
const QString kBacklog = QStringLiteral("INTERNAL SWIMLANE BACKLOG");
const int kLongLane = 150;

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

QStringList column(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::column(master(), sql, values);
}

QStringList cardOrder(const QString &lane)
{
    return column("select ASSOC_TARGET from aikanbanstreamsorting where ASSOC_TYPE='K' and aikanbanstreams_uid=? "
                  "order by sorting",
                  {lane});
}

void lane(const QString &uid, const QString &name, const QString &project, int position)
{
    QVERIFY(LibraryFixture::insertRow(master(), "aikanbanstreams",
                                      {{"uid", uid}, {"name", name}, {"ASSOC_TYPE", "P"}, {"ASSOC_TARGET", project}}));
    QVERIFY(LibraryFixture::insertRow(master(), "aikanbanstreamsorting",
                                      {{"uid", "lo-" + uid}, {"ASSOC_TYPE", "L"}, {"ASSOC_TARGET", project},
                                       {"aikanbanstreams_uid", uid}, {"sorting", position}}));
}

void cardPosition(const QString &laneUID, const QString &card, int position)
{
    QVERIFY(LibraryFixture::insertRow(master(), "aikanbanstreamsorting",
                                      {{"uid", "ko-" + card}, {"ASSOC_TYPE", "K"}, {"aikanbanstreams_uid", laneUID},
                                       {"aikanbanstreams_super_uid", ""}, {"ASSOC_TARGET", card},
                                       {"sorting", position}}));
}

QString longCard(int i)
{
    return QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
}

// The texts an item shows, in the order of its visible parts.
QStringList visibleTexts(QQuickItem *root)
{
    QStringList out;
    QList<QQuickItem *> items = root->childItems();
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        if (!item->isVisible())
            continue;
        if (qstrcmp(item->metaObject()->className(), "QQuickText") == 0 || item->inherits("XASymbol"))
            out << item->property("text").toString();
        items = item->childItems() + items;
    }
    return out;
}
} // namespace

class TestBoardCards : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    }

    void init()
    {
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        QSqlDatabase db = master();
        // pK: "Design" and "Build"; cards with pills, dates, flags and
        // subtasks (open ones to any depth; completed and deleted ones left out).
        LibraryFixture::project(db, "pK", "Website", LibraryFixture::null());
        lane("kW", "Design", "pK", 0);
        lane("kX", "Build", "pK", 1);
        LibraryFixture::context(db, "xO", "@office", LibraryFixture::null());
        LibraryFixture::context(db, "xW", "@web", LibraryFixture::null());
        LibraryFixture::task(db, "c1", "pK", {{"name", "Wireframes"}, {"kanban_uid", "kW"},
                                              {"review_dt", "2024-03-14 09:00:00 +0000"}});
        LibraryFixture::task(db, "c2", "pK", {{"name", "Palette"}, {"kanban_uid", "kW"}, {"flagged", 2}});
        LibraryFixture::task(db, "c3", "pK", {{"name", "Hosting"}});
        LibraryFixture::task(db, "c4", "pK", {{"name", "Navigation"}, {"kanban_uid", "kX"}, {"duration", "60"}});
        cardPosition("kW", "c1", 0);
        cardPosition("kW", "c2", 1);
        LibraryFixture::link(db, "i1", "c1", "xO");
        LibraryFixture::link(db, "i2", "c3", "xW");
        LibraryFixture::link(db, "i3", "c3", "xO");
        LibraryFixture::task(db, "s1", "pK", {{"name", "Sketch"}, {"super_uid", "c1"}});
        LibraryFixture::task(db, "s1a", "pK", {{"name", "Paper"}, {"super_uid", "s1"}});
        LibraryFixture::task(db, "s2", "pK", {{"name", "Ask"}, {"super_uid", "c1"}, {"flagged", 1}});
        LibraryFixture::task(db, "s3", "pK", {{"name", "Done"}, {"super_uid", "c1"},
                                              {"completed_dt", "2024-03-01 09:00:00 +0000"}});
        LibraryFixture::task(db, "s3a", "pK", {{"name", "Under done"}, {"super_uid", "s3"}});
        LibraryFixture::task(db, "s4", "pK", {{"name", "Gone"}, {"super_uid", "c1"}, {"deleted_flag", 1}});
        for (const char *name : {"d", "c", "b", "a"})
            LibraryFixture::task(db, QString("s-c3-") + name, "pK", {{"name", name}, {"super_uid", "c3"}});
        // pL: one long lane, and an empty one.
        LibraryFixture::project(db, "pL", "Long", LibraryFixture::null());
        lane("kL", "Long lane", "pL", 0);
        lane("kE", "Empty", "pL", 1);
        db.transaction();
        for (int i = 0; i < kLongLane; ++i) {
            LibraryFixture::task(db, longCard(i), "pL", {{"name", "Long card " + longCard(i)}, {"kanban_uid", "kL"}});
            cardPosition("kL", longCard(i), i);
        }
        LibraryFixture::task(db, "L000-s", "pL", {{"name", "Step"}, {"super_uid", longCard(0)}});
        LibraryFixture::task(db, longCard(kLongLane - 1) + "-s", "pL",
                             {{"name", "Last step"}, {"super_uid", longCard(kLongLane - 1)}});
        db.commit();
    }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // Each card shows its task's title and values, its pills and its open
    // subtasks ("name:level", the card lists the first three).
    void cardsShowTheirValues_data()
    {
        QTest::addColumn<QString>("lane");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("pills");
        QTest::addColumn<QStringList>("subtasks");
        QTest::addColumn<QString>("values");   // flag, has a review date, duration
        QTest::newRow("with subtasks and a pill")
            << "kW" << "c1" << "Wireframes" << QStringList{"@office"} << QStringList{"Ask:0", "Sketch:0", "Paper:1"}
            << "0|date|";
        QTest::newRow("flagged, without subtasks") << "kW" << "c2" << "Palette" << QStringList{} << QStringList{}
                                                   << "2||";
        QTest::newRow("backlog, two pills, four subtasks")
            << kBacklog << "c3" << "Hosting" << QStringList{"@office", "@web"}
            << QStringList{"a:0", "b:0", "c:0", "d:0"} << "0||";
        QTest::newRow("with a duration") << "kX" << "c4" << "Navigation" << QStringList{} << QStringList{}
                                         << "0||01:00h";
    }

    void cardsShowTheirValues()
    {
        QFETCH(QString, lane);
        QFETCH(QString, card);
        QFETCH(QString, title);
        QFETCH(QStringList, pills);
        QFETCH(QStringList, subtasks);
        QFETCH(QString, values);
        showBoard("pK");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *node = map->nodeInSwimLaneForUID(lane, card);
        QVERIFY(node);
        QCOMPARE(node->property("itemTitle").toString(), title);
        QStringList shown;
        if (QQuickItem *rect = node->findChild<QQuickItem *>("contextPillRect"))
            for (QQuickItem *pill : rect->childItems())
                if (pill->isVisible())
                    shown << pill->property("pillSubject").toString();
        shown.sort();
        QCOMPARE(shown, pills);
        QCOMPARE(node->property("contextPillCount").toInt(), pills.size());
        auto *model = qobject_cast<QAbstractItemModel *>(node->property("subtasksModel").value<QObject *>());
        QVERIFY(model);
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex i = model->index(r, 0);
            rows << i.data(SubtasksModel::SubjectRole).toString() + ":" + i.data(SubtasksModel::LevelRole).toString();
        }
        QCOMPARE(rows, subtasks);
        const QStringList parts = values.split('|');
        QCOMPARE(node->property("itemFlag").toInt(), parts.at(0).toInt());
        QCOMPARE(!node->property("itemReviewDTS").toString().isEmpty(), parts.at(1) == "date");
        QCOMPARE(node->property("itemDuration").toString(), parts.at(2));
        // The card lists the first three subtasks and how many more there are.
        QQuickItem *list = node->findChild<QQuickItem *>("kanbanCardSubtasks");
        QVERIFY(list);
        QTRY_COMPARE(list->isVisible(), !subtasks.isEmpty());
    }

    // A card shows its marks in this order, each with its task's value:
    // review date, due date, duration, attachments, note, flag.
    void cardMarksInOrder_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<int>("attachments");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("none") << QVariantMap{} << 0 << QStringList{};
        QTest::newRow("a note and a flag")
            << QVariantMap{{"flagged", 1}, {"comment", "Call first"}} << 0 << QStringList{"note", "flag"};
        QTest::newRow("a due date and attachments")
            << QVariantMap{{"end_dt", "2024-03-01 09:00:00 +0000"}} << 2 << QStringList{"due", "attachments"};
        QTest::newRow("all")
            << QVariantMap{{"review_dt", "2024-03-14 09:00:00 +0000"}, {"end_dt", "2024-03-01 09:00:00 +0000"},
                           {"duration", "30"}, {"flagged", 2}, {"comment", "Bring the plans"}}
            << 1 << QStringList{"review", "due", "duration", "attachments", "note", "flag"};
    }

    void cardMarksInOrder()
    {
        QFETCH(QVariantMap, fields);
        QFETCH(int, attachments);
        QFETCH(QStringList, marks);
        QVariantMap values{{"name", "Marked"}, {"kanban_uid", "kX"}};
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
            values.insert(it.key(), it.value());
        LibraryFixture::task(master(), "cm", "pK", values);
        for (int i = 0; i < attachments; ++i)
            QVERIFY(LibraryFixture::insertRow(master(), "aiattachments",
                                              {{"uid", QStringLiteral("att%1").arg(i)}, {"itemuid", "cm"},
                                               {"link", "https://example.org"}, {"att_type", "URL"}}));
        showBoard("pK");
        QQuickItem *node = m_window.map()->nodeInSwimLaneForUID("kX", "cm");
        QVERIFY(node);
        QQuickItem *flow = node->findChild<QQuickItem *>("kanbanCardMarks");
        QVERIFY(flow);
        const QHash<QString, QString> texts{
            {"review", node->property("itemReviewDTS").toString()},
            {"due", "Due " + node->property("itemEndDTS").toString()},
            {"duration", node->property("itemDuration").toString()},
            {"attachments", QString::number(attachments)},
            {"note", QStringLiteral("\u270E")},
            {"flag", QStringLiteral("\u2691")}};
        QStringList expected;
        for (const QString &mark : qAsConst(marks)) {
            QVERIFY2(!texts.value(mark).isEmpty() && texts.value(mark) != "Due ", qPrintable(mark));
            expected << texts.value(mark);
        }
        // The texts shown below the marks' row in item order, the pills apart.
        const auto shown = [flow]() {
            QStringList out;
            QList<QQuickItem *> items = flow->childItems();
            while (!items.isEmpty()) {
                QQuickItem *item = items.takeFirst();
                if (!item->isVisible() || item->objectName() == QLatin1String("contextPillRect"))
                    continue;
                if (qstrcmp(item->metaObject()->className(), "QQuickText") == 0 || item->inherits("XASymbol"))
                    out << item->property("text").toString();
                items = item->childItems() + items;
            }
            return out;
        };
        QTRY_COMPARE_WITH_TIMEOUT(shown(), expected, 60000);
        QCOMPARE(flow->isVisible(), !marks.isEmpty());
        QQuickItem *attachmentMark = XAQMLHelper::findVisualItem(node, "attachmentMark");
        QCOMPARE(attachmentMark != nullptr, attachments > 0);
    }

    // The lines a card lists under its title: its first three open
    // subtasks as the subtask model orders them, then how many more there
    // are; a card without open subtasks lists none and hides the list.
    void cardListsItsSubtaskLines_data()
    {
        QTest::addColumn<QString>("lane");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("three subtasks, one of them nested")
            << "kW" << "c1" << QStringList{"Ask", "Sketch", "Paper"};
        QTest::newRow("four subtasks") << kBacklog << "c3" << QStringList{"a", "b", "c", "+1 more"};
        QTest::newRow("none, flagged") << "kW" << "c2" << QStringList{};
        QTest::newRow("none, with a duration") << "kX" << "c4" << QStringList{};
    }

    void cardListsItsSubtaskLines()
    {
        QFETCH(QString, lane);
        QFETCH(QString, card);
        QFETCH(QStringList, lines);
        showBoard("pK");
        QQuickItem *node = m_window.map()->nodeInSwimLaneForUID(lane, card);
        QVERIFY(node);
        QQuickItem *list = node->findChild<QQuickItem *>("kanbanCardSubtasks");
        QVERIFY(list);
        QTRY_COMPARE_WITH_TIMEOUT(list->isVisible() ? visibleTexts(list) : QStringList{}, lines, 60000);
        QCOMPARE(list->isVisible(), !lines.isEmpty());
        // A card without subtasks lists the first one once it is added (the
        // board is built again, its cards take the new rows).
        if (lines.isEmpty()) {
            LibraryFixture::task(master(), "s-new-" + card, "pK", {{"name", "Fresh"}, {"super_uid", card}});
            m_window.map()->reloadKanbanBoard(true);
            const auto freshLines = [this, lane, card]() {
                QQuickItem *now = m_window.map()->nodeInSwimLaneForUID(lane, card);
                QQuickItem *list = now ? now->findChild<QQuickItem *>("kanbanCardSubtasks") : nullptr;
                return list && list->isVisible() ? visibleTexts(list) : QStringList{};
            };
            QTRY_COMPARE_WITH_TIMEOUT(freshLines(), QStringList{"Fresh"}, 60000);
        }
    }

    // The sizes of a card follow its scale factor, also when the factor
    // changes after the card was made.
    void cardSizesFollowTheScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }

    void cardSizesFollowTheScale()
    {
        QFETCH(double, scale);
        showBoard("pK");
        QQuickItem *node = m_window.map()->nodeInSwimLaneForUID("kW", "c1");
        QVERIFY(node);
        const double made = node->property("pixelScaleFactor").toDouble();
        node->setProperty("pixelScaleFactor", scale);
        const auto at = [scale](double points) { return qRound(points * scale); };
        QQuickItem *box = XAQMLHelper::findVisualItem(node, "completionBox");
        QVERIFY(box && box->parentItem());
        QQuickItem *check = box->parentItem();
        QCOMPARE(int(check->width()), at(16));
        QCOMPARE(int(check->height()), at(16));
        QCOMPARE(int(box->width()), at(16) + 2 * at(4));
        QCOMPARE(node->property("radius").toInt(), at(6));
        QCOMPARE(node->property("pad").toInt(), at(10));
        QQuickItem *list = node->findChild<QQuickItem *>("kanbanCardSubtasks");
        QQuickItem *marks = node->findChild<QQuickItem *>("kanbanCardMarks");
        QVERIFY(list && marks);
        QCOMPARE(int(list->x()), at(16) + at(8));
        QCOMPARE(int(marks->x()), at(16) + at(8));
        QCOMPARE(marks->property("spacing").toInt(), at(8));
        QQuickItem *pills = node->findChild<QQuickItem *>("contextPillRect");
        QVERIFY(pills);
        QCOMPARE(pills->property("pillHeight").toInt(), at(16));
        // The card's height takes the padding: the title row starts at it.
        QTRY_COMPARE_WITH_TIMEOUT(int(node->height()), int(list->parentItem()->height()) + 2 * at(10), 60000);
        node->setProperty("pixelScaleFactor", made);
        QCOMPARE(int(check->width()), qRound(16 * made));
    }

    // A card makes the marks it shows (its duration, its flag, its subtasks) and no others,
    // and the parts of a drag (the marker the drop areas read) only while it
    // is dragged.
    void cardPartsMadeWhenShown_data()
    {
        QTest::addColumn<QString>("lane");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        const QString flag = QStringLiteral("\u2691"), note = QStringLiteral("\u270E");
        QTest::newRow("a duration") << "kX" << "c4" << QStringList{"01:00h"} << QStringList{flag, note};
        QTest::newRow("a flag") << "kW" << "c2" << QStringList{flag} << QStringList{"01:00h", note};
        QTest::newRow("subtasks") << "kW" << "c1" << QStringList{"Sketch", "Paper", "Ask"} << QStringList{flag, note};
        QTest::newRow("no marks") << "INTERNAL SWIMLANE BACKLOG" << "c3" << QStringList{}
                                  << QStringList{flag, "01:00h", note};
    }

    void cardPartsMadeWhenShown()
    {
        QFETCH(QString, lane);
        QFETCH(QString, card);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        showBoard("pK");
        QQuickItem *node = m_window.map()->nodeInSwimLaneForUID(lane, card);
        QVERIFY(node);
        // The texts the card shows (a repeater's rows are the card's items,
        // not its objects' children).
        const auto texts = [node]() { return visibleTexts(node); };
        for (const QString &text : qAsConst(shown))
            QTRY_VERIFY2_WITH_TIMEOUT(texts().contains(text), qPrintable(text + " among " + texts().join(", ")), 60000);
        for (const QString &text : qAsConst(notShown))
            QVERIFY2(!texts().contains(text), qPrintable(text));

        const auto marker = [node]() { return node->findChild<QQuickItem *>("kanbanCardDragMarker"); };
        QVERIFY(!marker());
        QVERIFY(QMetaObject::invokeMethod(node, "beginCardDrag", Q_ARG(QVariant, 10), Q_ARG(QVariant, 8)));
        QVERIFY(node->property("isDragging").toBool());
        QVERIFY(marker());
        QCOMPARE(marker()->property("myUID").toString(), card);
        QCOMPARE(marker()->property("myItemView").value<QQuickItem *>(), node);
        QVERIFY(QMetaObject::invokeMethod(node, "cancelCardDrag"));
        QVERIFY(!node->property("isDragging").toBool());
        QTRY_VERIFY(!marker());
    }

    // The cards list the open subtasks the window's connection sees: read
    // with the board on a connection of their own when everything is
    // committed, on the window's own while a transaction is open.
    void subtasksAsTheWindowSeesThem_data()
    {
        QTest::addColumn<bool>("openTransaction");
        QTest::newRow("committed") << false;
        QTest::newRow("in an open transaction") << true;
    }

    void subtasksAsTheWindowSeesThem()
    {
        QFETCH(bool, openTransaction);
        if (openTransaction)
            QVERIFY(master().transaction());
        LibraryFixture::task(master(), "s-late", "pK", {{"name", "Late"}, {"super_uid", "c2"}});
        LibraryFixture::task(master(), "s-late1", "pK", {{"name", "Later"}, {"super_uid", "s-late"}});
        showBoard("pK");
        QQuickItem *node = m_window.map()->nodeInSwimLaneForUID("kW", "c2");
        if (openTransaction)
            QVERIFY(master().rollback());
        QVERIFY(node);
        auto *model = qobject_cast<QAbstractItemModel *>(node->property("subtasksModel").value<QObject *>());
        QVERIFY(model);
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex i = model->index(r, 0);
            rows << i.data(SubtasksModel::SubjectRole).toString() + ":" + i.data(SubtasksModel::LevelRole).toString();
        }
        QCOMPARE(rows, (QStringList{"Late:0", "Later:1"}));
        QQuickItem *list = node->findChild<QQuickItem *>("kanbanCardSubtasks");
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
    }

    // The build does not wait for the board's batched read of subtasks: the
    // cards made while it runs read their own, the cards made after it take
    // its rows, and both list the same subtasks.
    void subtasksWhileTheBoardsReadRuns()
    {
        struct Release {
            ~Release() { KanbanCards::holdExtrasReadForTests = false; }
        } release;
        KanbanCards::extrasReadsHeldForTests = 0;
        KanbanCards::holdExtrasReadForTests = true;
        showBoard("pL");
        AIActionMapWidget *map = m_window.map();
        QTRY_COMPARE_WITH_TIMEOUT(KanbanCards::extrasReadsHeldForTests.load(), 1, 60000);
        const auto subtasks = [map](const QString &card) {
            QStringList names;
            QQuickItem *node = map->nodeInSwimLaneForUID("kL", card);
            auto *model = node ? qobject_cast<QAbstractItemModel *>(node->property("subtasksModel").value<QObject *>())
                               : nullptr;
            for (int r = 0; model && r < model->rowCount(); ++r)
                names << model->index(r, 0).data(SubtasksModel::SubjectRole).toString();
            return names;
        };
        QTRY_VERIFY_WITH_TIMEOUT(cards("kL").contains(longCard(0)), 60000);
        QCOMPARE(subtasks(longCard(0)), QStringList{"Step"});
        QCOMPARE(subtasks(longCard(1)), QStringList{});
        KanbanCards::holdExtrasReadForTests = false;
        // Scrolled to the end once the read is done: the last card is made
        // from its rows.
        QQuickItem *frame = map->kanbanSwimLaneForSwimLaneUID("kL");
        QQuickItem *flick = frame ? XAQMLHelper::findVisualItem(frame, "swimLaneContentFlickable_") : nullptr;
        QVERIFY(flick);
        QTRY_VERIFY_WITH_TIMEOUT(flick->property("contentHeight").toReal() > flick->height(), 60000);
        QTest::qWait(50);
        flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
        const QString last = longCard(kLongLane - 1);
        QTRY_VERIFY_WITH_TIMEOUT(cards("kL").contains(last), 60000);
        QCOMPARE(subtasks(last), QStringList{"Last step"});
        QCOMPARE(subtasks(longCard(kLongLane - 2)), QStringList{});
    }

    // Lanes far beyond the board's view make their buttons when the board
    // is scrolled to them: every lane in view has its options, arrows and
    // "Add Task".
    void farLaneButtonsWhenScrolledTo()
    {
        LibraryFixture::project(master(), "pM", "Many lanes", LibraryFixture::null());
        const int lanes = 12;
        for (int i = 0; i < lanes; ++i)
            lane(QStringLiteral("kM%1").arg(i), QStringLiteral("Lane %1").arg(i), "pM", i);
        showBoard("pM");
        AIActionMapWidget *map = m_window.map();
        const QString last = QStringLiteral("kM%1").arg(lanes - 1);
        QQuickItem *first = map->kanbanSwimLaneForSwimLaneUID("kM0");
        QQuickItem *far = map->kanbanSwimLaneForSwimLaneUID(last);
        QVERIFY(first && far);
        QTRY_VERIFY(XAQMLHelper::findVisualItem(first, "swimLaneOptionsButton"));
        QVERIFY(XAQMLHelper::findVisualItem(first, "addTaskInSwimLaneButton"));
        QVERIFY(!XAQMLHelper::findVisualItem(far, "swimLaneOptionsButton"));
        QQuickItem *view = XAQMLHelper::findVisualItem(m_window.root->contentItem(), "mapScrollView");
        QVERIFY(view);
        QMetaObject::invokeMethod(view, "mapSetX", Q_ARG(QVariant, QVariant(int(far->x()))));
        QTRY_VERIFY(XAQMLHelper::findVisualItem(far, "swimLaneOptionsButton"));
        QVERIFY(XAQMLHelper::findVisualItem(far, "addTaskInSwimLaneButton"));
        QVERIFY(XAQMLHelper::findVisualItem(far, "swimLaneMoveLeft"));
        // The options picker points at the lane's options button.
        QQuickItem *button = XAQMLHelper::findVisualItem(far, "swimLaneOptionsButton");
        const QPointF tip = button->mapToItem(far, QPointF(button->width() / 2, button->height()));
        QCOMPARE(far->property("sandwichButtonPointToX").toInt(), qRound(tip.x()));
        QCOMPARE(far->property("sandwichButtonPointToY").toInt(), qRound(tip.y()));
    }

    // A build makes the cards in the lanes' view before it returns (the
    // first frame shows them all); the cards just beyond the view follow
    // once that frame is drawn.
    void cardsInViewMadeWithTheBuild_data()
    {
        QTest::addColumn<int>("scrolledTo");   // the long lane's first row in view
        QTest::newRow("top of the lane") << 0;
        QTest::newRow("scrolled down") << 60;
    }

    void cardsInViewMadeWithTheBuild()
    {
        QFETCH(int, scrolledTo);
        showBoard("pL");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *flick = XAQMLHelper::findVisualItem(map->kanbanSwimLaneForSwimLaneUID("kL"),
                                                        "swimLaneContentFlickable_");
        QVERIFY(flick);
        if (scrolledTo > 0) {
            QTRY_VERIFY(flick->property("contentHeight").toReal() > flick->height());
            flick->setProperty("contentY", scrolledTo * 40);
            QTRY_VERIFY(laneContent("kL")->property("kanbanSwimLaneContentY").toInt() > 0);
        }
        map->reloadKanbanBoard(true);
        // Right after the build, before any event ran: the made cards cover
        // the lane's view without a gap.
        QQuickItem *content = laneContent("kL");
        QVERIFY(content);
        const int top = content->property("kanbanSwimLaneContentY").toInt();
        const int bottom = top + int(flick->height());
        QCOMPARE(top > 0, scrolledTo > 0);
        QList<QQuickItem *> made = content->childItems();
        std::sort(made.begin(), made.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        QVERIFY(!made.isEmpty());
        QVERIFY2(made.first()->y() <= top + 6 + 1, qPrintable(QString::number(made.first()->y())));
        for (int i = 1; i < made.size(); ++i) {
            const qreal end = made.at(i - 1)->y() + made.at(i - 1)->height();
            if (end >= bottom)
                break;
            QVERIFY2(made.at(i)->y() - end <= 6 + 1, qPrintable(QString("gap above %1").arg(made.at(i)->y())));
        }
        QVERIFY(made.last()->y() + made.last()->height() >= bottom);
        const int atBuild = made.size();
        QVERIFY(atBuild < kLongLane / 2);
        QTRY_VERIFY_WITH_TIMEOUT(cards("kL").size() > atBuild, 60000);
    }

    // A large library's board has its lanes read on a worker while the
    // board is asked for: the build takes those rows (each lane its stored
    // cards in their stored order), unless the file changed after the ask:
    // then it reads the lanes itself and shows the change.
    void lanesReadOnWorkerBeforeTheBuild_data()
    {
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::newRow("file unchanged") << false;
        QTest::newRow("card added after the ask") << true;
    }

    void lanesReadOnWorkerBeforeTheBuild()
    {
        QFETCH(bool, changedMeanwhile);
        struct Threshold {
            int kept = XADashboardTileReader::workerThreshold();
            ~Threshold() { XADashboardTileReader::setWorkerThreshold(kept); }
        } threshold;
        showBoard("pL");
        AIActionMapWidget *map = m_window.map();
        KanbanBoardBuild *build = map->boards()->kanban()->build();
        KanbanCards *cards = map->boards()->kanban()->cards();
        QCOMPARE(cards->laneRowUIDs("kL").size(), kLongLane);
        const int taken = build->lanesTakenFromWorker();
        XADashboardTileReader::setWorkerThreshold(0);
        build->prefetchLaneModels();
        QVERIFY(build->laneReadPending());
        QTRY_VERIFY_WITH_TIMEOUT(!build->laneReadPending(), 60000);
        if (changedMeanwhile) {
            LibraryFixture::task(master(), "N1", "pL", {{"name", "New card"}, {"kanban_uid", "kE"}});
            cardPosition("kE", "N1", 0);
        }
        map->reloadKanbanBoard(true);
        QCOMPARE(build->lanesTakenFromWorker() > taken, !changedMeanwhile);
        QCOMPARE(cards->laneRowUIDs("kL"), cardOrder("kL"));
        QCOMPARE(cards->laneRowUIDs("kE"), changedMeanwhile ? QStringList{"N1"} : QStringList());
        QCOMPARE(cards->laneRowUIDs(kBacklog), QStringList());
        // The next build reads its lanes itself.
        const int after = build->lanesTakenFromWorker();
        map->reloadKanbanBoard(true);
        QCOMPARE(build->lanesTakenFromWorker(), after);
        QCOMPARE(cards->laneRowUIDs("kL"), cardOrder("kL"));
    }

    // A long lane makes the cards near its view only; its header counts
    // every card. Scrolled to its end, the last card is made, in row order
    // among the made ones, and can be selected and dragged into another
    // lane; the stored orders keep every card, made or not.
    void farCardMadeWhenScrolledTo()
    {
        showBoard("pL");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *frame = map->kanbanSwimLaneForSwimLaneUID("kL");
        QQuickItem *content = laneContent("kL");
        QVERIFY(frame && content);
        const QString last = longCard(kLongLane - 1);
        QTRY_VERIFY(cards("kL").contains(longCard(0)));
        QCOMPARE(frame->property("cardCount").toInt(), kLongLane);
        QCOMPARE(map->nodeCount(), kLongLane);
        QVERIFY2(cards("kL").size() < kLongLane / 2, qPrintable(QString::number(cards("kL").size())));
        QVERIFY(!cards("kL").contains(last));
        QCOMPARE(map->kanbanLaneRowUIDs("kL").size(), kLongLane);
        QCOMPARE(map->kanbanLaneRowUIDs("kL").last(), last);
        // The lane's content is as high as all its cards.
        QVERIFY(content->height() > kLongLane * 20);

        QQuickItem *flick = XAQMLHelper::findVisualItem(frame, "swimLaneContentFlickable_");
        QVERIFY(flick);
        QTRY_VERIFY(flick->property("contentHeight").toReal() > flick->height());
        flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
        QTRY_VERIFY(cards("kL").contains(last));
        QTRY_VERIFY(content->property("kanbanSwimLaneContentY").toInt() > 0);
        QQuickItem *card = map->nodeInSwimLaneForUID("kL", last);
        QVERIFY(card);
        // The made cards stand in row order.
        const QStringList made = cards("kL");
        QStringList sorted = made;
        sorted.sort();
        QCOMPARE(made, sorted);
        // The card shows its subtask, read with the board.
        auto *subtasks = qobject_cast<QAbstractItemModel *>(card->property("subtasksModel").value<QObject *>());
        QVERIFY(subtasks);
        QCOMPARE(subtasks->rowCount(), 1);
        // In the lane's view once laid out: it is clicked and selected.
        QTRY_VERIFY(card->y() + card->height() <= content->property("kanbanSwimLaneContentY").toInt()
                                                      + flick->height() + 1);
        QTRY_VERIFY(card->mapToItem(flick, QPointF(0, card->height())).y() <= flick->height() + 1);
        const QPointF center = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, center.toPoint());
        QTRY_COMPARE(map->currentUID(), last);
        QCOMPARE(map->currentItem(), card);
        QTRY_VERIFY(card->property("isSelected").toBool());

        // Dragged onto the empty lane: it moves there, the long lane keeps
        // the order of all its other cards, made or not.
        QStringList rest;
        for (int i = 0; i < kLongLane - 1; ++i)
            rest << longCard(i);
        QQuickItem *empty = map->kanbanSwimLaneForSwimLaneUID("kE");
        QVERIFY(empty);
        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        dragByMouse(card, QPointF(card->width() / 2, 8), empty->mapToScene(QPointF(empty->width() / 2, 48 + 3)));
        QTRY_VERIFY(rebuilt.size() >= 1);
        QCOMPARE(LibraryFixture::value(master(), "select kanban_uid from aiitems where uid=?", {last}).toString(),
                 QString("kE"));
        QCOMPARE(cardOrder("kE"), QStringList{last});
        QCOMPARE(cardOrder("kL"), rest);
        QTRY_COMPARE(map->kanbanLaneRowUIDs("kL"), rest);
        QCOMPARE(cards("kE"), QStringList{last});
    }

    // A lane scrolled down keeps its offset across a rebuild of the board,
    // its cards are stacked in row order below the offset and the ones in
    // view are made there; a dragged card's gap opens where the pointer is
    // in the scrolled lane, not where it would be unscrolled; the lanes'
    // scrolling is switched off and on for a board swipe.
    void scrolledLaneKeepsItsPlace()
    {
        showBoard("pL");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *flick = XAQMLHelper::findVisualItem(map->kanbanSwimLaneForSwimLaneUID("kL"),
                                                        "swimLaneContentFlickable_");
        QVERIFY(flick);
        QTRY_VERIFY_WITH_TIMEOUT(flick->property("contentHeight").toReal() > flick->height() + 1200, 60000);
        flick->setProperty("contentY", 1200);
        QTRY_COMPARE_WITH_TIMEOUT(laneContent("kL")->property("kanbanSwimLaneContentY").toInt(), 1200, 60000);

        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        map->reloadKanbanBoard(true);
        QTRY_VERIFY_WITH_TIMEOUT(rebuilt.size() >= 1, 60000);
        QQuickItem *content = laneContent("kL");
        flick = XAQMLHelper::findVisualItem(map->kanbanSwimLaneForSwimLaneUID("kL"), "swimLaneContentFlickable_");
        QVERIFY(content && flick);
        // Restored, then kept on the row it shows while the cards above it
        // are made (their heights differ from the estimate): far from the top.
        QTRY_VERIFY_WITH_TIMEOUT(content->property("kanbanSwimLaneContentY").toInt() > 600, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(qRound(flick->property("contentY").toReal()),
                                  content->property("kanbanSwimLaneContentY").toInt(), 60000);
        // (the cards just beyond the view are made a moment later)
        QTest::qWait(300);
        QTRY_COMPARE_WITH_TIMEOUT(qRound(flick->property("contentY").toReal()),
                                  content->property("kanbanSwimLaneContentY").toInt(), 60000);
        const int top = content->property("kanbanSwimLaneContentY").toInt();
        // The cards in the lane's view are made, in row order, not overlapping.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                for (QQuickItem *card : content->childItems())
                    if (card->y() + card->height() > top && card->y() < top + flick->height())
                        return true;
                return false;
            }(),
            60000);
        QTRY_VERIFY2_WITH_TIMEOUT(overlapIn("kL").isEmpty(), qPrintable(overlapIn("kL")), 60000);
        const QStringList made = cards("kL");
        QStringList sorted = made;
        sorted.sort();
        QCOMPARE(made, sorted);

        // A card in the lane's view dragged over the lane just above the top
        // of a card higher up in view: the gap of the dragged card's height
        // opens before that card; ended, the lane closes up again.
        QQuickItem *under = nullptr, *dragged = nullptr;
        for (QQuickItem *card : content->childItems()) {
            if (card->y() < top + 20 || card->y() + card->height() > top + flick->height())
                continue;
            if (!under)
                under = card;
            else if (card->y() > under->y() + under->height())
                dragged = card;
        }
        QVERIFY(under && dragged);
        const qreal underY = under->y();
        QQuickItem *view = XAQMLHelper::findVisualItem(m_window.root->contentItem(), "mapScrollView");
        QVERIFY(view);
        const QPointF pointer = under->mapToItem(flick, QPointF(under->width() / 2, -2));
        const QPoint inView = map->kanbanDragPosition(flick, pointer.x(), pointer.y());
        QVariant mx, my;
        QVERIFY(QMetaObject::invokeMethod(view, "mapX", Q_RETURN_ARG(QVariant, mx)));
        QVERIFY(QMetaObject::invokeMethod(view, "mapY", Q_RETURN_ARG(QVariant, my)));
        map->layoutKanbanSwimLaneForNodeInContainer(content, dragged, true, inView.x() + mx.toInt(),
                                                    inView.y() + my.toInt());
        QVERIFY2(qAbs(under->y() - (underY + int(dragged->height()))) <= 1,
                 qPrintable(QString("%1 -> %2 (gap %3)").arg(underY).arg(under->y()).arg(dragged->height())));
        map->layoutKanbanSwimLaneForNodeInContainer(content, nullptr, false, 0, 0);
        QCOMPARE(under->y(), underY);

        // A board swipe switches the lanes' scrolling off and on.
        QVERIFY(flick->property("interactive").toBool());
        map->kanbanSwimLanesLockInteractive();
        QVERIFY(!flick->property("interactive").toBool());
        map->kanbanSwimLanesUnlockInteractive();
        QVERIFY(flick->property("interactive").toBool());
    }

    // The arrow keys move the selection along a lane longer than its view,
    // wrapping at its ends; the lane scrolls either way so that the chosen
    // card shows whole.
    void keysKeepTheChosenCardInView()
    {
        showBoard("pL");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *frame = map->kanbanSwimLaneForSwimLaneUID("kL");
        QVERIFY(frame);
        QQuickItem *flick = XAQMLHelper::findVisualItem(frame, "swimLaneContentFlickable_");
        QVERIFY(flick);
        QTRY_VERIFY(cards("kL").contains(longCard(0)));
        QTRY_VERIFY(flick->property("contentHeight").toReal() > 3 * flick->height());
        auto shows = [&](const QString &uid) {
            QQuickItem *card = map->nodeInSwimLaneForUID("kL", uid);
            if (!card || !card->isVisible())
                return false;
            const QRectF r = card->mapRectToItem(flick, QRectF(0, 0, card->width(), card->height()));
            return r.top() >= -1 && r.bottom() <= flick->height() + 1;
        };
        QQuickItem *first = map->nodeInSwimLaneForUID("kL", longCard(0));
        QVERIFY(first);
        const QPointF center = first->mapToScene(QPointF(first->width() / 2, first->height() / 2));
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, center.toPoint());
        QTRY_COMPARE(map->currentUID(), longCard(0));

        // Down well past the lane's view, and back up to the first card.
        const int steps = 40;
        for (int i = 1; i <= steps; ++i) {
            map->keysDownPressed();
            QCOMPARE(map->currentUID(), longCard(i));
            QTRY_VERIFY2(shows(longCard(i)), qPrintable(longCard(i)));
        }
        QVERIFY(flick->property("contentY").toReal() > flick->height());
        for (int i = steps - 1; i >= 0; --i) {
            map->keysUpPressed();
            QCOMPARE(map->currentUID(), longCard(i));
            QTRY_VERIFY2(shows(longCard(i)), qPrintable(longCard(i)));
        }
        // Up from the first card: the last, at the lane's end; Down from
        // there: the first again, at its top.
        map->keysUpPressed();
        QCOMPARE(map->currentUID(), longCard(kLongLane - 1));
        QTRY_VERIFY(shows(longCard(kLongLane - 1)));
        map->keysDownPressed();
        QCOMPARE(map->currentUID(), longCard(0));
        QTRY_VERIFY(shows(longCard(0)));
        QTRY_COMPARE(qRound(flick->property("contentY").toReal()), 0);
    }

    // A card asked for by its task (as going to a task does) is made and
    // selected wherever it is in its lane.
    void farCardMadeWhenAskedFor()
    {
        showBoard("pL");
        AIActionMapWidget *map = m_window.map();
        const QString far = longCard(kLongLane - 10);
        QTRY_VERIFY(cards("kL").contains(longCard(0)));
        QVERIFY(!cards("kL").contains(far));
        map->selectItemByUID(far, true);
        QQuickItem *card = map->currentItem();
        QVERIFY(card);
        QCOMPARE(card->property("itemUID").toString(), far);
        QVERIFY(cards("kL").contains(far));
        QCOMPARE(map->nodeForUID(far), card);
        map->syncDisplayWithSelectionModel();
        QTRY_VERIFY(card->property("isSelected").toBool());
        // The card is placed where its row is: below every card above it.
        QQuickItem *above = map->nodeInSwimLaneForUID("kL", longCard(kLongLane - 11));
        QVERIFY(above);
        QTRY_VERIFY(card->y() >= above->y() + above->height());
    }

    // No two made cards of a lane overlap once the board settles, nor (under
    // X) in the frame drawn right after a card's height changed (its title
    // now wraps over several lines): the lane is stacked again before that
    // frame is drawn.
    void madeCardsNeverOverlap_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("lane");
        QTest::newRow("lane with subtasks") << "pK" << "kW";
        QTest::newRow("long lane") << "pL" << "kL";
    }

    void madeCardsNeverOverlap()
    {
        QFETCH(QString, project);
        QFETCH(QString, lane);
        showBoard(project);
        QTRY_VERIFY_WITH_TIMEOUT(cards(lane).size() >= 2, 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(overlapIn(lane).isEmpty(), qPrintable(overlapIn(lane)), 60000);
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;   // frames are drawn under X (controllers_boardcards_frames)
        QQuickItem *first = laneContent(lane)->childItems().first();
        QMetaObject::invokeMethod(first, "setTitle",
                                  Q_ARG(QVariant, QString("A title long enough to wrap over several lines of the "
                                                          "card, so that the card grows once its text is laid "
                                                          "out for the next frame")));
        const qreal before = first->height();
        // The frame that lays the new title out, with no event handled after it.
        QVERIFY(!m_window.root->grabWindow().isNull());
        QVERIFY(first->height() > before);
        QVERIFY2(overlapIn(lane).isEmpty(), qPrintable(overlapIn(lane)));
        QTest::qWait(50);
        QVERIFY2(overlapIn(lane).isEmpty(), qPrintable(overlapIn(lane)));
    }

private:
    void showBoard(const QString &project)
    {
        m_window.controller->goToProject(project);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), project);
        m_window.dock()->viewAsList();
        QTest::qWait(20);
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_KANBAN);
        QTest::qWait(20);
    }

    QQuickItem *laneContent(const QString &lane) const
    {
        return XAQMLHelper::findVisualItem(m_window.map()->kanbanSwimLaneForSwimLaneUID(lane), "swimLaneContent_");
    }

    // The first two made cards of the lane (in row order) that overlap, as
    // "uid y+height / uid y", or "" when none do.
    QString overlapIn(const QString &lane) const
    {
        const QList<QQuickItem *> list = laneContent(lane) ? laneContent(lane)->childItems() : QList<QQuickItem *>();
        for (int i = 1; i < list.size(); ++i) {
            const QQuickItem *a = list.at(i - 1), *b = list.at(i);
            if (b->y() < a->y() + a->height())
                return QString("%1 %2+%3 / %4 %5")
                    .arg(a->property("itemUID").toString()).arg(a->y()).arg(a->height())
                    .arg(b->property("itemUID").toString()).arg(b->y());
        }
        return QString();
    }

    QStringList cards(const QString &lane) const
    {
        QStringList out;
        if (QQuickItem *c = laneContent(lane))
            for (QQuickItem *card : c->childItems())
                out << card->property("itemUID").toString();
        return out;
    }

    void dragByMouse(QQuickItem *from, const QPointF &local, const QPointF &end)
    {
        QQuickWindow *w = m_window.root;
        const QPoint a = from->mapToScene(local).toPoint();
        const QPoint b = end.toPoint();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(w, a + (b - a) * i / 10);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, b);
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestBoardCards)
#include "tst_boardcards.moc"
