// The library's counters after changes and the launcher badge's turn.
#include "controllers/mainwindow/MainWindowLibraryCounts.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "models/ListQuery.h"
#include "models/ProjectListModel.h"
#include "models/XALibraryCountReader.h"

#include <QSqlDatabase>
#include <QTimer>

#include <memory>

namespace {

// What the library's recount of a row reads (AIActionMapWidget's
// updateProjectCounterForUID and updateContextCounterForUID, through
// ProjectListModel::updateCountForIndex).
QList<XALibraryCountReader::Statement> libraryCountStatements(AIActionMapWidget *map, const QStringList &uids)
{
    QList<XALibraryCountReader::Statement> statements;
    const auto add = [&statements](ProjectListModel *library, const QModelIndex &index) {
        if (!library || !index.isValid())
            return;
        const QString uid = index.sibling(index.row(), ProjectListModel::ColumnUID).data(Qt::DisplayRole).toString();
        const QString type = index.sibling(index.row(), ProjectListModel::ColumnType).data(Qt::DisplayRole).toString();
        const bool archive = uid == SpecialList::Completed || uid == SpecialList::Trash;
        statements << (!archive && type == QLatin1String("C")
                           ? XALibraryCountReader::contextCount(uid, library->authenticationLevel())
                           : XALibraryCountReader::projectCount(uid, library->authenticationLevel()));
    };
    for (const QString &uid : uids) {
        if (uid.isEmpty())
            continue;
        if (uid == SpecialList::Inbox) {
            if (ProjectListModel *focus = map->focusModel())
                add(focus, focus->indexForUID(uid));
        } else {
            for (ProjectListModel *library : {map->projectModel(), map->focusModel()}) {
                if (library)
                    add(library, library->indexForUID(uid));
            }
        }
        if (ProjectListModel *contexts = map->contextModel())
            add(contexts, contexts->indexForUID(uid));
    }
    return statements;
}

} // namespace

MainWindowLibraryCounts::MainWindowLibraryCounts(Hooks hooks)
    : _hooks(std::move(hooks))
{
}

int MainWindowLibraryCounts::countNextSteps(ActionModel *model, int setting)
{
    // The Today or the Overdue list's window, as the list reads it (a day's
    // end takes in its whole last minute): the badge counts what the list
    // shows, a repeating task's missed occurrences included.
    const QString list = setting == 1 ? SpecialList::Today : SpecialList::Overdue;
    const QDateTime from = ActionModel::getStartDateTime(list);
    const QDateTime till = ActionModel::getEndDateTime(list);
    ListQuery countQuery;
    countQuery.uid = SpecialList::NextSteps;
    countQuery.startDate = from;
    countQuery.endDate = till;
    return model->getCountForModel(countQuery);
}

bool MainWindowLibraryCounts::readsOnWorker()
{
    return XALibraryCountReader::workerCanRead(QSqlDatabase::database(QStringLiteral("MASTER"), false));
}

void MainWindowLibraryCounts::ask(const QStringList &uids)
{
    for (const QString &uid : uids) {
        if (!_rowsAsked.contains(uid))
            _rowsAsked << uid;
    }
}

void MainWindowLibraryCounts::recountRow(const QString &uid)
{
    AIActionMapWidget *map = _hooks.map();
    if (!map)
        return;
    map->updateProjectCounterForUID(uid);
    // A context's row on the contexts tab shows the same count.
    if (map->contextModel() && map->contextModel()->indexForUID(uid).isValid())
        map->updateContextCounterForUID(uid);
}

void MainWindowLibraryCounts::recountPending()
{
    const QStringList rows = _rowsAsked;
    _rowsAsked.clear();
    for (const QString &uid : rows)
        recountRow(uid);
}

void MainWindowLibraryCounts::badgeCountedNow()
{
    if (_badgeTimer)
        _badgeTimer->stop();
    // Counters asked for are read now; a worker's reading under way is
    // applied (and the badge shown again) when it is done.
    recountPending();
    // This count is newer than the one of a reading under way.
    _badgeAfterReading = false;
    _badgeReading = false;
}

