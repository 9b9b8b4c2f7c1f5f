#pragma once
// The model behind the subtask pickers: the live subtasks of one task, with
// their own subtasks to any depth, as one flat indented list (each task
// followed by its subtasks, each level by name), each row with whether it
// is completed and how it is flagged. Completed subtasks (with their whole
// subtree) are left out unless asked for; a filter text lists only the
// direct subtasks whose names contain it. Read once, in the constructor.
#include "core/SubtasksItem.h"
#include "models/XAPickerListModel.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

class XAPrivateCloudSyncController;

class SubtasksModel : public XAPickerListModel<SubtasksItem>
{
    Q_OBJECT
    // The number of rows, for views that show the list only when it has any.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // Subtasks above the authentication level (the protection-level ceiling
    // of the task list) are left out.
    SubtasksModel(QSqlDatabase db, QString projectUID, QString itemUID, QObject *parent = nullptr,
                  QString text = QString(), bool includeCompleted = false, int authenticationLevel = 0);

    // One subtask as read: its uid, its parent's uid, name, type, flag and
    // whether it is completed ("1" or "0").
    struct Row
    {
        QString uid;
        QString superUID;
        QString name;
        QString type;
        QString flagged;
        QString completed;
    };
    // The subtrees of many tasks in one statement: for each listed task uid
    // (every one has an entry, empty without subtasks) its live subtasks to
    // any depth, as the model without a filter text lists them. ok (when
    // given) tells whether the statement ran. Subtasks above the
    // authentication level are left out.
    static QHash<QString, QVector<Row>> readSubtrees(QSqlDatabase db, const QStringList &itemUIDs,
                                                     bool includeCompleted = false, bool *ok = nullptr,
                                                     int authenticationLevel = 0);
    // The model of one task's subtasks from its rows of readSubtrees (no
    // statement of its own).
    SubtasksModel(QSqlDatabase db, QString projectUID, QString itemUID, const QVector<Row> &subtree,
                  bool includeCompleted, QObject *parent = nullptr);
    ~SubtasksModel() override;

    // The picker roles and "flagged" (266), the flag value.
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Defined on the sync floor (sync/PickerModelsCloudSync.cpp).
    void setPrivateCloudSyncController(XAPrivateCloudSyncController *controller);

    int count() const { return rowCount(); }
    // The names of up to n rows from first, in row order (a view that
    // lists a few of them reads them at once).
    Q_INVOKABLE QStringList names(int first, int n) const;

signals:
    void countChanged();

public slots:
    void setNeedsRefresh();

protected:
    // A row is checked when its task is completed.
    bool isChecked(const SubtasksItem *item) const override;

private:
    void setupModelDataFromDatabase();
    // Lays the rows of the listed task's subtree out as the flat indented list.
    void setupModelDataFromRows(const QVector<Row> &rows);
    void reportCountChanges();

    QSqlDatabase _db;
    QString _projectUID;
    QString _itemUID;
    QString _text;
    bool _includeCompleted = false;
    int _authenticationLevel = 0;
};
