// A list row's parts in a narrow row: the title keeps up to a third of the
// row, the project name gives way first, then whole pills are left out, then
// the progress bar, the start date and the duration (the due date and the
// marks stay), and nothing runs past the row's edge; a wide row shows every part whole. Pills
// take the row's scale; a board card's pills wrap inside the card.
#include "RowQmlTypes.h"
#include "TestEnvironment.h"


#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

class TestRowFit : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;

    static QQuickItem *child(QQuickItem *row, const char *name)
    {
        return row->findChild<QQuickItem *>(QLatin1String(name));
    }

    // The right edge of every part of the row's trailing row, in the row.
    static qreal rightmostPart(QQuickItem *row)
    {
        QQuickItem *trailing = child(row, "rowTrailing");
        qreal right = 0;
        for (QQuickItem *part : trailing->childItems()) {
            if (!part->isVisible() || part->width() <= 0 || part->height() <= 0)
                continue;
            right = qMax(right, trailing->mapToItem(row, QPointF(part->x() + part->width(), 0)).x());
        }
        return right;
    }

private slots:
    void initTestCase()
    {
        RowQmlTypes::registerAll();
        m_engine = new QQmlEngine(this);
        QQmlComponent window(m_engine);
        window.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                       "Window { width: 1400; height: 200; visible: true; color: \"#f4f5f7\" }",
                       QUrl(QStringLiteral("qrc:/tests/RowFitWindow.qml")));
        m_window = qobject_cast<QQuickWindow *>(window.create());
        QVERIFY2(m_window, qPrintable(window.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(m_window, 60000));
    }

    void cleanupTestCase() { delete m_window; }

    void partsStayInsideTheRow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dates");
        for (int width : {1300, 760, 640, 560, 480}) {
            QTest::addRow("%d, with dates", width) << width << true;
            QTest::addRow("%d, without dates", width) << width << false;
        }
        // a dashboard tile's or a matrix quadrant's rows
        for (int width : {400, 320}) {
            QTest::addRow("%d, with dates", width) << width << true;
            QTest::addRow("%d, without dates", width) << width << false;
        }
        QTest::addRow("360, without dates") << 360 << false;
    }

    void partsStayInsideTheRow()
    {
        QFETCH(int, width);
        QFETCH(bool, dates);
        QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/QMLUI/Map/ItemViewTree.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QQuickItem> row(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY(row);
        row->setParentItem(m_window->contentItem());
        row->setWidth(width);
        row->setProperty("itemTitle", QStringLiteral("Prepare the quarterly budget review for the board"));
        row->setProperty("itemProjectName", QStringLiteral("Project with a rather long name indeed"));
        row->setProperty("itemProjectUID", QStringLiteral("P-1"));
        row->setProperty("itemCurrentListUID", QStringLiteral("REVIEW"));
        row->setProperty("itemDuration", QStringLiteral("00:30h"));
        if (dates) {
            row->setProperty("itemReviewDTS", QStringLiteral("22 Jun 2024 15:30"));
            row->setProperty("itemEndDTS", QStringLiteral("10 Apr 2024"));
        }
        row->setProperty("itemProgress", 40);
        row->setProperty("itemFlag", 1);
        row->setProperty("itemHasNote", true);
        row->setProperty("itemRepeatReviewIcon", 3);
        QQuickItem *pills = child(row.get(), "contextPillRect");
        QVERIFY(pills);
        QQmlComponent pillComponent(m_engine, QUrl(QStringLiteral("qrc:/QMLUI/Map/ItemContextPill.qml")));
        QList<QQuickItem *> pillItems;
        for (const char *name : {"Errands", "Phone calls", "Office"}) {
            auto *pill = qobject_cast<QQuickItem *>(pillComponent.create());
            QVERIFY2(pill, qPrintable(pillComponent.errorString()));
            pill->setProperty("pillSubject", QString::fromLatin1(name));
            pill->setParentItem(pills);
            pillItems << pill;
        }
        // Laid out: the pills' row has placed its three pills.
        QTRY_VERIFY_WITH_TIMEOUT(pillItems.last()->x() > 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(pills->implicitWidth(), pillItems.last()->x() + pillItems.last()->width(), 60000);
        QCoreApplication::processEvents();

        QQuickItem *title = child(row.get(), "rowTitle");
        QQuickItem *project = child(row.get(), "rowProjectName");
        QVERIFY(title && project);
        const qreal margin = 10;
        QQuickItem *trailing = child(row.get(), "rowTrailing");
        const qreal kept = trailing->property("keptWidth").toReal();
        const qreal spacing = 8;
        // Past the edge only where the parts that keep their size leave the
        // title less than its least width.
        if (kept + 40 + spacing <= width - 2 * margin - title->x())
            QVERIFY2(rightmostPart(row.get()) <= width - margin + 0.5,
                     qPrintable(QStringLiteral("parts end at %1 in a row of %2").arg(rightmostPart(row.get())).arg(width)));
        // The title keeps a third of the row (beside the fold mark and the
        // check box), or its whole text where that is shorter, unless the
        // parts that keep their size need more.
        const qreal titleShare = qMin(title->implicitWidth(), (width - 2 * margin - title->x()) / 3);
        if (kept + titleShare + spacing <= width - 2 * margin - title->x())
            QVERIFY2(title->width() >= titleShare - 1,
                     qPrintable(QStringLiteral("title %1 wide, share %2").arg(title->width()).arg(titleShare)));
        // The progress bar, the start date and the duration give way, in
        // that order, before the title has less than its share; the due date
        // stays.
        QQuickItem *start = child(row.get(), "rowStartDate");
        QQuickItem *due = child(row.get(), "rowDueDate");
        QVERIFY(start && due);
        QCOMPARE(due->isVisible(), dates);
        const qreal marks = trailing->property("marksWidth").toReal();
        if (marks + titleShare + spacing <= width - 2 * margin - title->x())
            QVERIFY2(title->width() >= titleShare - 1,
                     qPrintable(QStringLiteral("title %1 wide beside marks of %2, share %3")
                                    .arg(title->width()).arg(marks).arg(titleShare)));
        const bool progressShown = trailing->property("showsProgress").toBool();
        const bool durationShown = trailing->property("showsDuration").toBool();
        if (progressShown)
            QVERIFY(!dates || start->isVisible());
        if (dates && start->isVisible())
            QVERIFY(durationShown);
        if (width >= 1300)
            QVERIFY(progressShown && durationShown && start->isVisible() == dates);
        if (dates && width <= 400)
            QVERIFY2(!start->isVisible(), "the start date gives way in a tile's row");
        // Pills are shown whole or not at all.
        bool wholePills = pills->width() == 0 || qFuzzyCompare(pills->width(), pills->implicitWidth());
        for (QQuickItem *pill : pillItems)
            wholePills = wholePills || qFuzzyCompare(pills->width(), pill->x() + pill->width());
        QVERIFY2(wholePills, qPrintable(QStringLiteral("pills cut at %1").arg(pills->width())));
        // The project name gives way before the pills do.
        if (pills->width() < pills->implicitWidth())
            QVERIFY(!project->isVisible());
        if (width >= 1300) {
            QCOMPARE(pills->width(), pills->implicitWidth());
            QVERIFY(project->isVisible());
            QCOMPARE(project->width(), project->implicitWidth());
        }
    }

    // A repeating task's row, its occurrences' and its stored instances'
    // carry the repeat mark; other rows none, also a reused row that showed
    // a repeating task before.
    void repeatMarkFollowsTheRow()
    {
        QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/QMLUI/Map/ItemViewTree.qml")));
        std::unique_ptr<QQuickItem> row(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(row, qPrintable(component.errorString()));
        row->setParentItem(m_window->contentItem());
        row->setWidth(900);
        row->setProperty("itemTitle", QStringLiteral("Water the plants"));
        QQuickItem *mark = child(row.get(), "rowRepeatMark");
        QVERIFY(mark);
        QQuickItem *trailing = child(row.get(), "rowTrailing");
        const qreal without = trailing->property("keptWidth").toReal();
        const QList<QPair<int, bool>> cases = {{0, false}, {2, true}, {3, true}, {1, true}, {0, false}};
        for (const auto &c : cases) {
            row->setProperty("itemRepeatReviewIcon", c.first);
            QCOMPARE(mark->isVisible(), c.second);
            // counted among the parts that keep their size
            QCOMPARE(trailing->property("keptWidth").toReal() > without, c.second);
        }
    }

    // A pill takes the scale of the row that holds it (the view's zoom), not
    // the factor it was made with.
    void pillsFollowTheRowsScale()
    {
        QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/QMLUI/Map/ItemViewTree.qml")));
        std::unique_ptr<QQuickItem> row(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(row, qPrintable(component.errorString()));
        row->setParentItem(m_window->contentItem());
        row->setWidth(900);
        row->setProperty("itemTitle", QStringLiteral("Call the plumber"));
        QQmlComponent pillComponent(m_engine, QUrl(QStringLiteral("qrc:/QMLUI/Map/ItemContextPill.qml")));
        std::unique_ptr<QQuickItem> pill(qobject_cast<QQuickItem *>(pillComponent.create()));
        QVERIFY2(pill, qPrintable(pillComponent.errorString()));
        pill->setProperty("pixelScaleFactor", 1.0);
        pill->setProperty("pillSubject", QStringLiteral("Phone"));
        pill->setParentItem(child(row.get(), "contextPillRect"));
        for (qreal scale : {1.0, 0.5, 2.0}) {
            row->setProperty("pixelScaleFactor", scale);
            QCOMPARE(pill->property("s").toReal(), scale);
            QCOMPARE(pill->height(), qreal(qRound(16 * scale)));
        }
        // Outside a row it keeps its own factor.
        pill->setParentItem(m_window->contentItem());
        QCOMPARE(pill->property("s").toReal(), 1.0);
    }

    // A board card's pills stay on one line while they fit and wrap inside
    // the card beyond, at the card's scale.
    void boardCardPillsWrapInsideTheCard_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("two pills") << 2 << 1.0;
        QTest::newRow("seven pills") << 7 << 1.0;
        QTest::newRow("seven pills at 150 %") << 7 << 1.5;
    }

    void boardCardPillsWrapInsideTheCard()
    {
        QFETCH(int, count);
        QFETCH(qreal, scale);
        QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/QMLUI/Map/ItemViewKanban.qml")));
        std::unique_ptr<QQuickItem> card(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(card, qPrintable(component.errorString()));
        card->setParentItem(m_window->contentItem());
        card->setProperty("pixelScaleFactor", scale);
        card->setProperty("itemTitle", QStringLiteral("Plan the move"));
        card->setProperty("itemDuration", QStringLiteral("00:30h"));
        QQuickItem *pills = child(card.get(), "contextPillRect");
        QVERIFY(pills);
        QQmlComponent pillComponent(m_engine, QUrl(QStringLiteral("qrc:/QMLUI/Map/ItemContextPill.qml")));
        QList<QQuickItem *> made;
        for (int i = 0; i < count; ++i) {
            auto *pill = qobject_cast<QQuickItem *>(pillComponent.create());
            QVERIFY2(pill, qPrintable(pillComponent.errorString()));
            pill->setProperty("pillSubject", QStringLiteral("Context %1").arg(i + 1));
            pill->setParentItem(pills);
            made << pill;
        }
        QTRY_VERIFY_WITH_TIMEOUT(made.last()->x() > 0 || made.last()->y() > 0, 60000);
        QCoreApplication::processEvents();
        const qreal pad = card->property("pad").toReal();
        for (QQuickItem *pill : qAsConst(made)) {
            QCOMPARE(pill->property("s").toReal(), scale);
            const qreal right = pills->mapToItem(card.get(), QPointF(pill->x() + pill->width(), 0)).x();
            QVERIFY2(right <= card->width() - pad + 0.5,
                     qPrintable(QStringLiteral("a pill ends at %1 in a card of %2").arg(right).arg(card->width())));
        }
        // Two pills share a line; seven take more than one.
        QCOMPARE(made.last()->y() > made.first()->y(), count > 2);
    }
};

QUENMARK_TEST_MAIN(TestRowFit)
#include "tst_rowfit.moc"
