#pragma once
// A short-lived notice: a frameless, always-on-top label of 680 x 100 on
// the default screen (a little left of the centre) with white text on a
// translucent dark ground; showToFade shows it and fadeOut hides and closes
// it 1.4 s later. A viewer is made for one message and frees itself when it
// closes.
#include <QWidget>

class QLabel;

class AIDesktopInfoViewer : public QWidget
{
    Q_OBJECT
public:
    AIDesktopInfoViewer(QWidget *parent, const QString &text);

    void setFont(const QFont &font);
    QString text() const;
    // How long a shown panel stays, in milliseconds.
    static int fadeDelay() { return 1400; }
    // Where the label stands on a screen of that size.
    static QRect geometryForScreen(const QSize &screen);

public slots:
    // Replaces the text when one is given, shows the panel and calls
    // fadeOut() after fadeDelay().
    void showToFade(const QString &text = QString());
    // Hides and closes the panel at once.
    void fadeOut();

private:
    int _width = 680;
    int _height = 100;
    QLabel *_label = nullptr;
};
