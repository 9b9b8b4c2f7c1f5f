#pragma once
// Notices from below the windows (the data store's) shown without waiting:
// the call returns at once and nothing runs a nested event loop, so start-up,
// hand-overs and a request to end the program go on while the notice is on
// screen. A higher floor installs the hook that shows them (app/AppHooks).
// Without a hook the message sink (core/AppGlobals.h) is asked, as tests'
// sinks answer at once; without either, nothing is shown and the answer is 0.
#include "core/XAMessageSink.h"

#include <functional>

using XANoticeAnswered = std::function<void(int answer)>;
// Shows message; answered (when set) gets 1 confirm, 2 info, 0 cancel or
// closed, once the user answers.
using XANoticeHook = std::function<void(const XAMessageSink::Message &message, XANoticeAnswered answered)>;

void setNoticeHook(XANoticeHook hook);
void globalShowNotice(const XAMessageSink::Message &message, XANoticeAnswered answered = {});
