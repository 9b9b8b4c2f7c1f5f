#include "platform/XACalendarStore.h"

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "store/XADBHelper.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// One reading of the folder, shared by the store and its loader thread.
// The store lets go of it (receiver null) when it starts another reading
// or is destroyed; the loader then drops what it read.
struct XACalendarStore::LoadJob {
    std::atomic_bool cancelled{false};
    QMutex mutex;
    XACalendarStore *receiver = nullptr;
    QThread *target = nullptr;
    QList<Entry> result;
    QString readerError;
    // What each file is tried over on its reading thread (probeExpansion),
    // and the files left out when the reading began (unchanged, they are
    // not tried again).
    QVector<Window> probeWindows;
    int probeLimitMsecs = 0;
    QHash<QString, LeftOut> leftOut;
};

namespace {
using Clock = std::chrono::steady_clock;

// How long before a file's deadline its try (probeExpansion) ends, so that
// the loader has its result in time: a quarter of the file's time limit, at
// most this much.
constexpr std::chrono::milliseconds kProbeMargin(250);

// What a file's reading thread tries it over, and within which time.
struct Probe {
    QVector<XACalendarStore::Window> windows;
    qint64 limitNsecs = 0;
    std::chrono::nanoseconds margin{0};
    // The reading's cancelled flag (shared with its job).
    std::shared_ptr<const std::atomic_bool> cancelled;
};

// The thread that parses the files of one reading, one file at a time, and
// tries the expansion of each right after its parse. The loader waits for
// each file up to the time limit; past it the loader leaves the thread,
// which ends when that file is done (its result is dropped), and a new
// thread takes the next files.
class ReaderThread
{
public:
    ReaderThread(const XACalendarStore::FileReader &reader, QThread *target, const Probe &probe)
        : _state(std::make_shared<State>())
    {
        std::thread([state = _state, reader, target, probe] {
            std::unique_lock<std::mutex> lock(state->mutex);
            for (;;) {
                state->wake.wait(lock, [&] { return state->pending || state->quit; });
                if (!state->pending)
                    return;
                const QString path = state->path;
                const bool tryIt = state->probe;
                const Clock::time_point deadline = state->deadline;
                lock.unlock();
                XACalendarStore::ParsedFile parsed = reader(path);
                // The expansion is tried before the calendar goes to the
                // store's thread, within the time left before the deadline.
                XACalendarStore::Bound bound = XACalendarStore::Bound::None;
                const bool probed = tryIt && parsed.ok && !parsed.series.isEmpty() && !probe.windows.isEmpty();
                if (probed) {
                    const qint64 left =
                        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - probe.margin - Clock::now())
                            .count();
                    bound = XACalendarStore::probeExpansion(parsed.series, probe.windows, probe.limitNsecs,
                                                            qMax<qint64>(0, left), probe.cancelled.get());
                }
                if (parsed.data)
                    parsed.data->moveToThread(target);
                lock.lock();
                state->parsed = std::move(parsed);
                state->bound = bound;
                state->probed = probed;
                state->pending = false;
                state->done = true;
                state->ready.notify_all();
                if (state->quit)
                    return;
            }
        }).detach();
    }

    ~ReaderThread()
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->quit = true;
        _state->wake.notify_all();
    }

    // Parses path and, when probe is set, tries its expansion (bound and
    // probed tell what came of it); false when it ran past the deadline or
    // cancelled was set.
    bool read(const QString &path, Clock::time_point deadline, bool probe, const std::atomic_bool &cancelled,
              XACalendarStore::ParsedFile &parsed, XACalendarStore::Bound &bound, bool &probed)
    {
        std::unique_lock<std::mutex> lock(_state->mutex);
        _state->path = path;
        _state->probe = probe;
        _state->deadline = deadline;
        _state->pending = true;
        _state->done = false;
        _state->wake.notify_all();
        while (!_state->done && !cancelled && Clock::now() < deadline)
            _state->ready.wait_until(lock, std::min(deadline, Clock::now() + std::chrono::milliseconds(50)));
        if (!_state->done)
            return false;
        parsed = std::move(_state->parsed);
        bound = _state->bound;
        probed = _state->probed;
        _state->done = false;
        return true;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable ready;
        QString path;
        bool probe = false;
        Clock::time_point deadline;
        XACalendarStore::Bound bound = XACalendarStore::Bound::None;
        bool probed = false;
        bool pending = false;
        bool done = false;
        bool quit = false;
        XACalendarStore::ParsedFile parsed;
    };
    std::shared_ptr<State> _state;
};

// Colours for calendars whose file names none.
const char *const kPalette[] = {"#3d7bd9", "#e5484d", "#34a853", "#e0a21b",
                                "#8e5cd9", "#12a4b6", "#f06f2b", "#6b7280"};

QColor paletteColor(const QString &identifier)
{
    const QByteArray digest = QCryptographicHash::hash(identifier.toUtf8(), QCryptographicHash::Md5);
    const int n = int(sizeof kPalette / sizeof kPalette[0]);
    return QColor(QLatin1String(kPalette[quint8(digest.at(0)) % n]));
}

