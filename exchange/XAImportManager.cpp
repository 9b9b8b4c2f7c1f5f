#include "exchange/XAImportManager.h"

#include "core/XACancellation.h"
#include "core/XADebug.h"
#include "core/XAReaderModule.h"
#include "core/XAHelper.h"
#include "core/XAHtmlSanitizer.h"
#include "core/XAQMLHelper.h"
#include "core/XAXmlLimits.h"
#include "store/XADBHelper.h"
#include "store/DBHandler.h"
#include "store/XADBWriteGuard.h"
#include "store/XADBShutdown.h"
#include "store/XAFieldLimits.h"
#include "exchange/XAImportWriter.h"
#include "exchange/XAZipReader.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QUrl>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextBlock>
#include <QRegularExpression>
#include <QTimeZone>
#include <QtConcurrent>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <vector>
#include <memory>

namespace {
XAImportManager::FileChooser &fileChooser()
{
    static XAImportManager::FileChooser chooser;
    return chooser;
}

constexpr qint64 kMaxFileBytes = XAImportManager::maxFileBytes;

// A title written as rich text: its text (images, which stand as U+FFFC
// in it, left out) and the sources of its images. QTextDocument loads no
// image while it parses.
struct RichTitle {
    QString text;
    QStringList images;
};

RichTitle titleFromHtml(const QString &html)
{
    RichTitle title;
    QTextDocument document;
    document.setHtml(html);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                title.images << format.toImageFormat().name();
        }
    }
    title.text = document.toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed();
    return title;
}

// A map's title text that is rich text: FreeMind and Freeplane write a
// node's formatted text as HTML in its TEXT attribute.
bool isHtmlTitle(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("<html"), Qt::CaseInsensitive);
}

// The file name an image source names (a path or URL relative to the map,
// or absolute); none for embedded data.
QString imageFileName(const QString &source)
{
    const QString s = source.trimmed();
    if (s.isEmpty() || s.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return QString();
    QString name = QUrl(s).fileName();
    if (name.isEmpty())
        name = s.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    return name;
}

// A topic whose title was only an image is "untitled" (fromTree): the
// file names of its images go to its note, so the picture is still named.
void nameImagesOfUntitled(QVector<XAImportManager::Record> &all, const QHash<int, QStringList> &images)
{
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        XAImportManager::Record &r = all[it.key()];
        if (!QString(r.title).remove(QChar::ObjectReplacementCharacter).simplified().isEmpty())
            continue;
        QStringList names;
        for (const QString &source : it.value()) {
            const QString name = imageFileName(source);
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
        if (names.isEmpty())
            continue;
        if (r.noteIsHtml) {
            for (const QString &name : qAsConst(names))
                r.note += QStringLiteral("<p>") + name.toHtmlEscaped() + QStringLiteral("</p>");
        } else {
            r.note = r.note.isEmpty() ? names.join(QLatin1Char('\n')) : r.note + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
        }
    }
}

// The markup inside an element of a map, as readInnerXml gives it: whether
// it holds any text between its tags, and whether it is plain formatting
// (XAHtmlSanitizer::isPlainElement for every element), so safe as it stands.
struct InnerXml {
    QString markup;
    bool hasText = false;
    bool plain = true;
};

// The markup inside the element the reader stands on, written back as XML
// text by qualified names (namespace declarations and prefixes of the map
// stay out of it, so rich text reads the HTML tags). The reader ends on the
// element's end.
InnerXml readInnerXml(QXmlStreamReader &reader, XAXmlLimits &limits)
{
    InnerXml inner;
    QXmlStreamWriter writer(&inner.markup);
    const int depth = limits.depth();
    while (!reader.atEnd()) {
        reader.readNext();
        if (!limits.step(reader))
            return InnerXml();
        if (reader.isEndElement() && limits.depth() < depth)
            break;
        if (reader.isStartElement()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (inner.plain && !XAHtmlSanitizer::isPlainElement(reader.qualifiedName(), attributes))
                inner.plain = false;
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &a : attributes)
                writer.writeAttribute(a.qualifiedName().toString(), a.value().toString());
        } else if (reader.isEndElement()) {
            writer.writeEndElement();
        } else if (reader.isCharacters()) {
            if (!inner.hasText && !reader.isWhitespace() && !reader.text().trimmed().isEmpty())
                inner.hasText = true;
            writer.writeCharacters(reader.text().toString());
        }
    }
    return inner;
}

// What the rich notes of a map's records are, by record (their markup is
// in the records).
struct NoteKind {
    bool hasText = false;
    bool plain = true;
    void add(const InnerXml &inner)
    {
        hasText = hasText || inner.hasText;
        plain = plain && inner.plain;
    }
};

bool isNamed(const QXmlStreamReader &reader, QLatin1String localName)
{
    // Names match by their local part (a map may bind its prefix to any URI).
    return reader.name() == localName
        || (reader.qualifiedName().endsWith(localName)
            && reader.qualifiedName().size() > localName.size()
            && reader.qualifiedName().at(reader.qualifiedName().size() - localName.size() - 1) == QLatin1Char(':'));
}

