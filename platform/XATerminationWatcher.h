#pragma once
// Turns SIGTERM and SIGINT into a signal of the event loop (through a
// socket pair), so that the program can save and close in order instead of
// dying where it stands.
#include <QObject>

class QSocketNotifier;

class XATerminationWatcher : public QObject
{
    Q_OBJECT
public:
    explicit XATerminationWatcher(QObject *parent = nullptr);
    ~XATerminationWatcher() override;
    bool isActive() const { return _notifier != nullptr; }

signals:
    // Emitted on the event loop, once per received signal.
    void terminationRequested(int signalNumber);

private:
    void readSignal();
    QSocketNotifier *_notifier = nullptr;
};
