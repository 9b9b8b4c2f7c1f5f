// What sits around a node: context pills, thumbnails, the width of list
// rows and the calendar preview above a one-day list.
#include "controllers/workarea/WorkAreaAccessories.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/workarea/WorkAreaLook.h"

#include "controllers/workarea/WorkAreaGeometry.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "core/SpecialList.h"

#include <QBuffer>
#include <QImage>
#include <QHash>
#include <QMetaProperty>
#include <QPair>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QSqlQuery>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProgressModel.h"
#include "models/SubtasksModel.h"
#include "platform/XACalendarStore.h"
#include "preferences/XAGlobalsHandler.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "ui/XACalendarModel.h"

namespace {
QQuickItem *findBelow(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (auto *found = item->findChild<QQuickItem *>(name))
        return found;
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findBelow(child, name))
            return found;
    }
    return nullptr;
}

// Whether item lies below ancestor, by its visual or its object parents.
bool liesBelow(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        if (up == ancestor)
            return true;
    for (const QObject *up = item->parent(); up; up = up->parent())
        if (up == ancestor)
            return true;
    return false;
}

// findBelow for the pill rows of a node or the task panel, remembered: a
// search walks the whole item tree below the node (each level searching its
// own object children again), on every refresh of a row or the panel. A
// remembered row is taken while it still lives below that node under that
// name; otherwise it is searched again.
QQuickItem *findPillRow(QQuickItem *node, const QString &name)
{
    static QHash<QPair<const QQuickItem *, QString>, QPointer<QQuickItem>> known;
    if (!node)
        return nullptr;
    const QPair<const QQuickItem *, QString> key(node, name);
    const QPointer<QQuickItem> kept = known.value(key);
    if (kept && kept->objectName() == name && liesBelow(kept, node))
        return kept;
    QQuickItem *found = findBelow(node, name);
    if (found) {
        // Rows of nodes gone meanwhile are forgotten now and then.
        if (known.size() > 20000)
            known.clear();
        known.insert(key, found);
    } else {
        known.remove(key);
    }
    return found;
}

// The inspector's pills of one task, while loadAccessoriesInInspector fills
// its five pill rows: the task's links of every kind are read once and each
// row takes its kind from them.
struct InspectorLinks {
    QString uid;
    bool read = false;
    QList<QStringList> all;
};
InspectorLinks *s_inspectorLinks = nullptr;

// One kind of the links ("" for plain contexts, else R, A, C or I) as
// getContextRACIUIDListForActionUID gives it: the "ALL" reading is ordered
// by kind, then by subject, and the plain contexts ('' and none) come in
// the same order in both.
QList<QStringList> linksOfKind(const QList<QStringList> &all, const QString &kind)
{
    QList<QStringList> out;
    for (const QStringList &link : all) {
        if (link.size() >= 2 && link.at(1) == kind)
            out << link;
    }
    return out;
}
} // namespace

WorkAreaAccessories::WorkAreaAccessories(AIActionMapWidget *map)
    : _w(map)
{
}

WorkAreaAccessories::~WorkAreaAccessories() = default;

void WorkAreaAccessories::writePillProperty(QObject *pill, const char *name, const QVariant &value)
{
    // All pills are of one type (each has its own copy of the type's
    // meta-object): each property is looked up once.
    const QMetaObject *meta = pill->metaObject();
    if (_pillClassName != meta->className()) {
        _pillClassName = meta->className();
        _pillPropertyIndex.clear();
    }
    auto it = _pillPropertyIndex.constFind(QByteArray::fromRawData(name, int(qstrlen(name))));
    int idx;
    if (it == _pillPropertyIndex.constEnd()) {
        idx = meta->indexOfProperty(name);
        _pillPropertyIndex.insert(QByteArray(name), idx);
    } else {
        idx = it.value();
    }
    if (idx >= 0)
        meta->property(idx).write(pill, value);
}

