// The work area as a plain list: the scene set-up, the model binding, one
// list entry per shown row (listRows) with selection, inline title edit,
// keys, completion and deletion with their undo records. The task map's
// node scene replaces the list parts of this file as it lands.
#include "controllers/AIActionMapWidget.h"

#include "core/AppGlobals.h"
#include "core/UndoRedoObject.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "preferences/XAGlobalsHandler.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "sync/AICloudLoginInspectorHandler.h"

#include <QItemSelectionModel>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlDatabase>
#include <QTimer>

namespace {
// Presents the bound model as a flat list and turns user actions into model changes. setModel()
// connects the model's signals to rebuildPlainRows(), which walks the tree into _plainRows and
// _plainRowValues, two lists that share their row numbers. The selection sits in a
// QItemSelectionModel replaced along with the model, and _editingUID names the task under inline
// edit. Toggling completion and deleting the selection run from a short timer, change the model,
// emit undo records on the paths that can be undone, and then signal the counters. initSceneView()
// creates the library models that the library selection handlers consult.
int column(const char *field)
{
    return ActionModel::getColumnFromFieldName(QLatin1String(field));
}

// Any column of the row will do as a starting point, since the field is reached through sibling().
// An invalid index gives an empty string.
QString cell(const QModelIndex &index, const char *field)
{
    return index.sibling(index.row(), column(field)).data(Qt::EditRole).toString();
}

// Judged by length alone: a bare yyyy-MM-dd has 10 characters and does not count, while one with
// HH:mm:ss added has 19 and does.
bool isComplete(const QString &completedText)
{
    return completedText.size() >= 11;
}

// The callers here take 1 as consent and anything else as a refusal. deleteLater() leaves the
// dialog alive until control is back in the event loop.
int askUser(const QString &title, const QString &informative, const QString &cancel, const QString &ok)
{
    XAQMLHelper *dialog = new XAQMLHelper(nullptr);
    const int answer = dialog->execDialogForApplication(title, title, informative, QString(), QString(), cancel, ok);
    dialog->deleteLater();
    return answer;
}
} // namespace

// --- Scene and model -----------------------------------------------------------

void AIActionMapWidget::initSceneView(QQmlApplicationEngine *engine, QQuickItem *rootItem)
{
    xaDebug() << "void AIActionMapWidget::initSceneView(QQmlApplicationEngine*, QQuickItem*)";
    _engine = engine;
    _rootItem = rootItem;
    // Lets go of an earlier scene's item first, so findItem() does not run while this still points
    // to it.
    _sceneRoot = nullptr;
    _sceneRoot = findItem(QStringLiteral("mapLayoutItem"));
    _startupPrepIsRunning = false;
    // Without an engine, just the members above are set; there are no context properties and no
    // library models.
    if (!engine)
        return;
    QQmlContext *ctx = engine->rootContext();
    ctx->setContextProperty(QStringLiteral("qtPixelScaleFactor"), pixelScaleFactor());
    QSettings settings;
    const bool dockVisible = settings.value(QStringLiteral("MainWindow/projectDock"), true).toBool();
    ctx->setContextProperty(QStringLiteral("qtEnableInlineSidebars"), true);
    ctx->setContextProperty(QStringLiteral("qtProjectDockVisible"), dockVisible);
    const QString loader = settings.value(QStringLiteral("QuickAccessLoader"), QStringLiteral("QUICK_FLAGGED")).toString();
    const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
    auto makeLibrary = [&](int type, const QString &quickAccess) {
        auto *library = new ProjectListModel(db, QString(), QString(), 0, 0, type, quickAccess, true, false);
        // The parent owns the model, so it is deleted together with this controller.
        library->setParent(this);
        library->setPrivateCloudSyncController(_privateCloudSyncController);
        return library;
    };
    // Each library model is created once. A later call with another engine publishes the existing
    // ones again, so they keep their state.
    if (!_focusModel)
        _focusModel = makeLibrary(ProjectListModel::FocusList, loader);
    if (!_projectModel)
        _projectModel = makeLibrary(ProjectListModel::ProjectTree, QString());
    if (!_contextModel)
        _contextModel = makeLibrary(ProjectListModel::ContextTree, QString());
    ctx->setContextProperty(QStringLiteral("focusSelectionModel"), _focusModel.data());
    ctx->setContextProperty(QStringLiteral("projectSelectionModel"), _projectModel.data());
    ctx->setContextProperty(QStringLiteral("contextSelectionModel"), _contextModel.data());
    ctx->setContextProperty(QStringLiteral("QtHandler"), this);
    ctx->setContextProperty(QStringLiteral("xaGlobalsHandler"), xaGlobalsHandler());
    ctx->setContextProperty(QStringLiteral("QtApplicationHandler"), parent());
    ctx->setContextProperty(QStringLiteral("QtCloudLoginHandler"), static_cast<QObject *>(_cloudLoginHandler));
}

