/*
 * Applies a drop on a date or duration button. Dropped tasks go through dropItemListOnSidebar:
 * editableUIDs picks the writable ones, the old values are read, all changes are written in one
 * transaction, and an undo action is emitted per task. Links, promised files and calendar entries
 * are packed into a QMimeData instead and registered as the work area's pending drop, after which
 * setOverrides puts the button's date or duration on the pending target. The order of reading,
 * writing and recording matters, since undo needs the values from before the write.
 */
#include "controllers/bars/SideBarDrops.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTimer>

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaDrops.h"
#include "core/AppGlobals.h"
#include "core/SpecialList.h"
#include "core/UndoRedoObject.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "store/XADBTransaction.h"
#include "ui/XAMyDayHandler.h"

namespace {
// The review date a task dropped on a date button takes.
QDateTime reviewDateForSpan(const QDateTime &start, const QDateTime &end)
{
    // The end of the span wins: Monday to Friday gives Friday at 09:00. Without a valid end the
    // start's day is used.
    const QDateTime last = end.isValid() ? end : start;
    return QDateTime(last.date(), QTime(9, 0));
}
} // namespace

SideBarDrops::SideBarDrops(AIActionMapWidget *workArea)
    : _area(workArea)
{
}

QStringList SideBarDrops::editableUIDs(const QStringList &uids, const QStringList &occurrences)
{
    QStringList out;
    // occurrences may be shorter than uids, or empty: value(i) then gives an empty string and the
    // row is looked up by uid alone.
    for (int i = 0; i < uids.size(); ++i) {
        const QString &uid = uids.at(i);
        if (uid.isEmpty())
            continue;
        // The generated rows of a repeating task all carry its uid: the day
        // a dragged row showed finds that row (or the instance stored for it).
        const QString occurrence = occurrences.value(i);
        QModelIndex index;
        if (_area->model())
            index = occurrence.isEmpty() ? _area->model()->indexForUID(uid, QString())
                                         : _area->model()->indexForOccurrence(uid, occurrence);
        // Three cases follow: a listed row must pass makeEditable, a generated day that has left
        // the list is skipped, and a uid without a day that is not listed needs canModifyTask.
        if (index.isValid()) {
            // A generated occurrence of a repeating task is stored first and
            // changes under its new uid.
            if (!_area->makeEditable(index)) {
                xaDebug() << "READ ONLY TASK SKIPPED" << uid;
                continue;
            }
            // Read only after makeEditable, because a stored occurrence has its new uid by then.
            // Writing under the old uid would change the repeating task itself. The passed uid
            // serves when the cell is empty.
            const QString stored = index.sibling(index.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
            out << (stored.isEmpty() ? uid : stored);
        } else if (!occurrence.isEmpty()) {
            // That day is no longer listed: the task's other days stay.
            xaDebug() << "OCCURRENCE NO LONGER SHOWN" << uid << occurrence;
        } else if (_area->canModifyTask(uid)) {
            out << uid;
        } else {
            xaDebug() << "READ ONLY OR UNKNOWN TASK SKIPPED" << uid;
        }
    }
    // Several dropped rows can end up with the same uid; without this, one task would be written
    // twice and get two undo actions.
    out.removeDuplicates();
    return out;
}

void SideBarDrops::reloadAfterDrop()
{
    // The rows are reloaded before the bar counters; the work area's own reload follows from the
    // event loop 50 ms later.
    if (_area->model())
        _area->model()->reloadItems();
    _area->reloadCalendarBarCounters();
    _area->reloadDurationBarCounters();
    QTimer::singleShot(50, _area, qOverload<>(&AIActionMapWidget::reload));
    // The My Day model is refreshed only while that view is visible and its handler exists.
    if (globalMyDayViewIsVisible() && _mydayHandler)
        _mydayHandler->updateModelForMyDay();
}

void SideBarDrops::dropItemOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                          QString itemUID, QString projectUID, bool forceReload)
{
    // The single drop passes no occurrences, so a repeating task's row is found by its uid alone.
    Q_UNUSED(projectUID)
    dropItemListOnSidebar(start, end, duration, durationEnd, QStringList{itemUID}, forceReload);
}

