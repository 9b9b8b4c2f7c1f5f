#pragma once
// One QSettings for the settings reads of a stretch of synchronous work on
// one thread (a navigation, a selection change).
//
// Opening a QSettings checks the settings file on disk (three file-system
// calls and a time conversion); a navigation reads a dozen values. The
// outermost XASharedSettings of a thread opens one QSettings when it is
// first read; those made while it lives use that one, unless it is inside a
// group (a reader must see the keys from the top). All QSettings of the process share the file's
// keys, so a value written through any of them reads back at once.
// Whoever reads through one leaves its group and array state as found.
#include <QSettings>
#include <memory>

class XASharedSettings
{
public:
    XASharedSettings();
    ~XASharedSettings();

    XASharedSettings(const XASharedSettings &) = delete;
    XASharedSettings &operator=(const XASharedSettings &) = delete;

    QSettings *operator->() const { return &settings(); }
    QSettings &operator*() const { return settings(); }
    // True when this one reads through the QSettings of an outer one (for tests).
    bool isShared() const;

private:
    QSettings &settings() const;

    XASharedSettings *_outer = nullptr;
    mutable std::unique_ptr<QSettings> _own;
    mutable QSettings *_settings = nullptr;
};
