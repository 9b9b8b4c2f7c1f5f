// Fuzz target: the CSV readers of the file imports (the column-named CSV
// import, the OmniFocus export and its record splitter) on arbitrary bytes.
#include "exchange/XAImportManager.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    XAImportManager::parseCSV(bytes);
    XAImportManager::parseOmniFocusCSV(bytes);
    QString text = QString::fromUtf8(bytes);
    int position = 0;
    while (position < text.size()) {
        const int before = position;
        XAImportManager::processCSVRecord(&text, &position);
        if (position <= before)
            __builtin_trap(); // the splitter must always move on
    }
    XAImportManager::durationMinutesFromText(text);
    return 0;
}
