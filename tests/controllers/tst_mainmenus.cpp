// The menus of the main window: the tree the menu bridge publishes (titles,
// order, separators, key texts, roles, first states), the keys given to
// QML, the Edit menu state table and the toolbar answers.
#include "TestEnvironment.h"

#include "controllers/mainwindow/MainMenuModel.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

using MW = MainWindowQMLIntegrated;

namespace {

// Builds one snapshot line from the action alone, in a fixed order: text, key in brackets, check
// state, disabled mark, role. The order matters because the lines are compared as whole strings.
// The quit action gives "&Quit [Ctrl+Q] (quit role)".
QString describeAction(const QAction *action)
{
    QString line = action->text();
    // The key text comes from the model's own function, so a plus key is spelled here just as QML
    // shows it, for example "Ctrl+L" but "Ctrl+Plus".
    const QString key = MainMenuModel::keyTextForAction(action);
    if (!key.isEmpty())
        line += " [" + key + "]";
    // A checkable action gets a mark in both states, so a line without a mark also says that the
    // action is not checkable. "Show/Hide &Library [F9]" is such a line.
    if (action->isCheckable())
        line += action->isChecked() ? " (checked)" : " (unchecked)";
    if (!action->isEnabled())
        line += " (disabled)";
    // Three roles are printed. An action with another role, such as Qt's default text heuristic,
    // leaves no trace in the line.
    switch (action->menuRole()) {
    case QAction::AboutRole: line += " (about role)"; break;
    case QAction::PreferencesRole: line += " (preferences role)"; break;
    case QAction::QuitRole: line += " (quit role)"; break;
    default: break;
    }
    return line;
}

// Walks the entries depth first and appends to out, so the order of the lines is the menu order. A
// submenu writes its title first and then its entries, two spaces deeper. The recursion ends at
// menus whose entries hold no further menu.
void dumpEntries(const QVariantList &entries, const QString &indent, QStringList &out)
{
    for (const QVariant &v : entries) {
        const QVariantMap e = v.toMap();
        const QString kind = e.value("kind").toString();
        if (kind == "separator") {
            out << indent + "---";
        } else if (kind == "menu") {
            out << indent + "> " + e.value("title").toString();
            dumpEntries(e.value("entries").toList(), indent + "  ", out);
        } else {
            // An entry that is neither a separator nor a menu has to carry a QAction, because
            // describeAction reads through the pointer without a null check.
            auto *action = qobject_cast<QAction *>(e.value("action").value<QObject *>());
            // Keys that an earlier entry took are not shown.
            QString line = describeAction(action);
            // The published key may be empty although the action has a shortcut, when another
            // entry holds that key. The bracket is then cut out of the line again. For an action
            // without a key the searched text is " []", which describeAction does not write, so
            // the line stays as it is. A failing QCOMPARE leaves just this call: the test is
            // marked failed, and the caller goes on with a shorter tree.
            if (e.value("keyText").toString().isEmpty())
                line.remove(" [" + MainMenuModel::keyTextForAction(action) + "]");
            else
                QCOMPARE(e.value("keyText").toString(), MainMenuModel::keyTextForAction(action));
            out << indent + line;
        }
    }
}

// The expected tree, one string per entry, with two spaces per level and "> " before a menu title.
// Separators that end a menu count as well: the last "  ---" belongs to the Window menu, and the
// "---" without indent after it stands in the menu bar before Help. A change to a title, key, role
// or first state in the menus needs the same change here. The Redo key is replaced at run time.
const QStringList kMenuTree = {
    "> &File",
    "  &Add Task at Top Level [Ctrl+Plus]",
    "  > Add Task at Level",
    "    &Add Task (Auto-Level) [Ctrl+L]",
    "    &Add Task at Sublevel [Ctrl+N]",
    "    &Add Task at Current Level [Ctrl+Shift+N]",
    "  &Add Action",
    "  &Add Information",
    "  &Add Decision",
    "  ---",
    "  Add &Project [Ctrl+Shift+M]",
    "  Add Project from &Template... [Ctrl+Shift+T]",
    "  Add &Context [Ctrl+Shift+J]",
    "  ---",
    "  > Import",
    "    Import Reminders (.ics)...",
    "    Import from Google Tasks...",
    "    Import MindMap (.mm)...",
    "    Import MindMap (.mmap)...",
    "    Import from CSV File (.csv)...",
    "  ---",
    "  Close Window [Ctrl+W]",
    "  ---",
    "  &Page Setup... [Ctrl+Shift+P]",
    "  &Print... [Ctrl+P]",
    "  ---",
    "  &Quit [Ctrl+Q] (quit role)",
    "> &Edit",
    "  &Undo [Ctrl+Z]",
    "  &Redo [Ctrl+Shift+Z]",
    "  ---",
    "  &Cut [Ctrl+X]",
    "  &Copy [Ctrl+C]",
    "  &Paste [Ctrl+V]",
    "  &Paste as Task [Ctrl+Alt+Plus]",
    "  &Duplicate [Ctrl+Shift+Plus]",
    "  Select &All [Ctrl+A]",
    "  &Deselect [Ctrl+D]",
    "  ---",
    "  &Rename Task [F2]",
    "  &Delete [Del]",
    "  ---",
    "  &Add Attachment...",
    "  ---",
    "  Convert to Project...",
    "  ---",
    "  &Find [Ctrl+F]",
    "> &View",
    "  &Inbox [Ctrl+1]",
    "  &Review Next Steps [Ctrl+2]",
    "  &Review Next Steps for Today [Ctrl+T]",
    "  &Project Dashboard [Ctrl+3]",
    "  &Review by Duration [Ctrl+4]",
    "  &Review Flagged",
    "  &Review Everything",
    "  &Review by Priority",
    "  &Review Repeating",
    "  &Projects [Ctrl+5]",
    "  &Contexts [Ctrl+6]",
    "  &Completed [Ctrl+7]",
    "  &Trash [Ctrl+8]",
    "  ---",
    "  Show/Hide &Library [F9]",
    "  > &Project Library",
    "    Show On Hold (unchecked)",
    "    Show Cancelled (unchecked)",
    "    Show Completed (unchecked)",
    "    ---",
    "    Expand &All Projects",
    "    &Expand Active",
    "    &Collapse Subprojects",
    "  > &Context Library",
    "    Expand &All Contexts",
    "    &Collapse Subcontexts",
    "  ---",
    "  > &AID Filter",
    "    &AID Filter Off [Ctrl+Shift+F] (unchecked)",
    "    ---",
    "    &Intelligent Action Filter [Ctrl+Shift+L] (unchecked)",
    "    ---",
    "    &Actions only [Ctrl+Shift+A] (unchecked)",
    "    &Information only [Ctrl+Shift+I] (unchecked)",
    "    &Decisions only [Ctrl+Shift+D] (unchecked)",
    "  > Auto &Sort",
    "    &Urgent/Important (unchecked)",
    "    &Priority (unchecked)",
    "    &Most Recent (unchecked)",
    "    &Due Next (unchecked)",
    "    &Alphabet (unchecked)",
    "    &Manual (unchecked)",
    "  ---",
    "  &Reload and Sort [Ctrl+R]",
    "  &Show Completed [Ctrl+Shift+C] (unchecked)",
    "  &Show Structure (checked)",
    "  In-Place Sub&projects (checked)",
    "  In-Place &Subcontexts (checked)",
    "  ---",
    "  &Enter Full Screen...",
    "> &Actions",
    "  &Move all Overdue to Today...",
    "  ---",
    "  &Move all Completed to Trash...",
    "  &Empty Trash...",
    "> &Share",
    "  Send Item By Email... (disabled)",
    "  Send Task List By Email...",
    "  ---",
    "  Plomvander CLOUD4",
    "  ---",
    "  > Reporting",
    "    Create Report...",
    "    Export as Image...",
    "    Export as CSV...",
    "> &Window",
    "  &Minimize [Ctrl+M]",
    "  ---",
    "  &Task Inspector",
    "  ---",
    "  &Quick Add",
    "  ---",
    "---",
    "> &Help",
    "  About (about role)",
    "  &Re-Enable First Run",
    "  ---",
    "  &Online Manuals",
    "  > &Tutorial",
    "    &Create Tutorial Entries",
    "  &Keyboard Shortcuts",
    "  &Online Support",
    "  ---",
    "  &Contact Us (Email)",
    "  &Recommend to Friends (Email)",
    "  ---",
    "  &Check for Updates...",
    "  ---",
    "  &Preferences... [Ctrl+,] (preferences role)",
};

} // namespace

