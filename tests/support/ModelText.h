#pragma once
// A model's rows as text, for comparing two models row for row in tests.
#include <QAbstractItemModel>
#include <QString>

class ModelText
{
public:
    // Every value of every row, level by level: "[v0|v1|...]{children}" lines.
    static QString rows(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex());
};
