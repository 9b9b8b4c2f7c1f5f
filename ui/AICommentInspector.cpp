/*
 * Shows and edits the note of one task, project or context in a frameless QML window. Edits from
 * the editor are held as pending text and reach the model only in saveCachedUpdate, which runs
 * when the window loses focus or is hidden, or through takeUnwrittenText. In the other direction,
 * model changes and resets reload the shown note unless an edit is pending. _syncedComment
 * remembers the stored text the editor was last matched with, and _loading makes the edit, save
 * and model callbacks return early while a note is being loaded.
 */
#include "ui/AICommentInspector.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/AICommentInspectorHandler.h"
#include "ui/XASideViewContent.h"

AICommentInspector::AICommentInspector(QWindow *parent)
    : QQuickView(XASideViewContent::sharedEngine(), parent)
{
    xaDebug() << "AICommentInspector::AICommentInspector";
    // Both handlers have no parent, so the destructor deletes them. They must exist before
    // buildView, which passes them to the view.
    _commentHandler = new AICommentInspectorHandler(nullptr);
    _globalsHandler = new XAGlobalsHandler(nullptr);
    buildView();
    connect(this, &QQuickWindow::activeChanged, this, &AICommentInspector::windowActivationChanged);
}

AICommentInspector::~AICommentInspector()
{
    xaDebug() << "AICommentInspector::~AICommentInspector" << _itemUID;
    // Callbacks that arrive during teardown now return early. This also means no pending edit is
    // written from here on; it has to be saved or taken before the window is destroyed.
    _loading = true;
    if (_model)
        disconnect(_model, &QAbstractItemModel::dataChanged, this, &AICommentInspector::modelDataChanged);
    // The QML is unloaded before the handlers it was given are deleted below.
    if (engine()) // gone with the main window when shared
        setSource(QUrl());
    delete _commentHandler;
    delete _globalsHandler;
}

void AICommentInspector::buildView()
{
    _loading = true;
    AICommentInspectorHandler::prepareEditorView(this, _globalsHandler, _commentHandler, pixelScaleFactor());
    unpinWindow();
    AICommentInspectorHandler::loadEditorView(this, QStringLiteral("AICommentInspector.qml"), "NOTE WINDOW QML ERROR");
    _loading = false;
    // The root object exists only once the QML has loaded, so this has to follow loadEditorView.
    _commentHandler->setEditorItem(rootObject());
}

// Accepts null, which just detaches the old model. Setting the same model again is harmless
// because the connections are unique. A pending edit survives the switch and is later written
// through the new model.
void AICommentInspector::setModel(ActionModel *model)
{
    xaDebug() << "void AICommentInspector::setModel";
    if (_model && _model != model)
        disconnect(_model, nullptr, this, nullptr);
    if (model) {
        connect(model, &QAbstractItemModel::dataChanged, this, &AICommentInspector::modelDataChanged,
                Qt::UniqueConnection);
        // A list reloaded in place (after a sync, for one) may bring a note
        // changed elsewhere.
        connect(model, &QAbstractItemModel::modelReset, this, &AICommentInspector::followStoredComment,
                Qt::UniqueConnection);
    }
    _model = model;
    // A new list (another list shown, a reload after a sync): the window
    // writes by uid through it, and shows the note as stored now.
    followStoredComment();
}

// Type 0 is a task, 1 a project and any other value a context, the same mapping as in loadItem.
// Without a model the result is empty.
QString AICommentInspector::storedComment() const
{
    if (!_model)
        return QString();
    switch (_itemType) {
    case 0: return _model->getItemHTMLCommentForItemUID(_itemUID);
    case 1: return _model->getProjectCommentForProjectUID(_itemUID);
    default: return _model->getContextCommentForContextUID(_itemUID);
    }
}

void AICommentInspector::followStoredComment()
{
    if (_loading || !_model || _itemUID.isEmpty() || hasPendingEdit())
        return;
    // Text equal to the last synced one is not pushed again, so a reset that leaves this note
    // unchanged does not disturb the editor.
    if (storedComment() != _syncedComment)
        loadItem(_itemType, _itemUID, false, true);
}

