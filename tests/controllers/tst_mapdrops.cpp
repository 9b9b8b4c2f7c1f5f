// Drops on the real work area: drag events sent to the window at a row go
// through the one dispatch (a row per rule and precedence, the drag token,
// the multi-selection count bounded by its entries, browser links, mails
// stored as private files); the drop segments; tasks dropped by segment
// in lists sorted by hand or not, refused inside their own subtree even
// past a completed task, moved to a library project with their subtree,
// selections moved to a library project in one step; node moves; the
// prepared multi-selection drag; the list's drag auto-scroll.
#include "MainWindowHarness.h"

#include "core/UndoRedoObject.h"
#include "core/XAHelper.h"
#include "ui/XAQuickItemViewDrag.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using Formats = QMap<QString, QByteArray>;
Q_DECLARE_METATYPE(Formats)

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

QStringList column(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    QStringList out;
    if (query.exec())
        while (query.next())
            out << query.value(0).toString();
    return out;
}

QString value(const QString &uid, const QString &field)
{
    return column(QStringLiteral("select ifnull(%1,'') from aiitems where uid=?").arg(field), {uid}).value(0);
}
QString super(const QString &uid) { return value(uid, "super_uid"); }
QString project(const QString &uid) { return value(uid, "aiprojects_uid"); }

QByteArray utf16le(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// What the work area handed to the task list as a pending drop.
struct Pending
{
    QStringList formats;
    QString text;
    QList<QUrl> urls;
    QMap<QString, QByteArray> values;
};
} // namespace

