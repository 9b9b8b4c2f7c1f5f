// Drops on the date and duration buttons of the filter bar: dropped tasks
// take the button's last day at 09:00 as review date, or its upper duration
// bound (each change recorded for undo); dropped links, files and calendar
// entries become new tasks with that date or duration through the task
// list's drop handling.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/UndoRedoObject.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "store/XADBTransaction.h"
#include "ui/XAMyDayHandler.h"

namespace {
// The review date a task dropped on a date button takes.
QDateTime reviewDateForSpan(const QDateTime &start, const QDateTime &end)
{
    // The end wins over the start: a span from Monday to Sunday gives Sunday 09:00, and a span
    // with just a start gives that day at 09:00. With neither date the result is invalid, which
    // happens for duration buttons, where the caller does not use it.
    const QDateTime last = end.isValid() ? end : start;
    return QDateTime(last.date(), QTime(9, 0));
}
} // namespace

// Returns the uids that may be written, in drop order. A uid with a row in the model goes through
// makeEditable; one without a row is judged by canModifyTask. The result can be shorter than the
// input and can hold other uids, so callers must go on with the returned list and not with the
// dropped one.
QStringList AIActionMapWidget::editableUIDsForSidebarDrop(const QStringList &uids)
{
    QStringList out;
    for (const QString &uid : uids) {
        if (uid.isEmpty())
            continue;
        const QModelIndex index = _model ? _model->indexForUID(uid, QString()) : QModelIndex();
        if (index.isValid()) {
            // A generated occurrence of a repeating task is stored first and
            // changes under its new uid.
            if (!makeEditable(index)) {
                xaDebug() << "READ ONLY TASK SKIPPED" << uid;
                continue;
            }
            // Read after makeEditable, since the row may have a new uid by then. The index is a
            // plain QModelIndex that does not follow moved rows, so this relies on the row keeping
            // its place. An empty cell falls back to the dropped uid.
            const QString stored = index.sibling(index.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
            out << (stored.isEmpty() ? uid : stored);
        } else if (canModifyTask(uid)) {
            out << uid;
        } else {
            xaDebug() << "READ ONLY OR UNKNOWN TASK SKIPPED" << uid;
        }
    }
    // Two dropped uids can end up as the same stored uid; a repeat would be written twice and get
    // two undo entries.
    out.removeDuplicates();
    return out;
}

void AIActionMapWidget::reloadAfterSidebarDrop()
{
    if (_model)
        _model->reloadItems();
    reloadCalendarBarCounters();
    reloadDurationBarCounters();
    // The view is rebuilt 50 ms later from the event loop, after the model and both counter bars
    // have been brought up to date. With this as context object the call is dropped if the widget
    // goes first. qOverload picks the reload without arguments.
    QTimer::singleShot(50, this, qOverload<>(&AIActionMapWidget::reload));
    if (globalMyDayViewIsVisible() && _mydayHandler)
        _mydayHandler->updateModelForMyDay();
}

// Wraps the uid in a list of one. An empty uid therefore passes the list's own empty check and is
// filtered out later by editableUIDsForSidebarDrop.
void AIActionMapWidget::dropItemOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                          QString itemUID, QString projectUID, bool forceReload)
{
    Q_UNUSED(projectUID)
    dropItemListOnSidebar(start, end, duration, durationEnd, QStringList{itemUID}, forceReload);
}

void AIActionMapWidget::dropItemListOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                              QStringList itemUIDs, bool forceReload)
{
    xaDebug() << "AIActionMapWidget::dropItemListOnSidebar" << start << end << duration << durationEnd
              << itemUIDs.size();
    // Runs before the checks, so an open edit ends and the selection goes even when the drop is
    // then refused.
    endEdit(true);
    clearSelection();
    if (_readOnlyMode || !_model || itemUIDs.isEmpty())
        return;
    // One valid date is enough to make this a date drop, and the durations are then ignored. For
    // durations a negative number means "not given", while 0 is a real value.
    const bool dateButton = start.isValid() || end.isValid();
    if (!dateButton && duration < 0 && durationEnd < 0)
        return;
    // Only rows that pass the write guard change, under their stored uids.
    const QStringList uids = editableUIDsForSidebarDrop(itemUIDs);
    if (uids.isEmpty())
        return;
    const QString field = dateButton ? QStringLiteral("review_dt") : QStringLiteral("duration");
    const QDateTime review = reviewDateForSpan(start, end);
    // The new value as text for the undo entries. A duration button of 15 to 30 gives "30", and
    // that same text is written to the tasks; a date is written from review itself.
    const QString newValue = dateButton ? XAHelper::qDateTimeToSQLDate(review) : QString::number(durationEnd);
    // Must be read before the write, as the model would return the new values afterwards. The
    // entries line up with uids by position, which the undo loop below relies on.
    QStringList oldValues;
    for (const QString &uid : uids)
        oldValues << (dateButton ? _model->getReviewDateForItemUID(uid) : _model->getDurationForItemUID(uid));

    bool written = false;
    {
        // The inner block ends the transaction object's life before undo entries go out. The false
        // keeps QSqlDatabase from opening the connection if it is closed.
        XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER"), false));
        if (uids.size() == 1)
            written = dateButton ? _model->setReviewDateForUID(review, uids.first())
                                 : _model->setDurationForUID(newValue, uids.first());
        else
            written = dateButton ? _model->setReviewDateForUIDList(review, uids)
                                 : _model->setDurationForUIDList(newValue, uids);
        // The commit is tried after a successful write and skipped otherwise; from here on written
        // means "written and committed".
        written = written && transaction.commit();
    }
    // One undo entry per task, sent after the commit so that a failed write leaves nothing to
    // undo.
    if (written)
        for (int i = 0; i < uids.size(); ++i)
            emit undoableActionTriggered(new UndoRedoObject(UndoKind::DateOrDuration, uids.at(i), field,
                                                            oldValues.at(i), newValue, this, QVariant()));
    if (forceReload)
        reloadAfterSidebarDrop();
}

