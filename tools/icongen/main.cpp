// Renders the library icons from the SVG drawings in icons/ into the two
// icon sets of the resources, at 1x (24 px) and @2x (48 px):
//   <out>/IconSetScreenDark/Regular/png/<name>[@2x].png        dark glyphs
//   <out>/IconSetScreenLight/Regular/png/<white name>[@2x].png white glyphs
// The white name is the name followed by "White", except for the completed
// icon ("ActionCheckboxTaskOnWhite24").
// The attachment icons in icons/elements go to <out>/Elements/png/<name>[@2x].png
// at the drawing's own size.
// The full-colour drawings in icons/settings (the sections of the
// preferences window, 32 x 32) go to <out>/Elements/png/<name>[@2x].png at
// 32 px and 64 px, without colour substitution.
// The toolbar images in icons/toolbar (20 x 20) go to <out>/Elements/png at
// their own size and at twice that (@2x).
// The small icons of the menu actions are listed in icons/small/names.txt
// (image path, drawing); each is rendered at 16 px and 32 px (@2x).
// The marks of printed rows are listed in icons/print/names.txt with their
// width in pixels; the height follows the drawing's proportions.
// The reminder popup's mark (icons/dialog, 75 x 75) goes to
// <out>/DialogAndEditorIcons/png/<name>[@2x].png.
// The two My Day backgrounds (a day and a night sky, 1280 x 920) are painted
// here and written as JPEG to QMLUI/MyDay/pics beside the resources folder.
// Usage: quenmark_icongen <icons folder> <resources folder>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>

namespace {
const QHash<QString, QString> &accents()
{
    static const QHash<QString, QString> map = {
        {"ActionCheckboxTaskOn24", "#34a853"},
        {"isbReviewUrgent", "#e0a21b"},
        {"isbReviewImportant", "#427afb"},
        {"isbReviewUrgentAndImportant", "#e5484d"},
    };
    return map;
}

QString whiteName(const QString &name)
{
    if (name == QLatin1String("ActionCheckboxTaskOn24"))
        return QStringLiteral("ActionCheckboxTaskOnWhite24");
    return name + QStringLiteral("White");
}

bool render(const QByteArray &svg, int size, const QString &path)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.save(path, "PNG");
}
bool readDrawing(const QString &path, QByteArray *drawing)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    *drawing = f.readAll();
    return true;
}

