// Context links of tasks and projects walked as users make them, on the
// library fixture: ticks in the context pickers of every link type, the
// pills' remove buttons, a second live link of the same context and type
// (two devices that linked it while apart, merged by a sync), contexts made
// and linked from a picker's filter text (or linked when the text names
// one), renamed in the settings pane or in the picker, and deleted from the
// library with their sub-contexts. After
// every step the pickers' rows and ticks, the pills of tasks and of the
// project settings rows, and the library's context entries with their
// counts are compared with what the steps so far must give.
#include "TestEnvironment.h"

#include "LibraryFixture.h"
#include "models/ActionModel.h"
#include "models/ContextModel.h"
#include "models/ProjectListModel.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace LibraryFixture;

namespace {

QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

struct Context {
    QString name;
    QString parent;
    bool live = true;
};

// What the steps so far must have stored.
struct Expected {
    QMap<QString, Context> contexts;
    // "T|owner|context|type" or "P|owner|context|type": live link rows.
    QMap<QString, int> links;

    static QString key(bool project, const QString &owner, const QString &context, const QString &type)
    {
        return QStringList{project ? "P" : "T", owner, context, type}.join('|');
    }
    int live(bool project, const QString &owner, const QString &context, const QString &type) const
    {
        return links.value(key(project, owner, context, type));
    }
    void set(bool project, const QString &owner, const QString &context, const QString &type, int n)
    {
        if (n == 0)
            links.remove(key(project, owner, context, type));
        else
            links.insert(key(project, owner, context, type), n);
    }
    bool shown(const QString &uid) const
    {
        // A context shows when it and every context above it are live.
        QString at = uid;
        for (int guard = 0; !at.isEmpty() && guard < 100; ++guard) {
            if (!contexts.contains(at) || !contexts.value(at).live)
                return false;
            at = contexts.value(at).parent;
        }
        return true;
    }
    // Live contexts depth first, siblings ordered by the given key.
    QStringList tree(bool byUpper, const QString &parent = QString()) const
    {
        QStringList children;
        for (auto it = contexts.constBegin(); it != contexts.constEnd(); ++it)
            if (it->live && it->parent == parent)
                children << it.key();
        std::sort(children.begin(), children.end(), [&](const QString &a, const QString &b) {
            const QString x = contexts.value(a).name, y = contexts.value(b).name;
            return byUpper ? x.toUpper() < y.toUpper() : x < y;
        });
        QStringList out;
        for (const QString &c : children)
            out << c << tree(byUpper, c);
        return out;
    }
    int depth(const QString &uid) const
    {
        int d = 0;
        for (QString at = contexts.value(uid).parent; !at.isEmpty(); at = contexts.value(at).parent)
            ++d;
        return d;
    }
};

// Owners of links: tasks (t3 is completed, t4 above the library's
// protection level; neither counts in the library) and projects.
const QStringList kTasks{"t1", "t2", "t3", "t4", "t6", "t12"};
const QStringList kCountedTasks{"t1", "t2", "t6", "t12"};
const QStringList kProjects{"pA", "pB", "pD"};
const QStringList kTaskTypes{"", "R", "A", "C", "I"};
const QStringList kProjectTypes{"O", "B", "P", "T", "", "R", "A", "C", "I"};
const QStringList kWords{"Anna", "O'Brien", "Berlin", "Car", "Dev 100%", "Errand_s", "Phone", "Zoo"};

class Walker
{
public:
    explicit Walker(quint32 seed) : rnd(seed)
    {
        model.reset(new ActionModel(master(), ListQuery()));
        e.contexts = {{"cB", {"@Bob", ""}}, {"cH", {"@Home", ""}}, {"cH1", {"@Garden", "cH"}},
                      {"cH2", {"@Kitchen", "cH"}}, {"cO", {"@Office", ""}}, {"cO1", {"@Desk", "cO"}},
                      {"cX", {"@Old", "cO", false}}};
        e.set(false, "t1", "cH", "", 1);
        e.set(false, "t1", "cH", "R", 1);
        e.set(false, "t6", "cO", "", 1);
        e.set(false, "t3", "cO", "", 1);
        e.set(false, "t12", "cH1", "", 1);
        e.set(true, "pA", "cB", "", 1);
    }

    std::unique_ptr<ActionModel> model;
    Expected e;
    QRandomGenerator rnd;
    QStringList log;
    int made = 0;

