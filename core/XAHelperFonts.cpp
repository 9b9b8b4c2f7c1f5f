// Fonts of node labels, section headers and notes, chosen in the settings.
#include "core/XAHelper.h"

#include "core/AppGlobals.h"
#include "core/XAFontFallbacks.h"

#include <QSettings>
#include <cmath>

namespace {
// The font settings, read once per settings generation: these functions run
// for every node of every rebuild.
struct FontSettings {
    // The generation the other fields were read under. It starts at 0, so the settings are first
    // read once the current generation differs from 0.
    quint64 generation = 0;
    int styleSet = 0;
    int headerSize = 13;
    QString headerName;
    // Bit 0 makes the header bold and bit 1 italic, so 1 is bold and 3 is both.
    int headerFlag = 1;
    int notesSize = 11;
    QString notesName;
};

const FontSettings &fontSettings()
{
    // Callers receive a reference to this one object, so a later refresh changes the values they
    // see through it.
    static FontSettings cache;
    const quint64 generation = settingsCacheGeneration();
    if (cache.generation != generation) {
        QSettings settings;
        cache.styleSet = settings.value("displayTaskStyleSet5", 0).toInt();
        cache.headerSize = settings.value("displayTaskSectionHeaderFontSize2", 13).toInt();
        cache.headerName = settings.value("displayTaskSectionHeaderFontName2", QStringLiteral("Open Sans")).toString();
        cache.headerFlag = settings.value("displayTaskSectionHeaderFlag2", 1).toInt();
        cache.notesSize = settings.value("displayTaskNotesFontSize2", 11).toInt();
        cache.notesName = settings.value("displayTaskNotesFontName2", QStringLiteral("American Typewriter")).toString();
        // The stamp is the number fetched before reading began. If the generation moves on during
        // the read, the next call sees a difference and reads again.
        cache.generation = generation;
    }
    return cache;
}

// One of the five family fonts: -1 means 14 (or the given default).
QFont familyFont(const QString &family, const QString &style, int size, int sizeForMinusOne = 14)
{
    // Only -1 selects the default; other small values run into the limits below, so a size of 3
    // ends at 6 pixels. The pixel size set last replaces the point size given when the font was
    // made.
    const int value = size == -1 ? sizeForMinusOne : size;
    QFont font = XAFontFallbacks::font(family, style, qMax(1, value));
    font.setPixelSize(qMax(6, value));
    return font;
}

int floorScaled(int size)
{
    // Rounds down to whole pixels: 15 at a scale of 1.5 is 22.5 and gives 22.
    return int(std::floor(size * pixelScaleFactor()));
}
} // namespace

QFont XAHelper::baseFontWithSize(int size)
{
    return familyFont(XAFontFallbacks::baseFamily(), QStringLiteral("Thin"), size);
}

QFont XAHelper::regularFontWithSize(int size)
{
    return familyFont(XAFontFallbacks::baseFamily(), QString(), size);
}

QFont XAHelper::scriptFontWithSize(int size)
{
    // Only the default for -1 grows with the scale: at 1.5 it is 14 + 3 = 17. An explicit size is
    // used unscaled.
    return familyFont(QStringLiteral("Apple Chancery"), QString(), size, 14 + int(2 * pixelScaleFactor()));
}

QFont XAHelper::writerFontWithSize(int size)
{
    return familyFont(QStringLiteral("American Typewriter"), QString(), size);
}

QFont XAHelper::serifFontWithSize(int size)
{
    return familyFont(QStringLiteral("Times New Roman"), QString(), size);
}

QFont XAHelper::fallbackFontWithSize(int size)
{
    // The replacement by 14 comes before scaling, so a size of 4 at a scale of 1.5 gives 21.
    // baseFontWithSize() itself does not scale.
    return baseFontWithSize(floorScaled(size < 6 ? 14 : size));
}

