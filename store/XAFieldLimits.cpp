/*
 * Decides how long a text value may be by its table and column, and shortens it where needed. The
 * clip() overloads for a column look up its kind and end in clip(Kind), which picks the way of
 * cutting: dropping the value, cutting with care for HTML, or cutting between characters.
 * noteFromPlainText() is a separate path that measures the HTML while it builds it, so escaping
 * cannot push a note past its limit. Apart from a lookup table built once, nothing is shared
 * between calls.
 */
#include "store/XAFieldLimits.h"

#include <QHash>

#include <limits>

namespace {
struct ColumnKey {
    const char *table;
    const char *column;
    XAFieldLimits::Kind kind;
};

// Every column not named here is "other text"; names are compared in
// lower case.
const ColumnKey kColumns[] = {
    {"aiitems", "name", XAFieldLimits::Name},
    {"aiprojects", "name", XAFieldLimits::Name},
    {"aicontexts", "subject", XAFieldLimits::Name},
    {"aikanbanstreams", "name", XAFieldLimits::Name},
    {"aiitems", "comment", XAFieldLimits::Note},
    {"aiitems", "task", XAFieldLimits::Note},
    {"aiprojects", "comment", XAFieldLimits::Note},
    {"aicontexts", "comment", XAFieldLimits::Note},
    {"aikanbanstreams", "comment", XAFieldLimits::Note},
    {"aiitemprogress", "results", XAFieldLimits::Note},
    {"aiitemprogress", "nextsteps", XAFieldLimits::Note},
    {"aiitemdependencies", "comment", XAFieldLimits::Note},
    {"aiitempredecessors", "comment", XAFieldLimits::Note},
    {"aiitempredecessor", "comment", XAFieldLimits::Note},
    {"aiitems", "url", XAFieldLimits::Link},
    {"aiattachments", "link", XAFieldLimits::Link},
    {"aiattachments", "attachment", XAFieldLimits::Unlimited},
    {"logindetails", "image", XAFieldLimits::Unlimited},
};

// Keys have the form "aiitems.name", the same form kindOf() builds. Entries of kColumns must be in
// lower case, as only the names asked for are lowered; an entry with a capital would not be found
// and its column would count as Text.
const QHash<QString, XAFieldLimits::Kind> &columnKinds()
{
    static const QHash<QString, XAFieldLimits::Kind> kinds = [] {
        QHash<QString, XAFieldLimits::Kind> out;
        for (const ColumnKey &k : kColumns)
            out.insert(QLatin1String(k.table) + QLatin1Char('.') + QLatin1String(k.column), k.kind);
        return out;
    }();
    return kinds;
}

// A cut that keeps both halves of a character together.
int characterSafe(const QString &text, int at)
{
    // at is the index of the first unit to go. With an emoji at units 999 and 1000 and a cut at
    // 1000, the low half would go and the high half stay; the cut moves to 999 and drops both.
    if (at > 0 && at < text.size() && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate())
        --at;
    return at;
}

// Tells markup from a plain "<": in "a < b" a space follows, so the cut is not moved back to it.
bool isTagStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('/') || c == QLatin1Char('!') || c == QLatin1Char('?');
}
} // namespace

XAFieldLimits::Kind XAFieldLimits::kindOf(const QString &table, const QString &column)
{
    return columnKinds().value(table.toLower() + QLatin1Char('.') + column.toLower(), Text);
}

int XAFieldLimits::limitOf(Kind kind)
{
    switch (kind) {
    case Name: return nameChars;
    case Note: return noteChars;
    case Link: return linkChars;
    case Text: return textChars;
    case Unlimited: break;
    }
    // -1 means no limit; callers must test for it before comparing sizes.
    return -1;
}

int XAFieldLimits::limitFor(const QString &table, const QString &column)
{
    return limitOf(kindOf(table, column));
}

