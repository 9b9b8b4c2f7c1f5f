#pragma once
// The shape shared by the context and subtask pickers: a flat list of rows
// (name, type, uid, level, state, view settings), each with a check box
// whose image follows the background, and the roles the picker QML reads.
// The model decides what makes a row checked.
#include "core/AppGlobals.h"
#include "models/XATreeModel.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class XASyncDispatcher;

template <class Item>
class XAPickerListModel : public XATreeModel<Item>
{
public:
    enum PickerColumn { NameColumn = 0, TypeColumn, UidColumn, LevelColumn, StateColumn, ViewSettingsColumn };
    enum Roles {
        SubjectRole = Qt::UserRole + 1, // 257
        IsSelectedRole,
        IsSelectedImagePathRole,
        NameRole,
        LevelRole,
        IsOpenedRole,
        HasChildrenRole,
        UidRole,
        ViewSettingsRole,
        FlaggedRole
    };

    using XATreeModel<Item>::XATreeModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const Item *item = this->itemForIndex(index);
        switch (role) {
        case Qt::DisplayRole:
        case SubjectRole:
        case NameRole:
            return item->data(NameColumn);
        case Qt::EditRole:
            return item->data(index.column());
        case IsSelectedRole:
            return isChecked(item);
        case IsSelectedImagePathRole:
            return checkBoxImagePath(_lightBackground, isChecked(item));
        case LevelRole:
            return item->data(LevelColumn);
        case IsOpenedRole:
            return false;
        case HasChildrenRole:
            return item->childCount() > 0;
        case UidRole:
            return item->data(UidColumn);
        case ViewSettingsRole:
            return item->data(ViewSettingsColumn);
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    }

    QHash<int, QByteArray> roleNames() const override
    {
        return {{SubjectRole, "subject"}, {IsSelectedRole, "isSelected"}, {IsSelectedImagePathRole, "isSelectedImagePath"},
                {NameRole, "name"},       {LevelRole, "level"},           {IsOpenedRole, "isOpened"},
                {HasChildrenRole, "hasChildren"}, {UidRole, "uid"},       {ViewSettingsRole, "viewsettings"}};
    }

    // Dark check boxes for a light background, white ones otherwise.
    void setLightBackgroundTheme(bool light) { _lightBackground = light; }

    // The check-box image of a row: dark or white, ticked or not, "@2x"
    // unless the pixel scale factor is exactly 1.
    static QString checkBoxImagePath(bool lightBackground, bool checked)
    {
        QString path = QStringLiteral("qrc:/Elements/png/CheckBox2");
        path += lightBackground ? QStringLiteral("Dark") : QStringLiteral("White");
        path += checked ? QStringLiteral("Checked16px") : QStringLiteral("Unchecked16px");
        if (pixelScaleFactor() != 1.0)
            path += QStringLiteral("@2x");
        return path + QStringLiteral(".png");
    }

protected:
    virtual bool isChecked(const Item *item) const = 0;

    // Prepares sql, binds values in order and runs it.
    static bool execBound(QSqlQuery &query, const QString &sql, const QVariantList &values)
    {
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            return false;
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        return query.exec();
    }

    // A stored value as text; NULL reads as empty.
    static QString textOf(const QVariant &value) { return value.isNull() ? QString() : value.toString(); }

    bool _lightBackground = false;
    XASyncDispatcher *_cloud = nullptr;
};
