#pragma once
// Builds the native context menu of a library entry (project, context,
// Completed, Trash or a fixed list) and carries its folder type, flag,
// status and colour commands on that entry; every other choice leaves as a
// signal.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QAction;
class QMenu;
class ProjectListModel;

class AIProjectDockContextMenuProxy : public QObject
{
    Q_OBJECT
public:
    explicit AIProjectDockContextMenuProxy(QObject *parent = nullptr);

    // The library model whose rows the next menu edits (or none).
    void setModel(ProjectListModel *model);
    ProjectListModel *model() const;
    // A new menu without parent for the entry uid; the caller owns it.
    QMenu *createContextMenuForUID(QString uid);
    void setCurrentUID(QString uid) { _uid = uid; }
    QString currentUID() const { return _uid; }

    // Writes one column of the current row and announces the change.
    void updateCurrentRowWithValue(int column, QVariant value);
    // The display value of a column of the current row; invalid without one.
    QVariant currentRowValue(int column) const;
    QString selectedFolderFlagging() const;
    QString selectedFolderType() const;
    QString selectedFolderTrafficLight() const;
    QString selectedFolderRunstatus() const;

public slots:
    void setSelectedFolderTypeProject();
    void setSelectedFolderTypeFolder();
    void setSelectedFolderTypeMeeting();
    void setSelectedFolderTypeToggleFlagging();
    void setSelectedFolderStatusGreen();
    void setSelectedFolderStatusYellow();
    void setSelectedFolderStatusRed();
    void setSelectedFolderStatusActive();
    void setSelectedFolderStatusOnHold();
    void setSelectedFolderStatusCancelled();
    void setSelectedFolderStatusCompleted();
    void colorMarkerSelected(QAction *markerAction);
    void editSelectedItem();
    void addProjectSelected();
    void addProjectFromTemplateSelected();
    void addContextSelected();
    void exportSelectedFolder();
    void delSelectedItemFromContextMenu();
    void emptyTrashFromContextMenu();
    void moveAllCompletedToTrashFromContextMenu();
    void showInspectorFromContextMenu();
    void shareOnCloudFromContextMenu();

signals:
    void projectStatusChanged(QString uid);
    void reloadAfterImportRequested();
    void editCurrentItem();
    void addProject();
    void addProjectFromTemplate();
    void exportSelectedProject();
    void addContext();
    void emptyTrash();
    void moveAllCompletedToTrash();
    void delSelectedItem();
    void showInspector();
    void shareOnCloud();

private:
    void addAddEntries(QMenu *menu);
    void addColourMenu(QMenu *menu);

    QPointer<ProjectListModel> _model;
    QString _uid;
};
