/*
 * Draws one task row of a printed list: rowValues() reads the row's columns, and paintRow() places
 * checkbox, priority meter, title and pills by the measures of a Layout. Fonts, project names,
 * contexts, attachment counts and stamps are kept in the delegate and filled on first use;
 * prefetch() can fill the counts and contexts of many rows at once, if it runs before they are
 * painted. When the painter records into a QPicture, repeated shapes are placed as ready-made
 * pixmaps; on another painter they are drawn as shapes.
 */
#include "exchange/XAPrintItemDelegate.h"

#include "core/ActionItem.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSqlQuery>
#include <QtMath>

namespace {
const char kFeeble[] = "#dedede";

// A column's display text: read from the task model's row item (what its
// display role answers), from the model for any other model.
QString columnText(const QModelIndex &index, TaskColumn c)
{
    const int column = col(c);
    // The internal pointer is an ActionItem only in an index of an ActionModel. With another
    // model, such as a proxy, the cast below would read foreign memory, so the text comes through
    // data().
    if (qobject_cast<const ActionModel *>(index.model())) {
        const auto *item = static_cast<const ActionItem *>(index.internalPointer());
        return item ? item->data(column).toString() : QString();
    }
    return index.sibling(index.row(), column).data(Qt::DisplayRole).toString();
}

// Text that is empty or not a whole number gives 0, so a missing priority or flag reads as none. "
// 5 " gives 5, "5.0" gives 0.
int columnInt(const QModelIndex &index, TaskColumn column)
{
    bool ok = false;
    const int value = columnText(index, column).trimmed().toInt(&ok);
    return ok ? value : 0;
}

void allHints(QPainter *painter)
{
    painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing | QPainter::TextAntialiasing
                                | QPainter::HighQualityAntialiasing,
                            true);
}

// The room around a stamp's shapes (antialiased edges, glyphs above the box).
const int kStampMargin = 8;
// The pixels a run's stamps may hold; beyond it shapes are drawn one by one.
const qint64 kStampBytes = 48 * 1024 * 1024;

// An image at the printer's resolution, so that fonts measure as on the page.
QImage stampImage(const QSize &size)
{
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn on it.
    // The resolution is per metre: 300 / 0.0254 is about 11811.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(11811); // 300 dots per inch
    image.setDotsPerMeterY(11811);
    image.fill(Qt::transparent);
    return image;
}
} // namespace

XAPrintItemDelegate::XAPrintItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QSize XAPrintItemDelegate::painterSizeHint(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(20, 20);
}

// An invalid index gives the default values. The note is read only on request, as a layout that
// does not print it can save that read.
XAPrintItemDelegate::RowValues XAPrintItemDelegate::rowValues(const QModelIndex &index, bool withNote)
{
    RowValues v;
    if (!index.isValid())
        return v;
    v.name = columnText(index, TaskColumn::Name);
    v.type = columnText(index, TaskColumn::Type);
    v.uid = columnText(index, TaskColumn::UID);
    v.projectUID = columnText(index, TaskColumn::Project);
    v.priority = columnInt(index, TaskColumn::Priority);
    v.completed = columnText(index, TaskColumn::Completed);
    v.flagged = columnInt(index, TaskColumn::Flagged);
    v.richNote = columnInt(index, TaskColumn::RichNote) != 0;
    if (withNote) {
        // A task model's row keeps only the start of a long note: the whole
        // note is the model's to read.
        const auto *model = qobject_cast<const ActionModel *>(index.model());
        v.comment = model ? model->wholeNote(static_cast<const ActionItem *>(index.internalPointer()))
                          : columnText(index, TaskColumn::Note);
    }
    v.review = columnText(index, TaskColumn::Review);
    return v;
}

// Tested from the highest step down, so each test needs only its lower bound: 7 and more, 5 to 6,
// 3 to 4, 1 to 2, and grey for 0 or less.
QColor XAPrintItemDelegate::priorityColour(int priority)
{
    if (priority >= 7)
        return QColor("#b32f34");
    if (priority >= 5)
        return QColor("#e7951d");
    if (priority >= 3)
        return QColor("#f2ce4f");
    if (priority >= 1)
        return QColor("#3EAA09");
    return QColor(kFeeble);
}

