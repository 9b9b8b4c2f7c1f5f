#pragma once
// Finds damaged pages in the database file (SQLite's "PRAGMA quick_check")
// and offers a way out that never touches the damaged file.
//   - A file up to openCheckLimit() bytes is checked while MASTER opens; a
//     larger one in the background once the first list is on screen
//     (runDeferredCheck()). Each check reads through a read-only connection
//     of its own.
//   - A damaged file stays open read-only: the write guard reopens MASTER
//     with SQLITE_OPEN_READONLY, so no write (not even a checkpoint) reaches
//     it. The user is told, naming the file.
//   - The offers: a copy of the newest backup, or the rows SQLite can still
//     read salvaged into a new file; both are new files beside the damaged
//     one, checked before use. The new file becomes the chosen database and
//     replacementReady() asks the program to open it.
// The salvage reads each table in rowid order up to the first damaged page,
// then backwards from the end down to it (the rows SQLite's own .dump
// recovers); the rows on the damaged pages are lost. It runs on a worker
// thread.
#include <QObject>
#include <QSqlError>
#include <QString>

class XADBIntegrityCheck : public QObject
{
    Q_OBJECT
public:
    static XADBIntegrityCheck *instance();

    // Files up to this size (bytes) are checked at open; default 16 MiB.
    static qint64 openCheckLimit();
    static void setOpenCheckLimit(qint64 bytes);

    // "PRAGMA quick_check" of the file at path through a read-only
    // connection of its own (any thread). True when the file is sound;
    // otherwise detail gets SQLite's first findings (or its error).
    static bool quickCheck(const QString &path, QString *detail = nullptr);
    // Whether an error says a file is damaged (SQLITE_CORRUPT) or no
    // database (SQLITE_NOTADB).
    static bool isDamageError(const QSqlError &error);

    // At the open of MASTER (an SQLite file holding our tables): checks a
    // file up to openCheckLimit() now; a larger one is remembered for
    // runDeferredCheck(). False (with detail) when the file is damaged.
    bool checkAtOpen(const QString &path, QString *detail);
    // Starts the remembered check on a worker thread (once); nothing when
    // none is due. A damage found is held and told as at open.
    void runDeferredCheck();
    bool deferredCheckDue() const;
    // Whether the open file's check has yet to pass (due or running): no
    // write from outside (a hand-over, a partner's push, a pulled change)
    // goes to it before checkFinished().
    bool checkPending() const { return _deferredRunning || !_deferredPath.isEmpty(); }

    // MASTER's file at path is damaged: opened again read-only (nothing is
    // written to it), and the user is told, with the offers.
    void holdDamagedFile(const QString &path, const QString &detail);

    // The newest backup in the active backup folder (or the default one);
    // empty when there is none.
    static QString newestBackup();
    // A file beside path that does not exist yet:
    // "<name> <label> yyyy-MM-dd HH-mm-ss.qdb".
    static QString newFileBeside(const QString &path, const QString &label);

    // Copies source (a backup) to target, private to the user, and checks
    // the copy. False (and no target) with error when it fails.
    static bool copyChecked(const QString &source, const QString &target, QString *error);

    struct SalvageResult
    {
        bool ok = false;
        int rows = 0;         // rows written into the new file
        int damagedTables = 0; // tables where reading stopped at damage
        QString error;
    };
    // Writes the schema into the new file target (which must not exist) and
    // every row of damaged that SQLite can still read, then checks it.
    // damaged is opened read-only. Any thread.
    static SalvageResult salvageInto(const QString &damaged, const QString &target);

    // The offers, as the notice's buttons run them. The damaged file stays
    // as it is; on success the new file is selected and replacementReady()
    // is emitted; the outcome is told.
    void openNewestBackupInstead(const QString &damaged);
    void startSalvage(const QString &damaged);
    bool salvageRunning() const { return _salvaging; }

    // The texts of the notice (rich text) and its buttons.
    static QString damageText(const QString &path, const QString &detail, const QString &backup);

signals:
    // A deferred check ended.
    void checkFinished(const QString &path, bool sound);
    // A sound replacement of the damaged file is the chosen database now:
    // the program opens it.
    void replacementReady(const QString &path);
    void salvageFinished(bool ok, const QString &target);

private:
    XADBIntegrityCheck() = default;
    void deferredCheckDone(const QString &path, bool sound, const QString &detail);
    void salvageDone(const QString &damaged, const QString &target, const SalvageResult &result);
    void useReplacement(const QString &path);

    QString _deferredPath;
    bool _deferredRunning = false;
    bool _salvaging = false;
};
