#include "exchange/XAGoogleTasksImportManager.h"

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <vector>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <algorithm>

namespace {
XAImportManager::Parsed tasksToRecords(const QJsonArray &items)
{
    XAImportManager::Parsed parsed;
    struct Node {
        QJsonObject task;
        QString id;
        QString position;
        int parent = -1; // index into nodes
    };
    QVector<Node> nodes;
    QHash<QString, int> byId;
    QStringList parentIds;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject t = items.at(i).toObject();
        if (t.isEmpty() || t.value(QStringLiteral("deleted")).toBool()) {
            ++parsed.skipped;
            continue;
        }
        if (nodes.size() >= XAImportManager::maxRecords) {
            parsed.error = XAImportManager::tr("The file holds more than %1 tasks.").arg(XAImportManager::maxRecords);
            return parsed;
        }
        Node n{t, t.value(QStringLiteral("id")).toString(), t.value(QStringLiteral("position")).toString()};
        if (!n.id.isEmpty())
            byId.insert(n.id, nodes.size());
        parentIds.append(t.value(QStringLiteral("parent")).toString());
        nodes.append(n);
    }
    // Parents by index; a parent missing from the list makes the task a
    // top-level one. A task that is its own parent, and a chain of parents
    // that runs in a circle, is cut at its first task in file order, which
    // then stands at the top level: every task of the file is imported.
    for (int i = 0; i < nodes.size(); ++i) {
        const int p = parentIds.at(i).isEmpty() ? -1 : byId.value(parentIds.at(i), -1);
        if (p == i)
            ++parsed.cyclesCut;
        nodes[i].parent = p == i ? -1 : p;
    }
    QVector<char> state(nodes.size(), 0); // 0 unvisited, 1 on the current chain, 2 done
    QVector<int> chain;
    for (int start = 0; start < nodes.size(); ++start) {
        chain.clear();
        int r = start;
        while (r >= 0 && state[r] == 0) {
            state[r] = 1;
            chain.append(r);
            r = nodes[r].parent;
        }
        if (r >= 0 && state[r] == 1) {
            int cut = r;
            for (int i = chain.indexOf(r); i < chain.size(); ++i)
                cut = qMin(cut, chain.at(i));
            nodes[cut].parent = -1;
            ++parsed.cyclesCut;
        }
        for (int c : qAsConst(chain))
            state[c] = 2;
    }
    // Children in the order of their positions (file order among equals).
    QVector<QVector<int>> children(nodes.size() + 1); // the last list: top level
    for (int i = 0; i < nodes.size(); ++i)
        children[nodes.at(i).parent < 0 ? nodes.size() : nodes.at(i).parent].append(i);
    for (auto &list : children)
        std::stable_sort(list.begin(), list.end(), [&nodes](int a, int b) {
            return nodes.at(a).position < nodes.at(b).position;
        });
    // Depth first with a stack of its own: a chain of any length cannot
    // overflow the call stack.
    struct Level {
        const QVector<int> *list;
        int next;
    };
    std::vector<Level> stack;
    stack.push_back({&children[nodes.size()], 0});
    parsed.records.reserve(nodes.size());
    while (!stack.empty()) {
        Level &top = stack.back();
        if (top.next >= top.list->size()) {
            stack.pop_back();
            continue;
        }
        const int i = top.list->at(top.next++);
        const int level = int(stack.size()) - 1;
        if (level >= XAImportManager::maxTaskDepth) {
            parsed.records.clear();
            parsed.error = XAImportManager::tr("Its tasks nest deeper than %1 levels.").arg(XAImportManager::maxTaskDepth);
            return parsed;
        }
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
        if (!children.at(i).isEmpty())
            stack.push_back({&children.at(i), 0});
    }
    parsed.ok = true;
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
        if (ask) {
            XAQMLHelper helper(nullptr);
            helper.quickInfoDialog(tr("Google Tasks Import"), _lastSummary, tr("Close"));
        }
    }
}

QStringList XAGoogleTasksImportManager::importFile(const QString &path)
{
    _lastError.clear();
    _lastSummary.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        _lastError = tr("The file cannot be read: %1").arg(file.errorString());
        return {};
    }
    file.close();
    XAImportManager writer;
    // Progress and Cancel reach the window as the file imports' do.
    connect(&writer, &XAImportManager::importProgress, this, &XAGoogleTasksImportManager::importProgress);
    connect(this, &XAGoogleTasksImportManager::cancelRequested, &writer, &XAImportManager::cancelImport);
    const QString fallback = tr("Google Tasks");
    const QStringList uids = writer.runImport(
        [path, fallback]() {
            QFile in(path);
            QVector<XAImportManager::Parsed> parsed;
            if (!in.open(QIODevice::ReadOnly) || in.size() > XAImportManager::maxFileBytes) {
                XAImportManager::Parsed refused;
                refused.error = tr("The file is too large to import.");
                return QVector<XAImportManager::Parsed>{refused};
            }
            for (const TaskList &list : parseTasks(in.readAll(), fallback)) {
                parsed.append(list.parsed);
                parsed.last().projectTitle = list.title;
            }
            if (parsed.isEmpty()) {
                XAImportManager::Parsed refused;
                refused.error = tr("The file holds no Google Tasks lists.");
                parsed.append(refused);
            }
            return parsed;
        },
        fallback);
    _lastError = writer.lastError();
    if (!uids.isEmpty())
        _lastSummary = writer.summaryText();
    return uids;
}
