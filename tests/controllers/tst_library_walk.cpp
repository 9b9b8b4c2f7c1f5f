// Seeded walks of library edits through the window's own commands: adding
// projects, sub-projects and contexts, renaming them, moving them under
// others and back to the top, deleting them with their tasks, adding tasks,
// moving tasks to the trash and back, emptying the trash. After every step
// the project and context trees the side bar shows (names, nesting, counts,
// the trash count) and the stored rows are compared with a plain library
// kept by the test, and no live task may be out of the library's reach
// (its project shown, or the Inbox). A failure names the seed and the
// steps that led there; the shortest sequences found are kept as cases.
#include "MainWindowHarness.h"

#include "models/ProjectListModel.h"
#include "store/XADBHelper.h"

#include <QMap>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlQuery>

namespace {

// The connection is looked up by name on each call and no handle is kept in the test object, so
// nothing here holds the database across the closing of one window and the opening of the next.
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// The project uid of tasks in the Inbox. init() leaves the GLOBAL rows out of Library::projects,
// so shown() is false for this uid and code that asks whether a task can be reached must test for
// it separately.
const QString kInbox = QStringLiteral("GLOBAL INBOX");

bool exec(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::exec(master(), sql, values);
}

QStringList column(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::column(master(), sql, values);
}

// One project or context as the library should hold it.
struct Entry
{
    QString name;
    // Uid of the parent entry; empty at the top level.
    QString parent;
    // Deleted entries stay in their map with this set to false, so that shown() still meets them
    // on the way up and hides what lies below them.
    bool live = true;
};

// One task: its project, 0 live, 1 in the trash, 2 purged.
struct Task
{
    QString project;
    // Compared directly with the stored deleted_flag, so the three values must stay those of the
    // database.
    int deleted = 0;
    bool completed = false;
    // Below the lowest lock level, 0, so such a task is counted at every level.
    int protection = -1; // none
};

// A link of a task to a context.
struct Link
{
    QString task;
    QString context;
    // Cleared when the link's context is deleted; the task itself is left as it was.
    bool live = true;
};

// The expected state, keyed by uid throughout. It holds no counts: they are worked out from tasks
// and links on each call, so a step only has to change the entries it touches.
struct Library
{
    // A task counts when its protection is not above this: with protection 1 it is left out at
    // level 0 and counted from level 1 on.
    int level = 0; // the library lock's level
    QMap<QString, Entry> projects;
    QMap<QString, Entry> contexts;
    QMap<QString, Task> tasks;
    QMap<QString, Link> links;

