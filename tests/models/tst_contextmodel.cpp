// The context picker model on one small fixture: the depth-first order of
// the hierarchy, search across levels, link state per link type, toggles
// with their change-log and dispatch rows, the quick-add placeholder that
// writes no log rows, creating contexts, parent cycles, image paths and
// failed writes that report failure and log nothing.
#include "TestEnvironment.h"

#include "ModelContract.h"
#include "RecordingCloudDispatch.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/AppGlobals.h"
#include "models/ContextModel.h"

#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

// Contexts: Alpha (Beta (Gamma, Mum's place), Delta), Echo (only a deleted
// child), a deleted top-level context. Task T1 links Alpha plainly (type
// NULL), Beta plainly (type ''), Gamma with R and Delta with a deleted R.
QSqlDatabase buildContexts()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    // Delta goes in before Beta although Beta sorts first, so a listing that merely followed
    // insertion order would not match the expected rows.
    context(db, "A", "Alpha");
    context(db, "D", "Delta", "A");
    context(db, "B", "Beta", "A");
    context(db, "C", "Gamma", "B");
    context(db, "Q", "Mum's place", "B");
    context(db, "E", "Echo");
    // The trailing 1 marks the context as deleted. Fox hangs under the live Echo and Gone sits at
    // the top level, so both places where a deleted context could leak into the list are covered.
    context(db, "F", "Fox", "E", 1);
    context(db, "X", "Gone", QString(), 1);
    task(db, "T1", "GLOBAL INBOX", "Task one");
    // A null string variant is stored as NULL, unlike the empty string on the next link. The model
    // has to read both as the plain type.
    insertRow(db, "aiitemcontext", {{"uid", "L-A"}, {"itemuid", "T1"}, {"contextuid", "A"}, {"type", QVariant(QVariant::String)}});
    insertRow(db, "aiitemcontext", {{"uid", "L-B"}, {"itemuid", "T1"}, {"contextuid", "B"}, {"type", ""}});
    insertRow(db, "aiitemcontext", {{"uid", "L-C"}, {"itemuid", "T1"}, {"contextuid", "C"}, {"type", "R"}});
    // This deleted link must not check Delta when the model shows type R. It is also the single
    // deleted row that toggleByLinkType() counts at its end.
    insertRow(db, "aiitemcontext", {{"uid", "L-D"}, {"itemuid", "T1"}, {"contextuid", "D"}, {"type", "R"}, {"deleted_flag", 1}});
    return db;
}

// "subject:level" for every row, with "*" for a checked row.
QStringList rows(const QAbstractItemModel &model)
{
    // The level is turned into text, so it prints the same whether the model returns it as a
    // number or as a string. A checked Beta one level down gives "Beta:1*".
    QStringList list;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex i = model.index(r, 0);
        list << i.data(ContextModel::SubjectRole).toString() + ":" + i.data(ContextModel::LevelRole).toString()
                + (i.data(ContextModel::IsSelectedRole).toBool() ? "*" : "");
    }
    return list;
}

// Returns the first row with this uid, or -1 when there is none. Tests look rows up by uid because
// positions depend on subject order; renameAndRemove() also uses -1 as proof that a row is gone.
int rowOf(const QAbstractItemModel &model, const QString &uid)
{
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.index(r, 0).data(ContextModel::UidRole).toString() == uid)
            return r;
    return -1;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each of its data rows, so
// one case's toggles, renames or triggers do not reach the next.
class TestContextModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void order_data();
    void order();
    void flatTree();
    void parentSelection();
    void parentCycleEnds();
    void toggleByLinkType_data();
    void toggleByLinkType();
    void threeToggles();
    void projectLinks();
    void placeholderWritesNoLog();
    void appendAndAssign();
    void renameAndRemove();
    void imagePaths_data();
    void imagePaths();
    void failedWritesReportFailure();

private:
    // The defaults give a task picker without a search. The caller owns the model, which has to be
    // destroyed before cleanup() resets the recorder it points to.
    std::unique_ptr<ContextModel> make(const QString &item, const QString &type,
                                       ContextModel::ContextOptions options = ContextModel::DisplayForTask,
                                       const QString &search = QString());
    // A handle on the shared connection. It has to be let go before the master database is closed,
    // because Qt complains when a connection is removed while handles to it remain.
    QSqlDatabase db;
    // Owned here and lent to the models as a raw pointer, so it must outlive each model that
    // make() returns.
    std::unique_ptr<RecordingCloudDispatch> cloud;
};

