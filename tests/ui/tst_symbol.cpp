// The interface's symbols drawn as shapes (XASymbol): every symbol has
// ink of its colour inside its line at small and large sizes, is laid out
// as a Label of the same text and font (same height, same width within
// a pixel), and draws in a window, alone and as a button's content (the
// window part needs a platform that grabs windows: ui_symbol_screenshots
// runs it under a virtual X server with OpenGL). That
// the program's first drawn Inbox needs no fallback font is checked in
// tst_startup.
#include "TestEnvironment.h"

#include "core/XAFontFallbacks.h"
#include "ui/XASymbol.h"

#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

namespace {

QFont symbolFont(int pixelSize)
{
    QFont font(XAFontFallbacks::baseFamily());
    font.setPixelSize(pixelSize);
    return font;
}

QString codeName(QChar c) { return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper(); }

bool isInk(QRgb pixel, const QColor &colour)
{
    const QColor c = QColor::fromRgba(pixel);
    return qAbs(c.red() - colour.red()) < 60 && qAbs(c.green() - colour.green()) < 60
           && qAbs(c.blue() - colour.blue()) < 60;
}

} // namespace

class TestSymbol : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { XASymbol::registerQmlTypes(); }

    void shapesHaveInkInsideTheLine_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<qreal>("devicePixelRatio");
        const QString all = XASymbol::shapedSymbols();
        QVERIFY(all.size() >= 20);
        for (QChar c : all) {
            for (int px : {10, 13, 28})
                QTest::addRow("%s %dpx", qPrintable(codeName(c)), px) << QString(c) << px << 1.0;
            QTest::addRow("%s 13px x2", qPrintable(codeName(c))) << QString(c) << 13 << 2.0;
        }
    }
    void shapesHaveInkInsideTheLine()
    {
        QFETCH(QString, symbol);
        QFETCH(int, pixelSize);
        QFETCH(qreal, devicePixelRatio);
        const QColor colour(QStringLiteral("#d93025"));
        const QFont font = symbolFont(pixelSize);
        QPoint origin;
        const QImage image =
            XASymbol::symbolImage(symbol, font, colour, devicePixelRatio, &origin).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!image.isNull());
        // Ink: at least 2 % of the em square covered, and the most opaque
        // pixel of the symbol's colour.
        qreal coverage = 0;
        int mostOpaque = 0;
        QRgb strongest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                coverage += qAlpha(p) / 255.0;
                if (qAlpha(p) > mostOpaque) {
                    mostOpaque = qAlpha(p);
                    strongest = p;
                }
            }
        }
        const qreal em = pixelSize * devicePixelRatio;
        QVERIFY2(coverage >= 0.02 * em * em, qPrintable(QStringLiteral("coverage %1").arg(coverage)));
        QVERIFY2(mostOpaque >= 128, qPrintable(QStringLiteral("most opaque %1").arg(mostOpaque)));
        QVERIFY(isInk(strongest, colour));
        // Inside the line of the font: not above its ascent nor below its
        // descent (a pixel of antialiasing margin either side).
        const QFontMetricsF metrics(font);
        QVERIFY2(origin.y() <= metrics.ascent() * devicePixelRatio + 2,
                 qPrintable(QStringLiteral("%1 above the baseline").arg(origin.y())));
        QVERIFY2(image.height() - origin.y() <= metrics.descent() * devicePixelRatio + 2,
                 qPrintable(QStringLiteral("%1 below the baseline").arg(image.height() - origin.y())));
    }

    // Where a Label of the symbol stood, the symbol keeps the layout: the
    // same height and width (the Label measures the fallback font's glyph).
    void laidOutAsALabel()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.15\nimport QtQuick.Controls 2.15\nimport com.plomvander.XASymbol 1.0\n"
                          "Item {\n"
                          "    property alias label: label\n    property alias symbol: symbol\n"
                          "    Label { id: label }\n    XASymbol { id: symbol }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/tests/symbollayout.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QObject *label = root->property("label").value<QObject *>();
        QObject *symbol = root->property("symbol").value<QObject *>();
        for (int px : {9, 12, 16, 28}) {
            const QFont font = symbolFont(px);
            label->setProperty("font", font);
            symbol->setProperty("font", font);
            for (QChar c : XASymbol::shapedSymbols()) {
                label->setProperty("text", QString(c));
                symbol->setProperty("text", QString(c));
                const QString what = codeName(c) + QStringLiteral(" at %1px").arg(px);
                QVERIFY2(symbol->property("shaped").toBool(), qPrintable(what));
                QVERIFY2(qFuzzyCompare(symbol->property("implicitHeight").toReal(),
                                       label->property("implicitHeight").toReal()),
                         qPrintable(what + QStringLiteral(": height %1 against %2")
                                               .arg(symbol->property("implicitHeight").toReal())
                                               .arg(label->property("implicitHeight").toReal())));
                QVERIFY2(qAbs(symbol->property("implicitWidth").toReal() - label->property("implicitWidth").toReal())
                             <= 1.0,
                         qPrintable(what + QStringLiteral(": width %1 against %2")
                                               .arg(symbol->property("implicitWidth").toReal())
                                               .arg(label->property("implicitWidth").toReal())));
            }
        }
        // Text without a shape is measured as text; no text takes no width.
        symbol->setProperty("text", QStringLiteral("+"));
        QVERIFY(!symbol->property("shaped").toBool());
        QVERIFY(symbol->property("implicitWidth").toReal() > 0);
        symbol->setProperty("text", QString());
        QCOMPARE(symbol->property("implicitWidth").toReal(), 0.0);
    }

    // In a window: every symbol, a symbol as a tool button's content (as
    // the interface's buttons use it) and a text without a shape show ink
    // of their colour where they stand.
    void drawsInAWindow()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport QtQuick.Controls 2.15\n"
            "import com.plomvander.XASymbol 1.0\n"
            "Window {\n"
            "    property string symbols: \"\"\n"
            "    property alias row: row\n    property alias button: button\n    property alias plain: plain\n"
            "    width: 900; height: 120; color: \"white\"\n"
            "    Row {\n"
            "        id: row\n        x: 4; y: 4\n        spacing: 6\n"
            "        Repeater {\n"
            "            model: symbols.length\n"
            "            XASymbol { text: symbols.charAt(index); color: \"#d93025\"; font.pixelSize: 18 }\n"
            "        }\n"
            "    }\n"
            "    ToolButton {\n"
            "        id: button\n        x: 4; y: 60; width: 30; height: 28\n        text: \"\\u22EF\"\n"
            "        font.pixelSize: 16\n        palette.buttonText: \"#2f6fde\"\n"
            "        contentItem: XASymbol {\n"
            "            text: parent.text; font: parent.font; color: parent.palette.buttonText\n"
            "            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter\n"
            "        }\n"
            "    }\n"
            "    XASymbol { id: plain; x: 60; y: 60; text: \"+\"; color: \"#d93025\"; font.pixelSize: 18 }\n"
            "}\n",
            QUrl(QStringLiteral("qrc:/tests/symbolwindow.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);
        window->setProperty("symbols", XASymbol::shapedSymbols());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window, 60000));
        QImage image;
        auto inkIn = [&](QQuickItem *item, const QColor &colour) {
            const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            int ink = 0;
            for (int y = qMax(0, int(r.top())); y < qMin(image.height(), int(r.bottom()) + 1); ++y)
                for (int x = qMax(0, int(r.left())); x < qMin(image.width(), int(r.right()) + 1); ++x)
                    ink += isInk(image.pixel(x, y), colour) ? 1 : 0;
            return ink;
        };
        auto *row = root->property("row").value<QQuickItem *>();
        QList<QQuickItem *> symbols;
        for (QQuickItem *child : row->childItems()) {
            if (child->inherits("XASymbol"))
                symbols << child;
        }
        QCOMPARE(symbols.size(), XASymbol::shapedSymbols().size());
        auto *button = root->property("button").value<QQuickItem *>();
        auto *plain = root->property("plain").value<QQuickItem *>();
        if (window->grabWindow().isNull())
            QSKIP("no image of the window on this platform (ui_symbol_screenshots runs this under a virtual X server)");
        // Waits for the frame with every symbol drawn.
        const bool drawn = QTest::qWaitFor(
            [&]() {
                image = window->grabWindow().convertToFormat(QImage::Format_RGB32);
                for (QQuickItem *s : symbols) {
                    if (inkIn(s, QColor("#d93025")) < 3)
                        return false;
                }
                return true;
            },
            60000);
        if (qEnvironmentVariableIsSet("SYMBOL_GRAB"))
            image.save(qEnvironmentVariable("SYMBOL_GRAB"));
        for (QQuickItem *s : symbols)
            QVERIFY2(inkIn(s, QColor("#d93025")) >= 3, qPrintable(codeName(s->property("text").toString().at(0))));
        QVERIFY(drawn);
        QVERIFY(inkIn(button, QColor("#2f6fde")) >= 3);
        QVERIFY(inkIn(plain, QColor("#d93025")) >= 3);
        window->hide();
    }
};

QUENMARK_TEST_MAIN(TestSymbol)
#include "tst_symbol.moc"
