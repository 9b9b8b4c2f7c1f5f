/*
 * Keeps one fixed table of font families and their substitutes, hands it to Qt's font
 * substitution, and builds fonts by family and style name. font() registers the substitutions,
 * asks isInstalled(), and then either takes the database's font or assembles one by hand. The
 * lookups share two process-wide caches that are filled on demand and not emptied here.
 */
#include "core/XAFontFallbacks.h"

#include "core/AppGlobals.h"

#include <QFontDatabase>
#include <QHash>

namespace {
struct Fallback {
    const char *family;
    QStringList substitutes;
};

const QList<Fallback> &fallbackTable()
{
    static const QList<Fallback> table = {
        {"Helvetica Neue", {"Open Sans", "Nimbus Sans", "DejaVu Sans"}},
        {".Helvetica Neue DeskInterface", {"Open Sans", "Nimbus Sans", "DejaVu Sans"}},
        {"Helvetica Neue Medium", {"Open Sans Semibold", "Open Sans", "Nimbus Sans"}},
        {"Helvetica", {"Open Sans", "Nimbus Sans", "DejaVu Sans"}},
        {"Open Sans Light", {"Open Sans", "DejaVu Sans"}},
        {"Apple Chancery", {"Z003", "URW Chancery L", "DejaVu Serif"}},
        {"American Typewriter", {"Courier Prime", "Nimbus Mono PS", "DejaVu Sans Mono"}},
        {"Times New Roman", {"Liberation Serif", "Nimbus Roman", "DejaVu Serif"}},
    };
    return table;
}

// family -> installed (and, per style, whether the style exists)
QHash<QString, QStringList> &styleCache()
{
    static QHash<QString, QStringList> cache;
    return cache;
}

QHash<QString, bool> &familyCache()
{
    static QHash<QString, bool> cache;
    return cache;
}
} // namespace

void XAFontFallbacks::install()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const Fallback &f : fallbackTable())
        QFont::insertSubstitutions(QString::fromLatin1(f.family), f.substitutes);
}

QStringList XAFontFallbacks::fallbacksFor(const QString &family)
{
    for (const Fallback &f : fallbackTable())
        if (family == QLatin1String(f.family))
            return f.substitutes;
    return QStringList();
}

QString XAFontFallbacks::baseFamily()
{
    const QString family = applicationBaseFont();
    return family.isEmpty() ? QStringLiteral("Open Sans") : family;
}

// The first query for a family decides its answer for the rest of the process, so application
// fonts must be registered before it. Unknown families are remembered too, as false, and get no
// style entry. An empty style asks about the family alone.
bool XAFontFallbacks::isInstalled(const QString &family, const QString &style)
{
    auto it = familyCache().constFind(family);
    if (it == familyCache().constEnd()) {
        QFontDatabase db;
        const bool known = db.hasFamily(family) && db.families().contains(family, Qt::CaseInsensitive);
        familyCache().insert(family, known);
        if (known)
            styleCache().insert(family, db.styles(family));
        it = familyCache().constFind(family);
    }
    if (!it.value())
        return false;
    return style.isEmpty() || styleCache().value(family).contains(style, Qt::CaseInsensitive);
}

// The tests look for parts of the name, so longer words must come before the shorter ones they
// contain: "ultralight" contains "light", and "semibold" and "extrabold" contain "bold".
int XAFontFallbacks::weightForStyle(const QString &style)
{
    const QString s = style.toLower();
    if (s.contains("ultralight") || s.contains("extralight"))
        return QFont::ExtraLight;
    if (s.contains("thin"))
        return QFont::Thin;
    if (s.contains("light"))
        return QFont::Light;
    if (s.contains("semibold") || s.contains("demibold"))
        return QFont::DemiBold;
    if (s.contains("medium"))
        return QFont::Medium;
    if (s.contains("extrabold") || s.contains("heavy"))
        return QFont::ExtraBold;
    if (s.contains("bold"))
        return QFont::Bold;
    if (s.contains("black"))
        return QFont::Black;
    return QFont::Normal;
}

QFont XAFontFallbacks::font(const QString &family, const QString &style, int pointSize)
{
    install();
    if (isInstalled(family, style))
        return QFontDatabase().font(family, style, pointSize);
    // For a missing family, "Bold Italic" gives weight Bold, italic set and the style name "Bold
    // Italic"; an empty style gives Normal and leaves the style name unset.
    QFont f(family, pointSize, weightForStyle(style));
    if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive))
        f.setItalic(true);
    if (!style.isEmpty())
        f.setStyleName(style);
    return f;
}
