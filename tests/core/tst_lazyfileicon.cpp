// Icons read from their files when first used: the same sizes and pixels as
// an icon made with addFile, and nothing read before.
#include "TestEnvironment.h"

#include "core/XALazyFileIcon.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

class TestLazyFileIcon : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

    QString writeImage(const QString &name, int side, QColor colour)
    {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = _dir.filePath(name);
        image.save(path, "PNG");
        return path;
    }

private slots:
    void readAsAddFileWould()
    {
        const QString small = writeImage("plain.png", 16, Qt::red);
        const QString large = writeImage("plain@2x.png", 32, Qt::blue);
        QIcon eager;
        eager.addFile(small);
        eager.addFile(large);
        const QIcon lazy = XALazyFileIcon::icon({small, large});

        QVERIFY(!lazy.isNull());
        QCOMPARE(lazy.availableSizes(), eager.availableSizes());
        for (const QSize &size : {QSize(16, 16), QSize(32, 32), QSize(24, 24), QSize(64, 64)}) {
            QCOMPARE(lazy.actualSize(size), eager.actualSize(size));
            QCOMPARE(lazy.pixmap(size).toImage(), eager.pixmap(size).toImage());
        }
        // A copy of a used icon draws the same.
        const QIcon copy = lazy;
        QCOMPARE(copy.pixmap(QSize(32, 32)).toImage(), eager.pixmap(QSize(32, 32)).toImage());
    }

    void nothingReadBeforeUse()
    {
        const QString path = writeImage("later.png", 16, Qt::green);
        QIcon eager;
        eager.addFile(path);
        const QIcon lazy = XALazyFileIcon::icon({path});
        // Gone before the icon is first used: the eager icon read it when
        // made, the lazy one draws nothing.
        QVERIFY(QFile::remove(path));
        QVERIFY(!eager.pixmap(QSize(16, 16)).isNull());
        QVERIFY(lazy.pixmap(QSize(16, 16)).isNull());
    }

    void missingFilesAsAddFile()
    {
        QVERIFY(XALazyFileIcon::icon({}).isNull());
        const QString missing = _dir.filePath("none.png");
        QIcon eager;
        eager.addFile(missing);
        const QIcon lazy = XALazyFileIcon::icon({missing});
        QCOMPARE(lazy.isNull(), eager.isNull());
        QVERIFY(lazy.pixmap(QSize(16, 16)).isNull());
        QCOMPARE(lazy.availableSizes(), eager.availableSizes());
    }
};

QUENMARK_TEST_MAIN(TestLazyFileIcon)
#include "tst_lazyfileicon.moc"
