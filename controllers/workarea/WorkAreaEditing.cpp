// The write guard of the work area and the values typed in place: a task
// of a joined shared project in which the user may only read is never
// written, a generated occurrence of a repeating task is stored before its
// first change, and title edits reach the task model. Also the Edit menu's
// text commands on the field being edited.
#include "controllers/workarea/WorkAreaEditing.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"

namespace {
// An index hands out its model as const, so the cast is needed to write through it. The result is
// null for an invalid index or a model of another class, so callers test it before use.
ActionModel *modelOf(const QModelIndex &index)
{
    return qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
}

// Reads another column of the same row as text. An invalid index gives an empty string, so an
// empty result does not prove that the row exists.
QString column(const QModelIndex &index, TaskColumn c, int role = Qt::EditRole)
{
    return index.sibling(index.row(), col(c)).data(role).toString();
}
} // namespace

WorkAreaEditing::WorkAreaEditing(AIActionMapWidget *map) : _map(map) {}

// The typed value is read from the live editor item, so this must run before the rebuild destroys
// the node. Without an editor, typed stays an invalid QVariant, which resumeEdit tells apart from
// a title emptied by the user.
WorkAreaEditing::HeldEdit WorkAreaEditing::heldEdit() const
{
    HeldEdit held;
    held.uid = _editingUID;
    if (!held.uid.isEmpty())
        if (QQuickItem *editor =
                XAQMLHelper::findVisualItem(_map->nodeForUID(held.uid), QStringLiteral("inlineTitleEditor")))
            held.typed = editor->property("text");
    return held;
}

void WorkAreaEditing::resumeEdit(const HeldEdit &held)
{
    // The edit may have ended or moved to another task since it was held; then nothing is
    // reopened.
    if (held.uid.isEmpty() || _editingUID != held.uid)
        return;
    // The task is selected first because edit() is not told which task to open.
    _map->selectItemByUID(held.uid, true);
    if (QQuickItem *node = _map->currentItem())
        _map->ensureVisible(node);
    _map->edit();
    QQuickItem *node = _map->nodeForUID(held.uid);
    // Checks that the editor really opened on the held task. If not, any edit still recorded is
    // ended, or _editingUID would name a task that has no open field.
    if (_editingUID != held.uid || !node || !node->property("isEditing").toBool()) {
        if (!_editingUID.isEmpty())
            _map->endEdit(true);
        return;
    }
    if (QQuickItem *editor = XAQMLHelper::findVisualItem(node, QStringLiteral("inlineTitleEditor"))) {
        // An empty but valid text is restored as typed; an invalid one leaves the text the editor
        // opened with.
        if (held.typed.isValid())
            editor->setProperty("text", held.typed);
        // Set after the text, since the position is the length of what the editor now holds.
        editor->setProperty("cursorPosition", editor->property("text").toString().size());
    }
}

// Without a model or a UID the answer is no. A task that belongs to no project counts as writable.
bool WorkAreaEditing::canModifyTask(const QString &uid) const
{
    if (!_map->model() || uid.isEmpty())
        return false;
    // The memo is used only between begin and end calls. Outside them the model is asked each
    // time, so a changed membership shows at once.
    if (_writeAccessMemoDepth > 0) {
        auto known = _writeAccessMemo.constFind(uid);
        if (known != _writeAccessMemo.constEnd())
            return known.value();
    }
    // Member type 0 of the task's own project is read access only.
    const QString project = _map->model()->getProjectUIDForActionUID(uid);
    const bool writable = project.isEmpty() || canModifyProject(project);
    if (_writeAccessMemoDepth > 0)
        _writeAccessMemo.insert(uid, writable);
    return writable;
}

void WorkAreaEditing::beginWriteAccessMemo()
{
    ++_writeAccessMemoDepth;
}

void WorkAreaEditing::endWriteAccessMemo()
{
    // Only the outermost end clears the memo: after begin, begin, end the depth is 1 and the
    // answers stay, and the second end clears them. An end without a begin does nothing, so the
    // depth cannot fall below 0.
    if (_writeAccessMemoDepth > 0 && --_writeAccessMemoDepth == 0)
        _writeAccessMemo.clear();
}

