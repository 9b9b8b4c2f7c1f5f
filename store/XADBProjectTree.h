#pragma once
// The uid lists of a project branch in a database: what the template files
// copy out and read back (DBHandlerTemplates.cpp), and what the library
// model answers (ProjectListModel's uid-list functions call these).
// Each reads db, or MASTER when db is not valid.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class XADBProjectTree
{
public:
    // The uid of the Backlog lane that every project has without a row:
    // "INTERNAL SWIMLANE BACKLOG".
    static QString backlogSwimLaneUID();
    // The live sub-projects of uid at every depth, each followed by its own
    // (depth first); for an empty uid the live top-level projects and theirs.
    // uid itself is not listed; a deleted project hides its whole branch.
    // A project is listed once, also when the parent links run in a circle.
    static QStringList subprojectUIDs(const QString &uid, QSqlDatabase db);
    // Every aiitems row whose aiprojects_uid is uid (completed and deleted
    // included), each followed by the rows filed under its own uid; empty
    // uids and uids already listed are skipped.
    static QStringList taskUIDs(const QString &uid, QSqlDatabase db);
    // The Backlog lane, then the live lanes of project uid in their manual
    // order (lanes without an order row last).
    static QStringList swimLaneUIDs(const QString &uid, QSqlDatabase db);
};
