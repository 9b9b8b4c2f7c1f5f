/*
 * Construction only forwards the row's values and parent to XATreeItem.
 */
#include "core/ProjectItem.h"

ProjectItem::ProjectItem(const QList<QVariant> &data, ProjectItem *parent)
    : XATreeItem<ProjectItem>(data, parent)
{
}
