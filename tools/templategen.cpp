// Build-time generator of the included project templates.
//
//   quenmark_templategen <output folder> <description> [<description> ...]
//
// Descriptions named Export-<locale>.txt.in are the fixed texts of the
// report and mail templates instead (see writeExportTemplates): the
// templates of resources/templates/Export are written once and filled per
// language into <output>/<locale>/Export/ with their previews.
//
// Reads the readable template descriptions (resources/templates/*.txt.in)
// and writes, for each language, <output>/<locale>/Projects/ with one
// version-7 template file (".qtb") per template, the index
// "Templates.plist" and the template icons, plus <output>/templates.qrc
// that compiles them in under ":/QMLUI/Templates/<locale>/Projects/".
// Uids and contents depend only on the description, so every build writes
// the same files.
#include "core/XAHelper.h"
#include "store/DBHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QUrl>
#include <QVariant>
#include <QXmlStreamWriter>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Turns plain-text descriptions into files for the program's resources. A project description is
// first parsed completely into a Description, whose templates hold their projects as flat lists;
// positions in those lists then become parent links and uids in the SQLite files. An export table
// becomes a lookup of translations that fills the placeholders of the source files. main()
// collects the paths of the written files in a resource list and saves it last. Faults found in
// the input end the program through fail(), so the writers work on complete, checked data.
struct Task
{
    QString name;
    QString note;
};

// One project of a template. The parent is kept as an index because the list grows while it is
// read, which may move its elements and would break a pointer. The index is smaller than the
// project's own, or -1 for the root.
struct Project
{
    QString name;
    int depth = 0;
    int parent = -1;   // index in the template's project list
    std::vector<Task> tasks;
};

struct Template
{
    QString file;
    QString uid;
    QString title;
    std::vector<Project> projects;   // the root first, then depth first
};

// The lanes belong to the whole description: writeTemplateFile() gives the same lanes to each
// project of each template.
struct Description
{
    QString locale;
    QStringList lanes;
    std::vector<Template> templates;
};

// Ends the process with code 1 and does not return, so callers need no error path after it.
// std::exit() runs no destructors of local objects, and files already written stay in the output
// folder.
[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "quenmark_templategen: %s\n", qPrintable(message));
    std::exit(1);
}

