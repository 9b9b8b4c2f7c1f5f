// The note window over a real task model: when edits are written (once, on
// focus loss or hide), that a reload between edit and save still reaches the
// right task, read-only refusals, following the model without losing a
// pending edit, and the window's size rules.
#include "TestEnvironment.h"
#include "../models/TaskFixture.h"

#include "core/AppGlobals.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/AICommentInspector.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTextDocument>
#include <QtTest>
#include <memory>

// Most tests take the same path: show a note, change the text, see that the edit is pending, then
// lose focus or hide and read the database. init() builds database, model and window anew for each
// test, so no pending edit passes from one to the next.
class TestNoteWindow : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase _db;
    // Declared before _window, so the window, which is given a plain pointer to this model, is
    // destroyed first. cleanup() keeps the same order.
    std::unique_ptr<ActionModel> _model;
    std::unique_ptr<AICommentInspector> _window;
    // Filled by the responder set in initTestCase() as kind and first text, such as "message:Read
    // Only Access", and emptied by init(). Comparing the whole list also shows that no second
    // dialog came.
    QStringList _dialogs;

    QString field(const QString &table, const QString &uid, const QString &column)
    {
        QSqlQuery q(_db);
        q.prepare(QStringLiteral("select %1 from %2 where uid=?").arg(column, table));
        q.addBindValue(uid);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

    // Looked up at each call because init() makes a new window for every test. It searches _window
    // alone; a second window has to be searched by hand, as projectAndContextNotes() does.
    QQuickItem *textArea() const { return XAQMLHelper::findVisualItem(_window->rootObject(), "commentTextArea"); }

    // Types into the editor as the user would: the QML reports the change.
    void type(const QString &html) { textArea()->setProperty("text", html); }

    // The editor's text property gives the note with its markup. getText() over the whole length
    // gives the plain characters, which can be compared without knowing how the editor writes its
    // HTML.
    QString editorPlainText() const
    {
        QString text;
        QMetaObject::invokeMethod(textArea(), "getText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0),
                                  Q_ARG(int, textArea()->property("length").toInt()));
        return text;
    }

    // Calls the window's reaction directly, so saving on focus loss can be tested without a window
    // system that really moves the focus.
    void loseFocus() { _window->windowActivationChanged(); }

    // A stored rich note as the user reads it.
    QString storedPlain(const QString &uid)
    {
        // The editor writes a whole HTML document around the note, so the stored text is parsed
        // and compared by its plain content.
        QTextDocument document;
        document.setHtml(field("aiitems", uid, "comment"));
        return document.toPlainText();
    }

private slots:
    void initTestCase()
    {
        // The globals and the QML types are needed once per process, so they are made only if no
        // theme exists yet.
        if (!_xaTheme) {
            _xaTheme = new XATheme(nullptr);
            _xaGlobalsHandler = new XAGlobalsHandler(nullptr);
            qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
            XASymbol::registerQmlTypes();
        }
        ActionModel::installProjectLookup();
        // Answers each dialog with 1 and records it, so that no test stops to wait for a user.
        // value(0) gives an empty text when the list is empty.
        XAQMLHelper::setResponder([this](const QString &kind, const QStringList &texts) {
            _dialogs << kind + ":" + texts.value(0);
            return 1;
        });
    }

    // The rows go in before the model is made, because makeModel() is expected to find them: T1 is
    // looked up right after. The tasks carry a delegatedto of "1" so that a test can see whether
    // saving a note changes a field beside it.
    void init()
    {
        _dialogs.clear();
        TaskFixture::pinClock();
        _db = TestDatabase::openFreshMaster();
        using TaskFixture::insertRow;
        insertRow(_db, "aiprojects", {{"uid", "P1"}, {"name", "Home"}, {"comment", "<p>project note</p>"}});
        insertRow(_db, "aiprojects", {{"uid", "P2"}, {"name", "Elsewhere"}});
        // These two extra fields set PS apart from P1: its note and that of its task TS are
        // read-only in the tests below.
        insertRow(_db, "aiprojects",
                  {{"uid", "PS"}, {"name", "Shared"}, {"informonprogress", "KEY"}, {"publish_flag", "0"},
                   {"comment", "<p>shared note</p>"}});
        insertRow(_db, "aicontexts", {{"uid", "C1"}, {"subject", "@Desk"}, {"comment", ""}});
        TaskFixture::task(_db, "T1", "P1", "First", {{"comment", "<p>stored one</p>"}, {"delegatedto", "1"}});
        TaskFixture::task(_db, "T2", "P1", "Second", {{"comment", "<p>stored two</p>"}, {"delegatedto", "1"}});
        TaskFixture::task(_db, "TS", "PS", "Shared task", {{"comment", "<p>shared stored</p>"}, {"delegatedto", "1"}});
        _model.reset(TaskFixture::makeModel(_db, TaskFixture::view("P1")));
        QVERIFY(_model->indexForUID("T1", QString()).isValid());
        _window.reset(new AICommentInspector);
        // An error in the window's QML would otherwise show up later as a missing item. Here it
        // ends the test with the first error as the message.
        QVERIFY2(_window->errors().isEmpty(), qPrintable(_window->errors().value(0).toString()));
        _window->setModel(_model.get());
    }

    void cleanup()
    {
        // The window goes first, since it still refers to the model.
        _window.reset();
        _model.reset();
    }

    void loadsTheTaskNote()
    {
        _window->showForTask("T1", true);
        QCOMPARE(_window->rootObject()->property("windowTitle").toString(), QStringLiteral("First"));
        QCOMPARE(_window->rootObject()->property("itemUID").toString(), QStringLiteral("T1"));
        QVERIFY(!_window->rootObject()->property("itemIsReadOnly").toBool());
        QCOMPARE(editorPlainText(), QStringLiteral("stored one"));
        // Loading puts text into the editor, which reports a change just as typing does. That must
        // not count as an edit, or opening a note would lead to a write.
        QVERIFY(!_window->hasPendingEdit());
        QCOMPARE(_window->size(), QSize(500, 620));
    }

    void editAndFocusLossWriteOnce()
    {
        _window->showForTask("T1", false);
        QSignalSpy updated(_window.get(), &AICommentInspector::taskCommentUpdated);
        type("<p>typed <b>bold</b></p>");
        QVERIFY(_window->hasPendingEdit());
        // Until focus is lost the edit is held by the window alone and the database keeps the old
        // note.
        QVERIFY(field("aiitems", "T1", "comment").contains("stored one"));
        loseFocus();
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.at(0).at(0).toString(), QStringLiteral("T1"));
        QVERIFY(field("aiitems", "T1", "comment").contains("typed"));
        QCOMPARE(field("aiitems", "T1", "delegatedto"), QStringLiteral("1"));
        // With the edit written, nothing is pending any more, so neither another focus loss nor a
        // direct save writes or signals again.
        loseFocus();
        _window->saveCachedUpdate();
        QCOMPARE(updated.count(), 1);
        QVERIFY(field("aiitems", "T2", "comment").contains("stored two"));
    }

    // The edit was cached before the model rebuilt its rows: the save finds
    // the task again and writes nowhere else.
    void reloadBetweenEditAndSaveWritesTheRightTask()
    {
        _window->showForTask("T2", false);
        type("<p>second edited</p>");
        _model->reloadItems();
        // Hiding saves as well. The reload in between has replaced the model's rows, so an index
        // kept from before it could point at nothing or at T1.
        _window->hideCommentInspector();
        QVERIFY(field("aiitems", "T2", "comment").contains("second edited"));
        QVERIFY(field("aiitems", "T1", "comment").contains("stored one"));
    }

    void aTaskNoLongerLoadedIsWrittenByUID()
    {
        _window->showForTask("T1", false);
        type("<p>while elsewhere</p>");
        std::unique_ptr<ActionModel> other(TaskFixture::makeModel(_db, TaskFixture::view("P2")));
        // The new model holds project P2, where T1 does not occur. The save finds no row for it
        // and has to write to the database by the uid it kept.
        _window->setModel(other.get());
        QVERIFY(!other->indexForUID("T1", QString()).isValid());
        QSignalSpy closed(_window.get(), &AICommentInspector::closeRequested);
        _window->hide();
        QCOMPARE(closed.count(), 1);
        QVERIFY(field("aiitems", "T1", "comment").contains("while elsewhere"));
        QCOMPARE(field("aiitems", "T1", "delegatedto"), QStringLiteral("1"));
        // The other model is destroyed when this test ends, before cleanup() takes the window
        // down, so the window gets its first model back.
        _window->setModel(_model.get());
    }

    void readOnlyTaskReverts()
    {
        _window->showForTask("TS", false);
        QVERIFY(_window->rootObject()->property("itemIsReadOnly").toBool());
        // The editor refuses typing; a change that still arrives is reverted.
        _window->cachedCommentChanged("TS", "<p>changed</p>");
        QCOMPARE(_dialogs, QStringList{"message:Read Only Access"});
        QVERIFY(!_window->hasPendingEdit());
        QCOMPARE(editorPlainText(), QStringLiteral("shared stored"));
        // The refused text was dropped and not kept for later, so this save has nothing to write.
        _window->saveCachedUpdate();
        QVERIFY(field("aiitems", "TS", "comment").contains("shared stored"));
    }

    void readOnlyProjectReverts()
    {
        _window->showForProject("PS", false);
        QVERIFY(_window->rootObject()->property("itemIsReadOnly").toBool());
        // Projects have a slot of their own for a change, with the same outcome as for tasks: one
        // message, no pending edit and the stored note back in the editor.
        _window->cachedProjectCommentChanged("PS", "<p>changed</p>");
        QCOMPARE(_dialogs, QStringList{"message:Read Only Access"});
        QVERIFY(!_window->hasPendingEdit());
        QCOMPARE(editorPlainText(), QStringLiteral("shared note"));
    }

    void projectAndContextNotes()
    {
        _window->showForProject("P1", false);
        QCOMPARE(_window->rootObject()->property("itemType").toInt(), 1);
        QSignalSpy project(_window.get(), &AICommentInspector::projectCommentUpdated);
        type("<p>project edited</p>");
        loseFocus();
        QCOMPARE(project.count(), 1);
        QVERIFY(field("aiprojects", "P1", "comment").contains("project edited"));

        // A second window on the same model, destroyed at the end of the test and so before the
        // model. Contexts have their own signal and table, and this time the save comes from
        // hiding.
        AICommentInspector contextWindow;
        contextWindow.setModel(_model.get());
        contextWindow.showForContext("C1", false);
        QSignalSpy context(&contextWindow, &AICommentInspector::contextCommentUpdated);
        XAQMLHelper::findVisualItem(contextWindow.rootObject(), "commentTextArea")->setProperty("text", "<p>desk</p>");
        contextWindow.hideCommentInspector();
        QCOMPARE(context.count(), 1);
        QVERIFY(field("aicontexts", "C1", "comment").contains("desk"));
    }

    // A change of the task's row while an edit is pending refreshes the
    // title but keeps what the user typed; another row changes nothing.
    void pendingEditSurvivesAModelChange()
    {
        _window->showForTask("T1", false);
        type("<p>still typing</p>");
        QSignalSpy loads(_window.get(), &AICommentInspector::loadItemStarting);
        const QModelIndex t2 = _model->indexForUID("T2", QString());
        // A change in T2's row must not start a load for T1. The spy is checked before T1 is
        // touched, so the later count belongs to T1's own change.
        _model->setData(_model->index(t2.row(), ActionModel::getColumnFromFieldName("name"), t2.parent()), "Second!");
        QCOMPARE(loads.count(), 0);
        const QModelIndex t1 = _model->indexForUID("T1", QString());
        _model->setData(_model->index(t1.row(), ActionModel::getColumnFromFieldName("name"), t1.parent()), "Renamed");
        // A lower limit, because what matters is that the row's change reached the window, not how
        // many times it was signalled.
        QVERIFY(loads.count() >= 1);
        QCOMPARE(_window->rootObject()->property("windowTitle").toString(), QStringLiteral("Renamed"));
        QCOMPARE(editorPlainText(), QStringLiteral("still typing"));
        loseFocus();
        QVERIFY(field("aiitems", "T1", "comment").contains("still typing"));
    }

    // Typing, a save on focus loss and then a change in the task's row
    // (the main window shows the saved note, the task is renamed): the
    // editor keeps its text, cursor and undo steps, and undoing the typing
    // writes the note as it was.
    void undoAfterASaveAndAReload()
    {
        _window->showForTask("T1", false);
        QQuickItem *area = textArea();
        const int end = area->property("length").toInt();
        // Inserted and not set through type(): setting the text property replaces the document and
        // with it the undo steps this test is about. The position is the note's length, 10 for
        // "stored one", so the words are added at the end.
        QVERIFY(QMetaObject::invokeMethod(area, "insert", Q_ARG(int, end), Q_ARG(QString, QStringLiteral("! more"))));
        QCOMPARE(editorPlainText(), QStringLiteral("stored one! more"));
        QVERIFY(area->property("canUndo").toBool());
        // Neither the start nor the end, so a reload that sets the text again would give itself
        // away by moving the cursor.
        area->setProperty("cursorPosition", 3);
        loseFocus();
        QCOMPARE(storedPlain("T1"), QStringLiteral("stored one! more"));
        const QModelIndex t1 = _model->indexForUID("T1", QString());
        // Refreshes the window while nothing is pending. The note in the row equals what the
        // editor shows, so the title changes and the document is left alone.
        _model->setData(_model->index(t1.row(), ActionModel::getColumnFromFieldName("name"), t1.parent()), "Renamed");
        QCOMPARE(_window->rootObject()->property("windowTitle").toString(), QStringLiteral("Renamed"));
        QCOMPARE(editorPlainText(), QStringLiteral("stored one! more"));
        QCOMPARE(area->property("cursorPosition").toInt(), 3);
        QVERIFY(area->property("canUndo").toBool());
        QVERIFY(QMetaObject::invokeMethod(area, "undo"));
        QCOMPARE(editorPlainText(), QStringLiteral("stored one"));
        // The undone text differs from the note saved a moment ago, so it counts as an edit again
        // and is written.
        loseFocus();
        QCOMPARE(storedPlain("T1"), QStringLiteral("stored one"));
        // A note changed elsewhere still reaches the editor.
        _model->setData(_model->index(t1.row(), ActionModel::getColumnFromFieldName("comment"), t1.parent()),
                        "<p>changed elsewhere</p>");
        QCOMPARE(editorPlainText(), QStringLiteral("changed elsewhere"));
    }

    void typingBackToTheStoredTextWritesNothing()
    {
        _window->showForTask("T1", false);
        // Taken from the model and not written out here, so that the text given back below is
        // exactly the one the window compares with.
        const QString stored = _model->index(_model->indexForUID("T1", QString()).row(),
                                             ActionModel::getColumnFromFieldName("comment"),
                                             _model->indexForUID("T1", QString()).parent()).data(Qt::EditRole).toString();
        QSignalSpy updated(_window.get(), &AICommentInspector::taskCommentUpdated);
        _window->cachedCommentChanged("T1", "<p>other</p>");
        QVERIFY(_window->hasPendingEdit());
        // Back at the stored text the pending edit is dropped altogether, so the focus loss finds
        // nothing to write and no signal is sent.
        _window->cachedCommentChanged("T1", stored);
        QVERIFY(!_window->hasPendingEdit());
        loseFocus();
        QCOMPARE(updated.count(), 0);
        QCOMPARE(field("aiitems", "T1", "comment"), stored);
    }

    // A long note: the list's row keeps only its start; the window loads
    // the whole note, and an edit down to that start is a change it writes.
    void longNoteWholeInTheWindow()
    {
        QString whole = QStringLiteral("<p>");
        // Four times the kept length makes sure that the list's row has to cut the note, whatever
        // that length is.
        while (whole.size() < 4 * ActionModel::kNoteKeptCharacters)
            whole += QStringLiteral("A long note about the garden beds. ");
        whole += QStringLiteral("The end.</p>");
        TaskFixture::task(_db, "T3", "P1", "Third", {{"comment", whole}, {"delegatedto", "1"}});
        // The task was inserted straight into the database after init() had built the model, so
        // the model has to read it first.
        _model->reloadItems();
        const QModelIndex row = _model->indexForUID("T3", QString());
        QVERIFY(row.isValid());
        const QString kept = _model->keptNote(row);
        QVERIFY(kept.size() < whole.size());

        _window->showForTask("T3", false);
        // The last words lie far beyond the part the row keeps, so finding them shows that the
        // editor got the whole note.
        QVERIFY(editorPlainText().endsWith(QStringLiteral("The end.")));
        QSignalSpy updated(_window.get(), &AICommentInspector::taskCommentUpdated);
        // Equal to what the row holds, but shorter than the stored note. Compared with the row it
        // would look unchanged and the edit would be lost, so the window has to compare with the
        // whole note.
        _window->cachedCommentChanged("T3", kept);
        QVERIFY(_window->hasPendingEdit());
        loseFocus();
        QCOMPARE(updated.count(), 1);
        QCOMPARE(field("aiitems", "T3", "comment"), kept);
    }

    void sizeRules()
    {
        _window->showForTask("T1", true);
        _window->startResizeTrigger(10, 10);
        _window->resizeTrigger(-400, -600);
        // The pointer goes from (10, 10) to (-400, -600), a change of -410 and -610. From 500 x
        // 620 that would leave 90 x 10, so the smallest size of 425 x 180 applies.
        QCOMPARE(_window->size(), QSize(425, 180));
        _window->startMoveTrigger(5, 5);
        const QPoint before = _window->position();
        // Moves by the distance from the start point: (25, 15) less (5, 5) is (20, 10).
        _window->moveTrigger(25, 15);
        QCOMPARE(_window->position(), before + QPoint(20, 10));
        _window->pinWindow();
        QVERIFY(_window->isWindowPinned());
        // Pinning also gives up the size reached by dragging and returns to 500 x 620.
        QCOMPARE(_window->size(), QSize(500, 620));
        QVERIFY(_window->flags() & Qt::WindowStaysOnTopHint);
        _window->unpinWindow();
        QVERIFY(!_window->isWindowPinned());
        // Compared as a whole, not by one flag as above, so anything left over from pinning would
        // show.
        QCOMPARE(_window->flags(), Qt::Window | Qt::FramelessWindowHint);
    }

    // The note window with a formatted note and a link, as a picture under
    // a virtual X server (note-window.png).
    void screenshot()
    {
        // The offscreen platform is the usual one without a display, and there the test is
        // skipped, not failed.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("pictures are taken under a virtual X server");
        QSqlQuery q(_db);
        q.prepare("update aiitems set name=?, comment=? where uid='T1'");
        q.addBindValue(QStringLiteral("Plan the garden"));
        q.addBindValue(QStringLiteral(
            "<p><b>Before the weekend</b></p>"
            "<ul><li>Buy <i>tomato</i> seedlings</li><li>Order <u>two bags</u> of soil</li></ul>"
            "<ol><li>Dig the beds</li><li>Water in the evening</li></ol>"
            "<p>Planting guide: <a href=\"https://example.org/garden\">example.org/garden</a></p>"));
        QVERIFY(q.exec());
        // The note was changed by SQL behind the model's back, so the model reads it again before
        // the window loads it.
        _model->reloadItems();
        _window->showForTask("T1", true);
        QVERIFY(QTest::qWaitForWindowExposed(_window.get(), 60000));
        QTest::qWait(300);
        QVERIFY(editorPlainText().contains("Planting guide"));
        // The first frame settles the sizes; the second shows them.
        _window->grabWindow();
        QTest::qWait(100);
        const QImage image = _window->grabWindow();
        QVERIFY(!image.isNull());
        // A relative name, so the picture lands in the directory the test is run from.
        QVERIFY(image.save(QStringLiteral("note-window.png")));
    }
};

QUENMARK_TEST_MAIN(TestNoteWindow)
#include "tst_notewindow.moc"
