// Project templates as a user uses them in the running main window: a
// project is saved with "Save as Template" under a typed name (odd ones
// among them), the template picker lists it, choosing it there makes the
// project again, at the top level or under the selected project. The copy
// is compared field by field with the project as it was saved, read by the
// test's own statements: its live sub-projects, lanes and tasks with their
// notes, dates, repeat rules and links by name; the source is changed
// between saving and using, and nothing outside the template folder may
// change on disk but the library file.
#include "MainWindowHarness.h"

#include "store/XADBHelper.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QSqlQuery>

namespace {

QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

QVariant null() { return LibraryFixture::null(); }

const QStringList kProjectFields = {"name", "type", "colorder", "viewsettings", "comment", "priority", "flagged",
                                    "category", "task_priority", "status", "runstatus", "start_dt", "end_dt",
                                    "review_dt", "custom_icon_id"};
const QStringList kLaneFields = {"name", "colorder", "color", "status", "comment", "flagged"};
const QStringList kTaskFields = {"name", "type", "priority", "start_dt", "end_dt", "completed_dt", "flagged",
                                 "category", "task_type", "comment", "review_dt", "location", "url", "repeat",
                                 "duration", "protectionlevel", "progresspercent", "repeat_dt"};

// The values of one row as text, NULL shown as such.
QString fields(const QString &table, const QStringList &names, const QString &uid)
{
    QSqlQuery q(master());
    q.prepare("select " + names.join(", ") + " from " + table + " where uid=?");
    q.addBindValue(uid);
    QStringList out;
    if (q.exec() && q.next())
        for (int i = 0; i < names.size(); ++i)
            out << names.at(i) + "=" + (q.value(i).isNull() ? QString("<null>") : q.value(i).toString());
    return out.join(" ");
}

using Keep = std::function<bool(const QString &table, const QString &uid)>;

// The name of a linked row; "-" for none or one that does not count.
QString nameOf(const QString &table, const QString &uid, const Keep &keep)
{
    if (uid.isEmpty() || !keep(table, uid))
        return QStringLiteral("-");
    const QVariant name = LibraryFixture::value(master(), "select name from " + table + " where uid=?", {uid});
    return name.isValid() ? name.toString() : QStringLiteral("?");
}

// A project subtree as text without uids. keep says which rows count: the
// source's live rows, every row of a copy.
QStringList tree(const QString &project, const Keep &keep, const QString &indent = QString())
{
    QStringList out{indent + "project " + fields("aiprojects", kProjectFields, project)};
    QStringList lanes, tasks, children;
    QSqlQuery q(master());
    q.prepare("select uid from aikanbanstreams where ASSOC_TARGET=?");
    q.addBindValue(project);
    q.exec();
    while (q.next())
        if (keep("aikanbanstreams", q.value(0).toString()))
            lanes << indent + "  lane " + fields("aikanbanstreams", kLaneFields, q.value(0).toString());
    q.prepare("select uid, coalesce(super_uid, ''), coalesce(repeat_super_uid, ''), coalesce(kanban_uid, '') "
              "from aiitems where aiprojects_uid=?");
    q.addBindValue(project);
    q.exec();
    while (q.next())
        if (keep("aiitems", q.value(0).toString()))
            tasks << indent + "  task " + fields("aiitems", kTaskFields, q.value(0).toString())
                    + " parent=" + nameOf("aiitems", q.value(1).toString(), keep)
                    + " repeatof=" + nameOf("aiitems", q.value(2).toString(), keep)
                    + " lane=" + nameOf("aikanbanstreams", q.value(3).toString(), keep);
    q.prepare("select uid, name from aiprojects where super_uid=? order by name");
    q.addBindValue(project);
    q.exec();
    while (q.next())
        if (keep("aiprojects", q.value(0).toString()))
            children << q.value(0).toString();
    lanes.sort();
    tasks.sort();
    out << lanes << tasks;
    for (const QString &child : children)
        out << tree(child, keep, indent + "  ");
    return out;
}

// Every file below HOME with its size, but the library file's own.
QMap<QString, qint64> filesOnDisk()
{
    QMap<QString, qint64> out;
    const QString library = TestDatabase::masterPath();
    QDirIterator it(TestEnvironment::homePath(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(library))
            out.insert(path, it.fileInfo().size());
    }
    return out;
}

// The name the picker shows for a typed name, by the rules of a file name:
// blanks at the ends dropped, separators and control characters "_", dots
// that would hide the file "_", a typed extension dropped, at most 231
// bytes (room for a count, the extension and the file's journal while it is
// written), a taken name counted on.
QString expectedTitle(const QString &typed, const QStringList &taken)
{
    QString name = typed.trimmed();
    if (name.endsWith(".qtb", Qt::CaseInsensitive))
        name = name.chopped(4).trimmed();
    for (QChar &c : name)
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control)
            c = '_';
    for (int i = 0; i < name.size() && name.at(i) == '.'; ++i)
        name[i] = '_';
    while (name.toUtf8().size() > 231)
        name = name.left(name.size() - (name.at(name.size() - 1).isLowSurrogate() ? 2 : 1)).trimmed();
    QString title = name;
    for (int n = 0; taken.contains(title); ++n)
        title = name + "_" + QString::number(n);
    return title;
}

} // namespace