// Qt Test calls init and cleanup around each test function and each data row, so a test may change
// enabled states or the reserved key without a later one seeing it.
class TestMainMenus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuTreeSnapshot();
    void detachedMenus();
    void actionsInNoMenu();
    void statusTipsIconsAndNames();
    void keysGoToTheFirstEntryInMenuOrder();
    void reservedKeyGoesToItsOwner();
    void keyTexts_data();
    void keyTexts();
    void menuEditTable_data();
    void menuEditTable();
    void undoRedoAndSendItemFollowTheirInputs();
    void toolbarAnswersForUnknownItems();

private:
    // The object under test. It is the parent of the actions, so pointers a test gets from
    // menuAction are valid until cleanup and no longer.
    std::unique_ptr<MW> _controller;
};

// Builds the menus on a bare controller, without opening a window. The tests read the actions, the
// menu bar and the model, so the three calls have to be done before a test body starts.
void TestMainMenus::init()
{
    _controller = std::make_unique<MW>();
    _controller->createMenuActions();
    _controller->createMenus();
    _controller->createMenuConnections();
}

// Runs after a failed test too. The actions go with the controller, as its children.
void TestMainMenus::cleanup()
{
    _controller.reset();
}

// Turns the published model into lines and compares them with kMenuTree. The top level is walked
// here and the entries below it by dumpEntries, starting at an indent of two spaces.
void TestMainMenus::menuTreeSnapshot()
{
    QStringList tree;
    for (const QVariant &v : _controller->mainMenuModel()->menus()) {
        const QVariantMap e = v.toMap();
        if (e.value("kind") == "separator") {
            tree << "---";
            continue;
        }
        tree << "> " + e.value("title").toString();
        dumpEntries(e.value("entries").toList(), "  ", tree);
    }
    // The standard keys are the platform's own.
    QStringList expected = kMenuTree;
    // The first binding is the platform's primary one, so the list must not be empty. Where Redo
    // is Ctrl+Y, the expected line becomes "&Redo [Ctrl+Y]"; where it is Ctrl+Shift+Z, the
    // replacement changes nothing.
    const QString redo = QKeySequence::keyBindings(QKeySequence::Redo).first().toString(QKeySequence::NativeText);
    expected.replaceInStrings("&Redo [Ctrl+Shift+Z]", "&Redo [" + redo + "]");
    // The lines are compared before the counts, so a missing or extra entry is reported by the
    // first line that differs and not by two bare numbers. qMin keeps both at() calls in range
    // when the lengths differ.
    for (int i = 0; i < qMin(tree.size(), expected.size()); ++i)
        QCOMPARE(tree.at(i), expected.at(i));
    // Reached when the common part agrees: it catches entries missing or added at the very end.
    QCOMPARE(tree.size(), expected.size());
}

