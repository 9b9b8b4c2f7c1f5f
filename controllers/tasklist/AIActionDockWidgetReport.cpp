// Reports of the shown list: the composer that fills an HTML template from
// the task model (also the body of the list mail), and the report writer
// the report manager hands its template to.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/SpecialList.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <functional>
#include <QVector>
#include <QUrl>

#include "core/ActionItem.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAHtmlSanitizer.h"
#include "exchange/XADropParser.h"
#include "exchange/XAExportManager.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"
#include "ui/XAMessageBox.h"

namespace {
// Turns the shown list into one HTML document and, for an export, writes it to a file and opens
// it. The template is cut into header, section piece, item piece and footer; the top rows are
// gathered, per-task values are read in bulk, and each row is then filled in, followed by its
// children. The bulk values and project names are kept in members that serve one composition and
// are emptied at its end. The list mail shares this composer, with note formatting removed.
const QString kSectionStart = QStringLiteral("##SECTIONTITLE-START##");
const QString kSectionEnd = QStringLiteral("##SECTIONTITLE-END##");
const QString kRepeatStart = QStringLiteral("##REPEAT-START##");
const QString kRepeatEnd = QStringLiteral("##REPEAT-END##");

// A column's display text. A task model row is read from its row item
// (what the display role answers): a sibling index asks the model for the
// row's parent, which searches the parent's children for it. The row keeps
// only the start of a long note: the whole note is the model's to read.
QString cell(const QModelIndex &row, int column)
{
    // The internal pointer is an ActionItem only for an index of ActionModel itself, so the cast
    // of the model has to succeed before the pointer is read. Rows of another model take the
    // sibling path below.
    if (const auto *model = qobject_cast<const ActionModel *>(row.model())) {
        const auto *item = static_cast<const ActionItem *>(row.internalPointer());
        if (item && column == col(TaskColumn::Note))
            return model->wholeNote(item);
        // A row without an item reads as empty text, which the number columns then turn into 0.
        return item ? item->data(column).toString() : QString();
    }
    return row.sibling(row.row(), column).data(Qt::DisplayRole).toString();
}

QString esc(const QString &text)
{
    return XAHelper::htmlescapeString(text);
}

// Replaces every marker of values in one pass: a value is never scanned
// for markers again, so a task name holding "##ACTIONCOMMENT##" stays text.
QString fillMarkers(const QString &piece, const QList<QPair<QString, QString>> &values)
{
    QString out;
    out.reserve(piece.size() + 256);
    int from = 0;
    while (true) {
        const int at = piece.indexOf(QLatin1String("##"), from);
        if (at < 0)
            break;
        const QPair<QString, QString> *hit = nullptr;
        for (const QPair<QString, QString> &v : values) {
            // The length is capped at what is left of the piece, so a "##" near the end compares a
            // shorter text and simply fails to match.
            if (QStringRef(&piece, at, qMin(v.first.size(), piece.size() - at)) == v.first) {
                hit = &v;
                break;
            }
        }
        // An unknown "##" is copied as it stands and the search goes on behind it; without that
        // step the loop would find the same place forever.
        if (!hit) {
            out += QStringRef(&piece, from, at + 2 - from);
            from = at + 2;
            continue;
        }
        out += QStringRef(&piece, from, at - from);
        out += hit->second;
        from = at + hit->first.size();
    }
    out += QStringRef(&piece, from, piece.size() - from);
    return out;
}

// The markers of the item piece, in the order their values are worked out.
enum ItemMarker {
    MarkTitle, MarkReview, MarkStart, MarkEnd, MarkRepeat, MarkDuration, MarkCreated, MarkCompleted, MarkProgress,
    MarkLocation, MarkFlag, MarkPriority, MarkAid, MarkComment, MarkHref, MarkProject, MarkPills, MarkCount
};
const char *const kItemMarkers[MarkCount] = {
    "##ACTIONTITLE##", "##ACTIONREVIEWDTS##", "##ACTIONSTARTDTS##", "##ACTIONENDDTS##", "##ACTIONREPEAT##",
    "##ACTIONDURATION##", "##ACTIONCREATEDDTS##", "##ACTIONCOMPLETEDDTS##", "##ACTIONPROGRESSPERCENT##",
    "##ACTIONLOCATION##", "##ACTIONFLAGTAG##", "##ACTIONPRIORITY##", "##ACTIONAIDTAG##", "##ACTIONCOMMENT##",
    "##ADDITEMHREF##", "##ACTIONPROJECT##", "##ACTIONRACIPILLS##"};

// The item piece cut once into its texts and the markers between them
// (what fillMarkers does for every row, done once for a document).
struct ItemPiece {
    QString source;
    // Tells an empty piece that was cut from one never cut: both have an empty source, but only
    // the cut one holds the closing text that the composer reads with last().
    bool valid = false;
    QVector<QString> texts; // one more than markers
    QVector<int> markers;
    // One bit per ItemMarker, so that a value is worked out only if its marker occurs; MarkReview,
    // for example, is bit 1 and adds 2.
    quint32 used = 0;
    bool uses(int marker) const { return used & (1u << marker); }
};

// Returns a reference to the one kept cut, which the next call with a different piece overwrites.
// A caller must be done with it before that, and calls from two threads would share it.
const ItemPiece &cutItemPiece(const QString &piece)
{
    // The composer runs on the window's thread only; the last piece is kept.
    static ItemPiece cut;
    if (cut.valid && cut.source == piece)
        return cut;
    cut = ItemPiece();
    cut.source = piece;
    cut.valid = true;
    QString text;
    int from = 0;
    while (true) {
        const int at = piece.indexOf(QLatin1String("##"), from);
        if (at < 0)
            break;
        int hit = -1;
        for (int m = 0; m < MarkCount && hit < 0; ++m)
            if (QStringRef(&piece, at, piece.size() - at).startsWith(QLatin1String(kItemMarkers[m])))
                hit = m;
        if (hit < 0) {
            // An unknown "##" stays in the running text, which is not closed here, so texts keeps
            // exactly one entry more than markers.
            text += QStringRef(&piece, from, at + 2 - from);
            from = at + 2;
            continue;
        }
        text += QStringRef(&piece, from, at - from);
        cut.texts.append(text);
        text.clear();
        cut.markers.append(hit);
        cut.used |= 1u << hit;
        from = at + int(qstrlen(kItemMarkers[hit]));
    }
    text += QStringRef(&piece, from, piece.size() - from);
    // Appended even when empty: a piece that ends in a marker still needs its closing text.
    cut.texts.append(text);
    return cut;
}

// What lies inside the body of a whole HTML document (the form rich notes
// are stored in); other HTML as it is.
QString bodyContent(const QString &html)
{
    const int body = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (body < 0)
        return html;
    const int open = html.indexOf(QLatin1Char('>'), body);
    // The last closing tag is taken, so the cut reaches as far as the document's body can.
    const int close = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (open < 0 || close < open)
        return html;
    return html.mid(open + 1, close - open - 1).trimmed();
}

// Characters a file name on the desktops we run on cannot hold or that
// would leave the folder, and control characters, become "_".
QString safeFileNamePart(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control
            || c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<')
            || c == QLatin1Char('>') || c == QLatin1Char('|'))
            c = QLatin1Char('_');
    }
    return out;
}
} // namespace

