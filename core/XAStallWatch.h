#pragma once
// A diagnostic for tours of the running program: with QUENMARK_STALL_LOG=1
// every turn of the window thread's event loop that keeps input waiting
// longer than QUENMARK_STALL_MS (default 250) is written to standard error as
// "STALL <time> <ms> ms after <last input>". Off, nothing is installed.
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTimer;

class XAStallWatch : public QObject
{
    Q_OBJECT
public:
    // Installs the watch on the application's thread when the variable is set.
    static void installIfAsked(QObject *application);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit XAStallWatch(QObject *application, int limitMs);
    void tick();

    QTimer *_timer = nullptr;
    QElapsedTimer _sinceTick;
    QString _lastInput;
    int _limitMs;
};