// Loads a note's title, read-only state and, with pushComment, its text. _itemUID changes only at
// the end, so receivers of loadItemStarting and itemShown still see the previous uid there, while
// itemShown already finds the new one in _shownUID.
void AICommentInspector::loadItem(int itemType, const QString &uid, bool show, bool pushComment)
{
    _loading = true;
    emit loadItemStarting();
    QString comment;
    QString title;
    QString readOnlyUID = uid;
    if (_model) {
        switch (itemType) {
        case 0:
            comment = _model->getItemHTMLCommentForItemUID(uid);
            title = _model->getItemNameForItemUID(uid);
            // Read-only state belongs to the project, so a task is checked through the project
            // that holds it.
            readOnlyUID = _model->getProjectUIDForActionUID(uid);
            break;
        case 1:
            comment = _model->getProjectCommentForProjectUID(uid);
            title = _model->getProjectNameForProjectUID(uid, true);
            break;
        default:
            comment = _model->getContextCommentForContextUID(uid);
            title = _model->getContextNameForContextUID(uid);
            break;
        }
    }
    QQuickItem *root = rootObject();
    _windowTitle = title;
    _itemIsReadOnly = XAHelper::isProjectReadOnly(_model, false, readOnlyUID);
    _shownUID = uid;
    _itemType = itemType;
    emit itemShown();
    if (pushComment) {
        _commentHandler->loadComment(AICommentInspectorHandler::sanitizedHtml(comment), uid, itemType);
        // The raw stored text is kept, not the sanitized one given to the editor. Later checks
        // compare it with the model, and a note altered by sanitizing would otherwise look changed
        // each time.
        _syncedComment = comment;
    }
    if (show) {
        // The parameter hides the method name, hence this->. The call goes to this class's show,
        // which also resets the window size.
        this->show();
        raise();
        if (root)
            QMetaObject::invokeMethod(root, "activateInputFocus");
    }
    _itemUID = uid;
    _loading = false;
}

void AICommentInspector::showForTask(QString uid, bool show)
{
    xaDebug() << "void AICommentInspector::showForTask" << uid << show;
    loadItem(0, uid, show, true);
}

void AICommentInspector::showForProject(QString uid, bool show)
{
    xaDebug() << "void AICommentInspector::showForProject" << uid << show;
    loadItem(1, uid, show, true);
}

void AICommentInspector::showForContext(QString uid, bool show)
{
    xaDebug() << "void AICommentInspector::showForContext" << uid << show;
    loadItem(2, uid, show, true);
}

// Reads the same cell that writeTaskComment writes, so both sides of the comparison have the same
// form. A task without a row in the model is looked up by uid instead. Callers check _model first.
QString AICommentInspector::storedTaskComment() const
{
    const QModelIndex row = _model->indexForUID(_itemUID, QString());
    if (!row.isValid())
        return _model->getItemHTMLCommentForItemUID(_itemUID);
    const int column = ActionModel::getColumnFromFieldName(QStringLiteral("comment"));
    return _model->index(row.row(), column, row.parent()).data(Qt::EditRole).toString();
}

// The uid argument is ignored: a task edit belongs to _itemUID, both here and when it is saved.
void AICommentInspector::cachedCommentChanged(QString uid, QString newValue)
{
    Q_UNUSED(uid)
    if (_loading || !_model || _itemUID.isEmpty())
        return;
    if (newValue == storedTaskComment()) {
        // Typed back to what is stored: nothing left to write.
        _taskEditPending = false;
        _cachedTaskText.clear();
        return;
    }
    // Checked after the comparison, so unchanged text in a read-only project is not treated as an
    // edit. A real change is dropped by loading the stored note again.
    if (XAHelper::isProjectReadOnly(_model, true, _model->getProjectUIDForActionUID(_itemUID))) {
        showForTask(_itemUID, true);
        return;
    }
    _cachedTaskText = newValue;
    _taskEditPending = true;
}

