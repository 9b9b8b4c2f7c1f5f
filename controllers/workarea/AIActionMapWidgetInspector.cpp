// The task inspector's side of the work area controller: filling it with
// the current task, and the one-field writes of its pickers (dates, repeat
// rule, duration, progress, kind, priority, protection level, title), the
// progress reports and the totals of the top bar. Every write goes to the
// current task only, after the write guard; an unchanged value writes
// nothing.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QSettings>
#include <QTimer>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"

namespace {

// Compared with _currentListUID to tell the dashboard, whose panels have models of their own, from
// a project that works on _model.
const QString kDashboard = QStringLiteral("INTERNAL PROJECT DASHBOARD");

} // namespace

// Picks the model that the single-field writes go through: the current panel's on the dashboard,
// _model for everything else. The result can be null, so callers test it before use.
ActionModel *AIActionMapWidget::inspectorTargetModel() const
{
    if (_currentListUID == kDashboard)
        return modelForCurrentPanel();
    return _model;
}

// Finds the one task the inspector should show, by a different route for each map style, and hands
// its index to the panel. When no valid index comes out, the panel is not cleared but keeps the
// task it had.
void AIActionMapWidget::loadInspectorValues()
{
    if (!_sceneRoot || !_taskPanel)
        return;
    _taskPanel->setStyle(_taskPanel->darkStyle(), featureCheckInPlacePickerEnabled());
    QModelIndex index;
    if (_mapStyle == XA_MapStyle_Dashboard || _mapStyle == XA_MapStyle_Eisenhower) {
        // The selection of the current panel comes first; currentIndex() is the fallback when that
        // panel has no selection model or nothing current in it.
        QItemSelectionModel *selection = selectionModelForCurrentPanel();
        if (selection)
            index = selection->currentIndex();
        if (!index.isValid())
            index = currentIndex();
    } else if (_mapStyle == XA_MapStyle_KANBAN) {
        // The board's lanes each have a model, so the index remembered from the last selected card
        // is used here instead of the shared selection model.
        if (_kanbanLastSelectionIndex.isValid() && _kanbanLastSelectionIndex.model())
            index = _kanbanLastSelectionIndex;
    } else if (_selectionModel) {
        // Several rows selected: the inspector keeps what it shows.
        const QModelIndexList rows = _selectionModel->selectedRows(0);
        if (rows.size() == 1)
            index = rows.first();
    }
    if (!index.isValid())
        return;
    // The panel's values with its links, lane, picture and progress history
    // (read there once per load; none of them when the panel keeps them).
    _taskPanel->setTask(index);
}

void AIActionMapWidget::_editInspectorTitle()
{
    if (!isTaskInspectorVisible())
        return;
    if (_taskPanel)
        _taskPanel->editTitle();
}

// --- One field of the current task -------------------------------------------------

void AIActionMapWidget::dateChanged(QString field, QString sqldts, bool updateProject)
{
    xaDebug() << "AIActionMapWidget::dateChanged" << field << sqldts << updateProject;
    // A change that arrives during a board build is dropped, not queued.
    if (_rebuildInProgress)
        return;
    // A comment still being edited is saved first, ahead of the write and the reload that follow
    // in either branch.
    if (hasPendingCommentEdit())
        saveCachedUpdate();
    // Project dates take a separate path with canWriteProject as their guard. The settings
    // inspector is reloaded even when nothing was written, so that it shows the stored dates again
    // after a refused change.
    if (updateProject) {
        if (_model && canWriteProject(_currentListUID)) {
            if (field == QLatin1String("review_dt"))
                _model->setProjectReviewDTSForProjectUID(_currentListUID, sqldts);
            else if (field == QLatin1String("start_dt"))
                _model->setProjectStartDTSForProjectUID(_currentListUID, sqldts);
            else if (field == QLatin1String("end_dt"))
                _model->setProjectEndDTSForProjectUID(_currentListUID, sqldts);
        }
        reloadValuesForProjectSettingsInspector();
        return;
    }
    ActionModel *m = inspectorTargetModel();
    const QModelIndex index = currentIndex();
    if (!m || !index.isValid())
        return;
    // An unknown field name gives a negative column and ends the call before anything is read or
    // written.
    const int column = ActionModel::getColumnFromFieldName(field);
    if (column < 0)
        return;
    const QModelIndex cell = index.column() == column ? index : index.sibling(index.row(), column);
    // Both sides are compared as text, so clearing a date that is already empty counts as
    // unchanged.
    if (cell.data(Qt::EditRole).toString() == sqldts)
        return;
    // Column 2 of the row supplies the task uid that canModifyTask expects.
    if (!canModifyTask(index.sibling(index.row(), 2).data().toString()))
        return;
    // An empty string becomes a null value of string type, which clears the date; other text is
    // converted to a QDateTime before it goes to the model.
    const QVariant value = sqldts.isEmpty() ? QVariant(QVariant::String)
                                            : QVariant(XAHelper::sqlDateToQDateTime(sqldts));
    if (!writeFieldOfRow(m, index, field, value))
        return;
    // Reached only after a successful write, so listeners of itemDateChanged are not told about
    // refused or unchanged dates.
    reloadNode(index);
    emit itemDateChanged();
}

