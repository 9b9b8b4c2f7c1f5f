#include "core/XAXmlLimits.h"

#include "core/XACancellation.h"

#include <QCoreApplication>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <type_traits>
#include <vector>

namespace {
// One pass over the markup of a text (bytes of an ASCII-compatible
// encoding, or UTF-16 code units): counts what a stream reader would make
// of each element before it reads it. Where the text is no well-formed XML
// the reader stops at the fault; the scan goes on to the end, counting more
// rather than less.
template<typename Ch>
class MarkupScan
{
public:
    MarkupScan(const Ch *text, qint64 size, const XAXmlLimits::MarkupLimits &limits)
        : _s(text)
        , _n(size)
        , _limits(limits)
    {
    }

    bool run()
    {
        while (_p < _n) {
            const uint c = at(_p);
            if (c != '<') {
                if (c == '\n')
                    ++_line;
                ++_p;
                continue;
            }
            if (startsWith("<!--"))
                skipPast("-->", 4);
            else if (startsWith("<![CDATA["))
                skipPast("]]>", 9);
            else if (startsWith("<?"))
                skipPast("?>", 2);
            else if (startsWith("<!")) {
                if (!documentType())
                    return false;
            } else if (startsWith("</")) {
                endTag();
            } else if (!startTag()) {
                return false;
            }
        }
        return true;
    }

    QString reason() const { return _reason; }

private:
    uint at(qint64 i) const { return uint(typename std::make_unsigned<Ch>::type(_s[i])); }

    bool startsWith(const char *word) const
    {
        qint64 i = _p;
        for (const char *w = word; *w; ++w, ++i) {
            if (i >= _n || at(i) != uint(uchar(*w)))
                return false;
        }
        return true;
    }

    // Moves past the first end at or after _p + from (to the end of the
    // text when there is none).
    void skipPast(const char *end, int from)
    {
        _p += from;
        while (_p < _n) {
            if (startsWith(end)) {
                _p += qint64(qstrlen(end));
                return;
            }
            if (at(_p) == '\n')
                ++_line;
            ++_p;
        }
    }

    static bool isSpace(uint c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The quoted value at _p (its quote included); false when it is longer
    // than the limit. _p ends after the closing quote (or at the end).
    bool quoted()
    {
        const uint quote = at(_p);
        const qint64 start = ++_p;
        while (_p < _n && at(_p) != quote) {
            if (at(_p) == '\n')
                ++_line;
            ++_p;
        }
        const qint64 length = _p - start;
        if (_p < _n)
            ++_p;
        if (length > _limits.maxAttributeChars) {
            _reason = QCoreApplication::translate("XAXmlLimits",
                                                  "An attribute value is longer than %1 characters (line %2).")
                          .arg(_limits.maxAttributeChars)
                          .arg(_line);
            return false;
        }
        return true;
    }

    bool tooManyAttributes(int count)
    {
        if (count <= _limits.maxAttributes)
            return false;
        _reason = QCoreApplication::translate("XAXmlLimits", "An element has more than %1 attributes (line %2).")
                      .arg(_limits.maxAttributes)
                      .arg(_line);
        return true;
    }

    // A start tag: every quoted value up to the ">" outside quotes is one
    // attribute (each attribute the reader reads has exactly one), and one
    // whose name is "xmlns" or starts with "xmlns:" declares a namespace.
    bool startTag()
    {
        ++_p; // "<"
        int attributes = 0;
        int namespaces = 0;
        // The latest name in the tag (the element's, then each attribute's).
        qint64 nameStart = -1;
        qint64 nameEnd = -1;
        bool empty = false;
        while (_p < _n) {
            const uint c = at(_p);
            if (c == '>') {
                empty = _p > 0 && at(_p - 1) == '/';
                ++_p;
                break;
            }
            if (c == '"' || c == '\'') {
                if (nameStart >= 0 && declaresNamespace(nameStart, nameEnd >= 0 ? nameEnd : _p))
                    ++namespaces;
                nameStart = nameEnd = -1;
                if (!quoted() || tooManyAttributes(++attributes + _declaredDefaults))
                    return false;
                continue;
            }
            const bool separator = isSpace(c) || c == '=' || c == '/';
            if (separator) {
                if (nameStart >= 0 && nameEnd < 0)
                    nameEnd = _p;
                if (c == '\n')
                    ++_line;
            } else if (nameStart < 0 || nameEnd >= 0) {
                nameStart = _p;
                nameEnd = -1;
            }
            ++_p;
        }
        if (tooManyAttributes(attributes + _declaredDefaults))
            return false;
        if (_inEffect + namespaces > _limits.maxNamespaces) {
            _reason = QCoreApplication::translate(
                          "XAXmlLimits", "More than %1 namespace declarations are in effect at one element (line %2).")
                          .arg(_limits.maxNamespaces)
                          .arg(_line);
            return false;
        }
        if (!empty) {
            _open.push_back(namespaces);
            _inEffect += namespaces;
        }
        return true;
    }

    // Whether the attribute name [from, end) is "xmlns" or starts with "xmlns:".
    bool declaresNamespace(qint64 from, qint64 end) const
    {
        static const char xmlns[] = "xmlns";
        if (end - from < 5)
            return false;
        for (int i = 0; i < 5; ++i) {
            if (at(from + i) != uint(uchar(xmlns[i])))
                return false;
        }
        return end - from == 5 || at(from + 5) == ':';
    }

    void endTag()
    {
        while (_p < _n && at(_p) != '>') {
            if (at(_p) == '\n')
                ++_line;
            ++_p;
        }
        if (_p < _n)
            ++_p;
        if (!_open.empty()) {
            _inEffect -= _open.back();
            _open.pop_back();
        }
    }

    // A declaration at the top ("<!DOCTYPE ...>" with its internal subset):
    // entities are refused; each quoted value of an attribute list is a
    // default the reader may add to elements.
    bool documentType()
    {
        _p += 2; // "<!"
        int brackets = 0;
        bool inAttributeList = false;
        while (_p < _n) {
            const uint c = at(_p);
            if (c == '"' || c == '\'') {
                if (!quoted())
                    return false;
                if (inAttributeList)
                    ++_declaredDefaults;
                continue;
            }
            if (brackets > 0 && startsWith("<!--")) {
                skipPast("-->", 4);
                continue;
            }
            if (brackets > 0 && startsWith("<?")) {
                skipPast("?>", 2);
                continue;
            }
            if (brackets > 0 && startsWith("<!ENTITY")) {
                _reason = QCoreApplication::translate("XAXmlLimits", "It declares an entity (line %1).").arg(_line);
                return false;
            }
            if (brackets > 0 && startsWith("<!ATTLIST"))
                inAttributeList = true;
            if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                brackets = qMax(0, brackets - 1);
            } else if (c == '>') {
                inAttributeList = false;
                if (brackets == 0) {
                    ++_p;
                    return true;
                }
            } else if (c == '\n') {
                ++_line;
            }
            ++_p;
        }
        return true;
    }

