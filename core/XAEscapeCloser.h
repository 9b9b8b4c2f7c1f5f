#pragma once
// Escape closes a window of its own: installed on a QQuickWindow, an Escape
// press that no item of the window takes (an open popup, a field that
// cancels its edit) runs the window's close action.
#include <QObject>
#include <functional>

class QQuickWindow;

class XAEscapeCloser : public QObject
{
    Q_OBJECT
public:
    // The closer lives as long as the window (it is the window's child).
    static XAEscapeCloser *install(QQuickWindow *window, std::function<void()> close);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    XAEscapeCloser(QQuickWindow *window, std::function<void()> close);

    QQuickWindow *_window;
    std::function<void()> _close;
    bool _delivering = false;
};
