// The drop routines of the task list: moving dragged tasks to a drop
// target, and new tasks from dropped links, files, mails and text.
#include "core/XAHelper.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "exchange/XADropParser.h"
#include "exchange/XAImportHelper.h"
#include "models/ActionModel.h"
#include "store/XAFieldLimits.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>

namespace {
const QString kInbox = SpecialList::Inbox;
const QString kNextSteps = SpecialList::NextSteps;
const QString kDuration = SpecialList::ByDuration;

QString uidOfRow(const QModelIndex &index)
{
    return index.isValid() ? index.sibling(index.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString()
                           : QString();
}

// A uid that tasks may be filed under: a stored project or the Inbox, never
// a list, a context, a section key, Completed or the Trash.
bool isTaskProject(ActionModel *model, const QString &uid)
{
    if (uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix))
        return false;
    if (uid == kInbox)
        return true;
    if (uid.startsWith(SpecialList::GlobalPrefix) || uid == QLatin1String("NOPROJECTUID"))
        return false;
    return model->projectExists(uid);
}

QString reviewText(const QDateTime &review)
{
    return review.isValid() ? XAHelper::qDateTimeToSQLDate(review) : QString();
}

void showDropError(ActionModel *model)
{
    if (!model || model->lastAttachmentError.isEmpty())
        return;
    const QString error = model->lastAttachmentError;
    model->lastAttachmentError.clear();
    XAQMLHelper dialog;
    dialog.execSimpleDialogWithCloseButton(XAHelper::tr("Error Processing Drop"), error);
}

// The preset a review list gives a new task: field and value.
bool reviewListPreset(const QString &list, const QString &duration, QString *field, QVariant *value)
{
    if (list == kDuration) {
        if (duration.isEmpty())
            return false;
        *field = QStringLiteral("duration");
        *value = duration;
        return true;
    }
    static const QList<QPair<QString, int>> flags = {{SpecialList::Flagged, 1},
                                                     {SpecialList::Important, 1},
                                                     {SpecialList::Urgent, 2},
                                                     {SpecialList::UrgentAndImportant, 3}};
    for (const auto &f : flags) {
        if (list == f.first) {
            *field = QStringLiteral("flagged");
            *value = f.second;
            return true;
        }
    }
    if (list == SpecialList::Priority) {
        *field = QStringLiteral("priority");
        *value = 3;
        return true;
    }
    return false;
}

bool isReviewList(const QString &list)
{
    static const QStringList lists = {kNextSteps,
                                      kDuration,
                                      SpecialList::Flagged,
                                      SpecialList::Important,
                                      SpecialList::Urgent,
                                      SpecialList::UrgentAndImportant,
                                      SpecialList::Priority,
                                      SpecialList::Everything,
                                      SpecialList::Repeating};
    return lists.contains(list);
}

void writePreset(ActionModel *model, const QString &uid, const QString &field, const QVariant &value)
{
    const QModelIndex row = model->indexForUID(uid, QString());
    if (row.isValid())
        model->setData(row.sibling(row.row(), ActionModel::getColumnFromFieldName(field)), value, Qt::EditRole);
    else
        model->setValueForUID(uid, field, value);
}

// Where a task made by a drop is filed: the list when it is a project, the
// Inbox for special lists; a context list files into the Inbox and links
// the context (returned in context).
QString dropTarget(ActionModel *model, const QString &list, int loadflag, QString *context)
{
    context->clear();
    if (loadflag == ActionModel::LoadByContextUID && !list.isEmpty()) {
        *context = list;
        return kInbox;
    }
    if (list.isEmpty())
        return QString();
    if (isTaskProject(model, list))
        return list;
    // A context uid handed over as the target of another list.
    if (!model->getContextNameForContextUID(list).isEmpty())
        *context = list;
    return kInbox;
}

// The manual-order key of the list on screen (type, list uid, window).
void manualOrderKey(ActionModel *model, const QString &targetProject, QString *type, QString *list, QString *from,
                    QString *till)
{
    const QString shown = model->currentModelUID();
    from->clear();
    till->clear();
    if (shown == kNextSteps) {
        *type = QStringLiteral("I");
        *list = shown;
        if (model->filterFromDate().isValid())
            *from = model->filterFromDate().toString(QStringLiteral("yyyyMMdd"));
        if (model->filterTillDate().isValid())
            *till = model->filterTillDate().toString(QStringLiteral("yyyyMMdd"));
        return;
    }
    if (shown == kDuration) {
        *type = QStringLiteral("I");
        *list = shown;
        if (model->filterMinDuration() > 0)
            *from = QString::number(model->filterMinDuration());
        if (model->filterMaxDuration() > 0)
            *till = QString::number(model->filterMaxDuration());
        return;
    }
    if (shown.left(8) == SpecialList::InternalPrefix) {
        *type = QStringLiteral("I");
        *list = shown;
        return;
    }
    switch (model->currentModelType()) {
    case 0:
        *type = QStringLiteral("P");
        *list = targetProject;
        break;
    case 1:
        *type = QStringLiteral("C");
        *list = shown;
        break;
    case 2:
        *type = QStringLiteral("I");
        *list = targetProject;
        break;
    case 3:
        // A joined shared project's order is the project's own ("P"), the
        // kind its list reads, whichever way the project is shown.
        *type = QStringLiteral("P");
        *list = targetProject;
        break;
    default:
        type->clear();
        *list = targetProject;
        break;
    }
}

// Moves a task with its subtree into project (a task already there keeps
// its subtasks where they are). The descendants change project in one list
// update, with no reload: the caller reloads once.
bool moveTaskTo(ActionModel *model, const QString &uid, const QString &newParent, const QString &project,
                QStringList *moved = nullptr)
{
    const QString present = model->getProjectUIDForActionUID(uid);
    if (!model->setSuperUIDForUID(newParent, uid, project, true))
        return false;
    if (moved)
        moved->append(uid);
    if (project.isEmpty() || present == project)
        return true;
    const QStringList below = model->getSubtasksUIDListForTaskUID(uid, QString());
    if (!below.isEmpty() && model->setProjectUIDForUIDList(project, below) && moved)
        moved->append(below);
    return true;
}

// The parent the dropped tasks get: the target row for a drop below it,
// else the target row's parent; none under a section row.
QString newParentForDrop(const QModelIndex &target, int segment)
{
    QString parent = segment == ActionModel::DroppedOnNodeSegmentBelow ? uidOfRow(target) : uidOfRow(target.parent());
    if (parent.startsWith(SpecialList::InternalPrefix))
        parent.clear();
    return parent;
}

bool isMarkerRow(const QString &uid)
{
    return uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix);
}

