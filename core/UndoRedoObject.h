#pragma once
// One undoable change of a task: action code, the task's uid, the changed
// column, the values before and after, and an extra value (the new parents
// of a multi-task move, code 9). Fixed at construction.
#include <QObject>
#include <QString>
#include <QVariant>

class UndoRedoObject : public QObject
{
    Q_OBJECT
public:
    UndoRedoObject(int actionType, const QString &itemUID, const QString &changedField,
                   const QVariant &oldValue, const QVariant &newValue,
                   QObject *parent = nullptr, const QVariant &extraValue = QVariant());

    int actionType() const;
    QString itemUID() const;
    QString changedField() const;
    QVariant oldValue() const;
    QVariant newValue() const;
    QVariant extraValue() const;

private:
    int m_actionType;
    QString m_itemUID;
    QString m_changedField;
    QVariant m_oldValue;
    QVariant m_newValue;
    QVariant m_extraValue;
};