void AIActionMapWidget::setModel(ActionModel *model, bool restore)
{
    xaDebug() << "void AIActionMapWidget::setModel(ActionModel* model, bool restore)" << restore;
    // Without this, changes in the old model would go on rebuilding the list of the new one.
    if (_model)
        disconnect(_model, nullptr, this, nullptr);
    _model = model;
    _editingUID.clear();
    _collapsedNodes.clear();
    // The new selection model is in place before the old one goes, and deleteLater() keeps the old
    // one alive for code still running inside one of its signals.
    QItemSelectionModel *previous = _selectionModel;
    _selectionModel = model ? new QItemSelectionModel(model, this) : nullptr;
    if (previous)
        previous->deleteLater();
    if (model) {
        // The flag is read when a signal arrives, not when the connection is made, so switching it
        // takes effect at once.
        auto rebuild = [this]() {
            if (_autoReload)
                rebuildPlainRows();
        };
        connect(model, &QAbstractItemModel::dataChanged, this, rebuild);
        connect(model, &QAbstractItemModel::layoutChanged, this, rebuild);
        connect(model, &QAbstractItemModel::modelReset, this, rebuild);
        connect(model, &QAbstractItemModel::rowsInserted, this, rebuild);
        connect(model, &QAbstractItemModel::rowsRemoved, this, rebuild);
        connect(model, &QAbstractItemModel::rowsMoved, this, rebuild);
    }
    // Runs for a null model too, which empties the list on screen.
    rebuildPlainRows();
    emit listSelectionChanged();
}

void AIActionMapWidget::rebuildPlainRows()
{
    // Both lists are refilled from the start, so a row number is good only until the next rebuild.
    _plainRows.clear();
    _plainRowValues.clear();
    if (_model) {
        // Keeps each name after its first lookup, so a long list from one project asks the model
        // once and not for each row.
        QHash<QString, QString> projectNames;
        const QDateTime now = XAClock::now();
        // A std::function, because the lambda has to call itself for the children. It visits depth
        // first, so a task is followed directly by its subtasks.
        std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int level) {
            for (int row = 0; row < _model->rowCount(parent); ++row) {
                const QModelIndex index = _model->index(row, 0, parent);
                const QString uid = cell(index, "uid");
                // A uid with this prefix marks a heading row: it shows no project, selectRow()
                // refuses it and the arrow keys step over it.
                const bool section = uid.startsWith(QLatin1String("INTERNAL"));
                const QString project = cell(index, "aiprojects_uid");
                if (!section && !project.isEmpty() && !projectNames.contains(project))
                    projectNames.insert(project, _model->getProjectNameForProjectUID(project, true));
                const QString reviewText = cell(index, "review_dt");
                // Text that does not fill the whole pattern gives an invalid date; the entry then
                // has no review text and is not overdue.
                const QDateTime review = QDateTime::fromString(reviewText.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                QDateTime reviewLocal = review;
                // The stored text is read as UTC. setTimeSpec() relabels the value without moving
                // the clock and toLocalTime() does the shift: 23:30 becomes 01:30 in a zone two
                // hours ahead, and the date shown is the next day's.
                reviewLocal.setTimeSpec(Qt::UTC);
                reviewLocal = reviewLocal.toLocalTime();
                QVariantMap entry;
                entry.insert(QStringLiteral("row"), _plainRows.size());
                entry.insert(QStringLiteral("uid"), uid);
                entry.insert(QStringLiteral("name"), cell(index, "name"));
                entry.insert(QStringLiteral("level"), level);
                entry.insert(QStringLiteral("section"), section);
                entry.insert(QStringLiteral("completed"), isComplete(cell(index, "completed_dt")));
                // The project is shown where the list is not the project itself.
                entry.insert(QStringLiteral("project"),
                             section || project == _currentListUID ? QString() : projectNames.value(project));
                entry.insert(QStringLiteral("review"),
                             review.isValid() ? QLocale().toString(reviewLocal.date(), QLocale::ShortFormat) : QString());
                entry.insert(QStringLiteral("overdue"), review.isValid() && reviewLocal < now);
                entry.insert(QStringLiteral("flagged"), cell(index, "flagged").toInt());
                // The index and its values are appended together and before the children, which
                // keeps the two lists in step and makes the row number stored above correct.
                _plainRows.append(QPersistentModelIndex(index));
                _plainRowValues.append(entry);
                walk(index, level + 1);
            }
        };
        walk(QModelIndex(), 0);
    }
    emit listRowsChanged();
    emit taskmapRebuilt(_plainRows.size());
}

