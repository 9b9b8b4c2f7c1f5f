// Fuzz target: the map readers of the file imports (.mm, a MindManager
// document and a whole .mmap archive) on arbitrary bytes. They must refuse
// or read within their limits, never crash.
#include "exchange/XAImportManager.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    XAImportManager::parseMindMap(bytes);
    XAImportManager::parseMindManagerDocument(bytes);
    XAImportManager::parseMindManagerMap(bytes);
    return 0;
}
