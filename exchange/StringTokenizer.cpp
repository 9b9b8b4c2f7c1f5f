/*
 * Walks a text once, from front to back: both nextToken() forms get a token's range from next(),
 * which moves _pos past it, and differ only in how they store it.
 */
#include "exchange/StringTokenizer.h"

#include "exchange/JBufferString.h"

// Null pointers count as empty strings.
StringTokenizer::StringTokenizer(const char *text, const char *delimiters)
    : _text(text ? text : "")
    , _delimiters(delimiters ? delimiters : "")
{
}

StringTokenizer::StringTokenizer(const QByteArray &text, const QByteArray &delimiters)
    : _text(text)
    , _delimiters(delimiters)
{
}

// For " a, b" with delimiters ", " it gives start 1, then start 4, both of length 1. On false,
// start and length are untouched and later calls fail too.
bool StringTokenizer::next(int &start, int &length)
{
    const int n = _text.size();
    while (_pos < n && _delimiters.contains(_text.at(_pos)))
        ++_pos;
    if (_pos >= n)
        return false;
    start = _pos;
    while (_pos < n && !_delimiters.contains(_text.at(_pos)))
        ++_pos;
    length = _pos - start;
    return true;
}

bool StringTokenizer::nextToken(JBufferString &out)
{
    int start = 0, length = 0;
    if (!next(start, length))
        return false;
    out.assign(_text.constData() + start, length);
    return true;
}

bool StringTokenizer::nextToken(QByteArray &out)
{
    int start = 0, length = 0;
    if (!next(start, length))
        return false;
    out = _text.mid(start, length);
    return true;
}