QModelIndex AIActionMapWidget::rowIndex(int row) const
{
    // A persistent index turns invalid when its row leaves the model, so callers must test the
    // result even for a row within range.
    return row >= 0 && row < _plainRows.size() ? QModelIndex(_plainRows.at(row)) : QModelIndex();
}

QString AIActionMapWidget::currentTitle() const
{
    if (_currentListUID.isEmpty() || !_model)
        return QString();
    // Flag 1 says that the list's uid is a context's; any other value has it looked up as a
    // project.
    if (_currentLoadFlag == 1)
        return _model->getContextNameForContextUID(_currentListUID);
    return _model->getProjectNameForProjectUID(_currentListUID, false);
}

void AIActionMapWidget::reload(bool restore)
{
    Q_UNUSED(restore)
    hideContextMenu();
    rebuildPlainRows();
}

void AIActionMapWidget::reload()
{
    reload(true);
}

bool AIActionMapWidget::reloadTaskmap(bool restore, QString selectUIDAfterReload, bool autoEdit)
{
    const bool wasEditing = !_editingUID.isEmpty();
    reload(restore);
    if (!selectUIDAfterReload.isEmpty()) {
        // The selection has to come first because edit() takes its uid from it. An edit that was
        // open before the reload is carried over to this task.
        selectItemByUID(selectUIDAfterReload, false);
        if (autoEdit || wasEditing)
            edit();
    }
    return true;
}

void AIActionMapWidget::reloadTask(QString uid)
{
    if (_model)
        _model->reloadItemWithUID(uid, false);
    // Rebuilds directly, so the fresh values show even while automatic reload is off.
    rebuildPlainRows();
}

void AIActionMapWidget::disableAutoReload()
{
    _autoReload = false;
}

void AIActionMapWidget::enableAutoReload()
{
    // Only sets the flag. Changes that came in while it was off are not caught up, so the caller
    // has to rebuild the list if there were any.
    _autoReload = true;
}

void AIActionMapWidget::repaint()
{
    if (_rootItem && _rootItem->window())
        _rootItem->window()->update();
}

// --- Selection -------------------------------------------------------------------

void AIActionMapWidget::selectIndex(QModelIndex index)
{
    if (!_selectionModel || !index.isValid())
        return;
    // Always column 0, because the key handlers search for the current index in _plainRows, which
    // holds column 0 indexes; another column would not be found there.
    const QModelIndex first = index.sibling(index.row(), 0);
    _selectionModel->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    _selectionModel->setCurrentIndex(first, QItemSelectionModel::Current);
    _lastSelectedUID = cell(first, "uid");
    emit listSelectionChanged();
    emit selectionChanged(first);
}

