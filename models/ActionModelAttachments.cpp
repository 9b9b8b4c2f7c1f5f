// ActionModel: attachments of tasks (files, links, pictures held in memory),
// the task's thumbnail picture, and the attachment lists the views show.
#include "models/ActionModel.h"
#include "models/AttachmentPicture.h"

#include "core/AppGlobals.h"
#include "core/DataObject.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XATheme.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUrl>

namespace {

// Every attachment is one row of aiattachments, tied to its task by itemuid and told apart by
// att_type; a task's thumbnail is simply one more such row. File and picture bytes are stored as
// base64 text, links without content. Adding a JPEG, PNG or PictureMemo to a task without a
// thumbnail also makes one, which comes back through addImageToUID as a second insert. All inserts
// and deletes here go through the change-log helpers with the uid of the row they touch. Only
// addAttachmentToUID sets lastAttachmentError, and it may run the event loop while it waits for a
// file.
const QString kAttachments = QStringLiteral("aiattachments");

// The largest aspect ratio a thumbnail keeps; a longer picture is cut to it
// around its centre (a 20000 x 10 strip would otherwise become 1 million
// pixels long at a height of 512).
const int kThumbnailMaxAspect = 4;
// Length in pixels of the shorter side of a stored thumbnail. Together with the aspect limit of 4
// it keeps the longer side to 2048 at most.
const int kThumbnailSide = 512;

// Returns a reference, so that setAttachmentWaitFunction can assign to the one function that every
// ActionModel shares.
ActionModel::AttachmentWaitFunction &waitFunction()
{
    static ActionModel::AttachmentWaitFunction wait;
    return wait;
}

// Waits while the event loop keeps running (the window stays responsive).
void waitFor(int milliseconds)
{
    // A function that was set replaces the wait completely: no timer or event loop is started
    // then.
    if (waitFunction()) {
        waitFunction()(milliseconds);
        return;
    }
    // Other events are handled inside this nested loop, so anything can happen to the model before
    // it returns. Callers must check that their object still exists before they touch a member.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The file a "file://" text names. Dropped URLs arrive percent-encoded
// ("file:///tmp/a%20b.png"); a text that only works as it is written (an
// unencoded "#" or "%" in the name) is taken literally.
QString localPathForFileURL(const QString &path)
{
    const QString literal = path.mid(7);
    const QUrl url(path, QUrl::TolerantMode);
    const QString decoded = url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
    if (decoded.isEmpty())
        return literal;
    if (!QFileInfo::exists(decoded) && QFileInfo::exists(literal))
        return literal;
    return decoded;
}

// The part of a picture a thumbnail shows: all of it, or the centre when its
// aspect ratio exceeds the maximum.
QRect thumbnailSourceRect(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    // A 20000 x 10 picture gives 20000 > 40, so a strip 40 wide is cut at x = (20000 - 40) / 2 =
    // 9980. Exactly 4:1 is not cut. The product is formed in 64 bits because a large side times 4
    // can overflow an int; inside the branch it is smaller than the other side and fits again.
    if (qint64(w) > qint64(h) * kThumbnailMaxAspect) {
        const int cw = h * kThumbnailMaxAspect;
        return QRect((w - cw) / 2, 0, cw, h);
    }
    // The same cut for tall pictures: 10 x 20000 keeps the 40 rows that start at y = 9980.
    if (qint64(h) > qint64(w) * kThumbnailMaxAspect) {
        const int ch = w * kThumbnailMaxAspect;
        return QRect(0, (h - ch) / 2, w, ch);
    }
    return QRect(QPoint(0, 0), size);
}

// The database's error text; when the insert itself ran and its change-log or
// dispatch row failed, a text of our own (callers show it to the user).
QString errorText(const QSqlQuery &query, const QSqlDatabase &db)
{
    // The query's own error comes first because it is the most specific; the connection's is asked
    // only when that one is blank.
    QString text = query.lastError().text().trimmed();
    if (text.isEmpty())
        text = db.lastError().text().trimmed();
    if (text.isEmpty())
        text = ActionModel::tr("The attachment could not be stored.");
    return text;
}

} // namespace

// The function applies to all models from the next wait on. Passing an empty one brings back the
// event loop wait.
void ActionModel::setAttachmentWaitFunction(AttachmentWaitFunction wait)
{
    waitFunction() = std::move(wait);
}

// --- Adding -------------------------------------------------------------------------------

bool ActionModel::addAttachmentToUID(QString path, QString uid, int retry)
{
    xaDebug() << "ActionModel::addAttachmentToUID" << path << uid << retry;
    // Cleared on each call, retries included, so a text found after a failure belongs to that
    // call. It can stay empty on failure: an empty or absent .textClipping returns false without a
    // message.
    lastAttachmentError.clear();

    if (!path.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        const QString newUID = XAHelper::createNewUID(QString());
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into aiattachments (uid, itemuid, link, att_type) values (?, ?, ?, 'URL')"));
        query.addBindValue(newUID);
        query.addBindValue(uid);
        // A null QString would be bound as SQL NULL; the empty text keeps the link column filled.
        query.addBindValue(path.isNull() ? QStringLiteral("") : path);
        // The same newUID goes into the row and to the change log, so the log entry names the row
        // just inserted.
        if (!execWithChangeLog(query, QStringLiteral("INSERT"), kAttachments, newUID)) {
            lastAttachmentError = errorText(query, db);
            return false;
        }
        return true;
    }

    const QString localPath = localPathForFileURL(path);
    const QFileInfo info(localPath);
    // The limit is in bytes and applies to the raw file, not to the longer base64 text that is
    // stored.
    const qint64 limit = XATheme::maxAttachmentSizeAllowed(QString());
    // An empty file that exists is attached at once (empty content); only a
    // file that is not there yet is waited for. An empty text clipping holds
    // nothing to attach.
    const bool emptyClipping = info.exists() && info.size() == 0 && localPath.endsWith(QLatin1String(".textClipping"));
    if (emptyClipping)
        return false;
    if (info.exists() && info.size() >= 0) {
        // A file of exactly the limit is accepted. This early look spares reading a file that is
        // already too large; the size is checked again after reading.
        if (info.size() > limit) {
            lastAttachmentError = tr("File size for attachment exceeds file size limit of ")
                + QString::number(limit / 1024 / 1024) + tr(" MB");
            return false;
        }
    } else if (info.exists()) {
        lastAttachmentError = tr("open input file failed.");
        return false;
    } else {
        // Not there yet (another program may still be writing it): look again
        // after a second, five times at most.
        if (localPath.endsWith(QLatin1String(".textClipping")))
            return false;
        // Counting from retry 0, the calls with 0 to 4 each wait a second and the call with 5
        // gives up, so a missing file costs about five seconds.
        if (retry > 4) {
            // Still not there after the last look: the caller shows why.
            lastAttachmentError = tr("could not open input file: %1 does not exist").arg(localPath);
            return false;
        }
        // The model may be destroyed while the event loop runs. The guarded pointer then turns
        // null and the method must leave without touching a member, not even lastAttachmentError.
        // path and uid are its own copies and stay usable.
        QPointer<ActionModel> self(this);
        waitFor(1000);
        if (!self)
            return false;
        // The original text is passed on rather than localPath, so the choice between decoded and
        // literal name is made afresh once the file has appeared.
        return addAttachmentToUID(path, uid, retry + 1);
    }

    // Only a regular file: a device (/dev/zero) or a pipe reports size 0
    // and would be read without end, or block the program.
    if (!info.isFile()) {
        lastAttachmentError = tr("could not open input file: ") + tr("not a regular file");
        return false;
    }
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        lastAttachmentError = tr("could not open input file: ") + file.errorString();
        return false;
    }
    // Read up to one byte past the limit: a file that grew since it was
    // looked at is refused as well, and a failed read is no attachment.
    QByteArray bytes;
    bytes.reserve(int(qMin(info.size(), limit)));
    // The loop condition keeps the requested length at 1 or more. With a limit of 10 MB, ten reads
    // of 1 MB fill it and the next asks for a single byte; if that byte arrives, the size is over
    // the limit and the file is refused below.
    while (bytes.size() <= limit) {
        const QByteArray chunk = file.read(qMin<qint64>(1024 * 1024, limit + 1 - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    // An empty chunk ends the loop both at the end of the file and on a read error, so only the
    // error state tells them apart. It is taken before close(), which can reset it.
    const bool readFailed = file.error() != QFileDevice::NoError;
    const QString readError = file.errorString();
    file.close();
    if (readFailed) {
        lastAttachmentError = tr("could not open input file: ") + readError;
        return false;
    }
    if (bytes.size() > limit) {
        lastAttachmentError = tr("File size for attachment exceeds file size limit of ")
            + QString::number(limit / 1024 / 1024) + tr(" MB");
        return false;
    }
    const QString fileName = info.fileName();
    const QString newUID = XAHelper::createNewUID(QString());

    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into aiattachments (uid, itemuid, link, att_type, attachment) values "
                                 "(:uid, :itemuid, :link, :att_type, :attachment)"));
    query.bindValue(QStringLiteral(":uid"), newUID);
    query.bindValue(QStringLiteral(":itemuid"), uid);
    // Only the name without its folder is kept. The attachment list later picks icon and label
    // from its extension.
    query.bindValue(QStringLiteral(":link"), fileName);
    query.bindValue(QStringLiteral(":att_type"), QStringLiteral("FILE"));
    query.bindValue(QStringLiteral(":attachment"), bytes.toBase64());
    if (!execWithChangeLog(query, QStringLiteral("INSERT"), kAttachments, newUID)) {
        lastAttachmentError = errorText(query, db);
        return false;
    }

    const QString upper = fileName.toUpper();
    // The row is stored by now, so a thumbnail that cannot be made does not turn the result into a
    // failure. The raw bytes are passed, not the base64 text, and a thumbnail that already exists
    // is left alone.
    if ((upper.endsWith(QLatin1String(".JPG")) || upper.endsWith(QLatin1String(".JPEG"))
         || upper.endsWith(QLatin1String(".PNG")))
        && !isThumbnailSetForTaskUID(uid))
        setThumbnailFromImageForUID(bytes, uid);
    return true;
}

bool ActionModel::addURLAttachmentToUID(QString url, QString uid)
{
    const QString newUID = XAHelper::createNewUID(QString());
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into aiattachments (uid, itemuid, link, att_type) values (:uid, :itemuid, "
                                 ":link, :att_type)"));
    query.bindValue(QStringLiteral(":uid"), newUID);
    query.bindValue(QStringLiteral(":itemuid"), uid);
    query.bindValue(QStringLiteral(":link"), url.isNull() ? QStringLiteral("") : url);
    query.bindValue(QStringLiteral(":att_type"), QStringLiteral("URL"));
    return execWithChangeLog(query, QStringLiteral("INSERT"), kAttachments, newUID);
}

