// The statistics tiles of the dashboard: how many actions were due and how
// many were completed in each day, week or month of a span, with the
// totals, drawn by DashboardGraphCompletion.qml.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>

#include "core/AppGlobals.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XAQMLHelper.h"
#include "models/ProjectListModel.h"
#include "models/XAStatisticsCountReader.h"
#include "preferences/XAGlobalsHandler.h"

namespace {

// A bucket is named after its last day, so a week from 12 to 18 May reads as 18 May. Month names
// follow the system locale.
QString bucketLabel(const QDate &end, bool months)
{
    return QLocale::system().toString(end, months ? QStringLiteral("MMM") : QStringLiteral("dd MMM"));
}

// A tile's counts into its chart, which then draws them.
void showStatisticsCounts(QQuickItem *chart, const ProjectListModel::StatisticsCounts &counts)
{
    // The two lists are parallel, one value per bucket. The loop runs over due, so completedIn
    // must be at least as long.
    QVariantList due, completed;
    for (int i = 0; i < counts.due.size(); ++i) {
        due << double(counts.due.at(i));
        completed << double(counts.completedIn.at(i));
    }
    chart->setProperty("openTasks", counts.open);
    chart->setProperty("completedTasks", counts.completed);
    chart->setProperty("deletedTasks", counts.deleted);
    chart->setProperty("targetTimespanOpenTasks", counts.spanDue);
    chart->setProperty("targetTimespanCompletedTasks", counts.spanCompleted);
    chart->setProperty("xDueTasks", due);
    chart->setProperty("xCompletedTasks", completed);
    // Cleared before the redraw, so that the chart draws the counts and not its waiting state. The
    // redraw comes last because it needs the properties set above.
    chart->setProperty("countsPending", false);
    QMetaObject::invokeMethod(chart, "reloadBarChart");
}
} // namespace

