// Contact cards dropped on the library's contexts become contexts.
#include "controllers/AIActionMapWidget.h"

#include "core/XADebug.h"
#include "exchange/XAImportManager.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

// Gathers contact cards from the dropped text and from any dropped local files, then adds them to
// the context in one call and reloads the library only if that call returned uids.
bool AIActionMapWidget::dropVCardsOnContext(QString contextUID, QString vcard, QStringList fileURLs)
{
    xaDebug() << "AIActionMapWidget::dropVCardsOnContext" << contextUID << vcard.size() << fileURLs.size();
    QVector<XAImportManager::ContactCard> cards = XAImportManager::parseVCards(vcard.toUtf8());
    for (const QString &url : qAsConst(fileURLs)) {
        const QString path = QUrl(url).toLocalFile();
        // An entry that is not a local file URL, a folder, or an oversized or unreadable file is
        // skipped without stopping the others.
        QFile file(path);
        if (path.isEmpty() || !QFileInfo(path).isFile() || QFileInfo(path).size() > XAImportManager::maxFileBytes
            || !file.open(QIODevice::ReadOnly))
            continue;
        cards += XAImportManager::parseVCards(file.readAll());
    }
    const QStringList uids = XAImportManager::addContactCardsAtContextUID(cards, contextUID);
    if (uids.isEmpty())
        return false;
    reloadLibrary();
    return true;
}
