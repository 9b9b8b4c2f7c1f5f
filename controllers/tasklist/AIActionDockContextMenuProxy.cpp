// The task context menu: which entries a task (or the empty work area)
// offers, and what each entry writes to the selected tasks or asks for.
#include "controllers/tasklist/AIActionDockContextMenuProxy.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTimer>

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"
#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XATheme.h"
#include "models/ActionModel.h"

namespace {
// The const_cast is needed because the menu's entries later write through this model, while an
// index only hands out a const one. An invalid index has a null model, and qobject_cast passes
// null through, so the caller gets null for no index as well as for an index of another model
// class.
ActionModel *actionModelOf(const QModelIndex &index)
{
    return qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
}

// Reads a field of the row by name, whatever column the index itself points at. An unknown field
// or an invalid row gives an empty string, which callers that go on to toInt see as 0.
QString cellText(const QModelIndex &row, const QString &field)
{
    const int column = ActionModel::getColumnFromFieldName(field);
    if (!row.isValid() || column < 0)
        return QString();
    return row.sibling(row.row(), column).data(Qt::DisplayRole).toString();
}

// Uses the shared theme when there is one; otherwise a temporary theme answers, so the colour
// entries can be built without the global object.
QString markerColorCode(int index)
{
    if (_xaTheme)
        return _xaTheme->markerColorCodeForIndex(index);
    XATheme theme(nullptr);
    return theme.markerColorCodeForIndex(index);
}
} // namespace

AIActionDockContextMenuProxy::AIActionDockContextMenuProxy(QObject *parent)
    : QObject(parent)
{
}

void AIActionDockContextMenuProxy::setMapWidget(AIActionMapWidget *map)
{
    _map = map;
}

// Each pair is a translated label and the minutes as text, the form in which durationSelected
// writes them. Days are full 24 hours: "1 day" is 1440 and "1 week" is 7 * 1440 = 10080. Labels
// must stay distinct, because durationSelected can look an entry up by its text.
QList<QPair<QString, QString>> AIActionDockContextMenuProxy::durationEntries()
{
    return {{tr("10 min"), "10"},    {tr("15 min"), "15"},     {tr("20 min"), "20"},     {tr("30 min"), "30"},
            {tr("45 min"), "45"},    {tr("1 hour"), "60"},     {tr("1,5 hours"), "90"},  {tr("2 hours"), "120"},
            {tr("3 hours"), "180"},  {tr("4 hours"), "240"},   {tr("6 hours"), "360"},   {tr("1 day"), "1440"},
            {tr("2 days"), "2880"},  {tr("3 days"), "4320"},   {tr("1 week"), "10080"}};
}

// Label and percent, the number being what progressSelected stores. The labels differ by their
// leading figures even where the wording repeats, which keeps the lookup by text unambiguous.
QList<QPair<QString, int>> AIActionDockContextMenuProxy::progressEntries()
{
    return {{tr("00% - Not started"), 0},      {tr("05% - Started"), 5},   {tr("10% - Ongoing"), 10},
            {tr("20% - Ongoing"), 20},         {tr("30% - Ongoing"), 30},  {tr("40% - Ongoing"), 40},
            {tr("50% - Half done"), 50},       {tr("60% - Ongoing"), 60},  {tr("70% - Ongoing"), 70},
            {tr("80% - Ongoing"), 80},         {tr("90% - Nearly completed"), 90},
            {tr("95% - Finishing"), 95},       {tr("100% - Completed"), 100}};
}

// The position in this list is the value stored in the "consulted" field and the index passed to
// the theme, so entries can't be reordered without changing the meaning of stored markers. The ten
// labels match the 0 to 9 range check in colorMarkerSelected.
QStringList AIActionDockContextMenuProxy::colorMarkerLabels()
{
    return {tr("None"), tr("Yellow"), tr("Red"),  tr("Brown"),      tr("Green"),
            tr("Blue"), tr("Pink"),   tr("Magenta"), tr("Light Grey"), tr("Dark Grey")};
}

// --- Stored target and selection ---------------------------------------------------

ActionModel *AIActionDockContextMenuProxy::model() const
{
    return _model;
}