// In a list sorted by hand, stores the level's order with the new task at
// the place the model put its row (after the stored row before it, else
// before the one after it, else first under its parent), so that a reload
// shows it where it was dropped. The key is the list's, with the task's
// own project.
void keepNewTaskInHandOrder(ActionModel *model, const QString &uid)
{
    if (uid.isEmpty() || model->itemSortOrder() != 5)
        return;
    const QModelIndex row = model->indexForUID(uid, QString());
    if (!row.isValid())
        return;
    const QModelIndex parent = row.parent();
    QString relative;
    int position = 2;
    for (int r = row.row() - 1; r >= 0 && relative.isEmpty(); --r) {
        const QString before = model->index(r, col(TaskColumn::UID), parent).data(Qt::DisplayRole).toString();
        if (!isMarkerRow(before)) {
            relative = before;
            position = 1;
        }
    }
    const int rows = model->rowCount(parent);
    for (int r = row.row() + 1; r < rows && relative.isEmpty(); ++r) {
        const QString after = model->index(r, col(TaskColumn::UID), parent).data(Qt::DisplayRole).toString();
        if (after == SpecialList::RecentlyCompleted)
            break;
        if (!isMarkerRow(after)) {
            relative = after;
            position = 0;
        }
    }
    if (relative.isEmpty() && parent.isValid()) {
        relative = uidOfRow(parent);
        // Alone in a section: its place there needs no order row.
        if (isMarkerRow(relative))
            return;
    }
    QString type, list, from, till;
    manualOrderKey(model, model->getProjectUIDForActionUID(uid), &type, &list, &from, &till);
    model->removeManualSortingForTasksIn(type, list, from, till, model->getSuperUIDForActionUID(uid), QString());
    model->saveManualSortOrderForTasksIn(type, list, from, till, {uid}, relative, position);
}
} // namespace

