#include "core/XAUIHelper.h"

#include "core/XAHelper.h"
#include "models/ActionModel.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {
// The display text of the named column in the index's row.
QString fieldText(const QModelIndex &index, const char *field)
{
    const int column = ActionModel::getColumnFromFieldName(QString::fromLatin1(field));
    return index.sibling(index.row(), column).data(Qt::DisplayRole).toString();
}
} // namespace

XAUIHelper::XAUIHelper(QObject *parent)
    : QObject(parent)
{
}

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
    if (!comment.isEmpty())
        tip += QStringLiteral("<br><br>") + comment;
    return tip;
}

QPixmap XAUIHelper::composeImageWithReflection(const QString &imagePath)
{
    const QImage image(imagePath);
    if (image.isNull())
        return QPixmap();
    const int w = image.width();
    const int h = image.height();

    QImage mask(w, h, QImage::Format_ARGB32);
    {
        QPainter painter(&mask);
        QLinearGradient gradient(0, 0, 0, h);
        gradient.setColorAt(0, QColor(QStringLiteral("#cccccc")));
        gradient.setColorAt(0.25, Qt::black);
        painter.fillRect(mask.rect(), gradient);
    }
    QImage reflection = image.mirrored(false, true).convertToFormat(QImage::Format_ARGB32);
    reflection.setAlphaChannel(mask);

    QPixmap result(w, int(h * 1.25));
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setOpacity(0.24);
    painter.drawImage(QPoint(0, h + 2), reflection, QRect(0, 0, w, int(h * 0.25)), Qt::ThresholdDither);
    painter.end();
    return result;
}
