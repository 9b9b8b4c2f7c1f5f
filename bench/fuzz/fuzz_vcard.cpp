// Contact cards as dropped from an address book or read from .vcf files.
#include "exchange/XAImportManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QVector<XAImportManager::ContactCard> cards =
        XAImportManager::parseVCards(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    volatile int sink = cards.size();
    (void)sink;
    return 0;
}
