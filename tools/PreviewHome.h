#pragma once
// The preview tools run on a throw-away home: settings, data and cache
// folders inside a temporary folder, and no desktop keyring.
#include <QDir>
#include <QTemporaryDir>

inline void usePreviewHome(const QTemporaryDir &home)
{
    for (const char *sub : {".config", ".local/share", ".cache"})
        QDir().mkpath(home.path() + "/" + sub);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    qputenv("QUENMARK_NO_KEYRING", "1");
}
