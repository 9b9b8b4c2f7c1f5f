#pragma once
// The fixed uids of the lists and rows that are no project or context: the
// inbox, completed and trash lists, the review lists, the dashboard and its
// statistics panels, the library's headers and the task list's section rows.
// They are stored as they are here (settings keys, history, kanban lanes,
// dashboard tiles), so the texts never change.
//
// QLatin1String constants: they compare with a QString without a copy
// (uid == SpecialList::Inbox) and turn into a QString where one is taken.
#include <QLatin1String>

namespace SpecialList {

// Prefixes: every special uid begins "GLOBAL" or "INTERNAL"; the review
// lists (date, duration, flag and matrix lists) begin "INTERNAL REVIEW".
constexpr QLatin1String GlobalPrefix("GLOBAL");
constexpr QLatin1String InternalPrefix("INTERNAL");
// A section marker row's uid begins so ("INTERNAL SECTION HEADER", ...).
constexpr QLatin1String InternalWordPrefix("INTERNAL ");
constexpr QLatin1String ReviewPrefix("INTERNAL REVIEW");
constexpr QLatin1String ReviewWordPrefix("INTERNAL REVIEW ");

// The library's own lists.
constexpr QLatin1String Inbox("GLOBAL INBOX");
constexpr QLatin1String Completed("GLOBAL COMPLETED");
constexpr QLatin1String Trash("GLOBAL DELETED");
// The library's review header and the rows under it that stand for a list.
constexpr QLatin1String LibraryReview("GLOBAL REVIEW");
constexpr QLatin1String LibraryReviewByDate("GLOBAL REVIEW BY DATE");
constexpr QLatin1String LibraryReviewByDuration("GLOBAL REVIEW BY DURATION");
constexpr QLatin1String LibraryProjectDashboard("GLOBAL PROJECT DASHBOARD");
constexpr QLatin1String LibraryReviewSomeday("GLOBAL REVIEW SOMEDAY");
constexpr QLatin1String LibraryReviewFlagged("GLOBAL REVIEW FLAGGED");
constexpr QLatin1String LibraryReviewAll("GLOBAL REVIEW ALL");
constexpr QLatin1String LibraryReviewRepeating("GLOBAL REVIEW REPEATING");

// Review lists.
constexpr QLatin1String NextSteps("INTERNAL REVIEW NEXT STEPS");
constexpr QLatin1String ByDuration("INTERNAL REVIEW DURATION");
constexpr QLatin1String Today("INTERNAL REVIEW TODAY");
constexpr QLatin1String Tomorrow("INTERNAL REVIEW TOMORROW");
constexpr QLatin1String ThisWeek("INTERNAL REVIEW THIS WEEK");
constexpr QLatin1String NextWeek("INTERNAL REVIEW NEXT WEEK");
constexpr QLatin1String Overdue("INTERNAL REVIEW OVERDUE");
constexpr QLatin1String Someday("INTERNAL REVIEW SOMEDAY");
constexpr QLatin1String Flagged("INTERNAL REVIEW FLAGGED");
constexpr QLatin1String Important("INTERNAL REVIEW IMPORTANT");
constexpr QLatin1String Urgent("INTERNAL REVIEW URGENT");
constexpr QLatin1String UrgentAndImportant("INTERNAL REVIEW URGENT AND IMPORTANT");
constexpr QLatin1String Priority("INTERNAL REVIEW PRIORITY");
constexpr QLatin1String Repeating("INTERNAL REVIEW REPEATING");
constexpr QLatin1String Everything("INTERNAL REVIEW EVERYTHING");
// The library row that folds the less used review lists.
constexpr QLatin1String ReviewMore("INTERNAL REVIEW MORE");
// A calendar day's list: the prefix followed by the day's number.
constexpr QLatin1String ReviewDayPrefix("INTERNAL REVIEW DAY ");

// The dashboard and its statistics panels ("INTERNAL REVIEW COMPSTATS "
// followed by the panel's kind).
constexpr QLatin1String ProjectDashboard("INTERNAL PROJECT DASHBOARD");
constexpr QLatin1String StatisticsPrefix("INTERNAL REVIEW COMPSTATS");
constexpr QLatin1String StatisticsWordPrefix("INTERNAL REVIEW COMPSTATS ");
constexpr QLatin1String StatisticsDaily("INTERNAL REVIEW COMPSTATS DAILY");
constexpr QLatin1String StatisticsWeekly("INTERNAL REVIEW COMPSTATS WEEKLY");
constexpr QLatin1String StatisticsCurrentWeek("INTERNAL REVIEW COMPSTATS CURRENT WEEK");
constexpr QLatin1String StatisticsCurrentMonth("INTERNAL REVIEW COMPSTATS CURRENT MONTH");
constexpr QLatin1String StatisticsCurrentQuarter("INTERNAL REVIEW COMPSTATS CURRENT QUARTER");
constexpr QLatin1String StatisticsCurrentYear("INTERNAL REVIEW COMPSTATS CURRENT YEAR");
constexpr QLatin1String StatisticsLastYear("INTERNAL REVIEW COMPSTATS LAST YEAR");

// Other lists.
constexpr QLatin1String RecentlyCompleted("INTERNAL RECENTLY COMPLETED");
constexpr QLatin1String SwimLaneBacklog("INTERNAL SWIMLANE BACKLOG");

// The library's headers and folders.
constexpr QLatin1String Projects("INTERNAL PROJECTS");
constexpr QLatin1String Contexts("INTERNAL CONTEXTS");
constexpr QLatin1String AddList("INTERNAL ADD LIST");
constexpr QLatin1String QuickAccess("INTERNAL QUICK ACCESS");
constexpr QLatin1String JoinedProjects("INTERNAL JOINED PROJECTS");
constexpr QLatin1String Archives("INTERNAL ARCHIVES");
constexpr QLatin1String Focus("INTERNAL FOCUS");

// The scope bar's choices besides a project or context.
constexpr QLatin1String DisplayAll("INTERNAL DISPLAY ALL");
constexpr QLatin1String DisplayNone("INTERNAL DISPLAY NONE");

// Section marker rows of the task list.
constexpr QLatin1String SectionHeader("INTERNAL SECTION HEADER");
constexpr QLatin1String RepeatingTasksSection("INTERNAL REPEATING TASKS");
constexpr QLatin1String GroupingHeader("INTERNAL GROUPING HEADER");

// Stands for any parent in a refresh of subtasks.
constexpr QLatin1String AnyParent("INTERNAL PARENT");

} // namespace SpecialList
