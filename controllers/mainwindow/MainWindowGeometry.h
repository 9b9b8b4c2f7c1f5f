// Where the main window opens and how big: the stored size, the first-run
// size, and the size written back when the window closes (its position is
// not stored).
#pragma once

#include <QRect>
#include <Qt>

class QWindow;

class MainWindowGeometry
{
public:
    // The start rectangle of the main window from the stored size (see
    // windowRectForScreen), on the primary screen.
    static QRect rectFromSettings();
    // The start rectangle: the stored size (both keys, else half the screen)
    // raised to 1100 x 650 times the scale factor, centred horizontally,
    // 60 x factor above the vertical centre but at least 30 x factor from the
    // top; Alt alone gives 1366 x 768 at that place. A window larger than the
    // available area is reduced and moved into it.
    static QRect windowRectForScreen(const QRect &screen, const QRect &available, double factor,
                                     bool hasStoredSize, int storedWidth, int storedHeight,
                                     Qt::KeyboardModifiers modifiers);
    // The window of a first run: 120/100 from the screen's corner, 1480 x 880
    // times the factor when that leaves 240/200 of the screen free, else the
    // screen less those margins.
    static QRect firstRunWindowRect(const QRect &screen, double factor);
    // Places the window: the first-run rectangle on the primary screen, or
    // the one from the stored size.
    static void apply(QWindow *window, bool firstRun);
    // Stores the window's size under MainWindow/width and MainWindow/height.
    static void store(const QWindow *window);
};
