/*
 * Cuts the mail's bytes into lines and tracks, on a stack of frames, which part each line lies in,
 * so that depth, parts, copied bytes and field parameters can be counted as they come. A line goes
 * first to the parameter count, then is tried as a boundary line of the open multiparts, and only
 * then is read by the state of the innermost frame. The counters only grow, and the first one past
 * its limit stores a reason and ends the scan. A Scan serves for one run, as nothing resets its
 * stack or counters.
 */
#include "exchange/XAMailLimits.h"

#include <QCoreApplication>
#include <QVector>

#include <cstring>

namespace {
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// The word must be given in lower case, because only the bytes of p are lowered before the
// comparison.
bool equalsNoCase(const char *p, qint64 n, const char *word)
{
    if (n != qint64(std::strlen(word)))
        return false;
    for (qint64 i = 0; i < n; ++i) {
        if (lower(p[i]) != word[i])
            return false;
    }
    return true;
}

// Finds the word (lower case, not empty) anywhere in the bytes, whatever its meaning there: a
// parameter holding "message" counts as well, which errs towards the stricter count.
bool containsNoCase(const char *p, qint64 n, const char *word)
{
    const qint64 w = qint64(std::strlen(word));
    for (qint64 i = 0; i + w <= n; ++i) {
        if (lower(p[i]) == word[0] && equalsNoCase(p + i, w, word))
            return true;
    }
    return false;
}

// Whether a Content-Type field's value names a type KMime reads parts in.
bool namesNesting(const char *p, qint64 n)
{
    return containsNoCase(p, n, "multipart") || containsNoCase(p, n, "message");
}

// A header line's field: the name before its first colon (blanks around it
// dropped) and where the value starts. False for a line without colon.
bool field(const char *line, qint64 n, const char **name, qint64 *nameSize, qint64 *value)
{
    const char *colon = static_cast<const char *>(std::memchr(line, ':', size_t(n)));
    if (!colon)
        return false;
    qint64 start = 0;
    qint64 end = colon - line;
    while (start < end && isBlank(line[start]))
        ++start;
    while (end > start && isBlank(line[end - 1]))
        --end;
    *name = line + start;
    *nameSize = end - start;
    *value = colon - line + 1;
    return true;
}

// The semicolons in [p, p + n), counted up to at most.
qint64 semicolons(const char *p, qint64 n, qint64 most)
{
    qint64 count = 0;
    const char *const end = p + n;
    // The loop may count to most + 1, enough for the caller to see the limit passed without
    // reading a long line to its end. With most = 2 and five semicolons it returns 3.
    while (count <= most && (p = static_cast<const char *>(std::memchr(p, ';', size_t(end - p))))) {
        ++count;
        ++p;
    }
    return count;
}

bool startsWith(const char *p, qint64 n, const char *word)
{
    const qint64 w = qint64(std::strlen(word));
    return n >= w && std::memcmp(p, word, size_t(w)) == 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A line where KMime finds a uuencoded or yEnc block in a text (each
// becomes a part of its own).
bool startsEncodedBlock(const char *line, qint64 n)
{
    // The length is tested before the digits are read, since line[8] needs nine bytes. "begin 644
    // a.txt" matches, "begin with" does not.
    return (startsWith(line, n, "begin ") && n >= 9 && isDigit(line[6]) && isDigit(line[7]) && isDigit(line[8]))
        || startsWith(line, n, "=ybegin ");
}

// A part's type as KMime reads its Content-Type field, where that is sure.
struct PartType {
    enum Kind { Text, Multipart, Message, Unsure };
    Kind kind = Text;
    QByteArray boundary;
    // multipart/digest: its parts without a type of their own are mails.
    bool digest = false;
};

bool isTokenChar(char c)
{
    const uchar u = uchar(c);
    // A byte above 127 may be negative as a plain char, hence the uchar. The test u > 32 also
    // keeps a zero byte from strchr, which would find it as the end of its own string.
    return u > 32 && u < 127 && !std::strchr("()<>@,;:\\\"/[]?=", c);
}

// The value read by the plain grammar "type/subtype; name=value; ..."
// (values tokens or quoted without escapes): anything else (comments,
// escapes, names continued or encoded with "*", blanks around "=") may read
// another way in KMime, so the type is unsure when it names a multipart or
// a message.
PartType partType(const QByteArray &value, bool namesNestingAnywhere)
{
    // The answer for each value the grammar below does not take. One that names neither nesting
    // type is taken as text, so that it does not start the stricter count.
    PartType unsure;
    unsure.kind = namesNestingAnywhere ? PartType::Unsure : PartType::Text;
    const char *p = value.constData();
    const int n = value.size();
    int i = 0;
    // Both helpers move the shared position i and may leave it at n, so i has to be compared with
    // n before p[i] is read.
    const auto skipBlanks = [&]() {
        while (i < n && isBlank(p[i]))
            ++i;
    };
    const auto token = [&]() {
        const int start = i;
        while (i < n && isTokenChar(p[i]))
            ++i;
        return QByteArray(p + start, i - start);
    };
    skipBlanks();
    const QByteArray type = token().toLower();
    if (type.isEmpty() || i >= n || p[i] != '/')
        return unsure;
    ++i;
    const QByteArray subtype = token().toLower();
    if (subtype.isEmpty())
        return unsure;
    QByteArray boundary;
    int boundaries = 0;
    // Each round takes one "; name=value". For multipart/mixed; boundary="a b" the first round
    // sets boundary to a b and leaves i at n, and the second breaks out. A last semicolon with
    // nothing after it is accepted.
    for (;;) {
        skipBlanks();
        if (i >= n)
            break;
        if (p[i] != ';')
            return unsure;
        ++i;
        skipBlanks();
        if (i >= n)
            break;
        const QByteArray name = token().toLower();
        // "*" is a token character here, so a name such as boundary*0 arrives whole and has to be
        // turned away by its content. A blank before "=" fails the last test.
        if (name.isEmpty() || name.contains('*') || i >= n || p[i] != '=')
            return unsure;
        ++i;
        QByteArray parameter;
        if (i < n && p[i] == '"') {
            const int start = ++i;
            // Stopping at a backslash too makes an escape end in the unsure answer instead of a
            // wrongly cut boundary.
            while (i < n && p[i] != '"' && p[i] != '\\')
                ++i;
            if (i >= n || p[i] != '"')
                return unsure;
            parameter = QByteArray(p + start, i - start);
            ++i;
        } else {
            parameter = token();
            if (parameter.isEmpty())
                return unsure;
        }
        if (name == "boundary") {
            boundary = parameter;
            ++boundaries;
        }
    }
    PartType t;
    if (type == "multipart") {
        // Without a boundary KMime reads the part as text.
        if (boundaries > 1)
            return unsure;
        // An empty boundary leaves the kind at Text. In a frame it would match every line that
        // starts with "--".
        if (boundaries == 1 && !boundary.isEmpty()) {
            t.kind = PartType::Multipart;
            t.boundary = boundary;
            t.digest = subtype == "digest";
        }
    } else if (type == "message") {
        t.kind = PartType::Message;
    }
    return t;
}

class Scan
{
public:
    Scan(const QByteArray &mail)
        : _mail(mail)
    {
    }

    bool run()
    {
        // The mail itself is the bottom frame. It is appended here and not through pushPart(), so
        // it makes level 1 without being counted as a part.
        _stack.append(Frame());
        const char *data = _mail.constData();
        const qint64 n = _mail.size();
        qint64 at = 0;
        while (at < n) {
            // The line ends at its LF, CR LF or lone CR.
            const char *lf = static_cast<const char *>(std::memchr(data + at, '\n', size_t(n - at)));
            // The LF is found first and bounds the search for a CR. In "a\r\nb" lfAt is 2 and end
            // is 1, so the terminator is 2 and the next line starts at 3; in "a\rb" the terminator
            // is 1 and the next line starts at 2.
            const qint64 lfAt = lf ? lf - data : n;
            const char *cr = static_cast<const char *>(std::memchr(data + at, '\r', size_t(lfAt - at)));
            const qint64 end = cr ? cr - data : lfAt;
            qint64 terminator = 0;
            if (end < n)
                terminator = data[end] == '\r' && end + 1 < n && data[end + 1] == '\n' ? 2 : 1;
            if (!line(data + at, end - at, end - at + terminator))
                return false;
            at = end + terminator;
        }
        return true;
    }

    QString reason() const { return _reason; }

private:
    // One open part, or a mail inside one. A multipart goes from Head to Preamble, to Parts at its
    // first boundary line and to Epilogue at its closing one. Body is text or the part around a
    // forwarded mail. Raw is a part of unsure type and lasts until an outer boundary line drops
    // the frame.
    struct Frame {
        enum State { Head, Preamble, Parts, Epilogue, Body, Raw };
        State state = Head;
        QByteArray boundary;
        bool digest = false; // a multipart/digest
        // The head: its Content-Type fields, the first one unfolded.
        int typeFields = 0;
        bool inType = false;
        bool namesNesting = false;
        QByteArray type;
        // Raw: the levels counted inside, and the field being read.
        int rawLevels = 0;
        bool rawInType = false;
        bool rawCounted = false;
    };

    bool refuse(const QString &reason)
    {
        _reason = reason;
        return false;
    }

    // Answers true when the limit is passed, the other way round from the helpers below. Depth 64
    // passes, 65 is refused.
    bool tooDeep(int depth)
    {
        if (depth <= XAMailLimits::maxDepth)
            return false;
        refuse(QCoreApplication::translate("XAMailLimits", "Its parts nest deeper than %1 levels.")
                   .arg(XAMailLimits::maxDepth));
        return true;
    }

    bool morePart()
    {
        if (++_parts <= XAMailLimits::maxParts)
            return true;
        return refuse(QCoreApplication::translate("XAMailLimits", "It has more than %1 parts.").arg(XAMailLimits::maxParts));
    }

    // Appending may move the frames in memory, so a reference to a frame must not be used after
    // this call. The callers set their frame's state first.
    bool pushPart()
    {
        _stack.append(Frame());
        return !tooDeep(_stack.size()) && morePart();
    }

    bool nestedBytes(qint64 bytes, int depth)
    {
        _deepest = qMax(_deepest, depth);
        // A line of 78 bytes at level 3 adds 234. The sum is checked after each line, so it stops
        // within one line of the limit.
        _nested += bytes * depth;
        if (_nested <= XAMailLimits::maxNestedBytes)
            return true;
        return refuse(QCoreApplication::translate("XAMailLimits",
                                                  "Its parts nest too deeply for its size (%1 MB over %2 levels).")
                          .arg(qMax<qint64>(1, _mail.size() / (1024 * 1024)))
                          .arg(_deepest));
    }

    // Called for each line whatever the state of its frame, so body text that looks like one of
    // these fields counts as well. A line starting with a blank carries on the field before it;
    // any other line, the empty one included, ends that field.
    bool parameters(const char *line, qint64 n)
    {
        if (n == 0 || !isBlank(line[0])) {
            _inParameterField = false;
            const char *name = nullptr;
            qint64 nameSize = 0;
            qint64 value = 0;
            if (!field(line, n, &name, &nameSize, &value)
                || !(equalsNoCase(name, nameSize, "content-type") || equalsNoCase(name, nameSize, "content-disposition")))
                return true;
            _inParameterField = true;
            _fieldParameters = 0;
            line += value;
            n -= value;
        } else if (!_inParameterField) {
            return true;
        }
        // Only what the field may still take is passed on. After 98 parameters, a folded line with
        // five more semicolons is counted with most = 2, returns 3 and makes 101, which is
        // refused.
        const qint64 more = semicolons(line, n, XAMailLimits::maxFieldParameters - _fieldParameters);
        _fieldParameters += more;
        _allParameters += more;
        if (_fieldParameters > XAMailLimits::maxFieldParameters)
            return refuse(QCoreApplication::translate(
                              "XAMailLimits", "A Content-Type or Content-Disposition field has more than %1 parameters.")
                              .arg(XAMailLimits::maxFieldParameters));
        if (_allParameters > XAMailLimits::maxParameters)
            return refuse(QCoreApplication::translate(
                              "XAMailLimits",
                              "Its Content-Type and Content-Disposition fields have more than %1 parameters together.")
                              .arg(XAMailLimits::maxParameters));
        return true;
    }

    // The frame (lowest first) whose boundary the line is a boundary line
    // of: the outermost one ends every part inside it there.
    int splitFrame(const char *line, qint64 n) const
    {
        if (n < 2 || line[0] != '-' || line[1] != '-')
            return -1;
        // Only a multipart still waiting for parts can be split. The boundary is compared as a
        // prefix, so "ab" also matches the line "--abc", and the lower frame wins when two fit.
        for (int f = 0; f < _stack.size(); ++f) {
            const Frame &frame = _stack.at(f);
            if ((frame.state == Frame::Preamble || frame.state == Frame::Parts) && n - 2 >= frame.boundary.size()
                && std::memcmp(line + 2, frame.boundary.constData(), size_t(frame.boundary.size())) == 0)
                return f;
        }
        return -1;
    }

    bool line(const char *line, qint64 n, qint64 bytes)
    {
        if (!parameters(line, n))
            return false;
        const int split = splitFrame(line, n);
        if (split >= 0) {
            // The frames inside the multipart end here, even one still in its head, whose type is
            // then not looked at. The boundary line itself weighs at the multipart's own level,
            // index split being level split + 1.
            _stack.resize(split + 1);
            if (!nestedBytes(bytes, split + 1))
                return false;
            Frame &frame = _stack.last();
            const qint64 after = 2 + frame.boundary.size();
            // With the boundary "ab", after is 4: "--ab--" has six bytes and closes, while "--ab-"
            // starts a new part.
            const bool closing = n >= after + 2 && line[after] == '-' && line[after + 1] == '-';
            if (closing) {
                // A closing line first: KMime reads the whole body as text.
                frame.state = frame.state == Frame::Preamble ? Frame::Body : Frame::Epilogue;
                return true;
            }
            frame.state = Frame::Parts;
            return pushPart();
        }
        Frame &top = _stack.last();
        if (!nestedBytes(bytes, _stack.size() + top.rawLevels))
            return false;
        switch (top.state) {
        case Frame::Head:
            // A line of no bytes ends the head; one of blanks is a folded line. headLine() can
            // therefore read line[0] without a test.
            return n == 0 ? endHead() : headLine(top, line, n);
        case Frame::Body:
            return !startsEncodedBlock(line, n) || morePart();
        case Frame::Raw:
            return rawLine(top, line, n);
        default:
            return true;
        }
    }

    bool headLine(Frame &top, const char *line, qint64 n)
    {
        if (isBlank(line[0])) {
            if (top.inType) {
                top.namesNesting = top.namesNesting || namesNesting(line, n);
                if (top.typeFields == 1)
                    top.type.append(line, int(n));
            }
            return true;
        }
        top.inType = false;
        const char *name = nullptr;
        qint64 nameSize = 0;
        qint64 value = 0;
        if (!field(line, n, &name, &nameSize, &value) || !equalsNoCase(name, nameSize, "content-type"))
            return true;
        top.inType = true;
        ++top.typeFields;
        // Noted for each Content-Type field and not just the first: with two of them it decides
        // between unsure and text in endHead().
        top.namesNesting = top.namesNesting || namesNesting(line + value, n - value);
        if (top.typeFields == 1)
            top.type = QByteArray(line + value, int(n - value));
        return true;
    }

    // Turns the fields gathered in the head into the frame's next state. Only the frame just below
    // is asked whether it is a digest: the mail inside a digest's part has that part as its
    // parent, so without a type of its own it is text.
    bool endHead()
    {
        Frame &top = _stack.last();
        PartType type;
        if (top.typeFields == 1)
            type = partType(top.type, top.namesNesting);
        else if (top.typeFields > 1 && top.namesNesting)
            type.kind = PartType::Unsure;
        else if (top.typeFields == 0 && _stack.size() >= 2 && _stack.at(_stack.size() - 2).digest)
            type.kind = PartType::Message; // a digest's part without a type: a mail (RFC 2046)
        top.type.clear();
        switch (type.kind) {
        case PartType::Multipart:
            top.boundary = type.boundary;
            top.digest = type.digest;
            top.state = Frame::Preamble;
            return true;
        case PartType::Message:
            // The body is a mail of its own, with a head and parts.
            top.state = Frame::Body;
            // The part stays below in state Body while its lines go to the mail's frame, until an
            // outer boundary line drops both.
            return pushPart();
        case PartType::Unsure:
            top.state = Frame::Raw;
            return true;
        case PartType::Text:
            top.state = Frame::Body;
            return true;
        }
        return true;
    }

    // Inside a part whose type is unsure: every Content-Type field naming a
    // multipart or a message is one level more, every line starting with
    // "--" and every encoded block one part more.
    bool rawLine(Frame &top, const char *line, qint64 n)
    {
        if (n > 0 && isBlank(line[0])) {
            // rawCounted holds a field to one level: one that names "multipart" on its first line
            // and again in a folded line adds 1, not 2.
            if (top.rawInType && !top.rawCounted && namesNesting(line, n)) {
                top.rawCounted = true;
                // rawLevels is not lowered while the part lasts, so parts side by side in it add
                // up as if they were nested.
                if (tooDeep(_stack.size() + ++top.rawLevels))
                    return false;
            }
        } else {
            top.rawInType = false;
            const char *name = nullptr;
            qint64 nameSize = 0;
            qint64 value = 0;
            if (field(line, n, &name, &nameSize, &value) && equalsNoCase(name, nameSize, "content-type")) {
                top.rawInType = true;
                top.rawCounted = namesNesting(line + value, n - value);
                if (top.rawCounted && tooDeep(_stack.size() + ++top.rawLevels))
                    return false;
            }
        }
        if (startsWith(line, n, "--") || startsEncodedBlock(line, n))
            return morePart();
        return true;
    }

    // Held by reference: the bytes must outlive the scan.
    const QByteArray &_mail;
    QVector<Frame> _stack;
    int _parts = 0; // inside the mail
    qint64 _nested = 0;
    int _deepest = 0;
    bool _inParameterField = false;
    qint64 _fieldParameters = 0;
    qint64 _allParameters = 0;
    QString _reason;
};
} // namespace

// *reason is written only on a refusal. An empty mail has no lines and passes.
bool XAMailLimits::check(const QByteArray &mail, QString *reason)
{
    Scan scan(mail);
    if (scan.run())
        return true;
    if (reason)
        *reason = scan.reason();
    return false;
}