// Turns a statistics uid into labels, a span and a run of buckets. The time is passed in, so the
// dates depend on the arguments alone. An unknown uid gives a plan without buckets, which the
// caller must expect.
AIActionMapWidget::StatisticsPlan AIActionMapWidget::statisticsPlan(const QString &uid, const QDateTime &now)
{
    StatisticsPlan plan;
    const QDate today = now.date();
    const QString kind = uid.mid(SpecialList::StatisticsWordPrefix.size());
    if (!uid.startsWith(SpecialList::StatisticsWordPrefix))
        return plan;
    // The Sunday before today (a week ago on a Sunday): weeks run Sunday to Saturday.
    const QDate sunday = today.addDays(-today.dayOfWeek());
    // The branches below just choose these values; the loops at the end build the buckets from
    // them. A branch sets either days, with step as the length of a bucket in days, or months.
    QDate first;
    int days = 0;     // day buckets: how many
    int months = 0;   // month buckets: how many
    int step = 1;
    QDate spanStart, spanEnd;
    if (kind == QLatin1String("DAILY")) {
        plan.label = tr("Daily Statistics");
        plan.shortLabel = tr("Daily");
        // Today and the six days before it make seven buckets of one day.
        first = today.addDays(-6);
        days = 7;
        spanStart = first;
        spanEnd = today;
    } else if (kind == QLatin1String("WEEKLY")) {
        plan.label = tr("Weekly Statistics");
        plan.shortLabel = tr("Weekly");
        // Twelve weeks back plus the current one make 13 buckets of 7 days. They cover 91 days, so
        // the last bucket ends at sunday + 6, the same day as the span.
        first = sunday.addDays(-84);
        days = 13;
        step = 7;
        spanStart = first;
        spanEnd = sunday.addDays(6);
    } else if (kind == QLatin1String("CURRENT WEEK")) {
        plan.label = tr("Current Week");
        plan.shortLabel = tr("Week");
        first = sunday;
        days = 7;
        spanStart = sunday;
        spanEnd = sunday.addDays(6);
    } else if (kind == QLatin1String("CURRENT MONTH")) {
        plan.label = tr("Current Month");
        plan.shortLabel = tr("Month");
        first = QDate(today.year(), today.month(), 1);
        // The whole month gets buckets, days still to come included: 29 in February of a leap
        // year.
        days = first.daysInMonth();
        spanStart = first;
        spanEnd = first.addDays(days - 1);
    } else if (kind == QLatin1String("CURRENT QUARTER")) {
        // Quarters count from 0: May gives (5 - 1) / 3 = 1, so the first month is 1 * 3 + 1 = 4.
        // The span then runs from 1 April to 30 June, and 90 days between them plus one makes 91
        // buckets.
        const int q = (today.month() - 1) / 3;
        const QString year = QString::number(today.year());
        const QString names[4] = {tr("First Quarter"), tr("Second Quarter"), tr("Third Quarter"), tr("Fourth Quarter")};
        const QString shortNames[4] = {tr("Q1"), tr("Q2"), tr("Q3"), tr("Q4")};
        plan.label = names[q] + QLatin1Char(' ') + year;
        plan.shortLabel = shortNames[q] + QLatin1Char(' ') + year;
        first = QDate(today.year(), q * 3 + 1, 1);
        spanStart = first;
        spanEnd = first.addMonths(3).addDays(-1);
        days = int(first.daysTo(spanEnd)) + 1;
    } else if (kind == QLatin1String("CURRENT YEAR") || kind == QLatin1String("LAST YEAR")) {
        const bool last = kind == QLatin1String("LAST YEAR");
        const int year = today.year() - (last ? 1 : 0);
        plan.label = tr("Year") + QLatin1Char(' ') + QString::number(year);
        plan.shortLabel = last ? tr("Last Year") : tr("Current Year");
        first = QDate(year, 1, 1);
        // Year tiles use calendar months, whose lengths differ, so a fixed step in days would not
        // fit them.
        months = 12;
        spanStart = first;
        spanEnd = QDate(year, 12, 31);
    } else {
        return plan;
    }
    // Buckets run from a day's start to a day's end; the counts take in the
    // whole last minute of the end (XADayWindow).
    plan.spanStart = XADayWindow::dayStart(spanStart);
    plan.spanEnd = XADayWindow::dayEnd(spanEnd);
    if (months > 0) {
        QDate start = first;
        for (int i = 0; i < months; ++i) {
            // start is the first of a month in each round, so adding a month lands on the first
            // again and is not cut short by a shorter month.
            const QDate end = start.addDays(start.daysInMonth() - 1);
            plan.starts << XADayWindow::dayStart(start);
            plan.ends << XADayWindow::dayEnd(end);
            plan.xLabel << bucketLabel(end, true);
            start = start.addMonths(1);
        }
    } else {
        QDate start = first;
        for (int i = 0; i < days; ++i) {
            // With a step of 1 a bucket starts and ends on the same day; with 7 it ends six days
            // later, and the next one starts the day after that.
            const QDate end = start.addDays(step - 1);
            plan.starts << XADayWindow::dayStart(start);
            plan.ends << XADayWindow::dayEnd(end);
            plan.xLabel << bucketLabel(end, false);
            start = start.addDays(step);
        }
    }
    return plan;
}

