#pragma once
// Turns SIGTERM and SIGINT into a signal of the event loop (through a
// socket pair), so that the program can save and close in order instead of
// dying where it stands. A signal that arrives during start-up, before the
// main event loop runs, is held (an event loop that runs meanwhile, such as
// a dialog's, is ended) and delivered from the main loop: a request to end
// is never lost.
#include <QObject>

class QSocketNotifier;

class XATerminationWatcher : public QObject
{
    Q_OBJECT
public:
    explicit XATerminationWatcher(QObject *parent = nullptr);
    ~XATerminationWatcher() override;
    bool isActive() const { return _notifier != nullptr; }

    // From now until mainLoopStarted(), received signals are held.
    void holdUntilMainLoop();
    // Called right before the main event loop runs: a held signal is
    // emitted from it.
    void mainLoopStarted();
    // The first signal held and not yet delivered; 0 when none.
    int heldSignal() const { return _held; }

signals:
    // Emitted on the event loop, once per received signal.
    void terminationRequested(int signalNumber);

private:
    void readSignal();
    QSocketNotifier *_notifier = nullptr;
    bool _holding = false;
    int _held = 0;
};