void AIActionMapWidget::selectRow(int row, bool extend)
{
    const QModelIndex index = rowIndex(row);
    if (!index.isValid() || cell(index, "uid").startsWith(QLatin1String("INTERNAL")))
        return;
    // Selecting the row under edit again leaves its editor open; choosing another row closes it.
    if (_editingUID != cell(index, "uid"))
        endEdit(true);
    // Extending adds the row and makes it current, but leaves _lastSelectedUID as it was.
    if (extend && _selectionModel) {
        _selectionModel->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        _selectionModel->setCurrentIndex(index, QItemSelectionModel::Current);
        emit listSelectionChanged();
        emit selectionChanged(index);
        return;
    }
    selectIndex(index);
}

void AIActionMapWidget::selectItemByUID(QString uid, bool allowPanelChange)
{
    Q_UNUSED(allowPanelChange)
    if (_model)
        selectIndex(_model->indexForUID(uid, QString()));
}

void AIActionMapWidget::deselectAll(QString panelUID)
{
    Q_UNUSED(panelUID)
    endEdit(true);
    clearSelection();
}

void AIActionMapWidget::clearSelection()
{
    if (_selectionModel)
        _selectionModel->clear();
    hideContextMenu();
    emit listSelectionChanged();
}

QModelIndex AIActionMapWidget::currentIndex() const
{
    // Qt keeps the current index apart from the selection, so a current row with nothing selected
    // is reported as none.
    if (!_selectionModel || !_selectionModel->hasSelection())
        return QModelIndex();
    return _selectionModel->currentIndex();
}

QString AIActionMapWidget::currentUID() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? cell(index, "uid") : QString();
}

int AIActionMapWidget::selectionCount() const
{
    // selectedRows() counts a row only if all of its columns are selected, which is why selections
    // are made with the Rows flag.
    return _selectionModel ? _selectionModel->selectedRows().size() : 0;
}

QStringList AIActionMapWidget::selectedUIDs() const
{
    QStringList uids;
    if (_selectionModel) {
        for (const QModelIndex &index : _selectionModel->selectedRows())
            uids << cell(index, "uid");
    }
    return uids;
}

bool AIActionMapWidget::isEditing() const
{
    return !_editingUID.isEmpty();
}

void AIActionMapWidget::edit()
{
    if (_readOnlyMode)
        return;
    const QString uid = currentUID();
    if (uid.isEmpty())
        return;
    // Nothing is opened here; the signal tells the view that this task is now under edit.
    _editingUID = uid;
    emit listSelectionChanged();
}

void AIActionMapWidget::endEdit(bool success)
{
    Q_UNUSED(success)
    if (_editingUID.isEmpty())
        return;
    // Typed text is not saved here, whatever success says; that is the work of
    // dataChangedByIndex().
    _editingUID.clear();
    emit listSelectionChanged();
}

void AIActionMapWidget::dataChangedByIndex(QModelIndex index, QString field, QString value)
{
    xaDebug() << "void AIActionMapWidget::dataChangedByIndex(QModelIndex, QString, QString)" << field << value;
    // The edit ends before the checks, so the editor also closes when the value is refused or
    // unchanged.
    _editingUID.clear();
    emit listSelectionChanged();
    if (!_model || !index.isValid() || _readOnlyMode)
        return;
    const int col = ActionModel::getColumnFromFieldName(field);
    if (col < 0)
        return;
    const QModelIndex target = index.sibling(index.row(), col);
    // Unchanged text causes neither a write nor a title signal.
    if (target.data(Qt::EditRole).toString() == value)
        return;
    _model->setData(target, value, Qt::EditRole);
    if (field == QLatin1String("name"))
        emit itemTitleChanged();
}

void AIActionMapWidget::undoText()
{
    if (_sceneRoot)
        QMetaObject::invokeMethod(_sceneRoot, "undoEditText");
}

void AIActionMapWidget::redoText()
{
    if (_sceneRoot)
        QMetaObject::invokeMethod(_sceneRoot, "redoEditText");
}