    template <typename T> const T &pick(const QList<T> &list) { return list.at(int(rnd.bounded(quint32(list.size())))); }
    QStringList liveContexts() const
    {
        QStringList out;
        for (auto it = e.contexts.constBegin(); it != e.contexts.constEnd(); ++it)
            if (e.shown(it.key()))
                out << it.key();
        return out;
    }

    std::unique_ptr<ContextModel> picker(bool project, const QString &owner, const QString &type)
    {
        return std::unique_ptr<ContextModel>(new ContextModel(
            master(), owner, type, nullptr, project ? ContextModel::DisplayForProject : ContextModel::DisplayForTask,
            QString()));
    }

    static int rowOf(const QAbstractItemModel &m, const QString &uid)
    {
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.index(r, 0).data(ContextModel::UidRole).toString() == uid)
                return r;
        return -1;
    }

    // One step; false when the step could not be taken as asked.
    bool step()
    {
        bool project = rnd.bounded(3) == 0;
        QString owner = project ? pick(kProjects) : pick(kTasks);
        QString type = project ? pick(kProjectTypes) : pick(kTaskTypes);
        const QStringList live = liveContexts();
        QString context = live.isEmpty() ? QString() : pick(live);
        // Half the steps work on a link that exists.
        if (!e.links.isEmpty() && rnd.bounded(2)) {
            const QStringList k = pick(e.links.keys()).split('|');
            project = k.at(0) == "P";
            owner = k.at(1);
            context = k.at(2);
            type = k.at(3);
        }
        const QString where = QStringLiteral("%1 %2 type '%3' %4").arg(project ? "project" : "task", owner, type, context);
        switch (rnd.bounded(9)) {
        case 0:
        case 1: {
            // A tick in the picker of that link type.
            if (context.isEmpty())
                return false;
            auto m = picker(project, owner, type);
            const int row = rowOf(*m, context);
            if (row < 0)
                return false;
            log << "tick " + where;
            m->switchSelectionOnItem(row);
            e.set(project, owner, context, type, e.live(project, owner, context, type) > 0 ? 0 : 1);
            return true;
        }
        case 2: {
            // The remove button of a pill.
            if (context.isEmpty() || e.live(project, owner, context, type) == 0)
                return false;
            log << "remove pill " + where;
            if (project)
                model->removeContextFromProjectUID(context, owner, type);
            else
                model->removeContextFromUID(context, owner, type);
            e.set(project, owner, context, type, 0);
            return true;
        }
        case 3: {
            // Another device linked the same context with the same type
            // while apart; the sync brought its row in.
            const int n = context.isEmpty() ? 0 : e.live(project, owner, context, type);
            if (n == 0)
                return false;
            log << "second link from a sync " + where;
            const QVariant stored = type.isEmpty() && rnd.bounded(2) ? null() : QVariant(type);
            insertRow(master(), project ? "aiprojectcontext" : "aiitemcontext",
                      {{"uid", QStringLiteral("sync-%1").arg(++made)},
                       {project ? "projectuid" : "itemuid", owner},
                       {"contextuid", context},
                       {"type", stored}});
            e.set(project, owner, context, type, n + 1);
            return true;
        }
        case 4: {
            // A context made from the picker's filter text, linked at once.
            const QString parent = rnd.bounded(3) == 0 ? context : QString();
            const QString name = pick(kWords) + QString::number(++made);
            auto m = picker(project, owner, type);
            const QString uid = m->appendContext(name, parent);
            if (uid.isEmpty())
                return false;
            log << "new context " + name + " under '" + parent + "' linked to " + where;
            m->assignContextToSelectedTask(uid);
            e.contexts.insert(uid, {name, parent});
            e.set(project, owner, uid, type, 1);
            return true;
        }
        case 5: {
            // Renamed in the settings pane or inline in a picker.
            if (context.isEmpty())
                return false;
            const QString name = pick(kWords) + QString::number(++made);
            log << "rename " + context + " to " + name;
            if (rnd.bounded(2)) {
                model->setContextNameForContextUID(context, name);
            } else {
                auto m = picker(project, owner, type);
                m->setData(m->index(rowOf(*m, context), 0), name, Qt::EditRole);
            }
            e.contexts[context].name = name;
            return true;
        }
        case 6: {
            // Deleted from the library, with its sub-contexts and links.
            if (context.isEmpty() || live.size() < 4)
                return false;
            log << "delete context " + context;
            auto library = makeModel(2);
            QStringList list = library->getSubcontextUIDListForContextUID(context);
            list << context;
            for (const QString &each : list) {
                library->removeContextAssignmentsForContextUID(each);
                library->removeContext(each);
            }
            for (const QString &each : list) {
                e.contexts[each].live = false;
                for (auto it = e.links.begin(); it != e.links.end();)
                    it = it.key().split('|').at(2) == each ? e.links.erase(it) : std::next(it);
            }
            return true;
        }
        case 7: {
            // The name of a context typed in the picker's filter, Enter: that
            // context is linked, no second context is made.
            if (context.isEmpty())
                return false;
            const QString typed = rnd.bounded(2) ? e.contexts.value(context).name.toUpper()
                                                 : " " + e.contexts.value(context).name;
            bool unique = true;
            for (const QString &other : live)
                unique = unique && (other == context
                                    || e.contexts.value(other).name.compare(typed.trimmed(), Qt::CaseInsensitive) != 0);
            if (!unique)
                return false;
            log << "typed '" + typed + "' in the filter of " + where;
            auto m = picker(project, owner, type);
            if (m->assignContextNamed(typed) != context)
                return false;
            e.set(project, owner, context, type, qMax(1, e.live(project, owner, context, type)));
            return true;
        }
        default: {
            // The pill row of the type ends every link of the context.
            if (context.isEmpty())
                return false;
            auto m = picker(project, owner, type);
            const int row = rowOf(*m, context);
            const bool ticked = m->index(row, 0).data(ContextModel::IsSelectedRole).toBool();
            if (!ticked)
                return false;
            log << "untick " + where;
            m->switchSelectionOnItem(row);
            e.set(project, owner, context, type, 0);
            return true;
        }
        }
    }