// Expects the encoded picture bytes (such as a PNG file's content), not base64, since it does that
// encoding itself. Empty data is refused before anything is written.
bool ActionModel::addImageToUID(QByteArray data, QString itemuid, QString att_type, QString link)
{
    xaDebug() << "ActionModel::addImageToUID" << data.size() << itemuid << att_type << link;
    if (data.isEmpty())
        return false;
    const QString newUID = XAHelper::createNewUID(QString());
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into aiattachments (uid, itemuid, link, att_type, attachment) values "
                                 "(:uid, :itemuid, :link, :att_type, :attachment)"));
    query.bindValue(QStringLiteral(":uid"), newUID);
    query.bindValue(QStringLiteral(":itemuid"), itemuid);
    query.bindValue(QStringLiteral(":link"), link);
    query.bindValue(QStringLiteral(":att_type"), att_type);
    query.bindValue(QStringLiteral(":attachment"), data.toBase64());
    if (!execWithChangeLog(query, QStringLiteral("INSERT"), kAttachments, newUID))
        return false;
    // This method and setThumbnailFromImageForUID call each other. The chain ends after one round
    // because the second insert has the type "Thumbnail", which does not pass this test.
    if (att_type == QLatin1String("PictureMemo") && !isThumbnailSetForTaskUID(itemuid))
        setThumbnailFromImageForUID(data, itemuid);
    return true;
}

