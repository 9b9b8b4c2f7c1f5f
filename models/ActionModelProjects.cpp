// ActionModel: project records (single fields read and written by uid, new
// projects, share state), display names, breadcrumbs, and the project
// lookup the shared read-only test uses.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"

#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <memory>

namespace {

const QString kUpdate = QStringLiteral("UPDATE");
const QString kProjects = QStringLiteral("aiprojects");

// Tells uids with one of the two reserved prefixes from those of project records. Getters answer
// for them without a query, and checks for missing projects leave them out.
bool isSpecialUID(const QString &uid)
{
    return uid.startsWith(SpecialList::GlobalPrefix) || uid.startsWith(SpecialList::InternalPrefix);
}

// The seventeen built-in lists that some getters answer without a query.
bool isBuiltInViewUID(const QString &uid)
{
    // Built on first use and then shared. Inbox, Completed and Trash are not in it, so getters
    // that test this set still query for those three.
    static const QSet<QString> uids = {
        SpecialList::Overdue,
        SpecialList::ProjectDashboard,
        SpecialList::NextSteps,
        SpecialList::Today,
        SpecialList::Tomorrow,
        SpecialList::InTwoDays,
        SpecialList::ThisWeek,
        SpecialList::NextWeek,
        SpecialList::ByDuration,
        SpecialList::Flagged,
        SpecialList::Important,
        SpecialList::Urgent,
        SpecialList::UrgentAndImportant,
        SpecialList::Priority,
        SpecialList::Repeating,
        SpecialList::Someday,
        SpecialList::Everything,
    };
    return uids.contains(uid);
}

// A one-character code of the project's task defaults, else "0".
QString oneCharacterOrZero(const QVariant &value)
{
    // "3" stays "3", while empty text and "12" both give "0".
    const QString text = value.toString();
    return text.length() == 1 ? text : QStringLiteral("0");
}

// The columns the project getters and setters touch; statements name only these.
enum class ProjectColumn {
    Name, SuperUID, Created, Modified, Review, Start, End, Comment, Category, Flagged, Status,
    RunStatus, ViewSettings, DefaultsBehaviour, TaskType, TaskPriority, ProtectionLevel
};

// Turns the enum into the column name placed in the SQL text. Column names cannot be bound as
// values, so taking them from this fixed list keeps caller text out of the statement.
QString columnName(ProjectColumn column)
{
    // There is no default case, so compilers that check enum switches can report a column added to
    // the enum but not here.
    switch (column) {
    case ProjectColumn::Name: return QStringLiteral("name");
    case ProjectColumn::SuperUID: return QStringLiteral("super_uid");
    case ProjectColumn::Created: return QStringLiteral("created_dt");
    case ProjectColumn::Modified: return QStringLiteral("modified_dt");
    case ProjectColumn::Review: return QStringLiteral("review_dt");
    case ProjectColumn::Start: return QStringLiteral("start_dt");
    case ProjectColumn::End: return QStringLiteral("end_dt");
    case ProjectColumn::Comment: return QStringLiteral("comment");
    case ProjectColumn::Category: return QStringLiteral("category");
    case ProjectColumn::Flagged: return QStringLiteral("flagged");
    case ProjectColumn::Status: return QStringLiteral("status");
    case ProjectColumn::RunStatus: return QStringLiteral("runstatus");
    case ProjectColumn::ViewSettings: return QStringLiteral("viewsettings");
    case ProjectColumn::DefaultsBehaviour: return QStringLiteral("defaults_behaviour");
    case ProjectColumn::TaskType: return QStringLiteral("task_type");
    case ProjectColumn::TaskPriority: return QStringLiteral("task_priority");
    case ProjectColumn::ProtectionLevel: return QStringLiteral("protectionlevel");
    }
    return QString();
}

// Shared read path of the getters below. The value comes back as stored, and each getter decides
// how to convert it and what an empty value means.
QVariant readColumn(ActionModel &model, ProjectColumn column, const QString &uid)
{
    return model.getLastValueFromSQL(
        QStringLiteral("select ") + columnName(column) + QStringLiteral(" from aiprojects where uid=?"), {uid});
}

// Base-10 number of the stored text; empty or other text gives 0.
int readNumberText(ActionModel &model, ProjectColumn column, const QString &uid)
{
    // toInt without a check gives 0 for text that is no number, so the callers cannot tell a
    // stored 0 from a missing value.
    return readColumn(model, column, uid).toString().toInt();
}

// Shared write path of most setters: the update and its change log entry for this project go
// through one call. The values follow the placeholders, first the new value, then the uid.
bool writeColumn(ActionModel &model, ProjectColumn column, const QString &uid, const QVariant &value)
{
    const QString sql = QStringLiteral("update aiprojects set ") + columnName(column) + QStringLiteral("=? where uid=?");
    xaDebug() << "ActionModel: project field" << sql << uid;
    return model.runSQLWithChangeLog(sql, {value, uid}, kUpdate, kProjects, uid);
}

// A plain model on MASTER (no list loaded) for callers that hold no model.
std::unique_ptr<ActionModel> plainModelOnMaster()
{
    // The false keeps Qt from opening the connection as a side effect; a connection that is
    // missing or closed yields a null pointer, which callers must check.
    QSqlDatabase master = QSqlDatabase::database(QStringLiteral("MASTER"), false);
    if (!master.isValid() || !master.isOpen())
        return nullptr;
    ListQuery listQuery;
    listQuery.showRecentlyCompleted = false;
    // The caller owns the model, and it is destroyed together with the pointer.
    return std::unique_ptr<ActionModel>(new ActionModel(master, listQuery));
}

} // namespace

