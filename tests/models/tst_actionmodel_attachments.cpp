// Attachments: the 15 MiB boundary, files and links, percent-encoded file
// URLs, waiting for a file that is not there yet (without a frozen window),
// the thumbnail rules and bounds, counts and lists, and the display objects
// QML shows with their icons in the resources.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/AppGlobals.h"
#include "core/DataObject.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

using namespace TaskFixture;

namespace {

// Paints a plain w by h picture and lets Qt encode it in memory in the named format. QBuffer
// writes straight into bytes, so they are complete once save() returns. The fill colour has a blue
// part of 200, and thumbnailBounds() relies on that: it asks for more than 150 in the middle
// pixel, which leaves room for the small colour shifts of JPEG.
QByteArray encoded(int w, int h, const char *format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 1 x 1 GIF picture (Qt reads GIF but does not write it).
QByteArray gifBytes()
{
    return QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
}

// Creates the folders on the way and truncates what an earlier row left under the same name, so
// the content is exactly the given bytes. The QFile goes out of scope on return, which closes and
// flushes it before a caller hands the path to the model.
QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = TestEnvironment::homePath() + "/files/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

// Makes a file of any length without building its content in memory: an empty file is written
// first and then stretched by resize(). Opening with ReadWrite and no Truncate is enough, as
// writeFile() has already emptied it.
QString sizedFile(const QString &name, qint64 size)
{
    const QString path = writeFile(name, QByteArray());
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.resize(size);
    return path;
}

// Gives the encoded form of a local path: a blank becomes %20, a # becomes %23 and a percent sign
// becomes %25. So "c d.txt" ends in "c%20d.txt", and the model has to decode it to find the file.
QString fileURL(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// Records the waits instead of spending them; can run something during a wait.
struct WaitRecorder
{
    // The length in milliseconds of each wait the model asked for, in order. The size of the list
    // is therefore the number of waits so far.
    QList<int> waits;
    // Called after the wait has been added to the list, with its number counted from 1. An empty
    // function is allowed and means that nothing happens during the wait.
    std::function<void(int)> during;

    // The installed function holds a pointer to this recorder, so the recorder must neither be
    // moved nor copied from the moment it is installed, and must outlive the calls it records. No
    // time passes in it, so five waits of a second cost the test nothing.
    void install()
    {
        ActionModel::setAttachmentWaitFunction([this](int ms) {
            waits << ms;
            if (during)
                during(waits.size());
        });
    }
    // The wait function belongs to the class ActionModel and not to one model, so it must not keep
    // pointing at a recorder that is gone. Doing this in the destructor also covers a QCOMPARE
    // that fails and leaves the test early.
    ~WaitRecorder() { ActionModel::setAttachmentWaitFunction(nullptr); }
};

} // namespace

// Qt Test runs init() and cleanup() around each data row, not just around each function, so a row
// can count the attachments of task B5 from zero. A slot ending in _data supplies the rows for the
// slot of the same name without the ending.
class TestActionModelAttachments : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sizeLimit_data();
    void sizeLimit();
    void fileAndLinkPaths_data();
    void fileAndLinkPaths();
    void waitsForMissingFile_data();
    void waitsForMissingFile();
    void emptyFileAttachesAtOnce();
    void onlyRegularFiles_data();
    void onlyRegularFiles();
    void fileArrivingDuringWait();
    void defaultWaitKeepsEventLoopRunning();
    void thumbnailRules_data();
    void thumbnailRules();
    void thumbnailBounds_data();
    void thumbnailBounds();
    void pictureAndVoiceMemos();
    void countsAndLists();
    void displayObjects_data();
    void displayObjects();
    void iconScale_data();
    void iconScale();

private:
    QSqlDatabase db;
    // Built on db, so it has to be destroyed before that handle is let go; cleanup() does this
    // explicitly.
    std::unique_ptr<ActionModel> model;
};

// The counts below are absolute numbers and not differences, which works only because database and
// model are set up anew here for each row.
void TestActionModelAttachments::init()
{
    db = build();
    model.reset(makeModel(db, view("P-BETA")));
}

// The order matters: the model goes before the handle it was built on, and the handle is replaced
// by an empty one before closeMaster(), so neither member still holds the connection at that
// point.
void TestActionModelAttachments::cleanup()
{
    model.reset();
    db = QSqlDatabase();
    TestDatabase::closeMaster();
    XAClock::setFixedNow(QDateTime());
    ActionModel::setAttachmentWaitFunction(nullptr);
}

void TestActionModelAttachments::sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("stored");
    // 15 MiB is 15 * 1024 * 1024 = 15728640 bytes. This size is still accepted and 15728641 is the
    // first one refused, so the limit itself is inclusive.
    QTest::newRow("exactly 15 MiB") << qint64(15728640) << true;
    QTest::newRow("one byte more") << qint64(15728641) << false;
    QTest::newRow("one byte") << qint64(1) << true;
}

