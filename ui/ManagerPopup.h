#pragma once
// The popups on screen, shared by every popup notification so that new ones
// stack above the open ones. One instance for the run (instance()).
#include <QList>
#include <QPoint>

class XAOfficePopupWindow;

class ManagerPopup
{
public:
    virtual ~ManagerPopup() = default;
    static ManagerPopup *instance();

    void appendPopup(XAOfficePopupWindow *popup);
    // Removes every entry of the popup.
    void removePopup(XAOfficePopupWindow *popup);
    // Where the popup's bottom-right corner goes: above every open popup in
    // its way, 10 pixels above the one below (or above its own position).
    QPoint findBestPosition(XAOfficePopupWindow *popup);

    QList<XAOfficePopupWindow *> popups() const { return _popups; }
    // Set by a drag: popups shown later stack from there. (-1, -1): not set.
    QPoint anchor() const { return _anchor; }
    void setAnchor(const QPoint &anchor) { _anchor = anchor; }

private:
    QList<XAOfficePopupWindow *> _popups;
    QPoint _anchor{-1, -1};
};
