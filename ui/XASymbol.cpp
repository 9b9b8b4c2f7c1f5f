#include "XASymbol.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPainterPathStroker>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtMath>
#include <QtQml>

namespace {

// The shapes are drawn in units of a thousandth of the font's em, with the
// origin at the start of the baseline and y growing downwards (negative
// above the baseline), as a font's glyphs are; each symbol keeps the width
// and the place on the line that the usual fallback font gives it, so that
// rows and buttons keep their layout.
struct Shape
{
    QPainterPath path;
    qreal advance = 0;
};

class ShapeBuilder
{
public:
    QPainterPath path;

    void polygon(std::initializer_list<QPointF> points)
    {
        path.addPolygon(QPolygonF(QVector<QPointF>(points)));
        path.closeSubpath();
    }
    void rect(qreal x0, qreal y0, qreal x1, qreal y1) { path.addRect(QRectF(QPointF(x0, y0), QPointF(x1, y1))); }
    void circle(qreal cx, qreal cy, qreal r) { path.addEllipse(QPointF(cx, cy), r, r); }
    void stroke(const QPainterPath &line, qreal width, Qt::PenCapStyle cap = Qt::FlatCap,
                Qt::PenJoinStyle join = Qt::MiterJoin)
    {
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(cap);
        stroker.setJoinStyle(join);
        path.addPath(stroker.createStroke(line));
    }
    void line(std::initializer_list<QPointF> points, qreal width, Qt::PenCapStyle cap = Qt::FlatCap,
              Qt::PenJoinStyle join = Qt::MiterJoin)
    {
        QPainterPath p;
        bool first = true;
        for (const QPointF &pt : points) {
            if (first)
                p.moveTo(pt);
            else
                p.lineTo(pt);
            first = false;
        }
        stroke(p, width, cap, join);
    }
    // A five-pointed star (pointing up) around (cx, cy).
    static QPainterPath star(qreal cx, qreal cy, qreal outer)
    {
        const qreal inner = outer * 0.382;
        QPainterPath p;
        for (int i = 0; i < 10; ++i) {
            const qreal r = (i % 2) ? inner : outer;
            const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
            const QPointF pt(cx + r * qCos(a), cy + r * qSin(a));
            if (i == 0)
                p.moveTo(pt);
            else
                p.lineTo(pt);
        }
        p.closeSubpath();
        return p;
    }
};

// Arrows: a shaft with a head of two strokes.
const qreal kArrowWidth = 83;

bool buildShape(uint symbol, Shape *shape)
{
    ShapeBuilder b;
    qreal advance = 838;
    switch (symbol) {
    case 0x25BE: // ▾ small down triangle
        b.polygon({{3, -509}, {499, -509}, {251, -11}});
        advance = 502;
        break;
    case 0x25B8: // ▸ small right triangle
        b.polygon({{3, -11}, {3, -509}, {499, -260}});
        advance = 502;
        break;
    case 0x25B4: // ▴ small up triangle
        b.polygon({{3, -11}, {251, -509}, {499, -11}});
        advance = 502;
        break;
    case 0x22EF: // ⋯ midline ellipsis
        for (qreal cx : {166.0, 500.0, 833.0})
            b.circle(cx, -311, 60);
        advance = 1000;
        break;
    case 0x2715: // ✕ multiplication x
        b.line({{170, -613}, {667, -116}}, 98);
        b.line({{667, -613}, {170, -116}}, 98);
        break;
    case 0x2713: // ✓ check mark
        b.line({{196, -286}, {268, -140}, {632, -598}}, 92, Qt::RoundCap, Qt::RoundJoin);
        break;
    case 0x2605: // ★ black star
        b.path.addPath(ShapeBuilder::star(448, -321, 402));
        advance = 896;
        break;
    case 0x2606: { // ☆ white star
        QPainterPath outline = ShapeBuilder::star(448, -330, 380);
        b.stroke(outline, 52, Qt::FlatCap, Qt::MiterJoin);
        advance = 896;
        break;
    }
    case 0x270E: { // ✎ pencil, writing down to the left: a solid body
        // and tip with a thin gap between, so it reads at small sizes
        QTransform t;
        t.translate(100, -80);
        t.rotate(-45);
        QPainterPath body;
        body.addRect(QRectF(205, -100, 560, 200));
        QPainterPath tip;
        tip.moveTo(0, 0);
        tip.lineTo(165, -100);
        tip.lineTo(165, 100);
        tip.closeSubpath();
        b.path.addPath(t.map(body));
        b.path.addPath(t.map(tip));
        break;
    }
    case 0x2691: { // ⚑ black flag
        b.rect(205, -731, 252, -3);
        QPainterPath flag;
        flag.moveTo(252, -690);
        flag.cubicTo(420, -740, 540, -560, 728, -603);
        flag.lineTo(728, -234);
        flag.cubicTo(540, -190, 420, -360, 252, -281);
        flag.closeSubpath();
        b.path.addPath(flag);
        advance = 896;
        break;
    }
    case 0x2630: // ☰ trigram: three bars
        b.rect(83, -729, 813, -631);
        b.rect(83, -413, 813, -315);
        b.rect(83, -98, 813, 0);
        advance = 896;
        break;
    case 0x25A4: { // ▤ square with horizontal fill
        QPainterPath frame;
        frame.addRect(QRectF(QPointF(118, -615), QPointF(826, 95)));
        b.stroke(frame, 56);
        for (qreal y : {-472.0, -330.0, -188.0, -46.0})
            b.rect(146, y - 43, 798, y + 43);
        advance = 945;
        break;
    }
    case 0x21C5: // ⇅ up arrow beside down arrow
        b.line({{272, -10}, {272, -700}}, kArrowWidth);
        b.line({{88, -510}, {272, -694}, {456, -510}}, kArrowWidth);
        b.line({{566, -729}, {566, -30}}, kArrowWidth);
        b.line({{381, -218}, {566, -36}, {750, -218}}, kArrowWidth);
        break;
    case 0x2190: // ← left arrow
        b.line({{781, -313}, {110, -313}}, kArrowWidth);
        b.line({{270, -498}, {86, -313}, {270, -129}}, kArrowWidth);
        break;
    case 0x2600: { // ☀ sun with rays
        const QPointF c(450, -367);
        b.circle(c.x(), c.y(), 150);
        for (int i = 0; i < 8; ++i) {
            const qreal a = qDegreesToRadians(45.0 * i);
            const QPointF d(qCos(a), qSin(a));
            b.line({c + 220 * d, c + 360 * d}, 44);
        }
        advance = 896;
        break;
    }
    case 0x21BB: { // ↻ clockwise open circle arrow
        QPainterPath arc;
        const QRectF circle(QPointF(172, -622), QPointF(694, -100));
        arc.arcMoveTo(circle, 45);
        arc.arcTo(circle, 45, -270);
        b.stroke(arc, kArrowWidth);
        b.line({{120, -638}, {338, -638}, {338, -420}}, kArrowWidth);
        break;
    }
    case 0x21B3: // ↳ down then right arrow
        b.line({{250, -729}, {250, -200}, {640, -200}}, kArrowWidth);
        b.line({{448, -385}, {633, -200}, {448, -15}}, kArrowWidth);
        break;
    case 0x2709: { // ✉ envelope
        QPainterPath env;
        env.addRect(QRectF(QPointF(92, -594), QPointF(746, -134)));
        b.stroke(env, 48);
        b.line({{100, -586}, {419, -360}, {738, -586}}, 48);
        b.line({{100, -142}, {340, -318}}, 40);
        b.line({{738, -142}, {498, -318}}, 40);
        break;
    }
    case 0x25CF: // ● black circle
        b.circle(437, -259, 382);
        advance = 873;
        break;
    case 0x25E2: // ◢ lower right triangle
        b.polygon({{3, 123}, {766, -643}, {766, 123}});
        advance = 769;
        break;
    case 0x2197: // ↗ north east arrow
        b.line({{170, -55}, {650, -535}}, kArrowWidth);
        b.line({{400, -546}, {662, -546}, {662, -285}}, kArrowWidth);
        break;
    case 0x2261: // ≡ identical to
        b.rect(106, -537, 732, -454);
        b.rect(106, -355, 732, -272);
        b.rect(106, -173, 732, -90);
        break;
    case 0x2262: // ≢ not identical to
        b.rect(106, -537, 732, -454);
        b.rect(106, -355, 732, -272);
        b.rect(106, -173, 732, -90);
        b.line({{240, 10}, {598, -640}}, kArrowWidth);
        break;
    case 0x2263: // ≣ strictly equivalent to
        b.rect(106, -629, 732, -546);
        b.rect(106, -447, 732, -364);
        b.rect(106, -265, 732, -182);
        b.rect(106, -83, 732, 0);
        break;
    case 0x21E4: // ⇤ left arrow to bar
        b.rect(52, -523, 135, -103);
        b.line({{781, -313}, {170, -313}}, kArrowWidth);
        b.line({{357, -498}, {172, -313}, {357, -129}}, kArrowWidth);
        break;
    case 0x21E5: // ⇥ right arrow to bar
        b.rect(703, -523, 786, -103);
        b.line({{57, -313}, {668, -313}}, kArrowWidth);
        b.line({{481, -498}, {666, -313}, {481, -129}}, kArrowWidth);
        break;
    default:
        return false;
    }
    b.path.setFillRule(Qt::WindingFill);
    shape->path = b.path;
    shape->advance = advance;
    return true;
}

const uint kShapedSymbols[] = {0x25BE, 0x25B8, 0x25B4, 0x22EF, 0x2715, 0x2713, 0x2605, 0x2606, 0x270E,
                               0x2691, 0x2630, 0x25A4, 0x21C5, 0x2190, 0x2600, 0x21BB, 0x21B3, 0x2709,
                               0x25CF, 0x25E2, 0x2197, 0x2261, 0x2262, 0x2263, 0x21E4, 0x21E5};

// The shape of a single-symbol text, or null. Built once a symbol; used on
// the GUI thread (layout) and the render threads (drawing).
const Shape *shapeFor(const QString &text)
{
    if (text.size() != 1)
        return nullptr;
    static QMutex lock;
    static QHash<uint, Shape> shapes;
    const uint symbol = text.at(0).unicode();
    QMutexLocker locked(&lock);
    auto it = shapes.find(symbol);
    if (it == shapes.end()) {
        Shape shape;
        if (!buildShape(symbol, &shape))
            return nullptr;
        it = shapes.insert(symbol, shape);
    }
    return &it.value();
}

// A shape is the same in every weight and style of the font (a bold
// font's is drawn a little heavier): its line is measured with the regular
// face of the family, so that no other face of the family is loaded for it.
QFont regularFace(const QFont &font)
{
    QFont regular = font;
    regular.setWeight(QFont::Normal);
    regular.setItalic(false);
    regular.setUnderline(false);
    regular.setStrikeOut(false);
    return regular;
}

qreal emPixels(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return QFontInfo(regularFace(font)).pixelSize();
}

// The images and textures of the symbols drawn, by look. Images are shared
// by all windows; textures belong to one window's scene graph and are used
// on its render thread, hence the lock.
struct SymbolImage
{
    QImage image;
    QPoint origin;
};

QMutex &cacheLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, SymbolImage> &symbolImages()
{
    static QHash<QString, SymbolImage> images;
    return images;
}

QHash<QQuickWindow *, QHash<QString, QSGTexture *>> &symbolTextures()
{
    static QHash<QQuickWindow *, QHash<QString, QSGTexture *>> textures;
    return textures;
}

QString lookKey(const QString &text, const QFont &font, const QColor &color, qreal dpr)
{
    // A shape depends on the font's size and boldness only.
    const QString look = shapeFor(text) ? QStringLiteral("%1px%2").arg(emPixels(font)).arg(font.weight() >= QFont::Bold)
                                        : font.key();
    return QStringLiteral("%1|%2|%3|%4").arg(text, look, color.name(QColor::HexArgb)).arg(dpr);
}

} // namespace

