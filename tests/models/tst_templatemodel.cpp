// The included template list: the four templates of each user-interface
// language with their pictures, the roles and columns, and the index reader
// on small texts (versions, wrong roots, repeated and extra keys, empty
// values), with the reload signal only after a good read.
#include "TestEnvironment.h"

#include "ModelContract.h"
#include "models/TemplateModel.h"

#include <QtTest>
#include <memory>

namespace {

// Checks the template list in two ways: as the model loads it for the interface language, and as
// it reads small index texts handed to it directly. The first tests construct a TemplateModel and
// look at its cells, roles and the resource files they point to. The reader test replaces that
// content through setupModelDataFromTemplateIndexText() and compares the result, the signal and
// the rows. The language comes from the stored settings, so it has to be saved before the model is
// made and cleared after each run.
QString index(const QString &root, const QString &body)
{
    // The caller passes the opening tag, so a case can vary its version attribute, but the closing
    // tag is fixed: root must open a plist element. The body is inserted without escaping.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           + root + body + "</plist>\n";
}

// Has no uid or image key, so it also shows what the reader fills in for missing keys.
const QString kOneEntry = "<array><dict><key>title</key><string>One</string><key>template</key><string>one.qtb</string></dict></array>";

} // namespace

class TestTemplateModel : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, so the French setting of the last language row does not reach
    // rolesAndColumns(), which expects the English title.
    void cleanup() { TestEnvironment::clearSettings(); }

    void includedTemplates_data();
    void includedTemplates();
    void rolesAndColumns();
    void reader_data();
    void reader();
};

void TestTemplateModel::includedTemplates_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");
    QTest::newRow("system (English)") << 0 << "en" << "Out of Office" << "Out_of_Office_2017-06-07.qtb";
    QTest::newRow("English") << 1 << "en" << "Out of Office" << "Out_of_Office_2017-06-07.qtb";
    QTest::newRow("German") << 2 << "de" << QString::fromUtf8("Abwesenheit aus Büro (Urlaub)") << "Abwesenheit_2017-06-07.qtb";
    QTest::newRow("French") << 3 << "fr" << "Absent du bureau" << "Absent_du_bureau_2017-06-07.qtb";
}

void TestTemplateModel::includedTemplates()
{
    QFETCH(int, language);
    QFETCH(QString, folder);
    QFETCH(QString, title);
    QFETCH(QString, file);
    QSettings().setValue("appLanguage", language);
    TemplateModel model;
    ModelContract::watch(&model);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.index(0, 0).data(TemplateModel::TitleRole).toString(), title);
    // The role decides the answer, not the column: the file name is read from column 4 here and
    // from column 0 in the loop.
    QCOMPARE(model.index(0, 4).data(TemplateModel::TemplateRole).toString(), file);
    QStringList uids;
    for (int r = 0; r < 4; ++r) {
        uids << model.index(r, 0).data(TemplateModel::UidRole).toString();
        const QString image = model.index(r, 0).data(TemplateModel::ImageRole).toString();
        // The four rows share one picture path within a language. Dropping the first three
        // characters turns qrc:/QMLUI into :/QMLUI, the form QFile understands.
        QCOMPARE(image, "qrc:/QMLUI/Templates/" + folder + "/Projects/ProjectTemplate");
        // The browser shows the picture with its size suffix.
        QVERIFY(QFile::exists(image.mid(3) + "48px.png"));
        // The template file named by the row is beside the index.
        QVERIFY(QFile::exists(":/QMLUI/Templates/" + folder + "/Projects/"
                              + model.index(r, 0).data(TemplateModel::TemplateRole).toString()));
    }
    // The uids and their order are the same for each language tested, while titles and file names
    // are translated.
    QCOMPARE(uids, (QStringList{"ActionListHTMLMail2", "ActionListFull", "ActionTableRACI", "ActionTableFull"}));
}

