// The integrated backgrounds: every title has its image at its url, the
// work area can load each url as given, and titles match exactly.
#include "TestEnvironment.h"

#include "core/XAIntegratedWallpapers.h"

#include <QFile>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>
#include <memory>

class TestIntegratedWallpapers : public QObject
{
    Q_OBJECT

private slots:
    void everyTitleHasItsImage()
    {
        const auto &all = XAIntegratedWallpapers::all();
        QCOMPARE(all.size(), 29);
        qint64 total = 0;
        for (const auto &w : all) {
            const QString path = XAIntegratedWallpapers::resourcePath(w.url);
            QVERIFY2(QFile::exists(path), qPrintable(w.title + " -> " + path));
            QImageReader reader(path);
            const QSize size = reader.size();
            QVERIFY2(size.isValid(), qPrintable(w.title));
            // Tiles are small; scenes fill a large window.
            QVERIFY2(w.repeats ? size.width() <= 512 : size.width() >= 1600, qPrintable(w.title));
            total += QFile(path).size();
        }
        QVERIFY2(total < 5 * 1024 * 1024, qPrintable(QString("%1 bytes").arg(total)));
        QCOMPARE(all.at(0).title, QStringLiteral("Paper"));
        QCOMPARE(XAIntegratedWallpapers::titles().last(), QStringLiteral("Night Sky 4"));
    }

    // The mean colour of a picture, what texts drawn straight on it are
    // read against: the sea is a mid blue, the paper nearly white; no
    // picture, no colour.
    void meanColours()
    {
        const QColor sea = XAIntegratedWallpapers::meanColour(XAIntegratedWallpapers::forTitle("Sea 1").url);
        QVERIFY(sea.isValid());
        QVERIFY2(sea.blue() > sea.red() + 40 && sea.value() > 120 && sea.value() < 230, qPrintable(sea.name()));
        const QColor paper = XAIntegratedWallpapers::meanColour(XAIntegratedWallpapers::forTitle("Paper").url);
        QVERIFY2(paper.lightness() > 200, qPrintable(paper.name()));
        QVERIFY(!XAIntegratedWallpapers::meanColour(QString()).isValid());
        QVERIFY(!XAIntegratedWallpapers::meanColour("qrc:/no/such/picture.jpg").isValid());
    }

    void titlesMatchExactly_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("repeats");
        QTest::newRow("tile") << "Paper"
                              << "qrc:/wallpapers/QMLUI/Wallpapers/Classic/white_paper_texture_background_seamless_pattern.jpg"
                              << true;
        QTest::newRow("scene") << "Sea 1" << "qrc:wallpapers2015Q4/QMLUI/Wallpapers/Depositphotos2015/sea01@2x.jpg"
                               << false;
        QTest::newRow("none") << "None" << "" << false;
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("letter case") << "sea 1" << "" << false;
        QTest::newRow("unknown") << "Moon" << "" << false;
    }

    void titlesMatchExactly()
    {
        QFETCH(QString, title);
        QFETCH(QString, url);
        QFETCH(bool, repeats);
        const auto w = XAIntegratedWallpapers::forTitle(title);
        QCOMPARE(w.url, url);
        QCOMPARE(w.repeats, repeats);
    }

    // The urls are used as the work area receives them, also the ones
    // without a slash after "qrc:".
    void qmlLoadsTheUrlsAsGiven()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.15\nImage { asynchronous: false; sourceSize.width: 64 }",
                          QUrl("qrc:/test/Probe.qml"));
        for (const QString &title : {QStringLiteral("Paper"), QStringLiteral("London"), QStringLiteral("Sea 1"),
                                     QStringLiteral("Night Sky 4")}) {
            std::unique_ptr<QObject> image(component.create());
            QVERIFY2(image, qPrintable(component.errorString()));
            image->setProperty("source", XAIntegratedWallpapers::forTitle(title).url);
            QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        }
    }
};

QUENMARK_TEST_MAIN(TestIntegratedWallpapers)
#include "tst_integratedwallpapers.moc"