XASymbol::XASymbol(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    updateImplicitSize();
}

void XASymbol::registerQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qmlRegisterType<XASymbol>("com.plomvander.XASymbol", 1, 0, "XASymbol");
}

QString XASymbol::shapedSymbols()
{
    QString all;
    for (uint symbol : kShapedSymbols)
        all.append(QChar(symbol));
    return all;
}

bool XASymbol::isShaped() const { return shapeFor(_text) != nullptr; }

void XASymbol::setText(const QString &text)
{
    if (_text == text)
        return;
    _text = text;
    updateImplicitSize();
    emit textChanged();
    update();
}

void XASymbol::setColor(const QColor &color)
{
    if (_color == color)
        return;
    _color = color;
    emit colorChanged();
    update();
}

void XASymbol::setFont(const QFont &font)
{
    if (_font == font)
        return;
    _font = font;
    updateImplicitSize();
    emit fontChanged();
    update();
}

void XASymbol::setHorizontalAlignment(int alignment)
{
    if (_hAlign == alignment)
        return;
    _hAlign = alignment;
    emit horizontalAlignmentChanged();
    update();
}

void XASymbol::setVerticalAlignment(int alignment)
{
    if (_vAlign == alignment)
        return;
    _vAlign = alignment;
    emit verticalAlignmentChanged();
    update();
}

