// HTML mail through the desktop's mail program.
#include "platform/XAOSXHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"

namespace {
// The folder of the mail bodies handed to the mail program; removed when
// the program ends.
QTemporaryDir &mailFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quenmark-mail-XXXXXX"));
    return folder;
}

bool isThunderbirdFamily(const QString &desktopFile)
{
    const QString id = desktopFile.toLower();
    return id.contains(QLatin1String("thunderbird")) || id.contains(QLatin1String("icedove"))
        || id.contains(QLatin1String("betterbird"));
}

// The program a desktop file starts (its Exec line's first word), found
// in the data folders; the desktop file's own name as a last resort.
QString programOfDesktopFile(const QString &desktopFile)
{
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopFile);
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            bool inEntry = false;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                if (line.startsWith(QLatin1Char('[')))
                    inEntry = line == QLatin1String("[Desktop Entry]");
                else if (inEntry && line.startsWith(QLatin1String("Exec="))) {
                    const QStringList words = QProcess::splitCommand(line.mid(5));
                    if (!words.isEmpty() && words.first() != QLatin1String("env"))
                        return words.first();
                    // "env VAR=x program ...": the first word without "=".
                    for (int i = 1; i < words.size(); ++i)
                        if (!words.at(i).contains(QLatin1Char('=')))
                            return words.at(i);
                }
            }
        }
    }
    QString name = desktopFile;
    name.remove(QRegularExpression(QStringLiteral("\\.desktop$")));
    return name.section(QLatin1Char('.'), -1);
}

} // namespace

namespace {
int &queryLimit()
{
    static int msecs = 10000;
    return msecs;
}
} // namespace

int XAOSXHelper::mailHandlerQueryLimit()
{
    return queryLimit();
}

void XAOSXHelper::setMailHandlerQueryLimit(int msecs)
{
    queryLimit() = msecs;
}

void XAOSXHelper::queryDefaultMailHandler(std::function<void(const QString &handler)> done)
{
    askDefaultMailHandler([done](bool, const QString &handler) { done(handler); });
}

void XAOSXHelper::askDefaultMailHandler(std::function<void(bool answered, const QString &handler)> done)
{
    // The process lives under the application until it answers, fails or
    // runs out of time; whichever comes first answers, once.
    auto *query = new QProcess(QCoreApplication::instance());
    query->setStandardInputFile(QProcess::nullDevice());
    query->setStandardErrorFile(QProcess::nullDevice());
    auto given = std::make_shared<bool>(false);
    auto answer = [query, given, done](bool answered, const QString &handler) {
        if (*given)
            return;
        *given = true;
        query->disconnect();
        if (query->state() == QProcess::NotRunning) {
            query->deleteLater();
        } else {
            // Given up on: ended, and released once it has gone.
            QObject::connect(query, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), query,
                             &QObject::deleteLater);
            query->kill();
        }
        done(answered, handler);
    };
    QObject::connect(query, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), query,
                     [query, answer](int code, QProcess::ExitStatus status) {
                         const bool answered = status == QProcess::NormalExit && code == 0;
                         answer(answered,
                                answered ? QString::fromUtf8(query->readAllStandardOutput()).trimmed() : QString());
                     });
    QObject::connect(query, &QProcess::errorOccurred, query, [answer](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            answer(false, QString());
    });
    QTimer::singleShot(queryLimit(), query, [answer]() {
        xaDebug() << "xdg-mime gave no answer in time";
        answer(false, QString());
    });
    query->start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                              QStringLiteral("x-scheme-handler/mailto")});
}

QString XAOSXHelper::thunderbirdComposeArgument(const QString &subject, const QString &messageFile)
{
    QString s = subject;
    s.replace(QLatin1String("',"), QLatin1String("' ,"));
    return QStringLiteral("subject='") + s + QStringLiteral("',format=html,message='") + messageFile
        + QLatin1Char('\'');
}

namespace {
// Hands the message to the handler named: a Thunderbird-family program
// gets the HTML file, any other a mailto: link with the plain text.
void deliverHTMLEmail(const QString &subject, const QString &html, const QString &handler)
{
    xaDebug() << "MAIL HANDLER:" << handler;
    if (isThunderbirdFamily(handler) && mailFolder().isValid()) {
        const QString program = QStandardPaths::findExecutable(programOfDesktopFile(handler));
        static int count = 0;
        const QString path = mailFolder().filePath(QStringLiteral("message-%1.html").arg(++count));
        QFile file(path);
        if (!program.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            const QByteArray bytes = html.toUtf8();
            const bool written = file.write(bytes) == bytes.size();
            file.close();
            if (written
                && QProcess::startDetached(program, {QStringLiteral("-compose"),
                                                     XAOSXHelper::thunderbirdComposeArgument(subject, path)}))
                return;
        }
        xaDebug() << "sendHTMLEmail: the mail program could not be started; sending plain text";
    }
    // Any other program takes a mailto: link, which holds plain text only.
    globalSendMail(subject, XAHelper::mailTextFromHTML(html));
}
} // namespace

void XAOSXHelper::sendHTMLEmail(QString subject, QString html)
{
    xaDebug() << "void XAOSXHelper::sendHTMLEmail(QString subject, QString html)" << subject;
    queryDefaultMailHandler(
        [subject, html](const QString &handler) { deliverHTMLEmail(subject, html, handler); });
}
