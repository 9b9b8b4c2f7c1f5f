#include "controllers/workarea/WorkAreaDrops.h"
#include "controllers/workarea/WorkAreaGeometry.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaScene.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>
#include <memory>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XANotices.h"
#include "core/XAQMLHelper.h"
#include "exchange/XADroppedCopies.h"
#include "exchange/XAImportHelper.h"
#include "exchange/XAImportManager.h"
#include "models/ActionModel.h"
#include "platform/XADropMimeNormalizer.h"
#include "ui/AIDesktopInfoViewer.h"
#include "ui/XATaskNode.h"

WorkAreaDrops::WorkAreaDrops(AIActionMapWidget *map) : _map(map) {}

WorkAreaDrops::~WorkAreaDrops() = default;

// --- Where a drop lands -----------------------------------------------------------

int WorkAreaDrops::getDropSegmentForNode(QQuickItem *node, int x, int y) const
{
    Q_UNUSED(x)
    if (!node)
        return -1;
    const int top = int(node->y());
    const int h = int(node->height());
    if (_map->model() && _map->model()->itemSortOrder() == 5) {
        const int q = h / 4;
        if (y >= top && y < top + q)
            return ActionModel::DroppedOnNodeSegmentAbove;
        if (y >= top + q && y < top + 3 * q)
            return ActionModel::DroppedOnNodeSegmentOnTop;
        if (y > top + 3 * q)
            return ActionModel::DroppedOnNodeSegmentBelow;
        return -1;
    }
    const int m = top + h / 2;
    if (y >= top && y < m)
        return ActionModel::DroppedOnNodeSegmentOnTop;
    if (y > m)
        return ActionModel::DroppedOnNodeSegmentBelow;
    return -1;
}

int WorkAreaDrops::dropSegmentTakenForNode(QQuickItem *node, int x, int y) const
{
    const int segment = getDropSegmentForNode(node, x, y);
    ActionModel *model = _map->model();
    if (segment == ActionModel::DroppedOnNodeSegmentBelow && model
        && (model->currentModelUID().startsWith(SpecialList::InternalPrefix) || model->currentModelType() == 1))
        return ActionModel::DroppedOnNodeSegmentOnTop;
    return segment;
}

int WorkAreaDrops::dropMarkerSegmentForNode(QQuickItem *node, int x, int y) const
{
    if (!node)
        return -1;
    const int segment = dropSegmentTakenForNode(node, x, y);
    if (segment >= 0)
        return segment;
    // On the line between two parts: in a list sorted by hand the task goes
    // last (no place at this row); otherwise it lands beside the row as in
    // the upper part.
    if (_map->model() && _map->model()->itemSortOrder() == 5)
        return -1;
    const int top = int(node->y());
    return y >= top ? int(ActionModel::DroppedOnNodeSegmentOnTop) : -1;
}

QModelIndex WorkAreaDrops::dropIndexAt(QPoint point) const
{
    const QModelIndex index = _map->indexAt(point);
    if (index.isValid() || _map->mapStyle() != AIActionMapWidget::XA_MapStyle_Tree || !_map->model())
        return index;
    for (int i = _map->geometry()->firstExaminedPosition(); i < _map->nodeCount(); ++i) {
        // Hidden nodes (outside the viewport band) are passed over.
        QQuickItem *node = _map->sceneSlots()->madeNodeAt(i);
        if (!node || !node->isVisible())
            continue;
        const int top = int(node->y());
        if (point.x() >= 0 && top <= point.y() && point.y() <= top + int(node->height()))
            return _map->model()->indexForUID(XATaskNode::on(node).uid(), XATaskNode::on(node).projectUID());
    }
    return QModelIndex();
}

