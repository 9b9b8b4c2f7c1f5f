// The values of a statistics tile's chart, as DashboardGraphCompletion.qml
// binds to them (the chart is made in a context that holds this object as
// "boardChart"): the tile's title, its buckets with their labels and
// counts, and the totals. countsChanged() tells the chart to draw again.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

class BoardChart : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY bucketsChanged)
    Q_PROPERTY(int xValueCount READ xValueCount NOTIFY bucketsChanged)
    Q_PROPERTY(QStringList xLabel READ xLabel NOTIFY bucketsChanged)
    Q_PROPERTY(qreal pixelScaleFactor READ pixelScaleFactor CONSTANT)
    Q_PROPERTY(QVariantList xDueTasks READ xDueTasks NOTIFY countsChanged)
    Q_PROPERTY(QVariantList xCompletedTasks READ xCompletedTasks NOTIFY countsChanged)
    Q_PROPERTY(int openTasks READ openTasks NOTIFY countsChanged)
    Q_PROPERTY(int completedTasks READ completedTasks NOTIFY countsChanged)
    Q_PROPERTY(int deletedTasks READ deletedTasks NOTIFY countsChanged)
    Q_PROPERTY(int targetTimespanOpenTasks READ targetTimespanOpenTasks NOTIFY countsChanged)
    Q_PROPERTY(int targetTimespanCompletedTasks READ targetTimespanCompletedTasks NOTIFY countsChanged)
    Q_PROPERTY(int targetTimespanDeletedTasks READ targetTimespanDeletedTasks NOTIFY countsChanged)
    // True while the counts are being read.
    Q_PROPERTY(bool countsPending READ countsPending NOTIFY countsChanged)

public:
    struct Counts {
        int open = 0;
        int completed = 0;
        int deleted = 0;
        int spanDue = 0;
        int spanCompleted = 0;
        QVariantList due;
        QVariantList completedIn;
    };

    explicit BoardChart(qreal pixelScaleFactor, QObject *parent = nullptr)
        : QObject(parent), _pixelScaleFactor(pixelScaleFactor)
    {
    }

    QString label() const { return _label; }
    int xValueCount() const { return _xLabel.size(); }
    QStringList xLabel() const { return _xLabel; }
    qreal pixelScaleFactor() const { return _pixelScaleFactor; }
    QVariantList xDueTasks() const { return _counts.due; }
    QVariantList xCompletedTasks() const { return _counts.completedIn; }
    int openTasks() const { return _counts.open; }
    int completedTasks() const { return _counts.completed; }
    int deletedTasks() const { return _counts.deleted; }
    int targetTimespanOpenTasks() const { return _counts.spanDue; }
    int targetTimespanCompletedTasks() const { return _counts.spanCompleted; }
    int targetTimespanDeletedTasks() const { return 0; }
    bool countsPending() const { return _pending; }

    void setBuckets(const QString &label, const QStringList &xLabel)
    {
        _label = label;
        _xLabel = xLabel;
        emit bucketsChanged();
    }
    // The counts are on their way (pending) or here.
    void setPending()
    {
        _pending = true;
        emit countsChanged();
    }
    void setCounts(const Counts &counts)
    {
        _counts = counts;
        _pending = false;
        emit countsChanged();
    }

signals:
    void bucketsChanged();
    void countsChanged();

private:
    qreal _pixelScaleFactor;
    QString _label;
    QStringList _xLabel;
    Counts _counts;
    bool _pending = false;
};
