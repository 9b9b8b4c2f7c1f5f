#pragma once
// Walks a tree of uids depth first, each node before its children, with a
// stack of its own: a chain of any depth (a template file may bring tens of
// thousands of nested projects) cannot overflow the call stack. A uid met
// again (or empty) ends its branch, so parent cycles end too.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class XADepthFirst
{
public:
    // Appends the descendants of root to list (root itself not), asking
    // children(uid) for the ordered children of one node; with directOnly
    // only root's own children.
    template<typename Children>
    static void append(const QString &root, QStringList &list, QSet<QString> &seen, Children children,
                       bool directOnly = false)
    {
        struct Level
        {
            QStringList uids;
            int next;
        };
        std::vector<Level> stack;
        stack.push_back({children(root), 0});
        while (!stack.empty()) {
            Level &top = stack.back();
            if (top.next >= top.uids.size()) {
                stack.pop_back();
                continue;
            }
            const QString uid = top.uids.at(top.next++);
            if (uid.isEmpty() || seen.contains(uid))
                continue;
            seen.insert(uid);
            list << uid;
            if (!directOnly)
                stack.push_back({children(uid), 0});
        }
    }

    // Walks rows depth first from the given level; path holds the ancestors
    // of the current row, so a link back into the branch is skipped.
    // visit(row, level) handles one row and says whether to go below it;
    // childrenOf(uid) gives a pointer to its child rows, or nullptr.
    template<typename Row, typename Visit, typename ChildrenOf>
    static void walkRows(const QList<Row> &rows, int level, QSet<QString> &path, Visit visit,
                         ChildrenOf childrenOf)
    {
        struct Frame
        {
            const QList<Row> *rows;
            int next;
            int level;
            QString uid;
        };
        std::vector<Frame> stack;
        stack.push_back({&rows, 0, level, QString()});
        while (!stack.empty()) {
            Frame &top = stack.back();
            if (top.next >= top.rows->size()) {
                if (!top.uid.isEmpty())
                    path.remove(top.uid);
                stack.pop_back();
                continue;
            }
            const Row &row = top.rows->at(top.next++);
            const int rowLevel = top.level;
            if (path.contains(row.uid))
                continue; // a parent link back into the branch
            if (!visit(row, rowLevel) || row.uid.isEmpty())
                continue;
            const QList<Row> *children = childrenOf(row.uid);
            if (!children)
                continue;
            path.insert(row.uid);
            stack.push_back({children, 0, rowLevel + 1, row.uid});
        }
    }
};
