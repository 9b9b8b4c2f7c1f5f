/*
 * Adds only a constructor, which forwards to the XATreeItem base.
 */
#include "core/TemplateItem.h"

TemplateItem::TemplateItem(const QList<QVariant> &data, TemplateItem *parent)
    : XATreeItem<TemplateItem>(data, parent)
{
}