QQuickItem *WorkAreaDrops::listNodeAtPos(QPoint pos, QQuickItem *exclude) const
{
    const int first = _map->geometry()->firstExaminedPosition();
    const int count = _map->nodeCount();
    if (_map->mapStyle() != AIActionMapWidget::XA_MapStyle_Tree || count - first < 8)
        return _map->nodeAtPos(pos, false, exclude);
    if (_map->sceneSlots()->nodeBoxAt(first).y() > _map->sceneSlots()->nodeBoxAt(count - 1).y())
        return _map->nodeAtPos(pos, false, exclude);
    // The last row whose top is at or above the point.
    int lo = first;
    int hi = count - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (_map->sceneSlots()->nodeBoxAt(mid).y() <= pos.y())
            lo = mid;
        else
            hi = mid - 1;
    }
    // The same test as nodeAtPos, in the same order, on the rows around it.
    for (int i = qMax(first, lo - 2); i <= qMin(count - 1, lo + 1); ++i) {
        if (exclude && _map->sceneSlots()->madeNodeAt(i) == exclude)
            continue;
        const QRect b = _map->sceneSlots()->nodeBoxAt(i);
        if (b.x() <= pos.x() && pos.x() <= b.x() + b.width() && b.y() <= pos.y() && pos.y() <= b.y() + b.height())
            return _map->sceneSlots()->nodeAt(i);
    }
    return nullptr;
}

// --- The marker of drops on the work area -------------------------------------------

void WorkAreaDrops::initDropTargetMarker()
{
    if (_dropTargetMarker)
        _dropTargetMarker->setProperty("showDragOverMarker", false);
}

void WorkAreaDrops::updateDropTargetMarker(int x, int y, QQuickItem *dragNode)
{
    if (_map->readOnlyMode() || _map->mapStyle() != AIActionMapWidget::XA_MapStyle_Tree)
        return;
    QQuickItem *exclude = dragNode ? dragNode->property("myItemView").value<QQuickItem *>() : nullptr;
    QQuickItem *node = listNodeAtPos(QPoint(x, y), exclude);
    if (node && XATaskNode::on(node).uid() != SpecialList::RecentlyCompleted) {
        // The marker shows where the drop places the task (the same segment
        // the drop takes).
        const int segment = dropMarkerSegmentForNode(node, x, y);
        if (segment >= 0)
            node->setProperty("showDragOverMarkerInSegment", segment);
        node->setProperty("showDragOverMarker", segment >= 0);
    }
    if (_dropTargetMarker && _dropTargetMarker != node)
        _dropTargetMarker->setProperty("showDragOverMarker", false);
    _dropTargetMarker = node;
}

void WorkAreaDrops::removeDropTargetMarker()
{
    if (_dropTargetMarker)
        _dropTargetMarker->setProperty("showDragOverMarker", false);
    _dropTargetMarker = nullptr;
}

// --- The pending drop ------------------------------------------------------------------

void WorkAreaDrops::setPendingDrop(QMimeData *data, int x, int y, Qt::DropAction action, int delayMs)
{
    if (_pendingDropData && _pendingDropData != data)
        _pendingDropData->deleteLater();
    data->setParent(_map);
    _pendingDropData = data;
    _pendingDropEvent = QSharedPointer<QDropEvent>::create(QPointF(x, y), action, data, Qt::LeftButton,
                                                           Qt::NoModifier, QEvent::Drop);
    QTimer::singleShot(delayMs, _map, [this]() { processLastDropEvent(); });
}

void WorkAreaDrops::processLastDropEvent()
{
    if (!_pendingDropEvent || !_pendingDropData)
        return;
    // Kept alive while the task list works on it (a dialog may run a
    // nested event loop in which the next drop replaces the pending one).
    const QSharedPointer<QDropEvent> event = _pendingDropEvent;
    const QPointer<QMimeData> data = _pendingDropData;
    const PendingTarget target = _target;
    _target = PendingTarget();
    removeDropTargetMarker();
    const QStringList mails = XAImportHelper::droppedMailFiles(data);
    if (mails.isEmpty()) {
        handOn(event, target);
        return;
    }
    // Mail files are read on a worker while the window keeps turning; the
    // drop goes on with the mails read. It is no longer the pending drop, so
    // the next drop does not replace it meanwhile: it is released once handed on.
    _pendingDropEvent.reset();
    _pendingDropData = nullptr;
    auto *reading = new QFutureWatcher<XAImportHelper::ReadMails>(_map);
    QObject::connect(reading, &QFutureWatcher<XAImportHelper::ReadMails>::finished, _map,
                     [this, reading, event, data, target]() {
                         reading->deleteLater();
                         if (!data)
                             return;
                         XAImportHelper::attachReadMails(data, reading->result());
                         handOn(event, target);
                         data->deleteLater();
                     });
    reading->setFuture(QtConcurrent::run([mails]() { return XAImportHelper::readMailFiles(mails); }));
}