QString XAHelper::projectForDropOnIndex(QModelIndex droptargetIndex, int dropInSegment, ActionModel *actionmodel)
{
    if (!actionmodel)
        return QString();
    if (!droptargetIndex.isValid() || droptargetIndex.model() != actionmodel) {
        // Empty space: the shown project. In a list that is no project (a
        // context, a special list) the tasks stay in their projects.
        const QString shown = actionmodel->currentModelUID();
        return isTaskProject(actionmodel, shown) ? shown : QString();
    }
    const QString project =
        droptargetIndex.sibling(droptargetIndex.row(), col(TaskColumn::Project)).data(Qt::DisplayRole).toString();
    if (isTaskProject(actionmodel, project))
        return project;
    // A section of a context list or of the repeat templates: the tasks
    // keep their projects, or join the new parent's.
    const QString parent = newParentForDrop(droptargetIndex, dropInSegment);
    return parent.isEmpty() ? QString() : actionmodel->getProjectUIDForActionUID(parent);
}

bool XAHelper::moveUIDListToIndex(QStringList uidlist, QModelIndex droptargetIndex, int dropInSegment,
                                  ActionModel *actionmodel)
{
    xaDebug() << "XAHelper::moveUIDListToIndex" << uidlist << dropInSegment;
    if (!actionmodel || uidlist.isEmpty())
        return true;
    const QString project = projectForDropOnIndex(droptargetIndex, dropInSegment, actionmodel);
    if (!droptargetIndex.isValid() || droptargetIndex.model() != actionmodel) {
        // Empty space: top-level tasks.
        for (const QString &uid : qAsConst(uidlist))
            moveTaskTo(actionmodel, uid, QString(), project);
        return true;
    }

    const QString targetUID = uidOfRow(droptargetIndex);
    const QString newParent = newParentForDrop(droptargetIndex, dropInSegment);
    // A task dropped below its own row stays where it is, and so stays out
    // of the order written for the target's level.
    QStringList placed;
    for (const QString &uid : qAsConst(uidlist)) {
        if (newParent == uid)
            continue;
        if (moveTaskTo(actionmodel, uid, newParent, project))
            placed << uid;
    }

    if (actionmodel->itemSortOrder() == 5 && !placed.isEmpty()
        && !actionmodel->getProjectUIDForActionUID(targetUID).isEmpty()) {
        QString type, list, from, till;
        manualOrderKey(actionmodel, actionmodel->getProjectUIDForActionUID(targetUID), &type, &list, &from, &till);
        const bool beside = dropInSegment != ActionModel::DroppedOnNodeSegmentBelow;
        const QString orderParent = beside ? actionmodel->getSuperUIDForActionUID(targetUID) : targetUID;
        const int position = dropInSegment == ActionModel::DroppedOnNodeSegmentAbove ? 0
                             : dropInSegment == ActionModel::DroppedOnNodeSegmentBelow ? 2
                                                                                      : 1;
        actionmodel->removeManualSortingForTasksIn(type, list, from, till, orderParent, QString());
        actionmodel->saveManualSortOrderForTasksIn(type, list, from, till, placed, targetUID, position);
    }
    return true;
}

QStringList XAHelper::moveUIDListToProject(QStringList taskuidlist, QString projectuid, ActionModel *actionmodel,
                                           bool resetInformOnProgress)
{
    xaDebug() << "XAHelper::moveUIDListToProject" << taskuidlist.size() << projectuid << resetInformOnProgress;
    QStringList moved;
    // Tasks are filed only under a stored project or the Inbox.
    if (!actionmodel || !isTaskProject(actionmodel, projectuid))
        return moved;
    const QString share =
        actionmodel->getValueFromSQL(QStringLiteral("select informonprogress from aiprojects where uid=?"), {projectuid})
            .toString();
    for (const QString &uid : qAsConst(taskuidlist)) {
        const int first = moved.size();
        if (!moveTaskTo(actionmodel, uid, QString(), projectuid, &moved))
            continue;
        if (resetInformOnProgress) {
            for (int i = first; i < moved.size(); ++i)
                actionmodel->setInformOnProgressForUID(share, moved.at(i));
        }
    }
    return moved;
}

QStringList XAHelper::copyUIDListToProject(QStringList taskuidlist, QString projectuid, ActionModel *actionmodel,
                                           bool resetInformOnProgress)
{
    xaDebug() << "XAHelper::copyUIDListToProject" << taskuidlist.size() << projectuid << resetInformOnProgress;
    QStringList copies;
    if (!actionmodel || !isTaskProject(actionmodel, projectuid))
        return copies;
    for (const QString &uid : qAsConst(taskuidlist)) {
        const QString copy = actionmodel->copyAIItemToAIProject(uid, projectuid, true, false, resetInformOnProgress);
        if (copy.isEmpty())
            continue;
        actionmodel->setSuperUIDForUID(QString(), copy, projectuid, true);
        copies << copy;
    }
    return copies;
}