// --- Thumbnails -------------------------------------------------------------------------

bool ActionModel::setThumbnailFromImageForUID(QByteArray image, QString uid)
{
    QBuffer buffer(&image);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    // Upright as the camera recorded it (a photo taken sideways carries its
    // orientation in its Exif data). Clipping and scaling below are in the
    // stored picture's own coordinates; the turn comes after them.
    reader.setAutoTransform(true);
    // Asks for the size before any pixels are decoded, so that an oversized picture can be refused
    // first. Formats that cannot tell it give an invalid size, and the cut is then made after
    // decoding.
    const QSize size = reader.size();
    QRect source;
    if (size.isValid() && !size.isEmpty()) {
        source = thumbnailSourceRect(size);
        const bool scaledDecode = AttachmentPicture::decodesReduced(reader);
        // The whole picture counts here, not just the part to be cut out. The product needs 64
        // bits: 50000 x 50000 is 2.5 billion, more than an int holds.
        if (!scaledDecode && qint64(size.width()) * size.height() > AttachmentPicture::maxFullDecodePixels) {
            xaDebug() << "no thumbnail: picture too large" << size;
            return false;
        }
        if (source.size() != size)
            reader.setClipRect(source);
        // Formats that can decode at a reduced size do (never below twice the
        // thumbnail, so that the smooth scaling below has pixels to work with).
        const QSize wanted = source.size().scaled(2 * kThumbnailSide, 2 * kThumbnailSide, Qt::KeepAspectRatioByExpanding);
        // A 4000 x 3000 source gives a wanted size of 1365 x 1024 and is decoded at that size. For
        // 800 x 600 the wanted size is the same but larger than the source, so it is decoded
        // unscaled instead of being enlarged here.
        if (scaledDecode && wanted.width() < source.width())
            reader.setScaledSize(wanted);
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        xaDebug() << "no thumbnail: picture not readable" << reader.errorString();
        return false;
    }
    // source is still the default, invalid rectangle only if the reader could not tell the size;
    // otherwise the clip was already applied while reading and must not be applied twice.
    if (!source.isValid()) {
        // The size was only known after decoding.
        const QRect rect = thumbnailSourceRect(picture.size());
        if (rect.size() != picture.size())
            picture = picture.copy(rect);
    }
    // The shorter side becomes 512 and the longer follows: 1365 x 1024 turns into 682 x 512. Small
    // pictures are enlarged, 100 x 50 to 1024 x 512.
    const QImage scaled =
        picture.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (scaled.isNull())
        return false;
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!scaled.save(&out, "PNG"))
        return false;
    // This inserts a further row and replaces none, which is why the callers above first ask
    // isThumbnailSetForTaskUID.
    return addImageToUID(png, uid, QStringLiteral("Thumbnail"), QStringLiteral("Thumbnail"));
}

