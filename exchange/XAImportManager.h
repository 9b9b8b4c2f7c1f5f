#pragma once
// File imports: .mm mind maps (FreeMind, Freeplane), MindManager maps
// (.mmap) and CSV task lists (our own columns and OmniFocus exports). Each
// format has a pure parse core (bytes in, records out) that tests and
// fuzzers call directly; the cores refuse, with the reason, files beyond
// the limits below and XML beyond those of XAXmlLimits. A start operation
// asks for the file, then parses it and writes one new project with its
// tasks in one transaction, both on a worker (the window keeps turning,
// shows progress and can cancel), and returns the project's uid ("" when
// cancelled or refused).
#include "exchange/XAContactCardReader.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <functional>

class ActionModel;
class XASyncDispatcher;

class XAImportManager : public QObject
{
    Q_OBJECT
public:
    // One task of an import. level 0 is a top-level task of the new
    // project; a record's parent is the nearest record before it with a
    // lower level. Dates are stored date-time text (empty: none).
    struct Record {
        int level = 0;
        QString title;
        QString note;   // plain text, or sanitised HTML with noteIsHtml
        bool noteIsHtml = false;
        QString url;
        QString startDate;
        QString dueDate;
        QString completedDate;
        bool completed = false;
        int flagged = 0;
        // Lists that name a project or a context per row (our own CSV
        // columns): the task goes into a project of that name below the
        // imported one and is linked to a context of that name.
        QString project;
        QString context;
        int durationMinutes = -1; // -1: none
        // The parent as an index into the records (-1: top level); -2
        // takes the parent from the levels as above.
        int parent = -2;
    };
    struct Parsed {
        bool ok = false;
        QString error;        // why the file was refused
        QString projectTitle; // empty: the caller names the project
        QVector<Record> records;
        int skipped = 0;      // entries of the file that made no task
        int cyclesCut = 0;    // parent chains that ran in a circle, cut at their first task
        QStringList unreadColumns; // columns of a table the import does not read (as the file names them)
        int unreadDates = 0;  // date fields with a text that reads as no date (left empty)
        // A context named like the project is made also when no record names
        // a context (the CSV imports).
        bool makeRootContext = false;
    };

    // Limits on what one file may bring, beside its size: the tasks of one
    // import (a hundred thousand make an hour's work of a large export; the
    // cap keeps memory and writing time of a hostile file bounded) and how
    // deep tasks nest (below the XML limit of the map readers, which counts
    // elements, not tasks).
    static constexpr int maxRecords = 500000;
    static constexpr int maxTaskDepth = 256;
    // A file larger than this is refused before it is read.
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

    explicit XAImportManager(QObject *parent = nullptr);

    // --- Parse cores ------------------------------------------------------
    static Parsed parseMindMap(const QByteArray &bytes);
    // The map document of a MindManager file (Document.xml of the .mmap).
    static Parsed parseMindManagerDocument(const QByteArray &xml);
    // A whole .mmap file (a zip archive holding Document.xml).
    static Parsed parseMindManagerMap(const QByteArray &bytes);
    static Parsed parseCSV(const QByteArray &bytes);
    // Rows already split (the first names the columns).
    static Parsed parseCSVRows(const QVector<QStringList> &rows);
    // An OmniFocus CSV export: eleven columns, the first five "Task ID",
    // "Type", "Task", "Project", "Context"; records cut by processCSVRecord.
    static Parsed parseOmniFocusCSV(const QByteArray &bytes);
    // Cuts the record that starts at *position of *text into its fields and
    // moves *position to the start of the next record. A line feed or a
    // form feed ends a record outside quotes (two in a row end one);
    // a carriage return is an ordinary character.
    static QStringList processCSVRecord(QString *text, int *position);
    // The rows of a CSV text (RFC 4180 quoting, "," or ";" found from the
    // first line, UTF-8 or UTF-16 by byte-order mark).
    // Reading stops after maxRows rows (-1: no limit).
    static QVector<QStringList> csvRows(const QByteArray &bytes, int maxRows = -1);
    // A date of an imported file as stored date-time text; "" when unreadable.
    static QString storedDateFromText(const QString &text);
    // A duration field ("30", "30m", "1.5h", "2d", "1h30m") in minutes; -1
    // when none or unreadable.
    static int durationMinutesFromText(const QString &text);