bool WorkAreaEditing::canModifyProject(const QString &projectUID) const
{
    if (!_map->model())
        return false;
    if (projectUID.isEmpty())
        return true;
    return _map->model()->getProjectMemberTypeForSharedProjectUID(projectUID) != 0;
}

// Call this before writing to a row and stop when it returns false. It may itself change the
// model, by storing a generated occurrence, so it is not a plain query.
bool WorkAreaEditing::makeEditable(const QModelIndex &index)
{
    ActionModel *m = modelOf(index);
    if (!index.isValid() || !m || !_map->model())
        return false;
    const QString uid = column(index, TaskColumn::UID);
    if (uid.startsWith(SpecialList::InternalPrefix)) {
        // Marker rows stand for the project they head.
        const QString project = column(index, TaskColumn::Project);
        return project.isEmpty() || _map->model()->getProjectMemberTypeForSharedProjectUID(project) != 0;
    }
    if (!canModifyTask(uid))
        return false;
    // On the kanban board the check ends here, and no occurrence is stored.
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
        return true;
    const QString repeatSuper = column(index, TaskColumn::RepeatSuperUID);
    const QString repeatDate = column(index, TaskColumn::RepeatDate);
    // A row with a repeat date but no RepeatSuperUID is a generated occurrence and goes on to be
    // stored. Without a date, or with both values, the row can be written as it is.
    if (repeatDate.isEmpty() || !repeatSuper.isEmpty())
        return true;
    // A generated occurrence: stored as its own task first.
    if (!m->createRepeatPatternInstance(index))
        return false;
    _map->update(index);
    // The UID is read from the row again, because the one above was taken before the occurrence
    // was stored.
    emit _map->itemCountInListChanged(column(index, TaskColumn::UID), column(index, TaskColumn::Project));
    return true;
}

// Only the inspector is hidden in read-only mode. Otherwise the nodes leave edit mode first, then
// the cached update is saved, and last the work area's own edit ends.
void WorkAreaEditing::prepareModelChange()
{
    _map->hideLibraryInspector();
    if (_map->readOnlyMode())
        return;
    _map->callQml(_map->sceneRoot(), "endEditMode");
    _map->saveCachedUpdate();
    _map->endEdit(true);
}

// An empty itemType writes one field of the row, "I" renames the project a marker row heads, and
// other types write nothing. The inline edit counts as over even when the value is then refused.
void WorkAreaEditing::dataChangedByIndex(const QModelIndex &index, const QString &itemType, const QString &field,
                                         const QString &typed)
{
    xaDebug() << "AIActionMapWidget::dataChangedByIndex" << itemType << field;
    if (!_editingUID.isEmpty()) {
        // Cleared before the signal, so that its receivers already see no edit in progress.
        _editingUID = QString();
        emit _map->editingChanged();
    }
    ActionModel *m = modelOf(index);
    if (!index.isValid() || !m)
        return;
    // A task or project keeps a title: an emptied field leaves the old one
    // (as in the task panel), and the edges of a title are not kept.
    QString newValue = typed;
    if (field == QLatin1String("name")) {
        newValue = typed.trimmed();
        if (newValue.isEmpty())
            return;
    }
    if (_map->hasPendingCommentEdit())
        _map->saveCachedUpdate();
    if (!makeEditable(index))
        return;
    if (itemType.isEmpty()) {
        if (_map->readOnlyMode())
            return;
        // A field name without a column gives a negative number and is ignored.
        const int col = ActionModel::getColumnFromFieldName(field);
        if (col < 0)
            return;
        const QModelIndex target = index.sibling(index.row(), col);
        // An edit closed without a change stops here, so it causes no write and no signals.
        if (target.data(Qt::EditRole).toString() == newValue)
            return;
        if (!m->setData(target, newValue, Qt::EditRole))
            return;
        if (field == QLatin1String("name") || field == QLatin1String("review_dt") || field == QLatin1String("start_dt")
            || field == QLatin1String("end_dt"))
            emit _map->itemTitleChanged();
        // An open task panel shows the lane and project too, so it is loaded again after either
        // changes.
        if ((field == QLatin1String("kanban_uid") || field == QLatin1String("aiprojects_uid"))
            && _map->isTaskInspectorVisible())
            _map->loadInspectorValues();
        return;
    }
    if (itemType == QLatin1String("I")) {
        // A marker row's title names the project it heads.
        const QString project = column(index, TaskColumn::Project, Qt::DisplayRole);
        if (project.isEmpty())
            return;
        if (_map->model()->setProjectTitleForProjectUID(newValue, project, true))
            emit _map->projectInvalidated(project);
    }
}