void WorkAreaDrops::handOn(const QSharedPointer<QDropEvent> &event, const PendingTarget &target)
{
    const QString duration = target.duration != 0 ? QString::number(target.duration) : QString();
    emit _map->newItemDropped(event.data(), target.onTopView, target.project, target.review, duration);
}

void WorkAreaDrops::reloadAfterDrag()
{
    QTimer::singleShot(50, _map, &AIActionMapWidget::_reloadAfterDrag);
}

void WorkAreaDrops::reloadAfterDragNow()
{
    xaDebug() << "AIActionMapWidget::_reloadAfterDrag";
    ActionModel *model = _map->currentProjectUID() == SpecialList::ProjectDashboard ? _map->modelForCurrentPanel()
                                                                                 : _map->model();
    if (model)
        model->reloadItems();
    _dropTargetMarker = nullptr;
    // One rebuild 50 ms later (the model's reset asks for the same one).
    _map->scene()->scheduleReload(50);
}

// --- Links and text -----------------------------------------------------------------

void WorkAreaDrops::dropURLOnMap(int x, int y, const QString &uri, const QString &urlname, const QString &projectUID,
                                 int modelType, const QString &comment)
{
    xaDebug() << "AIActionMapWidget::dropURLOnMap" << x << y << projectUID << modelType;
    if (_map->readOnlyMode() && projectUID.isEmpty())
        return;
    // One URL per line; a line break swallows one following character that
    // is no letter, digit or underscore. A bare line feed (the My Day
    // panel's buttons joined their URLs so) separates URLs as well: no URL
    // holds one.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n\\W?|\n"));
    static const QRegularExpression blank(QStringLiteral("\\s"));
    // A line is a location when it names one: a scheme and a host, a local
    // file, or a single word such as a mail address. The My Day panel's
    // buttons hand a plain text on the same way ("Call the bank"): that is
    // a text, stored as the task's name only, never as a link.
    QList<QUrl> urls;
    bool onlyLocations = true;
    for (const QString &piece : uri.split(lineBreak, Qt::SkipEmptyParts)) {
        const QString line = piece.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QUrl url(line, QUrl::TolerantMode);
        const bool location = url.isValid() && !url.isEmpty() && !url.scheme().isEmpty()
                              && (url.isLocalFile() || !url.host().isEmpty() || !line.contains(blank));
        if (location)
            urls << url;
        onlyLocations = onlyLocations && location;
    }
    const bool text = !onlyLocations;
    if (!text && urls.isEmpty())
        return;
    auto *data = new QMimeData;
    if (text) {
        data->setText(uri);
    } else {
        data->setData(QStringLiteral("application/x-plomvander-url-name-list"), urlname.toUtf8());
        if (!comment.isEmpty())
            data->setText(comment);
        data->setUrls(urls);
    }

    QString name;
    if (!projectUID.isEmpty()) {
        if (modelType == 2) {
            _target.project = SpecialList::Inbox;
            _target.onTopView = true;
            name = QCoreApplication::translate("AIActionMapWidget", "Inbox");
        } else if (modelType == 0 || modelType == 1) {
            _target.onTopView = true;
            const QDateTime now = QDateTime::currentDateTime();
            QSettings settings;
            if (projectUID == SpecialList::Today) {
                _target.project = SpecialList::Inbox;
                _target.review =
                    now.addSecs(settings.value(QStringLiteral("dropFrameTimeOffsetToday"), 0).toInt() * 3600);
                name = QCoreApplication::translate("AIActionMapWidget", "Inbox for review today");
            } else if (projectUID == SpecialList::Overdue) {
                _target.project = SpecialList::Inbox;
                _target.review =
                    now.addSecs(settings.value(QStringLiteral("dropFrameTimeOffsetOverdue"), 0).toInt() * 3600)
                        .addDays(-1);
                name = QCoreApplication::translate("AIActionMapWidget", "Inbox for review overdue");
            } else if (projectUID == SpecialList::Tomorrow) {
                _target.project = SpecialList::Inbox;
                _target.review =
                    now.addSecs(settings.value(QStringLiteral("dropFrameTimeOffsetTomorrow"), 0).toInt() * 3600)
                        .addDays(1);
                name = QCoreApplication::translate("AIActionMapWidget", "Inbox for review tomorrow");
            } else {
                _target.project = projectUID;
                if (_map->model())
                    name = _map->model()->getProjectNameForProjectUID(projectUID, false);
            }
        }
    }
    if (!name.isEmpty()) {
        // The panel's texts are the work area's (its translations).
        auto *panel =
            new AIDesktopInfoViewer(nullptr, QCoreApplication::translate("AIActionMapWidget", "Info Panel"));
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->showToFade(QCoreApplication::translate("AIActionMapWidget", "Added to ") + name);
    }
    setPendingDrop(data, x, y, Qt::LinkAction, 10);
}

