// The main window's parts on their own: the in-window note editor's values
// as its QML binds and writes them, the note windows closed later, the undo
// lists (Edit menu refreshes, moves between the lists, clearing) and the
// menus' enabled states.
#include "TestEnvironment.h"

#include "controllers/mainwindow/MainWindowMenus.h"
#include "controllers/mainwindow/MainWindowNotes.h"
#include "controllers/mainwindow/MainWindowUndo.h"
#include "core/UndoRedoObject.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"

#include <QAction>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <qqml.h>

// Drives MainWindowNotes, MainWindowUndo and MainWindowMenus directly, without creating a main
// window. The note editor test loads the real QML editor and checks that values travel both ways
// between it and the notes object. The undo tests replace the window's menu refresh with a
// callback and follow records through both lists until they are deleted. The menu test feeds rows
// of edit inputs to plain actions and reads their enabled states. Each test builds its own
// objects; only the QML type registration is shared.
class TestMainWindowParts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noteEditorBindsAndWritesBack();
    void noteEditorItemStartsUnedited();
    void undoRefreshesTheEditMenuOncePerBurst();
    void undoAndRedoMoveRecordsBetweenTheLists();
    void menusEnableByTheEditInputs_data();
    void menusEnableByTheEditInputs();
};

// Qt Test calls this once before the first test. The types have to be registered before a QML
// document that imports them is loaded.
void TestMainWindowParts::initTestCase()
{
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
}

void TestMainWindowParts::noteEditorBindsAndWritesBack()
{
    // Declared before the engine and the editor, so it is destroyed after them and QML bindings
    // never outlive the object they read.
    MainWindowNotes notes;
    QQmlEngine engine;
    XAQMLHelper::setAppImportPath(&engine);
    // The context property must exist before create(), since the editor's bindings look up
    // NoteEditor while it is being built.
    engine.rootContext()->setContextProperty(QStringLiteral("NoteEditor"), &notes);
    // Set before the editor exists, so the checks after creation prove that the initial bindings
    // pick up values already present.
    notes.setItem(QStringLiteral("t7"), 1, true);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/QMLUI/Map/HTMLEditorItem.qml")));
    // create() hands ownership to the caller and returns null on a QML error, in which case the
    // next line reports the component's error text.
    QScopedPointer<QObject> editor(component.create());
    QVERIFY2(editor, qPrintable(component.errorString()));
    // The editor shows the item the values name, and registers itself.
    QCOMPARE(editor->property("itemUID").toString(), QStringLiteral("t7"));
    QCOMPARE(editor->property("itemType").toInt(), 1);
    QVERIFY(editor->property("itemIsReadOnly").toBool());
    QCOMPARE(notes.editor(), editor.data());
    // Another item follows at once.
    notes.setItem(QStringLiteral("cH"), 2, false);
    QCOMPARE(editor->property("itemUID").toString(), QStringLiteral("cH"));
    QCOMPARE(editor->property("itemType").toInt(), 2);
    QVERIFY(!editor->property("itemIsReadOnly").toBool());
    // Filled by the controller: not an edit; typed by the user: an edit,
    // with the editor's text in the values.
    QVERIFY(QMetaObject::invokeMethod(editor.data(), "setComment", Q_ARG(QVariant, QStringLiteral("<p>stored</p>"))));
    QVERIFY(!notes.edited());
    // Only the word is looked for, so the markup around it may differ from what was passed in.
    QVERIFY(notes.text().contains(QStringLiteral("stored")));
    // Setting the property from here stands in for typing; the flag has to reach the notes object
    // through the editor's QML.
    QVERIFY(editor->setProperty("edited", true));
    QVERIFY(notes.edited());
    QCOMPARE(notes.text(), editor->property("itemComment").toString());
    // The values let go of an editor that is gone.
    editor.reset();
    // reset() deletes the editor at once, so a pointer still held here would dangle.
    QCOMPARE(notes.editor(), nullptr);
}

void TestMainWindowParts::noteEditorItemStartsUnedited()
{
    MainWindowNotes notes;
    // The spy starts before the text and the edited flag are set, so a count of 1 also shows that
    // neither of those calls emits itemChanged.
    QSignalSpy item(&notes, &MainWindowNotes::itemChanged);
    notes.setText(QStringLiteral("<p>typed</p>"));
    notes.setEdited(true);
    // Changing the item must drop both the old text and the edited flag; otherwise the text typed
    // for one item could pass for an edit of t8.
    notes.setItem(QStringLiteral("t8"), 0, false);
    QCOMPARE(item.count(), 1);
    QCOMPARE(notes.uid(), QStringLiteral("t8"));
    QVERIFY(notes.text().isEmpty());
    QVERIFY(!notes.edited());
}

void TestMainWindowParts::undoRefreshesTheEditMenuOncePerBurst()
{
    int refreshes = 0;
    // The callback counts refreshes in a local variable captured by reference, so the counter has
    // to be declared before the undo object.
    MainWindowUndo undo([&refreshes]() { ++refreshes; });
    QObject owner;
    for (int i = 0; i < 3; ++i)
        undo.add(new UndoRedoObject(UndoKind::Trash, QStringLiteral("t%1").arg(i), "deleted_flag", "0", "1", &owner));
    // A null record is ignored: the list keeps its three entries.
    undo.add(nullptr);
    QCOMPARE(undo.undoList().size(), 3);
    // The first record at once, the last one after the burst.
    QCOMPARE(refreshes, 1);
    // The wait runs the event loop, which lets the postponed refresh happen. It ends as soon as
    // the count is 2; the 60 seconds are only an upper limit.
    QTRY_COMPARE_WITH_TIMEOUT(refreshes, 2, 60000);
    // A later record refreshes again.
    undo.add(new UndoRedoObject(UndoKind::Trash, QStringLiteral("t9"), "deleted_flag", "0", "1", &owner));
    // Checked without running the event loop, so this refresh must come directly from add(): the
    // earlier burst is over and a new one starts.
    QCOMPARE(refreshes, 3);
}