void TestContextModel::init()
{
    db = buildContexts();
    cloud.reset(new RecordingCloudDispatch);
}

// The order matters: the recorder goes first, then the database handle is replaced by an empty
// one, and only then is the master closed. The models are locals of the test functions, so they
// are already gone by now.
void TestContextModel::cleanup()
{
    cloud.reset();
    db = QSqlDatabase();
    TestDatabase::closeMaster();
    // imagePaths() stores a scale factor. Without clearing both the settings and their caches,
    // that value would carry over into later tests.
    TestEnvironment::clearSettings();
    dropSettingsCaches();
}

std::unique_ptr<ContextModel> TestContextModel::make(const QString &item, const QString &type,
                                                     ContextModel::ContextOptions options, const QString &search)
{
    // The search text goes in through the constructor, so the rows are already filtered when the
    // caller first reads them.
    std::unique_ptr<ContextModel> model(new ContextModel(db, item, type, nullptr, options, search));
    ModelContract::watch(model.get());
    model->setPrivateCloudSyncController(cloud.get());
    return model;
}

void TestContextModel::order_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");
    // Each context followed by its live descendants, each level by subject.
    QTest::newRow("hierarchy") << QString()
                               << QStringList{"Alpha:0*", "Beta:1*", "Gamma:2", "Mum's place:2", "Delta:1", "Echo:0"};
    // A search lists matches from every level at level 0, by subject,
    // case-insensitively; a quote is only a character.
    QTest::newRow("search across levels") << "TA" << QStringList{"Beta:0*", "Delta:0"};
    // The match runs across the quote in "Mum's". If the quote ended the SQL text early, the query
    // would break and the list would be empty.
    QTest::newRow("search with a quote") << "m's" << QStringList{"Mum's place:0"};
    // Pasted into the query unescaped, this would add a condition that is true for each row and
    // list the contexts. The empty result shows that it is compared as plain text.
    QTest::newRow("quote injection stays text") << "' or '1'='1" << QStringList{};
    // The percent sign stands for "amm" here, so "G%a" finds Gamma.
    QTest::newRow("percent stays a wildcard") << "G%a" << QStringList{"Gamma:0"};
}

void TestContextModel::order()
{
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    auto model = make("T1", QString(), ContextModel::DisplayForTask, search);
    QCOMPARE(rows(*model), expected);
}

void TestContextModel::flatTree()
{
    // The hierarchy lives only in the level value. To Qt the model is a plain table, so no row has
    // a parent or children, not even Alpha, which has contexts below it.
    auto model = make("T1", QString());
    QCOMPARE(model->columnCount(), 6);
    QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QString("isSelected"));
    QVERIFY(!model->headerData(4, Qt::Vertical).isValid());
    for (int r = 0; r < model->rowCount(); ++r) {
        // Column 3 holds the level, which separates two roles: the display role gives the subject
        // whatever the column, while the edit role gives the cell's own value.
        const QModelIndex i = model->index(r, 3);
        QVERIFY(!model->parent(i).isValid());
        // Qt expects a table model to report no rows under a valid index; otherwise a tree view
        // would show the list again beneath each row.
        QCOMPARE(model->rowCount(model->index(r, 0)), 0);
        QCOMPARE(i.data(ContextModel::HasChildrenRole).toBool(), false);
        QCOMPARE(i.data(ContextModel::IsOpenedRole).toBool(), false);
        QCOMPARE(i.data(Qt::DisplayRole), i.data(ContextModel::SubjectRole));
        QCOMPARE(i.data(Qt::EditRole), i.data(ContextModel::LevelRole));
    }
    QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    QCOMPARE(model->flags(QModelIndex()), Qt::NoItemFlags);
    QVERIFY(!model->data(QModelIndex(), ContextModel::SubjectRole).isValid());
    QVERIFY(!model->data(model->index(0, 0), Qt::UserRole + 50).isValid());
}