bool ActionModel::setThumbnailFromURLForUID(QString url, QString uid)
{
    Q_UNUSED(url)
    Q_UNUSED(uid)
    return false;
}

// Only the existence of a row counts, so the short att_type is selected and the picture content is
// not loaded. A thumbnail that no longer decodes still counts as set.
bool ActionModel::isThumbnailSetForTaskUID(QString uid)
{
    return getValueFromSQL(
               QStringLiteral("select att_type from aiattachments where att_type='Thumbnail' and itemuid=?"), {uid})
        .isValid();
}

namespace {

// The first stored content that decodes to a picture.
QImage firstPicture(QSqlDatabase db, const QString &sql, const QString &uid)
{
    QSqlQuery query(db);
    // The rows are walked once from first to last, so the driver need not keep earlier contents in
    // memory.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return QImage();
    query.addBindValue(uid);
    if (!query.exec())
        return QImage();
    while (query.next()) {
        const QVariant value = query.value(0);
        // Rows stored as links have no content and are passed over.
        if (!value.isValid() || value.isNull())
            continue;
        // Content that does not decode is no failure: the loop goes on to the next row, and the
        // null image is returned only when none is left.
        const QImage image = AttachmentPicture::decode(QByteArray::fromBase64(value.toByteArray()), 0);
        if (!image.isNull())
            return image;
    }
    return QImage();
}

} // namespace

