#pragma once
// The readers of outside formats that stand on large libraries (KF5
// CalendarCore for calendars, KF5 Mime for mails, KF5 Contacts for contact
// cards, KF5 Archive for zip archives) live in a module of their own,
// quenmark_readers.so, which the program opens on first use: their
// libraries no longer load at every start.
//
// The module exports one factory, quenmark_readers_reader(name), that
// answers the adapter of one interface (an object of the module that lives
// as long as the process). The interfaces are pure virtual classes in the
// floor of their users: platform/XACalendarReader, exchange/XAMailReader,
// exchange/XAContactCardReader, exchange/XAZipReader.
//
// The module is looked for next to the program, then in the build folder
// (tests and benchmarks), then in the installed folder (<libdir>/quenmark);
// every path is fixed when the program is built. A program that links the
// adapters itself (the fuzz targets) installs their factory with
// setBuiltInFactory, and nothing is opened.
#include <QString>

class XAReaderModule
{
public:
    using Factory = void *(*)(const char *name);

    // The adapter of the interface name (the interface's readerName), or
    // null with *error set ("<why>") when the module cannot be opened or
    // does not know the name. Thread-safe; the module is opened once, on
    // the application's thread (a worker that asks first waits for it).
    static void *reader(const char *name, QString *error = nullptr);
    // Whether the module has been opened in this process (or a factory installed).
    static bool isLoaded();
    // Whether the module was opened on the application's thread (where its
    // libraries' start-up code must run), also when a worker first asked.
    static bool openedOnApplicationThread();
    // The factory of adapters linked into the program (fuzz targets).
    static void setBuiltInFactory(Factory factory);
    // The file names tried, in order.
    static QStringList searchPaths();
    // Tests of the failure path: the file to open instead of the search
    // paths (an empty path restores them). Forgets an opened module's
    // factory (the module itself stays mapped).
    static void setModulePathForTests(const QString &path);
};
