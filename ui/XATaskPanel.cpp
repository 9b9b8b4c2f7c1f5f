/*
 * Keeps the values that a panel's QML attaches to its item, with the same lookup and
 * compare-before-signal scheme as XATaskNode. The model and the selection are held in QPointers,
 * so they read as null once deleted elsewhere, without a change signal.
 */
#include "XATaskPanel.h"

XATaskPanel::XATaskPanel(QObject *parent) : QObject(parent) {}

XATaskPanel *XATaskPanel::of(const QObject *item)
{
    if (!item)
        return nullptr;
    return qobject_cast<XATaskPanel *>(qmlAttachedPropertiesObject<XATaskPanel>(item, false));
}

const XATaskPanel &XATaskPanel::on(const QObject *item)
{
    static const XATaskPanel empty;
    const XATaskPanel *panel = of(item);
    return panel ? *panel : empty;
}

XATaskPanel *XATaskPanel::qmlAttachedProperties(QObject *object) { return new XATaskPanel(object); }

void XATaskPanel::setUid(const QString &uid)
{
    if (uid == _uid)
        return;
    _uid = uid;
    emit uidChanged();
}

void XATaskPanel::setLoadFlag(int loadFlag)
{
    if (loadFlag == _loadFlag)
        return;
    _loadFlag = loadFlag;
    emit loadFlagChanged();
}

void XATaskPanel::setModel(QObject *model)
{
    if (model == _model)
        return;
    _model = model;
    emit modelChanged();
}

void XATaskPanel::setSelectionModel(QObject *selectionModel)
{
    // An object of another type casts to null and so clears the stored selection, just as null
    // does.
    auto *typed = qobject_cast<QItemSelectionModel *>(selectionModel);
    if (typed == _selectionModel)
        return;
    _selectionModel = typed;
    emit selectionModelChanged();
}
