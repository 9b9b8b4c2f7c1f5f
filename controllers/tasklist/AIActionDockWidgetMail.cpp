// The current task or the shown list as an HTML mail in the user's mail
// program.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/SpecialList.h"

#include <QSqlDatabase>
#include <QUrl>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/ProgressModel.h"
#include "platform/XAOSXHelper.h"
#include "store/XADBHelper.h"

namespace {
// Builds the HTML bodies and subjects that go to XAOSXHelper::sendHTMLEmail. A task mail is put
// together here block by block from the model's dates and note and from the progress reports,
// while a list mail takes its body from the template composer that the reports use too. The task
// comes from the map widget's current uid, the list subject from the current selection and its
// load flag.
const QString kSpacer = QStringLiteral("<div style=\"font-size:11px; font-family:arial;\"><br/><br/></div>");

// The text goes in as markup, not escaped: the progress heading passes a "<br/>" through here.
// User text has to be escaped before the call.
QString smallCourier(const QString &text)
{
    return QStringLiteral("<span style=\"font-size:10px; font-family:courier;\">") + text + QStringLiteral("</span>");
}
} // namespace

// Appends the timeline, note and progress blocks in that order, each only when it has content,
// then the closing link. Without a model the body is the spacer alone.
QString AIActionDockWidget::taskMailBody(const QString &uid)
{
    ActionModel *m = model();
    QString body = kSpacer;
    if (!m)
        return body;
    const QString review = m->getReviewDateForItemUID(uid);
    const QString due = m->getDueDateForItemUID(uid);
    const QString note = m->getItemHTMLCommentForItemUID(uid);

    // One date is enough to open the box; each date then adds its own line, so a task with only a
    // due date shows no empty review line.
    if (!review.isEmpty() || !due.isEmpty()) {
        body += QStringLiteral("<div style=\"color:#000; background-color:#f2f2f2; padding: 8px;\">");
        body += smallCourier(QStringLiteral("---- TIMELINE ----")) + QStringLiteral("<br/>");
        body += QStringLiteral("<span style=\"font-size:11px; font-family:courier;\">");
        if (!review.isEmpty())
            body += QStringLiteral("<b>") + tr("Review") + QStringLiteral(": ")
                + XAHelper::sqlDateToLocaleDate(review, false, false) + QStringLiteral("</b><br/>");
        if (!due.isEmpty())
            body += QStringLiteral("<b>") + tr("Due") + QStringLiteral(": ")
                + XAHelper::sqlDateToLocaleDate(due, false, false) + QStringLiteral("</b><br/>");
        body += QStringLiteral("</span></div>") + kSpacer;
    }

    if (!note.isEmpty()) {
        body += QStringLiteral("<div style=\"color:#000; background-color:#FFFEC8; padding: 8px;\">");
        body += smallCourier(QStringLiteral("---- NOTE --------")) + QStringLiteral("<br/>");
        // Notes may come from imports and sync partners: their safe form.
        body += QStringLiteral("<span style=\"font-size:11px; font-family:arial;\">") + richNoteHTML(note);
        body += QStringLiteral("</span></div>") + kSpacer;
    }

    // A model of its own, bound to this task's uid, reads the reports over the connection
    // registered under the name "MASTER"; that connection has to be registered before a mail is
    // built.
    ProgressModel progress(QSqlDatabase::database(QStringLiteral("MASTER")), uid);
    const int reports = progress.rowCount();
    if (reports > 0) {
        body += smallCourier(QStringLiteral("<br/>---- PROGRESS ----")) + QStringLiteral("<br/>");
        body += QStringLiteral("<span style=\"font-size:11px; font-family:arial;\">");
        for (int r = 0; r < reports; ++r) {
            const QModelIndex row = progress.index(r, 0);
            // Report texts are the user's (or a partner's) text, not HTML.
            body += XAHelper::htmlescapeString(row.data(ProgressModel::ProgressPercentRole).toString())
                + QStringLiteral("%") + QStringLiteral(" on ")
                + XAHelper::htmlescapeString(row.data(ProgressModel::EntryDTSRole).toString()) + QStringLiteral("<br/>")
                + XAHelper::htmlescapeString(row.data(ProgressModel::ResultsRole).toString()) + QStringLiteral("<br/>")
                + smallCourier(QStringLiteral("----")) + QStringLiteral("<br/>");
        }
        body += QStringLiteral("</span>") + kSpacer;
    }

    const QString site = XAHelper::productWebAddress();
    // The link points to the full address but shows only its host as text.
    const QString link = QStringLiteral("<a href=\"") + site + QStringLiteral("\">") + QUrl(site).host()
        + QStringLiteral("</a>");
    body += QStringLiteral("<div style=\"font-size:11px; font-family:arial;\"><br/><br/><strong>")
        + tr("Task forwarded from Plomvander") + QStringLiteral("</strong><br/>") + tr("Get it from %1").arg(link)
        + QStringLiteral("<br/></div>");
    return body;
}

