// The scope bar: narrows the list on screen to one of the projects or
// contexts that occur in it. It keeps the names and uids of the list's
// projects and contexts ("All" first, and "None" for contexts), the kind
// and position chosen, and starts the reload that a choice asks for. QML
// binds to it as the property "scopeBar" of the bars' controller
// ("Bars.scopeBar"); the search field and its options are the bars'
// controller's.
#pragma once

#include <QObject>
#include <QStringList>

#include "controllers/workarea/WorkAreaScopeBar.h"

class AIActionMapWidget;

class ScopeBarController : public QObject, public WorkAreaScopeBar
{
    Q_OBJECT

public:
    explicit ScopeBarController(AIActionMapWidget *workArea);

    const int &kind() const override { return _kind; }
    const QStringList &projectNames() const override { return _projectNames; }
    const QStringList &contextNames() const override { return _contextNames; }
    int currentIndex() const { return _index; }

    // Fills the bar for a new list and shows the stored choice. With the
    // uids a layout walk gathered (projectUIDs, contextUIDs not null) the
    // rows are not walked again; otherwise the model is walked.
    void init(const QStringList *projectUIDs, const QStringList *contextUIDs);
    // Walks the model's rows for both lists and shows them.
    void reloadAfterChanges();
    // The names of the list's projects and contexts, "All" (and "None")
    // first; also keeps their uids.
    QStringList projectNameList();
    QStringList contextNameList();
    QString projectUID(int index) const;
    QString contextUID(int index) const;

    void setKind(int kind);
    // Chooses a project or context by its position and reloads 50 ms later.
    void chooseProject(int index);
    void chooseContext(int index);
    void choose(int index);
    // The chosen project or context for the next list load (empty when
    // "All" or nothing is chosen).
    QString projectUIDForLoad() const;
    QString contextUIDForLoad() const;

signals:
    // Requests the bar's QML carries out at once
    void scopeListsChanged(const QStringList &projectNames, const QStringList &contextNames);
    void scopeFilterRequested(int selector, int index);

private:
    void showLists();

    AIActionMapWidget *_area;
    int _kind = -1;
    int _index = 0;
    QStringList _projectNames;
    QStringList _projectUIDs;
    QStringList _contextNames;
    QStringList _contextUIDs;
    // The model's project and context uids read in one walk for a reload
    // (valid only while the lists are shown).
    bool _uidsRead = false;
    QStringList _readProjectUIDs;
    QStringList _readContextUIDs;
};