void TestActionModelAttachments::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, stored);
    const QString path = sizedFile("sized.bin", size);
    QCOMPARE(model->addAttachmentToUID(fileURL(path), "B5", 0), stored);
    // A refused file must leave no row at all, thumbnails included. An accepted .bin file gives
    // exactly one, because its suffix earns it no thumbnail.
    QCOMPARE(model->getAttachmentCountForUID("B5", true), stored ? 1 : 0);
    if (stored) {
        const QStringList uids = model->getAttachmentListForUID("B5", true);
        QCOMPARE(uids.size(), 1);
        // The content is handed out as Base64 text, which is about a third longer than the file,
        // so it is decoded before its length is compared.
        QCOMPARE(QByteArray::fromBase64(model->getAttachmentForUID(uids.first()).toByteArray()).size(), int(size));
        QCOMPARE(model->getAttachmentTypeForAttachmentUID(uids.first()), QString("FILE"));
        // Only the file name is kept as the link, not the folder it came from.
        QCOMPARE(model->getAttachmentLinkForAttachmentUID(uids.first()), QString("sized.bin"));
        // Success leaves an empty error text, so a caller can tell the two outcomes apart by the
        // text as well as by the result.
        QCOMPARE(model->lastAttachmentError, QString());
    } else {
        QCOMPARE(model->lastAttachmentError, QString("File size for attachment exceeds file size limit of 15 MB"));
    }
}

void TestActionModelAttachments::fileAndLinkPaths_data()
{
    QTest::addColumn<QString>("fileName"); // a file written first ("" for none)
    // The real path is known only when the test runs, so the rows carry placeholders. {url} stands
    // for the encoded URL that fileURL() makes of the same file.
    QTest::addColumn<QString>("path");     // {file} stands for the file's absolute path
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("link");

    QTest::newRow("file URL") << "a.txt" << "file://{file}" << "FILE" << "a.txt";
    // The file prefix is recognised without regard to case; otherwise this would be stored as a
    // link like the row without a prefix.
    QTest::newRow("capital prefix") << "b.txt" << "FILE://{file}" << "FILE" << "b.txt";
    QTest::newRow("percent-encoded blank") << "c d.txt" << "{url}" << "FILE" << "c d.txt";
    // The name holds UTF-8 bytes outside ASCII and a #. Unencoded, the # would begin the fragment
    // of a URL and cut the name short, so this row shows that the whole name survives encoding and
    // decoding.
    QTest::newRow("percent-encoded non-ASCII") << QString::fromUtf8("r\xc3\xa9sum\xc3\xa9 #1.txt") << "{url}" << "FILE"
                                               << QString::fromUtf8("r\xc3\xa9sum\xc3\xa9 #1.txt");
    // Here the URL is put together by hand and the percent sign is not followed by two hex digits.
    // It must be taken literally, so that the file on disk is still found.
    QTest::newRow("unencoded percent sign") << "50%.txt" << "file://{file}" << "FILE" << "50%.txt";
    QTest::newRow("unencoded blank") << "e f.txt" << "file://{file}" << "FILE" << "e f.txt";
    // The file exists, yet without the file prefix its path is stored as text of type URL and its
    // content is not read.
    QTest::newRow("path without prefix is a link") << "g.txt" << "{file}" << "URL" << "{file}";
    QTest::newRow("web link") << "" << "https://example.org/?q='x'" << "URL" << "https://example.org/?q='x'";
    // An empty path is no error: it is stored as a link with empty text.
    QTest::newRow("empty path is a link") << "" << "" << "URL" << "";
}

