#include "core/XASharedSettings.h"

namespace {
// The thread's outermost XASharedSettings, while one lives.
thread_local XASharedSettings *t_outermost = nullptr;
} // namespace

XASharedSettings::XASharedSettings()
{
    if (t_outermost)
        _outer = t_outermost;
    else
        t_outermost = this;
}

XASharedSettings::~XASharedSettings()
{
    if (!_outer)
        t_outermost = nullptr;
}

QSettings &XASharedSettings::settings() const
{
    if (!_settings) {
        if (_outer) {
            QSettings &outer = _outer->settings();
            if (outer.group().isEmpty())
                _settings = &outer;
        }
        if (!_settings) {
            _own = std::make_unique<QSettings>();
            _settings = _own.get();
        }
    }
    return *_settings;
}

bool XASharedSettings::isShared() const
{
    settings();
    return !_own;
}
