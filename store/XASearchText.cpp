/*
 * Turns the HTML of a note into plain text for the search and offers that conversion to SQL.
 * install() registers noteTextFunction() on the native handle of a connection; at each call that
 * function decides from its second argument whether the note is rich and gives a rich one to
 * readableHtml(), a single forward pass over UTF-8 bytes. readableNote() uses the same pass from
 * C++, so both ways give the same text.
 */
#include "store/XASearchText.h"

#include "store/XADBRowReader.h"

#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <sqlite3.h>

namespace {

// Bytes of a multi-byte UTF-8 character are 0x80 or above and never match, whatever the locale.
bool isAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

bool nameIs(const QByteArray &name, const char *literal)
{
    return name == literal;
}

// Elements whose content is no text of the note.
bool isHiddenElement(const QByteArray &name)
{
    return nameIs(name, "head") || nameIs(name, "style") || nameIs(name, "script") || nameIs(name, "title");
}

// Elements that begin or end a line of the note.
bool isLineElement(const QByteArray &name)
{
    // The names are compared as written here, so the caller has to pass the element name in lower
    // case.
    static const char *const names[] = {"p",  "br", "div", "li", "tr", "h1", "h2", "h3",         "h4",
                                        "h5", "h6", "ul",  "ol", "hr", "pre", "table", "blockquote"};
    for (const char *n : names)
        if (name == n)
            return true;
    return false;
}

void appendUtf8(QByteArray &out, uint cp)
{
    // Picks the shortest UTF-8 form: U+20AC is below 0x10000 and becomes the three bytes E2 82 AC.
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

// The character an entity ("amp", "#38", "#x26") stands for; false for
// one this reader does not know (it then stays as written).
bool decodeEntity(const char *s, int n, QByteArray &out)
{
    const QByteArray name(s, n);
    if (name == "amp") {
        out.append('&');
    } else if (name == "lt") {
        out.append('<');
    } else if (name == "gt") {
        out.append('>');
    } else if (name == "quot") {
        out.append('"');
    } else if (name == "apos") {
        out.append('\'');
    } else if (name == "nbsp") {
        // Read as a blank, as the editor's plain text gives it.
        out.append(' ');
    } else if (n >= 2 && s[0] == '#') {
        bool ok = false;
        const uint cp = (s[1] == 'x' || s[1] == 'X') ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        // appendUtf8() does not check its input, so zero, surrogates and numbers above the Unicode
        // range are turned away here.
        if (!ok || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        appendUtf8(out, cp == 0xA0 ? uint(' ') : cp);
    } else {
        return false;
    }
    return true;
}

bool endsWithBlank(const QByteArray &out)
{
    // Empty output counts as ending in a blank, which keeps a text from starting with one.
    return out.isEmpty() || out.endsWith(' ') || out.endsWith('\n');
}

// Where "</name" begins at or after from (case-insensitive), or -1.
int findClosing(const char *s, int n, int from, const QByteArray &name)
{
    // For a name at the very end of the input the check after it looks at s[n], so the buffer
    // needs a terminating zero, as QByteArray and SQLite text have.
    for (int i = from; i + 1 + name.size() < n; ++i) {
        if (s[i] != '<' || s[i + 1] != '/')
            continue;
        bool same = true;
        for (int k = 0; k < name.size() && same; ++k)
            same = lower(s[i + 2 + k]) == name.at(k);
        // The name must end here: "</styles>" does not close "style".
        if (same && !isAsciiAlnum(s[i + 2 + name.size()]))
            return i;
    }
    return -1;
}

// The end of a tag that starts at from (after '<'): the index after its '>'.
int tagEnd(const char *s, int n, int from)
{
    // A ">" inside a quoted attribute value does not end the tag, as in <a title="a>b">. A tag
    // that is never closed takes the rest of the input.
    char quote = 0;
    for (int j = from; j < n; ++j) {
        const char c = s[j];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return j + 1;
        }
    }
    return n;
}

void noteTextFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_value *note = argv[0];
    if (sqlite3_value_type(note) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    bool rich = false;
    // The mark may arrive as a number or as text, depending on how the column stores it; a null or
    // another type means a plain note.
    switch (sqlite3_value_type(argv[1])) {
    case SQLITE_INTEGER:
        rich = sqlite3_value_int64(argv[1]) != 0;
        break;
    case SQLITE_TEXT:
        rich = XASearchText::isRichMark(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])),
                                                          sqlite3_value_bytes(argv[1])));
        break;
    default:
        break;
    }
    if (!rich) {
        sqlite3_result_value(context, note);
        return;
    }
    // The text is asked for before the byte count, so the count is that of the UTF-8 form.
    const char *html = reinterpret_cast<const char *>(sqlite3_value_text(note));
    const QByteArray text = XASearchText::readableHtml(html, sqlite3_value_bytes(note));
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone once this function returns.
    sqlite3_result_text(context, text.constData(), text.size(), SQLITE_TRANSIENT);
}

} // namespace