void AIActionDockWidget::sendCurrentTaskByEmail()
{
    xaDebug() << "void AIActionDockWidget::sendCurrentTaskByEmail()";
    const QString uid = _mapWidget ? _mapWidget->currentUID() : QString();
    ActionModel *m = model();
    // Without a current task or a model no mail is opened.
    if (uid.isEmpty() || !m)
        return;
    const QString subject = m->getItemNameForItemUID(uid);
    const QString body = taskMailBody(uid);
    xaDebug() << "SENDING" << body;
    XAOSXHelper::sendHTMLEmail(subject, body);
}

// The two picker lists come first because their subject depends on what is picked at the moment;
// then the fixed titles, and last the name of a context or project read from the model.
QString AIActionDockWidget::listMailSubject()
{
    const QString uid = _currentSelectionUID;
    // The list is built once and holds the source texts: QT_TR_NOOP only marks them for
    // translation, and tr() looks them up at each call, so a changed language takes effect.
    static const QList<QPair<QLatin1String, const char *>> fixed{
        {SpecialList::Flagged, QT_TR_NOOP("Your flagged Tasks")},
        {SpecialList::Important, QT_TR_NOOP("Your important Tasks")},
        {SpecialList::Urgent, QT_TR_NOOP("Your urgent Tasks")},
        {SpecialList::UrgentAndImportant, QT_TR_NOOP("Your urgent and important Tasks")},
        {SpecialList::Priority, QT_TR_NOOP("Your High Priority Tasks")},
        {SpecialList::Repeating, QT_TR_NOOP("Your Repeating Tasks")},
        {SpecialList::Everything, QT_TR_NOOP("All your open tasks")},
        {SpecialList::ProjectDashboard, QT_TR_NOOP("Your Project Dashboard")},
        {SpecialList::Inbox, QT_TR_NOOP("Your Inbox tasks")},
    };
    if (uid == SpecialList::NextSteps)
        return tr("Your Tasks for ") + (_mapWidget ? _mapWidget->hrtextForDayPickerSelection() : QString());
    if (uid == SpecialList::ByDuration)
        return tr("Your Tasks for Duration ") + (_mapWidget ? _mapWidget->hrtextForDurationPickerSelection() : QString());
    for (const auto &row : fixed)
        if (uid == row.first)
            return tr(row.second);
    ActionModel *m = model();
    if (!m)
        return tr("Your tasks for ");
    // The selection uid can belong to a context or a project; the load flag tells which table of
    // names to ask.
    if (_currentLoadFlag == ActionModel::LoadByContextUID)
        return tr("Your tasks for ") + m->getContextNameForContextUID(uid);
    return tr("Your tasks for ") + m->getProjectNameForProjectUID(uid, true);
}

void AIActionDockWidget::sendCurrentListByEmail()
{
    xaDebug() << "void AIActionDockWidget::sendCurrentListByEmail()";
    const QString subject = listMailSubject();
    // The true flattens the notes' formatting; the export passes false and keeps it.
    const QString body = composeHTMLFromTemplate(
        XADBHelper::getFileFromExportTemplateFolder(QStringLiteral("OSXMailTemplateForList.html")), true);
    xaDebug() << "SENDING" << body;
    XAOSXHelper::sendHTMLEmail(subject, body);
}