// Creates the chart inside the panel, gives it labels and bucket names, then fills in the counts,
// either from a background reader or at once. Without a content item or an engine nothing is
// created.
void AIActionMapWidget::fillStatisticsPanel(QQuickItem *panelItem, const QString &paneluid)
{
    // Guarded pointers, because the items can go away while the chart is being created; they are
    // tested again afterwards.
    QPointer<QQuickItem> panel = panelItem;
    QPointer<QQuickItem> content =
        panel ? XAQMLHelper::findVisualItem(panel, QStringLiteral("dashboardContent_")) : nullptr;
    if (!content || !_engine)
        return;
    // The panel owns the context, so it lives as long as the panel does. The properties must be
    // set before the chart is created, since its bindings look them up then.
    auto *context = new QQmlContext(_engine->rootContext(), panel);
    context->setContextProperty(QStringLiteral("xaGlobalsHandler"), xaGlobalsHandler());
    context->setContextProperty(QStringLiteral("QtHandler"), this);
    context->setContextProperty(QStringLiteral("qtPixelScaleFactor"), pixelScaleFactor());
    QPointer<QQuickItem> chart = incubateBoardItem(QStringLiteral("graph"), context,
                                                   QStringLiteral("ERROR CREATING DASHBOARD GRAPH: "), paneluid);
    if (!chart)
        return;
    if (!panel || !content) {
        // The chart has no place to go and no parent from here yet, so it has to be deleted by
        // hand.
        chart->deleteLater();
        return;
    }
    _dashboardgraphmap.append(chart);
    // The first parent settles ownership, the second one makes the chart visible inside the
    // content item.
    chart->setParent(content);
    chart->setParentItem(content);
    chart->setProperty("pixelScaleFactor", pixelScaleFactor());
    callQml(chart, "reanchor");
    emit boardItemCreated(chart);
    // The QML call and the signal above can run other code, so the pointers are tested once more.
    if (!chart || !panel)
        return;

    ProjectListModel *library = _projectModel ? _projectModel.data() : _focusModel.data();
    const StatisticsPlan plan = statisticsPlan(paneluid, XAClock::now());
    chart->setProperty("targetTimespanDeletedTasks", 0);
    panel->setProperty("label", plan.label);
    panel->setProperty("shortLabel", plan.shortLabel);
    chart->setProperty("label", plan.label);
    chart->setProperty("xValueCount", plan.starts.size());
    chart->setProperty("xLabel", plan.xLabel);
    // Without a model the chart is drawn with its labels and empty bars.
    if (!library) {
        chart->setProperty("xDueTasks", QVariantList());
        chart->setProperty("xCompletedTasks", QVariantList());
        callQml(chart, "reloadBarChart");
        return;
    }
    const QSqlDatabase db = library->database();
    if (!plan.starts.isEmpty() && XAStatisticsCountReader::canReadFor(db)) {
        // All of the tile's counts in one pass over the table, on a worker:
        // the tile shows that they are coming until they are there.
        auto *reader = findChild<XAStatisticsCountReader *>(QString(), Qt::FindDirectChildrenOnly);
        // One reader, a child of the widget, serves all tiles. The signal is connected only when
        // the reader is made; connecting on each call would handle a result several times.
        if (!reader) {
            reader = new XAStatisticsCountReader(this);
            connect(reader, &XAStatisticsCountReader::countsRead, this,
                    [this](QObject *target, const ProjectListModel::StatisticsCounts &counts, bool ok,
                           const XAStatisticsCountReader::Request &request) {
                        // The result names its own tile, as several may be waiting. One that no
                        // longer exists is skipped.
                        auto *tile = qobject_cast<QQuickItem *>(target);
                        if (!tile)
                            return;
                        if (ok) {
                            showStatisticsCounts(tile, counts);
                            return;
                        }
                        // The worker could not read them: read them here.
                        ProjectListModel *lib = _projectModel ? _projectModel.data() : _focusModel.data();
                        // The model is looked up again because it may have changed since the
                        // request. The request carries its own buckets, so the tile gets the
                        // counts it asked for.
                        if (lib)
                            showStatisticsCounts(tile, lib->statisticsCounts(request.starts, request.ends,
                                                                             request.spanStart, request.spanEnd));
                    });
        }
        // Set before the read starts, so that the waiting state cannot overwrite counts that have
        // already arrived. showStatisticsCounts clears it.
        chart->setProperty("countsPending", true);
        callQml(chart, "reloadBarChart");
        reader->read(db, {plan.starts, plan.ends, plan.spanStart, plan.spanEnd}, chart);
        return;
    }
    // A database held in memory (or not in write-ahead-log mode): read at once.
    showStatisticsCounts(chart, library->statisticsCounts(plan.starts, plan.ends, plan.spanStart, plan.spanEnd));
}
