/*
 * Collects (task, context) pairs and groups them by task. addLink gives each new uid the next task
 * number and files it in the slot table that find probes. Until finish() runs, _links and
 * _linkTasks are parallel lists in the order added; finish() then makes one run of contexts per
 * task by a counting sort, which keeps that order.
 */
#include "store/XAContextLinkTable.h"

#include <QHash>

#include <cstring>

namespace {
bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}
} // namespace

void XAContextLinkTable::addLink(const QString &task, int context)
{
    const uint hash = qHash(task);
    int t = find(task, hash);
    if (t < 0) {
        // Growing comes before the append, so grow() places only the older tasks; the 33rd task
        // turns 64 slots into 128. The empty slots this leaves are what ends a probe for an
        // unknown uid.
        if (2 * (_tasks.size() + 1) > _slots.size())
            grow();
        const QByteArray bytes = task.toUtf8();
        t = _tasks.size();
        _tasks.append({hash, _uids.size(), bytes.size(), isAscii(bytes), 0, 0});
        _uids.append(bytes);
        const int mask = _slots.size() - 1;
        int slot = int(hash) & mask;
        while (_slots.at(slot) != 0)
            slot = (slot + 1) & mask;
        _slots[slot] = t + 1;
    }
    ++_tasks[t].linkCount;
    _links.append(context);
    _linkTasks.append(t);
}

void XAContextLinkTable::finish()
{
    // Each task's links after those of the tasks before it, in the order
    // they were added.
    int next = 0;
    for (Task &t : _tasks) {
        t.firstLink = next;
        next += t.linkCount;
    }
    QVector<int> grouped(_links.size());
    QVector<int> filled(_tasks.size(), 0);
    // Links of tasks 0, 1, 0 to contexts 5, 6, 7 give firstLink 0 and 2, and grouped becomes 5, 7,
    // 6.
    for (int i = 0; i < _links.size(); ++i) {
        const int t = _linkTasks.at(i);
        grouped[_tasks.at(t).firstLink + filled[t]++] = _links.at(i);
    }
    _links = grouped;
    _linkTasks = QVector<int>();
    _uids.squeeze();
    _tasks.squeeze();
}

qint64 XAContextLinkTable::bytes() const
{
    qint64 total = _uids.capacity() + qint64(_tasks.capacity()) * qint64(sizeof(Task))
        + 4 * qint64(_slots.capacity() + _links.capacity() + _linkTasks.capacity());
    for (const QString &c : contexts)
        total += 24 + 2 * c.size();
    return total;
}

int XAContextLinkTable::find(const QString &task, uint hash) const
{
    if (_slots.isEmpty())
        return -1;
    const int mask = _slots.size() - 1;
    for (int slot = int(hash) & mask;; slot = (slot + 1) & mask) {
        const int t = _slots.at(slot) - 1;
        if (t < 0)
            return -1;
        const Task &candidate = _tasks.at(t);
        if (candidate.hash == hash && sameUID(candidate, task))
            return t;
    }
}

bool XAContextLinkTable::sameUID(const Task &t, const QString &task) const
{
    const char *bytes = _uids.constData() + t.offset;
    // An ASCII uid has as many bytes as UTF-16 units, so the sizes can be compared and nothing is
    // decoded; any other uid has more bytes than units.
    if (t.ascii)
        return t.size == task.size() && task == QLatin1String(bytes, t.size);
    return QString::fromUtf8(bytes, t.size) == task;
}

void XAContextLinkTable::grow()
{
    const int size = _slots.isEmpty() ? 64 : 2 * _slots.size();
    _slots = QVector<int>(size, 0);
    const int mask = size - 1;
    // A slot depends on the mask, so every task is placed anew, from its stored hash.
    for (int t = 0; t < _tasks.size(); ++t) {
        int slot = int(_tasks.at(t).hash) & mask;
        while (_slots.at(slot) != 0)
            slot = (slot + 1) & mask;
        _slots[slot] = t + 1;
    }
}
