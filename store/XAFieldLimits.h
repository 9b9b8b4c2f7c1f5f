#pragma once
// The longest value each text column takes from outside the program: one
// table for every door (file imports, drops, hand-overs from another
// start, the Wi-Fi partner's pushes, the cloud's pulled records, pastes),
// so a value is cut the same wherever it enters and each door can say
// what it cut.
//
//   names  (task, project, context and lane names)            1,000 characters
//   notes  (notes, progress texts, dependency comments)   2,000,000 characters
//   links  (a task's link, link attachments)                 16,384 characters
//   other texts of the stored tables                          4,096 characters
//   attachment contents, pictures                           not limited here
//
// A name or other text is cut to its limit; a note is cut where no tag,
// entity or character is split; a link longer than its limit would lead
// elsewhere once cut and is left out whole. Limits count UTF-16 units,
// as QString does.
#include <QString>
#include <QVariant>

class XAFieldLimits
{
public:
    enum Kind { Name, Note, Link, Text, Unlimited };

    static constexpr int nameChars = 1000;
    static constexpr int noteChars = 2000000;
    static constexpr int linkChars = 16384;
    static constexpr int textChars = 4096;
    // Attachments one task takes at once from outside (a drop's files, a
    // partner's push); more are left out.
    static constexpr int attachmentsPerTask = 256;

    // The kind of a stored column (table and column names as the schema
    // spells them, in any letter case).
    static Kind kindOf(const QString &table, const QString &column);
    // Its limit in characters; -1 when it has none here.
    static int limitOf(Kind kind);
    static int limitFor(const QString &table, const QString &column);

    // Cuts *value to the column's limit; true when it changed.
    static bool clip(const QString &table, const QString &column, QString *value);
    // The same for a bound value: only texts are cut.
    static bool clip(const QString &table, const QString &column, QVariant *value);
    // By kind.
    static bool clip(Kind kind, QString *value);

    // A plain-text note as stored HTML ("&", "<", ">" escaped, each line
    // feed "<br />"), in one pass; the text is cut so that the HTML stays
    // within limit (the note limit unless given; -1: none); *cut tells
    // (may be null).
    static QString noteFromPlainText(const QString &text, bool *cut = nullptr, int limit = noteChars);
    // Where a note may be cut at most `limit` units in:
    // not inside a tag or an entity near the end, not between the halves
    // of a character.
    static int noteCutAt(const QString &html, int limit);
};
