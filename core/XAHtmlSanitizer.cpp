/*
 * Reduces rich text to harmless formatting in one of two ways. sanitize() rewrites HTML: it cuts
 * out active elements, loads the rest into a text document, removes refused images, links and
 * background images there, and writes the document out again. isPlainFormatting() changes nothing:
 * it reads markup as XML and answers whether each element and attribute is on a fixed list, asking
 * isPlainElement() about each element. Both ways use isAllowedLink() for link targets, so a change
 * to its schemes affects both.
 */
#include "core/XAHtmlSanitizer.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>

bool XAHtmlSanitizer::isAllowedLink(const QString &href)
{
    // A relative link such as page.html has an empty scheme and is refused.
    const QString scheme = QUrl(href.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto") || scheme == QLatin1String("quenmark");
}

// Images come from the program's resources or are embedded in the text; other sources, such as web
// addresses and file paths, are refused. The size limit counts the characters of the trimmed
// source, not the decoded bytes.
bool XAHtmlSanitizer::isAllowedImage(const QString &source)
{
    const QString s = source.trimmed();
    if (s.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive))
        return true;
    return s.startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive) && s.size() <= maxEmbeddedImageSize();
}

namespace {

// Parses without fetching: an image or style sheet named in the HTML is
// never read while the document is built or laid out.
class NoResourceDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// Removes background images from a format (tables, cells, paragraphs, text).
template <typename Format>
bool dropBackgroundImage(Format &format)
{
    // The format is the caller's copy, so true means that it has to be written back to the
    // document.
    if (!format.hasProperty(QTextFormat::BackgroundImageUrl))
        return false;
    format.clearProperty(QTextFormat::BackgroundImageUrl);
    return true;
}

void dropBackgroundImages(QTextDocument &doc)
{
    // A work list replaces recursion. Tables are frames too, so nested tables are reached through
    // childFrames().
    QVector<QTextFrame *> frames{doc.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeLast();
        QTextFrameFormat format = frame->frameFormat();
        if (dropBackgroundImage(format))
            frame->setFrameFormat(format);
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    // A cell that spans several rows or columns turns up once for each position;
                    // after the first visit there is nothing left to clear.
                    QTextTableCell cell = table->cellAt(r, c);
                    QTextCharFormat cellFormat = cell.format();
                    if (dropBackgroundImage(cellFormat))
                        cell.setFormat(cellFormat);
                }
            }
        }
        for (QTextFrame *child : frame->childFrames())
            frames.append(child);
    }
    // Covers paragraph formats only; sanitize() handles backgrounds of text fragments itself.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        if (dropBackgroundImage(blockFormat)) {
            QTextCursor cursor(block);
            cursor.setBlockFormat(blockFormat);
        }
    }
}

} // namespace

// The result is the document written out anew by toHtml(), so it differs from the input in form
// even when nothing was removed.
QString XAHtmlSanitizer::sanitize(const QString &html)
{
    // Script and style blocks go first: the rich-text parser would keep
    // their content as text.
    static const QRegularExpression blocks(
        QStringLiteral("<(script|style|iframe|object|embed)\\b[^>]*>.*?</\\1\\s*>|<(script|iframe|object|embed)\\b[^>]*/?>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString cleaned = html;
    // An element with a closing tag goes together with its content, up to the nearest closing tag
    // of the same name. The second alternative takes single opening tags, such as an embed without
    // an end.
    cleaned.remove(blocks);

    NoResourceDocument doc;
    doc.setHtml(cleaned);
    dropBackgroundImages(doc);

    struct Change { int position; int length; bool removeImage; bool unlink; };
    // Changes are collected first and made later, since editing the text during the walk would
    // upset the block and fragment iterators.
    QVector<Change> changes;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const bool removeImage = format.isImageFormat() && !isAllowedImage(format.toImageFormat().name());
            const bool unlink = format.isAnchor() && !isAllowedLink(format.anchorHref());
            // An entry with both flags false stands for a fragment that only loses its background
            // image.
            if (removeImage || unlink || format.hasProperty(QTextFormat::BackgroundImageUrl))
                changes.append({fragment.position(), fragment.length(), removeImage, unlink});
        }
    }
    // Back to front, so earlier positions stay valid.
    for (int i = changes.size() - 1; i >= 0; --i) {
        const Change &change = changes.at(i);
        QTextCursor cursor(&doc);
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        if (change.removeImage) {
            cursor.removeSelectedText();
            continue;
        }
        // With a selection this is the format of the character before the cursor, which stands at
        // the fragment's end, so it is the fragment's own format.
        QTextCharFormat format = cursor.charFormat();
        format.clearProperty(QTextFormat::BackgroundImageUrl);
        // The link's text stays; only the target and the link's look, underline and colour, are
        // taken off.
        if (change.unlink) {
            format.setAnchor(false);
            format.setAnchorHref(QString());
            format.setAnchorNames({});
            format.setFontUnderline(false);
            format.clearForeground();
        }
        // Sets the whole format instead of merging it, because a merge cannot remove a property.
        // Bold and the like survive, as the format started as a copy.
        cursor.setCharFormat(format);
    }
    return doc.toHtml();
}