QString XAHelper::addNewDropItemWithURL(const QModelIndex &index, int dropInSegment, ActionModel *actionmodel,
                                        QString lastSelectionUID, int loadflag, QString title, QString urlstring,
                                        QDateTime reviewDropDate)
{
    xaDebug() << "XAHelper::addNewDropItemWithURL" << dropInSegment << lastSelectionUID << loadflag << title.left(200);
    if (!actionmodel)
        return QString();
    const QString review = reviewText(reviewDropDate);
    QString uid;
    QString context;
    if (loadflag == ActionModel::LoadByProjectUID || loadflag == ActionModel::LoadBySharedProjectUID) {
        QString project = dropTarget(actionmodel, lastSelectionUID, loadflag, &context);
        // Beside or under a task of a special list: the task's project, so
        // that a new subtask never lives in another project than its parent.
        const QString rowProject =
            index.isValid() ? index.sibling(index.row(), col(TaskColumn::Project)).data(Qt::DisplayRole).toString()
                            : QString();
        if ((project.isEmpty() || (project == kInbox && lastSelectionUID != kInbox))
            && isTaskProject(actionmodel, rowProject))
            project = rowProject;
        if (project.isEmpty())
            project = kInbox;
        const int row = index.isValid() ? index.row() : -1;
        if (dropInSegment == ActionModel::DroppedOnNodeSegmentAbove)
            uid = actionmodel->appendRowAsSibling(row, index, -1, title, urlstring, review, project, true);
        else if (dropInSegment == ActionModel::DroppedOnNodeSegmentBelow)
            uid = actionmodel->appendRowAsChild(0, index, -1, title, urlstring, review, project, true);
        else
            uid = actionmodel->appendRowAsSibling(index.isValid() ? row + 1 : -1, index, -1, title, urlstring, review,
                                                  project, true);
    } else if (loadflag == ActionModel::LoadByContextUID && !lastSelectionUID.isEmpty()
               && actionmodel->getContextNameForContextUID(lastSelectionUID).isEmpty()) {
        // A context list is shown but the drop went to another list as a
        // whole (a project or the Inbox of the library, a date button): the
        // task is filed there, off screen, and the list's uid is no context
        // to link.
        const QString project = dropTarget(actionmodel, lastSelectionUID, ActionModel::LoadByProjectUID, &context);
        uid = actionmodel->appendRowToCollection(project, title, urlstring, review, QString(), QString(), QString(),
                                                 QString());
    } else if (loadflag == ActionModel::LoadByContextUID) {
        uid = actionmodel->appendRowAsSibling(-1, index, -1, title, urlstring, review, kInbox, true);
        if (!uid.isEmpty() && !lastSelectionUID.isEmpty())
            actionmodel->addContextToUID(lastSelectionUID, uid, QString());
    } else {
        return QString();
    }
    if (!uid.isEmpty() && !context.isEmpty())
        actionmodel->addContextToUID(context, uid, QString());
    keepNewTaskInHandOrder(actionmodel, uid);
    showDropError(actionmodel);
    return uid;
}

