// DataObject, HistoryObject and UndoRedoObject: the preview rule, change
// signals only on real changes, and the values kept by an undo entry.
#include "TestEnvironment.h"

#include "core/DataObject.h"
#include "core/HistoryObject.h"
#include "core/UndoRedoObject.h"

#include <QSignalSpy>
#include <QtTest>

class TestValueObjects : public QObject
{
    Q_OBJECT

private slots:
    void urlAllowsPreview_data();
    void urlAllowsPreview();
    void urlAllowsPreviewIsReadOnly();
    void dataObjectConstruction();
    void dataObjectSignals_data();
    void dataObjectSignals();
    void historyObjectSignals_data();
    void historyObjectSignals();
    void undoRedoObjectValues();
};

void TestValueObjects::urlAllowsPreview_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");

    QTest::newRow("http page") << "http://example.org/page" << "1";
    QTest::newRow("https page") << "https://example.org" << "1";
    // This url meets both conditions, so the row fixes their order: the scheme is tested first.
    QTest::newRow("scheme wins over suffix") << "http://example.org/a.png" << "1";
    QTest::newRow("file jpeg") << "file:///Users/me/photo.jpeg" << "2";
    QTest::newRow("file jpg") << "file:///tmp/a.jpg" << "2";
    QTest::newRow("bare png") << "picture.png" << "2";
    QTest::newRow("bare gif") << "anim.gif" << "2";
    QTest::newRow("upper-case suffix") << "photo.JPG" << "0";
    QTest::newRow("upper-case scheme") << "HTTPS://example.org/x.pdf" << "0";
    // The upper-case scheme is not recognised, but the url still goes on to the suffix test, where
    // the lower-case .png matches. The row above fails both tests and gives "0".
    QTest::newRow("upper-case scheme with image") << "HTTPS://example.org/x.png" << "2";
    // Shorter than the shortest suffix with its dot, so the suffix test must cope with a url of
    // three characters, and with none in the next row.
    QTest::newRow("short") << "a.p" << "0";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("ftp without dot") << "ftp://host/README" << "0";
    QTest::newRow("pdf") << "/tmp/doc.pdf" << "0";
    QTest::newRow("http without slashes") << "http:example.org" << "0";
    QTest::newRow("ends in dot") << "image.png." << "0";
}

void TestValueObjects::urlAllowsPreview()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    DataObject object;
    object.setURL(url);
    QCOMPARE(object.urlAllowsPreview(), expected);
    // Read a second time by property name, the way QML gets at it, so that the getter and the
    // declared property cannot drift apart.
    QCOMPARE(object.property("urlAllowsPreview").toString(), expected);
}

void TestValueObjects::urlAllowsPreviewIsReadOnly()
{
    DataObject object;
    object.setURL(QStringLiteral("notes.txt"));
    QSignalSpy previewSpy(&object, &DataObject::urlAllowsPreviewChanged);
    QSignalSpy urlSpy(&object, &DataObject::urlChanged);

    // setProperty returns true only for a declared property that can be written, so a setter has
    // to exist even though the value it is given is dropped.
    QVERIFY(object.setProperty("urlAllowsPreview", QStringLiteral("1")));
    object.setURLAllowsPreview(QStringLiteral("2"));
    // One signal for each of the two writes, although the value read stays the same. Unlike the
    // other setters, this one signals without a real change.
    QCOMPARE(previewSpy.count(), 2);
    QCOMPARE(urlSpy.count(), 0);
    QCOMPARE(object.urlAllowsPreview(), QStringLiteral("0"));
    QCOMPARE(object.url(), QStringLiteral("notes.txt"));

    // It follows url.
    object.setURL(QStringLiteral("https://example.org"));
    // The answer is worked out from the url when read: notes.txt gave "0", the https url gives
    // "1", and the "2" written before has left no trace.
    QCOMPARE(object.urlAllowsPreview(), QStringLiteral("1"));
}