// --- The Edit menu's text commands -------------------------------------------------
// They act on the title editor of the node in inline edit, else the text
// field of the task panel that has the focus.

QQuickItem *WorkAreaEditing::editedTextItem() const
{
    if (!_editingUID.isEmpty()) {
        if (QQuickItem *node = _map->nodeForUID(_editingUID)) {
            QQuickItem *editor = XAQMLHelper::findVisualItem(node, QStringLiteral("inlineTitleEditor"));
            // A hidden editor does not count; the search then goes on to the task panel.
            if (editor && editor->isVisible())
                return editor;
        }
    }
    // A text field of the inspector with the focus.
    QQuickItem *inspector = _map->taskPanel() ? _map->taskPanel()->view() : nullptr;
    QQuickWindow *window = inspector ? inspector->window() : nullptr;
    QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    // A text field is recognised by its selectedText property, whatever its QML type.
    if (!focus || focus->metaObject()->indexOfProperty("selectedText") < 0)
        return nullptr;
    // The focus belongs to the whole window, so the parents are followed up to the panel. A text
    // field elsewhere in the window is not taken.
    for (QQuickItem *up = focus; up; up = up->parentItem())
        if (up == inspector)
            return focus;
    return nullptr;
}

bool WorkAreaEditing::hasSelectedText() const
{
    QQuickItem *editor = editedTextItem();
    return editor && !editor->property("selectedText").toString().isEmpty();
}

void WorkAreaEditing::undoText()
{
    // A node in edit handles undo through its own QML function. The else branch is reached only
    // without such a node, so editedTextItem can then give only the panel's field.
    if (QQuickItem *node = _editingUID.isEmpty() ? nullptr : _map->nodeForUID(_editingUID))
        _map->callQml(node, "undoEditText");
    else if (QQuickItem *editor = editedTextItem())
        QMetaObject::invokeMethod(editor, "undo");
}

void WorkAreaEditing::redoText()
{
    if (QQuickItem *node = _editingUID.isEmpty() ? nullptr : _map->nodeForUID(_editingUID))
        _map->callQml(node, "redoEditText");
    else if (QQuickItem *editor = editedTextItem())
        QMetaObject::invokeMethod(editor, "redo");
}

bool WorkAreaEditing::isUndoTextAvailable() const
{
    QQuickItem *editor = editedTextItem();
    return editor && editor->property("canUndo").toBool();
}

bool WorkAreaEditing::isRedoTextAvailable() const
{
    QQuickItem *editor = editedTextItem();
    return editor && editor->property("canRedo").toBool();
}

void WorkAreaEditing::copySelectedText()
{
    xaDebug() << "AIActionMapWidget::copySelectedText";
    // With nothing selected the command is not sent, and the clipboard keeps its content.
    if (QQuickItem *editor = editedTextItem())
        if (!editor->property("selectedText").toString().isEmpty())
            QMetaObject::invokeMethod(editor, "copy");
}

void WorkAreaEditing::cutSelectedText()
{
    xaDebug() << "AIActionMapWidget::cutSelectedText";
    if (QQuickItem *editor = editedTextItem())
        if (!editor->property("selectedText").toString().isEmpty())
            QMetaObject::invokeMethod(editor, "cut");
}

void WorkAreaEditing::pasteText()
{
    xaDebug() << "AIActionMapWidget::pasteText";
    // Unlike copy and cut, paste needs no selection, only a field being edited.
    if (QQuickItem *editor = editedTextItem())
        QMetaObject::invokeMethod(editor, "paste");
}

void WorkAreaEditing::selectAllText()
{
    xaDebug() << "AIActionMapWidget::selectAllText";
    if (QQuickItem *editor = editedTextItem())
        QMetaObject::invokeMethod(editor, "selectAll");
}

// A text of QML (the cloud login's codes) on the clipboard.
void WorkAreaEditing::copyTextToClipboard(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}
