/*
 * Declares a QObject whose eight values are readable, writable and observable as properties, so
 * QML can bind to them and C++ can use the same getters and setters. Each property has its own
 * signal, which lets a binding update on just the value that changed.
 */
#pragma once
// One entry of the task list's navigation history (back and forward).
#include <QDateTime>
#include <QObject>
#include <QString>

class HistoryObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selectionUID READ selectionUID WRITE setSelectionUID NOTIFY selectionUIDChanged)
    Q_PROPERTY(int loadflag READ loadflag WRITE setLoadFlag NOTIFY loadflagChanged)
    Q_PROPERTY(int aidfilterPreset READ aidfilterPreset WRITE setAidFilterPreset NOTIFY aidfilterPresetChanged)
    Q_PROPERTY(int order READ order WRITE setOrder NOTIFY orderChanged)
    Q_PROPERTY(QDateTime start READ start WRITE setStart NOTIFY startChanged)
    Q_PROPERTY(QDateTime end READ end WRITE setEnd NOTIFY endChanged)
    Q_PROPERTY(int durationStart READ durationStart WRITE setDurationStart NOTIFY durationStartChanged)
    Q_PROPERTY(int durationEnd READ durationEnd WRITE setDurationEnd NOTIFY durationEndChanged)

public:
    // The eight values have no defaults, so an entry can't be created without them. A parent, if
    // given, deletes the entry along with itself.
    HistoryObject(const QString &selectionUID, int loadflag, int aidfilterPreset, int order,
                  const QDateTime &start, const QDateTime &end, int durationStart, int durationEnd,
                  QObject *parent = nullptr);

    QString selectionUID() const;
    void setSelectionUID(const QString &selectionUID);
    int loadflag() const;
    // QML writes to the property name loadflag; this spelling must match the WRITE part of the
    // declaration above, so rename both together.
    void setLoadFlag(int loadflag);
    int aidfilterPreset() const;
    void setAidFilterPreset(int aidfilterPreset);
    int order() const;
    void setOrder(int order);
    QDateTime start() const;
    void setStart(const QDateTime &start);
    QDateTime end() const;
    void setEnd(const QDateTime &end);
    int durationStart() const;
    void setDurationStart(int durationStart);
    int durationEnd() const;
    void setDurationEnd(int durationEnd);

signals:
    void selectionUIDChanged();
    void loadflagChanged();
    void aidfilterPresetChanged();
    void orderChanged();
    void startChanged();
    void endChanged();
    void durationStartChanged();
    void durationEndChanged();

private:
    // Declared in the order in which the constructor initialises them. The int fields have no
    // initial value here, so a further constructor must set them itself.
    QString m_selectionUID;
    int m_loadflag;
    int m_aidfilterPreset;
    int m_order;
    QDateTime m_start;
    QDateTime m_end;
    int m_durationStart;
    int m_durationEnd;
};