void TestActionModelAttachments::fileAndLinkPaths()
{
    QFETCH(QString, fileName);
    QFETCH(QString, path);
    QFETCH(QString, type);
    QFETCH(QString, link);
    WaitRecorder recorder;
    recorder.install();
    QString file;
    if (!fileName.isEmpty())
        file = writeFile(fileName, "content");
    // The file has to be written before this, as both placeholders are filled from its path. For
    // rows without a file that path is empty, but their texts hold no placeholder, so nothing
    // changes in them.
    path.replace("{file}", file).replace("{url}", fileURL(file));
    link.replace("{file}", file);

    // Taken right before the call, so that the change rows compared at the end are those of this
    // one attachment.
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY2(model->addAttachmentToUID(path, "B5", 0), qPrintable(model->lastAttachmentError));
    // A file that is there already, or a link, must not cost a single wait.
    QCOMPARE(recorder.waits, QList<int>());
    // The argument false asks for the full list. With true the links would be left out, and the
    // URL rows would find nothing here.
    const QStringList uids = model->getAttachmentListForUID("B5", false);
    QCOMPARE(uids.size(), 1);
    QCOMPARE(model->getAttachmentTypeForAttachmentUID(uids.first()), type);
    QCOMPARE(model->getAttachmentLinkForAttachmentUID(uids.first()), link);
    QCOMPARE(model->getAttachmentLinkForUID(uids.first()), link);
    if (type == "FILE")
        QCOMPARE(QByteArray::fromBase64(model->getAttachmentForUID(uids.first()).toByteArray()), QByteArray("content"));
    // Exactly one insert: a text file brings no second row for a thumbnail.
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"INSERT aiattachments " + uids.first()});
}

void TestActionModelAttachments::waitsForMissingFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("empty"); // written with no content
    QTest::addColumn<int>("waits");
    QTest::addColumn<QString>("error"); // the message ("{path}": the file's path)
    const QString gone = "could not open input file: {path} does not exist";
    // The model tries for five waits of 1000 ms each, five seconds in all, before it gives up and
    // names the path in its error.
    QTest::newRow("missing file") << "missing.txt" << false << 5 << gone;
    // A name ending in .textClipping is refused without waiting and without an error text, whether
    // the file is absent, as here, or present and empty, as in the next row.
    QTest::newRow("text clipping") << "note.textClipping" << false << 0 << "";
    QTest::newRow("empty text clipping") << "empty.textClipping" << true << 0 << "";
    // The clipping suffix is compared with its case, so this name is treated like any other
    // missing file and goes through all five waits.
    QTest::newRow("text clipping in capitals") << "note.TEXTCLIPPING" << false << 5 << gone;
}

void TestActionModelAttachments::waitsForMissingFile()
{
    QFETCH(QString, name);
    QFETCH(bool, empty);
    QFETCH(int, waits);
    QFETCH(QString, error);
    WaitRecorder recorder;
    recorder.install();
    // For most rows the file is deliberately not created; only the row with empty set writes one,
    // under this same path.
    QString path = TestEnvironment::homePath() + "/files/" + name;
    if (empty)
        path = writeFile(name, QByteArray());
    QVERIFY(!model->addAttachmentToUID(fileURL(path), "B5", 0));
    QCOMPARE(recorder.waits.size(), waits);
    for (int ms : recorder.waits)
        QCOMPARE(ms, 1000);
    // A file that never came is told (an empty clipping holds nothing to attach).
    QCOMPARE(model->lastAttachmentError, QString(error).replace("{path}", path));
    QCOMPARE(model->getAttachmentCountForUID("B5", true), 0);
}