// The rich notes of the records made safe: a note of nothing but markup
// is dropped, one of plain formatting kept as it stands (no rich-text parse
// per note), any other goes through the sanitiser's rich-text parser (about
// 0.06 ms a note; shared out over threads it was no faster: the parser's
// font lookups take a common lock).
QVector<XAImportManager::Record> sanitizedNotes(QVector<XAImportManager::Record> all,
                                                const QHash<int, NoteKind> &kinds)
{
    for (int i = 0; i < all.size(); ++i) {
        XAImportManager::Record &r = all[i];
        if (!r.noteIsHtml)
            continue;
        const NoteKind kind = kinds.value(i);
        if (!kind.hasText)
            r.note.clear();
        else if (!kind.plain)
            r.note = XAHtmlSanitizer::sanitize(r.note);
        r.noteIsHtml = !r.note.isEmpty();
    }
    return all;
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
    p.projectTitle = QString(all.first().title).remove(QChar::ObjectReplacementCharacter).simplified();
    p.records.reserve(all.size() - 1);
    for (int i = 1; i < all.size(); ++i) {
        XAImportManager::Record r = all.at(i);
        r.level -= 1;
        // An image in a rich title stands as U+FFFC, an invisible title.
        r.title = r.title.remove(QChar::ObjectReplacementCharacter).simplified();
        if (r.title.isEmpty())
            r.title = XAImportManager::tr("untitled");
        p.records.append(r);
    }
    return p;
}

XAImportManager::Parsed refused(const QString &error)
{
    XAImportManager::Parsed p;
    p.error = error;
    return p;
}

QString tooManyTasks()
{
    return XAImportManager::tr("The file holds more than %1 tasks.").arg(XAImportManager::maxRecords);
}


