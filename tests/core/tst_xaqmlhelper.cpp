// The dialog bridge against a scripted QML root: the root records what it is
// asked to show and answers each dialog after a short delay with the code
// (and values) scripted for its window title, through the handler's slots,
// as the real dialogs do.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XAQMLHelper.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>
#include <memory>

namespace {
// A dialog takes two calls: a prep function stores the title in currentTitle under its kind (0
// message, 1 input, 2 rating), then a show function logs it and calls answer(). That looks up
// title and script before its timer starts, so a later dialog cannot change what an earlier one
// gets. The handler property is read when the timer fires instead, and with null or 0 there no
// slot is called. The code picks the slot: 0 cancel, 1 confirm, 2 info. A title without a script
// is answered with 1.
const char *kScriptedRoot = R"QML(
import QtQuick 2.15
Item {
    id: root
    property var messageDialogHandler: null
    property var messageInputHandler: null
    property var messageRatingInputHandler: null
    // title -> { code: n, value: "...", rating: "...", review: "...", reply: "...", store: "..." }
    property var answers: ({})
    property int answerDelay: 20
    property var log: []
    property var prepArgs: []
    property var buttonArgs: []
    property string lastInput: ""
    property var lastRating: ["", "", "", ""]
    property var currentTitle: ["", "", ""]

    function note(text) { var l = log; l.push(text); log = l }

    function answer(kind, handlerName) {
        var title = currentTitle[kind]
        var a = answers[title] || { code: 1 }
        var t = Qt.createQmlObject('import QtQuick 2.15; Timer { repeat: false }', root)
        t.interval = answerDelay
        t.triggered.connect(function() {
            if (kind === 1) lastInput = a.value !== undefined ? a.value : ""
            if (kind === 2) lastRating = [a.rating || "", a.review || "", a.reply || "", a.store || "false"]
            note("answer:" + title)
            var h = root[handlerName]
            var slots = [["dialogCancelButtonClicked", "dialogConfirmButtonClicked", "dialogInfoButtonClicked"],
                         ["inputCancelButtonClicked", "inputConfirmButtonClicked", "inputInfoButtonClicked"],
                         ["ratingInputCancelButtonClicked", "ratingInputConfirmButtonClicked", "ratingInputInfoButtonClicked"]]
            if (h) h[slots[kind][a.code]]()
            t.destroy()
        })
        t.start()
    }

    function prepMessageDialog(windowTitle, text, informativeText, detailedText) {
        currentTitle[0] = windowTitle
        prepArgs = [windowTitle, text, informativeText, detailedText]
    }
    function showMessageDialogWithButtons(helpButton, cancelButton, okButton) {
        buttonArgs = [helpButton, cancelButton, okButton]
        note("show:" + currentTitle[0])
        answer(0, "messageDialogHandler")
    }
    function prepInputDialog(windowTitle, text, informativeText, detailedText, value) {
        currentTitle[1] = windowTitle
        prepArgs = [windowTitle, text, informativeText, detailedText, value]
    }
    function showInputDialogWithButtons(helpButton, cancelButton, okButton) {
        buttonArgs = [helpButton, cancelButton, okButton]
        note("show:" + currentTitle[1])
        answer(1, "messageInputHandler")
    }
    function inputGetLastValue() { return lastInput }
    function prepRatingInputDialog(windowTitle, text, localReview, storeReview, replyText, detailedText, reviewText, initialRating) {
        currentTitle[2] = windowTitle
        prepArgs = [windowTitle, text, localReview, storeReview, replyText, detailedText, reviewText, initialRating]
    }
    function showRatingInputDialogWithDefaultButtons() {
        buttonArgs = []
        note("show:" + currentTitle[2])
        answer(2, "messageRatingInputHandler")
    }
    function ratingInputGetLastRatingValue() { return lastRating[0] }
    function ratingInputGetLastReviewValue() { return lastRating[1] }
    function ratingInputGetLastReplyValue() { return lastRating[2] }
    function ratingInputGetLastRateOnAppStoreValue() { return lastRating[3] }

    Item {
        objectName: "mapLayoutItem"
        property int hideCount: 0
        function hideAllPicker() { hideCount = hideCount + 1 }
    }
}
)QML";