void TestContextModel::parentSelection()
{
    auto model = make(QString(), QString(), ContextModel::DisplayForParentSelection);
    QCOMPARE(rows(*model).first(), QString("Top Level:0"));
    QCOMPARE(model->index(0, 0).data(ContextModel::LevelRole), QVariant(QString("0")));
    // The extra row has an empty uid, so it matches no stored context.
    QCOMPARE(model->index(0, 0).data(ContextModel::UidRole).toString(), QString());
    // Six live contexts plus the Top Level row.
    QCOMPARE(model->rowCount(), 7);
    // Rows carry no link state, and a click writes none.
    const WriteLog::Mark mark = WriteLog::mark(db);
    // Row 1 is Alpha, the first real context after Top Level.
    model->switchSelectionOnItem(1);
    QVERIFY(!model->assignContextToSelectedTask("A"));
    QCOMPARE(TestDatabase::rowCount("aiprojectcontext"), 0);
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());

    db = QSqlDatabase();
    TestDatabase::closeMaster();
    db = TestDatabase::openFreshMaster();
    // With no contexts stored, the parent picker still offers Top Level, while the task picker has
    // no rows at all.
    auto empty = make(QString(), QString(), ContextModel::DisplayForParentSelection);
    QCOMPARE(rows(*empty), QStringList{"Top Level:0"});
    auto none = make("T1", QString());
    QCOMPARE(none->rowCount(), 0);
}

void TestContextModel::parentCycleEnds()
{
    // Synced data can hold a loop: L's child M names a second row of L as
    // its child. The walk lists each once and ends.
    context(db, "L", "Loop");
    // The walk goes from Loop at level 0 to Moop at level 1, then meets uid L again and stops
    // there, so "Loop again" is not listed.
    context(db, "M", "Moop", "L");
    context(db, "L", "Loop again", "M");
    // Self is its own parent, so no walk from a top-level context reaches it and it is absent from
    // the expected rows.
    context(db, "S", "Self", "S");
    auto model = make("T1", QString());
    QCOMPARE(rows(*model), (QStringList{"Alpha:0*", "Beta:1*", "Gamma:2", "Mum's place:2", "Delta:1", "Echo:0",
                                        "Loop:0", "Moop:1"}));
}

void TestContextModel::toggleByLinkType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("checked");
    // The uid must be unchecked for the row's type, since the test expects the toggle to insert a
    // link. Delta has only a deleted R link, and Alpha has only a plain one.
    QTest::addColumn<QString>("toggled");
    QTest::addColumn<QVariant>("storedType");
    // The empty type matches '' and NULL; a toggle stores ''.
    QTest::newRow("plain") << QString() << QStringList{"Alpha:0*", "Beta:1*", "Gamma:2", "Mum's place:2", "Delta:1", "Echo:0"}
                           << "D" << QVariant(QString(""));
    // R checks only live R links; a plain link of the same context does not.
    QTest::newRow("R") << "R" << QStringList{"Alpha:0", "Beta:1", "Gamma:2*", "Mum's place:2", "Delta:1", "Echo:0"}
                       << "A" << QVariant(QString("R"));
}

void TestContextModel::toggleByLinkType()
{
    QFETCH(QString, type);
    QFETCH(QStringList, checked);
    QFETCH(QString, toggled);
    QFETCH(QVariant, storedType);
    auto model = make("T1", type);
    QCOMPARE(rows(*model), checked);
    // Counts deleted links as well, so the fixture gives 4 and the toggle must make it 5. Reusing
    // the deleted link L-D would leave the count at 4 and fail.
    const int before = TestDatabase::rowCount("aiitemcontext");
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->switchSelectionOnItem(rowOf(*model, toggled));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(TestDatabase::rowCount("aiitemcontext"), before + 1);
    // Column 4 is headed isSelected, but its edit value is the uid of the live link, or an empty
    // string when the row is unchecked.
    const QString link = model->index(rowOf(*model, toggled), 4).data(Qt::EditRole).toString();
    QVERIFY(!link.isEmpty());
    QCOMPARE(WriteLog::value(db, "select type from aiitemcontext where uid=?", {link}), storedType);
    QCOMPARE(WriteLog::value(db, "select itemuid || '/' || contextuid from aiitemcontext where uid=?", {link}).toString(),
             "T1/" + toggled);
    // The other links are untouched.
    QCOMPARE(WriteLog::value(db, "select count(*) from aiitemcontext where deleted_flag=1").toInt(), 1);
}

