// Project template files (".qtb"): one project subtree in a SQLite file of
// its own. Export writes the file from MASTER; import adds its projects,
// swim lanes and tasks to MASTER under new uids. Values are copied as bound
// values, so NULL stays NULL and every uid reaches SQL as a value.
#include "store/DBHandler.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBProjectTree.h"
#include "store/XADBTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <QVector>

namespace {

using Row = QVector<QVariant>;

const QString kExportConnection = QStringLiteral("EXPORTPROJECT");
const QString kImportConnection = QStringLiteral("IMPORT");

// Columns written to a template file, in this order.
const QStringList &exportProjectColumns()
{
    static const QStringList columns = {
        "uid", "name", "super_uid", "type", "colorder", "viewsettings", "defaults_behaviour",
        "comment", "priority", "flagged", "category", "delegatedto", "task_type", "task_priority",
        "task_owner", "task_protectionlevel", "informonprogress", "protectionlevel", "status",
        "runstatus", "review_dt", "start_dt", "end_dt", "publish_flag", "custom_icon_id"};
    return columns;
}

const QStringList &laneColumns()
{
    static const QStringList columns = {
        "uid", "super_uid", "ASSOC_TYPE", "ASSOC_TARGET", "colorder", "name", "custom_icon_id",
        "color", "status", "comment", "flagged"};
    return columns;
}

const QStringList &taskColumns()
{
    static const QStringList columns = {
        "uid", "name", "type", "aiprojects_uid", "priority", "start_dt", "end_dt", "completed_dt",
        "flagged", "category", "task_type", "task_owner", "delegatedto", "informonprogress",
        "comment", "review_dt", "consulted", "location", "url", "deleted_flag", "repeat",
        "duration", "super_uid", "protectionlevel", "progresspercent", "repeat_super_uid",
        "repeat_dt", "kanban_uid"};
    return columns;
}

// Columns read from a template file; those a file lacks are left out.
const QStringList &importProjectColumns()
{
    static const QStringList columns = {
        "uid", "name", "super_uid", "type", "colorder", "viewsettings", "comment", "priority",
        "flagged", "category", "delegatedto", "task_type", "task_priority", "task_owner",
        "task_protectionlevel", "informonprogress", "protectionlevel", "status", "runstatus",
        "start_dt", "end_dt", "review_dt", "defaults_behaviour", "custom_icon_id", "publish_flag"};
    return columns;
}

QStringList columnsPresent(QSqlDatabase db, const QString &table, const QStringList &wanted)
{
    QStringList present;
    for (const QString &column : wanted) {
        if (DBHandler::checkTableForColumn(db, table, column))
            present << column;
    }
    return present;
}

// The rows of table with this uid (and the extra condition), columns in order.
QVector<Row> selectRows(QSqlDatabase db, const QString &table, const QStringList &columns,
                        const QString &uid, const QString &condition, bool *ok)
{
    QVector<Row> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ")
        + table + QStringLiteral(" where uid=?") + condition;
    *ok = query.prepare(sql);
    if (*ok) {
        query.addBindValue(uid);
        *ok = query.exec();
    }
    if (!*ok) {
        xaDebug() << "SQL failed:" << sql << uid << query.lastError().text();
        return rows;
    }
    while (query.next()) {
        Row row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

bool insertRow(QSqlDatabase db, const QString &table, const QStringList &columns, const Row &values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery query(db);
    const QString sql = QStringLiteral("insert into ") + table + QStringLiteral(" (")
        + columns.join(QStringLiteral(", ")) + QStringLiteral(") values (")
        + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        xaDebug() << "insert failed:" << sql << query.lastError().text();
    return ok;
}

bool isLiveFlag(const QVariant &flag)
{
    return flag.isNull() || flag.toString().isEmpty() || flag.toInt() == 0;
}

QVariant nullText()
{
    return QVariant(QVariant::String);
}

// The empty text '' (a null QString would be bound as NULL).
QString emptyText()
{
    return QString::fromLatin1("");
}

// A link to another row of the file: NULL and '' stay; a mapped uid becomes
// its new uid; anything else becomes ''.
QVariant mapLink(const QVariant &value, const QHash<QString, QString> &map)
{
    if (value.isNull())
        return nullText();
    const QString text = value.toString();
    if (text.isEmpty())
        return emptyText();
    const auto it = map.constFind(text);
    if (it != map.constEnd())
        return it.value();
    xaDebug() << " >> NO MAP UID FOUND" << text;
    return emptyText();
}

// What an import reads of one project of the file.
struct ImportedProject
{
    QString uid;
    QVector<Row> rows;
    QVector<Row> lanes;
    QVector<Row> tasks;
};

} // namespace

QString DBHandler::getTempDBFilePath(QString name)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/" + name;
    for (int n = -1; n < 5000; ++n) {
        const QString candidate = n < 0 ? base + ".qtb" : base + QString::number(n) + ".qtb";
        // Creating the file claims the name, also against another process.
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            return candidate;
        }
        xaDebug() << "TEMPLATE DEST ALREADY EXISTS: " << candidate;
    }
    return QString();
}