// Builds one entry of the root's answers table. The code is used as an index into the slot table,
// so it has to be 0, 1 or 2; the value matters to input dialogs, and rating tests insert their
// further keys themselves.
QVariantMap answer(int code, const QString &value = QString())
{
    // The keys must be spelled as the QML reads them, a.code and a.value.
    QVariantMap a;
    a.insert("code", code);
    a.insert("value", value);
    return a;
}
} // namespace

// The exec calls block in a nested event loop until a slot ends them. What has to happen while a
// dialog is open is therefore put on a single-shot timer before the call, usually at 5 ms, ahead
// of the root's answer at 20 ms. Result variables start at values such as -1 that no dialog
// returns, which shows whether the timer's code ran.
class TestXAQMLHelper : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // Owned by the test and created anew for each function. It stays alive when a test calls
    // setQMLRootItem(nullptr), so its log can still be read afterwards.
    QObject *m_root = nullptr;

    QStringList log() const { return m_root->property("log").toStringList(); }
    // Kept as variants rather than strings so that a test can also check the type an argument
    // arrived with, as for the initial rating.
    QVariantList prepArgs() const { return m_root->property("prepArgs").toList(); }
    QStringList buttonArgs() const { return m_root->property("buttonArgs").toStringList(); }
    // Replaces the whole table, so titles scripted earlier in the same test fall back to code 1.
    void setAnswers(const QVariantMap &answers) { m_root->setProperty("answers", answers); }
    // An untyped parameter of a QML function is a QVariant to the meta-object system, so the text
    // has to be passed as one for the call to be found.
    void note(const QString &text) { QMetaObject::invokeMethod(m_root, "note", Q_ARG(QVariant, text)); }

    // The handler properties start as null, and toInt() gives 0 for that too. Checking the type as
    // well proves that the helper wrote a 0 when its dialog ended.
    static bool holdsIntZero(const QVariant &v) { return v.userType() == QMetaType::Int && v.toInt() == 0; }

    // Runs one dialog of the kind with the given title; returns its code.
    int runKind(XAQMLHelper &helper, int kind, const QString &title)
    {
        // The kinds are numbered as in the root's slot table, so one number selects the exec call
        // here, the slots there and the handler property in the tests.
        switch (kind) {
        case 0: return helper.execDialogForApplication(title, "text", "info", "detail", "Help", "Cancel", "OK");
        case 1: return helper.execInputForApplication(title, "text", "info", "detail", "Help", "Cancel", "OK", "initial");
        default: return helper.execRatingInputForApplication(title, "text", "local", "store", "reply", "detail",
                                                             "Help", "Cancel", "OK", "review", 3);
        }
    }

