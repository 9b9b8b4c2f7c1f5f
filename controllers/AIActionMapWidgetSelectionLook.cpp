// The selection look of a node made after the display pass ran (a row that
// scrolled into view, or one asked for by uid): it shows its row's state at
// once.
#include "controllers/AIActionMapWidget.h"

#include <QItemSelectionModel>
#include <QQuickItem>

void AIActionMapWidget::applySelectionLook(QQuickItem *node)
{
    if (!node || !_selectionModel || !node->property("itemType").toString().isEmpty())
        return;
    if (_mapStyle == XA_MapStyle_KANBAN || _mapStyle == XA_MapStyle_Dashboard || _mapStyle == XA_MapStyle_Eisenhower)
        return;
    const QModelIndex index = indexForNode(node);
    if (index.isValid() && _selectionModel->isRowSelected(index.row(), index.parent()))
        callQml(node, "select", {selectionCount() > 1});
}
