/*
 * Carries SIGTERM and SIGINT from the signal handler to the event loop: the handler writes one
 * byte into a socket pair, and a notifier on the other end reads it and either emits the request
 * or holds it. The descriptor pair is shared by the whole process, so a single instance owns it at
 * a time.
 */
#include "platform/XATerminationWatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int s_fds[2] = {-1, -1};

// Runs in signal context, so it keeps to write(), which is async-signal-safe.
void onSignal(int number)
{
    const char byte = char(number);
    if (s_fds[0] >= 0)
        (void)!::write(s_fds[0], &byte, 1);
}
} // namespace

XATerminationWatcher::XATerminationWatcher(QObject *parent)
    : QObject(parent)
{
    if (s_fds[0] >= 0)
        return; // one watcher per process
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_fds) != 0) {
        s_fds[0] = s_fds[1] = -1;
        return;
    }
    _notifier = new QSocketNotifier(s_fds[1], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &XATerminationWatcher::readSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

XATerminationWatcher::~XATerminationWatcher()
{
    // Without a notifier this instance does not own the pair, so handlers and descriptors stay as
    // they are.
    if (!_notifier)
        return;
    // The default actions return before the descriptors close, so a later signal no longer writes
    // to them.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    ::close(s_fds[0]);
    ::close(s_fds[1]);
    s_fds[0] = s_fds[1] = -1;
}

void XATerminationWatcher::holdUntilMainLoop()
{
    _holding = true;
}

void XATerminationWatcher::mainLoopStarted()
{
    _holding = false;
    if (!_held)
        return;
    const int number = _held;
    _held = 0;
    QTimer::singleShot(0, this, [this, number]() { emit terminationRequested(number); });
}

void XATerminationWatcher::readSignal()
{
    char byte = 0;
    if (::read(s_fds[1], &byte, 1) != 1)
        return;
    if (!_holding) {
        emit terminationRequested(int(byte));
        return;
    }
    // The first signal wins: SIGINT (2) followed by SIGTERM (15) leaves 2 here.
    if (!_held)
        _held = int(byte);
    // A dialog's event loop during start-up ends now (and later ones return
    // at once); the main loop, once it runs, gets the signal.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}