// A file that exists but is empty is attached at once, with empty content.
void TestActionModelAttachments::emptyFileAttachesAtOnce()
{
    WaitRecorder recorder;
    recorder.install();
    const QString path = writeFile("empty.txt", QByteArray());
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->addAttachmentToUID(fileURL(path), "B5", 0));
    // Whether to wait is decided by the existence of the file and not by its size. A model that
    // took size 0 for "not there yet" would wait here.
    QCOMPARE(recorder.waits.size(), 0);
    QCOMPARE(model->getAttachmentNamesForUID("B5"), QString("empty.txt"));
    // One row is the insert of the file itself, so empty content is still stored as an attachment.
    QCOMPARE(WriteLog::changeRows(db, mark).size(), 1);
}

void TestActionModelAttachments::onlyRegularFiles_data()
{
    QTest::addColumn<QString>("path"); // {home}: the test's home folder
    QTest::addColumn<QString>("error");
    // Devices and pipes report size 0: /dev/zero was read without end (all
    // memory), a pipe blocked the window until something wrote into it, and
    // /dev/null became an empty attachment.
    QTest::newRow("endless device") << "/dev/zero" << "could not open input file: not a regular file";
    QTest::newRow("empty device") << "/dev/null" << "could not open input file: not a regular file";
    QTest::newRow("pipe") << "{home}/files/pipe" << "could not open input file: not a regular file";
    // A folder exists and can be named by a file URL, but it has no content to store, so it is
    // refused like a device.
    QTest::newRow("folder") << "{home}/files" << "could not open input file: not a regular file";
}

// Only regular files (or links to them) are attached; anything else is
// refused at once, with its reason, and stores nothing.
void TestActionModelAttachments::onlyRegularFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    path.replace("{home}", TestEnvironment::homePath());
    QDir().mkpath(TestEnvironment::homePath() + "/files");
    if (path.endsWith("/pipe")) {
        // mkfifo() fails if the name is taken, and a pipe left by an earlier run would do that.
        QFile::remove(path);
        // The mode 0600 lets only the owner read and write. Nobody opens the pipe for writing, so
        // a model that opened it for reading before checking its kind would hang the test here.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // The device rows depend on the platform; where there is no such device the row is skipped and
    // does not count as a failure.
    if (!QFileInfo::exists(path))
        QSKIP("no such file here");
    WaitRecorder recorder;
    recorder.install();
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(!model->addAttachmentToUID(fileURL(path), "B5", 0));
    QCOMPARE(model->lastAttachmentError, error);
    // The file exists but can never become a regular one by waiting, so the refusal has to come
    // before the first wait.
    QCOMPARE(recorder.waits.size(), 0);
    QCOMPARE(model->getAttachmentCountForUID("B5", true), 0);
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
}

void TestActionModelAttachments::fileArrivingDuringWait()
{
    WaitRecorder recorder;
    const QString path = TestEnvironment::homePath() + "/files/late picture.png";
    // A picture left by an earlier run would be found at once, and the second wait that creates it
    // would never come.
    QFile::remove(path);
    // The picture appears during the second wait, so the model must look again after each wait and
    // go on with the third only if the file is still missing.
    recorder.during = [&](int wait) {
        if (wait == 2)
            writeFile("late picture.png", encoded(30, 20, "PNG"));
    };
    recorder.install();
    QVERIFY(model->addAttachmentToUID(fileURL(path), "B5", 0));
    // Two waits and not five: the waiting ends as soon as the file is there.
    QCOMPARE(recorder.waits.size(), 2);
    // The thumbnail shows that a late file goes the same way as one that was there from the start,
    // content and picture rules included.
    QCOMPARE(model->getAttachmentNamesForUID("B5"), QString("Thumbnail, late picture.png"));
}

