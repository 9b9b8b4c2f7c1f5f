#include "app/AppHooks.h"

#include "core/AppGlobals.h"
#include "core/XANotices.h"
#include "exchange/XASendMessage.h"
#include "platform/XAOSXSupport.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XASecretStore.h"
#include "ui/MyDayWindow.h"
#include "ui/XAMessageBox.h"
#include "ui/XAMyDayHandler.h"

#include <QSettings>
#include <QTextDocumentFragment>
#include <cstdio>

namespace {
// Shows the store's notices in the program's message box.
class MessageBoxSink : public XAMessageSink
{
public:
    int showMessage(const Message &message, QWidget *parent) override
    {
        XAMessageBox box(parent);
        box.setText(message.text);
        box.setInformativeText(message.informativeText);
        if (!message.infoButton.isEmpty())
            box.setInfoButton(message.infoButton);
        if (!message.cancelButton.isEmpty())
            box.setCancelButton(message.cancelButton);
        box.setConfirmButton(message.confirmButton);
        return box.exec();
    }
};

MessageBoxSink &messageBoxSink()
{
    static MessageBoxSink sink;
    return sink;
}

// The store's notices: the box stays on screen while the program goes on.
// In unattended runs (QUENMARK_NO_BLOCKING_DIALOGS) nobody can answer: the
// notice goes to standard error and the answer is 0.
void showNoticeBox(const XAMessageSink::Message &message, XANoticeAnswered answered)
{
    if (messageSink() != &messageBoxSink()) {
        // Another sink took the messages (tests): it answers.
        const int answer = globalShowMessage(message, nullptr);
        if (answered)
            answered(answer);
        return;
    }
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS") && !XAMessageBox::hasResponder()) {
        fprintf(stderr, "%s\n%s\n", qPrintable(message.text),
                qPrintable(QTextDocumentFragment::fromHtml(message.informativeText).toPlainText()));
        if (answered)
            answered(0);
        return;
    }
    auto *box = new XAMessageBox(nullptr);
    box->setText(message.text);
    box->setInformativeText(message.informativeText);
    if (!message.infoButton.isEmpty())
        box->setInfoButton(message.infoButton);
    if (!message.cancelButton.isEmpty())
        box->setCancelButton(message.cancelButton);
    box->setConfirmButton(message.confirmButton);
    box->showWithoutWaiting(std::move(answered));
}

// Turns the calendar store on or off (calsidebarScopeSelection) and hands
// it to My Day and the preferences.
void enableCalendarAccess()
{
    if (!_osxSupport)
        return;
    QSettings settings;
    const bool on = settings.value("calsidebarScopeSelection", 1).toInt() == 1;
    _osxSupport->enableGlobalEventStore(on);
    void *store = on ? _osxSupport->globalEventStore() : nullptr;
    if (_mydayHandler)
        _mydayHandler->setEventStore(store);
    if (_preferencesHandler)
        _preferencesHandler->setEventStore(store);
}
} // namespace

void installAppHooks()
{
    setMessageSink(&messageBoxSink());
    setNoticeHook(showNoticeBox);
    setMyDayViewHooks(myDayWindowHooks());
    setCalendarAccessHooks({enableCalendarAccess,
                            []() -> void * { return _osxSupport ? _osxSupport->globalEventStore() : nullptr; }});
    setMailHook([](const QString &subject, const QString &body) {
        XASendMessage message(nullptr);
        message.addSubject(subject);
        message.addTextBody(body);
        message.sendMessage();
    });
    setSecretReadHook([](const QString &key, const QVariant &defaultValue) {
        return XASecretStore::value(key, defaultValue);
    });
}
