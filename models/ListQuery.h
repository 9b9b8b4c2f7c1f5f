#pragma once
// The parameters of one task list: what ActionModel loads and what
// ActionModel::getCountForModel counts. Callers fill the fields they need
// by name; the others keep the defaults below.
#include <QDateTime>
#include <QMap>
#include <QString>

struct ListQuery {
    // The list: its uid (a project, context, lane, panel or special list)
    // and its kind (ActionModel::LoadFlag).
    QString uid;
    int loadFlag = 0;
    QString searchString;
    // The date window of a review list (either end may be invalid).
    QDateTime startDate;
    QDateTime endDate;
    // Task-kind filter bits (ActionModel::AIDFilterMask); 0 and 7 filter
    // nothing.
    int aidFilter = 7;
    // 1 open rows only, 3 all (2 completed rows, newest first).
    int completedFlag = 1;
    // 0 subtasks under their parents, 1 flat.
    int structureFlag = 0;
    // The scope bar's project and context.
    QString scopeProjectUID;
    QString scopeContextUID;
    // ActionModel::TaskSortOrder.
    int sortOrder = 0;
    int authenticationLevel = 0;
    // In-place sub-folders: their tasks listed with the folder's.
    int inPlaceFlag = 0;
    // The date columns a review window applies to: 1 review, 2 start, 4 due
    // (0 is taken as 7).
    int reviewScope = 7;
    // The duration window in minutes (the duration list).
    int minDuration = 0;
    int maxDuration = 0;
    int showRepeatTemplates = 0;
    bool showRecentlyCompleted = true;
    QString swimLaneUID;
    // At most this many rows (-1: all); a search is cut at its limit.
    int rowLimit = -1;
    QMap<QString, int> searchFilters;
    int groupingStyle = 0;

    // Counting only: the parent task whose subtasks are counted and the
    // statement options of ActionModel::composeModelSQL.
    QString superUID;
    int options = 0;

    // The task list's own state of the list, kept with its query (the
    // model does not read these).
    bool flat = false;
    bool showCompleted = false;
    bool inPlaceSubprojects = false;
    bool inPlaceSubcontexts = false;
    QString scopeUID;
};
