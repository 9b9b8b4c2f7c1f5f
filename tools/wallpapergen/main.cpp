// Paints the program's own background images and theme thumbnails, from
// code and a fixed seed (the same files on every run), into
// <resources>/Wallpapers:
//   Classic/          four small seamless tiles (paper, notepad, steel blue, wood)
//   Depositphotos*/   the scenic backgrounds, 1920 x 1200 JPEG
//   Themes2017/thumbs the twelve theme preset thumbnails (PNG)
// and writes wallpapers.qrc, which serves each file at the url the work area
// and the pickers use (see core/XAIntegratedWallpapers).
// Usage: quenmark_wallpapergen <resources folder>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QtMath>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// The scene painters place things partly by fractions of W and H and partly by fixed pixel
// offsets, so another size needs each scene looked at again. themeThumb also cuts its sea picture
// with these constants and so expects an image of this size.
const int W = 1920;
const int H = 1200;

// --- Small helpers --------------------------------------------------------------

struct Rng {
    // The state moves on with every draw, so the number and order of draws is part of a picture:
    // one extra draw early in a painter shifts everything after it, down to the grain. The
    // engine's sequence is fixed by the C++ standard but the distributions' algorithms are not, so
    // equal files also need the same standard library.
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    // Uniform in [lo, hi): hi itself is left out, which is why TileNoise values stay below 1.
    double operator()(double lo = 0.0, double hi = 1.0)
    {
        return std::uniform_real_distribution<double>(lo, hi)(gen);
    }
    // Unlike the call operator this includes both ends, so an index into a list needs size - 1 as
    // hi, and hi must not be below lo.
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
    // The distribution is built anew for the call, so no spare value is carried from one draw to
    // the next.
    double gauss(double mean, double sd) { return std::normal_distribution<double>(mean, sd)(gen); }
};

// Linear blend of the four channels. t is clamped, so callers may overshoot: woodTile subtracts
// 0.35 at a joint and simply lands on the dark colour when t drops below 0. For red 52 to 96, t =
// 0.25 gives 63.
QColor mix(const QColor &a, const QColor &b, double t)
{
    t = qBound(0.0, t, 1.0);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// Replaces the alpha rather than scaling it. A caller that wants a share of the present alpha has
// to multiply it in first, as cloud does with light.alphaF() * 0.7. The colour comes in by value,
// so the caller's own stays as it was.
QColor alpha(QColor c, double a)
{
    c.setAlphaF(qBound(0.0, a, 1.0));
    return c;
}

// Filled opaque, so painting over it leaves alpha at 255. The format is the one blur and grain
// work in, which spares a conversion there.
QImage canvas(int w = W, int h = H)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    return img;
}

// Stop positions are fractions of the height of r, from 0 at its top to 1 at its bottom, not of
// the image. A sky that ends at the horizon therefore reaches its last colour exactly there.
void verticalGradient(QPainter &p, const QRectF &r, const QList<QPair<double, QColor>> &stops)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    for (const auto &s : stops)
        g.setColorAt(s.first, s.second);
    p.fillRect(r, g);
}

// Leaves the painter without a pen and with the gradient as its brush. Whoever draws a solid shape
// next must set a brush first, as the sun discs do after their glow.
void glow(QPainter &p, const QPointF &c, double radius, const QColor &color)
{
    QRadialGradient g(c, radius);
    g.setColorAt(0, color);
    // Same colour at zero alpha, so the disc runs out into the background without a visible rim.
    g.setColorAt(1, alpha(color, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
}

// Three box blurs in each direction: close to a Gaussian of that radius.
void blur(QImage &img, int radius)
{
    // A zero radius would average a pixel with itself alone, so there is nothing to do.
    if (radius < 1)
        return;
    // The pixel access below casts scan lines to QRgb and needs 32 bits per pixel. Premultiplied
    // channels can also be averaged one by one without transparent pixels lending their colour. No
    // painter may be active on the image, as its contents are replaced here.
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width();
    const int h = img.height();
    // Holds one row or column, hence the longer of the two sides; both directions share it.
    std::vector<quint32> line(size_t(qMax(w, h)));
    // One box blur along rows or along columns. The running sum makes the cost per pixel
    // independent of the radius.
    auto pass = [&](bool horizontal) {
        const int len = horizontal ? w : h;
        const int count = horizontal ? h : w;
        for (int k = 0; k < count; ++k) {
            // Pixel i of the current row or column k, as a reference, so that the same loop can
            // read and write in both directions.
            auto at = [&](int i) -> QRgb & {
                return horizontal ? reinterpret_cast<QRgb *>(img.scanLine(k))[i]
                                  : reinterpret_cast<QRgb *>(img.scanLine(i))[k];
            };
            // The line is copied first because results are written in place, while the window
            // still needs original values of pixels already overwritten.
            for (int i = 0; i < len; ++i)
                line[size_t(i)] = at(i);
            // Order in the array: alpha, red, green, blue.
            long sum[4] = {0, 0, 0, 0};
            const int win = 2 * radius + 1;
            auto add = [&](int i, int sign) {
                // Past the ends the border pixel is repeated. The window thus holds win samples
                // everywhere and the edges do not darken.
                const QRgb c = line[size_t(qBound(0, i, len - 1))];
                sum[0] += sign * qAlpha(c);
                sum[1] += sign * qRed(c);
                sum[2] += sign * qGreen(c);
                sum[3] += sign * qBlue(c);
            };
            // The window for pixel 0 is filled in full; from there on it only slides.
            for (int i = -radius; i <= radius; ++i)
                add(i, 1);
            for (int i = 0; i < len; ++i) {
                // Integer division rounds the four channels down alike. As no premultiplied colour
                // sum exceeds the alpha sum, the result keeps colour <= alpha and stays a valid
                // pixel.
                at(i) = qRgba(int(sum[1] / win), int(sum[2] / win), int(sum[3] / win), int(sum[0] / win));
                // Moves the window to pixel i + 1. With radius 3 and i = 10 it covers 7 to 13;
                // adding 14 and dropping 7 leaves 8 to 14, centred on 11.
                add(i + radius + 1, 1);
                add(i - radius, -1);
            }
        }
    };
    // One box of radius 18 has a variance of (37 * 37 - 1) / 12 = 114, three of them 342, which is
    // a standard deviation of about 18.5. The radius can thus be read as roughly the sigma of the
    // result; a pixel reaches up to three radii away.
    for (int n = 0; n < 3; ++n) {
        pass(true);
        pass(false);
    }
}

// Fine grain over the whole image, so that smooth gradients do not band.
void grain(QImage &img, Rng &rng, double amount)
{
    // Comes after blurring in the scenes, since a blur would smooth the grain away again.
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // One draw serves the three colour channels, so the grain changes brightness and not
            // hue. The cast cuts towards zero: a draw between -1 and 1 leaves the pixel as it is.
            const int d = int(rng.gauss(0, amount));
            const QRgb c = row[x];
            // The upper bound is the pixel's alpha, not 255, because a premultiplied channel may
            // not exceed it. In an opaque pixel, 254 with d = 3 becomes 255.
            row[x] = qRgba(qBound(0, qRed(c) + d, qAlpha(c)), qBound(0, qGreen(c) + d, qAlpha(c)),
                           qBound(0, qBlue(c) + d, qAlpha(c)), qAlpha(c));
        }
    }
}

// A ridge line by midpoint displacement, from x = 0 to x = width.
QVector<QPointF> ridge(Rng &rng, double width, double baseY, double amplitude, double roughness, int depth = 9)
{
    // A power of two, so that halving the step hits an exact midpoint down to step 2. Depth 9
    // gives 512 segments and 513 points.
    const int n = 1 << depth;
    QVector<double> ys(n + 1);
    // The two ends are fixed first, within half the amplitude of baseY; the points between them
    // are derived from these.
    ys[0] = baseY + rng(-amplitude, amplitude) * 0.5;
    ys[n] = baseY + rng(-amplitude, amplitude) * 0.5;
    double amp = amplitude;
    // From coarse to fine: step 512 sets point 256 from 0 and 512, step 256 sets 128 and 384, and
    // so on. The order matters, since a round reads heights that the round before has written.
    for (int step = n; step > 1; step /= 2) {
        for (int i = 0; i < n; i += step) {
            ys[i + step / 2] = (ys[i] + ys[i + step]) / 2 + rng(-amp, amp);
        }
        // Roughness below 1 makes finer detail lower: 110 with 0.55 goes 110, 60.5, 33.3. The
        // offsets add up to less than amplitude / (1 - roughness), which bounds how far a peak can
        // stray from the line between the ends.
        amp *= roughness;
    }
    QVector<QPointF> pts;
    // Evenly spaced with both ends included; over 1920 pixels and 512 segments that is a point
    // every 3.75 pixels.
    for (int i = 0; i <= n; ++i)
        pts << QPointF(width * i / n, ys[i]);
    return pts;
}

// Closes the line down to bottom and fills the area, so the painter's order decides which range
// hides which. The line must have at least one point and should run from left to right. The
// current brush is left alone, but the pen is off afterwards.
void fillBelow(QPainter &p, const QVector<QPointF> &line, double bottom, const QBrush &brush)
{
    QPainterPath path;
    path.moveTo(line.first().x(), bottom);
    for (const QPointF &pt : line)
        path.lineTo(pt);
    path.lineTo(line.last().x(), bottom);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(path, brush);
}

// A soft cloud: a cluster of blurred white puffs.
void cloud(QPainter &p, Rng &rng, const QPointF &c, double size, const QColor &light, const QColor &shade)
{
    // size is the half width of the cluster and is divided by below, so it must not be zero.
    const int puffs = rng.integer(9, 16);
    for (int i = 0; i < puffs; ++i) {
        const double dx = rng(-1.0, 1.0) * size;
        // Puffs far from the middle scatter less in height, which gives the cloud tapered ends: up
        // to 0.25 * size at dx = 0, but only 0.1 * size at dx = size.
        const double dy = rng(-0.25, 0.25) * size * (1.0 - qAbs(dx) / size * 0.6);
        // The radius shrinks outwards too, down to 60 percent at the ends.
        const double r = size * rng(0.28, 0.55) * (1.0 - qAbs(dx) / size * 0.4);
        const QPointF at(c.x() + dx, c.y() + dy);
        // The shade disc sits a quarter radius lower and the light disc, drawn over it, a little
        // up and to the left. What remains visible of the shade is the underside of the puff.
        QRadialGradient g(at + QPointF(0, r * 0.25), r);
        g.setColorAt(0, shade);
        g.setColorAt(1, alpha(shade, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(at + QPointF(0, r * 0.25), r, r);
        QRadialGradient g2(at - QPointF(r * 0.15, r * 0.2), r);
        g2.setColorAt(0, light);
        // light usually comes with a low alpha of its own, and alpha() would overwrite it, so the
        // share is taken from the present value: 50 of 255 becomes 35.
        g2.setColorAt(0.55, alpha(light, light.alphaF() * 0.7));
        g2.setColorAt(1, alpha(light, 0));
        p.setBrush(g2);
        p.drawEllipse(at - QPointF(r * 0.15, r * 0.2), r, r);
    }
}

void stars(QPainter &p, Rng &rng, const QRectF &r, int count, double maxSize, const QColor &tint)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng(r.left(), r.right()), rng(r.top(), r.bottom()));
        // The cube makes bright stars rare: a draw of 0.5 yields only 0.125. Size and opacity both
        // follow b, so large stars are also the bright ones.
        const double b = std::pow(rng(), 3.0);
        const double size = 0.5 + b * maxSize;
        p.setBrush(alpha(mix(Qt::white, tint, rng(0, 0.5)), 0.35 + b * 0.65));
        p.drawEllipse(at, size, size);
        // b exceeds 0.85 when the draw exceeds about 0.947, so roughly one star in nineteen gets a
        // halo. glow changes the brush, which the next round sets again.
        if (b > 0.85)
            glow(p, at, size * 6, alpha(mix(Qt::white, tint, 0.3), 0.25));
    }
}