// --- Display names and breadcrumbs -----------------------------------------------------

QString ActionModel::getProjectNameForProjectUID(QString uid, bool shorttext)
{
    xaDebug() << "ActionModel::getProjectNameForProjectUID" << uid << (shorttext ? "true" : "false");
    // A null title marks the one entry whose text depends on shorttext.
    struct Title
    {
        QLatin1String uid;
        const char *title;
    };
    // QT_TR_NOOP only marks the texts for translation. The table is static and filled once, so the
    // translation itself has to happen at the lookup.
    static const Title titles[] = {
        {SpecialList::Inbox, QT_TR_NOOP("Inbox")},
        {SpecialList::Completed, QT_TR_NOOP("COMPLETED")},
        {SpecialList::Trash, QT_TR_NOOP("TRASH")},
        {SpecialList::Overdue, QT_TR_NOOP("Overdue")},
        {SpecialList::ProjectDashboard, nullptr},
        {SpecialList::NextSteps, QT_TR_NOOP("Next Actions")},
        {SpecialList::Today, QT_TR_NOOP("Today")},
        {SpecialList::Tomorrow, QT_TR_NOOP("Tomorrow")},
        {SpecialList::InTwoDays, QT_TR_NOOP("+2 Days")},
        {SpecialList::ThisWeek, QT_TR_NOOP("This Week")},
        {SpecialList::NextWeek, QT_TR_NOOP("Next Week")},
        {SpecialList::ByDuration, QT_TR_NOOP("By Duration")},
        {SpecialList::Flagged, QT_TR_NOOP("Flagged")},
        {SpecialList::Important, QT_TR_NOOP("Important")},
        {SpecialList::Urgent, QT_TR_NOOP("Urgent")},
        {SpecialList::UrgentAndImportant, QT_TR_NOOP("Urgent and Important")},
        {SpecialList::Priority, QT_TR_NOOP("By Priority")},
        {SpecialList::Repeating, QT_TR_NOOP("Repeating")},
        {SpecialList::Someday, QT_TR_NOOP("Someday")},
        {SpecialList::Everything, QT_TR_NOOP("Everything")},
    };
    for (const Title &entry : titles) {
        if (uid != entry.uid)
            continue;
        // The dashboard has a short and a long name; the other entries ignore shorttext.
        if (!entry.title)
            return shorttext ? tr("Dashboard") : tr("Project Dashboard");
        // Translated at each call, so the result follows the translator installed at that time.
        return tr(entry.title);
    }
    // A uid outside the table is taken for a project record and answered with its stored name.
    return readColumn(*this, ProjectColumn::Name, uid).toString();
}

