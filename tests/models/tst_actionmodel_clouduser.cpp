// The signed-in cloud user: initials and picture of the logindetails row of
// the saved account address, matched without case; an address with a quote
// is found like any other.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "models/ActionModel.h"

#include <QSettings>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

class TestActionModelCloudUser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void userRow_data();
    void userRow();
    void firstRowCounts();

private:
    QSqlDatabase db;
    std::unique_ptr<ActionModel> model;
};

// The settings are cleared before the model exists, so an address saved by an earlier row cannot
// be picked up, and "nothing saved" really starts without one.
void TestActionModelCloudUser::init()
{
    TestEnvironment::clearSettings();
    db = build();
    ListQuery listQuery;
    listQuery.sortOrder = 4;
    model.reset(new ActionModel(db, listQuery));
}

void TestActionModelCloudUser::cleanup()
{
    model.reset();
    TestDatabase::closeMaster();
    TestEnvironment::clearSettings();
}

void TestActionModelCloudUser::userRow_data()
{
    // A null string and an empty one differ here: for null the setting is not written at all.
    QTest::addColumn<QString>("saved");    // prefPrivateCloudEmail; null: none saved
    QTest::addColumn<QString>("stored");   // logindetails.email
    QTest::addColumn<QVariantList>("names");
    QTest::addColumn<QVariant>("image");
    QTest::addColumn<QString>("tag");

    // A null of type string, which is stored as NULL and not as empty text.
    const QVariant null(QVariant::String);
    // The tag takes the first letter of each name and skips a missing one, so Alfa, null, Bravo
    // gives AB.
    QTest::newRow("first and last") << "ann@example.org" << "ann@example.org" << QVariantList{"Alfa", null, "Bravo"}
                                    << QVariant("QUJD") << "AB";
    // An empty middle name is skipped just like a null one, and the letters keep their case.
    QTest::newRow("lower case kept") << "ann@example.org" << "ann@example.org" << QVariantList{"alfa", "", "bravo"}
                                     << QVariant("QUJD") << "ab";
    QTest::newRow("three names") << "ann@example.org" << "ann@example.org" << QVariantList{"Ann", "May", "Berg"}
                                 << QVariant("QUJD") << "AMB";
    QTest::newRow("stored in capitals") << "ann@example.org" << "ANN@Example.ORG" << QVariantList{"Ann", null, null}
                                        << QVariant("QUJD") << "A";
    QTest::newRow("saved in capitals") << "ANN@EXAMPLE.ORG" << "ann@example.org" << QVariantList{"Ann", null, null}
                                       << QVariant("QUJD") << "A";
    // The quote has to reach the database as part of the value; pasted into the statement, it
    // would end the text after the first letter.
    QTest::newRow("quote in address") << "o'neil@example.org" << "o'neil@example.org" << QVariantList{"Owen", null, "Neil"}
                                      << QVariant("QUJD") << "ON";
    QTest::newRow("no picture") << "ann@example.org" << "ann@example.org" << QVariantList{"Ann", null, null} << null
                                << "A";
    QTest::newRow("empty picture") << "ann@example.org" << "ann@example.org" << QVariantList{"Ann", null, null}
                                   << QVariant("") << "A";
    QTest::newRow("other user") << "bob@example.org" << "ann@example.org" << QVariantList{"Ann", null, null}
                                << QVariant("QUJD") << "";
    QTest::newRow("nothing saved") << QString() << "ann@example.org" << QVariantList{"Ann", null, null}
                                   << QVariant("QUJD") << "";
}

void TestActionModelCloudUser::userRow()
{
    QFETCH(QString, saved);
    QFETCH(QString, stored);
    QFETCH(QVariantList, names);
    QFETCH(QVariant, image);
    QFETCH(QString, tag);

    // Tests for null and not for empty, in line with the rows.
    if (!saved.isNull())
        QSettings().setValue("prefPrivateCloudEmail", saved);
    insertRow(db, "logindetails", {{"uid", "U1"}, {"email", stored}, {"firstname", names.at(0)},
                                   {"middlename", names.at(1)}, {"lastname", names.at(2)}, {"image", image}});

    QCOMPARE(model->getLoginDetailsTag(), tag);
    // A found user can be recognised by the tag because each row that matches has at least a first
    // name.
    const bool found = !tag.isEmpty();
    // A NULL picture turns into empty text here, so it is expected to look the same as an empty
    // one, and loginDetailsHasImage() must be false for both.
    const QString picture = found ? image.toString() : QString();
    QCOMPARE(model->loginDetailsBase64Image(), picture);
    QCOMPARE(model->loginDetailsHasImage(), !picture.isEmpty());
}

void TestActionModelCloudUser::firstRowCounts()
{
    QSettings().setValue("prefPrivateCloudEmail", "ann@example.org");
    insertRow(db, "logindetails", {{"uid", "U1"}, {"email", "ann@example.org"}, {"firstname", "Ann"}, {"image", "Rmlyc3Q="}});
    // Differs from the saved address only by a capital A, so both rows match once case is ignored.
    // Were this row taken, the tag would be Z.
    insertRow(db, "logindetails", {{"uid", "U2"}, {"email", "Ann@example.org"}, {"firstname", "Zoe"}, {"image", "U2Vjb25k"}});
    QCOMPARE(model->getLoginDetailsTag(), QString("A"));
    // Tag and picture must come from the same row, the one inserted first.
    QCOMPARE(model->loginDetailsBase64Image(), QString("Rmlyc3Q="));
}

QUENMARK_TEST_MAIN(TestActionModelCloudUser)
#include "tst_actionmodel_clouduser.moc"