// A field of blurred light discs (out-of-focus lights).
void bokeh(QPainter &p, Rng &rng, const QRectF &r, int count, double minR, double maxR,
           const QList<QColor> &palette, double maxAlpha)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng(r.left(), r.right()), rng(r.top(), r.bottom()));
        const double rad = rng(minR, maxR);
        // The palette must not be empty, as the index range would then run from 0 to -1.
        const QColor c = palette.at(rng.integer(0, palette.size() - 1));
        QRadialGradient g(at, rad);
        // Centre and rim get separate random strengths, so some discs are brighter at the rim.
        // Holding the colour out to 0.8 of the radius and dropping it in the last fifth gives a
        // disc with a soft edge instead of a glow.
        g.setColorAt(0, alpha(c, maxAlpha * rng(0.4, 1.0)));
        g.setColorAt(0.8, alpha(c, maxAlpha * rng(0.3, 0.8)));
        g.setColorAt(1, alpha(c, 0));
        p.setBrush(g);
        p.drawEllipse(at, rad, rad);
    }
}

// Buildings along a base line; returns nothing, draws silhouettes with windows.
void skyline(QPainter &p, Rng &rng, double baseY, double minH, double maxH, double minW, double maxW,
             const QColor &body, const QColor &window, double litShare, double x0 = -20, double x1 = W + 20)
{
    // x is the left edge of the next building. The default range starts and ends 20 pixels outside
    // the image, so the row shows no beginning or end.
    double x = x0;
    while (x < x1) {
        const double bw = rng(minW, maxW);
        const double bh = rng(minH, maxH);
        // Reaches 2 pixels below the base line so that no gap shows where the ground or the water
        // begins.
        const QRectF b(x, baseY - bh, bw, bh + 2);
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawRect(b);
        // A quarter of the buildings get a stepped top, and half of those an antenna as well. This
        // comes before the windows because it relies on the body brush still being set.
        if (rng() < 0.25) {
            // A stepped top or an antenna.
            p.drawRect(QRectF(x + bw * 0.2, baseY - bh - bh * 0.08, bw * 0.6, bh * 0.08 + 1));
            if (rng() < 0.5)
                p.drawRect(QRectF(x + bw * 0.48, baseY - bh * 1.08 - bh * 0.12, 2.5, bh * 0.12));
        }
        // Window size follows the width of the building but never falls below 2 pixels.
        const double ww = qMax(2.0, bw / rng(8, 14));
        const double wh = ww * rng(1.1, 1.6);
        // Rows begin one window height below the roof and stop one above the base; columns keep a
        // window's width from both walls. With bw = 80 and ww = 8 the columns start at 8, 24, 40
        // and 56 pixels from the left wall.
        for (double wy = baseY - bh + wh; wy < baseY - wh; wy += wh * 2.1) {
            for (double wx = x + ww; wx < x + bw - ww; wx += ww * 2) {
                // Only lit windows are drawn; a dark one is just the body showing. litShare is
                // thus the expected share of lit windows. The last lit window leaves its brush
                // behind, so callers set their own afterwards.
                if (rng() < litShare) {
                    p.setBrush(alpha(window, rng(0.45, 1.0)));
                    p.drawRect(QRectF(wx, wy, ww, wh));
                }
            }
        }
        // Neighbours overlap by up to 4 pixels or stand up to 6 apart. minW must stay above 4, or
        // x might not advance.
        x += bw + rng(-4, 6);
    }
}

// Paints the lower part of the image as water that mirrors what is above horizonY. It opens its
// own painter, and a QImage takes only one at a time, so the caller has to end its painter first.
// Whatever was painted below the horizon before is largely covered.
void reflect(QImage &img, int horizonY, double strength, const QColor &water)
{
    // The strip above the horizon is as tall as the water below it: with horizon 816 of 1200 it
    // starts at 2 * 816 - 1200 = 432 and is 384 rows high. If the horizon lies in the upper half,
    // the strip starts at row 0 and is shorter than the water.
    QImage above = img.copy(0, qMax(0, 2 * horizonY - img.height()), img.width(),
                            horizonY - qMax(0, 2 * horizonY - img.height()));
    // Flipped top to bottom, so the row just above the horizon becomes the first row of the water.
    above = above.mirrored(false, true);
    blur(above, 3);
    QPainter p(&img);
    p.setOpacity(strength);
    p.drawImage(0, horizonY, above);
    p.setOpacity(1);
    // The tint thickens from 0.35 at the horizon to 0.85 at the front, so the mirror image fades
    // towards the viewer. An alpha carried by water itself is replaced.
    QLinearGradient g(0, horizonY, 0, img.height());
    g.setColorAt(0, alpha(water, 0.35));
    g.setColorAt(1, alpha(water, 0.85));
    p.fillRect(QRect(0, horizonY, img.width(), img.height() - horizonY), g);
    // Ripples: thin horizontal highlights and shadows.
    Rng rng(static_cast<unsigned>(horizonY));
    // The ripples have a generator of their own, seeded by the horizon. They therefore do not
    // advance the caller's sequence, and its grain does not depend on how many ripples there are.
    for (int i = 0; i < 900; ++i) {
        // The exponent crowds the strokes near the horizon: a draw of 0.5 lands at 0.33 of the way
        // down. Length and pen width grow with the distance below it, which gives the surface
        // depth; 384 pixels down a stroke is about 2.9 times as long.
        const double y = horizonY + std::pow(rng(), 1.6) * (img.height() - horizonY);
        const double len = rng(20, 160) * (1 + (y - horizonY) / 200.0);
        // Starting up to one length left of the image lets strokes be cut by the left edge as they
        // are by the right one.
        const double x = rng(-len, img.width());
        p.setPen(QPen(alpha(rng() < 0.5 ? QColor(255, 255, 255) : QColor(0, 0, 0), rng(0.03, 0.1)),
                      1 + (y - horizonY) / 300.0));
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
}

// Creates the folder if needed and writes one picture. A failure is reported and returned but not
// fatal: main goes on with the other files and turns it into the exit code.
bool save(const QImage &img, const QString &path, int quality)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // PNG keeps its alpha, which the rounded corners of the thumbnails need. JPEG has none, so
    // those go out as plain RGB.
    QImage out = img.convertToFormat(path.endsWith(".png") ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Without a format name Qt goes by the file extension. Quality runs from 0 to 100, and -1
    // stands for Qt's default.
    if (!out.save(path, nullptr, quality)) {
        fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// --- The classic tiles ---------------------------------------------------------------

// Value noise that wraps around a tile of the given size (seamless).
struct TileNoise {
    // A grid of cells * cells random values, stored row by row, which at() interpolates. Building
    // one draws that many numbers from the caller's generator, so the order in which two of them
    // are declared affects the tile.
    int cells;
    QVector<double> v;
    TileNoise(Rng &rng, int cellsAcross) : cells(cellsAcross), v(cellsAcross * cellsAcross)
    {
        for (double &d : v)
            d = rng();
    }
    // Returns a value in [0, 1), the range of the grid values it blends.
    double at(double u, double w) const // u, w in [0, 1)
    {
        // With 6 cells and u = 0.95, x is 5.7: the point lies 0.7 of the way from column 5 to
        // column 6, and column 6 wraps to column 0. The right edge therefore runs towards the same
        // values the left edge starts from.
        const double x = u * cells, y = w * cells;
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        // The double modulo brings negative indices into range as well, where a single % would
        // give a negative remainder.
        auto g = [&](int i, int j) { return v[((j % cells + cells) % cells) * cells + (i % cells + cells) % cells]; };
        // Smoothstep: its slope is zero at 0 and 1, so the grid lines do not show as creases.
        auto s = [](double t) { return t * t * (3 - 2 * t); };
        // Blends along x on the upper and the lower grid row, then between the two results along
        // y.
        const double a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * s(fx);
        const double b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * s(fx);
        return a + (b - a) * s(fy);
    }
};

// Off-white paper from two layers of noise, with cells of 64 and of 8 pixels, plus a random value
// per pixel. Both layers wrap and the per-pixel noise has no structure, so the tile repeats
// without a seam.
QImage paperTile()
{
    const int n = 384;
    Rng rng(11);
    TileNoise coarse(rng, 6), fine(rng, 48);
    QImage img(n, n, QImage::Format_RGB32);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double t = coarse.at(double(x) / n, double(y) / n) * 0.6 + fine.at(double(x) / n, double(y) / n) * 0.4;
            // t = 0.5 without noise gives 246, hence the pixel (246, 245, 241); the lower blue
            // makes the paper slightly warm.
            const int base = int(242 + t * 9 + rng.gauss(0, 2.2));
            img.setPixel(x, y, qRgb(qBound(0, base, 255), qBound(0, base - 1, 255), qBound(0, base - 5, 255)));
        }
    // Fibres, drawn three times shifted so that they wrap.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 140; ++i) {
        const QPointF a(rng(0, n), rng(0, n));
        const double ang = rng(0, M_PI * 2), len = rng(6, 26);
        const QPointF b = a + QPointF(std::cos(ang) * len, std::sin(ang) * len);
        // The pen is chosen once per fibre, before the copies, because the parts that meet across
        // a tile edge must look alike.
        p.setPen(QPen(QColor(150, 140, 120, rng.integer(10, 28)), rng(0.6, 1.2)));
        // Offsets of -1, 0 and 1 tile in both directions make nine copies, of which the image
        // shows the parts that fall inside. A fibre is at most 26 pixels long, so one tile of
        // offset is enough for it to come back on the opposite side.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                p.drawLine(a + QPointF(dx * n, dy * n), b + QPointF(dx * n, dy * n));
    }
    return img;
}

// The tile height must stay a multiple of the rule spacing, or the distance between the lines
// would jump at a seam.
QImage notepadTile()
{
    const int n = 256; // eight rules of 32 px
    Rng rng(12);
    TileNoise coarse(rng, 4);
    QImage img(n, n, QImage::Format_RGB32);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double t = coarse.at(double(x) / n, double(y) / n);
            // t = 0.5 without noise gives 249, hence (249, 247, 237): blue is taken down by 12 for
            // a cream tone.
            const int base = int(246 + t * 6 + rng.gauss(0, 1.6));
            img.setPixel(x, y, qRgb(qBound(0, base, 255), qBound(0, base - 2, 255), qBound(0, base - 12, 255)));
        }
    QPainter p(&img);
    // Rules lie at y = 31, 63 and so on to 255. The next tile's first rule follows 32 pixels after
    // the last one, so the spacing holds across the seam. The weaker line below softens the rule's
    // lower side.
    for (int y = 31; y < n; y += 32) {
        p.setPen(QPen(QColor(120, 160, 205, 150), 1));
        p.drawLine(0, y, n, y);
        p.setPen(QPen(QColor(120, 160, 205, 45), 1));
        p.drawLine(0, y + 1, n, y + 1);
    }
    return img;
}