// The text of a CSV file: UTF-16 with its byte-order mark, else UTF-8 (with
// or without the mark); a file whose bytes are no UTF-8 was written in a
// Windows code page (as spreadsheets save "CSV" there) and is read as
// Windows-1252, which also reads Latin-1 text right.
QString csvText(const QByteArray &bytes)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        text = QTextCodec::codecForName("UTF-16")->toUnicode(bytes);
    } else {
        const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        QTextCodec::ConverterState state;
        text = QTextCodec::codecForName("UTF-8")->toUnicode(body.constData(), body.size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0)
            text = QTextCodec::codecForName("Windows-1252")->toUnicode(body);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The header texts (lower case) of a column naming the task.
const QStringList &csvTitleColumns()
{
    static const QStringList names{"name", "title", "task", "subject", "task name"};
    return names;
}

// The same as the user reads them.
QStringList csvTitleColumnsText()
{
    return {QStringLiteral("Name"), QStringLiteral("Title"), QStringLiteral("Task"), QStringLiteral("Subject"),
            QStringLiteral("Task Name")};
}

// The twelve columns our CSV export writes.
QStringList csvExportColumns()
{
    return {QStringLiteral("Task ID"),  QStringLiteral("Type"),           QStringLiteral("Name"),
            QStringLiteral("Status"),   QStringLiteral("Project"),        QStringLiteral("Context"),
            QStringLiteral("Start Date"), QStringLiteral("Due Date"),     QStringLiteral("Completion Date"),
            QStringLiteral("Duration"), QStringLiteral("Flagged"),        QStringLiteral("Notes")};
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
// A date as the user's locale writes it short ("3/15/2024" or "15.03.24"),
// as spreadsheets save dates in CSV, with or without a time of day; a
// two-digit year is one of 1970 to 2069.
QDateTime localeDateTime(const QString &text)
{
    const QLocale locale;
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    QStringList dates{shortDate};
    if (shortDate.contains(QLatin1String("yyyy")))
        dates << QString(shortDate).replace(QLatin1String("yyyy"), QLatin1String("yy"));
    else if (shortDate.contains(QLatin1String("yy")))
        dates << QString(shortDate).replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QStringList times{locale.timeFormat(QLocale::ShortFormat), QStringLiteral("HH:mm"),
                            QStringLiteral("HH:mm:ss")};
    for (const QString &date : qAsConst(dates)) {
        const bool shortYear = !date.contains(QLatin1String("yyyy"));
        QDateTime dt;
        for (const QString &time : times) {
            dt = locale.toDateTime(text, date + QLatin1Char(' ') + time);
            if (dt.isValid())
                break;
        }
        if (!dt.isValid()) {
            const QDate day = locale.toDate(text, date);
            if (day.isValid())
                dt = XAHelper::wallClockDateTime(day, QTime(0, 0));
        }
        if (!dt.isValid())
            continue;
        if (shortYear && dt.date().year() < 1970)
            dt = dt.addYears(100);
        return dt;
    }
    return QDateTime();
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
    if (!dt.isValid()) {
        // A local day and time the clocks skip (a day without midnight, the
        // spring change's hour) reads as invalid above: the wall clock's
        // moment, moved on by the change, keeps the date.
        static const QRegularExpression local(
            QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:[T ](\\d{2}:\\d{2})(?::(\\d{2}))?)?$"));
        const QRegularExpressionMatch m = local.match(t);
        if (m.hasMatch()) {
            const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
            QTime time(0, 0);
            if (!m.captured(2).isEmpty())
                time = QTime::fromString(m.captured(2) + QLatin1Char(':')
                                             + (m.captured(3).isEmpty() ? QStringLiteral("00") : m.captured(3)),
                                         QStringLiteral("HH:mm:ss"));
            dt = XAHelper::wallClockDateTime(day, time);
        }
    }
    if (!dt.isValid())
        dt = localeDateTime(t);
    if (!dt.isValid() || dt.date().year() < 1900)
        return QString();
    return XAHelper::qDateTimeToSQLDate(dt);
}

XAImportManager::Parsed XAImportManager::parseMindMap(const QByteArray &bytes)
{
    QString markup;
    if (!XAXmlLimits::checkMarkup(bytes, &markup))
        return refused(tr("The file is not a readable mind map. %1").arg(markup));
    // Read as a stream: memory in proportion to the tasks, no recursion.
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    XAXmlLimits limits;
    QVector<Record> all;
    // Per open element: the record of a "node" element (-1 for any other),
    // and the node's LOCALIZED_TEXT, taken when it has no title otherwise.
    struct Open {
        int record;
        QString localized;
    };
    std::vector<Open> open;
    // The first "node" of the map is the project; every further "node"
    // directly under "map" is a top-level task of it (one level deeper
    // than its place in the file).
    bool rootSeen = false;
    int shift = 0;
    QHash<int, NoteKind> noteKinds;
    // The image sources of each node's title and picture.
    QHash<int, QStringList> images;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!limits.step(reader))
            return refused(tr("The file is not a readable mind map. %1").arg(limits.reason()));
        if (reader.isStartElement()) {
            const int depth = limits.depth();
            if (depth == 1) {
                if (reader.qualifiedName() != QLatin1String("map"))
                    return refused(tr("The file is not a mind map."));
                open.push_back({-1, QString()});
                continue;
            }
            const bool parentIsNode = open.back().record >= 0;
            const bool isNode = reader.qualifiedName() == QLatin1String("node");
            if (isNode && (depth == 2 || parentIsNode)) {
                if (all.size() > maxRecords)
                    return refused(tooManyTasks());
                if (depth == 2) {
                    shift = rootSeen ? 1 : 0;
                    rootSeen = true;
                }
                Record r;
                r.level = depth - 2 + shift;
                const QXmlStreamAttributes attributes = reader.attributes();
                r.title = attributes.value(QLatin1String("TEXT")).toString();
                if (isHtmlTitle(r.title)) {
                    const RichTitle rich = titleFromHtml(r.title);
                    r.title = rich.text;
                    if (!rich.images.isEmpty())
                        images[all.size()] += rich.images;
                }
                r.url = attributes.value(QLatin1String("LINK")).toString();
                open.push_back({all.size(), attributes.value(QLatin1String("LOCALIZED_TEXT")).toString()});
                all.append(r);
                continue;
            }
            if (parentIsNode && reader.qualifiedName() == QLatin1String("richcontent")) {
                Record &r = all[open.back().record];
                const QString type = reader.attributes().value(QLatin1String("TYPE")).toString().toUpper();
                const InnerXml inner = readInnerXml(reader, limits);
                if (!limits.reason().isEmpty())
                    return refused(tr("The file is not a readable mind map. %1").arg(limits.reason()));
                // NODE rich text names the task; NOTE and DETAILS are its
                // note, kept as rich text.
                if (type == QLatin1String("NODE")) {
                    if (r.title.isEmpty()) {
                        const RichTitle rich = titleFromHtml(inner.markup);
                        r.title = rich.text;
                        if (!rich.images.isEmpty())
                            images[open.back().record] += rich.images;
                    }
                } else if (type == QLatin1String("NOTE") || type == QLatin1String("DETAILS")) {
                    r.note += inner.markup;
                    r.noteIsHtml = true;
                    noteKinds[open.back().record].add(inner);
                }
                continue;
            }
            // A picture shown in the node (Freeplane's external object).
            if (parentIsNode && reader.qualifiedName() == QLatin1String("hook")
                && reader.attributes().value(QLatin1String("NAME")) == QLatin1String("ExternalObject"))
                images[open.back().record] << reader.attributes().value(QLatin1String("URI")).toString();
            open.push_back({-1, QString()});
        } else if (reader.isEndElement()) {
            const Open top = open.back();
            open.pop_back();
            if (top.record >= 0) {
                Record &r = all[top.record];
                if (r.title.isEmpty())
                    r.title = top.localized;
            }
        }
    }
    QVector<Record> notes = sanitizedNotes(all, noteKinds);
    nameImagesOfUntitled(notes, images);
    return fromTree(notes);
}

