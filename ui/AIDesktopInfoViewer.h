#pragma once
// A short-lived notice: a frameless, always-on-top panel centred on the
// screen with white text on a translucent dark ground; showToFade shows it
// and hides it again after 1.4 s.
#include <QWidget>

class QLabel;
class QTimer;

class AIDesktopInfoViewer : public QWidget
{
    Q_OBJECT
public:
    AIDesktopInfoViewer(QWidget *parent, const QString &text);

    void setFont(const QFont &font);
    QString text() const;
    // How long a shown panel stays, in milliseconds.
    static int fadeDelay() { return 1400; }

public slots:
    // Replaces the text when one is given, shows the panel and closes it
    // after fadeDelay() (closing does not delete it unless asked to).
    void showToFade(const QString &text = QString());

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *_label = nullptr;
    QTimer *_fadeTimer = nullptr;
};
