#pragma once
// Cuts a text into tokens at delimiter bytes: runs of delimiters separate
// tokens, no empty tokens, leading and trailing delimiters ignored. Each
// tokenizer keeps its own copy of the text and its own position.
#include <QByteArray>
#include <QString>

class JBufferString;

class StringTokenizer
{
public:
    StringTokenizer(const char *text, const char *delimiters);
    StringTokenizer(const QByteArray &text, const QByteArray &delimiters);

    // The next token into out (assigned, so a token longer than out's
    // capacity leaves out unchanged); false when none is left.
    bool nextToken(JBufferString &out);
    bool nextToken(QByteArray &out);

private:
    bool next(int &start, int &length);

    QByteArray _text;
    QByteArray _delimiters;
    int _pos = 0;
};
