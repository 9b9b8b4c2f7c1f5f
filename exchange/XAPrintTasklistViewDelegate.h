#pragma once
// The task sheet layout of printed rows: a title box whose height follows
// the font size, and below it up to 6, 4 or 2 lines of the task's note (the
// note size), grey or, for high contrast, black. Section rows print as
// centred labels.
#include "exchange/XAPrintItemDelegate.h"

class XAPrintTasklistViewDelegate : public XAPrintItemDelegate
{
    Q_OBJECT
public:
    explicit XAPrintTasklistViewDelegate(QObject *parent = nullptr);

    // 0 Large, 1 Normal, 2 Small.
    void setFontSize(int fontSize) { m_fontSize = fontSize; }
    // 0 Large (6 lines), 1 Normal (4), 2 Small (2), 3 None.
    void setNoteSize(int noteSize) { m_noteSize = noteSize; }
    void setNoteColorBlack(bool black) { m_noteBlack = black; }
    // The height of the printed page (0: unknown). A row never grows past
    // it: a note that would is cut to the lines that fit, ending in "…".
    void setPageHeight(int pageHeight) { m_pageHeight = pageHeight; }
    int fontSize() const { return m_fontSize; }
    int noteSize() const { return m_noteSize; }
    bool noteColorBlack() const { return m_noteBlack; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize painterSizeHint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

    using XAPrintItemDelegate::paintPillBar;
    // A pill bar in the light font of a font size; returns the width used.
    static float paintPillBar(QPainter *painter, const QRect &rect, const QList<QStringList> &entries, int fontSize);

    // The title box height in device pixels for a font size.
    static int titleBoxHeight(int fontSize);
    // How many note lines a note size prints (0 for None).
    static int noteLineCount(int noteSize);
    // The note as printed: trimmed, rich text flattened to plain text, cut
    // to the note size's lines.
    static QString noteLines(const QString &comment, bool richText, int noteSize);
    // The width the note is measured and drawn in, for a row of width W.
    static int noteWidth(int rowWidth);

private:
    Layout layoutFor(const QStyleOptionViewItem &option) const;
    QFont noteFont() const;
    int noteHeight(QPainter *painter, const QString &lines, int left, int top, int width) const;
    // The note lines as printed in a row of width W: cut when the row
    // would not fit on one page.
    QString fittedNoteLines(QPainter *painter, const QString &lines, int width) const;

    double u = 3.0;
    int m_fontSize = 1;
    int m_noteSize = 1;
    bool m_noteBlack = false;
    int m_pageHeight = 0;
};