    // Whether uid lies in the subtree below root (root itself excluded).
    static bool below(const QMap<QString, Entry> &entries, const QString &root, const QString &uid)
    {
        // The climb starts at the parent, which is what keeps root itself out. With C under B
        // under A, below(A, C) looks at B, then A, and returns true. An unknown uid yields a
        // default Entry with an empty parent, so the answer is false. The step limit ends the
        // climb should the parents ever form a ring.
        QString at = entries.value(uid).parent;
        for (int guard = 0; !at.isEmpty() && guard < 1000; ++guard) {
            if (at == root)
                return true;
            at = entries.value(at).parent;
        }
        return false;
    }
    // Counted at the lock's level.
    bool counted(const Task &t) const { return t.protection <= level; }
    // Live, and every parent live.
    static bool shown(const QMap<QString, Entry> &entries, const QString &uid)
    {
        // Unlike below(), this climb starts at uid itself. One deleted or unknown ancestor is
        // enough to hide the entry, and an empty uid skips the loop and is not shown.
        QString at = uid;
        for (int guard = 0; !at.isEmpty() && guard < 1000; ++guard) {
            const auto it = entries.constFind(at);
            if (it == entries.constEnd() || !it->live)
                return false;
            at = it->parent;
        }
        return !uid.isEmpty();
    }
    // "name|level|parent|count" of every shown entry, sorted.
    QStringList projectRows() const
    {
        QStringList out;
        for (auto it = projects.constBegin(); it != projects.constEnd(); ++it) {
            if (!shown(projects, it.key()))
                continue;
            // Only the project's own tasks are counted; those of its sub-projects appear in the
            // sub-projects' rows.
            int count = 0;
            for (const Task &t : tasks)
                count += t.project == it.key() && t.deleted == 0 && !t.completed && counted(t);
            out << row(it.key(), projects, count);
        }
        // shownRows() sorts too, so the comparison covers the content and nesting of the rows but
        // not the order in which siblings are listed.
        out.sort();
        return out;
    }
    QStringList contextRows() const
    {
        QStringList out;
        for (auto it = contexts.constBegin(); it != contexts.constEnd(); ++it) {
            if (!shown(contexts, it.key()))
                continue;
            // A set, because a task may have more than one live link to the same context and must
            // still count once.
            QSet<QString> tasksCounted;
            for (const Link &l : links) {
                const Task t = tasks.value(l.task);
                if (l.live && l.context == it.key() && t.deleted == 0 && !t.completed && counted(t))
                    tasksCounted.insert(l.task);
            }
            out << row(it.key(), contexts, tasksCounted.size());
        }
        out.sort();
        return out;
    }
    // Joins uid, name, level, parent and count. A project x named Home, under top-level project y
    // and with three open tasks, gives "x|Home|1|y|3". shownRows() must build the same five fields
    // in the same order.
    static QString row(const QString &uid, const QMap<QString, Entry> &entries, int count)
    {
        // The level is the number of ancestors, 0 at the top. This climb has no step limit and
        // relies on parents that form no ring; runStep() keeps it so by recording a move only
        // after the window's answer matched the expected one.
        int level = 0;
        for (QString at = entries.value(uid).parent; !at.isEmpty(); at = entries.value(at).parent)
            ++level;
        return QStringList{uid, entries.value(uid).name, QString::number(level), entries.value(uid).parent,
                           QString::number(count)}
            .join('|');
    }
    int openInInbox() const
    {
        int n = 0;
        for (const Task &t : tasks)
            n += t.project == QLatin1String("GLOBAL INBOX") && t.deleted == 0 && !t.completed && counted(t);
        return n;
    }
    // Completed tasks count here, unlike in the project and context rows; purged ones (2) do not.
    int inTrash() const
    {
        int n = 0;
        for (const Task &t : tasks)
            n += t.deleted == 1 && counted(t);
        return n;
    }
    // The uids come in the map's key order, which is the order pick() indexes into.
    QStringList shownUIDs(const QMap<QString, Entry> &entries) const
    {
        QStringList out;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            if (shown(entries, it.key()))
                out << it.key();
        return out;
    }
};

// The rows a library tree shows, as the test's library writes them: the
// parent of a row is the nearest row above it one level up.
QStringList shownRows(const ProjectListModel *model, int *trashCount = nullptr)
{
    QStringList out;
    // The uids from the top level down to the last row read. For rows X, Y, Z at levels 0, 1, 1,
    // the path is X, Y when Z is reached; Y is dropped, and Z gets X as its parent.
    QStringList path;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, 0);
        const QString type = index.data(ProjectListModel::ItemTypeRole).toString();
        const QString uid = index.data(ProjectListModel::UIDRole).toString();
        // Read before the type filter below, so the trash count is found whatever type its row
        // has. Without a trash row the caller's value is left untouched.
        if (uid == QLatin1String("GLOBAL DELETED") && trashCount)
            *trashCount = index.data(ProjectListModel::CountRole).toInt();
        // Rows of other types must not enter the path either, or they would be taken for parents.
        if (type != QLatin1String("P") && type != QLatin1String("C"))
            continue;
        const int level = index.data(ProjectListModel::LevelRole).toInt();
        while (path.size() > level)
            path.removeLast();
        // At level 0 the parent is path.value(-1), which is an empty string, just as
        // Library::row() writes a top-level entry.
        out << QStringList{uid, index.data(ProjectListModel::NameRole).toString(), QString::number(level),
                           path.value(level - 1), index.data(ProjectListModel::CountRole).toString()}
                   .join('|');
        path << uid;
    }
    out.sort();
    return out;
}

} // namespace

