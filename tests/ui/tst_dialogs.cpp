// The small windows: popover balloon shapes, the message box's size and
// answers, the info label's place and lifetime, and the about window.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/LocaleHelper.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/AIAboutDialog.h"
#include "ui/AIDesktopInfoViewer.h"
#include "ui/AIQuickAddInspector.h"
#include "ui/XAMessageBox.h"
#include "ui/XAPopOverItem.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QtTest>

using Points = QVector<QPointF>;

// Answers the about window's questions as the work-area controller does.
class AboutHandler : public QObject
{
    Q_OBJECT
public slots:
    // aboutWindow() looks for this exact string in the item aboutAppName, so a change here needs
    // the same change there.
    QString getFullAppName() { return QStringLiteral("Quenmark 4"); }
    QString getFullVersionString() { return QStringLiteral("4.10.19.0"); }
    QString getAppSignatureColorCode() { return QStringLiteral("#2146a7"); }
};

// Qt Test runs the private slots in the order they are declared: initTestCase() once before the
// rest, and each slot named with _data just before its test, which then runs once per row. The
// tests build their own windows on the stack or hold them by QPointer, so what they share is the
// theme, the settings handler, the registered QML types and the message box's responder.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The theme pointer alone decides for the whole block: the settings handler and the QML
        // types are set up only if there was no theme yet. The types must be registered before QML
        // that imports them is loaded; a missing one would appear among the errors aboutWindow()
        // checks.
        if (!_xaTheme) {
            _xaTheme = new XATheme(nullptr);
            _xaGlobalsHandler = new XAGlobalsHandler(nullptr);
            qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
            XASymbol::registerQmlTypes();
            qmlRegisterType<LocaleHelper>("com.plomvander.LocaleHelper", 1, 0, "LocaleHelper");
        }
    }

    void popoverShapes_data()
    {
        QTest::addColumn<qreal>("w");
        QTest::addColumn<qreal>("h");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("handle");
        // Each fill is a polygon of its own. The comparison depends on order, so shapesFor() has
        // to return both the polygons and their points in the order written in the rows.
        QTest::addColumn<QVector<Points>>("fills");
        QTest::addColumn<Points>("outline");
        // Without a handle the direction has no arrow to place: the result is a rectangle set in
        // by 1 on each side, then one of the full size, and no outline.
        QTest::newRow("no handle") << 200.0 << 100.0 << 1 << false
                                   << QVector<Points>{{{1, 1}, {199, 1}, {199, 99}, {1, 99}},
                                                      {{0, 0}, {200, 0}, {200, 100}, {0, 100}}}
                                   << Points{};
        // The handle is 8 high and 16 wide around the middle: 200 / 2 = 100 gives the tip, 100 - 8
        // = 92 and 100 + 8 = 108 its base. It is a fill apart from the body, which starts at y 8.
        // The outline repeats its first point at the end, which closes it.
        QTest::newRow("top") << 200.0 << 100.0 << 1 << true
                             << QVector<Points>{{{108, 8}, {100, 0}, {92, 8}}, {{0, 8}, {199, 8}, {199, 100}, {0, 100}}}
                             << Points{{0, 100}, {199, 100}, {199, 8}, {108, 8}, {100, 0}, {92, 8}, {0, 8}, {0, 100}};
        // Here body and handle are one polygon. The body ends at 100 - 8 = 92 and the tip touches
        // the full height, 100.
        QTest::newRow("bottom") << 200.0 << 100.0 << 2 << true
                                << QVector<Points>{{{0, 1}, {199, 1}, {199, 92}, {108, 92}, {100, 100}, {92, 92}, {0, 92}}}
                                << Points{{0, 1}, {199, 1}, {199, 92}, {108, 92}, {100, 100}, {92, 92}, {0, 92}, {0, 1}};
        // An odd height shows the rounding: the tip keeps the half, 101 / 2 = 50.5, while the base
        // is counted from the whole number 50, giving 42 and 58. The body's fill runs to 1 + 101 =
        // 102, the outline only to 101.
        QTest::newRow("left, odd height") << 200.0 << 101.0 << 3 << true
                              << QVector<Points>{{{8, 58}, {0, 50.5}, {8, 42}}, {{8, 1}, {200, 1}, {200, 102}, {8, 102}}}
                              << Points{{8, 1}, {200, 1}, {200, 101}, {8, 101}, {8, 58}, {0, 50.5}, {8, 42}, {8, 1}};
        // The mirror of the left case, but again as a single polygon: the body ends at 200 - 8 =
        // 192 and the tip lies at 200, halfway down.
        QTest::newRow("right") << 200.0 << 100.0 << 4 << true
                               << QVector<Points>{{{0, 1}, {192, 1}, {192, 42}, {200, 50}, {192, 58}, {192, 100}, {0, 100}}}
                               << Points{{0, 1}, {192, 1}, {192, 42}, {200, 50}, {192, 58}, {192, 100}, {0, 100}, {0, 1}};
        // A direction outside 1 to 4 with the handle on yields nothing to draw, not even the plain
        // rectangle.
        QTest::newRow("unknown direction") << 200.0 << 100.0 << 5 << true << QVector<Points>{} << Points{};
    }

    void popoverShapes()
    {
        QFETCH(qreal, w);
        QFETCH(qreal, h);
        QFETCH(int, direction);
        QFETCH(bool, handle);
        QFETCH(QVector<Points>, fills);
        QFETCH(Points, outline);
        const XAPopOverItem::Shapes shapes = XAPopOverItem::shapesFor(w, h, direction, handle);
        QCOMPARE(shapes.fills, fills);
        QCOMPARE(shapes.outline, outline);
    }

    void popoverProperties()
    {
        XAPopOverItem item;
        QCOMPARE(item.color(), QColor(255, 255, 255, 240));
        QCOMPARE(item.direction(), 3);
        QVERIFY(!item.showHandle());
        QSignalSpy direction(&item, &XAPopOverItem::directionChanged);
        QSignalSpy color(&item, &XAPopOverItem::colorChanged);
        item.setDirection(1);
        item.setDirection(1);
        item.setColor(Qt::red);
        item.setColor(Qt::red);
        // The two setters differ on purpose of this check: going from 3 to 1 signals once and the
        // repeated 1 is silent, while setting the colour signals each time, even for the same red.
        QCOMPARE(direction.count(), 1);
        QCOMPARE(color.count(), 2);
    }

    void messageBoxHeightFollowsTheText()
    {
        XAMessageBox shortBox;
        shortBox.setInformativeText("Short.");
        // With no title set, the height is the text's height plus 100 but at least 148, so a text
        // up to 48 high leaves the box at this size.
        QCOMPARE(shortBox.height(), 148);
        QCOMPARE(shortBox.width(), 456);
        XAMessageBox longBox;
        QString text;
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("A longer informative text that wraps over many lines. ");
        longBox.setInformativeText(text);
        // The labels come in the order they were created; the third holds the informative text.
        // 330 is the width at which that text wraps in the 456 wide box.
        const int textHeight = longBox.findChildren<QLabel *>().at(2)->heightForWidth(330);
        // Makes sure the text is long enough to pass the minimum; otherwise the next comparison
        // could not tell the two rules apart.
        QVERIFY(textHeight + 100 > 148);
        QCOMPARE(longBox.height(), textHeight + 100);
        // The height must also go back down: it is worked out anew for each text and does not keep
        // the largest so far.
        longBox.setInformativeText("Short again.");
        QCOMPARE(longBox.height(), 148);
    }

    // Every notice shows its whole text: long folders and addresses wrap
    // inside the box, a title of several lines leaves room for the text
    // below it, and the box gives back the texts as they were given.
    void messageBoxShowsTheWholeText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString folder = QStringLiteral("/home/anna-maria/Documents/Quenmark-Reports/2026/Project_Overview_"
                                              "Quarterly_Review_With_A_Long_Name/exports/html");
        QTest::newRow("report folder") << "Cannot Open the Folder"
                                       << "No file manager opened the folder " + folder
                                              + ": no program is set for it (tried: xdg-open).";
        QTest::newRow("attachment folder") << "Cannot Open “notes-for-the-meeting-with-the-supplier.txt”"
                                           << "No program opened the file: no program is set for it (tried: xdg-open)."
                                              "<br><br>The file is in the folder /tmp/quenmark-attachments-Ab12Cd/"
                                              "and/some/deeper/folders/that/go/on/and/on.";
        // One word without a space, far wider than the box, so it fits only if the box adds places
        // to break it. The ampersands are written as entities because the informative text is read
        // as HTML.
        QString address = QStringLiteral("https://accounts.google.com/o/oauth2/auth?client_id=123456789012-"
                                         "abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com&amp;"
                                         "redirect_uri=http%3A%2F%2F127.0.0.1%3A45678%2F&amp;response_type=code"
                                         "&amp;scope=https%3A%2F%2Fwww.googleapis.com%2Fauth%2Ftasks.readonly&amp;"
                                         "code_challenge=Zm9vYmFyYmF6cXV4cXV1eGNvcmdlZ3JhdWx0Z2FycGx5d2FsZG8&amp;"
                                         "code_challenge_method=S256&amp;state=QWERTYUIOPASDFGHJKLZXCVBNM123456");
        QTest::newRow("sign-in address") << "No Web Browser"
                                         << "The page " + address + " was not opened: no program is set for it "
                                            "(tried: xdg-open).<br><br>Choose a web browser in the desktop's "
                                            "settings for default applications, or copy the address into a browser.";
        QString sentences;
        for (int i = 0; i < 6; ++i)
            sentences += QStringLiteral("A sentence of the notice that has to be read to the end. ");
        QTest::newRow("long title, then text")
            << "A title long enough to take two or even three lines in the box, as translations are"
            << sentences + "The last sentence.";
    }

    void messageBoxShowsTheWholeText()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        XAMessageBox box;
        box.setText(title);
        box.setInformativeText(text);
        box.setConfirmButton("OK");
        // The labels get their final places and sizes only once the box is laid out, so it is
        // shown before anything is measured.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box, 60000));
        // The getters must return the strings as set, although the labels may hold them with
        // zero-width spaces added as places to break.
        QCOMPARE(box.text(), title);
        QCOMPARE(box.informativeText(), text);
        const QList<QLabel *> labels = box.findChildren<QLabel *>();
        QCOMPARE(labels.size(), 3);
        for (QLabel *label : {labels.at(1), labels.at(2)}) {
            // The label inside the box.
            const QRect inBox(label->mapTo(&box, QPoint(0, 0)), label->size());
            // The label's corner is first mapped to the box's coordinates, since the label may sit
            // in a nested widget. The whole rectangle must lie inside, so a label cut off at the
            // bottom edge fails here.
            QVERIFY2(box.rect().contains(inBox), qPrintable(label->text()));
            // Its text laid out at its width takes no more room than it has.
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            // A text document has a margin by default, which would add to the measured width and
            // height and make fitting texts fail.
            doc.setDocumentMargin(0);
            // as a label wraps: at word boundaries only
            QTextOption wrap;
            // A mode that breaks anywhere would split a long word in this document and hide that
            // it sticks out of the label.
            wrap.setWrapMode(QTextOption::WordWrap);
            doc.setDefaultTextOption(wrap);
            // The informative text is always parsed as HTML, the title only when Qt takes it for
            // rich text, as a label does with automatic format.
            if (label == labels.at(2) || Qt::mightBeRichText(label->text()))
                doc.setHtml(label->text());
            else
                doc.setPlainText(label->text());
            doc.setTextWidth(label->width());
            // The ideal width is what the lines really use; it exceeds the width set above when a
            // word cannot be broken. The 0.5 allows for fractional text sizes against whole-pixel
            // labels.
            QVERIFY2(doc.idealWidth() <= label->width() + 0.5,
                     qPrintable(QStringLiteral("%1 wide in %2").arg(doc.idealWidth()).arg(label->width())));
            QVERIFY2(doc.size().height() <= label->height() + 0.5,
                     qPrintable(QStringLiteral("%1 high in %2").arg(doc.size().height()).arg(label->height())));
            // What it shows reads as the text given (break opportunities only).
            QString shown = doc.toPlainText().remove(QChar(0x200B));
            QTextDocument given;
            // The title is escaped so that its characters count literally. Both sides pass through
            // a document, so entities and line breaks turn into the same plain text before they
            // are compared.
            given.setHtml(label == labels.at(1) ? title.toHtmlEscaped() : text);
            QCOMPARE(shown, given.toPlainText());
        }
    }

    void messageBoxButtonsAndAnswers()
    {
        XAMessageBox box;
        box.setText("Title");
        QCOMPARE(box.confirmButtonText(), QStringLiteral("B1"));
        QCOMPARE(box.infoButtonText(), QString());
        QCOMPARE(box.cancelButtonText(), QString());
        box.setCancelButton(QString());
        // The buttons are in the order confirm, info, cancel. An empty text still brings up the
        // cancel button. The box is not shown yet, so isVisible() would be false in any case;
        // isHidden() tells whether the button itself was hidden.
        QVERIFY(!box.findChildren<QPushButton *>().at(2)->isHidden());
        // Escape ends the dialog with 0, the info button with 2, confirm with 1.
        QTimer::singleShot(0, &box, [&box]() { QTest::keyClick(&box, Qt::Key_Escape); });
        QCOMPARE(box.exec(), 0);
        box.setInfoButton("More");
        QTimer::singleShot(0, &box, [&box]() { box.findChildren<QPushButton *>().at(1)->click(); });
        QCOMPARE(box.exec(), 2);
        box.setConfirmButton("OK");
        QTimer::singleShot(0, &box, [&box]() { box.findChildren<QPushButton *>().at(0)->click(); });
        QCOMPARE(box.exec(), 1);
        // The test responder answers without showing.
        XAMessageBox::setResponder([](const XAMessageBox &b) { return b.text() == "Title" ? 2 : 0; });
        // No answer is queued this time, so a box that really opened would wait here for good. The
        // 2 comes from the title "Title" set at the start.
        QCOMPARE(box.exec(), 2);
        // The responder belongs to the class, not to this box; left in place it would answer for
        // boxes in later tests too.
        XAMessageBox::setResponder({});
    }

    void infoLabelPlaceAndLifetime()
    {
        // For this screen the label is centred in height, (900 - 100) / 2 = 400, but starts at x
        // 330, which is 50 left of the centred (1440 - 680) / 2 = 380.
        QCOMPARE(AIDesktopInfoViewer::geometryForScreen(QSize(1440, 900)), QRect(330, 400, 680, 100));
        // The viewers delete themselves, so the test holds them by QPointer, which turns null at
        // that moment, and never deletes them.
        QPointer<AIDesktopInfoViewer> first = new AIDesktopInfoViewer(nullptr, "Info Panel");
        QPointer<AIDesktopInfoViewer> second = new AIDesktopInfoViewer(nullptr, "Info Panel");
        // Without a text of its own the label keeps the one given to the constructor.
        first->showToFade(QString());
        QCOMPARE(first->text(), QStringLiteral("Info Panel"));
        // The gap sets the two lifetimes apart: the first ends at about 1.4 s, the second at about
        // 1.7 s, so the second can still be found alive when the first is gone.
        QTest::qWait(300);
        second->showToFade("Task added to Inbox");
        QVERIFY(first->isVisible() && second->isVisible());
        // Each hides 1.4 s after it was shown and is then freed.
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 60000);
        QVERIFY(second);
        QTRY_VERIFY_WITH_TIMEOUT(second.isNull(), 60000);
    }

    void aboutWindow()
    {
        // Declared before the window so that it is destroyed after it. The handler is set first,
        // then the properties are prepared, and only then is the view created that shows them.
        AboutHandler handler;
        AIAboutDialog about;
        about.setHandler(&handler);
        about.initPropertiesForQML();
        about.createPropertiesView();
        // value(0) gives an empty error when the list is empty, where at(0) would be out of range;
        // the message may be built even when the check passes.
        QVERIFY2(about.errors().isEmpty(), qPrintable(about.errors().value(0).toString()));
        QCOMPARE(about.size(), QSize(500, 285));
        // Equal minimum and maximum sizes keep the user from resizing the window.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QCOMPARE(about.title(), QStringLiteral("About"));
        QQuickItem *name = XAQMLHelper::findVisualItem(about.rootObject(), "aboutAppName");
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), QStringLiteral("Quenmark 4"));
        QQuickItem *version = XAQMLHelper::findVisualItem(about.rootObject(), "aboutVersion");
        QCOMPARE(version->property("text").toString(), QStringLiteral("Version 4.10.19.0"));
        // No chosen translation: the English texts, named as such.
        QQuickItem *language = XAQMLHelper::findVisualItem(about.rootObject(), "aboutLanguage");
        QVERIFY(language);
        QCOMPARE(language->property("text").toString(), QStringLiteral("English"));
        // Escape closes the window.
        about.show();
        about.requestActivate();
        // Activation is only requested above and takes effect later; the key press is sent once
        // the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&about, 60000));
        QTest::keyClick(&about, Qt::Key_Escape);
        QTRY_VERIFY(!about.isVisible());
    }

    // Under a virtual X server: the about window and the quick-add window
    // with a typed title and a formatted note, kept as pictures.
    void screenshots()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("pictures are taken under a virtual X server");
        // The program's controls style (run alone, before any control loads).
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        AboutHandler handler;
        AIAboutDialog about;
        about.setHandler(&handler);
        about.initPropertiesForQML();
        about.createPropertiesView();
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about, 60000));
        QTest::qWait(300);
        // The path is relative, so the picture lands in the directory the test is run from. A
        // failed write fails the test.
        QVERIFY(about.grabWindow().save(QStringLiteral("about.png")));

        AIQuickAddInspector quickAdd(AIQuickAddInspector::WindowStyle);
        quickAdd.showForProject(QStringLiteral("GLOBAL INBOX"), true, 0, 0, false);
        QTRY_VERIFY(quickAdd.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&quickAdd, 60000));
        QQuickItem *title = XAQMLHelper::findVisualItem(quickAdd.rootObject(), "quickAddTitle");
        QVERIFY(title);
        title->setProperty("text", QStringLiteral("Buy milk\nCall Anna"));
        QTest::qWait(300);
        QVERIFY(quickAdd.grabWindow().save(QStringLiteral("quick-add.png")));
    }
};

QUENMARK_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