void TestValueObjects::dataObjectConstruction()
{
    DataObject empty;
    for (const char *name : {"name", "url", "iconpath", "uid", "att_type", "color"})
        QVERIFY2(empty.property(name).toString().isEmpty(), name);

    DataObject object(QStringLiteral("Plan"), QStringLiteral("file:///p.png"), QStringLiteral("qrc:/icon"),
                      QStringLiteral("2024-01-01 00:00:00 000 +0000/host"), QStringLiteral("1"));
    QCOMPARE(object.name(), QStringLiteral("Plan"));
    QCOMPARE(object.url(), QStringLiteral("file:///p.png"));
    QCOMPARE(object.iconpath(), QStringLiteral("qrc:/icon"));
    QCOMPARE(object.uid(), QStringLiteral("2024-01-01 00:00:00 000 +0000/host"));
    QCOMPARE(object.att_type(), QStringLiteral("1"));
    // The constructor takes five values and no colour, so colour starts out empty. The preview
    // answer below is not passed in either: it comes from the .png ending of the url.
    QCOMPARE(object.color(), QString());
    QCOMPARE(object.urlAllowsPreview(), QStringLiteral("2"));
    QCOMPARE(object.parent(), nullptr);
}

void TestValueObjects::dataObjectSignals_data()
{
    QTest::addColumn<QByteArray>("property");
    // urlAllowsPreview is left out on purpose, since it signals on every write and keeps no value;
    // the rule tested here does not hold for it.
    for (const char *name : {"name", "url", "iconpath", "uid", "att_type", "color"})
        QTest::newRow(name) << QByteArray(name);
}

// Through the meta-object, as QML writes them: same value no signal, a new
// value exactly one signal of that property and none of the others.
void TestValueObjects::dataObjectSignals()
{
    QFETCH(QByteArray, property);
    DataObject object(QStringLiteral("n"), QStringLiteral("u"), QStringLiteral("i"), QStringLiteral("d"),
                      QStringLiteral("t"));
    // Colour is not a constructor argument. It is set before the spies exist, so its signal is not
    // counted.
    object.setColor(QStringLiteral("c"));

    const QMetaObject *meta = object.metaObject();
    QList<QSharedPointer<QSignalSpy>> spies;
    QSharedPointer<QSignalSpy> ownSpy;
    // Starting at propertyOffset skips what QObject declares, such as objectName. Every property
    // of DataObject itself gets a spy, so a property added later is watched too and must have a
    // notify signal.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        QVERIFY(p.hasNotifySignal());
        auto spy = QSharedPointer<QSignalSpy>::create(&object, p.notifySignal());
        spies.append(spy);
        if (property == p.name())
            ownSpy = spy;
    }
    // Fails if the table names a property the class does not declare; the pointer would be null in
    // the counts below.
    QVERIFY(ownSpy);

    const QString current = object.property(property).toString();
    // Writing back the value just read must be silent for all the spies, not only for the
    // property's own.
    QVERIFY(object.setProperty(property, current));
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);

    QVERIFY(object.setProperty(property, current + QStringLiteral("-changed")));
    QCOMPARE(object.property(property).toString(), current + QStringLiteral("-changed"));
    QCOMPARE(ownSpy->count(), 1);
    // The sum takes in the property's own spy as well, so a total of 1 means that the others
    // stayed at 0.
    int others = 0;
    for (const auto &spy : spies)
        others += spy->count();
    // A url change may change what urlAllowsPreview reads, but it is not signalled by setURL.
    QCOMPARE(others, 1);
}

// Each "same" value must match what historyObjectSignals passes to the constructor, for example 2
// for loadflag and 15 for durationStart. Change one and the other has to follow, or the first
// write there counts as a change.
void TestValueObjects::historyObjectSignals_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("same");
    QTest::addColumn<QVariant>("other");

    const QDateTime start(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    const QDateTime end(QDate(2024, 3, 31), QTime(23, 59), Qt::UTC);
    QTest::newRow("selectionUID") << QByteArray("selectionUID") << QVariant(QStringLiteral("GLOBAL INBOX"))
                                  << QVariant(QStringLiteral("GLOBAL COMPLETED"));
    QTest::newRow("loadflag") << QByteArray("loadflag") << QVariant(2) << QVariant(3);
    QTest::newRow("aidfilterPreset") << QByteArray("aidfilterPreset") << QVariant(4) << QVariant(0);
    QTest::newRow("order") << QByteArray("order") << QVariant(1) << QVariant(-1);
    QTest::newRow("start") << QByteArray("start") << QVariant(start) << QVariant(start.addDays(1));
    // QDateTime compares moments, not the way they are written, so the same instant in local time
    // is no change. The second value is a null date, which must count as a change and read back as
    // null.
    QTest::newRow("start same instant as local time") << QByteArray("start") << QVariant(start.toLocalTime())
                                                   << QVariant(QDateTime());
    QTest::newRow("end") << QByteArray("end") << QVariant(end) << QVariant(QDateTime());
    QTest::newRow("durationStart") << QByteArray("durationStart") << QVariant(15) << QVariant(30);
    QTest::newRow("durationEnd") << QByteArray("durationEnd") << QVariant(60) << QVariant(0);
}

