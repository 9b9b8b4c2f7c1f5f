// The navigation history of the task list: every list loaded is recorded,
// back and forward load a recorded list again; the top bar shows the counts.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/SpecialList.h"

#include "core/HistoryObject.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"

namespace {
// Entries kept in each direction.
constexpr int kHistoryLimit = 11;

QStringList uidsOf(const QList<HistoryObject *> &list)
{
    QStringList out;
    for (const HistoryObject *entry : list)
        out << entry->selectionUID();
    return out;
}
} // namespace

QStringList AIActionDockWidget::historyUIDs() const
{
    return uidsOf(projectUIDHistory);
}

QStringList AIActionDockWidget::forwardHistoryUIDs() const
{
    return uidsOf(projectUIDForwardHistory);
}

void AIActionDockWidget::addToHistory(QString selectionUID, int loadflag, int aidfilterPreset, int order,
                                      QDateTime start, QDateTime end, int durationstart, int durationend)
{
    if (selectionUID.isEmpty() || selectionUID == SpecialList::Contexts)
        return;
    // Reloading the list on screen (other filters, sort or window) adds nothing.
    if (!projectUIDHistory.isEmpty() && projectUIDHistory.last()->selectionUID() == selectionUID)
        return;
    projectUIDHistory.append(
        new HistoryObject(selectionUID, loadflag, aidfilterPreset, order, start, end, durationstart, durationend));
}

void AIActionDockWidget::dropGoneListsFromHistory()
{
    if (!_model)
        return;
    QStringList projects;
    QStringList contexts;
    for (const QList<HistoryObject *> *list : {&projectUIDHistory, &projectUIDForwardHistory}) {
        for (const HistoryObject *entry : *list)
            (entry->loadflag() == ActionModel::LoadByContextUID ? contexts : projects) << entry->selectionUID();
    }
    const QStringList goneProjects = _model->goneListUIDs(projects, false);
    const QStringList goneContexts = _model->goneListUIDs(contexts, true);
    if (goneProjects.isEmpty() && goneContexts.isEmpty())
        return;
    for (QList<HistoryObject *> *list : {&projectUIDHistory, &projectUIDForwardHistory}) {
        for (int i = list->size() - 1; i >= 0; --i) {
            const HistoryObject *entry = list->at(i);
            if ((entry->loadflag() == ActionModel::LoadByContextUID ? goneContexts : goneProjects)
                    .contains(entry->selectionUID()))
                delete list->takeAt(i);
        }
    }
    // A list met twice in a row (around a dropped one) is one step back.
    for (int i = projectUIDHistory.size() - 1; i > 0; --i) {
        if (projectUIDHistory.at(i)->selectionUID() == projectUIDHistory.at(i - 1)->selectionUID())
            delete projectUIDHistory.takeAt(i);
    }
}

void AIActionDockWidget::updateHistoryStatus()
{
    // A project or context deleted since it was shown is no step back or
    // forward.
    dropGoneListsFromHistory();
    while (projectUIDHistory.size() > kHistoryLimit)
        delete projectUIDHistory.takeFirst();
    while (projectUIDForwardHistory.size() > kHistoryLimit)
        delete projectUIDForwardHistory.takeFirst();
    if (_mapWidget) {
        _mapWidget->setPrevHistoryCount(projectUIDHistory.size());
        _mapWidget->setNextHistoryCount(projectUIDForwardHistory.size());
    }
}

void AIActionDockWidget::reloadPrevFromHistory()
{
    xaDebug() << "void AIActionDockWidget::reloadPrevFromHistory()" << projectUIDHistory.size();
    updateHistoryStatus();
    if (projectUIDHistory.isEmpty())
        return;
    // The last entry is the list on screen, unless that list is gone or
    // is not recorded: then the last entry is the step back.
    if (projectUIDHistory.last()->selectionUID() == _currentSelectionUID) {
        if (projectUIDHistory.size() < 2)
            return;
        projectUIDForwardHistory.append(projectUIDHistory.takeLast());
    }
    // The entry before stays in the back list; its load adds nothing.
    loadFromHistoryObject(projectUIDHistory.last());
}

void AIActionDockWidget::reloadNextFromHistory()
{
    xaDebug() << "void AIActionDockWidget::reloadNextFromHistory()" << projectUIDForwardHistory.size();
    updateHistoryStatus();
    if (projectUIDForwardHistory.isEmpty())
        return;
    // The load records the list anew; the entry taken is not used again.
    HistoryObject *entry = projectUIDForwardHistory.takeLast();
    loadFromHistoryObject(entry);
    delete entry;
}

void AIActionDockWidget::loadFromHistoryObject(HistoryObject *lastProject)
{
    if (!lastProject)
        return;
    // Copied first: the load may drop entries from the lists.
    const QString uid = lastProject->selectionUID();
    const int loadflag = lastProject->loadflag();
    const int aidfilter = lastProject->aidfilterPreset();
    const int order = lastProject->order();
    xaDebug() << "void AIActionDockWidget::loadFromHistoryObject(HistoryObject*)" << uid << loadflag;
    // The list opens with its bar preset and ungrouped, as when picked, and
    // with the task-kind filter it had.
    reloadItemsBySelection(uid, false, loadflag, aidfilter, order, QString(), 0);
}