void TestActionModelAttachments::defaultWaitKeepsEventLoopRunning()
{
    // The real one-second waits: timers (and so painting and input) keep
    // running meanwhile, and a model deleted during the wait ends it cleanly.
    ActionModel::setAttachmentWaitFunction(nullptr);
    const QString path = TestEnvironment::homePath() + "/files/arrives.txt";
    QFile::remove(path);
    int ticks = 0;
    // Fires every 50 ms if the event loop runs. A wait that merely slept would leave ticks near
    // zero.
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    // The file comes after 1.5 seconds, in the middle of the second one-second wait. The timer
    // itself needs the running event loop, so a blocked loop would also mean that the file never
    // arrives.
    QTimer::singleShot(1500, [&] { writeFile("arrives.txt", "late"); });
    QVERIFY(model->addAttachmentToUID(fileURL(path), "B5", 0));
    // Up to about 20 ticks fit into each second, so asking for 10 in all leaves plenty of room for
    // a slow machine.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));

    // A separate model held by a plain pointer, because the timer deletes it. Using the member
    // would make the unique_ptr delete it a second time.
    ActionModel *doomed = makeModel(db, view("P-BETA"));
    QTimer::singleShot(200, [&] { delete doomed; });
    // The deletion falls into the first wait, after 200 ms, while this call is still on the stack.
    // It must come back with false and must not touch the members of the model any more.
    QVERIFY(!doomed->addAttachmentToUID(fileURL(TestEnvironment::homePath() + "/files/never.txt"), "B5", 0));
}

void TestActionModelAttachments::thumbnailRules_data()
{
    QTest::addColumn<QStringList>("files"); // attached in this order
    QTest::addColumn<int>("thumbnails");
    QTest::addColumn<QString>("source"); // the file the thumbnail shows ("" for none)
    // Which files get a thumbnail is decided by the suffix, compared without case, together with
    // content that can be decoded.
    QTest::newRow("jpeg") << QStringList{"a.jpeg"} << 1 << "a.jpeg";
    QTest::newRow("JPG in capitals") << QStringList{"b.JPG"} << 1 << "b.JPG";
    QTest::newRow("png") << QStringList{"c.png"} << 1 << "c.png";
    QTest::newRow("gif never") << QStringList{"d.gif"} << 0 << "";
    QTest::newRow("bmp never") << QStringList{"e.bmp"} << 0 << "";
    // The task has one thumbnail, and a later picture does not replace it.
    QTest::newRow("first picture only") << QStringList{"f.png", "g.jpg"} << 1 << "f.png";
    // The GIF gets no thumbnail and does not use up the place either, so the PNG after it supplies
    // it.
    QTest::newRow("gif, then png") << QStringList{"h.gif", "i.png"} << 1 << "i.png";
    // The file is attached all the same; only the thumbnail is left out, because the bytes cannot
    // be decoded.
    QTest::newRow("not a picture") << QStringList{"broken.png"} << 0 << "";
}

void TestActionModelAttachments::thumbnailRules()
{
    QFETCH(QStringList, files);
    QFETCH(int, thumbnails);
    QFETCH(QString, source);
    // Each picture has its own size, so the thumbnail shows which one it is.
    QHash<QString, QSize> sizes;
    int n = 0;
    for (const QString &name : files) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        const char *format = suffix == "jpg" || suffix == "jpeg" ? "JPEG" : suffix == "gif" ? "GIF"
            : suffix == "bmp" ? "BMP" : "PNG";
        // The width grows with the position: the first file is 100 x 100 and the second 150 x 100,
        // which makes their thumbnails 512 x 512 and 768 x 512.
        const QSize size(100 + 50 * n++, 100);
        sizes.insert(name, size);
        // For a GIF or a broken file these bytes are replaced just below, so it does not matter
        // whether Qt can write the format.
        QByteArray bytes = encoded(size.width(), size.height(), format);
        if (name.startsWith("broken"))
            bytes = "not a picture";
        else if (suffix == "gif")
            bytes = gifBytes();
        QVERIFY(model->addAttachmentToUID(fileURL(writeFile(name, bytes)), "B5", 0));
    }
    // With true the count includes thumbnails and with false it does not. The files attached here
    // all have a type, so the difference is the number of thumbnails.
    QCOMPARE(model->getAttachmentCountForUID("B5", true) - model->getAttachmentCountForUID("B5", false), thumbnails);
    QCOMPARE(model->isThumbnailSetForTaskUID("B5"), thumbnails > 0);
    const QImage thumbnail = model->getThumbnailForTaskUID("B5");
    // A task without a thumbnail yields a null image, which matches the rows with an empty source.
    QCOMPARE(thumbnail.isNull(), source.isEmpty());
    if (!source.isEmpty())
        QCOMPARE(thumbnail.size(), sizes.value(source).scaled(512, 512, Qt::KeepAspectRatioByExpanding));
}

