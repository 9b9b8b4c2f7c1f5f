#pragma once
// Builds the native context menu of a task in the work area and announces
// the menu's commands that the main window carries out.
#include <QModelIndex>
#include <QObject>
#include <QPointer>

class QItemSelectionModel;
class QMenu;
class AIActionMapWidget;

class AIActionDockContextMenuProxy : public QObject
{
    Q_OBJECT
public:
    explicit AIActionDockContextMenuProxy(QObject *parent = nullptr);

    void setMapWidget(AIActionMapWidget *map);
    // A new menu without parent for the task at index (an invalid index: the
    // menu for no task), acting on the selection of selectionModel. The
    // caller owns it.
    QMenu *createContextMenuForIndex(const QModelIndex &index, QItemSelectionModel *selectionModel);

public slots:
    void convertSelectedItemToProject();
    void showCommentInspectorForTarget();

signals:
    void showTaskInspectorRequested();
    void showCommentInspectorRequested(QString uid);
    void addAttachmentToSelection();
    void saveAttachmentsForSelectionRequested();
    void newItemAsAction();
    void newItemAsInformation();
    void newItemAsDecision();
    void goToProjectRequested(QString uid);
    void convertItemToProjectRequested(QString uid);

private:
    QPointer<AIActionMapWidget> _map;
    QPersistentModelIndex _target;
};