// Checks the menus that can also be opened from the toolbar: their content, that they share
// objects with the menu bar, and that they have no parent.
void TestMainMenus::detachedMenus()
{
    // Lists one level of a menu. Separators become "---", since their position is part of what is
    // checked.
    auto titles = [](QMenu *menu) {
        QStringList list;
        for (QAction *a : menu->actions())
            list << (a->isSeparator() ? QStringLiteral("---") : a->text());
        return list;
    };
    // The toolbar's share menu is flat: the three report entries, which sit in the Reporting
    // submenu of the menu bar, stand here directly between two separators.
    QMenu *share = _controller->detachedMenu(MW::ToolbarShareMenu);
    QCOMPARE(share->title(), QStringLiteral("&Share"));
    QCOMPARE(titles(share), QStringList({"Send Task List By Email...", "---", "Create Report...",
                                         "Export as Image...", "Export as CSV...", "---", "Plomvander CLOUD4"}));
    // One object in both share menus, so their states agree.
    QCOMPARE(share->actions().first(), _controller->menuAction(MW::CmdSendListByEmail));
    QCOMPARE(share->actions().last(), _controller->menuAction(MW::CmdOpenCloud));
    // Without a parent, Qt's object tree does not delete the menu, so whoever holds it has to.
    QVERIFY(!share->parent());
    QCOMPARE(_controller->detachedMenu(MW::AutoSortMenu)->title(), QStringLiteral("Auto &Sort"));
    // Pointers are compared and not titles: the sort button must open the very menu that the View
    // menu shows, or the check marks of the two could differ.
    QCOMPARE(_controller->validateToolbarItemMenu("QtMainTBIdentifierSortMenu"), _controller->detachedMenu(MW::AutoSortMenu));
    QCOMPARE(_controller->validateToolbarItemMenu("QtMainTBIdentifierShareMenu"), share);
    // The View menu shows the four view submenus but does not own them.
    for (auto which : {MW::ProjectLibraryMenu, MW::ContextLibraryMenu, MW::AIDFilterMenu, MW::AutoSortMenu})
        QVERIFY(!_controller->detachedMenu(which)->parent());
}

