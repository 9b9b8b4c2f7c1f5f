// Help, web and mail commands: the maker's pages, the two prepared e-mails,
// the keyboard overlay, the tutorial and the update check; also sharing the
// shown list and mailing the current task.
#include "controllers/mainwindow/MainWindowHelp.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "core/XAWebAddresses.h"
#include "exchange/XATutorialManager.h"
#include "exchange/XASendMessage.h"
#include "platform/XAUpdateManager.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

namespace {
void openPage(XAWebAddresses::Page page)
{
    QDesktopServices::openUrl(QUrl(XAWebAddresses::page(page)));
}
} // namespace

// The window is also the QObject parent, so it deletes this object, and _w is a plain pointer back
// to it that must not be deleted here.
MainWindowHelp::MainWindowHelp(MainWindowQMLIntegrated *window)
    : QObject(window), _w(window)
{
}

// The checker is a child of this object and goes with it; later calls return the same instance.
XAUpdateManager *MainWindowHelp::updateManager()
{
    if (!_updateManager)
        _updateManager = new XAUpdateManager(this);
    return _updateManager;
}

// The braces fill PreparedMail in its declared order: recipient, subject, body. All three are
// QString, so reordering the fields would still compile and put the texts in the wrong places. The
// texts are translated in the main window class's context, and moving them to another one would
// lose their existing translations.
MainWindowHelp::PreparedMail MainWindowHelp::contactMail()
{
    return {XAWebAddresses::supportMailAddress(), MainWindowQMLIntegrated::tr("Quenmark for Linux: Support Request"),
            MainWindowQMLIntegrated::tr("Hi Quenmark Support Team,\n\nI have some questions/comments about Quenmark:\n\n")};
}

// The recipient stays empty because the user chooses whom to write to. The web address is appended
// outside tr(), so translations do not contain it and a changed address leaves them valid.
MainWindowHelp::PreparedMail MainWindowHelp::recommendationMail()
{
    return {QString(), MainWindowQMLIntegrated::tr("Try Plomvander to manage your tasks!"),
            MainWindowQMLIntegrated::tr("\nI'm managing my tasks with Plomvander now. Try it - Plomvander is easy to use and really helps you to "
               "manage your stuff! \n\nAnd it's available for iPhone, iPad, Windows and Mac!\n\n\nGet it from ")
                + XAWebAddresses::page(XAWebAddresses::ProductWebSite)};
}

void MainWindowHelp::checkForUpdate()
{
    xaDebug() << "void MainWindowHelp::checkForUpdate()";
    updateManager()->checkForUpdate(true);
}

// Nothing is fetched, despite the name: the page is made from the README in the program's
// resources and opened as a local file.
void MainWindowHelp::showOnlineManual()
{
    xaDebug() << "void MainWindowHelp::showOnlineManual()";
    openShippedDocument(Manual);
}

void MainWindowHelp::showOnlineSupportSystem()
{
    xaDebug() << "void MainWindowHelp::showOnlineSupportSystem()";
    openShippedDocument(SupportNotes);
}

