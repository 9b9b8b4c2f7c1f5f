/*
 * Passes a notice to the installed hook, or without one to the message sink, whose answer reaches
 * the callback before globalShowNotice() returns.
 */
#include "core/XANotices.h"

#include "core/AppGlobals.h"

namespace {
XANoticeHook &noticeHook()
{
    static XANoticeHook hook;
    return hook;
}
} // namespace

void setNoticeHook(XANoticeHook hook)
{
    // An empty function removes the hook.
    noticeHook() = std::move(hook);
}

void globalShowNotice(const XAMessageSink::Message &message, XANoticeAnswered answered)
{
    if (noticeHook()) {
        noticeHook()(message, std::move(answered));
        return;
    }
    const int answer = globalShowMessage(message, nullptr);
    if (answered)
        answered(answer);
}