    const Ch *_s;
    qint64 _n;
    XAXmlLimits::MarkupLimits _limits;
    qint64 _p = 0;
    qint64 _line = 1;
    int _declaredDefaults = 0;
    int _inEffect = 0;
    std::vector<int> _open;
    QString _reason;
};

template<typename Ch>
bool scanMarkup(const Ch *text, qint64 size, QString *reason, const XAXmlLimits::MarkupLimits &limits)
{
    MarkupScan<Ch> scan(text, size, limits);
    if (scan.run())
        return true;
    if (reason)
        *reason = scan.reason();
    return false;
}

// The codec a stream reader reads bytes with when they are no ASCII-based
// text (its own test of the first bytes, then the declaration's encoding);
// null for UTF-8 and the ASCII-based single-byte encodings, which the scan
// reads as bytes.
QTextCodec *wideCodec(const QByteArray &bytes)
{
    if (bytes.size() >= 4) {
        const uchar c1 = uchar(bytes.at(0)), c2 = uchar(bytes.at(1)), c3 = uchar(bytes.at(2)),
                    c4 = uchar(bytes.at(3));
        if ((c1 == 0 && c2 == 0 && c3 == 0xfe && c4 == 0xff) || (c1 == 0xff && c2 == 0xfe && c3 == 0 && c4 == 0))
            return QTextCodec::codecForMib(1017); // UTF-32 with byte-order mark
        if (c1 == 0x3c && c2 == 0 && c3 == 0 && c4 == 0)
            return QTextCodec::codecForMib(1019); // UTF-32LE
        if (c1 == 0 && c2 == 0 && c3 == 0 && c4 == 0x3c)
            return QTextCodec::codecForMib(1018); // UTF-32BE
    }
    if (bytes.size() >= 2) {
        const uchar c1 = uchar(bytes.at(0)), c2 = uchar(bytes.at(1));
        if ((c1 == 0xfe && c2 == 0xff) || (c1 == 0xff && c2 == 0xfe))
            return QTextCodec::codecForMib(1015); // UTF-16 with byte-order mark
        if (c1 == 0x3c && c2 == 0)
            return QTextCodec::codecForMib(1014); // UTF-16LE
        if (c1 == 0 && c2 == 0x3c)
            return QTextCodec::codecForMib(1013); // UTF-16BE
    }
    // The declaration's encoding, where one is named.
    const int start = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    if (bytes.mid(start, 5) != "<?xml")
        return nullptr;
    const int end = bytes.indexOf("?>", start);
    if (end < 0)
        return nullptr;
    const QByteArray declaration = bytes.mid(start, end - start);
    const int at = declaration.indexOf("encoding");
    if (at < 0)
        return nullptr;
    int q = at + 8;
    while (q < declaration.size() && (declaration.at(q) == ' ' || declaration.at(q) == '=' || declaration.at(q) == '\t'
                                      || declaration.at(q) == '\r' || declaration.at(q) == '\n'))
        ++q;
    if (q >= declaration.size() || (declaration.at(q) != '"' && declaration.at(q) != '\''))
        return nullptr;
    const int close = declaration.indexOf(declaration.at(q), q + 1);
    if (close < 0)
        return nullptr;
    const QByteArray name = declaration.mid(q + 1, close - q - 1).trimmed().toLower();
    // Encodings that write these characters as the ASCII bytes, and no byte
    // of another character as one of them.
    if (name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii" || name.startsWith("iso-8859-")
        || name.startsWith("windows-125") || name == "latin1" || name == "iso-latin-1")
        return nullptr;
    QTextCodec *codec = QTextCodec::codecForName(name);
    return codec && codec->mibEnum() != 106 ? codec : nullptr;
}
} // namespace

