#pragma once
// Small values and operations for QML that belong to no controller: colours
// with alpha, languages, the cloud account texts and remembered window sizes.
#include <QColor>
#include <QFontDatabase>
#include <QObject>

class QQuickItem;
class QPlatformWindow;

class XAGlobalsHandler : public QObject
{
    Q_OBJECT
public:
    explicit XAGlobalsHandler(QObject *parent = nullptr);

    Q_INVOKABLE QColor addAlphaToColor(QColor color, int alpha);
    Q_INVOKABLE QString systemLanguageString();
    Q_INVOKABLE QString activeLanguage();
    Q_INVOKABLE QString baseServer();
    Q_INVOKABLE QString baseEmail();
    Q_INVOKABLE QString taskByMailAddress();
    Q_INVOKABLE QString baseToken();

    int windowPrefsWidth();
    int windowPrefsHeight();

    // Default host of the private cloud service.
    static QString defaultCloudServer();

public slots:
    void setRootObject(QQuickItem *item);
    void setVibrancy(QPlatformWindow *window);
    void windowPrefsWidthChanged(int width);
    void windowPrefsHeightChanged(int height);

private:
    QFontDatabase _fontDatabase;
    QQuickItem *_rootObject = nullptr;
};