// Blue cloth: one base colour scaled by noise, then a lattice of diagonals with dots. The size of
// 240 is a multiple of both the 40-pixel step and the two-row pattern of the dots, and any change
// to it has to keep that.
QImage steelblueTile()
{
    const int n = 240;
    Rng rng(13);
    TileNoise coarse(rng, 5), fine(rng, 30);
    QImage img(n, n, QImage::Format_RGB32);
    const QColor base(70, 108, 142);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double t = coarse.at(double(x) / n, double(y) / n) * 0.7 + fine.at(double(x) / n, double(y) / n) * 0.3;
            // One factor scales the three channels, so only the brightness varies. At t = 0.5 it
            // is 0.97, which turns (70, 108, 142) into (67, 104, 137).
            const double k = 0.86 + t * 0.22 + rng.gauss(0, 0.025);
            img.setPixel(x, y, qRgb(qBound(0, int(base.red() * k), 255), qBound(0, int(base.green() * k), 255),
                                    qBound(0, int(base.blue() * k), 255)));
        }
    // A faint diamond lattice, as on old book cloth.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 16), 1.2));
    const int step = 40;
    // Starts one tile to the left, because a diagonal that begins there still crosses this tile.
    // As 240 is a multiple of 40, lines leaving one edge continue at the opposite one.
    for (int k = -n; k <= 2 * n; k += step) {
        p.drawLine(QPointF(k, 0), QPointF(k + n, n));
        p.drawLine(QPointF(k, n), QPointF(k + n, 0));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    // Rows start alternately at x = 0 and x = 20. Six rows fit the tile, an even number, so the
    // alternation carries on in the tile below.
    for (int y = 0; y <= n; y += step)
        for (int x = (y / step % 2) * step / 2; x <= n; x += step)
            p.drawEllipse(QPointF(x, y + step / 2.0), 2.0, 2.0);
    return img;
}

// Four upright planks with grain along y. desk() calls this too and lays the result on its side;
// the tile has its own seed, so that does not disturb the numbers of the desk scene.
QImage woodTile()
{
    const int w = 512, h = 512;
    Rng rng(14);
    TileNoise warp(rng, 4), fine(rng, 64);
    QImage img(w, h, QImage::Format_RGB32);
    const int planks = 4;
    const QColor dark(52, 32, 20), light(96, 62, 38);
    // Brightness and grain offset are drawn once per plank, so neighbours differ while a plank is
    // consistent within itself.
    QVector<double> plankTone(planks), plankPhase(planks);
    for (int i = 0; i < planks; ++i) {
        plankTone[i] = rng(-0.12, 0.12);
        plankPhase[i] = rng(0, 10);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Planks are 128 pixels wide: x = 200 gives 200 * 4 / 512 = 1. As x stays below w, the
            // index stays below planks.
            const int plank = x * planks / w;
            const double u = double(x) / w, v = double(y) / h;
            // Grain runs along y and wraps: a function of sin/cos of v.
            const double wv = warp.at(u, v);
            // Nine rings per plank, bent by the wrapping noise. The inner sine runs through two
            // whole periods over the height, so the bottom row leads back into the top row; a
            // factor that is not whole would break the grain at the seam.
            const double g = std::sin((u * planks * 9 + plankPhase[plank] + wv * 3.5) * 2 * M_PI
                                      + 1.3 * std::sin(v * 2 * M_PI * 2 + plankPhase[plank]));
            // Centred on 0.5 between dark and light. The parts can leave the range 0 to 1
            // together, which mix() clamps.
            double t = 0.5 + 0.28 * g + 0.22 * (fine.at(u, v) - 0.5) + plankTone[plank] + rng.gauss(0, 0.03);
            // Position within the plank. Columns 0, 1 and 127 are darkened, so the joint is three
            // pixels wide and also forms where two tiles meet.
            const int px = x % (w / planks);
            if (px < 2 || px > w / planks - 2)
                t -= 0.35; // the joint
            img.setPixel(x, y, mix(dark, light, t).rgb());
        }
    return img;
}

// --- The scenes ------------------------------------------------------------------------

// A scene painted on a fresh canvas with its own random numbers, then grained.
QImage scene(unsigned seed, double grainAmount, const std::function<void(QPainter &, Rng &)> &paint)
{
    // The painting and the grain share this generator: a painter that draws one number more also
    // changes the grain.
    Rng rng(seed);
    QImage img = canvas();
    {
        // The inner block ends the painter before grain() replaces and rewrites the image. The
        // callback must not end the painter itself or keep a reference to it.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, rng);
    }
    grain(img, rng, grainAmount);
    return img;
}

// Does not go through scene(), because the reflection has to come between the painting and the
// grain. The layers run from back to front: sky, glow, clouds, a pale row of houses, then the
// landmarks in the darker body colour.
QImage london()
{
    Rng rng(101);
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A whole pixel row, as reflect() cuts the image there; 816 with the present height.
    const int horizon = int(H * 0.68);
    verticalGradient(p, QRectF(0, 0, W, horizon),
                     {{0, QColor(38, 44, 86)}, {0.45, QColor(118, 84, 132)}, {0.8, QColor(228, 140, 112)},
                      {1, QColor(250, 196, 140)}});
    // Sits just above the horizon, so the mirrored strip takes the glow into the water as well.
    glow(p, QPointF(W * 0.72, horizon - 10), 520, QColor(255, 190, 120, 120));
    for (int i = 0; i < 6; ++i)
        cloud(p, rng, QPointF(rng(0, W), rng(H * 0.08, H * 0.35)), rng(140, 260), QColor(255, 190, 170, 50),
              QColor(90, 60, 110, 50));
    const QColor body(34, 30, 52);
    skyline(p, rng, horizon, 40, 150, 50, 120, QColor(58, 48, 78), QColor(255, 214, 140), 0.12);
    // The clock tower.
    const double tx = W * 0.30;
    // The pen is still off from skyline(), which is why the tower has no outline; only the brush
    // has to be set.
    p.setBrush(body);
    p.drawRect(QRectF(tx, horizon - 470, 70, 470));
    QPainterPath spire;
    spire.moveTo(tx - 6, horizon - 470);
    spire.lineTo(tx + 35, horizon - 600);
    spire.lineTo(tx + 76, horizon - 470);
    spire.closeSubpath();
    p.fillPath(spire, body);
    // The clock block is 8 pixels wider than the shaft on both sides. The face lies in its middle,
    // 355 pixels above the horizon, and the hands start from that same point.
    p.drawRect(QRectF(tx - 8, horizon - 400, 86, 90));
    p.setBrush(QColor(255, 222, 160));
    p.drawEllipse(QPointF(tx + 35, horizon - 355), 30, 30);
    p.setPen(QPen(body, 3));
    p.drawLine(QPointF(tx + 35, horizon - 355), QPointF(tx + 35, horizon - 378));
    p.drawLine(QPointF(tx + 35, horizon - 355), QPointF(tx + 50, horizon - 348));
    p.setPen(Qt::NoPen);
    // Parliament's long roof line.
    p.setBrush(body);
    p.drawRect(QRectF(tx + 70, horizon - 150, 520, 150));
    // Turrets in three heights. Their extra height is added at the top, so their feet end 140
    // pixels above the horizon, 10 pixels inside the roof block, and no gap can open.
    for (int i = 0; i < 14; ++i)
        p.drawRect(QRectF(tx + 80 + i * 37, horizon - 180 - (i % 3) * 12, 12, 40 + (i % 3) * 12));
    // The wheel.
    const QPointF wc(W * 0.78, horizon - 260);
    // No brush, so that the sky shows through the rim.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(body, 7));
    p.drawEllipse(wc, 240, 240);
    p.setPen(QPen(body, 2));
    // 32 spokes, one every pi / 16, with a cabin at the end of each. The brush set here colours
    // the cabins; the spokes need only the pen.
    for (int i = 0; i < 32; ++i) {
        const double a = i * M_PI / 16;
        p.drawLine(wc, wc + QPointF(std::cos(a) * 240, std::sin(a) * 240));
        p.setBrush(body);
        p.drawEllipse(wc + QPointF(std::cos(a) * 240, std::sin(a) * 240), 9, 7);
    }
    p.setPen(QPen(body, 10));
    p.drawLine(wc, QPointF(wc.x() - 90, horizon));
    p.drawLine(wc, QPointF(wc.x() + 90, horizon));
    p.setPen(Qt::NoPen);
    // reflect() opens its own painter on the same image, so this one has to be finished.
    p.end();
    reflect(img, horizon, 0.5, QColor(30, 30, 60));
    grain(img, rng, 2.0);
    return img;
}

// A branch with twigs, from a start point in a direction.
void branch(QPainter &p, Rng &rng, QPointF at, double angle, double length, double width, int depth,
            QVector<QPointF> &tips)
{
    // The end of the recursion, where the point is only noted for blossoms. From width 34 the
    // twigs thin by 0.65 a level to about 2.6 after six levels, so for the present calls the depth
    // runs out before the width does.
    if (depth == 0 || width < 0.8) {
        tips << at;
        return;
    }
    QPointF end = at + QPointF(std::cos(angle) * length, std::sin(angle) * length);
    // The control point is moved by up to a fifth of the length in x and y, which bends the branch
    // slightly.
    QPointF ctrl = (at + end) / 2 + QPointF(rng(-0.2, 0.2) * length, rng(-0.2, 0.2) * length);
    QPainterPath path(at);
    path.quadTo(ctrl, end);
    p.setPen(QPen(QColor(58, 36, 40), width, Qt::SolidLine, Qt::RoundCap));
    // drawPath would fill the area between the curve and its chord if a brush were set.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // Two or three children a level make between 64 and 729 end points at depth 6, so one more
    // level can triple the blossom work. Children start at the parent's end, and the round caps
    // hide the joint.
    const int kids = rng.integer(2, 3);
    for (int i = 0; i < kids; ++i)
        branch(p, rng, end, angle + rng(-0.7, 0.7), length * rng(0.6, 0.8), width * 0.65, depth - 1, tips);
    // Half of the inner forks bear blossoms too. tips is only added to, so several trees can
    // collect into one list.
    if (rng() < 0.5)
        tips << end;
}

// Two stages: a bright background that is blurred as a whole, then sharp branches, blossoms and
// petals over it. The first painter ends with its block, before the blur.
QImage cherryTrees()
{
    Rng rng(102);
    QImage img = canvas();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        verticalGradient(p, QRectF(0, 0, W, H),
                         {{0, QColor(150, 196, 236)}, {0.6, QColor(206, 226, 244)}, {1, QColor(244, 236, 240)}});
        // Far blossoms, out of focus.
        bokeh(p, rng, QRectF(0, 0, W, H), 140, 30, 110,
              {QColor(255, 190, 214), QColor(250, 170, 200), QColor(255, 222, 232)}, 0.45);
    }
    blur(img, 18);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QVector<QPointF> tips;
    // Both branches start outside the image. Angles are in radians with y pointing down: 0.25
    // leads right and slightly down, pi - 0.35 left and slightly down. Blossoms come after both,
    // so they lie over the wood.
    branch(p, rng, QPointF(-40, H * 0.18), 0.25, 420, 34, 6, tips);
    branch(p, rng, QPointF(W + 40, H * 0.05), M_PI - 0.35, 380, 28, 6, tips);
    // Blossom clusters at the twigs.
    for (const QPointF &t : tips) {
        const int n = rng.integer(3, 8);
        for (int i = 0; i < n; ++i) {
            const QPointF c = t + QPointF(rng.gauss(0, 14), rng.gauss(0, 14));
            const double r = rng(6, 12);
            const QColor petal = mix(QColor(255, 182, 206), QColor(255, 240, 246), rng());
            // Five petals 72 degrees apart, with up to half a radian of jitter. They sit 0.6 r out
            // with a radius of 0.62 r, so they just cover the centre, where the dark dot goes on
            // top.
            for (int k = 0; k < 5; ++k) {
                const double a = k * 2 * M_PI / 5 + rng(0, 0.5);
                p.setPen(Qt::NoPen);
                p.setBrush(alpha(petal, 0.92));
                p.drawEllipse(c + QPointF(std::cos(a) * r * 0.6, std::sin(a) * r * 0.6), r * 0.62, r * 0.62);
            }
            p.setBrush(QColor(214, 86, 128));
            p.drawEllipse(c, r * 0.22, r * 0.22);
        }
    }
    // Falling petals.
    for (int i = 0; i < 70; ++i) {
        // Moving the origin to the petal turns it about its own centre. Without save and restore
        // the shifts and turns would add up from petal to petal.
        p.save();
        p.translate(rng(0, W), rng(0, H));
        p.rotate(rng(0, 360));
        p.setBrush(alpha(QColor(255, 196, 216), rng(0.5, 0.9)));
        p.drawEllipse(QPointF(0, 0), rng(4, 8), rng(2.5, 4.5));
        p.restore();
    }
    p.end();
    grain(img, rng, 1.5);
    return img;
}

