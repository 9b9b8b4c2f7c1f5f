#pragma once
// Builds realistic task databases for the benchmarks: a given number of
// tasks over projects (one big project with a deep tree), the Inbox,
// contexts with many links (one busy context), swim lanes, long notes,
// 10 % repeating tasks, 50 % completed history, a few deleted and protected
// tasks, and a manual order for the big project. Dates lie around a fixed
// local "now" (see now()); the same size always gives the same file.
#include "core/XAHelper.h"
#include "store/DBHandler.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdio>
#include <random>

namespace BenchDatabase {

// The pinned "now" of every benchmark database.
inline QDateTime now()
{
    return QDateTime(QDate(2024, 3, 13), QTime(10, 0), Qt::LocalTime);
}

inline QString bigProjectUID()
{
    return QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-big-project");
}

inline QString busyContextUID()
{
    return QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-busy-context");
}

inline QString defaultFolder()
{
    return QDir::tempPath() + QStringLiteral("/quenmark-bench");
}

// The generator's version, part of the file names: a file written by an
// earlier generator is not taken for one of this one (2: swim lanes stored
// as the program stores them).
constexpr int kGeneratorVersion = 2;

inline QString pathForSize(int tasks, const QString &folder = defaultFolder())
{
    return folder + QStringLiteral("/bench-%1-g%2.qdb").arg(tasks).arg(kGeneratorVersion);
}

namespace detail {

inline QString uidFor(const char *kind, int n)
{
    // The generated form: a UTC time with milliseconds, then the host part.
    const QDateTime base(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
    return base.addMSecs(qint64(n) * 7919).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss zzz"))
        + QStringLiteral(" +0000/bench-") + QLatin1String(kind) + QString::number(n);
}

inline QString stored(const QDateTime &local)
{
    return XAHelper::qDateTimeToSQLDate(local);
}

const char *const kWords[] = {"review", "draft", "call", "budget", "plan", "client", "report", "meeting", "design",
                              "ship", "fix", "check", "order", "update", "write", "prepare", "send", "email",
                              "invoice", "sprint", "backlog", "garden", "travel", "book", "read", "team", "offsite",
                              "contract", "renewal", "quarterly", "launch", "proposal", "slides", "notes"};

inline QString words(std::mt19937 &rng, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += QLatin1Char(' ');
        text += QLatin1String(kWords[rng() % (sizeof(kWords) / sizeof(kWords[0]))]);
    }
    return text;
}

inline bool exec(QSqlQuery &query)
{
    if (!query.exec()) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

} // namespace detail

// Writes a new database file with `tasks` tasks (replacing an old one).
// Returns false when the file could not be written.
inline bool generate(const QString &path, int tasks)
{
    using namespace detail;
    QElapsedTimer timer;
    timer.start();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));

    const QString connection = QStringLiteral("bench-generator");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        DBHandler::prepareSQLiteConnection(db);
        DBHandler handler;
        handler.createSQLiteTablesOnConnection(db);
        handler.preloadTablesOnConnection(db);
        DBHandler::createLookupIndexesOnConnection(db);

