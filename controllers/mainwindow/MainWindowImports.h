#pragma once
// The File menu's imports and the work area's import picker: the reminders
// lists of the calendar folder, the file imports of the import manager
// (mind maps, CSV), Google Tasks, and the window's progress overlay over
// long work with its Cancel. Owned by the main window controller, which
// keeps the import commands by name as one-line forwarders.
#include <QObject>
#include <QString>
#include <functional>

class MainWindowQMLIntegrated;
class XAGoogleTasksImportManager;
class XAImportManager;

class MainWindowImports : public QObject
{
    Q_OBJECT
public:
    // showProject: shows a library project as the current list (an empty
    // uid falls back to the inbox).
    MainWindowImports(MainWindowQMLIntegrated *window, std::function<void(const QString &)> showProject);
    ~MainWindowImports() override;

    // The file import manager (made on first use). One set here (tests) is
    // used instead and not owned.
    XAImportManager *importManager();
    void setImportManager(XAImportManager *manager);
    // The Google Tasks import dialog (made by the first Google Tasks import).
    XAGoogleTasksImportManager *googleTasksImportManager() const { return _googleTasksImportManager; }

    // The window's progress overlay over long work (the root's functions;
    // the signal for other listeners); total 0: no count of steps;
    // cancellable shows its Cancel button.
    void showWorkProgress(const QString &text, int done = 0, int total = 0, bool cancellable = false);
    void hideWorkProgress();

public slots:
    void importFromOSXReminders();
    void importFromGoogleTasks();
    void importFromOutlookTasks();
    void importMindMap();
    void importMindManagerMap();
    void importTaskListCSV();
    void importTaskListJSON();
    void importTaskListXML();
    void importFromIOSReminders();
    void runImportFromIOSReminders();
    void runImportFromGoogleTasks();
    // The progress overlay's Cancel: stops the running import (its rows are
    // rolled back).
    void cancelWorkProgress();
    // After an import: the library's projects reloaded and shown, the
    // project's counter, and the project as the current list (an empty uid
    // shows the Inbox).
    void showImportedProject(const QString &projectUID);

signals:
    // The window's progress overlay was shown (text, steps) or hidden ("").
    void workProgressChanged(QString text, int done, int total);

private:
    // Runs one file import and shows its project (the CSV import only when
    // a project was made).
    void runFileImport(QString (XAImportManager::*start)(), bool onlyWhenImported);
    // An import's progress in the overlay, with Cancel; hidden when done.
    void showImportProgress(int done, int total);

    MainWindowQMLIntegrated *_w;
    std::function<void(const QString &)> _showProject;
    XAImportManager *_importManager = nullptr;
    bool _importManagerOwned = false;
    XAGoogleTasksImportManager *_googleTasksImportManager = nullptr;
};