// Sky, sun and four dunes from back to front, each an opaque fill down to the bottom that hides
// the foot of the one behind.
QImage desert()
{
    return scene(103, 2.0, [](QPainter &p, Rng &rng) {
        const double horizon = H * 0.52;
        verticalGradient(p, QRectF(0, 0, W, horizon + 40),
                         {{0, QColor(86, 140, 196)}, {0.55, QColor(196, 200, 200)}, {1, QColor(250, 214, 170)}});
        // Continues in the last colour of the sky gradient, so the edge between the two does not
        // show. The rectangle runs past the image, where it is cut off.
        p.fillRect(QRectF(0, horizon + 40, W, H), QColor(250, 214, 170));
        glow(p, QPointF(W * 0.25, horizon - 80), 420, QColor(255, 236, 200, 170));
        p.setBrush(QColor(255, 250, 236));
        p.drawEllipse(QPointF(W * 0.25, horizon - 80), 38, 38);
        // Dunes, back to front: lit crest side and shadow side.
        const QList<QPair<QColor, QColor>> tones = {
            {QColor(226, 170, 120), QColor(196, 132, 92)},
            {QColor(232, 160, 100), QColor(186, 112, 70)},
            {QColor(236, 150, 86), QColor(170, 94, 56)},
            {QColor(238, 142, 74), QColor(150, 78, 44)},
        };
        for (int d = 0; d < tones.size(); ++d) {
            // The dunes start 120 pixels apart in height; the front ones are also raised by 8
            // pixels a step.
            const double base = horizon + d * 120 + 10;
            QVector<QPointF> line;
            // One set of random frequencies and one phase per dune: a long wave of 60 pixels plus
            // a shorter one of 22 shapes the crest. They are drawn outside the point loop, as the
            // line would otherwise be noise.
            const double f1 = rng(1.2, 2.2), f2 = rng(2.5, 4.5), ph = rng(0, 6);
            for (int x = -10; x <= W + 10; x += 8) {
                const double u = double(x) / W;
                line << QPointF(x, base - 60 * std::sin(u * f1 * M_PI + ph) - 22 * std::sin(u * f2 * M_PI + ph * 2)
                                       - d * 8);
            }
            // The gradient runs at a slant, so the lit tone lies at the upper left and the shadow
            // tone at the lower right.
            QLinearGradient g(0, base - 90, W * 0.3, base + 300);
            g.setColorAt(0, tones[d].first);
            g.setColorAt(1, tones[d].second);
            fillBelow(p, line, H + 10, g);
            // Wind ripples.
            p.setPen(QPen(alpha(tones[d].second, 0.25), 1.4));
            for (int i = 0; i < 25; ++i) {
                const double y = base + rng(10, 160);
                const double x = rng(-100, W);
                QPainterPath r;
                r.moveTo(x, y);
                r.cubicTo(x + 80, y - 8, x + 160, y + 8, x + rng(200, 380), y);
                p.drawPath(r);
            }
        }
    });
}

// A table seen from above. The objects lie at the margins, and each is drawn in its own rotated
// coordinates or around its own centre.
QImage desk()
{
    Rng rng(104);
    // Wood from the tile, scaled and repeated across.
    QImage wood = woodTile().scaled(640, 640, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A brush made from an image repeats by itself; at 640 pixels it fits three times across the
    // width. The quarter turn makes the grain run from left to right.
    p.fillRect(QRect(0, 0, W, H), QBrush(wood.transformed(QTransform().rotate(90))));
    p.fillRect(QRect(0, 0, W, H), QColor(255, 240, 220, 40));
    // Soft light from the left.
    QLinearGradient light(0, 0, W, 0);
    light.setColorAt(0, QColor(255, 236, 200, 60));
    light.setColorAt(1, QColor(0, 0, 0, 70));
    p.fillRect(QRect(0, 0, W, H), light);
    // Eight rounded rectangles, the largest first, each with an alpha of only 10. They pile up
    // towards the middle, which makes a soft edge without a blur. The offset of 10 and 14 pixels
    // is applied in the rotated system, so it turns with the object. The dark brush stays set.
    auto shadow = [&](const QRectF &r, double radius) {
        for (int i = 8; i > 0; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 10));
            p.drawRoundedRect(r.adjusted(-i * 2 + 10, -i * 2 + 14, i * 2 + 10, i * 2 + 14), radius + i, radius + i);
        }
    };
    // A notebook at the right edge.
    p.save();
    p.translate(W * 0.80, H * 0.30);
    p.rotate(-8);
    // Coordinates around the origin that was moved and turned above; the page, its rules, the
    // margin and the holes are measured from this rectangle.
    const QRectF book(-200, -170, 400, 520);
    shadow(book, 8);
    p.setBrush(QColor(248, 246, 240));
    p.drawRoundedRect(book, 6, 6);
    p.setPen(QPen(QColor(140, 170, 210, 140), 1.5));
    for (double y = book.top() + 60; y < book.bottom() - 20; y += 26)
        p.drawLine(QPointF(book.left() + 30, y), QPointF(book.right() - 20, y));
    p.setPen(QPen(QColor(220, 120, 120, 150), 1.5));
    p.drawLine(QPointF(book.left() + 60, book.top()), QPointF(book.left() + 60, book.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    for (double y = book.top() + 20; y < book.bottom(); y += 30)
        p.drawEllipse(QPointF(book.left() + 6, y), 6, 6);
    p.restore();
    // A pencil.
    p.save();
    p.translate(W * 0.62, H * 0.70);
    p.rotate(-32);
    // Along its own x axis the pencil goes from the eraser at -214 to the point at 180. The metal
    // band overlaps both the eraser and the wood by 2 pixels, so no table shows between them.
    shadow(QRectF(-180, -9, 360, 18), 4);
    p.setBrush(QColor(242, 190, 50));
    p.drawRect(QRectF(-180, -9, 320, 18));
    p.setBrush(QColor(230, 200, 160));
    QPainterPath tip;
    tip.moveTo(140, -9);
    tip.lineTo(180, 0);
    tip.lineTo(140, 9);
    // The path is left open; filling closes it by itself, and as the pen is off, no edge is
    // missing.
    p.drawPath(tip);
    p.setBrush(QColor(50, 50, 50));
    p.drawEllipse(QPointF(176, 0), 4, 3);
    p.setBrush(QColor(200, 200, 205));
    p.drawRect(QRectF(-196, -9, 18, 18));
    p.setBrush(QColor(236, 130, 140));
    p.drawRoundedRect(QRectF(-214, -9, 20, 18), 4, 4);
    p.restore();
    // A cup of coffee, seen from above.
    const QPointF cup(W * 0.14, H * 0.78);
    glow(p, cup + QPointF(18, 24), 170, QColor(0, 0, 0, 90));
    p.setBrush(QColor(250, 250, 248));
    // Discs of falling size around one centre: saucer, outer wall, rim, coffee. A larger one drawn
    // later would hide the others.
    p.drawEllipse(cup, 150, 150); // saucer
    p.setBrush(QColor(232, 232, 230));
    p.drawEllipse(cup, 104, 104);
    p.setBrush(QColor(252, 252, 250));
    p.drawEllipse(cup, 96, 96);
    QRadialGradient coffee(cup, 80);
    coffee.setColorAt(0, QColor(150, 96, 60));
    coffee.setColorAt(0.7, QColor(110, 64, 36));
    coffee.setColorAt(1, QColor(70, 40, 24));
    p.setBrush(coffee);
    p.drawEllipse(cup, 80, 80);
    p.setBrush(QColor(250, 250, 248));
    // Starts at 92, inside the cup's radius of 104, so the handle joins the wall.
    p.drawRoundedRect(QRectF(cup.x() + 92, cup.y() - 18, 70, 36), 18, 18);
    p.end();
    grain(img, rng, 1.5);
    return img;
}

// Two pictures from one background: with waves a fabric of close curves, without it layers of
// blurred and sharp light discs. The seed is the caller's, so the two do not share their random
// numbers.
QImage gold(unsigned seed, bool waves)
{
    Rng rng(seed);
    QImage img = canvas();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient bg(QPointF(W * 0.5, H * 0.45), W * 0.8);
        bg.setColorAt(0, waves ? QColor(120, 82, 30) : QColor(84, 56, 24));
        bg.setColorAt(1, QColor(24, 14, 6));
        p.fillRect(QRect(0, 0, W, H), bg);
        if (!waves)
            bokeh(p, rng, QRectF(-100, -100, W + 200, H + 200), 260, 20, 120,
                  {QColor(255, 210, 120), QColor(250, 190, 90), QColor(255, 236, 170), QColor(220, 150, 60)}, 0.55);
    }
    if (!waves) {
        // Only the large discs are blurred. Smaller and sharper ones come on top afterwards, which
        // gives the picture depth.
        blur(img, 10);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        bokeh(p, rng, QRectF(0, 0, W, H), 90, 6, 26,
              {QColor(255, 226, 150), QColor(255, 244, 200)}, 0.75);
        for (int i = 0; i < 260; ++i) {
            const QPointF at(rng(0, W), rng(0, H));
            glow(p, at, rng(2, 6), QColor(255, 248, 220, 200));
        }
    } else {
        // Folds of gold silk: many close curves whose brightness follows a wave.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const int lines = 700;
        // The curves start from y = -360 to 1560, about 2.7 pixels apart at the left edge. The pen
        // is 3.2 wide, so neighbours overlap there and read as one surface instead of lines.
        for (int i = 0; i < lines; ++i) {
            const double t = double(i) / lines;
            QPainterPath path;
            const double y0 = -H * 0.3 + t * H * 1.6;
            path.moveTo(-50, y0);
            path.cubicTo(W * 0.3, y0 - 380 * std::sin(t * 5.0 + 0.5), W * 0.65, y0 + 420 * std::cos(t * 4.0),
                         W + 50, y0 - 200 + 120 * std::sin(t * 7.0));
            // A brightness of 0 to 1 with about six main folds, unevenly spaced by the inner sine.
            // The exponent narrows the highlights: the middle of the wave, 0.5, becomes 0.22.
            const double shine = std::pow(0.5 + 0.5 * std::sin(t * 38.0 + std::sin(t * 9.0) * 2.0), 2.2);
            const QColor c = mix(QColor(92, 56, 14), QColor(255, 222, 140), shine);
            p.setPen(QPen(alpha(c, 0.55), 3.2));
            p.drawPath(path);
        }
        // The blur needs the image without a painter on it; the sparkles then get a new one, so
        // that they stay sharp.
        p.end();
        blur(img, 2);
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 160; ++i)
            glow(q, QPointF(rng(0, W), rng(0, H)), rng(2, 5), QColor(255, 246, 210, 170));
    }
    grain(img, rng, 2.0);
    return img;
}

