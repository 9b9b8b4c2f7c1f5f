#include "exchange/XAPrintManager.h"

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"

#include <QHash>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSqlQuery>
#include <QTextDocument>
#include <QWidget>

namespace {
XAPrintManager::DialogRunner &dialogRunner()
{
    static XAPrintManager::DialogRunner runner;
    return runner;
}

struct Row {
    QString uid;
    QString name;
    int level = 0;
};

void collectRows(const ActionModel *model, const QModelIndex &parent, int level, QList<Row> &rows)
{
    const int count = model->rowCount(parent);
    for (int r = 0; r < count; ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        rows.append({model->data(index, ActionModel::UIDRole).toString(),
                     model->data(index, ActionModel::NameRole).toString(), level});
        collectRows(model, index, level + 1, rows);
    }
}

QString shownDate(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    const QDateTime at = XAHelper::sqlDateToQDateTime(stored);
    return at.isValid() ? QLocale().toString(at.toLocalTime().date(), QLocale::ShortFormat) : QString();
}
} // namespace

XAPrintManager::XAPrintManager(QWidget *parent)
    : QObject(parent)
    , _printer(new QPrinter(QPrinter::HighResolution))
{
    _printer->setResolution(300);
}

XAPrintManager::~XAPrintManager()
{
    delete _preview;
    delete _model;
}

void XAPrintManager::setDialogRunner(DialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

void XAPrintManager::setActionModel(ActionModel *model)
{
    if (model == _model)
        return;
    delete _model;
    _model = model;
}

QString XAPrintManager::documentHtml() const
{
    QList<Row> rows;
    if (_model)
        collectRows(_model, QModelIndex(), 0, rows);
    // The stored fields of the listed tasks, read in chunks of bound uids.
    struct Fields {
        QString start, end, completed, comment;
    };
    QHash<QString, Fields> fields;
    QStringList uids;
    for (const Row &r : rows)
        if (!r.uid.startsWith(QLatin1String("INTERNAL")))
            uids << r.uid;
    XADBHelper::forEachUIDChunk(uids, [&fields](const QStringList &chunk, const QString &marks) {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("MASTER")));
        q.prepare(QStringLiteral("select uid, start_dt, end_dt, completed_dt, comment from aiitems where uid in (")
                  + marks + QLatin1Char(')'));
        for (const QString &uid : chunk)
            q.addBindValue(uid);
        if (!q.exec())
            return false;
        while (q.next())
            fields.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString(),
                                                  q.value(3).toString(), q.value(4).toString()});
        return true;
    });
    const QString noteColour = _options.noteBlack ? QStringLiteral("#000000") : QStringLiteral("#666666");
    QString html = QStringLiteral("<html><body style=\"font-size:%1pt\">").arg(qMax(4, _options.fontSize));
    if (_model) {
        // The list's name and the day it was printed.
        const QString uid = _model->selectedProjectUID();
        const QString title = _model->currentModelType() == ActionModel::LoadByContextUID
            ? _model->getContextNameForContextUID(uid)
            : _model->getProjectNameForProjectUID(uid, false);
        html += QStringLiteral("<h2 style=\"font-size:%1pt\">%2</h2><p style=\"color:#666666\">%3</p><hr>")
                    .arg(QString::number(qMax(4, _options.fontSize) + 5), title.toHtmlEscaped(),
                         QLocale().toString(XAClock::today(), QLocale::LongFormat).toHtmlEscaped());
    }
    for (const Row &r : rows) {
        const QString indent = QString::number(r.level * 18);
        if (r.uid.startsWith(QLatin1String("INTERNAL"))) {
            html += QStringLiteral("<p style=\"margin-left:%1px; margin-top:10px\"><b>%2</b></p>")
                        .arg(indent, r.name.toHtmlEscaped());
            continue;
        }
        const Fields f = fields.value(r.uid);
        QString line;
        if (_options.printLayout == 1)
            line += f.completed.isEmpty() ? QStringLiteral("&#9744; ") : QStringLiteral("&#9745; ");
        line += r.name.toHtmlEscaped();
        QStringList dates;
        if (!f.start.isEmpty())
            dates << tr("Start: %1").arg(shownDate(f.start));
        if (!f.end.isEmpty())
            dates << tr("Due: %1").arg(shownDate(f.end));
        if (!f.completed.isEmpty())
            dates << tr("Completed: %1").arg(shownDate(f.completed));
        if (!dates.isEmpty())
            line += QStringLiteral(" <span style=\"color:#666666\">(") + dates.join(QStringLiteral(", ")).toHtmlEscaped()
                + QStringLiteral(")</span>");
        html += QStringLiteral("<p style=\"margin-left:%1px\">%2</p>").arg(indent, line);
        if (_options.noteSize > 0 && !f.comment.isEmpty()) {
            // A preview of the note: its plain text, at most three lines.
            QString note = XADBHelper::flattenHTML(f.comment, false).trimmed();
            QStringList lines = note.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lines.size() > 3)
                lines = lines.mid(0, 3) << QStringLiteral("…");
            note = lines.join(QLatin1Char('\n')).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            html += QStringLiteral("<p style=\"margin-left:%1px; font-size:%2pt; color:%3\">%4</p>")
                        .arg(QString::number(r.level * 18 + 18), QString::number(_options.noteSize), noteColour, note);
        }
    }
    html += QStringLiteral("</body></html>");
    return html;
}

void XAPrintManager::printDocument(QPrinter *printer) const
{
    QTextDocument document;
    document.setHtml(documentHtml());
    document.print(printer);
}

void XAPrintManager::printCurrentList(int printLayout, int fontSize, int noteSize, bool noteBlack)
{
    xaDebug() << "void XAPrintManager::printCurrentList(int, int, int, bool)" << printLayout << fontSize << noteSize
              << noteBlack;
    _options = {printLayout, fontSize, noteSize, noteBlack};
    bool accepted = false;
    if (dialogRunner()) {
        accepted = dialogRunner()(_printer.get());
    } else {
        QPrintDialog dialog(_printer.get());
        dialog.setWindowTitle(tr("Print Document"));
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        printDocument(_printer.get());
}

void XAPrintManager::showPrintPreview()
{
    xaDebug() << "void XAPrintManager::showPrintPreview()";
    if (!_preview) {
        _preview = new QPrintPreviewDialog(_printer.get());
        _preview->setWindowTitle(tr("Print Preview"));
        _preview->resize(900, 760);
        connect(_preview, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter *printer) { printDocument(printer); });
    }
    _preview->show();
    _preview->raise();
    // Shown again with a new model: the pages follow it.
    QMetaObject::invokeMethod(_preview, [preview = _preview]() {
        if (preview)
            if (auto *widget = preview->findChild<QPrintPreviewWidget *>())
                widget->updatePreview();
    }, Qt::QueuedConnection);
}