// Reads the Markdown from the resources, turns it into HTML through a QTextDocument and saves that
// under a fixed name, so each call replaces the page of the last one. The manual, for example,
// goes from :/docs/README.md to help/manual.html in the cache folder. The error text is set only
// on failure, and only when the caller passed a pointer.
QString MainWindowHelp::writeShippedDocument(ShippedDocument document, QString *error)
{
    // Anything but Manual is treated as the support notes. A third document would need its own
    // source, title and file name in the three choices below.
    const bool manual = document == Manual;
    QFile source(manual ? QStringLiteral(":/docs/README.md") : QStringLiteral(":/docs/decisions.md"));
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = source.errorString();
        return QString();
    }
    QTextDocument text;
    text.setMarkdown(QString::fromUtf8(source.readAll()));
    text.setMetaInformation(QTextDocument::DocumentTitle,
                            manual ? MainWindowQMLIntegrated::tr("Quenmark Manual")
                                   : MainWindowQMLIntegrated::tr("Quenmark: Deliberate Behaviours"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help");
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves an earlier page intact.
    QSaveFile page(folder + (manual ? QStringLiteral("/manual.html") : QStringLiteral("/support.html")));
    // The folder has to be made first, as opening a file does not create its directories.
    if (!QDir().mkpath(folder) || !page.open(QIODevice::WriteOnly)) {
        if (error)
            *error = page.errorString().isEmpty() ? folder : page.errorString();
        return QString();
    }
    // The charset named in the HTML head must match the bytes written, or a browser could show
    // accented letters wrongly. The result of write() is not needed here: after a failed write,
    // commit() returns false.
    page.write(text.toHtml("utf-8").toUtf8());
    if (!page.commit()) {
        if (error)
            *error = page.errorString();
        return QString();
    }
    // This is the final path, not that of the temporary file.
    return page.fileName();
}

// An empty path is the only sign of failure; the reason arrives through error and fills the %1 of
// the dialog's text.
void MainWindowHelp::openShippedDocument(ShippedDocument document)
{
    QString error;
    const QString path = writeShippedDocument(document, &error);
    if (path.isEmpty()) {
        XAQMLHelper helper(nullptr);
        helper.quickInfoDialog(MainWindowQMLIntegrated::tr("The page cannot be shown"),
                               MainWindowQMLIntegrated::tr("It could not be written to the cache folder: %1").arg(error),
                               MainWindowQMLIntegrated::tr("Close"));
        return;
    }
    // fromLocalFile() takes the text as a path, so a "#" in a folder name is not read as the start
    // of a fragment.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void MainWindowHelp::createTutorial()
{
    xaDebug() << "void MainWindowHelp::createTutorial()";
    _w->tutorialManager()->createDatabaseEntries(0);
}

void MainWindowHelp::showTutorial()
{
    xaDebug() << "void MainWindowHelp::showTutorial()";
    _w->tutorialManager()->openTutorial(0);
}

void MainWindowHelp::showKeyboardShortcuts()
{
    xaDebug() << "void MainWindowHelp::showKeyboardShortcuts()";
    // Without a work area the command does nothing.
    if (AIActionMapWidget *map = _w->actionMapWidget())
        map->showHelpOverlay();
}

void MainWindowHelp::openEmailToContactUs()
{
    xaDebug() << "void MainWindowHelp::openEmailToContactUs()";
    const PreparedMail mail = contactMail();
    XASendMessage message(nullptr);
    message.addSubject(mail.subject);
    message.addRecipient(mail.recipient);
    message.addTextBody(mail.body);
    message.sendMessage();
}

// Unlike the contact mail, no recipient is handed over, as recommendationMail() leaves it empty.
void MainWindowHelp::openEmailToRecommendUs()
{
    xaDebug() << "void MainWindowHelp::openEmailToRecommendUs()";
    const PreparedMail mail = recommendationMail();
    XASendMessage message(nullptr);
    message.addSubject(mail.subject);
    message.addTextBody(mail.body);
    message.sendMessage();
}

void MainWindowHelp::openAppStoreToRateQuenmark()
{
    xaDebug() << "void MainWindowHelp::openAppStoreToRateQuenmark()";
    openPage(XAWebAddresses::RatingPage);
}

void MainWindowHelp::openCloud()
{
    xaDebug() << "void MainWindowHelp::openCloud()";
    openPage(XAWebAddresses::CloudPage);
}

// Opens the same page as openCloud(), so a change to that address affects both commands.
void MainWindowHelp::openInfoQuenmarkForWeb()
{
    xaDebug() << "void MainWindowHelp::openInfoQuenmarkForWeb()";
    openPage(XAWebAddresses::CloudPage);
}

void MainWindowHelp::openInfoQuenmarkForMac()
{
    xaDebug() << "void MainWindowHelp::openInfoQuenmarkForMac()";
    openPage(XAWebAddresses::ProductPageMac);
}

void MainWindowHelp::openInfoQuenmarkForWindows()
{
    xaDebug() << "void MainWindowHelp::openInfoQuenmarkForWindows()";
    openPage(XAWebAddresses::ProductPageWindows);
}

void MainWindowHelp::openInfoQuenmarkForIOS()
{
    xaDebug() << "void MainWindowHelp::openInfoQuenmarkForIOS()";
    openPage(XAWebAddresses::ProductPageIOS);
}

void MainWindowHelp::sendCurrentItemByEmail()
{
    xaDebug() << "void MainWindowHelp::sendCurrentItemByEmail()";
    AIActionDockWidget *dock = _w->actionDockWidget();
    if (!dock)
        return;
    const QModelIndex index = dock->currentIndex();
    // With no current task the index is a default one, with row and column -1 and no model, and
    // nothing is mailed.
    if (index.row() >= 0 && index.column() >= 0 && index.model())
        XAHelper::sendItemByEmail(index);
}

void MainWindowHelp::shareCurrentListOnCloud()
{
    xaDebug() << "void MainWindowHelp::shareCurrentListOnCloud()";
    // The work area is looked up when the timer fires, not when the command is given, since it may
    // have gone by then. With this object as the timer's context, the call is dropped if the
    // object is deleted within the 100 ms.
    QTimer::singleShot(100, this, [this]() {
        if (AIActionMapWidget *map = _w->actionMapWidget())
            map->showShareOnCloudPicker();
    });
}
