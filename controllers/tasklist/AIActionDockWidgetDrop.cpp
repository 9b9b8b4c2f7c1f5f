// Drops on the task list: links, files, mails and text from other programs
// become tasks at the drop point; a library context links the task under
// it; dragged tasks move there with one undo record; tasks dropped on the
// date or duration bar take the bar's value. Drag formats of this program
// are trusted only with this process's token and for tasks that exist.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/WorkAreaDragDrop.h"
#include "controllers/workarea/WorkAreaDrops.h"
#include "core/SpecialList.h"

#include <QDropEvent>
#include <QMimeData>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/UndoRedoObject.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "exchange/XADropParser.h"
#include "exchange/XAImportHelper.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

namespace {
const QString kPromisedCount = QStringLiteral("application/x-plomvander-promised-file-url-count");
const QString kPromisedType = QStringLiteral("application/x-plomvander-promised-file-content-type");
const QString kPromisedURLs = QStringLiteral("application/x-plomvander-promised-file-urls");
const QString kNextSteps = SpecialList::NextSteps;
const QString kDuration = SpecialList::ByDuration;

bool taskExists(ActionModel *model, const QString &uid)
{
    return !uid.isEmpty() && !model->getProjectUIDForActionUID(uid).isEmpty();
}

// Each task's project and parent, read for a list of tasks at once (a uid
// stored twice gives its last row, as getProjectUIDForActionUID and
// getSuperUIDForActionUID read it). A task not stored has no entry.
struct TaskPlaces {
    QHash<QString, QString> project;
    QHash<QString, QString> parent;
};

TaskPlaces readTaskPlaces(QSqlDatabase db, const QStringList &uids)
{
    TaskPlaces places;
    XADBHelper::forEachUIDChunk(uids, [&](const QStringList &chunk, const QString &marks) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("select uid, aiprojects_uid, super_uid from aiitems where uid in (") + marks
                           + QLatin1Char(')')))
            return false;
        for (int i = 0; i < chunk.size(); ++i)
            query.bindValue(i, chunk.at(i));
        if (!query.exec())
            return false;
        while (query.next()) {
            const QString uid = query.value(0).toString();
            places.project.insert(uid, query.value(1).toString());
            places.parent.insert(uid, query.value(2).toString());
        }
        return true;
    });
    return places;
}

// The dragged tasks of this program's own drag that still exist and that
// the user may change (a task of a project joined read-only stays where it
// is); a dragged task below another dragged task moves with it and is left
// out. The tasks' places are read once for all of them, each project's
// write access once per project; places gets the places of the tasks kept.
QStringList ownDraggedTasks(ActionModel *model, AIActionMapWidget *map, QSqlDatabase db, const QMimeData *data,
                            TaskPlaces *places)
{
    QStringList uids;
    if (!XAHelper::hasOwnDragToken(data))
        return uids;
    QStringList dragged;
    for (const QString &uid : XADropParser::draggedUIDList(data)) {
        if (!uid.isEmpty() && !dragged.contains(uid))
            dragged.append(uid);
    }
    *places = readTaskPlaces(db, dragged);
    // canModifyTask: a task without a project may change, else its project decides.
    QHash<QString, bool> writable;
    for (const QString &uid : qAsConst(dragged)) {
        const QString project = places->project.value(uid);
        if (project.isEmpty())
            continue; // not stored (or in no project): no task of this program's lists
        auto known = writable.constFind(project);
        if (known == writable.constEnd())
            known = writable.insert(project, map->canModifyProject(project));
        if (known.value())
            uids.append(uid);
        else
            xaDebug() << "READ ONLY TASK NOT MOVED" << uid;
    }
    // Only a task with a parent can lie below another dragged task: its
    // parents are climbed (no walk down a dragged subtree).
    const QSet<QString> kept(uids.cbegin(), uids.cend());
    QStringList out;
    for (const QString &uid : qAsConst(uids)) {
        bool below = false;
        if (!places->parent.value(uid).isEmpty()) {
            for (const QString &ancestor : model->supertaskListForUID(uid))
                below = below || (ancestor != uid && kept.contains(ancestor));
        }
        if (!below)
            out.append(uid);
    }
    return out;
}
} // namespace