// --- Keys -----------------------------------------------------------------------------

namespace {
// The next task row from `from` in `step` direction (wrapping), skipping sections.
int nextTaskRow(const QVariantList &rows, int from, int step)
{
    const int n = rows.size();
    if (n == 0)
        return -1;
    int row = from;
    for (int i = 0; i < n; ++i) {
        // Adding n keeps the left side from going negative, where % would give a negative result:
        // with 5 rows, going up from row 0 gives (0 - 1 + 5) % 5 = 4.
        row = (row + step + n) % n;
        if (!rows.at(row).toMap().value(QStringLiteral("section")).toBool())
            return row;
    }
    // Reached when all rows are headings; the callers then leave the selection alone.
    return -1;
}
} // namespace

void AIActionMapWidget::keysUpPressed(bool shiftModifier, bool altModifier)
{
    const int current = _plainRows.indexOf(QPersistentModelIndex(currentIndex()));
    // With no current row the search starts one past the end, so the first row tried is the last:
    // with 5 rows, (5 - 1 + 5) % 5 = 4.
    const int target = nextTaskRow(_plainRowValues, current < 0 ? _plainRows.size() : current, -1);
    if (target >= 0)
        selectRow(target, shiftModifier || altModifier);
}

void AIActionMapWidget::keysDownPressed(bool shiftModifier, bool altModifier)
{
    const int current = _plainRows.indexOf(QPersistentModelIndex(currentIndex()));
    // Starting from -1 makes row 0 the first one tried.
    const int target = nextTaskRow(_plainRowValues, current < 0 ? -1 : current, 1);
    if (target >= 0)
        selectRow(target, shiftModifier || altModifier);
}

void AIActionMapWidget::keysEditPressed()
{
    edit();
}

void AIActionMapWidget::keysDeletePressed()
{
    delSelectedItem();
}

void AIActionMapWidget::keysEscapePressed()
{
    // Each press peels off one layer: first the edit, then the selection, and only with neither
    // left does the signal go out.
    if (isEditing()) {
        endEdit(false);
        return;
    }
    if (selectionCount() > 0) {
        clearSelection();
        return;
    }
    emit escapePressed();
}

void AIActionMapWidget::keysToggleCompletedPressed()
{
    toggleCompletedForIndex(currentIndex());
}

// --- Completion --------------------------------------------------------------------------

void AIActionMapWidget::toggleCompletedForIndex(QModelIndex index)
{
    // Held in a member because the slot behind the timer takes no argument; another call before it
    // fires replaces the index.
    _toggleIndex = index;
    QTimer::singleShot(1, this, &AIActionMapWidget::_toggleCompletedForIndex);
}

void AIActionMapWidget::_toggleCompletedForIndex()
{
    const QModelIndex index = _toggleIndex;
    // Tested here and not when the request was made, since the model or the mode may have changed
    // in between.
    if (_readOnlyMode || !_model || !index.isValid())
        return;
    const QString uid = cell(index, "uid");
    if (isComplete(cell(index, "completed_dt"))) {
        // Reopening records its undo step too.
        uncompleteItemAtIndex(index);
        reloadContextCountForContextUIDList(_model->getContextUIDListForActionUID(uid, QStringLiteral("ALL")));
    } else if (!_model->hasOpenSubtasks(uid)) {
        completeItemAtIndex(index, false);
    } else if (askUser(tr("Open subtasks found"),
                       tr("There are still open subtasks for the task you want to complete.<br><br>Click "
                          "'Auto-Complete' to automatically mark all open subtasks as completed. This action "
                          "cannot be undone."),
                       tr("Cancel"), tr("Auto-Complete")) == 1) {
        // This path emits no undo records, which is what the question's warning refers to. The
        // task itself comes last, after its subtasks.
        QStringList uids = _model->getSubtasksUIDListForTaskUID(uid, QString());
        uids << uid;
        for (const QString &task : uids) {
            if (!task.isEmpty())
                _model->checkAndMarkAsCompleted(task);
        }
        // The tasks were marked by uid and not through their rows, so the model is read again to
        // show the result.
        _model->reloadItems();
    }
    emit itemCountInListChanged(uid, QString());
    emit itemCountInListChanged(QString(), QStringLiteral("GLOBAL COMPLETED"));
}