XAImportManager::Parsed XAImportManager::parseMindManagerDocument(const QByteArray &xml)
{
    QString markup;
    if (!XAXmlLimits::checkMarkup(xml, &markup))
        return refused(tr("The map document cannot be read. %1").arg(markup));
    QXmlStreamReader reader(xml);
    XAXmlLimits limits;
    QVector<Record> all;
    // What an open element is to the map, and per topic which of its first
    // children were read already.
    enum Kind { Other, Root, OneTopic, Topic, SubTopics, NotesGroup, NotesXhtml };
    enum Seen {
        SeenText = 1,
        SeenLink = 2,
        SeenNotes = 4,
        SeenTask = 8,
        SeenSub = 16,
        SeenXhtml = 32,
        SeenTopic = 64,
        SeenFloating = 128,
        SeenHtml = 256
    };
    struct Open {
        Kind kind;
        int record;
        int seen;
    };
    std::vector<Open> open;
    bool oneTopicSeen = false;
    QHash<int, NoteKind> noteKinds;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!limits.step(reader))
            return refused(tr("The map document cannot be read. %1").arg(limits.reason()));
        if (reader.isEndElement()) {
            open.pop_back();
            continue;
        }
        if (!reader.isStartElement())
            continue;
        if (open.empty()) {
            open.push_back({Root, -1, 0});
            continue;
        }
        Open &parent = open.back();
        Open next{Other, parent.record, 0};
        const auto first = [&parent](int flag) {
            const bool isFirst = !(parent.seen & flag);
            parent.seen |= flag;
            return isFirst;
        };
        switch (parent.kind) {
        case Root:
            if (isNamed(reader, QLatin1String("OneTopic")) && !oneTopicSeen) {
                oneTopicSeen = true;
                next.kind = OneTopic;
            }
            break;
        case OneTopic:
        case SubTopics:
            // Every topic of OneTopic: the first (the central topic) is the
            // project, the others are top-level tasks of it. Subtopics and
            // floating topics (SubTopics kind too) hang under their topic.
            if (isNamed(reader, QLatin1String("Topic"))) {
                if (all.size() > maxRecords)
                    return refused(tooManyTasks());
                Record r;
                if (parent.kind == OneTopic)
                    r.level = first(SeenTopic) ? 0 : 1;
                else
                    r.level = all.at(parent.record).level + 1;
                next = {Topic, all.size(), 0};
                all.append(r);
            }
            break;
        case Topic: {
            Record &r = all[parent.record];
            if (isNamed(reader, QLatin1String("Text"))) {
                if (first(SeenText))
                    r.title = reader.attributes().value(QLatin1String("PlainText")).toString();
            } else if (isNamed(reader, QLatin1String("Hyperlink"))) {
                if (first(SeenLink))
                    r.url = reader.attributes().value(QLatin1String("Url")).toString();
            } else if (isNamed(reader, QLatin1String("NotesGroup"))) {
                if (first(SeenNotes))
                    next.kind = NotesGroup;
            } else if (isNamed(reader, QLatin1String("Task"))) {
                if (first(SeenTask)) {
                    const QXmlStreamAttributes a = reader.attributes();
                    r.completed = a.value(QLatin1String("TaskPercentage")).toInt() >= 100;
                    r.startDate = storedDateFromText(a.value(QLatin1String("StartDate")).toString());
                    r.dueDate = storedDateFromText(a.value(QLatin1String("DueDate")).toString());
                    QString priority = a.value(QLatin1String("TaskPriority")).toString();
                    priority.remove(QRegularExpression(QStringLiteral("[^0-9]")));
                    if (priority.toInt() == 1)
                        r.flagged = 1;
                }
            } else if (isNamed(reader, QLatin1String("SubTopics"))) {
                if (first(SeenSub))
                    next.kind = SubTopics;
            } else if (isNamed(reader, QLatin1String("FloatingTopics"))) {
                if (first(SeenFloating))
                    next.kind = SubTopics;
            }
            break;
        }
        case NotesGroup:
            if (isNamed(reader, QLatin1String("NotesXhtmlData")) && first(SeenXhtml)) {
                all[parent.record].note = reader.attributes().value(QLatin1String("PreviewPlainText")).toString();
                next.kind = NotesXhtml;
            }
            break;
        case NotesXhtml:
            // The note as rich text (in place of its plain preview).
            if (isNamed(reader, QLatin1String("html")) && first(SeenHtml)) {
                const InnerXml inner = readInnerXml(reader, limits);
                if (!limits.reason().isEmpty())
                    return refused(tr("The map document cannot be read. %1").arg(limits.reason()));
                Record &r = all[parent.record];
                if (inner.hasText) {
                    r.note = inner.markup;
                    r.noteIsHtml = true;
                    noteKinds[parent.record].add(inner);
                }
                continue; // the reader stands on the end of the html element
            }
            break;
        case Other:
            break;
        }
        open.push_back(next);
    }
    return fromTree(sanitizedNotes(all, noteKinds));
}

XAImportManager::Parsed XAImportManager::parseMindManagerMap(const QByteArray &bytes)
{
    QString error;
    const auto *zip = static_cast<const XAZipReader *>(XAReaderModule::reader(XAZipReader::readerName, &error));
    if (!zip)
        return refused(tr("The archive reader could not be loaded: %1").arg(error));
    bool tooLarge = false;
    const QByteArray xml = zip->entry(bytes, QStringLiteral("Document.xml"), kMaxFileBytes, &tooLarge);
    if (tooLarge)
        return refused(tr("The map document unpacks to more than %1 MiB.").arg(kMaxFileBytes / (1024 * 1024)));
    if (XACancellation::requested())
        return refused(XAXmlLimits::cancelledReason());
    if (xml.isEmpty()) {
        Parsed p;
        p.error = tr("The file is not a MindManager map.");
        return p;
    }
    return parseMindManagerDocument(xml);
}