// Reads one word and its value per line and adds them to the template opened last; errors name the
// file and line. The returned description has a locale, at least one lane, and for each template a
// uid, a title and a root project at index 0.
Description readDescription(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1").arg(path));
    QTextStream in(&file);
    // Without this the stream would decode by the locale of the build machine, and accented names
    // could differ between machines.
    in.setCodec("UTF-8");
    Description d;
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString raw = in.readLine();
        ++lineNumber;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The trimmed line is not empty here and only white space precedes its first character, so
        // that character's position is the number of leading blanks.
        const int indent = raw.indexOf(line.at(0));
        const int space = line.indexOf(QLatin1Char(' '));
        const QString word = space < 0 ? line : line.left(space);
        const QString value = space < 0 ? QString() : line.mid(space + 1).trimmed();
        const auto where = [&] { return QStringLiteral("%1:%2").arg(path).arg(lineNumber); };
        if (value.isEmpty())
            fail(where() + QStringLiteral(": \"%1\" needs a value").arg(word));

        if (word == QLatin1String("locale")) {
            d.locale = value;
        } else if (word == QLatin1String("lanes")) {
            for (const QString &lane : value.split(QLatin1Char('|')))
                d.lanes << lane.trimmed();
        } else if (word == QLatin1String("template")) {
            d.templates.push_back(Template{value, QString(), QString(), {}});
        } else if (d.templates.empty()) {
            // The branches above work without a template; those below use templates.back(), which
            // needs a non-empty list.
            fail(where() + QStringLiteral(": \"%1\" before the first template").arg(word));
        } else if (word == QLatin1String("uid")) {
            d.templates.back().uid = value;
        } else if (word == QLatin1String("title")) {
            d.templates.back().title = value;
        } else if (word == QLatin1String("project")) {
            if (indent % 2)
                fail(where() + QStringLiteral(": indent by two blanks per level"));
            Template &t = d.templates.back();
            Project p;
            p.name = value;
            p.depth = indent / 2;
            // Both conditions have to agree: the first project sits at depth 0 and no later one
            // does. This keeps the root single and at index 0.
            if (t.projects.empty() != (p.depth == 0))
                fail(where() + QStringLiteral(": one root project per template, at the left margin"));
            // Walks back past siblings and deeper projects to the nearest one a level up. After
            // depths 0, 1, 2 a project of depth 1 passes 2 and 1 and gets parent 0. After 0, 1 a
            // project of depth 3 meets depth 1, shallower than the wanted 2, and is refused
            // because a level was skipped.
            for (int i = int(t.projects.size()) - 1; i >= 0; --i) {
                if (t.projects[i].depth == p.depth - 1) {
                    p.parent = i;
                    break;
                }
                if (t.projects[i].depth < p.depth - 1)
                    fail(where() + QStringLiteral(": project indented too far"));
            }
            if (p.depth > 0 && p.parent < 0)
                fail(where() + QStringLiteral(": project without parent"));
            t.projects.push_back(p);
        } else if (word == QLatin1String("task")) {
            Template &t = d.templates.back();
            if (t.projects.empty())
                fail(where() + QStringLiteral(": task before the first project"));
            // A task belongs to the last project one level above it.
            const int depth = indent / 2 - 1;
            // A task indented by 4 blanks wants depth 4 / 2 - 1 = 1. At the left margin the wanted
            // depth is -1, which no project has, so the search fails.
            int owner = -1;
            for (int i = int(t.projects.size()) - 1; i >= 0; --i) {
                if (t.projects[i].depth == depth) {
                    owner = i;
                    break;
                }
            }
            if (owner < 0)
                fail(where() + QStringLiteral(": task without project"));
            t.projects[owner].tasks.push_back(Task{value, QString()});
        } else if (word == QLatin1String("note")) {
            Template &t = d.templates.back();
            // The pointer into a task list is used at once, before anything is added that could
            // move the tasks. A second note for the same task replaces the first.
            Task *last = nullptr;
            for (Project &p : t.projects) {
                if (!p.tasks.empty())
                    last = &p.tasks.back();
            }
            if (!last)
                fail(where() + QStringLiteral(": note without task"));
            last->note = value;
        } else {
            fail(where() + QStringLiteral(": unknown word \"%1\"").arg(word));
        }
    }
    // Completeness is checked after the last line, since uid, title and projects may follow their
    // template line in any order.
    if (d.locale.isEmpty() || d.lanes.isEmpty() || d.templates.empty())
        fail(path + QStringLiteral(": needs locale, lanes and at least one template"));
    for (const Template &t : d.templates) {
        if (t.uid.isEmpty() || t.title.isEmpty() || t.projects.empty())
            fail(path + QStringLiteral(": template %1 needs uid, title and a project").arg(t.file));
    }
    return d;
}

// Runs one statement with the values bound to its question marks in order. On an error it prints
// the statement and the database's message and returns false; stopping is left to the caller. The
// query is destroyed on return, so it does not hold the connection when that is closed and
// removed.
bool exec(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    ok = ok && query.exec();
    if (!ok)
        std::fprintf(stderr, "quenmark_templategen: %s: %s\n", qPrintable(sql),
                     qPrintable(query.lastError().text()));
    return ok;
}

