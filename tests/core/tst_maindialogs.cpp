// The real main window QML with its three dialogs: a controller asks through
// XAQMLHelper, the dialog opens with the texts and buttons asked for, the
// user's input and button come back.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/XAQuickItemViewDrag.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <functional>

// Drives the blocking dialog calls of XAQMLHelper against a QML window that is loaded once for the
// whole class. The exec calls return only when the dialog is answered, so a test first plants its
// checks and its button press with whenOpen and then makes the call; the planted code runs from
// timer events while the call waits. The returned code and the values kept in the helper are
// compared afterwards. The tests share one engine, one root window and one warning list, which is
// why a test waits for its dialog to vanish or puts the window's size back.
class TestMainDialogs : public QObject
{
    Q_OBJECT

    QQmlApplicationEngine *m_engine = nullptr;
    // The first root object of m_engine, which owns it: deleting the engine ends its life too.
    QObject *m_root = nullptr;
    // Handed to QML by address. As a member it outlives the engine, which cleanupTestCase deletes
    // while this object still exists.
    XAGlobalsHandler m_globals;
    // Gathers the engine's warnings from before the window loads until the engine is deleted; a
    // single entry fails the run in cleanupTestCase.
    QStringList m_warnings;

    // Searches the whole object tree below the root window by objectName. The type argument
    // narrows the search, and an object of another type, like a missing one, gives null. Callers
    // that go on to read a property therefore rely on the name being there.
    template <typename T = QObject>
    T *item(const char *name) const
    {
        return m_root->findChild<T *>(QString::fromLatin1(name));
    }

    bool isVisible(const char *name) const
    {
        // A missing item counts as not visible, so false stands for "hidden or not there".
        QObject *o = item(name);
        return o && o->property("visible").toBool();
    }

    // Runs `act` once `ready` holds (polled from inside the dialog's loop).
    void whenTrue(std::function<bool()> ready, std::function<void()> act)
    {
        // Parented to the test object, so a poll whose condition never comes true is still deleted
        // in the end.
        auto *poll = new QTimer(this);
        poll->setInterval(5);
        // Both functions are copied into the lambda, since whenTrue returns long before the timer
        // fires. What they themselves capture by reference must live until then; the tests ensure
        // this by blocking in the exec call.
        connect(poll, &QTimer::timeout, this, [=]() {
            if (ready()) {
                // Stopped before `act` runs: `act` may press a button or let events run, and
                // another tick would start it a second time. Deletion is deferred because this
                // code runs inside the timer's own signal, and the copy of `act` lives in that
                // connection.
                poll->stop();
                poll->deleteLater();
                act();
            }
        });
        poll->start();
    }

    // Runs `act` once the dialog `dialogName` is open.
    void whenOpen(const char *dialogName, std::function<void()> act)
    {
        // Waits for `opened` and not for `visible`: a Qt Quick Controls popup is visible while its
        // enter transition still runs, but opened only after it. The name is captured as a bare
        // pointer, so it has to be a string literal or otherwise outlast the poll.
        whenTrue([=]() {
            QObject *dialog = item(dialogName);
            return dialog && dialog->property("opened").toBool();
        }, act);
    }

    QString heading() const { return item("messageDialogHeading")->property("text").toString(); }

