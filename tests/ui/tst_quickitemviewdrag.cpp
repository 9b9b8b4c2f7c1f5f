// The drag item and the swipe handler driven by mouse events in an
// offscreen window: the 10-pixel drag threshold, drags switched off, long
// press, click against double click on an injected clock, the drag's data
// (every value as UTF-8, the drag token), its pixmap and hot spot, an item
// deleted while its drag runs, and horizontal swipes over a child.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XAHelper.h"
#include "ui/XAQuickItemSwipeHandler.h"
#include "ui/XAQuickItemViewDrag.h"

#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

// Each case gets a new window and drag item from init(), while the clock and the drag runner are
// static hooks of the item class that last for the whole run. A case that replaces a hook has to
// put the shared one back.
class TestQuickItemViewDrag : public QObject
{
    Q_OBJECT

    QQuickWindow *m_window = nullptr;
    // Becomes null by itself when the item is deleted, which one case does in the middle of a
    // drag. The delete in cleanup() then has nothing to do.
    QPointer<XAQuickItemViewDrag> m_item;
    // Milliseconds that move only when a case adds to them, so the double-click limit can be
    // tested exactly, whatever the speed of the machine.
    qint64 m_clock = 100000;
    // What the injected drag step saw.
    QStringList m_formats;
    // The data by format name, copied while the drag object exists, since the checks run after the
    // drag has ended.
    QMap<QString, QByteArray> m_values;
    QSize m_pixmap;
    QPoint m_hotSpot;
    Qt::DropActions m_actions;
    int m_runs = 0;

    // Points are in window coordinates. The item lies at (20, 20) and is 300 x 60, so it covers x
    // from 20 to 319 and y from 20 to 79.
    void press(QPoint p) { QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, p); }
    void move(QPoint p) { QTest::mouseMove(m_window, p); }
    void release(QPoint p) { QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, p); }