// Returns the names from the outermost project down to the given one. If A lies in B and B lies in
// C, the result for A is C, B, A.
QStringList ActionModel::getProjectCrumbListForProjectUID(QString uid)
{
    // Of the lists with the global prefix only these three have a crumb; the others give an empty
    // list, and no query is made for them.
    if (uid.startsWith(SpecialList::GlobalPrefix)) {
        if (uid == SpecialList::Inbox)
            return {tr("Inbox")};
        if (uid == SpecialList::Completed)
            return {tr("COMPLETED")};
        if (uid == SpecialList::Trash)
            return {tr("TRASH")};
        return {};
    }

    // Walks up the parent chain, nearest first; a project already on the
    // path (a parent cycle) or a parent without a row ends the walk.
    QStringList crumbs;
    // Guards against endless walking. If A and B name each other as parent, a walk from A gives B,
    // A and stops when A comes up again.
    QSet<QString> visited;
    QString current = uid;
    while (!current.isEmpty() && !visited.contains(current)) {
        visited.insert(current);
        // Each step of the walk runs its own query, so the cost grows with the depth of the
        // project.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("select name, super_uid from aiprojects where uid=?")))
            break;
        query.bindValue(0, current);
        if (!query.exec())
            break;
        bool found = false;
        QString name;
        QString parent;
        // Should several rows share the uid, the last one read supplies both name and parent.
        while (query.next()) {
            found = true;
            name = query.value(0).toString();
            parent = query.value(1).toString();
        }
        // A missing row ends the walk but keeps the crumbs found so far, so a project whose parent
        // is gone still shows its own name.
        if (!found)
            break;
        crumbs.prepend(name);
        // A project without a parent leaves this empty, which ends the loop.
        current = parent;
    }
    return crumbs;
}

// --- Field getters ----------------------------------------------------------------------

QString ActionModel::getProjectParentUIDForProjectUID(QString uid)
{
    // Built-in lists have no parent project, so an empty result is given without a query.
    if (isSpecialUID(uid))
        return QString();
    return readColumn(*this, ProjectColumn::SuperUID, uid).toString();
}

QString ActionModel::getProjectCreatedDTSForProjectUID(QString uid)
{
    // This getter and the other date getters return the stored text unchanged; converting it for
    // display is left to the caller.
    return readColumn(*this, ProjectColumn::Created, uid).toString();
}

QString ActionModel::getProjectModifiedDTSForProjectUID(QString uid)
{
    return readColumn(*this, ProjectColumn::Modified, uid).toString();
}

QString ActionModel::getProjectReviewDTSForProjectUID(QString uid)
{
    return readColumn(*this, ProjectColumn::Review, uid).toString();
}

QString ActionModel::getProjectStartDTSForProjectUID(QString uid)
{
    return readColumn(*this, ProjectColumn::Start, uid).toString();
}

QString ActionModel::getProjectEndDTSForProjectUID(QString uid)
{
    return readColumn(*this, ProjectColumn::End, uid).toString();
}

QString ActionModel::getProjectCommentForProjectUID(QString uid)
{
    return readColumn(*this, ProjectColumn::Comment, uid).toString();
}

QString ActionModel::getProjectCategoryForProjectUID(QString uid)
{
    xaDebug() << "ActionModel::getProjectCategoryForProjectUID" << uid;
    // Empty text, and not "0", is the answer for a built-in view, so callers can tell it from a
    // stored category.
    if (isBuiltInViewUID(uid))
        return QString();
    return readColumn(*this, ProjectColumn::Category, uid).toString();
}

QString ActionModel::getProjectFlaggedForProjectUID(QString uid)
{
    xaDebug() << "ActionModel::getProjectFlaggedForProjectUID" << uid;
    if (isBuiltInViewUID(uid))
        return QString();
    return readColumn(*this, ProjectColumn::Flagged, uid).toString();
}

