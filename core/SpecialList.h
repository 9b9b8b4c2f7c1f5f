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
#include <QString>

namespace SpecialList {

// The length from the text's array: QLatin1String's own constructor counts
// with strlen, which not every compiler evaluates at compile time.
template <int N>
constexpr QLatin1String latin1(const char (&text)[N])
{
    return QLatin1String(text, N - 1);
}

// Prefixes: every special uid begins "GLOBAL" or "INTERNAL"; the review
// lists (date, duration, flag and matrix lists) begin "INTERNAL REVIEW".
constexpr QLatin1String GlobalPrefix = latin1("GLOBAL");
constexpr QLatin1String InternalPrefix = latin1("INTERNAL");
// A section marker row's uid begins so ("INTERNAL SECTION HEADER", ...).
constexpr QLatin1String InternalWordPrefix = latin1("INTERNAL ");
constexpr QLatin1String ReviewPrefix = latin1("INTERNAL REVIEW");
constexpr QLatin1String ReviewWordPrefix = latin1("INTERNAL REVIEW ");

// The library's own lists.
constexpr QLatin1String Inbox = latin1("GLOBAL INBOX");
constexpr QLatin1String Completed = latin1("GLOBAL COMPLETED");
constexpr QLatin1String Trash = latin1("GLOBAL DELETED");
// The library's review header and the rows under it that stand for a list.
constexpr QLatin1String LibraryReview = latin1("GLOBAL REVIEW");
constexpr QLatin1String LibraryReviewByDate = latin1("GLOBAL REVIEW BY DATE");
constexpr QLatin1String LibraryReviewByDuration = latin1("GLOBAL REVIEW BY DURATION");
constexpr QLatin1String LibraryProjectDashboard = latin1("GLOBAL PROJECT DASHBOARD");
constexpr QLatin1String LibraryReviewSomeday = latin1("GLOBAL REVIEW SOMEDAY");
constexpr QLatin1String LibraryReviewFlagged = latin1("GLOBAL REVIEW FLAGGED");
constexpr QLatin1String LibraryReviewAll = latin1("GLOBAL REVIEW ALL");
constexpr QLatin1String LibraryReviewRepeating = latin1("GLOBAL REVIEW REPEATING");

// Review lists.
constexpr QLatin1String NextSteps = latin1("INTERNAL REVIEW NEXT STEPS");
constexpr QLatin1String ByDuration = latin1("INTERNAL REVIEW DURATION");
constexpr QLatin1String Today = latin1("INTERNAL REVIEW TODAY");
constexpr QLatin1String Tomorrow = latin1("INTERNAL REVIEW TOMORROW");
constexpr QLatin1String InTwoDays = latin1("INTERNAL REVIEW +2 DAYS");
constexpr QLatin1String ThisWeek = latin1("INTERNAL REVIEW THIS WEEK");
constexpr QLatin1String NextWeek = latin1("INTERNAL REVIEW NEXT WEEK");
constexpr QLatin1String Overdue = latin1("INTERNAL REVIEW OVERDUE");
constexpr QLatin1String Someday = latin1("INTERNAL REVIEW SOMEDAY");
constexpr QLatin1String Flagged = latin1("INTERNAL REVIEW FLAGGED");
constexpr QLatin1String Important = latin1("INTERNAL REVIEW IMPORTANT");
constexpr QLatin1String Urgent = latin1("INTERNAL REVIEW URGENT");
constexpr QLatin1String UrgentAndImportant = latin1("INTERNAL REVIEW URGENT AND IMPORTANT");
constexpr QLatin1String Priority = latin1("INTERNAL REVIEW PRIORITY");
constexpr QLatin1String Repeating = latin1("INTERNAL REVIEW REPEATING");
constexpr QLatin1String Everything = latin1("INTERNAL REVIEW EVERYTHING");
// The library row that folds the less used review lists.
constexpr QLatin1String ReviewMore = latin1("INTERNAL REVIEW MORE");
// A calendar day's list: the prefix followed by the day's number.
constexpr QLatin1String ReviewDayPrefix = latin1("INTERNAL REVIEW DAY ");

// The dashboard and its statistics panels ("INTERNAL REVIEW COMPSTATS "
// followed by the panel's kind).
constexpr QLatin1String ProjectDashboard = latin1("INTERNAL PROJECT DASHBOARD");
constexpr QLatin1String StatisticsPrefix = latin1("INTERNAL REVIEW COMPSTATS");
constexpr QLatin1String StatisticsWordPrefix = latin1("INTERNAL REVIEW COMPSTATS ");
constexpr QLatin1String StatisticsDaily = latin1("INTERNAL REVIEW COMPSTATS DAILY");
constexpr QLatin1String StatisticsWeekly = latin1("INTERNAL REVIEW COMPSTATS WEEKLY");
constexpr QLatin1String StatisticsCurrentWeek = latin1("INTERNAL REVIEW COMPSTATS CURRENT WEEK");
constexpr QLatin1String StatisticsCurrentMonth = latin1("INTERNAL REVIEW COMPSTATS CURRENT MONTH");
constexpr QLatin1String StatisticsCurrentQuarter = latin1("INTERNAL REVIEW COMPSTATS CURRENT QUARTER");
constexpr QLatin1String StatisticsCurrentYear = latin1("INTERNAL REVIEW COMPSTATS CURRENT YEAR");
constexpr QLatin1String StatisticsLastYear = latin1("INTERNAL REVIEW COMPSTATS LAST YEAR");

// Other lists.
constexpr QLatin1String RecentlyCompleted = latin1("INTERNAL RECENTLY COMPLETED");
constexpr QLatin1String SwimLaneBacklog = latin1("INTERNAL SWIMLANE BACKLOG");

// The library's headers and folders.
constexpr QLatin1String Projects = latin1("INTERNAL PROJECTS");
constexpr QLatin1String Contexts = latin1("INTERNAL CONTEXTS");
constexpr QLatin1String AddList = latin1("INTERNAL ADD LIST");
constexpr QLatin1String QuickAccess = latin1("INTERNAL QUICK ACCESS");
constexpr QLatin1String JoinedProjects = latin1("INTERNAL JOINED PROJECTS");
constexpr QLatin1String Archives = latin1("INTERNAL ARCHIVES");
constexpr QLatin1String Focus = latin1("INTERNAL FOCUS");

// The scope bar's choices besides a project or context.
constexpr QLatin1String DisplayAll = latin1("INTERNAL DISPLAY ALL");
constexpr QLatin1String DisplayNone = latin1("INTERNAL DISPLAY NONE");

// Section marker rows of the task list.
constexpr QLatin1String SectionHeader = latin1("INTERNAL SECTION HEADER");
constexpr QLatin1String RepeatingTasksSection = latin1("INTERNAL REPEATING TASKS");
constexpr QLatin1String GroupingHeader = latin1("INTERNAL GROUPING HEADER");

// Stands for any parent in a refresh of subtasks.
constexpr QLatin1String AnyParent = latin1("INTERNAL PARENT");

// Whether a row of a task list is a section marker row (its uid one of the
// marker texts above): a heading, never a task for a command.
inline bool isMarkerRowUID(const QString &uid)
{
    return uid.startsWith(InternalWordPrefix);
}

} // namespace SpecialList