// Splits the commands in two groups: those from CmdNewWindow to CmdShareProject must be in no
// menu, the others in at least one. The split relies on the order of the enum, so a command added
// between these two is expected to be in no menu.
void TestMainMenus::actionsInNoMenu()
{
    // Holds pointers and not texts, because different actions can have the same text, such as the
    // two "&Add" style entries of a translated menu or "---" like separators with none.
    QSet<QAction *> inMenus;
    // A std::function, because the lambda calls itself for submenus. The action that opens a
    // submenu gets into the set too, which does no harm since the checks below ask for command
    // actions.
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            inMenus << a;
            if (a->menu())
                walk(a->menu());
        }
    };
    // The menu bar also holds a separator, which has no menu and is passed over.
    for (QAction *top : _controller->menuBar()->actions())
        if (top->menu())
            walk(top->menu());
    // This menu does not hang in the menu bar, so the walk above does not reach it.
    walk(_controller->detachedMenu(MW::ToolbarShareMenu));
    for (int c = MW::CmdNewWindow; c <= MW::CmdShareProject; ++c)
        QVERIFY2(!inMenus.contains(_controller->menuAction(MW::MenuCommand(c))),
                 qPrintable(_controller->menuAction(MW::MenuCommand(c))->text()));
    // Every other action is in a menu.
    for (int c = 0; c < MW::CmdCount; ++c)
        if (c < MW::CmdNewWindow || c > MW::CmdShareProject)
            QVERIFY2(inMenus.contains(_controller->menuAction(MW::MenuCommand(c))),
                     qPrintable(_controller->menuAction(MW::MenuCommand(c))->text()));
    // Keys of actions in no menu: New Window keeps its standard key, but QML gets none for it.
    QCOMPARE(_controller->menuAction(MW::CmdNewWindow)->shortcut(), QKeySequence(QKeySequence::New));
    // The same key as Add Context. The action keeps it as its shortcut, but being in no menu it
    // does not compete for the key that QML gets: keysGoToTheFirstEntryInMenuOrder finds Add
    // Context there.
    QCOMPARE(_controller->menuAction(MW::CmdAddSubItem)->shortcut(), QKeySequence("Ctrl+Shift+J"));
}

void TestMainMenus::statusTipsIconsAndNames()
{
    QCOMPARE(_controller->menuAction(MW::CmdAddProject)->statusTip(), QStringLiteral("Create a new Project"));
    QCOMPARE(_controller->menuAction(MW::CmdAddProjectFromTemplate)->statusTip(), QStringLiteral("Create a new Project"));
    QCOMPARE(_controller->menuAction(MW::CmdSendItemByEmail)->iconText(), QStringLiteral("Send Email (Item)"));
    // The key is put together from enum values, so no string with a plus as both separator and key
    // has to be parsed.
    QCOMPARE(_controller->menuAction(MW::CmdPasteAsTask)->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Plus));
    // The AID filter actions are told apart by their object names.
    const QStringList names = {"viewAIDFilterOff", "viewAIDFilterIntelligent", "viewAIDFilterToggleAction",
                               "viewAIDFilterToggleInformation", "viewAIDFilterToggleDecision"};
    int i = 0;
    // names is read in step with the enum range, so the five AID filter commands must stay
    // together and in this order. A sixth one in the range would read past the end of the list.
    for (int c = MW::CmdAIDFilterOff; c <= MW::CmdAIDFilterDecisions; ++c)
        QCOMPARE(_controller->menuAction(MW::MenuCommand(c))->objectName(), names.at(i++));
    // Counts the actions with an object name. Five in total, together with the loop above, means
    // that no action outside the AID filter has one.
    int named = 0;
    for (int c = 0; c < MW::CmdCount; ++c)
        named += _controller->menuAction(MW::MenuCommand(c))->objectName().isEmpty() ? 0 : 1;
    QCOMPARE(named, 5);
    // The icons of the table are in the resources (menus hide them).
    for (int c = 0; c < MW::CmdCount; ++c) {
        // Actions without an icon are skipped. An icon made from a file name is not null even when
        // the file is missing, so the pixmap has to be drawn to show that the resource is there.
        QAction *action = _controller->menuAction(MW::MenuCommand(c));
        if (!action->icon().isNull())
            QVERIFY2(!action->icon().pixmap(16, 16).isNull(), qPrintable(action->text()));
    }
    // The loop above would also pass if no action had an icon. This one is required to have one.
    QVERIFY(!_controller->menuAction(MW::CmdAddTaskAutoLevel)->icon().pixmap(32, 32).isNull());
    // Every action belongs to the controller.
    for (int c = 0; c < MW::CmdCount; ++c)
        QCOMPARE(_controller->menuAction(MW::MenuCommand(c))->parent(), _controller.get());
}