// As a Label of the text: as wide as the text's advance and as high as a
// line of the font (the interface font's metrics only: no fallback font is
// looked up for a shaped symbol).
void XASymbol::updateImplicitSize()
{
    const Shape *shape = shapeFor(_text);
    if (shape || _text.isEmpty()) {
        // A font's line, measured once: rows set and toggle their symbols
        // (a check mark shown on completion) with a handful of fonts.
        struct Line {
            qreal ascent;
            qreal height;
        };
        static QHash<QFont, Line> lines;
        const QFont measured = shape ? regularFace(_font) : _font;
        auto it = lines.constFind(measured);
        if (it == lines.constEnd()) {
            if (lines.size() > 256)
                lines.clear();
            const QFontMetricsF metrics(measured);
            it = lines.insert(measured, Line{metrics.ascent(), metrics.height()});
        }
        _ascent = it->ascent;
        _lineHeight = it->height;
        _advance = shape ? shape->advance * emPixels(_font) / 1000.0 : 0;
    } else {
        const QFontMetricsF metrics(_font);
        _ascent = metrics.ascent();
        _lineHeight = metrics.height();
        _advance = metrics.horizontalAdvance(_text);
    }
    setImplicitSize(qCeil(_advance), qCeil(_lineHeight));
    emit contentSizeChanged();
}