void TestContextModel::threeToggles()
{
    auto model = make("T1", QString());
    const int echo = rowOf(*model, "E");
    // Taken after the model is built, so only the writes of the toggles are compared below.
    const WriteLog::Mark mark = WriteLog::mark(db);
    model->switchSelectionOnItem(echo);
    const QString first = model->index(echo, 4).data(Qt::EditRole).toString();
    QVERIFY(model->index(echo, 0).data(ContextModel::IsSelectedRole).toBool());
    model->switchSelectionOnItem(echo);
    QCOMPARE(model->index(echo, 4).data(Qt::EditRole).toString(), QString());
    // Switching off keeps the link row and sets its deleted flag, which the change log shows as an
    // UPDATE.
    QCOMPARE(WriteLog::value(db, "select deleted_flag from aiitemcontext where uid=?", {first}).toInt(), 1);
    model->switchSelectionOnItem(echo);
    const QString second = model->index(echo, 4).data(Qt::EditRole).toString();
    // Switching on again inserts a link with a new uid instead of reviving the deleted one, hence
    // the sequence INSERT, UPDATE, INSERT.
    QVERIFY(!second.isEmpty() && second != first);
    const QStringList expected{"INSERT aiitemcontext " + first, "UPDATE aiitemcontext " + first,
                               "INSERT aiitemcontext " + second};
    QCOMPARE(WriteLog::changeRows(db, mark), expected);
    QCOMPARE(WriteLog::dispatchRows(db, mark), expected);
    // One cloud call for each of the three toggles.
    QCOMPARE(cloud->calls.size(), 3);

    // Rows out of range change nothing.
    model->switchSelectionOnItem(-1);
    model->switchSelectionOnItem(model->rowCount());
    QCOMPARE(WriteLog::changeRows(db, mark).size(), 3);
}

void TestContextModel::projectLinks()
{
    project(db, "P1", "Project");
    // The type "A" is a link type and has nothing to do with the context uid "A" that is toggled
    // further down.
    insertRow(db, "aiprojectcontext", {{"uid", "PL-E"}, {"projectuid", "P1"}, {"contextuid", "E"}, {"type", "A"}});
    auto model = make("P1", "A", ContextModel::DisplayForProject);
    QCOMPARE(rows(*model).last(), QString("Echo:0*"));
    const WriteLog::Mark mark = WriteLog::mark(db);
    model->switchSelectionOnItem(rowOf(*model, "E"));
    // Echo was linked, so its click soft-deletes PL-E; Alpha was not, so its click inserts a link.
    // The log must show the two in that order.
    model->switchSelectionOnItem(rowOf(*model, "A"));
    const QString link = model->index(rowOf(*model, "A"), 4).data(Qt::EditRole).toString();
    QCOMPARE(WriteLog::changeRows(db, mark),
             (QStringList{"UPDATE aiprojectcontext PL-E", "INSERT aiprojectcontext " + link}));
    // "P1A" is the project uid P1 followed by the link type A, which shows that the new link took
    // both from the model.
    QCOMPARE(WriteLog::value(db, "select projectuid || type from aiprojectcontext where uid=?", {link}).toString(),
             QString("P1A"));
}