// Reads the list that QML makes its shortcuts from, where an entry has one action and one or more
// key sequences, and checks which action a contested key ends up with.
void TestMainMenus::keysGoToTheFirstEntryInMenuOrder()
{
    QHash<QString, QAction *> byKey;
    for (const QVariant &v : _controller->mainMenuModel()->shortcuts()) {
        const QVariantMap e = v.toMap();
        auto *action = qobject_cast<QAction *>(e.value("action").value<QObject *>());
        for (const QString &key : e.value("sequences").toStringList()) {
            // A key may appear once in the whole list. Qt treats two enabled shortcuts with the
            // same sequence as ambiguous and triggers neither in the normal way, so a duplicate
            // would leave the key dead.
            QVERIFY2(!byKey.contains(key), qPrintable(key));
            byKey.insert(key, action);
        }
    }
    QCOMPARE(byKey.value("Ctrl+Shift+T"), _controller->menuAction(MW::CmdAddProjectFromTemplate));
    QCOMPARE(byKey.value("Ctrl+Shift+F"), _controller->menuAction(MW::CmdAIDFilterOff));
    QCOMPARE(byKey.value("Ctrl+Shift+A"), _controller->menuAction(MW::CmdAIDFilterActions));
    QCOMPARE(byKey.value("Ctrl+Shift+J"), _controller->menuAction(MW::CmdAddContext));
    QCOMPARE(byKey.value("Ctrl+N"), _controller->menuAction(MW::CmdAddTaskSublevel));
    QCOMPARE(byKey.value("Ctrl+1"), _controller->menuAction(MW::CmdGoInbox));
    QCOMPARE(byKey.value("Ctrl+8"), _controller->menuAction(MW::CmdGoTrash));
    QCOMPARE(byKey.value("Ctrl+,"), _controller->menuAction(MW::CmdPreferences));
    // Sequences are in portable text, where the plus key is a bare sign: "Ctrl+Alt++" here is the
    // entry that the menu shows as "Ctrl+Alt+Plus".
    QCOMPARE(byKey.value("Ctrl+Alt++"), _controller->menuAction(MW::CmdPasteAsTask));
    QCOMPARE(byKey.value("Ctrl+Z"), _controller->menuAction(MW::CmdUndo));
    // Redo has every key of the platform's standard Redo.
    QCOMPARE(byKey.value("Ctrl+Shift+Z"), _controller->menuAction(MW::CmdRedo));
    // Iterating the hash gives its values, and an action with several keys, such as Redo, is put
    // in the set once.
    QSet<QAction *> withKeys;
    for (QAction *a : byKey)
        withKeys << a;
    // These three entries show no key in the menu tree, so QML must not get one for them either.
    QVERIFY(!withKeys.contains(_controller->menuAction(MW::CmdShowStructure)));
    QVERIFY(!withKeys.contains(_controller->menuAction(MW::CmdFullScreen)));
    QVERIFY(!withKeys.contains(_controller->menuAction(MW::CmdQuickAdd)));
    // New Window and Add Sub Item do have a shortcut of their own, but they are in no menu, and
    // the list is made from menu entries.
    QVERIFY(!withKeys.contains(_controller->menuAction(MW::CmdNewWindow)));
    QVERIFY(!withKeys.contains(_controller->menuAction(MW::CmdAddSubItem)));
}

