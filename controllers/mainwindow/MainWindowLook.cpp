/*
 * Turns the stored style number and colour name into the values the window's QML binds to.
 * applyStoredLook() reads both settings, keeps the work area's colour itself and hands the number
 * to setStyle(), which derives the window colour and the dark flag together. Listeners are told
 * through the one signal, and only when a value differs.
 */
#include "controllers/mainwindow/MainWindowLook.h"

#include <QSettings>

#include "platform/XAOSXSupport.h"

MainWindowLook::MainWindowLook(QObject *parent)
    : QObject(parent)
{
}

bool MainWindowLook::topBarExtendsWindowTitle() const
{
    return XAOSXSupport::isMacOSX10Plus() && !XAOSXSupport::isMacOSX13Plus();
}

QColor MainWindowLook::windowColorForStyle(int style)
{
    if (style == 1 || style == 4)
        return QColor(QStringLiteral("white"));
    if (style == 2 || style == 5)
        return QColor(QStringLiteral("#303d4b"));
    return QColor(QStringLiteral("#efefef"));
}

QColor MainWindowLook::workAreaColorFromSetting(const QString &name)
{
    QColor colour(name.trimmed());
    if (!colour.isValid())
        colour = QColor(QStringLiteral("#ffffff"));
    // A valid name can still carry transparency: "#80ff0000" has alpha 128 and comes out as plain
    // opaque red.
    colour.setAlpha(255);
    return colour;
}

QColor MainWindowLook::storedWorkAreaColor()
{
    return workAreaColorFromSetting(
        QSettings().value(QStringLiteral("displayUIBackgroundColorCode5Selection"), "#ffffff").toString());
}

void MainWindowLook::applyStoredLook()
{
    QSettings settings;
    const QColor workArea = storedWorkAreaColor();
    const bool changed = workArea != _workAreaColor;
    // Stored before setStyle() runs, so a signal sent from there already finds the new work area
    // colour.
    _workAreaColor = workArea;
    setStyle(settings.value(QStringLiteral("displayLibraryUIWindowsStyleV5Selection"), 2).toInt());
    if (changed)
        emit lookChanged();
}

void MainWindowLook::setStyle(int style)
{
    const QColor colour = windowColorForStyle(style);
    const int uiStyle = (style == 2 || style == 5) ? 1 : 0;
    // The initial "#f4f5f7" is none of the three style colours, so the first call always signals.
    if (colour == _windowColor && uiStyle == _uiStyle)
        return;
    _windowColor = colour;
    _uiStyle = uiStyle;
    emit lookChanged();
}

QPalette MainWindowLook::withDisabledText(const QPalette &base) const
{
    QPalette p = base;
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, disabledTextColor());
    return p;
}