bool MainWindowLibraryCounts::pending() const
{
    return (_badgeTimer && _badgeTimer->isActive()) || _badgeAfterReading || !_rowsAsked.isEmpty()
        || (_reader && _reader->reading());
}

void MainWindowLibraryCounts::read()
{
    AIActionMapWidget *map = _hooks.map();
    if ((_rowsAsked.isEmpty() && !_badgeAfterReading) || !map)
        return;
    if (!_reader) {
        _reader = new XALibraryCountReader(this);
        connect(_reader, &XALibraryCountReader::countsRead, this, &MainWindowLibraryCounts::countsRead);
    }
    // What is asked meanwhile is read after the reading under way.
    if (_reader->reading())
        return;
    _rowsReading = _rowsAsked;
    _rowsAsked.clear();
    _badgeReading = _badgeAfterReading;
    _badgeAfterReading = false;
    // The badge's count of today's or overdue tasks with the task list's
    // settings, on the worker's connection.
    XALibraryCountReader::ExtraCount badgeCount;
    _badgeReadingSetting = XASharedSettings()->value(QStringLiteral("appIconBadge"), 1).toInt();
    ActionModel *model = _hooks.model();
    if (_badgeReading && model && (_badgeReadingSetting == 1 || _badgeReadingSetting == 2)) {
        const ActionModel::CountSettings settings = model->countSettings();
        const int setting = _badgeReadingSetting;
        badgeCount = [settings, setting](QSqlDatabase db) {
            std::unique_ptr<ActionModel> counting(ActionModel::countingModel(db, settings));
            return countNextSteps(counting.get(), setting);
        };
    }
    _readingsAtStart = XALibraryCountReader::masterReadings();
    _reader->readInBackground(libraryCountStatements(map, _rowsReading), badgeCount);
}

void MainWindowLibraryCounts::countsRead()
{
    // The settings reads of the recounts and the badge open one QSettings.
    XASharedSettings shared;
    const QStringList rows = _rowsReading;
    _rowsReading.clear();
    const bool badgeRead = _badgeReading;
    _badgeReading = false;
    if (XALibraryCountReader::masterReadings() != _readingsAtStart && _retries < 3) {
        // This thread read counts itself meanwhile, maybe newer than the
        // worker's: the rows (and the badge) are read again.
        ++_retries;
        for (const QString &uid : rows) {
            if (!_rowsAsked.contains(uid))
                _rowsAsked << uid;
        }
        _badgeAfterReading = _badgeAfterReading || badgeRead;
        read();
        return;
    }
    if (XALibraryCountReader::masterReadings() == _readingsAtStart) {
        _reader->apply([this, &rows] {
            for (const QString &uid : rows)
                recountRow(uid);
        });
    } else {
        for (const QString &uid : rows)
            recountRow(uid);
    }
    _retries = 0;
    // Asked meanwhile (a write since): read again, the badge after it.
    if (!_rowsAsked.isEmpty() || _badgeAfterReading) {
        _badgeAfterReading = _badgeAfterReading || badgeRead;
        read();
        return;
    }
    if (badgeRead) {
        const int setting = shared->value(QStringLiteral("appIconBadge"), 1).toInt();
        _hooks.showBadge(setting == _badgeReadingSetting ? _reader->extraCount() : -1);
    }
}

void MainWindowLibraryCounts::scheduleBadge()
{
    if (!_badgeTimer) {
        _badgeTimer = new QTimer(this);
        _badgeTimer->setSingleShot(true);
        _badgeTimer->setInterval(0);
        // The turn after a write: the badge counts at once, today's
        // reminders (a whole list of tasks with their names and notes) are
        // read on a worker and applied when read.
        connect(_badgeTimer, &QTimer::timeout, this, [this] {
            _hooks.reloadRemindersInBackground();
            // The library's counters asked for in this turn and the badge's
            // count are read on a worker; the badge (which may show the
            // Inbox's counter) is shown with them.
            if (_hooks.map() && readsOnWorker()) {
                _badgeAfterReading = true;
                read();
                return;
            }
            recountPending();
            _hooks.showBadge(-1);
        });
    }
    if (!_badgeTimer->isActive())
        _badgeTimer->start();
}
