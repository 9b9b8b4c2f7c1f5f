// The comment handler's formatting commands and queries on a real editor
// document (a QML TextEdit's QQuickTextDocument), the sanitiser's rules,
// and the link policy.
#include "TestEnvironment.h"

#include "core/XAHtmlSanitizer.h"
#include "ui/AICommentInspectorHandler.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QtTest>
#include <memory>

// Drives one comment handler against one rich-text editor document that the test slots share.
// initTestCase runs first and creates the QML engine's editor item, its document and the handler,
// which the later slots rely on. Tests that edit text begin with fill(), call a handler command
// with start and end positions, then read the result straight from the document or through the
// handler's query methods. The sanitiser and link tests leave the document alone: they go through
// static functions or a URL click. Slots ending in _data supply rows to the slot of the same name.
class TestCommentHandler : public QObject
{
    Q_OBJECT

private:
    QQmlEngine _engine;
    // Declared after the engine, so it is destroyed before the engine that its QML object was
    // created in.
    std::unique_ptr<QQuickItem> _editor;
    // Belongs to the editor item and is borrowed here, so it is valid only while _editor lives.
    QQuickTextDocument *_qqdoc = nullptr;
    AICommentInspectorHandler *_handler = nullptr;

    QTextDocument *doc() const { return _qqdoc->textDocument(); }

    // Three paragraphs "one", "two", "three" (positions 0-3, 4-7, 8-13).
    void fill(const QString &html = QStringLiteral("<p>one</p><p>two</p><p>three</p>"))
    {
        doc()->setHtml(html);
    }

    // A cursor reports the format of the character before it, except at a block start, where it
    // takes the first character of the block. With the standard text, charAt(5) reads the "t" of
    // "two" and charAt(3) the last "e" of "one".
    QTextCharFormat charAt(int position) const
    {
        QTextCursor c(doc());
        c.setPosition(position);
        return c.charFormat();
    }

    QTextBlock block(int n) const { return doc()->findBlockByNumber(n); }

    // Counts text fragments that carry an anchor, not distinct targets. A fragment is a run with
    // one format, so a link whose text had mixed formatting would count more than once.
    int anchorCount() const
    {
        int count = 0;
        for (QTextBlock b = doc()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor())
                    ++count;
        return count;
    }

private slots:
    void initTestCase()
    {
        // setData compiles the inline QML at once, so create() can follow directly. On failure
        // create() returns null and errorString() holds the reason shown by the check below.
        QQmlComponent component(&_engine);
        component.setData("import QtQuick 2.15\nTextEdit { textFormat: TextEdit.RichText }", QUrl());
        _editor.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(_editor, qPrintable(component.errorString()));
        _qqdoc = qobject_cast<QQuickTextDocument *>(_editor->property("textDocument").value<QObject *>());
        QVERIFY(_qqdoc);
        // The test object is the parent and deletes the handler in the QObject destructor, which
        // runs after the editor and engine members are gone.
        _handler = new AICommentInspectorHandler(this);
    }

    void fontLists()
    {
        const QStringList sizes = _handler->getFontSizeList();
        QCOMPARE(sizes.size(), 27);
        QCOMPARE(sizes.first(), QStringLiteral("Default"));
        QCOMPARE(sizes.last(), QStringLiteral("52"));
        QVERIFY(!_handler->getFontFamilyList().isEmpty());
    }

    void boldExpandsToTheParagraphOnlyWhenAsked()
    {
        fill();
        QSignalSpy changed(_handler, &AICommentInspectorHandler::formatChanged);
        // Start and end are both 5, between "t" and "w", so nothing is selected. The last argument
        // decides whether that empty selection grows to the paragraph; with false no text turns
        // bold, yet formatChanged is still emitted.
        _handler->formatSetBold(_qqdoc, 5, 5, true, false);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(charAt(5).fontWeight(), int(QFont::Normal));
        _handler->formatSetBold(_qqdoc, 5, 5, true, true);
        QCOMPARE(changed.count(), 2);
        // Positions 5, 6 and 7 read the three letters of "two". The checks at 3 and 9 read the
        // neighbouring paragraphs, to show that the growth stops at the paragraph's edges.
        for (int p : {5, 6, 7})
            QCOMPARE(charAt(p).fontWeight(), int(QFont::Bold));
        QCOMPARE(charAt(3).fontWeight(), int(QFont::Normal));
        QCOMPARE(charAt(9).fontWeight(), int(QFont::Normal));
        QVERIFY(_handler->formatIsBold(_qqdoc, 6, 6));
    }

