#pragma once
// Font families of the interface that Debian does not ship ("Helvetica
// Neue", "Apple Chancery", "American Typewriter", "Times New Roman") are
// drawn with installed look-alikes: the requested family stays the font's
// family (QFont::family()), and Qt's family substitution picks the installed
// one when the text is drawn. Also builds fonts from a family and a style
// name so that a missing family or style keeps both observable.
#include <QFont>
#include <QString>
#include <QStringList>

class XAFontFallbacks
{
public:
    // Registers the substitutions once per process (idempotent, cheap).
    static void install();
    // The installed look-alikes tried for a family, best first; empty for a
    // family without fallbacks.
    static QStringList fallbacksFor(const QString &family);
    // The interface base family chosen at start-up; "Open Sans" before that.
    static QString baseFamily();
    // Whether the font database knows the family, and the style when given.
    static bool isInstalled(const QString &family, const QString &style = QString());
    // QFontDatabase::font(family, style, pointSize) when the family has that
    // style; otherwise a font of that family with the weight the style name
    // means and the style name set, so matching falls back to the nearest
    // installed face while family() and styleName() stay as asked.
    static QFont font(const QString &family, const QString &style, int pointSize);
    // Qt weight for a style name ("Thin" 0, "UltraLight" 12, "Light" 25,
    // "" / "Regular" 50, "Medium" 57, "Bold" 75).
    static int weightForStyle(const QString &style);
};
