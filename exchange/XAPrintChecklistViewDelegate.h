#pragma once
// The checklist layout of printed rows: one framed line per task, 168
// device pixels high, with the checkbox, the priority meter, the title and
// the pills; no notes. Section rows print as centred labels.
#include "exchange/XAPrintItemDelegate.h"

class XAPrintChecklistViewDelegate : public XAPrintItemDelegate
{
    Q_OBJECT
public:
    explicit XAPrintChecklistViewDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize painterSizeHint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    Layout layoutFor(const QStyleOptionViewItem &option) const;

    int u = 4;
};
