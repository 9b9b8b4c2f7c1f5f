// Tasks from the quick-add window, the tray popover and paste as task: one
// task with note and dates, or one task per line of a text.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/SpecialList.h"

#include <QTextDocument>

#include "core/XADebug.h"
#include "core/XAHtmlSanitizer.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"
#include "store/XADBTransaction.h"

namespace {

const QString kInbox = SpecialList::Inbox;
const QString kPlaceholder = QStringLiteral("QUICK ADD TEMP");

} // namespace

// Quick add files its tasks in a project: a special list, Completed or the
// Trash sends them to the Inbox, and a context sends them to the Inbox
// linked to that context.
QString AIActionDockWidget::quickAddTarget(const QString &uid, QString *context) const
{
    if (context)
        context->clear();
    if (uid.isEmpty() || uid.left(8) == SpecialList::InternalPrefix || uid == SpecialList::Completed
        || uid == SpecialList::Trash)
        return kInbox;
    if (_model && !_model->projectExists(uid) && !_model->getContextNameForContextUID(uid).isEmpty()) {
        if (context)
            *context = uid;
        return kInbox;
    }
    return uid;
}

void AIActionDockWidget::addNewQuickList(QString projectuid, QString text)
{
    xaDebug() << "void AIActionDockWidget::addNewQuickList(QString text)" << projectuid;
    if (text.isEmpty() || !_model)
        return;
    QString context;
    const QString target = quickAddTarget(projectuid, &context);
    const QDateTime day = projectuid == SpecialList::NextSteps ? dropDateForCurrentView() : QDateTime();
    const QString duration = projectuid == SpecialList::ByDuration ? dropDurationForCurrentView() : QString();
    QStringList titles;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Text from Windows and the web ends its lines with "\r\n".
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            titles << line;
    }
    // The list's preset and the shown context, written right after each
    // task's rows. New tasks have nothing to undo; the list is read again
    // below.
    TaskCommands commands(_model);
    TaskCommands::Options options;
    options.recordUndo = false;
    const auto finish = [&](const QString &uid) {
        if (!context.isEmpty())
            _model->addContextToUID(context, uid, QString());
        if (projectuid == SpecialList::NextSteps) {
            if (day.isValid())
                commands.reschedule({uid}, day, options);
        } else if (projectuid == SpecialList::ByDuration) {
            if (!duration.isEmpty())
                commands.setField(uid, QStringLiteral("duration"), duration, options);
        } else if (projectuid == SpecialList::Flagged || projectuid == SpecialList::Important) {
            commands.setFlag(uid, 1, options);
        } else if (projectuid == SpecialList::Urgent) {
            commands.setFlag(uid, 2, options);
        } else if (projectuid == SpecialList::UrgentAndImportant) {
            commands.setFlag(uid, 3, options);
        } else if (projectuid == SpecialList::Priority) {
            commands.setField(uid, QStringLiteral("priority"), 3, options);
        }
    };
    {
        // One durable commit for the whole text; each task keeps its change rows.
        XADBTransaction transaction(_db);
        if (!_model->appendRowsToCollection(target, titles, finish, nullptr)) {
            // A statement failed part way and the list left nothing behind:
            // the lines one by one, each on its own, so that every line that
            // can be stored is.
            for (const QString &title : qAsConst(titles)) {
                const QString uid = _model->appendRowToCollection(target, title, QString(), QString(), QString(),
                                                                  QString(), QString(), QString());
                if (!uid.isEmpty())
                    finish(uid);
            }
        }
        transaction.commit();
    }
    reloadWithFilterApplied(false, false);
    emit itemCountInListChanged(QString(), kInbox);
    emit deactivateFirstRun();
    if (!context.isEmpty())
        emit itemCountForContextUIDChanged(context);
}

QString AIActionDockWidget::addNewQuickTask(QString projectuid, QString title, QString comment, QString review_dts,
                                            QString start_dts, QString end_dts)
{
    xaDebug() << "QString AIActionDockWidget::addNewQuickTask(QString text)" << projectuid << title;
    if (!_model)
        return QString();
    const QString duration = projectuid == SpecialList::ByDuration ? dropDurationForCurrentView() : QString();
    QString context;
    const QString target = quickAddTarget(projectuid, &context);
    // Notes arrive as rich text from editors and the clipboard: stored only
    // in their safe form.
    if (!comment.isEmpty() && Qt::mightBeRichText(comment))
        comment = XAHtmlSanitizer::sanitize(comment);
    const QString uid = _model->appendRowToCollection(target, title, QString(), review_dts, start_dts, end_dts,
                                                      comment, QString());
    if (!uid.isEmpty()) {
        // The contexts picked in the window, with their change rows.
        _model->transferTemplateContextsToItemUID(kPlaceholder, uid, QString());
        if (!context.isEmpty())
            _model->addContextToUID(context, uid, QString());
        if (!duration.isEmpty()) {
            TaskCommands::Options options;
            options.recordUndo = false;
            TaskCommands(_model).setField(uid, QStringLiteral("duration"), duration, options);
        }
    }
    const QStringList contexts = uid.isEmpty() ? QStringList() : _model->getContextUIDListForActionUID(uid, QString());
    reloadWithFilterApplied(false, false);
    emit itemCountInListChanged(QString(), kInbox);
    emit deactivateFirstRun();
    for (const QString &linked : contexts)
        emit itemCountForContextUIDChanged(linked);
    return uid;
}