void AICommentInspector::cachedProjectCommentChanged(QString uid, QString newValue)
{
    if (_loading || !_model)
        return;
    if (XAHelper::isProjectReadOnly(_model, true, uid)) {
        // Refused: the editor shows the stored comment again.
        showForProject(uid, true);
        return;
    }
    if (newValue == _model->getProjectCommentForProjectUID(uid)) {
        // Unchanged text for one project must not discard an edit still pending for another.
        if (uid == _projectUID) {
            _projectEditPending = false;
            _cachedProjectText.clear();
        }
        return;
    }
    // Unlike a task edit, this one keeps its own uid, so it can be saved after another note is
    // shown.
    _projectUID = uid;
    _cachedProjectText = newValue;
    _projectEditPending = true;
}

// Works like the project version, with its own uid and pending flag, but without a read-only
// check.
void AICommentInspector::cachedContextCommentChanged(QString uid, QString newValue)
{
    if (_loading || !_model)
        return;
    if (newValue == _model->getContextCommentForContextUID(uid)) {
        if (uid == _contextUID) {
            _contextEditPending = false;
            _cachedContextText.clear();
        }
        return;
    }
    _contextUID = uid;
    _cachedContextText = newValue;
    _contextEditPending = true;
}

// Stores the text and then sets the "delegatedto" field to "1". The result is true only if both
// writes were accepted; the second is not tried when the first fails.
bool AICommentInspector::writeTaskComment(const QString &text)
{
    // The row is found again by uid at the moment of the save: a reload
    // since the edit may have replaced every row.
    const QModelIndex row = _model->indexForUID(_itemUID, QString());
    if (!row.isValid()) {
        return _model->setValueForUID(_itemUID, QStringLiteral("comment"), text)
            && _model->setValueForUID(_itemUID, QStringLiteral("delegatedto"), QStringLiteral("1"));
    }
    const int commentColumn = ActionModel::getColumnFromFieldName(QStringLiteral("comment"));
    if (!_model->setData(_model->index(row.row(), commentColumn, row.parent()), text, Qt::EditRole))
        return false;
    // Storing the comment may have moved or replaced rows, so the old index is not reused for the
    // second write.
    const QModelIndex again = _model->indexForUID(_itemUID, QString());
    const int markColumn = ActionModel::getColumnFromFieldName(QStringLiteral("delegatedto"));
    if (again.isValid())
        return _model->setData(_model->index(again.row(), markColumn, again.parent()), QStringLiteral("1"), Qt::EditRole);
    return _model->setValueForUID(_itemUID, QStringLiteral("delegatedto"), QStringLiteral("1"));
}

// Each kind of edit is written on its own. If the model refuses one, its flag and text stay, and
// the next save tries again.
void AICommentInspector::saveCachedUpdate()
{
    if (!hasPendingEdit() || _loading || !_model)
        return;
    xaDebug() << "void AICommentInspector::saveCachedUpdate" << _itemUID;
    if (_taskEditPending) {
        if (storedTaskComment() == _cachedTaskText) {
            _taskEditPending = false;
        } else if (writeTaskComment(_cachedTaskText)) {
            // Cleared only after the write: while the flag is set, a dataChanged raised by the
            // write makes modelDataChanged leave the editor's text alone.
            _taskEditPending = false;
            _syncedComment = storedComment();
            emit taskCommentUpdated(_itemUID);
        }
    }
    if (_projectEditPending && _model->setProjectCommentForProjectUID(_projectUID, _cachedProjectText)) {
        _projectEditPending = false;
        // _syncedComment describes the shown note only, so saving a project that is no longer
        // shown must not touch it.
        if (_itemType == 1 && _projectUID == _itemUID)
            _syncedComment = storedComment();
        emit projectCommentUpdated(_projectUID);
    }
    if (_contextEditPending && _model->setContextCommentForContextUID(_contextUID, _cachedContextText)) {
        _contextEditPending = false;
        if (_itemType == 2 && _contextUID == _itemUID)
            _syncedComment = storedComment();
        emit contextCommentUpdated(_contextUID);
    }
}