namespace {
// The action each key reaches, and the key text an entry shows.
QHash<QString, QAction *> actionsByKey(MainMenuModel *model)
{
    // A snapshot, to be taken again after each change of the reserved key. A key listed twice
    // would silently keep its last action here; keysGoToTheFirstEntryInMenuOrder is the test that
    // rejects duplicates.
    QHash<QString, QAction *> byKey;
    for (const QVariant &v : model->shortcuts()) {
        const QVariantMap e = v.toMap();
        for (const QString &key : e.value("sequences").toStringList())
            byKey.insert(key, qobject_cast<QAction *>(e.value("action").value<QObject *>()));
    }
    return byKey;
}

// Searches depth first for the entry that shows the action. The result has three cases: a key
// text, an empty string for an entry shown without a key, and "-" for an action that is not in the
// tree. Tests that expect an empty string thereby also prove that the entry is still there.
QString keyTextOf(MainMenuModel *model, QAction *action, const QVariantList &entries)
{
    for (const QVariant &v : entries) {
        const QVariantMap e = v.toMap();
        if (e.value("kind") == "menu") {
            const QString text = keyTextOf(model, action, e.value("entries").toList());
            // "-" means that this submenu does not have the action, so the search goes on. An
            // empty text is an answer and is returned.
            if (text != "-")
                return text;
        } else if (e.value("kind") == "action" && e.value("action").value<QObject *>() == action) {
            return e.value("keyText").toString();
        }
    }
    return "-";
}
} // namespace

// The plus key is named, so that no key text reads as a doubled sign;
// every other key keeps the system's name.
void TestMainMenus::keyTexts_data()
{
    // The first column is parsed as portable text, the second is what the menu must show. In
    // "Ctrl++" the first plus joins and the second is the key, hence "Ctrl+Plus".
    QTest::addColumn<QString>("portable");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Ctrl and plus") << "Ctrl++" << "Ctrl+Plus";
    QTest::newRow("Ctrl, Shift and plus") << "Ctrl+Shift++" << "Ctrl+Shift+Plus";
    QTest::newRow("plus alone") << "+" << "Plus";
    QTest::newRow("Ctrl and minus") << "Ctrl+-" << "Ctrl+-";
    QTest::newRow("letter") << "Ctrl+Shift+A" << "Ctrl+Shift+A";
    // With several chords the plus is renamed inside its own chord, and the comma between the
    // chords stays.
    QTest::newRow("two chords") << "Ctrl+K, Ctrl++" << "Ctrl+K, Ctrl+Plus";
}

void TestMainMenus::keyTexts()
{
    QFETCH(QString, portable);
    QFETCH(QString, shown);
    // The format is named so that the rows are parsed alike under any system language.
    QCOMPARE(MainMenuModel::keyText(QKeySequence(portable, QKeySequence::PortableText)), shown);
}

// While the desktop holds the global quick-add key, the same key in the
// window opens quick add too; "Actions only" keeps it only while it is off.
void TestMainMenus::reservedKeyGoesToItsOwner()
{
    MainMenuModel *model = _controller->mainMenuModel();
    QAction *quickAdd = _controller->menuAction(MW::CmdQuickAdd);
    QAction *actionsOnly = _controller->menuAction(MW::CmdAIDFilterActions);
    // Counts the model's change signals: one for the first reservation, none when the same one is
    // set again.
    QSignalSpy changed(model, &MainMenuModel::menusChanged);
    model->setReservedShortcut("Ctrl+Shift+A", quickAdd);
    QCOMPARE(changed.size(), 1);
    QHash<QString, QAction *> byKey = actionsByKey(model);
    QCOMPARE(byKey.value("Ctrl+Shift+A"), quickAdd);
    // The reservation takes one key. Its neighbours in the AID Filter menu keep theirs.
    QCOMPARE(byKey.value("Ctrl+Shift+F"), _controller->menuAction(MW::CmdAIDFilterOff));
    QCOMPARE(keyTextOf(model, quickAdd, model->menus()), QKeySequence("Ctrl+Shift+A").toString(QKeySequence::NativeText));
    // Empty and not "-": the entry that lost the key stays in its menu, without a key text.
    QCOMPARE(keyTextOf(model, actionsOnly, model->menus()), QString());
    // Setting the same key again changes nothing.
    model->setReservedShortcut("Ctrl+Shift+A", quickAdd);
    QCOMPARE(changed.size(), 1);
    // Another grabbed key: Quick Add answers to it, and Ctrl+Shift+A is the
    // first menu entry's again.
    model->setReservedShortcut("Ctrl+Alt+Space", quickAdd);
    byKey = actionsByKey(model);
    QCOMPARE(byKey.value("Ctrl+Alt+Space"), quickAdd);
    QCOMPARE(byKey.value("Ctrl+Shift+A"), actionsOnly);
    // The reverse lookup finds the key Quick Add answers to now. With the line before, it shows
    // that the old key was given back when the new one came.
    QCOMPARE(byKey.key(quickAdd), QStringLiteral("Ctrl+Alt+Space"));
    // The key turned off: the menu order alone.
    model->setReservedShortcut(QString(), quickAdd);
    byKey = actionsByKey(model);
    QCOMPARE(byKey.value("Ctrl+Shift+A"), actionsOnly);
    QVERIFY(!byKey.values().contains(quickAdd));
    QCOMPARE(keyTextOf(model, quickAdd, model->menus()), QString());
}

