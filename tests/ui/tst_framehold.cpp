// The start-up's frame hold: a held window draws no frame for its update
// requests, draws one when released, and lets go by itself after its limit.
#include "TestEnvironment.h"

#include "ui/XAFrameHold.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

// Each test gets a new window from init() that has already drawn, and judges the hold by whether
// m_frames grows.
class TestFrameHold : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(200, 120);
        m_frames = 0;
        // A direct connection counts the frame as it is swapped, without waiting for this thread's
        // event loop.
        connect(m_window.get(), &QQuickWindow::frameSwapped, this, [this] { ++m_frames; }, Qt::DirectConnection);
        m_window->show();
        // The window's first frame must be over, or it would be counted during the hold.
        QTRY_VERIFY_WITH_TIMEOUT(m_frames > 0, 60000);
    }
    void cleanup() { m_window.reset(); }

    void heldUpdatesDrawNothingUntilReleased()
    {
        // The limit is far beyond the waits below, so only release() ends this hold.
        XAFrameHold hold(m_window.get(), 600000);
        QVERIFY(hold.isHolding());
        const int before = m_frames;
        m_window->setColor(Qt::darkGreen);
        m_window->update();
        // Until a request was really held back, an unchanged frame count would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(hold.heldRequests() > 0, 60000);
        QCoreApplication::processEvents();
        QCOMPARE(m_frames, before);
        hold.release();
        QVERIFY(!hold.isHolding());
        // No new update() is made: the release itself must bring the frame.
        QTRY_VERIFY_WITH_TIMEOUT(m_frames > before, 60000);
        // Released, the window draws its updates again.
        const int after = m_frames;
        m_window->setColor(Qt::darkBlue);
        m_window->update();
        QTRY_VERIFY_WITH_TIMEOUT(m_frames > after, 60000);
    }

    void theHoldEndsByItself()
    {
        XAFrameHold hold(m_window.get(), 10);
        const int before = m_frames;
        // Asked for during the hold and never released by hand, so the frame must follow from the
        // limit of 10 running out.
        m_window->update();
        QTRY_VERIFY_WITH_TIMEOUT(!hold.isHolding(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(m_frames > before, 60000);
    }

private:
    std::unique_ptr<QQuickWindow> m_window;
    int m_frames = 0;
};

QUENMARK_TEST_MAIN(TestFrameHold)
#include "tst_framehold.moc"
