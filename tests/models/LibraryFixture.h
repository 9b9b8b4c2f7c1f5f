#pragma once
// A small library database for the library model tests, around a pinned
// "now" (Wednesday 2024-03-13 10:00 Berlin, 09:00 UTC):
//
// Projects (13 rows: 12 own projects in three levels, one joined project)
//   pA   "Alpha"          top, active, flagged, red, starts 03-16
//     pA1  "Alpha design"   runstatus null
//       pA11 "Alpha mockups" on hold, flagged
//     pA2  "Alpha launch"   completed, due 03-10
//   pB   "Beta"           on hold, flagged, yellow
//     pB1  "Beta research"  active, starts 03-26 23:00 (13th day)
//   pC   "Gamma"          cancelled, flagged, starts 03-27 00:00 (14th day)
//   pD   "Delta's plan"   runstatus '' (active), folder, red, started 03-03, due 03-08
//     pD1  "Delta notes"    meeting, starts 03-13 00:00
//       pD11 "Delta archive"
//   pE   "Epsilon"        deleted
//     pE1  "Epsilon child"  live below a deleted parent
//   sZ   "Shared Zeta"    joined (informonprogress "key-1", publish_flag "0")
// Contexts: cB "@Bob" (acronym "BB"), cH "@Home" with cH1 "@Garden" and
// cH2 "@Kitchen", cO "@Office" with cO1 "@Desk"; cX "@Old" (deleted, under cO).
// Lanes of pA: lA "To do" (order 1), lB "Doing" (order 0), lC "Done" (no
// order row), lD "Gone" (deleted); lZ "Other" belongs to pB.
// Tasks: open counts at level 0: pA 2 (3 at level 3), pA1 1, pB 1, Inbox 2,
// COMPLETED 2, TRASH 3; contexts: cH 1, cH1 1, cO 1.
#include "TestDatabase.h"

#include "core/XAClock.h"
#include "models/ProjectListModel.h"

#include "ModelContract.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>
#include <QtTest>
#include <memory>

namespace LibraryFixture {

// Lets QSignalSpy record the layout signals.
inline void registerModelTypes()
{
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

inline void pinClock()
{
    XAClock::setFixedNow(QDateTime(QDate(2024, 3, 13), QTime(9, 0), Qt::UTC));
}

inline bool insertRow(QSqlDatabase db, const QString &table, const QVariantMap &values)
{
    QStringList columns;
    QStringList marks;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        columns << it.key();
        marks << QStringLiteral("?");
    }
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << "fixture insert failed" << table << query.lastError().text();
        return false;
    }
    return true;
}

inline QVariant null()
{
    return QVariant(QVariant::String);
}