    void press(const char *buttonName)
    {
        // The checks in here leave press() alone, not the calling lambda; the test is still marked
        // as failed, with the button's name as the message.
        QObject *button = item(buttonName);
        QVERIFY2(button, buttonName);
        QVERIFY2(button->property("visible").toBool(), buttonName);
        // Emits the button's clicked signal directly, so no mouse position or window focus is
        // involved. The visibility check above is what keeps a hidden button from being "pressed".
        QMetaObject::invokeMethod(button, "clicked");
    }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before the first QML that imports Qt Quick Controls is
        // loaded; later calls have no effect.
        QQuickStyle::setStyle("Fusion");
        qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
        XASymbol::registerQmlTypes();
        // The work area's own items (its pickers' balloon among them).
        XAQuickItemViewDrag::registerQmlTypes();
        m_engine = new QQmlApplicationEngine;
        // Connected before load(), so that warnings raised while the window is being built are
        // caught as well.
        connect(m_engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &list) {
            for (const QQmlError &e : list)
                m_warnings << e.toString();
        });
        QQmlContext *ctx = m_engine->rootContext();
        // The context properties are set before load(), because the bindings of the window are
        // evaluated for the first time while it is created.
        ctx->setContextProperty("__x", QVariant(0));
        ctx->setContextProperty("__y", QVariant(0));
        ctx->setContextProperty("__width", 1100);
        ctx->setContextProperty("__height", 700);
        ctx->setContextProperty("__xaGlobalsHandler", &m_globals);
        ctx->setContextProperty("qtPixelScaleFactor", 1.0);
        // What the main window controller publishes before the window loads.
        ctx->setContextProperty("__showOnStartup", true);
        ctx->setContextProperty("qtProjectDockVisible", true);
        // Binds these names to null. A name that is not defined at all would raise a
        // ReferenceError in QML, and that warning would fail cleanupTestCase.
        for (const char *name : {"QtHandler", "QtApplicationHandler", "focusSelectionModel", "projectSelectionModel",
                                 "contextSelectionModel"})
            ctx->setContextProperty(name, static_cast<QObject *>(nullptr));
        m_engine->load(QUrl("qrc:///QMLUI/mainOSX.qml"));
        // A load that fails leaves the list empty, so this has to come before first().
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_root = m_engine->rootObjects().first();
        // Makes this window the one the helper calls work on; it is withdrawn again in
        // cleanupTestCase.
        setQMLRootItem(m_root);
        // Waits up to 60 seconds for the window to appear on screen, and returns as soon as it
        // does.
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QWindow *>(m_root), 60000));
    }

    void cleanupTestCase()
    {
        // Withdrawn before the engine goes, as the root window is destroyed together with it.
        setQMLRootItem(nullptr);
        delete m_engine;
        // Checked at the very end, so a warning from any test counts and not just one from
        // loading. The joined texts become the failure message.
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join("\n")));
    }

    void theWorkAreaOffersHideAllPicker()
    {
        // The work area is loaded on request (the controller asks once the
        // window is built).
        QVERIFY(QMetaObject::invokeMethod(m_root, "loadMapExtContainer"));
        QQuickItem *loader = item<QQuickItem>("applicationWindowLoader_");
        QVERIFY(loader);
        // A Loader's `item` is null until its component has been created; the check below stops
        // the test before the null would be used.
        QQuickItem *workArea = loader->property("item").value<QQuickItem *>();
        QVERIFY(workArea);
        QCOMPARE(workArea->objectName(), QStringLiteral("mapLayoutItem"));
        // The method is looked up by its full signature, parentheses included; indexOfMethod gives
        // -1 when there is none.
        QVERIFY(workArea->metaObject()->indexOfMethod("hideAllPicker()") >= 0);
        XAQMLHelper::hideAllPicker();
    }

    void messageDialogShowsItsTextsAndButtons_data()
    {
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QByteArray>("pressed");
        QTest::addColumn<int>("code");
        // The three rows cover the three return codes: 1 for OK, 0 for Cancel, 2 for Help. The
        // first row shows all three buttons; the other two leave one text empty, which must hide
        // that button.
        QTest::newRow("ok of three") << "More Info" << "Cancel" << QByteArray("messageDialogOkButton") << 1;
        QTest::newRow("cancel") << "" << "Cancel" << QByteArray("messageDialogCancelButton") << 0;
        QTest::newRow("help") << "More Info" << "" << QByteArray("messageDialogHelpButton") << 2;
    }

    void messageDialogShowsItsTextsAndButtons()
    {
        QFETCH(QString, help);
        QFETCH(QString, cancel);
        QFETCH(QByteArray, pressed);
        QFETCH(int, code);
        // Set as the last step of the checks. A failed comparison leaves just the lambda, so this
        // flag tells whether the checks ran through.
        bool checked = false;
        // Planted before the exec call, which does not return until a button is pressed. Capturing
        // the locals by reference works because this function is still waiting in that call when
        // the lambda runs.
        whenOpen("messageDialog", [&]() {
            QCOMPARE(item("messageDialogHeading")->property("text").toString(), QString("Delete the project?"));
            QCOMPARE(item("messageDialogInformativeText")->property("text").toString(), QString("It goes to the trash."));
            QCOMPARE(isVisible("messageDialogHelpButton"), !help.isEmpty());
            QCOMPARE(isVisible("messageDialogCancelButton"), !cancel.isEmpty());
            QCOMPARE(item("messageDialogOkButton")->property("text").toString(), QString("Delete"));
            checked = true;
            press(pressed.constData());
        });
        XAQMLHelper helper;
        QCOMPARE(helper.execDialogForApplication("Delete Project", "Delete the project?", "It goes to the trash.",
                                                 "", help, cancel, "Delete"), code);
        QVERIFY(checked);
        // The call may return while the dialog is still fading out. Waiting here keeps the next
        // test from finding the old dialog open.
        QTRY_VERIFY(!item("messageDialog")->property("visible").toBool());
        // With the question answered, the window's handler property must be back at 0.
        QCOMPARE(m_root->property("messageDialogHandler").toInt(), 0);
    }

    // In the window's smallest size a long notice stays inside the window:
    // its texts wrap inside the dialog (a path too) and scroll where the
    // window is too low for them, down to the last sentence.
    void messageDialogShowsItsWholeTextInTheSmallestWindow()
    {
        auto *window = qobject_cast<QQuickWindow *>(m_root);
        QVERIFY(window);
        const QSize before = window->size();
        window->resize(window->minimumWidth(), window->minimumHeight());
        // Resizing goes through the window system and may take effect later, hence the retrying
        // compare. It also pins the minimum size itself to 800 x 480.
        QTRY_COMPARE(window->size(), QSize(800, 480));
        QString text;
        // Twenty sentences make the text too tall for a low window, and the address that follows
        // is one long run without spaces, which word wrapping alone could not break.
        for (int i = 0; i < 20; ++i)
            text += QStringLiteral("This will stop Cloud Sync; the copies of your data stay where they are. ");
        text += QStringLiteral("The page https://accounts.google.com/o/oauth2/auth?client_id=123456789012abcdefghij"
                               "klmnopqrstuvwxyz012345.apps.googleusercontent.com&amp;redirect_uri=http%3A%2F%2F127.0"
                               ".0.1%3A45678%2F&amp;state=QWERTYUIOPASDFGHJKLZXCVBNM123456 was not opened. "
                               "The last sentence.");
        bool checked = false;
        whenOpen("messageDialog", [&]() {
            auto *dialog = item<QObject>("messageDialog");
            auto *label = item<QQuickItem>("messageDialogInformativeText");
            QVERIFY(dialog && label);
            // the dialog inside the window
            auto *body = dialog->property("contentItem").value<QQuickItem *>();
            QVERIFY(body);
            // Scene coordinates are the window's own, so the rectangle can be compared with one
            // that starts at 0,0 and has the window's size.
            const QRectF inWindow = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
            QVERIFY2(QRectF(0, 0, window->width(), window->height()).contains(inWindow),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(inWindow.x()).arg(inWindow.y())
                                    .arg(inWindow.width()).arg(inWindow.height())));
            // no line wider than the text's column
            QVERIFY2(label->property("contentWidth").toReal() <= label->width() + 0.5,
                     qPrintable(QString::number(label->property("contentWidth").toReal())));
            // The label must be as tall as its laid-out text, or the last lines would be cut off.
            // The half pixel allows for fractional text metrics, here and in the checks around it.
            QVERIFY(label->height() >= label->property("contentHeight").toReal() - 0.5);
            // every line of it inside the dialog, or reachable in its scroller
            auto *scroller = item<QQuickItem>("messageDialogScroller");
            const QRectF labelInWindow = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
            // Two layouts are accepted. If nothing needs scrolling, the label has to lie inside
            // the dialog's content; otherwise the scroller has to reach its end.
            if (!scroller || scroller->property("contentHeight").toReal() <= scroller->height()) {
                QVERIFY2(inWindow.contains(labelInWindow), "the text runs past the dialog");
            } else {
                // Measured in the scroller's moving content item, so the current scroll position
                // does not matter. A label that starts at 0 and is 700 high needs a contentHeight
                // of at least 699.5.
                const QRectF inScroller = label->mapRectToItem(scroller->property("contentItem").value<QQuickItem *>(),
                                                               QRectF(0, 0, label->width(), label->height()));
                QVERIFY(scroller->property("contentHeight").toReal() >= inScroller.bottom() - 0.5);
                QVERIFY(scroller->property("interactive").toBool());
            }
            checked = true;
            press("messageDialogOkButton");
        });
        XAQMLHelper helper;
        QCOMPARE(helper.execDialogForApplication("Logout from Cloud", "Logout from Cloud", text, "", "", "Cancel",
                                                 "Logout"), 1);
        QVERIFY(checked);
        QTRY_VERIFY(!item("messageDialog")->property("visible").toBool());
        // Gives the following tests the window size they started with.
        window->resize(before);
    }

    void inputDialogReturnsTheTypedText()
    {
        whenOpen("inputDialog", [&]() {
            QObject *field = item("inputDialogField");
            // The last argument of the call below is the text the field opens with.
            QCOMPARE(field->property("text").toString(), QString("Weekly Review"));
            QVERIFY(!isVisible("inputDialogHelpButton"));
            // Stands in for typing: the property is replaced as a whole, and the helper must
            // return this text, not the initial one.
            field->setProperty("text", "Monthly Review");
            press("inputDialogOkButton");
        });
        XAQMLHelper helper;
        QCOMPARE(helper.execInputForApplication("Save Template", "Save Template",
                                                "Enter the name of your new Project Template.", "", "", "Cancel",
                                                "Save Template", "Weekly Review"), 1);
        QCOMPARE(helper.inputGetLastValue(), QString("Monthly Review"));
        QCOMPARE(m_root->property("messageInputHandler").toInt(), 0);
    }

    void ratingDialogReturnsItsValues()
    {
        whenOpen("ratingDialog", [&]() {
            QObject *dialog = item("ratingDialog");
            // The rating opens with the last argument of the call, 3. It is then changed to 5, so
            // a value that was merely passed through would be noticed.
            QCOMPARE(dialog->property("rating").toInt(), 3);
            QVERIFY(isVisible("ratingDialogCancelButton"));
            QVERIFY(isVisible("ratingDialogOkButton"));
            QVERIFY(!isVisible("ratingDialogHelpButton"));
            dialog->setProperty("rating", 5);
            item("ratingDialogReview")->setProperty("text", "Clear and quick.");
            item("ratingDialogReply")->setProperty("text", "me@example.org");
            item("ratingDialogAppStore")->setProperty("checked", true);
            press("ratingDialogOkButton");
        });
        XAQMLHelper helper;
        QCOMPARE(helper.execRatingInputForApplication("Rate Quenmark 4.10", "Rate Quenmark 4.10", "Review (Optional)",
                                                      "Please also rate us in the store.", "Email for Reply (Optional)",
                                                      "", "", "Cancel", "Send Rating", "", 3), 1);
        // The helper hands the answers back as strings, the number and the check box included: 5
        // becomes "5" and a ticked box "true".
        QCOMPARE(helper.ratingInputGetLastRatingValue(), QString("5"));
        QCOMPARE(helper.ratingInputGetLastReviewValue(), QString("Clear and quick."));
        QCOMPARE(helper.ratingInputGetLastReplyValue(), QString("me@example.org"));
        QCOMPARE(helper.ratingInputGetLastRateOnAppStoreValue(), QString("true"));
    }

    void aSecondMessageWaitsForTheFirst()
    {
        XAQMLHelper first;
        XAQMLHelper second;
        // No button returns -1, so the value would show that the second call never finished.
        int secondCode = -1;
        QStringList seen;
        // The order of events: the first dialog opens, the second call is made from the event
        // loop, after 30 ms the first is answered, then the second dialog opens and is cancelled.
        // All of it happens while the first exec call below is still on the stack, which keeps the
        // captured locals alive.
        whenOpen("messageDialog", [&]() {
            seen << heading();
            // Asked while the first is showing: it must wait behind it.
            QTimer::singleShot(0, [&]() {
                secondCode = second.execDialogForApplication("Two", "Second question", "", "", "", "No", "Yes");
            });
            // Fires after the zero timer above, so the second question has been asked by now. The
            // heading is recorded again to show that the open dialog was not overwritten.
            QTimer::singleShot(30, [&]() {
                seen << heading();
                press("messageDialogOkButton");
                // Both conditions are needed: `opened` alone may still be that of the first
                // dialog, and the new heading alone may be set before the dialog is open.
                whenTrue([&]() { return item("messageDialog")->property("opened").toBool()
                                     && heading() == QLatin1String("Second question"); },
                         [&]() {
                             seen << heading();
                             press("messageDialogCancelButton");
                         });
            });
        });
        QCOMPARE(first.execDialogForApplication("One", "First question", "", "", "", "No", "Yes"), 1);
        // Cancel of the second dialog gives 0. The value must already be there when the first call
        // returns.
        QCOMPARE(secondCode, 0);
        // The repeated first heading is the proof of waiting; a second call that took over the
        // dialog at once would put "Second question" in the middle.
        QCOMPARE(seen, QStringList({"First question", "First question", "Second question"}));
    }
};

QUENMARK_TEST_MAIN(TestMainDialogs)
#include "tst_maindialogs.moc"