// Starts at the limit and only moves back, so the result does not exceed it. Example: "ab<br />cd"
// with limit 5 would end in "<br"; the last "<" is at 2 with no ">" after it before the cut, so
// the note is cut at 2 and "ab" stays.
int XAFieldLimits::noteCutAt(const QString &html, int limit)
{
    if (limit < 0 || html.size() <= limit)
        return html.size();
    int at = characterSafe(html, limit);
    // Inside a tag (a "<" that starts one, not yet closed): before it.
    const int open = html.lastIndexOf(QLatin1Char('<'), at - 1);
    if (open >= 0 && open + 1 < html.size() && isTagStart(html.at(open + 1))
        && html.lastIndexOf(QLatin1Char('>'), at - 1) < open)
        at = open;
    // Inside an entity ("&amp;" and the like are short): before it.
    const int amp = html.lastIndexOf(QLatin1Char('&'), at - 1);
    // "a &amp; b" with limit 5 would end in "&am": the "&" is at 2 and its ";" at 6, beyond the
    // cut, so the cut moves to 2. An "&" more than 10 units back, or one with no ";" after it, is
    // taken as plain text, so this step gives up at most 10 units.
    if (amp >= 0 && at - amp <= 10 && html.indexOf(QLatin1Char(';'), amp) >= at)
        at = amp;
    return at;
}

// False means the value was left alone, which covers a null pointer, a kind without a limit and a
// value of exactly the limit.
bool XAFieldLimits::clip(Kind kind, QString *value)
{
    const int limit = limitOf(kind);
    if (!value || limit < 0 || value->size() <= limit)
        return false;
    switch (kind) {
    case Link:
        // A link cut short leads elsewhere: none is kept.
        value->clear();
        break;
    case Note:
        value->truncate(noteCutAt(*value, limit));
        break;
    default:
        value->truncate(characterSafe(*value, limit));
        break;
    }
    return true;
}

bool XAFieldLimits::clip(const QString &table, const QString &column, QString *value)
{
    return clip(kindOf(table, column), value);
}

bool XAFieldLimits::clip(const QString &table, const QString &column, QVariant *value)
{
    // Numbers and byte arrays pass untouched, whatever the limit of their column.
    if (!value || value->type() != QVariant::String)
        return false;
    const Kind kind = kindOf(table, column);
    const int limit = limitOf(kind);
    // Most values are short: no copy for them.
    if (limit < 0 || value->toString().size() <= limit)
        return false;
    QString text = value->toString();
    clip(kind, &text);
    *value = text;
    return true;
}

// Walks the text once. run marks the first unit not yet copied; plain units gather behind it and
// are appended in one go when a character needs replacing, the limit is reached or the text ends.
QString XAFieldLimits::noteFromPlainText(const QString &text, bool *cut, int limit)
{
    if (cut)
        *cut = false;
    if (limit < 0)
        limit = std::numeric_limits<int>::max();
    QString html;
    // Allows an eighth more for escapes, capped at the limit; this only saves reallocations, and
    // the string still grows if needed.
    html.reserve(qMin<qint64>(qint64(text.size()) + text.size() / 8, limit));
    const QChar *c = text.constData();
    const QChar *const end = c + text.size();
    // Characters that stay as they are go in by runs.
    const QChar *run = c;
    const auto stop = [&]() {
        // No first half of a character without its second.
        if (!html.isEmpty() && html.at(html.size() - 1).isHighSurrogate())
            html.chop(1);
        if (cut)
            *cut = true;
        return html;
    };
    for (; c != end; ++c) {
        const char *replacement = nullptr;
        int length = 0;
        switch (c->unicode()) {
        case '&': replacement = "&amp;"; length = 5; break;
        case '<': replacement = "&lt;"; length = 4; break;
        case '>': replacement = "&gt;"; length = 4; break;
        case '\n': replacement = "<br />"; length = 6; break;
        default: break;
        }
        if (!replacement) {
            // The unit at c is not counted yet, so reaching the limit here means at least one unit
            // too many. With limit 5, "abcde" ends the loop uncut, while "abcdef" stops at "f"
            // with "abcde".
            if (qint64(html.size()) + (c - run) >= limit) {
                html.append(run, int(c - run));
                return stop();
            }
            continue;
        }
        html.append(run, int(c - run));
        run = c + 1;
        // A replacement goes in whole or not at all: with limit 5, "ab<" has 2 units and needs 4
        // more, so the result is "ab" and *cut is true.
        if (qint64(html.size()) + length > limit)
            return stop();
        html.append(QLatin1String(replacement, length));
    }
    html.append(run, int(end - run));
    return html;
}