inline void project(QSqlDatabase db, const QString &uid, const QString &name, const QVariant &super,
                    const QVariantMap &extra = {})
{
    QVariantMap row{{"uid", uid}, {"name", name}, {"super_uid", super}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        row.insert(it.key(), it.value());
    QVERIFY(insertRow(db, "aiprojects", row));
}

inline void context(QSqlDatabase db, const QString &uid, const QString &subject, const QVariant &super,
                    const QVariantMap &extra = {})
{
    QVariantMap row{{"uid", uid}, {"subject", subject}, {"super_uid", super}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        row.insert(it.key(), it.value());
    QVERIFY(insertRow(db, "aicontexts", row));
}

inline void task(QSqlDatabase db, const QString &uid, const QString &project, const QVariantMap &extra = {})
{
    QVariantMap row{{"uid", uid}, {"aiprojects_uid", project}, {"name", "Task " + uid}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        row.insert(it.key(), it.value());
    QVERIFY(insertRow(db, "aiitems", row));
}

inline void link(QSqlDatabase db, const QString &uid, const QString &item, const QString &contextUID,
                 const QVariant &type = QVariant(QVariant::String), const QVariant &deleted = QVariant(QVariant::Int))
{
    QVERIFY(insertRow(db, "aiitemcontext",
                      {{"uid", uid}, {"itemuid", item}, {"contextuid", contextUID}, {"type", type},
                       {"deleted_flag", deleted}}));
}

// A fresh MASTER with the fixture rows; pins the clock.
inline QSqlDatabase build()
{
    pinClock();
    QSqlDatabase db = TestDatabase::openFreshMaster();
    if (!db.isOpen())
        return db;
    db.transaction();
    project(db, "pA", "Alpha", null(),
            {{"runstatus", 0}, {"flagged", 1}, {"status", 2}, {"category", 0}, {"viewsettings", "18"},
             {"task_priority", 2}, {"task_type", 1}, {"start_dt", "2024-03-16 08:00:00 +0000"}});
    project(db, "pA1", "Alpha design", "pA");
    project(db, "pA11", "Alpha mockups", "pA1", {{"runstatus", 1}, {"flagged", 1}});
    project(db, "pA2", "Alpha launch", "pA", {{"runstatus", 3}, {"end_dt", "2024-03-10 12:00:00 +0000"}});
    project(db, "pB", "Beta", "", {{"runstatus", 1}, {"flagged", 1}, {"status", 1}});
    project(db, "pB1", "Beta research", "pB", {{"runstatus", 0}, {"start_dt", "2024-03-26 23:00:00 +0000"}});
    project(db, "pC", "Gamma", null(), {{"runstatus", 2}, {"flagged", 1}, {"start_dt", "2024-03-27 00:00:00 +0000"}});
    project(db, "pD", "Delta's plan", null(),
            {{"runstatus", ""}, {"category", 1}, {"status", 2}, {"start_dt", "2024-03-03 09:00:00 +0000"},
             {"end_dt", "2024-03-08 17:00:00 +0000"}});
    project(db, "pD1", "Delta notes", "pD", {{"category", 2}, {"start_dt", "2024-03-13 00:00:00 +0000"}});
    project(db, "pD11", "Delta archive", "pD1");
    project(db, "pE", "Epsilon", null(), {{"deleted_flag", 1}});
    project(db, "pE1", "Epsilon child", "pE");
    project(db, "sZ", "Shared Zeta", null(), {{"informonprogress", "key-1"}, {"publish_flag", "0"}});
    insertRow(db, "aisyncmembers", {{"uid", "m1"}, {"accessuid", "pA"}, {"accesstype", "PROJECT;3"}});
    insertRow(db, "aisyncmembers", {{"uid", "m2"}, {"accessuid", "sZ"}, {"accesstype", "PROJECT;0"}});

    context(db, "cB", "@Bob", null(), {{"adr_acronym", "BB"}, {"location_name", "Zurich"}});
    context(db, "cH", "@Home", null(), {{"adr_acronym", "ZZ"}, {"location_name", "Aachen"}, {"viewsettings", "3"}});
    context(db, "cH1", "@Garden", "cH");
    context(db, "cH2", "@Kitchen", "cH");
    context(db, "cO", "@Office", "", {{"adr_acronym", "MM"}, {"location_name", "Berlin"}});
    context(db, "cO1", "@Desk", "cO");
    context(db, "cX", "@Old", "cO", {{"deleted_flag", 1}});

    auto lane = [&](const QString &uid, const QString &name, const QString &project, const QVariant &deleted) {
        QVERIFY(insertRow(db, "aikanbanstreams",
                          {{"uid", uid}, {"name", name}, {"super_uid", null()}, {"ASSOC_TYPE", "P"},
                           {"ASSOC_TARGET", project}, {"deleted_flag", deleted}, {"color", "4"}}));
    };
    lane("lA", "To do", "pA", 0);
    lane("lB", "Doing", "pA", 0);
    lane("lC", "Done", "pA", QVariant(QVariant::Int));
    lane("lD", "Gone", "pA", 1);
    lane("lZ", "Other", "pB", 0);
    insertRow(db, "aikanbanstreamsorting",
              {{"uid", "o1"}, {"ASSOC_TYPE", "L"}, {"ASSOC_TARGET", "pA"}, {"aikanbanstreams_uid", "lB"}, {"sorting", 0}});
    insertRow(db, "aikanbanstreamsorting",
              {{"uid", "o2"}, {"ASSOC_TYPE", "L"}, {"ASSOC_TARGET", "pA"}, {"aikanbanstreams_uid", "lA"}, {"sorting", 1}});

    task(db, "t1", "pA");
    task(db, "t2", "pA", {{"completed_dt", ""}});
    task(db, "t3", "pA", {{"completed_dt", "2024-03-12 10:00:00 +0000"}, {"task_type", 0}});
    task(db, "t4", "pA", {{"protectionlevel", 3}});
    task(db, "t5", "pA", {{"deleted_flag", 1}});
    task(db, "t6", "pA1");
    task(db, "t7", "GLOBAL INBOX", {{"review_dt", "2024-03-11 08:00:00 +0000"}, {"task_type", 0}});
    task(db, "t8", "GLOBAL INBOX", {{"protectionlevel", ""}, {"review_dt", ""}});
    task(db, "t9", "GLOBAL INBOX", {{"completed_dt", "2024-03-01 10:00:00 +0000"}, {"deleted_flag", 1}});
    task(db, "t10", "pB", {{"super_uid", "GLOBAL DELETED"}, {"deleted_flag", 2}});
    task(db, "t11", "GLOBAL DELETED");
    task(db, "t12", "pB", {{"end_dt", "2024-03-14 17:00:00 +0000"}});
    task(db, "t13", "pB", {{"completed_dt", "2024-03-13 08:00:00 +0000"}, {"task_type", 0},
                           {"review_dt", "2024-03-13 07:00:00 +0000"}});

    link(db, "k1", "t1", "cH");
    link(db, "k2", "t1", "cH", "R");
    link(db, "k3", "t2", "cH", null(), 1);
    link(db, "k4", "t6", "cO");
    link(db, "k5", "t3", "cO");
    link(db, "k6", "t12", "cH1");
    insertRow(db, "aiprojectcontext", {{"uid", "pk1"}, {"projectuid", "pA"}, {"contextuid", "cB"}});
    db.commit();
    return db;
}

// A library model on MASTER.
inline std::unique_ptr<ProjectListModel> makeModel(int modelType, int sortOrder = 1, int level = 0,
                                                   const QString &quick = QString(), bool inbox = false,
                                                   bool topLevel = false, const QString &selected = QString(),
                                                   const QString &search = QString())
{
    // Watched by Qt's model tester in fatal mode for its whole life.
    auto *model = new ProjectListModel(QSqlDatabase::database("MASTER"), selected, search, sortOrder, level, modelType,
                                       quick, inbox, topLevel);
    ModelContract::watch(model);
    return std::unique_ptr<ProjectListModel>(model);
}

// One line per node: title|type|uid|level|o(pen) or c(losed)|count.
inline QStringList rows(const ProjectListModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        out << QStringList{index.data(ProjectListModel::NameRole).toString(),
                           index.data(ProjectListModel::ItemTypeRole).toString(),
                           index.data(ProjectListModel::UIDRole).toString(),
                           QString::number(index.data(ProjectListModel::LevelRole).toInt()),
                           index.data(ProjectListModel::IsOpenedRole).toBool() ? "o" : "c",
                           index.data(ProjectListModel::CountRole).toString()}
                   .join("|");
    }
    return out;
}

// The uids of the nodes, in order.
inline QStringList uids(const ProjectListModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, ProjectListModel::ColumnUID).data().toString();
    return out;
}

inline QVariant value(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

// Runs one statement with bound values; true when it ran.
inline bool exec(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

// The first column of every row a statement gives, as text.
inline QStringList column(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    QStringList out;
    if (query.exec())
        while (query.next())
            out << query.value(0).toString();
    return out;
}

inline int changeLogRows(QSqlDatabase db, const QString &changetype, const QString &table, const QString &uid)
{
    return value(db, "select count(*) from aisynclog where changetype=? and tablename=? and uid=?",
                 {changetype, table, uid}).toInt();
}

// The dashboard's tiles as the settings keep them (a list uid or a
// statistics code each), as the dashboard settings pane writes them.
inline void setDashboardTiles(const QStringList &tiles)
{
    QSettings settings;
    settings.beginWriteArray("projectDashboardTiles", tiles.size());
    for (int i = 0; i < tiles.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("dashboardTile", tiles.at(i));
    }
    settings.endArray();
    settings.setValue("projectDashboardTileCount", tiles.size());
}

} // namespace LibraryFixture