void TestActionModelAttachments::thumbnailBounds_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("thumbnail");
    // The shorter side of a thumbnail becomes 512 and the longer one follows the proportions, up
    // to 2048, which is four times as much.
    QTest::newRow("square") << QSize(1000, 1000) << QByteArray("PNG") << QSize(512, 512);
    // The factor is 512 / 32 = 16, and 64 * 16 = 1024. Small pictures are enlarged and not left as
    // they are.
    QTest::newRow("small, scaled up") << QSize(64, 32) << QByteArray("PNG") << QSize(1024, 512);
    // The factor 5.12 gives a width of exactly 2048, the widest shape that still fits without
    // losing anything.
    QTest::newRow("four to one, kept whole") << QSize(400, 100) << QByteArray("PNG") << QSize(2048, 512);
    // Scaled whole, this strip would be 20000 * 51.2 = 1024000 pixels wide. The bound keeps such a
    // picture from using up memory.
    QTest::newRow("wide strip, cropped") << QSize(20000, 10) << QByteArray("PNG") << QSize(2048, 512);
    QTest::newRow("tall strip, cropped") << QSize(10, 20000) << QByteArray("PNG") << QSize(512, 2048);
    QTest::newRow("large photo") << QSize(6000, 4000) << QByteArray("JPEG") << QSize(768, 512);
    // The factor 0.512 would give 4608 x 512, so the sides are cut off to reach 2048.
    QTest::newRow("wide photo, cropped") << QSize(9000, 1000) << QByteArray("JPEG") << QSize(2048, 512);
}

void TestActionModelAttachments::thumbnailBounds()
{
    QFETCH(QSize, picture);
    QFETCH(QByteArray, format);
    QFETCH(QSize, thumbnail);
    QVERIFY(model->setThumbnailFromImageForUID(encoded(picture.width(), picture.height(), format.constData()), "B5"));
    const QImage stored = model->getThumbnailForTaskUID("B5");
    QCOMPARE(stored.size(), thumbnail);
    // Cropping takes the middle: the colour of the picture is kept.
    QCOMPARE(QColor(stored.pixel(stored.width() / 2, stored.height() / 2)).blue() > 150, true);
}

void TestActionModelAttachments::pictureAndVoiceMemos()
{
    const WriteLog::Mark mark = WriteLog::mark(db);
    // Empty bytes are refused before anything is written, as the unchanged log on the next line
    // shows.
    QVERIFY(!model->addImageToUID(QByteArray(), "B5", "PictureMemo", "Image"));
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList());

    // The bytes are a proper picture, but the type VoiceMemo decides, so no thumbnail is made from
    // them.
    QVERIFY(model->addImageToUID(encoded(80, 40, "PNG"), "B5", "VoiceMemo", "Voice"));
    QVERIFY(!model->isThumbnailSetForTaskUID("B5"));
    QVERIFY(model->addImageToUID(encoded(80, 40, "PNG"), "B5", "PictureMemo", "Image"));
    QVERIFY(model->isThumbnailSetForTaskUID("B5"));
    // This picture stands upright, so had it replaced the thumbnail, the size checked below would
    // be 512 x 1024.
    QVERIFY(model->addImageToUID(encoded(40, 80, "PNG"), "B5", "PictureMemo", "Image"));
    // Three memos and the one thumbnail.
    QCOMPARE(model->getAttachmentCountForUID("B5", true), 4);
    // The first picture memo still counts: 80 x 40 enlarged by 12.8 gives 1024 x 512.
    QCOMPARE(model->getThumbnailForTaskUID("B5").size(), QSize(1024, 512));

    // Replacing the thumbnail is the caller's two steps.
    model->removeThumbnailForTaskUID("B5");
    QVERIFY(!model->isThumbnailSetForTaskUID("B5"));
    QVERIFY(model->setThumbnailFromImageForUID(encoded(40, 80, "PNG"), "B5"));
    QCOMPARE(model->getThumbnailForTaskUID("B5").size(), QSize(512, 1024));
    // Neither bytes that cannot be decoded nor a web address makes a thumbnail, and both are
    // reported with false.
    QVERIFY(!model->setThumbnailFromImageForUID("garbage", "B5"));
    QVERIFY(!model->setThumbnailFromURLForUID("https://example.org", "B5"));
    // Still three memos and one thumbnail, so the two refused calls have neither added a row nor
    // removed the new thumbnail.
    QCOMPARE(model->getAttachmentCountForUID("B5", true), 4);

    const QString memo = model->getAttachmentListForUID("B5", true).first();
    QCOMPARE(model->getAttachmentAsImageForAttachmentUID(memo).size(), QSize(80, 40));
    // An unknown attachment gives a null image, which a caller can test for.
    QVERIFY(model->getAttachmentAsImageForAttachmentUID("NONE").isNull());
}

