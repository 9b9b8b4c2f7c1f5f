#pragma once
// Modal dialogs drawn by the main QML window, run from the controllers:
// the call shows the dialog on the root object, waits in a nested event loop
// and returns the code of the pressed button (0 cancel, 1 ok, 2 help).
// Three kinds: the message dialog, the text input dialog and the rating
// dialog, each with its own handler property and functions on the root.
//
// One dialog of a kind is on screen at a time: a second request of the same
// kind (from another helper, made while the first one waits) is queued and
// shown when the first one ends, so every request gets its own answer.
//
// Also the QML path helpers, the picker and My Day toggles shared by every
// QML window.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QEventLoop;
class QQmlEngine;
class QQuickItem;

class XAQMLHelper : public QObject
{
    Q_OBJECT
public:
    enum DialogKind { MessageDialog = 0, InputDialog = 1, RatingDialog = 2 };

    explicit XAQMLHelper(QObject *parent = nullptr);
    ~XAQMLHelper() override;

    // --- The message dialog ---------------------------------------------
    int execDialogForApplication(const QString &windowTitle, const QString &text,
                                 const QString &informativeText, const QString &detailedText,
                                 const QString &helpButton, const QString &cancelButton,
                                 const QString &okButton);
    // The button Return presses and the dialog highlights: ok, or cancel
    // for a question whose ok gives up what cannot be had back.
    enum DefaultButton { OkIsDefault = 0, CancelIsDefault = 1 };
    void setDefaultButton(DefaultButton button) { _defaultButton = button; }
    void quickInfoDialog(const QString &text, const QString &informativeText, const QString &buttonLabel);
    int execSimpleDialogWithCloseButton(const QString &title, const QString &detailedText);

    // --- The text input dialog ------------------------------------------
    int execInputForApplication(const QString &windowTitle, const QString &text,
                                const QString &informativeText, const QString &detailedText,
                                const QString &helpButton, const QString &cancelButton,
                                const QString &okButton, const QString &value);
    // The typed text once the dialog has ended; empty while it runs.
    QString inputGetLastValue();

    // --- The rating dialog ----------------------------------------------
    // The three button labels are accepted and not passed on: the dialog
    // shows its own cancel and confirm buttons.
    int execRatingInputForApplication(const QString &windowTitle, const QString &text,
                                      const QString &informativeTextForLocalReview,
                                      const QString &informativeTextForAppStoreReview,
                                      const QString &replyText, const QString &detailedText,
                                      const QString &helpButton, const QString &cancelButton,
                                      const QString &okButton, const QString &reviewText,
                                      int initialRating);
    QString ratingInputGetLastRatingValue();
    QString ratingInputGetLastReviewValue();
    QString ratingInputGetLastReplyValue();
    // "true" or "false".
    QString ratingInputGetLastRateOnAppStoreValue();

    // Whether this object is waiting for an answer (shown or queued).
    bool isRunning() const { return _loop != nullptr; }

    // Answers dialogs without showing them (tests, headless runs). The
    // responder gets the dialog kind ("message", "input", "rating") and its
    // texts, and returns the button code. An empty function removes it.
    // The getters then return the values set with setResponderValues
    // (keys: the getter names, e.g. "inputGetLastValue").
    using Responder = std::function<int(const QString &kind, const QStringList &texts)>;
    static void setResponder(Responder responder);
    static bool hasResponder();
    static void setResponderValues(const QHash<QString, QString> &values);

    // --- QML paths and overlay toggles -------------------------------------
    // The item of that object name at or below item in the visual tree
    // (items made by a Loader or a Repeater have no object parent on the
    // way); null when there is none.
    static QQuickItem *findVisualItem(QQuickItem *item, const QString &objectName);
    static QString getPathFromQMLFolder(const QString &filename, bool includeURLDescriptor = true);
    // Adds the program's own import and plug-in paths to an engine, after
    // the ones Qt already knows (Debian's QML modules stay reachable).
    static void setAppImportPath(QQmlEngine *engine);
    // Asks the work area ("mapLayoutItem" below the main QML root) to close
    // every open picker; nothing without root or work area.
    static void hideAllPicker();
    static void toggleMyDayView();
    static void showMyDayView();
    static void hideMyDayView();
    static bool myDayViewIsVisible();
    // Always false: the preferences window's visibility is not tracked.
    static bool settingsViewIsVisible();
    // The folder for files shared with other programs, inside the storage
    // folder; created when missing, empty when it cannot be created.
    static QString getSharedFilesFolder();

public slots:
    void dialogCancelButtonClicked();
    void dialogConfirmButtonClicked();
    void dialogInfoButtonClicked();
    void inputCancelButtonClicked();
    void inputConfirmButtonClicked();
    void inputInfoButtonClicked();
    void ratingInputCancelButtonClicked();
    void ratingInputConfirmButtonClicked();
    void ratingInputInfoButtonClicked();

protected:
    // Shows (or queues) a dialog of the kind and waits for its answer.
    int runDialog(DialogKind kind, const std::function<void(QObject *root)> &present);
    void endDialog(DialogKind kind, int code);
    QString lastValue(const char *getter);
    static Responder &responder();

    QEventLoop *_loop = nullptr;
    int _result = 0;

private:
    void present();
    static void presentNext(DialogKind kind);
    void snapshotValues(QObject *root);

    DialogKind _kind = MessageDialog;
    DefaultButton _defaultButton = OkIsDefault;
    std::function<void(QObject *root)> _present;
    // The getter values read when this object's dialog ended.
    QHash<QString, QString> _values;
};

Q_DECLARE_METATYPE(XAQMLHelper *)
