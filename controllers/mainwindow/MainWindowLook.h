// The main window's look, as properties the window's QML binds to
// (context property "QtMainWindowLook"): the window's colour, the dark or
// light style of its bars and library, the work area's colour shown until
// the work area is loaded, and the disabled text colour of its controls.
// The main window controller sets them from the stored display settings.
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>

class MainWindowLook : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor windowColor READ windowColor NOTIFY lookChanged)
    // 1 while the library has its dark look.
    Q_PROPERTY(int uiStyle READ uiStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor workAreaColor READ workAreaColor NOTIFY lookChanged)
    Q_PROPERTY(QColor disabledTextColor READ disabledTextColor CONSTANT)
    // The work area's top bar reaches into the title bar (macOS 10.10 to 10.12).
    Q_PROPERTY(bool topBarExtendsWindowTitle READ topBarExtendsWindowTitle CONSTANT)

public:
    explicit MainWindowLook(QObject *parent = nullptr);

    QColor windowColor() const { return _windowColor; }
    int uiStyle() const { return _uiStyle; }
    QColor workAreaColor() const { return _workAreaColor; }
    QColor disabledTextColor() const { return QColor(QStringLiteral("#545a66")); }
    bool topBarExtendsWindowTitle() const;

    // The window colour of a style value (displayLibraryUIWindowsStyleV5Selection):
    // white for 1 and 4, "#303d4b" for 2 and 5, "#efefef" for any other.
    static QColor windowColorForStyle(int style);
    // The work area's colour stored under displayUIBackgroundColorCode5Selection:
    // a name Qt cannot read (an older file, a hand edit) gives the default
    // white, and the colour is always opaque (the work area is painted over
    // nothing, and its texts are made readable on it).
    static QColor workAreaColorFromSetting(const QString &name);
    // The same, read from the settings store.
    static QColor storedWorkAreaColor();
    // Window colour, dark style and work-area colour from the stored settings.
    void applyStoredLook();
    // The window colour and dark style of a style value.
    void setStyle(int style);
    // The base palette with the disabled texts of buttons, windows and
    // fields in disabledTextColor: unavailable controls keep a text that
    // reads on the light panels (the style's own pale grey is too faint).
    Q_INVOKABLE QPalette withDisabledText(const QPalette &base) const;

signals:
    void lookChanged();

private:
    QColor _windowColor = QColor(QStringLiteral("#f4f5f7"));
    int _uiStyle = 0;
    QColor _workAreaColor = QColor(QStringLiteral("#ffffff"));
};
