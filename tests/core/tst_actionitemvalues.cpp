// The compact task row against the QVector<QVariant> it replaces: every
// value reads back as the QVariant that was put in (type, null state and
// value), after copies, moves and sets, with texts of every width.
#include "TestEnvironment.h"

#include "core/ActionItem.h"
#include "core/ActionItemValues.h"
#include "core/TaskColumn.h"
#include "models/ActionModel.h"

#include <QDateTime>
#include <QtTest>

namespace {

// The same value: type, null state, and equal as a QVariant (texts also
// compared unit by unit, so a lone surrogate is kept as it is).
void compareValue(const QVariant &got, const QVariant &want, int column)
{
    const QByteArray where = "column " + QByteArray::number(column);
    QVERIFY2(got.userType() == want.userType(), where.constData());
    QVERIFY2(got.isValid() == want.isValid(), where.constData());
    QVERIFY2(got.isNull() == want.isNull(), where.constData());
    QVERIFY2(got == want, where.constData());
    if (want.userType() == QMetaType::QString) {
        const QString a = got.toString(), b = want.toString();
        QVERIFY2(a.size() == b.size() && memcmp(a.utf16(), b.utf16(), size_t(a.size()) * 2) == 0,
                 where.constData());
        QVERIFY2(a.isNull() == b.isNull(), where.constData());
    }
}

void compareRow(const ActionItemValues &row, const QVector<QVariant> &want)
{
    QCOMPARE(row.size(), want.size());
    for (int c = 0; c < want.size(); ++c) {
        compareValue(row.at(c), want.at(c), c);
        if (QTest::currentTestFailed())
            return;
        // The text in place reads as the value's text.
        const ActionItemValues::Text text = row.text(c);
        QCOMPARE(text.isText(), want.at(c).userType() == QMetaType::QString);
        if (text.isText()) {
            QCOMPARE(text.toString(), want.at(c).toString());
            QCOMPARE(text.toString().isNull(), want.at(c).toString().isNull());
            QVERIFY(text == want.at(c).toString());
            bool okWant = false, okGot = false;
            QCOMPARE(text.toInt(&okGot), want.at(c).toString().toInt(&okWant));
            QCOMPARE(okGot, okWant);
            QCOMPARE(text.contains(QLatin1Char(':')), want.at(c).toString().contains(QLatin1Char(':')));
        }
    }
    QVERIFY(!row.at(-1).isValid());
    QVERIFY(!row.at(want.size()).isValid());
    QVERIFY(!row.text(want.size()).isText());
    QCOMPARE(row.toVector(), want);
    QCOMPARE(row.toList(), want.toList());
    int c = 0;
    for (const QVariant &value : row)
        QCOMPARE(value, want.at(c++));
    QCOMPARE(c, want.size());
}

struct Opaque
{
    int n = 0;
    bool operator==(const Opaque &o) const { return n == o.n; }
};

} // namespace

Q_DECLARE_METATYPE(Opaque)
Q_DECLARE_METATYPE(QVector<QVariant>)

class TestActionItemValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QMetaType::registerEqualsComparator<Opaque>(); }
    void readsAsTheValues_data();
    void readsAsTheValues();
    void setAfterRead_data() { readsAsTheValues_data(); }
    void setAfterRead();
    void equality();
    void noteStartCut_data();
    void noteStartCut();
    void itemTexts();
};

