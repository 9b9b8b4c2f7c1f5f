#pragma once
// The list the export tests share: project "Release 1.2" with nested
// tasks, three sub-projects shown in place as sections (Docs, Tests, Ship)
// and a completed task (the Recently Completed section at the top level);
// a plain note with markup characters and a title holding a fill marker
// (R2), a rich note with a link the sanitiser drops (R1a1), context links
// with and without a RACI letter, progress reports, an Inbox task.
#include "../models/TaskFixture.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "models/ActionModel.h"

namespace ExportFixture {

inline QSqlDatabase build()
{
    using namespace TaskFixture;
    pinClock();
    QSqlDatabase db = TestDatabase::openFreshMaster();
    if (!db.isOpen())
        return db;
    project(db, "P-REL", "Release 1.2");
    project(db, "P-DOC", "Docs", "P-REL", 1);
    project(db, "P-TST", "Tests", "P-REL", 2);
    project(db, "P-SHP", "Ship", "P-REL", 3);
    task(db, "R1", "P-REL", "Plan \"the\" release, v2",
         {{"flagged", 3}, {"start_dt", at(-1, 9, 0)}, {"end_dt", at(2, 17, 30)}, {"review_dt", at(1, 8, 15)},
          {"duration", "90"}, {"priority", 3}, {"task_type", 2}, {"location", "Room 4"}, {"progresspercent", 40}});
    task(db, "R1a", "P-REL", "Draft", {{"super_uid", "R1"}});
    task(db, "R1a1", "P-REL", "Outline",
         {{"super_uid", "R1a"}, {"delegatedto", 1},
          {"comment", "<html><body><p>First <b>para</b></p><p>Second &amp; <a href=\"javascript:alert(1)\">last</a>"
                      "</p></body></html>"}});
    task(db, "R2", "P-REL", "No dates ##ACTIONCOMMENT##", {{"comment", "a < b\nline <b>two</b>"}});
    task(db, "D1", "P-DOC", "Write notes", {{"duration", "30"}});
    task(db, "T1", "P-TST", "Smoke test", {{"flagged", 1}});
    task(db, "T1a", "P-TST", "Check logs", {{"super_uid", "T1"}});
    task(db, "S1", "P-SHP", "Upload");
    task(db, "RC1", "P-REL", "Already done", {{"completed_dt", at(-1, 8, 0)}});
    order(db, "P", "P-REL", "R1", 0);
    order(db, "P", "P-REL", "R2", 1);
    task(db, "I1", "GLOBAL INBOX", "Inbox task");
    context(db, "C-HOME", "Home");
    context(db, "C-BOB", "Bob <B>");
    link(db, "L1", "R2", "C-HOME", "");
    link(db, "L2", "R2", "C-BOB", "R");
    insertRow(db, "aiitemprogress", {{"uid", "PR1"}, {"itemuid", "R1"}, {"results", "Half <done>"},
                                     {"progresspercent", 50}, {"entrydts", at(-1, 15, 0)}});
    insertRow(db, "aiitemprogress", {{"uid", "PR2"}, {"itemuid", "R1"}, {"results", "Started"},
                                     {"progresspercent", 10}, {"entrydts", at(-3, 9, 0)}});
    return db;
}

// Shows the release list with its sub-projects in place.
inline void showRelease(AIActionDockWidget *dock)
{
    dock->reloadItemsBySelection("P-REL", false, 0, 0, -1, QString(), 0);
    dock->updateInPlaceSubfoldersByMenuSelection(true, false);
}

// The row of a task in the shown list.
inline QModelIndex rowOf(ActionModel *model, const QString &uid, const QModelIndex &parent = QModelIndex())
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex i = model->index(r, 0, parent);
        if (i.sibling(r, 2).data().toString() == uid)
            return i;
        const QModelIndex below = rowOf(model, uid, i);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

} // namespace ExportFixture