QFont XAHelper::sectionHeaderFontWithSize(int size)
{
    const FontSettings &s = fontSettings();
    // Style set 4 keeps a small size as it is, because -1 must survive to select the configured
    // header size below. Style sets 0 to 3 ignore the requested size.
    int working = (size >= 6 || s.styleSet == 4) ? size : 14;
    switch (s.styleSet) {
    case 0: return baseFontWithSize(sectionHeaderFontSize(-1));
    case 1: return regularFontWithSize(14);
    case 2: return scriptFontWithSize(15);
    case 3: return writerFontWithSize(14);
    case 4: {
        if (working == -1)
            working = qMax(6, s.headerSize);
        QFont font(s.headerName, qMax(1, working),
                   (s.headerFlag & 1) ? QFont::Bold : QFont::Normal, (s.headerFlag & 2) != 0);
        // The pixel size overrides the point size from the constructor and is the only place where
        // the scale enters for this style set: 13 at a scale of 2 gives 26.
        font.setPixelSize(qMax(1, floorScaled(working)));
        return font;
    }
    default:
        return fallbackFontWithSize(working);
    }
}

int XAHelper::sectionHeaderFontSize(int size)
{
    const FontSettings &s = fontSettings();
    switch (s.styleSet) {
    case 2: return 15;
    // This size is unscaled; for style set 4, sectionHeaderFontWithSize() applies the pixel scale
    // itself.
    case 4: return size >= 6 ? size : qMax(6, s.headerSize);
    default: return 14;
    }
}

QFont XAHelper::singleTaskFontWithSize(int size)
{
    // Raising the size first means that -1 becomes 6 here and never reaches the default of 14 in
    // familyFont().
    const int s = size < 6 ? 6 : size;
    switch (fontSettings().styleSet) {
    case 0: return baseFontWithSize(s);
    case 1: return regularFontWithSize(s);
    case 2: return scriptFontWithSize(s);
    case 3: return writerFontWithSize(s);
    case 4: return serifFontWithSize(s);
    default: {
        // A size below 6 counts as 6 here too (a font of pixel size -1 is invalid).
        QFont font(QStringLiteral("Open Sans Light"), s, QFont::ExtraLight, false);
        font.setPixelSize(s);
        return font;
    }
    }
}

int XAHelper::notesFontSize(int size)
{
    if (size > 5)
        return size;
    // Sizes up to 5, -1 included, select the configured notes size, which is itself held to at
    // least 6.
    return qMax(6, fontSettings().notesSize);
}

QString XAHelper::notesFontFamily()
{
    return fontSettings().notesName;
}

QFont XAHelper::notesFontWithSize(int size)
{
    XAFontFallbacks::install();
    const int s = notesFontSize(size);
    QFont font(notesFontFamily(), s, QFont::Normal, false);
    font.setPixelSize(s);
    return font;
}

QFont XAHelper::fontForLibraryPanel(int iconStyle, int fontSizeIndex, int belowTopLevel)
{
    // The index goes straight into the three-column tables below, so anything outside 0 to 2 must
    // leave here, with the default font.
    if (fontSizeIndex < 0 || fontSizeIndex > 2)
        return QFont();
    struct Entry { int size; int weight; };
    static const Entry below[2][3] = {
        {{13, QFont::Normal}, {15, QFont::Light}, {17, QFont::Light}}, // icon style 0
        {{11, QFont::Normal}, {13, QFont::Light}, {15, QFont::Light}}, // other icon styles
    };
    static const Entry top[2][3] = {
        {{11, QFont::Normal}, {12, QFont::Normal}, {13, QFont::Normal}},
        {{11, QFont::Bold}, {12, QFont::Bold}, {13, QFont::Bold}},
    };
    // Every nonzero icon style shares the second row. Style 0 with index 2 gives 17 Light below
    // the top level and 13 Normal at the top. These are point sizes, as no pixel size is set
    // afterwards.
    const int styleRow = iconStyle != 0 ? 1 : 0;
    const Entry e = belowTopLevel != 0 ? below[styleRow][fontSizeIndex] : top[styleRow][fontSizeIndex];
    return QFont(QStringLiteral("Open Sans"), e.size, e.weight);
}

int XAHelper::platformFontSizeAdjust()
{
    return 0;
}