// --- Links, files and calendar entries ------------------------------------------------------

void AIActionMapWidget::setSidebarDropOverrides(const QDateTime &start, const QDateTime &end, int duration,
                                                int durationEnd)
{
    // A span that starts before today (Overdue, the week, the month) gives
    // its end: a new task never gets a review date in the distant past.
    const QDateTime today(XAClock::now().toLocalTime().date(), QTime(0, 0));
    // With today as 10 May, a span from 5 to 11 May gives 11 May, and one that starts on 10 May at
    // 00:00 gives 10 May. A lone start in the past is taken as it is. Without a valid date the
    // pending review date stays untouched.
    if (start.isValid() && start >= today)
        _pendingOverrideReview = start;
    else if (end.isValid())
        _pendingOverrideReview = end;
    else if (start.isValid())
        _pendingOverrideReview = start;
    // The upper bound goes first and the lower one stands in for it; 0 counts as given. If both
    // are negative the pending duration is left alone.
    if (durationEnd >= 0)
        _pendingOverrideDuration = durationEnd;
    else if (duration >= 0)
        _pendingOverrideDuration = duration;
}

void AIActionMapWidget::dropURLOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString url,
                                         QString urlname, QString comment)
{
    xaDebug() << "AIActionMapWidget::dropURLOnSidebar" << start << end << duration << durationEnd;
    if (_readOnlyMode)
        return;
    // Splits at CR LF and swallows one non-word character after it, such as a space. Being static,
    // the pattern is built once.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n\\W?"));
    QList<QUrl> urls;
    for (const QString &piece : url.split(lineBreak, Qt::SkipEmptyParts)) {
        const QUrl parsed(piece.trimmed(), QUrl::TolerantMode);
        if (parsed.isValid() && !parsed.isEmpty())
            urls << parsed;
    }
    if (urls.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setData(QStringLiteral("application/x-plomvander-url-name-list"), urlname.toUtf8());
    if (!comment.isEmpty())
        data->setText(comment);
    // The overrides below are set after this call, so they count for the drop if it is handled
    // once this method has gone through.
    setPendingDrop(data, 0, 0, Qt::LinkAction, 10);
    _pendingOverrideProject = SpecialList::Inbox;
    _pendingDropOnTopView = true;
    setSidebarDropOverrides(start, end, duration, durationEnd);
}

void AIActionMapWidget::dropPromisedFileOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                                  QString urlcount, QString contenttype, QString encodedurls)
{
    xaDebug() << "AIActionMapWidget::dropPromisedFileOnSidebar" << start << end << duration << durationEnd;
    // A drop without urls is refused, but an empty count or content type is passed on as it is.
    if (_readOnlyMode || encodedurls.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/x-plomvander-promised-file-url-count"), urlcount.toUtf8());
    data->setData(QStringLiteral("application/x-plomvander-promised-file-content-type"), contenttype.toUtf8());
    data->setData(QStringLiteral("application/x-plomvander-promised-file-urls"), encodedurls.toUtf8());
    setPendingDrop(data, 0, 0, Qt::LinkAction, 10);
    _pendingOverrideProject = SpecialList::Inbox;
    _pendingDropOnTopView = true;
    setSidebarDropOverrides(start, end, duration, durationEnd);
}

void AIActionMapWidget::dropXACALOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString url,
                                           QString urlname, QString comment)
{
    Q_UNUSED(comment)
    xaDebug() << "AIActionMapWidget::dropXACALOnSidebar" << start << end << duration << durationEnd;
    // Either text is enough to make a task. The url travels as plain notes text, so unlike in
    // dropURLOnSidebar it is not parsed or checked.
    if (_readOnlyMode || (url.isEmpty() && urlname.isEmpty()))
        return;
    auto *data = new QMimeData;
    data->setText(urlname);
    data->setData(QStringLiteral("corbelnest/aicalendar_entry_notes"), url.toUtf8());
    data->setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
    data->setData(QStringLiteral("application/x-plomvander-url-name-list"), urlname.toUtf8());
    setPendingDrop(data, 0, 0, Qt::LinkAction, 10);
    // The entry becomes a task of the list on screen.
    _pendingOverrideProject.clear();
    _pendingDropOnTopView = false;
    setSidebarDropOverrides(start, end, duration, durationEnd);
}