QImage XASymbol::symbolImage(const QString &text, const QFont &font, const QColor &color, qreal devicePixelRatio,
                             QPoint *origin)
{
    const qreal scale = devicePixelRatio;
    const Shape *shape = shapeFor(text);
    QPainterPath path;
    if (shape) {
        const qreal unit = emPixels(font) * scale / 1000.0;
        QPainterPath units = shape->path;
        if (font.weight() >= QFont::Bold) {
            QPainterPathStroker heavier;
            heavier.setWidth(36);
            heavier.setJoinStyle(Qt::RoundJoin);
            units = units.united(heavier.createStroke(units));
        }
        path = QTransform::fromScale(unit, unit).map(units);
    } else {
        QFont scaled = font;
        if (font.pixelSize() > 0)
            scaled.setPixelSize(qMax(1, qRound(font.pixelSize() * scale)));
        else
            scaled.setPointSizeF(font.pointSizeF() * scale);
        path.addText(0, 0, scaled, text);
    }
    // The symbol's pixels with a pixel of margin, and the baseline's start
    // on a whole pixel.
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty()) {
        if (origin)
            *origin = QPoint();
        return QImage();
    }
    const int left = qFloor(bounds.left()) - 1;
    const int top = qFloor(bounds.top()) - 1;
    const int right = qCeil(bounds.right()) + 1;
    const int bottom = qCeil(bounds.bottom()) + 1;
    QImage image(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-left, -top);
    painter.fillPath(path, color);
    painter.end();
    if (origin)
        *origin = QPoint(-left, -top);
    return image;
}

