// The list export commands: a save dialog, then a PNG snapshot of the work
// area or a CSV file of the shown list with all its subtasks.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/WorkAreaFiles.h"
#include "core/SpecialList.h"

#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "exchange/XACSVWriter.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"
#include "ui/XAMessageBox.h"

namespace {
// Reads the shown text of another column in the same row, whichever column the index itself has.
// An invalid index or an empty cell gives an empty string, so callers need no check of their own.
QString cell(const QModelIndex &row, int column)
{
    return row.sibling(row.row(), column).data(Qt::DisplayRole).toString();
}
} // namespace

void AIActionDockWidget::exportCurrentListAsImage(int style)
{
    exportCurrentListAs(QStringLiteral("PNG"), style);
}

void AIActionDockWidget::exportCurrentListAsCSV(int style)
{
    exportCurrentListAs(QStringLiteral("CSV"), style);
}

void AIActionDockWidget::exportCurrentListAsXML(int style)
{
    exportCurrentListAs(QStringLiteral("XML"), style);
}

void AIActionDockWidget::exportCurrentListAsJSON(int style)
{
    exportCurrentListAs(QStringLiteral("JSON"), style);
}

// The file type picks the suffix, title and filter of the save dialog first, and the way of
// writing only after a path is chosen.
void AIActionDockWidget::exportCurrentListAs(QString fileType, int style)
{
    xaDebug() << "void AIActionDockWidget::exportCurrentListAs(QString fileType, int style)" << fileType << style;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/TaskList Snapshot");
    QString suffix;
    QString caption;
    QString filter;
    if (fileType == QLatin1String("PNG")) {
        suffix = QStringLiteral(".png");
        caption = tr("PNG Image");
        filter = tr("PNG (*.png)");
    } else if (fileType == QLatin1String("CSV")) {
        suffix = QStringLiteral(".csv");
        caption = tr("CSV (Comma separated)");
        filter = tr("CSV (*.csv)");
    } else if (fileType == QLatin1String("XML")) {
        suffix = QStringLiteral(".xml");
        caption = tr("XML");
        filter = tr("XML (*.xml)");
    } else if (fileType == QLatin1String("JSON")) {
        suffix = QStringLiteral(".json");
        caption = tr("JSON");
        filter = tr("JSON (*.json)");
    } else {
        suffix = QStringLiteral(".pdf");
        caption = tr("Export as PDF");
        filter = tr("PDF (*.pdf *.pdf)");
    }
    QString path = WorkAreaFiles::chooseSaveFile(caption, base + suffix, filter);
    // An empty path ends the command here, with nothing written and no message.
    if (path.isEmpty())
        return;
    xaDebug() << "FILE: " << path;
    // Only a name without a suffix is completed, and with the type in capitals: "plan" becomes
    // "plan.CSV", while "plan.txt" stays as it was entered.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + fileType;
    if (fileType == QLatin1String("PNG")) {
        _mapWidget->grabWindowToFile(path);
    } else if (fileType == QLatin1String("CSV")) {
        QString why;
        if (!writeCSVToFile(path, &why))
            showExportFailure(path, why);
    }
}

// Blocks in exec() until the box is closed. The full path goes to the log, the box shows the file
// name alone.
void AIActionDockWidget::showExportFailure(const QString &path, const QString &reason)
{
    xaDebug() << "EXPORT FAILED" << path << reason;
    XAMessageBox box;
    box.setText(tr("The file could not be saved"));
    // Both texts are escaped so that a < or & in them is shown as typed. They go into one arg()
    // call because chained calls would replace a "%2" that is part of the file name.
    box.setInformativeText(tr("\"%1\" was not written: %2")
                               .arg(QFileInfo(path).fileName().toHtmlEscaped(), reason.toHtmlEscaped()));
    box.setConfirmButton(tr("Close"));
    box.exec();
}

// The export without dialog or message box: the caller learns only whether it worked, and the
// reason for a failure goes to the log.
bool AIActionDockWidget::grabCSVToFile(QString fileName)
{
    return writeCSVToFile(fileName, nullptr);
}

bool AIActionDockWidget::writeCSVToFile(const QString &fileName, QString *error)
{
    xaDebug() << "bool AIActionDockWidget::grabCSVToFile(QString fileName)" << fileName;
    const QList<QStringList> rows = composeCSVList();
    xaDebug() << "GOT CSV LINES: " << rows.size();
    // An existing file is only noted in the log; the write goes ahead either way.
    if (QFileInfo::exists(fileName))
        xaDebug() << "grabCSVToFile" << "Output file exists " << fileName;
    // A local text takes the reason, so a failure is logged even when the caller passes no place
    // for it.
    QString why;
    const bool ok = XACSVWriter::write(fileName, rows, &why);
    if (!ok)
        xaDebug() << "grabCSVToFile failed:" << why;
    if (error)
        *error = why;
    return ok;
}

