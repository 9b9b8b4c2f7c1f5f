// Attachments written out as files: the made-up names per type, the names
// files keep, numbering on collisions, the ".webloc" text of links, the
// exact-path and temporary-folder forms, and a file of the largest size an
// attachment may have coming back byte for byte.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/XAClock.h"
#include "core/XATheme.h"
#include "models/ActionModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

// Every row hangs on task B5. The bytes are stored as Base64, so a correct file proves that the
// model decoded them.
void attachment(QSqlDatabase db, const QString &uid, const QString &type, const QString &link, const QByteArray &bytes)
{
    insertRow(db, "aiattachments", {{"uid", uid}, {"itemuid", "B5"}, {"link", link}, {"att_type", type},
                                    {"attachment", bytes.toBase64()}});
}

// The marker text keeps a file that cannot be opened apart from an empty one, so a failed
// comparison shows which it was.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// The stamp of the pinned now.
QString stamp()
{
    // Taken in UTC, so the hour depends on the zone: 10:00 local gives "20240313-100000000" in UTC
    // and "20240313-090000000" one hour east. As the clock is pinned, repeated calls agree and
    // expected names can be computed.
    return XAClock::nowUtc().toString("yyyyMMdd-HHmmsszzz");
}

// Compared character by character, including the tabs and the blank line at the end; %1 takes the
// escaped link.
const QByteArray kWebloc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\">\n"
                           "<dict>\n"
                           "\t<key>URL</key>\n"
                           "\t<string>%1</string>\n"
                           "</dict>\n"
                           "</plist>\n"
                           "\n";

} // namespace

// Stores a row, lets the model write it and compares the path and the content of the file. Qt Test
// runs init() and cleanup() around every function and every data row, so no attachment is carried
// over to the next one.
class TestActionModelAttachmentFiles : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db;

private slots:
    void init()
    {
        db = build();
    }
    void cleanup()
    {
        // The member is a handle on the connection and is released first, because Qt expects no
        // handle in use when a connection is removed. The models are already gone, as each test
        // holds its own in a local unique_ptr.
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void names_data();
    void names();
    void collisions();
    void webloc_data();
    void webloc();
    void exactPath();
    void missingOrUnwritable();
    void largestAttachment();
};

void TestActionModelAttachmentFiles::names_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected"); // %1: the stamp
    // The copy made to open it (empty: as expected): a bare file name is
    // kept, as the user knows it.
    QTest::addColumn<QString>("expectedOpen");

    QTest::newRow("picture memo") << "PictureMemo" << "" << "Picture_%1.png" << "";
    QTest::newRow("thumbnail") << "Thumbnail" << "" << "Thumbnail_%1.png" << "";
    QTest::newRow("voice memo") << "VoiceMemo" << "" << "Voice_%1.caf" << "";
    QTest::newRow("other type") << "Sketch" << "" << "AI_%1.txt" << "";
    QTest::newRow("empty type") << "" << "" << "AI_%1.txt" << "";
    // Types are matched with their case, so this spelling falls back to the name for other types.
    QTest::newRow("type in other case") << "picturememo" << "" << "AI_%1.txt" << "";
    QTest::newRow("file: bare name") << "FILE" << "report.pdf" << "AI_%1.pdf" << "report.pdf";
    // Without a dot the whole name ends up as the extension of the made-up name.
    QTest::newRow("file: bare name without dot") << "FILE" << "README" << "AI_%1.README" << "README";
    // Only the last part of the path is kept, with its double extension intact.
    QTest::newRow("file: file URL") << "FILE" << "file:///Users/a/b.tar.gz" << "b.tar.gz" << "";
    QTest::newRow("file: FILE URL") << "FILE" << "FILE:///Users/a/Notes.TXT" << "Notes.TXT" << "";
    QTest::newRow("file: path without extension") << "FILE" << "/Users/a/README" << "README" << "";
    // The folders, including the steps upwards, are dropped and do not influence where the file
    // goes.
    QTest::newRow("file: path that climbs") << "FILE" << "/Users/a/../../x/evil.sh" << "evil.sh" << "";
    // Names of up to 255 characters of three or four bytes each (allowed on
    // other systems) are shortened to what file systems here take (255 bytes).
    const QString sun = QString(QChar(0x65E5));
    // One character of four UTF-8 bytes but two UTF-16 units, so shortening must not cut between
    // the two halves.
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");
    // 79 characters of three bytes plus ".pdf" make 241 bytes. The shortened names in these rows
    // come to 240 to 242 bytes, and one more character would make 244 or 245.
    QTest::newRow("file: name of 600 bytes") << "FILE" << "/x/" + sun.repeated(200) + ".pdf" << sun.repeated(79) + ".pdf" << "";
    QTest::newRow("file: name of 400 bytes in surrogate pairs")
        << "FILE" << "/x/" + smile.repeated(100) + ".txt" << smile.repeated(59) + ".txt" << "";
    // The extension itself is cut here: "AI_", the 18-character stamp and the dot take 22 bytes,
    // and 73 characters add 219, which makes 241. The copy to open has only "n." in front and so
    // keeps 80.
    QTest::newRow("file: bare name, long extension")
        << "FILE" << "n." + sun.repeated(120) << "AI_%1." + sun.repeated(73) << "n." + sun.repeated(80);
    // a name that would lead out of the folder is not taken
    QTest::newRow("file: bare '..'") << "FILE" << ".." << "AI_%1." << "";
}

