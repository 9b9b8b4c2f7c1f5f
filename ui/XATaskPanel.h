#pragma once
// What the work area reads of a panel that holds task rows (a dashboard
// tile, a matrix quadrant, a board lane): the list it shows (uid and load
// kind), the model of its rows and (tiles, quadrants) their own selection. The panel QML carries it as attached
// properties bound to its own values (`XATaskPanel.uid: uid`), and C++
// reads them typed with XATaskPanel::of.
#include <QItemSelectionModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>

class XATaskPanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString uid READ uid WRITE setUid NOTIFY uidChanged)
    Q_PROPERTY(int loadFlag READ loadFlag WRITE setLoadFlag NOTIFY loadFlagChanged)
    Q_PROPERTY(QObject *model READ model WRITE setModel NOTIFY modelChanged)
    // QObject for QML (a var is bound); read typed with selectionModel().
    Q_PROPERTY(QObject *selectionModel READ selectionModelObject WRITE setSelectionModel NOTIFY selectionModelChanged)
public:
    explicit XATaskPanel(QObject *parent = nullptr);

    // The typed values of a panel item, or null for an item that is no panel.
    static XATaskPanel *of(const QObject *item);
    // The same, never null: an item that is no panel reads as an empty one.
    static const XATaskPanel &on(const QObject *item);
    static XATaskPanel *qmlAttachedProperties(QObject *object);

    QString uid() const { return _uid; }
    void setUid(const QString &uid);
    int loadFlag() const { return _loadFlag; }
    void setLoadFlag(int loadFlag);
    QObject *model() const { return _model; }
    void setModel(QObject *model);
    QItemSelectionModel *selectionModel() const { return _selectionModel; }
    QObject *selectionModelObject() const { return _selectionModel; }
    void setSelectionModel(QObject *selectionModel);

signals:
    void uidChanged();
    void loadFlagChanged();
    void modelChanged();
    void selectionModelChanged();

private:
    QString _uid;
    int _loadFlag = 0;
    QPointer<QObject> _model;
    QPointer<QItemSelectionModel> _selectionModel;
};

QML_DECLARE_TYPEINFO(XATaskPanel, QML_HAS_ATTACHED_PROPERTIES)
