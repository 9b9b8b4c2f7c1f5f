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
    const QSize size = popup->sizeHint();
    const QRect area = XAOfficePopupWindow::screenGeometry();
    // Popups stack upwards from the position; a popup that would rise above
    // the screen's top starts a new column to the left of the last one, so
    // that every popup of a burst of reminders stays readable.
    QPoint base = position;
    for (;;) {
        QRect r = fullRect(base, size);
        int y = base.y();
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
        const QPoint found(base.x(), y - 10);
        if (found.y() - size.height() >= area.top())
            return found;
        base.rx() -= size.width() + 10;
        // No column left on the screen: the first place, over the others.
        if (base.x() - size.width() < area.left())
            return QPoint(position.x(), position.y() - 10);
    }
}