    // --- Contact cards (XAImportManagerVCards.cpp) --------------------------
    // One contact card as a context: its name (formatted name, else the
    // assembled one), the preferred e-mail address and phone number (else
    // the first), the organisation's name and the preferred postal address
    // (else the first).
    using ContactCard = XAContactCardReader::Card;
    // Limits of one drop of contact cards, the address book's drag and all
    // its files together. KContacts takes time in the square of a card's
    // properties of some kinds (TEL, EMAIL, ADR, URL: 40,000 took 74 s) and
    // about a millisecond a card; an address book writes a few dozen
    // properties a card, and the contexts of a drop are asked for above a
    // few hundred.
    static constexpr int maxDroppedCards = 10000;
    static constexpr int maxCardProperties = 200;
    static constexpr int askAboveCards = 300;
    // What a drop of contact cards reads.
    struct ContactCardDrop {
        QVector<ContactCard> cards;
        // Cards with more than maxCardProperties properties, not read.
        int leftOut = 0;
        // Why none was read: a limit of the drop, or the reader missing.
        QString refusal;
        QString readerError;
        bool cancelled = false;
    };
    // The parse core of a drop: vCard texts (2.1, 3.0, 4.0; several cards
    // one after another in each) in, one record per card out, the cards of
    // all texts counted before each text is read (more than maxDroppedCards:
    // none, with the refusal); cards without any value left out; texts
    // larger than maxFileBytes passed over.
    static ContactCardDrop parseContactCardDrop(const QVector<QByteArray> &texts);
    // The same for one text. When the contact card reader cannot be loaded,
    // or the text passes a limit, none, and *error says why.
    static QVector<ContactCard> parseVCards(const QByteArray &bytes, QString *error = nullptr);
    // Reads a drop's bytes and files (paths) on a worker while the window
    // turns, with importProgress (in KiB read) and cancelImport().
    ContactCardDrop readContactCardDrop(const QByteArray &dropped, const QStringList &paths);
    // Makes a context of each card of vcf under contextUID (the top level
    // when empty), all in one transaction on MASTER, each with its change-log
    // and dispatch rows. True when at least one context was stored.
    bool addVCFDropAtContextUID(QString vcf, QString contextUID);
    // The same for the bytes of .vcf files; their uids come back, in order.
    static QStringList addContactCardsAtContextUID(const QVector<ContactCard> &cards, const QString &contextUID);

    // --- Running an import ------------------------------------------------
    // The task model the imports write through (the shown list's).
    void setActionModel(ActionModel *model) { _model = model; }
    ActionModel *actionModel() const { return _model; }
    // The cloud dispatch queue (the model's cloud controller): with one,
    // every row an import writes also gets its dispatch row.
    void setSyncDispatcher(XASyncDispatcher *dispatcher) { _dispatcher = dispatcher; }
    XASyncDispatcher *syncDispatcher() const { return _dispatcher; }

    // The file dialog, replaceable (tests): caption and filter in, chosen
    // path out ("" when cancelled).
    using FileChooser = std::function<QString(const QString &caption, const QString &filter)>;
    static void setFileChooser(FileChooser chooser);
    // Shows the file dialog (or asks the chooser set above).
    static QString chooseFile(const QString &caption, const QString &filter);

    // Each shows its file dialog, imports the chosen file as a new project
    // and returns its uid; "" when cancelled or the file was refused (the
    // reason is shown to the user).
    virtual QString startMindMapImport();
    virtual QString startMindManagerMapImport();
    virtual QString startCSVImport();
    // No menu item calls it: OmniFocus exports also import through
    // startCSVImport, whose columns are found by name.
    virtual QString startOmniFocusCSVImport();

