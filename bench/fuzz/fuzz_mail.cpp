// Mail files as dropped .eml files: header, MIME tree, text and attachments.
#include "exchange/XAImportHelper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const XAImportHelper::Mail mail =
        XAImportHelper::parseMail(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    volatile int sink = mail.subject.size() + mail.text.size() + mail.contentType.size();
    (void)sink;
    return 0;
}
