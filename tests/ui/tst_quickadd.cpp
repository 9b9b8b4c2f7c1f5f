// The quick-add window: what it emits for tasks and lists, the empty-title
// refusal, the dates it carries (and drops after an add), retargeting, the
// saved position and the popover placement.
#include "TestEnvironment.h"
#include "TestDatabase.h"

#include "core/AppGlobals.h"
#include "core/LocaleHelper.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/AIQuickAddInspector.h"
#include "ui/XASideViewContent.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {
// The list lives in a function-local static and is handed out by reference, so the message handler
// can append to it at any moment and cleanupTestCase() reads that same list.
QStringList &qmlWarnings()
{
    static QStringList list;
    return list;
}
// Stands in for Qt's default message output, which is why it prints every message to stderr
// itself. Without that print the log of a failing run would be empty.
void collect(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    // Two conditions must hold: the message is more severe than debug or info, and it names a
    // qrc:/ address. A warning without such an address is printed but does not fail the run.
    if (type != QtDebugMsg && type != QtInfoMsg && msg.contains(QLatin1String("qrc:/")))
        qmlWarnings() << msg;
    fprintf(stderr, "%s\n", qPrintable(msg));
}
} // namespace

// The cases share process-wide state: the theme and settings globals, the message handler and the
// dialog responder are set once, while init() resets dialogs and settings before each case. Each
// case makes its own windows, so no typed text or date passes from one case to the next.
class TestQuickAdd : public QObject
{
    Q_OBJECT

private:
    // Filled by the responder, one entry per dialog in the form "kind:first text". Comparing the
    // whole list with an expected one therefore also proves that no further dialog came up.
    QStringList _dialogs;

private slots:
    // Runs once before the cases. The QML imports are resolved when a window loads its content, so
    // the types have to be registered before the first window is made.
    void initTestCase()
    {
        // The globals are made only if no theme exists yet. The QML registrations sit under the
        // same condition, so they are not repeated for a theme that is already there.
        if (!_xaTheme) {
            _xaTheme = new XATheme(nullptr);
            _xaGlobalsHandler = new XAGlobalsHandler(nullptr);
            qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
            XASymbol::registerQmlTypes();
            qmlRegisterType<LocaleHelper>("com.plomvander.LocaleHelper", 1, 0, "LocaleHelper");
        }
        qInstallMessageHandler(collect);
        // Answers dialogs without a user, so that no case waits for a button. value(0) gives an
        // empty string when a dialog has no texts, where an index would be out of range.
        XAQMLHelper::setResponder([this](const QString &kind, const QStringList &texts) {
            _dialogs << kind + ":" + texts.value(0);
            return 1;
        });
    }

    // A position saved by one case would move the window of the next, and
    // positionIsRememberedOnHide() counts on the default place. The caches are dropped after the
    // settings are cleared, so values read before the clearing do not live on.
    void init()
    {
        _dialogs.clear();
        TestEnvironment::clearSettings();
        dropSettingsCaches();
    }

    // Checked after the last case so that it covers the windows of all of them, including cases
    // that never look at errors(). The message lists every collected warning.
    void cleanupTestCase()
    {
        QVERIFY2(qmlWarnings().isEmpty(), qPrintable(qmlWarnings().join('\n')));
    }

