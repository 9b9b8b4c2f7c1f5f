#pragma once
// A symbol of the interface (the fold arrows ▾ ▸ ▴, ⋯, ✕, ✓, ☆ ★, ✎, ⚑
// and the other marks the interface font lacks), drawn as a vector shape
// in the given colour instead of as text. Drawn as text, each of these
// symbols makes the text system look for a fallback font and build one
// more glyph cache (texture) for it; drawn here, the symbols of one look
// share one small image in the scene graph's atlas and batch with each
// other. The item is laid out like a Label with the same text and font:
// the same implicit size, the symbol at the same place on the baseline,
// and the same horizontal and vertical alignment. Text it has no shape
// for is drawn as text with the same font.
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QQuickItem>

class XASymbol : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY
                   horizontalAlignmentChanged)
    Q_PROPERTY(int verticalAlignment READ verticalAlignment WRITE setVerticalAlignment NOTIFY
                   verticalAlignmentChanged)
    // True when the text is a symbol with its own shape (drawn without any font).
    Q_PROPERTY(bool shaped READ isShaped NOTIFY textChanged)
    // As a Text's: the width and height of the symbol's line.
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY contentSizeChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentSizeChanged)
public:
    explicit XASymbol(QQuickItem *parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString &text);
    QColor color() const { return _color; }
    void setColor(const QColor &color);
    QFont font() const { return _font; }
    void setFont(const QFont &font);
    int horizontalAlignment() const { return _hAlign; }
    void setHorizontalAlignment(int alignment);
    int verticalAlignment() const { return _vAlign; }
    void setVerticalAlignment(int alignment);
    bool isShaped() const;
    qreal contentWidth() const { return _advance; }
    qreal contentHeight() const { return _lineHeight; }

    // The symbols with their own shape.
    static QString shapedSymbols();
    // The image of a symbol as the item draws it: `text` in `font` and
    // `color`, at `devicePixelRatio`; `origin` receives the position of the
    // baseline's start in the image (in device pixels).
    static QImage symbolImage(const QString &text, const QFont &font, const QColor &color,
                              qreal devicePixelRatio, QPoint *origin = nullptr);

    static void registerQmlTypes();

signals:
    void textChanged();
    void colorChanged();
    void fontChanged();
    void horizontalAlignmentChanged();
    void verticalAlignmentChanged();
    void contentSizeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    void updateImplicitSize();

    QString _text;
    QColor _color = Qt::black;
    QFont _font;
    int _hAlign = Qt::AlignLeft;
    int _vAlign = Qt::AlignTop;
    qreal _advance = 0;
    qreal _ascent = 0;
    qreal _lineHeight = 0;
};
