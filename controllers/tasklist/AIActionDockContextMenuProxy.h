#pragma once
// Builds the native context menu of a task in the work area and turns the
// chosen entry into field writes on the selected tasks or into request
// signals that the task list and the main window carry out.
#include <QDateTime>
#include <QModelIndex>
#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>

class ActionModel;
class AIActionMapWidget;
class QAction;
class QItemSelectionModel;
class QMenu;

class AIActionDockContextMenuProxy : public QObject
{
    Q_OBJECT
public:
    explicit AIActionDockContextMenuProxy(QObject *parent = nullptr);

    void setMapWidget(AIActionMapWidget *map);
    // A new menu without parent for the task at target (an invalid index:
    // the menu for no task), acting on the selection of selectionModel (none:
    // an empty selection). The caller owns the menu; the reschedule menus and
    // a made-up selection model are its children and go with it.
    QMenu *createContextMenuForIndex(const QModelIndex &target, QItemSelectionModel *selectionModel);

    // Fully selected rows of the stored (or the given) selection model.
    int selectionCount() const;
    static int selectionCount(QItemSelectionModel *selectionModel);

    QModelIndex currentIndex() const { return _currentIndex; }
    ActionModel *model() const;
    void setModel(ActionModel *model);
    QItemSelectionModel *selectionModel() const;
    // A null selection model stores a new empty one over the stored model.
    void setSelectionModel(QItemSelectionModel *selectionModel);

    // Whether the row's task belongs to a project the user may only read,
    // or the list itself is such a shared project.
    static bool isReadOnlyRow(const QModelIndex &row);
    // The same for many rows in one command: each project's answer is asked
    // once and kept in answers (keyed by model and project).
    static bool isReadOnlyRow(const QModelIndex &row, QHash<QString, bool> *answers);

    // Reschedule submenus: hour entries of a day, and date entries by days,
    // weeks and months from now. Each new menu has no parent.
    QMenu *createHoursMenuForSegment(int segment);
    QMenu *createDaysMenuForSegment(int segment);
    QMenu *createWeeksMenuForSegment(int segment);
    QMenu *createMonthsMenuForSegment(int segment);
    // Now, now plus 1, 2, 3, 7 or 14 days or one calendar month (segments
    // 0 to 6); a null date-time for any other segment.
    static QDateTime reviewDTSForSegment(int segment);

    // The values the entries carry, in menu order.
    static QList<QPair<QString, QString>> durationEntries();
    static QList<QPair<QString, int>> progressEntries();
    static QStringList colorMarkerLabels();

public slots:
    void edit();
    void showTaskInspector();
    void showCommentInspector();
    void selectedItemToggleFlagging();
    void selectedItemMakeAction();
    void selectedItemMakeInformation();
    void selectedItemMakeDecision();
    void selectedItemAIDChanged(int aid);
    void selectedItemMakePriorityBySender();
    void colorMarkerSelected(QAction *markerAction);
    void durationSelected(QAction *action);
    void progressSelected(QAction *action);
    void contextMenuAddAttachment();
    void contextMenuSaveAttachments();
    void gotoSelectedItemsProject();
    void convertSelectedItemToProject();
    void contextMenuAddAction();
    void contextMenuAddInformation();
    void contextMenuAddDecision();
    void _contextMenuAddAction();
    void _contextMenuAddInformation();
    void _contextMenuAddDecision();
    void contextMenuDeleteSelectedItem();
    void selectionSetFieldToValue(QString field, QVariant value, bool emitUpdateSignal);
    void selectionSetFieldToValue(QString field, QVariant value);

    void clickedReviewSegmentRescheduleToHourMenu(QAction *tAction);
    void clickedReviewSegmentRescheduleToDateMenu(QAction *tAction);
    void clickedReviewSegmentRescheduleToSomeday();

signals:
    void editSelectedItemRequested();
    void showTaskInspectorRequested();
    void showCommentInspectorRequested(QString uid);
    void updateItemDisplay(QModelIndex index);
    void setReviewDateForSelectionRequested(QDateTime nextReviewDate);
    void setDurationForSelectionRequested(QString durationString);
    void setProgressForSelectionRequested(int progresspercent);
    void goToProjectRequested(QString uid);
    void convertItemToProjectRequested(QString uid);
    void addAttachmentToSelection();
    void saveAttachmentsForSelectionRequested();
    void newItemAsAction();
    void newItemAsInformation();
    void newItemAsDecision();
    void delSelectedItemRequested();
    void goToAttachmentForItemRequested(QString uid);

private:
    // The stored target when its model is still the stored model.
    QModelIndex liveTarget() const;
    // The selected rows (column 0) of the stored selection, in selection
    // order, when the selection still belongs to the stored model.
    QList<QPersistentModelIndex> liveSelectedRows() const;
    QString targetText(const QString &field) const;
    void addRescheduleMenu(QMenu *menu);
    QMenu *createDateMenu(int count, int unit);

    QPointer<AIActionMapWidget> _map;
    // Both may be freed while the menu runs (a reload replaces the model).
    QPointer<ActionModel> _model;
    QPointer<QItemSelectionModel> _selectionModel;
    QPersistentModelIndex _currentIndex;
};
