/*
 * Unpacks one named file from a zip held in memory, up to a size limit. An empty result with
 * tooLarge false means that the archive or entry could not be read, or that the entry is empty.
 */
#include "modules/XAZipReaderKArchive.h"

#include <KZip>
#include <QBuffer>
#include <memory>

QByteArray XAZipReaderKArchive::entry(const QByteArray &zip, const QString &name, qint64 limit, bool *tooLarge) const
{
    *tooLarge = false;
    QBuffer buffer;
    buffer.setData(zip);
    KZip archive(&buffer);
    if (!archive.open(QIODevice::ReadOnly))
        return {};
    const KArchiveEntry *entry = archive.directory()->entry(name);
    if (!entry || !entry->isFile())
        return {};
    const auto *file = static_cast<const KArchiveFile *>(entry);
    if (file->size() > limit) {
        *tooLarge = true;
        return {};
    }
    // The stated size may lie: read at most one byte past the limit.
    std::unique_ptr<QIODevice> device(file->createDevice());
    if (!device || !device->isOpen())
        return {};
    // With a limit of 100, 101 bytes read mean too large; 100 pass.
    const QByteArray data = device->read(limit + 1);
    if (data.size() > limit) {
        *tooLarge = true;
        return {};
    }
    return data;
}
