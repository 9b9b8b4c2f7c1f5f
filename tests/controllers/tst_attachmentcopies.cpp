// Attachments opened and saved from the task panel (MainWindowAttachments
// over a task model): the copies opened in this run when their folder was
// removed behind the program's back, and what the user is told when a copy
// or a chosen file cannot be written.
#include "TestEnvironment.h"

#include "../models/TaskFixture.h"
#include "controllers/mainwindow/MainWindowAttachments.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

namespace {
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class TestAttachmentCopies : public QObject
{
    Q_OBJECT

    QSqlDatabase db;
    std::unique_ptr<ActionModel> model;
    std::unique_ptr<MainWindowAttachments> attachments;
    UrlRecorder opener;
    QStringList dialogs; // title and text of each dialog shown
    QByteArray oldTemporary;

private slots:
    void initTestCase()
    {
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            dialogs << texts.join(QLatin1Char('|'));
            return 1;
        });
        QDesktopServices::setUrlHandler("file", &opener, "open");
        oldTemporary = qgetenv("TMPDIR");
    }

    void init()
    {
        db = build();
        QVERIFY(insertRow(db, "aiattachments", {{"uid", "AF"}, {"itemuid", "B5"}, {"link", "offer.pdf"},
                                                {"att_type", "FILE"},
                                                {"attachment", QByteArray("%PDF-1.4 offer").toBase64()}}));
        model.reset(makeModel(db, view("P-BETA")));
        attachments = std::make_unique<MainWindowAttachments>([this] { return model.get(); });
        dialogs.clear();
        opener.opened.clear();
    }

    void cleanup()
    {
        MainWindowAttachments::setSaveFileChooser(nullptr);
        attachments.reset();
        model.reset();
        db = QSqlDatabase();
        TestDatabase::closeMaster();
        if (oldTemporary.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemporary);
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("file");
        XAQMLHelper::setResponder(nullptr);
    }

    // The private folder of the opened copies removed meanwhile (a clean-up
    // of the temporary folder): the next open makes a new one and opens the
    // copy; nothing is said.
    void openAfterTheFolderWasRemoved()
    {
        attachments->openAttachment("AF");
        QCOMPARE(opener.opened.size(), 1);
        const QString first = opener.opened.first().toLocalFile();
        QCOMPARE(contentOf(first), QByteArray("%PDF-1.4 offer"));
        const QString folder = QFileInfo(first).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());

        attachments->openAttachment("AF");
        QCOMPARE(opener.opened.size(), 2);
        const QString second = opener.opened.last().toLocalFile();
        QCOMPARE(contentOf(second), QByteArray("%PDF-1.4 offer"));
        QVERIFY(QFileInfo(second).absolutePath() != folder);
        QCOMPARE(QFileInfo(QFileInfo(second).absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        QCOMPARE(dialogs, QStringList());
        attachments->removeTemporaryCopies();
        QVERIFY(!QFileInfo::exists(second));
    }

    // No copy can be written (the temporary folder is a file): the user is
    // told, nothing is opened. An attachment removed meanwhile says nothing.
    void openWithoutATemporaryFolder()
    {
        const QString notAFolder = TestEnvironment::homePath() + "/not a folder";
        {
            QFile file(notAFolder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        qputenv("TMPDIR", QFile::encodeName(notAFolder));
        attachments->openAttachment("AF");
        QVERIFY2(opener.opened.isEmpty(), qPrintable(opener.opened.value(0).toString()));
        QCOMPARE(dialogs.size(), 1);
        QVERIFY2(dialogs.first().contains("The attachment could not be opened"), qPrintable(dialogs.first()));
        QVERIFY2(dialogs.first().contains(notAFolder), qPrintable(dialogs.first()));

        attachments->openAttachment("GONE");
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(opener.opened.size(), 0);
    }

    // Saved to a chosen file that cannot be written: the user is told, the
    // folder is not shown as if it had worked, a file there stays as it was.
    void saveFailureIsTold_data()
    {
        QTest::addColumn<QString>("target"); // {dir}: a fresh folder
        QTest::addColumn<bool>("keepsOld");
        QTest::newRow("folder that does not exist") << "{dir}/missing/offer.pdf" << false;
        QTest::newRow("read-only folder, file there before") << "{dir}/locked/offer.pdf" << true;
        QTest::newRow("a folder of that name") << "{dir}" << false;
    }

    void saveFailureIsTold()
    {
        QFETCH(QString, target);
        QFETCH(bool, keepsOld);
        QTemporaryDir dir;
        target.replace("{dir}", dir.path());
        if (keepsOld) {
            QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the older file");
            old.close();
            QVERIFY(QFile::setPermissions(QFileInfo(target).absolutePath(),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            if (QFileInfo(QFileInfo(target).absolutePath()).isWritable()) {
                QFile::setPermissions(QFileInfo(target).absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                            | QFileDevice::ExeOwner);
                QSKIP("folder permissions are not enforced here (root)");
            }
        }
        MainWindowAttachments::setSaveFileChooser([&](const QString &, const QString &, const QString &) {
            return target;
        });
        attachments->saveAttachment("AF");
        if (keepsOld) {
            QCOMPARE(contentOf(target), QByteArray("the older file"));
            QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"offer.pdf"});
            QFile::setPermissions(QFileInfo(target).absolutePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QCOMPARE(opener.opened.size(), 0);
        QCOMPARE(dialogs.size(), 1);
        QVERIFY2(dialogs.first().contains("The attachment could not be saved"), qPrintable(dialogs.first()));
        QVERIFY2(dialogs.first().contains(target), qPrintable(dialogs.first()));
    }

    // A save that works replaces the file there and shows its folder; a
    // symbolic link keeps pointing at the file it names, which is replaced.
    void saveReplacesThroughALink()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath("real.pdf");
        const QString link = dir.filePath("link.pdf");
        {
            QFile old(real);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older and longer content");
        }
        QVERIFY(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        QVERIFY(QFile::link(real, link));
        MainWindowAttachments::setSaveFileChooser([&](const QString &, const QString &, const QString &) {
            return link;
        });
        attachments->saveAttachment("AF");
        QCOMPARE(dialogs, QStringList());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(real), QByteArray("%PDF-1.4 offer"));
        QCOMPARE(QFileInfo(real).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions(QFileDevice::ReadGroup));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"link.pdf", "real.pdf"}));
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(opener.opened.first().toLocalFile(), dir.path());
    }
};

QUENMARK_TEST_MAIN(TestAttachmentCopies)
#include "tst_attachmentcopies.moc"