// One template file in the layout of schema version 7: the tables of the
// program's schema without the cloud login table, version "7".
void writeTemplateFile(const QString &path, const Description &d, const Template &t)
{
    // Starts without a file, since tables and rows left from an earlier build would clash with the
    // new ones.
    QFile::remove(path);
    const QString connection = QStringLiteral("TEMPLATEGEN");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            fail(QStringLiteral("cannot create %1: %2").arg(path, db.lastError().text()));
        // Small pages: most of the file is the root pages of empty tables.
        exec(db, QStringLiteral("PRAGMA page_size = 1024"));
        // The tables come after the page size, because SQLite takes a new page size directly only
        // while the database is still empty.
        DBHandler handler;
        handler.createSQLiteTablesOnConnection(db);
        ok = exec(db, QStringLiteral("drop table logindetails"))
            && exec(db, QStringLiteral("update aiconfig set value='7' where ckey='database.tables.version'"));

        // A fixed date and the file name make the uids repeat from build to build. For Sprint.qtb
        // the second project ends in /Sprint/P1, its first lane in /Sprint/P1/L0 and the file's
        // first task in /Sprint/T0.
        const QString base = QFileInfo(t.file).completeBaseName();
        const QString stamp = QStringLiteral("2017-06-07 09:00:00 000 +0000/") + base;
        ok = ok && db.transaction();
        // Counts across all projects of the file; restarting per project would repeat task uids,
        // which contain no project number.
        int taskNumber = 0;
        for (int p = 0; ok && p < int(t.projects.size()); ++p) {
            const Project &project = t.projects[size_t(p)];
            const QString uid = stamp + QStringLiteral("/P%1").arg(p);
            const QVariant parent = project.parent < 0
                ? QVariant(QString::fromLatin1(""))
                : QVariant(stamp + QStringLiteral("/P%1").arg(project.parent));
            // The colorder of a project is the number of earlier projects with the same parent.
            // With parents -1, 0, 1, 0 the fourth project has one such sibling before it and gets
            // 1.
            int position = 0;
            for (int s = 0; s < p; ++s) {
                if (t.projects[size_t(s)].parent == project.parent)
                    ++position;
            }
            ok = exec(db, QStringLiteral(
                         "insert into aiprojects (uid, name, super_uid, colorder, defaults_behaviour, "
                         "priority, flagged, category, task_type, task_priority, protectionlevel, status, "
                         "runstatus) values (?, ?, ?, ?, 0, 0, 0, 0, 0, 1, 0, 0, 0)"),
                      {uid, project.name, parent, position});
            // Lanes are stored per project, so each project gets its own rows; the lane's place in
            // the description serves as both colorder and uid suffix.
            for (int l = 0; ok && l < d.lanes.size(); ++l) {
                ok = exec(db, QStringLiteral(
                             "insert into aikanbanstreams (uid, ASSOC_TYPE, ASSOC_TARGET, colorder, name, "
                             "flagged) values (?, 'P', ?, ?, ?, 0)"),
                          {uid + QStringLiteral("/L%1").arg(l), uid, l, d.lanes.at(l)});
            }
            for (const Task &task : project.tasks) {
                if (!ok)
                    break;
                // A task without a note gets NULL as its comment: QVariant(QVariant::String) is a
                // null value of type string.
                ok = exec(db, QStringLiteral(
                             "insert into aiitems (uid, name, aiprojects_uid, priority, flagged, "
                             "task_type, consulted, progresspercent, protectionlevel, comment) "
                             "values (?, ?, ?, 1, 0, 0, '0', 0, 0, ?)"),
                          {stamp + QStringLiteral("/T%1").arg(taskNumber++), task.name, uid,
                           task.note.isEmpty() ? QVariant(QVariant::String) : QVariant(task.note)});
            }
        }
        // After a failed insert the commit is skipped, and closing the connection drops the open
        // transaction.
        ok = ok && db.commit();
        db.close();
    }
    // Comes after the inner block because Qt wants no QSqlDatabase object or query left on a
    // connection that is removed; db is out of scope by now. The name is then free for the next
    // template.
    QSqlDatabase::removeDatabase(connection);
    if (!ok)
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Writes a property list with one dict per template, in the order of the description. The XML
// writer escapes the values, so a title may contain an ampersand or angle brackets.
void writeIndex(const QString &path, const Description &d)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write %1").arg(path));
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("array"));
    for (const Template &t : d.templates) {
        xml.writeStartElement(QStringLiteral("dict"));
        // A list of pairs keeps the keys in this order, which a hash would not promise. The image
        // value is the common start of the icon file names that main() passes to writeIcon().
        const QList<QPair<QString, QString>> entries = {
            {QStringLiteral("uid"), t.uid},
            {QStringLiteral("title"), t.title},
            {QStringLiteral("comment"), QString()},
            {QStringLiteral("image"), QStringLiteral("ProjectTemplate")},
            {QStringLiteral("template"), t.file}};
        for (const auto &entry : entries) {
            xml.writeTextElement(QStringLiteral("key"), entry.first);
            xml.writeTextElement(QStringLiteral("string"), entry.second);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
}

// The template icon: a sheet with three lane columns and cards.
void writeIcon(const QString &path, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The drawing is laid out on a grid of 48 units and scaled by s: 1 at 48 px, 0.75 at 36 px
        // and about 2.67 at 128 px.
        const qreal s = size / 48.0;
        painter.setPen(QPen(QColor(0x5a, 0x6b, 0x7d), 1.5 * s));
        painter.setBrush(QColor(0xf7, 0xf9, 0xfb));
        painter.drawRoundedRect(QRectF(4 * s, 6 * s, 40 * s, 36 * s), 4 * s, 4 * s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3d, 0x8b, 0xd9));
        painter.drawRoundedRect(QRectF(4 * s, 6 * s, 40 * s, 7 * s), 3 * s, 3 * s);
        const QColor cards[] = {QColor(0xf2, 0xa5, 0x3c), QColor(0x6c, 0xbf, 0x6a), QColor(0x9b, 0x7b, 0xd4)};
        for (int c = 0; c < 3; ++c) {
            const qreal x = (8 + c * 12.5) * s;
            painter.setBrush(cards[c]);
            // The columns get 3, 2 and 1 cards. They start at 8, 20.5 and 33 units, and the last
            // ends at 42.5, inside the sheet's edge at 44.
            for (int r = 0; r < 3 - c; ++r)
                painter.drawRoundedRect(QRectF(x, (16 + r * 8) * s, 9.5 * s, 6 * s), 1.5 * s, 1.5 * s);
        }
    }
    if (!image.save(path, "PNG"))
        fail(QStringLiteral("cannot write %1").arg(path));
}

