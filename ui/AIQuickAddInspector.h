#pragma once
// The quick-add window: a frameless Qt Quick window (style 0, object name
// "dialogQuickAddInspector") or the tray popover (style 1, object name
// "quickAddPopover") in which the user types a task with note, reminder and
// contexts, or a list of tasks, one per line. It writes nothing itself: it
// emits quickAddTask / quickAddList, which the main window controller
// connects to the task list controller. Context links picked here belong to
// the placeholder item "QUICK ADD TEMP" until the new task takes them over.
#include <QHash>
#include <QPointer>
#include <QQuickView>
#include <QString>

class ActionModel;
class ContextModel;
class AICommentInspectorHandler;
class XAGlobalsHandler;
class QQuickItem;

class AIQuickAddInspector : public QQuickView
{
    Q_OBJECT
    // What the window's QML binds to (context property QtHandler): its style,
    // the popover's handle (-1: at the middle) and the last date chosen.
    Q_PROPERTY(int inspectorStyle READ inspectorStyle CONSTANT)
    Q_PROPERTY(bool pickerShowHandle READ pickerShowHandle NOTIFY pickerHandleChanged)
    Q_PROPERTY(int pickerPointToX READ pickerPointToX NOTIFY pickerHandleChanged)
    Q_PROPERTY(QString itemSQLDTS READ itemSQLDTS NOTIFY itemSQLDTSChanged)
public:
    enum InspectorStyle { WindowStyle = 0, PopoverStyle = 1 };

    AIQuickAddInspector(int inspectorStyle, QWindow *parent = nullptr);
    ~AIQuickAddInspector() override;

    int inspectorStyle() const { return _inspectorStyle; }
    bool pickerShowHandle() const { return _pickerShowHandle; }
    int pickerPointToX() const { return _pickerPointToX; }
    QString itemSQLDTS() const { return _itemSQLDTS; }
    QString targetProjectUID() const { return _projectUID; }
    QString reviewDateText() const { return _reviewDts; }
    QString startDateText() const { return _startDts; }
    QString endDateText() const { return _endDts; }
    AICommentInspectorHandler *commentHandler() const { return _commentHandler; }

    // The window position from the settings, each axis falling back to its
    // default when the saved value would put the window past the available
    // area of the screen on either side (width and height are the window's
    // own).
    static QPoint positionForSettings(int savedX, int savedY, const QRect &available,
                                      int width, int height, double scale);

    // The settings key group of the saved position.
    static QString settingsGroup() { return QStringLiteral("QuickAddInspector"); }

    // Text typed and not added when the program ends: the first of the
    // windows holding some is kept, and the next window made shows it.
    static void keepDraft(const QList<AIQuickAddInspector *> &windows);

public slots:
    void setModel(ActionModel *model);
    void showForProject(QString projectuid, bool show, int x, int y, bool popover);
    void show();
    void _show();
    void hide();
    void windowActivationChanged();
    void quickAddRequested(QString text);
    void quickAddTaskRequested(QString title, QString comment);
    void dateChanged(QString field, QString sqldts, bool updateProject = false);
    void removeQuickAddTemps(bool reloadContextUI = true);
    void resetContextModelForSelector(QString selector, QString contextType = QString(),
                                      QString filter = QString(), bool displayForTask = true);
    void filterDisplayContentBy(QString selector, QString contextType, QString text, bool displayForTask = true);
    void setContextModelInvalidated();
    void startMoveTrigger(int x, int y);
    void moveTrigger(int x, int y);
    void closeAllPicker() {}
    void reviewDataChanged() {}
    void setItemCountForContextUIDChanged(QString contextUID) { Q_UNUSED(contextUID) }
    void contextAssignmentChanged(QString uid) { Q_UNUSED(uid) }

    int pickerButtonRadius() const;
    int buttonRadius() const;
    int rootObjectWidth() const;
    int rootObjectHeight() const;
    int rootObjectStatusBarHeight() const;
    int rootObjectNavigationBarHeaderHeight() const;
    int rootObjectFooterInsetHeight() const;

signals:
    void quickAddTask(QString projectuid, QString title, QString comment, QString review_dts,
                      QString start_dts, QString end_dts);
    void quickAddList(QString projectuid, QString text);
    void loadItemStarting();
    void contextModelInvalidated();
    void itemTypeChanged();
    void pickerHandleChanged();
    void itemSQLDTSChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void restoreDraft();
    void buildView();
    void readSettings();
    void writeSettings();
    int rootIntProperty(const char *name) const;
    void clearInput();

    int _inspectorStyle = WindowStyle;
    bool _pickerShowHandle = false;
    int _pickerPointToX = -1;
    QString _itemSQLDTS;
    AICommentInspectorHandler *_commentHandler = nullptr;
    XAGlobalsHandler *_globalsHandler = nullptr;
    bool _hideOnDeactivation = false;
    ActionModel *_model = nullptr;
    QString _projectUID;
    int _moveStartX = 0;
    int _moveStartY = 0;
    bool _loading = false;
    QString _reviewDts;
    QString _startDts;
    QString _endDts;
    // The context models handed to the pickers, by picker object name.
    QHash<QString, QPointer<ContextModel>> _contextModels;
};
