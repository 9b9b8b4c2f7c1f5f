// Drops on the work area from other programs: links, files and text reach
// the task list as a drop event of our own a few milliseconds after the
// drop (so the platform drag has ended); the marker shows where a drop
// would land; the drop segment of a node.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XATheme.h"
#include "models/ActionModel.h"
#include "ui/AIDesktopInfoViewer.h"
#include "ui/XATaskNode.h"

// Packs dropped links and text into a QMimeData and a QDropEvent, which setPendingDrop() stores
// and processLastDropEvent() later sends out through newItemDropped. Target project, review time
// and duration travel beside the event in the _pendingOverride fields, which have to be set before
// the timer fires. The segment functions build on each other: the first is pure geometry, the
// second adapts it to the list shown, and the third picks what the marker displays. The marker
// functions share _dropTargetMarker, which is cleared before a drop is handed on and before a
// rebuild.
int AIActionMapWidget::getDropSegmentForNode(QQuickItem *node, int x, int y) const
{
    Q_UNUSED(x)
    if (!node)
        return -1;
    const int top = int(node->y());
    const int h = int(node->height());
    if (_model && _model->itemSortOrder() == 5) {
        // With top 100 and height 40, q is 10: 100 to 109 is Above, 110 to 129 is OnTop and from
        // 131 on is Below. Exactly 130 belongs to no part and gives -1.
        const int q = h / 4;
        if (y >= top && y < top + q)
            return ActionModel::DroppedOnNodeSegmentAbove;
        if (y >= top + q && y < top + 3 * q)
            return ActionModel::DroppedOnNodeSegmentOnTop;
        if (y > top + 3 * q)
            return ActionModel::DroppedOnNodeSegmentBelow;
        return -1;
    }
    // Without manual order there is no Above, just two halves: with top 100 and height 40, 100 to
    // 119 is OnTop, from 121 on is Below, and 120 gives -1.
    const int m = top + h / 2;
    if (y >= top && y < m)
        return ActionModel::DroppedOnNodeSegmentOnTop;
    if (y > m)
        return ActionModel::DroppedOnNodeSegmentBelow;
    return -1;
}

// Below would make a subtask of the row. Internal lists and context lists turn it into OnTop, so
// drop and marker agree that no subtask is made there.
int AIActionMapWidget::dropSegmentTakenForNode(QQuickItem *node, int x, int y) const
{
    const int segment = getDropSegmentForNode(node, x, y);
    if (segment == ActionModel::DroppedOnNodeSegmentBelow && _model
        && (_model->currentModelUID().startsWith(SpecialList::InternalPrefix) || _model->currentModelType() == 1))
        return ActionModel::DroppedOnNodeSegmentOnTop;
    return segment;
}

int AIActionMapWidget::dropMarkerSegmentForNode(QQuickItem *node, int x, int y) const
{
    if (!node)
        return -1;
    const int segment = dropSegmentTakenForNode(node, x, y);
    if (segment >= 0)
        return segment;
    // On the line between two parts: in a list sorted by hand the task goes
    // last (no place at this row); otherwise it lands beside the row as in
    // the upper part.
    if (_model && _model->itemSortOrder() == 5)
        return -1;
    // Here the point is on the middle line or above the row. The middle line, 120 in a row from
    // 100 to 140, shows OnTop; a point above the row shows nothing.
    const int top = int(node->y());
    return y >= top ? int(ActionModel::DroppedOnNodeSegmentOnTop) : -1;
}

// Falls back to the height alone when indexAt() finds nothing, so in the tree style a point beside
// a row's box still counts as that row.
QModelIndex AIActionMapWidget::dropIndexAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    if (index.isValid() || _mapStyle != XA_MapStyle_Tree || !_model)
        return index;
    for (int i = firstExaminedPosition(); i < nodeCount(); ++i) {
        // Hidden nodes (outside the viewport band) are passed over.
        QQuickItem *node = madeNodeAt(i);
        if (!node || !node->isVisible())
            continue;
        const int top = int(node->y());
        // Both edges are inclusive; on a line shared by two rows the earlier row is taken.
        if (point.x() >= 0 && top <= point.y() && point.y() <= top + int(node->height()))
            return _model->indexForUID(XATaskNode::on(node).uid(),
                                       XATaskNode::on(node).projectUID());
    }
    return QModelIndex();
}