        std::mt19937 rng(uint32_t(tasks) * 2654435761u);
        auto chance = [&rng](int percent) { return int(rng() % 100) < percent; };
        auto range = [&rng](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
        const QDateTime now = BenchDatabase::now();
        auto dayAt = [&](int dayOffset, int minuteOfDay) {
            return stored(QDateTime(now.date().addDays(dayOffset), QTime(0, 0), Qt::LocalTime).addSecs(minuteOfDay * 60));
        };

        db.transaction();

        // Projects: a big one, the rest under a few folders, some nested.
        const int projectCount = qBound(20, tasks / 100, 1000);
        QStringList projects;
        projects << bigProjectUID();
        for (int i = 1; i < projectCount; ++i)
            projects << uidFor("project", i);
        QSqlQuery project(db);
        project.prepare(QStringLiteral("insert into aiprojects (uid, name, super_uid, colorder, deleted_flag, comment, "
                                       "created_dt) values (?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < projects.size(); ++i) {
            project.bindValue(0, projects.at(i));
            project.bindValue(1, i == 0 ? QStringLiteral("Big project") : QStringLiteral("Project %1 ").arg(i) + words(rng, 2));
            project.bindValue(2, i > 10 && chance(20) ? projects.at(range(1, 10)) : QVariant(QVariant::String));
            project.bindValue(3, i);
            project.bindValue(4, i > 0 && chance(2) ? 1 : 0);
            project.bindValue(5, words(rng, 20));
            project.bindValue(6, dayAt(-range(30, 700), 540));
            ok = ok && exec(project);
        }

        // Contexts, a few nested; the busy one first.
        const int contextCount = 200;
        QStringList contexts;
        contexts << busyContextUID();
        for (int i = 1; i < contextCount; ++i)
            contexts << uidFor("context", i);
        QSqlQuery context(db);
        context.prepare(QStringLiteral("insert into aicontexts (uid, subject, super_uid, deleted_flag) values (?, ?, ?, ?)"));
        for (int i = 0; i < contexts.size(); ++i) {
            context.bindValue(0, contexts.at(i));
            context.bindValue(1, i == 0 ? QStringLiteral("Busy context") : QStringLiteral("@") + words(rng, 1) + QString::number(i));
            context.bindValue(2, i > 20 && chance(25) ? contexts.at(range(1, 20)) : QVariant(QVariant::String));
            context.bindValue(3, 0);
            ok = ok && exec(context);
        }

        // Swim lanes of the first fifty projects, stored as the program
        // stores a lane made on a project's board (ActionModel::
        // addNewSwimLaneForProject): the project in ASSOC_TARGET, kind 'P';
        // the board shows them in the order they were made.
        QSqlQuery lane(db);
        lane.prepare(QStringLiteral("insert into aikanbanstreams (uid, name, ASSOC_TYPE, ASSOC_TARGET) values (?, ?, 'P', ?)"));
        QVector<QStringList> lanesOfProject(projects.size());
        for (int p = 0; p < qMin(50, projects.size()); ++p) {
            for (int l = 0; l < 3; ++l) {
                const QString uid = uidFor("lane", p * 3 + l);
                lanesOfProject[p] << uid;
                lane.bindValue(0, uid);
                lane.bindValue(1, QStringLiteral("Lane %1").arg(l));
                lane.bindValue(2, projects.at(p));
                ok = ok && exec(lane);
            }
        }

        QSqlQuery task(db);
        task.prepare(QStringLiteral(
            "insert into aiitems (uid, aiprojects_uid, name, priority, kanban_uid, start_dt, end_dt, review_dt, "
            "repeat, duration, completed_dt, flagged, category, delegatedto, consulted, informonprogress, "
            "progresspercent, type, super_uid, location, task_type, task_owner, task, deleted_flag, url, comment, "
            "protectionlevel, created_dt, deleted_dt, repeat_super_uid, repeat_dt) values "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery link(db);
        link.prepare(QStringLiteral("insert into aiitemcontext (uid, itemuid, contextuid, type, deleted_flag) values (?, ?, ?, ?, ?)"));
        QSqlQuery sorting(db);
        sorting.prepare(QStringLiteral("insert into aiitemsorting (uid, AITYPE, aiprojects_uid, itemuid, sorting) values (?, 'P', ?, ?, ?)"));

        // Per project: its tasks so far with their depth, to grow trees.
        QVector<QVector<QPair<QString, int>>> treeOfProject(projects.size() + 1);
        const QStringList repeats = {"d01", "d03", "w01:0100100", "w02:1000000", "m01:0:14", "y01:1:08:01"};
        int linkNumber = 0;
        int sortingNumber = 0;
        const QString longNote = words(rng, 300);

        for (int i = 0; i < tasks; ++i) {
            const QString uid = uidFor("task", i);
            // 5 % in the big project, 1 % in the Inbox, the rest spread evenly.
            int projectIndex;
            QString projectUID;
            const int roll = int(rng() % 100);
            if (roll < 5) {
                projectIndex = 0;
                projectUID = projects.at(0);
            } else if (roll < 6) {
                projectIndex = projects.size();
                projectUID = QStringLiteral("GLOBAL INBOX");
            } else {
                projectIndex = range(1, projects.size() - 1);
                projectUID = projects.at(projectIndex);
            }

            // Deep subtrees: 45 % of tasks become the subtask of an earlier
            // task of their project (down to depth 8).
            QVariant superUID(QVariant::String);
            int depth = 0;
            QVector<QPair<QString, int>> &tree = treeOfProject[projectIndex];
            if (!tree.isEmpty() && chance(45)) {
                const QPair<QString, int> &parent = tree.at(range(qMax(0, tree.size() - 200), tree.size() - 1));
                if (parent.second < 8) {
                    superUID = parent.first;
                    depth = parent.second + 1;
                }
            }
            tree.append(qMakePair(uid, depth));

            const bool completed = chance(50);
            const bool repeating = chance(10);
            const bool withReview = chance(60);
            const int reviewDay = completed ? -range(1, 365) : range(-60, 120);

            task.bindValue(0, uid);
            task.bindValue(1, projectUID);
            task.bindValue(2, words(rng, range(2, 6)) + QStringLiteral(" #%1").arg(i));
            task.bindValue(3, range(0, 5));
            task.bindValue(4, projectIndex < lanesOfProject.size() && !lanesOfProject.at(projectIndex).isEmpty() && chance(40)
                                  ? QVariant(lanesOfProject.at(projectIndex).at(range(0, 2)))
                                  : QVariant(QVariant::String));
            task.bindValue(5, chance(30) || repeating ? QVariant(dayAt(reviewDay - range(0, 10), range(420, 1080)))
                                                      : QVariant(QVariant::String));
            task.bindValue(6, chance(30) ? QVariant(dayAt(reviewDay + range(0, 20), 1020)) : QVariant(QVariant::String));
            task.bindValue(7, withReview ? QVariant(dayAt(reviewDay, range(360, 1200))) : QVariant(QVariant::String));
            task.bindValue(8, repeating ? QVariant(repeats.at(range(0, repeats.size() - 1))) : QVariant(QVariant::String));
            task.bindValue(9, chance(40) ? QVariant(range(1, 16) * 15) : QVariant(QVariant::String));
            task.bindValue(10, completed ? QVariant(dayAt(reviewDay, range(480, 1140))) : QVariant(QVariant::String));
            task.bindValue(11, chance(15) ? range(1, 3) : 0);
            task.bindValue(12, range(0, 4));
            const bool rich = chance(10);
            task.bindValue(13, rich ? QStringLiteral("1") : QString());
            task.bindValue(14, QString::number(range(0, 6)));
            task.bindValue(15, QString());
            task.bindValue(16, completed ? 100 : range(0, 9) * 10);
            task.bindValue(17, QStringLiteral("A"));
            task.bindValue(18, superUID);
            task.bindValue(19, chance(10) ? words(rng, 2) : QString());
            task.bindValue(20, chance(80) ? 0 : range(1, 2));
            task.bindValue(21, chance(20) ? QStringLiteral("Owner %1").arg(range(1, 30)) : QString());
            task.bindValue(22, chance(20) ? words(rng, 40) : QString());
            task.bindValue(23, chance(3) ? 1 : 0);
            task.bindValue(24, chance(10) ? QStringLiteral("https://example.org/%1").arg(i) : QString());
            // Long notes: a third of the tasks, some of them rich text.
            QString comment;
            if (chance(33)) {
                comment = longNote.left(range(200, longNote.size()));
                if (rich)
                    comment = QStringLiteral("<html><body><p>") + comment + QStringLiteral("</p></body></html>");
            }
            task.bindValue(25, comment);
            task.bindValue(26, chance(5) ? QVariant(range(1, 5)) : QVariant(QVariant::Int));
            task.bindValue(27, dayAt(reviewDay - range(5, 400), range(0, 1439)));
            task.bindValue(28, QVariant(QVariant::String));
            task.bindValue(29, QVariant(QVariant::String));
            task.bindValue(30, QVariant(QVariant::String));
            ok = ok && exec(task);

            // Context links: none to three, 2 % to the busy context.
            const int links = range(0, 100) < 30 ? 0 : range(1, 3);
            for (int l = 0; l < links; ++l) {
                link.bindValue(0, uidFor("link", linkNumber++));
                link.bindValue(1, uid);
                link.bindValue(2, contexts.at(range(1, contexts.size() - 1)));
                link.bindValue(3, chance(20) ? QStringLiteral("R") : QString());
                link.bindValue(4, chance(5) ? 1 : 0);
                ok = ok && exec(link);
            }
            if (chance(2)) {
                link.bindValue(0, uidFor("link", linkNumber++));
                link.bindValue(1, uid);
                link.bindValue(2, busyContextUID());
                link.bindValue(3, QString());
                link.bindValue(4, 0);
                ok = ok && exec(link);
            }

            // The big project is sorted by hand.
            if (projectIndex == 0) {
                sorting.bindValue(0, uidFor("sorting", sortingNumber));
                sorting.bindValue(1, projectUID);
                sorting.bindValue(2, uid);
                sorting.bindValue(3, range(0, tasks));
                ++sortingNumber;
                ok = ok && exec(sorting);
            }
            if (!ok)
                break;
        }
        ok = db.commit() && ok;
        QSqlQuery(db).exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    std::fprintf(stderr, "generated %s (%d tasks) in %.1f s\n", qPrintable(path), tasks, timer.elapsed() / 1000.0);
    return ok;
}

// The database file for a size, generated when missing.
inline QString ensure(int tasks, const QString &folder = defaultFolder(), bool regenerate = false)
{
    const QString path = pathForSize(tasks, folder);
    if (regenerate || !QFile::exists(path)) {
        if (!generate(path, tasks))
            return QString();
    }
    return path;
}

// Command-line options shared by the benchmarks: --size N (or --sizes
// N,M,...), --runs N, --folder F, --regenerate, and --pragma "name=value"
// (repeatable) for SQLite settings tried on top of the program's own.
struct RunOptions {
    int size;          // the first of sizes
    int runs;
    QString folder;
    QList<int> sizes;  // every size asked for, in order
    bool regenerate;   // write the generated databases anew
    QStringList pragmas; // extra "name=value" settings for MASTER
};

inline RunOptions parseRunOptions(const QStringList &args, int defaultSize, int defaultRuns,
                                  const QList<int> &defaultSizes = {})
{
    RunOptions options{defaultSize, defaultRuns, defaultFolder(),
                       defaultSizes.isEmpty() ? QList<int>{defaultSize} : defaultSizes, false, {}};
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--size") && i + 1 < args.size()) {
            options.sizes = {args.at(++i).toInt()};
        } else if (args.at(i) == QLatin1String("--sizes") && i + 1 < args.size()) {
            options.sizes.clear();
            for (const QString &s : args.at(++i).split(QLatin1Char(','), Qt::SkipEmptyParts))
                options.sizes << s.toInt();
        } else if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size()) {
            options.runs = args.at(++i).toInt();
        } else if (args.at(i) == QLatin1String("--folder") && i + 1 < args.size()) {
            options.folder = args.at(++i);
        } else if (args.at(i) == QLatin1String("--regenerate")) {
            options.regenerate = true;
        } else if (args.at(i) == QLatin1String("--pragma") && i + 1 < args.size()) {
            options.pragmas << args.at(++i);
        }
    }
    if (options.sizes.isEmpty())
        options.sizes = {defaultSize};
    options.size = options.sizes.first();
    return options;
}

// Removes a working copy with its WAL and shared-memory files.
inline void removeWorkingCopy(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// A fresh copy "<folder>/bench-<name>-<size>.qdb" of the generated database
// (made first when missing), so writes leave the generated file as it is.
// Empty when it cannot be made.
inline QString freshWorkingCopy(const RunOptions &options, const QString &name)
{
    const QString source = ensure(options.size, options.folder);
    if (source.isEmpty()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(pathForSize(options.size, options.folder)));
        return QString();
    }
    const QString path = options.folder + QStringLiteral("/bench-%1-%2.qdb").arg(name).arg(options.size);
    removeWorkingCopy(path);
    if (!QFile::copy(source, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return QString();
    }
    return path;
}

// Opens path as the MASTER connection with the program's SQLite settings and
// lookup indexes, then the extra settings asked for (each echoed with the
// value SQLite reports back).
inline bool openMaster(const QString &path, const QStringList &pragmas = {})
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("MASTER"));
    db.setDatabaseName(path);
    if (!db.open())
        return false;
    DBHandler::prepareSQLiteConnection(db);
    DBHandler::createLookupIndexesOnConnection(db);
    for (const QString &pragma : pragmas) {
        QSqlQuery set(db);
        if (!set.exec(QStringLiteral("pragma ") + pragma)) {
            std::fprintf(stderr, "pragma %s failed: %s\n", qPrintable(pragma), qPrintable(set.lastError().text()));
            return false;
        }
        QSqlQuery get(db);
        const QString name = pragma.section(QLatin1Char('='), 0, 0).trimmed();
        if (get.exec(QStringLiteral("pragma ") + name) && get.next())
            std::fprintf(stderr, "pragma %s = %s\n", qPrintable(name), qPrintable(get.value(0).toString()));
    }
    return true;
}

} // namespace BenchDatabase
