#include "exchange/XAImportManager.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QRegularExpression>
#include <QTimeZone>
#include <QtConcurrent>
#include <zlib.h>

namespace {
XAImportManager::FileChooser &fileChooser()
{
    static XAImportManager::FileChooser chooser;
    return chooser;
}

// A file larger than this is refused before it is read.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

QString plainFromHtml(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

// The text of a richcontent element (its HTML body as plain text).
QString richContentText(const QDomElement &rich)
{
    QString html;
    QTextStream stream(&html);
    for (QDomNode n = rich.firstChild(); !n.isNull(); n = n.nextSibling())
        n.save(stream, 0);
    return plainFromHtml(html);
}

void walkMindMapNode(const QDomElement &node, int level, QVector<XAImportManager::Record> &out)
{
    XAImportManager::Record r;
    r.level = level;
    r.title = node.attribute(QStringLiteral("TEXT"));
    r.url = node.attribute(QStringLiteral("LINK"));
    for (QDomElement rich = node.firstChildElement(QStringLiteral("richcontent")); !rich.isNull();
         rich = rich.nextSiblingElement(QStringLiteral("richcontent"))) {
        const QString type = rich.attribute(QStringLiteral("TYPE")).toUpper();
        if (type == QLatin1String("NODE") && r.title.isEmpty())
            r.title = richContentText(rich);
        else if (type == QLatin1String("NOTE") || type == QLatin1String("DETAILS"))
            r.note = r.note.isEmpty() ? richContentText(rich) : r.note + QLatin1Char('\n') + richContentText(rich);
    }
    if (!node.attribute(QStringLiteral("LOCALIZED_TEXT")).isEmpty() && r.title.isEmpty())
        r.title = node.attribute(QStringLiteral("LOCALIZED_TEXT"));
    out.append(r);
    for (QDomElement child = node.firstChildElement(QStringLiteral("node")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("node")))
        walkMindMapNode(child, level + 1, out);
}

// Splits the records of a whole map into the project (the root) and its tasks.
XAImportManager::Parsed fromTree(const QVector<XAImportManager::Record> &all)
{
    XAImportManager::Parsed p;
    if (all.isEmpty()) {
        p.error = XAImportManager::tr("The file holds no map.");
        return p;
    }
    p.ok = true;
    p.projectTitle = all.first().title.simplified();
    for (int i = 1; i < all.size(); ++i) {
        XAImportManager::Record r = all.at(i);
        r.level -= 1;
        r.title = r.title.simplified();
        if (r.title.isEmpty())
            r.title = XAImportManager::tr("untitled");
        p.records.append(r);
    }
    return p;
}

QDomElement firstChildNS(const QDomElement &e, const QString &localName)
{
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (c.localName() == localName || c.tagName().endsWith(QLatin1Char(':') + localName))
            return c;
    return QDomElement();
}

void walkTopic(const QDomElement &topic, int level, QVector<XAImportManager::Record> &out)
{
    XAImportManager::Record r;
    r.level = level;
    r.title = firstChildNS(topic, QStringLiteral("Text")).attribute(QStringLiteral("PlainText"));
    r.url = firstChildNS(topic, QStringLiteral("Hyperlink")).attribute(QStringLiteral("Url"));
    const QDomElement notes = firstChildNS(firstChildNS(topic, QStringLiteral("NotesGroup")),
                                           QStringLiteral("NotesXhtmlData"));
    if (!notes.isNull())
        r.note = notes.attribute(QStringLiteral("PreviewPlainText"));
    const QDomElement task = firstChildNS(topic, QStringLiteral("Task"));
    if (!task.isNull()) {
        r.completed = task.attribute(QStringLiteral("TaskPercentage")).toInt() >= 100;
        r.startDate = XAImportManager::storedDateFromText(task.attribute(QStringLiteral("StartDate")));
        r.dueDate = XAImportManager::storedDateFromText(task.attribute(QStringLiteral("DueDate")));
        const int priority = task.attribute(QStringLiteral("TaskPriority")).remove(QRegularExpression("[^0-9]")).toInt();
        if (priority == 1)
            r.flagged = 1;
    }
    out.append(r);
    const QDomElement sub = firstChildNS(topic, QStringLiteral("SubTopics"));
    for (QDomElement c = sub.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (c.localName() == QLatin1String("Topic") || c.tagName().endsWith(QLatin1String(":Topic")))
            walkTopic(c, level + 1, out);
}

// One stored file of a zip archive (central directory read; stored or
// deflated); empty when missing, damaged or larger than the limit.
QByteArray zipEntry(const QByteArray &zip, const QString &name, qint64 limit)
{
    const auto u16 = [&zip](int at) -> quint32 {
        return at + 2 <= zip.size() ? quint32(uchar(zip[at])) | quint32(uchar(zip[at + 1])) << 8 : 0;
    };
    const auto u32 = [&u16](int at) -> quint32 { return u16(at) | u16(at + 2) << 16; };
    int eocd = -1;
    for (int i = zip.size() - 22; i >= 0 && i >= zip.size() - 22 - 65535; --i)
        if (u32(i) == 0x06054b50) {
            eocd = i;
            break;
        }
    if (eocd < 0)
        return {};
    const int entries = int(u16(eocd + 10));
    qint64 at = u32(eocd + 16);
    for (int e = 0; e < entries && at + 46 <= zip.size(); ++e) {
        if (u32(int(at)) != 0x02014b50)
            return {};
        const quint32 method = u16(int(at) + 10);
        const quint32 compSize = u32(int(at) + 20);
        const quint32 size = u32(int(at) + 24);
        const int nameLen = int(u16(int(at) + 28));
        const int extraLen = int(u16(int(at) + 30));
        const int commentLen = int(u16(int(at) + 32));
        const qint64 local = u32(int(at) + 42);
        const QString entryName = QString::fromUtf8(zip.mid(int(at) + 46, nameLen));
        at += 46 + nameLen + extraLen + commentLen;
        if (entryName != name)
            continue;
        if (local + 30 > zip.size() || u32(int(local)) != 0x04034b50 || qint64(size) > limit)
            return {};
        const qint64 dataAt = local + 30 + u16(int(local) + 26) + u16(int(local) + 28);
        if (dataAt + compSize > zip.size())
            return {};
        const QByteArray data = zip.mid(int(dataAt), int(compSize));
        if (method == 0)
            return data;
        if (method != 8)
            return {};
        QByteArray out(int(size), Qt::Uninitialized);
        z_stream s{};
        if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
            return {};
        s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        s.avail_in = uInt(data.size());
        s.next_out = reinterpret_cast<Bytef *>(out.data());
        s.avail_out = uInt(out.size());
        const int rc = inflate(&s, Z_FINISH);
        const qint64 produced = qint64(s.total_out);
        inflateEnd(&s);
        if (rc != Z_STREAM_END || produced != qint64(size))
            return {};
        return out;
    }
    return {};
}

int columnOf(const QStringList &header, const QStringList &names)
{
    for (const QString &n : names) {
        const int i = header.indexOf(n);
        if (i >= 0)
            return i;
    }
    return -1;
}
} // namespace

XAImportManager::XAImportManager(QObject *parent)
    : QObject(parent)
{
}

void XAImportManager::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

QString XAImportManager::storedDateFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        // "2014-01-14 17:00:00 +0000" and the forms without zone or time.
        static const char *const formats[] = {"yyyy-MM-dd HH:mm:ss t", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                                              "yyyy-MM-dd"};
        for (const char *f : formats) {
            dt = QDateTime::fromString(t, QLatin1String(f));
            if (dt.isValid())
                break;
        }
        if (!dt.isValid() && t.size() > 6 && (t.endsWith(QLatin1String("+0000")) || t.endsWith(QLatin1String("-0000")))) {
            dt = QDateTime::fromString(t.left(t.size() - 6), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            dt.setTimeSpec(Qt::UTC);
        }
    }
    if (!dt.isValid() || dt.date().year() < 1900)
        return QString();
    return XAHelper::qDateTimeToSQLDate(dt);
}

XAImportManager::Parsed XAImportManager::parseMindMap(const QByteArray &bytes)
{
    QDomDocument doc;
    QString message;
    if (!doc.setContent(bytes, false, &message)) {
        Parsed p;
        p.error = tr("The file is not a readable mind map (%1).").arg(message);
        return p;
    }
    const QDomElement map = doc.documentElement();
    if (map.tagName() != QLatin1String("map")) {
        Parsed p;
        p.error = tr("The file is not a mind map.");
        return p;
    }
    QVector<Record> all;
    const QDomElement root = map.firstChildElement(QStringLiteral("node"));
    if (!root.isNull())
        walkMindMapNode(root, 0, all);
    return fromTree(all);
}

XAImportManager::Parsed XAImportManager::parseMindManagerDocument(const QByteArray &xml)
{
    QDomDocument doc;
    QString message;
    if (!doc.setContent(xml, true, &message)) {
        Parsed p;
        p.error = tr("The map document cannot be read (%1).").arg(message);
        return p;
    }
    const QDomElement root = firstChildNS(firstChildNS(doc.documentElement(), QStringLiteral("OneTopic")),
                                          QStringLiteral("Topic"));
    QVector<Record> all;
    if (!root.isNull())
        walkTopic(root, 0, all);
    return fromTree(all);
}

XAImportManager::Parsed XAImportManager::parseMindManagerMap(const QByteArray &bytes)
{
    const QByteArray xml = zipEntry(bytes, QStringLiteral("Document.xml"), kMaxFileBytes);
    if (xml.isEmpty()) {
        Parsed p;
        p.error = tr("The file is not a MindManager map.");
        return p;
    }
    return parseMindManagerDocument(xml);
}

QVector<QStringList> XAImportManager::csvRows(const QByteArray &bytes)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        text = QTextCodec::codecForName("UTF-16")->toUnicode(bytes);
    else
        text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The separator: the one of "," and ";" found more often in the first line.
    const QString first = text.left(text.indexOf(QLatin1Char('\n')));
    const QChar sep = first.count(QLatin1Char(';')) > first.count(QLatin1Char(',')) ? QLatin1Char(';')
                                                                                   : QLatin1Char(',');
    QVector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const auto endRow = [&]() {
        row.append(field);
        field.clear();
        fieldStarted = false;
        if (!(row.size() == 1 && row.first().isEmpty()))
            rows.append(row);
        row.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == sep) {
            row.append(field);
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else if (c == QLatin1Char('\n')) {
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted || !row.isEmpty() || !field.isEmpty())
        endRow();
    return rows;
}

XAImportManager::Parsed XAImportManager::parseCSV(const QByteArray &bytes)
{
    Parsed p;
    const QVector<QStringList> rows = csvRows(bytes);
    if (rows.isEmpty()) {
        p.error = tr("The file holds no rows.");
        return p;
    }
    QStringList header;
    for (const QString &h : rows.first())
        header.append(h.trimmed().toLower());
    const int title = columnOf(header, {"name", "title", "task", "subject", "task name"});
    const int note = columnOf(header, {"notes", "note", "comment", "description"});
    const int start = columnOf(header, {"start date", "start", "startdate"});
    const int due = columnOf(header, {"due date", "due", "end date", "deadline", "duedate"});
    const int done = columnOf(header, {"completion date", "completed", "completed date", "done"});
    const int flagged = columnOf(header, {"flagged", "flag"});
    const int url = columnOf(header, {"url", "link"});
    const int taskId = columnOf(header, {"task id"});
    const int type = columnOf(header, {"type"});
    const int project = columnOf(header, {"project"});
    const int context = columnOf(header, {"context"});
    const int duration = columnOf(header, {"duration"});
    // Without a known title column every row is a task named by its first field.
    const bool hasHeader = title >= 0;
    const auto at = [](const QStringList &row, int i) { return i >= 0 && i < row.size() ? row.at(i) : QString(); };
    // Task ID of every data row seen so far and the record it made (-1: none).
    QVector<QPair<QString, int>> seen;
    for (int r = hasHeader ? 1 : 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        const QString id = at(row, taskId).trimmed();
        // With a Type column only actions are tasks; project rows (and any
        // other kind) give their Task ID to the rows below them.
        const bool action = type < 0 || at(row, type).trimmed().toUpper() == QLatin1String("ACTION");
        Record rec;
        rec.title = at(row, hasHeader ? title : 0).simplified();
        if (!action || rec.title.isEmpty()) {
            seen.append({id, -1});
            continue;
        }
        rec.note = at(row, note).trimmed();
        rec.startDate = storedDateFromText(at(row, start));
        rec.dueDate = storedDateFromText(at(row, due));
        const QString completed = at(row, done).trimmed();
        rec.completedDate = storedDateFromText(completed);
        rec.completed = !rec.completedDate.isEmpty() || completed == QLatin1String("1")
            || completed.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
            || completed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        const QString flag = at(row, flagged).trimmed();
        rec.flagged = (flag.toInt() > 0 || flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                       || flag.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) ? 1 : 0;
        rec.url = at(row, url).trimmed();
        rec.project = at(row, project).simplified();
        rec.context = at(row, context).simplified();
        rec.durationMinutes = durationMinutesFromText(at(row, duration));
        // Task IDs number tasks "1", "1.2", "1.2.3": the dots give the depth,
        // and the nearest earlier row numbered like the part before the last
        // dot is the parent (none when that row made no task).
        rec.level = int(id.count(QLatin1Char('.')));
        if (taskId >= 0) {
            rec.parent = -1;
            const int dot = id.lastIndexOf(QLatin1Char('.'));
            if (dot > 0) {
                const QString parentId = id.left(dot);
                for (int i = seen.size() - 1; i >= 0; --i) {
                    if (seen.at(i).first == parentId) {
                        rec.parent = seen.at(i).second;
                        break;
                    }
                }
            }
        }
        seen.append({id, p.records.size()});
        p.records.append(rec);
    }
    p.ok = true;
    return p;
}

int XAImportManager::durationMinutesFromText(const QString &text)
{
    // "30", "30m", "1.5h": minutes unless the unit letter says hours.
    QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return -1;
    const double factor = t.endsWith(QLatin1Char('h')) ? 60 : 1;
    if (t.at(t.size() - 1).isLetter())
        t.chop(1);
    bool ok = false;
    const double value = t.trimmed().toDouble(&ok);
    if (!ok || value < 0)
        return -1;
    return qRound(value * factor);
}

QString XAImportManager::chooseFile(const QString &caption, const QString &filter)
{
    if (fileChooser())
        return fileChooser()(caption, filter);
    return QFileDialog::getOpenFileName(nullptr, caption,
                                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter);
}

void XAImportManager::refuse(const QString &error)
{
    _lastError = error;
    xaDebug() << "XAImportManager refused the file:" << error;
    if (!XAQMLHelper::hasResponder() && qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        return;
    XAQMLHelper helper(nullptr);
    helper.quickInfoDialog(tr("Import failed"), error, tr("Close"));
}

QString XAImportManager::startMindMapImport()
{
    xaDebug() << "QString XAImportManager::startMindMapImport()";
    const QString path = chooseFile(tr("Import MindMap"), tr("Mind maps (*.mm)"));
    if (path.isEmpty() || !path.endsWith(QLatin1String(".mm"), Qt::CaseInsensitive))
        return QString();
    return importFile(path, &XAImportManager::parseMindMap);
}

QString XAImportManager::startMindManagerMapImport()
{
    xaDebug() << "QString XAImportManager::startMindManagerMapImport()";
    const QString path = chooseFile(tr("Import MindManager Map"), tr("MindManager maps (*.mmap)"));
    if (path.isEmpty())
        return QString();
    return importFile(path, &XAImportManager::parseMindManagerMap);
}

QString XAImportManager::startCSVImport()
{
    xaDebug() << "QString XAImportManager::startCSVImport()";
    const QString path = chooseFile(tr("Import CSV File"), tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return QString();
    const QString uid = importFile(path, &XAImportManager::parseCSV);
    if (!uid.isEmpty())
        emit importCompleted();
    return uid;
}

QString XAImportManager::importFile(const QString &path, Parsed (*parse)(const QByteArray &))
{
    _lastError.clear();
    QFile file(path);
    if (file.size() > kMaxFileBytes) {
        refuse(tr("The file is too large to import."));
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(tr("The file cannot be read: %1").arg(file.errorString()));
        return QString();
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // The parse runs on a worker; the window keeps turning meanwhile.
    emit importProgress(0, 2);
    QFutureWatcher<Parsed> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<Parsed>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([bytes, parse]() { return parse(bytes); }));
    if (!watcher.isFinished())
        loop.exec();
    const Parsed parsed = watcher.result();
    emit importProgress(1, 2);
    if (!parsed.ok) {
        emit importProgress(2, 2);
        refuse(parsed.error);
        return QString();
    }
    const QString uid = writeImport(parsed, QFileInfo(path).completeBaseName());
    emit importProgress(2, 2);
    if (uid.isEmpty())
        refuse(tr("The tasks could not be stored."));
    return uid;
}

QString XAImportManager::writeImport(const Parsed &parsed, const QString &fallbackTitle)
{
    if (!_model)
        return QString();
    QString title = parsed.projectTitle.isEmpty() ? fallbackTitle : parsed.projectTitle;
    if (title.isEmpty())
        title = tr("Import");
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
    XADBTransaction transaction(db);
    const QString projectUID = _model->createNewProject(title);
    if (projectUID.isEmpty())
        return QString();
    // Projects and contexts named by the rows: one each below the imported
    // project and below one context named like it, in order of appearance.
    QHash<QString, QString> projects;
    QHash<QString, QString> contexts;
    QString rootContext;
    for (const Record &r : parsed.records) {
        if (!r.project.isEmpty() && !projects.contains(r.project)) {
            const QString uid = XAHelper::createNewUID(QString());
            if (!XADBHelper::runSQLWithChangeLogOnDatabase(
                    db, QStringLiteral("insert into aiprojects (uid, name, super_uid) values (?, ?, ?)"),
                    {uid, r.project, projectUID}, QStringLiteral("INSERT"), QStringLiteral("aiprojects"), uid))
                return QString();
            projects.insert(r.project, uid);
        }
        if (!r.context.isEmpty() && !contexts.contains(r.context)) {
            if (rootContext.isEmpty()) {
                rootContext = XAHelper::createNewUID(QString());
                if (!XADBHelper::runSQLWithChangeLogOnDatabase(
                        db, QStringLiteral("insert into aicontexts (uid, subject) values (?, ?)"), {rootContext, title},
                        QStringLiteral("INSERT"), QStringLiteral("aicontexts"), rootContext))
                    return QString();
            }
            const QString uid = XAHelper::createNewUID(QString());
            if (!XADBHelper::runSQLWithChangeLogOnDatabase(
                    db, QStringLiteral("insert into aicontexts (uid, subject, super_uid) values (?, ?, ?)"),
                    {uid, r.context, rootContext}, QStringLiteral("INSERT"), QStringLiteral("aicontexts"), uid))
                return QString();
            contexts.insert(r.context, uid);
        }
    }
    // The uid of the last record of each level: the parent of the next deeper one.
    QVector<QString> parents;
    QVector<QString> written;
    written.reserve(parsed.records.size());
    for (const Record &r : parsed.records) {
        const int level = qBound(0, r.level, parents.size());
        QString super = level > 0 ? parents.at(level - 1) : QString();
        if (r.parent >= -1)
            super = r.parent >= 0 && r.parent < written.size() ? written.at(r.parent) : QString();
        const QString project = projects.value(r.project, projectUID);
        // A parent in another project cannot hold the task.
        if (!super.isEmpty() && _model->getProjectUIDForActionUID(super) != project)
            super.clear();
        const QString note = r.note.isEmpty() ? QString() : XADBHelper::textToHTML(r.note);
        const QString uid = _model->appendRowToCollection(project, r.title, r.url, QString(), r.startDate,
                                                          r.dueDate, note, super);
        if (uid.isEmpty())
            return QString();
        written.append(uid);
        parents.resize(level + 1);
        parents[level] = uid;
        if (r.flagged
            && !XADBHelper::runSQLWithChangeLogOnDatabase(db, QStringLiteral("update aiitems set flagged=? where uid=?"),
                                                          {r.flagged, uid}, QStringLiteral("UPDATE"),
                                                          QStringLiteral("aiitems"), uid))
            return QString();
        if (r.durationMinutes >= 0
            && !XADBHelper::runSQLWithChangeLogOnDatabase(db, QStringLiteral("update aiitems set duration=? where uid=?"),
                                                          {QString::number(r.durationMinutes), uid},
                                                          QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid))
            return QString();
        if (!r.context.isEmpty() && !_model->addContextToUID(contexts.value(r.context), uid, QString()))
            return QString();
        if (r.completed)
            _model->completeItem(uid, r.completedDate);
    }
    if (!transaction.commit())
        return QString();
    return projectUID;
}
