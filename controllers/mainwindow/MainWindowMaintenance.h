#pragma once
// The database commands of the preferences: clean-up and reset on a worker
// connection under the window's progress overlay, the switch to another
// database file, and the screenshot tour. Owned by the main window
// controller, which receives the preference signals through it.
#include <QObject>
#include <QString>

class MainWindowQMLIntegrated;
class QDateTime;

class MainWindowMaintenance : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowMaintenance(MainWindowQMLIntegrated *window);

    // The tour's folder: documents/tour_<start>_<tag>_<language>.
    static QString tourFolderPath(const QString &documents, const QDateTime &start, const QString &language);
    // Seconds of each tour pause (1; tests set 0).
    static void setTourPauseSeconds(int seconds);
    void waitForProcessing(int cycles);
    void saveScreenshot(const QString &filename, const QString &path = QString());

public slots:
    void cleanUpDatabaseRequested();
    void resetAllTablesRequested();
    void hidePreferencesRequested();
    void databasePreferencesChanged();
    void runTourRequested();

private:
    // Every edit still held by the window (note windows, the in-window
    // editor, the work area's cached edit) goes to the database now.
    void flushPendingEditsBeforeSwitch();
    // Reload after the database was emptied or repaired: the library, the
    // inbox and the counters of the three fixed lists.
    void showInboxAfterMaintenance();

    MainWindowQMLIntegrated *_w;
};
