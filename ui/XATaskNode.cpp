/*
 * Stores what a row's QML binds to its attached properties and finds it again from the row's item.
 * The QML engine makes the object through qmlAttachedProperties when a row first uses the attached
 * type, while lookups from C++ make none. The setters compare before they store and signal, so a
 * binding that yields the same value again wakes no listener.
 */
#include "XATaskNode.h"

#include "XATaskPanel.h"

XATaskNode::XATaskNode(QObject *parent) : QObject(parent) {}

XATaskNode *XATaskNode::of(const QObject *item)
{
    if (!item)
        return nullptr;
    // With true instead of false, a lookup on a plain item would attach an empty node to it, and
    // null could no longer mean "no row".
    return qobject_cast<XATaskNode *>(qmlAttachedPropertiesObject<XATaskNode>(item, false));
}

const XATaskNode &XATaskNode::on(const QObject *item)
{
    static const XATaskNode empty;
    const XATaskNode *node = of(item);
    return node ? *node : empty;
}

// The row's object becomes the parent, so the node is deleted with it.
XATaskNode *XATaskNode::qmlAttachedProperties(QObject *object) { return new XATaskNode(object); }

void XATaskNode::registerQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Uncreatable bars only writing XATaskNode as an element in QML; attached use still works.
    qmlRegisterUncreatableType<XATaskNode>("com.plomvander.XATaskNode", 1, 0, "XATaskNode",
                                           QStringLiteral("XATaskNode is attached to task rows"));
    qmlRegisterUncreatableType<XATaskPanel>("com.plomvander.XATaskNode", 1, 0, "XATaskPanel",
                                            QStringLiteral("XATaskPanel is attached to task panels"));
}

void XATaskNode::setUid(const QString &uid)
{
    if (uid == _uid)
        return;
    _uid = uid;
    emit uidChanged();
}

void XATaskNode::setProjectUID(const QString &projectUID)
{
    if (projectUID == _projectUID)
        return;
    _projectUID = projectUID;
    emit projectUIDChanged();
}

void XATaskNode::setType(const QString &type)
{
    if (type == _type)
        return;
    _type = type;
    emit typeChanged();
}

void XATaskNode::setModelIndex(const QVariant &value)
{
    // An undefined value converts to an invalid index, which clears the stored one.
    const QModelIndex index = value.value<QModelIndex>();
    if (index == _modelIndex)
        return;
    _modelIndex = index;
    emit modelIndexChanged();
}

void XATaskNode::setOccurrence(const QString &occurrence)
{
    if (occurrence == _occurrence)
        return;
    _occurrence = occurrence;
    emit occurrenceChanged();
}

void XATaskNode::setPanelUID(const QString &panelUID)
{
    if (panelUID == _panelUID)
        return;
    _panelUID = panelUID;
    emit panelUIDChanged();
}

void XATaskNode::setLoadFlag(int loadFlag)
{
    if (loadFlag == _loadFlag)
        return;
    _loadFlag = loadFlag;
    emit loadFlagChanged();
}

void XATaskNode::setInDragOperation(bool inDrag)
{
    if (inDrag == _inDragOperation)
        return;
    _inDragOperation = inDrag;
    emit inDragOperationChanged();
}
