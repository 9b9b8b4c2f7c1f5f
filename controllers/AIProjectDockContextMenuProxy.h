#pragma once
// Builds the native context menu of a library entry (project, context,
// folder or fixed section) and carries its status, type and flag commands.
#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;
class ProjectListModel;

class AIProjectDockContextMenuProxy : public QObject
{
    Q_OBJECT
public:
    explicit AIProjectDockContextMenuProxy(QObject *parent = nullptr);

    // The library model whose rows the next menu edits (or none).
    void setModel(ProjectListModel *model);
    ProjectListModel *model() const { return _model; }
    // A new menu without parent for the entry uid; the caller owns it.
    QMenu *createContextMenuForUID(QString uid);
    QString currentUID() const { return _uid; }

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
    void setColumnOfCurrent(int column, const QString &value);

    QPointer<ProjectListModel> _model;
    QString _uid;
};