// Painted from back to front like london(), with the same order at the end: finish the painter,
// reflect, then grain, so that the grain covers the water too.
QImage hongKong()
{
    Rng rng(105);
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int horizon = int(H * 0.66);
    verticalGradient(p, QRectF(0, 0, W, horizon),
                     {{0, QColor(10, 16, 40)}, {0.6, QColor(30, 48, 92)}, {1, QColor(86, 80, 120)}});
    stars(p, rng, QRectF(0, 0, W, H * 0.35), 160, 1.3, QColor(200, 210, 255));
    // The peak behind the city.
    fillBelow(p, ridge(rng, W, horizon - 300, 110, 0.55), H, QColor(24, 30, 54));
    // The row behind comes first and is taller, 120 to 360 pixels. The lower row of 60 to 200 in
    // front hides its base but leaves its upper floors in view.
    skyline(p, rng, horizon, 120, 360, 40, 90, QColor(30, 34, 58), QColor(255, 220, 150), 0.35);
    skyline(p, rng, horizon, 60, 200, 50, 110, QColor(20, 22, 40), QColor(180, 220, 255), 0.45);
    // Two towers that stand out.
    p.setBrush(QColor(26, 30, 50));
    p.drawRect(QRectF(W * 0.42, horizon - 560, 80, 560));
    p.drawRect(QRectF(W * 0.61, horizon - 470, 64, 470));
    p.setPen(QPen(QColor(120, 200, 255, 170), 2));
    // Light strips every 14 pixels, kept 6 pixels from both walls of the tower, which is 80 wide.
    for (double y = horizon - 550; y < horizon; y += 14)
        p.drawLine(QPointF(W * 0.42 + 6, y), QPointF(W * 0.42 + 74, y));
    p.setPen(Qt::NoPen);
    p.end();
    reflect(img, horizon, 0.7, QColor(8, 12, 30));
    grain(img, rng, 2.0);
    return img;
}

// The field is built on one vanishing point: wedge-shaped rows run from it to the front edge, and
// single flowers grow in size with their distance from the horizon.
QImage lavender()
{
    Rng rng(106);
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = H * 0.46;
    verticalGradient(p, QRectF(0, 0, W, horizon + 2),
                     {{0, QColor(98, 120, 180)}, {0.55, QColor(222, 170, 170)}, {1, QColor(255, 214, 160)}});
    glow(p, QPointF(W * 0.62, horizon - 10), 380, QColor(255, 226, 170, 200));
    // Hills on the horizon.
    fillBelow(p, ridge(rng, W, horizon - 20, 30, 0.5), H, QColor(110, 110, 130));
    fillBelow(p, ridge(rng, W, horizon, 12, 0.5), H, QColor(92, 96, 90));
    // Rows that meet at a vanishing point.
    const QPointF vp(W * 0.55, horizon - 10);
    p.fillRect(QRectF(0, horizon + 4, W, H), QColor(64, 84, 52));
    const int rows = 46;
    // At the front the rows are 150 pixels apart and 110 wide, which leaves 40 pixels of green.
    // Many end far outside the image, but they are needed: nearer the horizon they still cross it.
    for (int i = -rows / 2; i <= rows; ++i) {
        const double xb = W * 0.55 + i * 150.0;
        QPainterPath row;
        row.moveTo(vp + QPointF(i * 0.4, 14));
        row.lineTo(xb - 55, H + 20);
        row.lineTo(xb + 55, H + 20);
        row.closeSubpath();
        QLinearGradient g(0, horizon, 0, H);
        g.setColorAt(0, QColor(140, 120, 176));
        g.setColorAt(1, QColor(104, 64, 156));
        p.fillPath(row, g);
    }
    // Flower spikes near the front.
    for (int i = 0; i < 2600; ++i) {
        // An exponent below 1 moves the flowers to the front: a draw of 0.5 lands at 0.66 of the
        // depth.
        const double y = horizon + std::pow(rng(), 0.6) * (H - horizon);
        const double depth = (y - horizon) / (H - horizon);
        const double x = rng(0, W);
        // Pen width goes from 1 to 4 and height from 4 to 30 pixels with the depth, so the strokes
        // follow the perspective of the rows.
        p.setPen(QPen(alpha(mix(QColor(170, 140, 210), QColor(120, 70, 170), rng()), 0.7), 1 + depth * 3));
        p.drawLine(QPointF(x, y), QPointF(x + rng(-2, 2), y - (4 + depth * 26)));
    }
    // A lone tree.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 44, 36));
    p.drawRect(QRectF(W * 0.80, horizon - 70, 10, 80));
    for (int i = 0; i < 40; ++i)
        p.drawEllipse(QPointF(W * 0.80 + 5 + rng.gauss(0, 26), horizon - 90 + rng.gauss(0, 18)), rng(10, 22),
                      rng(8, 16));
    p.end();
    grain(img, rng, 2.0);
    return img;
}

// Tall buildings, the spire tower and a nearer, darker row in front, drawn in that order so that
// the front row hides the tower's foot.
QImage manhattan()
{
    return scene(107, 2.0, [](QPainter &p, Rng &rng) {
        const int horizon = int(H * 0.80);
        verticalGradient(p, QRectF(0, 0, W, H),
                         {{0, QColor(26, 52, 104)}, {0.55, QColor(70, 110, 170)}, {0.85, QColor(240, 176, 120)},
                          {1, QColor(255, 210, 150)}});
        for (int i = 0; i < 5; ++i)
            cloud(p, rng, QPointF(rng(0, W), rng(H * 0.1, H * 0.3)), rng(160, 280), QColor(255, 220, 200, 40),
                  QColor(40, 60, 110, 40));
        skyline(p, rng, horizon, 200, 520, 60, 140, QColor(44, 56, 90), QColor(255, 220, 160), 0.25);
        // The spire tower.
        const double sx = W * 0.36;
        p.setBrush(QColor(30, 38, 66));
        // Four blocks that narrow upwards, each reaching 10 pixels into the one below, so no sky
        // shows between them.
        p.drawRect(QRectF(sx, horizon - 640, 120, 640));
        p.drawRect(QRectF(sx + 20, horizon - 720, 80, 90));
        p.drawRect(QRectF(sx + 40, horizon - 780, 40, 70));
        p.drawRect(QRectF(sx + 57, horizon - 900, 6, 130));
        skyline(p, rng, horizon + 40, 120, 340, 70, 150, QColor(24, 30, 52), QColor(255, 206, 140), 0.3);
        // Starts 4 pixels above the bottom of the front row, which ends at horizon + 42, and so
        // gives the buildings one common ground line.
        p.fillRect(QRectF(0, horizon + 38, W, H), QColor(20, 24, 40));
    });
}

// Five opaque ranges, from pale and far to dark and near. The colours alone carry the distance, so
// their order in the list must stay the drawing order.
QImage mountain()
{
    return scene(108, 2.0, [](QPainter &p, Rng &rng) {
        verticalGradient(p, QRectF(0, 0, W, H),
                         {{0, QColor(72, 110, 168)}, {0.45, QColor(170, 186, 210)}, {0.62, QColor(250, 216, 186)},
                          {1, QColor(250, 226, 200)}});
        glow(p, QPointF(W * 0.68, H * 0.52), 360, QColor(255, 240, 210, 190));
        const QList<QColor> layers = {QColor(150, 160, 196), QColor(112, 126, 170), QColor(80, 94, 140),
                                      QColor(52, 64, 106), QColor(30, 38, 70)};
        for (int i = 0; i < layers.size(); ++i) {
            // The ranges lie 120 pixels apart, from 504 to 984, and their amplitude falls from 150
            // to 78, so the near ones are calmer.
            const double base = H * (0.42 + i * 0.1);
            fillBelow(p, ridge(rng, W, base, 150 - i * 18, 0.52), H, layers[i]);
            // Haze between the ranges.
            p.fillRect(QRectF(0, base - 20, W, H), QColor(230, 226, 236, 18));
        }
    });
}

// Plain shapes painted sharply and then blurred so strongly that only their light and colour
// remain. Fine detail in the first block would be lost.
QImage office()
{
    Rng rng(109);
    QImage img = canvas();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        verticalGradient(p, QRectF(0, 0, W, H),
                         {{0, QColor(214, 220, 226)}, {0.6, QColor(190, 196, 200)}, {1, QColor(150, 146, 142)}});
        // Tall windows with daylight.
        for (int i = 0; i < 5; ++i) {
            // Five windows 380 pixels apart; the last runs from 1640 to 1940 and is cut by the
            // right edge. The bar lies in the middle of the 300 pixels.
            const double x = 120 + i * 380;
            p.fillRect(QRectF(x, 80, 300, 640), QColor(250, 252, 255));
            p.fillRect(QRectF(x + 145, 80, 10, 640), QColor(170, 176, 184));
        }
        // Desks, chairs and plants as blurred shapes.
        p.fillRect(QRectF(0, 760, W, 40), QColor(120, 110, 100));
        for (int i = 0; i < 9; ++i) {
            const double x = rng(0, W);
            p.setBrush(QColor(60, 66, 74));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(x, 640, 110, 170), 20, 20);
        }
        for (int i = 0; i < 4; ++i) {
            const double x = rng(0, W);
            p.setBrush(QColor(70, 120, 70));
            for (int k = 0; k < 12; ++k)
                p.drawEllipse(QPointF(x + rng.gauss(0, 40), 600 + rng.gauss(0, 50)), 40, 60);
        }
        p.fillRect(QRectF(0, 900, W, 300), QColor(110, 104, 98));
        bokeh(p, rng, QRectF(0, 0, W, 400), 40, 20, 60, {QColor(255, 250, 230), QColor(255, 240, 210)}, 0.7);
    }
    // This comes after the block has ended its painter. The veil is laid on later; being a smooth
    // gradient, it needs no blur.
    blur(img, 28);
    QPainter p(&img);
    QLinearGradient veil(0, 0, 0, H);
    veil.setColorAt(0, QColor(255, 255, 255, 40));
    veil.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(0, 0, W, H), veil);
    p.end();
    grain(img, rng, 1.5);
    return img;
}