namespace {
// One dropped location: the text it is classified by and the link stored.
struct DroppedLocation {
    QString tag;
    QString link;
};

QList<QUrl> droppedURLs(const QMimeData *data)
{
    QList<QUrl> urls;
    if (data->hasFormat(QStringLiteral("application/x-plomvander-promised-file-url-count"))
        && data->hasFormat(QStringLiteral("application/x-plomvander-promised-file-content-type"))
        && data->hasFormat(QStringLiteral("application/x-plomvander-promised-file-urls")))
        urls = XADropParser::decodePromisedFileURLs(data->data(QStringLiteral("application/x-plomvander-promised-file-urls")));
    if (urls.isEmpty())
        urls = data->urls();
    return urls;
}

// The task's name comes from the dropped location; a drop's text names it
// instead only when it is not just the list of the dropped locations
// themselves (file managers send the paths as text too).
QList<DroppedLocation> droppedLocations(const QMimeData *data)
{
    QList<DroppedLocation> out;
    const QList<QUrl> urls = droppedURLs(data);
    // Only a text the sender gave (Qt would make one up from the URLs).
    const QString text = data->hasFormat(QStringLiteral("text/plain"))
                             ? data->text().left(XADropParser::maxDroppedTextChars)
                             : QString();
    const QStringList lines = XADropParser::splitLines(text);
    bool textListsLocations = !lines.isEmpty();
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString l = line.trimmed();
        if (l.isEmpty())
            continue;
        bool found = false;
        for (const QUrl &u : urls)
            found = found || l == u.toString() || l == u.toString(QUrl::FullyEncoded)
                    || (u.isLocalFile() && l == u.toLocalFile());
        textListsLocations = textListsLocations && found;
    }
    for (const QUrl &url : urls) {
        DroppedLocation loc;
        if (url.isLocalFile()) {
            // The path as it is on disk; the stored link is the encoded URL,
            // which the model turns back into exactly that path.
            loc.tag = QStringLiteral("file://") + url.toLocalFile();
            loc.link = QUrl::fromLocalFile(url.toLocalFile()).toString(QUrl::FullyEncoded);
        } else {
            loc.tag = url.toString();
            const QString scheme = url.scheme().toLower();
            loc.link = scheme == QLatin1String("http") || scheme == QLatin1String("https")
                           ? url.toString(QUrl::FullyEncoded)
                           : XAHelper::decodeFilenamePercentEncoded(url.toString());
        }
        if (!lines.isEmpty() && !textListsLocations) {
            loc.tag = lines.first();
            if (url.toString().startsWith(QLatin1String("message:"), Qt::CaseInsensitive))
                loc.tag = QStringLiteral("MAIL: ") + lines.first();
        }
        if (!loc.link.isEmpty())
            out.append(loc);
    }
    return out;
}
} // namespace

