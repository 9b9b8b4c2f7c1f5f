#pragma once
// Applies the stored settings to the library, the task list, the work area
// and the window: once at the end of start-up and again on each change
// signal of the preferences (connected to its slots). Every key is read in
// place with its default. Owned by the main window controller.
#include <QObject>

#include "controllers/mainwindow/MainWindowMenuCommands.h"

class MainWindowMenus;
class MainWindowQMLIntegrated;

class MainWindowSettings : public QObject, public MainWindowMenuCommands
{
    Q_OBJECT
public:
    MainWindowSettings(MainWindowQMLIntegrated *window, MainWindowMenus &menus);

    // The library's width and visibility as stored (start-up).
    void readSidebarSettings();
    // The library's show options (with their View menu marks), then the library reloaded.
    void loadLibrarySettings();
    // The task list's in-place options (with their marks) and dashboard scope.
    void loadTaskListSettings();

public slots:
    void displaySettingsChanged();
    void inspectorSettingsChanged();
    // The sort order (-1: the stored one), its View menu mark; the list
    // reloads when the order changed.
    void setItemSorting(int order);
    void reviewSettingsChanged();
    void calSidebarSettingsChanged();
    void taskListSettingsChanged();
    // The preferences' task list settings (a theme preset, the load
    // styles): as above, and the shown view takes its stored load style
    // (the preview lines), which a list of the same view keeps otherwise.
    void taskListPreferencesChanged();

private:
    void applyTaskListSettings(bool loadStyle);

    MainWindowQMLIntegrated *_window;
    MainWindowMenus &_menus;
};