void WorkAreaDrops::dropTextOnMap(int x, int y, const QString &text)
{
    xaDebug() << "AIActionMapWidget::dropTextOnMap" << x << y;
    if (_map->readOnlyMode() || text.trimmed().isEmpty())
        return;
    auto *data = new QMimeData;
    data->setText(text);
    setPendingDrop(data, x, y, Qt::LinkAction, 10);
}

// --- Contexts, calendar entries, promised files and mails ----------------------

void WorkAreaDrops::dropContextOnMap(int x, int y, const QString &uri)
{
    xaDebug() << "AIActionMapWidget::dropContextOnMap" << x << y << uri;
    if (_map->readOnlyMode())
        return;
    auto *data = new QMimeData;
    data->setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
    data->setData(QStringLiteral("corbelnest/aicontexts_uid"), uri.toUtf8());
    setPendingDrop(data, x, y, Qt::LinkAction, 50);
}

void WorkAreaDrops::dropXACALOnMap(int x, int y, const QString &uri, const QString &urlname,
                                   const QString &projectUID, int modelType)
{
    xaDebug() << "AIActionMapWidget::dropXACALOnMap" << x << y << projectUID << modelType;
    if (_map->readOnlyMode())
        return;
    if (projectUID.isEmpty()) {
        auto *data = new QMimeData;
        data->setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
        data->setText(urlname);
        data->setData(QStringLiteral("corbelnest/aicalendar_entry_notes"), uri.toUtf8());
        data->setData(QStringLiteral("application/x-plomvander-url-name-list"), urlname.toUtf8());
        setPendingDrop(data, x, y, Qt::LinkAction, 10);
        return;
    }
    ActionModel *model = _map->model();
    if (!model)
        return;
    // The entry's text is the task's link when it is an address, else its
    // note (a text that is no address cannot be attached as a link).
    const QUrl link(uri, QUrl::StrictMode);
    const bool isLink = link.isValid() && !link.scheme().isEmpty() && !uri.contains(QLatin1Char('\n'));
    const auto make = [&](const QString &target) {
        const QString uid =
            model->appendRowAsSibling(-1, QModelIndex(), -1, urlname, isLink ? uri : QString(), QString(), target, true);
        if (!uid.isEmpty() && !isLink && !uri.trimmed().isEmpty())
            model->setCommentForUID(uid, uri);
        return uid;
    };
    if (modelType == 2) {
        const QString uid = make(SpecialList::Inbox);
        if (!uid.isEmpty()) {
            model->addContextToUID(projectUID, uid, QString());
            emit _map->itemCountInListChanged(uid, SpecialList::Inbox);
            emit _map->itemCountForContextUIDChanged(projectUID);
        }
    } else if (modelType == 0 || modelType == 1) {
        const QString uid = make(projectUID);
        if (!uid.isEmpty())
            emit _map->itemCountInListChanged(uid, projectUID);
    }
    reloadAfterDrag();
}