void AIActionDockWidget::addNewDropItem(QDropEvent *event, bool dropOnTopView, QString overrideProject,
                                        QDateTime overrideReview, QString overrideDuration)
{
    xaDebug() << "AIActionDockWidget::addNewDropItem" << dropOnTopView << overrideProject << overrideReview
              << overrideDuration;
    ActionModel *model = this->model();
    AIActionMapWidget *map = _mapWidget;
    if (!event || !event->mimeData() || !model || !map) {
        emit deactivateFirstRun();
        return;
    }
    const QMimeData *data = event->mimeData();
    const QPoint pos = event->pos();

    // The row under the drop and the part of it the drop fell on (as its
    // marker showed it: in special and context lists never a subtask).
    QModelIndex target;
    int segment = ActionModel::DroppedOnNodeSegmentOnTop;
    if (!dropOnTopView) {
        target = map->drops()->dropIndexAt(pos);
        if (target.isValid()) {
            const QString uid = target.sibling(target.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
            if (uid == SpecialList::RecentlyCompleted) {
                target = QModelIndex();
            } else if (QQuickItem *node = map->nodeForIndex(target, QString(), 0)) {
                segment = map->drops()->dropSegmentTakenForNode(node, pos.x(), pos.y());
            }
        }
    }
    const QString targetList = overrideProject.isEmpty() ? _currentSelectionUID : overrideProject;
    QDateTime review = overrideReview;
    if (!review.isValid() && targetList == kNextSteps)
        review = dropDateForCurrentView();
    QString duration = overrideDuration;
    if (duration.isEmpty() && targetList == kDuration)
        duration = dropDurationForCurrentView();
    // Links and files dropped left of a row's indentation go to the top level.
    const auto indentationRule = [&](QModelIndex row) {
        const int depth = XAHelper::getIndentationLevelForIndex(row);
        if (row.isValid() && pos.x() <= int((14 * depth + 5) * pixelScaleFactor()))
            return QModelIndex();
        return row;
    };
    const auto finishAdd = [&](const QModelIndex &result, bool reloadOnFailure) {
        if (result.isValid()) {
            updateAndSelect(result, false);
            if (_currentLoadFlag == ActionModel::LoadByContextUID)
                emit itemCountForContextUIDChanged(targetList);
        } else if (reloadOnFailure) {
            map->reloadAfterDrag();
        }
    };
    const auto finishList = [&]() {
        emit itemCountInListChanged(QString(), QString());
        emit actionModelInvalidated();
        emit deactivateFirstRun();
    };

    if (data->hasFormat(kPromisedCount) && data->hasFormat(kPromisedType)) {
        xaDebug() << "PROMISED FILES" << XAHelper::dragFormatText(data, kPromisedType).left(200);
        const QModelIndex result = XAHelper::processURLDropOnIndex(event, indentationRule(target), segment, model,
                                                                   targetList, _currentLoadFlag, review, duration);
        if (result.isValid())
            finishAdd(result, false);
        else
            map->reload(true);
        finishList();
        return;
    }

    if (data->hasFormat(QStringLiteral("corbelnest/aicontexts_uid"))) {
        const QString contextUID = XAHelper::dragFormatText(data, QStringLiteral("corbelnest/aicontexts_uid"));
        const QString taskUID =
            target.isValid() ? target.sibling(target.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString()
                             : QString();
        // Only this program's own drag of a stored context, onto a stored
        // task the user may change.
        const bool trusted = XAHelper::hasOwnDragToken(data) && !model->getContextNameForContextUID(contextUID).isEmpty()
                             && taskExists(model, taskUID) && map->canModifyTask(taskUID);
        if (trusted) {
            const Qt::KeyboardModifiers modifiers = event->keyboardModifiers();
            const QString type = modifiers == Qt::ShiftModifier ? QStringLiteral("R") : QString();
            if (model->addContextToUID(contextUID, taskUID, type)) {
                map->update(target);
                event->setDropAction(Qt::CopyAction);
                event->accept();
                emit itemCountForContextUIDChanged(contextUID);
            }
        } else {
            xaDebug() << "CONTEXT DROP REFUSED" << contextUID << taskUID;
        }
        emit deactivateFirstRun();
        return;
    }

    if (data->hasFormat(QStringLiteral("corbelnest/aiitems_id"))) {
        // A task moved inside the work area, which places it itself.
        emit deactivateFirstRun();
        return;
    }

    if (data->hasFormat(QStringLiteral("corbelnest/aicalendar_entry_notes"))) {
        const QModelIndex result = XAHelper::processTextDropOnIndex(event, target, segment, model, targetList,
                                                                    _currentLoadFlag, review, duration);
        if (_currentSelectionUID == kNextSteps && review.isValid())
            model->reloadItems();
        else if (result.isValid())
            finishAdd(result, false);
        else
            map->reload(true);
        emit itemCountInListChanged(QString(), QString());
        emit actionModelInvalidated();
        emit deactivateFirstRun();
        return;
    }

    if (data->hasFormat(QStringLiteral("xa-action")) && data->hasFormat(QStringLiteral("xa-uidcount"))) {
        TaskPlaces before;
        QStringList uids = ownDraggedTasks(model, map, _db, data, &before);
        if (uids.isEmpty()) {
            xaDebug() << "MULTI DROP WITHOUT TASKS OF THIS PROGRAM";
            finishList();
            return;
        }
        const QString targetUID =
            target.isValid() ? target.sibling(target.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString()
                             : QString();
        // Every ancestor of the target counts, completed and deleted ones too.
        const QStringList targetAncestors = targetUID.isEmpty() ? QStringList() : model->supertaskListForUID(targetUID);
        for (const QString &uid : uids) {
            if (!targetUID.isEmpty() && (uid == targetUID || targetAncestors.contains(uid))) {
                xaDebug() << " CANCEL DROP > TARGET IS PART OF SOURCE: " << targetUID << " found to be subtask of "
                          << uid;
                event->ignore();
                return;
            }
        }
        // The project the tasks are filed into, as the move files them (none:
        // they keep theirs). A task that would change project into one that
        // takes no tasks stays, as a single dragged task does.
        const QString destination = XAHelper::projectForDropOnIndex(target, segment, model);
        if (!destination.isEmpty() && !map->dragDrop()->projectTakesTasks(destination)) {
            QStringList staying;
            for (const QString &uid : qAsConst(uids))
                if (before.project.value(uid) == destination)
                    staying << uid;
            if (staying.size() != uids.size())
                xaDebug() << " DROP > TARGET PROJECT TAKES NO TASKS: " << targetUID << destination;
            uids = staying;
        }
        if (uids.isEmpty()) {
            event->ignore();
            return;
        }
        QStringList oldParents, oldProjects;
        QStringList leaving;
        for (const QString &uid : uids) {
            oldParents << before.parent.value(uid);
            oldProjects << before.project.value(uid);
            // A task filed into another project leaves its lane, and so
            // does its subtree.
            if (!destination.isEmpty() && before.project.value(uid) != destination)
                leaving << uid << model->getSubtasksUIDListForTaskUID(uid, QString());
        }
        const QVariantMap lanes = TaskCommands::swimLanesOf(model, leaving);
        // In a list sorted by hand the drop rewrites order rows: the rows
        // before and after go with the undo record.
        const bool byHand = model->itemSortOrder() == 5;
        const QVariantList orderBefore = byHand ? model->manualOrderRowsOfLoadedTasks(uids) : QVariantList();
        // One durable write for the whole drop, as it is one undo step.
        XADBTransaction transaction(_db);
        const bool moved = XAHelper::moveUIDListToIndex(uids, target, segment, model);
        // Below the rows of a project sorted by hand the tasks come last,
        // in drag order, as a single task dropped there does.
        const int listType = model->currentModelType();
        if (moved && !target.isValid() && !destination.isEmpty() && model->itemSortOrder() == 5
            && (listType == ActionModel::LoadByProjectUID || listType == ActionModel::LoadBySharedProjectUID)) {
            const TaskPlaces placed = readTaskPlaces(_db, uids);
            QStringList last;
            for (const QString &uid : qAsConst(uids))
                if (placed.parent.value(uid).isEmpty() && placed.project.value(uid) == destination)
                    last << uid;
            // A project's order is one, whether its list shows it as the
            // user's own or as a joined shared project.
            const QString kind = QStringLiteral("P");
            model->removeManualSortingForTasksIn(kind, destination, QString(), QString(), QString(), QString());
            model->saveManualSortOrderForTasksIn(kind, destination, QString(), QString(), last, QString(), 3);
        }
        transaction.commit();
        if (moved) {
            event->acceptProposedAction();
            QStringList newParents, newProjects;
            const TaskPlaces after = readTaskPlaces(_db, uids);
            for (const QString &uid : uids) {
                newParents << after.parent.value(uid);
                newProjects << after.project.value(uid);
            }
            // The projects go with the record so that undo also takes tasks
            // from other projects back there.
            auto *record = new UndoRedoObject(UndoKind::MoveMany, targetUID, QStringLiteral("super_uid"), oldParents,
                                              uids, this, newParents, oldProjects, newProjects, lanes);
            if (byHand) {
                QVariantList removed, added;
                ActionModel::manualOrderChange(orderBefore, model->manualOrderRowsOfLoadedTasks(uids), &removed,
                                               &added);
                record->setOrderRows(removed, added);
            }
            emit undoableActionTriggered(record);
        }
        // The moves do not redraw one by one: the list is read again once.
        map->reloadAfterDrag();
        finishList();
        return;
    }

    if (data->hasUrls()) {
        const QModelIndex result = XAHelper::processURLDropOnIndex(event, indentationRule(target), segment, model,
                                                                   targetList, _currentLoadFlag, review, duration);
        if (result.isValid()) {
            finishAdd(result, false);
        } else {
            map->reloadAfterDrag();
            emit itemCountInListChanged(QString(), targetList);
        }
        finishList();
        return;
    }

    if (data->hasText()) {
        const QModelIndex result = XAHelper::processTextDropOnIndex(event, target, segment, model, targetList,
                                                                    _currentLoadFlag, review, duration);
        finishAdd(result, true);
        finishList();
        return;
    }

    emit deactivateFirstRun();
}

namespace {
// The tasks a bar drop carries: one dragged task or a multi-selection,
// only from this program's own drags and only tasks that exist.
QStringList barDropTasks(ActionModel *model, const QMimeData *data, int segment, bool *single)
{
    *single = false;
    if (!data || !XAHelper::hasOwnDragToken(data))
        return {};
    if (segment >= 0 && data->hasFormat(QStringLiteral("corbelnest/aiitems_id"))) {
        *single = true;
        const QString uid = XAHelper::dragFormatText(data, QStringLiteral("corbelnest/aiitems_id"));
        return taskExists(model, uid) ? QStringList{uid} : QStringList();
    }
    if (data->hasFormat(QStringLiteral("xa-action")) && data->hasFormat(QStringLiteral("xa-uidcount"))) {
        QStringList uids;
        for (const QString &uid : XADropParser::draggedUIDList(data))
            if (!uids.contains(uid) && taskExists(model, uid))
                uids << uid;
        return uids;
    }
    return {};
}
} // namespace

void AIActionDockWidget::moveDropItemToDateSegment(QDropEvent *event, int segment)
{
    xaDebug() << "AIActionDockWidget::moveDropItemToDateSegment" << segment;
    moveDropItemToBarSegment(event, segment, false);
}

void AIActionDockWidget::moveDropItemToDurationSegment(QDropEvent *event, int segment)
{
    xaDebug() << "AIActionDockWidget::moveDropItemToDurationSegment" << segment;
    moveDropItemToBarSegment(event, segment, true);
}

void AIActionDockWidget::moveDropItemToBarSegment(QDropEvent *event, int segment, bool durationBar)
{
    ActionModel *model = this->model();
    AIActionMapWidget *map = _mapWidget;
    if (!event || !model || !map || _currentSelectionUID != (durationBar ? kDuration : kNextSteps))
        return;
    bool single = false;
    QStringList uids = barDropTasks(model, event->mimeData(), segment, &single);
    // A drop with no bar entry selected, or without tasks of this program,
    // changes nothing.
    const QDateTime date = map->getDateTimeForDayPickerSelection();
    const bool selected = durationBar ? map->getEndDurationForDurationPickerSelection() > 0 : date.isValid();
    if (uids.isEmpty() || !selected) {
        event->ignore();
        return;
    }
    if (single) {
        // A generated occurrence of a repeating task is stored first: the
        // day its dragged row showed (its other days carry the same uid).
        const QString occurrence =
            XAHelper::dragFormatText(event->mimeData(), XADropParser::occurrenceFormat());
        const QModelIndex row = occurrence.isEmpty() ? model->indexForUID(uids.first(), QString())
                                                     : model->indexForOccurrence(uids.first(), occurrence);
        if (!occurrence.isEmpty() && !row.isValid()) {
            event->ignore();
            return;
        }
        if (row.isValid() && map->makeEditable(row))
            uids[0] = model->index(row.row(), col(TaskColumn::UID), row.parent()).data(Qt::DisplayRole).toString();
    }
    const QString duration = map->getDurationForDurationPickerSelection();
    map->prepareModelChange();
    map->deselectAll(QString());
    XADBTransaction transaction(_db);
    for (const QString &uid : qAsConst(uids)) {
        if (!map->canModifyTask(uid)) {
            xaDebug() << "READ ONLY TASK SKIPPED" << uid;
            continue;
        }
        if (durationBar) {
            const QString old = model->getDurationForItemUID(uid);
            if (model->setDurationForUID(duration, uid))
                emit undoableActionTriggered(new UndoRedoObject(
                    UndoKind::DateOrDuration, uid, QStringLiteral("duration"), old, duration, this, QVariant()));
        } else {
            const QString old = model->getReviewDateForItemUID(uid);
            if (model->setReviewDateForUID(date, uid))
                emit undoableActionTriggered(new UndoRedoObject(UndoKind::DateOrDuration, uid,
                                                                QStringLiteral("review_dt"), old,
                                                                XAHelper::qDateTimeToSQLDate(date), this, QVariant()));
        }
    }
    transaction.commit();
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (durationBar)
        map->reloadDurationBarCounters();
    else
        map->reloadCalendarBarCounters();
    if (!single)
        QTimer::singleShot(10, this, [this]() { reloadWithFilterApplied(false, true); });
    if (!single || !durationBar)
        emit itemDateChanged();
}

void AIActionDockWidget::addMacOutlookItemsDroppedOnProject(QDropEvent *event, QString uid, QString nextReview,
                                                            QString addContextUID)
{
    xaDebug() << "AIActionDockWidget::addMacOutlookItemsDroppedOnProject" << uid << nextReview << addContextUID;
    ActionModel *model = this->model();
    if (!event || !event->mimeData() || !model)
        return;
    const QMimeData *data = event->mimeData();
    if (!data->hasFormat(kPromisedCount) || !data->hasFormat(kPromisedType))
        return;
    const QList<QUrl> urls = XADropParser::decodePromisedFileURLs(data->data(kPromisedURLs));
    // Filed as every add files: a context gets an Inbox task linked to it,
    // special lists, Completed and the Trash give Inbox tasks.
    QString listContext;
    const QString target = quickAddTarget(uid, &listContext);
    const bool shown = uid == _currentSelectionUID;
    // Items cut to the field limits by the classifier, told at the end.
    int cut = 0;
    const auto tellCut = qScopeGuard([&cut]() { XAImportHelper::tellCut(cut); });
    for (const QUrl &url : urls) {
        const QString location = url.isLocalFile() ? QStringLiteral("file://") + url.toLocalFile()
                                                   : XAHelper::decodeFilenamePercentEncoded(url.toString());
        XAImportHelper classifier(location, event);
        cut += classifier.wasCut() ? 1 : 0;
        const QString title = classifier.getSubject();
        const QString newUID = shown ? model->appendRowAsSibling(-1, QModelIndex(), -1, title, QString(), nextReview,
                                                                 target, true)
                                     : model->appendRowToCollection(target, title, QString(), nextReview, QString(),
                                                                    QString(), QString(), QString());
        if (newUID.isEmpty())
            continue;
        if (classifier.hasBody())
            model->setValueForUID(newUID, QStringLiteral("comment"), classifier.getBody());
        if (classifier.isLocalFile()
            && !model->addAttachmentToUID(QUrl::fromLocalFile(classifier.getFilePath()).toString(), newUID, 0)) {
            const QString error = model->lastAttachmentError;
            model->lastAttachmentError.clear();
            XAQMLHelper dialog;
            dialog.execSimpleDialogWithCloseButton(tr("Error adding attachment"), error);
        }
        if (!listContext.isEmpty())
            model->addContextToUID(listContext, newUID, QString());
        if (shown) {
            updateAndSelect(model->indexForUID(newUID, QString()), false);
            continue;
        }
        // The list's counter (a list uid is no context).
        emit itemCountInListChanged(QString(), target);
        if (!listContext.isEmpty())
            emit itemCountForContextUIDChanged(listContext);
        if (!model->getContextNameForContextUID(addContextUID).isEmpty()
            && model->addContextToUID(addContextUID, newUID, QString()))
            emit itemCountForContextUIDChanged(addContextUID);
    }
}

void AIActionDockWidget::addOutlookItemsDroppedOnProject(QDropEvent *event, QString uid, QString nextReview,
                                                         QString addContextUID)
{
    Q_UNUSED(event)
    xaDebug() << "AIActionDockWidget::addOutlookItemsDroppedOnProject" << uid << nextReview << addContextUID;
}
