// Popup notifications on a 1440 x 900 screen: where the first and a
// stacked second popup sit, "X" closes without a click report, a click
// reports, a drag moves the anchor for later popups, hovering keeps a
// popup, and a popup without display time stays.
#include "TestEnvironment.h"

#include "ui/ManagerPopup.h"
#include "ui/XAOfficePopupWindow.h"

#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

namespace {
void send(QWidget *w, QEvent::Type type, const QPoint &local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click(QWidget *w, const QPoint &local)
{
    send(w, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
}

XAOfficePopupWindow *popup(const QString &title, int displayTime = -1)
{
    return XAOfficePopupWindow::showOfficePopup(QIcon(), title, "Project", "Body text", displayTime, true);
}
} // namespace

class TestPopupWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stackOnTheScreen();
    void manyStayOnTheScreen();
    void closeMarkAndClick();
    void dragMovesTheAnchor();
    void hoverKeepsThePopup();

private:
    QList<QPointer<XAOfficePopupWindow>> _made;
};

void TestPopupWindow::init()
{
    XAOfficePopupWindow::setScreenGeometry(QRect(0, 0, 1440, 900));
    ManagerPopup::instance()->setAnchor(QPoint(-1, -1));
}

void TestPopupWindow::cleanup()
{
    for (const auto &p : _made)
        if (p)
            p->closePopup();
    _made.clear();
    QTRY_VERIFY(ManagerPopup::instance()->popups().isEmpty());
}

void TestPopupWindow::stackOnTheScreen()
{
    XAOfficePopupWindow *first = popup("First");
    _made << first;
    QCOMPARE(first->getPopupState(), int(XAOfficePopupWindow::Shown));
    QCOMPARE(first->geometry(), QRect(QPoint(1069, 799), QPoint(1428, 878)));
    XAOfficePopupWindow *second = popup("Second");
    _made << second;
    QCOMPARE(second->geometry(), QRect(QPoint(1069, 709), QPoint(1428, 788)));
    QCOMPARE(ManagerPopup::instance()->popups().size(), 2);
    // The fade ends at the popup's transparency; a popup shown twice is refused.
    QTRY_COMPARE(int(first->windowOpacity() * 255 + 0.5), 200);
    QVERIFY(!first->showPopup());
    // Without display time it is still there after a while.
    QTest::qWait(300);
    QVERIFY(first->isVisible());
}

// A burst of reminders: every popup stays on the screen and none covers
// another (a full column goes on to the left of it).
void TestPopupWindow::manyStayOnTheScreen()
{
    const QRect screen(0, 0, 1440, 900);
    for (int i = 0; i < 25; ++i) {
        XAOfficePopupWindow *p = popup(QStringLiteral("Reminder %1").arg(i));
        _made << p;
        QVERIFY2(screen.contains(p->geometry()), qPrintable(QStringLiteral("popup %1").arg(i)));
        for (int j = 0; j < i; ++j)
            QVERIFY2(!_made.at(j)->geometry().intersects(p->geometry()),
                     qPrintable(QStringLiteral("popups %1 and %2").arg(j).arg(i)));
    }
    // The first column is the one of a single popup.
    QCOMPARE(_made.first()->geometry(), QRect(QPoint(1069, 799), QPoint(1428, 878)));
    QCOMPARE(_made.at(8)->geometry().left(), 1069);
    QVERIFY(_made.at(9)->geometry().right() < 1069);
}

void TestPopupWindow::closeMarkAndClick()
{
    QPointer<XAOfficePopupWindow> first = popup("First");
    QPointer<XAOfficePopupWindow> second = popup("Second");
    _made << first << second;
    QSignalSpy firstClicked(first.data(), &XAOfficePopupWindow::popupClicked);
    QSignalSpy secondClicked(second.data(), &XAOfficePopupWindow::popupClicked);
    click(second, QPoint(second->width() - 7, 15));
    QTRY_VERIFY(!second);
    QCOMPARE(secondClicked.count(), 0);
    click(first, QPoint(150, 50));
    QCOMPARE(firstClicked.count(), 1);
    QCOMPARE(firstClicked.at(0).at(0).value<XAOfficePopupWindow *>(), first.data());
}

void TestPopupWindow::dragMovesTheAnchor()
{
    XAOfficePopupWindow *first = popup("Dragged");
    _made << first;
    QSignalSpy clicked(first, &XAOfficePopupWindow::popupClicked);
    const QPoint start(100, 5);
    send(first, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QMouseEvent move(QEvent::MouseMove, start, first->mapToGlobal(start) + QPoint(-300, -200), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, start, first->mapToGlobal(start), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(first, &release);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(first->geometry(), QRect(QPoint(769, 599), QPoint(1128, 678)));
    QCOMPARE(ManagerPopup::instance()->anchor(), QPoint(1129, 679));
    XAOfficePopupWindow *next = popup("Next");
    _made << next;
    QCOMPARE(next->geometry(), QRect(QPoint(769, 509), QPoint(1128, 588)));
}

void TestPopupWindow::hoverKeepsThePopup()
{
    QPointer<XAOfficePopupWindow> p = popup("Hovered", 100);
    _made << p;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(p, &enter);
    QVERIFY(p->isHovered());
    QCOMPARE(p->windowOpacity(), 1.0);
    QTest::qWait(400);
    QVERIFY(p && p->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(p, &leave);
    QVERIFY(!p->isHovered());
    QTRY_VERIFY_WITH_TIMEOUT(!p, 60000);
}

QUENMARK_TEST_MAIN(TestPopupWindow)
#include "tst_popupwindow.moc"