namespace {
// Columns of the expected enabled states, in this order.
const QList<MW::MenuCommand> kEditColumns = {MW::CmdUndo, MW::CmdRedo, MW::CmdCut, MW::CmdCopy, MW::CmdPaste,
                                             MW::CmdPasteAsTask, MW::CmdDuplicate, MW::CmdSelectAll, MW::CmdDelete,
                                             MW::CmdDeselect, MW::CmdAddAttachment, MW::CmdConvertToProject,
                                             MW::CmdAddTaskAutoLevel, MW::CmdAddDecision, MW::CmdDeleteItem};
} // namespace

// The digits of expected follow kEditColumns, 1 for enabled; the blanks group them for reading.
// Comparing rows shows the rules: without editing, text enables Paste as Task ("01") and urls
// enable Paste ("10"). Read-only turns off both, and the last three commands too, but leaves
// Select All.
void TestMainMenus::menuEditTable_data()
{
    QTest::addColumn<int>("selection"); // 0 none, 1 one row editing, 2 one row, 3 two rows, 4 current without rows
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("dashboard");
    QTest::addColumn<QString>("clipboard"); // "", "urls", "text", "html"
    // Undo Redo | Cut Copy | Paste PasteAsTask | Duplicate SelectAll | Delete Deselect |
    // Attachment Convert | AddTask AddDecision DeleteItem
    QTest::addColumn<QString>("expected");

    QTest::newRow("none, empty") << 0 << false << false << "" << "00 00 00 01 00 00 111";
    QTest::newRow("none, text") << 0 << false << false << "text" << "00 00 01 01 00 00 111";
    QTest::newRow("none, urls") << 0 << false << false << "urls" << "00 00 10 01 00 00 111";
    QTest::newRow("none, html, read-only") << 0 << true << false << "html" << "00 00 00 01 00 00 000";
    // On the dashboard Paste stays off even with urls, while Add Attachment and Convert to Project
    // are on without a current task.
    QTest::newRow("none, urls, dashboard") << 0 << false << true << "urls" << "00 00 00 01 00 11 111";
    QTest::newRow("editing, text") << 1 << false << false << "text" << "11 11 11 11 11 11 111";
    QTest::newRow("editing, html, dashboard") << 1 << false << true << "html" << "11 11 01 01 11 11 111";
    QTest::newRow("editing, text, read-only") << 1 << true << false << "text" << "11 11 00 01 00 00 000";
    QTest::newRow("one row, text") << 2 << false << false << "text" << "00 00 01 11 11 11 111";
    QTest::newRow("one row, urls") << 2 << false << false << "urls" << "00 00 10 11 11 11 111";
    QTest::newRow("one row, urls, read-only") << 2 << true << false << "urls" << "00 00 00 01 00 00 000";
    // Duplicate works on two rows, but Add Attachment and Convert to Project do not. Select All is
    // off because this case has no top-level rows.
    QTest::newRow("two rows, no top rows") << 3 << false << false << "" << "00 00 00 10 11 00 111";
    QTest::newRow("two rows, dashboard") << 3 << false << true << "" << "00 00 00 00 11 11 111";
    // A current task without selected rows is enough for Duplicate, Delete and Deselect. Add
    // Attachment and Convert to Project stay off, as they do with two rows.
    QTest::newRow("current, no rows, text") << 4 << false << false << "text" << "00 00 01 11 11 00 111";
}

