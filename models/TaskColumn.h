#pragma once
// The columns of a task row as ActionModel and ActionItem keep them (the
// order of ActionModel::fieldNames(), the aiitems column of each value in
// the comment). A section marker row holds the first 27 of them.
//
// Indexes take the column as a number: col(TaskColumn::Due).
enum class TaskColumn : int {
    Name = 0,              // name
    Type = 1,              // type ("I" for a section marker)
    UID = 2,               // uid
    Project = 3,           // aiprojects_uid
    Priority = 4,          // priority
    Start = 5,             // start_dt
    Due = 6,               // end_dt
    Completed = 7,         // completed_dt
    Flagged = 8,           // flagged
    Category = 9,          // category
    TaskKind = 10,         // task_type (action, information, decision)
    Owner = 11,            // task_owner
    DelegatedTo = 12,      // delegatedto
    InformOnProgress = 13, // informonprogress
    Note = 14,             // comment
    Review = 15,           // review_dt
    Consulted = 16,        // consulted
    Location = 17,         // location
    Url = 18,              // url
    Deleted = 19,          // deleted_flag
    Repeat = 20,           // repeat
    Duration = 21,         // duration
    SuperUID = 22,         // super_uid
    Protection = 23,       // protectionlevel
    Progress = 24,         // progresspercent
    RepeatSuperUID = 25,   // repeat_super_uid
    RepeatDate = 26,       // repeat_dt
    KanbanUID = 27,        // kanban_uid
};

// The number of columns of a task row.
constexpr int kTaskColumnCount = 28;

// The column's number, for index(), sibling(), values[] and data().
constexpr int col(TaskColumn column) noexcept
{
    return static_cast<int>(column);
}