private slots:
    // Gives each test function, and each data row, a fresh engine and root, so logs, answers and
    // delays do not carry over.
    void init()
    {
        m_engine = new QQmlEngine;
        QQmlComponent component(m_engine);
        component.setData(kScriptedRoot, QUrl("qrc:/test/ScriptedRoot.qml"));
        // create() returns null when the QML has errors; the check below then prints them, and the
        // root is not registered.
        m_root = component.create();
        QVERIFY2(m_root, qPrintable(component.errorString()));
        setQMLRootItem(m_root);
    }

    void cleanup()
    {
        // The order matters: the root is unregistered before it is deleted so that the helper is
        // not left with a dangling pointer, and it is deleted before the engine it was created in.
        setQMLRootItem(nullptr);
        delete m_root;
        m_root = nullptr;
        delete m_engine;
        m_engine = nullptr;
        // The responder is static and would otherwise go on answering in the tests that follow.
        XAQMLHelper::setResponder(nullptr);
    }

    void messageDialogReturnsThePressedButton_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("cancel") << 0;
        QTest::newRow("ok") << 1;
        QTest::newRow("help") << 2;
    }

    // The code returned must be the one whose slot was called, for each of the three buttons. The
    // texts have to arrive in their order, and the buttons as help, cancel, OK.
    void messageDialogReturnsThePressedButton()
    {
        QFETCH(int, code);
        setAnswers({{"Delete", answer(code)}});
        XAQMLHelper helper;
        QCOMPARE(helper.execDialogForApplication("Delete", "Delete the task?", "It goes to the trash.", "d",
                                                 "More", "Cancel", "Delete"), code);
        QCOMPARE(prepArgs(), QVariantList({"Delete", "Delete the task?", "It goes to the trash.", "d"}));
        QCOMPARE(buttonArgs(), QStringList({"More", "Cancel", "Delete"}));
        // The finished dialog has to let go of the root's handler property, or a later answer
        // could call into a helper that is gone.
        QVERIFY(holdsIntZero(m_root->property("messageDialogHandler")));
        QVERIFY(!helper.isRunning());
    }

    // Both short forms use their first text as window title and as main text, and put their one
    // button in the OK place, leaving help and cancel empty.
    void shorthandForms()
    {
        XAQMLHelper helper;
        // Nothing is scripted yet, so the root confirms with its default code 1 and the call comes
        // back.
        helper.quickInfoDialog("Backup Folder does not exist", "It will be created.", "Close");
        QCOMPARE(prepArgs(), QVariantList({"Backup Folder does not exist", "Backup Folder does not exist",
                                           "It will be created.", ""}));
        QCOMPARE(buttonArgs(), QStringList({"", "", "Close"}));

        setAnswers({{"Saved", answer(1)}});
        QCOMPARE(helper.execSimpleDialogWithCloseButton("Saved", "The file was written."), 1);
        QCOMPARE(prepArgs(), QVariantList({"Saved", "Saved", "The file was written.", ""}));
        QCOMPARE(buttonArgs(), QStringList({"", "", "Close"}));
    }

    void inputDialogGivesTheTypedText_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("cancel") << 0;
        QTest::newRow("ok") << 1;
        QTest::newRow("help") << 2;
    }

    // The typed text is available whichever button ended the dialog, cancel included, but not
    // before the dialog has ended.
    void inputDialogGivesTheTypedText()
    {
        QFETCH(int, code);
        setAnswers({{"Save Template", answer(code, "My Template")}});
        XAQMLHelper helper;
        // Starts with a text that differs from the expected empty one, so the comparison below
        // fails if the timer never ran.
        QString duringLoop = "not read";
        // Fires at 5 ms, inside the nested loop and before the root answers at 20 ms.
        QTimer::singleShot(5, [&]() { duringLoop = helper.inputGetLastValue(); });
        QCOMPARE(helper.execInputForApplication("Save Template", "Save Template", "Enter a name.", "", "",
                                                "Cancel", "Save Template", "Suggested"), code);
        QCOMPARE(duringLoop, QString());
        // The suggested value is the last parameter of the exec call but the fifth of
        // prepInputDialog, hence index 4.
        QCOMPARE(prepArgs().value(4).toString(), QString("Suggested"));
        QCOMPARE(buttonArgs(), QStringList({"", "Cancel", "Save Template"}));
        QCOMPARE(helper.inputGetLastValue(), QString("My Template"));
        QVERIFY(holdsIntZero(m_root->property("messageInputHandler")));
    }

    // The exec call takes the button texts between the detail text and the initial review, while
    // prepRatingInputDialog gets eight arguments without them. Store text, initial review and
    // rating therefore land at 3, 6 and 7.
    void ratingDialogGivesItsValues()
    {
        QVariantMap a = answer(1);
        a.insert("rating", "4");
        a.insert("review", "Works well");
        a.insert("reply", "me@example.org");
        a.insert("store", "true");
        setAnswers({{"Rate 4.10", a}});
        // The input handler must stay as it is when the rating dialog ends.
        m_root->setProperty("messageInputHandler", QVariant(QStringLiteral("untouched")));
        XAQMLHelper helper;
        QCOMPARE(helper.execRatingInputForApplication("Rate 4.10", "Rate 4.10", "Review (Optional)", "Store text",
                                                      "Email for Reply (Optional)", "", "", "Cancel",
                                                      "Send Rating", "initial review", 3), 1);
        const QVariantList args = prepArgs();
        QCOMPARE(args.size(), 8);
        QCOMPARE(args.at(3).toString(), QString("Store text"));
        QCOMPARE(args.at(6).toString(), QString("initial review"));
        // The initial rating must reach QML as a number, although the rating chosen by the user
        // comes back as a string.
        QCOMPARE(args.at(7).userType(), int(QMetaType::Int));
        QCOMPARE(args.at(7).toInt(), 3);
        QCOMPARE(helper.ratingInputGetLastRatingValue(), QString("4"));
        QCOMPARE(helper.ratingInputGetLastReviewValue(), QString("Works well"));
        QCOMPARE(helper.ratingInputGetLastReplyValue(), QString("me@example.org"));
        QCOMPARE(helper.ratingInputGetLastRateOnAppStoreValue(), QString("true"));
        QVERIFY(holdsIntZero(m_root->property("messageRatingInputHandler")));
        QCOMPARE(m_root->property("messageInputHandler").toString(), QString("untouched"));
    }

    // With no root registered each exec call returns 0, the same code as cancel, instead of
    // waiting for an answer that cannot come. Getters give an empty string, and slots called with
    // no dialog running leave the helper idle.
    void withoutRootNothingIsShown()
    {
        setQMLRootItem(nullptr);
        XAQMLHelper helper;
        QCOMPARE(helper.execDialogForApplication("T", "t", "", "", "", "Cancel", "OK"), 0);
        QCOMPARE(helper.execInputForApplication("T", "t", "", "", "", "Cancel", "OK", "v"), 0);
        QCOMPARE(helper.execRatingInputForApplication("T", "t", "", "", "", "", "", "", "", "", 5), 0);
        QCOMPARE(helper.inputGetLastValue(), QString());
        QCOMPARE(helper.ratingInputGetLastRatingValue(), QString());
        helper.dialogConfirmButtonClicked();
        helper.inputConfirmButtonClicked();
        QVERIFY(!helper.isRunning());
        // Reads the root directly through m_root, which still exists although it is no longer
        // registered.
        QVERIFY(log().isEmpty());
    }

    // One helper can run one dialog at a time. The request made at 5 ms, while First is open, gets
    // 0 at once and is neither shown nor queued; First still receives its own code.
    void aRunningObjectRefusesASecondDialog()
    {
        setAnswers({{"First", answer(1)}});
        XAQMLHelper helper;
        int nested = -1;
        QTimer::singleShot(5, [&]() {
            nested = helper.execDialogForApplication("Second", "t", "", "", "", "Cancel", "OK");
        });
        QCOMPARE(helper.execDialogForApplication("First", "t", "", "", "", "Cancel", "OK"), 1);
        QCOMPARE(nested, 0);
        QCOMPARE(log(), QStringList({"show:First", "answer:First"}));
    }

    // A second helper asks for a dialog of the same kind while the first one
    // is on screen: it waits, is shown after the first ended, and both get
    // their own answers (and values).
    void overlappingRequestsEachGetTheirAnswer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("message") << 0;
        QTest::newRow("input") << 1;
        QTest::newRow("rating") << 2;
    }

    // B is requested at 5 ms, from inside A's event loop, so its call sits on top of A's on the
    // stack. A is answered at 20 ms, which lets B be shown, but A's call can return only after B's
    // has. That is why returned:B comes before returned:A in the log.
    void overlappingRequestsEachGetTheirAnswer()
    {
        QFETCH(int, kind);
        // The codes 2 and 0 differ from each other and from the default 1, so a mixed-up or
        // unscripted answer shows.
        QVariantMap a = answer(2, "value A");
        a.insert("rating", "2");
        QVariantMap b = answer(0, "value B");
        b.insert("rating", "5");
        setAnswers({{"A", a}, {"B", b}});

        XAQMLHelper first;
        XAQMLHelper second;
        // Should a loop never end, end both after a while so that the test
        // fails instead of hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [&]() {
            // Cancels all three kinds, since the kind under test depends on the data row; slots
            // without a running dialog have no effect.
            for (XAQMLHelper *h : {&first, &second}) {
                h->dialogCancelButtonClicked();
                h->inputCancelButtonClicked();
                h->ratingInputCancelButtonClicked();
            }
        });
        watchdog.start(3000);
        int secondCode = -1;
        QString secondValue;
        QTimer::singleShot(5, [&]() {
            note("request:B");
            secondCode = runKind(second, kind, "B");
            // For messages this reads an empty rating that is not compared later.
            secondValue = kind == 1 ? second.inputGetLastValue() : second.ratingInputGetLastRatingValue();
            note("returned:B");
        });
        const int firstCode = runKind(first, kind, "A");
        note("returned:A");

        QCOMPARE(firstCode, 2);
        QCOMPARE(secondCode, 0);
        QCOMPARE(log(), QStringList({"show:A", "request:B", "answer:A", "show:B", "answer:B", "returned:B",
                                     "returned:A"}));
        if (kind == 1) {
            // By now B's answer has replaced lastInput in the root, so value A can come only from
            // what the first helper kept when its own dialog ended. The same holds for the rating
            // below.
            QCOMPARE(first.inputGetLastValue(), QString("value A"));
            QCOMPARE(secondValue, QString("value B"));
        } else if (kind == 2) {
            QCOMPARE(first.ratingInputGetLastRatingValue(), QString("2"));
            QCOMPARE(secondValue, QString("5"));
        }
        const char *handler[] = {"messageDialogHandler", "messageInputHandler", "messageRatingInputHandler"};
        QVERIFY(holdsIntZero(m_root->property(handler[kind])));
    }

    // Requests queue per kind, so an input dialog does not wait for an open message dialog. The
    // message is answered at about 40 ms while the input's loop is the inner one; its code must be
    // kept until that loop, ended at about 45 ms, has returned.
    void differentKindsRunSideBySide()
    {
        setAnswers({{"Msg", answer(1)}, {"Inp", answer(1, "typed")}});
        m_root->setProperty("answerDelay", 40);
        XAQMLHelper message;
        XAQMLHelper input;
        int inputCode = -1;
        QTimer::singleShot(5, [&]() { inputCode = runKind(input, 1, "Inp"); });
        QCOMPARE(runKind(message, 0, "Msg"), 1);
        QCOMPARE(inputCode, 1);
        // The input dialog was shown while the message dialog was still open.
        QCOMPARE(log().mid(0, 2), QStringList({"show:Msg", "show:Inp"}));
        QCOMPARE(input.inputGetLastValue(), QString("typed"));
    }

    // The main window goes away while A is shown and B waits: A still ends
    // with the button pressed, B ends with 0 without being shown.
    void aQueuedRequestEndsWhenTheWindowGoesAway()
    {
        // B has no script on purpose: if it were shown, the default answer would give 1 instead of
        // the expected 0.
        setAnswers({{"A", answer(1)}});
        m_root->setProperty("answerDelay", 50);
        XAQMLHelper first;
        XAQMLHelper second;
        int secondCode = -1;
        QTimer::singleShot(5, [&]() {
            // Has to be set before runKind(), which blocks. It fires about 10 ms after the start,
            // when B is queued and A still has some 40 ms to go.
            QTimer::singleShot(5, [&]() { setQMLRootItem(nullptr); });
            secondCode = runKind(second, 0, "B");
        });
        QCOMPARE(runKind(first, 0, "A"), 1);
        QCOMPARE(secondCode, 0);
        QVERIFY(!log().contains("show:B"));
    }

    // The helper is deleted while it waits, shown or queued (its owner went
    // away inside the nested loop): the call returns 0 without touching the
    // freed object (the ASan build checks), and the next request is shown.
    void deletedWhileWaiting_data()
    {
        QTest::addColumn<bool>("queued");
        QTest::newRow("shown") << false;
        QTest::newRow("queued") << true;
    }

    // When shown, the helper is deleted at 20 ms with its own dialog open. When queued, it asks at
    // 5 ms behind A and is deleted at about 25 ms, well before A's answer at 80 ms.
    void deletedWhileWaiting()
    {
        QFETCH(bool, queued);
        setAnswers({{"A", answer(1)}, {"Next", answer(2)}});
        // With 2000 ms the dialog of the deleted helper is not answered before the test is over,
        // so the deletion alone can end the call.
        m_root->setProperty("answerDelay", queued ? 80 : 2000);
        auto *doomed = new XAQMLHelper;
        int doomedCode = -1;
        if (queued) {
            XAQMLHelper first;
            QTimer::singleShot(5, [&]() {
                QTimer::singleShot(20, [&]() { delete doomed; });
                doomedCode = runKind(*doomed, 0, "Gone");
            });
            QCOMPARE(runKind(first, 0, "A"), 1);
        } else {
            QTimer::singleShot(20, [&]() { delete doomed; });
            doomedCode = runKind(*doomed, 0, "Gone");
            // The property must be reset on deletion too, because the root's timer for this dialog
            // is still pending and would call whatever handler it finds.
            QVERIFY(holdsIntZero(m_root->property("messageDialogHandler")));
        }
        QCOMPARE(doomedCode, 0);
        // A delay is read when a dialog is shown, so this shortens the wait for Next and leaves
        // timers already started alone.
        m_root->setProperty("answerDelay", 10);
        XAQMLHelper next;
        QCOMPARE(runKind(next, 0, "Next"), 2);
        QVERIFY(log().contains("show:Next"));
    }

    // With a responder set, its return value becomes the dialog's code and the root is not asked,
    // so the log stays empty. It gets the kind as a word and the texts with the title first.
    // Values are looked up by the getter's name.
    void responderAnswersWithoutShowing()
    {
        QStringList seen;
        // Holds a reference to the local list seen, which is why cleanup() has to drop the
        // responder before another test opens a dialog.
        XAQMLHelper::setResponder([&](const QString &kind, const QStringList &texts) {
            seen << kind << texts.value(0);
            return 1;
        });
        XAQMLHelper::setResponderValues({{"inputGetLastValue", "scripted"}});
        XAQMLHelper helper;
        QCOMPARE(helper.execInputForApplication("Name", "t", "", "", "", "Cancel", "OK", "v"), 1);
        QCOMPARE(helper.inputGetLastValue(), QString("scripted"));
        QCOMPARE(seen, QStringList({"input", "Name"}));
        QVERIFY(log().isEmpty());
        // cleanup() resets the responder but not these values, so they are emptied here.
        XAQMLHelper::setResponderValues({});
    }

    // The work area is found by its object name. Once renamed, or with no root registered, the
    // call does nothing, and the count stays at the 2 from the first calls.
    void hideAllPickerReachesTheWorkArea()
    {
        QObject *workArea = m_root->findChild<QQuickItem *>("mapLayoutItem");
        QVERIFY(workArea);
        XAQMLHelper::hideAllPicker();
        XAQMLHelper::hideAllPicker();
        QCOMPARE(workArea->property("hideCount").toInt(), 2);

        workArea->setObjectName("somethingElse");
        XAQMLHelper::hideAllPicker();
        setQMLRootItem(nullptr);
        XAQMLHelper::hideAllPicker();
        QCOMPARE(workArea->property("hideCount").toInt(), 2);
    }

    // The second argument makes no difference to the path here: both values give the same qrc
    // address.
    void pathsAndToggles()
    {
        QCOMPARE(XAQMLHelper::getPathFromQMLFolder("AIModernSettingsDialog.qml", true),
                 QString("qrc:/QMLUI/AIModernSettingsDialog.qml"));
        QCOMPARE(XAQMLHelper::getPathFromQMLFolder("AIModernSettingsDialog.qml", false),
                 QString("qrc:/QMLUI/AIModernSettingsDialog.qml"));
        QVERIFY(!XAQMLHelper::settingsViewIsVisible());
        // No My Day window in this process: the toggles do nothing.
        XAQMLHelper::toggleMyDayView();
        XAQMLHelper::showMyDayView();
        XAQMLHelper::hideMyDayView();
        QVERIFY(!XAQMLHelper::myDayViewIsVisible());

        const QString folder = XAQMLHelper::getSharedFilesFolder();
        QVERIFY(!folder.isEmpty());
        QVERIFY(QDir(folder).exists());
        // The folder has to lie below the test's own home directory, so that a run does not write
        // into the real one; asking again must give the same path.
        QVERIFY(folder.startsWith(TestEnvironment::homePath()));
        QCOMPARE(XAQMLHelper::getSharedFilesFolder(), folder);
    }
};

QUENMARK_TEST_MAIN(TestXAQMLHelper)
#include "tst_xaqmlhelper.moc"