void TestContextModel::placeholderWritesNoLog()
{
    // Taken before the first placeholder write, so the empty logs at the end cover the toggles,
    // the assignments and the removal together.
    const WriteLog::Mark mark = WriteLog::mark(db);
    auto model = make(ContextModel::quickAddPlaceholder, QString());
    const int alpha = rowOf(*model, "A");
    model->switchSelectionOnItem(alpha);
    QCOMPARE(WriteLog::value(db, "select count(*) from aiitemcontext where itemuid='QUICK ADD TEMP'").toInt(), 1);
    // Toggling off deletes the placeholder link outright.
    model->switchSelectionOnItem(alpha);
    QCOMPARE(WriteLog::value(db, "select count(*) from aiitemcontext where itemuid='QUICK ADD TEMP'").toInt(), 0);
    QVERIFY(model->assignContextToSelectedTask("B"));
    QVERIFY(model->assignContextToSelectedTask("C"));
    QCOMPARE(WriteLog::value(db, "select count(*) from aiitemcontext where itemuid='QUICK ADD TEMP'").toInt(), 2);
    // In project mode the placeholder writes nothing.
    auto project = make(ContextModel::quickAddPlaceholder, QString(), ContextModel::DisplayForProject);
    project->switchSelectionOnItem(0);
    QVERIFY(!project->assignContextToSelectedTask("A"));
    QCOMPARE(TestDatabase::rowCount("aiprojectcontext"), 0);

    QVERIFY(model->removeQuickAddTemps());
    QCOMPARE(WriteLog::value(db, "select count(*) from aiitemcontext where itemuid='QUICK ADD TEMP'").toInt(), 0);
    // The four rows left are the fixture's own links, so the clean-up removed nothing but
    // placeholder links.
    QCOMPARE(TestDatabase::rowCount("aiitemcontext"), 4);
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
    QVERIFY(WriteLog::dispatchRows(db, mark).isEmpty());
}

void TestContextModel::appendAndAssign()
{
    auto model = make("T1", QString());
    const WriteLog::Mark mark = WriteLog::mark(db);
    const QString untitled = model->appendContext();
    QVERIFY(!untitled.isEmpty());
    QCOMPARE(WriteLog::value(db, "select subject from aicontexts where uid=?", {untitled}).toString(), QString("untitled"));
    // Without a parent argument the column is stored as NULL, not as an empty string.
    QVERIFY(WriteLog::value(db, "select super_uid from aicontexts where uid=?", {untitled}).isNull());
    const QString child = model->appendContext("O'Brien", "A");
    QCOMPARE(WriteLog::value(db, "select subject || '/' || super_uid from aicontexts where uid=?", {child}).toString(),
             QString("O'Brien/A"));
    // The model's rows stay as they were.
    QCOMPARE(model->rowCount(), 6);
    // Linking an already linked context adds a second live link.
    QVERIFY(model->assignContextToSelectedTask("A"));
    QCOMPARE(WriteLog::value(db, "select count(*) from aiitemcontext where itemuid='T1' and contextuid='A' "
                                 "and (deleted_flag=0 or deleted_flag is null)").toInt(), 2);
    // An empty uid links nothing.
    QVERIFY(!model->assignContextToSelectedTask(QString()));
    // This local list hides the helper rows() for the rest of the function.
    const QStringList rows = WriteLog::changeRows(db, mark);
    // Two new contexts and one link. The refused call with the empty uid must leave no entry.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), "INSERT aicontexts " + untitled);
    QCOMPARE(rows.at(1), "INSERT aicontexts " + child);
    QVERIFY(rows.at(2).startsWith("INSERT aiitemcontext "));
    QCOMPARE(WriteLog::dispatchRows(db, mark), rows);
}

void TestContextModel::renameAndRemove()
{
    auto model = make("T1", QString());
    const WriteLog::Mark mark = WriteLog::mark(db);
    // Any column and role renames; the uid column keeps the uid.
    const QModelIndex uidCell = model->index(rowOf(*model, "D"), 2);
    QVERIFY(model->setData(uidCell, "Dora's", Qt::DisplayRole));
    QCOMPARE(WriteLog::value(db, "select subject from aicontexts where uid='D'").toString(), QString("Dora's"));
    QCOMPARE(uidCell.data(ContextModel::SubjectRole).toString(), QString("Dora's"));
    QCOMPARE(uidCell.data(ContextModel::UidRole).toString(), QString("D"));

    // Removing soft-deletes the context; its descendants stay.
    QVERIFY(model->removeRows(rowOf(*model, "B"), 1));
    QCOMPARE(rowOf(*model, "B"), -1);
    QCOMPARE(WriteLog::value(db, "select deleted_flag from aicontexts where uid='B'").toInt(), 1);
    // Gamma keeps its row although its parent Beta has just left the model, and the log below
    // shows no write for it.
    QVERIFY(rowOf(*model, "C") >= 0);
    QCOMPARE(WriteLog::changeRows(db, mark), (QStringList{"UPDATE aicontexts D", "UPDATE aicontexts B"}));
    // A row equal to rowCount() is one past the end, so the call is refused.
    QVERIFY(!model->removeRows(model->rowCount(), 1));
    QCOMPARE(model->getContextNameForContextUID("D"), QString("Dora's"));
}