QVector<QStringList> XAImportManager::csvRows(const QByteArray &bytes, int maxRows)
{
    QString text = csvText(bytes);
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
    for (int i = 0; i < text.size() && (maxRows < 0 || rows.size() < maxRows); ++i) {
        // A Cancel ends the reading (the rows so far come back; the import
        // sees its Cancel).
        if ((i & 0xffff) == 0 && XACancellation::requested())
            return rows;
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
    if ((fieldStarted || !row.isEmpty() || !field.isEmpty()) && (maxRows < 0 || rows.size() < maxRows))
        endRow();
    return rows;
}

XAImportManager::Parsed XAImportManager::parseCSV(const QByteArray &bytes)
{
    return parseCSVRows(csvRows(bytes, maxRecords + 2));
}

XAImportManager::Parsed XAImportManager::parseCSVRows(const QVector<QStringList> &rows)
{
    Parsed p;
    // The import makes a context named like its project, also when no row
    // names a context.
    p.makeRootContext = true;
    if (rows.isEmpty()) {
        p.error = tr("The file holds no rows.");
        return p;
    }
    if (rows.size() > maxRecords + 1)
        return refused(tr("The file holds more than %1 rows.").arg(maxRecords));
    QStringList header;
    for (const QString &h : rows.first())
        header.append(h.trimmed().toLower());
    const int title = columnOf(header, csvTitleColumns());
    // The first row names the columns. Without a column naming the task it
    // is no layout the import knows (a headerless list or another program's
    // table): nothing is guessed, the file is refused with what it lacks.
    if (title < 0) {
        QStringList found;
        for (const QString &h : rows.first())
            if (!h.trimmed().isEmpty())
                found.append(QLatin1Char('"') + h.trimmed() + QLatin1Char('"'));
        const QString quotedTitles = QLatin1Char('"') + csvTitleColumnsText().join(QStringLiteral("\", \""))
            + QLatin1Char('"');
        return refused(
            tr("The first row of the file names no column Quenmark can import (%1).")
                .arg(found.isEmpty() ? tr("it is empty") : found.join(QStringLiteral(", ")))
            + QLatin1Char(' ')
            + tr("Expected a header row with a column naming the task (%1), as in the CSV export of Quenmark: %2.")
                  .arg(quotedTitles, csvExportColumns().join(QStringLiteral(", "))));
    }
    const int note = columnOf(header, {"notes", "note", "comment", "description"});
    const int start = columnOf(header, {"start date", "start", "startdate"});
    const int due = columnOf(header, {"due date", "due", "end date", "deadline", "duedate"});
    const int done = columnOf(header, {"completion date", "completed", "completed date", "date completed", "done"});
    const int flagged = columnOf(header, {"flagged", "flag"});
    const int url = columnOf(header, {"url", "link"});
    const int taskId = columnOf(header, {"task id"});
    const int type = columnOf(header, {"type"});
    const int project = columnOf(header, {"project"});
    const int context = columnOf(header, {"context"});
    const int duration = columnOf(header, {"duration"});
    // Our own export's Status column is read by no import; any other
    // column the import does not read is named in the summary.
    const QSet<int> read{title, note, start, due, done, flagged, url, taskId, type, project, context, duration,
                         int(header.indexOf(QStringLiteral("status")))};
    for (int c = 0; c < header.size(); ++c)
        if (!read.contains(c) && !header.at(c).isEmpty())
            p.unreadColumns.append(rows.first().at(c).trimmed());
    const auto at = [](const QStringList &row, int i) { return i >= 0 && i < row.size() ? row.at(i) : QString(); };
    // The record made by the latest data row of each Task ID (-1: none),
    // and the nesting depth of each record.
    QHash<QString, int> latestById;
    QVector<int> depthOf;
    for (int r = 1; r < rows.size(); ++r) {
        if ((r & 0xfff) == 0 && XACancellation::requested())
            return refused(XAXmlLimits::cancelledReason());
        const QStringList &row = rows.at(r);
        const QString id = at(row, taskId).trimmed();
        // With a Type column only actions are tasks; project rows (and any
        // other kind) give their Task ID to the rows below them.
        const bool typed = type >= 0 && at(row, type).trimmed().toUpper() == QLatin1String("ACTION");
        const bool action = type < 0 || typed;
        Record rec;
        rec.title = at(row, title).simplified();
        // A row the file calls an action is a task also without a name (our
        // own export writes a task whose name was cleared so, with its note,
        // dates and subtasks); in a table without types a row needs a name.
        if (!action || (rec.title.isEmpty() && !typed)) {
            if (taskId >= 0)
                latestById.insert(id, -1);
            // Project rows head the tasks below them (our own export and
            // OmniFocus's write one per list) and rows of empty fields stand
            // between sections; every other row that makes no task (no
            // name, another kind) is counted as skipped.
            const bool blank = std::all_of(row.cbegin(), row.cend(),
                                           [](const QString &field) { return field.trimmed().isEmpty(); });
            if (!blank && at(row, type).trimmed().toUpper() != QLatin1String("PROJECT"))
                ++p.skipped;
            continue;
        }
        rec.note = at(row, note).trimmed();
        rec.startDate = storedDateFromText(at(row, start));
        rec.dueDate = storedDateFromText(at(row, due));
        const QString completed = at(row, done).trimmed();
        rec.completedDate = storedDateFromText(completed);
        // A date field that holds text but no date is counted (the summary
        // names it); a completion field may say yes or no instead.
        // ("None" is how some programs write an empty date.)
        const auto unread = [](const QString &stored, const QString &field) {
            const QString t = field.trimmed();
            return stored.isEmpty() && !t.isEmpty() && t.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0;
        };
        p.unreadDates += int(unread(rec.startDate, at(row, start))) + int(unread(rec.dueDate, at(row, due)));
        static const QStringList doneWords{"0", "1", "yes", "no", "true", "false"};
        if (unread(rec.completedDate, completed) && !doneWords.contains(completed.toLower()))
            ++p.unreadDates;
        rec.completed = !rec.completedDate.isEmpty() || completed == QLatin1String("1")
            || completed.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
            || completed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        // Flags 1 to 3 (flagged, urgent, urgent and important) are kept;
        // any other number above 0, "true" and "yes" are flagged 1.
        const QString flag = at(row, flagged).trimmed();
        const int flagValue = flag.toInt();
        if (flagValue >= 1 && flagValue <= 3)
            rec.flagged = flagValue;
        else
            rec.flagged = (flagValue > 0 || flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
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
            if (dot > 0)
                rec.parent = latestById.value(id.left(dot), -1);
            latestById.insert(id, p.records.size());
        }
        // Nesting is bounded like the maps' (a chain of Task IDs may run
        // thousands of levels deep).
        const int depth = rec.parent >= 0 ? depthOf.at(rec.parent) + 1 : 0;
        if (depth >= maxTaskDepth)
            return refused(tr("Its tasks nest deeper than %1 levels (row %2).").arg(maxTaskDepth).arg(r + 1));
        depthOf.append(depth);
        p.records.append(rec);
    }
    p.ok = true;
    return p;
}

int XAImportManager::durationMinutesFromText(const QString &text)
{
    // "30" (minutes), "30m", "1.5h", "2d" (days of 24 hours) and their
    // sums such as "1h30m" or "1d 2h".
    const QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return -1;
    static const QRegularExpression part(QStringLiteral("\\s*(\\d+(?:[.,]\\d+)?|[.,]\\d+)\\s*([mhd]?)"));
    double minutes = 0;
    int at = 0;
    bool unitless = false;
    int parts = 0;
    while (at < t.size()) {
        const QRegularExpressionMatch m =
            part.match(t, at, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption);
        if (!m.hasMatch() || m.capturedLength() == 0)
            return -1;
        QString number = m.captured(1);
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        const QString unit = m.captured(2);
        // A bare number stands alone: "30" is minutes, "1h30" is not read.
        if (unit.isEmpty())
            unitless = true;
        const double factor = unit == QLatin1String("d") ? 24 * 60 : unit == QLatin1String("h") ? 60 : 1;
        minutes += number.toDouble() * factor;
        at += m.capturedLength();
        ++parts;
        while (at < t.size() && t.at(at).isSpace())
            ++at;
    }
    if (parts == 0 || (unitless && parts > 1) || minutes > 1e9)
        return -1;
    return qRound(minutes);
}

QStringList XAImportManager::processCSVRecord(QString *text, int *position)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    const QString &t = *text;
    int i = *position;
    const auto endsRecord = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\f'); };
    while (i < t.size()) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('"')) {
            // Inside quotes a doubled quote is one quote character; "" as a
            // whole field opens and closes the quotes (an empty field).
            if (quoted && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('"')) {
                field += c;
                i += 2;
                continue;
            }
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char(',')) {
            fields.append(field);
            field.clear();
        } else if (!quoted && endsRecord(c)) {
            fields.append(field);
            ++i;
            if (i < t.size() && endsRecord(t.at(i)))
                ++i;
            *position = i;
            return fields;
        } else {
            field += c;
        }
        ++i;
    }
    fields.append(field);
    *position = t.size();
    return fields;
}

