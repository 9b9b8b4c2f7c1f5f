#pragma once
// The pure core of the project template import: from the rows of a
// template file (projects, swim lanes, tasks, each in file order) it decides
// which rows are imported, their order and every link between them, without
// touching a database. Every imported row gets a new uid of its own, so rows
// that share a uid in the file (or have none) stay apart; a parent chain that
// runs in a circle is cut at its first row in file order, which is imported
// at the top; a task that is its own parent is a top-level task. Rows that
// are left out are counted, never dropped silently. Linear in the rows.
#include <QHash>
#include <functional>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class XATemplateImportPlan
{
public:
    // One table of the file: its column names and its rows in file order.
    struct Table
    {
        QStringList columns;
        QVector<QVector<QVariant>> rows;
        int column(const QString &name) const { return columns.indexOf(name); }
    };

    // A row to insert: its index in its table, its new uid and, for lanes and
    // tasks, the index of the project it is imported under.
    struct Entry
    {
        int row = -1;
        QString newUid;
        int project = -1;
    };

    // What the plan decided.
    QVector<Entry> projects;          // parents before their sub-projects
    QVector<Entry> lanes;             // after their project's row
    QVector<Entry> tasks;
    // New parent uid of each imported project (empty: top level), by project row.
    QHash<int, QString> projectParent;
    // New super_uid, repeat_super_uid and kanban_uid of each imported task,
    // by task row (empty text: none).
    QHash<int, QString> taskParent;
    QHash<int, QString> taskRepeatTemplate;
    QHash<int, QString> taskLane;
    // New uid of each imported project, by project row (lanes' ASSOC_TARGET
    // and tasks' aiprojects_uid).
    QHash<int, QString> projectUid;
    int skipped = 0;          // rows of the file left out (trashed, unplaceable)
    int circlesCut = 0;       // parent chains cut where they ran in a circle

    int imported() const { return projects.size() + lanes.size() + tasks.size(); }

    // Makes the plan; newUid(prefix) gives a fresh row uid.
    static XATemplateImportPlan make(const Table &projects, const Table &lanes, const Table &tasks,
                                     const std::function<QString(const QString &)> &newUid);
};