void SideBarDrops::dropItemListOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                              QStringList itemUIDs, bool forceReload, const QStringList &occurrences)
{
    xaDebug() << "SideBarDrops::dropItemListOnSidebar" << start << end << duration << durationEnd
              << itemUIDs.size();
    // Done ahead of the checks, so an open edit and the selection end even when the drop is then
    // refused.
    _area->endEdit(true);
    _area->clearSelection();
    if (_area->readOnlyMode() || !_area->model() || itemUIDs.isEmpty())
        return;
    // One valid date is enough to make this a date drop, and the durations are then ignored.
    // Negative durations mean that none was given.
    const bool dateButton = start.isValid() || end.isValid();
    if (!dateButton && duration < 0 && durationEnd < 0)
        return;
    // Only rows that pass the write guard change, under their stored uids.
    const QStringList uids = editableUIDs(itemUIDs, occurrences);
    if (uids.isEmpty())
        return;
    const QString field = dateButton ? QStringLiteral("review_dt") : QStringLiteral("duration");
    // Computed for duration drops as well, but used only when dateButton is true.
    const QDateTime review = reviewDateForSpan(start, end);
    // The text form goes into the undo action, and for durations also into the model. A button for
    // 30 to 60 minutes gives "60"; dates are passed to the model as QDateTime.
    const QString newValue = dateButton ? XAHelper::qDateTimeToSQLDate(review) : QString::number(durationEnd);
    // Must be filled before the write. The position links each old value to its uid.
    QStringList oldValues;
    for (const QString &uid : uids)
        oldValues << (dateButton ? _area->model()->getReviewDateForItemUID(uid) : _area->model()->getDurationForItemUID(uid));

    bool written = false;
    {
        // The block ends the transaction object before the undo actions go out. The false argument
        // fetches the MASTER connection without opening it.
        XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER"), false));
        if (uids.size() == 1)
            written = dateButton ? _area->model()->setReviewDateForUID(review, uids.first())
                                 : _area->model()->setDurationForUID(newValue, uids.first());
        else
            written = dateButton ? _area->model()->setReviewDateForUIDList(review, uids)
                                 : _area->model()->setDurationForUIDList(newValue, uids);
        // The commit is tried only after a successful write, and a failed commit also sets written
        // to false, so no undo action appears for a change that was not stored.
        written = written && transaction.commit();
    }
    // One action per task, since the tasks share the new value but may each have had a different
    // old one.
    if (written)
        for (int i = 0; i < uids.size(); ++i)
            emit _area->undoableActionTriggered(new UndoRedoObject(UndoKind::DateOrDuration, uids.at(i), field,
                                                            oldValues.at(i), newValue, _area, QVariant()));
    // Depends on the caller's wish alone, not on whether the write succeeded.
    if (forceReload)
        reloadAfterDrop();
}

// --- Links, files and calendar entries ------------------------------------------------------

void SideBarDrops::setOverrides(const QDateTime &start, const QDateTime &end, int duration,
                                                int durationEnd)
{
    // A span that starts before today (Overdue, the week, the month) gives
    // its end: a new task never gets a review date in the distant past.
    const QDateTime today = XADayWindow::dayStart(XAClock::now().toLocalTime().date());
    // With today as 10 June, a span from 1 to 30 June gives 30 June, while 10 to 12 June gives 10
    // June. A past start without an end is still used. With neither date valid, the target's
    // review date is left untouched.
    if (start.isValid() && start >= today)
        _area->drops()->pendingTarget().review = start;
    else if (end.isValid())
        _area->drops()->pendingTarget().review = end;
    else if (start.isValid())
        _area->drops()->pendingTarget().review = start;
    // The upper bound is preferred, and 0 counts as a real duration. If both are negative the
    // target keeps its duration.
    if (durationEnd >= 0)
        _area->drops()->pendingTarget().duration = durationEnd;
    else if (duration >= 0)
        _area->drops()->pendingTarget().duration = duration;
}