// Follows the same steps as dateChanged for a task: no write during a build, none for an equal
// value, none without the right to modify the task, and a reload of the node only after success.
void AIActionMapWidget::repeatStringChanged(QString repeatString)
{
    xaDebug() << "AIActionMapWidget::repeatStringChanged" << repeatString;
    if (_rebuildInProgress)
        return;
    const QModelIndex index = currentIndex();
    ActionModel *m = inspectorTargetModel();
    if (!index.isValid() || !m)
        return;
    // The old rule is read by the fixed column number 20 while the write below names the field.
    // Both have to mean the same column, or the test for an unchanged rule would compare the wrong
    // value.
    const QModelIndex cell = index.sibling(index.row(), 20);
    if (cell.data(Qt::EditRole).toString() == repeatString)
        return;
    if (!canModifyTask(index.sibling(index.row(), 2).data().toString()))
        return;
    // Turning the repeat off arrives as an empty string and is stored as null, not as empty text.
    const QVariant value = repeatString.isEmpty() ? QVariant(QVariant::String) : QVariant(repeatString);
    if (!writeFieldOfRow(m, index, QStringLiteral("repeat"), value))
        return;
    reloadNode(index);
}

// The index is ignored: the rule goes to the current task, whichever row the caller passes.
void AIActionMapWidget::repeatStringChanged(QModelIndex index, QString repeatString)
{
    Q_UNUSED(index)
    repeatStringChanged(repeatString);
}

// Writes to the one task that currentUID() names, even when several rows are selected.
void AIActionMapWidget::selectionSetFieldToValue(QString field, QVariant value)
{
    xaDebug() << "AIActionMapWidget::selectionSetFieldToValue" << field << value;
    setFieldOfTask(currentUID(), field, value);
}

// Shared by the inspector's simple fields. It finds the row by uid in the target model instead of
// relying on the current index, and each failed precondition ends it silently, so callers get no
// sign of a refused write.
void AIActionMapWidget::setFieldOfTask(const QString &uid, const QString &field, const QVariant &value)
{
    if (uid.isEmpty() || !canModifyTask(uid))
        return;
    const int column = ActionModel::getColumnFromFieldName(field);
    ActionModel *m = inspectorTargetModel();
    if (column < 0 || !m)
        return;
    // On the dashboard only the current panel's model is searched, so a task that is not in that
    // panel is left alone.
    const QModelIndex index = m->indexForUID(uid, QString());
    if (!index.isValid())
        return;
    // Comparing as text lets values of different types match: a stored "45" equals the integer 45,
    // and a null cell equals an empty string.
    const QModelIndex cell = index.sibling(index.row(), column);
    // An unchanged value writes nothing.
    if (cell.data(Qt::EditRole).toString() == value.toString())
        return;
    // The panel's row takes the stored value from the command's result.
    if (!writeFieldOfRow(m, index, field, value))
        return;
    update(index);
}

// A negative duration is stored as 0. The totals are refreshed even when the write was refused or
// not needed, because setFieldOfTask reports nothing back.
void AIActionMapWidget::selectedItemDurationChanged(int minutes)
{
    selectionSetFieldToValue(QStringLiteral("duration"), QVariant(qMax(0, minutes)));
    updateTopViewTotals();
}

// Out-of-range progress is pulled to the nearest limit: 120 is stored as 100 and -5 as 0.
void AIActionMapWidget::selectedItemProgressChanged(int progress)
{
    selectionSetFieldToValue(QStringLiteral("progresspercent"), QVariant(qBound(0, progress, 100)));
    updateTopViewTotals();
}

// The value is a choice and not a quantity, so one outside 0 to 2 is ignored instead of clamped.
// Priority and protection level are handled the same way with their own limits.
void AIActionMapWidget::selectedItemAIDChanged(int aid)
{
    if (aid < 0 || aid > 2)
        return;
    selectionSetFieldToValue(QStringLiteral("task_type"), QVariant(aid));
}

void AIActionMapWidget::selectedItemPriorityChanged(int priority)
{
    if (priority < 0 || priority > 3)
        return;
    selectionSetFieldToValue(QStringLiteral("priority"), QVariant(priority));
}

void AIActionMapWidget::selectedItemProtectionLevelChanged(int level)
{
    if (level < 0 || level > 5)
        return;
    selectionSetFieldToValue(QStringLiteral("protectionlevel"), QVariant(level));
}

