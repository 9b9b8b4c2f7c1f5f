#pragma once
// Copies the program writes of data dropped from other programs (a mail
// dragged as message/rfc822 data), kept for the run in the temporary folder
// and removed at its end. A task never links such a copy (the link would
// name a file that is gone after the run); its content is stored as the
// task's attachment, named after what it holds (a mail's subject).
#include <QString>

class XADroppedCopies
{
public:
    // Notes that path is such a copy; whether a path is one.
    static void noteCopy(const QString &path);
    static bool isCopy(const QString &path);

    // A file name for a stored copy: the subject with the characters no
    // file name takes (path separators, control characters, ":" and the
    // like) replaced, runs of blanks made one, at most 100 characters, and
    // the suffix; "Mail" and the suffix for an empty subject.
    static QString fileNameForSubject(const QString &subject, const QString &suffix);

    // The copy at path under the name fileNameForSubject(subject, its
    // suffix), in a folder of its own beside it (two mails of one subject
    // keep both their names), itself a copy for the run; path unchanged
    // when it is no copy or the named copy cannot be written.
    static QString namedForSubject(const QString &path, const QString &subject);
};
