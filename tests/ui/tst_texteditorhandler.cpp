// The QML document handler: following its target's document, the
// formatting setters and readers at the reported cursor or selection, the
// signals QML relies on, and the calls made before a document exists.
#include "TestEnvironment.h"

#include "ui/XATextEditorHandler.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextDocument>
#include <QtTest>
#include <memory>

// Drives XATextEditorHandler directly from C++ and checks its results in the QTextDocument it
// edits as well as through its own readers. One rich-text TextEdit is created before the tests and
// shared by them, while each test builds a fresh handler and, except in the test without a
// document, attaches it with setTarget() before using document(). Text left in the editor by one
// test is still there for the next, so a test that depends on particular text loads it first.
// Signal spies are attached just before the calls they count.
class TestTextEditorHandler : public QObject
{
    Q_OBJECT

private:
    // Declared before _editor so that it is destroyed after it: members go in reverse order, and
    // the item must not outlive its engine.
    QQmlEngine _engine;
    std::unique_ptr<QQuickItem> _editor;

    // QTextCursor::charFormat() describes the character before the cursor, except at the start of
    // a non-empty block. In "alpha beta", position 3 therefore reads the "p" at index 2.
    QTextCharFormat charAt(QTextDocument *doc, int position) const
    {
        QTextCursor c(doc);
        c.setPosition(position);
        return c.charFormat();
    }

private slots:
    void initTestCase()
    {
        QQmlComponent component(&_engine);
        component.setData("import QtQuick 2.15\nTextEdit { textFormat: TextEdit.RichText }", QUrl());
        _editor.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(_editor, qPrintable(component.errorString()));
    }

    void withoutDocument()
    {
        XATextEditorHandler handler;
        QCOMPARE(handler.objectName(), QStringLiteral("XATextEditorHandler"));
        QVERIFY(!handler.readonly());
        QCOMPARE(handler.text(), QString());
        QVERIFY(!handler.hasText());
        // With no document to receive it the text is dropped, not kept for a later target.
        handler.setText("<p>x</p>");
        QCOMPARE(handler.text(), QString());
        QSignalSpy bold(&handler, &XATextEditorHandler::boldChanged);
        QSignalSpy size(&handler, &XATextEditorHandler::fontSizeChanged);
        QSignalSpy align(&handler, &XATextEditorHandler::alignmentChanged);
        handler.setBold(true);
        handler.setFontSize(12);
        handler.setAlignment(Qt::AlignRight);
        // Bold and alignment announce a change even with nothing to format, but the font size
        // setter stays silent.
        QCOMPARE(bold.count(), 1);
        QCOMPARE(size.count(), 0);
        QCOMPARE(align.count(), 1);
        QCOMPARE(handler.fontFamily(), QString());
        QCOMPARE(handler.fontSize(), 0);
        QCOMPARE(handler.textColor(), QColor(Qt::black));
        QCOMPARE(handler.alignment(), Qt::Alignment(Qt::AlignLeft));
        QSignalSpy target(&handler, &XATextEditorHandler::targetChanged);
        // The target is already null, so setting null again counts as no change.
        handler.setTarget(nullptr);
        QCOMPARE(target.count(), 0);
        QCOMPARE(handler.fontFamilies().first(), QStringLiteral("Default"));
    }

