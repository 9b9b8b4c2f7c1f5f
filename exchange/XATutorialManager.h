#pragma once
// Puts the tutorial projects, contexts, tasks, links and attachments of the
// program's own tutorial file into the user's database, once, and opens the
// online tutorial.
#include <QObject>
#include <QString>

class XAPrivateCloudSyncController;
class XASyncDispatcher;

class XATutorialManager : public QObject
{
    Q_OBJECT
public:
    explicit XATutorialManager(QObject *parent = nullptr);

    // The cloud queue of the inserted rows (none: no dispatch rows).
    void setPrivateCloudSyncController(XAPrivateCloudSyncController *controller);
    XAPrivateCloudSyncController *privateCloudSyncController() const { return _cloudController; }

    // Whether the database already holds tutorial projects.
    bool checkForTutorialEntries(int unused = 0) const;
    // Reads the tutorial file of the interface language and inserts its rows
    // for this desktop. False (with the reason in errorText()) when the
    // file cannot be read or is malformed; then nothing was written.
    bool createTutorial(int unused = 0);
    // The same for a given file; only compiled-in resources (":/") are read.
    bool createTutorialFromFile(const QString &path);
    QString errorText() const { return _errorText; }
    // Rows written by the last run.
    int insertedRowCount() const { return _insertedRows; }

    // One row of the tutorial file.
    struct Row {
        QString table;
        QString uid;
        QString sql;
        QString type;
        QString target;
    };
    // The rows of a tutorial file's text, in document order; false with an
    // error text for a malformed file.
    static bool parseRows(const QByteArray &data, QList<Row> *rows, QString *error);
    // Whether a row's target includes this desktop (no target: every device).
    static bool rowIsForDesktop(const Row &row);

public slots:
    // "Create Tutorial Entries": refuses a second time, else inserts the rows
    // and offers to open the tutorial.
    void createDatabaseEntries(int unused = 0);
    void openTutorial(int unused = 0);

signals:
    void tutorialEntriesCreated();

private:
    XAPrivateCloudSyncController *_cloudController = nullptr;
    XASyncDispatcher *_dispatcher = nullptr;
    QString _errorText;
    int _insertedRows = 0;
};
