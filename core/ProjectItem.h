#pragma once
// One row of the library of folders, projects and contexts (ProjectListModel).
#include "core/XATreeItem.h"

class ProjectItem : public XATreeItem<ProjectItem>
{
public:
    ProjectItem(const QList<QVariant> &data, ProjectItem *parent = nullptr);
};
