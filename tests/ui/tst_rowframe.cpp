// The list row's fill and frame drawn from a shared corner image against the
// row's own Rectangle: rows in every look (plain, selected, completed,
// overdue, flagged, colour-tinted, colour line, collapsed parent, note
// preview, dragged, pixel scale 2, and the looks the shared frame leaves to
// the Rectangle: transparent, transparent tinted, square, header) on a light
// and a dark background, grabbed with the shared frame and without: the
// same pixels. The frame pass gives each row its look after it was first
// drawn plain, as a reused row gets it. Needs OpenGL (the screenshot entry
// runs it under a virtual X server); with the software renderer the shared
// frame stays off and the rows draw their Rectangles.
#include "RowQmlTypes.h"
#include "TestEnvironment.h"

#include "ui/XARowFrame.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

namespace {

struct Look
{
    const char *name;
    QVariantMap values;
    bool sharedFrame; // whether the shared frame draws this look
};

QList<Look> looks()
{
    const QVariantMap plain{{"itemTitle", "A task with a title"}};
    auto with = [&](QVariantMap extra) {
        QVariantMap v = plain;
        for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
            v.insert(it.key(), it.value());
        return v;
    };
    return {
        {"plain", plain, true},
        {"selected", with({{"isSelected", true}}), true},
        {"completed", with({{"itemCompleted", true}}), true},
        {"overdue", with({{"itemReviewDTS", "3/1/24"}, {"itemReviewDTSIsOverdue", 1}, {"itemEndDTS", "3/2/24"},
                          {"itemEndDTSIsOverdue", 1}}), true},
        {"flagged", with({{"itemFlag", 2}, {"itemPriority", 1}, {"itemDuration", "00:30h"}}), true},
        {"tinted", with({{"itemBackgroundColor", "3"}, {"colorMarkerStyle", 0}}), true},
        {"colour line", with({{"itemBackgroundColor", "5"}, {"colorMarkerStyle", 1}}), true},
        {"collapsed parent", with({{"itemHasChildren", true}, {"itemIsCollapsed", true}, {"itemHasNote", true}}), true},
        {"note preview", with({{"numberOfPreviewLines", 2}, {"itemNotePreview", "A note of two lines, wrapped"}}), true},
        {"dragged", with({{"opacity", 0.5}}), false},
        {"scale 2", with({{"pixelScaleFactor", 2.0}}), true},
        {"transparent", with({{"nodeStyle", 1}}), false},
        {"transparent tinted", with({{"nodeStyle", 1}, {"itemBackgroundColor", "2"}, {"colorMarkerStyle", 0}}), false},
        {"square", with({{"nodeStyle", 2}}), false},
        {"header", with({{"itemType", "P"}, {"itemTitle", "A heading"}}), false},
    };
}

} // namespace

