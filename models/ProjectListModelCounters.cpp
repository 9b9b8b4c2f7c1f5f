// Open-task counts of projects, contexts and special lists, the child tests
// of projects and contexts, and the recounts of nodes in place.
//
// Open, completed and in the trash follow the one rule of XATaskState, as
// the task model's lists do. Tasks above the authentication level are not
// counted.
#include "models/ProjectListModel.h"
#include "models/XALibraryCounts.h"
#include "core/SpecialList.h"

#include "core/ProjectItem.h"
#include "core/XADebug.h"
#include "models/XALibraryCountReader.h"
#include "store/XATaskState.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

bool isArchiveUID(const QString &uid)
{
    return uid == SpecialList::Completed || uid == SpecialList::Trash;
}

} // namespace

QString ProjectListModel::countItemsForProject(QString uid, int authenticationLevel)
{
    xaDebug() << "QString ProjectListModel::countItemsForProject" << uid << authenticationLevel;
    return XALibraryCountReader::readOnMaster(XALibraryCountReader::projectCount(uid, authenticationLevel));
}

QString ProjectListModel::countItemsForContext(QString uid, int authenticationLevel)
{
    xaDebug() << "QString ProjectListModel::countItemsForContext" << uid << authenticationLevel;
    return XALibraryCountReader::readOnMaster(XALibraryCountReader::contextCount(uid, authenticationLevel));
}

bool ProjectListModel::checkProjectHasChildren(QString uid)
{
    const QString count = getValueFromSQL(QStringLiteral(
        "select count(*) from aiprojects where super_uid=? and (deleted_flag=0 or deleted_flag is null)"),
        {uid}).toString();
    return !count.isEmpty() && count != QLatin1String("0");
}

bool ProjectListModel::checkContextHasChildren(QString uid)
{
    const QString count = getValueFromSQL(QStringLiteral(
        "select count(*) from aicontexts where super_uid=? and (deleted_flag=0 or deleted_flag is null)"),
        {uid}).toString();
    return !count.isEmpty() && count != QLatin1String("0");
}

void ProjectListModel::updateCountForIndex(const QModelIndex &index)
{
    if (!index.isValid() || index.model() != this)
        return;
    // Start-up counts the library after the first list (XALibraryCounts):
    // a row recounted before that keeps its empty count for that pass.
    if (XALibraryCounts::deferred())
        return;
    const QString uid = index.sibling(index.row(), ColumnUID).data(Qt::DisplayRole).toString();
    const QString type = index.sibling(index.row(), ColumnType).data(Qt::DisplayRole).toString();
    QString count;
    if (isArchiveUID(uid))
        count = countItemsForProject(uid, _authenticationLevel);
    else if (type == QLatin1String("C"))
        count = countItemsForContext(uid, _authenticationLevel);
    else
        count = countItemsForProject(uid, _authenticationLevel);
    // Views hear of a changed count only (a navigation asks for the inbox's).
    auto *item = static_cast<ProjectItem *>(index.internalPointer());
    const QVariant before = item->data(ColumnCount);
    if (before.userType() == QMetaType::QString && before.toString() == count && !count.isNull())
        return;
    item->setData(ColumnCount, count);
    emit dataChanged(index, index, QVector<int>());
}

void ProjectListModel::parseIndexAndRecountItems(ProjectItem *node)
{
    if (!node)
        return;
    for (int row = 0; row < node->childCount(); ++row) {
        ProjectItem *child = node->child(row);
        const QString type = child->data(ColumnType).toString();
        const QString uid = child->data(ColumnUID).toString();
        if (type == QLatin1String("C"))
            child->setData(ColumnCount, countItemsForContext(uid, _authenticationLevel));
        else if (type == QLatin1String("P") || isArchiveUID(uid))
            child->setData(ColumnCount, countItemsForProject(uid, _authenticationLevel));
        if (child->childCount() > 0)
            parseIndexAndRecountItems(child);
    }
}

namespace {

// Announces new counts of every row directly under a node.
void announceCounts(ProjectListModel *model, const QModelIndex &parent)
{
    const int rows = model->rowCount(parent);
    if (rows > 0)
        emit model->dataChanged(model->index(0, 0, parent), model->index(rows - 1, ProjectListModel::ColumnCount, parent),
                                QVector<int>());
}

} // namespace

void ProjectListModel::recountItemsForAllProjects()
{
    xaDebug() << "void ProjectListModel::recountItemsForAllProjects";
    if (!_inboxItem && !_projectsItem)
        return;
    if (_inboxItem)
        _inboxItem->setData(ColumnCount, countItemsForProject(SpecialList::Inbox, _authenticationLevel));
    if (_projectsItem)
        parseIndexAndRecountItems(_projectsItem);
    announceCounts(this, QModelIndex());
}

void ProjectListModel::recountItemsForAllContexts()
{
    xaDebug() << "void ProjectListModel::recountItemsForAllContexts";
    if (!_contextsItem)
        return;
    parseIndexAndRecountItems(_contextsItem);
    announceCounts(this, QModelIndex());
}

void ProjectListModel::recountItemsForAllArchives()
{
    xaDebug() << "void ProjectListModel::recountItemsForAllArchives";
    if (!_archivesItem)
        return;
    // The archive folders follow their section header as its siblings.
    ProjectItem *parent = _archivesItem->parent();
    if (!parent)
        return;
    for (int row = 0; row < parent->childCount(); ++row) {
        ProjectItem *child = parent->child(row);
        const QString uid = child->data(ColumnUID).toString();
        if (child->data(ColumnType).toString() == QLatin1String("F") && isArchiveUID(uid)) {
            child->setData(ColumnCount, countItemsForProject(uid, _authenticationLevel));
            const QModelIndex first = createIndex(row, 0, child);
            const QModelIndex last = createIndex(row, ColumnCount, child);
            emit dataChanged(first, last, QVector<int>());
        }
    }
}
