#include "core/XASharedSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// The thread's outermost XASharedSettings, while one lives.
thread_local XASharedSettings *t_outermost = nullptr;

// How long a kept QSettings reads without looking at the file on disk
// again (a new QSettings looks at it when it is made).
const qint64 kSyncAfterMs = 1000;

// The QSettings the outermost XASharedSettings of a thread read through,
// kept between them: opening one checks the settings file on disk (a stat
// and a local-time conversion of its date) every time, and the badge's and
// reminders' turns after a write each opened one. The file on disk is
// looked at again (sync) when the kept one is older than kSyncAfterMs;
// values written in this process are seen at once either way (all QSettings
// of the process share the file's keys).
struct KeptSettings {
    std::unique_ptr<QSettings> settings;
    QString organization;
    QString application;
    QString domain;
    QSettings::Format format = QSettings::NativeFormat;
    QElapsedTimer synced;
};
thread_local KeptSettings t_kept;

QSettings *keptSettings()
{
    KeptSettings &kept = t_kept;
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    const QString domain = QCoreApplication::organizationDomain();
    const QSettings::Format format = QSettings::defaultFormat();
    const bool same = kept.settings && kept.organization == organization && kept.application == application
        && kept.domain == domain && kept.format == format && kept.settings->group().isEmpty();
    if (!same) {
        kept.settings = std::make_unique<QSettings>();
        kept.organization = organization;
        kept.application = application;
        kept.domain = domain;
        kept.format = format;
        kept.synced.start();
    } else if (!kept.synced.isValid() || kept.synced.elapsed() > kSyncAfterMs) {
        kept.settings->sync();
        kept.synced.start();
    }
    return kept.settings.get();
}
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
        if (!_settings && !_outer)
            _settings = keptSettings();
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
    return _outer && !_own;
}
