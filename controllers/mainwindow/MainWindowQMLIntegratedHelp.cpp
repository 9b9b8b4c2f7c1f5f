// Help, web and mail commands: the maker's pages, the two prepared e-mails,
// the keyboard overlay, the tutorial and the update check; also sharing the
// shown list and mailing the current task.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAWebAddresses.h"
#include "exchange/XATutorialManager.h"
#include "exchange/XASendMessage.h"
#include "platform/XAUpdateManager.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

namespace {
// Turns a page constant into its address and hands it to the desktop's handler for that kind of
// URL. The bool result of openUrl() is dropped, so a failed start of the browser shows no message.
void openPage(XAWebAddresses::Page page)
{
    QDesktopServices::openUrl(QUrl(XAWebAddresses::page(page)));
}
} // namespace

// Created on first use and then kept, so repeated checks share one manager. The window is its
// QObject parent and deletes it; callers must not.
XAUpdateManager *MainWindowQMLIntegrated::updateManager()
{
    if (!_updateManager)
        _updateManager = new XAUpdateManager(this);
    return _updateManager;
}

// The braces fill PreparedMail by position: recipient, subject, body. A change to the order of its
// fields would silently swap the texts, as all of them are strings.
MainWindowQMLIntegrated::PreparedMail MainWindowQMLIntegrated::contactMail()
{
    return {XAWebAddresses::supportMailAddress(), tr("Quenmark for Linux: Support Request"),
            tr("Hi Quenmark Support Team,\n\nI have some questions/comments about Quenmark:\n\n")};
}

// The recipient stays empty because the user picks whom to write to. The translated text ends with
// "Get it from " and the web address is appended after it, so a translation has to keep the
// address position at the end.
MainWindowQMLIntegrated::PreparedMail MainWindowQMLIntegrated::recommendationMail()
{
    return {QString(), tr("Try Plomvander to manage your tasks!"),
            tr("\nI'm managing my tasks with Plomvander now. Try it - Plomvander is easy to use and really helps you to "
               "manage your stuff! \n\nAnd it's available for iPhone, iPad, Windows and Mac!\n\n\nGet it from ")
                + XAWebAddresses::page(XAWebAddresses::ProductWebSite)};
}

void MainWindowQMLIntegrated::checkForUpdate()
{
    xaDebug() << "void MainWindowQMLIntegrated::checkForUpdate()";
    // The true marks this call apart from the silent autocheckForUpdates() made when the
    // connections are set up.
    updateManager()->checkForUpdate(true);
}

void MainWindowQMLIntegrated::showOnlineManual()
{
    xaDebug() << "void MainWindowQMLIntegrated::showOnlineManual()";
    openPage(XAWebAddresses::SupportPage);
}

void MainWindowQMLIntegrated::showOnlineSupportSystem()
{
    xaDebug() << "void MainWindowQMLIntegrated::showOnlineSupportSystem()";
    openPage(XAWebAddresses::SupportPage);
}

void MainWindowQMLIntegrated::createTutorial()
{
    xaDebug() << "void MainWindowQMLIntegrated::createTutorial()";
    // The same index 0 is used by showTutorial(), so entries created here belong to the tutorial
    // opened there.
    tutorialManager()->createDatabaseEntries(0);
}

void MainWindowQMLIntegrated::showTutorial()
{
    xaDebug() << "void MainWindowQMLIntegrated::showTutorial()";
    tutorialManager()->openTutorial(0);
}

void MainWindowQMLIntegrated::showKeyboardShortcuts()
{
    xaDebug() << "void MainWindowQMLIntegrated::showKeyboardShortcuts()";
    // The map can be null, and the command then does nothing.
    if (AIActionMapWidget *map = actionMapWidget())
        map->showHelpOverlay();
}

void MainWindowQMLIntegrated::openEmailToContactUs()
{
    xaDebug() << "void MainWindowQMLIntegrated::openEmailToContactUs()";
    const PreparedMail mail = contactMail();
    // The message lives on the stack and is gone when the method returns, so sendMessage() has to
    // take what it needs before it returns.
    XASendMessage message(nullptr);
    message.addSubject(mail.subject);
    message.addRecipient(mail.recipient);
    message.addTextBody(mail.body);
    message.sendMessage();
}

void MainWindowQMLIntegrated::openEmailToRecommendUs()
{
    xaDebug() << "void MainWindowQMLIntegrated::openEmailToRecommendUs()";
    const PreparedMail mail = recommendationMail();
    // No addRecipient() here, as recommendationMail() leaves the recipient empty; otherwise the
    // steps match openEmailToContactUs().
    XASendMessage message(nullptr);
    message.addSubject(mail.subject);
    message.addTextBody(mail.body);
    message.sendMessage();
}

void MainWindowQMLIntegrated::openAppStoreToRateQuenmark()
{
    xaDebug() << "void MainWindowQMLIntegrated::openAppStoreToRateQuenmark()";
    openPage(XAWebAddresses::RatingPage);
}

void MainWindowQMLIntegrated::openCloud()
{
    xaDebug() << "void MainWindowQMLIntegrated::openCloud()";
    openPage(XAWebAddresses::CloudPage);
}

void MainWindowQMLIntegrated::openInfoQuenmarkForWeb()
{
    xaDebug() << "void MainWindowQMLIntegrated::openInfoQuenmarkForWeb()";
    openPage(XAWebAddresses::CloudPage);
}

void MainWindowQMLIntegrated::openInfoQuenmarkForMac()
{
    xaDebug() << "void MainWindowQMLIntegrated::openInfoQuenmarkForMac()";
    openPage(XAWebAddresses::ProductPageMac);
}

void MainWindowQMLIntegrated::openInfoQuenmarkForWindows()
{
    xaDebug() << "void MainWindowQMLIntegrated::openInfoQuenmarkForWindows()";
    openPage(XAWebAddresses::ProductPageWindows);
}

void MainWindowQMLIntegrated::openInfoQuenmarkForIOS()
{
    xaDebug() << "void MainWindowQMLIntegrated::openInfoQuenmarkForIOS()";
    openPage(XAWebAddresses::ProductPageIOS);
}

// Mails the dock's current task. Without a dock, or with an index that has no row, column or
// model, nothing is sent and nothing is shown; an empty list gives such an index.
void MainWindowQMLIntegrated::sendCurrentItemByEmail()
{
    xaDebug() << "void MainWindowQMLIntegrated::sendCurrentItemByEmail()";
    if (!_actionDockWidget)
        return;
    const QModelIndex index = _actionDockWidget->currentIndex();
    if (index.row() >= 0 && index.column() >= 0 && index.model())
        XAHelper::sendItemByEmail(index);
}

void MainWindowQMLIntegrated::shareCurrentListOnCloud()
{
    xaDebug() << "void MainWindowQMLIntegrated::shareCurrentListOnCloud()";
    // Waits 100 ms and returns to the event loop first, so the menu or button that started the
    // command can finish before the picker opens. With this as context object the call is dropped
    // if the window is destroyed meanwhile.
    QTimer::singleShot(100, this, &MainWindowQMLIntegrated::_shareCurrentListOnCloud);
}

void MainWindowQMLIntegrated::_shareCurrentListOnCloud()
{
    // The map is looked up only now, after the delay, and not captured before it, so one that has
    // gone in between is seen as null.
    if (AIActionMapWidget *map = actionMapWidget())
        map->showShareOnCloudPicker();
}
