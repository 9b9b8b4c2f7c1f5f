#pragma once
// The kinds of undo records (UndoRedoObject::actionType()), with the numbers
// the records hold.
enum class UndoKind : int {
    Trash = 3,          // deleted_flag: "1" trashed, else restored
    Completion = 5,     // completed_dt: the completion time, empty re-opened
    DateOrDuration = 7, // review_dt or duration of one task
    Move = 8,           // super_uid of one task (extra value: its projects)
    MoveMany = 9,       // super_uid of several tasks: the old value holds
                        // their former parents, the new value the tasks,
                        // the extra value their new parents
};
