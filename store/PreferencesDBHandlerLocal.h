#pragma once
// Sets up a database file at a path chosen in the preferences, on a
// connection of its own ("SETUP") that is closed again at the end.
#include <QObject>
#include <QString>

class PreferencesDBHandlerLocal : public QObject
{
    Q_OBJECT
public:
    explicit PreferencesDBHandlerLocal(QObject *parent = nullptr);

    // Makes sure the SQLite file at path holds the schema and the fixed rows
    // (a file that already has them is left unchanged). Changes no setting
    // and does not touch MASTER. False when the file cannot be opened or
    // created, is not a database, or holds another program's tables (it is
    // left unchanged); a file made by this call is then removed. New files
    // are private to the user (0600).
    bool createDatabaseWithPath(QString path);
};
