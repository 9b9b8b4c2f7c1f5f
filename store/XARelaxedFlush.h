#pragma once
// Lets the commits of one stretch of work skip the wait for the disk
// (synchronous NORMAL) in a WAL file: a commit stays atomic and survives a
// crash of the program; only a power loss can undo it, never corrupt the
// file. For work whose loss is made good anyway (a queue row sent again, a
// pulled batch listed again). The connection's own level comes back when the
// object goes; other journal modes, a connection inside a transaction and a
// level already at NORMAL or below are left alone.
#include <QSqlDatabase>

class XARelaxedFlush
{
public:
    XARelaxedFlush(const QSqlDatabase &db, bool relax = true);
    ~XARelaxedFlush();
    XARelaxedFlush(const XARelaxedFlush &) = delete;
    XARelaxedFlush &operator=(const XARelaxedFlush &) = delete;

    // Whether the commits of this stretch skip the wait.
    bool relaxed() const { return _level > 0; }

private:
    QSqlDatabase _db;
    int _level = 0;
};