QModelIndex XAHelper::processURLDropOnIndex(QDropEvent *event, QModelIndex droptargetIndex, int dropInSegment,
                                            ActionModel *actionmodel, QString lastSelectionUID, int loadflag,
                                            QDateTime reviewDropDate, QString reviewDuration)
{
    xaDebug() << "XAHelper::processURLDropOnIndex" << dropInSegment << lastSelectionUID << loadflag;
    QModelIndex result;
    if (!event || !event->mimeData() || !actionmodel)
        return result;
    const QMimeData *data = event->mimeData();
    const QList<DroppedLocation> locations = droppedLocations(data);
    const bool onRow = droptargetIndex.isValid() && droptargetIndex.model() == actionmodel;
    const bool onSection = onRow && uidOfRow(droptargetIndex) == SpecialList::SectionHeader;
    // Items whose name or note was cut to the field limits, told at the end.
    int cut = 0;
    const auto tellCut = qScopeGuard([&cut]() { XAImportHelper::tellCut(cut); });

    for (DroppedLocation location : locations) {
        // A link longer than a link takes is left out (the task still comes).
        const bool linkCut = XAFieldLimits::clip(XAFieldLimits::Link, &location.link);
        XAImportHelper classifier(location.tag, event);
        cut += classifier.wasCut() || linkCut ? 1 : 0;
        const QString subject = classifier.getSubject();
        QString note;
        if (location.link.endsWith(QLatin1String(".textClipping")) && data->hasFormat(QStringLiteral("text/plain")))
            note = data->text().left(XADropParser::maxDroppedTextChars);
        else if (classifier.hasBody())
            note = classifier.getBody();

        if (onRow) {
            const QString uid = addNewDropItemWithURL(droptargetIndex, dropInSegment, actionmodel, lastSelectionUID,
                                                      loadflag, subject, location.link, reviewDropDate);
            if (uid.isEmpty()) {
                if (onSection)
                    event->acceptProposedAction();
                continue;
            }
            if (!note.isEmpty())
                actionmodel->setValueForUID(uid, QStringLiteral("comment"), note);
            event->setDropAction(Qt::CopyAction);
            event->accept();
            result = actionmodel->indexForUID(uid, QString());
            continue;
        }

        // Empty space.
        QString uid;
        QString field;
        QVariant value;
        bool preset = false;
        if (isReviewList(lastSelectionUID)) {
            uid = actionmodel->appendRowAsSibling(-1, QModelIndex(), -1, subject, location.link,
                                                  reviewText(reviewDropDate), kInbox, true);
            preset = reviewListPreset(lastSelectionUID, reviewDuration, &field, &value);
            if (!uid.isEmpty() && lastSelectionUID == kNextSteps && classifier.isLocalFile()
                && !location.link.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
                actionmodel->addAttachmentToUID(QUrl::fromLocalFile(classifier.getFilePath()).toString(), uid, 0);
            keepNewTaskInHandOrder(actionmodel, uid);
        } else if (loadflag == ActionModel::LoadByProjectUID || loadflag == ActionModel::LoadByContextUID
                   || loadflag == ActionModel::LoadBySharedProjectUID) {
            uid = addNewDropItemWithURL(QModelIndex(), dropInSegment, actionmodel, lastSelectionUID, loadflag, subject,
                                        location.link, reviewDropDate);
            if (!reviewDuration.isEmpty()) {
                field = QStringLiteral("duration");
                value = reviewDuration;
                preset = true;
            }
        } else {
            event->setDropAction(Qt::CopyAction);
            event->ignore();
            return QModelIndex();
        }
        if (!uid.isEmpty()) {
            if (!note.isEmpty())
                actionmodel->setValueForUID(uid, QStringLiteral("comment"), note);
            if (preset)
                writePreset(actionmodel, uid, field, value);
            event->setDropAction(Qt::CopyAction);
            event->accept();
            result = actionmodel->indexForUID(uid, QString());
        }
        showDropError(actionmodel);
    }
    return result;
}

QModelIndex XAHelper::processTextDropOnIndex(QDropEvent *event, QModelIndex droptargetIndex, int dropInSegment,
                                             ActionModel *actionmodel, QString lastSelectionUID, int loadflag,
                                             QDateTime reviewDropDate, QString reviewDuration)
{
    xaDebug() << "XAHelper::processTextDropOnIndex" << dropInSegment << lastSelectionUID << loadflag;
    if (!event || !event->mimeData() || !actionmodel)
        return QModelIndex();
    // The text names the task: cut to a name's limit (and told).
    const QString dropped = event->mimeData()->text().left(XADropParser::maxDroppedTextChars);
    QString text = dropped;
    const bool cut = XAFieldLimits::clip(XAFieldLimits::Name, &text);
    const auto tellCut = qScopeGuard([cut]() { XAImportHelper::tellCut(cut ? 1 : 0); });
    QString uid;
    if (!droptargetIndex.isValid() || droptargetIndex.model() != actionmodel) {
        if (isReviewList(lastSelectionUID)) {
            const QString review = lastSelectionUID == kNextSteps ? reviewText(reviewDropDate) : QString();
            uid = actionmodel->appendRowAsSibling(-1, QModelIndex(), -1, text, QString(), review, kInbox, true);
            QString field;
            QVariant value;
            if (!uid.isEmpty() && reviewListPreset(lastSelectionUID, reviewDuration, &field, &value))
                writePreset(actionmodel, uid, field, value);
            keepNewTaskInHandOrder(actionmodel, uid);
        } else if (loadflag == ActionModel::LoadByProjectUID || loadflag == ActionModel::LoadByContextUID) {
            uid = addNewDropItemWithURL(QModelIndex(), dropInSegment, actionmodel, lastSelectionUID, loadflag, text,
                                        QString(), reviewDropDate);
        } else {
            event->setDropAction(Qt::CopyAction);
            event->ignore();
            showDropError(actionmodel);
            return QModelIndex();
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
        showDropError(actionmodel);
        return uid.isEmpty() ? QModelIndex() : actionmodel->indexForUID(uid, QString());
    }
    // On a row: beside or under it. A section header row keeps the text as
    // the task's link as well, stored as a link row only: a text that reads
    // "file://..." names no file to be read into the database.
    const bool onSection = uidOfRow(droptargetIndex) == SpecialList::SectionHeader;
    uid = addNewDropItemWithURL(droptargetIndex, dropInSegment, actionmodel, lastSelectionUID, loadflag, text,
                                QString(), QDateTime());
    QString link = dropped;
    XAFieldLimits::clip(XAFieldLimits::Link, &link);
    if (onSection && !uid.isEmpty() && !link.isEmpty()) {
        actionmodel->setValueForUID(uid, QStringLiteral("url"), link);
        if (!actionmodel->addURLAttachmentToUID(link, uid))
            xaDebug() << "the dropped text was not stored as a link" << uid;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return uid.isEmpty() ? QModelIndex() : actionmodel->indexForUID(uid, QString());
}
