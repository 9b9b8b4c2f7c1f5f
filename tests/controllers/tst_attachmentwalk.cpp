// Files of every kind attached to a task in the running main window the way
// a user does it (the panel's add command with the file chooser answered by
// the test), then previewed, opened, saved to a chosen file and saved with
// all attachments of the selection. After each step the stored rows, the
// thumbnail, the files on disk and the messages are compared with what the
// file itself says must come out: its bytes, its name, its picture upright
// as the camera recorded it. Links that name other folders (as a partner or
// an import may store them) are saved inside the chosen folder only.
#include "TestDatabase.h"
#include "UrlRecorder.h"
#include "controllers/workarea/WorkAreaFiles.h"
#include "MainWindowHarness.h"

#include "controllers/mainwindow/MainWindowAttachments.h"
#include "controllers/taskpanel/TaskAttachmentsController.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDirIterator>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

namespace {

QVariant scalar(const QString &sql, const QVariantList &values = {})
{
    return TestDatabase::scalar(sql, values);
}

// A picture whose top quarter is blue and the rest red, so that its
// orientation can be read off any copy of it.
QImage banded(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A JPEG with an Exif block that carries only the orientation tag (1 to 8),
// as cameras and phones write it for a picture taken sideways.
QByteArray exifJpeg(const QImage &image, int orientation)
{
    const QByteArray jpeg = encoded(image, "JPEG");
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);       // big-endian header, first directory at 8
    tiff += QByteArray("\x00\x01", 2);                      // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // Orientation, SHORT, count 1
    tiff += char(0);
    tiff += char(orientation);
    tiff += QByteArray(2, 0);
    tiff += QByteArray(4, 0); // no next directory
    const QByteArray app1 = QByteArray("Exif\x00\x00", 6) + tiff;
    QByteArray segment;
    segment += char(0xFF);
    segment += char(0xE1);
    segment += char((app1.size() + 2) >> 8);
    segment += char((app1.size() + 2) & 0xFF);
    segment += app1;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Where the blue quarter of a banded picture lies: "top", "right",
// "bottom" or "left" ("?" when it is not clear).
QString bandSide(const QImage &image)
{
    if (image.isNull())
        return "none";
    const auto blue = [&image](int x, int y) { return qBlue(image.pixel(x, y)) > 160 && qRed(image.pixel(x, y)) < 100; };
    const int w = image.width(), h = image.height();
    const bool top = blue(w / 2, h / 20), bottom = blue(w / 2, h - 1 - h / 20);
    const bool left = blue(w / 20, h / 2), right = blue(w - 1 - w / 20, h / 2);
    if (top + bottom + left + right != 1)
        return "?";
    return top ? "top" : bottom ? "bottom" : left ? "left" : "right";
}

// Every file and folder below path, relative to it.
QStringList tree(const QString &path)
{
    QStringList out;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(path).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

class TestAttachmentWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.join('|');
            return 1;
        });
        WorkAreaFiles::setFileChooser([this](const QString &, const QString &, bool) { return m_chosen; });
        MainWindowAttachments::setSaveFileChooser(
            [this](const QString &, const QString &, const QString &) { return m_saveTo; });
        // A file that is not there is looked for again without the waits.
        ActionModel::setAttachmentWaitFunction([](int) {});
        QDesktopServices::setUrlHandler("file", &m_opened, "open");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("file");
        ActionModel::setAttachmentWaitFunction(nullptr);
        MainWindowAttachments::setSaveFileChooser(nullptr);
        WorkAreaFiles::setFileChooser(nullptr);
        XAQMLHelper::setResponder(nullptr);
    }

    void init()
    {
        m_dialogs.clear();
        m_opened.urls.clear();
        m_chosen.clear();
        m_saveTo.clear();
        m_files = std::make_unique<QTemporaryDir>();
        m_sandbox = std::make_unique<QTemporaryDir>();
        QVERIFY(m_files->isValid() && m_sandbox->isValid());
        QVERIFY(m_window.open());
        QVERIFY(m_window.selectTaskOfProject("pA", "t1"));
    }

    void cleanup()
    {
        m_window.close();
    }

    // One file of each kind, attached, previewed, opened and saved.
    void everyKindOfFile_data()
    {
        QTest::addColumn<QString>("name");    // the name the file has on disk
        QTest::addColumn<QString>("kind");    // how the test makes it
        QTest::addColumn<QString>("refusal"); // "" when it is attached, else a part of the message
        QTest::addColumn<QSize>("thumbnail"); // the thumbnail's size; empty: none; (-1, -1): either
        QTest::addColumn<QString>("band");    // where the top of the scene shows in the thumbnail

        const QSize none(0, 0), either(-1, -1);
        QTest::newRow("photo turned right (Exif 6)") << "photo.jpg" << "exif6" << "" << QSize(512, 1024) << "right";
        QTest::newRow("photo turned left (Exif 8)") << "camera.JPEG" << "exif8" << "" << QSize(512, 1024) << "left";
        QTest::newRow("photo upside down (Exif 3)") << "upside.jpg" << "exif3" << "" << QSize(1024, 512) << "bottom";
        QTest::newRow("photo upright (Exif 1)") << "upright.jpg" << "exif1" << "" << QSize(1024, 512) << "top";
        QTest::newRow("large photo turned right") << "big photo.jpg" << "bigexif6" << "" << QSize(512, 768) << "right";
        QTest::newRow("one pixel") << "tiny.png" << "png1" << "" << QSize(512, 512) << "";
        QTest::newRow("large picture") << "large.png" << "png3000" << "" << QSize(768, 512) << "top";
        // 144 million pixels (a page scanned at 1200 dpi): too large to decode
        // whole, so neither a thumbnail nor a picture in the preview or grid.
        QTest::newRow("picture of too many pixels") << "scan.png" << "mono12000" << "" << none << "";
        QTest::newRow("picture that is not one") << "broken.jpg" << "garbage" << "" << none << "";
        QTest::newRow("picture cut off") << "cut.png" << "truncated" << "" << either << "";
        QTest::newRow("pdf") << "report.pdf" << "pdf" << "" << none << "";
        QTest::newRow("text") << "notes.txt" << "text" << "" << none << "";
        QTest::newRow("zero bytes") << "empty.dat" << "empty" << "" << none << "";
        QTest::newRow("200 MB") << "huge.bin" << "huge" << "exceeds file size limit of 15 MB" << none << "";
        QTest::newRow("symbolic link to a picture") << "link.png" << "symlink" << "" << QSize(682, 512) << "top";
        QTest::newRow("link to nothing") << "dangling.png" << "dangling" << "dangling.png" << none << "";
        QTest::newRow("not there") << "missing.pdf" << "missing" << "missing.pdf" << none << "";
        QTest::newRow("a folder") << "folder.d" << "folder" << "not a regular file" << none << "";
        QTest::newRow("no read permission") << "locked.txt" << "locked" << "{unreadable}" << none << "";
        QTest::newRow("non-Latin letters") << QString::fromUtf8("Ünïcödé 日本語.png") << "png40" << ""
                                           << QSize(682, 512) << "top";
        QTest::newRow("slash-like characters") << QString::fromUtf8("a\u2215b\uFF1Ac\u29F8d.txt") << "text" << ""
                                               << none << "";
        QTest::newRow("percent, hash, question mark") << "100% #1?.txt" << "text" << "" << none << "";
        QTest::newRow("leading dot") << ".hidden.png" << "png40" << "" << QSize(682, 512) << "top";
        QTest::newRow("backslash and quote") << "it's a\\b.txt" << "text" << "" << none << "";
    }

    void everyKindOfFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        QFETCH(QSize, thumbnail);
        QFETCH(QString, band);

        const QString path = m_files->filePath(name);
        QByteArray bytes;
        if (kind == "bigexif6") {
            bytes = exifJpeg(banded(6000, 4000), 6);
        } else if (kind == "mono12000") {
            QImage scan(12000, 12000, QImage::Format_Mono);
            scan.fill(1);
            bytes = encoded(scan, "PNG");
        } else if (kind.startsWith("exif"))
            bytes = exifJpeg(banded(400, 200), kind.mid(4).toInt());
        else if (kind == "png1")
            bytes = encoded(banded(1, 1), "PNG");
        else if (kind == "png40")
            bytes = encoded(banded(40, 30), "PNG");
        else if (kind == "png3000")
            bytes = encoded(banded(3000, 2000), "PNG");
        else if (kind == "garbage")
            bytes = QByteArray("\xFF\xD8\xFF this is no picture at all", 28);
        else if (kind == "truncated")
            bytes = encoded(banded(300, 200), "PNG").left(200);
        else if (kind == "pdf")
            bytes = "%PDF-1.4\n1 0 obj <<>> endobj\n%%EOF\n";
        else if (kind == "text")
            bytes = QString::fromUtf8("Zeile 1 – äöü\n").toUtf8();
        else if (kind == "symlink" || kind == "locked")
            bytes = kind == "symlink" ? encoded(banded(40, 30), "PNG") : QByteArray("secret");

        if (kind == "huge") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(200) * 1024 * 1024));
        } else if (kind == "symlink") {
            QVERIFY(write(m_files->filePath("target-of-link.png"), bytes));
            QVERIFY(QFile::link(m_files->filePath("target-of-link.png"), path));
        } else if (kind == "dangling") {
            QVERIFY(QFile::link(m_files->filePath("nothing-here.png"), path));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind != "missing") {
            QVERIFY(write(path, bytes));
        }
        if (kind == "locked") {
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            // Permissions do not bind the superuser: then the file is attached.
            refusal = ::access(QFile::encodeName(path).constData(), R_OK) == 0 ? QString() : QStringLiteral("could not open input file");
        }

        m_chosen = path;
        map()->addAttachmentToItem("t1");
        if (kind == "locked")
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        const QString attachment =
            scalar("select uid from aiattachments where itemuid = 't1' and att_type = 'FILE'").toString();
        if (!refusal.isEmpty()) {
            QVERIFY2(attachment.isEmpty(), "a refused file was stored");
            QCOMPARE(scalar("select count(*) from aiattachments where itemuid = 't1'").toInt(), 0);
            QCOMPARE(m_dialogs.size(), 1);
            QVERIFY2(m_dialogs[0].startsWith("Error adding attachment|"), qPrintable(m_dialogs[0]));
            // The message says what went wrong, not only that something did.
            const QString message = m_dialogs[0].section('|', 2);
            QVERIFY2(message.contains(refusal), qPrintable(m_dialogs[0]));
            QVERIFY(m_window.model()->lastAttachmentError.isEmpty());
            QCOMPARE(m_window.node("t1")->property("itemAttachmentCount").toInt(), 0);
            return;
        }
        QVERIFY2(m_dialogs.isEmpty(), qPrintable(m_dialogs.join(" / ")));
        QVERIFY(!attachment.isEmpty());
        QCOMPARE(scalar("select link from aiattachments where uid = ?", {attachment}).toString(), name);
        QCOMPARE(QByteArray::fromBase64(scalar("select attachment from aiattachments where uid = ?", {attachment})
                                            .toByteArray()),
                 bytes);

        // The thumbnail: made from pictures only, upright, 512 on its shorter side.
        const QImage stored = m_window.model()->getThumbnailForTaskUID("t1");
        if (thumbnail.isEmpty())
            QVERIFY2(stored.isNull(), "a thumbnail was made of what is no picture");
        else if (thumbnail.width() > 0)
            QCOMPARE(stored.size(), thumbnail);
        if (!band.isEmpty())
            QCOMPARE(bandSide(stored), band);
        // The panel shows it; the row counts the file (not the thumbnail).
        QTRY_COMPARE(m_window.taskPanel()->thumbnailSource().isEmpty(), stored.isNull());
        QTRY_COMPARE(m_window.node("t1")->property("itemAttachmentCount").toInt(), 1);

        // The preview and the grid show the picture the same way up.
        map()->previewAttachment(attachment);
        const QString preview = map()->attachments()->previewSource();
        const QString cell = map()->attachments()->attachmentPictureDataURL(attachment, 200);
        if (!band.isEmpty()) {
            QCOMPARE(bandSide(QImage::fromData(QByteArray::fromBase64(preview.mid(22).toLatin1()), "PNG")), band);
            QCOMPARE(bandSide(QImage::fromData(QByteArray::fromBase64(cell.mid(22).toLatin1()), "PNG")), band);
        } else if (thumbnail.isEmpty()) {
            QCOMPARE(preview, QString());
            QCOMPARE(cell, QString());
        }

        // Opened: a copy with the same bytes in the private folder of this run.
        m_window.controller->attachments()->viewAttachment(attachment);
        QCOMPARE(m_opened.urls.size(), 1);
        const QString copy = m_opened.urls[0].toLocalFile();
        QVERIFY2(copy.startsWith(QDir::tempPath() + "/quenmark-attachments-"), qPrintable(copy));
        QCOMPARE(contentOf(copy), bytes);
        QVERIFY(m_dialogs.isEmpty());

        // Saved to a chosen file, one of that name already there: replaced
        // with the attachment's bytes, nothing else written.
        const QString out = m_sandbox->filePath("chosen");
        QVERIFY(QDir().mkpath(out));
        QVERIFY(write(out + "/" + name, "an older file of that name"));
        m_saveTo = out + "/" + name;
        m_window.controller->attachments()->saveAttachment(attachment);
        QVERIFY2(m_dialogs.isEmpty(), qPrintable(m_dialogs.join(" / ")));
        QCOMPARE(contentOf(m_saveTo), bytes);
        QCOMPARE(tree(out), QStringList{name});

        // Saved with all attachments of the selection, twice into one
        // folder: every attachment once a time, under a free name.
        const QString all = m_sandbox->filePath("all");
        QVERIFY(QDir().mkpath(all));
        m_chosen = all;
        const int expected = stored.isNull() ? 1 : 2;
        for (int round = 1; round <= 2; ++round) {
            map()->saveAllAttachments();
            QTRY_COMPARE(tree(all).size(), expected * round);
        }
        QVERIFY2(m_dialogs.isEmpty(), qPrintable(m_dialogs.join(" / ")));
        int same = 0;
        for (const QString &file : tree(all))
            same += contentOf(all + "/" + file) == bytes;
        QCOMPARE(same, 2);
        QCOMPARE(tree(m_sandbox->path()).filter(QRegularExpression("^[^/]+$")), (QStringList{"all", "chosen"}));
        QVERIFY(m_window.warnings.isEmpty());
    }

    // The same file twice: two attachments, one thumbnail; removing one
    // leaves the other and the thumbnail.
    void sameFileTwice()
    {
        const QString path = m_files->filePath("twice.png");
        QVERIFY(write(path, encoded(banded(40, 30), "PNG")));
        m_chosen = path;
        map()->addAttachmentToItem("t1");
        map()->addAttachmentToItem("t1");
        QCOMPARE(scalar("select count(*) from aiattachments where itemuid = 't1' and att_type = 'FILE'").toInt(), 2);
        QCOMPARE(scalar("select count(*) from aiattachments where itemuid = 't1' and att_type = 'Thumbnail'").toInt(), 1);
        const QString first = scalar("select uid from aiattachments where itemuid = 't1' and att_type = 'FILE'").toString();
        map()->attachmentOptionsActionPickerSelection("DELETE", first);
        QTRY_COMPARE(scalar("select count(*) from aiattachments where itemuid = 't1' and att_type = 'FILE'").toInt(), 1);
        QCOMPARE(scalar("select count(*) from aiattachments where itemuid = 't1' and att_type = 'Thumbnail'").toInt(), 1);
        QTRY_COMPARE(m_window.node("t1")->property("itemAttachmentCount").toInt(), 1);
        QCOMPARE(m_dialogs.size(), 1);
        QVERIFY(m_dialogs[0].startsWith("Delete Attachment|"));
    }

    // A task with attachments deleted for good (trash, then Empty Trash):
    // its files and thumbnail go, with a change row each for the partners;
    // the attachments of every other task stay, also one still in the trash.
    void deletedForGood()
    {
        const QString picture = m_files->filePath("garden.png");
        const QString text = m_files->filePath("seeds.txt");
        QVERIFY(write(picture, encoded(banded(40, 30), "PNG")));
        QVERIFY(write(text, "seeds"));
        for (const QString &task : {"t1", "t2"}) {
            for (const QString &file : {picture, text}) {
                m_chosen = file;
                map()->selectItemByUID(task, false);
                QTRY_COMPARE(map()->currentUID(), task);
                map()->addAttachmentToItem(task);
            }
        }
        const auto count = [](const QString &task) {
            return scalar("select count(*) from aiattachments where itemuid = ?", {task}).toInt();
        };
        QCOMPARE(count("t1"), 3);
        QCOMPARE(count("t2"), 3);
        const QStringList gone = [] {
            QStringList uids;
            QSqlQuery q(QSqlDatabase::database("MASTER"));
            q.exec("select uid from aiattachments where itemuid = 't1'");
            while (q.next())
                uids << q.value(0).toString();
            return uids;
        }();

        map()->deleteItem("t1");
        QTRY_COMPARE(scalar("select deleted_flag from aiitems where uid = 't1'").toInt(), 1);
        // In the trash the task keeps its files: a restore brings them back.
        QCOMPARE(count("t1"), 3);
        map()->deleteItem("t2");
        QTRY_COMPARE(scalar("select deleted_flag from aiitems where uid = 't2'").toInt(), 1);
        QVERIFY(QSqlQuery(QSqlDatabase::database("MASTER")).exec("update aiitems set protectionlevel = 4 where uid = 't2'"));
        map()->emptyTrash();
        QTRY_COMPARE(scalar("select deleted_flag from aiitems where uid = 't1'").toInt(), 2);
        QCOMPARE(count("t1"), 0);
        for (const QString &uid : gone)
            QCOMPARE(scalar("select count(*) from aisynclog where changetype = 'DELETE' and "
                            "tablename = 'aiattachments' and uid = ?", {uid}).toInt(), 1);
        // Behind the password level the task stays in the trash, with its files.
        QCOMPARE(scalar("select deleted_flag from aiitems where uid = 't2'").toInt(), 1);
        QCOMPARE(count("t2"), 3);
    }

    // Links of stored files that name other folders (written by another
    // system or an import): saving keeps every file inside the chosen
    // folder, with its bytes.
    void namesThatWouldLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("parent folders") << "../../escape.txt";
        QTest::newRow("absolute path") << "/etc/passwd";
        QTest::newRow("file URL") << "file:///tmp/../etc/shadow";
        QTest::newRow("ends in ..") << "notes/..";
        QTest::newRow("ends in .") << "notes/.";
        QTest::newRow("ends in /") << "notes/";
        QTest::newRow("only ..") << "..";
        QTest::newRow("only .") << ".";
        QTest::newRow("empty") << "";
        QTest::newRow("backslashes") << "..\\..\\escape.txt";
    }

    void namesThatWouldLeaveTheFolder()
    {
        QFETCH(QString, link);
        LibraryFixture::insertRow(QSqlDatabase::database("MASTER"), "aiattachments",
                                  {{"uid", "far"}, {"itemuid", "t1"}, {"att_type", "FILE"}, {"link", link},
                                   {"attachment", QString::fromLatin1(QByteArray("the content").toBase64())}});
        const QString inner = m_sandbox->filePath("a/b/c");
        QVERIFY(QDir().mkpath(inner));
        m_chosen = inner;
        for (int round = 1; round <= 2; ++round) {
            map()->saveAllAttachments();
            QTRY_COMPARE(tree(inner).size(), round);
        }
        QCOMPARE(tree(m_sandbox->path()), (QStringList{"a", "a/b", "a/b/c"} + [&] {
                     QStringList files;
                     for (const QString &f : tree(inner))
                         files << "a/b/c/" + f;
                     return files;
                 }()));
        for (const QString &f : tree(inner)) {
            QVERIFY2(QFileInfo(inner + "/" + f).isFile(), qPrintable(f));
            QCOMPARE(contentOf(inner + "/" + f), QByteArray("the content"));
        }
        QVERIFY2(m_dialogs.isEmpty(), qPrintable(m_dialogs.join(" / ")));
        // Opened: the copy is in the private folder of this run.
        m_opened.urls.clear();
        m_window.controller->attachments()->viewAttachment("far");
        QCOMPARE(m_opened.urls.size(), 1);
        QCOMPARE(QFileInfo(m_opened.urls.last().toLocalFile()).absolutePath().section('/', 0, -2), QDir::tempPath());
        QCOMPARE(contentOf(m_opened.urls.last().toLocalFile()), QByteArray("the content"));
    }

private:
    AIActionMapWidget *map() const { return m_window.map(); }

    MainWindowHarness::Window m_window;
    std::unique_ptr<QTemporaryDir> m_files;   // the files attached
    std::unique_ptr<QTemporaryDir> m_sandbox; // where they are saved
    QStringList m_dialogs;
    QString m_chosen;
    QString m_saveTo;
    UrlRecorder m_opened;
};

QUENMARK_TEST_MAIN(TestAttachmentWalk)
#include "tst_attachmentwalk.moc"
