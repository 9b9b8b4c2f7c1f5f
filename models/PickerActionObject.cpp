/*
 * Keeps the three texts of a picker entry, signalling just real changes, and builds whole lists of
 * entries for QML. makeList hangs each list under a named holder object below the owner, and a
 * later call with the same list name finds that holder and retires it.
 */
#include "models/PickerActionObject.h"

PickerActionObject::PickerActionObject(QString label, QString action, QString option, PickerActionObject *parent)
    : QObject(parent), _label(label), _action(action), _option(option)
{
}

void PickerActionObject::setLabel(QString label)
{
    if (label == _label)
        return;
    _label = label;
    emit labelChanged();
}

void PickerActionObject::setAction(QString action)
{
    if (action == _action)
        return;
    _action = action;
    emit actionChanged();
}

void PickerActionObject::setOption(QString option)
{
    if (option == _option)
        return;
    _option = option;
    emit optionChanged();
}

QList<QObject *> PickerActionObject::makeList(QObject *owner, const QString &listName, const QList<QStringList> &entries)
{
    const QString holderName = QStringLiteral("pickerList:") + listName;
    if (QObject *old = owner->findChild<QObject *>(holderName, Qt::FindDirectChildrenOnly)) {
        // A picker may still read the old list in this event; it goes after it.
        old->setObjectName(QString());
        // deleteLater leaves the old holder a child of owner until the event loop runs; with its
        // name cleared it cannot be found in place of the new one.
        old->deleteLater();
    }
    auto *holder = new QObject(owner);
    holder->setObjectName(holderName);
    QList<QObject *> list;
    for (const QStringList &entry : entries) {
        // value() gives empty text past the end, so {"Red", "r"} makes an entry with an empty
        // option.
        auto *item = new PickerActionObject(entry.value(0), entry.value(1), entry.value(2));
        item->setParent(holder);
        list << item;
    }
    return list;
}
