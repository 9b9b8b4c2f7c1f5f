#pragma once
// A small frameless notification window near the bottom-right corner of the
// screen: icon, title, subtitle and body, painted by the widget itself. It
// fades in, stays for its display time (while hovered it stays and is fully
// opaque), then fades out; open popups stack upwards (ManagerPopup). A
// click reports popupClicked; "X" closes without it; the top band drags
// it, and later popups stack from where it was dragged.
#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

class TitleBar;

class XAOfficePopupWindow : public QWidget
{
    Q_OBJECT
public:
    enum PopupState { Hidden = 0, Shown = 1, LaidOut = 2, Disappearing = 3 };
    enum PopupLocation { BottomRight = 0, Center = 1 };
    enum PopupAnimation { NoAnimation = 0, Fade = 1, Roll = 2, Unfold = 3 };

    explicit XAOfficePopupWindow(QWidget *parent = nullptr);
    ~XAOfficePopupWindow() override;

    // Makes, shows and returns a popup that deletes itself when it closes.
    static XAOfficePopupWindow *showOfficePopup(const QIcon &icon, const QString &title, const QString &subtitle,
                                                const QString &body, int displayTime, bool closeButtonVisible);

    bool showPopup();
    bool showPopup(const QPoint &position);

    QSize sizeHint() const override { return QSize(360, 80); }

    QPoint getPosition() const;
    // The screen rectangle popups are placed on: the primary screen's full
    // geometry, or the rectangle set here (a valid one; tests).
    static QRect screenGeometry();
    static void setScreenGeometry(const QRect &geometry);
    void setPosition(const QPoint &position) { _position = position; }

    void setTitleIcon(const QIcon &icon);
    QIcon titleIcon() const { return _titleIcon; }
    void setTitleText(const QString &text);
    QString titleText() const { return _titleText; }
    void setSubtitleText(const QString &text) { _subtitleText = text; }
    QString subtitleText() const { return _subtitleText; }
    void setBodyText(const QString &text);
    QString bodyText() const { return _bodyText; }
    void setTitleCloseButtonVisible(bool visible);
    bool isTitleCloseButtonVisible() const { return _titleCloseButtonVisible; }
    void setDragDropEnabled(bool enabled) { _dragEnabled = enabled; }
    bool dragDropEnabled() const { return _dragEnabled; }
    void setTransparency(double value) { _transparency = int(value * 255); }
    double transparency() const { return _transparency / 255.0; }
    void setDisplayTime(int msecs) { _displayTime = msecs; }
    int displayTime() const { return _displayTime; }
    void setAnimationSpeed(int msecs) { _animationSpeed = msecs; }
    int animationSpeed() const { return _animationSpeed; }
    void setAnimation(int animation) { _animation = animation; }
    int animation() const { return _animation; }
    void setLocation(int location) { _location = location; }
    int location() const { return _location; }
    void setPopupState(int state) { _state = state; }
    int getPopupState() const { return _state; }
    void setCloseButtonPixmap(const QPixmap &pixmap) { _closeButtonPixmap = pixmap; }
    QPixmap closeButtonPixmap() const { return _closeButtonPixmap; }
    QWidget *centralWidget() const { return _centralWidget; }
    void setCentralWidget(QWidget *widget);
    bool isHovered() const { return _hovered; }

    // The close mark and the drag band, in widget pixels.
    QRect closeArea() const { return QRect(QPoint(width() - 14, 8), QPoint(width() - 1, 19)); }
    QRect dragBand() const { return QRect(QPoint(0, 0), QSize(420, 14)); }

    void updateState(bool unused = false);

public slots:
    void closePopup();

signals:
    void aboutToShow();
    void aboutToHide();
    void popupClicked(XAOfficePopupWindow *popup);

protected:
    bool event(QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void showDelayTimer();
    void collapsingTimer();
    void expandingTimer();

private:
    void calclayout();
    void onExpanding(bool fromStart);
    void onCollapsing();
    void animate(int stepsLeft);
    void pointerMoved(const QPoint &local, const QPoint &global);
    QRect fullRect() const;
    int fullSteps() const;

    int _transparency = 255;
    int _displayTime = 5000;
    int _animationSpeed = 256;
    int _animationInterval = 16;
    int _stepsLeft = 0;
    bool _hovered = false;
    bool _dragEnabled = false;
    bool _dragging = false;
    QPoint _lastDragPosition{-1, -1};
    QPoint _position{-1, -1};
    int _location = BottomRight;
    int _animation = NoAnimation;
    int _state = Hidden;
    QRect _targetRect;
    int _targetOpacity = 0;
    QRect _currentRect;
    int _currentOpacity = 0;
    QTimer _displayTimer;
    QTimer _collapsingTimer;
    QTimer _expandingTimer;
    QWidget *_centralWidget = nullptr;
    TitleBar *_titleBar = nullptr;
    QIcon _titleIcon;
    QString _titleText;
    QString _subtitleText;
    QString _bodyText;
    QPixmap _closeButtonPixmap;
    bool _titleCloseButtonVisible = false;
};