    void characterFormatsOnEmptyAndRealSelections()
    {
        fill();
        // Called without an expand argument on an empty selection, italic and underline leave the
        // existing text as it was.
        _handler->formatSetItalic(_qqdoc, 2, 2, true);
        _handler->formatSetUnderlined(_qqdoc, 2, 2, true);
        QVERIFY(!charAt(2).fontItalic());
        QVERIFY(!charAt(2).fontUnderline());
        _handler->formatSetItalic(_qqdoc, 0, 3, true);
        _handler->formatSetUnderlined(_qqdoc, 4, 7, true);
        // The value comes before the range here: size 20 for positions 8 to 13, which is the word
        // "three".
        _handler->formatSetFontSize(_qqdoc, 20, 8, 13, false);
        _handler->formatSetFontFamily(_qqdoc, "Serif", 8, 13, false);
        QVERIFY(_handler->formatIsItalic(_qqdoc, 1, 1));
        QVERIFY(_handler->formatIsUnderlined(_qqdoc, 5, 5));
        QVERIFY(!_handler->formatIsItalic(_qqdoc, 5, 5));
        QCOMPARE(_handler->formatFontSize(_qqdoc, 10, 10), 20);
        QCOMPARE(charAt(10).fontFamily(), QStringLiteral("Serif"));
    }