void TestContextModel::imagePaths_data()
{
    QTest::addColumn<int>("scaleSetting");
    QTest::addColumn<QString>("suffix");
    // The setting is an index, not a factor: 0, 1 and 2 stand for the scales in the row names.
    // Scale 1.5 already uses the double-size image.
    QTest::newRow("1.0") << 0 << ".png";
    QTest::newRow("1.5") << 1 << "@2x.png";
    QTest::newRow("2.0") << 2 << "@2x.png";
}

void TestContextModel::imagePaths()
{
    QFETCH(int, scaleSetting);
    QFETCH(QString, suffix);
    QSettings().setValue("appUIScaleFactorSource", 1);
    QSettings().setValue("appUIScaleFactor", scaleSetting);
    // The new values must be in place and the caches dropped before the model is made, or it could
    // work with an earlier scale.
    dropSettingsCaches();
    auto model = make("T1", QString());
    const QModelIndex alpha = model->index(rowOf(*model, "A"), 0);
    const QModelIndex echo = model->index(rowOf(*model, "E"), 0);
    // The background starts out dark, so the checked Alpha gets a white image. After the switch to
    // a light background, the unchecked Echo gets a dark one.
    QCOMPARE(alpha.data(ContextModel::IsSelectedImagePathRole).toString(),
             "qrc:/Elements/png/CheckBox2WhiteChecked16px" + suffix);
    model->setLightBackgroundTheme(true);
    QCOMPARE(echo.data(ContextModel::IsSelectedImagePathRole).toString(),
             "qrc:/Elements/png/CheckBox2DarkUnchecked16px" + suffix);
    // Every image is in the resources.
    for (const QString name : {"DarkChecked", "DarkUnchecked", "WhiteChecked", "WhiteUnchecked"})
        QVERIFY2(QFile::exists(":/Elements/png/CheckBox2" + QString(name) + "16px" + suffix), qPrintable(name));
}

void TestContextModel::failedWritesReportFailure()
{
    auto model = make("T1", QString());
    // The triggers make SQLite abort each insert or update on these tables with an error, so the
    // model meets real database failures. They belong to this test's database and are gone with
    // it.
    QVERIFY(WriteLog::exec(db, "create trigger no_ctx_insert before insert on aicontexts begin select raise(abort, 'no'); end"));
    QVERIFY(WriteLog::exec(db, "create trigger no_ctx_update before update on aicontexts begin select raise(abort, 'no'); end"));
    QVERIFY(WriteLog::exec(db, "create trigger no_link before insert on aiitemcontext begin select raise(abort, 'no'); end"));
    const WriteLog::Mark mark = WriteLog::mark(db);
    const int contexts = TestDatabase::rowCount("aicontexts");
    QCOMPARE(model->appendContext("New"), QString());
    QVERIFY(!model->assignContextToSelectedTask("E"));
    const int echo = rowOf(*model, "E");
    model->switchSelectionOnItem(echo);
    // The model must not show a state the database refused: after each failed write the row keeps
    // its old check mark, subject and position.
    QVERIFY(!model->index(echo, 0).data(ContextModel::IsSelectedRole).toBool());
    QVERIFY(!model->setData(model->index(echo, 0), "Renamed"));
    QCOMPARE(model->index(echo, 0).data(ContextModel::SubjectRole).toString(), QString("Echo"));
    QVERIFY(!model->removeRows(echo, 1));
    QCOMPARE(rowOf(*model, "E"), echo);
    QCOMPARE(TestDatabase::rowCount("aicontexts"), contexts);
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
    QVERIFY(WriteLog::dispatchRows(db, mark).isEmpty());
    // The cloud must not hear of a change that was never stored.
    QVERIFY(cloud->calls.isEmpty());
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it, or
// its meta-object code would be missing at link time.
QUENMARK_TEST_MAIN(TestContextModel)
#include "tst_contextmodel.moc"
