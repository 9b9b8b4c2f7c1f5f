// The viewsettings bits of projects, colour labels and swatches, security
// level names, library row icons and the pills of printed lists.
#include "core/XAHelper.h"
#include "core/SpecialList.h"

#include "core/AppGlobals.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

namespace {
// One row of the table below: html is a colour name that QColor understands, label is the
// untranslated text. The labels are only marked for translation here; colorLabelFromViewSettings()
// translates them at run time, and the marked context has to match its class for the lookup to
// succeed.
struct ColorCode {
    const char *html;
    const char *label;
};

// Colour codes 0 to 7; 8 to 15 read as 0 (no colour).
const ColorCode kColorCodes[8] = {
    {"white", QT_TRANSLATE_NOOP("XAHelper", "None")},
    {"#ffff9c", QT_TRANSLATE_NOOP("XAHelper", "Yellow")},
    {"#ff2b36", QT_TRANSLATE_NOOP("XAHelper", "Red")},
    {"#af7129", QT_TRANSLATE_NOOP("XAHelper", "Brown")},
    {"#b2ff33", QT_TRANSLATE_NOOP("XAHelper", "Green")},
    {"#56b1ff", QT_TRANSLATE_NOOP("XAHelper", "Blue")},
    {"#ffa2f8", QT_TRANSLATE_NOOP("XAHelper", "Pink")},
    {"#d37fff", QT_TRANSLATE_NOOP("XAHelper", "Magenta")},
};

// The low four bits of viewsettings hold the colour code, the bits above them the hue. The mask
// keeps the code within 0 to 15 even for a negative value, so the table is not read out of range:
// 0x35 gives code 5, Blue, while 0x39 gives code 9 and so None.
const ColorCode &colorCodeOf(int viewsettings)
{
    const int code = viewsettings & 15;
    return kColorCodes[code >= 8 ? 0 : code];
}

// The position in the list is the level number, so a new order would rename stored levels.
const char *const kSecurityLevels[6] = {
    QT_TRANSLATE_NOOP("XAHelper", "Unclassified"),
    QT_TRANSLATE_NOOP("XAHelper", "Controlled Unclassified"),
    QT_TRANSLATE_NOOP("XAHelper", "Restricted"),
    QT_TRANSLATE_NOOP("XAHelper", "Confidential"),
    QT_TRANSLATE_NOOP("XAHelper", "Secret"),
    QT_TRANSLATE_NOOP("XAHelper", "Top Secret"),
};

// The icon name of a library row; empty for none.
QString iconNameFor(const QString &uid, const QString &type, const QString &category,
                    const QString &flagged, int iconStyle)
{
    if (type == QLatin1String("I"))
        return QString();
    // Contexts are settled before iconStyle is looked at, so they keep their icon in each style. A
    // category other than 1, 2 or 3 gets the desktop icon.
    if (type == QLatin1String("C")) {
        if (category == QLatin1String("1"))
            return QStringLiteral("isbContextPeople");
        if (category == QLatin1String("2"))
            return QStringLiteral("isbContextLocation");
        if (category == QLatin1String("3"))
            return QStringLiteral("isbContextEvent");
        return QStringLiteral("isbContextDesktop");
    }
    // From here on only style 0 has icons; another style leaves these rows bare.
    if (iconStyle != 0)
        return QString();
    if (type == QLatin1String("R")) {
        static const QList<QPair<QString, QString>> reviewIcons = {
            {SpecialList::ProjectDashboard, "isbDashboard"},
            {SpecialList::NextSteps, "isbReviewNextSteps"},
            {SpecialList::ByDuration, "isbReviewDuration"},
            {SpecialList::Flagged, "isbReviewFlagged"},
            {SpecialList::Urgent, "isbReviewUrgent"},
            {SpecialList::Important, "isbReviewImportant"},
            {SpecialList::UrgentAndImportant, "isbReviewUrgentAndImportant"},
            {SpecialList::Priority, "isbReviewPrioritized"},
            {SpecialList::Repeating, "isbReviewRepeating"},
            {SpecialList::Everything, "isbReviewEverything"},
        };
        for (const auto &entry : reviewIcons)
            if (uid == entry.first)
                return entry.second;
        // A review row with an unlisted uid ends here, or it would fall through to the project
        // icons.
        return QString();
    }
    // The uid is tested before the category, so these three lists keep their own icon whatever
    // category or flag comes with them.
    if (uid == SpecialList::Completed)
        return QStringLiteral("ActionCheckboxTaskOn24");
    if (uid == SpecialList::Trash)
        return QStringLiteral("isbTrash");
    if (uid == SpecialList::Inbox)
        return QStringLiteral("isbInbox");
    const bool isFlagged = flagged == QLatin1String("1");
    if (category == QLatin1String("1"))
        return isFlagged ? QStringLiteral("isbProjectFolderFlagged") : QStringLiteral("isbProjectFolder");
    if (category == QLatin1String("2"))
        return isFlagged ? QStringLiteral("isbProjectMeetingFlagged") : QStringLiteral("isbProjectMeeting");
    return isFlagged ? QStringLiteral("isbProjectFlagged") : QStringLiteral("isbProject");
}

// The rectangles of one pill, measured with the given metrics.
struct PillGeometry {
    QRect pill;
    QRect text;
    QRect kindBox; // null when the kind is not one character long
};

// Used for both drawing and measuring, so the two share one layout. Fixed distances grow with
// scale; the font does not. At scale 1, a text 40 wide gives a pill of 40 + 2 * 5 = 50. A
// one-character kind adds 10, which makes 60, moves the text from left + 5 to left + 15 and puts a
// box 8 wide at left + 3.
PillGeometry pillGeometry(const QFontMetrics &metrics, const QRect &rect, const QString &type,
                          const QString &text, int scale)
{
    const int s = scale;
    const int p = 5 * s;
    const int h = metrics.height();
    const QRect bounds = metrics.boundingRect(rect, 0, text);
    const int textTop = rect.top() - s + (rect.height() + 1 - h) / 2;

    PillGeometry g;
    g.text = QRect(rect.left() + p, textTop, bounds.width(), 1);
    // The height of 1 is provisional: setBottom() moves the lower edge to that of the measured
    // text and leaves the top where it is.
    g.text.setBottom(bounds.bottom());
    g.pill = QRect(rect.left(), rect.top(), g.text.width() + 2 * p, rect.height());
    if (type.length() == 1) {
        const int t = 10 * s;
        g.pill.setWidth(g.pill.width() + t);
        g.text.translate(t, 0);
        g.kindBox = QRect(rect.left() + 3 * s, textTop, t - 2 * s, g.text.height());
    }
    return g;
}
} // namespace