QImage XAPrintItemDelegate::printImage(const QString &path)
{
    // Four small images, loaded on the GUI thread on first use.
    static QHash<QString, QImage> images;
    // An image that fails to load is kept as a null image, so its path is not tried again. The
    // hash has no lock, which is why it belongs to one thread.
    auto it = images.find(path);
    if (it == images.end())
        it = images.insert(path, QImage(path));
    return it.value();
}

QPixmap XAPrintItemDelegate::printPixmap(const QString &path)
{
    // Kept for the process and never destroyed: a pixmap must not outlive
    // the application object it was made under.
    static auto *pixmaps = new QHash<QString, QPixmap>;
    auto it = pixmaps->find(path);
    if (it == pixmaps->end())
        it = pixmaps->insert(path, QPixmap::fromImage(printImage(path)));
    return it.value();
}

QFont XAPrintItemDelegate::runFont(FontKind kind, int pixelSize) const
{
    // The kind fills the upper 32 bits and the size the lower ones, so two pairs cannot share a
    // key: a kind of value 1 at 36 pixels gives 0x100000024.
    const quint64 key = (quint64(kind) << 32) | quint32(pixelSize);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return it.value();
    QFont font;
    switch (kind) {
    case FontKind::Label: font = m_theme.labelFontForNode(false, 0, pixelSize); break;
    case FontKind::Preview: font = m_theme.previewFontForNode(pixelSize); break;
    case FontKind::Light: font = m_theme.lightFont(pixelSize); break;
    }
    m_fonts.insert(key, font);
    return font;
}

// The uid alone is the key, so one delegate should serve one model. Without a model the empty name
// is stored too, and a later call with a model would still get it.
QString XAPrintItemDelegate::projectName(ActionModel *model, const QString &projectUID) const
{
    auto it = m_projectNames.find(projectUID);
    if (it == m_projectNames.end())
        it = m_projectNames.insert(projectUID, model ? model->getProjectNameForProjectUID(projectUID, true) : QString());
    return it.value();
}

QList<QStringList> XAPrintItemDelegate::contexts(ActionModel *model, const QString &uid) const
{
    auto it = m_contexts.find(uid);
    if (it == m_contexts.end())
        it = m_contexts.insert(uid, model ? model->getContextRACIUIDListForActionUID(uid, QStringLiteral("ALL"))
                                          : QList<QStringList>());
    return it.value();
}

int XAPrintItemDelegate::attachmentCount(ActionModel *model, const QString &uid) const
{
    auto it = m_attachmentCounts.find(uid);
    if (it == m_attachmentCounts.end())
        it = m_attachmentCounts.insert(uid, model ? model->getAttachmentCountForUID(uid, true) : 0);
    return it.value();
}

void XAPrintItemDelegate::prefetch(ActionModel *model, const QStringList &uids)
{
    if (!model || uids.isEmpty())
        return;
    QSqlDatabase db = model->database();
    // Both reads gather into local hashes first, and the delegate's own are touched only after
    // both succeed. A failed second read thus leaves no half-filled state.
    QHash<QString, int> counts;
    QHash<QString, QList<QStringList>> links;
    // The same rows as getAttachmentCountForUID(uid, true) and
    // getContextRACIUIDListForActionUID(uid, "ALL"), for all uids at once.
    const bool read =
        XADBHelper::readForUIDList(db,
                                   QStringLiteral("select itemuid, count(*) from aiattachments where itemuid in (%1) "
                                                  "group by itemuid"),
                                   uids, [&](const QSqlQuery &q) { counts.insert(q.value(0).toString(), q.value(1).toInt()); })
        && XADBHelper::readForUIDList(
            db,
            QStringLiteral("select ic.itemuid, cs.uid, ic.type, cs.subject from aicontexts cs, aiitemcontext ic "
                           "where cs.uid = ic.contextuid and (cs.deleted_flag=0 or cs.deleted_flag is null) "
                           "and (ic.deleted_flag=0 or ic.deleted_flag is null) "
                           "and (ic.type = '' or ic.type is null or ic.type ='R' or ic.type='A' or ic.type ='C' "
                           "or ic.type='I') and ic.itemuid in (%1) order by ic.itemuid, ic.type desc, cs.subject"),
            uids, [&](const QSqlQuery &c) {
                // The order uid, type, subject is what the pill functions expect: they take the
                // type from place 1 and the text from place 2.
                links[c.value(0).toString()].append(
                    QStringList{c.value(1).toString(), c.value(2).toString(), c.value(3).toString()});
            });
    if (!read)
        return; // the rows ask one by one
    // Each uid gets an entry, also one without rows: value() then gives 0 or an empty list.
    // Without these entries attachmentCount() and contexts() would ask the model again for every
    // such row.
    for (const QString &uid : uids) {
        m_attachmentCounts.insert(uid, counts.value(uid));
        m_contexts.insert(uid, links.value(uid));
    }
}

