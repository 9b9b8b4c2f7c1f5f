#pragma once
// Hands links and files to the desktop's programs (xdg-open) and says so
// when none takes them. QDesktopServices::openUrl starts xdg-open and
// returns at once: a desktop with no program for the link (no mail
// program, no viewer for a report, no browser) opened nothing and the
// program never knew. The opener runs xdg-open itself and watches how it
// ends; a mail link is first checked against the desktop's default mail
// program (xdg-mime). When nothing opens the link, a notice (XANotices)
// says what was tried, names the file and its folder (offering to open the
// folder) or offers to copy the address or the message.
//
// Installed as QDesktopServices' handler of the file, mailto, http and
// https schemes (installAsUrlHandler), so that every openUrl of the
// program goes through it; a handler a test installs for a scheme replaces
// it there.
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class XADesktopOpener : public QObject
{
    Q_OBJECT
public:
    // Why nothing opened: the text the notices show.
    enum Failure {
        NoOpener,       // no xdg-open, and Qt found no other way
        NoMailProgram,  // the desktop names no program for mailto: links
        Refused,        // xdg-open: 1, the request was not accepted
        NoSuchFile,     // xdg-open: 2
        NoProgram,      // xdg-open: 3, no program for it
        ProgramFailed,  // xdg-open: 4, the program failed
        OtherExit       // any other code
    };
    static QString reasonText(Failure failure, int exitCode = 0);
    static Failure failureForExitCode(int exitCode);

    // Opens url with the desktop's program; failed (when set) is called
    // with the reason when nothing opened it. Never waits.
    using Failed = std::function<void(Failure failure, int exitCode)>;
    static void open(const QUrl &url, Failed failed);
    // Opens url and shows the notice when nothing opened it.
    static void openOrTell(const QUrl &url);
    // The notice for url that nothing opened.
    static void tellNotOpened(const QUrl &url, Failure failure, int exitCode);

    // Makes the opener QDesktopServices' handler of the file, mailto, http
    // and https schemes.
    static void installAsUrlHandler();

public slots:
    // The handler QDesktopServices calls.
    void openUrl(const QUrl &url);

private:
    explicit XADesktopOpener(QObject *parent = nullptr);
};
