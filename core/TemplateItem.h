#pragma once
// One included project template of the template list (TemplateModel).
#include "core/XATreeItem.h"

class TemplateItem : public XATreeItem<TemplateItem>
{
public:
    TemplateItem(const QList<QVariant> &data, TemplateItem *parent = nullptr);
};