bool XASearchText::install(QSqlDatabase db)
{
    sqlite3 *handle = XADBRowReader::nativeHandle(db);
    if (!handle)
        return false;
    const QByteArray name = noteFunctionName().toLatin1();
    // Preparing a call fails when the connection does not know the function, so this tells without
    // running anything whether it is there already.
    const QByteArray probe = "select " + name + "(null, null)";
    sqlite3_stmt *statement = nullptr;
    const bool present = sqlite3_prepare_v2(handle, probe.constData(), -1, &statement, nullptr) == SQLITE_OK;
    sqlite3_finalize(statement);
    if (present)
        return true;
    int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
#ifdef SQLITE_INNOCUOUS
    flags |= SQLITE_INNOCUOUS;
#endif
    return sqlite3_create_function_v2(handle, name.constData(), 2, flags, nullptr, noteTextFunction, nullptr, nullptr,
                                      nullptr)
        == SQLITE_OK;
}

bool XASearchText::isRichMark(const QString &delegatedto)
{
    // toInt() gives 0 for text that is no whole number, so " 1 " is rich while "abc" and "1.5" are
    // not.
    return delegatedto.trimmed().toInt() != 0;
}

QString XASearchText::readableNote(const QString &note, bool rich)
{
    if (!rich)
        return note;
    const QByteArray html = note.toUtf8();
    return QString::fromUtf8(readableHtml(html.constData(), html.size()));
}

// Each branch moves i past what it read and goes on with the loop. "<p>a &amp; b</p><p>c</p>"
// becomes "a & b", a line end and "c": the second <p> adds nothing because </p> has just ended the
// line, and the last line end is cut off.
QByteArray XASearchText::readableHtml(const char *s, int n)
{
    QByteArray out;
    if (!s || n <= 0)
        return out;
    out.reserve(n / 2);
    int i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '<') {
            // A comment.
            if (i + 3 < n && s[i + 1] == '!' && s[i + 2] == '-' && s[i + 3] == '-') {
                const char *end = nullptr;
                for (int j = i + 4; j + 2 < n && !end; ++j)
                    if (s[j] == '-' && s[j + 1] == '-' && s[j + 2] == '>')
                        end = s + j;
                // A comment that is never closed hides the rest of the note.
                i = end ? int(end - s) + 3 : n;
                continue;
            }
            int j = i + 1;
            // A declaration or processing instruction (<!DOCTYPE ...>, <?xml ...?>).
            if (j < n && (s[j] == '!' || s[j] == '?')) {
                i = tagEnd(s, n, j);
                continue;
            }
            const bool closing = j < n && s[j] == '/';
            if (closing)
                ++j;
            const int nameStart = j;
            while (j < n && isAsciiAlnum(s[j]))
                ++j;
            // An opening tag has to start with a letter, so "3<4" keeps its "<".
            if (j == nameStart || (!closing && !(s[nameStart] >= 'A' && s[nameStart] <= 'Z')
                                   && !(s[nameStart] >= 'a' && s[nameStart] <= 'z'))) {
                // No tag: a "<" of the text.
                out.append('<');
                ++i;
                continue;
            }
            QByteArray name(s + nameStart, j - nameStart);
            for (char &ch : name)
                ch = lower(ch);
            i = tagEnd(s, n, j);
            if (!closing && isHiddenElement(name)) {
                // Tags inside a hidden element are not read one by one: the pass jumps behind its
                // closing tag, or to the end when there is none.
                const int close = findClosing(s, n, i, name);
                i = close < 0 ? n : tagEnd(s, n, close + 2);
                continue;
            }
            // A br adds a line end each time, so empty lines stay; the other line elements add one
            // only when the line is not ended yet.
            if (name == "br") {
                out.append('\n');
            } else if (isLineElement(name)) {
                if (!out.isEmpty() && !out.endsWith('\n'))
                    out.append('\n');
            } else if ((name == "td" || name == "th") && !closing && !endsWithBlank(out)) {
                out.append(' ');
            }
            continue;
        }
        if (c == '&') {
            int j = i + 1;
            // Looks for the ";" behind at most 10 characters. When none is found or the name is
            // unknown, only the "&" is taken here and the rest is read as text, so "AT&T" and
            // "&foo;" stay as written.
            while (j < n && j - i <= 10 && s[j] != ';' && (isAsciiAlnum(s[j]) || s[j] == '#'))
                ++j;
            if (j < n && s[j] == ';' && j > i + 1 && decodeEntity(s + i + 1, j - i - 1, out)) {
                i = j + 1;
                continue;
            }
            out.append('&');
            ++i;
            continue;
        }
        if (c == '\xC2' && i + 1 < n && s[i + 1] == '\xA0') {
            // A no-break space reads as a blank.
            out.append(' ');
            i += 2;
            continue;
        }
        if (c == '\n' || c == '\r') {
            // Line ends of the HTML source are no text: at most a blank.
            if (!endsWithBlank(out))
                out.append(' ');
            ++i;
            continue;
        }
        out.append(c);
        ++i;
    }
    while (out.endsWith('\n'))
        out.chop(1);
    return out;
}