XAXmlLimits::XAXmlLimits(int maxDepth, qint64 maxElements)
    : _maxDepth(maxDepth)
    , _maxElements(maxElements)
{
}

QString XAXmlLimits::cancelledReason()
{
    return QCoreApplication::translate("XAXmlLimits", "The reading was cancelled.");
}

bool XAXmlLimits::step(const QXmlStreamReader &reader)
{
    if (!_reason.isEmpty())
        return false;
    // A Cancel is seen within a few thousand tokens (a millisecond or so).
    if ((++_steps & 1023) == 0 && XACancellation::requested()) {
        _reason = cancelledReason();
        return false;
    }
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
        ++_depth;
        ++_elements;
        if (_depth > _maxDepth) {
            _reason = QCoreApplication::translate("XAXmlLimits",
                                                  "Its elements nest deeper than %1 levels (line %2).")
                          .arg(_maxDepth)
                          .arg(reader.lineNumber());
            return false;
        }
        if (_elements > _maxElements) {
            _reason = QCoreApplication::translate("XAXmlLimits", "It holds more than %1 elements.")
                          .arg(_maxElements);
            return false;
        }
        break;
    case QXmlStreamReader::EndElement:
        --_depth;
        break;
    case QXmlStreamReader::Invalid:
        _reason = QCoreApplication::translate("XAXmlLimits", "It is not well-formed XML: %1 (line %2, column %3).")
                      .arg(reader.errorString())
                      .arg(reader.lineNumber())
                      .arg(reader.columnNumber());
        return false;
    default:
        break;
    }
    return true;
}

bool XAXmlLimits::checkMarkup(const QByteArray &xml, QString *reason)
{
    return checkMarkup(xml, reason, defaultMarkupLimits());
}

bool XAXmlLimits::checkMarkup(const QByteArray &xml, QString *reason, const MarkupLimits &limits)
{
    if (QTextCodec *codec = wideCodec(xml)) {
        const QString text = codec->toUnicode(xml);
        return checkMarkup(text, reason, limits);
    }
    return scanMarkup(xml.constData(), xml.size(), reason, limits);
}

bool XAXmlLimits::checkMarkup(const QString &xml, QString *reason, const MarkupLimits &limits)
{
    return scanMarkup(reinterpret_cast<const char16_t *>(xml.utf16()), xml.size(), reason, limits);
}

bool XAXmlLimits::check(const QByteArray &xml, QString *reason, int maxDepth, qint64 maxElements)
{
    if (!checkMarkup(xml, reason))
        return false;
    XAXmlLimits limits(maxDepth, maxElements);
    QXmlStreamReader reader(xml);
    bool sawRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!limits.step(reader)) {
            if (reason)
                *reason = limits.reason();
            return false;
        }
        sawRoot |= reader.isStartElement();
    }
    if (!sawRoot) {
        if (reason)
            *reason = QCoreApplication::translate("XAXmlLimits", "It holds no XML element.");
        return false;
    }
    return true;
}
