/*
 * Lays out and draws one printed task row: a title box whose height follows the font size, with
 * the note below it. painterSizeHint() and paint() each work out the note anew through
 * noteLines(), fittedNoteLines() and noteHeight(), so a row fills the height reported for it only
 * if font size, note size and page height stay unchanged between the two calls.
 */
#include "exchange/XAPrintTasklistViewDelegate.h"

#include "core/XAHelper.h"
#include "store/XADBHelper.h"

#include <QtMath>

#include <QPainter>
#include <QTextLayout>

namespace {
// Notes wrap at word boundaries and, where a word is wider than the note,
// inside the word: nothing runs past the page's edge.
QTextOption noteOption()
{
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Pixel sizes by font size option (Large, Normal, Small, any other).
int bySize(int fontSize, int large, int normal, int small, int other)
{
    switch (fontSize) {
    case 0: return large;
    case 1: return normal;
    case 2: return small;
    default: return other;
    }
}
} // namespace

XAPrintTasklistViewDelegate::XAPrintTasklistViewDelegate(QObject *parent)
    : XAPrintItemDelegate(parent)
{
}

int XAPrintTasklistViewDelegate::titleBoxHeight(int fontSize)
{
    // Normal gives 42 * 3 = 126 device pixels, Large 144 and Small 114; a value outside 0 to 2 is
    // treated as Normal.
    return int(bySize(fontSize, 48, 42, 38, 42) * 3.0);
}

int XAPrintTasklistViewDelegate::noteLineCount(int noteSize)
{
    switch (noteSize) {
    case 0: return 6;
    case 1: return 4;
    case 2: return 2;
    default: return 0;
    }
}

QString XAPrintTasklistViewDelegate::noteLines(const QString &comment, bool richText, int noteSize)
{
    QString note = comment.trimmed();
    if (richText)
        note = XADBHelper::flattenHTML(note, true);
    // The count applies to the note's own lines, before wrapping: one long line may still print as
    // several, so fittedNoteLines() checks the height later.
    const int n = noteLineCount(noteSize);
    return n > 0 ? XAHelper::firstNLines(note, n) : QString();
}

// The text starts 153 pixels into the row, so taking off 231 leaves 78 free at the right; the
// floor of 1 keeps the width positive in a very narrow row.
int XAPrintTasklistViewDelegate::noteWidth(int rowWidth)
{
    // The note is measured for the row height and drawn in this one width,
    // so that a wrapped note fits the row at every indentation.
    return qMax(1, rowWidth - 231);
}

float XAPrintTasklistViewDelegate::paintPillBar(QPainter *painter, const QRect &rect,
                                                const QList<QStringList> &entries, int fontSize)
{
    XATheme theme;
    return paintPillBarShapes(painter, rect, entries, theme.lightFont(bySize(fontSize, 40, 32, 24, 36)));
}

QFont XAPrintTasklistViewDelegate::noteFont() const
{
    return runFont(FontKind::Preview, bySize(m_fontSize, 40, 32, 24, 36));
}

XAPrintItemDelegate::Layout XAPrintTasklistViewDelegate::layoutFor(const QStyleOptionViewItem &option) const
{
    const double T = option.rect.top();
    const double H = titleBoxHeight(m_fontSize);
    Layout k;
    k.u = u;
    k.frame = false;
    // For Normal, H is 126: the check box starts 33 pixels down, the name gets 48 pixels and the
    // pills begin at 69.
    k.checkTop = T + (H - 20 * u) / 2;
    k.checkColour = QColor(176, 180, 191);
    k.nameHeight = H / 2 - 5 * u;
    k.pillTop = T + H / 2 + 2 * u;
    k.titleFont = runFont(FontKind::Label, bySize(m_fontSize, 48, 40, 32, 44));
    k.sectionFont = runFont(FontKind::Label, 40);
    k.pillFont = runFont(FontKind::Light, bySize(m_fontSize, 40, 32, 24, 36));
    return k;
}

int XAPrintTasklistViewDelegate::noteHeight(QPainter *painter, const QString &lines, int left, int top,
                                            int width) const
{
    painter->save();
    painter->setFont(noteFont());
    // The extra "xxx" line keeps one line free under the note; the reserved row height and the
    // page check both include it.
    const QRectF box =
        painter->boundingRect(QRectF(left, top, width, 2000), lines + QStringLiteral("\nxxx"), noteOption());
    painter->restore();
    return qCeil(box.height());
}

QString XAPrintTasklistViewDelegate::fittedNoteLines(QPainter *painter, const QString &lines, int width) const
{
    // The row (title box and note) must stay below the page's height.
    const int room = m_pageHeight - titleBoxHeight(m_fontSize) - 1;
    // With a page height of 3000 and Normal, the note may take 3000 - 126 - 1 = 2873 pixels. An
    // unknown page height (0) leaves it uncut.
    if (m_pageHeight <= 0 || lines.isEmpty() || noteHeight(painter, lines, 0, 0, width) <= room)
        return lines;
    // The wrapped lines as drawn; keep those that fit with the "xxx" line
    // the row height adds.
    QString text = lines;
    // QTextLayout breaks at the line separator, not at a newline. One character replaces one, so
    // the offsets gathered below are valid in lines too.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, noteFont(), painter->device());
    layout.setTextOption(noteOption());
    layout.beginLayout();
    QVector<int> ends;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ends << line.textStart() + line.textLength();
    }
    layout.endLayout();
    const QChar ellipsis(0x2026);
    // The whole note is known not to fit, so the last wrapped line goes first: of 5 lines, 4 are
    // tried, then 3. Each cut is measured again because the ellipsis may wrap onto a new line. At
    // 0 the ellipsis alone is returned, whatever its height.
    for (int keep = ends.size() - 1; keep >= 0; --keep) {
        const QString cut = lines.left(keep > 0 ? ends.at(keep - 1) : 0).trimmed() + ellipsis;
        if (keep == 0 || noteHeight(painter, cut, 0, 0, width) <= room)
            return cut;
    }
    return QString(ellipsis);
}

void XAPrintTasklistViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const RowValues v = rowValues(index);
    if (!paintRow(painter, option, index, v, layoutFor(option)))
        return;
    // i. the note block
    const int L = option.rect.left();
    const int W = option.rect.width();
    const double T = option.rect.top();
    const double H = titleBoxHeight(m_fontSize);
    const double xText = L + 7 * u + 42 * u;
    const int width = noteWidth(W);
    const QString lines = fittedNoteLines(painter, noteLines(v.comment, v.richNote, m_noteSize), width);
    if (lines.trimmed().isEmpty() || noteLineCount(m_noteSize) == 0)
        return;
    // For Normal this is 63 + 45 + 6 = 114 pixels below the row's top, so the note starts 12
    // pixels inside the title box.
    const int nt = int(T + H / 2 + 15 * u + (m_fontSize == 0 ? 3 * u : 2 * u));
    const int left = qRound(xText + 2 * u);
    const int nh = noteHeight(painter, lines, left, nt, width);
    painter->save();
    painter->setPen(m_noteBlack ? QColor(Qt::black) : QColor(Qt::gray));
    painter->setFont(noteFont());
    painter->drawText(QRectF(left, nt, width, int(21 * u + u * nh)), lines, noteOption());
    painter->restore();
}

QSize XAPrintTasklistViewDelegate::painterSizeHint(QPainter *painter, const QStyleOptionViewItem &option,
                                                   const QModelIndex &index) const
{
    const RowValues v = rowValues(index);
    const int W = option.rect.width();
    int n = 0;
    const QString lines = noteLines(v.comment, v.richNote, m_noteSize);
    // Section rows and rows without a printable note keep the bare title box; a note 200 pixels
    // high makes a Normal row 326.
    if (!v.isSection() && !lines.trimmed().isEmpty())
        n = noteHeight(painter, fittedNoteLines(painter, lines, noteWidth(W)), 0, 0, noteWidth(W));
    return QSize(W, int(titleBoxHeight(m_fontSize) + n));
}