// Each step is done twice, once through the window and once on m_lib, and compare() then sets the
// two side by side. Qt Test calls init() and cleanup() around every data row, so each case and
// each seed starts with a newly opened window and a newly read library.
class TestLibraryWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        // Set once for the whole run: whatever the responder is asked, the answer is 1. Only the
        // template step adds a value of its own, the name to type.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    }

    // The order matters: open the window, trim the rows by SQL, let the window read them again,
    // then fill m_lib from those same rows. Filling m_lib earlier would leave it with rows that
    // are deleted or changed here.
    void init()
    {
        QVERIFY(m_window.open());
        // Fetched anew for each test, since cleanup() closes the window these pointers came from.
        m_map = m_window.map();
        m_panel = m_window.item("menu_content_");
        QVERIFY(m_panel);
        // Every project active and open to every level; no joined project,
        // no task filed under the trash: the walk's library is plain.
        QVERIFY(exec("delete from aiprojects where uid in ('sZ', 'pE', 'pE1')"));
        QVERIFY(exec("update aiprojects set runstatus=0"));
        QVERIFY(exec("delete from aiitems where uid in ('t10', 't11')"));
        QVERIFY(exec("update aiitems set protectionlevel=null"));
        // With these two at level 1, the added tasks at 2 and the rest unprotected, changing the
        // lock between 0, 1 and 2 can change the counts.
        QVERIFY(exec("update aiitems set protectionlevel=1 where uid in ('t12', 't7')"));
        // The statements above went past the window, so its models have to be read again before
        // they can match.
        m_map->reloadLibrary();
        // Also puts the expected lock level back to 0.
        m_lib = Library();
        QSqlQuery q(master());
        QVERIFY(q.exec("select uid, name, coalesce(super_uid, '') from aiprojects where uid not like 'GLOBAL%'"));
        while (q.next())
            m_lib.projects.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString(), true});
        // A null super_uid becomes an empty string, the library's mark for the top level, and a
        // null deleted_flag becomes 0, meaning live.
        QVERIFY(q.exec("select uid, subject, coalesce(super_uid, ''), coalesce(deleted_flag, 0) from aicontexts"));
        while (q.next())
            m_lib.contexts.insert(q.value(0).toString(),
                                  {q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() == 0});
        // Null and an empty string both stand for not completed, and a null protection level
        // becomes -1, as in Task.
        QVERIFY(q.exec("select uid, aiprojects_uid, coalesce(deleted_flag, 0), "
                       "case when completed_dt is null or completed_dt='' then 0 else 1 end, "
                       "coalesce(protectionlevel, -1) from aiitems"));
        while (q.next())
            m_lib.tasks.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toInt(),
                                                       q.value(3).toInt() == 1, q.value(4).toInt()});
        QVERIFY(q.exec("select uid, itemuid, contextuid, coalesce(deleted_flag, 0) from aiitemcontext"));
        while (q.next())
            m_lib.links.insert(q.value(0).toString(),
                               {q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() == 0});
        m_steps.clear();
        m_names = 0;
        // Checked before any step, so that a later mismatch belongs to a step and not to the
        // starting state.
        QVERIFY(compare());
    }

    void cleanup()
    {
        // Copied before the window closes but checked last: a failing QVERIFY2 returns at once and
        // would otherwise skip the closing and leave the settings caches filled for the next test.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        dropSettingsCaches();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // The shortest sequences the walks found, kept as cases: each step is
    // "op arg arg".
    void cases_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("a restore lowers the trash count") << QStringList{"trash t7", "restore t7"};
        QTest::newRow("a deleted project's tasks leave their contexts' counts")
            << QStringList{"deleteProject pA1"};
        // The task's project is no longer shown when it comes back, so runStep() expects it in the
        // Inbox.
        QTest::newRow("restore a task of a deleted project")
            << QStringList{"deleteProject pA", "restore t1"};
        QTest::newRow("restore a task of a deleted sub-project by undo")
            << QStringList{"deleteProject pA1", "undoDelete t6"};
        // Here the task is already in the trash when the project goes, so the deletion must leave
        // it there; the restore afterwards still has to notice that its project is gone.
        QTest::newRow("restore a task of a project under a deleted one")
            << QStringList{"trash t6", "deleteProject pA", "restore t6"};
        QTest::newRow("moved out before its parent was deleted")
            << QStringList{"move INTERNAL PROJECTS pA1", "deleteProject pA", "restore t1", "trash t6",
                           "restore t6"};
    }

    // Turns each string back into the arguments of runStep(). Missing arguments become empty
    // strings.
    void cases()
    {
        QFETCH(QStringList, steps);
        for (const QString &step : steps) {
            const QStringList parts = step.split(' ');
            // The target of a move may itself contain a space. "move INTERNAL PROJECTS pA1" splits
            // into four parts: the middle two are joined again as the target and the last is the
            // project moved.
            if (parts.first() == "move")
                runStep(parts.first(), parts.mid(1, parts.size() - 2).join(' '), parts.last());
            else
                runStep(parts.first(), parts.value(1), parts.value(2));
            // A failed check inside runStep() returns only from runStep(), so the failure has to
            // be asked for here to stop the case.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void walks_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }

    // Forty random steps from the fixture's library.
    void walks()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        // Forty draws can give fewer steps: emptying the trash is often passed over, and runStep()
        // skips a step that lacks an argument.
        for (int i = 0; i < 40; ++i) {
            randomStep(random);
            if (QTest::currentTestFailed()) {
                qWarning().noquote() << "seed" << seed << "steps:\n  " + m_steps.join("\n  ");
                return;
            }
        }
    }

private:
    // An empty list gives an empty string and takes no number from the generator; for most
    // operations runStep() then skips the step.
    QString pick(QRandomGenerator &random, const QStringList &list)
    {
        return list.isEmpty() ? QString() : list.at(int(random.bounded(quint32(list.size()))));
    }

    // Arguments are chosen from m_lib, not from the window, so a step names only entries that
    // should be shown and tasks in the state the operation needs.
    void randomStep(QRandomGenerator &random)
    {
        const QStringList projects = m_lib.shownUIDs(m_lib.projects);
        const QStringList contexts = m_lib.shownUIDs(m_lib.contexts);
        QStringList live, trashed;
        for (auto it = m_lib.tasks.constBegin(); it != m_lib.tasks.constEnd(); ++it) {
            // Purged tasks go into neither list and are never picked again.
            if (it->deleted == 0)
                live << it.key();
            else if (it->deleted == 1)
                trashed << it.key();
        }
        // Cases 3 and 4 share one body, which makes moving a project twice as likely as any other
        // single case.
        switch (random.bounded(16)) {
        case 0: runStep("addProject", QString(), QString()); break;
        case 1: runStep("addProject", pick(random, projects), QString()); break;
        case 2: runStep("rename", pick(random, projects), QString()); break;
        case 3:
        case 4: {
            QStringList targets = projects;
            // Stands for the top level; runStep() turns it into an empty parent.
            targets << "INTERNAL PROJECTS";
            runStep("move", pick(random, targets), pick(random, projects));
            break;
        }
        case 5: runStep("deleteProject", pick(random, projects), QString()); break;
        case 6: {
            QStringList targets = projects;
            targets << kInbox;
            runStep("addTask", pick(random, targets), QString());
            break;
        }
        case 7: runStep("trash", pick(random, live), QString()); break;
        case 8: runStep(random.bounded(2) ? "restore" : "undoDelete", pick(random, trashed), QString()); break;
        // One time in three, so about one draw in 48; otherwise nothing is done for this draw.
        case 9: if (random.bounded(3) == 0) runStep("emptyTrash", QString(), QString()); break;
        // An empty parent asks for a top-level context, either by the coin toss or because no
        // context is left to pick.
        case 10: runStep("addContext", random.bounded(2) ? pick(random, contexts) : QString(), QString()); break;
        case 11: {
            QStringList targets = contexts;
            targets << "INTERNAL CONTEXTS";
            runStep("moveContext", pick(random, targets), pick(random, contexts));
            break;
        }
        case 12: runStep("deleteContext", pick(random, contexts), QString()); break;
        case 13: runStep("renameContext", pick(random, contexts), QString()); break;
        // Levels 0 to 3; the highest protection used in the walk is 2, so at 2 and 3 every task is
        // counted.
        case 14: runStep("lock", QString::number(random.bounded(4)), QString()); break;
        case 15: {
            QStringList targets = projects;
            targets << QString("top");
            runStep("template", pick(random, projects), pick(random, targets));
            break;
        }
        }
    }

    // The table name is put into the SQL text as it stands, so it must be one of this test's own
    // fixed names.
    QStringList uidsOf(const QString &table)
    {
        return column(QString("select uid from %1").arg(table));
    }

    // Finds what a command created by comparing the table with the uids listed before it. It
    // returns the first new one, so it suits commands that add a single row; an empty result means
    // nothing was added.
    QString newUID(const QStringList &before, const QString &table)
    {
        for (const QString &uid : uidsOf(table))
            if (!before.contains(uid))
                return uid;
        return QString();
    }

    // Runs one operation on the window, makes the same change in m_lib, then compares. For the
    // moves, a is the new parent and b the entry moved; for "template", a is the project saved and
    // b the place it is applied. A new operation needs both halves, or the next compare() fails.
    void runStep(const QString &op, const QString &a, const QString &b)
    {
        // A step without its needed arguments is left out before it is recorded, so m_steps lists
        // only what was really done.
        if ((op != "addProject" && op != "addContext" && op != "emptyTrash" && a.isEmpty())
            || ((op == "move" || op == "moveContext" || op == "template") && b.isEmpty()))
            return;
        m_steps << QStringList{op, a, b}.join(' ').trimmed();
        if (op == "addProject") {
            const QStringList before = uidsOf("aiprojects");
            m_map->selectLibraryTab(1);
            // The parent's uid is not an argument of addProject(): it is passed through the
            // panel's selection, and the flag says whether a sub-project is wanted. The selection
            // is set after the tab is chosen and before the command runs.
            m_panel->setProperty("selectedUID", a);
            m_map->addProject(0, !a.isEmpty());
            const QString uid = newUID(before, "aiprojects");
            QVERIFY2(!uid.isEmpty(), "no project added");
            // This name lasts only until renameProject() below, so it is not compared. A new
            // context, by contrast, keeps "untitled" and must be shown with it.
            m_lib.projects.insert(uid, {QStringLiteral("untitled"), a, true});
            m_steps.last() += " -> " + uid;
            renameProject(uid);
        } else if (op == "rename") {
            renameProject(a);
        } else if (op == "move") {
            // A move is refused only when the target lies below the entry moved: with C under B,
            // moving B under C must return false and change nothing. Moving an entry onto itself
            // is accepted and puts it at the top level.
            const bool refused = a != "INTERNAL PROJECTS" && a != b && Library::below(m_lib.projects, b, a);
            const bool moved = m_map->moveAIProjectToAIProject(a, b);
            QCOMPARE(moved, !refused);
            if (moved)
                m_lib.projects[b].parent = a == "INTERNAL PROJECTS" || a == b ? QString() : a;
        } else if (op == "deleteProject") {
            // The subtree is collected while the parents still stand as they did before the
            // deletion. A project moved out earlier is no longer below a and keeps its tasks.
            QStringList tree{a};
            for (auto it = m_lib.projects.constBegin(); it != m_lib.projects.constEnd(); ++it)
                if (it->live && Library::below(m_lib.projects, a, it.key()))
                    tree << it.key();
            m_map->deleteProject(a);
            for (const QString &p : tree)
                m_lib.projects[p].live = false;
            for (Task &t : m_lib.tasks)
                if (tree.contains(t.project) && t.deleted == 0)
                    t.deleted = 1;
        } else if (op == "addTask") {
            // The counter is shared with the renames, so whether a new task is protected depends
            // on how many names were used before: w3 and w6 get level 2, w4 gets none.
            const QString uid = QString("w%1").arg(++m_names);
            // Some protected above the lock's lowest level.
            const int protection = m_names % 3 == 0 ? 2 : -1;
            QVariantMap extra;
            if (protection >= 0)
                extra.insert("protectionlevel", protection);
            // Written straight to the database instead of through a window command, which is why
            // the window has to be told by the signal below.
            LibraryFixture::task(master(), uid, a, extra);
            m_lib.tasks.insert(uid, {a, 0, false, protection});
            // As the window does after a task was added to a list.
            emit m_window.dock()->itemCountInListChanged(uid, QString());
        } else if (op == "trash") {
            m_window.dock()->deleteItemWithUID(a);
            m_lib.tasks[a].deleted = 1;
        } else if (op == "restore" || op == "undoDelete") {
            // Two ways back from the trash with the same expected result. After undeleteItem() the
            // stored flag is polled until it is 0, since the row need not have changed when the
            // call returns.
            if (op == "restore") {
                m_map->undeleteItem(a);
                QTRY_COMPARE(LibraryFixture::value(master(), "select coalesce(deleted_flag, 0) from aiitems where uid=?",
                                                   {a}).toInt(), 0);
            } else {
                m_window.dock()->undoDeleteItemWithUID(a);
            }
            Task &t = m_lib.tasks[a];
            t.deleted = 0;
            // A task whose project is gone comes back where the library reaches it.
            if (t.project != kInbox && !Library::shown(m_lib.projects, t.project))
                t.project = kInbox;
        } else if (op == "emptyTrash") {
            // The file is compacted on a worker afterwards; the walk goes on
            // once it is done (see the note on compaction in decisions.md).
            QSignalSpy compacted(m_map->projectModel(), &ProjectListModel::trashCompacted);
            // The spy must exist before the command, or a signal sent early would be missed and
            // the wait would run out.
            m_map->emptyTrash();
            QTRY_VERIFY_WITH_TIMEOUT(compacted.count() == 1, 60000);
            // Tasks above the lock's level stay in the trash.
            for (Task &t : m_lib.tasks)
                if (t.deleted == 1 && m_lib.counted(t))
                    t.deleted = 2;
        } else if (op == "lock") {
            m_map->setLibraryAuthenticationLevel(a.toInt());
            // m_lib.level follows only once the window reports the new level, so the expected
            // counts change together with the shown ones.
            QTRY_COMPARE(m_map->libraryAuthenticationLevel(), a.toInt());
            m_lib.level = a.toInt();
        } else if (op == "template") {
            saveAndApplyTemplate(a, b);
        } else if (op == "addContext") {
            const QStringList before = uidsOf("aicontexts");
            m_map->selectLibraryTab(2);
            m_panel->setProperty("selectedUID", a);
            m_map->addContext(!a.isEmpty());
            const QString uid = newUID(before, "aicontexts");
            QVERIFY2(!uid.isEmpty(), "no context added");
            m_lib.contexts.insert(uid, {QStringLiteral("untitled"), a, true});
            m_steps.last() += " -> " + uid;
        } else if (op == "renameContext") {
            // The apostrophe and the @ must come back unchanged in the side bar, which also tests
            // how the title is quoted on its way to the database.
            const QString name = QString("@It's context %1").arg(++m_names);
            m_map->updateContextTitle(a, name);
            m_lib.contexts[a].name = name;
        } else if (op == "moveContext") {
            const bool refused = a != "INTERNAL CONTEXTS" && a != b && Library::below(m_lib.contexts, b, a);
            const bool moved = m_map->moveAIContextToAIContext(a, b);
            QCOMPARE(moved, !refused);
            if (moved)
                m_lib.contexts[b].parent = a == "INTERNAL CONTEXTS" || a == b ? QString() : a;
        } else if (op == "deleteContext") {
            QStringList tree{a};
            for (auto it = m_lib.contexts.constBegin(); it != m_lib.contexts.constEnd(); ++it)
                if (it->live && Library::below(m_lib.contexts, a, it.key()))
                    tree << it.key();
            m_map->deleteContext(a);
            for (const QString &c : tree)
                m_lib.contexts[c].live = false;
            // Only the links die. The tasks stay in their projects, so the project counts must not
            // change.
            for (Link &l : m_lib.links)
                if (tree.contains(l.context))
                    l.live = false;
        }
        QVERIFY2(compare(), qPrintable(m_steps.join(" / ")));
    }

    // Saves project a as a template (the library's command, its name typed
    // in the dialog) and applies it under project b ("top": from the
    // contexts tab, at the top level): a copy of a's subtree with its live
    // tasks.
    void saveAndApplyTemplate(const QString &a, const QString &b)
    {
        // A name of its own in this run (template files outlive a walk).
        static int templates = 0;
        const QString name = QString("Walk template %1").arg(++templates);
        m_map->selectLibraryTab(1);
        m_panel->setProperty("selectedUID", a);
        // Supplies the name the export asks for; the same name then gives the file path checked
        // below.
        XAQMLHelper::setResponderValues({{"inputGetLastValue", name}});
        m_map->_exportSelectedProject();
        const QString file = XADBHelper::getUDFTemplatePath() + "/" + name + ".qtb";
        QVERIFY2(QFile::exists(file), qPrintable(file));
        // Listed just before the import, so every uid not in these lists belongs to the copy.
        const QStringList projectsBefore = uidsOf("aiprojects");
        const QStringList tasksBefore = uidsOf("aiitems");
        // Set up before the request so that the end of the import cannot be missed; its first
        // argument tells whether the import succeeded.
        QSignalSpy ended(m_map, &AIActionMapWidget::templateImportEnded);
        if (b == "top") {
            m_map->selectLibraryTab(2);
        } else {
            m_map->selectLibraryTab(1);
            m_panel->setProperty("selectedUID", b);
        }
        m_map->importProjectFromTemplateFileRequested(file);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000);
        QVERIFY(ended.first().at(0).toBool());
        // The copy: each new project stands for one of a's subtree, by its
        // name and its parent's place.
        QMap<QString, QString> sourceOf;
        QStringList newProjects;
        for (const QString &uid : uidsOf("aiprojects"))
            if (!projectsBefore.contains(uid))
                newProjects << uid;
        // Only shown projects are expected in the copy, so a deleted sub-project must not come
        // back through a template. m_lib does not hold the new projects yet, so they cannot be
        // taken for sources.
        QStringList sources{a};
        for (auto it = m_lib.projects.constBegin(); it != m_lib.projects.constEnd(); ++it)
            if (Library::shown(m_lib.projects, it.key()) && Library::below(m_lib.projects, a, it.key()))
                sources << it.key();
        QCOMPARE(newProjects.size(), sources.size());
        // Parents first: resolve until every copy has its source.
        for (int round = 0; round < newProjects.size() && sourceOf.size() < newProjects.size(); ++round) {
            for (const QString &uid : newProjects) {
                if (sourceOf.contains(uid))
                    continue;
                const QString pname = LibraryFixture::value(master(), "select name from aiprojects where uid=?", {uid}).toString();
                const QString parent =
                    LibraryFixture::value(master(), "select coalesce(super_uid, '') from aiprojects where uid=?", {uid})
                        .toString();
                for (const QString &source : sources) {
                    const Entry &e = m_lib.projects[source];
                    const bool root = source == a;
                    // The copy of a is known by the place it was applied to. For any other
                    // project, the stored parent is turned back into its source and compared with
                    // the source's own parent. While the parent is unmatched this gives an empty
                    // string, which no project below a has as its parent.
                    const bool parentMatches = root ? parent == (b == "top" ? QString() : b)
                                                    : sourceOf.value(parent) == e.parent;
                    // Each source is used once, so two siblings of the same name get a copy each.
                    if (e.name == pname && parentMatches && !sourceOf.values().contains(source)) {
                        sourceOf.insert(uid, source);
                        break;
                    }
                }
            }
        }
        QCOMPARE(sourceOf.size(), newProjects.size());
        for (auto it = sourceOf.constBegin(); it != sourceOf.constEnd(); ++it) {
            const Entry &e = m_lib.projects[it.value()];
            // sourceOf.key() goes the other way, from a source to its copy, and so gives the new
            // parent of each project below the root.
            m_lib.projects.insert(it.key(), {e.name, it.value() == a ? (b == "top" ? QString() : b)
                                                                   : sourceOf.key(e.parent), true});
        }
        // The copied tasks: the live ones of each source project.
        QMap<QString, QStringList> wanted, copied;
        // Both maps are keyed by the source project and describe a task as completed/protection:
        // "0/-1" is an open task without protection. The new uids cannot be foretold, so the tasks
        // are compared by these two values.
        for (const Task &t : m_lib.tasks)
            if (t.deleted == 0 && sources.contains(t.project))
                wanted[t.project] << QString("%1/%2").arg(t.completed).arg(t.protection);
        QSqlQuery q(master());
        QVERIFY(q.exec("select uid, aiprojects_uid, coalesce(deleted_flag, 0), case when completed_dt is null or "
                       "completed_dt='' then 0 else 1 end, coalesce(protectionlevel, -1) from aiitems"));
        while (q.next()) {
            if (tasksBefore.contains(q.value(0).toString()))
                continue;
            const Task t{q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt() == 1, q.value(4).toInt()};
            // The new tasks enter m_lib as stored, whatever their state; the comparison at the end
            // is what shows whether they match the source.
            m_lib.tasks.insert(q.value(0).toString(), t);
            // A new task outside the copied projects lands under an empty key, which wanted never
            // has, and so fails the comparison.
            copied[sourceOf.value(t.project)] << QString("%1/%2").arg(t.completed).arg(t.protection);
        }
        // The query gives no order, so each list is sorted before the maps are compared.
        for (auto *map : {&wanted, &copied})
            for (QStringList &list : *map)
                list.sort();
        QCOMPARE(copied, wanted);
    }

    // Changes the window and m_lib but does not compare; runStep() does that once the whole step
    // is done. The name carries an apostrophe and a non-ASCII letter, both of which must survive
    // storing and showing.
    void renameProject(const QString &uid)
    {
        const QString name = QString("Project's %1 \u00e9").arg(++m_names);
        m_map->updateProjectTitle(uid, name);
        m_lib.projects[uid].name = name;
    }

    // The side bar's trees and the stored rows against the test's library.
    bool compare()
    {
        // Worked out once, since m_lib does not change while the window catches up.
        const QStringList expectedProjects = m_lib.projectRows();
        const QStringList expectedContexts = m_lib.contextRows();
        int trash = -1;
        int inbox = -1;
        // Counts reach the side bar through the window's signals.
        const bool same = QTest::qWaitFor([&]() {
            // Reset on every try, so that a trash row that has gone missing reads as -1, a value
            // no expected count can have.
            trash = -1;
            const QModelIndex inboxRow = m_map->focusModel()->indexForUID(kInbox);
            inbox = inboxRow.sibling(inboxRow.row(), ProjectListModel::ColumnCount).data().toInt();
            return shownRows(m_map->projectModel(), &trash) == expectedProjects
                && shownRows(m_map->contextModel()) == expectedContexts && trash == m_lib.inTrash()
                && inbox == m_lib.openInInbox();
        }, 5000);
        // Reached after up to five seconds without a match. The rows are read again for the
        // message, so they may be slightly newer than those of the last try.
        if (!same) {
            qWarning().noquote() << "projects shown:  " << shownRows(m_map->projectModel()).join("  ");
            qWarning().noquote() << "projects wanted: " << expectedProjects.join("  ");
            qWarning().noquote() << "contexts shown:  " << shownRows(m_map->contextModel()).join("  ");
            qWarning().noquote() << "contexts wanted: " << expectedContexts.join("  ");
            qWarning() << "trash shown" << trash << "wanted" << m_lib.inTrash() << "inbox shown" << inbox
                       << "wanted" << m_lib.openInInbox();
            return false;
        }
        // Stored rows: every task in its project and state; no live task
        // out of reach.
        QSqlQuery q(master());
        // The stored rows are read once, without waiting, and only after the side bar has matched.
        if (!q.exec("select uid, aiprojects_uid, coalesce(deleted_flag, 0) from aiitems"))
            return false;
        const QStringList shownProjects = m_lib.shownUIDs(m_lib.projects);
        // Collected instead of returning at the first bad row, so that one failure reports every
        // task that is wrong.
        bool ok = true;
        while (q.next()) {
            const QString uid = q.value(0).toString();
            // A stored task unknown to m_lib gives a default Task with an empty project, so a row
            // that has a project is reported as a mismatch.
            const Task t = m_lib.tasks.value(uid);
            if (t.project != q.value(1).toString() || t.deleted != q.value(2).toInt()) {
                qWarning() << "task" << uid << "stored" << q.value(1) << q.value(2) << "wanted" << t.project
                           << t.deleted;
                ok = false;
            }
            // Goes by the stored project, not the expected one, so it reports a stranded task in
            // its own right.
            if (q.value(2).toInt() == 0 && q.value(1).toString() != kInbox
                && !shownProjects.contains(q.value(1).toString())) {
                qWarning() << "live task out of reach" << uid << q.value(1);
                ok = false;
            }
        }
        return ok;
    }

    // Opened in init() and closed in cleanup(); m_map and m_panel are valid only in between.
    MainWindowHarness::Window m_window;
    AIActionMapWidget *m_map = nullptr;
    QQuickItem *m_panel = nullptr;
    Library m_lib;
    // The steps done so far, with the uids they created, for the failure messages.
    QStringList m_steps;
    // One counter for task uids, project names and context names, so none of those made here
    // repeats within a walk.
    int m_names = 0;
};

QUENMARK_TEST_MAIN(TestLibraryWalk)
#include "tst_library_walk.moc"