// --- Export templates ------------------------------------------------------
// An export text table (Export-<locale>.txt.in): "locale <code>" and lines
// "English text = translation". The sources are the files ending ".in" in
// the folder "Export" beside the table; "{{text}}" in them becomes the
// translation (or the text itself), {{SITE}} the product's web address and
// {{SITEHOST}} its host name.
struct ExportTexts
{
    QString locale;
    QHash<QString, QString> texts;
};

// Builds the lookup from English text to translation; when a text occurs twice, the later line
// wins. A table without a locale is refused, because main() forms the folder and the resource path
// from it.
ExportTexts readExportTexts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1").arg(path));
    QTextStream in(&file);
    in.setCodec("UTF-8");
    ExportTexts t;
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("locale "))) {
            t.locale = line.mid(7).trimmed();
            continue;
        }
        // Splits at the last separator, so the English text may contain " = " but the translation
        // may not: "a = b = c" gives "a = b" and "c". A line with nothing after the equals sign is
        // refused, as trimming has removed the blank the separator needs.
        const int eq = line.lastIndexOf(QLatin1String(" = "));
        if (eq <= 0)
            fail(QStringLiteral("%1:%2: expected \"text = translation\"").arg(path).arg(lineNumber));
        t.texts.insert(line.left(eq).trimmed(), line.mid(eq + 3).trimmed());
    }
    if (t.locale.isEmpty())
        fail(QStringLiteral("%1: no locale").arg(path));
    return t;
}