    void loadsWithNamesAndWithoutErrors()
    {
        AIQuickAddInspector window(AIQuickAddInspector::WindowStyle);
        window.show();
        // Runs the event loop for a moment, so that work the QML puts off until after loading also
        // gets its chance to report a problem.
        QTest::qWait(100);
        // value(0) yields a default error when the list is empty, so the message can be built even
        // when there is nothing to report.
        QVERIFY2(window.errors().isEmpty(), qPrintable(window.errors().value(0).toString()));
        QVERIFY(window.rootObject());
        QCOMPARE(window.objectName(), QStringLiteral("dialogQuickAddInspector"));
        QCOMPARE(window.rootObject()->objectName(), QStringLiteral("dialogQuickAddInspector"));
        QCOMPARE(window.size(), QSize(500, 470));
        // These object names are the handles by which items are looked up at run time. A renamed
        // item would still load without an error, so each name is checked and printed if it is not
        // found.
        for (const char *name : {"quickAddTitle", "quickAddNote", "quickAddReminder", "quickAddContextPicker",
                                 "quickAddAdd", "quickAddClear", "commentRibbon"})
            QVERIFY2(XAQMLHelper::findVisualItem(window.rootObject(), name), name);
        AIQuickAddInspector popover(AIQuickAddInspector::PopoverStyle);
        QCOMPARE(popover.objectName(), QStringLiteral("quickAddPopover"));
        // A popover starts at the origin, unlike a window, which takes its saved or default
        // position when made. Its place comes with showForProject().
        QCOMPARE(popover.position(), QPoint(0, 0));
    }

    // Windows made while an engine is shared run on it, each with its own
    // names (the engine's root context gets none of them); their content
    // goes when released, and a window made without a shared engine makes
    // its own again.
    void windowsShareOneEngineWithTheirOwnNames()
    {
        // Declared before the windows, so it is destroyed after them even when a check returns
        // early. The views run on it and must not outlive it.
        QQmlEngine engine;
        XAQMLHelper::setAppImportPath(&engine);
        XASideViewContent::setSharedEngine(&engine);
        auto window = std::make_unique<AIQuickAddInspector>(AIQuickAddInspector::WindowStyle);
        auto popover = std::make_unique<AIQuickAddInspector>(AIQuickAddInspector::PopoverStyle);
        // The shared engine counts at construction. Resetting it here leaves the two existing
        // windows on it, while the window made at the end of this case gets its own.
        XASideViewContent::setSharedEngine(nullptr);
        for (AIQuickAddInspector *view : {window.get(), popover.get()}) {
            QCOMPARE(view->engine(), &engine);
            QVERIFY(XASideViewContent::onSharedEngine(view));
            QVERIFY2(view->errors().isEmpty(), qPrintable(view->errors().value(0).toString()));
            QVERIFY(view->rootObject());
            QCOMPARE(view->rootObject()->objectName(), view->objectName());
            QQmlContext *ctx = XASideViewContent::context(view);
            // Both windows publish a "QtHandler". In the root context the second would replace the
            // first, and the QML of one window would then talk to the other, so each name must sit
            // in the view's own context.
            QVERIFY(ctx != engine.rootContext());
            QCOMPARE(ctx->contextProperty("QtHandler").value<QObject *>(), static_cast<QObject *>(view));
        }
        QVERIFY(!engine.rootContext()->contextProperty("QtHandler").isValid());
        window->show();
        // Loading alone does not show that a view on a shared engine can be displayed, so the case
        // waits until the window is really exposed. The long limit is for slow machines and costs
        // nothing otherwise.
        QTRY_VERIFY_WITH_TIMEOUT(window->isExposed(), 60000);
        QVERIFY(XAQMLHelper::findVisualItem(window->rootObject(), "quickAddTitle"));

        // Takes the QML content out of both views while the window objects stay alive, hence the
        // null root objects. The windows themselves are deleted afterwards, still before the
        // engine.
        XASideViewContent::releaseViews();
        QVERIFY(!window->rootObject());
        QVERIFY(!popover->rootObject());
        window.reset();
        popover.reset();

        AIQuickAddInspector own(AIQuickAddInspector::WindowStyle);
        QVERIFY(own.engine() != &engine);
        QVERIFY(!XASideViewContent::onSharedEngine(&own));
        QVERIFY(own.rootObject());
    }