namespace {

// Sorted lists for the plain-formatting test (lower case; names with a
// prefix never match).
const char *const kFormattingElements[] = {
    "a",     "address", "b",      "big",   "blockquote", "body",  "br",   "caption", "center", "cite", "code",
    "dd",    "del",     "div",    "dl",    "dt",         "em",    "font", "h1",      "h2",     "h3",   "h4",
    "h5",    "h6",      "head",   "hr",    "html",       "i",     "ins",  "kbd",     "li",     "nobr", "ol",
    "p",     "pre",     "q",      "s",     "samp",       "small", "span", "strike",  "strong", "sub",  "sup",
    "table", "tbody",   "td",     "tfoot", "th",         "thead", "tr",   "tt",      "u",      "ul",   "var"};
// Must stay sorted as well. Attributes not named here, such as src or onclick, make an element
// fail the test.
const char *const kFormattingAttributes[] = {
    "align", "bgcolor", "border", "cellpadding", "cellspacing", "class", "color", "colspan", "dir", "face",
    "height", "href", "id", "lang", "name", "rowspan", "size", "start", "style", "title", "type", "valign",
    "value", "width"};

// Binary search needs the list in qstrcmp() order; a name added out of place may not be found.
// Case counts, so DIV is not listed. The longest entries have 11 letters, so the limit of 16 turns
// away none of them.
template <size_t N>
bool listed(const char *const (&list)[N], const QStringRef &name)
{
    if (name.isEmpty() || name.size() > 16)
        return false;
    const QByteArray key = name.toLatin1();
    return std::binary_search(std::begin(list), std::end(list), key.constData(),
                              [](const char *a, const char *b) { return qstrcmp(a, b) < 0; });
}

// A style with nothing that names a resource or runs a function (images,
// imports, escapes that could spell either).
bool isPlainStyle(const QStringRef &style)
{
    // This also refuses harmless values with a bracket, such as rgb(1,2,3).
    for (const QChar c : style)
        if (c == QLatin1Char('(') || c == QLatin1Char('\\') || c == QLatin1Char('@'))
            return false;
    return !style.contains(QLatin1String("image"), Qt::CaseInsensitive);
}

} // namespace

// Being listed is enough for most attributes; href and style must also pass a test of their value.
// One failure refuses the element.
bool XAHtmlSanitizer::isPlainElement(const QStringRef &qualifiedName, const QXmlStreamAttributes &attributes)
{
    if (!listed(kFormattingElements, qualifiedName))
        return false;
    for (const QXmlStreamAttribute &a : attributes) {
        const QStringRef name = a.qualifiedName();
        if (!listed(kFormattingAttributes, name))
            return false;
        if (name == QLatin1String("href") && !isAllowedLink(a.value().toString()))
            return false;
        if (name == QLatin1String("style") && !isPlainStyle(a.value()))
            return false;
    }
    return true;
}

bool XAHtmlSanitizer::isPlainFormatting(const QString &markup)
{
    // The wrapper gives the XML reader a single root, so bare text, several elements side by side
    // or an empty string can pass. The markup must still be well-formed: an unclosed br fails.
    QXmlStreamReader reader(QStringLiteral("<r>") + markup + QStringLiteral("</r>"));
    // Prefixed names then need no declaration and arrive whole, so the lists refuse them.
    reader.setNamespaceProcessing(false);
    bool root = true;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Only the first element is the wrapper; an r inside the markup is tested and refused.
            if (root) {
                root = false;
                break;
            }
            if (!isPlainElement(reader.qualifiedName(), reader.attributes()))
                return false;
            break;
        }
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::StartDocument:
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                return false;
            break;
        default:
            // Comments, processing instructions, document types, entity
            // references, errors.
            return false;
        }
    }
    // atEnd() is also true after an error, so leaving the loop does not by itself prove that the
    // markup was read to its end.
    return !reader.hasError();
}
