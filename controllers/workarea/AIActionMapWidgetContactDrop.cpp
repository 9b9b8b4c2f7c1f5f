// Contact cards dropped on the library's contexts become contexts.
#include "controllers/workarea/AIActionMapWidget.h"

#include "core/XADebug.h"
#include "exchange/XAImportManager.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

bool AIActionMapWidget::dropVCardsOnContext(QString contextUID, QVariant vcard, QStringList fileURLs)
{
    // The bytes as the address book wrote them: KContacts reads their
    // charset (a card without one need not be UTF-8).
    const QByteArray bytes = vcard.type() == QVariant::ByteArray ? vcard.toByteArray() : vcard.toString().toUtf8();
    xaDebug() << "AIActionMapWidget::dropVCardsOnContext" << contextUID << bytes.size() << fileURLs.size();
    QVector<XAImportManager::ContactCard> cards = XAImportManager::parseVCards(bytes);
    for (const QString &url : qAsConst(fileURLs)) {
        const QString path = QUrl(url).toLocalFile();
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