// The sanitizer gets the whole stored document first; the body is cut out of its result
// afterwards, so that a note can stand inside another document without a second html or body
// element.
QString AIActionDockWidget::richNoteHTML(const QString &storedNote)
{
    return bodyContent(XAHtmlSanitizer::sanitize(storedNote));
}

// The parts are joined with "&amp;" because the link is put into an HTML attribute as it is; a
// browser reads it back as "&". Without a name there is no link, and without a note neither the
// note nor its type is added.
QString AIActionDockWidget::composeHREF(QString name, QString note, bool isHTML)
{
    if (name.isEmpty())
        return QString();
    QString link = QStringLiteral("quenmark:///add?name=") + XADropParser::encodeAddLinkValue(name);
    if (!note.isEmpty()) {
        link += QStringLiteral("&amp;note=") + XADropParser::encodeAddLinkValue(note);
        link += isHTML ? QStringLiteral("&amp;type=HTML") : QStringLiteral("&amp;type=TEXT");
    }
    return link;
}

// Entries hold the context's uid, its type and its name, in that order. During a report they come
// from the bulk read, otherwise from the model. A task without contexts gives a non-breaking
// space, so that a table cell around it is not empty.
QString AIActionDockWidget::composeRACIPills(const QString &uid)
{
    ActionModel *m = model();
    const QList<QStringList> list = _reportPrefetched ? _reportPills.value(uid)
        : m                                           ? m->getContextRACIUIDListForActionUID(uid, QStringLiteral("ALL"))
                                                      : QList<QStringList>();
    if (list.isEmpty())
        return QStringLiteral("&nbsp;");
    QString out;
    bool first = true;
    for (const QStringList &entry : list) {
        if (entry.size() < 3)
            continue;
        // The space goes before every pill but the first one written; counting list positions
        // instead would leave a leading space after a skipped short entry.
        if (!first)
            out += QLatin1Char(' ');
        first = false;
        out += QStringLiteral("<span style=\"padding-left:6px; padding-right:6px; border: none; "
                              "-webkit-border-radius: 6px; -moz-border-radius: 6px; border-radius: 6px; "
                              "background-color:#d8dde6; color: black;\">");
        if (!entry.at(1).isEmpty())
            out += QStringLiteral("<span style=\"color:#7c9be4;\">") + esc(entry.at(1)) + QStringLiteral(" </span>");
        out += esc(entry.at(2)) + QStringLiteral("</span>");
    }
    return out;
}