bool DBHandler::exportProjectToTemplateFile(ProjectListModel *model, QString projectuid, QString filename)
{
    Q_UNUSED(model)
    xaDebug() << "bool DBHandler::exportProjectToTemplateFile" << projectuid << filename;
    const QString tmp = getTempDBFilePath(QStringLiteral("dbout"));
    if (tmp.isEmpty()) {
        xaDebug() << "MOVE FAILED " << filename;
        return false;
    }

    bool ok = false;
    {
        QSqlDatabase out = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kExportConnection);
        out.setDatabaseName(tmp);
        if (!out.open()) {
            xaDebug() << out.lastError().text();
        } else {
            createSQLiteTablesOnConnection(out);
            QSqlDatabase master = QSqlDatabase::database(QStringLiteral("MASTER"), false);
            ok = checkTableExists(out, QStringLiteral("aiitems")) && (master.isOpen() || master.open());
            if (ok) {
                QStringList list = XADBProjectTree::subprojectUIDs(projectuid, master);
                list << projectuid;
                const int superColumn = exportProjectColumns().indexOf(QStringLiteral("super_uid"));
                const QString live = QStringLiteral(" and (deleted_flag is null or deleted_flag=0)");

                XADBTransaction transaction(out);
                ok = transaction.isActive();
                bool rootFound = false;
                for (int p = 0; ok && p < list.size(); ++p) {
                    const QString &uid = list.at(p);
                    QVector<Row> rows = selectRows(master, QStringLiteral("aiprojects"), exportProjectColumns(),
                                                   uid, QString(), &ok);
                    for (Row &row : rows) {
                        xaDebug() << "ProjectModel found row.";
                        if (uid == projectuid) {
                            row[superColumn] = emptyText();
                            rootFound = true;
                        }
                        ok = ok && insertRow(out, QStringLiteral("aiprojects"), exportProjectColumns(), row);
                    }
                    // Without its root project a file is no template.
                    if (uid == projectuid && !rootFound) {
                        xaDebug() << "project not found:" << projectuid;
                        ok = false;
                    }
                    const QStringList lanes = XADBProjectTree::swimLaneUIDs(uid, master);
                    for (const QString &lane : lanes) {
                        if (!ok)
                            break;
                        if (lane.isEmpty() || lane == XADBProjectTree::backlogSwimLaneUID())
                            continue;
                        const QVector<Row> laneRows = selectRows(master, QStringLiteral("aikanbanstreams"),
                                                                 laneColumns(), lane, live, &ok);
                        for (const Row &row : laneRows) {
                            xaDebug() << "ProjectModel found kanban swimlane row.";
                            ok = ok && insertRow(out, QStringLiteral("aikanbanstreams"), laneColumns(), row);
                        }
                    }
                    const QStringList tasks = XADBProjectTree::taskUIDs(uid, master);
                    for (const QString &task : tasks) {
                        if (!ok)
                            break;
                        // Tasks in the trash stay out of templates.
                        const QVector<Row> taskRows = selectRows(master, QStringLiteral("aiitems"),
                                                                 taskColumns(), task, live, &ok);
                        for (const Row &row : taskRows) {
                            xaDebug() << "ProjectModel found task row.";
                            ok = ok && insertRow(out, QStringLiteral("aiitems"), taskColumns(), row);
                        }
                    }
                }
                ok = ok && transaction.commit();
            }
            out.close();
        }
    }
    QSqlDatabase::removeDatabase(kExportConnection);

    if (!ok) {
        xaDebug() << "export failed; no file written";
        QFile::remove(tmp);
        return false;
    }
    if (!QFile::rename(tmp, filename)) {
        xaDebug() << "MOVE FAILED " << filename;
        QFile::remove(tmp);
        return false;
    }
    return true;
}