int ActionModel::getProjectStatusForProjectUID(QString uid)
{
    xaDebug() << "ActionModel::getProjectStatusForProjectUID" << uid;
    // -1 sets a built-in view apart from a project, for which a missing or unreadable status gives
    // 0.
    if (isBuiltInViewUID(uid))
        return -1;
    return readNumberText(*this, ProjectColumn::Status, uid);
}

int ActionModel::getProjectRunstatusForProjectUID(QString uid)
{
    xaDebug() << "ActionModel::getProjectRunstatusForProjectUID" << uid;
    // Same convention as for the status: -1 for a built-in view, otherwise the stored number or 0.
    if (isBuiltInViewUID(uid))
        return -1;
    return readNumberText(*this, ProjectColumn::RunStatus, uid);
}

int ActionModel::getProjectViewSettingsForProjectUID(QString uid)
{
    xaDebug() << "ActionModel::getProjectViewSettingsForProjectUID" << uid;
    return readNumberText(*this, ProjectColumn::ViewSettings, uid);
}

int ActionModel::getProjectHueForProjectUID(QString uid)
{
    // The hue is kept inside the viewsettings number together with other settings, so it is
    // extracted from there and has no column of its own.
    return XAHelper::hueFromViewSettings(readColumn(*this, ProjectColumn::ViewSettings, uid).toInt());
}

int ActionModel::getProjectDefaultsBehaviourForProjectUID(QString uid)
{
    xaDebug() << "ActionModel::getProjectDefaultsBehaviourForProjectUID" << uid;
    return readColumn(*this, ProjectColumn::DefaultsBehaviour, uid).toInt();
}

QString ActionModel::getDefaultTaskTypeForProjectUID(QString uid)
{
    // The three task defaults share this rule: the caller gets exactly one character, with "0"
    // standing for a value that is missing or too long.
    return oneCharacterOrZero(readColumn(*this, ProjectColumn::TaskType, uid));
}

QString ActionModel::getDefaultTaskPriorityForProjectUID(QString uid)
{
    return oneCharacterOrZero(readColumn(*this, ProjectColumn::TaskPriority, uid));
}

QString ActionModel::getDefaultTaskSecurityLevelForProjectUID(QString uid)
{
    return oneCharacterOrZero(readColumn(*this, ProjectColumn::ProtectionLevel, uid));
}

// --- Field setters ----------------------------------------------------------------------

bool ActionModel::setProjectNameForProjectUID(QString uid, QString name)
{
    xaDebug() << "ActionModel::setProjectNameForProjectUID" << uid << name;
    // Built-in lists take their names from the table in getProjectNameForProjectUID, so a rename
    // is refused here before it reaches the database.
    if (uid.isEmpty() || isSpecialUID(uid))
        return false;
    return writeColumn(*this, ProjectColumn::Name, uid, name);
}

// Writes the same column as setProjectNameForProjectUID, but also refreshes this model so that
// views show the new title.
bool ActionModel::setProjectTitleForProjectUID(QString title, QString projectuid, bool invalidatesModel)
{
    xaDebug() << "ActionModel::setProjectTitleForProjectUID" << title << projectuid << invalidatesModel;
    // A failed write returns before the refresh, leaving the loaded items untouched.
    if (!writeColumn(*this, ProjectColumn::Name, projectuid, title))
        return false;
    reloadItems();
    // The full reload is an extra step on top of reloadItems, taken only when the caller asks for
    // it.
    if (invalidatesModel)
        reload();
    return true;
}