// A row of type "I" fills the section piece, any other row the item piece, and the children follow
// directly behind their parent. The level grows by one per depth and appears only in the debug
// line, not in the document.
QString AIActionDockWidget::composeHTMLWithTemplate(QString sectiontemplate, QString itemtemplate,
                                                    const QModelIndex &index, int level, bool removeCommentFormatting)
{
    xaDebug() << "QString AIActionDockWidget::composeHTMLWithTemplate(...)" << level;
    QString out;
    const QString name = cell(index, col(TaskColumn::Name));
    const QString uid = cell(index, col(TaskColumn::UID));
    if (cell(index, col(TaskColumn::Type)) == QLatin1String("I")) {
        out = fillMarkers(sectiontemplate, {{QStringLiteral("##SECTIONTITLE##"), esc(name)}});
    } else {
        ActionModel *m = model();
        const QString note = cell(index, col(TaskColumn::Note));
        const bool rich = cell(index, col(TaskColumn::RichNote)).toInt() == 1;
        // Only the markers the piece holds are worked out; each value is
        // put in once, never scanned for markers again.
        const ItemPiece &piece = cutItemPiece(itemtemplate);
        // One slot per marker: a marker that occurs twice in the piece is worked out once and
        // written twice.
        QString values[MarkCount];
        auto date = [&index](int column) { return esc(XAHelper::sqlDateToLocaleAdjustedDate(cell(index, column))); };
        if (piece.uses(MarkTitle))
            values[MarkTitle] = esc(name);
        if (piece.uses(MarkReview))
            values[MarkReview] = date(col(TaskColumn::Review));
        if (piece.uses(MarkStart))
            values[MarkStart] = date(col(TaskColumn::Start));
        if (piece.uses(MarkEnd))
            values[MarkEnd] = date(col(TaskColumn::Due));
        if (piece.uses(MarkRepeat))
            values[MarkRepeat] = esc(XAHelper::readableStringFromRepeatString(cell(index, col(TaskColumn::Repeat))));
        if (piece.uses(MarkDuration))
            values[MarkDuration] =
                esc(XAHelper::readableStringFromDurationString(cell(index, col(TaskColumn::Duration)), true));
        // The bulk read has the date of the tasks it collected; outside a report the model is
        // asked for this one task.
        if (piece.uses(MarkCreated)) {
            const QString stored = _reportPrefetched ? _reportCreated.value(uid)
                                                     : (m ? m->getCreationDateForItemUID(uid) : QString());
            values[MarkCreated] = esc(XAHelper::sqlDateToLocaleAdjustedDate(stored));
        }
        if (piece.uses(MarkCompleted))
            values[MarkCompleted] = date(col(TaskColumn::Completed));
        // The trip through a number turns an empty progress into 0.
        if (piece.uses(MarkProgress))
            values[MarkProgress] = esc(QString::number(cell(index, col(TaskColumn::Progress)).toInt()));
        if (piece.uses(MarkLocation))
            values[MarkLocation] = esc(cell(index, col(TaskColumn::Location)));
        if (piece.uses(MarkFlag))
            values[MarkFlag] = cell(index, col(TaskColumn::Flagged)).toInt() != 0 ? tr("Flagged") : QString();
        // 3, 2 and 1 have names of their own; every other number, and an empty cell with it, reads
        // as "Low".
        if (piece.uses(MarkPriority)) {
            const int priority = cell(index, col(TaskColumn::Priority)).toInt();
            values[MarkPriority] =
                esc(priority == 3 ? tr("High") : priority == 2 ? tr("Medium") : priority == 1 ? tr("Normal") : tr("Low"));
        }
        if (piece.uses(MarkAid)) {
            const int taskType = cell(index, col(TaskColumn::TaskKind)).toInt();
            values[MarkAid] = esc(taskType == 2 ? tr("Decision") : taskType == 1 ? tr("Information") : tr("Action"));
        }
        if (piece.uses(MarkComment)) {
            // Rich notes come from imports and sync partners: only their
            // safe form enters a document.
            QString comment = rich ? richNoteHTML(note) : esc(note);
            // The note is HTML at this point, also a plain one after esc(), which is what the
            // flattening takes. Its result is escaped again before it enters the document as text.
            if (removeCommentFormatting)
                comment = esc(XADBHelper::flattenHTML(comment, true));
            values[MarkComment] = comment;
        }
        if (piece.uses(MarkHref))
            values[MarkHref] = composeHREF(name, note, rich);
        if (piece.uses(MarkProject)) {
            // The row may lack its project; the model then looks it up by the task's uid.
            QString projectUID = cell(index, col(TaskColumn::Project));
            if (projectUID.isEmpty() && m)
                projectUID = m->getProjectUIDForActionUID(uid);
            values[MarkProject] = esc(projectNameFor(projectUID));
        }
        if (piece.uses(MarkPills))
            values[MarkPills] = composeRACIPills(uid);
        // Adds up the fixed texts and the values at each place they occur, so the row's text is
        // allocated once.
        int size = 0;
        for (const QString &text : piece.texts)
            size += text.size();
        for (int marker : piece.markers)
            size += values[marker].size();
        out.reserve(size);
        for (int i = 0; i < piece.markers.size(); ++i) {
            out += piece.texts.at(i);
            out += values[piece.markers.at(i)];
        }
        out += piece.texts.last();
    }
    const QAbstractItemModel *im = index.model();
    if (im) {
        // Children hang on column 0, whatever column the index passed in has.
        const QModelIndex first = index.sibling(index.row(), 0);
        const int count = im->rowCount(first);
        for (int r = 0; r < count; ++r)
            out += composeHTMLWithTemplate(sectiontemplate, itemtemplate, im->index(r, 0, first), level + 1,
                                           removeCommentFormatting);
    }
    return out;
}