XAImportManager::Parsed XAImportManager::parseOmniFocusCSV(const QByteArray &bytes)
{
    QString text = csvText(bytes);
    int position = 0;
    QVector<QStringList> rows;
    rows.append(processCSVRecord(&text, &position));
    const QStringList &header = rows.first();
    static const QStringList firstColumns{QStringLiteral("Task ID"), QStringLiteral("Type"), QStringLiteral("Task"),
                                          QStringLiteral("Project"), QStringLiteral("Context")};
    if (header.size() != 11 || header.mid(0, 5) != firstColumns)
        return refused(tr("The file is no OmniFocus CSV export: its first row must name eleven columns, "
                          "beginning with %1.")
                           .arg(firstColumns.join(QStringLiteral(", "))));
    while (position < text.size()) {
        if (rows.size() > maxRecords + 1)
            return refused(tr("The file holds more than %1 rows.").arg(maxRecords));
        if ((rows.size() & 0xfff) == 0 && XACancellation::requested())
            return refused(XAXmlLimits::cancelledReason());
        rows.append(processCSVRecord(&text, &position));
    }
    // The six columns after Context by their place, named as our own export
    // names them, whatever the export's language.
    rows.first() = QStringList{QStringLiteral("Task ID"),    QStringLiteral("Type"),     QStringLiteral("Name"),
                               QStringLiteral("Project"),    QStringLiteral("Context"),  QStringLiteral("Start Date"),
                               QStringLiteral("Due Date"),   QStringLiteral("Completion Date"),
                               QStringLiteral("Duration"),   QStringLiteral("Flagged"),  QStringLiteral("Notes")};
    return parseCSVRows(rows);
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
    return processMindMapFile(path);
}

QString XAImportManager::startMindManagerMapImport()
{
    xaDebug() << "QString XAImportManager::startMindManagerMapImport()";
    const QString path = chooseFile(tr("Import MindManager Map"), tr("MindManager maps (*.mmap)"));
    if (path.isEmpty())
        return QString();
    return processMindManagerMapFile(path);
}

