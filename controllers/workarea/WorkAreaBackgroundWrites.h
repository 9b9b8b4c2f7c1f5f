#pragma once
// The writes of a command over many tasks (the trash of a big selection,
// emptying the trash) on a worker's own connection, with the window's
// progress overlay shown meanwhile; the window's thread keeps drawing.
// Small batches, and databases no worker can write, run at once.
#include <QSqlDatabase>
#include <QString>

#include <functional>

class AIActionMapWidget;

class WorkAreaBackgroundWrites
{
public:
    // Batches of at least this many tasks go to a worker.
    static constexpr int minimumTasks = 2000;

    explicit WorkAreaBackgroundWrites(AIActionMapWidget *map);

    // Runs writes on a connection to db's file and returns their result;
    // text is the overlay's while a worker writes.
    bool run(QSqlDatabase db, const QString &text, const std::function<bool(QSqlDatabase)> &writes);

private:
    void showProgress(const QString &text);
    void hideProgress();

    AIActionMapWidget *_map;
};
