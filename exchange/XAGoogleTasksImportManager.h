#pragma once
// Google Tasks import. The parse core reads the Tasks service's JSON (a
// "tasks#tasks" list, a single "tasks#task", or an export holding
// "tasks#taskList" entries with their tasks) into one project per list.
// Signing in to the service needs a web sign-in page this build does not
// carry: startLogin imports an exported Google Tasks JSON file instead.
#include "exchange/XAImportManager.h"

#include <QObject>
#include <QVector>

class ActionModel;
class ProjectListModel;
class QWidget;

class XAGoogleTasksImportManager : public QObject
{
    Q_OBJECT
public:
    struct TaskList {
        QString title;
        XAImportManager::Parsed parsed;
    };

    explicit XAGoogleTasksImportManager(QWidget *parent = nullptr);

    // Set by the caller before starting: the library and the task model.
    ProjectListModel *projectListModel = nullptr;
    ActionModel *actionModel = nullptr;

    // Bytes in, task lists out; subtasks follow their parents (by "parent"
    // and "position"). Empty for text that is not Google Tasks JSON.
    static QVector<TaskList> parseTasks(const QByteArray &json, const QString &defaultListTitle);

    // Asks for an exported Google Tasks file and imports its lists.
    void startLogin(QWidget *parent, bool force);
    // Imports the lists of one file (parsed and written on a worker); the
    // uids of the new projects. Empty when refused, failed or cancelled
    // (the reason of a refusal is shown and kept in lastError()).
    QStringList importFile(const QString &path);
    QString lastError() const { return _lastError; }
    // "n tasks imported, m skipped." of the latest import that stored its tasks.
    QString lastSummary() const { return _lastSummary; }

signals:
    void reloadAfterImport();
    void importProgress(int done, int total);
    // Stops a running import (connected to the progress overlay's Cancel).
    void cancelRequested();

private:
    QString _lastError;
    QString _lastSummary;
};
