/*
 * Works out the main window's rectangle at start and carries its size from one run to the next.
 * apply() takes one of two routes: a first run is sized from the screen alone, a later one from
 * the settings, through rectFromSettings() and windowRectForScreen(). The two calculations work on
 * plain rectangles and numbers and read neither settings nor screens themselves. store() writes
 * the two keys that rectFromSettings() looks for, so the names in both must stay the same.
 */
#include "controllers/mainwindow/MainWindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSize>
#include <QWindow>

#include "core/AppGlobals.h"

QRect MainWindowGeometry::windowRectForScreen(const QRect &screen, const QRect &available, double factor,
                                              bool hasStoredSize, int storedWidth, int storedHeight,
                                              Qt::KeyboardModifiers modifiers)
{
    const float f = float(factor);
    const float sw = float(screen.width());
    const float sh = float(screen.height());
    float w = hasStoredSize ? float(storedWidth) : sw / 2.0f;
    float h = hasStoredSize ? float(storedHeight) : sh / 2.0f;
    // The minimum also applies to the half-screen default: 1920 x 1080 at factor 1 gives 960 x
    // 540, raised to 1100 x 650, which lands at x 410 and y 155.
    w = qMax(w, float(int(1100 * f)));
    h = qMax(h, float(int(650 * f)));
    float x = sw / 2.0f - w / 2.0f;
    float y = sh / 2.0f - h / 2.0f - float(int(60 * f));
    if (float(int(30 * f)) > y)
        y = float(int(30 * f));
    QRect rect(screen.left() + int(x), screen.top() + int(y), int(w), int(h));
    // The position is already fixed from the other size, so Alt changes only width and height. The
    // comparison is exact: Alt with Shift held does not count.
    if ((modifiers & Qt::KeyboardModifierMask) == Qt::AltModifier)
        rect.setSize(QSize(1366, 768));

    // A window larger than the usable area is reduced, and one that sticks
    // out is moved back into it.
    const QRect area = available.isValid() ? available : screen;
    if (area.isValid()) {
        // Sizes shrink before any move, since only a rectangle no larger than the area can pass
        // the tests on opposite edges together.
        rect.setWidth(qMin(rect.width(), area.width()));
        rect.setHeight(qMin(rect.height(), area.height()));
        if (rect.right() > area.right())
            rect.moveRight(area.right());
        if (rect.bottom() > area.bottom())
            rect.moveBottom(area.bottom());
        if (rect.left() < area.left())
            rect.moveLeft(area.left());
        if (rect.top() < area.top())
            rect.moveTop(area.top());
    }
    return rect;
}

QRect MainWindowGeometry::firstRunWindowRect(const QRect &screen, double factor)
{
    const int preferredWidth = int(1480 * factor);
    const int preferredHeight = int(880 * factor);
    // The margins are not scaled by the factor. At factor 1, a 1920 x 1080 screen gives 1480 x 880
    // and a 1366 x 768 one gives 1126 x 568.
    const int width = screen.width() - 240 > preferredWidth ? preferredWidth : screen.width() - 240;
    const int height = screen.height() - 200 > preferredHeight ? preferredHeight : screen.height() - 200;
    return QRect(screen.left() + 120, screen.top() + 100, width, height);
}

QRect MainWindowGeometry::rectFromSettings()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const QRect available = screen ? screen->availableGeometry() : geometry;
    QSettings settings;
    // One key alone counts as nothing stored; the zeros passed then are ignored by
    // windowRectForScreen().
    const bool stored = settings.contains(QStringLiteral("MainWindow/width"))
                        && settings.contains(QStringLiteral("MainWindow/height"));
    const int w = stored ? settings.value(QStringLiteral("MainWindow/width")).toInt() : 0;
    const int h = stored ? settings.value(QStringLiteral("MainWindow/height")).toInt() : 0;
    return windowRectForScreen(geometry, available, pixelScaleFactor(), stored, w, h,
                               QGuiApplication::queryKeyboardModifiers());
}

void MainWindowGeometry::apply(QWindow *window, bool firstRun)
{
    if (!window)
        return;
    if (firstRun) {
        QScreen *screen = QGuiApplication::primaryScreen();
        window->setGeometry(firstRunWindowRect(screen ? screen->geometry() : QRect(0, 0, 1920, 1080),
                                               pixelScaleFactor()));
        return;
    }
    window->setGeometry(rectFromSettings());
}

void MainWindowGeometry::store(const QWindow *window)
{
    if (!window)
        return;
    QSettings settings;
    settings.setValue(QStringLiteral("MainWindow/width"), window->width());
    settings.setValue(QStringLiteral("MainWindow/height"), window->height());
}
