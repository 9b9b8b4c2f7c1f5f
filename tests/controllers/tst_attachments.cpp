// Attachments of a task in the running main window on the library fixture:
// adding files and web links through the panel's commands (file chooser and
// dialogs answered by the test), the option lists, previews, thumbnails,
// removal with its question, saving every attachment of the selection, and
// saving a library project as a template.
#include "TestDatabase.h"
#include "UrlRecorder.h"
#include "controllers/workarea/WorkAreaFiles.h"
#include "MainWindowHarness.h"

#include "controllers/taskpanel/TaskAttachmentsController.h"
#include "store/XADBHelper.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

QVariant scalar(const QString &sql, const QVariantList &values = {})
{
    return TestDatabase::scalar(sql, values);
}

int attachmentRows(const QString &task, const QString &type = QString())
{
    return type.isEmpty()
        ? scalar("select count(*) from aiattachments where itemuid = ?", {task}).toInt()
        : scalar("select count(*) from aiattachments where itemuid = ? and att_type = ?", {task, type}).toInt();
}

QByteArray png(int w, int h, QColor colour = Qt::red)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

void attachment(const QString &uid, const QString &task, const QString &type, const QString &link,
                const QByteArray &content = QByteArray())
{
    LibraryFixture::insertRow(QSqlDatabase::database("MASTER"), "aiattachments",
                              {{"uid", uid}, {"itemuid", task}, {"att_type", type}, {"link", link},
                               {"attachment", QString::fromLatin1(content.toBase64())}});
}

} // namespace

