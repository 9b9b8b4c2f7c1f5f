/*
 * Makes a popup menu for one library entry and writes type, status and flag values into that
 * entry's model row. createContextMenuForUID stores the uid, and commands triggered later act on
 * it, so a setter does nothing until both a model and a uid are set. The writes go through
 * setColumnOfCurrent, which finds the row and then announces the change with projectStatusChanged.
 */
#include "controllers/AIProjectDockContextMenuProxy.h"

#include <QMenu>

#include "models/ProjectListModel.h"

AIProjectDockContextMenuProxy::AIProjectDockContextMenuProxy(QObject *parent)
    : QObject(parent)
{
}

void AIProjectDockContextMenuProxy::setModel(ProjectListModel *model)
{
    _model = model;
}

QMenu *AIProjectDockContextMenuProxy::createContextMenuForUID(QString uid)
{
    // One uid serves the whole proxy: after another call, the flag command of an earlier menu also
    // acts on the newer entry.
    _uid = uid;
    auto *menu = new QMenu();
    // Edit and Show Inspector are connected to signals, so choosing them only passes the request
    // on to whoever listens.
    menu->addAction(tr("Edit"), this, &AIProjectDockContextMenuProxy::editCurrentItem);
    menu->addAction(tr("Show Inspector"), this, &AIProjectDockContextMenuProxy::showInspector);
    menu->addSeparator();
    menu->addAction(tr("Toggle Flag"), this, &AIProjectDockContextMenuProxy::setSelectedFolderTypeToggleFlagging);
    return menu;
}

void AIProjectDockContextMenuProxy::setColumnOfCurrent(int column, const QString &value)
{
    if (!_model || _uid.isEmpty())
        return;
    // Looked up at each write, since rows may have moved or gone since the menu was made.
    const QModelIndex index = _model->indexForUID(_uid);
    if (!index.isValid())
        return;
    _model->setData(index.sibling(index.row(), column), value, Qt::EditRole);
    emit projectStatusChanged(_uid);
}

void AIProjectDockContextMenuProxy::setSelectedFolderTypeProject() { setColumnOfCurrent(4, QStringLiteral("0")); }
void AIProjectDockContextMenuProxy::setSelectedFolderTypeFolder() { setColumnOfCurrent(4, QStringLiteral("1")); }
void AIProjectDockContextMenuProxy::setSelectedFolderTypeMeeting() { setColumnOfCurrent(4, QStringLiteral("2")); }
void AIProjectDockContextMenuProxy::setSelectedFolderStatusGreen() { setColumnOfCurrent(6, QStringLiteral("0")); }
void AIProjectDockContextMenuProxy::setSelectedFolderStatusYellow() { setColumnOfCurrent(6, QStringLiteral("1")); }
void AIProjectDockContextMenuProxy::setSelectedFolderStatusRed() { setColumnOfCurrent(6, QStringLiteral("2")); }
void AIProjectDockContextMenuProxy::setSelectedFolderStatusActive() { setColumnOfCurrent(7, QStringLiteral("0")); }
void AIProjectDockContextMenuProxy::setSelectedFolderStatusOnHold() { setColumnOfCurrent(7, QStringLiteral("1")); }
void AIProjectDockContextMenuProxy::setSelectedFolderStatusCancelled() { setColumnOfCurrent(7, QStringLiteral("2")); }
void AIProjectDockContextMenuProxy::setSelectedFolderStatusCompleted() { setColumnOfCurrent(7, QStringLiteral("3")); }

void AIProjectDockContextMenuProxy::setSelectedFolderTypeToggleFlagging()
{
    if (!_model || _uid.isEmpty())
        return;
    const QModelIndex index = _model->indexForUID(_uid);
    if (!index.isValid())
        return;
    // Anything but "1", an empty value included, counts as not flagged, so the first toggle writes
    // "1" and the next "0".
    const QString flag = index.sibling(index.row(), 5).data(Qt::EditRole).toString();
    setColumnOfCurrent(5, flag == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
}
