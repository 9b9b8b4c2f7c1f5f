#pragma once
// A byte string inside a buffer its caller owns (capacity + 1 bytes); it
// never allocates. Operations that would pass the capacity, or get a
// negative length or position, change nothing. After every change of the
// end a zero byte follows the text, so data() reads as a C string.
// White space: HT, LF, FF, CR and space.

class JBufferString
{
public:
    // Empty, or with `full` holding the buffer's first capacity - 1 bytes.
    JBufferString(char *buffer, long capacity, bool full = false);
    // Empty, capacity 0, over a static buffer that is never written.
    JBufferString();

    void setSize(long n);
    long size() const { return _end - (_text - _buffer); }
    long capacity() const { return _capacity; }
    char *buffer() { return _buffer; }
    const char *data() const { return _text; }

    void clear();
    void trim();
    void add(const char *s, long n);
    void add(const JBufferString &s) { add(s.data(), s.size()); }
    void add(char c);
    void assign(const char *s, long n);
    void assign(const JBufferString &s) { assign(s.data(), s.size()); }
    void remove(long pos, long n);
    void mid(long pos, long n);

    char at(long i) const { return _text[i]; }
    long indexOf(char c, long from = 0) const;
    long indexOf(const char *s) const;
    long lastIndexOf(char c) const;
    bool startsWith(const char *s) const;
    bool startsWith(char c) const { return size() > 0 && _text[0] == c; }
    bool endsWith(char c) const { return size() > 0 && _text[size() - 1] == c; }
    // Same size and the same bytes after lower-casing each; an empty text
    // never matches.
    bool compareNoCase(const char *s) const;
    bool isEqual(const char *s, long n) const;
    bool isEqual(const JBufferString &s) const { return isEqual(s.data(), s.size()); }
    // The end offset is 0 (a text trimmed to nothing keeps its end).
    bool isEmpty() const { return _end == 0; }

    static bool isWhiteSpace(char c) { return c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

private:
    void terminate() { _buffer[_end] = 0; }

    char *_buffer;
    char *_text;
    long _end = 0;      // counted from the buffer start
    long _capacity = 0; // largest end allowed
};