int WorkAreaAccessories::reloadContextsForNode(QQuickItem *node, QString uid, QString pillRectName, QString pillType,
                                             bool forItem, bool editable)
{
    QQuickItem *container = findPillRow(node, pillRectName);
    if (!container)
        return 0;
    ActionModel *m = _w->modelForCurrentPanel();
    QQmlComponent *component = _w->scene()->component(QStringLiteral("pill"));
    const bool canMake = m && component && component->isReady() && _w->scene()->nodeContext();
    // The container's pills show the new entries, first to last; the ones
    // left over are hidden and kept for the node's next row (making and
    // freeing pills costs more than writing their values). Anything else
    // goes (freed once control is back in the event loop).
    QVector<QQuickItem *> pills;
    for (QQuickItem *old : container->childItems()) {
        if (canMake && !_pillClassName.isEmpty() && _pillClassName == old->metaObject()->className()
            && pills.size() < kKeptPillsPerRow) {
            pills << old;
            continue;
        }
        _w->callQml(old, "remove");
        old->setParentItem(nullptr);
        old->deleteLater();
    }
    QList<QStringList> entries;
    if (canMake) {
        auto batched = _w->nodeValues()->batchedRowExtras().constFind(uid);
        if (forItem && pillType == QLatin1String("ALL") && batched != _w->nodeValues()->batchedRowExtras().constEnd()
            && (_w->nodeValues()->rowExtrasValid() || uid == _w->nodeValues()->singleRowPillsUID()))
            entries = batched->pills;   // read with the rows of the rebuild, or with the node's values
        else if (forItem && s_inspectorLinks && s_inspectorLinks->uid == uid
                 && QStringList({QString(), QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("C"),
                                 QStringLiteral("I")})
                        .contains(pillType)) {
            if (!s_inspectorLinks->read) {
                s_inspectorLinks->all = m->getContextRACIUIDListForActionUID(uid, QStringLiteral("ALL"));
                s_inspectorLinks->read = true;
            }
            entries = linksOfKind(s_inspectorLinks->all, pillType);
        } else
            entries = forItem ? m->getContextRACIUIDListForActionUID(uid, pillType)
                              : m->getContextRACIUIDListForProjectUID(uid, pillType);
    }
    xaDebug() << "FOUND: " << entries.size() << " for type " << pillType;
    const double px = pixelScaleFactor();
    int count = 0;
    for (const QStringList &entry : qAsConst(entries)) {
        if (entry.size() < 3)
            continue;
        QQuickItem *pill = count < pills.size() ? pills.at(count) : nullptr;
        QObject *made = nullptr;
        if (!pill) {
            // Made synchronously, like the nodes: no events run in between.
            made = component->beginCreate(_w->scene()->nodeContext());
            pill = qobject_cast<QQuickItem *>(made);
            if (!pill) {
                delete made;
                continue;
            }
            pill->setParent(container);
            pill->setParentItem(container);
        }
        pill->setObjectName(entry.at(0));
        writePillProperty(pill, "pixelScaleFactor", px);
        writePillProperty(pill, "pillUID", entry.at(0));
        writePillProperty(pill, "pillType", entry.at(1));
        writePillProperty(pill, "pillSubject", entry.at(2));
        writePillProperty(pill, "displayForItemUID", forItem);
        writePillProperty(pill, "itemUID", uid);
        writePillProperty(pill, "pillActionEdit", editable);
        if (made)
            component->completeCreate();
        else
            pill->setVisible(true);
        ++count;
    }
    // The pills left over: hidden, and named after no context.
    for (int i = count; i < pills.size(); ++i) {
        QQuickItem *pill = pills.at(i);
        if (!pill->isVisible() && pill->objectName().isEmpty())
            continue;
        _w->callQml(pill, "remove");
        pill->setVisible(false);
        pill->setObjectName(QString());
    }
    return count;
}

void WorkAreaAccessories::loadThumbnailForTaskUIDInNode(QQuickItem *node, QString taskUID)
{
    if (!node)
        return;
    node->setProperty("thumbnailImageSource", thumbnailSourceForTask(taskUID));
}

