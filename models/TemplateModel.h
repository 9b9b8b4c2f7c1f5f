#pragma once
// The included project templates of the user-interface language, read from
// the index "Templates.plist" beside them in the resources: one row per
// template (title, uid, comment, picture URL, template file name) for the
// template browser. Read once, in the constructor.
#include "core/TemplateItem.h"
#include "models/XATreeModel.h"

#include <QString>
#include <QStringList>

class TemplateModel : public XATreeModel<TemplateItem>
{
    Q_OBJECT
public:
    enum Roles { TitleRole = Qt::UserRole + 1, UidRole, CommentRole, ImageRole, TemplateRole };

    explicit TemplateModel(QObject *parent = nullptr);
    ~TemplateModel() override;

    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Reads the index of the current language and lists its entries.
    void setupModelDataFromTemplateIndex();
    // Lists the entries of an index text; false (and no rows) when the text
    // is empty or not an index of version 1.0.
    bool setupModelDataFromTemplateIndexText(const QString &text);

    // The pure reading of an index text: the five values (title, uid,
    // comment, image name, template file) of every entry in document order.
    // False with the reason in error for an empty, malformed or foreign text.
    static bool parseTemplateIndex(const QString &text, QList<QStringList> *entries, QString *error);

signals:
    void templateListDidReload();
};