// A painter that is not active has no paint engine, so the engine is tested before its type is
// asked.
bool XAPrintItemDelegate::recordsForPreview(QPainter *painter)
{
    return painter && painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Picture;
}

// Returns the pixmap kept under the key, or makes it: room() gives the largest size needed, and
// draw() paints and returns the size used. The key must hold everything the drawing depends on,
// since on a hit neither function is called. The result points into m_stamps and is meant for use
// at once; it is null for an empty size or when the budget is spent, and the caller must then draw
// the shapes itself.
const QPixmap *XAPrintItemDelegate::stamp(const QString &key, const std::function<QSize()> &room,
                                          const std::function<QSize(QPainter *)> &draw) const
{
    auto it = m_stamps.find(key);
    if (it != m_stamps.end())
        return &it.value();
    const QSize size = room();
    // Four bytes a pixel: a stamp of 100 by 50 takes 20,000. The budget is tested with the full
    // room, before the image is allocated, but charged below with the size left after cutting.
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (size.isEmpty() || m_stampBytes + bytes > kStampBytes)
        return nullptr;
    QImage image = stampImage(size);
    QPainter q(&image);
    allHints(&q);
    const QSize used = draw(&q);
    // The painter has to let go of the image before the image is replaced by its cut copy.
    q.end();
    // An invalid size from draw() means that the whole image is used.
    if (used.isValid() && used != size)
        image = image.copy(QRect(QPoint(0, 0), used.boundedTo(size)));
    m_stampBytes += qint64(image.width()) * image.height() * 4;
    return &m_stamps.insert(key, QPixmap::fromImage(image)).value();
}

// Returns the width taken, with the gap after the last pill, so that a caller can place the next
// bar behind it.
float XAPrintItemDelegate::paintPillBarInFont(QPainter *painter, const QRect &rect,
                                              const QList<QStringList> &entries, const QFont &font) const
{
    if (recordsForPreview(painter))
        return stampPillBar(painter, rect, entries, font);
    return paintPillBarShapes(painter, rect, entries, font);
}

float XAPrintItemDelegate::stampPillBar(QPainter *painter, const QRect &rect, const QList<QStringList> &entries,
                                        const QFont &font) const
{
    // Each pill is made once per run as a pixmap at the printer's resolution
    // and placed cut to the bar; the page being recorded keeps a reference
    // to the pixmap instead of the pill's path, pens, font and texts.
    const int m = kStampMargin;
    const QString fontKey = font.key();
    int x = rect.left();
    for (const QStringList &entry : entries) {
        // Places 1 and 2 are read below, so a shorter entry is passed over and takes no room.
        if (entry.size() < 3)
            continue;
        const QString &type = entry.at(1);
        const QString &text = entry.at(2);
        // The separator keeps the fields apart: without it type "A" with text "BC" and type "AB"
        // with text "C" would share a pill.
        const QString key = QLatin1String("pill\x1f") + type + QLatin1Char('\x1f') + text + QLatin1Char('\x1f')
            + fontKey + QLatin1Char('\x1f') + QString::number(rect.height());
        // Set by room() and read by the drawing function. This works because stamp() calls room()
        // first whenever it draws; on a hit it stays 0 and must not be used.
        int roomWidth = 0;
        const auto room = [&] {
            // The pill's width is the text's, its padding and the kind box.
            const QFontMetrics metrics(font, painter->device());
            // An estimate on the wide side, cut later to the width drawPill() reports. A text of
            // 200 pixels in a font 40 high gets 200 + 80 + 100 = 380.
            roomWidth = metrics.horizontalAdvance(text) + 2 * metrics.height() + 100;
            return QSize(roomWidth + 2 * m, rect.height() + 2 * m);
        };
        const QPixmap *pill = stamp(key, room, [&](QPainter *q) {
            const QSize s = XAHelper::drawPill(q, font, QRect(m, m, roomWidth, rect.height()), type, text, false,
                                               false, 4);
            return QSize(s.width() + 2 * m, rect.height() + 2 * m);
        });
        if (!pill) {
            // Too many different pills: this one is drawn as shapes.
            x += int(paintPillBarShapes(painter, QRect(x, rect.top(), rect.right() - x + 1, rect.height()),
                                        {entry}, font));
        } else {
            // Taken from the pixmap and not from the drawing, so that it also holds for a pill
            // found ready.
            const int width = pill->width() - 2 * m;
            // The margin around the pill would reach outside the bar, so the target is cut to it
            // and the source moved to match. With the bar and x at 100 and a margin of 8, the
            // pixmap would start at 92; the target starts at 100 and the source at 8, the pill's
            // own edge.
            const QRect target = QRect(x - m, rect.top() - m, pill->width(), pill->height()) & rect;
            if (!target.isEmpty())
                painter->drawPixmap(target, *pill, target.translated(-(x - m), -(rect.top() - m)));
            x += width;
        }
        x += 16;
        // Pills that would start beyond the bar are left out; the last one placed may be cut at
        // its right edge.
        if (x - rect.left() >= rect.width())
            break;
    }
    return float(x - rect.left());
}