// Copies the source in one pass and replaces the placeholders on the way. Inserted text is not
// searched again, so braces in a translation stay as they are. The name serves only the error
// message.
QString fillExportTexts(const QString &source, const ExportTexts &t, const QString &name)
{
    const QString site = XAHelper::productWebAddress();
    QString out;
    int from = 0;
    while (true) {
        const int open = source.indexOf(QLatin1String("{{"), from);
        if (open < 0)
            break;
        const int close = source.indexOf(QLatin1String("}}"), open);
        if (close < 0)
            fail(QStringLiteral("%1: \"{{\" without \"}}\"").arg(name));
        const QString key = source.mid(open + 2, close - open - 2);
        out += source.midRef(from, open - from);
        QString value;
        if (key == QLatin1String("SITE"))
            value = site;
        else if (key == QLatin1String("SITEHOST"))
            value = QUrl(site).host();
        else
            value = t.texts.value(key, key);
        // Escaped for HTML, so that an ampersand or angle bracket in a translation is shown as
        // text. The lookup takes the key exactly as it stands between the braces, blanks included.
        out += value.toHtmlEscaped();
        from = close + 2;
    }
    out += source.midRef(from);
    return out;
}

// A preview of a report layout, 147 x 168: a page with a title bar and
// cards (lists) or rows (tables).
void writePreview(const QString &path, const QString &layout)
{
    const int w = 147;
    const int h = 168;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const bool blue = layout == QLatin1String("ActionListFull");
        const bool table = layout.startsWith(QLatin1String("ActionTable"));
        const QColor accent(0x4a, 0x6c, 0x9b);
        p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 4.5, w - 13, h - 9));
        p.setPen(Qt::NoPen);
        if (table) {
            p.setBrush(accent);
            p.drawRect(QRectF(12, 12, w - 24, 10));
            // The table is 147 - 24 = 123 px wide, so six columns take 20.5 px each and nine about
            // 13.7 px.
            const int columns = layout == QLatin1String("ActionTableFull") ? 9 : 6;
            const qreal cw = (w - 24.0) / columns;
            for (int r = 0; r < 11; ++r) {
                const qreal y = 26 + r * 12;
                if (r == 0 || r == 6) {
                    p.setBrush(QColor(0xe8, 0xee, 0xf7));
                    p.drawRect(QRectF(12, y, w - 24, 9));
                    continue;
                }
                p.setBrush(QColor(0xcf, 0xd6, 0xe0));
                for (int c = 0; c < columns; ++c)
                    p.drawRect(QRectF(13 + c * cw, y + 3, cw * (0.4 + 0.4 * ((r + c) % 2)), 3));
            }
        } else {
            p.setBrush(blue ? accent : QColor(0xe4, 0xe4, 0xe4));
            p.drawRect(QRectF(12, 12, w - 24, 14));
            for (int k = 0; k < 4; ++k) {
                // The four cards start at 32, 64, 96 and 128; the last ends at 155.5, above the
                // page's lower edge at 163.5. Their title bars shrink by 6 px per card, from 60 to
                // 42.
                const qreal y = 32 + k * 32;
                p.setPen(QPen(blue ? QColor(0xc3, 0xd2, 0xe8) : QColor(0xd6, 0xd6, 0xd6), 1));
                p.setBrush(blue ? QColor(0xf6, 0xf9, 0xfd) : Qt::white);
                p.drawRect(QRectF(16.5, y + 0.5, w - 33, 27));
                p.setPen(Qt::NoPen);
                p.setBrush(accent);
                p.drawRect(QRectF(21, y + 5, 60 - k * 6, 4));
                p.setBrush(QColor(0xbb, 0xbb, 0xbb));
                p.drawRect(QRectF(21, y + 12, 40, 2.5));
                p.drawRect(QRectF(21, y + 18, w - 52 - k * 4, 2.5));
            }
        }
    }
    if (!image.save(path, "PNG"))
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Writes the export templates of one language and returns their names.
QStringList writeExportTemplates(const QString &tablePath, const ExportTexts &t, const QString &folder)
{
    const QDir sources(QFileInfo(tablePath).absolutePath() + QStringLiteral("/Export"));
    QStringList files;
    for (const QString &name : sources.entryList({QStringLiteral("*.in")}, QDir::Files, QDir::Name)) {
        QFile in(sources.filePath(name));
        if (!in.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read %1").arg(in.fileName()));
        // Drops the three characters of ".in": ActionTableFull.html.in becomes
        // ActionTableFull.html, and the layout passed to writePreview() is ActionTableFull.
        const QString target = name.left(name.size() - 3);
        const QByteArray bytes = fillExportTexts(QString::fromUtf8(in.readAll()), t, target).toUtf8();
        QFile out(folder + QLatin1Char('/') + target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            fail(QStringLiteral("cannot write %1").arg(out.fileName()));
        files << target;
        if (target.endsWith(QLatin1String(".html")) && target.startsWith(QLatin1String("Action"))) {
            const QString layout = target.left(target.size() - 5);
            writePreview(folder + QLatin1Char('/') + layout + QStringLiteral(".png"), layout);
            files << layout + QStringLiteral(".png");
        }
    }
    return files;
}

} // namespace

// Tells the two kinds of input apart by file name: the prefix Export- means a text table, anything
// else is read as a project description. Folders are created before the writers run, because
// opening a file for writing does not create its folder.
int main(int argc, char **argv)
{
    // QCoreApplication is enough, since the pictures are painted into QImage without text; the
    // build needs no display.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        fail(QStringLiteral("usage: quenmark_templategen <output folder> <description>..."));
    const QString out = args.at(1);

    // The resource list is gathered in memory and saved at the end, so when fail() stops an
    // earlier step no new list is written.
    QString qrc;
    QTextStream qrcText(&qrc);
    qrcText << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (int i = 2; i < args.size(); ++i) {
        if (QFileInfo(args.at(i)).fileName().startsWith(QLatin1String("Export-"))) {
            const ExportTexts t = readExportTexts(args.at(i));
            const QString folder = out + QStringLiteral("/") + t.locale + QStringLiteral("/Export");
            if (!QDir().mkpath(folder))
                fail(QStringLiteral("cannot create %1").arg(folder));
            for (const QString &f : writeExportTemplates(args.at(i), t, folder))
                qrcText << "  <file alias=\"QMLUI/Templates/" << t.locale << "/Export/" << f.toHtmlEscaped() << "\">"
                        << (folder + "/" + f).toHtmlEscaped() << "</file>\n";
            continue;
        }
        const Description d = readDescription(args.at(i));
        const QString folder = out + QStringLiteral("/") + d.locale + QStringLiteral("/Projects");
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("cannot create %1").arg(folder));
        QStringList files;
        for (const Template &t : d.templates) {
            writeTemplateFile(folder + "/" + t.file, d, t);
            files << t.file;
        }
        writeIndex(folder + QStringLiteral("/Templates.plist"), d);
        writeIcon(folder + QStringLiteral("/ProjectTemplate.png"), 128);
        writeIcon(folder + QStringLiteral("/ProjectTemplate36px.png"), 36);
        writeIcon(folder + QStringLiteral("/ProjectTemplate48px.png"), 48);
        files << QStringLiteral("Templates.plist") << QStringLiteral("ProjectTemplate.png")
              << QStringLiteral("ProjectTemplate36px.png") << QStringLiteral("ProjectTemplate48px.png");
        for (const QString &f : files) {
            qrcText << "  <file alias=\"QMLUI/Templates/" << d.locale << "/Projects/" << f.toHtmlEscaped()
                    << "\">" << (folder + "/" + f).toHtmlEscaped() << "</file>\n";
        }
    }
    qrcText << "</qresource>\n</RCC>\n";
    qrcText.flush();

    const QString qrcPath = out + QStringLiteral("/templates.qrc");
    QFile file(qrcPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(qrc.toUtf8()) < 0)
        fail(QStringLiteral("cannot write %1").arg(qrcPath));
    return 0;
}