    void formatsAtTheSelection()
    {
        XATextEditorHandler handler;
        QSignalSpy target(&handler, &XATextEditorHandler::targetChanged);
        handler.setTarget(_editor.get());
        QCOMPARE(target.count(), 1);
        QTextDocument *doc = handler.document();
        QVERIFY(doc);
        // Connected before setHtml() so the load itself is seen. Only a non-zero count is
        // required, as one load may signal more than once.
        QSignalSpy edited(&handler, &XATextEditorHandler::editorTextChanged);
        doc->setHtml("<p>alpha beta</p><p>gamma</p>");
        QVERIFY(edited.count() > 0);
        QVERIFY(handler.hasText());

        // No selection: nothing changes, the signal still goes.
        handler.setCursorPosition(2);
        QSignalSpy bold(&handler, &XATextEditorHandler::boldChanged);
        handler.setBold(true);
        QCOMPARE(bold.count(), 1);
        QCOMPARE(charAt(doc, 2).fontWeight(), int(QFont::Normal));

        // Selects "alpha", positions 0 to 5. The check at position 8 reads the "e" of "beta",
        // which must stay unformatted.
        handler.setSelectionStart(0);
        handler.setSelectionEnd(5);
        handler.setBold(true);
        handler.setItalic(true);
        // The size does not round trip: 4 is stored as 6 points, and fontSize() then gives -1.
        handler.setFontSize(4);
        handler.setTextColor(QColor("#ff0000"));
        QCOMPARE(charAt(doc, 3).fontWeight(), int(QFont::Bold));
        QVERIFY(charAt(doc, 3).fontItalic());
        QCOMPARE(charAt(doc, 3).fontPointSize(), 6.0);
        QVERIFY(handler.bold());
        QVERIFY(handler.italic());
        QCOMPARE(handler.fontSize(), -1);
        QCOMPARE(handler.textColor(), QColor("#ff0000"));
        QCOMPARE(charAt(doc, 8).fontWeight(), int(QFont::Normal));

        // The first paragraph fills 0 to 9, its separator is 10 and "gamma" starts at 11, so 2 to
        // 13 touches both blocks and the list must be applied to and removed from both.
        handler.setSelectionStart(2);
        handler.setSelectionEnd(13);
        handler.setBulletListStyle(true);
        QVERIFY(doc->findBlockByNumber(0).textList());
        QVERIFY(doc->findBlockByNumber(1).textList());
        handler.setBulletListStyle(false);
        QVERIFY(!doc->findBlockByNumber(0).textList());
        QVERIFY(!doc->findBlockByNumber(1).textList());
        handler.setIndent(2);
        QCOMPARE(doc->findBlockByNumber(1).blockFormat().indent(), 2);
        QCOMPARE(handler.indent(), 2);
    }

    void cursorMovesAnnounceTheFormatting()
    {
        XATextEditorHandler handler;
        handler.setTarget(_editor.get());
        // QSignalSpy is a QObject and cannot be copied or moved, hence the pointers. The spies are
        // made after setTarget(), so signals from attaching are not counted.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const char *sig : {SIGNAL(fontFamilyChanged()), SIGNAL(alignmentChanged()), SIGNAL(boldChanged()),
                                SIGNAL(italicChanged()), SIGNAL(underlineChanged()), SIGNAL(fontSizeChanged()),
                                SIGNAL(textColorChanged()), SIGNAL(bulletListStyleChanged()),
                                SIGNAL(numberedListStyleChanged())})
            spies.emplace_back(new QSignalSpy(&handler, sig));
        handler.setCursorPosition(1);
        for (const auto &spy : spies)
            QCOMPARE(spy->count(), 1);
        // The same position again must emit nothing.
        handler.setCursorPosition(1);
        for (const auto &spy : spies)
            QCOMPARE(spy->count(), 1);
    }

    void linksStayText()
    {
        XATextEditorHandler handler;
        handler.setTarget(_editor.get());
        handler.document()->setHtml("<p>ab</p>");
        handler.setCursorPosition(1);
        // The address holds a quote and tags that would end the link early if parsed as HTML. It
        // must land between "a" and "b" character for character, with the whole string as its
        // href.
        handler.insertLink("https://x.example/\"><b>");
        QCOMPARE(handler.document()->toPlainText(), QStringLiteral("ahttps://x.example/\"><b>b"));
        QCOMPARE(charAt(handler.document(), 3).anchorHref(), QStringLiteral("https://x.example/\"><b>"));
    }

    void fileUrl()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("note.html");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The literal is split before the "e" because a hex escape takes every hex digit that
        // follows, and would otherwise read 9fe as one value.
        f.write("<html><head><meta charset=\"utf-8\"></head><body><p>Gr\xc3\xbc\xc3\x9f" "e</p></body></html>");
        // Closing flushes the buffered bytes to disk before the handler reads the file.
        f.close();
        XATextEditorHandler handler;
        handler.setTarget(_editor.get());
        QSignalSpy url(&handler, &XATextEditorHandler::fileUrlChanged);
        handler.setFileUrl(QUrl::fromLocalFile(path));
        QCOMPARE(url.count(), 1);
        QCOMPARE(handler.document()->toPlainText(), QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e"));
        QCOMPARE(handler.documentTitle(), QStringLiteral("note.html"));
        // An unchanged URL emits nothing, so the count stays at 1.
        handler.setFileUrl(QUrl::fromLocalFile(path));
        QCOMPARE(url.count(), 1);
        // The URL changes and is announced even though no such file exists.
        handler.setFileUrl(QUrl::fromLocalFile(dir.filePath("missing.html")));
        QCOMPARE(url.count(), 2);
    }
};

QUENMARK_TEST_MAIN(TestTextEditorHandler)
#include "tst_texteditorhandler.moc"