// The tower stands behind a closed row of roofs, which are drawn after it and cover its feet.
QImage paris()
{
    return scene(110, 2.0, [](QPainter &p, Rng &rng) {
        const double ground = H * 0.86;
        verticalGradient(p, QRectF(0, 0, W, H),
                         {{0, QColor(64, 84, 150)}, {0.5, QColor(206, 150, 176)}, {0.85, QColor(255, 196, 160)},
                          {1, QColor(255, 214, 170)}});
        for (int i = 0; i < 7; ++i)
            cloud(p, rng, QPointF(rng(0, W), rng(H * 0.1, H * 0.45)), rng(120, 240), QColor(255, 210, 220, 60),
                  QColor(120, 90, 150, 50));
        const QColor body(44, 36, 62);
        // The tower: two curved legs, platforms and the mast.
        const double cx = W * 0.64;
        const double top = H * 0.12;
        QPainterPath tower;
        // One outline: up the left leg, across the narrow top, down the right leg and back under
        // the arch. The control points are mirrored about cx, so a change on one side needs the
        // same change on the other.
        tower.moveTo(cx - 210, ground);
        tower.cubicTo(cx - 120, ground - 260, cx - 40, ground - 520, cx - 14, top + 60);
        tower.lineTo(cx + 14, top + 60);
        tower.cubicTo(cx + 40, ground - 520, cx + 120, ground - 260, cx + 210, ground);
        tower.lineTo(cx + 140, ground);
        tower.cubicTo(cx + 90, ground - 170, cx - 90, ground - 170, cx - 140, ground);
        tower.closeSubpath();
        p.fillPath(tower, body);
        p.setBrush(body);
        p.drawRect(QRectF(cx - 130, ground - 300, 260, 22));
        p.drawRect(QRectF(cx - 70, ground - 560, 140, 16));
        p.drawRect(QRectF(cx - 26, top + 40, 52, 24));
        p.drawRect(QRectF(cx - 3, top - 30, 6, 80));
        // Lattice hints.
        p.setPen(QPen(alpha(QColor(255, 210, 180), 0.12), 1.2));
        // Crossed strokes every 18 pixels. Their half width shrinks with the height, from about 95
        // at the lowest pair towards 14 at the top.
        for (double y = ground - 290; y > top + 80; y -= 18) {
            const double half = 14 + (y - top) / (ground - top) * 120;
            p.drawLine(QPointF(cx - half, y), QPointF(cx + half, y - 18));
            p.drawLine(QPointF(cx + half, y), QPointF(cx - half, y - 18));
        }
        // The roofs and windows below are drawn with drawRect, which would otherwise outline them
        // with the lattice pen.
        p.setPen(Qt::NoPen);
        // Roofs with chimneys.
        double x = -20;
        // x moves on by exactly the width of the house, so the houses touch. Their lower ends at
        // ground + 10 vanish under the strip painted from ground + 8.
        while (x < W) {
            const double w = rng(90, 200), h = rng(40, 120);
            QPainterPath roof;
            roof.moveTo(x, ground + 10);
            roof.lineTo(x, ground - h);
            roof.lineTo(x + 18, ground - h - 30);
            roof.lineTo(x + w - 18, ground - h - 30);
            roof.lineTo(x + w, ground - h);
            roof.lineTo(x + w, ground + 10);
            p.fillPath(roof, QColor(58, 48, 76));
            p.setBrush(QColor(58, 48, 76));
            p.drawRect(QRectF(x + w * 0.3, ground - h - 48, 12, 20));
            p.setBrush(alpha(QColor(255, 214, 150), 0.8));
            for (double wx = x + 16; wx < x + w - 24; wx += 34)
                if (rng() < 0.35)
                    p.drawRect(QRectF(wx, ground - h + 16, 10, 16));
            x += w;
        }
        p.fillRect(QRectF(0, ground + 8, W, H), QColor(48, 40, 64));
    });
}

// A blurred scene of lights with drops on it. The lights colour the scene and the drops only take
// from it, so a new palette changes both.
QImage raindrops(unsigned seed, const QList<QColor> &lights, const QColor &top, const QColor &bottom)
{
    Rng rng(seed);
    QImage img = canvas();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        verticalGradient(p, QRectF(0, 0, W, H), {{0, top}, {1, bottom}});
        bokeh(p, rng, QRectF(0, H * 0.2, W, H * 0.7), 160, 20, 90, lights, 0.6);
    }
    blur(img, 22);
    // The image before any drop. QImage shares its data until one side is written to, so painting
    // on img leaves this copy unchanged and no drop shows another drop.
    const QImage behind = img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, W, H), QColor(0, 0, 0, 30));
    // Drops: each shows the scene behind it, upside down and sharper, with
    // a dark rim and a highlight.
    for (int i = 0; i < 900; ++i) {
        // A radius from 2.5 to 24.5. The cube favours the small ones: a draw of 0.5 gives 5.25.
        const double r = std::pow(rng(), 3.0) * 22 + 2.5;
        const QPointF c(rng(0, W), rng(0, H));
        const double stretch = rng(1.0, 1.25);
        QPainterPath drop;
        drop.addEllipse(c, r, r * stretch);
        p.save();
        p.setClipPath(drop);
        // A square eight radii wide is squeezed into a drop two radii wide, so the view shrinks to
        // a quarter across, as in a strong lens. Near the border the square leaves the image;
        // QImage::copy fills that part with transparent pixels, and the pane shows there.
        const QRectF src(c.x() - r * 4, c.y() - r * 4, r * 8, r * 8);
        p.drawImage(QRectF(c.x() - r, c.y() - r * stretch, 2 * r, 2 * r * stretch),
                    behind.copy(src.toRect()).mirrored(true, true));
        QRadialGradient rim(c, r);
        rim.setColorAt(0.7, QColor(0, 0, 0, 0));
        rim.setColorAt(1, QColor(0, 0, 0, 90));
        p.fillPath(drop, rim);
        // Also removes the clip, which would otherwise confine the strokes after the loop to the
        // last drop.
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.45), r * 0.22, r * 0.16);
    }
    // A few runs where drops slid down.
    for (int i = 0; i < 16; ++i) {
        // A run starts no lower than 720 and is at most 420 long, so it ends above the lower edge
        // at 1200.
        const double x = rng(0, W), y = rng(0, H * 0.6);
        p.setPen(QPen(QColor(255, 255, 255, 40), rng(2, 4), Qt::SolidLine, Qt::RoundCap));
        QPainterPath run(QPointF(x, y));
        run.cubicTo(x + rng(-8, 8), y + 100, x + rng(-10, 10), y + 200, x + rng(-12, 12), y + rng(240, 420));
        p.drawPath(run);
    }
    p.end();
    grain(img, rng, 1.5);
    return img;
}

// Day and sunset share the water and its strokes and differ in horizon, sky and colours. main()
// calls it twice with the same seed for the day scene: once for the wallpaper and once for the
// thumbnails, which thus show the same sea.
QImage sea(unsigned seed, bool sunset)
{
    return scene(seed, 1.8, [=](QPainter &p, Rng &rng) {
        const double horizon = H * (sunset ? 0.58 : 0.5);
        if (sunset) {
            verticalGradient(p, QRectF(0, 0, W, horizon),
                             {{0, QColor(40, 52, 110)}, {0.5, QColor(196, 110, 120)}, {0.85, QColor(250, 160, 90)},
                              {1, QColor(255, 200, 120)}});
            for (int i = 0; i < 9; ++i)
                cloud(p, rng, QPointF(rng(0, W), rng(H * 0.08, horizon * 0.7)), rng(120, 260),
                      QColor(255, 170, 130, 70), QColor(90, 50, 100, 60));
            glow(p, QPointF(W * 0.5, horizon - 30), 340, QColor(255, 200, 120, 200));
            // glow() has left its gradient as the brush, so the disc needs its own colour.
            p.setBrush(QColor(255, 236, 190));
            p.drawEllipse(QPointF(W * 0.5, horizon - 30), 54, 54);
        } else {
            verticalGradient(p, QRectF(0, 0, W, horizon),
                             {{0, QColor(40, 110, 190)}, {0.7, QColor(130, 184, 228)}, {1, QColor(206, 228, 240)}});
            for (int i = 0; i < 8; ++i)
                cloud(p, rng, QPointF(rng(0, W), rng(H * 0.1, horizon * 0.75)), rng(90, 200),
                      QColor(255, 255, 255, 170), QColor(150, 176, 210, 90));
        }
        // The water.
        QLinearGradient water(0, horizon, 0, H);
        if (sunset) {
            water.setColorAt(0, QColor(180, 110, 110));
            water.setColorAt(0.3, QColor(70, 60, 110));
            water.setColorAt(1, QColor(20, 24, 56));
        } else {
            water.setColorAt(0, QColor(70, 140, 190));
            water.setColorAt(0.4, QColor(22, 96, 150));
            water.setColorAt(1, QColor(8, 50, 96));
        }
        p.fillRect(QRectF(0, horizon, W, H - horizon), water);
        // Wave strokes, longer and wider towards the front.
        for (int i = 0; i < 2400; ++i) {
            // t is the depth, 0 at the horizon and 1 at the front. The exponent gathers strokes at
            // the horizon, and length and width are both derived from t, so the waves grow towards
            // the viewer.
            const double t = std::pow(rng(), 1.8);
            const double y = horizon + 2 + t * (H - horizon);
            const double len = 8 + t * rng(40, 220);
            const double x = rng(-len, W);
            const bool light = rng() < 0.5;
            const QColor c = light ? (sunset ? QColor(255, 190, 140) : QColor(210, 236, 255)) : QColor(0, 20, 50);
            p.setPen(QPen(alpha(c, rng(0.05, 0.22)), 0.8 + t * 3));
            p.drawLine(QPointF(x, y), QPointF(x + len, y + rng(-1, 1)));
        }
        // Glitter on the path of the sun.
        const double sunX = sunset ? W * 0.5 : W * 0.3;
        for (int i = 0; i < (sunset ? 900 : 500); ++i) {
            const double t = std::pow(rng(), 1.5);
            const double y = horizon + 3 + t * (H - horizon);
            // The path widens towards the viewer: its standard deviation goes from 30 pixels to
            // 290 at sunset and to 450 by day.
            const double spread = 30 + t * (sunset ? 260 : 420);
            const double x = sunX + rng.gauss(0, spread);
            p.setPen(QPen(alpha(sunset ? QColor(255, 226, 170) : QColor(255, 255, 255), rng(0.3, 0.8)),
                          1 + t * 2.5));
            p.drawLine(QPointF(x, y), QPointF(x + 4 + t * 30, y));
        }
    });
}

// Mountains, the hill with its tower, the city and its lights, from back to front.
QImage seoul()
{
    return scene(111, 2.0, [](QPainter &p, Rng &rng) {
        const double base = H * 0.78;
        verticalGradient(p, QRectF(0, 0, W, H),
                         {{0, QColor(28, 40, 86)}, {0.5, QColor(92, 96, 150)}, {0.8, QColor(236, 150, 130)},
                          {1, QColor(250, 190, 150)}});
        stars(p, rng, QRectF(0, 0, W, H * 0.3), 90, 1.2, QColor(220, 220, 255));
        fillBelow(p, ridge(rng, W, H * 0.5, 120, 0.55), H, QColor(70, 70, 116));
        // The hill with its tower.
        QVector<QPointF> hill;
        for (int x = -10; x <= W + 10; x += 10) {
            // A bell curve around x = 0.3 * W. There u is 0 and the hill reaches base - 260, the
            // value ty takes below; moving the hill or changing its height means changing tx and
            // ty as well.
            const double u = (x - W * 0.3) / (W * 0.25);
            hill << QPointF(x, base - 240 * std::exp(-u * u) - 20);
        }
        fillBelow(p, hill, H, QColor(44, 48, 82));
        const double tx = W * 0.3, ty = base - 260;
        p.setBrush(QColor(44, 48, 82));
        // The shaft goes 10 pixels into the hill, so the tower does not float. It has the hill's
        // colour, which makes the two one silhouette.
        p.drawRect(QRectF(tx - 9, ty - 220, 18, 230));
        p.drawRoundedRect(QRectF(tx - 34, ty - 250, 68, 44), 12, 12);
        p.drawRect(QRectF(tx - 2, ty - 360, 4, 120));
        p.setBrush(QColor(255, 120, 120));
        p.drawEllipse(QPointF(tx, ty - 362), 4, 4);
        p.setBrush(alpha(QColor(255, 230, 180), 0.9));
        p.drawRect(QRectF(tx - 30, ty - 232, 60, 6));
        skyline(p, rng, base + 60, 60, 240, 40, 90, QColor(30, 34, 62), QColor(255, 220, 160), 0.35);
        // Covers the last pixels of the buildings, which end at base + 62, and forms the dark
        // ground for the lights below.
        p.fillRect(QRectF(0, base + 58, W, H), QColor(24, 26, 48));
        for (int i = 0; i < 220; ++i)
            glow(p, QPointF(rng(0, W), rng(base + 70, H)), rng(3, 9), QColor(255, 206, 140, 170));
    });
}

