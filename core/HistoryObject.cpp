/*
 * Keeps one set of list settings as plain values with change signals. Each setter compares first,
 * then stores, then emits, so an equal value causes no signal and a slot reads the new value
 * through the getter. The fields are independent: setting one neither checks nor adjusts another.
 */
#include "core/HistoryObject.h"

// Takes the values as given, without range checks, and sends no change signals for them.
HistoryObject::HistoryObject(const QString &selectionUID, int loadflag, int aidfilterPreset, int order,
                             const QDateTime &start, const QDateTime &end, int durationStart,
                             int durationEnd, QObject *parent)
    : QObject(parent),
      m_selectionUID(selectionUID),
      m_loadflag(loadflag),
      m_aidfilterPreset(aidfilterPreset),
      m_order(order),
      m_start(start),
      m_end(end),
      m_durationStart(durationStart),
      m_durationEnd(durationEnd)
{
}

QString HistoryObject::selectionUID() const
{
    return m_selectionUID;
}

void HistoryObject::setSelectionUID(const QString &selectionUID)
{
    if (selectionUID == m_selectionUID)
        return;
    m_selectionUID = selectionUID;
    emit selectionUIDChanged();
}

int HistoryObject::loadflag() const
{
    return m_loadflag;
}

void HistoryObject::setLoadFlag(int loadflag)
{
    if (loadflag == m_loadflag)
        return;
    m_loadflag = loadflag;
    emit loadflagChanged();
}

int HistoryObject::aidfilterPreset() const
{
    return m_aidfilterPreset;
}

void HistoryObject::setAidFilterPreset(int aidfilterPreset)
{
    if (aidfilterPreset == m_aidfilterPreset)
        return;
    m_aidfilterPreset = aidfilterPreset;
    emit aidfilterPresetChanged();
}

int HistoryObject::order() const
{
    return m_order;
}

void HistoryObject::setOrder(int order)
{
    if (order == m_order)
        return;
    m_order = order;
    emit orderChanged();
}

QDateTime HistoryObject::start() const
{
    return m_start;
}

void HistoryObject::setStart(const QDateTime &start)
{
    // QDateTime compares moments, not their written form: 12:00 UTC equals 14:00 at UTC+2. Setting
    // the same moment in another time zone therefore keeps the old value and sends no signal.
    if (start == m_start)
        return;
    m_start = start;
    emit startChanged();
}

QDateTime HistoryObject::end() const
{
    return m_end;
}

void HistoryObject::setEnd(const QDateTime &end)
{
    // Compared as a moment, as in setStart(). An end before the start is stored as it is.
    if (end == m_end)
        return;
    m_end = end;
    emit endChanged();
}

int HistoryObject::durationStart() const
{
    return m_durationStart;
}

void HistoryObject::setDurationStart(int durationStart)
{
    if (durationStart == m_durationStart)
        return;
    m_durationStart = durationStart;
    emit durationStartChanged();
}

int HistoryObject::durationEnd() const
{
    return m_durationEnd;
}

void HistoryObject::setDurationEnd(int durationEnd)
{
    if (durationEnd == m_durationEnd)
        return;
    m_durationEnd = durationEnd;
    emit durationEndChanged();
}
