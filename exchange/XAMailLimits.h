#pragma once
// The limits of a mail's structure, counted in one pass over its bytes
// before the mail reader (KMime, through EmailMessage) sees them. KMime
// splits a multipart body into copies of its parts and parses each copy the
// same way, so every level of nesting holds another copy of what lies
// inside it: memory grows with the bytes times their depth (10,000 levels
// in 0.7 MB took 4 GB), and time with the parts and parameters it makes
// objects of (a Content-Type of a million parameters took half a minute).
//
// The pass follows the parts as KMime finds them (a head up to the first
// empty line, its first Content-Type field, a boundary line "--" and the
// boundary at the start of a line, the parent's boundary ending the parts
// inside it; a forwarded mail's body read as a mail). Where it cannot be
// sure how KMime reads a part's type (a field it cannot take apart, two
// Content-Type fields), it counts what lies inside that part as deeply
// nested as it could be: every Content-Type field naming a multipart or a
// message one level more, every line starting with "--" one part more. So
// it may count more than KMime meets, never less.
#include <QByteArray>
#include <QString>

class XAMailLimits
{
public:
    // Parts inside parts, the mail itself being level 1 (a forwarded mail
    // takes two: its part and the mail in it). Mail programs nest a few
    // levels; a forward of a forward of a forward about ten.
    static constexpr int maxDepth = 64;
    // The mail's bytes, each counted once for every level it lies in: what
    // KMime copies while it splits the parts (about three times this in
    // memory at its peak). A mail of the largest size read, 64 MiB, may
    // nest eight levels.
    static constexpr qint64 maxNestedBytes = 512LL * 1024 * 1024;
    // Parts of the whole mail (the mail itself not counted, a forwarded
    // mail counted as a part besides its own part), uuencoded blocks in its
    // text included.
    static constexpr int maxParts = 10000;
    // Parameters of one Content-Type or Content-Disposition field (a type,
    // a charset, a name, a file name cut into a few pieces), and of all of
    // them together.
    static constexpr int maxFieldParameters = 100;
    static constexpr int maxParameters = 50000;

    // True when the mail is within every limit above; otherwise false, with
    // the reason (a sentence for the user) in *reason (may be null).
    static bool check(const QByteArray &mail, QString *reason);
};
