/*
 * Stores what undo and redo need to know about one change and hands it back unaltered. The
 * constructor taking an UndoKind delegates to the one here, so both fill the same fields. The
 * order rows are not among its arguments: they stay empty until setOrderRows is called.
 */
#include "core/UndoRedoObject.h"

UndoRedoObject::UndoRedoObject(int actionType, const QString &itemUID, const QString &changedField,
                               const QVariant &oldValue, const QVariant &newValue,
                               QObject *parent, const QVariant &extraValue, const QStringList &formerProjects,
                               const QStringList &newProjects, const QVariantMap &formerLanes)
    : QObject(parent),
      m_actionType(actionType),
      m_itemUID(itemUID),
      m_changedField(changedField),
      m_oldValue(oldValue),
      m_newValue(newValue),
      m_extraValue(extraValue),
      m_formerProjects(formerProjects),
      m_newProjects(newProjects),
      m_formerLanes(formerLanes)
{
}

// The plain number given at construction, not checked against UndoKind; kind() casts this same
// value.
int UndoRedoObject::actionType() const
{
    return m_actionType;
}

QString UndoRedoObject::itemUID() const
{
    return m_itemUID;
}

QString UndoRedoObject::changedField() const
{
    return m_changedField;
}

QVariant UndoRedoObject::oldValue() const
{
    return m_oldValue;
}

QVariant UndoRedoObject::newValue() const
{
    return m_newValue;
}

QVariant UndoRedoObject::extraValue() const
{
    return m_extraValue;
}

QStringList UndoRedoObject::formerProjects() const
{
    return m_formerProjects;
}

QStringList UndoRedoObject::newProjects() const
{
    return m_newProjects;
}

QVariantMap UndoRedoObject::formerLanes() const
{
    return m_formerLanes;
}
