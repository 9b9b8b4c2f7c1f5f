#pragma once
// The library's counters after changes, and the launcher badge's turn.
// Rows asked for in one event-loop turn are counted together, on a worker
// where the database allows it (XALibraryCountReader), else at once; the
// badge's count of today's or overdue tasks rides along with the worker's
// reading, and the badge is shown when the counts are applied.
#include <QObject>
#include <QStringList>
#include <functional>

class AIActionMapWidget;
class ActionModel;
class QTimer;
class XALibraryCountReader;

class MainWindowLibraryCounts : public QObject
{
    Q_OBJECT
public:
    // What the counts reach in the window.
    struct Hooks {
        std::function<AIActionMapWidget *()> map;
        // The task list's model (the badge counts with its settings).
        std::function<ActionModel *()> model;
        // Shows the badge; counted is the badge's count read already, -1
        // when it is to be counted now.
        std::function<void(int counted)> showBadge;
        // Today's reminders read again on a worker.
        std::function<void()> reloadRemindersInBackground;
    };
    explicit MainWindowLibraryCounts(Hooks hooks);

    // The badge's count of today's (setting 1) or overdue (2) tasks with
    // the model's settings.
    static int countNextSteps(ActionModel *model, int setting);

    // Whether counters are read on a worker (the window's file allows a
    // worker reader); else they are counted at once, on the window.
    static bool readsOnWorker();
    // Rows whose counters are read in the badge's turn (several writes of
    // one turn together).
    void ask(const QStringList &uids);
    // The counters of one row (projects, lists, contexts), read at once.
    void recountRow(const QString &uid);
    // The rows asked for, read at once (a reading under way is applied later).
    void recountPending();
    // The badge's turn once the current event-loop turn is over.
    void scheduleBadge();
    // The badge is counted at once: the turn waiting and a worker's badge
    // count under way are dropped (the asked rows are read now).
    void badgeCountedNow();
    // True while a turn waits or a reading is asked for or under way.
    bool pending() const;

private:
    // The rows asked for since the last reading, read on a worker;
    // countsRead() applies the counts.
    void read();
    void countsRead();

    Hooks _hooks;
    XALibraryCountReader *_reader = nullptr;
    QTimer *_badgeTimer = nullptr;
    // Rows whose counters wait for the worker, and the rows of its reading.
    QStringList _rowsAsked;
    QStringList _rowsReading;
    // The readings on MASTER when the worker's reading began.
    quint64 _readingsAtStart = 0;
    int _retries = 0;
    // A badge turn waits for the worker's reading; the reading under way
    // carries the badge's count (of the setting it was read for).
    bool _badgeAfterReading = false;
    bool _badgeReading = false;
    int _badgeReadingSetting = 0;
};
