#include "exchange/XAGoogleTasksImportManager.h"

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <functional>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <algorithm>

namespace {
XAImportManager::Parsed tasksToRecords(const QJsonArray &items)
{
    struct Node {
        QJsonObject task;
        QString id;
        QString parent;
        QString position;
        int order = 0;
    };
    QVector<Node> nodes;
    QHash<QString, int> byId;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject t = items.at(i).toObject();
        if (t.isEmpty() || t.value(QStringLiteral("deleted")).toBool())
            continue;
        Node n{t, t.value(QStringLiteral("id")).toString(), t.value(QStringLiteral("parent")).toString(),
               t.value(QStringLiteral("position")).toString(), i};
        byId.insert(n.id, nodes.size());
        nodes.append(n);
    }
    QHash<QString, QVector<int>> children;
    for (int i = 0; i < nodes.size(); ++i) {
        // A parent missing from the list makes the task a top-level one.
        const QString parent = byId.contains(nodes.at(i).parent) ? nodes.at(i).parent : QString();
        children[parent].append(i);
    }
    for (auto &list : children)
        std::stable_sort(list.begin(), list.end(), [&nodes](int a, int b) {
            return nodes.at(a).position < nodes.at(b).position;
        });
    XAImportManager::Parsed parsed;
    parsed.ok = true;
    QSet<int> seen;
    std::function<void(const QString &, int)> walk = [&](const QString &parent, int level) {
        for (int i : children.value(parent)) {
            if (seen.contains(i))
                continue;
            seen.insert(i);
            const QJsonObject &t = nodes.at(i).task;
            XAImportManager::Record r;
            r.level = level;
            r.title = t.value(QStringLiteral("title")).toString().simplified();
            if (r.title.isEmpty())
                r.title = XAGoogleTasksImportManager::tr("untitled");
            r.note = t.value(QStringLiteral("notes")).toString();
            r.dueDate = XAImportManager::storedDateFromText(t.value(QStringLiteral("due")).toString());
            r.completed = t.value(QStringLiteral("status")).toString() == QLatin1String("completed");
            if (r.completed)
                r.completedDate = XAImportManager::storedDateFromText(t.value(QStringLiteral("completed")).toString());
            const QJsonArray links = t.value(QStringLiteral("links")).toArray();
            if (!links.isEmpty())
                r.url = links.first().toObject().value(QStringLiteral("link")).toString();
            parsed.records.append(r);
            walk(nodes.at(i).id, level + 1);
        }
    };
    walk(QString(), 0);
    return parsed;
}
} // namespace

XAGoogleTasksImportManager::XAGoogleTasksImportManager(QWidget *parent)
    : QObject(parent)
{
}

QVector<XAGoogleTasksImportManager::TaskList> XAGoogleTasksImportManager::parseTasks(const QByteArray &json,
                                                                                     const QString &defaultListTitle)
{
    QVector<TaskList> lists;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return lists;
    const QJsonObject root = doc.object();
    const QString kind = root.value(QStringLiteral("kind")).toString();
    if (kind == QLatin1String("tasks#task")) {
        lists.append({defaultListTitle, tasksToRecords(QJsonArray{root})});
    } else if (kind == QLatin1String("tasks#tasks")) {
        lists.append({defaultListTitle, tasksToRecords(root.value(QStringLiteral("items")).toArray())});
    } else if (kind == QLatin1String("tasks#taskLists")) {
        // An export: each list with its own tasks (a list without tasks stays empty).
        for (const QJsonValue &v : root.value(QStringLiteral("items")).toArray()) {
            const QJsonObject list = v.toObject();
            QString title = list.value(QStringLiteral("title")).toString().simplified();
            if (title.isEmpty())
                title = defaultListTitle;
            lists.append({title, tasksToRecords(list.value(QStringLiteral("items")).toArray())});
        }
    }
    return lists;
}

void XAGoogleTasksImportManager::startLogin(QWidget *parent, bool force)
{
    xaDebug() << "void XAGoogleTasksImportManager::startLogin(QWidget*, bool)" << force;
    Q_UNUSED(parent)
    // Signing in to Google needs Google's web page inside the program and a
    // registration of it with Google; this build has neither. The user is
    // told so and can import the file that Google's own export gives.
    const bool ask = XAQMLHelper::hasResponder() || !qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS");
    if (ask) {
        XAQMLHelper helper(nullptr);
        const int answer = helper.execDialogForApplication(
            tr("Google Tasks Import"), tr("Signing in to Google is not available"),
            tr("Quenmark cannot sign in to Google Tasks itself. Export your tasks with Google Takeout "
               "(takeout.google.com, select \"Tasks\"), unpack the download and choose the file Tasks.json."),
            QString(), QString(), tr("Cancel"), tr("Choose File..."));
        if (answer != 1)
            return;
    }
    const QString path =
        XAImportManager::chooseFile(tr("Import from Google Tasks"), tr("Google Tasks export (*.json)"));
    if (path.isEmpty())
        return;
    if (!importFile(path).isEmpty()) {
        emit reloadAfterImport();
    } else if (ask) {
        XAQMLHelper helper(nullptr);
        helper.quickInfoDialog(tr("Import failed"), tr("The file holds no Google Tasks lists."), tr("Close"));
    }
}

QStringList XAGoogleTasksImportManager::importFile(const QString &path)
{
    QStringList uids;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024)
        return uids;
    const QVector<TaskList> lists = parseTasks(file.readAll(), tr("Google Tasks"));
    XAImportManager writer;
    writer.setActionModel(actionModel);
    for (const TaskList &list : lists) {
        XAImportManager::Parsed parsed = list.parsed;
        parsed.projectTitle = list.title;
        const QString uid = writer.writeImport(parsed, tr("Google Tasks"));
        if (!uid.isEmpty())
            uids.append(uid);
    }
    return uids;
}