void TestActionItemValues::readsAsTheValues_data()
{
    QTest::addColumn<QVector<QVariant>>("values");

    const QString latin1 = QStringLiteral("Grüße, café");
    const QString cjk = QStringLiteral("東京都の会議");
    const QString astral = QStringLiteral("a👋b");
    const QString lone = QString(QChar(0xD83D)) + QStringLiteral("x") + QString(QChar(0xDC4B));
    QString longAscii;
    for (int i = 0; i < 2000; ++i)
        longAscii += QStringLiteral("line %1 ").arg(i);
    const QString longWide = QString(cjk).repeated(3000) + astral;

    QTest::newRow("empty row") << QVector<QVariant>();
    QTest::newRow("invalid values") << QVector<QVariant>(5);
    QTest::newRow("null and empty texts")
        << QVector<QVariant>{QString(), QStringLiteral(""), QVariant(QVariant::String), QString(), QVariant()};
    QTest::newRow("every type")
        << QVector<QVariant>{QStringLiteral("name"), 42, true, false, qint64(1) << 40, 2.5, QDate(2024, 3, 12),
                             QDateTime(QDate(2024, 3, 12), QTime(10, 30)), QByteArray("bytes"), QVariant(),
                             QVariant::fromValue(Opaque{7}), QStringList{QStringLiteral("a")},
                             QVariant(QVariant::Int), QString()};
    QTest::newRow("numbers as texts")
        << QVector<QVariant>{QStringLiteral("0"), QStringLiteral("-16"), QStringLiteral("100"), QStringLiteral("007"),
                             QStringLiteral("+5"), QStringLiteral(" 5 "), QStringLiteral("2147483647"),
                             QStringLiteral("2147483648"), QStringLiteral("-"), QStringLiteral("1:30"),
                             QStringLiteral("12a"), QStringLiteral("99999999999")};
    QTest::newRow("non-ASCII texts") << QVector<QVariant>{latin1, cjk, astral, lone, QString(QChar(0xFF)),
                                                          QString(QChar(0x100)), QStringLiteral("é")};
    QTest::newRow("long texts") << QVector<QVariant>{QStringLiteral("a"), longAscii, cjk, longWide, QString(),
                                                     QStringLiteral("é")};
    // A task row as a list loads it: texts, numbers as texts, nulls.
    QVector<QVariant> task(kTaskColumnCount, QVariant(QString()));
    task[col(TaskColumn::Name)] = QStringLiteral("Write the report ✓");
    task[col(TaskColumn::Type)] = QStringLiteral("A");
    task[col(TaskColumn::UID)] = QStringLiteral("2024-03-12 10:30:00 123 +0100/uid");
    task[col(TaskColumn::Priority)] = QStringLiteral("1");
    task[col(TaskColumn::Start)] = QStringLiteral("2024-03-12 00:00:00");
    task[col(TaskColumn::Note)] = longWide.left(600);
    task[col(TaskColumn::Progress)] = QStringLiteral("40");
    task[col(TaskColumn::Duration)] = QStringLiteral("90");
    task[col(TaskColumn::Location)] = QStringLiteral("");
    QTest::newRow("task row") << task;
}

void TestActionItemValues::readsAsTheValues()
{
    QFETCH(QVector<QVariant>, values);
    const ActionItemValues row(values);
    compareRow(row, values);
    // From a list, copied, assigned and moved: the same.
    compareRow(ActionItemValues(values.toList()), values);
    ActionItemValues copy(row);
    compareRow(copy, values);
    ActionItemValues assigned;
    assigned = copy;
    compareRow(assigned, values);
    ActionItemValues moved(std::move(copy));
    compareRow(moved, values);
    QCOMPARE(copy.size(), 0);
    QVERIFY(row == moved);
    // Built one value at a time as the row reader does.
    ActionItemValues::Builder builder;
    for (int round = 0; round < 2; ++round) {
        builder.clear();
        for (const QVariant &v : values)
            builder.appendValue(v);
        compareRow(builder.take(), values);
    }
}

void TestActionItemValues::setAfterRead()
{
    // Each column set to another value (of another kind, longer, shorter,
    // wide, null) after the row was read: that column changes, no other.
    QFETCH(QVector<QVariant>, values);
    const QVector<QVariant> replacements{QStringLiteral("x"), QString(), QVariant(), 3,
                                         QStringLiteral("東京 👋 longer than before, much longer"),
                                         QString(QStringLiteral("é")).repeated(5000), QStringLiteral("")};
    for (int c = 0; c < values.size(); ++c) {
        for (const QVariant &replacement : replacements) {
            ActionItemValues row(values);
            compareRow(row, values);
            // A copy made before shares the row until it is set, and keeps
            // the values it was made with.
            const ActionItemValues before(row);
            QVERIFY(before.isSharedWith(row));
            QVector<QVariant> want = values;
            want[c] = replacement;
            row[c] = replacement;
            compareRow(row, want);
            QVERIFY(!before.isSharedWith(row));
            compareRow(before, values);
            if (QTest::currentTestFailed())
                return;
            row.set(c, values.at(c));
            compareRow(row, values);
        }
    }
    // Outside the columns: nothing changes.
    ActionItemValues row(values);
    row.set(-1, 1);
    row.set(values.size(), 1);
    compareRow(row, values);
}

