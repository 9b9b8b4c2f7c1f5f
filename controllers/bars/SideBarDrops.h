// Drops on the date and duration buttons of the filter bar: dropped tasks
// take the button's last day at 09:00 as review date, or its upper duration
// bound (each change recorded for undo); dropped links, files and calendar
// entries become new tasks with that date or duration through the work
// area's pending drop. It keeps no state of its own; the bars' controller
// holds one (WorkAreaBarsController::sideBarDrops), to which the work area's
// drop slots of the same names forward.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class AIActionMapWidget;

class SideBarDrops
{
public:
    explicit SideBarDrops(AIActionMapWidget *workArea);

    void dropItemOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString itemUID,
                           QString projectUID, bool forceReload);
    // With occurrences (one per uid, empty for a row of no repeating task's
    // day), each generated row changes the day it showed.
    void dropItemListOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QStringList itemUIDs,
                               bool forceReload, const QStringList &occurrences = QStringList());
    void dropURLOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString url,
                          QString urlname, QString comment);
    void dropPromisedFileOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString urlcount,
                                   QString contenttype, QString encodedurls);
    void dropXACALOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString url,
                            QString urlname, QString comment);

    // The rows that may be written, under their stored uids after the
    // write guard (a repeating task's occurrence is stored first).
    // With occurrences beside the uids, a generated row is found by its day.
    QStringList editableUIDs(const QStringList &uids, const QStringList &occurrences = QStringList());
    // The review date or duration a new task of a link, file or calendar
    // drop takes.
    void setOverrides(const QDateTime &start, const QDateTime &end, int duration, int durationEnd);
    void reloadAfterDrop();

private:
    AIActionMapWidget *_area;
};
