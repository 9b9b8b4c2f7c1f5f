/*
 * Turns a property-list text into the rows of a flat model in two stages. A static parser checks
 * the document and collects five strings per entry without touching the model; the loader then
 * replaces all rows inside one model reset. The position of a value is the same in the parsed
 * entry, the model column and the role offset, so one order ties reading, storing and lookup
 * together. The constructor runs the load, so the rows are there before a view can attach.
 */
#include "models/TemplateModel.h"

#include "core/XADebug.h"
#include "store/XADBHelper.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

// The order here fixes the place of each value in an entry and must match the column names in the
// constructor and the Roles enum.
const QStringList &fieldNames()
{
    static const QStringList names = {QStringLiteral("title"), QStringLiteral("uid"), QStringLiteral("comment"),
                                      QStringLiteral("image"), QStringLiteral("template")};
    return names;
}

// The text of an element of the index: the value of its first child node.
QString firstChildText(const QDomNode &node)
{
    // An element without content has no child node, so it gives an empty string.
    const QDomNode first = node.firstChild();
    return first.isNull() ? QString() : first.nodeValue();
}

// One dict: pairs of a key element and the value element after it.
QStringList readEntry(const QDomElement &dict)
{
    // The five places exist from the start, so callers may use at(0) to at(4) even when keys are
    // absent. A dict with uid "a" and then title "B" gives "B", "a" and three empty strings.
    QStringList values{QString(), QString(), QString(), QString(), QString()};
    QDomNode node = dict.firstChild();
    while (!node.isNull()) {
        if (!node.isElement()) {
            node = node.nextSibling();
            continue;
        }
        const QString key = firstChildText(node);
        const QDomNode value = node.nextSibling();
        // A last key with no value after it ends the entry; the values read so far are kept.
        if (value.isNull())
            break;
        // An unknown key gives -1: its value is skipped with it, and the walk goes on at the next
        // pair. A repeated key overwrites the earlier value.
        const int field = fieldNames().indexOf(key);
        if (value.isElement() && field >= 0)
            values[field] = firstChildText(value);
        node = value.nextSibling();
    }
    return values;
}

} // namespace

TemplateModel::TemplateModel(QObject *parent)
    : XATreeModel<TemplateItem>({QStringLiteral("title"), QStringLiteral("uid"), QStringLiteral("comment"),
                                 QStringLiteral("image"), QStringLiteral("template")},
                                parent)
{
    setupModelDataFromTemplateIndex();
}

TemplateModel::~TemplateModel() = default;

bool TemplateModel::parseTemplateIndex(const QString &text, QList<QStringList> *entries, QString *error)
{
    // Cleared before any check, so every failure leaves the list empty instead of holding entries
    // of an earlier call.
    entries->clear();
    if (text.isEmpty()) {
        *error = QStringLiteral("Error reading plist from ressource file.");
        return false;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, false, &message, &line, &column)) {
        *error = QStringLiteral("Error parsing Plist File - no valid document. Line: %1 Column: %2")
                     .arg(line)
                     .arg(column);
        return false;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("plist")) {
        *error = QStringLiteral("Found wrong document root - no valid document.");
        return false;
    }
    // A missing version attribute is accepted; one that is present must be exactly "1.0", so "1"
    // is refused.
    if (root.hasAttribute(QStringLiteral("version")) && root.attribute(QStringLiteral("version")) != QLatin1String("1.0")) {
        *error = QStringLiteral("Found wrong document root version - no valid document.");
        return false;
    }
    // Only dicts directly inside an array directly under the root count; deeper ones are not
    // entries.
    for (QDomElement array = root.firstChildElement(QStringLiteral("array")); !array.isNull();
         array = array.nextSiblingElement(QStringLiteral("array"))) {
        for (QDomElement dict = array.firstChildElement(QStringLiteral("dict")); !dict.isNull();
             dict = dict.nextSiblingElement(QStringLiteral("dict")))
            entries->append(readEntry(dict));
    }
    return true;
}

void TemplateModel::setupModelDataFromTemplateIndex()
{
    xaDebug() << "void TemplateModel::setupModelDataFromTemplateIndex(TemplateItem *parent)";
    setupModelDataFromTemplateIndexText(XADBHelper::getFileFromProjectTemplateFolder(QStringLiteral("Templates.plist")));
    xaDebug() << "void TemplateModel::setupModelDataFromTemplateIndex.";
}

bool TemplateModel::setupModelDataFromTemplateIndexText(const QString &text)
{
    QList<QStringList> entries;
    QString error;
    const bool ok = parseTemplateIndex(text, &entries, &error);
    // The reset runs even after a failed parse: the entries are empty then, so the old rows go and
    // none replace them.
    beginResetModel();
    clearRootRows();
    for (const QStringList &entry : qAsConst(entries)) {
        xaDebug() << "Process: " << entry.at(0) << "on: " << entry;
        appendRootRow({entry.at(0), entry.at(1), entry.at(2), XADBHelper::getURLFromProjectTemplateQRC(entry.at(3), true),
                       entry.at(4)});
    }
    endResetModel();
    if (!ok) {
        xaDebug() << error;
        return false;
    }
    xaDebug() << "Plist File parsed.";
    // Sent after the reset has ended, so receivers already see the new rows; a failed load does
    // not send it.
    emit templateListDidReload();
    emit layoutAboutToBeChanged();
    emit layoutChanged();
    return true;
}

QVariant TemplateModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const TemplateItem *item = itemForIndex(index);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return item->data(index.column());
    // The named roles ignore the index's column: CommentRole is TitleRole + 2 and reads column 2
    // from any cell of the row.
    if (role >= TitleRole && role <= TemplateRole)
        return item->data(role - TitleRole);
    return QVariant();
}

Qt::ItemFlags TemplateModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QHash<int, QByteArray> TemplateModel::roleNames() const
{
    return {{TitleRole, "title"}, {UidRole, "uid"}, {CommentRole, "comment"}, {ImageRole, "image"},
            {TemplateRole, "template"}};
}