// Translates the compact columns into the inputs, applies them to a fresh controller and reads the
// states back as a string of 15 digits, so that a failure shows the whole row at once.
void TestMainMenus::menuEditTable()
{
    QFETCH(int, selection);
    QFETCH(bool, readOnly);
    QFETCH(bool, dashboard);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);

    MW::MenuEditInputs in;
    in.hasCurrentTask = selection != 0;
    // Selection 0 to 4 gives 0, 1, 1, 2 and 0 rows. Cases 0 and 4 differ in hasCurrentTask alone,
    // cases 1 and 2 in isEditing.
    in.selectedRowCount = selection == 3 ? 2 : (selection == 1 || selection == 2 ? 1 : 0);
    in.isEditing = selection == 1;
    // The text field can undo and redo and has a selection; the lists are empty.
    in.textUndoAvailable = in.textRedoAvailable = in.hasSelectedText = true;
    // "Select All" with several rows follows whether the list has top-level rows.
    in.modelHasTopLevelRows = selection != 3;
    // The table sets at most one clipboard kind per row, so it says nothing about how several
    // kinds together are ranked.
    in.clipboardHasUrls = clipboard == "urls";
    in.clipboardHasText = clipboard == "text";
    in.clipboardHasHtml = clipboard == "html";
    in.readOnly = readOnly;
    in.onDashboard = dashboard;
    _controller->applyMenuEditState(in);

    QString actual;
    for (MW::MenuCommand c : kEditColumns)
        actual += _controller->menuAction(c)->isEnabled() ? '1' : '0';
    // remove changes the string it is called on, so it works on a copy.
    QCOMPARE(actual, QString(expected).remove(' '));
}

// Send Item by Email depends on the current task, but on the dashboard it is left as it was. That
// makes the order of the calls part of the test: the same inputs give different results after
// different earlier states.
void TestMainMenus::undoRedoAndSendItemFollowTheirInputs()
{
    QAction *send = _controller->menuAction(MW::CmdSendItemByEmail);
    // The state before the first update, which the menu tree shows as "(disabled)".
    QVERIFY(!send->isEnabled());
    MW::MenuEditInputs in;
    in.onDashboard = true;
    in.hasCurrentTask = true;
    _controller->applyMenuEditState(in);
    QVERIFY(!send->isEnabled()); // the dashboard keeps its state
    in.onDashboard = false;
    _controller->applyMenuEditState(in);
    QVERIFY(send->isEnabled());
    // Now the other direction: the task is gone, yet on the dashboard the action stays enabled
    // until the first update away from it.
    in.onDashboard = true;
    in.hasCurrentTask = false;
    _controller->applyMenuEditState(in);
    QVERIFY(send->isEnabled());
    in.onDashboard = false;
    _controller->applyMenuEditState(in);
    QVERIFY(!send->isEnabled());

    // No text field is being edited here, so the lists decide: Undo follows undoListEmpty and Redo
    // follows redoListEmpty, each without affecting the other.
    in.undoListEmpty = false;
    _controller->applyMenuEditState(in);
    QVERIFY(_controller->menuAction(MW::CmdUndo)->isEnabled());
    QVERIFY(!_controller->menuAction(MW::CmdRedo)->isEnabled());
    in.undoListEmpty = true;
    in.redoListEmpty = false;
    in.readOnly = true; // undo and redo do not depend on read-only
    _controller->applyMenuEditState(in);
    QVERIFY(!_controller->menuAction(MW::CmdUndo)->isEnabled());
    QVERIFY(_controller->menuAction(MW::CmdRedo)->isEnabled());
}

// An identifier that the controller does not know gets a neutral answer: no selected state,
// enabled, toggle state 0 and no menu. Were it disabled by default, a new toolbar item would be
// dead until it was handled.
void TestMainMenus::toolbarAnswersForUnknownItems()
{
    const QVariant unknown("QtMainTBIdentifierSomethingElse");
    QVERIFY(!_controller->validateToolbarItemSelected(unknown).isValid());
    QCOMPARE(_controller->validateToolbarItemEnabled(unknown), QVariant(true));
    QCOMPARE(_controller->validateToolbarItemToggleState(unknown), QVariant(0));
    QVERIFY(!_controller->validateToolbarItemMenu(unknown));
    // Comparisons are exact and case-sensitive.
    QVERIFY(!_controller->validateToolbarItemMenu("qtmaintbidentifiersortmenu"));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QUENMARK_TEST_MAIN(TestMainMenus)
#include "tst_mainmenus.moc"