class TestRowFrame : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    QList<QQuickItem *> m_rows;

    bool software() const
    {
        QSGRendererInterface *ri = m_window->rendererInterface();
        return !ri || ri->graphicsApi() == QSGRendererInterface::Software;
    }

    // One column of rows on a light background and one on a dark one; each
    // look's row at the same place in both passes.
    void makeRows(bool lookAfterFirstFrame)
    {
        qDeleteAll(m_rows);
        m_rows.clear();
        QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/QMLUI/Map/ItemViewTree.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        const QList<Look> all = looks();
        for (int column = 0; column < 2; ++column) {
            int y = 10;
            for (const Look &look : all) {
                auto *row = qobject_cast<QQuickItem *>(component.create());
                QVERIFY(row);
                row->setParentItem(m_window->contentItem());
                row->setX(10 + column * 470);
                row->setY(y);
                row->setWidth(440);
                row->setProperty("look", QString::fromLatin1(look.name));
                if (!lookAfterFirstFrame)
                    applyLook(row, look);
                m_rows << row;
                y += 50;
            }
        }
        if (lookAfterFirstFrame) {
            // Drawn plain first (the shared frame of the plain look in use)...
            QTRY_VERIFY(m_rows.first()->findChild<XARowFrame *>()->isReady());
            QVERIFY(QTest::qWaitForWindowExposed(m_window, 60000));
            // ...then given its look.
            int n = 0;
            for (int column = 0; column < 2; ++column)
                for (const Look &look : all)
                    applyLook(m_rows[n++], look);
        }
        // Stacked by their heights with the look.
        for (int column = 0; column < 2; ++column) {
            int y = 10;
            for (int k = 0; k < all.size(); ++k) {
                QQuickItem *row = m_rows[column * all.size() + k];
                row->setY(y);
                y += int(row->height()) + 6;
            }
        }
    }

    void applyLook(QQuickItem *row, const Look &look)
    {
        for (auto it = look.values.constBegin(); it != look.values.constEnd(); ++it)
            QVERIFY2(row->setProperty(it.key().toLatin1().constData(), it.value()), qPrintable(it.key()));
    }

    // The window once every row that the shared frame draws has its corner
    // image (read back from the scene graph) and a frame was drawn after.
    void grab(QImage *image)
    {
        if (!software() && XARowFrame::isEnabledGlobally()) {
            for (QQuickItem *row : qAsConst(m_rows)) {
                const QString name = row->property("look").toString();
                for (const Look &look : looks())
                    if (name == QLatin1String(look.name) && look.sharedFrame)
                        QTRY_VERIFY2(row->findChild<XARowFrame *>()->isReady(), qPrintable(name));
            }
        }
        QSignalSpy drawn(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        QVERIFY(drawn.wait(60000));
        *image = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
    }

    // Whether two pixels look the same: text edges may come out a shade
    // apart between two drawings (glyph hinting and antialiasing), so a
    // difference of up to this much per colour channel counts as the same.
    static constexpr int channelTolerance = 24;
    // And that many pixels may differ by more (a glyph edge moved by a
    // pixel); a wrong fill, border or corner changes far more.
    static constexpr int differingPixelsAllowed = 8;

    static bool samePixel(QRgb a, QRgb b)
    {
        return qAbs(qRed(a) - qRed(b)) <= channelTolerance && qAbs(qGreen(a) - qGreen(b)) <= channelTolerance
            && qAbs(qBlue(a) - qBlue(b)) <= channelTolerance;
    }

private slots:
    void initTestCase()
    {
        RowQmlTypes::registerAll();
        m_engine = new QQmlEngine(this);
        QQmlComponent background(m_engine);
        background.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                           "Window { width: 940; height: 960; visible: true; color: \"#f4f5f7\"\n"
                           "  Rectangle { x: 470; width: 470; height: parent.height; color: \"#1f2430\" } }",
                           QUrl(QStringLiteral("qrc:/tests/RowFrameWindow.qml")));
        m_window = qobject_cast<QQuickWindow *>(background.create());
        QVERIFY2(m_window, qPrintable(background.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(m_window, 60000));
    }

    void cleanupTestCase()
    {
        qDeleteAll(m_rows);
        m_rows.clear();
        delete m_window;
        XARowFrame::setEnabled(true);
    }

    void sameLookWithAndWithoutTheSharedFrame()
    {
        XARowFrame::setEnabled(true);
        makeRows(!software());
        QImage shared;
        grab(&shared);
        if (QTest::currentTestFailed())
            return;
        if (software()) {
            for (QQuickItem *row : qAsConst(m_rows))
                QVERIFY(!row->findChild<XARowFrame *>()->isReady());
            QSKIP("the software renderer draws no custom geometry: the rows draw their Rectangles");
        }
        // The shared frame drew exactly the looks it stands for (waited for
        // in grab()).
        for (QQuickItem *row : qAsConst(m_rows)) {
            const QString name = row->property("look").toString();
            bool expected = false;
            for (const Look &look : looks())
                if (name == QLatin1String(look.name))
                    expected = look.sharedFrame;
            QVERIFY2(row->findChild<XARowFrame *>()->isReady() == expected, qPrintable(name));
            if (expected)
                QCOMPARE(row->property("color").value<QColor>().alpha(), 0);
        }

        XARowFrame::setEnabled(false);
        makeRows(false);
        QImage own;
        grab(&own);
        if (QTest::currentTestFailed())
            return;
        XARowFrame::setEnabled(true);
        for (QQuickItem *row : qAsConst(m_rows))
            QVERIFY(!row->findChild<XARowFrame *>()->isReady());

        const QString out = QDir::currentPath();
        shared.save(out + QStringLiteral("/rowframe-shared.png"));
        own.save(out + QStringLiteral("/rowframe-rectangle.png"));
        QCOMPARE(shared.size(), own.size());
        QStringList differing;
        int pixels = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x) {
                if (samePixel(shared.pixel(x, y), own.pixel(x, y)))
                    continue;
                ++pixels;
                for (QQuickItem *row : qAsConst(m_rows)) {
                    const QRectF r(row->x(), row->y(), row->width(), row->height());
                    const QString name = row->property("look").toString();
                    if (r.adjusted(-1, -1, 1, 1).contains(x, y) && !differing.contains(name))
                        differing << name;
                }
            }
        }
        QVERIFY2(pixels <= differingPixelsAllowed, qPrintable(QStringLiteral("%1 pixels differ, in rows: %2")
                                                                .arg(pixels)
                                                                .arg(differing.join(QStringLiteral(", ")))));
    }

    // A row whose look changes to one the shared frame cannot stand for
    // (here: square corners) draws its own Rectangle again at once.
    void changeToATransparentLookFallsBack()
    {
        if (software())
            QSKIP("needs OpenGL");
        XARowFrame::setEnabled(true);
        makeRows(false);
        QQuickItem *row = m_rows.first();
        auto *frame = row->findChild<XARowFrame *>();
        QTRY_VERIFY(frame->isReady());
        QCOMPARE(row->property("color").value<QColor>().alpha(), 0);
        row->setProperty("nodeStyle", 2);
        QVERIFY(!frame->isReady());
        QCOMPARE(row->property("color").value<QColor>(), QColor(Qt::white));
        row->setProperty("nodeStyle", 0);
        QTRY_VERIFY(frame->isReady());
        QCOMPARE(row->property("color").value<QColor>().alpha(), 0);
    }

    // A frame made while its window is still hidden (the main window is
    // built before it shows), in a look with no corner image yet: no grab
    // is tried then (it would fail with a warning and leave the frame
    // without its image for good); once the window shows, the frame gets it.
    void frameMadeInAHiddenWindowGetsItsImageWhenShown()
    {
        if (software())
            QSKIP("needs OpenGL");
        XARowFrame::setEnabled(true);
        m_window->hide();
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &message) {
                if (type == QtWarningMsg)
                    warnings << message;
            });
        QQmlComponent component(m_engine);
        component.setData("import com.plomvander.XARowFrame 1.0\n"
                          "XARowFrame { x: 10; y: 10; width: 200; height: 40; radius: 7; color: \"#123457\" }",
                          QUrl(QStringLiteral("qrc:/tests/HiddenRowFrame.qml")));
        std::unique_ptr<QObject> made(component.create());
        auto *frame = qobject_cast<XARowFrame *>(made.get());
        QVERIFY2(frame, qPrintable(component.errorString()));
        frame->setParentItem(m_window->contentItem());
        QCoreApplication::processEvents();
        qInstallMessageHandler(previous);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        QVERIFY(!frame->isReady());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window, 60000));
        QTRY_VERIFY_WITH_TIMEOUT(frame->isReady(), 60000);
    }
};

QUENMARK_TEST_MAIN(TestRowFrame)
#include "tst_rowframe.moc"