private slots:
    // Also called by deletedDuringTheDrag() to put the shared hooks back, so what it does must
    // bear repeating.
    void initTestCase()
    {
        XAQuickItemViewDrag::registerQmlTypes();
        XAQuickItemViewDrag::setClock([this]() { return m_clock; });
        // Takes the place of the system's drag loop, which would wait for a real mouse. It records
        // what the drag carries and returns at once, so press, move and result all happen within
        // one case.
        XAQuickItemViewDrag::setDragRunner([this](QDrag *drag, Qt::DropActions actions) {
            ++m_runs;
            m_formats = drag->mimeData()->formats();
            m_values.clear();
            for (const QString &f : m_formats)
                m_values.insert(f, drag->mimeData()->data(f));
            m_pixmap = drag->pixmap().size();
            m_hotSpot = drag->hotSpot();
            m_actions = actions;
            // The item passes this result on in dragFinished, where threshold() looks for it.
            return Qt::MoveAction;
        });
    }

    void cleanupTestCase()
    {
        // The hooks capture the test object and must not be called once it is gone.
        XAQuickItemViewDrag::setDragRunner(nullptr);
        XAQuickItemViewDrag::setClock(nullptr);
    }

    void init()
    {
        m_window = new QQuickWindow;
        m_window->resize(400, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window, 60000));
        m_item = new XAQuickItemViewDrag(m_window->contentItem());
        m_item->setSize(QSizeF(300, 60));
        m_item->setPosition(QPointF(20, 20));
        m_runs = 0;
        m_formats.clear();
        // Puts ten seconds between two cases, far over the 400 ms limit, so a first press is not
        // taken as the second half of a double click.
        m_clock += 10000;
    }

    void cleanup()
    {
        // Lets a press without release end before the next case.
        release(QPoint(390, 290));
        // The item goes before the window, whose content item is its parent. In the other order
        // the window would take part in the item's deletion.
        delete m_item;
        delete m_window;
        m_window = nullptr;
    }

    void threshold_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<bool>("drags");
        // The threshold counts per axis: 9 by 9 is almost 13 pixels along the diagonal and still
        // no drag, while 10 along one axis is enough.
        QTest::newRow("9 by 9") << QPoint(9, 9) << false;
        QTest::newRow("-9 by -9") << QPoint(-9, -9) << false;
        QTest::newRow("10 right") << QPoint(10, 0) << true;
        QTest::newRow("10 down") << QPoint(0, 10) << true;
        QTest::newRow("10 left") << QPoint(-10, 0) << true;
    }

    void threshold()
    {
        QFETCH(QPoint, delta);
        QFETCH(bool, drags);
        QSignalSpy started(m_item, &XAQuickItemViewDrag::dragStarted);
        QSignalSpy finished(m_item, &XAQuickItemViewDrag::dragFinished);
        QSignalSpy positions(m_item, &XAQuickItemViewDrag::positionChangeDetected);
        const QPoint start(120, 50);
        press(start);
        // Goes halfway first, for example 5 of 10 pixels, which must not start a drag. The second
        // step adds only 5 more, so the drag starts only if the distance is measured from the
        // press and not from the last position.
        move(start + QPoint(delta.x() / 2, delta.y() / 2));
        move(start + delta);
        QCOMPARE(started.size(), drags ? 1 : 0);
        QCOMPARE(m_runs, drags ? 1 : 0);
        // Positions are reported for both moves, whether or not a drag comes of them.
        QVERIFY(positions.size() >= 2);
        if (drags) {
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toInt(), int(Qt::MoveAction));
            QCOMPARE(m_actions, Qt::DropActions(Qt::MoveAction));
            // Further moves after the drag start nothing until a new press.
            move(start + delta * 3);
            QCOMPARE(m_runs, 1);
        }
    }

    void noDragWhenSwitchedOff_data()
    {
        QTest::addColumn<bool>("dragEnabled");
        QTest::addColumn<bool>("inSwipe");
        QTest::newRow("drag disabled") << false << false;
        QTest::newRow("in swipe") << true << true;
    }

    void noDragWhenSwitchedOff()
    {
        QFETCH(bool, dragEnabled);
        QFETCH(bool, inSwipe);
        m_item->setDragEnabled(dragEnabled);
        m_item->setInSwipeAction(inSwipe);
        QSignalSpy pressed(m_item, &XAQuickItemViewDrag::pressDetected);
        QSignalSpy positions(m_item, &XAQuickItemViewDrag::positionChangeDetected);
        QSignalSpy clicked(m_item, &XAQuickItemViewDrag::clicked);
        QSignalSpy released(m_item, &XAQuickItemViewDrag::longPressReleased);
        press(QPoint(100, 50));
        // 60 pixels, far over the threshold, so only the switch can be what holds the drag back.
        move(QPoint(160, 50));
        release(QPoint(160, 50));
        QCOMPARE(m_runs, 0);
        QCOMPARE(pressed.size(), 1);
        // The press point arrives in the item's coordinates.
        QCOMPARE(pressed.first().at(1).toInt(), 80);
        QCOMPARE(pressed.first().at(2).toInt(), 30);
        QVERIFY(positions.size() >= 1);
        // The release is reported even though no long press came before it. A click follows with
        // drags disabled, in spite of the 60 pixels moved, but not during a swipe.
        QCOMPARE(released.size(), 1);
        QCOMPARE(clicked.size(), inSwipe ? 0 : 1);
    }

    void longPress()
    {
        QSignalSpy longPressed(m_item, &XAQuickItemViewDrag::longPressDetected);
        press(QPoint(100, 50));
        QTRY_COMPARE_WITH_TIMEOUT(longPressed.size(), 1, 60000);
        // Holds the button for more than another full interval: the report comes once per press
        // and does not repeat.
        QTest::qWait(XAQuickItemViewDrag::longPressMs + 100);
        QCOMPARE(longPressed.size(), 1);
        release(QPoint(100, 50));

        // Any move after the press cancels it.
        longPressed.clear();
        press(QPoint(100, 50));
        move(QPoint(101, 50));
        // Waits well past the interval before looking, since a check made too early would pass
        // even if the report were still to come.
        QTest::qWait(XAQuickItemViewDrag::longPressMs + 200);
        QCOMPARE(longPressed.size(), 0);
    }

    void clickAndDoubleClick_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("doubles");
        // The limit is exclusive: at 399 ms the second press and release make a double click in
        // place of a second click, and at 400 ms they make two single clicks.
        QTest::newRow("399 ms") << 399 << 1 << 1;
        QTest::newRow("400 ms") << 400 << 2 << 0;
    }

    void clickAndDoubleClick()
    {
        QFETCH(int, gap);
        QFETCH(int, clicks);
        QFETCH(int, doubles);
        QSignalSpy clicked(m_item, &XAQuickItemViewDrag::clicked);
        QSignalSpy doubled(m_item, &XAQuickItemViewDrag::doubleClicked);
        press(QPoint(100, 50));
        release(QPoint(100, 50));
        m_clock += gap;
        press(QPoint(100, 50));
        release(QPoint(100, 50));
        QCOMPARE(clicked.size(), clicks);
        QCOMPARE(doubled.size(), doubles);
    }

    void dragData_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QSize>("pixmap");
        QTest::newRow("one task") << false << QSize(180, 32);
        // Several tasks give a picture 12 pixels larger in both directions: 180 + 12 = 192 and 32
        // + 12 = 44.
        QTest::newRow("several tasks") << true << QSize(192, 44);
    }

    void dragData()
    {
        QFETCH(bool, multi);
        QFETCH(QSize, pixmap);
        m_item->setLabel(QStringLiteral("Write report"));
        m_item->setMultiSelection(multi);
        // The item asks for its data by this signal when a drag begins, and the slot has to fill
        // it in before it returns. The connection ends with the item in cleanup().
        connect(m_item, &XAQuickItemViewDrag::needsMimeDataForDrag, this, [this]() {
            QVariantMap map;
            map.insert(QStringLiteral("corbelnest/aiitems_id"), QStringLiteral("T-\u00e4"));
            map.insert(QStringLiteral("xa-uidcount"), 11);
            map.insert(QStringLiteral("xa-uid-10"), QStringLiteral("T10"));
            m_item->setMimeData(map);
        });
        press(QPoint(100, 50));
        move(QPoint(100, 70));
        QCOMPARE(m_runs, 1);
        // The a-umlaut takes two bytes in UTF-8, so an encoding slip would show here. The number
        // 11 likewise arrives as its digits.
        QCOMPARE(m_values.value("corbelnest/aiitems_id"), QByteArray("T-\xc3\xa4"));
        QCOMPARE(m_values.value("xa-uidcount"), QByteArray("11"));
        QCOMPARE(m_values.value("xa-uid-10"), QByteArray("T10"));
        // The token is not in the map above; the item adds it on its own. That makes four formats
        // in all, three from the map and this one.
        QCOMPARE(m_values.value(XAHelper::dragTokenFormat()), XAHelper::dragToken().toUtf8());
        // Nothing else: no text or URL data.
        QCOMPARE(m_formats.size(), 4);
        QCOMPARE(m_pixmap, pixmap);
        // A hot spot counts from the picture's top left corner, so negative values put the picture
        // 20 pixels right of the pointer and 10 below it, leaving the drop place visible.
        QCOMPARE(m_hotSpot, QPoint(-20, -10));
    }

    void emptyMapStillDrags()
    {
        press(QPoint(100, 50));
        move(QPoint(130, 50));
        QCOMPARE(m_runs, 1);
        // Nothing answers the request for data here, so the token is the only format, and the drag
        // still runs.
        QCOMPARE(m_formats, QStringList{XAHelper::dragTokenFormat()});
    }

    void deletedDuringTheDrag()
    {
        QSignalSpy finished(m_item, &XAQuickItemViewDrag::dragFinished);
        bool runningInside = false;
        // This runner holds a reference to a local variable, so the shared one must be back in
        // place before the case ends; the call to initTestCase() does that.
        XAQuickItemViewDrag::setDragRunner([this, &runningInside](QDrag *drag, Qt::DropActions) -> Qt::DropAction {
            Q_UNUSED(drag)
            runningInside = XAQuickItemViewDrag::anyDragRunning();
            // A rebuild of the work area removes the row mid-drag.
            delete m_item;
            return Qt::MoveAction;
        });
        press(QPoint(100, 50));
        move(QPoint(100, 80));
        QVERIFY(runningInside);
        QVERIFY(m_item.isNull());
        // The running state is kept outside the item, so it must be reset although the item that
        // started the drag no longer exists. No dragFinished can come from it either.
        QVERIFY(!XAQuickItemViewDrag::anyDragRunning());
        QCOMPARE(finished.size(), 0);
        QTest::qWait(20);
        initTestCase();
    }

    void pixmapScales()
    {
        QSettings settings;
        settings.setValue("appUIScaleFactorSource", 1);
        settings.setValue("appUIScaleFactor", 2);
        dropSettingsCaches();
        const double s = pixelScaleFactor();
        const QSize one = XAQuickItemViewDrag::composeDragIconForLabel("x", 1).size();
        const QSize two = XAQuickItemViewDrag::composeDragIconForLabel("x", 2).size();
        // The settings go back before the first comparison, because a failed QCOMPARE leaves the
        // function and would hand the doubled scale to the following cases.
        settings.remove("appUIScaleFactorSource");
        settings.remove("appUIScaleFactor");
        dropSettingsCaches();
        QCOMPARE(s, 2.0);
        // Twice the sizes that dragData() expects: 180 x 32 for one task and 192 x 44 for several.
        QCOMPARE(one, QSize(360, 64));
        QCOMPARE(two, QSize(384, 88));
    }

    void swipes()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.15\n"
                          "import com.plomvander.XAQuickItemSwipeHandler 1.0\n"
                          "XAQuickItemSwipeHandler { width: 300; height: 100\n"
                          "  property int childPresses: 0\n"
                          "  MouseArea { anchors.fill: parent; onPressed: parent.childPresses++ } }",
                          QUrl());
        // The scoped pointer owns the handler and is declared after the engine, so the handler
        // goes first. Setting the parent item below only places it in the window and does not pass
        // on ownership.
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *handler = qobject_cast<XAQuickItemSwipeHandler *>(object.data());
        QVERIFY(handler);
        handler->setParentItem(m_window->contentItem());
        QCOMPARE(handler->swipeThreshold(), 20);
        QSignalSpy left(handler, &XAQuickItemSwipeHandler::swipeLeftDetected);
        QSignalSpy right(handler, &XAQuickItemSwipeHandler::swipeRightDetected);
        QSignalSpy pressed(handler, &XAQuickItemSwipeHandler::pressed);

        press(QPoint(150, 50));
        QCOMPARE(pressed.size(), 1);
        // The handler sees the press and so does the MouseArea that covers it: watching for swipes
        // must not take clicks away from the children.
        QCOMPARE(handler->property("childPresses").toInt(), 1);
        move(QPoint(135, 50)); // within the threshold
        QCOMPARE(left.size(), 0);
        // Now 30 pixels left of the press, past the threshold of 20; the move before was at 15.
        move(QPoint(120, 50));
        QCOMPARE(left.size(), 1);
        move(QPoint(110, 55)); // each further move reports again
        QCOMPARE(left.size(), 2);
        // 50 pixels to the left would be enough, but the pointer is now 63 - 50 = 13 pixels lower,
        // so this move is not reported.
        move(QPoint(100, 63)); // strays more than 12 px vertically
        QCOMPARE(left.size(), 2);
        release(QPoint(100, 63));

        press(QPoint(150, 50));
        // The new press sets a new starting point, so the stray before does not count any more. 25
        // pixels to the right give one report.
        move(QPoint(175, 50));
        QCOMPARE(right.size(), 1);
        release(QPoint(175, 50));
    }
};

// Supplies the program's main function. The class with Q_OBJECT is defined in this source file, so
// its generated moc code has to be included after it.
QUENMARK_TEST_MAIN(TestQuickItemViewDrag)
#include "tst_quickitemviewdrag.moc"