QItemSelectionModel *AIActionDockContextMenuProxy::selectionModel() const
{
    return _selectionModel;
}

// Leaves the stored target and selection as they are. If those belong to another model, liveTarget
// and liveSelectedRows treat them as absent until they are replaced too.
void AIActionDockContextMenuProxy::setModel(ActionModel *model)
{
    _model = model;
}

// Set the model first: a made-up selection is bound to the model stored at this moment, and
// liveSelectedRows ignores it once the two differ. It is a child of the proxy, unlike the one
// createContextMenuForIndex makes, which goes with its menu.
void AIActionDockContextMenuProxy::setSelectionModel(QItemSelectionModel *selectionModel)
{
    _selectionModel = selectionModel ? selectionModel : new QItemSelectionModel(_model, this);
}

// Counts the given selection as it is, without comparing its model with the stored one; the
// overload without arguments does compare.
int AIActionDockContextMenuProxy::selectionCount(QItemSelectionModel *selectionModel)
{
    return selectionModel && selectionModel->model() ? AIActionMapWidget::selectedRowsOf(selectionModel).count() : 0;
}

int AIActionDockContextMenuProxy::selectionCount() const
{
    return liveSelectedRows().count();
}

// Slots run long after the menu was built, so the target is checked again at each use. The
// persistent index turns invalid when its row is removed, and the model comparison rejects a
// target left over from a replaced model.
QModelIndex AIActionDockContextMenuProxy::liveTarget() const
{
    if (!_model || !_currentIndex.isValid() || _currentIndex.model() != _model.data())
        return QModelIndex();
    return _currentIndex;
}

// Returns persistent copies, so the list stays usable while writes move or remove rows or change
// the selection itself.
QList<QPersistentModelIndex> AIActionDockContextMenuProxy::liveSelectedRows() const
{
    QList<QPersistentModelIndex> rows;
    if (!_model || !_selectionModel || _selectionModel->model() != _model.data())
        return rows;
    for (const QModelIndex &row : AIActionMapWidget::selectedRowsOf(_selectionModel))
        rows << QPersistentModelIndex(row);
    return rows;
}

QString AIActionDockContextMenuProxy::targetText(const QString &field) const
{
    return cellText(liveTarget(), field);
}

bool AIActionDockContextMenuProxy::isReadOnlyRow(const QModelIndex &row)
{
    return isReadOnlyRow(row, nullptr);
}

// Asks about the list's own project first, then about the project named in the row. A task without
// a project, or a row that isn't from an ActionModel, counts as writable.
bool AIActionDockContextMenuProxy::isReadOnlyRow(const QModelIndex &row, QHash<QString, bool> *answers)
{
    ActionModel *model = actionModelOf(row);
    if (!row.isValid() || !model)
        return false;
    const auto readOnly = [model, answers](const QString &project) {
        if (!answers)
            return XAHelper::isProjectReadOnly(model, false, project);
        // The model's address and the project uid are joined by a line break, so the same project
        // in two models gets two entries. An address can be reused once a model is freed, so the
        // hash should not outlive the command it was made for.
        const QString key = QString::number(quintptr(model)) + QLatin1Char('\n') + project;
        auto known = answers->constFind(key);
        // Tests for presence rather than for the value, because a stored "false" is an answer too
        // and must not be asked for again.
        if (known != answers->constEnd())
            return known.value();
        const bool answer = XAHelper::isProjectReadOnly(model, false, project);
        answers->insert(key, answer);
        return answer;
    };
    // In a list of type 3 the model's own uid is taken as a project uid, so one read-only answer
    // covers every row, including rows whose project field is empty.
    if (model->currentModelType() == 3 && readOnly(model->currentModelUID()))
        return true;
    const QString project = cellText(row, QStringLiteral("aiprojects_uid"));
    return !project.isEmpty() && readOnly(project);
}

// --- Building the menu ---------------------------------------------------------------