void AIActionMapWidget::completeItemAtIndex(QModelIndex index, bool autoCompleteSubs)
{
    if (!index.isValid() || !_model || _readOnlyMode)
        return;
    QStringList contexts;
    // Only a repeat template leads to the question. After a refusal the context list stays empty
    // and no counter is touched.
    if (cell(index, "repeat").isEmpty()
        || askUser(tr("You are completing a template"),
                   tr("This is a repeat template. By completing this entry all occurences will be marked as "
                      "completed."),
                   tr("Cancel"), tr("Complete")) == 1)
        contexts = _completeItemAtIndex(index, autoCompleteSubs);
    reloadContextCountForContextUIDList(contexts);
}

QStringList AIActionMapWidget::_completeItemAtIndex(QModelIndex index, bool autoCompleteSubs)
{
    // Relies on the uid being in column 2; moving that column means changing this line and its
    // twin in _deleteItemAtIndex().
    const QString uid = index.sibling(index.row(), 2).data(Qt::DisplayRole).toString();
    QStringList contexts = _model->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    const QDateTime now = XAClock::now();
    _model->setData(index.sibling(index.row(), column("completed_dt")), now, Qt::EditRole);
    // One record for each task, so subtasks completed along with it each get their own undo step.
    emit undoableActionTriggered(new UndoRedoObject(5, uid, QStringLiteral("completed_dt"), QString(), now, this));
    if (autoCompleteSubs && _model->hasChildren(index.sibling(index.row(), 0))) {
        const QModelIndex parent = index.sibling(index.row(), 0);
        for (int row = 0; row < _model->rowCount(parent); ++row) {
            const QModelIndex child = _model->index(row, 0, parent);
            // The subtasks' contexts are passed up, so the outermost caller can refresh the
            // counters once the whole subtree is done. A uid may appear more than once.
            if (child.isValid())
                contexts << _completeItemAtIndex(child, true);
        }
    }
    return contexts;
}

void AIActionMapWidget::uncompleteItemAtIndex(QModelIndex index)
{
    if (!index.isValid() || !_model || _readOnlyMode)
        return;
    // Read before setData() clears the field, because the undo record needs the old text to
    // restore it.
    const QString completed = cell(index, "completed_dt");
    const QString uid = cell(index, "uid");
    if (!isComplete(completed))
        return;
    // A null date, not an empty string, is what clears the completion date.
    _model->setData(index.sibling(index.row(), column("completed_dt")), QVariant(QVariant::Date), Qt::EditRole);
    emit undoableActionTriggered(
        new UndoRedoObject(5, uid, QStringLiteral("completed_dt"), completed, QString(), this));
}

void AIActionMapWidget::reloadContextCountForContextUIDList(QStringList uids)
{
    for (const QString &uid : uids)
        emit itemCountForContextUIDChanged(uid);
}

// --- Deletion ------------------------------------------------------------------------------

void AIActionMapWidget::delSelectedItem()
{
    // The work waits until the calling event handler has returned, as it may open a dialog and
    // remove rows.
    QTimer::singleShot(1, this, &AIActionMapWidget::_delSelectedItem);
}

