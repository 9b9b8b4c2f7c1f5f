// The task-row tooltip of XAUIHelper: it reads the row through the task
// model's column names, so it lives on the models floor.
#include "core/XAUIHelper.h"

#include "core/XAHelper.h"
#include "core/XAHtmlSanitizer.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"

namespace {
// The display text of the named column in the index's row.
QString fieldText(const QModelIndex &index, const char *field)
{
    const int column = ActionModel::getColumnFromFieldName(QString::fromLatin1(field));
    return index.sibling(index.row(), column).data(Qt::DisplayRole).toString();
}
} // namespace

QString XAUIHelper::toolTipForIndex(const QModelIndex &index, int toolTipStyle)
{
    if (toolTipStyle > 1)
        return QString();
    if (fieldText(index, "type") == QLatin1String("I"))
        return QString();

    QStringList path;
    const XAHelper::ProjectLookup &lookup = XAHelper::projectLookup();
    if (lookup.crumbList) {
        auto *model = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
        path = lookup.crumbList(model, fieldText(index, "aiprojects_uid"));
    }
    QStringList crumbs;
    for (const QString &name : path)
        crumbs << QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>");
    QString tip = QStringLiteral("<nobr>") + crumbs.join(QStringLiteral(" > ")) + QStringLiteral("</nobr>");

    if (toolTipStyle != 0)
        return tip;

    const QString name = fieldText(index, "name").trimmed();
    const QString comment = fieldText(index, "comment").trimmed();
    tip += QStringLiteral("<br><nobr><i><strong>") + name.toHtmlEscaped()
        + QStringLiteral("</strong></i></nobr>");
    const struct {
        const char *field;
        QString label;
    } dates[] = {
        {"review_dt", QObject::tr("Next Review: ")},
        {"start_dt", QObject::tr("Start Date: ")},
        {"end_dt", QObject::tr("End Date: ")},
        {"completed_dt", QObject::tr("Completed: ")},
    };
    for (const auto &d : dates) {
        const QString value = fieldText(index, d.field).trimmed();
        if (value.isEmpty())
            continue;
        tip += QStringLiteral("<br><nobr><i>") + d.label + XAHelper::sqlDateToLocaleDate(value, false, false)
            + QStringLiteral("</i></nobr>");
    }
    // A rich-text note (delegatedto non-zero) is shown formatted in its safe
    // form; a plain-text note is text, its markup shown as written.
    if (!comment.isEmpty()) {
        const bool rich = fieldText(index, "delegatedto").trimmed().toInt() != 0;
        tip += QStringLiteral("<br><br>")
            + (rich ? XAHtmlSanitizer::sanitize(comment) : XADBHelper::textToHTML(comment));
    }
    return tip;
}