void TestActionModelAttachmentFiles::names()
{
    QFETCH(QString, type);
    QFETCH(QString, link);
    QFETCH(QString, expected);
    QFETCH(QString, expectedOpen);
    // The length is given because the first byte is zero and would end the text; the 0xFF byte
    // would not survive a conversion through UTF-8.
    const QByteArray bytes("\x00\x01 bytes \xff", 10);
    attachment(db, "AT", type, link, bytes);
    QTemporaryDir folder;
    auto model = std::unique_ptr<ActionModel>(makeModel(db, ViewCase()));

    const QString path = model->saveAttachmentToFolderForUID("AT", folder.path(), false);
    // arg() is called only when there is a place to fill, since Qt warns about a missing one.
    QCOMPARE(path, folder.path() + "/" + (expected.contains("%1") ? expected.arg(stamp()) : expected));
    QCOMPARE(contentOf(path), bytes);
    // Exactly one file, so no helper file is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);

    // A second folder, because in the first one an equal name would be taken and get a number.
    QTemporaryDir toOpen;
    const QString opened = model->saveAttachmentToFolderForUID("AT", toOpen.path(), true);
    const QString named = expectedOpen.isEmpty() ? expected : expectedOpen;
    QCOMPARE(opened, toOpen.path() + "/" + (named.contains("%1") ? named.arg(stamp()) : named));
    QCOMPARE(contentOf(opened), bytes);
}

void TestActionModelAttachmentFiles::collisions()
{
    attachment(db, "AT", "FILE", "report.pdf", "one");
    QTemporaryDir folder;
    auto model = std::unique_ptr<ActionModel>(makeModel(db, ViewCase()));
    const QString base = folder.path() + "/AI_" + stamp();
    // The pinned stamp makes all three calls ask for the same name. The first gets it plain, the
    // second " (0)" and the third " (1)", each before the extension.
    QCOMPARE(model->saveAttachmentToFolderForUID("AT", folder.path(), false), base + ".pdf");
    QCOMPARE(model->saveAttachmentToFolderForUID("AT", folder.path(), false), base + " (0).pdf");
    QCOMPARE(model->saveAttachmentToFolderForUID("AT", folder.path(), false), base + " (1).pdf");
    // The first file must still hold its own content after the later saves.
    QCOMPARE(contentOf(base + ".pdf"), QByteArray("one"));

    // A kept name is numbered the same way.
    attachment(db, "AT2", "FILE", "/x/y/notes", "two");
    QCOMPARE(model->saveAttachmentToFolderForUID("AT2", folder.path(), false), folder.path() + "/notes");
    // With no extension the number goes at the very end.
    QCOMPARE(model->saveAttachmentToFolderForUID("AT2", folder.path(), false), folder.path() + "/notes (0)");
}

void TestActionModelAttachmentFiles::webloc_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "https://example.org/a?b=c" << "https://example.org/a?b=c";
    // Two steps of escaping: the blank becomes %20 as in a URL, then the ampersand and the angle
    // brackets become XML entities.
    QTest::newRow("blank and XML characters") << "https://example.org/a b?x=1&y=<2>"
                                              << "https://example.org/a%20b?x=1&amp;y=&lt;2&gt;";
}

void TestActionModelAttachmentFiles::webloc()
{
    QFETCH(QString, link);
    QFETCH(QString, written);
    // No attachment bytes are stored, so the file can only be made from the link.
    insertRow(db, "aiattachments", {{"uid", "AU"}, {"itemuid", "B5"}, {"link", link}, {"att_type", "URL"}});
    QTemporaryDir folder;
    auto model = std::unique_ptr<ActionModel>(makeModel(db, ViewCase()));
    const QString path = model->saveAttachmentToFolderForUID("AU", folder.path(), false);
    QCOMPARE(path, folder.path() + "/URL_" + stamp() + ".webloc");
    // A single arg() call fills the template, so the %20 inside the inserted link is not taken for
    // another place.
    QCOMPARE(QString::fromUtf8(contentOf(path)), QString::fromUtf8(kWebloc).arg(written));
}