class TestTemplateUse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.join(" / ");
            return 1;
        });
        QVERIFY(m_window.open());
        m_map = m_window.map();
        m_panel = m_window.item("menu_content_");
        QVERIFY(m_panel);
        buildSource();
        m_map->reloadLibrary();
    }

    void cleanupTestCase()
    {
        m_window.close();
        XAQMLHelper::setResponder(nullptr);
    }

    // Each row saves the source under a typed name and makes it again; the
    // rows run in order on one library, so names clash with earlier ones.
    void saveAndUse_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("under");
        QTest::newRow("plain name, top level") << "Weekly plan" << "";
        QTest::newRow("the same name again") << "Weekly plan" << "";
        QTest::newRow("under a selected project") << "Weekly plan" << "pB";
        QTest::newRow("slashes and dots") << " a/b\\c.d.qtb " << "";
        QTest::newRow("a leading dot") << ".hidden plan" << "";
        QTest::newRow("only dots and a name") << "...x" << "pB";
        QTest::newRow("non-Latin") << QString::fromUtf8("Umzug – 引っ越し ✓ Ωμέγα") << "";
        QTest::newRow("very long") << QString("Long template name ").repeated(20) << "";
        QTest::newRow("very long non-Latin") << QString::fromUtf8("長い名前").repeated(40) << "";
        QTest::newRow("long name of emoji") << QString::fromUtf8("📋").repeated(70) << "";
    }

    void saveAndUse()
    {
        QFETCH(QString, typed);
        QFETCH(QString, under);
        const QString folder = XADBHelper::getUDFTemplatePath();
        const QStringList before = QDir(folder).entryList({"*.qtb"}, QDir::Files | QDir::Hidden);
        QStringList titles;
        for (const QString &file : before)
            titles << file.chopped(4);
        const QString title = expectedTitle(typed, titles);
        const QMap<QString, qint64> disk = filesOnDisk();

        // Save: the source selected in the Projects tab, the name typed.
        m_map->selectLibraryTab(1);
        m_panel->setProperty("selectedUID", "tq");
        QTRY_COMPARE(m_map->selectedLibraryUID(), QStringLiteral("tq"));
        m_dialogs.clear();
        XAQMLHelper::setResponderValues({{"inputGetLastValue", typed}});
        m_map->_exportSelectedProject();
        QVERIFY2(m_dialogs.size() == 1 && m_dialogs.first().startsWith("Save Template"), qPrintable(m_dialogs.join(" | ")));
        const QStringList saved = QDir(folder).entryList({"*.qtb"}, QDir::Files | QDir::Hidden);
        QCOMPARE(saved.size(), before.size() + 1);
        QVERIFY2(saved.contains(title + ".qtb"), qPrintable(saved.join(" | ")));
        const QStringList expected = tree("tq", [this](const QString &table, const QString &uid) {
            return m_live.value(table).contains(uid);
        }).mid(1);
        const QString rootFields = fields("aiprojects", kProjectFields, "tq");

        // The source changes before the template is used.
        ++m_changes;
        QVERIFY(LibraryFixture::exec(master(), "update aiitems set name=?, comment=? where uid='qa'",
                                     {QString("Plan it, version %1").arg(m_changes), QString("<p>Note %1</p>").arg(m_changes)}));
        QVERIFY(LibraryFixture::exec(master(), "update aiprojects set comment=? where uid='tq1'",
                                     {QString("changed %1").arg(m_changes)}));

        // Use: the picker lists it by its name; choosing it makes the project.
        if (under.isEmpty()) {
            m_map->selectLibraryTab(2);
        } else {
            m_map->selectLibraryTab(1);
            m_panel->setProperty("selectedUID", under);
            QTRY_COMPARE(m_map->selectedLibraryUID(), under);
        }
        QQuickItem *picker = nullptr;
        int row = -1;
        openPickerAt("title", title, &picker, &row);
        QVERIFY2(row >= 0, qPrintable(title));
        QSignalSpy ended(m_map, &AIActionMapWidget::templateImportEnded);
        QSignalSpy reloaded(m_map, &AIActionMapWidget::reloadAfterImportRequested);
        QMetaObject::invokeMethod(picker, "chooseUserTemplate", Q_ARG(QVariant, row));
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000);
        QVERIFY(ended.first().at(0).toBool());
        QTRY_VERIFY(!picker->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, 60000);
        const QString copy = ended.first().at(1).toString();
        QVERIFY(!copy.isEmpty() && copy != "tq");
        QCOMPARE(LibraryFixture::value(master(), "select coalesce(super_uid, '') from aiprojects where uid=?", {copy})
                     .toString(),
                 under);
        QCOMPARE(fields("aiprojects", kProjectFields, copy), rootFields);
        QCOMPARE(tree(copy, [](const QString &, const QString &) { return true; }).mid(1), expected);

        // On disk: one file more in the template folder, the rest as it was.
        QMap<QString, qint64> now = filesOnDisk();
        QStringList changed;
        for (auto it = now.constBegin(); it != now.constEnd(); ++it)
            if (!disk.contains(it.key()) || disk.value(it.key()) != it.value())
                changed << it.key();
        for (auto it = disk.constBegin(); it != disk.constEnd(); ++it)
            if (!now.contains(it.key()))
                changed << it.key();
        QCOMPARE(changed, QStringList{folder + "/" + title + ".qtb"});
    }

    // Templates of the folder that go wrong between listing and choosing, or
    // that are no template: the failure is shown, nothing is made.
    void brokenTemplatesInTheFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("deleted after listing") << "deleted";
        QTest::newRow("renamed after listing") << "renamed";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("without a project") << "empty";
        QTest::newRow("cut short") << "cut";
    }

    void brokenTemplatesInTheFolder()
    {
        QFETCH(QString, kind);
        const QString folder = XADBHelper::getUDFTemplatePath();
        const QString file = folder + "/Broken " + kind + ".qtb";
        m_map->selectLibraryTab(1);
        m_panel->setProperty("selectedUID", "tq");
        QTRY_COMPARE(m_map->selectedLibraryUID(), QStringLiteral("tq"));
        XAQMLHelper::setResponderValues({{"inputGetLastValue", "Broken " + kind}});
        m_map->_exportSelectedProject();
        QVERIFY(QFile::exists(file));
        QQuickItem *picker = nullptr;
        int row = -1;
        openPickerAt("file", file, &picker, &row);
        QVERIFY(row >= 0);
        const auto rewrite = [&file](const QByteArray &bytes) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(bytes), qint64(bytes.size()));
        };
        if (kind == "deleted") {
            QVERIFY(QFile::remove(file));
        } else if (kind == "renamed") {
            QVERIFY(QFile::rename(file, folder + "/Renamed.qtb"));
        } else if (kind == "garbage") {
            rewrite(QByteArray("SQLite format 3").append(QByteArray(5000, 'x')));
        } else if (kind == "empty") {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "emptytemplate");
                db.setDatabaseName(file);
                QVERIFY(db.open());
                QVERIFY(LibraryFixture::exec(db, "delete from aiprojects"));
                db.close();
            }
            QSqlDatabase::removeDatabase("emptytemplate");
        } else if (kind == "cut") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() / 3));
        }
        QStringList counts;
        for (const QString &table : {QString("aiprojects"), QString("aiitems"), QString("aikanbanstreams"),
                                     QString("aisynclog")})
            counts << QString::number(TestDatabase::rowCount(table));
        m_dialogs.clear();
        QSignalSpy ended(m_map, &AIActionMapWidget::templateImportEnded);
        QMetaObject::invokeMethod(picker, "chooseUserTemplate", Q_ARG(QVariant, row));
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000);
        QVERIFY(!ended.first().at(0).toBool());
        QTRY_COMPARE(m_dialogs.size(), 1);
        QVERIFY2(m_dialogs.first().startsWith("Add Project from Template failed"), qPrintable(m_dialogs.first()));
        QStringList after;
        for (const QString &table : {QString("aiprojects"), QString("aiitems"), QString("aikanbanstreams"),
                                     QString("aisynclog")})
            after << QString::number(TestDatabase::rowCount(table));
        QCOMPARE(after, counts);
        m_map->hideProjectFromTemplatePicker();
        QTRY_VERIFY(!picker->isVisible());
    }

    // A double click on a template chooses it twice while its project is
    // being made: one project is made, once.
    void chosenTwice()
    {
        m_map->selectLibraryTab(1);
        m_panel->setProperty("selectedUID", "tq");
        QTRY_COMPARE(m_map->selectedLibraryUID(), QStringLiteral("tq"));
        XAQMLHelper::setResponderValues({{"inputGetLastValue", "Twice"}});
        m_map->_exportSelectedProject();
        m_map->selectLibraryTab(2);
        QQuickItem *picker = nullptr;
        int row = -1;
        openPickerAt("title", "Twice", &picker, &row);
        QVERIFY(row >= 0);
        const int projects = TestDatabase::rowCount("aiprojects");
        m_dialogs.clear();
        QSignalSpy ended(m_map, &AIActionMapWidget::templateImportEnded);
        QSignalSpy reloaded(m_map, &AIActionMapWidget::reloadAfterImportRequested);
        QMetaObject::invokeMethod(picker, "chooseUserTemplate", Q_ARG(QVariant, row));
        QMetaObject::invokeMethod(picker, "chooseUserTemplate", Q_ARG(QVariant, row));
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, 60000);
        QTest::qWait(200);
        QCOMPARE(ended.count(), 1);
        QVERIFY(ended.first().at(0).toBool());
        QVERIFY(m_dialogs.isEmpty());
        // The template's two live projects, once.
        QCOMPARE(TestDatabase::rowCount("aiprojects"), projects + 2);
    }