// Far and pale to near and dark: mountains, a first row of trees, a hill, larger trees and the
// snow in front, with the flakes over everything.
QImage snow()
{
    return scene(112, 1.2, [](QPainter &p, Rng &rng) {
        verticalGradient(p, QRectF(0, 0, W, H),
                         {{0, QColor(150, 170, 196)}, {0.5, QColor(206, 216, 228)}, {1, QColor(236, 240, 246)}});
        fillBelow(p, ridge(rng, W, H * 0.46, 90, 0.55), H, QColor(190, 200, 216));
        // x and y give the foot of the tree and h its height upwards. The proportions depend on h
        // alone, so small and large trees have the same shape.
        auto pine = [&](double x, double y, double h, const QColor &c) {
            QPainterPath t;
            for (int k = 0; k < 5; ++k) {
                const double top = y - h + k * h * 0.18;
                const double half = h * (0.12 + k * 0.07);
                t.moveTo(x, top);
                t.lineTo(x - half, top + h * 0.3);
                t.lineTo(x + half, top + h * 0.3);
                t.closeSubpath();
            }
            p.fillPath(t, c);
            p.fillRect(QRectF(x - h * 0.03, y - h * 0.05, h * 0.06, h * 0.08), c);
        };
        for (int i = 0; i < 60; ++i)
            pine(rng(0, W), H * 0.55 + rng(-20, 30), rng(60, 110), QColor(120, 136, 160));
        QVector<QPointF> hill = ridge(rng, W, H * 0.66, 50, 0.45);
        QLinearGradient g(0, H * 0.6, 0, H);
        g.setColorAt(0, QColor(250, 252, 255));
        g.setColorAt(1, QColor(214, 226, 242));
        fillBelow(p, hill, H, g);
        for (int i = 0; i < 18; ++i)
            pine(rng(0, W), H * 0.72 + rng(-10, 60), rng(140, 260), QColor(48, 66, 84));
        QVector<QPointF> front = ridge(rng, W, H * 0.86, 30, 0.45);
        fillBelow(p, front, H, QColor(244, 248, 254));
        // Falling snow, near and far.
        for (int i = 0; i < 1400; ++i) {
            // The fourth power keeps most flakes near one pixel and lets a few reach almost 7. The
            // opacity follows the size and reaches 1 only at s = 7, so large flakes look near. The
            // pen is off here thanks to fillBelow().
            const double s = std::pow(rng(), 4.0) * 6 + 1;
            p.setBrush(alpha(Qt::white, 0.5 + s / 14));
            p.drawEllipse(QPointF(rng(0, W), rng(0, H)), s, s);
        }
    });
}

// kind 0 is a clear sky with ten large clouds in its lower half, kind 1 has 22 smaller ones all
// over and a glow, and kind 2 is a dusk sky with its own colours.
QImage daySky(unsigned seed, int kind)
{
    return scene(seed, 1.5, [=](QPainter &p, Rng &rng) {
        if (kind == 2) {
            verticalGradient(p, QRectF(0, 0, W, H),
                             {{0, QColor(84, 120, 190)}, {0.5, QColor(200, 170, 200)}, {1, QColor(255, 206, 170)}});
            for (int i = 0; i < 16; ++i)
                cloud(p, rng, QPointF(rng(-100, W + 100), rng(H * 0.15, H * 0.85)), rng(120, 300),
                      QColor(255, 214, 200, 110), QColor(150, 110, 160, 70));
        } else {
            verticalGradient(p, QRectF(0, 0, W, H),
                             {{0, QColor(28, 100, 196)}, {0.6, QColor(90, 160, 230)}, {1, QColor(190, 222, 246)}});
            const int count = kind == 0 ? 10 : 22;
            for (int i = 0; i < count; ++i) {
                const double y = kind == 0 ? rng(H * 0.45, H * 0.95) : rng(H * 0.05, H * 0.9);
                // Centres may lie up to 100 pixels outside, so the side edges cut through clouds
                // instead of stopping short of them.
                cloud(p, rng, QPointF(rng(-100, W + 100), y), rng(kind == 0 ? 160 : 80, kind == 0 ? 320 : 200),
                      QColor(255, 255, 255, 210), QColor(170, 190, 220, 120));
            }
            if (kind == 1)
                glow(p, QPointF(W * 0.82, H * 0.12), 300, QColor(255, 255, 240, 150));
        }
    });
}

// kind selects the picture: 0 a pale band of stars, 1 the moon, 2 an aurora over trees, 3 a
// coloured band with clouds of light. It must be 0 to 3, as it also indexes the list of skies.
QImage nightSky(unsigned seed, int kind)
{
    Rng rng(seed);
    QImage img = canvas();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QList<QList<QPair<double, QColor>>> skies = {
            {{0, QColor(4, 8, 24)}, {0.7, QColor(16, 30, 66)}, {1, QColor(40, 50, 90)}},
            {{0, QColor(6, 12, 34)}, {1, QColor(34, 54, 96)}},
            {{0, QColor(2, 10, 20)}, {0.7, QColor(6, 30, 44)}, {1, QColor(16, 50, 60)}},
            {{0, QColor(12, 4, 28)}, {0.6, QColor(40, 16, 70)}, {1, QColor(90, 40, 100)}},
        };
        verticalGradient(p, QRectF(0, 0, W, H), skies.at(kind));
        if (kind == 0 || kind == 3) {
            // A band of faint light across the sky.
            p.save();
            // With the origin in the middle and the axes turned, the band is simply drawn along x,
            // with its width as a spread in y.
            p.translate(W / 2, H / 2);
            p.rotate(kind == 0 ? -28 : 22);
            for (int i = 0; i < 40; ++i)
                glow(p, QPointF(rng(-W * 0.7, W * 0.7), rng.gauss(0, 60)), rng(80, 220),
                     kind == 0 ? QColor(190, 200, 255, 30) : QColor(255, 150, 220, 36));
            p.restore();
        }
        if (kind == 3) {
            for (int i = 0; i < 26; ++i)
                glow(p, QPointF(rng(0, W), rng(0, H * 0.7)), rng(120, 360),
                     rng() < 0.5 ? QColor(120, 60, 200, 40) : QColor(40, 120, 220, 30));
        }
    }
    // Comes before the stars, which would otherwise be smeared along with the glow.
    if (kind == 0 || kind == 3)
        blur(img, 8);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    stars(p, rng, QRectF(0, 0, W, H), kind == 1 ? 700 : 1800, 1.8, QColor(190, 210, 255));
    if (kind == 0 || kind == 3) {
        p.save();
        p.translate(W / 2, H / 2);
        // Must match the angle of the glow above, or the dust of small stars would leave the band.
        p.rotate(kind == 0 ? -28 : 22);
        for (int i = 0; i < 2500; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(alpha(Qt::white, rng(0.15, 0.6)));
            p.drawEllipse(QPointF(rng(-W * 0.8, W * 0.8), rng.gauss(0, 70)), 0.7, 0.7);
        }
        p.restore();
    }
    if (kind == 1) {
        // The moon behind thin clouds.
        const QPointF moon(W * 0.74, H * 0.26);
        glow(p, moon, 260, QColor(200, 220, 255, 70));
        // The gradient is centred 20 pixels up and to the left of the moon, so the lower right
        // side falls darker and the disc looks round. The clouds follow after it and therefore
        // pass in front.
        QRadialGradient m(moon - QPointF(20, 20), 90);
        m.setColorAt(0, QColor(255, 252, 236));
        m.setColorAt(1, QColor(214, 214, 206));
        p.setBrush(m);
        p.drawEllipse(moon, 80, 80);
        p.setBrush(QColor(180, 180, 176, 70));
        p.drawEllipse(moon + QPointF(-22, 10), 18, 14);
        p.drawEllipse(moon + QPointF(26, -20), 12, 10);
        p.drawEllipse(moon + QPointF(10, 34), 14, 11);
        for (int i = 0; i < 8; ++i)
            cloud(p, rng, QPointF(rng(0, W), rng(H * 0.2, H * 0.7)), rng(160, 300), QColor(120, 140, 190, 50),
                  QColor(10, 16, 40, 60));
    }
    if (kind == 2) {
        // Aurora curtains.
        for (int band = 0; band < 3; ++band) {
            const double baseY = H * (0.35 + band * 0.1);
            const double ph = rng(0, 6);
            // The curtain consists of upright strips 3 pixels wide, as wide as the step, so they
            // join without gaps. Each has its own height and strength, taken from sines of x,
            // which change too little from strip to strip to show steps.
            for (int x = 0; x < W; x += 3) {
                const double u = double(x) / W;
                const double y = baseY + 80 * std::sin(u * 5 + ph) + 30 * std::sin(u * 13 + ph * 2);
                const double hgt = 160 + 120 * (0.5 + 0.5 * std::sin(u * 21 + ph));
                const double strength = 0.5 + 0.5 * std::sin(u * 9 + ph * 3);
                // Strongest at the lower edge y and gone at the top. The alphas of 60 and 110 are
                // the maximum, scaled by strength, which reaches 0 in places and parts the
                // curtain.
                QLinearGradient g(x, y - hgt, x, y);
                g.setColorAt(0, QColor(120, 60, 200, 0));
                g.setColorAt(0.6, QColor(60, 220, 160, int(60 * strength)));
                g.setColorAt(1, QColor(120, 255, 180, int(110 * strength)));
                p.fillRect(QRectF(x, y - hgt, 3, hgt), g);
            }
        }
    }
    // A dark horizon line with trees or hills.
    if (kind != 1) {
        fillBelow(p, ridge(rng, W, H * 0.9, 40, 0.6), H, QColor(4, 6, 12));
        if (kind == 2)
            for (int i = 0; i < 50; ++i) {
                const double x = rng(0, W), h = rng(40, 110), y = H * 0.9 + rng(-10, 20);
                QPainterPath t;
                t.moveTo(x, y - h);
                t.lineTo(x - h * 0.22, y);
                t.lineTo(x + h * 0.22, y);
                t.closeSubpath();
                p.fillPath(t, QColor(4, 6, 12));
            }
    }
    p.end();
    grain(img, rng, 1.5);
    return img;
}

// --- Theme thumbnails -------------------------------------------------------------------