bool DBHandler::importProjectFromTemplateFile(ProjectListModel *model, QString projectuid, QString filename)
{
    Q_UNUSED(model)
    xaDebug() << "bool DBHandler::importProjectFromTemplateFile" << projectuid << filename;
    QString path = filename;
    if (path.startsWith(QLatin1String("file://")))
        path = path.mid(7);
    path = QDir::toNativeSeparators(path);

    bool ok = false;
    {
        QSqlDatabase in = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kImportConnection);
        in.setDatabaseName(path);
        in.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!QFileInfo(path).isFile() || !in.open()) {
            xaDebug() << "IMPORT DB FILE OPEN FAILED: " << path;
        } else {
            xaDebug() << "IMPORT DB FILE OPENED: " << path;
            QSqlDatabase master = QSqlDatabase::database(QStringLiteral("MASTER"), false);
            if (master.isOpen() || master.open()) {
                xaDebug() << "TARGET DB FILE OPENED";
                ok = importProjectsFromConnection(in, master);
            }
            in.close();
        }
    }
    QSqlDatabase::removeDatabase(kImportConnection);
    xaDebug() << (ok ? "IMPORT COMPLETED." : "IMPORT FAILED.");
    return ok;
}

bool DBHandler::importProjectsFromConnection(QSqlDatabase in, QSqlDatabase master)
{
    // A file that is no database, or holds no projects table, is no template.
    if (!checkTableExists(in, QStringLiteral("aiprojects")) || !checkTableExists(in, QStringLiteral("aiitems"))) {
        xaDebug() << "not a template file";
        return false;
    }
    const bool newer = checkTableExists(in, QStringLiteral("aikanbanstreams"));
    const QStringList projectColumns = columnsPresent(in, QStringLiteral("aiprojects"), importProjectColumns());
    const QStringList taskColumnsRead = columnsPresent(in, QStringLiteral("aiitems"), taskColumns());
    const QStringList laneColumnsRead =
        newer ? columnsPresent(in, QStringLiteral("aikanbanstreams"), laneColumns()) : QStringList();
    if (!projectColumns.contains(QStringLiteral("uid")) || !taskColumnsRead.contains(QStringLiteral("uid"))
        || (newer && !laneColumnsRead.contains(QStringLiteral("uid")))) {
        xaDebug() << "template file without uid columns";
        return false;
    }

    const QStringList plist = XADBProjectTree::subprojectUIDs(QString(), in);
    xaDebug() << "   IMPORT " << plist.size() << " PROJECTS / SUBPROJECTS";

    QHash<QString, QString> uidprojectmap;
    QHash<QString, QString> uidkanbanmap;
    QHash<QString, QString> uidtaskmap;
    for (int i = 0; i < plist.size(); ++i) {
        xaDebug() << "ADDING TO uidprojectmap: " << plist.at(i);
        uidprojectmap.insert(plist.at(i), XAHelper::createNewUID(QString::number(i) + "/"));
    }

    // Read everything first, so that every link (parent task, repeat
    // template, lane) can be mapped whatever project it lies in.
    const int taskDeletedColumn = taskColumnsRead.indexOf(QStringLiteral("deleted_flag"));
    QVector<ImportedProject> projects;
    bool ok = true;
    for (const QString &projectUid : plist) {
        ImportedProject project;
        project.uid = projectUid;
        project.rows = selectRows(in, QStringLiteral("aiprojects"), projectColumns, projectUid, QString(), &ok);
        if (!ok)
            return false;
        if (newer) {
            const QStringList lanes = XADBProjectTree::swimLaneUIDs(projectUid, in);
            for (int j = 0; j < lanes.size(); ++j) {
                const QString &lane = lanes.at(j);
                if (lane.isEmpty() || lane == XADBProjectTree::backlogSwimLaneUID() || uidkanbanmap.contains(lane))
                    continue;
                const QVector<Row> rows = selectRows(in, QStringLiteral("aikanbanstreams"), laneColumnsRead,
                                                     lane, QString(), &ok);
                if (!ok)
                    return false;
                uidkanbanmap.insert(lane, XAHelper::createNewUID(QString::number(j) + "/"));
                project.lanes << rows;
            }
        }
        const QStringList tasks = XADBProjectTree::taskUIDs(projectUid, in);
        for (int j = 0; j < tasks.size(); ++j) {
            const QString &task = tasks.at(j);
            if (uidtaskmap.contains(task))
                continue;
            const QVector<Row> rows = selectRows(in, QStringLiteral("aiitems"), taskColumnsRead, task, QString(), &ok);
            if (!ok)
                return false;
            bool taken = false;
            for (const Row &row : rows) {
                // Tasks that were in the trash when the file was written stay out.
                if (taskDeletedColumn >= 0 && !isLiveFlag(row.at(taskDeletedColumn)))
                    continue;
                project.tasks << row;
                taken = true;
            }
            if (taken)
                uidtaskmap.insert(task, XAHelper::createNewUID(QString::number(j) + "/"));
        }
        projects << project;
    }

    const QString insertedAt = XAHelper::sqlDateTimeNowUTC();
    const QString inserted = QStringLiteral("INSERT");
    XADBTransaction transaction(master);
    if (!transaction.isActive())
        return false;

    for (const ImportedProject &project : qAsConst(projects)) {
        const QString newProject = uidprojectmap.value(project.uid);
        xaDebug() << "NEXT RECORD - MAPPING (uidprojectmap): " << project.uid << " TO " << newProject;

        for (const Row &source : project.rows) {
            Row values;
            for (int c = 0; c < projectColumns.size(); ++c) {
                const QString &column = projectColumns.at(c);
                if (column == QLatin1String("uid"))
                    values << newProject;
                else if (column == QLatin1String("super_uid"))
                    values << mapLink(source.at(c), uidprojectmap);
                else if (column == QLatin1String("informonprogress") || column == QLatin1String("publish_flag"))
                    values << nullText();   // share key and member type belong to the sender's account
                else
                    values << source.at(c);
            }
            if (!insertRow(master, QStringLiteral("aiprojects"), projectColumns, values)
                || !XADBHelper::addChangeOnTableForUIDOnDatabase(inserted, QStringLiteral("aiprojects"),
                                                                 newProject, master))
                return false;
        }

        QStringList laneInsertColumns = laneColumnsRead;
        laneInsertColumns << QStringLiteral("created_dt");
        for (const Row &source : project.lanes) {
            Row values;
            QString newLane;
            for (int c = 0; c < laneColumnsRead.size(); ++c) {
                const QString &column = laneColumnsRead.at(c);
                if (column == QLatin1String("uid")) {
                    newLane = uidkanbanmap.value(source.at(c).toString());
                    values << newLane;
                } else if (column == QLatin1String("ASSOC_TARGET")) {
                    values << newProject;
                } else {
                    values << source.at(c);
                }
            }
            values << insertedAt;
            if (!insertRow(master, QStringLiteral("aikanbanstreams"), laneInsertColumns, values)
                || !XADBHelper::addChangeOnTableForUIDOnDatabase(inserted, QStringLiteral("aikanbanstreams"),
                                                                 newLane, master))
                return false;
        }

        QStringList taskInsertColumns = taskColumnsRead;
        taskInsertColumns << QStringLiteral("created_dt");
        for (const Row &source : project.tasks) {
            Row values;
            QString newTask;
            for (int c = 0; c < taskColumnsRead.size(); ++c) {
                const QString &column = taskColumnsRead.at(c);
                const QVariant &value = source.at(c);
                if (column == QLatin1String("uid")) {
                    newTask = uidtaskmap.value(value.toString());
                    values << newTask;
                } else if (column == QLatin1String("aiprojects_uid")) {
                    values << newProject;
                } else if (column == QLatin1String("start_dt") || column == QLatin1String("end_dt")
                           || column == QLatin1String("completed_dt") || column == QLatin1String("review_dt")
                           || column == QLatin1String("repeat_dt")) {
                    values << (value.toString().isEmpty() ? nullText() : value);
                } else if (column == QLatin1String("deleted_flag") || column == QLatin1String("informonprogress")) {
                    values << nullText();
                } else if (column == QLatin1String("super_uid") || column == QLatin1String("repeat_super_uid")) {
                    values << mapLink(value, uidtaskmap);
                } else if (column == QLatin1String("kanban_uid")) {
                    values << (value.toString() == XADBProjectTree::backlogSwimLaneUID()
                                   ? value : mapLink(value, uidkanbanmap));
                } else if (column == QLatin1String("priority") && value.isNull()) {
                    values << 1;   // the column's default; it takes no NULL
                } else if (column == QLatin1String("flagged") && value.isNull()) {
                    values << 0;
                } else {
                    values << value;
                }
            }
            values << insertedAt;
            if (!insertRow(master, QStringLiteral("aiitems"), taskInsertColumns, values)
                || !XADBHelper::addChangeOnTableForUIDOnDatabase(inserted, QStringLiteral("aiitems"),
                                                                 newTask, master))
                return false;
        }
    }
    return transaction.commit();
}

