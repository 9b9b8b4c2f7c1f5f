// Every text of the main window, the task panel, the board, the dashboard,
// the mind map and the My Day window is readable in each of the twelve
// theme presets: its colour against the colours painted beneath it (the
// item tree's own colours, composited through translucent layers down to
// the first opaque one) reaches a contrast of 4.5:1 (WCAG relative
// luminance); connectors and the drop line reach 3:1. Buttons are checked
// again hovered, focused, pressed and disabled. Each failure names the
// preset, the view, the item's path, its text, both colours and the ratio.
#include "AIActionMapWidgetTestAccess.h"
#include "MainWindowHarness.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "core/XAIntegratedWallpapers.h"
#include "platform/XACalendarStore.h"
#include "preferences/XAThemePresets.h"
#include "ui/MyDayWindow.h"
#include "ui/XAGraphicsLineItem.h"

#include <QDeadlineTimer>
#include <QHoverEvent>
#include <QQmlListReference>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

const double kTextMinimum = 4.5;
const double kLineMinimum = 3.0;

double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` with its alpha times `opacity` over the opaque `below`.
QColor over(const QColor &top, double opacity, const QColor &below)
{
    const double a = top.alphaF() * opacity;
    return QColor::fromRgbF(top.redF() * a + below.redF() * (1 - a), top.greenF() * a + below.greenF() * (1 - a),
                            top.blueF() * a + below.blueF() * (1 - a));
}

QString name(const QColor &c)
{
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// The mean colour of an image of the resources (the work area's wallpaper).
QColor meanColour(const QUrl &url)
{
    static QHash<QString, QColor> cache;
    const QString key = url.toString();
    if (cache.contains(key))
        return cache.value(key);
    QString path = url.toString();
    if (path.startsWith(QLatin1String("qrc:")))
        path = path.mid(3);
    QImage image(path);
    QColor mean;
    if (!image.isNull()) {
        image = image.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                r += p.redF();
                g += p.greenF();
                b += p.blueF();
            }
        const double n = image.width() * image.height();
        mean = QColor::fromRgbF(r / n, g / n, b / n);
    }
    cache.insert(key, mean);
    return mean;
}

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")
           || item->inherits("XASymbol");
}

bool isLine(const QQuickItem *item)
{
    return qobject_cast<const XAGraphicsLineItem *>(item) || item->objectName() == QLatin1String("dropMarker");
}

QString itemPath(const QQuickItem *item)
{
    QStringList parts;
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        QString part = i->objectName();
        if (part.isEmpty()) {
            part = QString::fromLatin1(i->metaObject()->className());
            part = part.section(QLatin1Char('_'), 0, 0);
        }
        parts.prepend(part);
        if (parts.size() > 7) {
            parts.prepend(QStringLiteral("..."));
            break;
        }
    }
    return parts.join(QLatin1Char('/'));
}

// What the walk reads of the visible items: where each text and filled
// item is, how opaque it is and its colour.
void paintedState(QQuickItem *item, double opacity, QStringList *out)
{
    if (!item || !item->isVisible() || item->opacity() <= 0.0)
        return;
    opacity *= item->opacity();
    if (isText(item) || item->inherits("QQuickRectangle")) {
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        *out << QStringLiteral("%1 %2,%3 %4x%5 %6 %7")
                    .arg(quintptr(item))
                    .arg(rect.x(), 0, 'f', 1)
                    .arg(rect.y(), 0, 'f', 1)
                    .arg(rect.width(), 0, 'f', 1)
                    .arg(rect.height(), 0, 'f', 1)
                    .arg(opacity, 0, 'f', 3)
                    .arg(item->property("color").value<QColor>().name(QColor::HexArgb));
    }
    for (QQuickItem *child : item->childItems())
        paintedState(child, opacity, out);
}

// Waits until what the walk reads has settled: a wheel still turning to
// its row, a fading or moving item read mid-way is no contrast fault. Still
// means the same over two frames' waits in a row; something that never
// settles (a busy indicator) is read after a minute.
void waitUntilSettled(QQuickWindow *window)
{
    const auto state = [window]() {
        QStringList out;
        paintedState(window->contentItem(), 1.0, &out);
        return out;
    };
    QDeadlineTimer deadline(60000);
    QStringList before = state();
    int still = 0;
    while (still < 2 && !deadline.hasExpired()) {
        QTest::qWait(40);
        const QStringList now = state();
        still = now == before ? still + 1 : 0;
        before = now;
    }
}

// One item in paint order with what the walk needs of it.
struct Painted
{
    QQuickItem *item;
    QRectF sceneRect;
    QRectF clip;   // the visible part (clipping ancestors and the window)
    double opacity;
    QRectF area;   // what the clipping ancestors and the window leave visible
};

class Walk
{
public:
    Walk(QQuickWindow *window, QString preset, QString view)
        : m_window(window), m_preset(std::move(preset)), m_view(std::move(view))
    {
    }

    QStringList failures;
    int checked = 0;
    int linesChecked = 0;
    QStringList texts;

    void build()
    {
        m_items.clear();
        const QRectF windowRect(QPointF(0, 0), QSizeF(m_window->size()));
        visit(m_window->contentItem(), windowRect, 1.0);
    }

    // Every visible text and line of the window (or only those under `within`).
    void checkAll(QQuickItem *within = nullptr, const QString &state = QString())
    {
        build();
        for (int i = 0; i < m_items.size(); ++i) {
            const Painted &p = m_items.at(i);
            if (within && p.item != within && !within->isAncestorOf(p.item))
                continue;
            if (isText(p.item))
                checkText(i, state);
            else if (isLine(p.item)) {
                checkLine(i, state);
                ++linesChecked;
            }
        }
    }

    // The controls' states: each button hovered, focused, pressed and disabled.
    void checkStates(QQuickItem *within)
    {
        build();
        QList<QPointer<QQuickItem>> buttons;
        for (const Painted &p : m_items)
            if (p.item->inherits("QQuickAbstractButton") && (!within || within->isAncestorOf(p.item)))
                buttons << p.item;
        for (const QPointer<QQuickItem> &button : buttons) {
            if (!button || !button->isVisible())
                continue;
            const QPointF centre(button->width() / 2, button->height() / 2);
            {
                QHoverEvent enter(QEvent::HoverEnter, centre, QPointF());
                QCoreApplication::sendEvent(button, &enter);
                checkAll(button, QStringLiteral("hovered"));
                QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), centre);
                QCoreApplication::sendEvent(button, &leave);
            }
            {
                QQuickItem *before = m_window->activeFocusItem();
                button->forceActiveFocus(Qt::TabFocusReason);
                checkAll(button, QStringLiteral("focused"));
                if (before)
                    before->forceActiveFocus(Qt::OtherFocusReason);
                else
                    button->setFocus(false);
            }
            {
                const bool wasDown = button->property("down").toBool();
                button->setProperty("down", true);
                checkAll(button, QStringLiteral("pressed"));
                const int index = button->metaObject()->indexOfProperty("down");
                if (!button->metaObject()->property(index).reset(button))
                    button->setProperty("down", wasDown);
            }
            if (button->isEnabled()) {
                button->setEnabled(false);
                checkAll(button, QStringLiteral("disabled"));
                button->setEnabled(true);
            }
        }
    }

private:
    void visit(QQuickItem *item, QRectF clip, double opacity)
    {
        if (!item || !item->isVisible() || item->opacity() <= 0.0)
            return;
        opacity *= item->opacity();
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QRectF inner = clip;
        if (item->clip())
            inner = clip.intersected(rect);
        QList<QQuickItem *> children = item->childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        for (QQuickItem *child : children)
            if (child->z() < 0)
                visit(child, inner, opacity);
        m_items.append({item, rect, clip.intersected(rect), opacity, clip});
        for (QQuickItem *child : children)
            if (child->z() >= 0)
                visit(child, inner, opacity);
    }

    // The colours an item paints at `point` (several for a gradient); none
    // when it paints nothing there.
    QList<QColor> fillsAt(const Painted &p, const QPointF &point, const QRectF &textRect) const
    {
        QList<QColor> out;
        if (!p.clip.contains(point))
            return out;
        QQuickItem *item = p.item;
        if (item->inherits("QQuickRectangle")) {
            const QJSValue gradient = item->property("gradient").value<QJSValue>();
            if (QObject *g = gradient.toQObject()) {
                QQmlListReference stops(g, "stops");
                for (int i = 0; i < stops.count(); ++i)
                    out << stops.at(i)->property("color").value<QColor>();
                if (!out.isEmpty())
                    return out;
            }
            const QColor c = item->property("color").value<QColor>();
            if (c.alpha() > 0)
                out << c;
            return out;
        }
        // A popover's balloon is filled with its colour.
        if (item->inherits("XAPopOverItem")) {
            const QColor c = item->property("color").value<QColor>();
            if (c.alpha() > 0)
                out << c;
            return out;
        }
        if (item->inherits("XARowFrame")) {
            const QColor c = item->property("color").value<QColor>();
            if (c.alpha() > 0)
                out << c;
            return out;
        }
        // A picture counts when it lies under the whole text and is much
        // larger (a wallpaper, not an icon): its mean colour.
        if (item->inherits("QQuickImage") && p.sceneRect.contains(textRect)
            && p.sceneRect.width() * p.sceneRect.height() >= 4 * textRect.width() * textRect.height()) {
            const QColor mean = meanColour(item->property("source").toUrl());
            if (mean.isValid())
                out << mean;
        }
        return out;
    }

    // The possible background colours at `point` beneath the item at index.
    QList<QColor> backgroundsAt(int index, const QPointF &point, const QRectF &textRect, QString *owner) const
    {
        struct Layer
        {
            QList<QColor> colours;
            double opacity;
        };
        QList<Layer> layers;
        bool opaque = false;
        const QQuickItem *self = m_items.at(index).item;
        for (int i = index - 1; i >= 0 && !opaque; --i) {
            const Painted &p = m_items.at(i);
            // A text's own inner parts (its selection, its cursor) are not its background.
            if (self->isAncestorOf(p.item) || isText(p.item) || isLine(p.item))
                continue;
            const QList<QColor> fills = fillsAt(p, point, textRect);
            if (fills.isEmpty())
                continue;
            if (owner && owner->isEmpty())
                *owner = itemPath(p.item);
            layers.append({fills, p.opacity});
            opaque = p.opacity >= 1.0
                     && std::all_of(fills.begin(), fills.end(), [](const QColor &c) { return c.alpha() == 255; });
        }
        QList<QColor> bottom;
        if (opaque) {
            bottom = layers.takeLast().colours;
        } else {
            const QColor base = m_window->color();
            if (base.alpha() == 255)
                bottom << base;
            else   // a see-through window: whatever lies behind it, dark or light
                bottom << over(base, 1.0, Qt::black) << over(base, 1.0, Qt::white);
        }
        while (!layers.isEmpty()) {
            const Layer layer = layers.takeLast();
            QList<QColor> next;
            for (const QColor &below : bottom)
                for (const QColor &c : layer.colours)
                    next << over(c, layer.opacity, below);
            bottom = next;
        }
        return bottom;
    }

    QRectF paintedTextRect(const Painted &p) const
    {
        QQuickItem *item = p.item;
        // the box inside the text's paddings (a check box's label leaves room for its mark)
        const qreal left = item->property("leftPadding").toReal(), right = item->property("rightPadding").toReal();
        const qreal top = item->property("topPadding").toReal(), bottom = item->property("bottomPadding").toReal();
        const qreal innerW = std::max<qreal>(0, item->width() - left - right);
        const qreal innerH = std::max<qreal>(0, item->height() - top - bottom);
        const qreal w = std::min<qreal>(innerW, item->property("contentWidth").toReal());
        const qreal h = std::min<qreal>(innerH, item->property("contentHeight").toReal());
        const int h_align = item->property("effectiveHorizontalAlignment").isValid()
                                ? item->property("effectiveHorizontalAlignment").toInt()
                                : item->property("horizontalAlignment").toInt();
        const int v_align = item->property("verticalAlignment").toInt();
        qreal x = left, y = top;
        if (h_align & Qt::AlignRight)
            x += innerW - w;
        else if (h_align & Qt::AlignHCenter)
            x += (innerW - w) / 2;
        if (v_align & Qt::AlignBottom)
            y += innerH - h;
        else if (v_align & Qt::AlignVCenter)
            y += (innerH - h) / 2;
        return item->mapRectToScene(QRectF(x, y, std::max<qreal>(w, 1), std::max<qreal>(h, 1)));
    }

    void checkText(int index, const QString &state)
    {
        const Painted &p = m_items.at(index);
        const QString text = p.item->property("text").toString().simplified();
        if (text.isEmpty() || p.item->property("color").value<QColor>().alpha() == 0)
            return;
        const QRectF rect = paintedTextRect(p).intersected(p.clip);
        if (rect.isEmpty())
            return;
        if (state.isEmpty())
            texts << text;
        check(index, rect, p.item->property("color").value<QColor>(), kTextMinimum, text, state);
    }

    void checkLine(int index, const QString &state)
    {
        const Painted &p = m_items.at(index);
        QColor colour = p.item->property("color").value<QColor>();
        if (colour.alpha() == 0 && p.item->inherits("QQuickRectangle"))
            colour = p.item->property("border").value<QObject *>()
                         ? p.item->property("border").value<QObject *>()->property("color").value<QColor>()
                         : colour;
        // a straight connector has no height (or width): a pixel around it
        QRectF rect = p.sceneRect.normalized().adjusted(-0.5, -0.5, 0.5, 0.5).intersected(p.area);
        if (rect.isEmpty() || colour.alpha() == 0)
            return;
        // a frame: its left edge, a line: its middle
        if (p.item->inherits("QQuickRectangle") && p.item->property("color").value<QColor>().alpha() == 0)
            rect = QRectF(rect.left(), rect.top(), 1, rect.height());
        check(index, rect, colour, kLineMinimum, QStringLiteral("(line)"), state);
    }

    void check(int index, const QRectF &rect, const QColor &foreground, double minimum, const QString &text,
               const QString &state)
    {
        const Painted &p = m_items.at(index);
        QString owner;
        const QList<QColor> backgrounds = backgroundsAt(index, rect.center(), rect, &owner);
        ++checked;
        for (const QColor &bg : backgrounds) {
            const QColor fg = over(foreground, p.opacity, bg);
            const double r = ratio(fg, bg);
            if (r + 1e-6 < minimum) {
                // a state repeats no failure its item has without it
                if (!state.isEmpty() && m_failed.contains(p.item))
                    return;
                if (state.isEmpty())
                    m_failed.insert(p.item);
                failures << QStringLiteral("%1 | %2%3 | %4 | \"%5\" | %6 on %7 (%8) | %9")
                                .arg(m_preset, m_view, state.isEmpty() ? QString() : QStringLiteral(" (") + state + ")",
                                     itemPath(p.item), text.left(40), name(fg), name(bg),
                                     owner.isEmpty() ? QStringLiteral("window") : owner)
                                .arg(r, 0, 'f', 2);
                return;
            }
        }
    }

    QQuickWindow *m_window;
    QString m_preset;
    QString m_view;
    QVector<Painted> m_items;
    QSet<const QQuickItem *> m_failed;
};

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

// Project pA's list with s2 selected and the task panel shown.
bool showProjectWithPanel(MainWindowHarness::Window &window)
{
    window.controller->goToProject("pA");
    if (!QTest::qWaitFor([&]() { return window.node("t1") != nullptr; }, 60000))
        return false;
    window.map()->selectItemByUID("s2", false);
    QMetaObject::invokeMethod(window.item("mapLayoutItem"), "setSideBarRightShown", Q_ARG(QVariant, true));
    return QTest::qWaitFor([&]() { return window.item("mapSideBarRight") && window.item("mapSideBarRight")->isVisible(); },
                           60000);
}
} // namespace

class TestThemeContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program's controls style.
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        // the diagrams' connectors, as the program registers them
        qmlRegisterType<XAGraphicsLineItem>("com.plomvander.XAGraphicsLineItem", 1, 0, "XAGraphicsLineItem");
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    }

    void cleanupTestCase() { XAQMLHelper::setResponder(nullptr); }

    // The arithmetic of the walk itself, on known pairs.
    void contrastArithmetic_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("expected");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same") << QColor("#427afb") << QColor("#427afb") << 1.0;
        QTest::newRow("grey 767676 on white") << QColor("#767676") << QColor(Qt::white) << 4.54;
        QTest::newRow("444444 on black") << QColor("#444444") << QColor(Qt::black) << 2.16;
    }

    void contrastArithmetic()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, expected);
        QVERIFY2(std::abs(ratio(a, b) - expected) < 0.01, qPrintable(QString::number(ratio(a, b))));
        // half-transparent white over black is mid grey
        QCOMPARE(over(QColor(255, 255, 255, 255), 0.5, Qt::black).name(), QStringLiteral("#808080"));
    }

    void presetsAreReadable_data()
    {
        QTest::addColumn<QString>("preset");
        for (const char *preset : {"LightSingle", "ColorSingle", "ImageSingle", "DarkSingle", "LightCompact",
                                      "ColorCompact", "ImageCompact", "DarkCompact", "LightExpanded",
                                      "ColorExpanded", "ImageExpanded", "DarkExpanded"})
            QTest::newRow(preset) << QString::fromLatin1(preset);
    }

    void presetsAreReadable()
    {
        QFETCH(QString, preset);
        MainWindowHarness::Window window;
        QVERIFY(window.open());
        window.root->resize(1400, 900);
        QSqlDatabase db = master();
        LibraryFixture::task(db, "s1", "pA", {{"super_uid", "t1"}, {"name", "Buy soil"}, {"kanban_uid", "lA"}});
        LibraryFixture::task(db, "s2", "pA", {{"super_uid", "t1"}, {"name", "Answer the mail"}, {"flagged", 2}});
        LibraryFixture::task(db, "d1", "pA", {{"name", "Done today"}, {"completed_dt", "2024-03-15 10:00:00 +0000"}});
        // Tasks starting and due this week, for the date bar's counters.
        const auto onDay = [](int days) {
            return XAHelper::qDateTimeToSQLDate(QDateTime(XAClock::today().addDays(days), QTime(10, 0)));
        };
        LibraryFixture::task(db, "w1", "pA", {{"name", "Starts today"}, {"start_dt", onDay(0)}, {"end_dt", onDay(1)}});
        LibraryFixture::task(db, "w2", "pA", {{"name", "Due today"}, {"end_dt", onDay(0)}});
        // A link, for the task panel's attachment header.
        LibraryFixture::insertRow(db, "aiattachments",
                                  {{"uid", "at1"}, {"itemuid", "s2"}, {"att_type", "URL"},
                                   {"link", "https://example.org/plan"}, {"attachment", QString()}});
        QSettings().setValue("showCompletedItems", 1);

        // As the style picker applies it.
        _preferencesHandler->applyTheme(preset, true);
        QCoreApplication::processEvents();

        QStringList failures;
        int checked = 0;
        QMap<QString, int> lines;   // lines and markers walked, by view
        QStringList texts;          // the texts walked
        auto walk = [&](const QString &view, QQuickWindow *w, QQuickItem *statesWithin) {
            QCoreApplication::processEvents();
            waitUntilSettled(w);
            Walk walk(w, preset, view);
            walk.checkAll();
            lines[view] = walk.linesChecked;
            texts += walk.texts;
            walk.checkStates(statesWithin);
            failures << walk.failures;
            checked += walk.checked;
        };

        // The list of a project with its task panel, a section and a drop line.
        QVERIFY(showProjectWithPanel(window));
        if (QQuickItem *node = window.node("t1")) {
            node->setProperty("showDragOverMarker", true);
            node->setProperty("showDragOverMarkerInSegment", 2);
        }
        walk(QStringLiteral("list"), window.root, window.root->contentItem());
        if (QQuickItem *node = window.node("t1"))
            node->setProperty("showDragOverMarker", false);

        // The task panel's pickers and sections shown on demand: the
        // reminder's wheels, the due date's calendar, the attachments'
        // header (a task with a link).
        QQuickItem *panel = window.item("mapExtInspector");
        QVERIFY(panel);
        QVERIFY(QTest::qWaitFor([&]() { return window.item("inspectorSaveAllAttachmentsButton")
                                            && window.item("inspectorSaveAllAttachmentsButton")->isVisible(); },
                                60000));
        for (const char *field : {"review_dt", "end_dt"}) {
            QMetaObject::invokeMethod(panel, "openDateEditor", Q_ARG(QVariant, QString::fromLatin1(field)));
            QQuickItem *loader = window.item("inspectorDatePicker");
            QVERIFY(QTest::qWaitFor([&]() { return loader && loader->property("item").value<QQuickItem *>(); }, 60000));
            // The hour wheel turning: its rows fade while they move, and
            // are read where they come to rest.
            if (QQuickItem *hours = window.item("tumblerHourWheel"))
                hours->setProperty("currentIndex", (hours->property("currentIndex").toInt() + 8) % 24);
            // (the walk may begin while it still turns, as on a busy machine)
            QTest::qWait(100);
            walk(QStringLiteral("task panel, picker of ") + field, window.root, panel);
            panel->setProperty("editedDateField", QString());
        }
        // The attachments' header, scrolled into the panel's view.
        QQuickItem *attachments = window.item("inspectorAttachments");
        QVERIFY(attachments);
        for (QQuickItem *up = attachments->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
            const qreal top = content ? attachments->mapToItem(content, QPointF(0, 0)).y() : 0;
            const qreal most = std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
            up->setProperty("contentY", std::min(top, most));
            break;
        }
        QTest::qWait(50);
        walk(QStringLiteral("task panel, attachments"), window.root, panel);

        // Today's list under the date bar: the list header's date span and
        // the buttons' counters of tasks starting and due in their spans.
        window.dock()->reloadItemsBySelection(QStringLiteral("INTERNAL REVIEW TODAY"), false, 0, 0, 0, QString(), 0);
        QVERIFY(QTest::qWaitFor([&]() { return window.item("mapListSpan") && window.item("mapListSpan")->isVisible(); },
                                60000));
        QVERIFY(QTest::qWaitFor([&]() {
            QQuickItem *start = window.item("filterBarButtonStartCounter");
            QQuickItem *due = window.item("filterBarButtonDueCounter");
            return start && start->isVisible() && due && due->isVisible();
        }, 60000));
        walk(QStringLiteral("date list"), window.root, window.item("mapFilterBar"));
        window.controller->goToProject("pA");
        QVERIFY(QTest::qWaitFor([&]() { return window.node("t1") != nullptr; }, 60000));

        // The mind map: connectors on the work area.
        window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_LRDiagram);
        QVERIFY(QTest::qWaitFor([&]() { return window.node("t1") != nullptr; }, 60000));
        // its connectors are made with the scene
        QVERIFY(QTest::qWaitFor([&]() { return AIActionMapWidgetTestAccess::connectorCount(window.map()) > 0 && AIActionMapWidgetTestAccess::rows(window.map())->madeConnectorAt(0); }, 60000));
        walk(QStringLiteral("mind map"), window.root, window.item("mapBackground"));

        // The board of the project.
        window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QCOMPARE(window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_KANBAN);
        QTest::qWait(50);
        walk(QStringLiteral("board"), window.root, window.item("mapBackground"));

        // The dashboard.
        window.dock()->reloadItemsBySelection(QStringLiteral("INTERNAL PROJECT DASHBOARD"), false, 0, 0, 0, QString(), 0);
        QCOMPARE(window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_Dashboard);
        QTest::qWait(50);
        walk(QStringLiteral("dashboard"), window.root, window.item("mapBackground"));
        // Its tiles take the bars' tone: dark in the dark presets.
        QQuickItem *tile = window.item("dashboardPanel");
        QVERIFY(tile);
        const bool tileDark = luminance(tile->property("color").value<QColor>()) < 0.2;
        const bool barDark = window.item("mapExtTopBar")->property("darkUIStyle").toBool();
        QCOMPARE(tileDark, barDark);
        if (preset.startsWith(QLatin1String("Dark")))
            QVERIFY(tileDark);

        // My Day, with a (still empty) calendar store: its calendar buttons show.
        initMyDayView();
        QVERIFY(_mydayView);
        QTemporaryDir calendars;
        XACalendarStore store(calendars.path());
        if (store.isLoading())
            QVERIFY(QSignalSpy(&store, &XACalendarStore::loadFinished).wait(60000));
        _mydayHandler->setEventStore(&store);
        globalShowMyDayView(QString());
        QVERIFY(QTest::qWaitFor([]() { return _mydayView->isVisible(); }, 60000));
        QTest::qWait(50);
        walk(QStringLiteral("My Day"), _mydayView, _mydayView->contentItem());
        globalHideMyDayView();
        _mydayHandler->setEventStore(nullptr);

        failures.removeDuplicates();
        // Each failure on its own line (a failure message is cut short).
        for (const QString &failure : qAsConst(failures))
            qInfo().noquote() << "UNREADABLE" << failure;
        // The preset's look as its table row gives it: the work area's
        // colour (under the picture of the Image presets), and the window's
        // bars dark with the Dark and Dark Glass frames.
        QString tableColour;
        int frameStyle = 0;
        for (const XAThemePresets::Setting &s : XAThemePresets::settingsForPreset(preset)) {
            if (s.key == QLatin1String("displayUIBackgroundColorCode5Selection"))
                tableColour = s.value.toString();
            if (s.key == QLatin1String("displayLibraryUIWindowsStyleV5Selection"))
                frameStyle = s.value.toInt();
        }
        auto valueOf = [&window](const char *item, const char *property) {
            return window.item(item) ? window.item(item)->property(property) : QVariant();
        };
        const QColor workArea = valueOf("contentAreaBackgroundColor", "color").value<QColor>();
        const QVariant toolbarDark = valueOf("mainToolBar", "dark");
        const QVariant menuBarDark = valueOf("mainMenuBar", "dark");

        const QStringList warnings = window.warnings;
        window.close();
        QCOMPARE(workArea, QColor(tableColour));
        const bool darkFrame = frameStyle == 2 || frameStyle == 5;
        QCOMPARE(toolbarDark, QVariant(darkFrame));
        QCOMPARE(menuBarDark, QVariant(darkFrame));
        QVERIFY2(checked > 100, qPrintable(QString::number(checked)));
        // the drop line in the list, the connectors of the mind map
        QVERIFY2(lines.value("list") >= 1, qPrintable(QString::number(lines.value("list"))));
        QVERIFY2(lines.value("mind map") >= 2, qPrintable(QString::number(lines.value("mind map"))));
        // the texts the issue named are among those walked
        const QString span = XAClock::today().toString();
        for (const char *named : {"My Day", "Add at Top Level", "Completed", "Open Calendar", "CALENDAR", "ADD",
                                  "Recently Completed", "Reminder", "Today", "Clear", "Set", "ATTACHMENTS", "Save all"})
            QVERIFY2(texts.contains(QLatin1String(named)), named);
        // the date list's header span and its bar's counters too
        QVERIFY2(texts.contains(span), qPrintable(span));
        QVERIFY2(lines.contains(QStringLiteral("date list")), "date list");
        QVERIFY2(failures.isEmpty(), qPrintable(QString::number(failures.size()) + " of " + QString::number(checked)
                                                + " unreadable, listed above"));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // The "Customize Theme" choices no preset makes: the "Automatic" and
    // "Transparent" frames and inspectors, light text on see-through rows,
    // rows on a pale and on a dark work area; as the style picker writes
    // them. The list with its task panel and the board are walked.
    void customStylesAreReadable_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("inspectors");
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("workArea");
        QTest::newRow("Automatic, white") << 0 << 0 << 0 << 1 << "#ffffff";
        QTest::newRow("Automatic, dark, light text") << 0 << 0 << 1 << 0 << "#1d2733";
        QTest::newRow("Transparent, white") << 3 << 3 << 1 << 1 << "#ffffff";
        QTest::newRow("Transparent, light text on white") << 3 << 3 << 1 << 0 << "#ffffff";
        QTest::newRow("Transparent, dark") << 3 << 3 << 2 << 1 << "#000000";
        QTest::newRow("Light frame, dark inspectors") << 4 << 5 << 0 << 1 << "#f3e9c6";
        QTest::newRow("Dark Glass frame, light inspectors") << 2 << 1 << 1 << 0 << "#427afb";
    }

    void customStylesAreReadable()
    {
        QFETCH(int, frame);
        QFETCH(int, inspectors);
        QFETCH(int, border);
        QFETCH(int, text);
        QFETCH(QString, workArea);
        MainWindowHarness::Window window;
        QVERIFY(window.open());
        window.root->resize(1400, 900);
        QSqlDatabase db = master();
        LibraryFixture::task(db, "s1", "pA", {{"super_uid", "t1"}, {"name", "Buy soil"}, {"kanban_uid", "lA"}});
        LibraryFixture::task(db, "s2", "pA", {{"super_uid", "t1"}, {"name", "Answer the mail"}, {"flagged", 2}});

        PreferencesHandler *p = _preferencesHandler;
        p->setIntForSettings("displayLibraryUIWindowsStyleV5Selection", frame);
        p->defaultDisplaySettingsChanged();
        for (const char *key : {"itemInspectorUIStyle", "dateTimeSelectorUIStyle", "topBarUIStyle"})
            p->setIntForSettings(key, inspectors);
        p->defaultInspectorSettingsChanged();
        p->defaultDisplaySettingsChanged();
        p->setIntForSettings("taskViewNodeBorderStyle", border);
        p->setIntForSettings("taskViewTextColorStyle", text);
        p->setStringForSettings("displayUIBackgroundImageIntegrated5Selection", QString());
        p->setStringForSettings("displayUIBackgroundColorCode5Selection", workArea);
        p->defaultDisplaySettingsChanged();
        QCoreApplication::processEvents();

        QStringList failures;
        int checked = 0;
        const QString style = QString::fromLatin1(QTest::currentDataTag());
        auto walk = [&](const QString &view, QQuickItem *statesWithin) {
            QCoreApplication::processEvents();
            waitUntilSettled(window.root);
            Walk w(window.root, style, view);
            w.checkAll();
            w.checkStates(statesWithin);
            failures << w.failures;
            checked += w.checked;
        };
        QVERIFY(showProjectWithPanel(window));
        walk(QStringLiteral("list"), window.root->contentItem());
        window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QTest::qWait(50);
        walk(QStringLiteral("board"), window.item("mapBackground"));

        const QStringList warnings = window.warnings;
        window.close();
        failures.removeDuplicates();
        for (const QString &failure : qAsConst(failures))
            qInfo().noquote() << "UNREADABLE" << failure;
        QVERIFY2(checked > 100, qPrintable(QString::number(checked)));
        QVERIFY2(failures.isEmpty(), qPrintable(QString::number(failures.size()) + " of " + QString::number(checked)
                                                + " unreadable, listed above"));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // Under X: the list with its task panel and the mind map in four
    // presets (theme-<preset>-list.png, theme-<preset>-map.png) and My Day.
    void screenshots()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("pictures are taken under X");
        for (const char *preset : {"DarkExpanded", "LightSingle", "ColorCompact", "ImageExpanded"}) {
            MainWindowHarness::Window window;
            QVERIFY(window.open());
            window.root->resize(1400, 860);
            QSqlDatabase db = master();
            LibraryFixture::task(db, "s1", "pA", {{"name", "Buy soil"}, {"super_uid", "t1"}, {"review_dt", "2024-03-14 09:00:00 +0000"}});
            LibraryFixture::task(db, "s2", "pA", {{"name", "Answer the mail"}, {"super_uid", "t1"}, {"flagged", 2}, {"duration", "60"}});
            LibraryFixture::task(db, "d1", "pA", {{"name", "Done today"}, {"completed_dt", "2024-03-15 10:00:00 +0000"}});
            _preferencesHandler->applyTheme(QString::fromLatin1(preset), true);
            window.controller->goToProject("pA");
            QVERIFY(QTest::qWaitFor([&]() { return window.node("t1") != nullptr; }, 60000));
            window.map()->selectItemByUID("s2", false);
            QMetaObject::invokeMethod(window.item("mapLayoutItem"), "setSideBarRightShown", Q_ARG(QVariant, true));
            QTest::qWait(300);
            QVERIFY(window.root->grabWindow().save(QStringLiteral("theme-%1-list.png").arg(preset)));
            window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_LRDiagram);
            QVERIFY(QTest::qWaitFor([&]() { return AIActionMapWidgetTestAccess::connectorCount(window.map()) > 0 && AIActionMapWidgetTestAccess::rows(window.map())->madeConnectorAt(0); }, 60000));
            QTest::qWait(300);
            QVERIFY(window.root->grabWindow().save(QStringLiteral("theme-%1-map.png").arg(preset)));
            if (QByteArray(preset) == "DarkExpanded") {
                // today's list under the date bar, and the dashboard
                window.dock()->reloadItemsBySelection(QStringLiteral("INTERNAL REVIEW TODAY"), false, 0, 0, 0, QString(), 0);
                QTest::qWait(500);
                QVERIFY(window.root->grabWindow().save(QStringLiteral("theme-%1-today.png").arg(preset)));
                window.dock()->reloadItemsBySelection(QStringLiteral("INTERNAL PROJECT DASHBOARD"), false, 0, 0, 0, QString(), 0);
                QTest::qWait(500);
                QVERIFY(window.root->grabWindow().save(QStringLiteral("theme-%1-dashboard.png").arg(preset)));
                initMyDayView();
                globalShowMyDayView(QString());
                QVERIFY(QTest::qWaitFor([]() { return _mydayView->isVisible(); }, 60000));
                QTest::qWait(500);
                QVERIFY(_mydayView->grabWindow().save(QStringLiteral("theme-myday.png")));
                globalHideMyDayView();
            }
            window.close();
        }
    }
};

QUENMARK_TEST_MAIN(TestThemeContrast)
#include "tst_themecontrast.moc"