    // What the user sees, compared with what must be; an empty text when
    // all agree.
    QString check()
    {
        // The pickers of each owner and link type: every live context in
        // the hierarchy's order, ticked where a live link of the type is.
        const QStringList pickerOrder = e.tree(false);
        auto checkPicker = [&](bool project, const QString &owner, const QString &type) -> QString {
            auto m = picker(project, owner, type);
            QStringList seen, want;
            for (int r = 0; r < m->rowCount(); ++r) {
                const QModelIndex i = m->index(r, 0);
                seen << i.data(ContextModel::UidRole).toString() + ":" + i.data(ContextModel::LevelRole).toString()
                        + (i.data(ContextModel::IsSelectedRole).toBool() ? "*" : "");
            }
            for (const QString &c : pickerOrder)
                want << c + ":" + QString::number(e.depth(c)) + (e.live(project, owner, c, type) > 0 ? "*" : "");
            return seen == want ? QString()
                                : QStringLiteral("picker %1 '%2':\n  seen %3\n  want %4")
                                      .arg(owner, type, seen.join(' '), want.join(' '));
        };
        // The pills: one per live link to a live context, of a given type.
        auto pills = [&](bool project, const QString &owner, const QString &type) {
            QStringList out;
            const auto triples = project ? model->getContextRACIUIDListForProjectUID(owner, type)
                                         : model->getContextRACIUIDListForActionUID(owner, type);
            for (const QStringList &t : triples)
                out << t.value(0) + "/" + t.value(1) + "/" + t.value(2);
            std::sort(out.begin(), out.end());
            return out;
        };
        auto wantPills = [&](bool project, const QString &owner, const QStringList &types) {
            QStringList out;
            for (auto it = e.links.constBegin(); it != e.links.constEnd(); ++it) {
                const QStringList k = it.key().split('|');
                if (k.at(0) != (project ? "P" : "T") || k.at(1) != owner || !types.contains(k.at(3))
                    || !e.contexts.value(k.at(2)).live)
                    continue;
                for (int n = 0; n < it.value(); ++n)
                    out << k.at(2) + "/" + k.at(3) + "/" + e.contexts.value(k.at(2)).name;
            }
            std::sort(out.begin(), out.end());
            return out;
        };
        for (const QString &t : kTasks) {
            const QStringList seen = pills(false, t, "ALL"), want = wantPills(false, t, kTaskTypes);
            if (seen != want)
                return QStringLiteral("pills of %1:\n  seen %2\n  want %3").arg(t, seen.join(' '), want.join(' '));
            for (const QString &type : kTaskTypes)
                if (QString f = checkPicker(false, t, type); !f.isEmpty())
                    return f;
        }
        for (const QString &p : kProjects) {
            for (const QString &type : kProjectTypes) {
                const QStringList seen = pills(true, p, type), want = wantPills(true, p, {type});
                if (seen != want)
                    return QStringLiteral("project pills %1 '%2':\n  seen %3\n  want %4")
                        .arg(p, type, seen.join(' '), want.join(' '));
                if (QString f = checkPicker(true, p, type); !f.isEmpty())
                    return f;
            }
        }
        // The library's contexts, unlocked up to a level: the tree by name
        // with the number of open tasks linked to each (t4 is at level 3).
        const int level = int(rnd.bounded(6));
        QStringList counted = kCountedTasks;
        if (level >= 3)
            counted << "t4";
        auto library = makeModel(2, 1, level);
        QStringList seen, want;
        for (int r = 0; r < library->rowCount(); ++r) {
            const QModelIndex i = library->index(r, 0);
            if (i.data(ProjectListModel::ItemTypeRole).toString() != "C")
                continue;
            seen << QStringList{i.data(ProjectListModel::UIDRole).toString(), i.data(ProjectListModel::NameRole).toString(),
                                QString::number(i.data(ProjectListModel::LevelRole).toInt()),
                                QString::number(i.data(ProjectListModel::CountRole).toInt())}
                        .join('|');
        }
        for (const QString &c : e.tree(true)) {
            int count = 0;
            for (const QString &t : counted) {
                bool linked = false;
                for (const QString &type : kTaskTypes)
                    linked = linked || e.live(false, t, c, type) > 0;
                count += linked ? 1 : 0;
            }
            want << QStringList{c, e.contexts.value(c).name, QString::number(e.depth(c)), QString::number(count)}.join('|');
        }
        if (seen != want)
            return QStringLiteral("library at level %1:\n  seen %2\n  want %3")
                .arg(QString::number(level), seen.join(' '), want.join(' '));
        return QString();
    }
};

} // namespace

