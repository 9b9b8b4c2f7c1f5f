/*
 * Turns a preset name into a list of settings keys and values by reading one column of two fixed
 * tables. The position of a name in presetNames() is the column number, so the names and the
 * columns must keep the same order. settingsForPreset() takes the integer rows first and the text
 * rows after them; kanbanSettings() returns four pairs that do not depend on the preset.
 */
#include "preferences/XAThemePresets.h"

namespace {
// One row per key; the columns follow presetNames():
// LightSingle ColorSingle ImageSingle DarkSingle LightCompact ColorCompact
// ImageCompact DarkCompact LightExpanded ColorExpanded ImageExpanded DarkExpanded
struct IntRow {
    const char *key;
    int values[12];
};

// The columns repeat in groups of four, so column % 4 gives the colour family and column / 4 the
// density. "DarkCompact" is column 7 (7 % 4 = 3, 7 / 4 = 1): topBarUIStyle becomes 5 and
// taskViewNodeStyle 0.
const IntRow kIntRows[18] = {
    {"displayLibraryUIWindowsStyleV5Selection", {4, 1, 2, 5, 4, 1, 2, 5, 4, 1, 2, 5}},
    {"itemInspectorUIStyle", {4, 1, 2, 5, 4, 1, 2, 5, 4, 1, 2, 5}},
    {"dateTimeSelectorUIStyle", {4, 1, 2, 5, 4, 1, 2, 5, 4, 1, 2, 5}},
    {"topBarUIStyle", {4, 1, 2, 5, 4, 1, 2, 5, 4, 1, 2, 5}},
    {"taskViewDefaultStyleForInbox", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"taskViewDefaultStyleForProjects", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"taskViewNodeStyle", {-1, -1, -1, -1, 0, 0, 0, 0, 2, 2, 2, 2}},
    {"taskViewNodeBorderStyle", {1, 0, 2, 2, 1, 0, 2, 2, 1, 0, 2, 2}},
    {"taskViewTextColorStyle", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"taskViewNodeColorMarkerStyle", {1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1}},
    {"lrDiagramViewNodeStyle", {-1, -1, -1, -1, 0, 0, 0, 0, 2, 2, 2, 2}},
    {"lrDiagramNodeBorderStyle", {1, 0, 2, 2, 1, 0, 2, 2, 1, 0, 2, 2}},
    {"lrDiagramTextColorStyle", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"lrDiagramViewNodeColorMarkerStyle", {1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1}},
    {"wbsViewNodeStyle", {-1, -1, -1, -1, 0, 0, 0, 0, 2, 2, 2, 2}},
    {"wbsNodeBorderStyle", {1, 0, 2, 2, 1, 0, 2, 2, 1, 0, 2, 2}},
    {"wbsTextColorStyle", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"wbsViewNodeColorMarkerStyle", {1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1}},
};

struct TextRow {
    const char *key;
    const char *values[12];
};

// Columns 2, 6 and 10, the Image presets, carry the image name; "ImageCompact" (column 6) gets
// "Sea 1" and "#427afb".
const TextRow kTextRows[2] = {
    {"displayUIBackgroundImageIntegrated5Selection",
     {"", "", "Sea 1", "", "", "", "Sea 1", "", "", "", "Sea 1", ""}},
    {"displayUIBackgroundColorCode5Selection",
     {"#ffffff", "#427afb", "#427afb", "#000000", "#ffffff", "#427afb", "#427afb", "#000000",
      "#ffffff", "#427afb", "#427afb", "#000000"}},
};
} // namespace

QStringList XAThemePresets::presetNames()
{
    return {QStringLiteral("LightSingle"), QStringLiteral("ColorSingle"), QStringLiteral("ImageSingle"),
            QStringLiteral("DarkSingle"), QStringLiteral("LightCompact"), QStringLiteral("ColorCompact"),
            QStringLiteral("ImageCompact"), QStringLiteral("DarkCompact"), QStringLiteral("LightExpanded"),
            QStringLiteral("ColorExpanded"), QStringLiteral("ImageExpanded"), QStringLiteral("DarkExpanded")};
}

QList<XAThemePresets::Setting> XAThemePresets::settingsForPreset(const QString &name)
{
    QList<Setting> settings;
    // indexOf() returns -1 for an unknown name, which must be caught before it is used as an array
    // index.
    const int column = presetNames().indexOf(name);
    if (column < 0)
        return settings;
    // Row order is writing order, so moving a row in a table changes the order in which its key is
    // written.
    for (const IntRow &row : kIntRows)
        settings.append({QString::fromLatin1(row.key), QVariant(row.values[column])});
    for (const TextRow &row : kTextRows)
        settings.append({QString::fromLatin1(row.key), QVariant(QString::fromLatin1(row.values[column]))});
    return settings;
}

QList<XAThemePresets::Setting> XAThemePresets::kanbanSettings()
{
    return {{QStringLiteral("kanbanViewNodeStyle"), QVariant(2)},
            {QStringLiteral("kanbanNodeBorderStyle"), QVariant(0)},
            {QStringLiteral("kanbanTextColorStyle"), QVariant(1)},
            {QStringLiteral("kanbanViewNodeColorMarkerStyle"), QVariant(0)}};
}
