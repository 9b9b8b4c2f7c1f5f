/*
 * Edits text in place in a fixed buffer it is given, without allocating. _text points at the first
 * character, while _end is an offset from _buffer, not from _text, so trim() and mid() can drop
 * leading characters without moving bytes. An addition that does not fit is ignored without a
 * report.
 */
#include "exchange/JBufferString.h"

#include <cctype>
#include <cstring>

namespace {
// Shared by the default-constructed strings, so it must never be written.
char emptyBuffer[1] = {0};
}

JBufferString::JBufferString(char *buffer, long capacity, bool full)
    : _buffer(buffer)
    , _text(buffer)
    , _capacity(capacity < 0 ? 0 : capacity)
{
    // A full buffer's last byte is left out of the text: capacity 6 holding "hello" gives _end 5.
    _end = full && _capacity > 0 ? _capacity - 1 : 0;
    terminate();
}

JBufferString::JBufferString()
    : _buffer(emptyBuffer)
    , _text(emptyBuffer)
{
}

void JBufferString::setSize(long n)
{
    if (n < 0 || n > _capacity)
        return;
    _end = n;
    terminate();
}

void JBufferString::clear()
{
    _text = _buffer;
    if (_capacity == 0)
        return; // the shared empty buffer stays unwritten
    _end = 0;
    terminate();
}

void JBufferString::trim()
{
    char *end = _buffer + _end;
    while (_text < end && isWhiteSpace(*_text))
        ++_text;
    while (end > _text && isWhiteSpace(end[-1]))
        --end;
    _end = end - _buffer;
    if (_capacity > 0)
        terminate();
}

void JBufferString::add(const char *s, long n)
{
    if (n < 0 || _end + n > _capacity)
        return;
    std::memmove(_buffer + _end, s, size_t(n));
    _end += n;
    terminate();
}

void JBufferString::add(char c)
{
    if (_end >= _capacity)
        return;
    _buffer[_end++] = c;
    terminate();
}

void JBufferString::assign(const char *s, long n)
{
    if (n < 0 || n > _capacity)
        return;
    // memmove, since s may overlap this very buffer; resetting _text afterwards regains the room
    // trim() or mid() gave up in front.
    std::memmove(_buffer, s, size_t(n));
    _text = _buffer;
    _end = n;
    terminate();
}

void JBufferString::remove(long pos, long n)
{
    const long len = size();
    if (pos < 0 || n < 0 || pos > len)
        return;
    // Removing 10 characters at 3 from "hello" takes the last 2 and leaves "hel".
    if (n > len - pos)
        n = len - pos;
    std::memmove(_text + pos, _text + pos + n, size_t(len - pos - n));
    _end -= n;
    terminate();
}

void JBufferString::mid(long pos, long n)
{
    if (pos < 0 || n < 0 || pos > size())
        return;
    char *text = _text + pos;
    const long end = (text - _buffer) + n;
    if (end > _capacity)
        return;
    _text = text;
    _end = end;
    terminate();
}

long JBufferString::indexOf(char c, long from) const
{
    if (_end == 0)
        return -1;
    for (long i = from < 0 ? 0 : from; i < size(); ++i)
        if (_text[i] == c)
            return i;
    return -1;
}

long JBufferString::indexOf(const char *s) const
{
    const long n = long(std::strlen(s));
    // An empty s is found at 0, even in a cleared string, where startsWith() gives false.
    for (long i = 0; i + n <= size(); ++i)
        if (std::memcmp(_text + i, s, size_t(n)) == 0)
            return i;
    return -1;
}

long JBufferString::lastIndexOf(char c) const
{
    for (long i = size() - 1; i >= 0; --i)
        if (_text[i] == c)
            return i;
    return -1;
}

bool JBufferString::startsWith(const char *s) const
{
    if (_end == 0)
        return false;
    const long n = long(std::strlen(s));
    return n <= size() && std::memcmp(_text, s, size_t(n)) == 0;
}

bool JBufferString::compareNoCase(const char *s) const
{
    const long n = long(std::strlen(s));
    // Two empty strings do not match here, though isEqual() accepts them.
    if (size() == 0 || n != size())
        return false;
    for (long i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(_text[i])) != std::tolower(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

bool JBufferString::isEqual(const char *s, long n) const
{
    // With n 0 memcmp is skipped, so s may be null then.
    return n == size() && (n == 0 || std::memcmp(_text, s, size_t(n)) == 0);
}