void TestTemplateModel::rolesAndColumns()
{
    TemplateModel model;
    ModelContract::watch(&model);
    const QModelIndex templateCell = model.index(0, 4);
    QCOMPARE(templateCell.data(Qt::DisplayRole), templateCell.data(TemplateModel::TemplateRole));
    QCOMPARE(model.index(0, 0).data(Qt::DisplayRole).toString(), QString("Out of Office"));
    // toString() gives an empty text for an invalid value too, so this accepts either.
    QCOMPARE(model.index(0, 2).data(Qt::EditRole).toString(), QString());
    // Qt::UserRole is 256, so this asks for 262, one past the template role 261 checked below.
    QVERIFY(!templateCell.data(Qt::UserRole + 6).isValid());
    QVERIFY(!(model.flags(templateCell) & Qt::ItemIsEditable));
    QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QString("template"));
    QCOMPARE(model.columnCount(), 5);
    QVERIFY(!model.setData(templateCell, "x"));
    QVERIFY(!model.removeRows(0, 1));
    QCOMPARE(model.roleNames().value(261), QByteArray("template"));
}

void TestTemplateModel::reader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("first");

    // The last list holds the first row's values in role order. Missing keys come back empty,
    // except the image, which still gets the folder prefix.
    QTest::newRow("version 1.0") << index("<plist version=\"1.0\">", kOneEntry) << true << QStringList{"One"}
                                 << QStringList{"One", "", "", "qrc:/QMLUI/Templates/en/Projects/", "one.qtb"};
    QTest::newRow("no version") << index("<plist>", kOneEntry) << true << QStringList{"One"}
                                << QStringList{"One", "", "", "qrc:/QMLUI/Templates/en/Projects/", "one.qtb"};
    QTest::newRow("version 1.1") << index("<plist version=\"1.1\">", kOneEntry) << false << QStringList{}
                                 << QStringList{};
    QTest::newRow("root dict") << QString("<dict>" + kOneEntry + "</dict>") << false << QStringList{} << QStringList{};
    QTest::newRow("malformed") << QString("<plist><array><dict>") << false << QStringList{} << QStringList{};
    QTest::newRow("empty text") << QString() << false << QStringList{} << QStringList{};
    // The later title wins, so A becomes B, and the unknown author key is ignored. The other
    // element adds no row, the empty dict adds one with an empty title, and the second array's
    // entry follows as the third row.
    QTest::newRow("repeated, extra and empty keys")
        << index("<plist version=\"1.0\">",
                 "<array><dict><key>title</key><string>A</string><key>author</key><string>Zed</string>"
                 "<key>comment</key><string/><key>title</key><string>B</string><key>uid</key><string>U</string>"
                 "<key>image</key><string>Pic</string></dict><other/><dict/></array>"
                 "<array><dict><key>title</key><string>Second array</string></dict></array>")
        << true << QStringList{"B", "", "Second array"}
        << QStringList{"B", "U", "", "qrc:/QMLUI/Templates/en/Projects/Pic", ""};
}

void TestTemplateModel::reader()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, first);
    TemplateModel model;
    ModelContract::watch(&model);
    // The spy is attached after construction, so only a signal from the explicit read is counted.
    QSignalSpy reloaded(&model, &TemplateModel::templateListDidReload);
    QCOMPARE(model.setupModelDataFromTemplateIndexText(text), ok);
    QCOMPARE(reloaded.size(), ok ? 1 : 0);
    QStringList shown;
    for (int r = 0; r < model.rowCount(); ++r)
        shown << model.index(r, 0).data(TemplateModel::TitleRole).toString();
    // A failed read expects no rows at all, so the templates loaded at construction must be gone
    // as well.
    QCOMPARE(shown, titles);
    // An empty list marks the failing cases, which have no first row to read.
    if (!first.isEmpty()) {
        QStringList values;
        // Relies on the role numbers being consecutive from title to template; the expected lists
        // hold five values.
        for (int role = TemplateModel::TitleRole; role <= TemplateModel::TemplateRole; ++role)
            values << model.index(0, 0).data(role).toString();
        QCOMPARE(values, first);
    }
}

QUENMARK_TEST_MAIN(TestTemplateModel)
#include "tst_templatemodel.moc"