void WorkAreaDrops::dropPromisedFileOnMap(int x, int y, const QString &urlcount, const QString &contenttype,
                                          const QString &encodedurls, const QString &projectUID, int modelType)
{
    xaDebug() << "AIActionMapWidget::dropPromisedFileOnMap" << x << y << urlcount << projectUID << modelType;
    if (_map->readOnlyMode())
        return;
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/x-plomvander-promised-file-url-count"), urlcount.toUtf8());
    data->setData(QStringLiteral("application/x-plomvander-promised-file-content-type"), contenttype.toUtf8());
    data->setData(QStringLiteral("application/x-plomvander-promised-file-urls"), encodedurls.toUtf8());
    if (!projectUID.isEmpty()) {
        if (modelType == 2) {
            _target.project = SpecialList::Inbox;
            _target.onTopView = true;
        } else if (modelType == 0 || modelType == 1) {
            _target.project = projectUID;
            _target.onTopView = true;
        }
    }
    setPendingDrop(data, x, y, Qt::LinkAction, 10);
}

void WorkAreaDrops::dropOutlookMailOnMap(int x, int y, const QString &projectUID, int modelType)
{
    // Mails of the Windows mail client never reach a Linux drop; mails of
    // the mail programs here arrive as message/rfc822 files instead.
    xaDebug() << "AIActionMapWidget::dropOutlookMailOnMap (not on this platform)" << x << y << projectUID << modelType;
}

namespace {
// The window's progress overlay (the root of the work area's window).
void showCardProgress(AIActionMapWidget *map, int done, int total)
{
    QQuickItem *item = map->sceneRoot();
    QObject *root = item ? item->window() : nullptr;
    if (!root)
        return;
    if (done < total)
        QMetaObject::invokeMethod(root, "showWorkProgress", Qt::DirectConnection,
                                  Q_ARG(QVariant, QCoreApplication::translate("AIActionMapWidget",
                                                                              "Reading contact cards...")),
                                  Q_ARG(QVariant, done), Q_ARG(QVariant, total), Q_ARG(QVariant, true));
    else
        QMetaObject::invokeMethod(root, "hideWorkProgress", Qt::DirectConnection);
}

void cardNotice(const QString &title, const QString &text)
{
    XAMessageSink::Message message;
    message.text = title;
    message.informativeText = text.toHtmlEscaped();
    message.confirmButton = QCoreApplication::translate("AIActionMapWidget", "OK");
    globalShowNotice(message);
}
} // namespace

bool WorkAreaDrops::dropVCardsOnContext(const QString &contextUID, const QVariant &vcard, const QStringList &fileURLs)
{
    // The bytes as the address book wrote them: KContacts reads their
    // charset (a card without one need not be UTF-8).
    const QByteArray bytes = vcard.type() == QVariant::ByteArray ? vcard.toByteArray() : vcard.toString().toUtf8();
    xaDebug() << "AIActionMapWidget::dropVCardsOnContext" << contextUID << bytes.size() << fileURLs.size();
    QStringList paths;
    for (const QString &url : fileURLs) {
        const QString path = QUrl(url).toLocalFile();
        if (!path.isEmpty())
            paths << path;
    }
    // Read on a worker with the overlay's progress and Cancel (which reaches
    // this reader through XAImportManager::cancelRunningImports).
    XAImportManager reader;
    QObject::connect(&reader, &XAImportManager::importProgress, _map,
                     [this](int done, int total) { showCardProgress(_map, done, total); });
    const XAImportManager::ContactCardDrop read = reader.readContactCardDrop(bytes, paths);
    showCardProgress(_map, 1, 1);
    const QString notAdded = QCoreApplication::translate("AIActionMapWidget", "Contact Cards Not Added");
    if (!read.readerError.isEmpty()) {
        // The cards' reader is missing: said without waiting, nothing is stored.
        cardNotice(notAdded, read.readerError);
        return false;
    }
    if (read.cancelled)
        return true;
    if (!read.refusal.isEmpty()) {
        cardNotice(notAdded, read.refusal);
        return true;
    }
    if (read.leftOut > 0)
        cardNotice(QCoreApplication::translate("AIActionMapWidget", "Contact Cards Left Out"),
                   QCoreApplication::translate("AIActionMapWidget",
                                               "Cards with more than %1 properties are not added: %2 of them.")
                       .arg(XAImportManager::maxCardProperties)
                       .arg(read.leftOut));
    if (read.cards.size() > XAImportManager::askAboveCards) {
        XAQMLHelper dialog;
        const QString title =
            QCoreApplication::translate("AIActionMapWidget", "Add %1 Contexts?").arg(read.cards.size());
        const int answer = dialog.execDialogForApplication(
            title, title,
            QCoreApplication::translate("AIActionMapWidget",
                                        "Each dropped contact card becomes a context of the library."),
            QString(), QString(), QCoreApplication::translate("AIActionMapWidget", "Cancel"),
            QCoreApplication::translate("AIActionMapWidget", "Add"));
        if (answer != 1)
            return true;
    }
    if (read.cards.isEmpty())
        return read.leftOut > 0;
    if (XAImportManager::addContactCardsAtContextUID(read.cards, contextUID).isEmpty())
        return false;
    _map->reloadLibrary();
    return true;
}

