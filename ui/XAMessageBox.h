#pragma once
// A modal message box of fixed width 456: the dialog icon, a bold title, a
// wrapping informative text (rich text) and up to three buttons. The confirm
// button is always shown; the info and cancel buttons appear once their
// texts are set. The height follows the informative text: its height at a
// width of 330 plus 100, at least 148, and more where the texts need it (a
// title of several lines). Long paths and addresses wrap inside the box.
// exec() returns 1 for confirm, 2 for info, 0 for cancel, Escape or a
// closed window.
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

class XAMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit XAMessageBox(QWidget *parent = nullptr);
    ~XAMessageBox() override;

    void setText(const QString &text);
    void setInformativeText(const QString &text);
    void setConfirmButton(QString text);
    void setInfoButton(QString text);
    void setCancelButton(QString text);

    QString text() const;
    QString informativeText() const;
    QString confirmButtonText() const;
    QString infoButtonText() const;
    QString cancelButtonText() const;

    QSize sizeHint() const override;
    int exec() override;
    // Shows the box without a nested event loop and returns at once; the
    // box deletes itself when closed, and answered (when set) gets what
    // exec() would have returned. With a responder it is answered at once,
    // unshown.
    void showWithoutWaiting(std::function<void(int answer)> answered);

    // Answers every message box without showing it (tests, headless runs):
    // exec() returns the responder's code. An empty function removes it.
    using Responder = std::function<int(const XAMessageBox &)>;
    static void setResponder(Responder responder);
    static bool hasResponder();

public slots:
    // Ends the dialog with 2.
    void infoButtonClicked();

private:
    static Responder &responder();
    void fitHeight();

    // The texts as given (the labels show them with break opportunities).
    QString _text;
    QString _informativeText;

    QLabel *_iconLabel = nullptr;
    QLabel *_textLabel = nullptr;
    QLabel *_informativeLabel = nullptr;
    QPushButton *_confirmButton = nullptr;
    QPushButton *_infoButton = nullptr;
    QPushButton *_cancelButton = nullptr;
};