    // Bold is weight 75 only; black (87) is not bold.
    void boldMeansWeight75_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("bold");
        QTest::newRow("normal") << 50 << false;
        QTest::newRow("demibold") << 63 << false;
        QTest::newRow("bold") << 75 << true;
        QTest::newRow("black") << 87 << false;
    }

    void boldMeansWeight75()
    {
        QFETCH(int, weight);
        QFETCH(bool, bold);
        fill();
        // The weight is set on "one" through a cursor rather than the handler, so only the query
        // is under test and weights that formatSetBold may not produce can be tried.
        QTextCursor c(doc());
        c.setPosition(0);
        c.setPosition(3, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontWeight(weight);
        c.mergeCharFormat(f);
        QCOMPARE(_handler->formatIsBold(_qqdoc, 2, 2), bold);
    }

    void indentAndOutdent()
    {
        fill();
        // Gives the paragraphs indents 0, 1 and 2. Different starting values show that the new
        // indent is one shared value, 2 + 1 = 3, and not one step added to each paragraph, which
        // would give 1, 2 and 3.
        for (int n : {1, 2}) {
            QTextCursor c(block(n));
            QTextBlockFormat f;
            f.setIndent(n);
            c.mergeBlockFormat(f);
        }
        // Cursor in the last paragraph (indent 2): all three get 3.
        _handler->formatIndent(_qqdoc, 0, 10);
        for (int n : {0, 1, 2})
            QCOMPARE(block(n).blockFormat().indent(), 3);
        fill();
        QSignalSpy changed(_handler, &AICommentInspectorHandler::formatChanged);
        // Outdenting a paragraph already at indent 0 keeps it at 0 instead of going negative, and
        // the signal is still sent.
        _handler->formatOutdent(_qqdoc, 1, 1);
        QCOMPARE(block(0).blockFormat().indent(), 0);
        QCOMPARE(changed.count(), 1);
    }

    void listsOnAndOff()
    {
        fill();
        // Positions 0 to 6 touch "one" and "two", so both paragraphs become items although the
        // second is only partly selected. Equal textList() pointers prove they share one list and
        // are not two lists of one item.
        _handler->formatSetBulletList(_qqdoc, 0, 6, true);
        QVERIFY(block(0).textList());
        QCOMPARE(block(0).textList(), block(1).textList());
        QVERIFY(!block(2).textList());
        QVERIFY(_handler->formatIsBulletList(_qqdoc, 1, 1));
        QVERIFY(!_handler->formatIsNumberedList(_qqdoc, 1, 1));
        _handler->formatSetBulletList(_qqdoc, 0, 6, false);
        // Leaving a list must also bring the block indent back to 0, otherwise the paragraphs
        // would stay shifted.
        for (int n : {0, 1, 2}) {
            QVERIFY2(!block(n).textList(), qPrintable(QString::number(n)));
            QCOMPARE(block(n).blockFormat().indent(), 0);
        }
        _handler->formatSetNumberedList(_qqdoc, 9, 9, true);
        QVERIFY(_handler->formatIsNumberedList(_qqdoc, 9, 9));
        QCOMPARE(block(2).textList()->format().style(), QTextListFormat::ListDecimal);
        // Off where there is no list: nothing breaks, the paragraph stays plain.
        _handler->formatSetNumberedList(_qqdoc, 1, 1, false);
        QVERIFY(!block(0).textList());
        QCOMPARE(doc()->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    }

    void alignment()
    {
        fill();
        QCOMPARE(_handler->formatAlignment(_qqdoc, 1, 1), int(Qt::AlignLeft));
        // The range starts inside "one" and ends inside "two". Alignment is a block property, so
        // both whole paragraphs are centred while "three" keeps the left default.
        _handler->formatSetAlignment(_qqdoc, 1, 5, int(Qt::AlignHCenter));
        QCOMPARE(_handler->formatAlignment(_qqdoc, 1, 1), int(Qt::AlignHCenter));
        QCOMPARE(_handler->formatAlignment(_qqdoc, 5, 5), int(Qt::AlignHCenter));
        QCOMPARE(_handler->formatAlignment(_qqdoc, 9, 9), int(Qt::AlignLeft));
    }

    void clearFormatLeavesOpenSans13()
    {
        fill("<p><a href=\"https://example.com\"><b>link</b></a> rest</p>");
        // Positions 0 to 4 cover exactly the word "link", which starts out both bold and an
        // anchor. Clearing has to remove the anchor along with the weight and underline, and
        // writes an explicit family and size.
        _handler->formatClearFormat(_qqdoc, 0, 4, false);
        const QTextCharFormat f = charAt(2);
        QVERIFY(!f.isAnchor());
        QCOMPARE(f.fontFamily(), QStringLiteral("Open Sans"));
        QCOMPARE(f.fontPointSize(), 13.0);
        QCOMPARE(f.fontWeight(), int(QFont::Normal));
        QVERIFY(!f.fontUnderline());
    }

    // A link with quotes and angle brackets stays one anchor whose text and
    // target are the link itself.
    void linkIsOneAnchor_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("plain") << QStringLiteral("https://example.com/a?b=1&c=2");
        // If this text went into an href attribute unescaped, its first quote would end the
        // attribute and the rest would be read as a further attribute.
        QTest::newRow("quote") << QStringLiteral("https://x.example/\" onmouseover=\"alert(1)");
        // Unescaped, the b tags would be parsed as markup and disappear from the plain text, which
        // the comparison with the full link would catch.
        QTest::newRow("angle") << QStringLiteral("https://x.example/<b>bold</b>");
    }

    void linkIsOneAnchor()
    {
        QFETCH(QString, link);
        fill("<p>see word here</p>");
        // Positions 4 to 8 select "word", which the link text replaces. Position 6 then lies
        // inside the link, so charAt(6) reads an anchor character.
        _handler->formatInsertLink(_qqdoc, 4, 8, link);
        QCOMPARE(anchorCount(), 1);
        QCOMPARE(doc()->toPlainText(), "see " + link + " here");
        QCOMPARE(charAt(6).anchorHref(), link);
        // Through HTML and back, the same single anchor.
        QTextDocument again;
        again.setHtml(doc()->toHtml());
        QCOMPARE(again.toPlainText(), doc()->toPlainText());
    }

    void emptyLinkChangesNothing()
    {
        fill();
        QSignalSpy changed(_handler, &AICommentInspectorHandler::formatChanged);
        // With an empty link the command stops before editing: the selected "one" is not deleted
        // and no signal goes out.
        _handler->formatInsertLink(_qqdoc, 0, 3, QString());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(doc()->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    }

    void defaultFontAndDate()
    {
        fill();
        QSignalSpy changed(_handler, &AICommentInspectorHandler::formatChanged);
        // Unlike the formatting commands, this alters the document's default font rather than a
        // selection, and formatChanged is not emitted.
        _handler->formatSetDefaultFont(_qqdoc, "Serif", 15, true);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(doc()->defaultFont().family(), QStringLiteral("Serif"));
        QCOMPARE(doc()->defaultFont().pointSize(), 15);
        QCOMPARE(doc()->defaultFont().weight(), int(QFont::Bold));
        // The date replaces the selected "one". Its text depends on the day, so the test checks
        // only that "one" is gone and that the paragraph break and the other two paragraphs
        // remain.
        _handler->formatInsertDate(_qqdoc, 0, 3);
        QVERIFY(!doc()->toPlainText().startsWith("one"));
        QVERIFY(doc()->toPlainText().endsWith("\ntwo\nthree"));
    }

    void withoutDocumentNothingHappens()
    {
        QSignalSpy changed(_handler, &AICommentInspectorHandler::formatChanged);
        _handler->formatSetBold(nullptr, 0, 1, true, true);
        _handler->formatInsertLink(nullptr, 0, 1, "https://x.example");
        _handler->formatSetBulletList(nullptr, 0, 1, true);
        QCOMPARE(changed.count(), 0);
        // Without a document the queries return fixed fallbacks: the family "Default", size 12 and
        // alignment 1, which is Qt::AlignLeft.
        QCOMPARE(_handler->formatFontFamily(nullptr, 0, 0), QStringLiteral("Default"));
        QCOMPARE(_handler->formatFontSize(nullptr, 0, 0), 12);
        QCOMPARE(_handler->formatAlignment(nullptr, 0, 0), 1);
        QVERIFY(!_handler->formatIsBold(nullptr, 0, 0));
        // No editor item yet: loading a comment does nothing.
        AICommentInspectorHandler fresh;
        fresh.loadComment("<p>x</p>", "uid", 0);
    }

    void pastedHtmlIsSanitised()
    {
        fill("<p>ab</p>");
        // Inserting at position 1 splits "ab". The image and the script with its content leave
        // nothing behind, while the link loses its target but keeps its text, so the result is "a"
        // + "bold" + "x" + "b".
        _handler->insertSanitizedHtml(_qqdoc, 1, 1,
                                      "<b>bold</b><img src=\"https://tracker.example/p.png\">"
                                      "<script>evil()</script><a href=\"javascript:evil()\">x</a>");
        const QString html = doc()->toHtml();
        QVERIFY(!html.contains("tracker.example"));
        QVERIFY(!html.contains("evil"));
        QVERIFY(!html.contains("javascript"));
        QCOMPARE(doc()->toPlainText(), QStringLiteral("aboldxb"));
        QCOMPARE(charAt(3).fontWeight(), int(QFont::Bold));
    }

    void sanitiser_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("dropped");
        // The payload alone is 1048576 characters, and the 22-character prefix takes the source
        // past 1 MiB. Decoded it would be only 786432 bytes, so it is the encoded length that
        // exceeds the limit.
        const QString bigData = "data:image/png;base64," + QString(1024 * 1024, QLatin1Char('A'));
        QTest::newRow("remote image") << "<p>A<img src=\"https://example.com/t.png\">B</p>" << QStringList{"A", "B"}
                                      << QStringList{"example.com"};
        QTest::newRow("file image") << "<p>A<img src=\"file:///etc/hostname\">B</p>" << QStringList{"A", "B"}
                                    << QStringList{"hostname"};
        QTest::newRow("relative image") << "<p>A<img src=\"secret.png\">B</p>" << QStringList{"A", "B"}
                                        << QStringList{"secret.png"};
        QTest::newRow("small data image") << "<p><img src=\"data:image/png;base64,iVBORw0KGgo=\"></p>"
                                          << QStringList{"data:image/png;base64,iVBORw0KGgo="} << QStringList{};
        QTest::newRow("data image over 1 MB") << "<p>A<img src=\"" + bigData + "\">B</p>" << QStringList{"A", "B"}
                                              << QStringList{"data:image"};
        QTest::newRow("resource image") << "<p><img src=\"qrc:/Elements/png/x.png\"></p>"
                                        << QStringList{"qrc:/Elements/png/x.png"} << QStringList{};
        // Listing "href" as dropped requires the whole link attribute to go, not just its value,
        // while the link text stays.
        QTest::newRow("javascript link") << "<p><a href=\"javascript:alert(1)\">click</a></p>"
                                         << QStringList{"click"} << QStringList{"javascript", "href"};
        QTest::newRow("file link") << "<p><a href=\"file:///etc/passwd\">pw</a></p>" << QStringList{"pw"}
                                   << QStringList{"file:", "href"};
        QTest::newRow("background images")
            << "<body background=\"https://bg.example/b.png\"><table><tr><td background=\"https://cell.example/c.png\">"
               "cell</td></tr></table><p style=\"background-image:url(https://p.example/p.png)\">para</p></body>"
            << QStringList{"cell", "para"} << QStringList{"bg.example", "cell.example", "p.example"};
        // Expected strings are the inline styles Qt writes for rich text, not the input tags. Bold
        // shows up as 600 because Qt's weight 75 is exported times 8.
        QTest::newRow("formatting kept")
            << "<p><b>bold</b> <i>it</i> <u>under</u></p><ul><li>item</li></ul><table><tr><td>c1</td></tr></table>"
               "<a href=\"mailto:a@b.example\">mail</a> <a href=\"quenmark:///open?uid=1\">own</a>"
            << QStringList{"font-weight:600", "font-style:italic", "text-decoration: underline", "<ul", "<table",
                           "mailto:a@b.example", "quenmark:///open?uid=1"}
            << QStringList{};
    }

    void sanitiser()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, dropped);
        const QString clean = AICommentInspectorHandler::sanitizedHtml(html);
        for (const QString &k : kept)
            QVERIFY2(clean.contains(k), qPrintable(k + " missing in " + clean.left(2000)));
        // Dropped strings are matched without regard to case, so a differently cased scheme would
        // still be caught. Messages are cut to 2000 characters because a row can carry over a
        // million.
        for (const QString &d : dropped)
            QVERIFY2(!clean.contains(d, Qt::CaseInsensitive), qPrintable(d + " still in " + clean.left(2000)));
    }

    void linksOpenByScheme_data()
    {
        QTest::addColumn<QString>("url");
        // "asked" marks the schemes for which the user is questioned before the URL is opened.
        QTest::addColumn<bool>("asked");
        QTest::newRow("https") << "https://example.com" << false;
        QTest::newRow("http") << "http://example.com" << false;
        QTest::newRow("mailto") << "mailto:a@b.example" << false;
        QTest::newRow("own") << "quenmark:///open?uid=1" << false;
        QTest::newRow("file") << "file:///etc/passwd" << true;
        QTest::newRow("ftp") << "ftp://example.com/x" << true;
    }

    void linksOpenByScheme()
    {
        QFETCH(QString, url);
        QFETCH(bool, asked);
        QStringList questions, opened;
        // The question and the opener are replaced by recorders, so no dialog or browser appears.
        // This first question answers no: "file" gives one question and nothing opened, "https" no
        // question and one opening.
        AICommentInspectorHandler::setLinkQuestion([&](const QUrl &u) {
            questions << u.toString();
            return false;
        });
        AICommentInspectorHandler::setUrlOpener([&](const QUrl &u) {
            opened << u.toString();
            return true;
        });
        _handler->linkClicked(QUrl(url));
        QCOMPARE(questions.size(), asked ? 1 : 0);
        QCOMPARE(opened.size(), asked ? 0 : 1);
        // Now the answer is yes. A questioned scheme goes from 0 to 1 openings, and one that opens
        // directly goes from 1 to 2.
        AICommentInspectorHandler::setLinkQuestion([&](const QUrl &) { return true; });
        _handler->linkClicked(QUrl(url));
        QCOMPARE(opened.size(), asked ? 1 : 2);
        // The hooks are static and the opener refers to local lists, so both are emptied before
        // those lists go out of scope.
        AICommentInspectorHandler::setLinkQuestion({});
        AICommentInspectorHandler::setUrlOpener({});
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
QUENMARK_TEST_MAIN(TestCommentHandler)
#include "tst_commenthandler.moc"