// Takes ownership of data and replaces any earlier pending drop. Callers must not delete data or
// use the stack for it.
void AIActionMapWidget::setPendingDrop(QMimeData *data, int x, int y, Qt::DropAction action, int delayMs)
{
    // Deleted later rather than at once, because a handler further up the call stack may still be
    // reading it.
    if (_pendingDropData && _pendingDropData != data)
        _pendingDropData->deleteLater();
    data->setParent(this);
    _pendingDropData = data;
    // QDropEvent keeps a bare pointer to the mime data, so event and data are always replaced
    // together.
    _pendingDropEvent = QSharedPointer<QDropEvent>::create(QPointF(x, y), action, data, Qt::LeftButton,
                                                           Qt::NoModifier, QEvent::Drop);
    QTimer::singleShot(delayMs, this, &AIActionMapWidget::processLastDropEvent);
}

void AIActionMapWidget::processLastDropEvent()
{
    if (!_pendingDropEvent || !_pendingDropData)
        return;
    // Kept alive while the task list works on it (a dialog may run a
    // nested event loop in which the next drop replaces the pending one).
    const QSharedPointer<QDropEvent> event = _pendingDropEvent;
    const QPointer<QMimeData> data = _pendingDropData;
    const bool onTop = _pendingDropOnTopView;
    const QString project = _pendingOverrideProject;
    const QDateTime review = _pendingOverrideReview;
    // Zero means that no duration was set and is passed on as an empty string.
    const QString duration = _pendingOverrideDuration != 0 ? QString::number(_pendingOverrideDuration) : QString();
    // Cleared before the signal: a handler may run a nested event loop in which another drop sets
    // its own values, and clearing afterwards would wipe them. It also keeps them from leaking
    // into the next drop.
    _pendingOverrideProject.clear();
    _pendingOverrideReview = QDateTime();
    _pendingOverrideDuration = 0;
    _pendingDropOnTopView = false;
    removeDropTargetMarker();
    emit newItemDropped(event.data(), onTop, project, review, duration);
}

