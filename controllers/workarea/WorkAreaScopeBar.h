// What the work area reads of the scope bar. The bars' wing sits above the
// work area and owns the scope bar's state (ScopeBarController); the work
// area holds it through this interface, made by
// AIActionMapWidget::makeScopeBar when the work area is built.
#pragma once

#include <QStringList>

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
