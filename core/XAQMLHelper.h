#pragma once
// Modal dialogs drawn by the main QML window, run from the controllers:
// the call shows the dialog on the root object, waits in a nested event loop
// and returns the code of the pressed button (0 cancel, 1 ok, 2 help).
// Also the QML path helpers shared by every QML window.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QEventLoop;
class QQmlEngine;

class XAQMLHelper : public QObject
{
    Q_OBJECT
public:
    explicit XAQMLHelper(QObject *parent = nullptr);
    ~XAQMLHelper() override;

    int execDialogForApplication(const QString &windowTitle, const QString &text,
                                 const QString &informativeText, const QString &detailedText,
                                 const QString &helpButton, const QString &cancelButton,
                                 const QString &okButton);
    void quickInfoDialog(const QString &text, const QString &informativeText, const QString &buttonLabel);
    int execSimpleDialogWithCloseButton(const QString &title, const QString &detailedText);

    // Answers dialogs without showing them (tests, headless runs). The
    // responder gets the dialog kind ("message", "input", "rating") and its
    // texts, and returns the button code. An empty function removes it.
    using Responder = std::function<int(const QString &kind, const QStringList &texts)>;
    static void setResponder(Responder responder);
    static bool hasResponder();

    // --- QML paths ---------------------------------------------------------
    static QString getPathFromQMLFolder(const QString &filename, bool includeURLDescriptor = true);
    // Adds the program's own import and plug-in paths to an engine, after
    // the ones Qt already knows (Debian's QML modules stay reachable).
    static void setAppImportPath(QQmlEngine *engine);
    // The folder for files shared with other programs, inside the storage
    // folder; created when missing, empty when it cannot be created.
    static QString getSharedFilesFolder();

public slots:
    void dialogCancelButtonClicked();
    void dialogConfirmButtonClicked();
    void dialogInfoButtonClicked();

protected:
    int runLoop();
    void endDialog(const char *handlerProperty, int code);
    static Responder &responder();

    QEventLoop *_loop = nullptr;
    int _result = 0;
};

Q_DECLARE_METATYPE(XAQMLHelper *)
