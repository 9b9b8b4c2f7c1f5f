#pragma once
// Keeps a Qt Quick window from drawing while it is being assembled: the
// window's update requests are held (not drawn) until release(), which asks
// for one frame when any was held. A window shown or resized meanwhile is
// still drawn (exposure does not go through update requests). The hold ends
// by itself after maxMs, so a window never stays undrawn for long.
#include <QObject>
#include <QPointer>

class QQuickWindow;

class XAFrameHold : public QObject
{
    Q_OBJECT
public:
    XAFrameHold(QQuickWindow *window, int maxMs, QObject *parent = nullptr);
    ~XAFrameHold() override;

    // Ends the hold (once); the window draws its next frame when it held one.
    void release();
    bool isHolding() const { return _holding; }
    // Update requests held so far.
    int heldRequests() const { return _held; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> _window;
    bool _holding = true;
    int _held = 0;
};