void AIActionMapWidget::_delSelectedItem()
{
    const QString uid = currentUID();
    // This dialog only informs: it has no cancel text, and its answer is ignored.
    if (uid.isEmpty()) {
        askUser(tr("No Task Selected"), tr("Select a task before pressing delete to remove it."), QString(),
                tr("Close"));
        return;
    }
    if (_readOnlyMode || !_model)
        return;
    // A single task goes through deleteItem(), which can leave an undo record; the loop below for
    // several tasks leaves none.
    if (selectionCount() == 1) {
        deleteItem(uid);
        return;
    }
    if (askUser(tr("Delete multiple items"),
                tr("There are multiple items selected for deletion.<br><br>Click 'Auto-Delete' to automatically "
                   "delete all selected tasks and open subtasks. This action cannot be undone."),
                tr("Cancel"), tr("Auto-Delete")) != 1)
        return;
    QStringList contexts;
    // Works on a list of uids and not on indexes, so it does not depend on rows staying where they
    // are. Subtasks are marked before their parent.
    for (const QString &task : selectedUIDs()) {
        for (const QString &sub : _model->getSubtasksUIDListForTaskUID(task, QString())) {
            _model->checkAndMarkAsDeleted(sub);
            contexts << _model->getContextUIDListForActionUID(sub, QStringLiteral("ALL"));
        }
        _model->checkAndMarkAsDeleted(task);
        contexts << _model->getContextUIDListForActionUID(task, QStringLiteral("ALL"));
        emit itemCountInListChanged(task, QString());
    }
    reloadContextCountForContextUIDList(contexts);
    emit itemListNeedsReload();
    emit itemCountInListChanged(QString(), QStringLiteral("GLOBAL DELETED"));
}

void AIActionMapWidget::deleteItem(QString uid)
{
    if (uid.isEmpty() || !_model)
        return;
    // With nothing left below it, the task can go by its index, the path that records an undo step
    // and asks about repeat templates.
    if (!_model->hasUndeletedSubtasks(uid)) {
        deleteItemAtIndex(_model->indexForUID(uid, QString()));
        return;
    }
    if (askUser(tr("Undeleted subtasks found"),
                tr("There are still undeleted subtasks for the task you want to delete.<br><br>Click "
                   "'Auto-Delete' to automatically delete all open subtasks. This action cannot be undone."),
                tr("Cancel"), tr("Auto-Delete")) != 1)
        return;
    QStringList contexts;
    for (const QString &sub : _model->getSubtasksUIDListForTaskUID(uid, QString())) {
        _model->checkAndMarkAsDeleted(sub);
        contexts << _model->getContextUIDListForActionUID(sub, QStringLiteral("ALL"));
    }
    // The parent is marked after its subtasks, and the counters and the reload follow once all are
    // done. No undo record is made here, in line with the question.
    _model->checkAndMarkAsDeleted(uid);
    contexts << _model->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    reloadContextCountForContextUIDList(contexts);
    emit itemListNeedsReload();
    emit itemCountInListChanged(uid, QString());
    emit itemCountInListChanged(QString(), QStringLiteral("GLOBAL DELETED"));
}

void AIActionMapWidget::deleteItemAtIndex(QModelIndex index)
{
    if (!index.isValid() || !_model || _readOnlyMode)
        return;
    // Taken now because the index no longer points to this task once its row is removed.
    const QString uid = cell(index, "uid");
    QStringList contexts;
    if (cell(index, "repeat").isEmpty()) {
        contexts = _deleteItemAtIndex(index);
    } else if (askUser(tr("You are deleting a repeat template"),
                       tr("This is a repeat template. By deleting this entry all occurences will be marked as "
                          "deleted."),
                       tr("Cancel"), tr("Delete Template")) == 1) {
        contexts = _deleteItemAtIndex(index);
        emit itemListNeedsReload();
        emit itemCountInListChanged(uid, QString());
    }
    emit itemCountInListChanged(QString(), QStringLiteral("GLOBAL DELETED"));
    reloadContextCountForContextUIDList(contexts);
}

QStringList AIActionMapWidget::_deleteItemAtIndex(QModelIndex index)
{
    const QString uid = index.sibling(index.row(), 2).data(Qt::DisplayRole).toString();
    // Looked up before the row goes, so the counters to refresh are known whatever the removal
    // does to the model.
    const QStringList contexts = _model->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    // The edit and the selection are dropped first, so that neither still refers to the row when
    // it disappears.
    endEdit(true);
    if (_selectionModel)
        _selectionModel->clear();
    _model->removeRows(index.row(), 1, index.parent());
    emit undoableActionTriggered(
        new UndoRedoObject(3, uid, QStringLiteral("deleted_flag"), QStringLiteral("0"), QStringLiteral("1"), this));
    emit itemListNeedsReload();
    emit itemCountInListChanged(uid, QString());
    return contexts;
}

