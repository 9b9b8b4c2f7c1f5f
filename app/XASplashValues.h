/*
 * Carries a fixed look and one changing text to QML bindings. The look is copied in at
 * construction and read through CONSTANT properties, while setDisplayMessage() replaces the text
 * and its signal makes bindings read it again.
 */
#pragma once
// What the start-up splash shows (context property SplashValues of its
// view): the scale, the colour, the product name, the three fonts and the
// current loading step.
#include <QFont>
#include <QObject>
#include <QString>

class XASplashValues : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double pixelScaleFactor READ pixelScaleFactor CONSTANT)
    Q_PROPERTY(QString baseColor READ baseColor CONSTANT)
    Q_PROPERTY(QString productLabel READ productLabel CONSTANT)
    Q_PROPERTY(QFont productLabelFont READ productLabelFont CONSTANT)
    Q_PROPERTY(QFont startupCompanyFont READ startupCompanyFont CONSTANT)
    Q_PROPERTY(QFont startupInfoFont READ startupInfoFont CONSTANT)
    Q_PROPERTY(QString displayMessage READ displayMessage NOTIFY displayMessageChanged)

public:
    // Must be filled in before construction, as later edits to the caller's Look don't reach the
    // copy.
    struct Look {
        double pixelScaleFactor = 1.0;
        QString baseColor;
        QString productLabel;
        QFont productLabelFont;
        QFont startupCompanyFont;
        QFont startupInfoFont;
    };
    XASplashValues(const Look &look, QObject *parent = nullptr);

    double pixelScaleFactor() const { return _look.pixelScaleFactor; }
    QString baseColor() const { return _look.baseColor; }
    QString productLabel() const { return _look.productLabel; }
    QFont productLabelFont() const { return _look.productLabelFont; }
    QFont startupCompanyFont() const { return _look.startupCompanyFont; }
    QFont startupInfoFont() const { return _look.startupInfoFont; }
    QString displayMessage() const { return _displayMessage; }
    // For C++ callers: the property has no WRITE, so QML can only read the message.
    void setDisplayMessage(const QString &message);

signals:
    void displayMessageChanged();

private:
    // Must not change after construction, since CONSTANT properties have no signal to refresh
    // bindings.
    Look _look;
    QString _displayMessage;
};