QImage themeThumb(const QString &family, const QString &density, const QImage &seaImage)
{
    // A drawing of the work area in a 132-pixel square: a column at the left, a bar at the top and
    // rows of tasks. family sets the colours and the form of the rows, density their height.
    const int n = 132;
    QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
    // What lies outside the rounded frame stays transparent, and save() keeps that for PNG.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(2, 2, n - 4, n - 4), 14, 14);
    // From here on drawing is cut at the rounded frame, so the bars can be plain rectangles up to
    // the corners.
    p.setClipPath(frame);
    QColor bg, bar, node, text, accent(66, 122, 251);
    // An unknown family falls through to the dark palette, which is how "dark" itself is handled.
    if (family == "light") {
        bg = QColor(255, 255, 255);
        bar = QColor(236, 238, 242);
        node = QColor(246, 247, 249);
        text = QColor(70, 76, 88);
    } else if (family == "color") {
        bg = QColor(66, 122, 251);
        bar = QColor(255, 255, 255, 70);
        node = QColor(255, 255, 255, 230);
        text = QColor(60, 70, 96);
    } else if (family == "image") {
        bg = QColor(30, 60, 110);
        bar = QColor(10, 20, 40, 120);
        node = QColor(20, 28, 44, 190);
        text = QColor(230, 236, 246);
    } else {
        bg = QColor(24, 26, 30);
        bar = QColor(40, 43, 50);
        node = QColor(46, 50, 58);
        text = QColor(210, 214, 222);
    }
    p.fillRect(img.rect(), bg);
    // Takes a 720 by 720 square from the sea picture, so it is scaled down without distortion. The
    // image has to be W by H for that.
    if (family == "image")
        p.drawImage(QRectF(0, 0, n, n), seaImage, QRectF(W * 0.2, H * 0.2, H * 0.6, H * 0.6));
    // The library column and the top bar.
    p.fillRect(QRectF(0, 0, 34, n), bar);
    p.fillRect(QRectF(34, 0, n - 34, 18), bar);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(alpha(text, 0.45));
        p.drawRoundedRect(QRectF(8, 28 + i * 14, 18 - (i % 3) * 3, 4), 2, 2);
    }
    // Task rows by density.
    const int rowH = density == "single" ? 11 : density == "compact" ? 17 : 26;
    const bool square = family != "color";
    const bool lineMarker = family != "color";
    const QList<QColor> markers = {QColor(242, 190, 50), accent, QColor(52, 168, 83), QColor(229, 72, 77)};
    int k = 0;
    // Rows go on while they end above the frame's lower edge at 128. In the light family, single
    // density fits nine rows with no gap; in the dark one, expanded density fits three, spaced 29
    // pixels apart.
    for (double y = 26; y + rowH < n - 4; y += rowH + (family == "light" ? 0 : 3), ++k) {
        const QRectF r(40, y, n - 48, rowH);
        p.setBrush(node);
        // Light rows touch each other, and the pixel left off at the bottom lets the background
        // show as a dividing line.
        if (family == "light")
            p.drawRect(r.adjusted(0, 0, 0, -1));
        else
            p.drawRoundedRect(r, square ? 2 : 5, square ? 2 : 5);
        const QColor m = markers.at(k % markers.size());
        // The marker is a 3-pixel bar at the left, except in the color family, where it tints the
        // whole row.
        if (lineMarker) {
            p.setBrush(m);
            p.drawRect(QRectF(r.left(), r.top(), 3, r.height() - 1));
        } else {
            p.setBrush(alpha(m, 0.35));
            p.drawRoundedRect(r, 5, 5);
        }
        p.setBrush(alpha(text, 0.8));
        // The title bar takes 45, 57 or 69 percent of the row in turn, so the list does not look
        // uniform. Its distance from the top is reduced for the lowest rows.
        p.drawRoundedRect(QRectF(r.left() + 9, r.top() + qMin(4.0, rowH / 3.0), r.width() * (0.45 + (k % 3) * 0.12), 3.2),
                          1.6, 1.6);
        // Notes appear only where there is room: one line in a row of 17 pixels, two in one of 26.
        if (rowH > 12) {
            p.setBrush(alpha(text, 0.4));
            for (double ly = r.top() + 11; ly < r.bottom() - 4; ly += 6)
                p.drawRoundedRect(QRectF(r.left() + 9, ly, r.width() * 0.6, 2.4), 1.2, 1.2);
        }
    }
    // The border runs along the clip path itself, so half of its width would be cut away with the
    // clip still on.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 40), 2));
    p.drawPath(frame);
    return img;
}

} // namespace

// Paints the entries, then the thumbnails, and writes the resource list at the end. Exit codes: 0
// when everything was written, 1 when a file could not be, 2 for a missing argument.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: quenmark_wallpapergen <resources folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + "/Wallpapers";
    // paint is stored as a function, so listing a picture costs nothing and only the chosen ones
    // are computed.
    struct Entry {
        QString prefix;  // the resource set
        QString file;    // below <out>, also the alias below QMLUI/Wallpapers/
        std::function<QImage()> paint;
        int quality;
    };
    QImage seaOne;
    // Painters without parameters are named directly; the others are wrapped so that seed and
    // variant are fixed here. A seed in this list determines the picture, so changing it changes
    // the file.
    const QList<Entry> entries = {
        {"wallpapers", "Classic/white_paper_texture_background_seamless_pattern.jpg", paperTile, 88},
        {"wallpapers", "Classic/notebook_texture_pattern.jpg", notepadTile, 88},
        {"wallpapers", "Classic/vintage_steelblue_xs_pattern.jpeg", steelblueTile, 88},
        {"wallpapers", "Classic/wood2.jpg", woodTile, 84},
        {"wallpapers", "Depositphotos/london01@2x.jpg", london, 78},
        {"wallpapers2015Q4", "Depositphotos2015/cherryblossom01@2x.jpg", cherryTrees, 78},
        {"wallpapers2015Q3", "Depositphotos2015/desert01@2x.jpg", desert, 78},
        {"wallpapers2015Q3", "Depositphotos2015/desk01@2x.jpg", desk, 76},
        {"wallpapers2015Q3", "Depositphotos2015/gold01@2x.jpg", [] { return gold(201, false); }, 78},
        {"wallpapers2015Q3", "Depositphotos2015/gold02@2x.jpg", [] { return gold(202, true); }, 78},
        {"wallpapers2015Q3", "Depositphotos2015/hongkong01@2x.jpg", hongKong, 78},
        {"wallpapers2015Q3", "Depositphotos2015/lavender01@2x.jpg", lavender, 76},
        {"wallpapers2015Q3", "Depositphotos2015/manhattan01@2x.jpg", manhattan, 78},
        {"wallpapers2015Q3", "Depositphotos2015/mountain01@2x.jpg", mountain, 80},
        {"wallpapers2015Q3", "Depositphotos2015/office01@2x.jpg", office, 80},
        {"wallpapers2015Q4", "Depositphotos2015/paris01@2x.jpg", paris, 78},
        {"wallpapers2015Q4", "Depositphotos2015/raindrops01@2x.jpg",
         [] { return raindrops(301, {QColor(255, 170, 80), QColor(255, 90, 90), QColor(255, 220, 140), QColor(120, 170, 255)},
                               QColor(30, 30, 50), QColor(60, 40, 50)); }, 76},
        {"wallpapers2015Q4", "Depositphotos2015/raindrops02@2x.jpg",
         [] { return raindrops(302, {QColor(80, 200, 190), QColor(90, 140, 255), QColor(170, 230, 200), QColor(40, 120, 160)},
                               QColor(20, 50, 60), QColor(10, 30, 40)); }, 76},
        {"wallpapers2015Q4", "Depositphotos2015/sea01@2x.jpg", [] { return sea(401, false); }, 76},
        {"wallpapers2015Q4", "Depositphotos2015/sea02@2x.jpg", [] { return sea(402, true); }, 76},
        {"wallpapers2015Q4", "Depositphotos2015/seoul01@2x.jpg", seoul, 78},
        {"wallpapers2015Q4", "Depositphotos2015/snow01@2x.jpg", snow, 78},
        {"wallpapers2017q3", "Depositphotos2017/daysky001@2x.jpg", [] { return daySky(501, 0); }, 80},
        {"wallpapers2017q3", "Depositphotos2017/daysky002@2x.jpg", [] { return daySky(502, 1); }, 80},
        {"wallpapers2017q3", "Depositphotos2017/daysky003@2x.jpg", [] { return daySky(503, 2); }, 80},
        {"wallpapers2017q3", "Depositphotos2017/nightsky001@2x.jpg", [] { return nightSky(601, 0); }, 76},
        {"wallpapers2017q3", "Depositphotos2017/nightsky002@2x.jpg", [] { return nightSky(602, 1); }, 78},
        {"wallpapers2017q3", "Depositphotos2017/nightsky003@2x.jpg", [] { return nightSky(603, 2); }, 78},
        {"wallpapers2017q3", "Depositphotos2017/nightsky004@2x.jpg", [] { return nightSky(604, 3); }, 76},
    };

    QString qrc;
    QTextStream qs(&qrc);
    qs << "<!DOCTYPE RCC><RCC version=\"1.0\">\n";
    QString currentPrefix;
    bool ok = true;
    // An optional second argument: only files whose path contains this text are painted. The
    // resource list still names all of them, so a partial run does not shorten it.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // Adds one file to the list and opens a new block when the prefix changes. Files of one prefix
    // must come together, or the same prefix would be opened more than once; the sorting below
    // sees to that.
    auto addFile = [&](const QString &prefix, const QString &file) {
        if (prefix != currentPrefix) {
            if (!currentPrefix.isEmpty())
                qs << "</qresource>\n";
            qs << "<qresource prefix=\"/" << prefix << "\">\n";
            currentPrefix = prefix;
        }
        // The alias is the path inside the resources. The text of the element is the file's path
        // relative to the .qrc, which is why both are written below the same folder.
        qs << "  <file alias=\"QMLUI/Wallpapers/" << file << "\">" << file << "</file>\n";
    };
    QList<Entry> sorted = entries;
    // Stable, so entries with the same prefix keep the order of the list above.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry &a, const Entry &b) { return a.prefix < b.prefix; });
    for (const Entry &e : sorted) {
        if (only.isEmpty() || e.file.contains(only)) {
            fprintf(stderr, "painting %s\n", qPrintable(e.file));
            const QImage img = e.paint();
            // save() stands before the && on purpose: the other way round, one failure would stop
            // the later files from being written.
            ok = save(img, out + "/" + e.file, e.quality) && ok;
        }
        addFile(e.prefix, e.file);
    }
    // The theme thumbnails, with the "Image" family on the "Sea 1" scene.
    seaOne = sea(401, false);
    // Three densities times four families make the twelve thumbnails. The sea picture is painted
    // once before the loop, as a scene costs far more than a thumbnail.
    for (const char *density : {"single", "compact", "expanded"})
        for (const char *family : {"light", "color", "image", "dark"}) {
            // For example "Themes2017/thumbs/light_single_thumb44px.png": the family comes first,
            // then the density.
            const QString file = QString("Themes2017/thumbs/%1_%2_thumb44px.png").arg(family, density);
            if (only.isEmpty() || file.contains(only))
                ok = save(themeThumb(family, density, seaOne), out + "/" + file, -1) && ok;
            // True only for the first thumbnail. It closes the block left open by the last
            // wallpaper, so at least one entry must have gone through addFile() before.
            if (currentPrefix != "wallicons") {
                qs << "</qresource>\n<qresource prefix=\"/wallicons\">\n";
                currentPrefix = "wallicons";
            }
            qs << "  <file alias=\"QMLUI/Wallpapers/" << file << "\">" << file << "</file>\n";
        }
    // Closes the block that is still open along with the document.
    qs << "</qresource>\n</RCC>\n";
    QFile f(out + "/wallpapers.qrc");
    // The list is written even if a picture failed, as it depends on the names alone; ok then
    // still makes the exit code 1.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return 1;
    }
    f.write(qrc.toUtf8());
    return ok ? 0 : 1;
}
