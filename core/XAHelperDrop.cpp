// Small helpers of drops on the task list: the drag token, drag format
// values, file-name unescaping and row depth.
#include "core/XAHelper.h"
#include "core/SpecialList.h"

#include <QMimeData>
#include <QUuid>

// The format name is the key that ties a drag's writer to hasOwnDragToken(). Both sides must take
// it from here, because a differing name would make the process's own drags look foreign.
QString XAHelper::dragTokenFormat()
{
    return QStringLiteral("application/x-quenmark-drag-token");
}

QString XAHelper::dragToken()
{
    // Random per process: another program cannot know it, so it cannot
    // pass its drags off as ours.
    static const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The static is filled on the first call and kept until the process ends, so the token
    // compares equal for the whole run; a restart makes a new one.
    return token;
}

bool XAHelper::hasOwnDragToken(const QMimeData *data)
{
    return data && data->hasFormat(dragTokenFormat()) && dragFormatText(data, dragTokenFormat()) == dragToken();
}

QString XAHelper::dragFormatText(const QMimeData *data, const QString &format)
{
    if (!data || !data->hasFormat(format))
        return QString();
    QByteArray bytes = data->data(format);
    // Cutting at the first NUL drops a terminator and whatever follows it: the bytes "ab", NUL,
    // "cd" give "ab", and a leading NUL gives an empty text.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

QString XAHelper::decodeFilenamePercentEncoded(QString text)
{
    // The order shows in the result, since each pass works on the output of the one before.
    // "%2520" becomes "%20" in the second pass and a space in the last, while "%2522" stops at
    // "%22" because the quote pass is already over.
    static const QList<QPair<QString, QString>> escapes = {
        {QStringLiteral("%22"), QStringLiteral("\"")}, {QStringLiteral("%25"), QStringLiteral("%")},
        {QStringLiteral("%7C"), QStringLiteral("|")},  {QStringLiteral("%7c"), QStringLiteral("|")},
        {QStringLiteral("%3E"), QStringLiteral(">")},  {QStringLiteral("%3e"), QStringLiteral(">")},
        {QStringLiteral("%3C"), QStringLiteral("<")},  {QStringLiteral("%3c"), QStringLiteral("<")},
        {QStringLiteral("%20"), QStringLiteral(" ")}};
    for (const auto &e : escapes)
        text.replace(e.first, e.second, Qt::CaseSensitive);
    return text;
}

int XAHelper::getIndentationLevelForIndex(QModelIndex index)
{
    int level = 0;
    if (!index.isValid())
        return 0;
    // Counting starts at the parent, so the row itself adds nothing: a grandchild of a top-level
    // row gives 2.
    QModelIndex parent = index.parent();
    while (parent.isValid()) {
        ++level;
        parent = parent.parent();
    }
    return level;
}

bool XAHelper::viewSupportsSubtasks(QString uid)
{
    static const QStringList flat = {SpecialList::NextSteps, SpecialList::ByDuration, SpecialList::Flagged,
                                     SpecialList::Important, SpecialList::Urgent,     SpecialList::UrgentAndImportant,
                                     SpecialList::Priority,  SpecialList::Repeating,  SpecialList::Everything,
                                     SpecialList::Completed, SpecialList::Trash};
    // A uid that is not listed counts as supporting subtasks, so a new flat list has to be added
    // above.
    return !flat.contains(uid);
}