// Renders a drawing at size and twice that: <base>.png and <base>@2x.png.
bool renderPair(const QByteArray &svg, int size, const QString &base, int *written)
{
    QDir().mkpath(QFileInfo(base).path());
    for (int scale = 1; scale <= 2; ++scale) {
        const QString path = base + (scale == 2 ? "@2x" : "") + ".png";
        if (size <= 0 || !render(svg, size * scale, path)) {
            fprintf(stderr, "cannot render %s\n", qPrintable(path));
            return false;
        }
        ++*written;
    }
    return true;
}
// The My Day backgrounds: a soft day sky with clouds and a night sky with
// stars, both from fixed seeds so that every run writes the same images.
QImage paintSky(bool night)
{
    const int w = 1280;
    const int h = 920;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 0, h);
    if (night) {
        sky.setColorAt(0.0, QColor("#050a1c"));
        sky.setColorAt(0.6, QColor("#14204a"));
        sky.setColorAt(1.0, QColor("#2b3468"));
    } else {
        sky.setColorAt(0.0, QColor("#2f6fc4"));
        sky.setColorAt(0.65, QColor("#6aa6e8"));
        sky.setColorAt(1.0, QColor("#c9def5"));
    }
    p.fillRect(image.rect(), sky);
    quint32 seed = night ? 4u : 1u;
    const auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(range));
    };
    p.setPen(Qt::NoPen);
    if (night) {
        for (int i = 0; i < 420; ++i) {
            const qreal r = 0.4 + next(100) / 70.0;
            p.setBrush(QColor(255, 255, 255, 90 + next(160)));
            p.drawEllipse(QPointF(next(w), next(h * 3 / 4)), r, r);
        }
        QRadialGradient glow(QPointF(w * 0.78, h * 0.2), 60);
        glow.setColorAt(0.0, QColor(255, 250, 230, 240));
        glow.setColorAt(0.35, QColor(255, 250, 230, 200));
        glow.setColorAt(1.0, QColor(255, 250, 230, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(w * 0.78, h * 0.2), 60, 60);
    } else {
        for (int i = 0; i < 26; ++i) {
            const QPointF c(next(w), h * 0.35 + next(h * 6 / 10));
            const qreal r = 60 + next(140);
            QRadialGradient cloud(c, r);
            cloud.setColorAt(0.0, QColor(255, 255, 255, 110));
            cloud.setColorAt(1.0, QColor(255, 255, 255, 0));
            p.setBrush(cloud);
            p.drawEllipse(c, r * 1.8, r);
        }
    }
    p.end();
    return image;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: quenmark_icongen <icons folder> <resources folder>\n");
        return 2;
    }
    const QDir icons(QString::fromLocal8Bit(argv[1]));
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString darkDir = out + "/IconSetScreenDark/Regular/png";
    const QString lightDir = out + "/IconSetScreenLight/Regular/png";
    QDir().mkpath(darkDir);
    QDir().mkpath(lightDir);

    int written = 0;
    for (const QString &file : icons.entryList({"*.svg"}, QDir::Files, QDir::Name)) {
        QFile f(icons.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) {
            fprintf(stderr, "cannot read %s\n", qPrintable(file));
            return 1;
        }
        const QByteArray drawing = f.readAll();
        const QString name = file.left(file.length() - 4);
        const QByteArray accent = accents().value(name, "#e5484d").toLatin1();
        struct Set { QString dir; QString name; QByteArray fg; };
        const Set sets[2] = {{darkDir, name, "#4a5160"}, {lightDir, whiteName(name), "#ffffff"}};
        for (const Set &set : sets) {
            QByteArray svg = drawing;
            svg.replace("{fg}", set.fg).replace("{accent}", accent);
            for (int scale = 1; scale <= 2; ++scale) {
                const QString path = set.dir + "/" + set.name + (scale == 2 ? "@2x" : "") + ".png";
                if (!render(svg, 24 * scale, path)) {
                    fprintf(stderr, "cannot render %s\n", qPrintable(path));
                    return 1;
                }
                ++written;
            }
        }
    }
    const QDir settingsIcons(icons.filePath(QStringLiteral("settings")));
    const QString elementsDir = out + "/Elements/png";
    if (settingsIcons.exists())
        QDir().mkpath(elementsDir);
    for (const QString &file : settingsIcons.entryList({"*.svg"}, QDir::Files, QDir::Name)) {
        QFile f(settingsIcons.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) {
            fprintf(stderr, "cannot read %s\n", qPrintable(file));
            return 1;
        }
        const QByteArray drawing = f.readAll();
        const QString name = file.left(file.length() - 4);
        for (int scale = 1; scale <= 2; ++scale) {
            const QString path = elementsDir + "/" + name + (scale == 2 ? "@2x" : "") + ".png";
            if (!render(drawing, 32 * scale, path)) {
                fprintf(stderr, "cannot render %s\n", qPrintable(path));
                return 1;
            }
            ++written;
        }
    }
    // The attachment icons (icons/elements): one set at the drawing's own size
    // and at twice that (@2x), in <out>/Elements/png.
    const QDir elements(icons.filePath(QStringLiteral("elements")));
    if (elements.exists())
        QDir().mkpath(elementsDir);
    for (const QString &file : elements.entryList({"*.svg"}, QDir::Files, QDir::Name)) {
        QByteArray svg;
        if (!readDrawing(elements.filePath(file), &svg))
            return 1;
        svg.replace("{fg}", "#5b6372").replace("{accent}", "#427afb");
        const int size = QSvgRenderer(svg).defaultSize().width();
        if (!renderPair(svg, size, elementsDir + "/" + file.left(file.length() - 4), &written))
            return 1;
    }
    // The toolbar images: dark glyphs at their own size, in Elements/png.
    const QDir toolbar(icons.filePath(QStringLiteral("toolbar")));
    for (const QString &file : toolbar.entryList({"*.svg"}, QDir::Files, QDir::Name)) {
        QByteArray svg;
        if (!readDrawing(toolbar.filePath(file), &svg))
            return 1;
        svg.replace("{fg}", "#4a5160").replace("{accent}", "#427afb");
        const int size = QSvgRenderer(svg).defaultSize().width();
        if (!renderPair(svg, size, elementsDir + "/" + file.left(file.length() - 4), &written))
            return 1;
    }
    // The small icons of the menu actions, by their list.
    QFile names(icons.filePath(QStringLiteral("small/names.txt")));
    if (names.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&names);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
            QByteArray svg;
            if (parts.size() != 2 || !readDrawing(icons.filePath(parts.at(1)), &svg))
                return 1;
            svg.replace("{fg}", "#4a5160").replace("{accent}", "#e5484d");
            if (!renderPair(svg, 16, out + "/" + parts.at(0), &written))
                return 1;
        }
    }
    // The marks of printed rows, by their list, at the width given there.
    QFile printNames(icons.filePath(QStringLiteral("print/names.txt")));
    if (printNames.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&printNames);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
            QByteArray svg;
            if (parts.size() != 3 || !readDrawing(icons.filePath(parts.at(2)), &svg))
                return 1;
            QSvgRenderer renderer(svg);
            const QSize drawn = renderer.defaultSize();
            const int width = parts.at(1).toInt();
            if (!renderer.isValid() || width <= 0 || drawn.isEmpty())
                return 1;
            QImage image(width, qRound(width * double(drawn.height()) / drawn.width()),
                         QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
            painter.end();
            const QString path = out + "/" + parts.at(0) + ".png";
            QDir().mkpath(QFileInfo(path).path());
            if (!image.save(path, "PNG")) {
                fprintf(stderr, "cannot render %s\n", qPrintable(path));
                return 1;
            }
            ++written;
        }
    }
    // The reminder popup's mark.
    {
        QByteArray svg;
        if (!readDrawing(icons.filePath(QStringLiteral("dialog/CheckmarkWhite75px.svg")), &svg)
            || !renderPair(svg, 75, out + "/DialogAndEditorIcons/png/CheckmarkWhite75px", &written))
            return 1;
    }
    // The My Day backgrounds.
    {
        const QString pics = QDir(out).filePath(QStringLiteral("../QMLUI/MyDay/pics"));
        QDir().mkpath(pics);
        if (!paintSky(false).save(pics + "/daysky001@2x.jpg", "JPG", 82)
            || !paintSky(true).save(pics + "/nightsky004@2x.jpg", "JPG", 82)) {
            fprintf(stderr, "cannot write the My Day backgrounds\n");
            return 1;
        }
        written += 2;
    }
    fprintf(stderr, "%d icons written\n", written);
    return written > 0 ? 0 : 1;
}