// Has to run before the rows are composed and with the same item piece: it decides by the markers
// in that piece which values to read. A later lookup of a task that is not in the result gives an
// empty value and does not fall back to the model.
void AIActionDockWidget::prefetchReportValues(const QList<QModelIndex> &topRows, const QString &itemTemplate)
{
    _reportCreated.clear();
    _reportPills.clear();
    const bool created = itemTemplate.contains(QLatin1String("##ACTIONCREATEDDTS##"));
    const bool pills = itemTemplate.contains(QLatin1String("##ACTIONRACIPILLS##"));
    QStringList uids;
    // Walks the same tree as the composer. Section rows add no uid of their own, but their
    // children are still visited.
    std::function<void(const QModelIndex &)> collect = [&](const QModelIndex &row) {
        if (cell(row, col(TaskColumn::Type)) != QLatin1String("I"))
            uids << cell(row, col(TaskColumn::UID));
        const QModelIndex first = row.sibling(row.row(), 0);
        for (int r = 0; r < row.model()->rowCount(first); ++r)
            collect(row.model()->index(r, 0, first));
    };
    for (const QModelIndex &row : topRows)
        collect(row);
    // The values a report reads per task, read for all its tasks at once
    // (as getCreationDateForItemUID and getContextRACIUIDListForActionUID(uid,
    // "ALL") give them).
    auto readAll = [this, &uids](const QString &sql, const std::function<void(const QSqlQuery &)> &take) {
        XADBHelper::readForUIDList(_db, sql, uids, take);
    };
    if (created && !uids.isEmpty())
        readAll(QStringLiteral("select uid, created_dt from aiitems where uid in (%1)"), [this](const QSqlQuery &q) {
            _reportCreated.insert(q.value(0).toString(), q.value(1).toString());
        });
    if (pills && !uids.isEmpty())
        readAll(QStringLiteral("select ic.itemuid, cs.uid, ic.type, cs.subject from aicontexts cs, aiitemcontext ic "
                               "where cs.uid = ic.contextuid and (cs.deleted_flag=0 or cs.deleted_flag is null) "
                               "and (ic.deleted_flag=0 or ic.deleted_flag is null) and (ic.type = '' or ic.type "
                               "is null or ic.type ='R' or ic.type='A' or ic.type ='C' or ic.type='I') and "
                               "ic.itemuid in (%1) order by ic.itemuid, ic.type desc, cs.subject"),
                [this](const QSqlQuery &q) {
                    _reportPills[q.value(0).toString()].append(
                        {q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
                });
    // One flag covers both values. That holds because the composer asks for a value only if its
    // marker is in the piece, and then it was read here.
    _reportPrefetched = created || pills;
}

// An unknown project's empty name is kept as well, so it is not asked for again. The names are
// dropped before and after each composition, so that a renamed project shows its new name in the
// next one.
QString AIActionDockWidget::projectNameFor(const QString &projectUID)
{
    ActionModel *m = model();
    if (!m || projectUID.isEmpty())
        return QString();
    // Every task of a list mostly shares a few projects: each name is read once.
    auto found = _projectNames.constFind(projectUID);
    if (found == _projectNames.constEnd())
        found = _projectNames.insert(projectUID, m->getProjectNameForProjectUID(projectUID, true));
    return found.value();
}

QString AIActionDockWidget::composeHTMLFromTemplate(QString html, bool removeCommentFormatting)
{
    xaDebug() << "QString AIActionDockWidget::composeHTMLFromTemplate(QString html, bool)" << removeCommentFormatting;
    if (html.isEmpty())
        return QString();
    const QString title = esc(_mapWidget ? _mapWidget->currentTitle() : QString());
    // A marker that is not there gives -1. Only this first one needs a test of its own: the others
    // are compared with a position behind their predecessor, which -1 never reaches. With the
    // section start at 100 and its marker 22 long, the section end has to be at 122 or later.
    const int sectionStart = html.indexOf(kSectionStart);
    const int sectionEnd = html.indexOf(kSectionEnd);
    const int repeatStart = html.indexOf(kRepeatStart);
    const int repeatEnd = html.indexOf(kRepeatEnd);
    // A template without its four cut markers in order has no pieces to
    // repeat: it is the document's header alone.
    if (sectionStart < 0 || sectionEnd < sectionStart + kSectionStart.size() || repeatStart < sectionEnd + kSectionEnd.size()
        || repeatEnd < repeatStart + kRepeatStart.size()) {
        xaDebug() << "composeHTMLFromTemplate: the cut markers are missing or out of order";
        return fillMarkers(html, {{QStringLiteral("##TITLE##"), title}});
    }
    // What stands between the section's end marker and the repeat's start marker goes into none of
    // the four pieces and is dropped.
    const QString header = html.left(sectionStart);
    const QString section = html.mid(sectionStart + kSectionStart.size(), sectionEnd - sectionStart - kSectionStart.size());
    const QString item = html.mid(repeatStart + kRepeatStart.size(), repeatEnd - repeatStart - kRepeatStart.size());
    const QString footer = html.mid(repeatEnd + kRepeatEnd.size());
    xaDebug() << "htmlHeader: " << header;
    xaDebug() << "htmlRepeatSection: " << section;
    xaDebug() << "htmlRepeatItem: " << item;
    xaDebug() << "htmlFooter: " << footer;
    QString result = fillMarkers(header, {{QStringLiteral("##TITLE##"), title}});
    _projectNames.clear();
    if (ActionModel *m = model()) {
        QList<QModelIndex> rows;
        const int count = m->rowCount(QModelIndex());
        for (int r = 0; r < count; ++r) {
            const QModelIndex row = m->index(r, 0, QModelIndex());
            // Stops at the top row of the recently completed tasks: that row, its children and all
            // top rows behind it stay out of the document.
            if (cell(row, col(TaskColumn::UID)) == SpecialList::RecentlyCompleted)
                break;
            rows << row;
        }
        prefetchReportValues(rows, item);
        for (const QModelIndex &row : qAsConst(rows))
            result += composeHTMLWithTemplate(section, item, row, 0, removeCommentFormatting);
        // Back to the model for later calls: with the flag still set, composeRACIPills would look
        // in the emptied table and find no contexts.
        _reportPrefetched = false;
        _reportCreated.clear();
        _reportPills.clear();
    }
    _projectNames.clear();
    // The footer is added as it stands; the title marker is filled in the header only.
    result += footer;
    return result;
}

// The time comes first, so names sort by when they were written. A list "a/b" ends as
// "_export_a_b.html", while a title that already ends in ".html" or ".htm", in upper or lower
// case, keeps its ending.
QString AIActionDockWidget::reportFilePath(const QString &folder, const QString &listTitle, const QDateTime &when)
{
    QString name = when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QStringLiteral("_export_")
        + safeFileNamePart(listTitle);
    const QString lower = name.toLower();
    if (!lower.endsWith(QLatin1String(".html")) && !lower.endsWith(QLatin1String(".htm")))
        name += QStringLiteral(".html");
    return folder + QLatin1Char('/') + name;
}

void AIActionDockWidget::exportWithManager()
{
    xaDebug() << "void AIActionDockWidget::exportWithManager()";
    auto *manager = new XAExportManager(nullptr);
    // The window has no parent, so closing it is what deletes it.
    manager->setAttribute(Qt::WA_DeleteOnClose);
    // Connected before the window is shown, so that no request from it can be missed.
    connect(manager, &XAExportManager::exportWithTemplateRequested, this,
            &AIActionDockWidget::exportWithTemplateRequested);
    _exportManager = manager;
    manager->show();
    manager->loadTemplatesWithStyle(-1);
}

void AIActionDockWidget::exportWithTemplateRequested(QString html, QString exportdest)
{
    xaDebug() << "void AIActionDockWidget::exportWithTemplateRequested(QString html, QString exportdest)" << exportdest;
    // Worked out before the folder is made, so that each failure message can name the file.
    const QString path =
        reportFilePath(exportdest, _mapWidget ? _mapWidget->currentTitle() : QString(), XAClock::now().toLocalTime());
    _lastReportPath = path;
    // mkpath also succeeds if the folder is already there, so only a real failure ends here.
    if (!QDir().mkpath(exportdest)) {
        showExportFailure(path, tr("The folder could not be created."));
        return;
    }
    const QString text = composeHTMLFromTemplate(html, false);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed export
    // leaves an earlier file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        xaDebug() << "Could not open output file" << path;
        showExportFailure(path, file.errorString());
        return;
    }
    // The three bytes in front are the UTF-8 byte order mark, which tells a reader the encoding
    // even if the template does not declare it.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8() + '\n';
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // The reason is taken before the writing is cancelled, so that the message tells of the
        // failure itself.
        const QString why = file.errorString();
        file.cancelWriting();
        showExportFailure(path, why);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