namespace {

// Stored date-time text for a project date column: empty stays empty
// (NULL); readable text (with any offset) becomes UTC "+0000" text; a null
// QString marks text that is no date-time.
QString normalisedStoredDate(const QString &text, bool *ok)
{
    *ok = true;
    // A null string comes back here as well as for unreadable text; ok is what tells the two
    // apart, so callers must test it and not the text.
    if (text.isEmpty())
        return QString();
    const QDateTime dateTime = XAHelper::sqlDateToQDateTime(text);
    if (!dateTime.isValid()) {
        *ok = false;
        return QString();
    }
    return XAHelper::qDateTimeToSQLDate(dateTime);
}

// Common to the three date columns. Text that cannot be read as a date-time is refused and the
// stored date stays, while empty text is accepted and clears the date.
bool writeDateColumn(ActionModel &model, ProjectColumn column, const QString &uid, const QString &sqldts)
{
    bool ok = false;
    const QString stored = normalisedStoredDate(sqldts, &ok);
    if (!ok) {
        xaDebug() << "refused: no stored date-time text" << sqldts;
        return false;
    }
    // The empty result becomes NULL, so a cleared date is not stored as empty text.
    return writeColumn(model, column, uid, XADBHelper::nullIfEmpty(stored));
}

// An invalid QDateTime gives empty text, which writeDateColumn takes as clearing the date. Passing
// QDateTime() to the overloads below therefore removes the date and is not refused.
QString dateTimeText(const QDateTime &date)
{
    return date.isValid() ? XAHelper::qDateTimeToSQLDate(date) : QString();
}

} // namespace

bool ActionModel::setProjectReviewDTSForProjectUID(QString uid, QString sqldts)
{
    xaDebug() << "ActionModel::setProjectReviewDTSForProjectUID" << uid << sqldts;
    return writeDateColumn(*this, ProjectColumn::Review, uid, sqldts);
}

bool ActionModel::setProjectStartDTSForProjectUID(QString uid, QString sqldts)
{
    xaDebug() << "ActionModel::setProjectStartDTSForProjectUID" << uid << sqldts;
    return writeDateColumn(*this, ProjectColumn::Start, uid, sqldts);
}

bool ActionModel::setProjectEndDTSForProjectUID(QString uid, QString sqldts)
{
    xaDebug() << "ActionModel::setProjectEndDTSForProjectUID" << uid << sqldts;
    return writeDateColumn(*this, ProjectColumn::End, uid, sqldts);
}

// The QDateTime overloads convert to text and call the QString overloads, so both ways pass
// through the same check and end in the same stored form.
bool ActionModel::setProjectReviewDTSForProjectUID(QString uid, QDateTime date)
{
    xaDebug() << "ActionModel::setProjectReviewDTSForProjectUID" << uid << date;
    return setProjectReviewDTSForProjectUID(uid, dateTimeText(date));
}

bool ActionModel::setProjectStartDTSForProjectUID(QString uid, QDateTime date)
{
    xaDebug() << "ActionModel::setProjectStartDTSForProjectUID" << uid << date;
    return setProjectStartDTSForProjectUID(uid, dateTimeText(date));
}

bool ActionModel::setProjectEndDTSForProjectUID(QString uid, QDateTime date)
{
    xaDebug() << "ActionModel::setProjectEndDTSForProjectUID" << uid << date;
    return setProjectEndDTSForProjectUID(uid, dateTimeText(date));
}

// The numeric setters store the number as decimal text; the getters convert it back or, for the
// task defaults, expect a single character. A task default of 12 would be stored as "12" and read
// back as "0".
bool ActionModel::setProjectCategoryForProjectUID(QString uid, int category)
{
    return writeColumn(*this, ProjectColumn::Category, uid, QString::number(category));
}

bool ActionModel::setProjectDefaultsBehaviourForProjectUID(QString uid, int value)
{
    return writeColumn(*this, ProjectColumn::DefaultsBehaviour, uid, QString::number(value));
}

bool ActionModel::setDefaultTaskTypeForProjectUID(QString uid, int value)
{
    return writeColumn(*this, ProjectColumn::TaskType, uid, QString::number(value));
}

bool ActionModel::setDefaultTaskPriorityForProjectUID(QString uid, int value)
{
    return writeColumn(*this, ProjectColumn::TaskPriority, uid, QString::number(value));
}

bool ActionModel::setDefaultTaskSecurityLevelForProjectUID(QString uid, int value)
{
    return writeColumn(*this, ProjectColumn::ProtectionLevel, uid, QString::number(value));
}