QMenu *AIActionDockContextMenuProxy::createContextMenuForIndex(const QModelIndex &target,
                                                               QItemSelectionModel *selectionModel)
{
    xaDebug() << "QMenu* AIActionDockContextMenuProxy::createContextMenuForIndex" << target;
    auto *menu = new QMenu();
    menu->setObjectName(QStringLiteral("taskContextMenu"));
    // Target, model and selection are kept in members because the entries' slots take no index.
    // Building another menu replaces them, so the slots of an older menu would then act on the
    // newer target.
    _currentIndex = target;
    _model = actionModelOf(target);

    // A section heading is no task: its menu only adds tasks.
    const bool heading = target.isValid() && target.model()
                         && SpecialList::isMarkerRowUID(
                             target.sibling(target.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString());
    // With the target cleared, liveTarget is invalid and the slots that need a task do nothing.
    if (heading)
        _currentIndex = QModelIndex();
    const bool validTarget = !heading && target.isValid() && target.row() >= 0 && target.column() >= 0 && _model;
    const bool readOnly = validTarget && isReadOnlyRow(target);

    // Stays 0 for a heading even when tasks are selected; the empty selection stored below then
    // keeps field writes away from those tasks.
    int count = 0;
    if (selectionModel && !heading) {
        _selectionModel = selectionModel;
        count = selectionCount(selectionModel);
    } else {
        // An empty selection that goes with the menu.
        _selectionModel = new QItemSelectionModel(_model, menu);
    }

    // Edit and the note editor are offered for exactly one selected row. Edit also needs a
    // writable one, while the note editor stays available for a read-only task.
    if (count == 1 && !readOnly)
        menu->addAction(tr("Edit"), this, &AIActionDockContextMenuProxy::edit);
    if (!heading)
        menu->addAction(tr("Task Inspector"), this, &AIActionDockContextMenuProxy::showTaskInspector);
    if (count == 1)
        menu->addAction(tr("Note Editor"), this, &AIActionDockContextMenuProxy::showCommentInspector);
    // Leaves before any entry that changes data is added, so a read-only task offers neither the
    // field menus nor the add and delete entries. New writing entries belong below this line.
    if (readOnly)
        return menu;
    menu->addSeparator();

    if (validTarget) {
        addRescheduleMenu(menu);

        // These values come from the clicked task, not from the whole selection. A missing value
        // reads as 0, so priority 0 is then the marked entry.
        const int priority = targetText(QStringLiteral("priority")).toInt();
        const int flag = targetText(QStringLiteral("flagged")).toInt();
        const int taskType = targetText(QStringLiteral("task_type")).toInt();
        // With several tasks selected, -1 matches no colour index, so no icon is drawn as the
        // current one.
        const int colour = count < 2 ? targetText(QStringLiteral("consulted")).toInt() : -1;

        QMenu *priorityMenu = menu->addMenu(tr("Item Priority"));
        priorityMenu->setObjectName(QStringLiteral("itemPriorityMenu"));
        for (int p = 0; p <= 8; ++p) {
            QAction *entry = priorityMenu->addAction(QString::number(p));
            entry->setObjectName(QString::number(p));
            // selectedItemMakePriorityBySender reads this property from the triggering entry;
            // without it each entry would write 0.
            entry->setProperty("xa_priority", p);
            entry->setData(p);
            entry->setCheckable(true);
            entry->setChecked(p == priority);
            connect(entry, &QAction::triggered, this, &AIActionDockContextMenuProxy::selectedItemMakePriorityBySender);
        }

        QMenu *typeMenu = menu->addMenu(tr("Item Type"));
        typeMenu->setObjectName(QStringLiteral("itemTypeMenu"));
        QAction *flagged = typeMenu->addAction(tr("Flagged"), this,
                                               &AIActionDockContextMenuProxy::selectedItemToggleFlagging);
        flagged->setCheckable(true);
        // Only the lowest bit counts as the flag: a stored 3 shows as flagged, a stored 2 does
        // not.
        flagged->setChecked(count == 1 && (flag & 1));
        typeMenu->addSeparator();
        // The position is the task_type value: 0, 1 and 2 are what the three slots write.
        // Reordering the table alone would put the check mark on the wrong entry.
        const QList<QPair<QString, void (AIActionDockContextMenuProxy::*)()>> types = {
            {tr("Action"), &AIActionDockContextMenuProxy::selectedItemMakeAction},
            {tr("Information"), &AIActionDockContextMenuProxy::selectedItemMakeInformation},
            {tr("Decision"), &AIActionDockContextMenuProxy::selectedItemMakeDecision}};
        for (int t = 0; t < types.size(); ++t) {
            QAction *entry = typeMenu->addAction(types.at(t).first, this, types.at(t).second);
            entry->setData(t);
            entry->setCheckable(true);
            entry->setChecked(count == 1 && taskType == t);
        }

        QMenu *colourMenu = menu->addMenu(tr("Color Marker"));
        colourMenu->setObjectName(QStringLiteral("colormenu"));
        const QStringList labels = colorMarkerLabels();
        for (int c = 0; c < labels.size(); ++c) {
            QAction *entry = colourMenu->addAction(XAHelper::createColorIcon(markerColorCode(c), c == colour),
                                                   labels.at(c));
            entry->setData(c);
            // Some platforms and application settings hide icons in menus; here the icon is the
            // colour sample, so it is forced on.
            entry->setIconVisibleInMenu(true);
        }
        // One connection on the submenu serves all its entries, and the slot tells them apart by
        // their data. The duration and progress menus work the same way.
        connect(colourMenu, &QMenu::triggered, this, &AIActionDockContextMenuProxy::colorMarkerSelected);

        QMenu *durationMenu = menu->addMenu(tr("Set Duration"));
        durationMenu->setObjectName(QStringLiteral("itemDurationMenu"));
        for (const auto &entry : durationEntries())
            durationMenu->addAction(entry.first)->setData(entry.second);
        connect(durationMenu, &QMenu::triggered, this, &AIActionDockContextMenuProxy::durationSelected);

        QMenu *progressMenu = menu->addMenu(tr("Set Progress"));
        progressMenu->setObjectName(QStringLiteral("itemProgressMenu"));
        for (const auto &entry : progressEntries())
            progressMenu->addAction(entry.first)->setData(entry.second);
        connect(progressMenu, &QMenu::triggered, this, &AIActionDockContextMenuProxy::progressSelected);

        if (count == 1)
            menu->addAction(tr("Add Attachment..."), this, &AIActionDockContextMenuProxy::contextMenuAddAttachment);
        // One selected task with an attachment is enough for the entry, so the loop stops at the
        // first hit; going on would add the entry again for each further task.
        if (count > 0 && _model) {
            for (const QPersistentModelIndex &row : liveSelectedRows()) {
                const QString uid = row.sibling(row.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
                if (!_model->getAttachmentListForUID(uid, false).isEmpty()) {
                    menu->addSeparator();
                    menu->addAction(tr("Save Attachments..."), this,
                                    &AIActionDockContextMenuProxy::contextMenuSaveAttachments);
                    break;
                }
            }
        }
        if (count == 1) {
            menu->addSeparator();
            menu->addAction(tr("Go to Project"), this, &AIActionDockContextMenuProxy::gotoSelectedItemsProject);
            menu->addSeparator();
            menu->addAction(tr("Convert to Project..."), this,
                            &AIActionDockContextMenuProxy::convertSelectedItemToProject);
        }
        menu->addSeparator();
    }

    // Reached for tasks, for headings and for the empty work area, since adding needs no target.
    menu->addAction(tr("Add Action"), this, &AIActionDockContextMenuProxy::contextMenuAddAction);
    menu->addAction(tr("Add Information"), this, &AIActionDockContextMenuProxy::contextMenuAddInformation);
    menu->addAction(tr("Add Decision"), this, &AIActionDockContextMenuProxy::contextMenuAddDecision);
    if (validTarget) {
        menu->addSeparator();
        menu->addAction(tr("Delete"), this, &AIActionDockContextMenuProxy::contextMenuDeleteSelectedItem);
    }
    return menu;
}

// --- Writing to the selection -----------------------------------------------------------

void AIActionDockContextMenuProxy::selectionSetFieldToValue(QString field, QVariant value, bool emitUpdateSignal)
{
    // The rows are copied before the first write, because a write can re-sort the list, drop rows
    // from it or alter the selection being walked.
    const QList<QPersistentModelIndex> rows = liveSelectedRows();
    const int column = ActionModel::getColumnFromFieldName(field);
    xaDebug() << "void AIActionDockContextMenuProxy::selectionSetFieldToValue" << field << value << rows.size();
    // An unknown field name has no column, so nothing is written rather than a wrong cell.
    if (rows.isEmpty() || column < 0)
        return;
    for (const QPersistentModelIndex &row : rows) {
        // The model may go while a write is announced; rows of a project the
        // user may only read are left alone.
        if (!_model || !row.isValid() || isReadOnlyRow(row))
            continue;
        _model->setData(row.sibling(row.row(), column), value, Qt::EditRole);
        // The row is checked once more because the write itself may have removed it from the list.
        // The signal carries the selected row's index, not the cell that was written.
        if (emitUpdateSignal && row.isValid())
            emit updateItemDisplay(row);
    }
}

void AIActionDockContextMenuProxy::selectionSetFieldToValue(QString field, QVariant value)
{
    selectionSetFieldToValue(field, value, true);
}

// Works only as a slot: sender() is null on a direct call, and then nothing is written. Triggering
// the entry "7" writes 7 to every writable selected task.
void AIActionDockContextMenuProxy::selectedItemMakePriorityBySender()
{
    QObject *entry = sender();
    if (!entry)
        return;
    selectionSetFieldToValue(QStringLiteral("priority"), entry->property("xa_priority").toInt(), true);
}

void AIActionDockContextMenuProxy::selectedItemMakeAction()
{
    selectionSetFieldToValue(QStringLiteral("task_type"), 0, true);
}

void AIActionDockContextMenuProxy::selectedItemMakeInformation()
{
    selectionSetFieldToValue(QStringLiteral("task_type"), 1, true);
}

void AIActionDockContextMenuProxy::selectedItemMakeDecision()
{
    selectionSetFieldToValue(QStringLiteral("task_type"), 2, true);
}

// Stores the number as it comes, without a range check; the type menu itself uses 0 to 2.
void AIActionDockContextMenuProxy::selectedItemAIDChanged(int aid)
{
    selectionSetFieldToValue(QStringLiteral("task_type"), aid, true);
}

void AIActionDockContextMenuProxy::colorMarkerSelected(QAction *markerAction)
{
    if (!markerAction || selectionCount() == 0)
        return;
    // The entry carries its index; a foreign entry is read by its text.
    bool known = false;
    // An entry without data leaves known false, as does data that isn't a number, and the text
    // decides instead. Data 4 is taken directly as Green, while an entry that only reads "Blue" is
    // found at position 5. A text matching no label ends as 0, "None".
    int index = markerAction->data().toInt(&known);
    if (!known || index < 0 || index > 9) {
        index = colorMarkerLabels().indexOf(markerAction->text());
        if (index < 0)
            index = 0;
    }
    selectionSetFieldToValue(QStringLiteral("consulted"), index, true);
}

void AIActionDockContextMenuProxy::durationSelected(QAction *action)
{
    if (!action || selectionCount() == 0)
        return;
    QString minutes = action->data().toString();
    // Only an entry without data is looked up by its label, so "1,5 hours" becomes "90". A label
    // not in the list leaves the text empty, and that empty value is written.
    if (!action->data().isValid()) {
        minutes.clear();
        for (const auto &entry : durationEntries())
            if (entry.first == action->text())
                minutes = entry.second;
    }
    // Unlike the other field writes, this one sends no updateItemDisplay for the rows; the request
    // signal that follows goes out once per choice with the same minutes.
    selectionSetFieldToValue(QStringLiteral("duration"), minutes, false);
    emit setDurationForSelectionRequested(minutes);
}

void AIActionDockContextMenuProxy::progressSelected(QAction *action)
{
    if (!action || selectionCount() == 0)
        return;
    int percent = 0;
    // The validity test matters because 0 is a real choice: toInt alone could not tell "Not
    // started" from an entry without data. A label that matches nothing also ends as 0.
    if (action->data().isValid()) {
        percent = action->data().toInt();
    } else {
        for (const auto &entry : progressEntries())
            if (entry.first == action->text())
                percent = entry.second;
    }
    selectionSetFieldToValue(QStringLiteral("progresspercent"), percent, true);
    emit setProgressForSelectionRequested(percent);
}

// Toggles only when exactly one row is selected, and then on the clicked task. With several rows
// it sets the flag on all of them instead of inverting each, so a mixed selection ends up
// uniformly flagged.
void AIActionDockContextMenuProxy::selectedItemToggleFlagging()
{
    const QModelIndex target = liveTarget();
    if (!target.isValid())
        return;
    if (selectionCount() != 1) {
        selectionSetFieldToValue(QStringLiteral("flagged"), 1, true);
        return;
    }
    if (isReadOnlyRow(target))
        return;
    const int column = ActionModel::getColumnFromFieldName(QStringLiteral("flagged"));
    const QModelIndex cell = target.sibling(target.row(), column);
    const int value = cell.data(Qt::DisplayRole).toInt();
    // Inverts the lowest bit and clears the rest: 0 becomes 1, 1 becomes 0, and 3 becomes 0. The
    // model needs no null check here, since liveTarget returned a valid index just before.
    _model->setData(cell, (~value) & 1, Qt::EditRole);
    // The target is fetched again because the write may have moved or removed the row, and the
    // plain index taken before it doesn't follow such changes.
    const QModelIndex after = liveTarget();
    if (after.isValid())
        emit updateItemDisplay(after);
}

// --- Requests ------------------------------------------------------------------------------

void AIActionDockContextMenuProxy::edit()
{
    emit editSelectedItemRequested();
}

void AIActionDockContextMenuProxy::showTaskInspector()
{
    emit showTaskInspectorRequested();
}

// Opens the note of the clicked task by uid, and stays silent if that task has left the list since
// the menu was built.
void AIActionDockContextMenuProxy::showCommentInspector()
{
    const QModelIndex target = liveTarget();
    if (target.isValid())
        emit showCommentInspectorRequested(
            target.sibling(target.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString());
}

void AIActionDockContextMenuProxy::gotoSelectedItemsProject()
{
    // A task without a project still sends the request, with an empty uid; receivers have to
    // handle that.
    if (liveTarget().isValid())
        emit goToProjectRequested(targetText(QStringLiteral("aiprojects_uid")));
}

void AIActionDockContextMenuProxy::convertSelectedItemToProject()
{
    const QModelIndex target = liveTarget();
    if (!target.isValid())
        return;
    const QString uid = target.sibling(target.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
    // An empty uid names no task to convert, so the request is dropped here.
    if (!uid.isEmpty())
        emit convertItemToProjectRequested(uid);
}

void AIActionDockContextMenuProxy::contextMenuAddAttachment()
{
    emit addAttachmentToSelection();
}

void AIActionDockContextMenuProxy::contextMenuSaveAttachments()
{
    emit saveAttachmentsForSelectionRequested();
}

void AIActionDockContextMenuProxy::contextMenuDeleteSelectedItem()
{
    // Nothing is deleted here and no uid is sent along, so the receiver has to determine which
    // tasks are meant.
    emit delSelectedItemRequested();
}

// The add entries wait until the menu has closed.
void AIActionDockContextMenuProxy::contextMenuAddAction()
{
    // Passing this as the context cancels the call if the proxy is destroyed within the 10
    // milliseconds.
    QTimer::singleShot(10, this, &AIActionDockContextMenuProxy::_contextMenuAddAction);
}

void AIActionDockContextMenuProxy::contextMenuAddInformation()
{
    QTimer::singleShot(10, this, &AIActionDockContextMenuProxy::_contextMenuAddInformation);
}

void AIActionDockContextMenuProxy::contextMenuAddDecision()
{
    QTimer::singleShot(10, this, &AIActionDockContextMenuProxy::_contextMenuAddDecision);
}

void AIActionDockContextMenuProxy::_contextMenuAddAction()
{
    emit newItemAsAction();
}

void AIActionDockContextMenuProxy::_contextMenuAddInformation()
{
    emit newItemAsInformation();
}

void AIActionDockContextMenuProxy::_contextMenuAddDecision()
{
    emit newItemAsDecision();
}
