#pragma once
// One announced service of the Wi-Fi sync: its name, registered type and
// reply domain (empty: the default domain).
#include <QList>
#include <QMetaType>
#include <QString>

struct AIBonjourRecord {
    AIBonjourRecord() = default;
    AIBonjourRecord(const QString &name, const QString &regType, const QString &domain)
        : serviceName(name), registeredType(regType), replyDomain(domain)
    {
    }
    QString serviceName;
    QString registeredType;
    QString replyDomain;
    bool operator==(const AIBonjourRecord &other) const
    {
        return serviceName == other.serviceName && registeredType == other.registeredType
            && replyDomain == other.replyDomain;
    }
};
Q_DECLARE_METATYPE(AIBonjourRecord)
Q_DECLARE_METATYPE(QList<AIBonjourRecord>)
