#pragma once
// Limits for XML that comes from outside (imported maps, documents a sync
// partner pushes): how deep elements may nest and how many one document may
// hold. The check reads with QXmlStreamReader, which keeps its open
// elements on the heap, so a document of any depth or size is refused with
// a reason instead of overflowing the call stack (QDomDocument::setContent
// recurses once per level). Code that parses with QDom checks the bytes
// first; readers that read with a stream reader of their own call step()
// after each token and get the same limits and reasons.
//
// What one element may make a reader do is counted in the raw text before
// any reader sees it (checkMarkup): QXmlStreamReader compares every
// attribute of an element with each one before it (80,000 attributes took
// 45 s, a million about two hours), adds the defaults a document type
// declares for the element the same way, and looks each name's prefix up
// through every namespace declaration in effect.
#include <QByteArray>
#include <QString>

class QXmlStreamReader;

class XAXmlLimits
{
public:
    // Deeper than any map, note or sync document a person makes (a mind
    // map's levels of topics take one or two levels each), far below what
    // the call stack of a recursive reader survives.
    static constexpr int defaultMaxDepth = 256;
    // About what a 64 MiB document of small elements holds; a DOM of that
    // many nodes takes gigabytes.
    static constexpr qint64 defaultMaxElements = 2000000;

    // Attributes of one element: several times what a map's topic, a note's
    // markup or a sync record (one attribute per column) carries.
    static constexpr int defaultMaxAttributes = 64;
    // Characters of one attribute value (a map's note text in one attribute).
    static constexpr qint64 defaultMaxAttributeChars = 16 * 1024 * 1024;
    // Namespace declarations in effect at one element (a map declares a few
    // on its root, a note's markup one more).
    static constexpr int defaultMaxNamespaces = 64;

    struct MarkupLimits {
        int maxAttributes;
        qint64 maxAttributeChars;
        int maxNamespaces;
    };
    static MarkupLimits defaultMarkupLimits()
    {
        return {defaultMaxAttributes, defaultMaxAttributeChars, defaultMaxNamespaces};
    }

    explicit XAXmlLimits(int maxDepth = defaultMaxDepth, qint64 maxElements = defaultMaxElements);

    // To be called after each reader.readNext(): false once the document is
    // not well-formed or breaks a limit (then reason() says which; stop
    // reading), and once the work of the thread was cancelled
    // (XACancellation; reason() is cancelledReason() then). True at the end
    // of a sound document and for every token before it.
    bool step(const QXmlStreamReader &reader);
    static QString cancelledReason();
    QString reason() const { return _reason; }
    // Open elements, the current one included.
    int depth() const { return _depth; }
    qint64 elements() const { return _elements; }

    // Reads the whole document: true when it is well-formed and within the
    // limits; otherwise false with the reason in *reason (may be null).
    static bool check(const QByteArray &xml, QString *reason, int maxDepth = defaultMaxDepth,
                      qint64 maxElements = defaultMaxElements);

    // Counts the markup in the raw text, in one pass, before a reader reads
    // it: false with the reason in *reason (may be null) when an element has
    // more attributes than limits.maxAttributes (the defaults a document type
    // declares count for every element), an attribute value is longer than
    // limits.maxAttributeChars, more than limits.maxNamespaces namespace
    // declarations are in effect at one element, or the document type
    // declares entities (a few bytes that expand into megabytes). True for
    // anything else, text that is no XML included (the reader says what is
    // wrong with it). Bytes are taken in the encoding the reader takes them in
    // (byte-order mark, the declaration's encoding).
    static bool checkMarkup(const QByteArray &xml, QString *reason);
    static bool checkMarkup(const QByteArray &xml, QString *reason, const MarkupLimits &limits);
    static bool checkMarkup(const QString &xml, QString *reason, const MarkupLimits &limits);

private:
    int _maxDepth;
    qint64 _maxElements;
    int _depth = 0;
    qint64 _elements = 0;
    qint64 _steps = 0;
    QString _reason;
};
