#pragma once
// Real files other programs wrote, kept in the shared samples folder beside
// the repository (never copied into it). Tests that read them skip with a
// message when the folder is absent.
#include <QByteArray>
#include <QString>
#include <QStringList>

class Samples
{
public:
    // Absolute path of the samples folder, or empty when it is not there.
    // QUENMARK_SAMPLES in the environment names another folder.
    static QString folder();
    // Path of a file below the folder ("mail/x.eml"), empty without folder.
    static QString path(const QString &relative);
    // Bytes of a sample file; empty when it cannot be read.
    static QByteArray read(const QString &relative);
    // Files of one sample subfolder whose names match the patterns, sorted,
    // as paths relative to the samples folder ("mail/a.eml").
    static QStringList list(const QString &subfolder, const QStringList &nameFilters = {});
};

// Inside a test function: skip when the samples folder is missing.
#define QUENMARK_REQUIRE_SAMPLES()                                               \
    do {                                                                         \
        if (Samples::folder().isEmpty())                                         \
            QSKIP("the shared samples folder is not there (set QUENMARK_SAMPLES)"); \
    } while (0)
