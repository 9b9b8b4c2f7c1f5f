// Fuzz target: the Google Tasks reader (a task list, a single task or an
// export of lists, as JSON) on arbitrary bytes. Each list read must come
// back as a tree in depth-first order: the first task at the top level,
// each further one at most one level below the one before it.
#include "exchange/XAGoogleTasksImportManager.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const auto lists = XAGoogleTasksImportManager::parseTasks(bytes, QStringLiteral("Tasks"));
    for (const auto &list : lists) {
        if (list.title.isEmpty())
            __builtin_trap(); // a list always has a name
        if (!list.parsed.ok)
            continue;
        int previous = -1;
        for (const XAImportManager::Record &r : list.parsed.records) {
            if (r.level < 0 || r.level > previous + 1 || r.level >= XAImportManager::maxTaskDepth || r.title.isEmpty())
                __builtin_trap();
            previous = r.level;
        }
    }
    return 0;
}