// --- Reading a drop's formats -------------------------------------------------------

QStringList WorkAreaDrops::dropFormatsToRead(const QStringList &formats) const
{
    QStringList out;
    for (const QString &format : formats)
        if (XADropMimeNormalizer::isReadFormat(format) && !out.contains(format))
            out << format;
    return out;
}

QString WorkAreaDrops::storeDroppedMail(const QByteArray &bytes)
{
    // One folder for the run, removed at exit; each mail readable by the
    // user alone. A folder removed behind the program's back (a clean-up of
    // the temporary folder) is replaced by a new one, never made again
    // under the old name.
    static std::unique_ptr<QTemporaryDir> folder;
    static int counter = 0;
    if (!folder || !folder->isValid() || !QFileInfo(folder->path()).isDir())
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quenmark-mail-XXXXXX"));
    if (!folder->isValid())
        return QString();
    const QString path = folder->filePath(QStringLiteral("%1.eml").arg(++counter));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Only a mail written whole is handed on (a full disk fails the flush).
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        file.remove();
        return QString();
    }
    file.close();
    // A copy for the run: attached to the task it makes, never linked.
    XADroppedCopies::noteCopy(path);
    return path;
}

QVariantMap WorkAreaDrops::normalizedDropFormats(const QVariantMap &raw)
{
    QMap<QString, QByteArray> in;
    for (auto it = raw.constBegin(); it != raw.constEnd(); ++it) {
        const QVariant &v = it.value();
        in.insert(it.key(), v.type() == QVariant::ByteArray ? v.toByteArray() : v.toString().toUtf8());
    }
    XADropMimeNormalizer::Result result = XADropMimeNormalizer::normalize(in, XAHelper::dragToken().toUtf8());
    if (!result.mails.isEmpty()) {
        QStringList uris = XADropMimeNormalizer::parseUriList(result.formats.value(QStringLiteral("text/uri-list")));
        int lost = 0;
        for (const QByteArray &mail : qAsConst(result.mails)) {
            const QString path = storeDroppedMail(mail);
            if (!path.isEmpty())
                uris << QUrl::fromLocalFile(path).toString();
            else
                ++lost;
        }
        if (lost > 0) {
            // Said without waiting: the drop goes on with the other items.
            XAMessageSink::Message message;
            message.text = QCoreApplication::translate("AIActionMapWidget", "Dropped Mail Not Added");
            message.informativeText =
                QCoreApplication::translate("AIActionMapWidget", "No copy of it could be written into the temporary folder %1.")
                    .arg(QDir::tempPath().toHtmlEscaped());
            message.confirmButton = QCoreApplication::translate("AIActionMapWidget", "OK");
            globalShowNotice(message);
        }
        if (!uris.isEmpty())
            result.formats.insert(QStringLiteral("text/uri-list"), XADropMimeNormalizer::composeUriList(uris));
    }
    QVariantMap out;
    for (auto it = result.formats.constBegin(); it != result.formats.constEnd(); ++it) {
        if (it.key() == QLatin1String("application/x-plomvander-vcard")) {
            // Contact cards stay bytes (an ArrayBuffer in the dispatch):
            // their charset is read with the cards, not taken as UTF-8 here.
            out.insert(it.key(), it.value());
            continue;
        }
        QByteArray bytes = it.value();
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        out.insert(it.key(), QString::fromUtf8(bytes));
    }
    return out;
}
