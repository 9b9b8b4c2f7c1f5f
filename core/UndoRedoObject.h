#pragma once
// One undoable change of a task: its kind (UndoKind), the task's uid, the
// changed column, the values before and after, and an extra value (the new
// parents of a multi-task move, UndoKind::MoveMany). A multi-task move also keeps each task's
// former and new project (two lists in task order), so that undo puts
// tasks dragged in from another project back there. A move that takes tasks
// out of their swim lanes keeps each such task's lane (formerLanes), so that
// undo puts the cards back. Fixed at construction, but for the manual order
// rows a drop replaced (removed) and wrote (added): undo and redo exchange
// them and keep the rows they stored, under new uids, for the next turn.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "core/UndoKind.h"

class UndoRedoObject : public QObject
{
    Q_OBJECT
public:
    UndoRedoObject(int actionType, const QString &itemUID, const QString &changedField,
                   const QVariant &oldValue, const QVariant &newValue,
                   QObject *parent = nullptr, const QVariant &extraValue = QVariant(),
                   const QStringList &formerProjects = QStringList(), const QStringList &newProjects = QStringList(),
                   const QVariantMap &formerLanes = QVariantMap());

    UndoRedoObject(UndoKind kind, const QString &itemUID, const QString &changedField, const QVariant &oldValue,
                   const QVariant &newValue, QObject *parent = nullptr, const QVariant &extraValue = QVariant(),
                   const QStringList &formerProjects = QStringList(), const QStringList &newProjects = QStringList(),
                   const QVariantMap &formerLanes = QVariantMap())
        : UndoRedoObject(static_cast<int>(kind), itemUID, changedField, oldValue, newValue, parent, extraValue,
                         formerProjects, newProjects, formerLanes)
    {}

    // The kind's number as the record holds it, and the kind.
    int actionType() const;
    UndoKind kind() const { return static_cast<UndoKind>(m_actionType); }
    QString itemUID() const;
    QString changedField() const;
    QVariant oldValue() const;
    QVariant newValue() const;
    QVariant extraValue() const;
    // The project of each moved task before and after the move; empty
    // for records that move no task between projects.
    QStringList formerProjects() const;
    QStringList newProjects() const;
    // The swim lane (uid to lane uid) of each task a move took out of its
    // lane; empty when the move left every lane as it was.
    QVariantMap formerLanes() const;
    // The order rows (maps of their columns) the move removed and added.
    QVariantList orderRowsRemoved() const { return m_orderRemoved; }
    QVariantList orderRowsAdded() const { return m_orderAdded; }
    void setOrderRows(const QVariantList &removed, const QVariantList &added)
    {
        m_orderRemoved = removed;
        m_orderAdded = added;
    }

private:
    int m_actionType;
    QString m_itemUID;
    QString m_changedField;
    QVariant m_oldValue;
    QVariant m_newValue;
    QVariant m_extraValue;
    QStringList m_formerProjects;
    QStringList m_newProjects;
    QVariantMap m_formerLanes;
    QVariantList m_orderRemoved;
    QVariantList m_orderAdded;
};
