/*
 * Builds single-byte reading and skipping on the block read() that each concrete stream supplies.
 */
#include "exchange/JInputStream.h"

qint64 JInputStream::skip(qint64 n)
{
    qint64 done = 0;
    while (done < n && read() != -1)
        ++done;
    return done;
}

int JInputStream::read()
{
    char c = 0;
    if (read(&c, 1) != 1)
        return -1;
    return static_cast<unsigned char>(c);
}
