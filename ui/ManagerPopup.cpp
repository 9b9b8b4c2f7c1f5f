#include "ui/ManagerPopup.h"

#include "ui/XAOfficePopupWindow.h"

#include <QRect>

ManagerPopup *ManagerPopup::instance()
{
    static ManagerPopup manager;
    return &manager;
}

void ManagerPopup::appendPopup(XAOfficePopupWindow *popup)
{
    _popups.append(popup);
}

void ManagerPopup::removePopup(XAOfficePopupWindow *popup)
{
    _popups.removeAll(popup);
}

namespace {
// The rectangle of a popup whose bottom-right corner is at position.
QRect fullRect(const QPoint &position, const QSize &size)
{
    return QRect(QPoint(position.x() - size.width(), position.y() - size.height()), size);
}
} // namespace

QPoint ManagerPopup::findBestPosition(XAOfficePopupWindow *popup)
{
    if (_anchor != QPoint(-1, -1))
        popup->setPosition(_anchor);
    const QPoint position = popup->getPosition();
    QRect r = fullRect(position, popup->sizeHint());
    int y = position.y();
    bool moved = true;
    while (moved) {
        moved = false;
        for (XAOfficePopupWindow *other : qAsConst(_popups)) {
            if (!other || other == popup)
                continue;
            const QRect q = fullRect(other->getPosition(), other->sizeHint());
            if (q.intersects(r)) {
                r.moveBottom(q.top() - 1);
                y = q.top();
                moved = true;
            }
        }
    }
    return QPoint(position.x(), y - 10);
}