void AIActionMapWidget::dropURLOnMap(int x, int y, QString uri, QString urlname, QString projectUID, int modelType,
                                     QString comment)
{
    xaDebug() << "AIActionMapWidget::dropURLOnMap" << x << y << projectUID << modelType;
    // Read-only mode stops drops on the shown list; a drop on a library entry names its own target
    // and goes on.
    if (_readOnlyMode && projectUID.isEmpty())
        return;
    // One URL per line; a line break swallows one following character that
    // is no letter, digit or underscore.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n\\W?"));
    QList<QUrl> urls;
    // A blank line between two links does no harm: the pattern takes the second carriage return as
    // well, and trimmed() removes the remaining line feed.
    for (const QString &piece : uri.split(lineBreak, Qt::SkipEmptyParts)) {
        const QUrl url(piece.trimmed(), QUrl::TolerantMode);
        if (url.isValid() && !url.isEmpty())
            urls << url;
    }
    // Leaves before an override field is touched, so a drop without usable links does not affect
    // the next one.
    if (urls.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/x-plomvander-url-name-list"), urlname.toUtf8());
    if (!comment.isEmpty())
        data->setText(comment);
    data->setUrls(urls);

    QString name;
    if (!projectUID.isEmpty()) {
        // With this type the uid names a context, not a project, so the task goes to the inbox.
        if (modelType == 2) {
            _pendingOverrideProject = SpecialList::Inbox;
            _pendingDropOnTopView = true;
            name = tr("Inbox");
        } else if (modelType == 0 || modelType == 1) {
            _pendingDropOnTopView = true;
            const QDateTime now = QDateTime::currentDateTime();
            QSettings settings;
            if (projectUID == SpecialList::Today) {
                _pendingOverrideProject = SpecialList::Inbox;
                // The setting counts hours and defaults to 0: an offset of 2 at 14:30 gives a
                // review time of 16:30.
                _pendingOverrideReview = now.addSecs(settings.value(QStringLiteral("dropFrameTimeOffsetToday"), 0).toInt() * 3600);
                name = tr("Inbox for review today");
            } else if (projectUID == SpecialList::Overdue) {
                _pendingOverrideProject = SpecialList::Inbox;
                // The offset is added before the day is taken off: an offset of 2 at 14:30 gives
                // 16:30 on the day before.
                _pendingOverrideReview =
                    now.addSecs(settings.value(QStringLiteral("dropFrameTimeOffsetOverdue"), 0).toInt() * 3600).addDays(-1);
                name = tr("Inbox for review overdue");
            } else if (projectUID == SpecialList::Tomorrow) {
                _pendingOverrideProject = SpecialList::Inbox;
                _pendingOverrideReview =
                    now.addSecs(settings.value(QStringLiteral("dropFrameTimeOffsetTomorrow"), 0).toInt() * 3600).addDays(1);
                name = tr("Inbox for review tomorrow");
            } else {
                // Without a model the name stays empty, so the drop proceeds but no panel appears.
                _pendingOverrideProject = projectUID;
                if (_model)
                    name = _model->getProjectNameForProjectUID(projectUID, false);
            }
        }
    }
    if (!name.isEmpty()) {
        auto *panel = new AIDesktopInfoViewer(nullptr, tr("Info Panel"));
        // The panel has no parent, so closing it is what frees it.
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->showToFade(tr("Added to ") + name);
    }
    setPendingDrop(data, x, y, Qt::LinkAction, 10);
}

void AIActionMapWidget::dropTextOnMap(int x, int y, QString text)
{
    xaDebug() << "AIActionMapWidget::dropTextOnMap" << x << y;
    // Text of white space alone is ignored; other text is passed on untrimmed.
    if (_readOnlyMode || text.trimmed().isEmpty())
        return;
    auto *data = new QMimeData;
    data->setText(text);
    setPendingDrop(data, x, y, Qt::LinkAction, 10);
}

void AIActionMapWidget::reloadAfterDrag()
{
    QTimer::singleShot(50, this, &AIActionMapWidget::_reloadAfterDrag);
}

void AIActionMapWidget::_reloadAfterDrag()
{
    xaDebug() << "AIActionMapWidget::_reloadAfterDrag";
    // The dashboard has several panels, so the model of the current one is reloaded instead of the
    // main model.
    ActionModel *model = _currentListUID == SpecialList::ProjectDashboard ? modelForCurrentPanel() : _model.data();
    if (model)
        model->reloadItems();
    // The rebuild may replace the nodes, so the marker must not keep pointing at one from before.
    _dropTargetMarker = nullptr;
    // One rebuild 50 ms later (the model's reset asks for the same one).
    scheduleReload(50);
}

void AIActionMapWidget::initDropTargetMarker(int x, int y, QQuickItem *dragNode)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    Q_UNUSED(dragNode)
    if (_dropTargetMarker)
        _dropTargetMarker->setProperty("showDragOverMarker", false);
}

void AIActionMapWidget::updateDropTargetMarker(int x, int y, QQuickItem *dragNode)
{
    if (_readOnlyMode || _mapStyle != XA_MapStyle_Tree)
        return;
    // The item being dragged is left out of the lookup, so the row beneath it is found.
    QQuickItem *exclude = dragNode ? dragNode->property("myItemView").value<QQuickItem *>() : nullptr;
    QQuickItem *node = listNodeAtPos(QPoint(x, y), exclude);
    if (node && XATaskNode::on(node).uid() != SpecialList::RecentlyCompleted) {
        // The marker shows where the drop places the task (the same segment
        // the drop takes).
        const int segment = dropMarkerSegmentForNode(node, x, y);
        // The segment is set before the marker is switched on, so that the marker does not first
        // appear in its former place.
        if (segment >= 0)
            node->setProperty("showDragOverMarkerInSegment", segment);
        // A negative segment switches the marker off, as the drop has no place at this row.
        node->setProperty("showDragOverMarker", segment >= 0);
    }
    // The comparison matters: while the pointer stays on one row, the marker just set would
    // otherwise be cleared again.
    if (_dropTargetMarker && _dropTargetMarker != node)
        _dropTargetMarker->setProperty("showDragOverMarker", false);
    _dropTargetMarker = node;
}

void AIActionMapWidget::removeDropTargetMarker()
{
    if (_dropTargetMarker)
        _dropTargetMarker->setProperty("showDragOverMarker", false);
    // Unlike initDropTargetMarker(), this also forgets the node.
    _dropTargetMarker = nullptr;
}