QString XAHelper::htmlColorCodeFromViewSettings(int viewsettings)
{
    return QString::fromLatin1(colorCodeOf(viewsettings).html);
}

QString XAHelper::colorLabelFromViewSettings(int viewsettings)
{
    return tr(colorCodeOf(viewsettings).label);
}

// Shifting drops the four colour bits: 0x125 gives 0x12, which is 18.
int XAHelper::hueFromViewSettings(int viewsettings)
{
    return viewsettings >> 4;
}

// Swaps the colour code and keeps the hue: code 2 on 0x35 gives 0x32. The code is not masked, so
// it must lie in 0 to 15 or it spills into the hue bits.
int XAHelper::maskColorCodeForViewSettings(int code, int viewsettings)
{
    return code | (viewsettings & ~15);
}

// The counterpart for the hue, which keeps the colour code: hue 3 on 0x15 gives 0x35.
int XAHelper::maskHueForViewSettings(int hue, int viewsettings)
{
    return (hue << 4) | (viewsettings & 15);
}

QIcon XAHelper::createColorIcon(const QString &colour, bool current)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    QColor color;
    color.setNamedColor(colour);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    // Both circles are centred in the 32 pixel square (2 + 28 + 2 and 8 + 16 + 8); the current
    // colour differs only in size.
    if (current)
        painter.drawEllipse(QRect(2, 2, 28, 28));
    else
        painter.drawEllipse(QRect(8, 8, 16, 16));
    painter.end();
    return QIcon(pixmap);
}

// A level outside 0 to 5 reads as level 0, "Unclassified".
QString XAHelper::descriptionForSecurityLevel(int level)
{
    if (level < 0 || level > 5)
        level = 0;
    return tr(kSecurityLevels[level]);
}

