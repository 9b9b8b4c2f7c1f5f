#pragma once
// The progress reports of one task, newest first, for the progress history
// of the task panel and the e-mail of a task. Read once, in the
// constructor; the model writes nothing.
#include "core/ProgressItem.h"
#include "models/XATreeModel.h"

#include <QSqlDatabase>
#include <QString>

class ProgressModel : public XATreeModel<ProgressItem>
{
    Q_OBJECT
public:
    enum Roles {
        UidRole = Qt::UserRole + 1, // 257
        ItemUidRole,
        ProcessedByRole,
        ResultsRole,
        NextStepsRole,
        ProgressPercentRole,
        EntryDTSRole
    };

    ProgressModel(QSqlDatabase db, QString selectedItemUID, QObject *parent = nullptr);
    ~ProgressModel() override;

    QVariant data(const QModelIndex &index, int role) const override;
    // Changes nothing; logs the value and answers true.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString selectedItemUID() const { return _selectedItemUID; }

public slots:
    void setNeedsRefresh();

private:
    void setupModelDataFromDatabase(QSqlDatabase db, QString selectedItemUID);

    QSqlDatabase _db;
    QString _selectedItemUID;
};