bool ActionModel::setProjectStatusForProjectUID(QString uid, int status)
{
    return writeColumn(*this, ProjectColumn::Status, uid, QString::number(status));
}

bool ActionModel::setProjectRunStatusForProjectUID(QString uid, int status)
{
    return writeColumn(*this, ProjectColumn::RunStatus, uid, QString::number(status));
}

// Replaces the whole number, including the hue within it. To change the hue alone, use
// setProjectHueForProjectUID.
bool ActionModel::setProjectViewSettingsForProjectUID(QString uid, int value)
{
    return writeColumn(*this, ProjectColumn::ViewSettings, uid, QString::number(value));
}

bool ActionModel::setFlagForProjectUID(QString uid, bool flag)
{
    // The flag is stored as the text "1" or "0", and getProjectFlaggedForProjectUID returns that
    // text, not a bool.
    return writeColumn(*this, ProjectColumn::Flagged, uid, flag ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ActionModel::setProjectCommentForProjectUID(QString uid, QString comment)
{
    return writeColumn(*this, ProjectColumn::Comment, uid, comment);
}

void ActionModel::setProjectHueForProjectUID(QString uid, int hue)
{
    // The current value is read first because the hue shares this number with other settings; they
    // are merged, and writing the hue alone would overwrite the rest.
    const int old = readColumn(*this, ProjectColumn::ViewSettings, uid).toInt();
    const int value = XAHelper::maskHueForViewSettings(hue, old);
    runCommand(QStringLiteral("update aiprojects set viewsettings=? where uid=?"), {value, uid});
}

// --- New projects, kind and share state -------------------------------------------------

QString ActionModel::createNewProject(QString name)
{
    // Returns the uid of the new project, or a null string if it was not stored, so the caller
    // must test the result before using it.
    xaDebug() << "ActionModel::createNewProject" << name;
    const QString uid = XAHelper::createNewUID(QString());
    // Only uid and name are given; the other columns start with whatever the table defines for
    // them.
    if (!runSQLWithChangeLog(QStringLiteral("insert into aiprojects (uid, name) values (?, ?)"), {uid, name},
                             QStringLiteral("INSERT"), kProjects, uid))
        return QString();
    return uid;
}

// Gives "I" for a built-in list, "S" for a project with text in informonprogress and "P" for one
// without. A uid that has no row also gives "P", so this is no test of existence; projectExists
// is.
QString ActionModel::getProjectTypeForProjectUID(QString uid)
{
    if (isSpecialUID(uid))
        return QStringLiteral("I");
    const QString key =
        getLastValueFromSQL(QStringLiteral("select informonprogress from aiprojects where uid=?"), {uid}).toString();
    return key.isEmpty() ? QStringLiteral("P") : QStringLiteral("S");
}

// Returns -1 when there is no member type to speak of: for a built-in list, a failed read, a
// missing row or a project without text in informonprogress. Otherwise publish_flag is returned as
// a number.
int ActionModel::getProjectMemberTypeForSharedProjectUID(QString uid)
{
    if (isSpecialUID(uid))
        return -1;
    // Asked at every menu refresh and write check: kept prepared with the model.
    QSqlQuery *query =
        _runKept(db, QStringLiteral("select informonprogress, publish_flag from aiprojects where uid=?"), {uid});
    if (!query) {
        xaDebug() << "ActionModel: reading the project's member type failed" << uid;
        return -1;
    }
    QString key;
    QString memberType;
    while (query->next()) {
        key = query->value(0).toString();
        memberType = query->value(1).toString();
    }
    // The statement stays with the model after this call, so its result is released here and does
    // not keep a read open on the connection.
    query->finish();
    // This test comes before publish_flag is used, so a value left there in a project that is not
    // shared has no effect.
    if (key.isEmpty())
        return -1;
    // Blanks around the number are ignored, so " 2 " gives 2; empty text gives 0, which differs
    // from the -1 above.
    return memberType.trimmed().toInt();
}

// Combines the member row with the project row. No member entry gives an empty string, an entry
// for a project without informonprogress gives "2", and otherwise the access text decides.
QString ActionModel::getProjectShareFlagForProjectUID(QString uid)
{
    const QString access =
        getValueFromSQL(QStringLiteral("select accesstype from aisyncmembers where accessuid=? "
                                       "and (deleted_flag=0 or deleted_flag is null)"),
                        {uid})
            .toString();
    if (access.isEmpty())
        return QString();
    const QString key =
        getValueFromSQL(QStringLiteral("select informonprogress from aiprojects where uid=?"), {uid}).toString();
    if (key.isEmpty())
        return QStringLiteral("2");
    // Access text under eight characters gives "1"; from eight on the last character is the flag,
    // so "00000003" gives "3".
    if (access.length() < 8)
        return QStringLiteral("1");
    return access.right(1);
}

bool ActionModel::projectExists(QString uid)
{
    xaDebug() << "ActionModel::projectExists" << uid;
    // Built-in lists count as existing though the table is not asked.
    if (isSpecialUID(uid))
        return true;
    // What counts is whether a row came back, not what it holds. The deleted flag is not looked
    // at, so a project marked deleted still exists here, while goneListUIDs reports it as gone.
    return getValueFromSQL(QStringLiteral("select uid from aiprojects where uid=?"), {uid}).isValid();
}

// Returns those of the given uids that have no live row, in the order given. contexts chooses
// between the table of contexts and that of projects. Asked about a, b, c with a and c live, it
// returns b.
QStringList ActionModel::goneListUIDs(const QStringList &uids, bool contexts)
{
    // Empty uids, built-in lists and repeats are dropped first, so they can never be reported as
    // gone.
    QStringList asked;
    for (const QString &uid : uids) {
        if (!uid.isEmpty() && !isSpecialUID(uid) && !asked.contains(uid))
            asked << uid;
    }
    if (asked.isEmpty())
        return QStringList();
    const QString table = contexts ? QStringLiteral("aicontexts") : kProjects;
    QSet<QString> live;
    // A failed read tells nothing: no list counts as gone.
    if (!XADBHelper::readForUIDList(db,
                                    QStringLiteral("select uid from ") + table
                                        + QStringLiteral(" where (deleted_flag=0 or deleted_flag is null) and uid in (%1)"),
                                    asked, [&live](const QSqlQuery &row) { live.insert(row.value(0).toString()); }))
        return QStringList();
    // A uid is gone when its row is missing or marked deleted; the result does not tell the two
    // cases apart.
    QStringList gone;
    for (const QString &uid : asked) {
        if (!live.contains(uid))
            gone << uid;
    }
    return gone;
}

QString ActionModel::getScopeBarProjectFilterUID() const
{
    return scopebarProjectUID;
}

QString ActionModel::getScopeBarContextFilterUID() const
{
    return scopebarContextUID;
}

// Hands XAHelper two functions that look up project data through this class. They capture nothing,
// so the lookup holds no model that could be destroyed while it is still installed.
void ActionModel::installProjectLookup()
{
    XAHelper::ProjectLookup lookup;
    // Uses the caller's model if there is one. Otherwise a temporary model on MASTER answers and
    // is destroyed on return; without an open connection the result is -1, the same as for a
    // project that is not shared.
    lookup.memberType = [](ActionModel *model, const QString &uid) -> int {
        if (model)
            return model->getProjectMemberTypeForSharedProjectUID(uid);
        const std::unique_ptr<ActionModel> plain = plainModelOnMaster();
        return plain ? plain->getProjectMemberTypeForSharedProjectUID(uid) : -1;
    };
    lookup.crumbList = [](ActionModel *model, const QString &projectUID) -> QStringList {
        if (model)
            return model->getProjectCrumbListForProjectUID(projectUID);
        // Same fallback as for the member type, with an empty list when no connection is open.
        const std::unique_ptr<ActionModel> plain = plainModelOnMaster();
        return plain ? plain->getProjectCrumbListForProjectUID(projectUID) : QStringList();
    };
    XAHelper::setProjectLookup(lookup);
}
