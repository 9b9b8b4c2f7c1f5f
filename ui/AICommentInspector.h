#pragma once
// A floating note window: edits the rich-text comment of one task, project
// or context outside the main window. Edits are cached while the user types
// and written when the window loses focus or is hidden; then the window
// tells which item changed. The main window controller keeps one window per
// item uid and deletes it after closeRequested.
#include <QModelIndex>
#include <QPointer>
#include <QQuickView>
#include <QString>

class ActionModel;
class AICommentInspectorHandler;
class XAGlobalsHandler;

class AICommentInspector : public QQuickView
{
    Q_OBJECT
    // What the window's QML binds to (context property QtHandler): the item
    // shown (0 task, 1 project, 2 context), its title, whether it may be
    // changed, and whether the window has the focus.
    Q_PROPERTY(QString shownUID READ shownUID NOTIFY itemShown)
    Q_PROPERTY(int itemType READ itemType NOTIFY itemShown)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY itemShown)
    Q_PROPERTY(bool itemIsReadOnly READ itemIsReadOnly NOTIFY itemShown)
    Q_PROPERTY(bool windowGotFocus READ windowGotFocus NOTIFY windowGotFocusChanged)
public:
    explicit AICommentInspector(QWindow *parent = nullptr);
    ~AICommentInspector() override;

    void showForTask(QString uid, bool show);
    void showForProject(QString uid, bool show);
    void showForContext(QString uid, bool show);
    QString taskUID() const { return _itemUID; }
    int itemType() const { return _itemType; }
    QString shownUID() const { return _shownUID; }
    QString windowTitle() const { return _windowTitle; }
    bool itemIsReadOnly() const { return _itemIsReadOnly; }
    bool windowGotFocus() const { return _windowGotFocus; }
    void saveCachedUpdate();
    // Writes what is pending; what its item did not take (the item no
    // longer exists, or the write failed) is returned, once, and no longer
    // pending. Empty when everything typed is stored.
    QString takeUnwrittenText();
    bool hasPendingEdit() const { return _taskEditPending || _projectEditPending || _contextEditPending; }
    AICommentInspectorHandler *commentHandler() const { return _commentHandler; }

    Q_INVOKABLE void pinWindow();
    Q_INVOKABLE void unpinWindow();
    Q_INVOKABLE bool isWindowPinned() const { return _pinned; }
    Q_INVOKABLE int globalX() const { return x(); }
    Q_INVOKABLE int globalY() const { return y(); }
    Q_INVOKABLE int rootObjectWidth() const;

public slots:
    void setModel(ActionModel *model);
    void cachedCommentChanged(QString uid, QString newValue);
    void cachedProjectCommentChanged(QString uid, QString newValue);
    void cachedContextCommentChanged(QString uid, QString newValue);
    void modelDataChanged(const QModelIndex &from, const QModelIndex &to);
    void windowActivationChanged();
    void show();
    void hideCommentInspector();
    void hide();
    void startMoveTrigger(int x, int y);
    void moveTrigger(int x, int y);
    void startResizeTrigger(int x, int y);
    void resizeTrigger(int x, int y);
    void closeAllPickers() {}
    void closeAllPickers(void *except) { Q_UNUSED(except) }

signals:
    void itemShown();
    void windowGotFocusChanged();
    void loadItemStarting();
    void closeRequested(QString uid);
    void taskCommentUpdated(QString uid);
    void projectCommentUpdated(QString projectuid);
    void contextCommentUpdated(QString contextuid);

private:
    void buildView();
    void loadItem(int itemType, const QString &uid, bool show, bool pushComment);
    // The task's stored comment: from its row when the model holds it, else
    // read by uid.
    QString storedTaskComment() const;
    // The shown item's note as stored (HTML), read by uid.
    QString storedComment() const;
    // Shows the stored note again when another writer (a sync, another
    // editor) changed it since the editor last matched it; never while an
    // edit waits to be written.
    void followStoredComment();
    bool writeTaskComment(const QString &text);

    AICommentInspectorHandler *_commentHandler = nullptr;
    XAGlobalsHandler *_globalsHandler = nullptr;
    QPointer<ActionModel> _model;
    QString _shownUID;
    QString _windowTitle;
    bool _itemIsReadOnly = false;
    bool _windowGotFocus = false;
    bool _pinned = false;
    int _dragX = 0;
    int _dragY = 0;
    bool _loading = false;
    int _itemType = 0;
    QString _itemUID;
    bool _taskEditPending = false;
    QString _cachedTaskText;
    // The item's stored comment when the editor last matched it (pushed
    // into the editor or written from it): a row change that leaves the
    // comment as it is keeps the editor's cursor and undo steps.
    QString _syncedComment;
    bool _projectEditPending = false;
    QString _projectUID;
    QString _cachedProjectText;
    bool _contextEditPending = false;
    QString _contextUID;
    QString _cachedContextText;
};
