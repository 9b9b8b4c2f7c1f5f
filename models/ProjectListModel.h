#pragma once
// The library of folders, projects and contexts.
//
// For now: the three uid lists that the project template export and import
// walk, as static functions on a given connection (MASTER when the
// connection passed is not valid). Every uid is a bound value.
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class ProjectListModel : public QObject
{
    Q_OBJECT
public:
    explicit ProjectListModel(QObject *parent = nullptr);

    // The live sub-projects of uid at every depth, each followed by its own
    // (depth first); for an empty uid the live top-level projects and theirs.
    // uid itself is not listed; a deleted project hides its whole branch.
    // A project is listed once, also when the parent links run in a circle.
    static QStringList getSubprojectUIDListForProjectUID(const QString &uid, QSqlDatabase db = QSqlDatabase());
    // Every aiitems row whose aiprojects_uid is uid (completed and deleted
    // included), each followed by the rows filed under its own uid; empty
    // uids and uids already listed are skipped.
    static QStringList getTasksUIDListForProjectUID(const QString &uid, QSqlDatabase db = QSqlDatabase());
    // "INTERNAL SWIMLANE BACKLOG", then the live lanes of project uid in
    // their manual order (lanes without an order row last).
    static QStringList getSwimLaneUIDListForProjectUID(const QString &uid, QSqlDatabase db = QSqlDatabase());

    // The uid of the backlog placeholder at the head of a lane list.
    static QString backlogSwimLaneUID();
};
