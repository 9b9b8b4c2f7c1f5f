/*
 * Opens links and files through xdg-open and turns a failure into a notice with a way forward.
 * open() picks the route: Qt's own search when xdg-open is missing, a question about the default
 * mail program for mailto links, otherwise a watched process in runXdgOpen(). Failures travel back
 * through the Failed callback, which openOrTell() connects to tellNotOpened(). Once
 * installAsUrlHandler() has run, QDesktopServices sends its links into the same path through
 * openUrl().
 */
#include "platform/XADesktopOpener.h"

#include "core/XADebug.h"
#include "core/XANotices.h"
#include "platform/XAOSXHelper.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

namespace {
// The xdg-open program, "" when it is not on the PATH.
QString xdgOpenProgram()
{
    // Looked up on each call rather than remembered, so installing or removing xdg-open takes
    // effect while the program runs.
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

// Without xdg-open: Qt's own search (the desktop's launcher, a browser).
// Called from the handler itself, this reaches the platform, not the
// handler again; called directly, the handler (when installed) answers.
void openWithoutXdgOpen(const QUrl &url, const XADesktopOpener::Failed &failed)
{
    if (!QDesktopServices::openUrl(url) && failed)
        failed(XADesktopOpener::NoOpener, 0);
}

// xdg-open with the link; failed when it cannot start or ends with a
// failure. It may run as long as the program it started (a viewer): it is
// left running, without pipes, and released when it ends.
void runXdgOpen(const QUrl &url, const XADesktopOpener::Failed &failed)
{
    const QString program = xdgOpenProgram();
    if (program.isEmpty()) {
        // Gone while the mail program was asked for: nothing else is tried
        // (outside the handler, Qt would hand the link back to it).
        if (failed)
            failed(XADesktopOpener::NoOpener, 0);
        return;
    }
    // The process outlives this function, so the application is its parent and the handlers below
    // release it. Both handlers are connected before start(), as a failure to start may be
    // signalled from within that call.
    auto *process = new QProcess(QCoreApplication::instance());
    // The redirections have an effect only when they are set before start().
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // Only a normal exit with code 0 counts as opened. A crash is mapped
                         // through -1 to OtherExit, whatever code came with it; a normal exit with
                         // 3 reports NoProgram and 3.
                         if (status == QProcess::NormalExit && code == 0)
                             return;
                         xaDebug() << "xdg-open ended with" << code << int(status);
                         if (failed)
                             failed(XADesktopOpener::failureForExitCode(status == QProcess::NormalExit ? code : -1),
                                    code);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        // A process that never started emits no finished(), so that case is reported here. Other
        // errors, such as a crash, are left to the finished() handler; treating them here too
        // would call failed twice.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (failed)
            failed(XADesktopOpener::NoOpener, 0);
    });
    process->start(program, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}
} // namespace

XADesktopOpener::XADesktopOpener(QObject *parent) : QObject(parent) {}

XADesktopOpener::Failure XADesktopOpener::failureForExitCode(int exitCode)
{
    switch (exitCode) {
    case 1: return Refused;
    case 2: return NoSuchFile;
    case 3: return NoProgram;
    case 4: return ProgramFailed;
    default: return OtherExit;
    }
}

QString XADesktopOpener::reasonText(Failure failure, int exitCode)
{
    // There is no default label, so a compiler can warn when a new Failure value has no text. Only
    // OtherExit leaves the switch, and only its text uses exitCode.
    switch (failure) {
    case NoOpener:
        return tr("xdg-open (from xdg-utils) is not installed, and no other program to open it was found");
    case NoMailProgram:
        return tr("the desktop names no program for e-mail (mailto:) links");
    case Refused: return tr("xdg-open did not accept the request");
    case NoSuchFile: return tr("the file does not exist");
    case NoProgram: return tr("xdg-open found no program for it");
    case ProgramFailed: return tr("the program xdg-open started for it failed");
    case OtherExit: break;
    }
    return tr("xdg-open ended with code %1").arg(exitCode);
}

void XADesktopOpener::open(const QUrl &url, Failed failed)
{
    // Only the scheme is logged; a full mailto link would put the message text into the log.
    xaDebug() << "XADesktopOpener::open" << url.scheme();
    if (xdgOpenProgram().isEmpty()) {
        openWithoutXdgOpen(url, failed);
        return;
    }
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0) {
        // The desktop's default mail program first: xdg-open would hand a
        // mail link to a browser, or fail without saying why.
        XAOSXHelper::askDefaultMailHandler([url, failed](bool answered, const QString &program) {
            // Only a definite answer that names no program stops here. When the question itself
            // got no answer, xdg-open is still tried. The lambda holds copies of url and failed,
            // so it does not depend on open() still running.
            if (answered && program.isEmpty()) {
                if (failed)
                    failed(NoMailProgram, 0);
                return;
            }
            runXdgOpen(url, failed);
        });
        return;
    }
    runXdgOpen(url, failed);
}

