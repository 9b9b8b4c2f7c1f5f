#pragma once
// The model behind the subtask pickers: the live subtasks of one task, with
// their own subtasks to any depth, as one flat indented list (each task
// followed by its subtasks, each level by name), each row with whether it
// is completed and how it is flagged. Completed subtasks (with their whole
// subtree) are left out unless asked for; a filter text lists only the
// direct subtasks whose names contain it. Read once, in the constructor.
#include "core/SubtasksItem.h"
#include "models/XAPickerListModel.h"

#include <QSqlDatabase>
#include <QString>

class XAPrivateCloudSyncController;

class SubtasksModel : public XAPickerListModel<SubtasksItem>
{
    Q_OBJECT
public:
    SubtasksModel(QSqlDatabase db, QString projectUID, QString itemUID, QObject *parent = nullptr,
                  QString text = QString(), bool includeCompleted = false);
    ~SubtasksModel() override;

    // The picker roles and "flagged" (266), the flag value.
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Defined on the sync floor (sync/PickerModelsCloudSync.cpp).
    void setPrivateCloudSyncController(XAPrivateCloudSyncController *controller);

public slots:
    void setNeedsRefresh();

protected:
    // A row is checked when its task is completed.
    bool isChecked(const SubtasksItem *item) const override;

private:
    void setupModelDataFromDatabase();

    QSqlDatabase _db;
    QString _projectUID;
    QString _itemUID;
    QString _text;
    bool _includeCompleted = false;
};