class TestAttachments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts;
            return m_answer;
        });
        WorkAreaFiles::setFileChooser([this](const QString &caption, const QString &, bool folder) {
            m_chooserCalls << (caption + (folder ? ":folder" : ":file"));
            return m_chosen;
        });
        QDesktopServices::setUrlHandler("file", &m_opened, "open");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("file");
        WorkAreaFiles::setFileChooser(nullptr);
        XAQMLHelper::setResponder(nullptr);
    }

    void init()
    {
        m_dialogs.clear();
        m_chooserCalls.clear();
        m_opened.urls.clear();
        m_answer = 1;
        m_chosen.clear();
        QVERIFY(m_dir.isValid());
        QVERIFY(m_window.open());
        QVERIFY(m_window.selectTaskOfProject("pA", "t1"));
    }

    void cleanup()
    {
        m_window.close();
    }

    // Files go through the chooser: the size limit holds to the byte, a
    // refusal shows the model's text once and writes nothing, the first
    // picture becomes the thumbnail and a second one leaves it; the panel
    // lists the files.
    void addingFiles()
    {
        const int limit = 15728640;
        const QString fits = writeFile(m_dir.filePath("fits.bin"), QByteArray(limit, 'a'));
        const QString tooBig = writeFile(m_dir.filePath("too big.bin"), QByteArray(limit + 1, 'a'));
        const QString first = writeFile(m_dir.filePath("first.png"), png(40, 30, Qt::red));
        const QString second = writeFile(m_dir.filePath("second.PNG"), png(40, 30, Qt::blue));

        m_chosen.clear(); // cancelled
        map()->addAttachmentActionPickerSelection("FILE", "t1");
        QCOMPARE(m_chooserCalls, QStringList{"Add Attachment:file"});
        QCOMPARE(attachmentRows("t1"), 0);

        m_chosen = fits;
        map()->addAttachmentToItem("t1");
        QCOMPARE(attachmentRows("t1", "FILE"), 1);
        QVERIFY(m_dialogs.isEmpty());

        m_chosen = tooBig;
        map()->addAttachmentToItem("t1");
        QCOMPARE(attachmentRows("t1", "FILE"), 1);
        QCOMPARE(m_dialogs.size(), 1);
        QVERIFY(m_dialogs[0].contains("Error adding attachment"));
        QVERIFY(m_dialogs[0].join('|').contains("exceeds file size limit of 15 MB"));
        QVERIFY(m_window.model()->lastAttachmentError.isEmpty());

        m_chosen = first;
        map()->addAttachmentToItem("t1");
        const QString thumbnail = scalar("select uid from aiattachments where itemuid = 't1' and att_type = 'Thumbnail'").toString();
        QVERIFY(!thumbnail.isEmpty());
        m_chosen = second;
        map()->addAttachmentToItem("t1");
        QCOMPARE(attachmentRows("t1", "Thumbnail"), 1);
        QCOMPARE(scalar("select uid from aiattachments where itemuid = 't1' and att_type = 'Thumbnail'").toString(), thumbnail);

        // The model lists the files without the thumbnail; so does the panel.
        QStringList names;
        for (QObject *o : map()->attachmentModel("t1"))
            names << QFileInfo(o->property("url").toString()).fileName();
        names.sort();
        QCOMPARE(names, QStringList({"first.png", "fits.bin", "second.PNG"}));
        QTRY_COMPARE(panelRows().size(), 3);
        QVERIFY(m_window.warnings.isEmpty());
    }

    // Web links: a text that makes an address is stored (completed by the
    // usual rules); an empty address or no address is refused; Cancel writes nothing.
    void addingWebLinks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("https") << "https://example.org/a?b=1" << 1 << "https://example.org/a?b=1";
        QTest::newRow("bare host") << " example.org " << 1 << "http://example.org";
        QTest::newRow("mail") << "mailto:ann@example.org" << 1 << "mailto:ann@example.org";
        QTest::newRow("untouched") << "http://" << 1 << "";
        QTest::newRow("empty") << "" << 1 << "";
        QTest::newRow("cancel") << "https://example.org" << 0 << "";
    }

    void addingWebLinks()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        m_answer = answer;
        XAQMLHelper::setResponderValues({{"inputGetLastValue", typed}});
        map()->addAttachmentActionPickerSelection("URL_INPUT", "t1");
        QTRY_VERIFY(!m_dialogs.isEmpty());
        QCOMPARE(m_dialogs[0].value(0), QStringLiteral("Add Web Link"));
        QTest::qWait(20);
        const QVariant link = scalar("select link from aiattachments where itemuid = 't1' and att_type = 'URL'");
        if (stored.isEmpty()) {
            QCOMPARE(attachmentRows("t1"), 0);
            // a refusal of a confirmed text is shown
            QCOMPARE(m_dialogs.size(), answer == 1 ? 2 : 1);
            if (answer == 1)
                QCOMPARE(m_dialogs[1].value(0), QStringLiteral("Error adding web link attachment"));
        } else {
            QCOMPARE(link.toString(), stored);
            QCOMPARE(m_dialogs.size(), 1);
        }
    }

    // The options of an attachment by its kind and link.
    void optionLists_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("actions");
        QTest::newRow("pdf file") << "FILE" << "report.pdf" << "-,VIEW,SAVE,-,DELETE";
        QTest::newRow("png file") << "FILE" << "photo.PNG" << "PREVIEW,THUMBNAIL,-,VIEW,SAVE,-,DELETE";
        QTest::newRow("png link") << "URL" << "https://example.org/a.png" << "PREVIEW,THUMBNAIL,-,VIEW,SAVE,-,DELETE";
        QTest::newRow("page link") << "URL" << "https://example.org/" << "THUMBNAIL,-,VIEW,SAVE,-,DELETE";
        QTest::newRow("picture memo") << "PictureMemo" << "memo" << "PREVIEW,THUMBNAIL,-,VIEW,SAVE,-,DELETE";
        QTest::newRow("thumbnail") << "Thumbnail" << "Thumbnail" << "-,VIEW,SAVE,-,DELETE";
    }

    void optionLists()
    {
        QFETCH(QString, type);
        QFETCH(QString, link);
        QFETCH(QString, actions);
        const QString uid = QString::fromLatin1(QTest::currentDataTag());
        attachment(uid, "t1", type, link);
        QStringList got;
        for (QObject *o : map()->attachmentOptionsActionPickerList(uid))
            got << o->property("action").toString();
        QCOMPARE(got.join(','), actions);
        QVERIFY(map()->attachmentOptionsActionPickerList(QString()).isEmpty());
        QStringList labels;
        for (QObject *o : map()->addAttachmentActionPickerList())
            labels << o->property("label").toString() + "=" + o->property("action").toString();
        QCOMPARE(labels, QStringList({"File=FILE", "Web Link=URL_INPUT"}));
    }

    void previewSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("wide") << QSize(4000, 3000) << 1.0 << QSize(1024, 768);
        QTest::newRow("small kept") << QSize(300, 500) << 1.0 << QSize(300, 500);
        QTest::newRow("tall") << QSize(1000, 3000) << 1.0 << QSize(341, 1024);
        QTest::newRow("scale 2") << QSize(4000, 3000) << 2.0 << QSize(2048, 1536);
    }

    void previewSizes()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        QFETCH(QSize, shown);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::green);
        QCOMPARE(TaskAttachmentsController::previewImage(image, scale).size(), shown);
        QVERIFY(TaskAttachmentsController::previewImage(QImage(), scale).isNull());
    }

    // Preview: the overlay over the work area shows the scaled picture, or
    // says that there is none.
    void previewOverlay()
    {
        attachment("pic", "t1", "FILE", "wide.png", png(2000, 1000));
        attachment("doc", "t1", "FILE", "doc.pdf", "%PDF");
        map()->attachmentOptionsActionPickerSelection("PREVIEW", "pic");
        QQuickItem *overlay = m_window.item("attachmentPreviewOverlay");
        QVERIFY(overlay);
        QTRY_VERIFY(overlay->isVisible());
        const QString source = overlay->property("source").toString();
        QVERIFY(source.startsWith("data:image/png;base64,"));
        const QImage shown = QImage::fromData(QByteArray::fromBase64(source.mid(22).toLatin1()), "PNG");
        QCOMPARE(shown.size(), QSize(1024, 512));
        // The overlay shows what the attachments' controller offers.
        QCOMPARE(map()->attachments()->previewSource(), source);
        QMetaObject::invokeMethod(overlay, "hide");
        map()->previewAttachment("doc");
        QTRY_VERIFY(overlay->isVisible());
        QCOMPARE(overlay->property("source").toString(), QString());
        QVERIFY(m_window.warnings.isEmpty());
    }

    // A picture attachment becomes a 682 x 512 thumbnail replacing the old
    // one; content that is no picture keeps the old thumbnail.
    void thumbnails()
    {
        attachment("pic", "t1", "FILE", "big.png", png(1024, 768));
        attachment("txt", "t1", "FILE", "fake.png", QByteArray("not a picture"));
        attachment("old", "t1", "Thumbnail", "Thumbnail", png(512, 512, Qt::blue));

        map()->attachmentOptionsActionPickerSelection("THUMBNAIL", "txt");
        QTest::qWait(20);
        QCOMPARE(scalar("select uid from aiattachments where itemuid = 't1' and att_type = 'Thumbnail'").toString(),
                 QStringLiteral("old"));

        map()->attachmentOptionsActionPickerSelection("THUMBNAIL", "pic");
        QTRY_VERIFY(scalar("select uid from aiattachments where itemuid = 't1' and att_type = 'Thumbnail'").toString() != "old");
        QCOMPARE(attachmentRows("t1", "Thumbnail"), 1);
        const QImage stored = m_window.model()->getThumbnailForTaskUID("t1");
        QCOMPARE(stored.size(), QSize(682, 512));

        // A picture handed over by QML (the grid): an empty one keeps the
        // thumbnail, a real one replaces it.
        const QString kept = scalar("select uid from aiattachments where itemuid = 't1' and att_type = 'Thumbnail'").toString();
        map()->setThumbnailForCurrentTask(QImage());
        QCOMPARE(scalar("select uid from aiattachments where itemuid = 't1' and att_type = 'Thumbnail'").toString(), kept);
        QImage tall(300, 600, QImage::Format_RGB32);
        tall.fill(Qt::yellow);
        map()->setThumbnailForCurrentTask(tall);
        QCOMPARE(attachmentRows("t1", "Thumbnail"), 1);
        QVERIFY(scalar("select uid from aiattachments where itemuid = 't1' and att_type = 'Thumbnail'").toString() != kept);
        QCOMPARE(m_window.model()->getThumbnailForTaskUID("t1").size(), QSize(512, 1024));
    }

    // Without the web engine a web link becomes a card drawn here: one
    // thumbnail row in place of the old one; an empty link keeps the old.
    void linkThumbnails()
    {
        attachment("web", "t1", "URL", "https://www.example.org/garden/plan");
        attachment("empty", "t1", "URL", "");
        attachment("old", "t1", "Thumbnail", "Thumbnail", png(512, 512, Qt::blue));
        map()->attachmentOptionsActionPickerSelection("THUMBNAIL", "empty");
        QTest::qWait(20);
        QCOMPARE(scalar("select uid from aiattachments where itemuid = 't1' and att_type = 'Thumbnail'").toString(),
                 QStringLiteral("old"));
        map()->attachmentOptionsActionPickerSelection("THUMBNAIL", "web");
        QTRY_VERIFY(scalar("select uid from aiattachments where itemuid = 't1' and att_type = 'Thumbnail'").toString() != "old");
        QCOMPARE(attachmentRows("t1", "Thumbnail"), 1);
        QCOMPARE(m_window.model()->getThumbnailForTaskUID("t1").size(), QSize(682, 512));
        // The panel shows it; its remove mark asks, then deletes it.
        QQuickItem *shown = m_window.item("inspectorThumbnail");
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        QQuickItem *remove = m_window.item("inspectorRemoveThumbnailButton");
        QVERIFY(remove);
        m_dialogs.clear();
        QMetaObject::invokeMethod(remove, "clicked");
        QTRY_COMPARE(attachmentRows("t1", "Thumbnail"), 0);
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs.first().value(0), QStringLiteral("Delete Thumbnail"));
        QTRY_VERIFY(!shown->isVisible());
        // One site keeps one card; another site looks different.
        QCOMPARE(TaskAttachmentsController::linkCardImage("https://example.org/a"),
                 TaskAttachmentsController::linkCardImage("https://example.org/a"));
        QVERIFY(TaskAttachmentsController::linkCardImage("https://example.org/a")
                != TaskAttachmentsController::linkCardImage("https://quenmark.invalid/a"));
    }

    // The attachment mark of a node shows that task's attachments in the
    // picture grid, the task made the current one first; pictures come
    // scaled, links as their card, other files without a picture.
    void pictureGridFromTheNode()
    {
        attachment("pic", "t2", "FILE", "wide.png", png(2000, 1000));
        attachment("web", "t2", "URL", "https://example.org");
        attachment("doc", "t2", "FILE", "doc.pdf", "%PDF");
        QSignalSpy asked(map(), &AIActionMapWidget::goToAttachmentForItemRequested);
        map()->goToAttachmentForItem("t2");
        QCOMPARE(asked.count(), 1);
        QCOMPARE(map()->currentUID(), QStringLiteral("t2"));
        QObject *picker = m_window.root->findChild<QObject *>("pickerAttachments");
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        QCOMPARE(picker->property("itemUID").toString(), QStringLiteral("t2"));
        QCOMPARE(picker->property("attachmentModel").toList().size(), 3);
        const QImage cell = QImage::fromData(
            QByteArray::fromBase64(map()->attachments()->attachmentPictureDataURL("pic", 200).mid(22).toLatin1()), "PNG");
        QCOMPARE(cell.size(), QSize(200, 100));
        QVERIFY(map()->attachments()->attachmentPictureDataURL("web", 200).startsWith("data:image/png;base64,"));
        QCOMPARE(map()->attachments()->attachmentPictureDataURL("doc", 200), QString());
        // A change of the attachments shows in the open grid.
        attachment("more", "t2", "URL", "https://example.org/more");
        const int revision = map()->attachments()->revision();
        QSignalSpy changed(map()->attachments(), &TaskAttachmentsController::attachmentsChanged);
        map()->attachmentsChangedForUID("t2");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(map()->attachments()->revision(), revision + 1);
        QCOMPARE(picker->property("attachmentModel").toList().size(), 4);
        QVERIFY(m_window.warnings.isEmpty());
    }

    // Pictures of the task panel with attachments and a link card as
    // thumbnail, and of the picture grid (written under X only).
    void screenshots()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("pictures are taken under X");
        m_window.root->resize(1400, 900);
        attachment("pic", "t1", "FILE", "garden.png", png(800, 600, QColor("#7fb069")));
        attachment("web", "t1", "URL", "https://www.example.org/garden/plan");
        attachment("doc", "t1", "FILE", "seeds.pdf", "%PDF");
        map()->attachmentOptionsActionPickerSelection("THUMBNAIL", "web");
        QTRY_COMPARE(attachmentRows("t1", "Thumbnail"), 1);
        map()->attachmentsChangedForUID("t1");
        QTest::qWait(300);
        // The panel scrolled down to its attachments.
        QQuickItem *area = m_window.item("inspectorAttachments");
        QVERIFY(area);
        MainWindowHarness::Window::scrollTo(area);
        QTest::qWait(400);
        QVERIFY(m_window.root->grabWindow().save("attachments-panel.png"));
        map()->goToAttachmentForItem("t1");
        QTest::qWait(600);
        QVERIFY(m_window.root->grabWindow().save("attachments-grid.png"));
    }

    // Deleting an attachment or the thumbnail asks first; Cancel keeps it.
    void removalAsks()
    {
        attachment("a1", "t1", "FILE", "note.txt", "hello");
        attachment("th", "t1", "Thumbnail", "Thumbnail", png(512, 512));
        for (int answer : {0, 1}) {
            m_dialogs.clear();
            m_answer = answer;
            map()->attachmentOptionsActionPickerSelection("DELETE", "a1");
            QTRY_COMPARE(m_dialogs.size(), 1);
            QCOMPARE(m_dialogs[0].value(0), QStringLiteral("Delete Attachment"));
            QTRY_COMPARE(attachmentRows("t1", "FILE"), answer ? 0 : 1);
        }
        for (int answer : {0, 1}) {
            m_dialogs.clear();
            m_answer = answer;
            map()->removeThumbnailForTaskUID("t1");
            QTRY_COMPARE(m_dialogs.size(), 1);
            QCOMPARE(m_dialogs[0].value(0), QStringLiteral("Delete Thumbnail"));
            QTRY_COMPARE(attachmentRows("t1", "Thumbnail"), answer ? 0 : 1);
        }
    }

    // Save all: the attachments of both selected tasks (thumbnails too) go
    // into the chosen folder, which is then opened; a target that cannot be
    // written shows the failure.
    void saveAll()
    {
        attachment("a1", "t1", "FILE", "note.txt", "one");
        attachment("a2", "t2", "FILE", "note.txt", "two");
        attachment("th", "t2", "Thumbnail", "Thumbnail", png(512, 512));
        QVERIFY(m_window.node("t2"));
        map()->changeSelectionByIndex(QString(), m_window.model()->indexForUID("t2", QString()), Qt::ControlModifier);
        QTRY_COMPARE(map()->selectionCount(), 2);
        QCOMPARE(map()->getAttachmentListForSelection().size(), 3);

        const QString folder = m_dir.filePath("out");
        QVERIFY(QDir().mkpath(folder));
        m_chosen = folder;
        map()->saveAllAttachments();
        QTRY_COMPARE(m_opened.urls.size(), 1);
        QCOMPARE(m_opened.urls[0], QUrl::fromLocalFile(folder));
        QCOMPARE(m_chooserCalls, QStringList{"Save Attachments to:folder"});
        // every attachment is a file of its own (equal names get " (n)")
        QDir out(folder);
        QStringList contents;
        for (const QString &name : out.entryList(QDir::Files)) {
            QFile f(out.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            contents << (name.endsWith(".png") ? QString("picture %1").arg(QImage::fromData(bytes).width())
                                               : QString::fromUtf8(bytes));
        }
        contents.sort();
        QCOMPARE(contents, QStringList({"one", "picture 512", "two"}));
        QVERIFY(m_dialogs.isEmpty());

        // below a regular file nothing can be written
        m_opened.urls.clear();
        m_chosen = writeFile(m_dir.filePath("plain"), "x") + "/inside";
        map()->saveAllAttachments();
        QTRY_COMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs[0].value(0), QStringLiteral("Save attachments"));
        QVERIFY(m_opened.urls.isEmpty());
    }

    // Template names: clashes counted on, unsafe characters replaced, names
    // that make no file refused, every file inside the folder.
    void templateNames()
    {
        const QString folder = m_dir.filePath("templates");
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/Plan.qtb", "x");
        writeFile(folder + "/Plan_0.qtb", "x");
        QString problem;
        QCOMPARE(WorkAreaFiles::templateFileForName(folder, "Plan", &problem), folder + "/Plan_1.qtb");
        QCOMPARE(WorkAreaFiles::templateFileForName(folder, "  New  ", &problem), folder + "/New.qtb");
        QCOMPARE(WorkAreaFiles::templateFileForName(folder, "a/../b", &problem), folder + "/a_.._b.qtb");
        QCOMPARE(WorkAreaFiles::templateFileForName(folder, "a\\b\tc", &problem), folder + "/a_b_c.qtb");
        for (const QString &bad : {QString(), QString("  "), QString("."), QString("..")}) {
            problem.clear();
            QVERIFY(WorkAreaFiles::templateFileForName(folder, bad, &problem).isEmpty());
            QVERIFY(!problem.isEmpty());
        }
    }

    // Save as Template: the name is asked (prefilled with the project and
    // the time), the file lands in the user template folder, which is shown.
    void saveAsTemplate()
    {
        map()->selectLibraryTab(1);
        QMetaObject::invokeMethod(m_window.item("menu_content_"), "activateEntry", Q_ARG(QVariant, QString("pA")));
        QTRY_COMPARE(map()->selectedLibraryUID(), QStringLiteral("pA"));
        XAQMLHelper::setResponderValues({{"inputGetLastValue", "My plan"}});
        map()->exportSelectedProject();
        QTRY_COMPARE(m_opened.urls.size(), 1);
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs[0].value(0), QStringLiteral("Save Template"));
        QVERIFY(m_dialogs[0].join('|').contains("Alpha 20"));
        const QString folder = XADBHelper::getUDFTemplatePath();
        QVERIFY(folder.startsWith(QDir::homePath()) || folder.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
        QVERIFY(QFile::exists(folder + "/My plan.qtb"));
        QCOMPARE(m_opened.urls[0], QUrl::fromLocalFile(folder));

        // a name that makes no file: the failure, nothing opened
        m_dialogs.clear();
        m_opened.urls.clear();
        XAQMLHelper::setResponderValues({{"inputGetLastValue", ".."}});
        map()->exportSelectedProject();
        QTRY_COMPARE(m_dialogs.size(), 2);
        QCOMPARE(m_dialogs[1].value(0), QStringLiteral("Save as Template failed"));
        QVERIFY(m_opened.urls.isEmpty());

        // The saved file comes back: under the selected project from the
        // Projects tab, at the top level from the Contexts tab (which
        // switches to Projects); a file that is no template is refused.
        const QString file = folder + "/My plan.qtb";
        QSignalSpy ended(map(), &AIActionMapWidget::templateImportEnded);
        map()->importProjectFromTemplateFileRequested(file);
        QVERIFY(ended.wait(60000));
        QVERIFY(ended.last().at(0).toBool());
        QCOMPARE(scalar("select super_uid from aiprojects where uid = ?", {ended.last().at(1)}).toString(),
                 QStringLiteral("pA"));
        QCOMPARE(scalar("select name from aiprojects where uid = ?", {ended.last().at(1)}).toString(),
                 QStringLiteral("Alpha"));
        map()->selectLibraryTab(2);
        map()->importProjectFromTemplateFileRequested(file);
        QVERIFY(ended.wait(60000));
        QVERIFY(ended.last().at(0).toBool());
        QCOMPARE(map()->selectedLibraryTab(), 1);
        QVERIFY(scalar("select super_uid from aiprojects where uid = ?", {ended.last().at(1)}).toString().isEmpty());
        // The picker lists the saved template; choosing it imports it, and
        // "Choose File..." imports the file chosen in the file chooser.
        map()->selectLibraryTab(1);
        map()->addProjectFromTemplate();
        QQuickItem *picker = nullptr;
        QTRY_VERIFY((picker = m_window.item("applicationTemplatePicker_")) && picker->isVisible());
        const QVariantList own = picker->property("userTemplates").toList();
        QCOMPARE(own.size(), 1);
        QCOMPARE(own[0].toMap().value("title").toString(), QStringLiteral("My plan"));
        QMetaObject::invokeMethod(picker, "chooseUserTemplate", Q_ARG(QVariant, 0));
        QVERIFY(ended.wait(60000));
        QVERIFY(ended.last().at(0).toBool());
        QTRY_VERIFY(!picker->isVisible());
        m_chooserCalls.clear();
        m_chosen.clear();
        map()->importProjectFromChosenTemplateFile();
        QCOMPARE(m_chooserCalls, QStringList{"Choose Template:file"});
        QVERIFY(!ended.wait(300));
        m_chosen = file;
        map()->importProjectFromChosenTemplateFile();
        QVERIFY(ended.wait(60000));
        QVERIFY(ended.last().at(0).toBool());
        QCOMPARE(scalar("select name from aiprojects where uid = ?", {ended.last().at(1)}).toString(),
                 QStringLiteral("Alpha"));

        m_dialogs.clear();
        map()->importProjectFromTemplateFileRequested(writeFile(m_dir.filePath("broken.qtb"), "no template"));
        QVERIFY(ended.wait(60000));
        QVERIFY(!ended.last().at(0).toBool());
        QTRY_COMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs[0].value(0), QStringLiteral("Add Project from Template failed"));
    }

private:
    AIActionMapWidget *map() const { return m_window.map(); }

    QStringList panelRows() const
    {
        QStringList out;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item)
                return;
            if (item->objectName() == "attachmentRow" && item->isVisible())
                if (QQuickItem *name = XAQMLHelper::findVisualItem(item, "attachmentName"))
                    out << name->property("text").toString();
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(m_window.item("inspectorAttachments"));
        return out;
    }

    MainWindowHarness::Window m_window;
    QTemporaryDir m_dir;
    QList<QStringList> m_dialogs;
    int m_answer = 1;
    QString m_chosen;
    QStringList m_chooserCalls;
    UrlRecorder m_opened;
};

QUENMARK_TEST_MAIN(TestAttachments)
#include "tst_attachments.moc"
