#pragma once
// The pairing window of the Wi-Fi sync: a small frameless window on top of
// the others that shows the confirmation code of a new partner and asks the
// user whether the partner may sync ("Allow" / "Deny"). Closing it denies.
#include <QQuickView>

class AIAlertViewer : public QQuickView
{
    Q_OBJECT
public:
    explicit AIAlertViewer(QWindow *parent = nullptr);

    // Sets the texts and shows the window above the others.
    void showAlertWithMessage(const QString &title, const QString &message);
    // The same with the code shown large and the two answers.
    void showPairing(const QString &title, const QString &message, const QString &code);

public slots:
    void allow();
    void deny();
    void startMoveTrigger(int x, int y);
    void moveTrigger(int x, int y);

signals:
    void allowed();
    void denied();

private:
    int _pressX = 0;
    int _pressY = 0;
};
