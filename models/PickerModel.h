#pragma once
// An item model of option picker entries: one row per entry with its label
// and action.
#include "core/PickerItem.h"
#include "models/XATreeModel.h"

class PickerModel : public XATreeModel<PickerItem>
{
    Q_OBJECT
public:
    enum Roles { LabelRole = 21, ActionRole = 22 };

    explicit PickerModel(QObject *parent = nullptr);
    ~PickerModel() override;

    QVariant data(const QModelIndex &index, int role) const override;
    // Changes nothing; logs the value and answers true.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Removes nothing; answers false.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    void addPickerAction(QString label, QString action);

public slots:
    void setNeedsRefresh();
    // Empties the list.
    void reloadItems();
};
