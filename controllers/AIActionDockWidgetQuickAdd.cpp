// Tasks from the quick-add window, the tray popover and paste as task: one
// task with note and dates, or one task per line of a text.
#include "controllers/AIActionDockWidget.h"

#include <QTextDocument>

#include "core/XADebug.h"
#include "core/XAHtmlSanitizer.h"
#include "models/ActionModel.h"

namespace {

// Creates tasks from typed or pasted text in the current model, then reloads the list. Review
// lists are views without tasks of their own, so their tasks go to the inbox; addNewQuickList then
// sets the date, duration, flag or priority that matches the list, while addNewQuickTask takes its
// dates from the caller and adds only a duration preset. Both need _model and finish their writes
// before reloadWithFilterApplied, because that call replaces the model.
const QString kInbox = QStringLiteral("GLOBAL INBOX");
// Contexts held under this uid are handed to the next task made by addNewQuickTask.
const QString kPlaceholder = QStringLiteral("QUICK ADD TEMP");

// What the shown list presets for new tasks (the selected day or duration
// bar entry), asked by name: empty when the list offers none.
bool offers(QObject *dock, const char *method)
{
    // indexOfMethod wants the full signature, so "dropDateForCurrentView" is looked up as
    // "dropDateForCurrentView()". It gives -1 for an unknown method.
    return dock->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0;
}

// The direct connection runs the method before invokeMethod returns, so value is filled in time.
// Without such a method the result is an invalid date, which the caller skips.
QDateTime dayPreset(QObject *dock)
{
    QDateTime value;
    if (offers(dock, "dropDateForCurrentView"))
        QMetaObject::invokeMethod(dock, "dropDateForCurrentView", Qt::DirectConnection, Q_RETURN_ARG(QDateTime, value));
    return value;
}

QString durationPreset(QObject *dock)
{
    QString value;
    if (offers(dock, "dropDurationForCurrentView"))
        QMetaObject::invokeMethod(dock, "dropDurationForCurrentView", Qt::DirectConnection, Q_RETURN_ARG(QString, value));
    return value;
}

} // namespace

void AIActionDockWidget::addNewQuickList(QString projectuid, QString text)
{
    xaDebug() << "void AIActionDockWidget::addNewQuickList(QString text)" << projectuid;
    if (text.isEmpty() || !_model)
        return;
    const bool special = projectuid.startsWith(QLatin1String("INTERNAL REVIEW "));
    const QString target = special ? kInbox : projectuid;
    // Read once before the loop, so that all lines of one text get the same preset.
    const QDateTime day = projectuid == QLatin1String("INTERNAL REVIEW NEXT STEPS")
        ? dayPreset(this) : QDateTime();
    const QString duration = projectuid == QLatin1String("INTERNAL REVIEW DURATION")
        ? durationPreset(this) : QString();

    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // "a", an empty line and "b" make two tasks; a line of blanks is not empty and still makes
        // one.
        if (line.isEmpty())
            continue;
        const QString uid = _model->appendRowToCollection(target, line, QString(), QString(), QString(), QString(),
                                                          QString(), QString());
        if (projectuid == QLatin1String("INTERNAL REVIEW NEXT STEPS")) {
            if (day.isValid())
                _model->setReviewDateForUID(day, uid);
        } else if (projectuid == QLatin1String("INTERNAL REVIEW DURATION")) {
            if (!duration.isEmpty())
                _model->setValueForUID(uid, QStringLiteral("duration"), duration);
        } else if (projectuid == QLatin1String("INTERNAL REVIEW FLAGGED")
                   || projectuid == QLatin1String("INTERNAL REVIEW IMPORTANT")) {
            // Flag 1 stands for important, 2 for urgent and 3 for both.
            _model->setFlagForUID(uid, 1);
        } else if (projectuid == QLatin1String("INTERNAL REVIEW URGENT")) {
            _model->setFlagForUID(uid, 2);
        } else if (projectuid == QLatin1String("INTERNAL REVIEW URGENT AND IMPORTANT")) {
            _model->setFlagForUID(uid, 3);
        } else if (projectuid == QLatin1String("INTERNAL REVIEW PRIORITY")) {
            _model->setPriorityForUID(uid, 3);
        }
    }
    reloadWithFilterApplied(false, false);
    emit itemCountInListChanged(QString(), kInbox);
}

QString AIActionDockWidget::addNewQuickTask(QString projectuid, QString title, QString comment, QString review_dts,
                                            QString start_dts, QString end_dts)
{
    xaDebug() << "QString AIActionDockWidget::addNewQuickTask(QString text)" << projectuid << title;
    if (!_model)
        return QString();
    const QString duration = projectuid == QLatin1String("INTERNAL REVIEW DURATION")
        ? durationPreset(this) : QString();
    QString target = projectuid;
    // Wider than the test in addNewQuickList: "INTERNAL PROJECT DASHBOARD" also ends up in the
    // inbox here.
    if (target.left(8) == QLatin1String("INTERNAL"))
        target = kInbox;
    // Notes arrive as rich text from editors and the clipboard: stored only
    // in their safe form.
    if (!comment.isEmpty() && Qt::mightBeRichText(comment))
        comment = XAHtmlSanitizer::sanitize(comment);
    const QString uid = _model->appendRowToCollection(target, title, QString(), review_dts, start_dts, end_dts,
                                                      comment, QString());
    _model->transferTemplateContextsToItemUID(kPlaceholder, uid, QString());
    if (!duration.isEmpty())
        _model->setValueForUID(uid, QStringLiteral("duration"), duration);
    // Read after the transfer, so that the contexts just handed over are included, and before the
    // reload replaces _model. The counter signals follow the reload.
    const QStringList contexts = _model->getContextUIDListForActionUID(uid, QString());
    reloadWithFilterApplied(false, false);
    emit itemCountInListChanged(QString(), kInbox);
    for (const QString &context : contexts)
        emit itemCountForContextUIDChanged(context);
    return uid;
}
