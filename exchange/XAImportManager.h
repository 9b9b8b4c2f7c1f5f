#pragma once
// File imports: .mm mind maps (FreeMind, Freeplane), MindManager maps
// (.mmap) and CSV task lists (our own columns and OmniFocus exports). Each
// format has a pure parse core (bytes in, records out) that tests and
// fuzzers call directly; a start operation asks for the file, parses it off
// the window thread (the window keeps turning and gets progress), then
// writes one new project with its tasks in one transaction and returns the
// project's uid ("" when cancelled or refused).
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

class ActionModel;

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
        QString note;   // plain text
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
    };

    explicit XAImportManager(QObject *parent = nullptr);

    // --- Parse cores ------------------------------------------------------
    static Parsed parseMindMap(const QByteArray &bytes);
    // The map document of a MindManager file (Document.xml of the .mmap).
    static Parsed parseMindManagerDocument(const QByteArray &xml);
    // A whole .mmap file (a zip archive holding Document.xml).
    static Parsed parseMindManagerMap(const QByteArray &bytes);
    static Parsed parseCSV(const QByteArray &bytes);
    // The rows of a CSV text (RFC 4180 quoting, "," or ";" found from the
    // first line, UTF-8 or UTF-16 by byte-order mark).
    static QVector<QStringList> csvRows(const QByteArray &bytes);
    // A date of an imported file as stored date-time text; "" when unreadable.
    static QString storedDateFromText(const QString &text);
    // A duration field ("30", "30m", "1.5h") in minutes; -1 when none.
    static int durationMinutesFromText(const QString &text);

    // --- Running an import ------------------------------------------------
    // The task model the imports write through (the shown list's).
    void setActionModel(ActionModel *model) { _model = model; }
    ActionModel *actionModel() const { return _model; }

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

    // Parses the file off the window thread and writes it; "" on failure
    // with the reason in lastError().
    QString importFile(const QString &path, Parsed (*parse)(const QByteArray &));
    // Writes the records as a new top-level project in one transaction.
    QString writeImport(const Parsed &parsed, const QString &fallbackTitle);
    QString lastError() const { return _lastError; }

signals:
    void importCompleted();
    // Progress of a running import: done of total steps.
    void importProgress(int done, int total);

protected:
    void refuse(const QString &error);

    ActionModel *_model = nullptr;
    QString _lastError;
};