QImage ActionModel::getThumbnailForTaskUID(QString uid)
{
    return firstPicture(db, QStringLiteral("select attachment from aiattachments where att_type='Thumbnail' and itemuid=?"),
                        uid);
}

// Takes the attachment's own uid, not the task's, and works for any att_type. A link or a file
// that is no picture gives a null image.
QImage ActionModel::getAttachmentAsImageForAttachmentUID(QString uid)
{
    return firstPicture(db, QStringLiteral("select attachment from aiattachments where uid=?"), uid);
}

// --- Removing -------------------------------------------------------------------------------

bool ActionModel::removeAttachment(QString uid)
{
    xaDebug() << "ActionModel::removeAttachment" << uid;
    return runSQLWithChangeLog(QStringLiteral("delete from aiattachments where uid=?"), {uid},
                               QStringLiteral("DELETE"), kAttachments, uid);
}

void ActionModel::removeThumbnailForTaskUID(QString uid)
{
    // The uids are collected first and the rows then deleted one by one, so that each deletion is
    // logged under its own uid. A single delete by itemuid could not name them.
    const QStringList uids = getStringListFromSQL(
        QStringLiteral("select uid from aiattachments where att_type='Thumbnail' and itemuid=?"), {uid});
    for (const QString &attachment : uids) {
        if (!attachment.isEmpty())
            removeAttachment(attachment);
    }
}

// --- Reading -------------------------------------------------------------------------------

int ActionModel::getAttachmentCountForUID(QString uid, bool includeThumbnails)
{
    QString sql = QStringLiteral("select count(*) from aiattachments where itemuid=? ");
    // The thumbnail is a row like the others: a task whose only attachment is a photo with a
    // thumbnail made from it counts 2 with thumbnails and 1 without.
    if (!includeThumbnails)
        sql += QStringLiteral(" and att_type <> 'Thumbnail'");
    return getValueFromSQL(sql, {uid}).toInt();
}

QStringList ActionModel::getAttachmentListForUID(QString uid, bool filesOnly)
{
    QString sql = QStringLiteral("select uid from aiattachments where itemuid=?");
    // Leaves out links only; thumbnail rows stay in the list along with files and memos.
    if (filesOnly)
        sql += QStringLiteral(" and att_type <> 'URL'");
    return getStringListFromSQL(sql, {uid});
}

QString ActionModel::getAttachmentNamesForUID(QString uid)
{
    return getStringListFromSQL(QStringLiteral("select link from aiattachments where itemuid=? order by link"), {uid})
        .join(QStringLiteral(", "));
}

QString ActionModel::getAttachmentLinkForUID(QString uid)
{
    return getLastValueFromSQL(QStringLiteral("select link from aiattachments where uid=? order by link"), {uid})
        .toString();
}

QString ActionModel::getAttachmentLinkForAttachmentUID(QString uid)
{
    return getLastValueFromSQL(QStringLiteral("select link from aiattachments where uid=?"), {uid}).toString();
}

