#pragma once
// The twelve theme presets: four colour families (Light, Color, Image, Dark)
// by three densities (Single, Compact, Expanded). A preset is a table of
// twenty settings keys written in a fixed order; four kanban keys follow on
// every application.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class XAThemePresets
{
public:
    struct Setting {
        QString key;
        QVariant value; // int, or QString for the two text keys
    };

    // The preset names in the order in which they are tested.
    static QStringList presetNames();
    // The twenty keys of the preset in writing order; empty for an unknown
    // name (compared exactly, case-sensitive).
    static QList<Setting> settingsForPreset(const QString &name);
    // The four kanban keys written after every preset.
    static QList<Setting> kanbanSettings();
};