QSGNode *XASymbol::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QQuickWindow *win = window();
    if (!win || _text.isEmpty() || _color.alpha() == 0) {
        delete oldNode;
        return nullptr;
    }
    const qreal dpr = win->effectiveDevicePixelRatio();
    const QString key = lookKey(_text, _font, _color, dpr);
    QSGTexture *texture = nullptr;
    QPoint origin;
    QSize imageSize;
    {
        QMutexLocker locked(&cacheLock());
        auto imageIt = symbolImages().find(key);
        if (imageIt == symbolImages().end()) {
            SymbolImage made;
            made.image = symbolImage(_text, _font, _color, dpr, &made.origin);
            imageIt = symbolImages().insert(key, made);
        }
        if (imageIt->image.isNull()) {
            delete oldNode;
            return nullptr;
        }
        origin = imageIt->origin;
        imageSize = imageIt->image.size();
        auto &textures = symbolTextures();
        if (!textures.contains(win)) {
            // The window's textures go with its scene graph.
            connect(win, &QQuickWindow::sceneGraphInvalidated, win, [win]() {
                QMutexLocker gone(&cacheLock());
                qDeleteAll(symbolTextures().take(win));
            }, Qt::DirectConnection);
            // A render loop that keeps its context for the other windows
            // (the software one) invalidates nothing when one window goes.
            connect(win, &QObject::destroyed, [win]() {
                QMutexLocker gone(&cacheLock());
                qDeleteAll(symbolTextures().take(win));
            });
        }
        QSGTexture *&made = textures[win][key];
        if (!made)
            made = win->createTextureFromImage(
                imageIt->image, QQuickWindow::CreateTextureOptions(QQuickWindow::TextureHasAlphaChannel)
                                    | QQuickWindow::TextureCanUseAtlas);
        texture = made;
    }

    // Where a Label would put the text: its line aligned in the item, the
    // symbol on the line's baseline; the baseline's start on a whole device
    // pixel, so the shared image draws 1:1.
    qreal x = 0;
    if (_hAlign & Qt::AlignRight)
        x = width() - _advance;
    else if (_hAlign & Qt::AlignHCenter)
        x = (width() - _advance) / 2;
    qreal y = 0;
    if (_vAlign & Qt::AlignBottom)
        y = height() - _lineHeight;
    else if (_vAlign & Qt::AlignVCenter)
        y = (height() - _lineHeight) / 2;
    const qreal baseX = qRound(x * dpr) / dpr;
    const qreal baseY = qRound((y + _ascent) * dpr) / dpr;

    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (!node) {
        node = win->createImageNode();
        node->setOwnsTexture(false);
        node->setFiltering(QSGTexture::Linear);
    }
    if (node->texture() != texture)
        node->setTexture(texture);
    node->setSourceRect(QRectF(QPointF(0, 0), QSizeF(imageSize)));
    node->setRect(QRectF(baseX - origin.x() / dpr, baseY - origin.y() / dpr, imageSize.width() / dpr,
                         imageSize.height() / dpr));
    return node;
}
