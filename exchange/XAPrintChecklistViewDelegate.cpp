/*
 * Sets the measures, colours and fonts of a framed, one-line row and leaves the drawing to
 * paintRow() of the base class, without reading the note.
 */
#include "exchange/XAPrintChecklistViewDelegate.h"

XAPrintChecklistViewDelegate::XAPrintChecklistViewDelegate(QObject *parent)
    : XAPrintItemDelegate(parent)
{
}

XAPrintItemDelegate::Layout XAPrintChecklistViewDelegate::layoutFor(const QStyleOptionViewItem &option) const
{
    const int T = option.rect.top();
    Layout k;
    k.u = u;
    k.frame = true;
    k.checkTop = T + 3 * u + 8 * u;
    k.checkColour = QColor("gray");
    k.nameHeight = 14 * u;
    k.pillTop = T + 22 * u;
    k.titleFont = runFont(FontKind::Label, 44);
    k.sectionFont = k.titleFont;
    k.pillFont = runFont(FontKind::Light, 36);
    return k;
}

void XAPrintChecklistViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    paintRow(painter, option, index, rowValues(index, false), layoutFor(option));
}

QSize XAPrintChecklistViewDelegate::painterSizeHint(QPainter *, const QStyleOptionViewItem &option,
                                                    const QModelIndex &) const
{
    // The frame starts 3 * u below the top and is 36 * u high, so 42 * u leaves another 3 * u
    // under it.
    return QSize(option.rect.width(), 42 * u);
}