QColor colorFromProperties(const QHash<QString, QString> &props)
{
    // RFC 7986 COLOR: a CSS colour name (QColor knows the SVG names) or #rrggbb.
    const QColor named(props.value(QStringLiteral("COLOR")).trimmed().toLower());
    if (named.isValid())
        return named;
    // Apple's colour is "#rrggbb" or "#rrggbbaa".
    QString apple = props.value(QStringLiteral("X-APPLE-CALENDAR-COLOR")).trimmed();
    if (apple.size() == 9 && apple.startsWith(QLatin1Char('#')))
        apple.truncate(7);
    const QColor appleColor(apple);
    return appleColor.isValid() ? appleColor : QColor();
}
} // namespace

XACalendarStore::XACalendarStore(const QString &folder, QObject *parent)
    : QObject(parent)
    , _folder(folder.isEmpty() ? folderFromSettings() : folder)
{
    _reloadTimer.setSingleShot(true);
    _reloadTimer.setInterval(150);
    connect(&_reloadTimer, &QTimer::timeout, this, &XACalendarStore::reloadAfterChange);
    connect(&_watcher, &QFileSystemWatcher::directoryChanged, this, &XACalendarStore::scheduleReload);
    connect(&_watcher, &QFileSystemWatcher::fileChanged, this, &XACalendarStore::scheduleReload);
    reload();
}

XACalendarStore::~XACalendarStore()
{
    if (_job) {
        QMutexLocker lock(&_job->mutex);
        _job->receiver = nullptr;
        _job->cancelled = true;
    }
}

QString XACalendarStore::defaultFolder()
{
    return XADBHelper::defaultPathForStorageFolder() + QStringLiteral("/Calendars");
}

QString XACalendarStore::folderFromSettings()
{
    QSettings settings;
    const QString folder = settings.value(QStringLiteral("calendarFolderPath"), QString()).toString().trimmed();
    return folder.isEmpty() ? defaultFolder() : folder;
}

void XACalendarStore::setFolder(const QString &folder)
{
    if (folder == _folder)
        return;
    _folder = folder;
    // The calendars of the old folder are gone at once; the change signal
    // follows when the new folder has been read.
    _entries.clear();
    _leftOut.clear();
    reload();
}

void XACalendarStore::setFileReader(FileReader reader)
{
    _reader = std::move(reader);
}

QList<XACalendarStore::Calendar> XACalendarStore::calendars() const
{
    QList<Calendar> list;
    for (const Entry &e : _entries)
        list.append(e.calendar);
    return list;
}

QList<XACalendarStore::Calendar> XACalendarStore::reminderCalendars() const
{
    QList<Calendar> list;
    for (const Entry &e : _entries)
        if (!e.todos.isEmpty() || !e.hasEvents)
            list.append(e.calendar);
    return list;
}

QVector<XACalendarStore::Todo> XACalendarStore::todos(const QString &calendarIdentifier) const
{
    for (const Entry &e : _entries)
        if (e.calendar.identifier == calendarIdentifier)
            return e.todos;
    return {};
}

void XACalendarStore::reload()
{
    xaDebug() << "void XACalendarStore::reload()" << _folder;
    if (_job) {
        QMutexLocker lock(&_job->mutex);
        _job->receiver = nullptr;
        _job->cancelled = true;
    }
    // The default folder is made so that the user finds where calendars go.
    if (_folder == defaultFolder())
        QDir().mkpath(_folder);
    auto job = std::make_shared<LoadJob>();
    job->receiver = this;
    job->target = thread();
    // The windows My Day and the calendar preview ask for first, the bound
    // of events() and the files left out, taken here on the store's thread.
    job->probeWindows = probeWindows(XAClock::now());
    job->probeLimitMsecs = windowTimeLimit();
    job->leftOut = _leftOut;
    _job = job;
    const FileReader reader = _reader ? _reader : FileReader(&XACalendarStore::readFile);
    std::thread([job, folder = _folder, reader, limit = _fileTimeLimit] {
        QList<Entry> entries = readFolder(folder, reader, limit, job);
        QMutexLocker lock(&job->mutex);
        if (!job->receiver)
            return;
        job->result = std::move(entries);
        XACalendarStore *store = job->receiver;
        QMetaObject::invokeMethod(store, [store, job] { store->takeLoaded(job); }, Qt::QueuedConnection);
    }).detach();
}

