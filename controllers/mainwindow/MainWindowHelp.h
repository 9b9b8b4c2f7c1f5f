#pragma once
// The Help and Share menus' commands: the maker's pages, the two prepared
// e-mails, the keyboard overlay, the tutorial, the update check, sharing
// the shown list and mailing the current task. Owned by the main window
// controller; the menus' actions are connected to its slots.
#include <QObject>
#include <QString>

class MainWindowQMLIntegrated;
class XAUpdateManager;

class MainWindowHelp : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowHelp(MainWindowQMLIntegrated *window);

    // The update checker (made on first use).
    XAUpdateManager *updateManager();
    // The two prepared e-mails of the Help menu (subject, recipient, body).
    struct PreparedMail {
        QString recipient;
        QString subject;
        QString body;
    };
    static PreparedMail contactMail();
    static PreparedMail recommendationMail();

public slots:
    void checkForUpdate();
    void showOnlineManual();
    void showOnlineSupportSystem();
    void createTutorial();
    void showTutorial();
    void showKeyboardShortcuts();
    void openEmailToContactUs();
    void openEmailToRecommendUs();
    void openAppStoreToRateQuenmark();
    void openCloud();
    void openInfoQuenmarkForWeb();
    void openInfoQuenmarkForMac();
    void openInfoQuenmarkForWindows();
    void openInfoQuenmarkForIOS();
    void sendCurrentItemByEmail();
    // The share picker opens once the menu has closed.
    void shareCurrentListOnCloud();

private:
    MainWindowQMLIntegrated *_w;
    XAUpdateManager *_updateManager = nullptr;
};
