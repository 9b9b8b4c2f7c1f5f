// JSON text: encoding a map (date-times as stored UTC text) and decoding
// replies without loud failures.
#include "TestEnvironment.h"
#include "core/Json.h"
#include "core/XADebug.h"

#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QJsonObject>

class TestJson : public QObject
{
    Q_OBJECT
private slots:
    void encode();
    void encodeEmpty();
    void logNamesNoValue();
    void decode_data();
    void decode();
    void roundTrip();
    void stringArray();
    void repeatedNames_data();
    void repeatedNames();
};

void TestJson::encode()
{
    QVariantMap map;
    // Berlin is one hour ahead of UTC in March.
    map["when"] = QDateTime(QDate(2024, 3, 5), QTime(13, 0), Qt::LocalTime);
    map["name"] = "O'Brien \"quoted\" äöü";
    map["count"] = 3;
    map["none"] = QDateTime();
    Json json;
    const QString text = json.encode(map);
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(object.value("when").toString(), QString("2024-03-05 12:00:00 +0000"));
    QCOMPARE(object.value("name").toString(), QString("O'Brien \"quoted\" äöü"));
    QCOMPARE(object.value("count").toInt(), 3);
    QVERIFY(object.contains("none"));
    // A missing date is null, not an empty text.
    QVERIFY(object.value("none").isNull());
    // Indented form, members in name order.
    QVERIFY(text.contains('\n'));
    QVERIFY(text.indexOf("\"count\"") < text.indexOf("\"name\""));
    QVERIFY(text.indexOf("\"name\"") < text.indexOf("\"when\""));
}

namespace {
QStringList s_logged;
void recordLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_logged << message;
}
} // namespace

// With the log on, an encoded body (a row pushed to the cloud, its note
// and name) is logged by its size and member names, never its values.
void TestJson::logNamesNoValue()
{
    const bool wasOn = XADebug::globalEnabled();
    XADebug::setGlobalEnabled(true);
    s_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordLog);
    QVariantMap row;
    row["name"] = "Call the notary";
    row["comment"] = "<p>PIN of the safe: 4711</p>";
    const QString text = Json().encode(row, Json::Compact);
    qInstallMessageHandler(previous);
    XADebug::setGlobalEnabled(wasOn);
    const QString log = s_logged.join('\n');
    QVERIFY2(log.contains(QString::number(text.size())), qPrintable(log));
    QVERIFY2(log.contains("comment") && log.contains("name"), qPrintable(log));
    QVERIFY2(!log.contains("4711") && !log.contains("notary"), qPrintable(log));
}

void TestJson::encodeEmpty()
{
    Json json;
    QCOMPARE(QJsonDocument::fromJson(json.encode({}).toUtf8()).object(), QJsonObject());
    QCOMPARE(json.encode({}).trimmed(), QString("{\n}"));
}

void TestJson::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("members");
    QTest::newRow("array") << QByteArray("[1,2]") << 0;
    QTest::newRow("invalid") << QByteArray("{\"a\": ") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("text") << QByteArray("\"x\"") << 0;
    QTest::newRow("object") << QByteArray("{\"a\": 1, \"b\": \"x\", \"c\": null}") << 3;
    // Read as no object: Qt's reader leaks what a repeated name replaces.
    QTest::newRow("repeated name") << QByteArray(R"({"success":true,"list":[1],"list":[2]})") << 0;
    QTest::newRow("repeated name inside") << QByteArray(R"({"record":[{"uid":"a","uid":"b"}]})") << 0;
}

void TestJson::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, members);
    Json json;
    QCOMPARE(json.rawdecode(bytes).size(), members);
    // The same as Qt's object (update checks, sign-in replies).
    QCOMPARE(Json::object(bytes).size(), members);
}

void TestJson::roundTrip()
{
    Json json;
    const QVariantMap map = json.rawdecode(
        "{\"n\": 2.5, \"ok\": true, \"list\": [1, \"two\"], \"inner\": {\"key\": \"value\"}, \"nothing\": null}");
    QCOMPARE(map.value("n").toDouble(), 2.5);
    QCOMPARE(map.value("ok").type(), QVariant::Bool);
    QCOMPARE(map.value("list").toList().size(), 2);
    QCOMPARE(map.value("inner").type(), QVariant::Map);
    QCOMPARE(map.value("inner").toMap().value("key").toString(), QString("value"));
    QVERIFY(map.contains("nothing"));
    QVERIFY(map.value("nothing").isNull());
    QCOMPARE(json.rawdecode(json.encode(map).toUtf8()), map);
}

// The texts read back in order by a JSON parser and by SQLite's json_each,
// whatever characters they hold.
void TestJson::stringArray()
{
    const QStringList texts{"plain", "", "quote \" and back\\slash", QString("tab\tnew\nline") + QChar(1),
                            "äöü 日本 \U0001F600", "2024-01-01 00:00:00 000 +0000/uid"};
    const QString json = Json::stringArray(texts);
    QCOMPARE(Json::stringArray(texts.toVector()), json);
    QCOMPARE(QJsonDocument::fromJson(json.toUtf8()).toVariant().toStringList(), texts);
    QCOMPARE(Json::stringArray(QStringList()), QString("[]"));
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "json-array");
    db.setDatabaseName(":memory:");
    QVERIFY(db.open());
    {
        QSqlQuery query(db);
        QVERIFY(query.prepare("select value from json_each(?) order by key"));
        query.addBindValue(json);
        QVERIFY(query.exec());
        QStringList read;
        while (query.next())
            read << query.value(0).toString();
        QCOMPARE(read, texts);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("json-array");
}

// A name given twice in one object is found (as the reader compares
// names: decoded), and only there: not across objects, not in values.
void TestJson::repeatedNames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("repeats");
    QTest::newRow("distinct names") << QByteArray(R"({"a":1,"b":{"a":2},"c":[{"a":3},{"a":4}]})") << false;
    QTest::newRow("repeated at the top") << QByteArray(R"({"a":{"x":[]},"a":""})") << true;
    QTest::newRow("repeated deep inside") << QByteArray(R"({"items":[{"id":"1"},{"id":"2","id":"3"}]})") << true;
    QTest::newRow("repeated after a nested object") << QByteArray(R"({"a":{"b":1,"c":2},"b":3,"a":4})") << true;
    QTest::newRow("a name as a value is no name") << QByteArray(R"({"a":"a","b":["a","a"]})") << false;
    QTest::newRow("escaped spelling of the same name") << QByteArray(R"({"ab":1,"ab":2})") << true;
    QTest::newRow("escaped quote inside a name") << QByteArray(R"({"x"y":1,"x":2,"y":3})") << false;
    QTest::newRow("brackets inside strings") << QByteArray(R"({"k":"}{"k":","k":1})") << true;
    QTest::newRow("same text, other case") << QByteArray(R"({"Id":1,"id":2})") << false;
    QTest::newRow("cut off inside a string") << QByteArray(R"({"a":1,"a)") << false;
    QTest::newRow("cut off after a backslash") << QByteArray("{\"a\\") << false;
    QTest::newRow("no JSON") << QByteArray("]]}},,::\"") << false;
    QTest::newRow("nested past the reader's limit") << QByteArray(5000, '[') + R"({"a":1,"a":2})" << false;
}

void TestJson::repeatedNames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, repeats);
    QCOMPARE(Json::repeatsAName(bytes), repeats);
}

QUENMARK_TEST_MAIN(TestJson)
#include "tst_json.moc"