void TestActionItemValues::equality()
{
    // As QVector<QVariant>: a null and an empty text are equal, values of
    // different kinds are compared as QVariants.
    const auto same = [](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        QCOMPARE(ActionItemValues(a) == ActionItemValues(b), a == b);
        QCOMPARE(ActionItemValues(a) != ActionItemValues(b), a != b);
    };
    same({QString()}, {QStringLiteral("")});
    same({QStringLiteral("a")}, {QStringLiteral("a")});
    same({QStringLiteral("a")}, {QStringLiteral("b")});
    same({QStringLiteral("é")}, {QStringLiteral("e")});
    same({QStringLiteral("東")}, {QStringLiteral("東")});
    same({QStringLiteral("1")}, {1});
    same({QVariant()}, {QString()});
    same({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("a")});
    same({QStringLiteral("ab"), QStringLiteral("")}, {QStringLiteral("a"), QStringLiteral("b")});
    same({3}, {3});
}

void TestActionItemValues::noteStartCut_data()
{
    QTest::addColumn<QString>("note");
    const int n = ActionModel::kNoteKeptCharacters;
    const QString pair = QStringLiteral("👋");
    QTest::newRow("short") << QStringLiteral("short");
    QTest::newRow("exactly kept") << QString(n, QLatin1Char('a'));
    QTest::newRow("ASCII, cut") << QString(n + 100, QLatin1Char('a'));
    QTest::newRow("Latin-1, cut") << QString(n + 100, QChar(0xE9));
    // The limit's unit falls between the two halves of a pair: the cut
    // keeps the pair whole.
    QTest::newRow("cut inside a surrogate pair") << QString(n - 1, QLatin1Char('a')) + pair.repeated(10);
    QTest::newRow("pairs only") << pair.repeated(n + 5);
    QTest::newRow("rich") << QStringLiteral("<p>") + QString(n + 10, QChar(0x6771)) + QStringLiteral("</p>");
}

void TestActionItemValues::noteStartCut()
{
    // A compact row keeps the same note start as the values it replaces.
    QFETCH(QString, note);
    QVector<QVariant> values(kTaskColumnCount, QVariant(QString()));
    values[col(TaskColumn::Note)] = note;
    ActionItemValues row(values);
    ActionModel::keepNoteStart(values);
    ActionModel::keepNoteStart(row);
    compareRow(row, values);
    const QString kept = row.at(col(TaskColumn::Note)).toString();
    QVERIFY(note.startsWith(kept));
    QVERIFY(kept.isEmpty() || !kept.at(kept.size() - 1).isHighSurrogate());
}

void TestActionItemValues::itemTexts()
{
    // The item's texts in place and made, and the values set through it.
    ActionItem item(QList<QVariant>{QStringLiteral("name"), QStringLiteral("東京"), 5, QVariant(), QString()});
    QCOMPARE(item.columnCount(), 5);
    QCOMPARE(item.text(0), QStringLiteral("name"));
    QCOMPARE(item.text(1), QStringLiteral("東京"));
    QCOMPARE(item.text(2), QStringLiteral("5"));
    QVERIFY(!item.storedText(2).isText());
    QVERIFY(item.text(3).isNull());
    QVERIFY(item.storedText(4).isText());
    QVERIFY(item.text(4).isNull());
    QVERIFY(item.text(9).isNull());
    item.setData(0, QStringLiteral("renamed"));
    QCOMPARE(item.data(0), QVariant(QStringLiteral("renamed")));
    QCOMPARE(item.data(1), QVariant(QStringLiteral("東京")));
    // A uid read from two rows is one text in memory (the work area keeps
    // each row's project uid); another uid of the same length is its own.
    const QString project = QStringLiteral("2023-01-01 00:15:58 199 +0000/bench-project121");
    const QString other = QStringLiteral("2023-01-01 00:15:58 199 +0000/bench-project122");
    ActionItem first(QList<QVariant>{project}), second(QList<QVariant>{project}), third(QList<QVariant>{other});
    const QString a = first.text(0), b = second.text(0), c = third.text(0);
    QCOMPARE(a, project);
    QCOMPARE(c, other);
    QCOMPARE(a.constData(), b.constData());
    QCOMPARE(second.text(0), project);
    QCOMPARE(first.data(0).toString().constData(), a.constData());
    item.prefetchTexts(0, 4);
    item.prefetchTexts(3, 100);
    item.prefetchArrays();
}

QUENMARK_TEST_MAIN(TestActionItemValues)
#include "tst_actionitemvalues.moc"