QString XAHelper::projectIconPath(const QString &uid, const QString &type, const QString &category,
                                  const QString &flagged, int iconStyle, bool multiColorIcons)
{
    const QString name = iconNameFor(uid, type, category, flagged, iconStyle);
    // Without this return, a row with no icon would get a path that names no image.
    if (name.isEmpty())
        return QString();
    const QString suffix = pixelScaleFactor() >= 2.0 ? QStringLiteral("@2x") : QString();
    if (!multiColorIcons)
        return QStringLiteral("qrc:/IconSetScreenDark/Regular/png/") + name + suffix + QStringLiteral(".png");
    const QString whiteName = name == QLatin1String("ActionCheckboxTaskOn24")
        ? QStringLiteral("ActionCheckboxTaskOnWhite24")
        : name + QStringLiteral("White");
    return QStringLiteral("qrc:/IconSetScreenLight/Regular/png/") + whiteName + suffix + QStringLiteral(".png");
}

// Returns the space taken, which is the pill's width and the height of rect. Without a painter it
// only measures.
QSize XAHelper::drawPill(QPainter *painter, const QFont &font, const QRect &rect, const QString &type,
                         const QString &text, bool highlighted, bool selected, int scale)
{
    if (!painter)
        return pillSizeHint(font, rect, type, text, scale);
    const int s = scale;
    const int p = 5 * s;
    // Measured for the painter's device, so the widths follow its resolution, for example a
    // printer's. pillSizeHint() has no device and uses the font alone.
    const QFontMetrics metrics(font, painter->device());
    const PillGeometry g = pillGeometry(metrics, rect, type, text, scale);

    painter->save();
    QColor fill = type == QLatin1String("PROJECT") ? QColor("#dedede") : QColor(164, 189, 236, 50);
    // Not used by the lists that print pills; a stronger fill marks them.
    if (highlighted)
        fill.setAlpha(qMin(255, fill.alpha() + 80));
    // Comes after the highlight, so a selected pill looks the same with or without it. The
    // highlight itself raises an alpha of 50 to 130; the opaque PROJECT fill stays at 255.
    if (selected)
        fill = QColor("#4d9adf");
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(fill, Qt::SolidPattern));
    painter->drawRoundedRect(g.pill, p, p, Qt::AbsoluteSize);

    painter->setFont(font);
    const QColor kindColor(109, 149, 224);
    if (!g.kindBox.isNull()) {
        QColor lineColor = kindColor;
        lineColor.setAlpha(100);
        painter->setPen(lineColor);
        // The divider falls between kind and text: at scale 1 with left 0 the box covers 3 to 10,
        // the line stands at 12 and the text starts at 15.
        const int x = g.kindBox.right() + 2 * s;
        painter->drawLine(x, rect.top() + s, x, rect.top() + rect.height() - s);
        painter->setPen(s >= 2 ? QColor(Qt::black) : kindColor);
        painter->drawText(g.kindBox, Qt::AlignHCenter | Qt::AlignVCenter, type);
    }
    painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    painter->drawText(g.text, 0, text);
    painter->restore();
    return QSize(g.pill.width(), rect.height());
}

// The text is not wrapped or shortened, so the result can be wider than rect; only the height is
// taken from it.
QSize XAHelper::pillSizeHint(const QFont &font, const QRect &rect, const QString &type,
                             const QString &text, int scale)
{
    const PillGeometry g = pillGeometry(QFontMetrics(font), rect, type, text, scale);
    return QSize(g.pill.width(), rect.height());
}

// Gives the first match, or -1. Empty tokens are skipped because first() must not be called on an
// empty list.
int XAHelper::contextTokenListContainsUIDAt(const QList<QStringList> &tokens, const QString &uid)
{
    for (int i = 0; i < tokens.size(); ++i)
        if (!tokens.at(i).isEmpty() && tokens.at(i).first() == uid)
            return i;
    return -1;
}

// Compares only the first two fields; later ones may differ. Tokens with fewer than two fields
// match nothing, on either side.
int XAHelper::contextTokenListContainsEntryAt(const QList<QStringList> &tokens, const QStringList &token)
{
    if (token.size() < 2)
        return -1;
    for (int i = 0; i < tokens.size(); ++i) {
        const QStringList &t = tokens.at(i);
        if (t.size() >= 2 && t.at(0) == token.at(0) && t.at(1) == token.at(1))
            return i;
    }
    return -1;
}
