#pragma once
// The Help and Share menus' commands: the manual and the support notes
// shipped with the program, the two prepared e-mails, the keyboard overlay,
// the tutorial, the update check, sharing the shown list and mailing the
// current task. Owned by the main window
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

    // The documents shipped with the program (in its resources) that the
    // Help menu opens: the manual is the README, the support notes are the
    // project's deliberate behaviours (docs/decisions.md).
    enum ShippedDocument { Manual, SupportNotes };
    // The document written as an HTML page into the cache folder, the file
    // opened by the user's browser; empty when it could not be written.
    static QString writeShippedDocument(ShippedDocument document, QString *error = nullptr);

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
    // Opens the document's page; a page that cannot be written is reported.
    void openShippedDocument(ShippedDocument document);

    MainWindowQMLIntegrated *_w;
    XAUpdateManager *_updateManager = nullptr;
};