QString ActionModel::getAttachmentTypeForAttachmentUID(QString uid)
{
    return getLastValueFromSQL(QStringLiteral("select att_type from aiattachments where uid=?"), {uid}).toString();
}

// The uid is the attachment's own. The value is the stored base64 text, so a caller who wants the
// bytes must decode it.
QVariant ActionModel::getAttachmentForUID(QString uid)
{
    return getLastValueFromSQL(QStringLiteral("select attachment from aiattachments where uid=?"), {uid});
}

// The list holds plain pointers to objects created here with new, and destroying the list does not
// delete them. A failed query gives an empty list, the same as a task without attachments.
QList<QObject *> ActionModel::getAttachmentNameListForUID(QString uid, bool includeThumbnails)
{
    QList<QObject *> list;
    QString sql = QStringLiteral("select uid, link, rating, comment, att_type from aiattachments where itemuid=? ");
    if (!includeThumbnails)
        sql += QStringLiteral(" and att_type <> 'Thumbnail'");
    sql += QStringLiteral(" order by link");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return list;
    query.addBindValue(uid);
    if (!query.exec()) {
        xaDebug() << "ActionModel: attachment list failed" << query.lastError().text();
        return list;
    }
    const QString suffix = pixelScaleFactor() >= 2.0 ? QStringLiteral("@2x") : QString();
    const auto iconPath = [&suffix](const char *name) {
        return QStringLiteral("qrc:/Elements/png/") + QLatin1String(name) + suffix + QStringLiteral(".png");
    };
    while (query.next()) {
        // The numbers are positions in the select list above (uid 0, link 1, att_type 4), so a
        // column added or moved there must be followed here.
        const QString attachmentUID = query.value(0).toString();
        const QString link = query.value(1).toString();
        const QString type = query.value(4).toString();
        if (type == QLatin1String("Thumbnail") && !includeThumbnails)
            continue;
        QString icon;
        QString label;
        if (type == QLatin1String("PictureMemo")) {
            icon = iconPath("1191-file-type-image");
            label = tr("Image");
        } else if (type == QLatin1String("VoiceMemo")) {
            icon = iconPath("1194-file-type-sound-recording");
            label = tr("Audio");
        } else if (type == QLatin1String("URL")) {
            icon = iconPath("1195-file-type-html");
            // The colon is part of each prefix, so "https:" never matches "http:" and the order of
            // these tests does not matter.
            if (link.startsWith(QLatin1String("http:"), Qt::CaseInsensitive))
                label = tr("Web Link");
            else if (link.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
                label = tr("SSL Link");
            else if (link.startsWith(QLatin1String("message:"), Qt::CaseInsensitive))
                label = tr("Mail Link");
            else if (link.startsWith(QLatin1String("ical:"), Qt::CaseInsensitive))
                label = tr("iCal Link");
            else
                label = tr("URL");
        } else if (type == QLatin1String("FILE")) {
            // Takes what follows the last dot: "a.tar.gz" gives "gz". A name without a dot comes
            // back whole, so "README" ends up as a plain file.
            const QString extension = link.section(QLatin1Char('.'), -1);
            if (extension == QLatin1String("jpg") || extension == QLatin1String("png")
                || extension == QLatin1String("gif") || extension == QLatin1String("jpeg")) {
                icon = iconPath("1191-file-type-image");
                label = tr("Image");
            } else if (extension == QLatin1String("eml")) {
                icon = iconPath("730-envelope20px");
                label = tr("Mail");
            } else {
                icon = iconPath("770-paper-clip20px");
                label = tr("File");
            }
        } else {
            // Thumbnail rows, when they are asked for, land here together with any type not named
            // above.
            icon = iconPath("770-paper-clip20px");
            label = tr("Attachment");
        }
        list << new DataObject(label, link, icon, attachmentUID, type, nullptr);
    }
    return list;
}