QString XAImportManager::startCSVImport()
{
    xaDebug() << "QString XAImportManager::startCSVImport()";
    const QString path = chooseFile(tr("Import CSV File"), tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return QString();
    return processCSVFile(path);
}

QString XAImportManager::startOmniFocusCSVImport()
{
    xaDebug() << "QString XAImportManager::startOmniFocusCSVImport()";
    const QString path = chooseFile(tr("Import"), tr("OmniFocus CSV Export (*.csv)"));
    if (path.isEmpty() || !path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return QString();
    return processOmniFocusCSVFile(path);
}

QString XAImportManager::processMindMapFile(const QString &fileName)
{
    return importFile(fileName, &XAImportManager::parseMindMap, QString(), true);
}

QString XAImportManager::processMindManagerMapFile(const QString &fileName)
{
    return importFile(fileName, &XAImportManager::parseMindManagerMap, QString(), true);
}

namespace {
QString csvImportTitle(const QString &fileName)
{
    return QStringLiteral("CSV Import - ") + QFileInfo(fileName).fileName();
}
} // namespace

QString XAImportManager::processCSVFile(const QString &fileName)
{
    const QString uid = importFile(fileName, &XAImportManager::parseCSV, csvImportTitle(fileName));
    if (!uid.isEmpty())
        emit importCompleted();
    return uid;
}

QString XAImportManager::processOmniFocusCSVFile(const QString &fileName)
{
    const QString uid = importFile(fileName, &XAImportManager::parseOmniFocusCSV, csvImportTitle(fileName));
    if (!uid.isEmpty())
        emit importCompleted();
    return uid;
}

QString XAImportManager::linkFromMapFolder(const QString &link, const QString &folder)
{
    const QString t = link.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return link;
    // "C:\..." reads as the scheme "c": a drive letter is a path too.
    const QString scheme = QUrl(t).scheme();
    const bool drive = scheme.size() == 1 && t.size() > 2 && (t.at(2) == QLatin1Char('\\') || t.at(2) == QLatin1Char('/'));
    if (!scheme.isEmpty() && !drive)
        return link;
    if (drive)
        return QUrl::fromLocalFile(QDir::fromNativeSeparators(t)).toString();
    return QUrl::fromLocalFile(QDir::cleanPath(QDir(folder).absoluteFilePath(t))).toString();
}

QString XAImportManager::importFile(const QString &path, Parsed (*parse)(const QByteArray &), const QString &title,
                                    bool linksBesideFile)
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
    file.close();
    const QString folder = linksBesideFile ? QFileInfo(path).absolutePath() : QString();
    const QStringList uids = runImport(
        [path, parse, folder]() {
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly))
                return QVector<Parsed>{refused(tr("The file cannot be read: %1").arg(in.errorString()))};
            // Read up to the limit: a file that grew since it was looked at
            // stays bounded.
            const QByteArray bytes = in.read(kMaxFileBytes + 1);
            if (bytes.size() > kMaxFileBytes)
                return QVector<Parsed>{refused(tr("The file is too large to import."))};
            Parsed parsed = parse(bytes);
            if (!folder.isEmpty())
                for (Record &r : parsed.records)
                    r.url = linkFromMapFolder(r.url, folder);
            return QVector<Parsed>{parsed};
        },
        title.isEmpty() ? QFileInfo(path).completeBaseName() : title);
    return uids.value(0);
}

namespace {
// The imports running on a worker now (the window's thread alone touches it).
QSet<XAImportManager *> &runningImports()
{
    static QSet<XAImportManager *> running;
    return running;
}
} // namespace

void XAImportManager::cancelRunningImports()
{
    const QSet<XAImportManager *> running = runningImports();
    for (XAImportManager *manager : running)
        manager->cancelImport();
}

void XAImportManager::startRunning()
{
    _running = true;
    _cancel = false;
    runningImports().insert(this);
}