// Tries a normal save first, then hands over whatever the model refused, joined without a
// separator, and forgets it. The caller then holds the only copy. While loading or without a model
// it returns an empty string and leaves pending edits in place.
QString AICommentInspector::takeUnwrittenText()
{
    if (_loading || !_model || !hasPendingEdit())
        return QString();
    saveCachedUpdate();
    QStringList texts;
    if (_taskEditPending)
        texts << _cachedTaskText;
    if (_projectEditPending)
        texts << _cachedProjectText;
    if (_contextEditPending)
        texts << _cachedContextText;
    _taskEditPending = _projectEditPending = _contextEditPending = false;
    _cachedTaskText.clear();
    _cachedProjectText.clear();
    _cachedContextText.clear();
    return texts.join(QString());
}

void AICommentInspector::modelDataChanged(const QModelIndex &from, const QModelIndex &to)
{
    Q_UNUSED(to)
    if (_loading || !_model || _itemType != 0 || _itemUID.isEmpty())
        return;
    const QModelIndex row = _model->indexForUID(_itemUID, QString());
    // Row numbers repeat under different parents, so the parent has to match as well.
    if (!row.isValid() || from.row() != row.row() || from.parent() != row.parent())
        return;
    // A pending edit keeps the editor's text: only title and read-only flag
    // follow the model then. So does a comment the editor already shows
    // (the window's own save coming back, a rename): pushing it again would
    // put the cursor at the start and drop the editor's undo steps.
    const bool changedElsewhere =
        !_taskEditPending && _model->getItemHTMLCommentForItemUID(_itemUID) != _syncedComment;
    loadItem(0, _itemUID, false, changedElsewhere);
}

void AICommentInspector::windowActivationChanged()
{
    const bool active = isActive();
    if (_windowGotFocus != active) {
        _windowGotFocus = active;
        emit windowGotFocusChanged();
    }
    // Leaving the window is what normally saves an edit; typing only updates the cached text.
    if (!active && hasPendingEdit())
        saveCachedUpdate();
}

// Each call returns the window to its default size, for example 750 by 930 at a scale of 1.5,
// including calls from loadItem and from pinning.
void AICommentInspector::show()
{
    const double s = pixelScaleFactor();
    resize(int(500 * s), int(620 * s));
    QQuickView::show();
}

void AICommentInspector::hideCommentInspector()
{
    xaDebug() << "void AICommentInspector::hideCommentInspector" << _itemUID;
    // Saved before hiding, so receivers of closeRequested find the model up to date if it accepted
    // the text.
    saveCachedUpdate();
    QQuickView::hide();
    emit closeRequested(_itemUID);
}

// Routed through hideCommentInspector so that this way of closing saves too. That method calls
// QQuickView::hide directly, which avoids endless recursion.
void AICommentInspector::hide()
{
    hideCommentInspector();
}

void AICommentInspector::pinWindow()
{
    setFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    _pinned = true;
    show();
}

void AICommentInspector::unpinWindow()
{
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    _pinned = false;
    show();
}

// Gives 0 when the QML has no root object, for instance after a load error.
int AICommentInspector::rootObjectWidth() const
{
    QQuickItem *root = rootObject();
    return root ? int(root->width()) : 0;
}

void AICommentInspector::startMoveTrigger(int x, int y)
{
    _dragX = x;
    _dragY = y;
}

// The start point is not advanced, which suits coordinates measured inside the moving window:
// pressed at 10 and now at 14, the window moves by 4 and the pointer reads 10 again.
void AICommentInspector::moveTrigger(int x, int y)
{
    const int dx = x - _dragX;
    const int dy = y - _dragY;
    if (dx == 0 && dy == 0)
        return;
    setPosition(position() + QPoint(dx, dy));
}

void AICommentInspector::startResizeTrigger(int x, int y)
{
    _dragX = x;
    _dragY = y;
}

void AICommentInspector::resizeTrigger(int x, int y)
{
    const int dx = x - _dragX;
    const int dy = y - _dragY;
    if (dx == 0 && dy == 0)
        return;
    const double s = pixelScaleFactor();
    // The change is added to the current size, not the size at the start of the drag. At scale 1,
    // a width of 430 with dx of -20 would give 410 and is held at 425.
    resize(qMax(width() + dx, int(425 * s)), qMax(height() + dy, int(180 * s)));
}
