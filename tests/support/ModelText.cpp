/*
 * Turns a model into nested text by recursing from the given parent, so that two trees can be
 * compared as two plain strings.
 */
#include "ModelText.h"

#include <QStringList>

QString ModelText::rows(const QAbstractItemModel *model, const QModelIndex &parent)
{
    QStringList lines;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        QStringList values;
        for (int c = 0; c < model->columnCount(parent); ++c)
            values << model->index(r, c, parent).data().toString();
        QString text = "[" + values.join("|") + "]";
        const QModelIndex index = model->index(r, 0, parent);
        // Children are looked up under column 0 only; a leaf row gets no braces.
        if (model->rowCount(index) > 0)
            text += "{" + rows(model, index) + "}";
        lines << text;
    }
    return lines.join("\n");
}