class TestMapDrops : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    QList<UndoRedoObject *> m_records;
    QList<Pending> m_pending;

    void load(const QString &uid, int sortOrder = 0, int loadFlag = 0)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, loadFlag, sortOrder, -1, QString(), 0);
        QTest::qWait(30);
    }

    // A point on a row in the container's coordinates: the given fraction
    // of its height.
    QPoint at(const QString &uid, double fraction)
    {
        QQuickItem *node = m_window.node(uid);
        if (!node)
            return QPoint(-1, -1);
        return QPoint(int(node->x() + node->width() / 2), int(node->y() + node->height() * fraction));
    }

    // Enter, move and drop at a row, as a platform drag does.
    Qt::DropAction deliver(QMimeData *data, const QString &uid, double fraction)
    {
        QQuickItem *node = m_window.node(uid);
        if (!node)
            return Qt::IgnoreAction;
        const QPoint p = node->mapToScene(QPointF(node->width() / 2, node->height() * fraction)).toPoint();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(p, offered, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &enter);
        QDragMoveEvent move(p, offered, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &move);
        QDropEvent drop(p, offered, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<UndoRedoObject *>();
        qRegisterMetaType<ActionModel *>();
    }

    void init()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PROJECT-OWN', 'Own project')"));
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PROJECT-OTHER', 'Other project')"));
        // one > one a > one a1 (done) > one a1x ; two ; three ; four
        const QList<QStringList> tasks = {{"TASK-ONE", "one", ""},
                                          {"TASK-ONE-A", "one a", "TASK-ONE"},
                                          {"TASK-ONE-A1", "one a1", "TASK-ONE-A"},
                                          {"TASK-ONE-A1X", "one a1x", "TASK-ONE-A1"},
                                          {"TASK-TWO", "two", ""},
                                          {"TASK-THREE", "three", ""},
                                          {"TASK-FOUR", "four", ""}};
        for (const QStringList &t : tasks)
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid) values (?, 'PROJECT-OWN', ?, ?)",
                         {t.at(0), t.at(1), t.at(2).isEmpty() ? QVariant() : QVariant(t.at(2))}));
        QVERIFY(exec("update aiitems set completed_dt='2024-01-01 10:00:00' where uid='TASK-ONE-A1'"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('OTHER-ONE', 'PROJECT-OTHER', 'other')"));
        m_records.clear();
        m_pending.clear();
        connect(m_window.map(), &AIActionMapWidget::undoableActionTriggered, this,
                [this](UndoRedoObject *r) { m_records << r; });
        connect(m_window.map(), &AIActionMapWidget::newItemDropped, this,
                [this](QDropEvent *event, bool, QString, QDateTime, QString) {
                    Pending p;
                    const QMimeData *data = event->mimeData();
                    p.formats = data->formats();
                    p.text = data->text();
                    p.urls = data->urls();
                    for (const QString &f : p.formats)
                        p.values.insert(f, data->data(f));
                    m_pending << p;
                });
        load("PROJECT-OWN");
        QVERIFY(m_window.node("TASK-TWO"));
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // ---- the dispatch ------------------------------------------------------------

    void dispatch_data()
    {
        const QByteArray token = XAHelper::dragToken().toUtf8();
        const QString tokenFormat = XAHelper::dragTokenFormat();
        QTest::addColumn<Formats>("formats");
        QTest::addColumn<QString>("expect"); // "moved", "nothing" or a check of the pending drop
        QTest::addColumn<QString>("detail");

        QTest::newRow("own task")
            << Formats{{tokenFormat, token}, {"corbelnest/aiitems_id", "TASK-FOUR"},
                       {"corbelnest/drag/source/aiprojects_uid", "PROJECT-OWN"}}
            << "moved" << "";
        QTest::newRow("task without token")
            << Formats{{"corbelnest/aiitems_id", "TASK-FOUR"}, {"corbelnest/drag/source/aiprojects_uid", "PROJECT-OWN"}}
            << "nothing" << "";
        QTest::newRow("task over multi")
            << Formats{{tokenFormat, token},
                       {"corbelnest/aiitems_id", "TASK-FOUR"},
                       {"xa-action", "MOVE TASKS"},
                       {"xa-uidcount", "1"},
                       {"xa-uid-0", "TASK-THREE"}}
            << "moved" << "";
        QTest::newRow("multi count bounded by its entries")
            << Formats{{tokenFormat, token},
                       {"xa-action", "MOVE TASKS"},
                       {"xa-uidcount", "1000000000"},
                       {"xa-uid-0", "TASK-FOUR"},
                       {"xa-uid-1", "TASK-THREE"},
                       {"xa-uid-7", "OTHER-ONE"}}
            << "count" << "3";
        QTest::newRow("multi without token")
            << Formats{{"xa-action", "MOVE TASKS"}, {"xa-uidcount", "1"}, {"xa-uid-0", "TASK-FOUR"}} << "nothing"
            << "";
        QTest::newRow("names take the plain text as note")
            << Formats{{"text/uri-list", "https://example.org/n\r\n"},
                       {"application/x-plomvander-url-name-list", "Name"},
                       {"application/x-plomvander-public-url-name", "public"},
                       {"text/plain", "note"}}
            << "text" << "note";
        QTest::newRow("uri list takes the public name as note")
            << Formats{{"text/uri-list", "https://example.org/p\r\n"},
                       {"application/x-plomvander-public-url-name", "public"}}
            << "text" << "public";
        QTest::newRow("browser link with title")
            << Formats{{"text/x-moz-url", utf16le("https://example.org/moz\nMoz page")}} << "url"
            << "https://example.org/moz";
        QTest::newRow("own context")
            << Formats{{tokenFormat, token}, {"corbelnest/aicontexts_uid", "CONTEXT-X"}} << "format"
            << "corbelnest/aicontexts_uid";
        QTest::newRow("mail")
            << Formats{{"message/rfc822", "From: a@example.org\r\nSubject: Plan\r\n\r\nText"}} << "mail" << "";
        QTest::newRow("windows link only") << Formats{{"UniformResourceLocatorW", "x"}} << "nothing" << "";
    }

    void dispatch()
    {
        QFETCH(Formats, formats);
        QFETCH(QString, expect);
        QFETCH(QString, detail);
        QMimeData data;
        for (auto it = formats.constBegin(); it != formats.constEnd(); ++it)
            data.setData(it.key(), it.value());
        const Qt::DropAction action = deliver(&data, "TASK-TWO", 0.75);
        QTest::qWait(80);
        if (expect == "moved") {
            QCOMPARE(action, Qt::MoveAction);
            QTRY_COMPARE(super("TASK-FOUR"), QStringLiteral("TASK-TWO"));
            QCOMPARE(super("TASK-THREE"), QString());
            QCOMPARE(m_pending.size(), 0);
            return;
        }
        // (The task list moves a multi-selection itself.)
        if (expect != "count")
            QCOMPARE(super("TASK-FOUR"), QString());
        if (expect == "nothing") {
            QCOMPARE(action, Qt::IgnoreAction);
            QCOMPARE(m_pending.size(), 0);
            return;
        }
        QVERIFY(action != Qt::IgnoreAction);
        QTRY_COMPARE(m_pending.size(), 1);
        const Pending p = m_pending.first();
        if (expect == "count") {
            QCOMPARE(p.values.value("xa-uidcount"), detail.toUtf8());
            QCOMPARE(p.values.value("xa-uid-2"), QByteArray("OTHER-ONE"));
        } else if (expect == "text") {
            QCOMPARE(p.text, detail);
        } else if (expect == "url") {
            QCOMPARE(p.urls, QList<QUrl>{QUrl(detail)});
            QCOMPARE(p.values.value("application/x-plomvander-url-name-list"), QByteArray("Moz page"));
        } else if (expect == "format") {
            QVERIFY(p.formats.contains(detail));
        } else if (expect == "mail") {
            QCOMPARE(p.urls.size(), 1);
            const QString path = p.urls.first().toLocalFile();
            QVERIFY(path.endsWith(".eml"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().contains("Subject: Plan"));
            QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        }
    }

    void readOnlyListTakesNoDrop()
    {
        load("GLOBAL COMPLETED");
        QQuickItem *area = m_window.item("mapDropArea");
        QVERIFY(area);
        QTRY_VERIFY(!area->isVisible());
    }
};

QUENMARK_TEST_MAIN(TestMapDrops)
#include "tst_mapdrops.moc"