float XAPrintItemDelegate::paintPillBarShapes(QPainter *painter, const QRect &rect,
                                              const QList<QStringList> &entries, const QFont &font)
{
    painter->save();
    // Each pill is offered the bar's full width from its own x, so the clip is what ends it at the
    // bar's edge. restore() brings back the caller's clip and hints.
    painter->setClipRect(rect, Qt::ReplaceClip);
    painter->setRenderHint(QPainter::Antialiasing, true);
    int x = rect.left();
    for (const QStringList &entry : entries) {
        if (entry.size() < 3)
            continue;
        const QSize pill = XAHelper::drawPill(painter, font, QRect(x, rect.top(), rect.width(), rect.height()),
                                              entry.at(1), entry.at(2), false, false, 4);
        x += pill.width() + 16;
        if (x - rect.left() >= rect.width())
            break;
    }
    painter->restore();
    return float(x - rect.left());
}

// Returns false for a section row, of which only the label is drawn, and true for a task. The
// values in v must come from the same index, as the model is taken from that index for projects,
// contexts and attachments.
bool XAPrintItemDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                                   const RowValues &v, const Layout &k) const
{
    const double u = k.u;
    const int L = option.rect.left();
    const int R = option.rect.right();
    const int T = option.rect.top();
    const int W = R - L + 1;
    // With u = 4 the marks are placed from L + 28 and the text from L + 196. The text column ends
    // at 7 + 42 + W / u - 55 units, which is 6 units before the row's end and 1 inside the frame.
    const double xL = L + 7 * u;
    const double xText = xL + 42 * u;
    const double cw = W - 55 * u;
    const double yA = T + 3 * u;

    allHints(painter);
    painter->setOpacity(1.0);

    if (v.isSection()) {
        painter->setPen(Qt::black);
        painter->setFont(k.sectionFont);
        // A label wider than the row ends in an ellipsis instead of losing
        // both its ends.
        const QRect box(int(xL), int(yA), int(W - 12 * u), int(36 * u));
        const QFontMetrics metrics(k.sectionFont, painter->device());
        painter->drawText(box, Qt::AlignCenter, metrics.elidedText(v.name, Qt::ElideRight, qMax(0, box.width())));
        return false;
    }
    // The lookups below need a model that is not const. For another kind of model this is null,
    // and the row then has no project name, contexts or attachment mark.
    ActionModel *model = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));

    const bool preview = recordsForPreview(painter);
    const int m = kStampMargin;
    // a. the frame of a checklist row
    if (k.frame) {
        const QRect frame(int(xL), int(yA), int(W - 12 * u), int(36 * u));
        const auto drawFrame = [&](QPainter *q, const QRect &at) {
            q->setPen(QColor("gray"));
            q->setBrush(Qt::NoBrush);
            q->drawRoundedRect(at, 3 * u, 3 * u, Qt::AbsoluteSize);
            // An invalid size tells stamp() to keep the image whole.
            return QSize();
        };
        const QPixmap *stamped = preview
            ? stamp(QStringLiteral("frame\x1f%1\x1f%2\x1f%3").arg(frame.width()).arg(frame.height()).arg(3 * u),
                    [&] { return frame.size() + QSize(2 * m, 2 * m); },
                    [&](QPainter *q) { return drawFrame(q, QRect(QPoint(m, m), frame.size())); })
            : nullptr;
        if (stamped)
            painter->drawPixmap(frame.topLeft() - QPoint(m, m), *stamped);
        else
            drawFrame(painter, frame);
    }
    // b. the checkbox and d. the priority meter (two columns of four,
    // filled from the bottom up), c. the check mark over the checkbox
    painter->setBackgroundMode(Qt::TransparentMode);
    const QRect box(int(xL + 5 * u), int(k.checkTop), int(20 * u), int(20 * u));
    const int s = int(4 * u);
    // From one square to the next: with u = 4 a square is 16 wide and the step 20, which leaves a
    // gap of 4.
    const int step = int(u + s);
    const QPoint meterAt(int(xL + 30 * u), int(k.checkTop + u));
    // Draws in page coordinates moved by shift: nothing for the page itself, and minus the corner
    // of marksBox for a stamp, whose image starts at 0, 0.
    const auto marks = [&](QPainter *q, const QPoint &shift) {
        q->setPen(k.checkColour);
        q->setBrush(Qt::NoBrush);
        q->drawEllipse(box.translated(shift));
        const QPoint at = meterAt + shift;
        const QColor on = priorityColour(v.priority);
        const QColor off(kFeeble);
        // The filled squares, then the others: one pen and brush each.
        for (int pass = 0; pass < 2; ++pass) {
            const bool filled = pass == 0;
            // A pass without squares is skipped before it changes pen and brush: the filled one at
            // priority 0, the other from 8 on.
            if (filled ? v.priority <= 0 : v.priority >= 8)
                continue;
            const QColor c = filled ? on : off;
            q->setPen(c);
            q->setBrush(c);
            // Squares count up the left column, then up the right one. At priority 5 the left
            // column is full and the lowest square of the right one is filled. Square 5 lies in
            // column 1, row 2: with u = 4, 20 to the right and 40 down.
            for (int n = 0; n < 8; ++n) {
                if ((n < v.priority) != filled)
                    continue;
                // As a polygon: a page being recorded keeps a rectangle as
                // a path, near twice the bytes.
                q->drawPolygon(QPolygonF(QRectF(at.x() + (n / 4) * step, at.y() + (3 - n % 4) * step, s, s)));
            }
        }
        return QSize();
    };
    // Covers circle and meter with the margin around both. The meter is two squares wide and four
    // high, 37 by 77 with u = 4, the extra pixel being for the outline.
    const QRect marksBox = box.united(QRect(meterAt, QSize(step + s + 1, 3 * step + s + 1))).adjusted(-m, -m, m, m);
    // The key leaves out the row's place on the page, so rows of equal priority share one stamp;
    // the meter's offset from the circle is in it. Priorities above 8 can share the key of 8, as
    // they have the same colour and eight filled squares.
    const QPixmap *stamped = preview
        ? stamp(QStringLiteral("marks\x1f%1\x1f%2\x1f%3\x1f%4\x1f%5\x1f%6")
                    .arg(k.checkColour.rgba())
                    .arg(qBound(0, v.priority, 8))
                    .arg(box.width())
                    .arg(meterAt.x() - box.x())
                    .arg(meterAt.y() - box.y())
                    .arg(s * 100 + step),
                [&] { return marksBox.size(); }, [&](QPainter *q) { return marks(q, -marksBox.topLeft()); })
        : nullptr;
    if (stamped)
        painter->drawPixmap(marksBox.topLeft(), *stamped);
    else
        marks(painter, QPoint());
    // Drawn over the marks and not made part of them, so that open and completed tasks use the
    // same stamp.
    if (!v.completed.isEmpty())
        painter->drawPixmap(QRect(int(xL + 5 * u), int(k.checkTop - u), int(25 * u), int(22 * u)),
                            printPixmap(QStringLiteral(":/Elements/png/ActionCheckboxTaskOn25.png")));
    // e. reset
    painter->setBrush(Qt::NoBrush);
    painter->setPen(Qt::black);
    // f. the attachment mark
    double nameWidth = cw - 2 * u;
    // The mark takes the right end of the title's line, so the title must give up those 14 * u
    // before it is cut.
    if (attachmentCount(model, v.uid) > 0) {
        painter->drawPixmap(QRect(int(xText + cw - 14 * u + 4), int(yA + 11 * u), int(14 * u), int(14 * u)),
                            printPixmap(QStringLiteral(":/IconSetPrint/png/PreviewAttachmentIconMono14px.png")));
        nameWidth -= 14 * u;
    }
    // g. the title
    painter->setFont(k.titleFont);
    painter->setPen(QColor(0, 18, 44));
    // One line, already cut to its width: drawn at its baseline, without
    // a text layout (the box's height is the line's top and room).
    const QFontMetrics titleMetrics(k.titleFont, painter->device());
    // In a very narrow row the width can fall below zero, hence the lower bound.
    const QString title = titleMetrics.elidedText(v.name, Qt::ElideRight, qMax(0, int(nameWidth)));
    painter->drawText(QPoint(int(xText + 2 * u), int(T + 5 * u) + titleMetrics.ascent()), title);
    // h. the pill row
    const double px = xText + u;
    const int pt = int(k.pillTop);
    const int barHeight = int(13 * u);
    // The running offset within the pill row: each item starts at o and moves it on by its width
    // and gap.
    double o = 0;
    if (v.flagged > 0) {
        // The flag value is a set of bits: 1 draws the first icon, 2 the second and 3 both. Each
        // takes 15 * u, so with u = 4 and both set the pills start 120 further right.
        if (v.flagged & 1) {
            paintPillBarIcon(painter, QRect(int(px + o), int(pt + u), int(11 * u), int(11 * u)), QStringLiteral("#427afb"),
                               QStringLiteral(":/Elements/png/iconmonstr-star-2-12White.png"));
            o += 11 * u + 4 * u;
        }
        if (v.flagged & 2) {
            paintPillBarIcon(painter, QRect(int(px + o), int(pt + u), int(11 * u), int(11 * u)), QStringLiteral("#b32f34"),
                               QStringLiteral(":/Elements/png/iconmonstr-rocket-13-12White.png"));
            o += 11 * u + 4 * u;
        }
    }
    // Captures o by reference, so each call starts where the items before it ended and gets only
    // the width still left.
    const auto bar = [&](const QList<QStringList> &entries) {
        return paintPillBarInFont(painter, QRect(int(px + o), pt, int(cw - o), barHeight), entries, k.pillFont);
    };
    o += bar(packPillBarItem(QString(), QStringLiteral("PROJECT"), projectName(model, v.projectUID))) + 4 * u;
    if (!v.review.isEmpty())
        o += bar(packPillBarItem(QString(), QStringLiteral("DUE"), XAHelper::sqlDateToLocaleDate(v.review, false, false))) + 4 * u;
    // The contexts come last and their width is not added to o, as nothing follows them.
    const QList<QStringList> links = contexts(model, v.uid);
    if (!links.isEmpty())
        bar(links);
    return true;
}