// Builds the header, one row for the list itself numbered "1", then the tasks below it in tree
// order. Without a model the result is just the first two rows, with an empty list name.
QList<QStringList> AIActionDockWidget::composeCSVList()
{
    QList<QStringList> rows;
    const QStringList header{QStringLiteral("Task ID"),    QStringLiteral("Type"),
                             QStringLiteral("Name"),       QStringLiteral("Status"),
                             QStringLiteral("Project"),    QStringLiteral("Context"),
                             QStringLiteral("Start Date"), QStringLiteral("Due Date"),
                             QStringLiteral("Completion Date"), QStringLiteral("Duration"),
                             QStringLiteral("Flagged"),    QStringLiteral("Notes")};
    rows << header;
    xaDebug() << "HEADER: " << header;
    ActionModel *m = model();
    const QString listName = m ? m->getProjectNameForProjectUID(m->currentModelUID(), true) : QString();
    QStringList listRow{QStringLiteral("1"), QStringLiteral("PROJECT"), listName};
    // Seven blanks fill Status to Duration, so that "0" lands under Flagged: 3 + 7 + 2 makes the
    // header's 12 columns. A new column has to be added here, in the header and in
    // _composeCSVForItem.
    for (int i = 0; i < 7; ++i)
        listRow << QString();
    listRow << QStringLiteral("0") << QString();
    rows << listRow;
    xaDebug() << "PROJECT: " << listRow;
    if (!m)
        return rows;
    // Emptied before and after the walk, so nothing gathered in it during one export is carried
    // into the next.
    _projectNames.clear();
    const int count = m->rowCount(QModelIndex());
    for (int r = 0; r < count; ++r) {
        const QModelIndex row = m->index(r, 0, QModelIndex());
        // This row ends the loop rather than being skipped: its own subtasks and every top-level
        // row after it are left out too.
        if (cell(row, col(TaskColumn::UID)) == SpecialList::RecentlyCompleted)
            break;
        rows << _composeCSVParseTree(row, QStringLiteral("1.") + QString::number(r + 1));
    }
    _projectNames.clear();
    for (const QStringList &line : qAsConst(rows))
        xaDebug() << "LINE: " << line;
    return rows;
}

// Adds the item's row, then calls itself for each child, so a parent comes directly before its
// subtasks. The prefix grows by one part per level: the third child of "1.2" gets "1.2.3".
QList<QStringList> AIActionDockWidget::_composeCSVParseTree(QModelIndex index, QString prefix)
{
    QList<QStringList> rows;
    rows << _composeCSVForItem(index, prefix);
    // An invalid index has no model, so there are no children to ask for.
    const QAbstractItemModel *m = index.model();
    if (!m)
        return rows;
    // Children are looked up under column 0, where Qt models hang them by convention, whatever
    // column was passed in.
    const QModelIndex first = index.sibling(index.row(), 0);
    const int count = m->rowCount(first);
    for (int r = 0; r < count; ++r)
        rows << _composeCSVParseTree(m->index(r, 0, first), prefix + QLatin1Char('.') + QString::number(r + 1));
    return rows;
}

QStringList AIActionDockWidget::_composeCSVForItem(QModelIndex index, QString prefix)
{
    // The caller still adds this empty row and goes on to the item's subtasks, and the item's
    // number is not given to the next one.
    if (cell(index, col(TaskColumn::Type)) == QLatin1String("I"))
        return QStringList();
    ActionModel *m = model();
    QString projectName;
    if (m) {
        // The row holds the stored project uid; the database is asked only
        // when it is missing.
        QString projectUID = cell(index, col(TaskColumn::Project));
        if (projectUID.isEmpty())
            projectUID = m->getProjectUIDForActionUID(cell(index, col(TaskColumn::UID)));
        projectName = projectNameFor(projectUID);
    }
    const QString note = cell(index, col(TaskColumn::Note));
    QString plainNote;
    if (!note.isEmpty()) {
        // Only a RichNote cell of 1 marks the note as HTML. Other notes are escaped first, because
        // the flattening they share would otherwise take a typed < for the start of a tag.
        const bool rich = cell(index, col(TaskColumn::RichNote)).toInt() == 1;
        plainNote = XADBHelper::flattenHTML(rich ? note : XAHelper::htmlescapeString(note), true);
    }
    // The cells follow the header's order, with Status and Context left blank. Flagged passes
    // through a number, so an empty cell is written as "0".
    return QStringList{prefix,
                       QStringLiteral("ACTION"),
                       cell(index, col(TaskColumn::Name)),
                       QString(),
                       projectName,
                       QString(),
                       XAHelper::sqlDateToLocaleAdjustedDate(cell(index, col(TaskColumn::Start))),
                       XAHelper::sqlDateToLocaleAdjustedDate(cell(index, col(TaskColumn::Due))),
                       XAHelper::sqlDateToLocaleAdjustedDate(cell(index, col(TaskColumn::Completed))),
                       cell(index, col(TaskColumn::Duration)),
                       QString::number(cell(index, col(TaskColumn::Flagged)).toInt()),
                       plainNote};
}