// Outer spaces are removed before the test, so a title of nothing but spaces also counts as empty.
void AIActionMapWidget::selectedItemTitleChanged(QString title)
{
    const QString trimmed = title.trimmed();
    // A task keeps a title: an emptied field leaves the old one.
    if (trimmed.isEmpty())
        return;
    selectionSetFieldToValue(QStringLiteral("name"), QVariant(trimmed));
}

// --- Progress reports ------------------------------------------------------------

void AIActionMapWidget::addProgress(QString uid, int percent, QString results)
{
    xaDebug() << "AIActionMapWidget::addProgress" << uid << percent;
    // The uid comes from the caller and need not be the current task, so it is checked here on its
    // own.
    if (_readOnlyMode || uid.isEmpty() || !canModifyTask(uid))
        return;
    // The author of the report is read from the settings at each call and is an empty string when
    // the key is not set.
    const QString author = QSettings().value(QStringLiteral("prefPrivateCloudEmail"), QString()).toString();
    percent = qBound(0, percent, 100);
    // On the dashboard the report goes through the current panel's model, and this method then
    // reloads and redraws the row itself. For a project, _model alone takes the report.
    if (_currentListUID != kDashboard) {
        if (_model)
            _model->addProgressForUID(uid, author, results, QString(), percent);
    } else {
        ActionModel *panel = modelForCurrentPanel();
        if (!panel)
            return;
        panel->addProgressForUID(uid, author, results, QString(), percent);
        const QModelIndex index = panel->indexForUID(uid, QString());
        if (index.isValid()) {
            panel->reloadItemAtIndex(index);
            update(index);
        }
    }
    updateTopViewTotals();
    // The inspector lists the new report.
    if (_taskPanel && _taskPanel->uid() == uid)
        loadProgressHistoryForInspector();
}

// --- Values the inspector's controls build ----------------------------------------

bool AIActionMapWidget::setDateTextForCurrentTask(QString field, QString text)
{
    // Only these three date fields are accepted. The result says whether the text was understood,
    // not whether a date was stored: dateChanged can still refuse the write without telling.
    static const QStringList fields{QStringLiteral("review_dt"), QStringLiteral("start_dt"), QStringLiteral("end_dt")};
    if (!fields.contains(field))
        return false;
    text = text.trimmed();
    // Emptied text is valid input and clears the date.
    if (text.isEmpty()) {
        dateChanged(field, QString(), false);
        return true;
    }
    // The pattern with a time is tried first. A day alone fails it, passes the second pattern and
    // is taken as 09:00 local time on that day; text that fits neither returns false and writes
    // nothing.
    QDateTime local = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!local.isValid()) {
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid())
            return false;
        local = QDateTime(day, QTime(9, 0));
    }
    dateChanged(field, XAHelper::qDateTimeToSQLDate(local), false);
    return true;
}

// Builds the rule from a kind letter, a two-digit interval and parts taken from the anchor day.
// Kind "w" with interval 2 and a Wednesday anchor gives "w02:0001000". An invalid anchor is
// replaced by today.
QString AIActionMapWidget::repeatStringForKind(QString kind, int interval, QDate anchor) const
{
    if (!anchor.isValid())
        anchor = QDate::currentDate();
    // Keeps the interval within the two digits the rule has room for: 0 becomes 1 and 150 becomes
    // 99.
    interval = qBound(1, interval, 99);
    const QString every = QStringLiteral("%1").arg(interval, 2, 10, QLatin1Char('0'));
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (kind == QLatin1String("d"))
        return QLatin1Char('d') + every;
    if (kind == QLatin1String("w")) {
        // Weekday flags, Sunday first.
        QString days(7, QLatin1Char('0'));
        // Qt counts weekdays from Monday as 1 to Sunday as 7; the remainder by 7 moves Sunday to
        // position 0 and leaves the other days at 1 to 6.
        days[anchor.dayOfWeek() % 7] = QLatin1Char('1');
        return QLatin1Char('w') + every + QLatin1Char(':') + days;
    }
    // The day is counted from zero: an anchor on the 15th with interval 1 gives "m01:0:14".
    if (kind == QLatin1String("m"))
        return QLatin1Char('m') + every + QStringLiteral(":0:") + two(anchor.day() - 1);
    // Month and day are both counted from zero, so an anchor on the 15th of March with interval 1
    // gives "y01:0:02:14".
    if (kind == QLatin1String("y"))
        return QLatin1Char('y') + every + QStringLiteral(":0:") + two(anchor.month() - 1) + QLatin1Char(':')
            + two(anchor.day() - 1);
    // An unknown kind gives an empty rule, which repeatStringChanged stores as no repeat.
    return QString();
}

// Zero and negative minutes give empty text, so a task without a duration shows nothing instead of
// a zero.
QString AIActionMapWidget::readableDuration(int minutes) const
{
    if (minutes <= 0)
        return QString();
    return XAHelper::readableStringFromDurationString(QString::number(minutes), false);
}