bool DBHandler::importProjectFromIncludedTemplateFile(ProjectListModel *model, QString projectuid,
                                                      QString templatename)
{
    xaDebug() << "bool DBHandler::importProjectFromIncludedTemplateFile" << projectuid << templatename;
    const QString source = XADBHelper::getURLFromProjectTemplateQRC(templatename, false);
    const QString target = getTempDBFilePath(QStringLiteral("template"));
    if (target.isEmpty())
        return false;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        xaDebug() << "COULD NOT OPEN TEMPLATE: " << in.errorString() << " from " << source;
        QFile::remove(target);
        return false;
    }
    QFile out(target);
    if (!out.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        xaDebug() << "COULD NOT OPEN OUTPUT FILE: " << out.errorString() << " to " << target;
        QFile::remove(target);
        return false;
    }
    const QByteArray bytes = in.readAll();
    const bool written = out.write(bytes) == bytes.size();
    in.close();
    out.close();
    xaDebug() << " BUFFER SIZE " << bytes.size();
    xaDebug() << "COPIED TEMPLATE FILE TO " << target << " with size " << QFileInfo(target).size();
    xaDebug() << "USING SOURCE " << templatename;

    const bool result = written && importProjectFromTemplateFile(model, projectuid, target);
    xaDebug() << "REMOVE TEMPLATE FILE";
    QFile::remove(target);
    return result;
}
