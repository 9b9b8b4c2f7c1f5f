// What the drop dispatch (QMLUI/Map/DropDispatch.js) asks of the map view:
// a drop's formats read and turned into the program's own, mails stored as
// files for the run; contexts, calendar entries, promised files and mails
// dropped on the work area or a library entry; the prepared drag data of a
// multi-selection.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaDragDrop.h"
#include "core/SpecialList.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "platform/XADropMimeNormalizer.h"

QStringList AIActionMapWidget::dropFormatsToRead(QStringList formats) const
{
    QStringList out;
    for (const QString &format : qAsConst(formats))
        if (XADropMimeNormalizer::isReadFormat(format) && !out.contains(format))
            out << format;
    return out;
}

QString AIActionMapWidget::storeDroppedMail(const QByteArray &bytes)
{
    // One folder for the run, removed at exit; each mail readable by the
    // user alone.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quenmark-mail-XXXXXX"));
    static int counter = 0;
    if (!folder.isValid())
        return QString();
    const QString path = folder.filePath(QStringLiteral("%1.eml").arg(++counter));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        file.remove();
        return QString();
    }
    file.close();
    return path;
}

QVariantMap AIActionMapWidget::normalizedDropFormats(QVariantMap raw)
{
    QMap<QString, QByteArray> in;
    for (auto it = raw.constBegin(); it != raw.constEnd(); ++it) {
        const QVariant &v = it.value();
        in.insert(it.key(), v.type() == QVariant::ByteArray ? v.toByteArray() : v.toString().toUtf8());
    }
    XADropMimeNormalizer::Result result = XADropMimeNormalizer::normalize(in, XAHelper::dragToken().toUtf8());
    if (!result.mails.isEmpty()) {
        QStringList uris = XADropMimeNormalizer::parseUriList(result.formats.value(QStringLiteral("text/uri-list")));
        for (const QByteArray &mail : qAsConst(result.mails)) {
            const QString path = storeDroppedMail(mail);
            if (!path.isEmpty())
                uris << QUrl::fromLocalFile(path).toString();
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

// --- Contexts, calendar entries, promised files and mails ----------------------

void AIActionMapWidget::dropContextOnMap(int x, int y, QString uri)
{
    xaDebug() << "AIActionMapWidget::dropContextOnMap" << x << y << uri;
    if (_readOnlyMode)
        return;
    auto *data = new QMimeData;
    data->setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
    data->setData(QStringLiteral("corbelnest/aicontexts_uid"), uri.toUtf8());
    setPendingDrop(data, x, y, Qt::LinkAction, 50);
}

void AIActionMapWidget::dropXACALOnMap(int x, int y, QString uri, QString urlname, QString projectUID, int modelType)
{
    xaDebug() << "AIActionMapWidget::dropXACALOnMap" << x << y << projectUID << modelType;
    if (_readOnlyMode)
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
    ActionModel *model = _model;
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
            emit itemCountInListChanged(uid, SpecialList::Inbox);
            emit itemCountForContextUIDChanged(projectUID);
        }
    } else if (modelType == 0 || modelType == 1) {
        const QString uid = make(projectUID);
        if (!uid.isEmpty())
            emit itemCountInListChanged(uid, projectUID);
    }
    reloadAfterDrag();
}

void AIActionMapWidget::dropPromisedFileOnMap(int x, int y, QString urlcount, QString contenttype, QString encodedurls,
                                              QString projectUID, int modelType)
{
    xaDebug() << "AIActionMapWidget::dropPromisedFileOnMap" << x << y << urlcount << projectUID << modelType;
    if (_readOnlyMode)
        return;
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/x-plomvander-promised-file-url-count"), urlcount.toUtf8());
    data->setData(QStringLiteral("application/x-plomvander-promised-file-content-type"), contenttype.toUtf8());
    data->setData(QStringLiteral("application/x-plomvander-promised-file-urls"), encodedurls.toUtf8());
    if (!projectUID.isEmpty()) {
        if (modelType == 2) {
            _pendingOverrideProject = SpecialList::Inbox;
            _pendingDropOnTopView = true;
        } else if (modelType == 0 || modelType == 1) {
            _pendingOverrideProject = projectUID;
            _pendingDropOnTopView = true;
        }
    }
    setPendingDrop(data, x, y, Qt::LinkAction, 10);
}

void AIActionMapWidget::dropOutlookMailOnMap(int x, int y, QString projectUID, int modelType)
{
    // Mails of the Windows mail client never reach a Linux drop; mails of
    // the mail programs here arrive as message/rfc822 files instead.
    xaDebug() << "AIActionMapWidget::dropOutlookMailOnMap (not on this platform)" << x << y << projectUID << modelType;
}

// --- The multi-selection drag ---------------------------------------------------

QStringList AIActionMapWidget::getUIDListForSelection() const
{
    QStringList uids;
    QItemSelectionModel *selection = selectionModelForCurrentPanel();
    if (!selection)
        return uids;
    for (const QModelIndex &row : selection->selectedRows(0))
        uids << row.sibling(row.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
    return uids;
}

void AIActionMapWidget::prepareMultiSelectionDrag() { _dragDrop->prepareMultiSelectionDrag(); }

uint AIActionMapWidget::multiSelectionDragSupportedActions() { return _dragDrop->multiSelectionDragSupportedActions(); }

uint AIActionMapWidget::multiSelectionDragPreferredAction() { return _dragDrop->multiSelectionDragPreferredAction(); }

QVariantMap AIActionMapWidget::multiSelectionDragData() { return _dragDrop->multiSelectionDragData(); }

QStringList AIActionMapWidget::multiSelectionDragKeys() { return _dragDrop->multiSelectionDragKeys(); }
