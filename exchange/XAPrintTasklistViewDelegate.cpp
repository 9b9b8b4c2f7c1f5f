#include "exchange/XAPrintTasklistViewDelegate.h"

#include "core/XAHelper.h"
#include "store/XADBHelper.h"

#include <QPainter>

namespace {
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
    const int n = noteLineCount(noteSize);
    return n > 0 ? XAHelper::firstNLines(note, n) : QString();
}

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
    const QRect box = painter->boundingRect(QRect(left, top, width, 2000), Qt::AlignLeft | Qt::TextWordWrap,
                                            lines + QStringLiteral("\nxxx"));
    painter->restore();
    return box.height();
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
    const QString lines = noteLines(v.comment, v.richNote, m_noteSize);
    if (lines.trimmed().isEmpty() || noteLineCount(m_noteSize) == 0)
        return;
    const int nt = int(T + H / 2 + 15 * u + (m_fontSize == 0 ? 3 * u : 2 * u));
    const int left = qRound(xText + 2 * u);
    const int width = noteWidth(W);
    const int nh = noteHeight(painter, lines, left, nt, width);
    painter->save();
    painter->setPen(m_noteBlack ? QColor(Qt::black) : QColor(Qt::gray));
    painter->setFont(noteFont());
    painter->drawText(QRect(left, nt, width, int(21 * u + u * nh)), Qt::AlignLeft | Qt::TextWordWrap, lines);
    painter->restore();
}

QSize XAPrintTasklistViewDelegate::painterSizeHint(QPainter *painter, const QStyleOptionViewItem &option,
                                                   const QModelIndex &index) const
{
    const RowValues v = rowValues(index);
    const int W = option.rect.width();
    int n = 0;
    const QString lines = noteLines(v.comment, v.richNote, m_noteSize);
    if (!v.isSection() && !lines.trimmed().isEmpty())
        n = noteHeight(painter, lines, 0, 0, noteWidth(W));
    return QSize(W, int(titleBoxHeight(m_fontSize) + n));
}