void XAImportManager::runOnWorker(const std::function<void()> &work)
{
    std::atomic_bool *cancel = &_cancel;
    // The parse cores a worker calls see the Cancel through XACancellation.
    QThread *worker = QThread::create([work, cancel]() {
        XACancellation::Scope scope(cancel);
        work();
    });
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    if (!worker->isFinished()) {
        // The loop ended with the application (Quit, SIGTERM, the end of the
        // session): the work is cancelled, and waited for while the window's
        // thread still answers it (a worker may ask it to load the readers
        // module).
        _cancel = true;
        while (!worker->wait(20))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    worker->wait();
    delete worker;
    // Progress posted by the worker arrives before the end is announced.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    runningImports().remove(this);
    _running = false;
}

QStringList XAImportManager::runImport(const std::function<QVector<Parsed>()> &parse, const QString &fallbackTitle,
                                       const QString &rootTitle)
{
    _lastError.clear();
    _lastImported = 0;
    _lastSkipped = 0;
    _lastCyclesCut = 0;
    _lastUnreadColumns.clear();
    _lastUnreadDates = 0;
    if (_running) {
        refuse(tr("An import is running already."));
        return {};
    }
    if (XADBWriteGuard::instance()->writesSuspended()) {
        refuse(XADBWriteGuard::instance()->suspensionText());
        return {};
    }
    startRunning();
    // Parsing counts as the first step; each task written as one more.
    emit importProgress(0, 1);
    struct Result {
        QString error;
        int skipped = 0;
        int cyclesCut = 0;
        int unreadDates = 0;
        QStringList unreadColumns;
        XAImportWriter::Outcome outcome;
    };
    auto result = std::make_shared<Result>();
    std::atomic_bool *cancel = &_cancel;
    // The parse and the writing run on a worker with a connection of its
    // own to MASTER's file; the window keeps turning (and can cancel).
    XASyncDispatcher *dispatcher = _dispatcher;
    runOnWorker([this, result, cancel, parse, fallbackTitle, dispatcher, rootTitle]() {
        const QVector<Parsed> lists = parse();
        // A Cancel during the parse ends it early: whatever it gave is no
        // refusal.
        if (cancel->load()) {
            result->outcome.cancelled = true;
            return;
        }
        for (const Parsed &p : lists) {
            if (!p.ok) {
                result->error = p.error.isEmpty() ? tr("The file holds nothing to import.") : p.error;
                return;
            }
            result->skipped += p.skipped;
            result->cyclesCut += p.cyclesCut;
            result->unreadDates += p.unreadDates;
            for (const QString &c : p.unreadColumns)
                if (!result->unreadColumns.contains(c))
                    result->unreadColumns.append(c);
        }
        // The close of the program waits for this connection.
        XADBShutdown::Worker running;
        const QString name = QStringLiteral("MASTER-FILEIMPORT-")
            + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(QStringLiteral("MASTER"), name);
            if (db.open()) {
                if (db.driverName() == QLatin1String("QSQLITE"))
                    DBHandler::prepareSQLiteConnection(db);
                result->outcome = XAImportWriter::write(
                    db, lists, fallbackTitle,
                    [this](int done, int total) {
                        QMetaObject::invokeMethod(
                            this, [this, done, total]() { emit importProgress(1 + done, 1 + total); },
                            Qt::QueuedConnection);
                    },
                    cancel, dispatcher, rootTitle);
                db.close();
            } else {
                result->error = tr("The database cannot be opened: %1").arg(db.lastError().text());
            }
        }
        QSqlDatabase::removeDatabase(name);
    });
    emit importProgress(1, 1);
    if (result->outcome.cancelled) {
        _lastError = tr("The import was cancelled.");
        xaDebug() << "XAImportManager: import cancelled";
        return {};
    }
    if (!result->error.isEmpty()) {
        refuse(result->error);
        return {};
    }
    if (!result->outcome.ok) {
        refuse(result->outcome.error);
        return {};
    }
    _lastImported = result->outcome.imported;
    _lastCut = result->outcome.cut;
    _lastSkipped = result->skipped;
    _lastCyclesCut = result->cyclesCut;
    _lastUnreadColumns = result->unreadColumns;
    _lastUnreadDates = result->unreadDates;
    xaDebug() << "XAImportManager:" << _lastImported << "imported," << _lastSkipped << "skipped,"
              << _lastCyclesCut << "parent circles cut";
    return result->outcome.projectUIDs;
}

QString XAImportManager::summaryText() const
{
    QString text = (_lastImported == 1 ? tr("1 task imported") : tr("%1 tasks imported").arg(_lastImported))
        + QStringLiteral(", ")
        + (_lastCut > 0 ? tr("%1 skipped, %2 cut.").arg(_lastSkipped).arg(_lastCut) : tr("%1 skipped.").arg(_lastSkipped));
    if (_lastCut > 0)
        text += QLatin1Char(' ')
            + tr("Names longer than %L1 characters, notes longer than %L2 and links longer than %L3 were cut "
                 "(links left out).")
                  .arg(XAFieldLimits::nameChars)
                  .arg(XAFieldLimits::noteChars)
                  .arg(XAFieldLimits::linkChars);
    if (_lastCyclesCut > 0)
        text += QLatin1Char(' ')
            + (_lastCyclesCut == 1
                   ? tr("One task whose parents ran in a circle now stands at the top level.")
                   : tr("%1 tasks whose parents ran in a circle now stand at the top level.").arg(_lastCyclesCut));
    if (!_lastUnreadColumns.isEmpty())
        text += QLatin1Char(' ')
            + tr("Columns not imported: %1.").arg(_lastUnreadColumns.join(QStringLiteral(", ")));
    if (_lastUnreadDates > 0)
        text += QLatin1Char(' ')
            + (_lastUnreadDates == 1 ? tr("One date could not be read and was left out.")
                                     : tr("%1 dates could not be read and were left out.").arg(_lastUnreadDates));
    return text;
}

void XAImportManager::showSummary()
{
    const QString text = summaryText();
    xaDebug() << "XAImportManager:" << text;
    if (!XAQMLHelper::hasResponder() && qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        return;
    XAQMLHelper helper(nullptr);
    helper.quickInfoDialog(tr("Import finished"), text, tr("Close"));
}

void XAImportManager::cancelImport()
{
    if (_running)
        _cancel = true;
}

QString XAImportManager::writeImport(const Parsed &parsed, const QString &fallbackTitle)
{
    const XAImportWriter::Outcome outcome = XAImportWriter::write(QSqlDatabase::database(QStringLiteral("MASTER")),
                                                                  {parsed}, fallbackTitle, {}, nullptr, _dispatcher);
    if (!outcome.ok) {
        _lastError = outcome.error;
        return QString();
    }
    return outcome.projectUIDs.value(0);
}
