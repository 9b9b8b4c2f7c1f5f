// The commands on the library's entries: adding, renaming, counting and
// deleting projects and contexts, the reloads of the three library models,
// folding and search, the options of an entry and of a section header, the
// add/remove pickers of the three tabs, and a project dropped on the
// dashboard. The models do the SQL; these decide which model is meant, the
// order of the steps, what the user is asked and which list shows after.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "models/XALibraryCounts.h"

class AIActionMapWidget;
class LibraryPanelController;
class ProjectListModel;

class LibraryCommands : public QObject
{
    Q_OBJECT

public:
    LibraryCommands(AIActionMapWidget *workArea, LibraryPanelController *panel);

    // Adding
    void addProject(int category, bool createAsSubproject);
    QString addSubprojectForProject(QString parentUID, const QString &title);
    void addProjectSibling();
    void addContext(bool createAsSubcontext);

    // Renaming
    void updateProjectTitle(const QString &uid, const QString &title);
    void updateContextTitle(const QString &uid, const QString &title);

    // Counters
    void updateProjectCounterForUID(const QString &uid);
    void updateContextCounterForUID(const QString &uid);
    void updateInboxCounter();
    int projectCounterForUID(const QString &uid) const;

    // Deleting (the underscored halves act without asking)
    void deleteContext(const QString &uid);
    void deleteContextNow(const QString &uid);
    void deleteProject(const QString &uid);
    void deleteProjectNow(const QString &uid);
    void deleteProjectFromLibrary(const QString &uid);
    void deleteContextFromLibrary(const QString &uid);
    void deletePendingProject();
    void deletePendingContext();
    void deleteSelectedItem();

    // Reloads
    void reloadProject(const QString &uid);
    void reloadContext(const QString &uid);
    void reloadFocus(const QString &uid);
    void reloadLibrary();
    // The library read again after a change from outside (a sync, an
    // import): a large library's counts are read on a worker, then the
    // three lists are rebuilt with them in one turn (a smaller library's
    // at once, as reloadLibrary).
    void reloadLibraryAfterOutsideChange();
    // True while such a reading is under way (the library shows the rows
    // it had).
    bool libraryReadPending() const;
    void setProjectModelInvalidated(const QString &projectUID);

    // Folding and search on the tab shown
    void collapseLibrarySection(const QString &uid);
    void expandLibrarySection(const QString &uid);
    void libraryExpandAll();
    void libraryExpandActive();
    void libraryCollapseAll();
    void projectTreeExpandAll();
    void projectTreeExpandActive();
    void projectTreeCollapseAll();
    void contextTreeExpandAll();
    void contextTreeCollapseAll();
    void reloadLibrarySectionForSearch(const QString &searchstring);

    // Options of an entry and of a section header
    QList<QObject *> optionsForSelection(const QString &type, const QString &uid);
    void optionForSelectionChosen(const QString &action, const QString &uid);
    void cloudShareOrLogin();
    QList<QObject *> sectionHeaderOptions(const QString &uid);
    void sectionHeaderOptionChosen(const QString &action);
    void setQuickAccessLoader(const QString &loader, bool reload);
    QString quickAccessLoader() const;

    // The add/remove pickers of the three tabs
    QStringList focusActionPickerList() const;
    int focusActionPickerSelectionChanged(int index);
    QStringList projectsActionPickerList() const;
    int projectsActionPickerSelectionChanged(int index);
    QStringList contextsActionPickerList() const;
    int contextsActionPickerSelectionChanged(int index);

    // A project of the library dropped on the dashboard becomes its first tile.
    void dropProjectOnMap(const QString &uri);

private:
    // reloadProject / reloadContext / reloadLibrary, with the counts read
    // already when counts is given.
    // The project list with the panel's sort order and load options set.
    ProjectListModel *projectModelWithOptions();
    void reloadProjects(const XALibraryCounts::Counts *counts, int level);
    void reloadContexts(const XALibraryCounts::Counts *counts, int level);
    void reloadLibraryWith(const XALibraryCounts::Counts *counts, int level);

    AIActionMapWidget *_workArea;
    LibraryPanelController *_panel;
    // uids waiting for the deferred deletes from an entry's delete button
    QString _pendingDeleteProjectUID;
    QString _pendingDeleteContextUID;
    // The worker's reading of the counts for reloadLibraryAfterOutsideChange.
    XALibraryCounts *_outsideCounts = nullptr;
};