class TestContextLinksWalk : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(build().isOpen()); }
    void cleanup()
    {
        TestDatabase::closeMaster();
        XAClock::setFixedNow(QDateTime());
    }

    void walk_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 7u, 42u, 2024u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void walk()
    {
        QFETCH(quint32, seed);
        Walker w(seed);
        QCOMPARE(w.check(), QString());
        for (int steps = 0; steps < 60;) {
            if (!w.step())
                continue;
            ++steps;
            const QString fault = w.check();
            if (!fault.isEmpty())
                QFAIL(qPrintable(w.log.join('\n') + "\n" + fault));
        }
    }

    // Unticking a context that a task holds twice with the same type (two
    // devices linked it while apart) ends both links: the pill goes and the
    // picker shows it unticked when it opens again.
    void untickEndsEveryLinkOfTheType_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("task plain") << false << "t1" << "" << QVariant("");
        QTest::newRow("task plain stored as null") << false << "t1" << "" << null();
        QTest::newRow("task responsible") << false << "t1" << "R" << QVariant("R");
        QTest::newRow("project owner") << true << "pA" << "O" << QVariant("O");
        QTest::newRow("project default context") << true << "pA" << "" << QVariant("");
    }

    void untickEndsEveryLinkOfTheType()
    {
        QFETCH(bool, project);
        QFETCH(QString, owner);
        QFETCH(QString, type);
        QFETCH(QVariant, stored);
        const QString table = project ? "aiprojectcontext" : "aiitemcontext";
        const QString key = project ? "projectuid" : "itemuid";
        for (const QString &uid : {"d1", "d2"})
            QVERIFY(insertRow(master(), table, {{"uid", uid}, {key, owner}, {"contextuid", "cO1"}, {"type", stored}}));
        const auto options = project ? ContextModel::DisplayForProject : ContextModel::DisplayForTask;
        {
            ContextModel picker(master(), owner, type, nullptr, options, QString());
            const int row = Walker::rowOf(picker, "cO1");
            QVERIFY(picker.index(row, 0).data(ContextModel::IsSelectedRole).toBool());
            picker.switchSelectionOnItem(row);
            QVERIFY(!picker.index(row, 0).data(ContextModel::IsSelectedRole).toBool());
        }
        ContextModel reopened(master(), owner, type, nullptr, options, QString());
        QVERIFY(!reopened.index(Walker::rowOf(reopened, "cO1"), 0).data(ContextModel::IsSelectedRole).toBool());
        QCOMPARE(value(master(), "select count(*) from " + table + " where contextuid='cO1' and deleted_flag=1").toInt(), 2);
        // Each ended link has its change row for the other devices.
        QCOMPARE(changeLogRows(master(), "UPDATE", table, "d1") + changeLogRows(master(), "UPDATE", table, "d2"), 2);
    }

    // A context removed from a task no longer holds the task in lists
    // narrowed to that context by the scope bar: the board's columns, the
    // matrix and another context's list (t2 and t6 had @Home once).
    void removedLinkLeavesTheScope_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("loadFlag");
        QTest::addColumn<QString>("lane");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("board backlog") << "pA" << int(ActionModel::LoadBySwimLane) << "INTERNAL SWIMLANE BACKLOG"
                                       << QStringList{"t1"};
        QTest::newRow("matrix") << "pA" << int(ActionModel::LoadByMatrixNotFlagged) << "" << QStringList{"t1"};
        QTest::newRow("context list") << "cO" << int(ActionModel::LoadByContextUID) << "" << QStringList{};
    }

    void removedLinkLeavesTheScope()
    {
        QFETCH(QString, list);
        QFETCH(int, loadFlag);
        QFETCH(QString, lane);
        QFETCH(QStringList, shown);
        link(master(), "k-gone", "t6", "cH", null(), 1);
        ListQuery query;
        query.uid = list;
        query.loadFlag = loadFlag;
        query.swimLaneUID = lane;
        query.scopeContextUID = "cH";
        query.structureFlag = 1;
        ActionModel model(master(), query);
        QStringList uids;
        for (int r = 0; r < model.rowCount(); ++r) {
            const QString uid = model.index(r, 2).data().toString();
            if (!uid.startsWith("INTERNAL"))
                uids << uid;
        }
        QCOMPARE(uids, shown);
    }

    // A project's participants (owner, board, manager, team) stay the
    // project's: its new tasks get its default context and default roles
    // only, also when a participant is the default context too.
    void newTasksTakeTheDefaultsNotTheParticipants()
    {
        // pA: @Bob plainly (the fixture), and as owner before that.
        QVERIFY(exec(master(), "delete from aiprojectcontext"));
        for (const QVariantMap &row : {QVariantMap{{"uid", "p1"}, {"contextuid", "cB"}, {"type", "O"}},
                                      QVariantMap{{"uid", "p2"}, {"contextuid", "cB"}, {"type", ""}},
                                      QVariantMap{{"uid", "p3"}, {"contextuid", "cO"}, {"type", "T"}},
                                      QVariantMap{{"uid", "p4"}, {"contextuid", "cH"}, {"type", "R"}},
                                      QVariantMap{{"uid", "p5"}, {"contextuid", "cH1"}, {"type", "B"}},
                                      QVariantMap{{"uid", "p6"}, {"contextuid", "cH2"}, {"type", null()}}}) {
            QVariantMap link = row;
            link.insert("projectuid", "pA");
            QVERIFY(insertRow(master(), "aiprojectcontext", link));
        }
        ActionModel model(master(), ListQuery());
        QStringList made{model.appendRowToCollection("pA", "Quick one", QString(), QString(), QString(), QString(),
                                                     QString(), QString())};
        QStringList batch;
        QVERIFY(model.appendRowsToCollection("pA", {"Listed one", "Listed two"}, nullptr, &batch));
        made << batch;
        QCOMPARE(made.size(), 3);
        for (const QString &task : made) {
            QStringList links = column(master(), "select contextuid || '/' || coalesce(type, '') from aiitemcontext "
                                                 "where itemuid=? and (deleted_flag=0 or deleted_flag is null)",
                                       {task});
            links.sort();
            QCOMPARE(links, (QStringList{"cB/", "cH/R", "cH2/"}));
            // The task's pills show every one of them.
            QCOMPARE(model.getContextRACIUIDListForActionUID(task, "ALL").size(), 3);
        }
    }
};

QUENMARK_TEST_MAIN(TestContextLinksWalk)
#include "tst_contextlinks_walk.moc"