void AIActionMapWidget::undeleteItem(QString uid)
{
    if (uid.isEmpty() || !_model)
        return;
    const QModelIndex index = _model->indexForUID(uid, QString());
    // A deleted task need not be among the loaded rows, so an invalid index only skips this part;
    // undeleteItem() below is called by uid either way.
    if (index.isValid()) {
        _model->setData(index.sibling(index.row(), column("deleted_flag")), QStringLiteral("0"), Qt::EditRole);
        // A task restored through its row is cut loose from its parent and comes back at the top
        // level.
        if (!cell(index, "super_uid").isEmpty())
            _model->setData(index.sibling(index.row(), column("super_uid")), QString(), Qt::EditRole);
    }
    _model->undeleteItem(uid);
    const QStringList contexts = _model->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    // The record runs the other way round from the one made on deletion, with 1 as the old value.
    emit undoableActionTriggered(
        new UndoRedoObject(3, uid, QStringLiteral("deleted_flag"), QStringLiteral("1"), QString(), this));
    emit itemListNeedsReload();
    emit itemCountInListChanged(uid, QString());
    reloadContextCountForContextUIDList(contexts);
}

// --- The list on screen and the library selection --------------------------------------

void AIActionMapWidget::prepareModelChange()
{
    // edit() refuses to start in read-only mode, so there is no new edit to end there.
    if (!_readOnlyMode)
        endEdit(true);
}

void AIActionMapWidget::setCurrentProjectUID(QString uid, int loadflag)
{
    // Set this before the rows are rebuilt: rebuildPlainRows() compares each task's project with
    // it and leaves out the name when they match. No list is loaded here.
    _currentListUID = uid;
    _currentLoadFlag = loadflag;
    if (QQuickItem *panel = findItem(QStringLiteral("menu_content_")))
        panel->setProperty("selectedUID", uid);
}

void AIActionMapWidget::setReadOnlyMode(bool readonly)
{
    // Takes effect the next time edit() or dataChangedByIndex() runs; the rows are not rebuilt.
    _readOnlyMode = readonly;
}

void AIActionMapWidget::focusSelectionChanged(QString uid)
{
    hideContextMenu();
    // P is the fallback for a missing model, an unknown uid or any other letter; only C and S are
    // passed on from the list.
    QString type = QStringLiteral("P");
    if (_focusModel) {
        const QModelIndex index = _focusModel->indexForUID(uid);
        if (index.isValid()) {
            const QString letter = index.sibling(index.row(), ProjectListModel::ColumnType).data().toString();
            if (letter == QLatin1String("C") || letter == QLatin1String("S"))
                type = letter;
        }
    }
    emit projectSelectionChanged(type, uid);
}

void AIActionMapWidget::projectSelectionChangedInLibrary(QString uid)
{
    hideContextMenu();
    // Entries of the project tree go out as P unless their own type column says S.
    QString type = QStringLiteral("P");
    if (_projectModel) {
        const QModelIndex index = _projectModel->indexForUID(uid);
        if (index.isValid()
            && index.sibling(index.row(), ProjectListModel::ColumnType).data().toString() == QLatin1String("S"))
            type = QStringLiteral("S");
    }
    emit projectSelectionChanged(type, uid);
}

void AIActionMapWidget::contextSelectionChangedInLibrary(QString uid)
{
    hideContextMenu();
    emit projectSelectionChanged(QStringLiteral("C"), uid);
}

void AIActionMapWidget::closingWindow()
{
    emit appWindowClosing();
}

void AIActionMapWidget::qmlAddButtonPressed(bool autoEdit)
{
    // No task is created here; the two signals leave that to the receiver and differ in whether
    // editing should follow.
    if (autoEdit)
        emit addAndEditButtonPressed();
    else
        emit addPlainButtonPressed();
}
