/*
 * Builds the context menu for a task row or for empty space and turns the chosen entry into a
 * signal or slot call on the proxy. Building the menu also stores the clicked index, and the
 * handlers for notes and project conversion later read the task's uid from it.
 */
#include "controllers/AIActionDockContextMenuProxy.h"

#include <QItemSelectionModel>
#include <QMenu>

#include "controllers/AIActionMapWidget.h"

AIActionDockContextMenuProxy::AIActionDockContextMenuProxy(QObject *parent)
    : QObject(parent)
{
}

void AIActionDockContextMenuProxy::setMapWidget(AIActionMapWidget *map)
{
    _map = map;
}

QMenu *AIActionDockContextMenuProxy::createContextMenuForIndex(const QModelIndex &index,
                                                               QItemSelectionModel *selectionModel)
{
    Q_UNUSED(selectionModel)
    _target = index;
    // Made without a parent, so whoever asked for the menu has to delete it.
    auto *menu = new QMenu();
    if (index.isValid()) {
        menu->addAction(tr("Show Inspector"), this, &AIActionDockContextMenuProxy::showTaskInspectorRequested);
        menu->addAction(tr("Show Note..."), this, &AIActionDockContextMenuProxy::showCommentInspectorForTarget);
        menu->addSeparator();
        menu->addAction(tr("Add Attachment..."), this, &AIActionDockContextMenuProxy::addAttachmentToSelection);
        menu->addAction(tr("Save Attachments..."), this,
                        &AIActionDockContextMenuProxy::saveAttachmentsForSelectionRequested);
        menu->addSeparator();
        menu->addAction(tr("Convert to Project"), this, &AIActionDockContextMenuProxy::convertSelectedItemToProject);
    } else {
        // No row was hit, so only entries that need no target task are offered.
        menu->addAction(tr("New Action"), this, &AIActionDockContextMenuProxy::newItemAsAction);
        menu->addAction(tr("New Information"), this, &AIActionDockContextMenuProxy::newItemAsInformation);
        menu->addAction(tr("New Decision"), this, &AIActionDockContextMenuProxy::newItemAsDecision);
    }
    return menu;
}

// The uid of the task the menu was built for (column 2 holds the uid).
static QString uidOf(const QPersistentModelIndex &index)
{
    if (!index.isValid())
        return QString();
    // The click may land in any column: for row 4, column 0 this reads row 4, column 2.
    return index.sibling(index.row(), 2).data(Qt::DisplayRole).toString();
}

void AIActionDockContextMenuProxy::convertSelectedItemToProject()
{
    const QString uid = uidOf(_target);
    // The uid is looked up when the entry is chosen, not when the menu is built; an invalid index
    // gives an empty uid and nothing is emitted.
    if (!uid.isEmpty())
        emit convertItemToProjectRequested(uid);
}

void AIActionDockContextMenuProxy::showCommentInspectorForTarget()
{
    const QString uid = uidOf(_target);
    if (!uid.isEmpty())
        emit showCommentInspectorRequested(uid);
}
