#pragma once
// Zip archives made byte by byte for the import tests (a reader must not
// need the writer it is tested against).
#include <QByteArray>

class ZipFixture
{
public:
    // A zip archive holding one deflated entry.
    static QByteArray oneEntry(const QByteArray &name, const QByteArray &content);
};
