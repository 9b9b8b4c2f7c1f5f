// ActionModel: the notes of loaded rows. A row keeps the start of a long
// note (what a row's preview shows); whoever reads column 14 through the
// model gets the whole note, read from the file when the row keeps only
// its start.
#include "models/ActionModel.h"

#include "core/ActionItem.h"
#include "store/XADBRowReader.h"

#include <QSqlQuery>

namespace {
const int kNoteColumn = 14;
} // namespace

// About two preview lines of a row across a wide window (a line is 150 to
// 250 characters there); notes are read whole when shown or edited.
const int ActionModel::kNoteKeptCharacters = 512;

void ActionModel::keepNoteStart(QVector<QVariant> &values)
{
    if (values.size() <= kNoteColumn)
        return;
    QVariant &note = values[kNoteColumn];
    if (note.type() != QVariant::String)
        return;
    const QString text = note.toString();
    const int kept = XADBRowReader::clippedLength(text, kNoteKeptCharacters);
    if (kept < text.size())
        note = QVariant(text.left(kept));
}

void ActionModel::keepNoteStart(ActionItemValues &values)
{
    const ActionItemValues::Text note = values.text(kNoteColumn);
    if (note.isNull() || note.size() <= kNoteKeptCharacters)
        return;
    const QString text = note.toString();
    const int kept = XADBRowReader::clippedLength(text, kNoteKeptCharacters);
    if (kept < text.size())
        values.set(kNoteColumn, QVariant(text.left(kept)));
}

QString ActionModel::keptNote(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || !index.internalPointer())
        return QString();
    return static_cast<const ActionItem *>(index.internalPointer())->text(kNoteColumn);
}

QString ActionModel::wholeNote(const ActionItem *item) const
{
    if (!item)
        return QString();
    const QString kept = item->text(kNoteColumn);
    // Shorter than what a row keeps: never cut.
    if (kept.size() < kNoteKeptCharacters)
        return kept;
    const QString uid = item->text(col(TaskColumn::UID));
    if (uid.isEmpty())
        return kept;
    // A statement kept with the model (the same one for every note).
    QSqlQuery *query = const_cast<ActionModel *>(this)->_runKept(
        db, QStringLiteral("select comment from aiitems where uid=?"), {uid});
    if (!query)
        return kept;
    QString whole = kept;
    bool found = false;
    if (query->next()) {
        whole = query->value(0).toString();
        found = true;
    }
    query->finish();
    // A row the file no longer holds (a section row, a deleted task) keeps its text.
    return found ? whole : kept;
}
