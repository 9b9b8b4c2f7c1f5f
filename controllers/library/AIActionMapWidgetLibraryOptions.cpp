// Options of library entries and the list on screen, the quick access
// filter of the library's section header, and the add/remove pickers of the
// library's three tabs: named slots handed over to the library's commands.
#include "controllers/workarea/AIActionMapWidget.h"

#include "controllers/library/LibraryCommands.h"
#include "controllers/library/LibraryPanelController.h"

// Type is "P", "C" or "D". Another type, the Inbox, or a project with share flag "0" gives a list
// made from no entries.
QList<QObject *> AIActionMapWidget::actionBarShowOptionsForSelection(QString type, QString uid) { return libraryPanel()->commands()->optionsForSelection(type, uid); }
// The action is the identifier string of the chosen entry, such as EDIT_PROJECT, not its
// translated label. Removals do not run inside this call: the commands start them from a 50 ms
// timer.
void AIActionMapWidget::actionBarShowOptionsForSelectionChanged(QString action, QString uid) { libraryPanel()->commands()->optionForSelectionChosen(action, uid); }
void AIActionMapWidget::cloudShareOrLogin() { libraryPanel()->commands()->cloudShareOrLogin(); }
QList<QObject *> AIActionMapWidget::librarySectionHeaderSelection(QString uid) { return libraryPanel()->commands()->sectionHeaderOptions(uid); }
void AIActionMapWidget::librarySectionHeaderSelectionChanged(QString action) { libraryPanel()->commands()->sectionHeaderOptionChosen(action); }
// The choice is stored in the settings in either case; reload only decides whether the focus list
// is filled again at once.
void AIActionMapWidget::setQuickAccessLoader(QString loader, bool reload) { libraryPanel()->commands()->setQuickAccessLoader(loader, reload); }
QString AIActionMapWidget::quickAccessLoader() const { return libraryPanel()->commands()->quickAccessLoader(); }

QStringList AIActionMapWidget::focusActionPickerList() const { return libraryPanel()->commands()->focusActionPickerList(); }
// Counted from a freshly built list, so the size cannot drift from the labels.
int AIActionMapWidget::focusActionPickerListSize() const { return focusActionPickerList().size(); }
int AIActionMapWidget::focusActionPickerSelectionChanged(int index) { return libraryPanel()->commands()->focusActionPickerSelectionChanged(index); }
QStringList AIActionMapWidget::projectsActionPickerList() const { return libraryPanel()->commands()->projectsActionPickerList(); }
// The result follows the selection: 4 labels, or 6 while a user's own project is selected.
int AIActionMapWidget::projectsActionPickerListSize() const { return projectsActionPickerList().size(); }
int AIActionMapWidget::projectsActionPickerSelectionChanged(int index) { return libraryPanel()->commands()->projectsActionPickerSelectionChanged(index); }
QStringList AIActionMapWidget::contextsActionPickerList() const { return libraryPanel()->commands()->contextsActionPickerList(); }
int AIActionMapWidget::contextsActionPickerListSize() const { return contextsActionPickerList().size(); }
// The index is a position in the list as built at this moment; one outside it does nothing. The
// result is 0 in either case.
int AIActionMapWidget::contextsActionPickerSelectionChanged(int index) { return libraryPanel()->commands()->contextsActionPickerSelectionChanged(index); }
