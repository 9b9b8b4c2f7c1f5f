#pragma once
// The model behind every context picker: the live contexts as one flat,
// indented list in the order of the context hierarchy (each context followed
// by its descendants, each level by subject), with, for one task or project,
// whether it is linked to the context with one link type (empty for a plain
// assignment, or R, A, C, I). A click toggles the link; typed text creates a
// context. In the parent-selection mode the rows carry no link state and a
// "Top Level" row comes first.
//
// A model is made for one opening or filter text of a picker and never
// reads its list again. Every value goes into its statement bound; writes
// run with their change-log and dispatch rows in one transaction, except
// the links of the quick-add placeholder, which write neither.
#include "core/ContextItem.h"
#include "models/XAPickerListModel.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

class XAPrivateCloudSyncController;

class ContextModel : public XAPickerListModel<ContextItem>
{
    Q_OBJECT
    // A read-only model writes no link (a read-only shared project, or a
    // library opened read-only): clicks and assignments change nothing.
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY readOnlyChanged)
public:
    enum ContextOptions { DisplayForTask = 0, DisplayForProject = 1, DisplayForParentSelection = 2 };
    Q_ENUM(ContextOptions)

    // Item uid of the links held for a task that quick add has not saved yet.
    static const QString quickAddPlaceholder;

    ContextModel(QSqlDatabase db, QString selectedItemUID, QString contextType, QObject *parent = nullptr,
                 ContextOptions options = DisplayForTask, QString searchString = QString());
    ~ContextModel() override;

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Defined on the sync floor (sync/PickerModelsCloudSync.cpp).
    void setPrivateCloudSyncController(XAPrivateCloudSyncController *controller);

    // Creates a context named tag under super_uid (top level when empty) and
    // returns its uid; "" when it could not be written.
    Q_INVOKABLE QString appendContext(QString tag, QString super_uid);
    Q_INVOKABLE QString appendContext(QString tag);
    Q_INVOKABLE QString appendContext();
    // Links the selected task or project to a context (a second live link
    // when one exists); an empty uid links nothing. True when written.
    Q_INVOKABLE bool assignContextToSelectedTask(QString contextuid);
    // A name typed in the picker's filter that a live context already has
    // (the same text, else the same but for case, without surrounding
    // blanks): the selected task or project is linked to that context with
    // the model's type when it is not yet, and its uid returned; "" when no
    // context has the name (or nothing may be linked).
    Q_INVOKABLE QString assignContextNamed(QString name);
    // The live context of that name in db: the same text first, else the
    // same but for case (names compared without surrounding blanks); empty
    // when there is none.
    static QString liveContextNamed(QSqlDatabase db, const QString &name);

    bool readOnly() const { return _readOnly; }
    void setReadOnly(bool readOnly);

    // Deletes every link of the quick-add placeholder (no change-log rows).
    bool removeQuickAddTemps();

    bool moveAIItemToAIProject(QString itemuid, QString projectuid);
    QString appendRowAsChild(int row, QModelIndex parent, QString name);
    QString appendRowAsSibling(int row, QModelIndex index, QString name, QString unused = QString());
    void removeRowFromView(int row, QModelIndex parent);
    QString getContextNameForContextUID(QString uid);

signals:
    void readOnlyChanged();

public slots:
    void switchSelectionOnItem(int numIndex);
    void switchSelectionOnIndex(QModelIndex index);
    void setNeedsRefresh();

protected:
    // A row is checked when it holds the uid of a live link.
    bool isChecked(const ContextItem *item) const override;

private:
    void setupModelDataFromDatabase();
    // The link table of the mode: aiitemcontext for tasks, else aiprojectcontext.
    QString linkTable() const;
    QString linkKeyColumn() const;
    // Inserts a link row; with change rows unless it is a placeholder link.
    QString insertLink(const QString &contextUID);
    // Reads the given columns of the selected item's live links to the
    // context with the model's link type.
    bool readLiveLinks(QSqlQuery &query, const QString &columns, const QString &contextUID);
    bool endLinks(const QString &contextUID, const QString &shownLinkUID);
    QString insertContextRow(const QString &name, const QString &superUID);
    bool writeWithChangeRows(const QString &sql, const QVariantList &values, const QString &changetype,
                             const QString &table, const QString &uid);
    bool isPlaceholder() const { return _selectedItemUID == quickAddPlaceholder; }

    QSqlDatabase _db;
    QString _selectedItemUID;
    QString _contextType;
    QString _searchString;
    ContextOptions _options;
    bool _readOnly = false;
};
