/*
 * Keeps a fixed table of background pictures and answers questions about them. all() builds the
 * table on its first call; titles() and forTitle() walk it, so the order and the exact titles come
 * from that one place. The urls in it suit QML; resourcePath() turns such a url into a path that
 * Qt's C++ file classes can open, and meanColour() uses it to read the picture and average its
 * pixels. Those colours are remembered by url until the program ends.
 */
#include "core/XAIntegratedWallpapers.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QUrl>

namespace {
// Ends in a slash so that a file name can be appended directly. all() reads this namespace-scope
// string, so its first call belongs after static initialisation.
const QString kClassic = QStringLiteral("qrc:/wallpapers/QMLUI/Wallpapers/Classic/");

// There is no slash after "qrc:", so the set "wallpapers2015Q3" gives a url that starts with
// "qrc:wallpapers2015Q3/QMLUI/Wallpapers/"; resourcePath() puts the slash in when a file path is
// needed.
QString photo(const char *set, const char *folder, const char *file)
{
    return QStringLiteral("qrc:") + QLatin1String(set) + QStringLiteral("/QMLUI/Wallpapers/")
        + QLatin1String(folder) + QLatin1Char('/') + QLatin1String(file);
}
// Titles are stored as they are; the pickers show them translated.
QString title(const char *text)
{
    // QT_TRANSLATE_NOOP marks the literal for the translation tools but leaves it untranslated, so
    // a lookup by title does not depend on the language.
    return QString::fromLatin1(text);
}
} // namespace

const QList<XAIntegratedWallpapers::Wallpaper> &XAIntegratedWallpapers::all()
{
    // Made once and kept until the program ends, so the reference handed out stays valid. The
    // first four entries are tiled, the others are not. The title is the key forTitle() compares:
    // after a rename here, a stored old title gives no image.
    static const QList<Wallpaper> list = {
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Paper")), kClassic + QStringLiteral("white_paper_texture_background_seamless_pattern.jpg"), true},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Notepad")), kClassic + QStringLiteral("notebook_texture_pattern.jpg"), true},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Vintage Steelblue")), kClassic + QStringLiteral("vintage_steelblue_xs_pattern.jpeg"), true},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Dark Wood")), kClassic + QStringLiteral("wood2.jpg"), true},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "London")), photo("wallpapers", "Depositphotos", "london01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Cherry Trees")), photo("wallpapers2015Q4", "Depositphotos2015", "cherryblossom01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Desert")), photo("wallpapers2015Q3", "Depositphotos2015", "desert01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Desk 1")), photo("wallpapers2015Q3", "Depositphotos2015", "desk01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Gold 1")), photo("wallpapers2015Q3", "Depositphotos2015", "gold01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Gold 2")), photo("wallpapers2015Q3", "Depositphotos2015", "gold02@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Hong Kong")), photo("wallpapers2015Q3", "Depositphotos2015", "hongkong01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Lavender")), photo("wallpapers2015Q3", "Depositphotos2015", "lavender01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Manhattan")), photo("wallpapers2015Q3", "Depositphotos2015", "manhattan01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Mountain")), photo("wallpapers2015Q3", "Depositphotos2015", "mountain01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Office")), photo("wallpapers2015Q3", "Depositphotos2015", "office01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Paris")), photo("wallpapers2015Q4", "Depositphotos2015", "paris01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Raindrops 1")), photo("wallpapers2015Q4", "Depositphotos2015", "raindrops01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Raindrops 2")), photo("wallpapers2015Q4", "Depositphotos2015", "raindrops02@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Sea 1")), photo("wallpapers2015Q4", "Depositphotos2015", "sea01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Sea 2")), photo("wallpapers2015Q4", "Depositphotos2015", "sea02@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Seoul")), photo("wallpapers2015Q4", "Depositphotos2015", "seoul01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Snow")), photo("wallpapers2015Q4", "Depositphotos2015", "snow01@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Day Sky 1")), photo("wallpapers2017q3", "Depositphotos2017", "daysky001@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Day Sky 2")), photo("wallpapers2017q3", "Depositphotos2017", "daysky002@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Day Sky 3")), photo("wallpapers2017q3", "Depositphotos2017", "daysky003@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Night Sky 1")), photo("wallpapers2017q3", "Depositphotos2017", "nightsky001@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Night Sky 2")), photo("wallpapers2017q3", "Depositphotos2017", "nightsky002@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Night Sky 3")), photo("wallpapers2017q3", "Depositphotos2017", "nightsky003@2x.jpg"), false},
        {title(QT_TRANSLATE_NOOP("XAIntegratedWallpapers", "Night Sky 4")), photo("wallpapers2017q3", "Depositphotos2017", "nightsky004@2x.jpg"), false},
    };
    return list;
}

QStringList XAIntegratedWallpapers::titles()
{
    QStringList list;
    for (const Wallpaper &w : all())
        list << w.title;
    return list;
}

XAIntegratedWallpapers::Wallpaper XAIntegratedWallpapers::forTitle(const QString &title)
{
    for (const Wallpaper &w : all())
        if (w.title == title)
            return w;
    // The unknown title is handed back unchanged, so a miss shows in the empty url and not in the
    // title.
    return {title, QString(), false};
}

QString XAIntegratedWallpapers::resourcePath(const QString &url)
{
    // Without this test an empty url would end up as ":/", the root of the resources, instead of
    // an empty path.
    if (url.isEmpty())
        return QString();
    // "qrc:/a/b" and "qrc:a/b" both name ":/a/b".
    QString path = QUrl(url).path();
    // For "qrc:wallpapers/x.jpg" QUrl gives the path "wallpapers/x.jpg", which becomes
    // ":/wallpapers/x.jpg"; for "qrc:/wallpapers/x.jpg" the slash is already there.
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return QLatin1Char(':') + path;
}

QColor XAIntegratedWallpapers::meanColour(const QString &url)
{
    // Shared by all calls and not locked, so calls must come from one thread.
    static QHash<QString, QColor> cache;
    const auto known = cache.constFind(url);
    if (known != cache.constEnd())
        return known.value();
    QColor mean;
    // A url with neither prefix is taken as a plain file path. The prefixes are compared
    // case-sensitively.
    const QString path = url.startsWith(QLatin1String("qrc:"))    ? resourcePath(url)
                         : url.startsWith(QLatin1String("file:")) ? QUrl(url).toLocalFile()
                                                                  : url;
    QImageReader reader(path);
    // JPEG decodes at a fraction of its size directly.
    const QSize size = reader.size();
    // A 2560x1600 picture is decoded at 64x40. A very flat one of 1000x10 would come out as 64x0
    // by integer division, so each side is held to at least 1. If the format cannot tell its size
    // beforehand, the picture is decoded in full.
    if (size.isValid())
        reader.setScaledSize(size.scaled(64, 64, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    // The loop below reads a scan line as an array of QRgb, which holds for this 32-bit format but
    // not for the format a reader may deliver. A failed read gives a null image, which stays null
    // here.
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    if (!image.isNull()) {
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                r += qRed(line[x]);
                g += qGreen(line[x]);
                b += qBlue(line[x]);
            }
        }
        // Combines the pixel count with the channel range, because fromRgbF() takes 0 to 1. With
        // 64x40 pixels whose red is 51, r is 130560, n is 652800 and the mean red is 0.2.
        const double n = double(image.width()) * image.height() * 255.0;
        mean = QColor::fromRgbF(r / n, g / n, b / n);
    }
    // A failure is stored too, as an invalid colour, so a picture that becomes readable later
    // under the same url is not tried again.
    cache.insert(url, mean);
    return mean;
}
