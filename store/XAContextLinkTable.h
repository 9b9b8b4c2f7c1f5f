#pragma once
// The context links of many tasks in little memory: each linked task's uid
// once, as UTF-8 in one buffer, found through an open-addressing table of
// numbers; each task's contexts as numbers into one list of context uids,
// in the order the links were added. About 60 bytes a linked task and 4 a
// link, where a hash of uid strings to lists of strings takes about 250.
//
// Filled link by link (addLink, any task order), then finish() groups each
// task's links; look-ups are valid only after finish(). A finished table is
// only read, so threads may share it.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class XAContextLinkTable
{
public:
    // The context uids the links name, by number (addLink's context).
    QStringList contexts;

    // A link of task to contexts.at(context), after the task's links
    // added before it.
    void addLink(const QString &task, int context);
    // Groups each task's links; call once, after the last addLink.
    void finish();

    bool isEmpty() const { return _tasks.isEmpty(); }
    int taskCount() const { return _tasks.size(); }
    int linkCount() const { return _links.size(); }
    // The bytes held (the buffers' sizes and the contexts' texts).
    qint64 bytes() const;

    // The task's number, or -1 for a task without links.
    int taskNumber(const QString &task) const { return find(task, qHash(task)); }
    // Calls each(int context) with the number of each context of task
    // number t, in link order.
    template <class Each>
    void forEachContextOf(int t, Each each) const
    {
        const Task &found = _tasks.at(t);
        for (int i = 0; i < found.linkCount; ++i)
            each(_links.at(found.firstLink + i));
    }

private:
    struct Task {
        uint hash;
        int offset;       // of the uid's bytes in _uids
        int size;         // the uid's bytes
        bool ascii;       // every byte below 0x80: compared as Latin-1
        int firstLink;    // in _links, after finish()
        int linkCount;
    };
    // The task's number, or -1.
    int find(const QString &task, uint hash) const;
    bool sameUID(const Task &t, const QString &task) const;
    void grow();

    QByteArray _uids;
    QVector<Task> _tasks;
    // Task number + 1 for each slot (0: empty); a power of two, at most
    // half full.
    QVector<int> _slots;
    // Context numbers: while filling, of each link in order (with its
    // task's number in _linkTasks); after finish(), grouped by task.
    QVector<int> _links;
    QVector<int> _linkTasks;
};