private:
    // Opens the template picker and finds the user template whose value
    // under key (title or file) is value; row stays -1 when none is.
    void openPickerAt(const QString &key, const QString &value, QQuickItem **picker, int *row)
    {
        m_map->addProjectFromTemplate();
        QTRY_VERIFY((*picker = m_window.item("applicationTemplatePicker_")) && (*picker)->isVisible());
        const QVariantList own = (*picker)->property("userTemplates").toList();
        for (int i = 0; i < own.size(); ++i)
            if (own.at(i).toMap().value(key).toString() == value)
                *row = i;
    }

    // The source project "tq": a live sub-project with a task, a trashed one
    // with its branch, lanes (one deleted), tasks with notes, dates, a
    // repeat rule and its occurrence, subtasks two deep, a completed task,
    // tasks in the trash (flagged, or filed under it), contexts and an
    // attachment (which templates do not carry).
    void buildSource()
    {
        QSqlDatabase db = master();
        const auto add = [&](const QString &table, const QVariantMap &row, bool live) {
            QVERIFY(LibraryFixture::insertRow(db, table, row));
            if (live)
                m_live[table] << row.value("uid").toString();
        };
        const auto task = [&](const QString &uid, const QString &project, const QString &name,
                              const QVariantMap &extra, bool live = true) {
            QVariantMap row{{"uid", uid}, {"aiprojects_uid", project}, {"name", name}, {"priority", 1}, {"flagged", 0}};
            for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
                row.insert(it.key(), it.value());
            add("aiitems", row, live);
        };
        add("aiprojects", {{"uid", "tq"}, {"name", QString::fromUtf8("Büro's \"move\"")}, {"super_uid", null()},
                           {"comment", "<b>Root</b> note"}, {"viewsettings", "34"}, {"runstatus", 0},
                           {"start_dt", "2024-05-01 07:00:00 +0000"}, {"custom_icon_id", 3}}, true);
        add("aiprojects", {{"uid", "tq1"}, {"name", "Packing"}, {"super_uid", "tq"}, {"colorder", 2}}, true);
        add("aiprojects", {{"uid", "tq2"}, {"name", "Dropped"}, {"super_uid", "tq"}, {"deleted_flag", 1}}, false);
        add("aiprojects", {{"uid", "tq21"}, {"name", "Below dropped"}, {"super_uid", "tq2"}}, false);
        add("aikanbanstreams", {{"uid", "lq1"}, {"name", "Next"}, {"ASSOC_TYPE", "P"}, {"ASSOC_TARGET", "tq"},
                                {"colorder", 0}, {"color", "3"}}, true);
        add("aikanbanstreams", {{"uid", "lq2"}, {"name", QString::fromUtf8("Now ✓")}, {"ASSOC_TYPE", "P"},
                                {"ASSOC_TARGET", "tq"}, {"colorder", 1}}, true);
        add("aikanbanstreams", {{"uid", "lq3"}, {"name", "Gone"}, {"ASSOC_TYPE", "P"}, {"ASSOC_TARGET", "tq"},
                                {"deleted_flag", 1}}, false);
        task("qa", "tq", "Plan it", {{"comment", "<p>It's \"quoted\" &amp; <i>rich</i></p>"},
                                     {"start_dt", "2024-05-02 08:00:00 +0000"}, {"end_dt", "2024-05-03 17:00:00 +0000"},
                                     {"duration", 90}, {"kanban_uid", "lq2"}, {"flagged", 2}, {"priority", 3},
                                     {"location", "Hall"}, {"url", "https://example.org/a?b=c"}});
        task("qb", "tq", "Sub step", {{"super_uid", "qa"}, {"completed_dt", "2024-04-30 10:00:00 +0000"},
                                      {"kanban_uid", "lq1"}});
        task("qc", "tq", QString::fromUtf8("Sub sub 日本"), {{"super_uid", "qb"}, {"review_dt", "2024-05-10 06:00:00 +0000"},
                                                          {"progresspercent", 40}});
        task("qr", "tq", "Weekly check", {{"repeat", "w01:0100000"}, {"start_dt", "2024-05-06 09:00:00 +0000"}});
        task("qi", "tq", "Weekly check", {{"super_uid", "qr"}, {"repeat_super_uid", "qr"},
                                          {"repeat_dt", "2024-05-13 09:00:00 +0000"}, {"review_dt", "2024-05-13 09:00:00 +0000"}});
        task("qx", "tq", "Trashed", {{"deleted_flag", 1}}, false);
        task("qg", "tq", "Filed in the trash", {{"super_uid", "GLOBAL DELETED"}}, false);
        task("qd", "tq", "Was in a deleted lane", {{"kanban_uid", "lq3"}, {"task_type", 1}});
        task("qp", "tq1", "Boxes", {{"end_dt", "2024-05-20 18:00:00 +0000"}});
        task("qh", "tq21", "Hidden", {}, false);
        LibraryFixture::link(db, "kq1", "qa", "cH");
        LibraryFixture::link(db, "kq2", "qp", "cO", "R");
        QVERIFY(LibraryFixture::insertRow(db, "aiattachments", {{"uid", "aq1"}, {"itemuid", "qa"}, {"att_type", "URL"},
                                                                {"link", "https://example.org"}}));
    }

    MainWindowHarness::Window m_window;
    AIActionMapWidget *m_map = nullptr;
    QQuickItem *m_panel = nullptr;
    QStringList m_dialogs;
    QHash<QString, QStringList> m_live;
    int m_changes = 0;
};

QUENMARK_TEST_MAIN(TestTemplateUse)
#include "tst_templateuse.moc"