void XADesktopOpener::openOrTell(const QUrl &url)
{
    open(url, [url](Failure failure, int exitCode) { tellNotOpened(url, failure, exitCode); });
}

// Builds one of four notices: mail, folder, file or web address. The handlers compare the answer
// with the button numbers: 1 is confirmButton, 2 is infoButton. The inserted values are escaped in
// informativeText because that text contains HTML line breaks.
void XADesktopOpener::tellNotOpened(const QUrl &url, Failure failure, int exitCode)
{
    const QString reason = reasonText(failure, exitCode);
    XAMessageSink::Message message;
    message.confirmButton = tr("OK");
    std::function<void(int)> answered;
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0) {
        // Decoded here because these strings are shown and copied:
        // mailto:?subject=Hi%20there&body=Text puts “Hi there”, an empty line and “Text” on the
        // clipboard.
        const QUrlQuery query(url);
        const QString subject = query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
        const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
        message.text = tr("No Mail Program");
        // Both values go into a single arg() call, so a “%2” inside the subject is not taken for
        // the second placeholder.
        message.informativeText =
            tr("The message “%1” was not handed to a mail program: %2 (tried: the desktop's default mail program, "
               "then xdg-open).")
                .arg(escaped(subject), escaped(reason))
            + QStringLiteral("<br><br>")
            + tr("Choose a mail program in the desktop's settings for default applications, or install one (for "
                 "example Thunderbird or Evolution). The message can be copied and pasted into any mail program.");
        message.infoButton = tr("Copy Message");
        answered = [subject, body](int answer) {
            if (answer == 2 && QGuiApplication::clipboard())
                QGuiApplication::clipboard()->setText(subject + QStringLiteral("\n\n") + body);
        };
    } else if (url.isLocalFile()) {
        const QFileInfo info(url.toLocalFile());
        const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
        // A path that does not exist is no directory either, so it gets the file notice below.
        if (info.isDir()) {
            message.text = tr("Cannot Open the Folder");
            message.informativeText = tr("No file manager opened the folder %1: %2 (tried: xdg-open).")
                                          .arg(escaped(shown), escaped(reason));
            message.infoButton = tr("Copy Path");
            answered = [shown](int answer) {
                if (answer == 2 && QGuiApplication::clipboard())
                    QGuiApplication::clipboard()->setText(shown);
            };
        } else {
            const QString folder = QDir::toNativeSeparators(info.absolutePath());
            message.text = tr("Cannot Open “%1”").arg(info.fileName());
            message.informativeText =
                tr("No program opened the file: %1 (tried: xdg-open).").arg(escaped(reason))
                + QStringLiteral("<br><br>") + tr("The file is in the folder %1.").arg(escaped(folder));
            message.confirmButton = tr("Open Folder");
            message.cancelButton = tr("Close");
            const QUrl folderUrl = QUrl::fromLocalFile(info.absolutePath());
            // With the handler installed, this request comes back through openUrl(). If an
            // existing folder fails as well, the folder notice appears, which offers only to copy
            // the path, so the notices do not go round in a circle.
            answered = [folderUrl](int answer) {
                if (answer == 1)
                    QDesktopServices::openUrl(folderUrl);
            };
        }
    } else {
        const QString address = url.toString(QUrl::FullyEncoded);
        message.text = tr("No Web Browser");
        message.informativeText =
            tr("The page %1 was not opened: %2 (tried: xdg-open).").arg(escaped(address), escaped(reason))
            + QStringLiteral("<br><br>") + tr("Choose a web browser in the desktop's settings for default "
                                               "applications, or copy the address into a browser.");
        message.infoButton = tr("Copy Address");
        answered = [address](int answer) {
            if (answer == 2 && QGuiApplication::clipboard())
                QGuiApplication::clipboard()->setText(address);
        };
    }
    globalShowNotice(message, answered);
}

void XADesktopOpener::installAsUrlHandler()
{
    // The QPointer becomes null when the application deletes its children, so a later call creates
    // a new handler; otherwise a repeated call registers the same object again. The application
    // object should exist first, as it becomes the owner.
    static QPointer<XADesktopOpener> handler;
    if (!handler)
        handler = new XADesktopOpener(QCoreApplication::instance());
    // The slot is found by its name at run time: renaming openUrl or changing its parameter would
    // still compile, but links would no longer arrive.
    for (const char *scheme : {"file", "mailto", "http", "https"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), handler, "openUrl");
}

void XADesktopOpener::openUrl(const QUrl &url)
{
    openOrTell(url);
}
