#pragma once
// The backgrounds that come with the program: a title (what the settings
// store and the pickers use), the url the work area loads, and whether the
// image is tiled. Titles match exactly (case-sensitive); "None", the empty
// title and any other title mean no image.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class XAIntegratedWallpapers
{
public:
    struct Wallpaper {
        QString title;
        QString url;      // as the work area receives it
        bool repeats = false;
    };

    // Every integrated wallpaper in the pickers' order ("None" not included).
    static const QList<Wallpaper> &all();
    // Their titles, in the same order.
    static QStringList titles();
    // The wallpaper of a title; an empty url and no repeat for "None", the
    // empty title and a title that is not one of them.
    static Wallpaper forTitle(const QString &title);
    // The resource path (":/...") behind a wallpaper url; empty for an
    // empty url.
    static QString resourcePath(const QString &url);
    // The mean colour of the picture behind a wallpaper url (what the texts
    // drawn straight on it are read against); invalid for an empty url or
    // a picture that cannot be read. Read once per url, decoded small.
    static QColor meanColour(const QString &url);
};