void TestActionModelAttachmentFiles::exactPath()
{
    attachment(db, "AT", "PictureMemo", "", "new picture");
    QTemporaryDir folder;
    const QString path = folder.path() + "/chosen name";
    {
        // The block closes the old file before the model writes to the same path.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 27 bytes against the 11 of the new content: without truncation the old tail would remain
        // and the comparison would fail.
        old.write("an older and longer content");
    }
    auto model = std::unique_ptr<ActionModel>(makeModel(db, ViewCase()));
    model->saveAttachmentToPathForUID("AT", path);
    QCOMPARE(contentOf(path), QByteArray("new picture"));
    // The given path is used as it is, with no extension added and no number, although the file
    // existed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"chosen name"});

    // Nothing stored under the uid: nothing written.
    model->saveAttachmentToPathForUID("NONE", folder.path() + "/other");
    QVERIFY(!QFileInfo::exists(folder.path() + "/other"));
}

void TestActionModelAttachmentFiles::missingOrUnwritable()
{
    // A temporary folder of its own: other tests running at the same time
    // add and remove files in the shared one.
    QTemporaryDir ownTemp;
    QVERIFY(ownTemp.isValid());
    // An unset variable and an empty one both read as empty here; the destructor below treats both
    // as unset.
    const QByteArray formerTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(ownTemp.path()));
    // A failing QCOMPARE returns from the function at once, so the variable is restored by a
    // destructor. Declared after ownTemp, it runs before that folder is removed.
    struct RestoreTemp {
        QByteArray value;
        ~RestoreTemp()
        {
            if (value.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", value);
        }
    } restoreTemp{formerTemp};
    // Proves that Qt picked up the new folder. Canonical paths are compared because a temporary
    // folder may be reached through a symbolic link.
    QCOMPARE(QFileInfo(QDir::tempPath()).canonicalFilePath(), QFileInfo(ownTemp.path()).canonicalFilePath());
    auto model = std::unique_ptr<ActionModel>(makeModel(db, ViewCase()));
    const QStringList before = QDir(QDir::tempPath()).entryList(QDir::Files);
    QCOMPARE(model->saveAttachmentToTempForUID("NONE"), QString());
    // An unknown uid must not leave even an empty file behind.
    QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::Files), before);

    // The temporary folder.
    attachment(db, "AT", "VoiceMemo", "", "voice");
    const QString temp = model->saveAttachmentToTempForUID("AT");
    QCOMPARE(QFileInfo(temp).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QCOMPARE(contentOf(temp), QByteArray("voice"));
    QFile::remove(temp);

    // A folder that cannot be written.
    QCOMPARE(model->saveAttachmentToFolderForUID("AT", "/nonexistent-folder/below", false), QString());
}

void TestActionModelAttachmentFiles::largestAttachment()
{
    // The largest file an attachment may be comes out byte for byte; one
    // byte more is refused when attaching.
    const qint64 limit = XATheme::maxAttachmentSizeAllowed(QString());
    // 15728640 bytes; the literal makes a changed limit fail here and not pass unnoticed.
    QCOMPARE(limit, qint64(15 * 1024 * 1024));
    QTemporaryDir folder;
    QByteArray bytes(int(limit), '\0');
    // Marks the start of each 4096-byte block with its number modulo 256, so lost or swapped
    // neighbouring blocks show up, which a file of zeros would hide.
    for (int i = 0; i < bytes.size(); i += 4096)
        bytes[i] = char(i / 4096);
    const QString exact = folder.path() + "/exact.bin";
    const QString over = folder.path() + "/over.bin";
    {
        // Both files are closed at the end of the block, so their buffered bytes are on disk
        // before the model reads them.
        QFile file(exact);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        QFile bigger(over);
        QVERIFY(bigger.open(QIODevice::WriteOnly));
        bigger.write(bytes);
        bigger.write("x");
    }
    auto model = std::unique_ptr<ActionModel>(makeModel(db, ViewCase()));
    QVERIFY(model->addAttachmentToUID(QUrl::fromLocalFile(exact).toString(), "B5", 0));
    QVERIFY(!model->addAttachmentToUID(QUrl::fromLocalFile(over).toString(), "B5", 0));
    // The model chose the uid, so it is looked up. The fixture gives B5 no attachments and the
    // larger file was refused, so one row fits.
    const QString uid = WriteLog::value(db, "select uid from aiattachments where itemuid='B5' and att_type='FILE'").toString();
    QVERIFY(!uid.isEmpty());

    QTemporaryDir out;
    const QString path = model->saveAttachmentToFolderForUID(uid, out.path(), false);
    // A file row keeps the bare name: a made-up name with its extension.
    QCOMPARE(QFileInfo(path).fileName(), "AI_" + stamp() + ".bin");
    // Checked before the content, so a cut file is told apart from one with changed bytes.
    QCOMPARE(QFileInfo(path).size(), limit);
    QVERIFY(contentOf(path) == bytes);
}

QUENMARK_TEST_MAIN(TestActionModelAttachmentFiles)
#include "tst_actionmodel_attachmentfiles.moc"