QList<XACalendarStore::Entry> XACalendarStore::readFolder(const QString &folder, const FileReader &reader,
                                                          int limitMsecs, const std::shared_ptr<LoadJob> &job)
{
    QList<Entry> list;
    const QDir dir(folder);
    QSet<QString> seen;
    const QStringList files = dir.entryList({QStringLiteral("*.ics"), QStringLiteral("*.ICS")},
                                            QDir::Files | QDir::Readable, QDir::Name);
    std::unique_ptr<ReaderThread> thread;
    Probe probe;
    probe.windows = job->probeWindows;
    probe.limitNsecs = qint64(job->probeLimitMsecs) * 1000000;
    probe.margin = std::min<std::chrono::nanoseconds>(kProbeMargin, std::chrono::milliseconds(limitMsecs) / 4);
    probe.cancelled = std::shared_ptr<const std::atomic_bool>(job, &job->cancelled);
    for (const QString &name : files) {
        if (job->cancelled)
            return {};
        const QString path = dir.filePath(name);
        // Taken before the file is read: a change while it is read is seen
        // by the watcher and reads the folder again.
        const QFileInfo info(path);
        if (info.size() > maxFileBytes) {
            qWarning("Quenmark: calendar file skipped (larger than %lld MiB): %s", maxFileBytes / (1024 * 1024),
                     qPrintable(path));
            continue;
        }
        if (!thread)
            thread = std::make_unique<ReaderThread>(reader, job->target, probe);
        // A file left out and unchanged since stays out untried.
        const auto out = job->leftOut.constFind(path);
        const bool keptOut = out != job->leftOut.constEnd() && out->fileSize == info.size()
            && out->fileModified == info.lastModified();
        ParsedFile parsed;
        Bound bound = Bound::None;
        bool probed = false;
        const auto deadline = Clock::now() + std::chrono::milliseconds(limitMsecs);
        const bool read = thread->read(path, deadline, !keptOut, job->cancelled, parsed, bound, probed);
        if (job->cancelled)
            return {};
        if (!read) {
            thread.reset();
            qWarning("Quenmark: calendar file skipped (not read within %d ms): %s", limitMsecs, qPrintable(path));
            continue;
        }
        if (!parsed.ok && !parsed.readerError.isEmpty()) {
            qWarning("Quenmark: calendar file skipped. %s", qPrintable(parsed.readerError));
            job->readerError = parsed.readerError;
            continue;
        }
        if (!parsed.ok) {
            qWarning("Quenmark: calendar file skipped (not an iCalendar file): %s", qPrintable(path));
            continue;
        }
        Calendar cal = calendarOf(path, parsed.properties);
        // Two files that claim one identifier stay two calendars.
        if (seen.contains(cal.identifier))
            cal.identifier += QStringLiteral("#") + name;
        seen.insert(cal.identifier);
        list.append({cal, parsed.data, parsed.series, parsed.todos, parsed.hasEvents, info.size(), info.lastModified(),
                     bound, probed});
    }
    return list;
}

XACalendarStore::Calendar XACalendarStore::calendarOf(const QString &path, const QHash<QString, QString> &properties)
{
    const QString baseName = QFileInfo(path).completeBaseName();
    Calendar cal;
    cal.filePath = path;
    cal.identifier = properties.value(QStringLiteral("X-WR-RELCALID")).trimmed();
    if (cal.identifier.isEmpty())
        cal.identifier = baseName;
    cal.title = properties.value(QStringLiteral("X-WR-CALNAME")).trimmed();
    if (cal.title.isEmpty())
        cal.title = baseName;
    cal.color = colorFromProperties(properties);
    if (!cal.color.isValid())
        cal.color = paletteColor(cal.identifier);
    return cal;
}

void XACalendarStore::takeLoaded(const std::shared_ptr<LoadJob> &job)
{
    if (job != _job)
        return;
    _entries = std::move(job->result);
    _readerError = job->readerError;
    // A file left out stays out while it is as it was; changed (or gone),
    // it is expanded again.
    QHash<QString, LeftOut> leftOut;
    for (const Entry &e : qAsConst(_entries)) {
        const auto it = _leftOut.constFind(e.calendar.filePath);
        if (it != _leftOut.constEnd() && it->fileSize == e.fileSize && it->fileModified == e.fileModified)
            leftOut.insert(e.calendar.filePath, *it);
    }
    _leftOut = std::move(leftOut);
    // The files that reached a bound when they were tried on their reading
    // thread arrive left out.
    for (const Entry &e : qAsConst(_entries)) {
        if (e.probed)
            ++_fileProbes;
        if (e.bound != Bound::None)
            leaveOut(e, e.bound == Bound::Occurrences);
    }
    _job.reset();
    watchFolder();
    emit loadFinished();
    emit eventStoreDidChange();
}

void XACalendarStore::watchFolder()
{
    const QStringList watched = _watcher.files() + _watcher.directories();
    if (!watched.isEmpty())
        _watcher.removePaths(watched);
    if (!QDir(_folder).exists())
        return;
    _watcher.addPath(_folder);
    // Skipped files too: a file mended in place is read again.
    const QDir dir(_folder);
    QStringList paths;
    const QStringList files = dir.entryList({QStringLiteral("*.ics"), QStringLiteral("*.ICS")}, QDir::Files);
    for (const QString &name : files)
        paths.append(dir.filePath(name));
    if (!paths.isEmpty())
        _watcher.addPaths(paths);
}

void XACalendarStore::scheduleReload()
{
    _reloadTimer.start();
}

void XACalendarStore::reloadAfterChange()
{
    reload();
}
