// What the work area reads of the scope bar. The bars' wing sits above the
// work area and owns the scope bar's state (ScopeBarController); the work
// area holds it through this interface, made by
// AIActionMapWidget::makeScopeBar when the work area is built.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include "store/XAContextLinkReader.h"

class WorkAreaScopeBar
{
public:
    virtual ~WorkAreaScopeBar() = default;

    // The kind of the choice (0 projects, 1 contexts, -1 none yet) and the
    // names the bar shows, "All" (and "None") first; they live as long as
    // the scope bar.
    virtual const int &kind() const = 0;
    virtual const QStringList &projectNames() const = 0;
    virtual const QStringList &contextNames() const = 0;
};

// What the scope bar needs of a list's rows, gathered by the list's
// layout walk (reloadTaskmap) as it reads them: every row's uid and
// each project once, in row order (as the model's own walk gives them).
// With the context links kept for the database's content, each row's
// contexts are looked up as it is read (no list of the uids).
struct WorkAreaScopeRows {
    QVector<QString> uids;
    XAContextLinkReader::TaskContexts contexts;
    QStringList projects;
    QSet<QString> seenProjects;
    QString lastProject;
    bool walked = false;
    void add(const QString &uid, const QString &project)
    {
        if (!uid.isEmpty()) {
            if (contexts.isValid())
                contexts.addTask(uid);
            else
                uids.append(uid);
        }
        if (project.isEmpty() || project == lastProject)
            return;
        lastProject = project;
        if (seenProjects.contains(project))
            return;
        seenProjects.insert(project);
        projects << project;
    }
};