void TestActionModelAttachments::countsAndLists()
{
    QVERIFY(model->addAttachmentToUID(fileURL(writeFile("p.png", encoded(30, 30, "PNG"))), "B5", 0));
    QVERIFY(model->addURLAttachmentToUID("https://a.example", "B5"));
    // Written past the model and without a type, to show how each count and list treats such a
    // row.
    QVERIFY(WriteLog::exec(db, "insert into aiattachments (uid, itemuid, link) values ('NT', 'B5', 'untyped')"));
    // The picture and the link. The thumbnail and the row without a type are both left out here,
    // and both are counted on the next line.
    QCOMPARE(model->getAttachmentCountForUID("B5", false), 2);
    QCOMPARE(model->getAttachmentCountForUID("B5", true), 4);
    // The flag means something else for lists than for counts: false gives all four rows, and true
    // keeps those with stored content, so the link and the untyped row drop out.
    QCOMPARE(model->getAttachmentListForUID("B5", false).size(), 4);
    QCOMPARE(model->getAttachmentListForUID("B5", true).size(), 2); // the file and its thumbnail
    // The names do not come in the order of insertion. They agree with a comparison by character
    // code, where the capital T stands before the small h, p and u.
    QCOMPARE(model->getAttachmentNamesForUID("B5"), QString("Thumbnail, https://a.example, p.png, untyped"));
    QCOMPARE(model->getAttachmentNamesForUID("NONE"), QString());

    // A delete that finds no row still ran: its change row is written.
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->removeAttachment("NO SUCH ATTACHMENT"));
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"DELETE aiattachments NO SUCH ATTACHMENT"});
}

void TestActionModelAttachments::displayObjects_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    QTest::newRow("picture memo") << "PictureMemo" << "Image" << "Image" << "1191-file-type-image";
    QTest::newRow("voice memo") << "VoiceMemo" << "Voice" << "Audio" << "1194-file-type-sound-recording";
    QTest::newRow("web link") << "URL" << "http://a" << "Web Link" << "1195-file-type-html";
    // The prefix of a link is compared without case, unlike the suffix of a file further down.
    QTest::newRow("ssl link in capitals") << "URL" << "HTTPS://a" << "SSL Link" << "1195-file-type-html";
    QTest::newRow("mail link") << "URL" << "message:<x@y>" << "Mail Link" << "1195-file-type-html";
    QTest::newRow("calendar link") << "URL" << "ical://e" << "iCal Link" << "1195-file-type-html";
    QTest::newRow("other link") << "URL" << "ftp://a" << "URL" << "1195-file-type-html";
    QTest::newRow("jpeg file") << "FILE" << "a.jpeg" << "Image" << "1191-file-type-image";
    // The last suffix counts, so the dot within the name does no harm.
    QTest::newRow("gif file") << "FILE" << "a.b.gif" << "Image" << "1191-file-type-image";
    // The label compares the suffix with its case, so a.JPG is shown as a plain file, although the
    // thumbnail rule accepts b.JPG as a picture.
    QTest::newRow("JPG in capitals") << "FILE" << "a.JPG" << "File" << "770-paper-clip20px";
    QTest::newRow("mail file") << "FILE" << "m.eml" << "Mail" << "730-envelope20px";
    QTest::newRow("EML in capitals") << "FILE" << "m.EML" << "File" << "770-paper-clip20px";
    QTest::newRow("no extension") << "FILE" << "README" << "File" << "770-paper-clip20px";
    // Thumbnails have no label of their own and share the fallback with types the model does not
    // know.
    QTest::newRow("thumbnail") << "Thumbnail" << "Thumbnail" << "Attachment" << "770-paper-clip20px";
    QTest::newRow("unknown type") << "Sketch" << "s" << "Attachment" << "770-paper-clip20px";
}