QString WorkAreaAccessories::thumbnailSourceForTask(const QString &taskUID)
{
    ActionModel *m = _w->modelForCurrentPanel();
    // The encoded image is kept by task and thumbnail row: a board rebuild
    // encodes only thumbnails it has not seen.
    QString thumbnailUID;
    QSqlDatabase db = _w->db().isValid() ? _w->db() : QSqlDatabase::database(QStringLiteral("MASTER"), false);
    if (db.isOpen()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select uid from aiattachments where att_type='Thumbnail' and itemuid=? "
                                 "and attachment is not null"));
        q.addBindValue(taskUID);
        if (q.exec() && q.next())
            thumbnailUID = q.value(0).toString();
    }
    auto cached = _thumbnailCache.constFind(taskUID);
    if (!thumbnailUID.isEmpty() && cached != _thumbnailCache.constEnd() && cached->first == thumbnailUID)
        return cached->second;
    const QImage image = m ? m->getThumbnailForTaskUID(taskUID) : QImage();
    if (image.isNull() || image.width() == 0) {
        _thumbnailCache.remove(taskUID);
        return QString();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString source = QLatin1String("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
    if (!thumbnailUID.isEmpty())
        _thumbnailCache.insert(taskUID, {thumbnailUID, source});
    return source;
}

void WorkAreaAccessories::adjustNodeToWidth(QQuickItem *node, int width)
{
    QQuickItem *scroll = _w->scrollViewItem();
    const int containerWidth = scroll ? int(scroll->width()) : _w->maxX() + 22;
    if (!node || _w->mapStyle() == AIActionMapWidget::XA_MapStyle_LRDiagram
        || _w->mapStyle() == AIActionMapWidget::XA_MapStyle_WBS || _w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
        return;
    const qreal target = (width != -1 ? width : _w->maxX()) - node->x();
    if (node->width() != target)
        node->setWidth(target);
    node->setProperty("_itemContainerWidth", containerWidth);
    xaDebug() << "SET NODE WIDTH FOR NODE TO " << target << " with CONTAINER WIDTH " << containerWidth;
}

void WorkAreaAccessories::adjustNodeToWidth(QQuickItem *node)
{
    adjustNodeToWidth(node, -1);
}

void WorkAreaAccessories::loadAccessoriesInNode(QQuickItem *node, const QString &uid, const QString &projectUID)
{
    if (!_contextPillsEnabled)
        return;
    _w->sceneLayout()->writeNodeProperty(node, "contextPillCount",
                      reloadContextsForNode(node, uid, QStringLiteral("contextPillRect"), QStringLiteral("ALL"), true,
                                            false));
    // The pills read with the node's values served it; later loads read anew.
    _w->nodeValues()->clearSingleRowPills();
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        // A card being made takes its thumbnail and subtasks from the
        // board's batched read; a card refreshed later reads them anew.
        if (_w->kanbanCardWithoutThumbnail(uid)) {
            _thumbnailCache.remove(uid);
            node->setProperty("thumbnailImageSource", QString());
        } else {
            loadThumbnailForTaskUIDInNode(node, uid);
        }
        if (const QVector<SubtasksModel::Row> *batched = _w->kanbanBatchedSubtasks(uid)) {
            auto *subtasks = new SubtasksModel(QSqlDatabase::database(QStringLiteral("MASTER"), false), projectUID, uid,
                                               *batched, false);
            subtasks->setLightBackgroundTheme(true);
            if (_w->model() && _w->model()->privateCloudSyncController())
                subtasks->setPrivateCloudSyncController(_w->model()->privateCloudSyncController());
            // The model holds its rows before the card sees it: the card's
            // list is made once, with no refresh after it (a refresh made
            // the list's rows a second time).
            _w->setPickerModel(node, "subtasksModel", subtasks);
        } else {
            _w->loadSubtasksModelOnQuickItem(node, uid, projectUID, QString(), false);
        }
    }
}

void WorkAreaAccessories::loadPillsInTaskPanel(QQuickItem *view, const QString &uid, int counts[5])
{
    static const char *const rows[][2] = {{"extInspectorContextPillRect", ""},
                                         {"extInspectorRACI_R_PillRect", "R"},
                                         {"extInspectorRACI_A_PillRect", "A"},
                                         {"extInspectorRACI_C_PillRect", "C"},
                                         {"extInspectorRACI_I_PillRect", "I"}};
    InspectorLinks links;
    links.uid = uid;
    InspectorLinks *outer = s_inspectorLinks;
    s_inspectorLinks = &links;
    for (int k = 0; k < 5; ++k)
        counts[k] = reloadContextsForNode(view, uid, QLatin1String(rows[k][0]), QLatin1String(rows[k][1]), true, true);
    s_inspectorLinks = outer;
}

QQuickItem *WorkAreaAccessories::createOSCalendarPreview(QDateTime start, QDateTime end)
{
    QQmlComponent *component = _w->scene()->component(QStringLiteral("preview"));
    if (!component || !component->isReady() || !_w->scene()->nodeContext())
        return nullptr;
    // The preview's own context carries its event model; both are freed
    // with the preview at the next scene reset.
    auto *context = new QQmlContext(_w->scene()->nodeContext(), _w);
    context->setContextProperty(QStringLiteral("xaGlobalsHandler"), xaGlobalsHandler());
    context->setContextProperty(QStringLiteral("QtHandler"), _w);
    auto *model = new XACalendarModel(start, end, context);
    void *store = globalEventStore();
    model->setEventStore(store);
    if (store) {
        // The calendar folder is read in the background: the preview
        // follows when it has been read or changes.
        AIActionMapWidget::connect(static_cast<XACalendarStore *>(store), &XACalendarStore::eventStoreDidChange, model,
                &XACalendarModel::reloadFromEventStore);
    }
    context->setContextProperty(QStringLiteral("calendarSelectionModel"), model);
    QObject *object = component->beginCreate(context);
    auto *preview = qobject_cast<QQuickItem *>(object);
    if (!preview) {
        delete object;
        delete context;
        return nullptr;
    }
    xaDebug() << "CALENDAR PREVIEW CREATED" << start << end << model->rowCount();
    if (_w->mapContainer()) {
        preview->setParent(_w->mapContainer());
        preview->setParentItem(_w->mapContainer());
        _w->mapContainer()->setProperty("documentPixelScaleFactor", _w->look()->scaleFactor() * pixelScaleFactor());
    }
    component->completeCreate();
    _osCalendarPreviewContext = context;
    return preview;
}

void WorkAreaAccessories::releaseCalendarPreview()
{
    if (_osCalendarPreviewItem) {
        _osCalendarPreviewItem->setVisible(false);
        _osCalendarPreviewItem->setParentItem(nullptr);
        _osCalendarPreviewItem->deleteLater();
    }
    _osCalendarPreviewItem = nullptr;
    if (_osCalendarPreviewContext)
        _osCalendarPreviewContext->deleteLater();
    _osCalendarPreviewContext = nullptr;
}

void WorkAreaAccessories::calendarPreviewHeightChanged()
{
    // Events read after the list was laid out: lay it out again.
    if (_osCalendarPreviewItem && int(_osCalendarPreviewItem->height()) != _calendarPreviewHeight
        && !_w->scene()->rebuildInProgress())
        _w->scene()->scheduleReload(50);
}
