#pragma once
// Limits for XML that comes from outside (imported maps, documents a sync
// partner pushes): how deep elements may nest and how many one document may
// hold. The check reads with QXmlStreamReader, which keeps its open
// elements on the heap, so a document of any depth or size is refused with
// a reason instead of overflowing the call stack (QDomDocument::setContent
// recurses once per level). Code that parses with QDom checks the bytes
// first; readers that read with a stream reader of their own call step()
// after each token and get the same limits and reasons.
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

    explicit XAXmlLimits(int maxDepth = defaultMaxDepth, qint64 maxElements = defaultMaxElements);

    // To be called after each reader.readNext(): false once the document is
    // not well-formed or breaks a limit (then reason() says which; stop
    // reading). True at the end of a sound document and for every token
    // before it.
    bool step(const QXmlStreamReader &reader);
    QString reason() const { return _reason; }
    // Open elements, the current one included.
    int depth() const { return _depth; }
    qint64 elements() const { return _elements; }

    // Reads the whole document: true when it is well-formed and within the
    // limits; otherwise false with the reason in *reason (may be null).
    static bool check(const QByteArray &xml, QString *reason, int maxDepth = defaultMaxDepth,
                      qint64 maxElements = defaultMaxElements);

private:
    int _maxDepth;
    qint64 _maxElements;
    int _depth = 0;
    qint64 _elements = 0;
    QString _reason;
};
