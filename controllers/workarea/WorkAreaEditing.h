// The work area's edits in place: the write guard every command asks
// before it changes a task (read-only shared projects, generated
// occurrences of repeating tasks stored first), the values typed in a node
// or the task panel written to the task model, and the Edit menu's text
// commands on the field being edited. The work area owns one and forwards
// its edit functions to it.
#pragma once

#include <QHash>
#include <QModelIndex>
#include <QString>
#include <QVariant>

class AIActionMapWidget;
class QQuickItem;

class WorkAreaEditing
{
public:
    explicit WorkAreaEditing(AIActionMapWidget *map);

    // The task whose title is edited in its node ("" when none).
    QString editingUID() const { return _editingUID; }
    void setEditingUID(const QString &uid) { _editingUID = uid; }

    // A title edit kept through a rebuild of the board or the matrix (a
    // sync's reload while the title is typed): the task and what was typed.
    struct HeldEdit {
        QString uid;
        QVariant typed;
    };
    HeldEdit heldEdit() const;
    // After the rebuild the held edit opens again in the task's new node,
    // selected there (its lane or quadrant) with what was typed; a task
    // without a node ends its edit, so that none is held without its field.
    void resumeEdit(const HeldEdit &held);

    // --- The write guard ---
    bool canModifyTask(const QString &uid) const;
    bool canModifyProject(const QString &projectUID) const;
    // Remembers write access by task while a command runs (nested runs
    // share one memo); a question asked meanwhile forgets it.
    void beginWriteAccessMemo();
    void endWriteAccessMemo();
    void forgetWriteAccess() { _writeAccessMemo.clear(); }
    // Whether the row may be changed; a generated occurrence is stored first.
    bool makeEditable(const QModelIndex &index);

    // Before the work area's model changes: the edits in progress end and
    // a kept note edit is written.
    void prepareModelChange();

    // --- Values typed in place ---
    void dataChangedByIndex(const QModelIndex &index, const QString &itemType, const QString &field,
                            const QString &newValue);

    // --- The Edit menu's text commands ---
    // The title editor of the node in inline edit, else the task panel's
    // text field with the focus; null when no text is edited.
    QQuickItem *editedTextItem() const;
    bool hasSelectedText() const;
    bool isUndoTextAvailable() const;
    bool isRedoTextAvailable() const;
    // Undo and redo in the node's title editor, else in the task panel's
    // text field with the focus.
    void undoText();
    void redoText();
    void copySelectedText();
    void cutSelectedText();
    void pasteText();
    void selectAllText();
    void copyTextToClipboard(const QString &text);

private:
    AIActionMapWidget *const _map;
    QString _editingUID;
    mutable QHash<QString, bool> _writeAccessMemo;
    int _writeAccessMemoDepth = 0;
};