void SideBarDrops::dropURLOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString url,
                                         QString urlname, QString comment)
{
    xaDebug() << "SideBarDrops::dropURLOnSidebar" << start << end << duration << durationEnd;
    if (_area->readOnlyMode())
        return;
    // Splits at each CRLF and also swallows one following non-word character, such as the space of
    // a folded line. It is static so that the pattern is compiled once.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n\\W?"));
    QList<QUrl> urls;
    for (const QString &piece : url.split(lineBreak, Qt::SkipEmptyParts)) {
        // Pieces that do not parse are left out without stopping the others.
        const QUrl parsed(piece.trimmed(), QUrl::TolerantMode);
        if (parsed.isValid() && !parsed.isEmpty())
            urls << parsed;
    }
    if (urls.isEmpty())
        return;
    // Allocated only after the checks, so the early returns have nothing to free. It has no parent
    // and is handed on to setPendingDrop below.
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setData(QStringLiteral("application/x-plomvander-url-name-list"), urlname.toUtf8());
    if (!comment.isEmpty())
        data->setText(comment);
    _area->drops()->setPendingDrop(data, 0, 0, Qt::LinkAction, 10);
    // Set after setPendingDrop, as the target belongs to the drop registered there. The new tasks
    // go to the Inbox.
    _area->drops()->pendingTarget().project = SpecialList::Inbox;
    _area->drops()->pendingTarget().onTopView = true;
    setOverrides(start, end, duration, durationEnd);
}

void SideBarDrops::dropPromisedFileOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                                  QString urlcount, QString contenttype, QString encodedurls)
{
    xaDebug() << "SideBarDrops::dropPromisedFileOnSidebar" << start << end << duration << durationEnd;
    // Only the addresses are required; the count and content type may be empty and are passed on
    // as given.
    if (_area->readOnlyMode() || encodedurls.isEmpty())
        return;
    auto *data = new QMimeData;
    // The three strings travel unparsed as UTF-8, each under its own format, for whoever handles
    // the pending drop.
    data->setData(QStringLiteral("application/x-plomvander-promised-file-url-count"), urlcount.toUtf8());
    data->setData(QStringLiteral("application/x-plomvander-promised-file-content-type"), contenttype.toUtf8());
    data->setData(QStringLiteral("application/x-plomvander-promised-file-urls"), encodedurls.toUtf8());
    _area->drops()->setPendingDrop(data, 0, 0, Qt::LinkAction, 10);
    _area->drops()->pendingTarget().project = SpecialList::Inbox;
    _area->drops()->pendingTarget().onTopView = true;
    setOverrides(start, end, duration, durationEnd);
}

void SideBarDrops::dropXACALOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString url,
                                           QString urlname, QString comment)
{
    Q_UNUSED(comment)
    xaDebug() << "SideBarDrops::dropXACALOnSidebar" << start << end << duration << durationEnd;
    // Either of the two texts is enough to make an entry.
    if (_area->readOnlyMode() || (url.isEmpty() && urlname.isEmpty()))
        return;
    auto *data = new QMimeData;
    data->setText(urlname);
    // The url argument travels as the entry's notes here and is not parsed as an address, unlike
    // in dropURLOnSidebar.
    data->setData(QStringLiteral("corbelnest/aicalendar_entry_notes"), url.toUtf8());
    // Only this kind of drop carries the drag token; the link and file drops set none.
    data->setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
    data->setData(QStringLiteral("application/x-plomvander-url-name-list"), urlname.toUtf8());
    _area->drops()->setPendingDrop(data, 0, 0, Qt::LinkAction, 10);
    // The entry becomes a task of the list on screen.
    _area->drops()->pendingTarget().project.clear();
    // The other two drops set this to true together with the Inbox.
    _area->drops()->pendingTarget().onTopView = false;
    setOverrides(start, end, duration, durationEnd);
}