    // A single blank counts as a title: only the empty string is refused, and the text is not
    // trimmed on this path.
    void titlesAreSentOrRefused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("sent");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("one blank") << QStringLiteral(" ") << true;
        QTest::newRow("a word") << QStringLiteral("Call Anna") << true;
    }

    void titlesAreSentOrRefused()
    {
        QFETCH(QString, title);
        QFETCH(bool, sent);
        AIQuickAddInspector window(AIQuickAddInspector::WindowStyle);
        // The first argument becomes the project reported with each task. With false as the second
        // argument the window stays hidden, which is enough here because the slot is called
        // directly.
        window.showForProject("pA", false, 0, 0, false);
        QSignalSpy tasks(&window, &AIQuickAddInspector::quickAddTask);
        window.quickAddTaskRequested(title, "<p>note</p>");
        QCOMPARE(tasks.count(), sent ? 1 : 0);
        // Checks both directions: a refused title brings exactly one message, and an accepted one
        // brings none.
        QCOMPARE(_dialogs, sent ? QStringList() : QStringList{"message:Empty Task Title"});
        if (sent) {
            QCOMPARE(tasks.at(0).at(0).toString(), QStringLiteral("pA"));
            QCOMPARE(tasks.at(0).at(1).toString(), title);
            QCOMPARE(tasks.at(0).at(2).toString(), QStringLiteral("<p>note</p>"));
        }
    }

    // A reminder goes with its own task only: the next task has none, and
    // the QML "clear" has reset the typed text.
    void datesGoWithOneTaskOnly()
    {
        AIQuickAddInspector window(AIQuickAddInspector::WindowStyle);
        QSignalSpy tasks(&window, &AIQuickAddInspector::quickAddTask);
        QQuickItem *title = XAQMLHelper::findVisualItem(window.rootObject(), "quickAddTitle");
        QVERIFY(title);
        // Each date is reported under a column name. The three known ones travel with the next
        // task; "other" belongs to none of them, so it must not turn up in the signal, although
        // the root item's itemSQLDTS shows it as the last date reported.
        window.dateChanged("review_dt", "2024-03-14 08:00:00 +0000");
        window.dateChanged("start_dt", "2024-03-13 08:00:00 +0000");
        window.dateChanged("end_dt", "2024-03-15 08:00:00 +0000");
        window.dateChanged("other", "2024-01-01 00:00:00 +0000");
        QCOMPARE(window.rootObject()->property("itemSQLDTS").toString(), QStringLiteral("2024-01-01 00:00:00 +0000"));
        // The task's title comes from the argument of the call, not from this field. The text is
        // set only to show that an add empties the field.
        title->setProperty("text", "typed");
        window.quickAddTaskRequested("first", QString());
        window.quickAddTaskRequested("second", QString());
        QCOMPARE(tasks.count(), 2);
        // Arguments 0 to 2 are project, title and note, so mid(3) leaves the dates in the order
        // review, start, end. That differs from the order of a time line: the 14th, the 13th, then
        // the 15th.
        QCOMPARE(tasks.at(0).mid(3), (QList<QVariant>{"2024-03-14 08:00:00 +0000", "2024-03-13 08:00:00 +0000",
                                                       "2024-03-15 08:00:00 +0000"}));
        QCOMPARE(tasks.at(1).mid(3), (QList<QVariant>{QString(), QString(), QString()}));
        QCOMPARE(title->property("text").toString(), QString());
    }

    // Shown from a hidden start, the window is active with the title
    // focused; Escape hides it, from the title or from the context search.
    void escapeHidesTheWindow_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("title") << QString();
        QTest::newRow("context search") << QStringLiteral("quickAddContextFilter");
    }

    void escapeHidesTheWindow()
    {
        QFETCH(QString, focused);
        AIQuickAddInspector window(AIQuickAddInspector::WindowStyle);
        window.showForProject("pA", true, 0, 0, false);
        QTRY_VERIFY(window.isVisible());
        // Key events and active focus need an active window, so the focus checks below would be
        // unreliable before this point.
        QVERIFY(QTest::qWaitForWindowActive(&window, 60000));
        QQuickItem *title = XAQMLHelper::findVisualItem(window.rootObject(), "quickAddTitle");
        QVERIFY(title);
        QTRY_VERIFY(title->hasActiveFocus());
        if (!focused.isEmpty()) {
            // The search field is on the tab with index 2. That tab has to be current before the
            // field can take the focus.
            window.rootObject()->findChild<QObject *>("quickAddTabs")->setProperty("currentIndex", 2);
            QQuickItem *field = XAQMLHelper::findVisualItem(window.rootObject(), focused);
            QVERIFY(field);
            field->forceActiveFocus();
            QTRY_VERIFY(field->hasActiveFocus());
        }
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY(!window.isVisible());
    }

    void aDateReportedWhileLoadingIsDropped()
    {
        AIQuickAddInspector window(AIQuickAddInspector::WindowStyle);
        // Imitates a control that reports its value while the window is being set up for another
        // project. The window is the context object, so the connection ends with it.
        connect(&window, &AIQuickAddInspector::loadItemStarting, &window,
                [&window]() { window.dateChanged("review_dt", "2024-03-14 08:00:00 +0000"); });
        // loadItemStarting is emitted inside this call, so the date arrives in the middle of the
        // load. An empty review date afterwards shows that it was not kept for the first task.
        window.showForProject("pB", false, 0, 0, false);
        QCOMPARE(window.reviewDateText(), QString());
        QCOMPARE(window.targetProjectUID(), QStringLiteral("pB"));
        QVERIFY(!window.isVisible());
    }

    void listTextGoesOutAsTyped()
    {
        AIQuickAddInspector window(AIQuickAddInspector::WindowStyle);
        window.showForProject("GLOBAL INBOX", false, 0, 0, false);
        QSignalSpy lists(&window, &AIQuickAddInspector::quickAddList);
        // The text holds an empty line, an indented line and a CRLF line end on purpose. All three
        // must reach the signal unchanged, so splitting and tidying are left to whoever receives
        // it.
        window.quickAddRequested("one\n\n  two\r\nthree");
        QCOMPARE(lists.count(), 1);
        QCOMPARE(lists.at(0).at(0).toString(), QStringLiteral("GLOBAL INBOX"));
        QCOMPARE(lists.at(0).at(1).toString(), QStringLiteral("one\n\n  two\r\nthree"));
    }

    // What the user typed in the title decides between one task and a
    // list: line ends around a single line (a copied line brings its own)
    // make no list, so the one task keeps the typed note; two lines or
    // more are a list; nothing but line ends is an empty title.
    void typedTitleMakesOneTaskOrAList_data()
    {
        // "task" is the expected title of a single task. When it is empty, "list" decides: true
        // expects a list, false expects the refusal.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("task");
        QTest::addColumn<bool>("list");
        QTest::newRow("one line") << QStringLiteral("Buy milk") << QStringLiteral("Buy milk") << false;
        QTest::newRow("line end after") << QStringLiteral("Buy milk\n") << QStringLiteral("Buy milk") << false;
        QTest::newRow("line ends around") << QStringLiteral("\n\nBuy milk\n\n") << QStringLiteral("Buy milk") << false;
        // Only line ends are taken off the single line. The blanks at both sides are part of the
        // title and stay.
        QTest::newRow("blanks kept") << QStringLiteral("  Buy milk  \n") << QStringLiteral("  Buy milk  ") << false;
        QTest::newRow("markup-like text") << QStringLiteral("<b>x</b> & y\n") << QStringLiteral("<b>x</b> & y") << false;
        QTest::newRow("two lines") << QStringLiteral("One\n\nTwo\n") << QString() << true;
        QTest::newRow("a line of blanks is a line") << QStringLiteral("One\n  ") << QString() << true;
        QTest::newRow("only line ends") << QStringLiteral("\n\n") << QString() << false;
    }

    // Goes through the QML add function, as a user's click would, because the choice between task
    // and list depends on the typed text. The cases above that call the slots directly skip that
    // choice.
    void typedTitleMakesOneTaskOrAList()
    {
        QFETCH(QString, typed);
        QFETCH(QString, task);
        QFETCH(bool, list);
        AIQuickAddInspector window(AIQuickAddInspector::WindowStyle);
        window.showForProject("pA", false, 0, 0, false);
        QSignalSpy tasks(&window, &AIQuickAddInspector::quickAddTask);
        QSignalSpy lists(&window, &AIQuickAddInspector::quickAddList);
        QQuickItem *title = XAQMLHelper::findVisualItem(window.rootObject(), "quickAddTitle");
        QObject *note = window.rootObject()->findChild<QObject *>("quickAddNote");
        QVERIFY(title);
        QVERIFY(note);
        title->setProperty("text", typed);
        // QML functions take their arguments as QVariant, so the string must be wrapped, or the
        // call would not find the function. invokeMethod() reports such a miss only through its
        // result, hence the check.
        QVERIFY(QMetaObject::invokeMethod(note, "setComment", Q_ARG(QVariant, QStringLiteral("the typed note"))));
        QVERIFY(QMetaObject::invokeMethod(window.rootObject(), "add"));
        if (list) {
            QCOMPARE(tasks.count(), 0);
            QCOMPARE(lists.count(), 1);
            // The list carries the text as typed, with the line ends that a single task would
            // lose: "One\n\nTwo\n" keeps its last one.
            QCOMPARE(lists.at(0).at(1).toString(), typed);
        } else if (task.isEmpty()) {
            // Counts cannot be negative, so a sum of 0 proves that neither signal was sent.
            QCOMPARE(tasks.count() + lists.count(), 0);
            QCOMPARE(_dialogs, QStringList{"message:Empty Task Title"});
        } else {
            QCOMPARE(lists.count(), 0);
            QCOMPARE(tasks.count(), 1);
            QCOMPARE(tasks.at(0).at(1).toString(), task);
            // Looks for the text within the note instead of comparing the whole, so the case does
            // not depend on markup around it.
            QVERIFY2(tasks.at(0).at(2).toString().contains(QLatin1String("the typed note")),
                     qPrintable(tasks.at(0).at(2).toString()));
        }
    }

    void savedPositionFallsBackPerAxis_data()
    {
        QTest::addColumn<QPoint>("saved");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // Available 1440 x 860, window 500 x 470, scale 1.
        const QRect screen(0, 0, 1440, 860);
        QTest::newRow("inside") << QPoint(300, 200) << screen << QPoint(300, 200);
        // 1440 - 500 = 940 is the last x at which the window still fits; 941 falls back. The same
        // holds downwards, where 860 - 470 = 390 fits and 391 does not. Only the axis that fails
        // is replaced, by 80 or 120.
        QTest::newRow("right edge exactly") << QPoint(940, 200) << screen << QPoint(940, 200);
        QTest::newRow("past the right") << QPoint(941, 200) << screen << QPoint(80, 200);
        QTest::newRow("past the bottom") << QPoint(300, 391) << screen << QPoint(300, 120);
        QTest::newRow("past both") << QPoint(2000, 2000) << screen << QPoint(80, 120);
        // Saved on a screen left of or above this one that is gone.
        QTest::newRow("left of the screen") << QPoint(-1500, 200) << screen << QPoint(80, 200);
        QTest::newRow("above the screen") << QPoint(300, -700) << screen << QPoint(300, 120);
        // The usable area does not start at 0 (a panel at the left and top).
        const QRect panels(64, 32, 1376, 828);
        QTest::newRow("inside, panels") << QPoint(100, 40) << panels << QPoint(100, 40);
        // The fallback counts from the corner of the usable area: 64 + 80 = 144 and 32 + 120 =
        // 152. The edge in the next row is again 64 + 1376 - 500 = 940 and 32 + 828 - 470 = 390.
        QTest::newRow("under the panels") << QPoint(10, 10) << panels << QPoint(144, 152);
        QTest::newRow("right edge, panels") << QPoint(940, 390) << panels << QPoint(940, 390);
    }

    void savedPositionFallsBackPerAxis()
    {
        QFETCH(QPoint, saved);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        // The calculation takes the screen area, window size and scale as arguments, so screens
        // that this machine does not have can be tried without making a window.
        QCOMPARE(AIQuickAddInspector::positionForSettings(saved.x(), saved.y(), available, 500, 470, 1.0), expected);
    }

    void positionIsRememberedOnHide()
    {
        {
            AIQuickAddInspector window(AIQuickAddInspector::WindowStyle);
            // With the settings just cleared this is the default position, the same 80 and 120
            // used as the fallback above.
            QCOMPARE(window.position(), QPoint(80, 120));
            window.setPosition(200, 100);
            // Hiding is what stores the position. The inner block then destroys this window, so
            // the second one can know the place only from the settings.
            window.hide();
        }
        AIQuickAddInspector again(AIQuickAddInspector::WindowStyle);
        QCOMPARE(again.position(), QPoint(200, 100));
    }

    // The context picker lists the contexts for the placeholder item; a
    // tick links it, and "clear" after an add removes the placeholder links.
    void contextsArePickedForThePlaceholder()
    {
        // The database has to be open before the window is made, because the constructor already
        // works on it: it removes the old placeholder link inserted below.
        QSqlDatabase db = TestDatabase::openFreshMaster();
        QSqlQuery q(db);
        QVERIFY(q.exec("insert into aicontexts (uid, subject) values ('C1', '@Desk')"));
        QVERIFY(q.exec("insert into aiitemcontext (uid, itemuid, contextuid, type) values ('OLD', 'QUICK ADD TEMP', 'C1', '')"));
        AIQuickAddInspector window(AIQuickAddInspector::WindowStyle);
        // Stale placeholder links of an earlier run are gone.
        QCOMPARE(TestDatabase::rowCount("aiitemcontext"), 0);
        QQuickItem *picker = XAQMLHelper::findVisualItem(window.rootObject(), "quickAddContextPicker");
        QVERIFY(picker);
        window.resetContextModelForSelector("quickAddContextPicker");
        auto *model = qobject_cast<QAbstractItemModel *>(picker->property("contextModel").value<QObject *>());
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 1);
        // There is one context in the table, so row 0 is C1. The query that follows reads the link
        // from the database, which shows that the tick was written and not only displayed.
        QMetaObject::invokeMethod(model, "switchSelectionOnItem", Q_ARG(int, 0));
        QVERIFY(q.exec("select count(*) from aiitemcontext where itemuid='QUICK ADD TEMP' and contextuid='C1'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        window.filterDisplayContentBy("quickAddContextPicker", QString(), "nothing like it");
        // The model is read from the picker again because filtering may have given it another one;
        // the old pointer is not relied on.
        model = qobject_cast<QAbstractItemModel *>(picker->property("contextModel").value<QObject *>());
        QCOMPARE(model->rowCount(), 0);
        window.quickAddTaskRequested("Task", QString());
        QCOMPARE(TestDatabase::rowCount("aiitemcontext"), 0);
        TestDatabase::closeMaster();
    }

    void popoverNearTheRightEdgeStaysOnScreen()
    {
        AIQuickAddInspector popover(AIQuickAddInspector::PopoverStyle);
        const int screenWidth = QGuiApplication::screens().first()->geometry().width();
        popover.showForProject("GLOBAL INBOX", true, screenWidth - 10, 30, true);
        // The popover is 500 wide and keeps 16 pixels from the right edge. Centred on a point 10
        // pixels from that edge it would run off the screen, so it is moved left and its handle
        // offset grows to 500 + 16 - 10 = 506.
        const int left = screenWidth - 500 - 16;
        QCOMPARE(popover.position(), QPoint(left, 30));
        QCOMPARE(popover.rootObject()->property("pickerPointToX").toInt(), screenWidth - 10 - left);
        QVERIFY(popover.rootObject()->property("pickerShowHandle").toBool());
        popover.showForProject("GLOBAL INBOX", true, 400, 30, true);
        // Away from the edge the popover is centred on the point: 400 - 500 / 2 = 150, with the
        // handle at 250, its middle.
        QCOMPARE(popover.position(), QPoint(150, 30));
        QCOMPARE(popover.rootObject()->property("pickerPointToX").toInt(), 250);
    }
};

QUENMARK_TEST_MAIN(TestQuickAdd)
#include "tst_quickadd.moc"
