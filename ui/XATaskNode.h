#pragma once
// What the work area reads of a task row it drew (a list row, a dashboard or
// matrix row, a board card): the task's uid and project, its header kind,
// its model row, the panel that holds it and whether it is being dragged.
// The row QML carries it as attached properties bound to its own values
// (`XATaskNode.uid: itemUID`), and C++ reads them typed with XATaskNode::of.
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

class XATaskNode : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString uid READ uid WRITE setUid NOTIFY uidChanged)
    Q_PROPERTY(QString projectUID READ projectUID WRITE setProjectUID NOTIFY projectUIDChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    // A QVariant so that the row's still empty index (undefined) binds too.
    Q_PROPERTY(QVariant modelIndex READ modelIndexValue WRITE setModelIndex NOTIFY modelIndexChanged)
    // A generated row of a repeating task: its occurrence (the row's
    // repeat_dt), which tells it from the task's other occurrences that
    // share its uid; empty for any other row.
    Q_PROPERTY(QString occurrence READ occurrence WRITE setOccurrence NOTIFY occurrenceChanged)
    Q_PROPERTY(QString panelUID READ panelUID WRITE setPanelUID NOTIFY panelUIDChanged)
    Q_PROPERTY(int loadFlag READ loadFlag WRITE setLoadFlag NOTIFY loadFlagChanged)
    Q_PROPERTY(bool inDragOperation READ inDragOperation WRITE setInDragOperation NOTIFY inDragOperationChanged)
public:
    explicit XATaskNode(QObject *parent = nullptr);

    // The typed values of a row item, or null for an item that is no row.
    static XATaskNode *of(const QObject *item);
    // The same, never null: an item that is no row reads as an empty one.
    static const XATaskNode &on(const QObject *item);
    static XATaskNode *qmlAttachedProperties(QObject *object);
    // Registers XATaskNode and XATaskPanel (com.plomvander.XATaskNode 1.0).
    static void registerQmlTypes();

    QString uid() const { return _uid; }
    void setUid(const QString &uid);
    QString projectUID() const { return _projectUID; }
    void setProjectUID(const QString &projectUID);
    // Empty for a task; a header row's kind otherwise.
    QString type() const { return _type; }
    void setType(const QString &type);
    bool isHeader() const { return !_type.isEmpty(); }
    QModelIndex modelIndex() const { return _modelIndex; }
    QVariant modelIndexValue() const { return QVariant::fromValue(_modelIndex); }
    void setModelIndex(const QVariant &index);
    QString occurrence() const { return _occurrence; }
    void setOccurrence(const QString &occurrence);
    QString panelUID() const { return _panelUID; }
    void setPanelUID(const QString &panelUID);
    int loadFlag() const { return _loadFlag; }
    void setLoadFlag(int loadFlag);
    bool inDragOperation() const { return _inDragOperation; }
    void setInDragOperation(bool inDrag);

signals:
    void uidChanged();
    void projectUIDChanged();
    void typeChanged();
    void modelIndexChanged();
    void occurrenceChanged();
    void panelUIDChanged();
    void loadFlagChanged();
    void inDragOperationChanged();

private:
    QString _uid;
    QString _projectUID;
    QString _type;
    QModelIndex _modelIndex;
    QString _occurrence;
    QString _panelUID;
    int _loadFlag = 0;
    bool _inDragOperation = false;
};

QML_DECLARE_TYPEINFO(XATaskNode, QML_HAS_ATTACHED_PROPERTIES)