    // The imports of one named file, without the dialog. The CSV imports
    // make the project and a context "CSV Import - " + the file's name and
    // emit importCompleted() when they stored the file.
    QString processMindMapFile(const QString &fileName);
    QString processMindManagerMapFile(const QString &fileName);
    QString processCSVFile(const QString &fileName);
    QString processOmniFocusCSVFile(const QString &fileName);

    // Reads, parses and writes the file on a worker; "" on failure with the
    // reason in lastError(). A list without a title of its own is named
    // title, or after the file when title is empty. With linksBesideFile,
    // links that name a file by a path relative to the file (as maps keep
    // links to documents beside them) become file URLs of that place.
    QString importFile(const QString &path, Parsed (*parse)(const QByteArray &), const QString &title = QString(),
                       bool linksBesideFile = false);
    // A link of a map read from the folder: a path without scheme becomes
    // the file URL of that path (relative ones from the folder); links to
    // places of the map itself ("#..."), web addresses without scheme
    // ("www.") and every other link stay as they are.
    static QString linkFromMapFolder(const QString &link, const QString &folder);
    // Runs parse and then writes every list it gives as a new top-level
    // project, both on a worker thread with a connection of its own, in one
    // transaction; the window thread turns an event loop meanwhile and gets
    // importProgress. Returns the new projects' uids; empty when a list was
    // refused (the reason is shown), the writing failed or cancelImport()
    // stopped it (nothing is stored then).
    // With a rootTitle the lists go below one new project of that name,
    // whose uid comes first.
    QStringList runImport(const std::function<QVector<Parsed>()> &parse, const QString &fallbackTitle,
                          const QString &rootTitle = QString());
    // Writes the records as a new top-level project in one transaction on
    // MASTER, on the calling thread.
    QString writeImport(const Parsed &parsed, const QString &fallbackTitle);
    QString lastError() const { return _lastError; }
    bool isImportRunning() const { return _running; }
    // Counts of the latest import that stored its tasks.
    int lastImported() const { return _lastImported; }
    int lastSkipped() const { return _lastSkipped; }
    // Tasks, projects and contexts stored with a name, note or link cut to
    // the field limits (XAFieldLimits).
    int lastCut() const { return _lastCut; }
    int lastCyclesCut() const { return _lastCyclesCut; }
    QStringList lastUnreadColumns() const { return _lastUnreadColumns; }
    int lastUnreadDates() const { return _lastUnreadDates; }
    // "n tasks imported, m skipped." ("n tasks imported, m skipped, k cut."
    // when values were cut to the field limits) for the latest import, followed by the
    // columns of the file it did not read, if any.
    QString summaryText() const;
    // Shows summaryText() to the user (the ending of every import that
    // stored its tasks).
    void showSummary();

    // Cancels every import running on a worker now (the progress overlay's
    // Cancel, the end of the program); each stops within a few milliseconds
    // of parsing or writing, and what it wrote is rolled back.
    static void cancelRunningImports();

public slots:
    // Stops a running import; what it wrote is rolled back.
    void cancelImport();

signals:
    void importCompleted();
    // Progress of a running import: done of total steps.
    void importProgress(int done, int total);

protected:
    void refuse(const QString &error);
    // An import begins: running, not cancelled, reached by
    // cancelRunningImports() until runOnWorker() ends.
    void startRunning();
    // Runs work on a worker thread while the window's thread turns an event
    // loop; cancelImport() (and cancelRunningImports()) sets the flag the
    // work and the parse cores it calls see (XACancellation). Called after
    // startRunning(); the import has ended when it returns.
    void runOnWorker(const std::function<void()> &work);

    ActionModel *_model = nullptr;
    XASyncDispatcher *_dispatcher = nullptr;
    QString _lastError;
    bool _running = false;
    std::atomic_bool _cancel{false};
    int _lastImported = 0;
    int _lastSkipped = 0;
    int _lastCut = 0;
    int _lastCyclesCut = 0;
    QStringList _lastUnreadColumns;
    int _lastUnreadDates = 0;
};

// Records move by their bytes when a list of them grows (an import of a
// large map appends hundreds of thousands).
Q_DECLARE_TYPEINFO(XAImportManager::Record, Q_MOVABLE_TYPE);