void TestMainWindowParts::undoAndRedoMoveRecordsBetweenTheLists()
{
    MainWindowUndo undo([]() {});
    // With both lists empty, undo and redo return false and change nothing.
    QVERIFY(!undo.undo(nullptr, nullptr));
    QVERIFY(!undo.redo(nullptr, nullptr));
    // These records have no parent, so clear() is what must get them deleted.
    auto *first = new UndoRedoObject(UndoKind::Trash, QStringLiteral("a"), "deleted_flag", "0", "1");
    auto *second = new UndoRedoObject(UndoKind::Trash, QStringLiteral("b"), "deleted_flag", "0", "1");
    // A QPointer turns null when its object is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<UndoRedoObject> watchFirst = first;
    undo.add(first);
    undo.add(second);
    // Without a list to replay on, the records still move (as the window does).
    QVERIFY(undo.undo(nullptr, nullptr));
    QCOMPARE(undo.undoList(), QList<UndoRedoObject *>{first});
    QCOMPARE(undo.redoList(), QList<UndoRedoObject *>{second});
    QVERIFY(undo.redo(nullptr, nullptr));
    // The redone record returns to the end, so the order is a, b again. The extra parentheses keep
    // the macro from splitting the list at its comma.
    QCOMPARE(undo.undoList(), (QList<UndoRedoObject *>{first, second}));
    QVERIFY(undo.redoList().isEmpty());
    QVERIFY(undo.undo(nullptr, nullptr));
    // At this point a is in the undo list and b in the redo list, so clear() has to empty both.
    undo.clear();
    QVERIFY(undo.undoList().isEmpty());
    QVERIFY(undo.redoList().isEmpty());
    // Waiting with the event loop running allows for a deletion that is deferred rather than
    // immediate.
    QTRY_VERIFY_WITH_TIMEOUT(!watchFirst, 60000);
}

void TestMainWindowParts::menusEnableByTheEditInputs_data()
{
    using C = MainWindowMenuCommands;
    QTest::addColumn<int>("selectedRows");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("undoEmpty");
    QTest::addColumn<QList<int>>("enabled");
    QTest::addColumn<QList<int>>("disabled");
    QTest::newRow("nothing selected") << 0 << false << true << QList<int>{C::CmdSelectAll, C::CmdAddAction}
                                      << QList<int>{C::CmdUndo, C::CmdDelete, C::CmdDuplicate};
    // One selected row is not enough for CmdCut, and CmdRedo stays off because the test leaves the
    // redo input at its default.
    QTest::newRow("one row, an undo record") << 1 << false << false
                                             << QList<int>{C::CmdUndo, C::CmdDelete, C::CmdDuplicate, C::CmdConvertToProject}
                                             << QList<int>{C::CmdCut, C::CmdRedo};
    // Read only wins over the selection: CmdDelete and CmdDuplicate, enabled for one row above,
    // are now off, while CmdSelectAll stays on.
    QTest::newRow("one row, read only") << 1 << true << true << QList<int>{C::CmdSelectAll}
                                        << QList<int>{C::CmdDelete, C::CmdDuplicate, C::CmdAddAction, C::CmdPaste};
}

void TestMainWindowParts::menusEnableByTheEditInputs()
{
    QFETCH(int, selectedRows);
    QFETCH(bool, readOnly);
    QFETCH(bool, undoEmpty);
    QFETCH(QList<int>, enabled);
    QFETCH(QList<int>, disabled);
    MainWindowMenus menus;
    QObject owner;
    // The vector is indexed by command number, so it needs one action for each value below
    // CmdCount.
    QVector<QAction *> actions(MainWindowMenuCommands::CmdCount);
    // The loop variable is a reference, so the new actions land in the vector itself. A new
    // QAction starts enabled, so a disabled one below was switched off by applyEditState().
    for (QAction *&action : actions)
        action = new QAction(&owner);
    menus.setActions(actions);
    // Without the menus built the states still apply to the actions.
    QVERIFY(!menus.isBuilt());
    MainWindowMenuCommands::MenuEditInputs in;
    in.hasCurrentTask = selectedRows > 0;
    in.selectedRowCount = selectedRows;
    in.readOnly = readOnly;
    in.undoListEmpty = undoEmpty;
    // Fixed for all rows, so the table describes a list that has content even when nothing is
    // selected.
    in.modelHasTopLevelRows = true;
    menus.applyEditState(in);
    for (int c : enabled)
        QVERIFY2(menus.action(MainWindowMenuCommands::MenuCommand(c))->isEnabled(), qPrintable(QString::number(c)));
    for (int c : disabled)
        QVERIFY2(!menus.action(MainWindowMenuCommands::MenuCommand(c))->isEnabled(), qPrintable(QString::number(c)));
    // A command number outside the range gives null instead of reading past the actions.
    QCOMPARE(menus.action(MainWindowMenuCommands::MenuCommand(-1)), nullptr);
}

QUENMARK_TEST_MAIN(TestMainWindowParts)
#include "tst_mainwindowparts.moc"