float XAPrintItemDelegate::paintPillBarIcon(QPainter *painter, const QRect &rect, const QString &colour,
                                              const QString &iconPath)
{
    const QColor c(colour);
    painter->setPen(c);
    painter->setBrush(c);
    painter->drawEllipse(rect);
    // The height serves for both directions, so the rectangle has to be square. In one of 44 the
    // offset is (44 - 48) / 2 = -2, and the icon reaches 2 pixels past it on each side.
    const int h = rect.height();
    painter->drawPixmap(QRect(rect.left() + (h - 48) / 2, rect.top() + (h - 48) / 2, 48, 48), printPixmap(iconPath));
    painter->setBrush(Qt::NoBrush);
    return float(rect.width());
}

QList<QStringList> XAPrintItemDelegate::packPillBarItem(const QString &uid, const QString &type, const QString &text)
{
    // A list of one entry, with its fields in the order the pill functions read.
    return {QStringList{uid, type, text}};
}

// Makes a theme for each call and draws shapes even when a preview is recorded. Rows go through
// paintPillBarInFont() instead, with a font from their Layout.
float XAPrintItemDelegate::paintPillBar(QPainter *painter, const QRect &rect, const QList<QStringList> &entries)
{
    XATheme theme;
    return paintPillBarShapes(painter, rect, entries, theme.lightFont(36));
}