void TestValueObjects::historyObjectSignals()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, same);
    QFETCH(QVariant, other);

    HistoryObject object(QStringLiteral("GLOBAL INBOX"), 2, 4, 1,
                         QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC),
                         QDateTime(QDate(2024, 3, 31), QTime(23, 59), Qt::UTC), 15, 60);
    const QMetaObject *meta = object.metaObject();
    const QMetaProperty p = meta->property(meta->indexOfProperty(property));
    QVERIFY(p.isValid());
    QList<QSharedPointer<QSignalSpy>> spies;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        spies.append(QSharedPointer<QSignalSpy>::create(&object, meta->property(i).notifySignal()));
    // A further spy on a signal that the list already watches. It is not part of the list, so the
    // total below still counts each emission once.
    QSignalSpy ownSpy(&object, p.notifySignal());

    QVERIFY(p.write(&object, same));
    QCOMPARE(ownSpy.count(), 0);
    QVERIFY(p.write(&object, other));
    QCOMPARE(ownSpy.count(), 1);
    // The columns are QVariants, so one test body serves text, numbers and dates; the value read
    // back has to equal the one written.
    QCOMPARE(p.read(&object), other);
    int total = 0;
    for (const auto &spy : spies)
        total += spy->count();
    // The silent first write adds nothing, so the one change accounts for the whole total and no
    // other property has signalled.
    QCOMPARE(total, 1);
    // Writing the new value again is silent.
    QVERIFY(p.write(&object, other));
    QCOMPARE(ownSpy.count(), 1);
}

void TestValueObjects::undoRedoObjectValues()
{
    QObject owner;
    const QStringList oldParents = {QStringLiteral("p1"), QStringLiteral("p2")};
    const QStringList moved = {QStringLiteral("t1"), QStringLiteral("t2")};
    // The three lists run in parallel and keep the same length, so the shared new parent is
    // written twice; folding it into one entry would lose the pairing.
    const QStringList newParents = {QStringLiteral("q1"), QStringLiteral("q1")};
    // The owner deletes this object when the test ends, so there is no delete here. The parent
    // comes before the extra value in the argument list and has to be given whenever an extra
    // value is.
    auto *move = new UndoRedoObject(9, QStringLiteral("q1"), QStringLiteral("super_uid"), oldParents, moved,
                                    &owner, newParents);
    QCOMPARE(move->parent(), &owner);
    QCOMPARE(move->actionType(), 9);
    QCOMPARE(move->itemUID(), QStringLiteral("q1"));
    QCOMPARE(move->changedField(), QStringLiteral("super_uid"));
    // Pair by pair: the n-th old parent belongs to the n-th moved task.
    QCOMPARE(move->oldValue().toStringList(), oldParents);
    QCOMPARE(move->newValue().toStringList(), moved);
    QCOMPARE(move->extraValue().toStringList(), newParents);

    const QDateTime done(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC);
    // Without the last two arguments the entry has no parent and its extra value is an invalid
    // QVariant, which a caller can tell from an empty text or list. The date passes through
    // QVariant and comes back as the same moment.
    UndoRedoObject complete(5, QStringLiteral("t1"), QStringLiteral("completed_dt"), QString(), done);
    QCOMPARE(complete.parent(), nullptr);
    QCOMPARE(complete.newValue().toDateTime(), done);
    QVERIFY(!complete.extraValue().isValid());
}

QUENMARK_TEST_MAIN(TestValueObjects)
#include "tst_valueobjects.moc"
