#pragma once
// Walks a tree of uids depth first, each node before its children, with a
// stack of its own: a chain of any depth (a template file may bring tens of
// thousands of nested projects) cannot overflow the call stack. A uid met
// again (or empty) ends its branch, so parent cycles end too.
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
};
