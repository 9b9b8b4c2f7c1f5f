#pragma once
// Fonts, colours and sizes of the user interface. One instance serves the
// controllers; each QML engine gets its own through the singleton provider.
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

class XATheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString baseFontFamily READ baseFontFamily CONSTANT)
    Q_PROPERTY(QString signatureColor READ signatureColor CONSTANT)
public:
    explicit XATheme(QObject *parent = nullptr);

    QString baseFontFamily() const;
    QString signatureColor() const;

    // The largest attachment accepted, in bytes (15 MiB).
    Q_INVOKABLE static qint64 maxAttachmentSizeAllowed(const QString &kind = QString());

    // Status-bar colour of the My Day window; nothing to set on this platform.
    static void loadNativeStatusBarColorForMyDayView();
};

// Provider of the QML singleton "com.plomvander.XATheme" 1.0: a new theme
// object, without parent, for every engine that asks.
QObject *xaThemeSingletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine);