void TestActionModelAttachments::displayObjects()
{
    QFETCH(QString, type);
    QFETCH(QString, link);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    // Stores a row of any type directly, thumbnails included. The single byte "x" is no picture,
    // so a PictureMemo brings no thumbnail with it and the list below holds exactly one object.
    QVERIFY(model->addImageToUID("x", "B5", type, link));
    const bool thumbnail = type == "Thumbnail";
    QCOMPARE(model->getAttachmentNameListForUID("B5", false).size(), thumbnail ? 0 : 1);
    const QList<QObject *> list = model->getAttachmentNameListForUID("B5", true);
    QCOMPARE(list.size(), 1);
    auto *object = qobject_cast<DataObject *>(list.first());
    QVERIFY(object);
    // Without a parent nothing else deletes the object, so whoever asked for the list owns it;
    // hence the qDeleteAll() at the end.
    QVERIFY(!object->parent());
    QCOMPARE(object->name(), label);
    QCOMPARE(object->url(), link);
    QCOMPARE(object->att_type(), type);
    // Asked with false, as this list would otherwise leave out links.
    QCOMPARE(object->uid(), model->getAttachmentListForUID("B5", false).first());
    QCOMPARE(object->color(), QString());
    QCOMPARE(object->iconpath(), "qrc:/Elements/png/" + icon + ".png");
    // The icon is in the resources, at both sizes.
    QVERIFY(!QImage(":/Elements/png/" + icon + ".png").isNull());
    QVERIFY(!QImage(":/Elements/png/" + icon + "@2x.png").isNull());
    qDeleteAll(list);
}

void TestActionModelAttachments::iconScale_data()
{
    // The setting is a step and not the scale itself: the row names give the scale that belongs to
    // each step.
    QTest::addColumn<int>("factor"); // appUIScaleFactor with source 1
    QTest::addColumn<QString>("suffix");
    QTest::newRow("1.5") << 1 << ".png";
    QTest::newRow("2.0") << 2 << "@2x.png";
    // There is no larger picture than the double one, so a scale of 3.0 uses it too.
    QTest::newRow("3.0") << 3 << "@2x.png";
}

void TestActionModelAttachments::iconScale()
{
    QFETCH(int, factor);
    QFETCH(QString, suffix);
    {
        // The inner block ends the life of the QSettings object, so its values are written out
        // before the caches are dropped.
        QSettings settings;
        settings.setValue("appUIScaleFactorSource", 1);
        settings.setValue("appUIScaleFactor", factor);
    }
    dropSettingsCaches();
    QVERIFY(model->addURLAttachmentToUID("https://a", "B5"));
    const QList<QObject *> list = model->getAttachmentNameListForUID("B5", false);
    QCOMPARE(list.size(), 1);
    const QString path = qobject_cast<DataObject *>(list.first())->iconpath();
    QCOMPARE(path, "qrc:/Elements/png/1195-file-type-html" + suffix);
    // Cutting off the first three characters turns "qrc:/Elements" into ":/Elements", the form in
    // which QFile finds resources.
    QVERIFY(QFile::exists(path.mid(3)));
    qDeleteAll(list);
    // The scale must not reach other tests: displayObjects() expects the plain .png names. The
    // caches are dropped once more so that the cleared settings take effect.
    TestEnvironment::clearSettings();
    dropSettingsCaches();
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file
// and not in a header.
QUENMARK_TEST_MAIN(TestActionModelAttachments)
#include "tst_actionmodel_attachments.moc"
