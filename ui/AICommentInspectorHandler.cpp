/*
 * Turns ribbon commands from a QML comment editor into edits of the QTextDocument behind it. A
 * command resolves the document, builds a short-lived QTextCursor from the two selection
 * positions, edits through it and emits formatChanged, which the constructor ties to a refresh of
 * the editor's ribbon. The queries build the same kind of cursor and read the formatting back at
 * its position. Links take a separate path through a question and an opener that are shared by the
 * whole process and can be replaced. For a new window, prepareEditorView has to run before
 * loadEditorView, because the QML reads the context properties while it loads.
 */
#include "ui/AICommentInspectorHandler.h"

#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QQmlContext>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "core/XADebug.h"
#include "core/XAHtmlSanitizer.h"
#include "core/XAQMLHelper.h"
#include "ui/XALocalNetworkAccessFactory.h"
#include "ui/XAMessageBox.h"
#include "ui/XASideViewContent.h"

namespace {

// Creates the process-wide question on first use and returns a reference, so that setLinkQuestion
// can assign through it. An empty function means that the message box asks.
AICommentInspectorHandler::LinkQuestion &linkQuestion()
{
    static AICommentInspectorHandler::LinkQuestion question;
    return question;
}

AICommentInspectorHandler::UrlOpener &urlOpener()
{
    static AICommentInspectorHandler::UrlOpener opener;
    return opener;
}

// A question that was set replaces the box entirely, so nothing modal appears when one is
// installed.
bool askBeforeOpening(const QUrl &url)
{
    if (linkQuestion())
        return linkQuestion()(url);
    XAMessageBox box;
    box.setWindowTitle(AICommentInspectorHandler::tr("Open Link"));
    box.setText(AICommentInspectorHandler::tr("Open this link?"));
    // Escaped so that angle brackets and ampersands in the url reach the box as text and not as
    // markup.
    box.setInformativeText(url.toDisplayString().toHtmlEscaped());
    box.setConfirmButton(AICommentInspectorHandler::tr("Open"));
    box.setCancelButton(AICommentInspectorHandler::tr("Cancel"));
    // Only the result 1 counts as consent; whatever else ends the box leaves the link unopened.
    return box.exec() == 1;
}

// characterCount() includes the closing paragraph separator, so the end of the text is still a
// valid position: "abc" counts 4, and 0 to 3 are accepted.
bool inDocument(QTextDocument *doc, int position)
{
    return position >= 0 && position < doc->characterCount();
}

} // namespace

AICommentInspectorHandler::AICommentInspectorHandler(QObject *parent)
    : QObject(parent)
{
    xaDebug() << "AICommentInspectorHandler::AICommentInspectorHandler";
    loadFontList();
    // The slot runs within each emit, so a command returns with the ribbon refresh already
    // requested.
    connect(this, &AICommentInspectorHandler::formatChanged, this,
            &AICommentInspectorHandler::updateRibbonUIOnFormatChange);
}

AICommentInspectorHandler::~AICommentInspectorHandler() = default;

// Takes a snapshot of the installed families; fonts added later appear after another call. The
// sizes are strings because the first entry is a translated word, so a caller has to turn the
// chosen entry into a number before formatSetFontSize.
void AICommentInspectorHandler::loadFontList()
{
    _fontFamilies = QFontDatabase().families();
    _fontSizes = QStringList{tr("Default"), "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19",
                             "20", "21", "22", "23", "24", "25", "26", "28", "30", "32", "38", "42", "48", "52"};
}

void AICommentInspectorHandler::loadComment(QString comment, QString itemUID, int itemType)
{
    xaDebug() << "void AICommentInspectorHandler::loadComment" << itemUID << itemType;
    // The pointer turns null when the QML item is destroyed; the comment is then dropped and not
    // kept for a later editor.
    if (!_editorItem)
        return;
    // setComment is found by name at run time, so renaming it in QML breaks this without a build
    // error. It runs before the two properties are set, so QML code inside it still sees the
    // previous item's uid and type.
    QMetaObject::invokeMethod(_editorItem, "setComment", Q_ARG(QVariant, QVariant(comment)));
    _editorItem->setProperty("itemUID", itemUID);
    _editorItem->setProperty("itemType", itemType);
}

void AICommentInspectorHandler::updateRibbonUIOnFormatChange()
{
    if (_editorItem)
        QMetaObject::invokeMethod(_editorItem, "updateRibbonUIForSelection");
}

QString AICommentInspectorHandler::sanitizedHtml(const QString &html)
{
    return XAHtmlSanitizer::sanitize(html);
}

void AICommentInspectorHandler::setLinkQuestion(LinkQuestion question)
{
    // Setting an empty function brings the message box back.
    linkQuestion() = std::move(question);
}

void AICommentInspectorHandler::setUrlOpener(UrlOpener opener)
{
    // Setting an empty function brings the desktop services back.
    urlOpener() = std::move(opener);
}

// Checks in order: an invalid or empty url is refused, a link the sanitiser's rules allow goes on
// unasked, and for the rest the user must agree. False can therefore mean refused, declined or not
// taken by the opener.
bool AICommentInspectorHandler::openLink(const QUrl &url)
{
    xaDebug() << "void AICommentInspectorHandler::linkClicked" << url;
    if (!url.isValid() || url.isEmpty())
        return false;
    if (!XAHtmlSanitizer::isAllowedLink(url.toString()) && !askBeforeOpening(url))
        return false;
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

// --- Ranges -------------------------------------------------------------------

QTextDocument *AICommentInspectorHandler::documentOf(QQuickTextDocument *qqtext)
{
    // Passes null on, and the callers treat a null document as nothing to do.
    return qqtext ? qqtext->textDocument() : nullptr;
}

// Builds the cursor that commands and queries work on: selectionStart becomes the anchor and
// selectionEnd the position. Format reads go by the position, so for a selection from 2 to 5
// charFormat() describes the character at index 4, the last one selected. If the start is outside
// the document the cursor stays at 0; if the end is outside, nothing is selected.
QTextCursor AICommentInspectorHandler::cursorFor(QTextDocument *doc, int selectionStart, int selectionEnd,
                                                 bool autoExpandSelection)
{
    QTextCursor cursor(doc);
    // A position outside the document is ignored, as the text cursor would.
    if (inDocument(doc, selectionStart))
        cursor.setPosition(selectionStart);
    if (selectionEnd != selectionStart) {
        if (inDocument(doc, selectionEnd))
            cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    } else if (autoExpandSelection) {
        // A bare caret grows to its whole paragraph. The length counts the paragraph separator,
        // and the minus 1 leaves it out: with "abc" and "def" as paragraphs and the caret at 5,
        // the block starts at 4 with length 4, so 4 to 7 is selected. An empty paragraph still
        // yields no selection.
        const QTextBlock block = cursor.block();
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    }
    return cursor;
}

// Works on whole paragraphs, so a caret without a selection is enough.
void AICommentInspectorHandler::setListStyle(QTextCursor &cursor, int style, bool enable)
{
    if (enable) {
        // Makes a new list each time, even for paragraphs already in one, so a numbered list made
        // this way starts its own count.
        cursor.createList(QTextListFormat::Style(style));
        return;
    }
    // Out of the list it belongs to; then every paragraph of the range gets
    // that paragraph's block format without indent, leaving its list too.
    if (QTextList *list = cursor.currentList())
        list->remove(cursor.block());
    // Read after the removal, because QTextList::remove adds the list's indent to the paragraph's
    // own; setIndent(0) then clears both.
    QTextBlockFormat format = cursor.blockFormat();
    format.setObjectIndex(-1);
    format.setIndent(0);
    // Has to replace the format, not merge it: an object index of -1 means the property is absent,
    // and a merge would leave the other paragraphs in their lists. The replacement also gives them
    // this paragraph's alignment and margins.
    cursor.setBlockFormat(format);
}

// Starts from the format at the cursor, so the link keeps the font and size around it. Selected
// text is replaced by the link.
void AICommentInspectorHandler::insertLink(QTextCursor &cursor, const QString &link)
{
    // The link goes in as text with an anchor format, never as markup, so a
    // quote or an angle bracket in it stays text.
    QTextCharFormat format = cursor.charFormat();
    format.setAnchor(true);
    format.setAnchorHref(link);
    format.setFontUnderline(true);
    // The palette's colour is stored in the document at this moment; a later palette change does
    // not recolour the link.
    format.setForeground(QGuiApplication::palette().link());
    cursor.insertText(link, format);
}

// Shared path of the font, size, bold, italic and underline commands. The change callback fills an
// empty format with a single property, and merging touches that property alone: making italic text
// bold leaves it italic. The callback is run before this returns and is not stored, which is why
// the callers can capture their arguments by reference.
void AICommentInspectorHandler::mergeCharFormat(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                                bool autoExpandSelection,
                                                const std::function<void(QTextCharFormat &)> &change)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return;
    QTextCursor cursor = cursorFor(doc, selectionStart, selectionEnd, autoExpandSelection);
    QTextCharFormat format;
    change(format);
    // Without a selection a merge would alter just this local cursor's typing format, which is
    // lost on return. The signal still goes out, so the ribbon goes back to the real state.
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    emit formatChanged();
}

// --- Formatting ---------------------------------------------------------------

void AICommentInspectorHandler::formatSetDefaultFont(QQuickTextDocument *qqtext, QString family, int size, bool bold)
{
    // Reaches text that carries no font properties of its own; ranges formatted through the other
    // commands keep theirs. The size must be above 0, as QFont requires.
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return;
    QFont font(family);
    font.setPointSize(size);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    doc->setDefaultFont(font);
}

void AICommentInspectorHandler::formatClearFormat(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                                  bool autoExpandSelection)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return;
    // setCharFormat replaces the whole character format, so italic, underline, colours and link
    // anchors go too; a merge would keep them. Family, size and weight are written out, so the
    // cleared text does not follow the document's default font.
    QTextCursor cursor = cursorFor(doc, selectionStart, selectionEnd, autoExpandSelection);
    QTextCharFormat format;
    format.setFontFamily(openSansFamily());
    format.setFontPointSize(13);
    format.setFontWeight(QFont::Normal);
    if (cursor.hasSelection())
        cursor.setCharFormat(format);
    emit formatChanged();
}

void AICommentInspectorHandler::formatSetFontFamily(QQuickTextDocument *qqtext, QString family, int selectionStart,
                                                    int selectionEnd, bool autoExpandSelection)
{
    mergeCharFormat(qqtext, selectionStart, selectionEnd, autoExpandSelection,
                    [&](QTextCharFormat &f) { f.setFontFamily(family); });
}

void AICommentInspectorHandler::formatSetFontSize(QQuickTextDocument *qqtext, int pointSize, int selectionStart,
                                                  int selectionEnd, bool autoExpandSelection)
{
    mergeCharFormat(qqtext, selectionStart, selectionEnd, autoExpandSelection,
                    [&](QTextCharFormat &f) { f.setFontPointSize(qreal(pointSize)); });
}

void AICommentInspectorHandler::formatSetBold(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                              bool enable, bool autoExpandSelection)
{
    // Switching off writes the normal weight instead of dropping the property, so it also holds
    // against a bold default font.
    mergeCharFormat(qqtext, selectionStart, selectionEnd, autoExpandSelection,
                    [&](QTextCharFormat &f) { f.setFontWeight(enable ? QFont::Bold : QFont::Normal); });
}

void AICommentInspectorHandler::formatSetItalic(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                                bool enable)
{
    // Passes false for the expansion: with a bare caret no text changes, unlike bold, where the
    // caller can ask for the whole paragraph.
    mergeCharFormat(qqtext, selectionStart, selectionEnd, false, [&](QTextCharFormat &f) { f.setFontItalic(enable); });
}

void AICommentInspectorHandler::formatSetUnderlined(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                                    bool enable)
{
    mergeCharFormat(qqtext, selectionStart, selectionEnd, false,
                    [&](QTextCharFormat &f) { f.setFontUnderline(enable); });
}

void AICommentInspectorHandler::formatSetBulletList(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                                    bool enable)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return;
    // The style set here is the one formatIsBulletList compares with, so the two have to change
    // together.
    QTextCursor cursor = cursorFor(doc, selectionStart, selectionEnd);
    setListStyle(cursor, QTextListFormat::ListDisc, enable);
    emit formatChanged();
}

void AICommentInspectorHandler::formatSetNumberedList(QQuickTextDocument *qqtext, int selectionStart,
                                                      int selectionEnd, bool enable)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return;
    // Pairs with formatIsNumberedList in the same way, through the decimal style.
    QTextCursor cursor = cursorFor(doc, selectionStart, selectionEnd);
    setListStyle(cursor, QTextListFormat::ListDecimal, enable);
    emit formatChanged();
}

void AICommentInspectorHandler::formatInsertDate(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return;
    QTextCursor cursor = cursorFor(doc, selectionStart, selectionEnd);
    // Inserted as ordinary text in the default locale's short form, in place of a selection; it
    // does not update afterwards.
    cursor.insertText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    emit formatChanged();
}

void AICommentInspectorHandler::formatInsertLink(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                                 QString link)
{
    QTextDocument *doc = documentOf(qqtext);
    // An empty link stops here, because inserting an empty text would still delete the selection.
    if (!doc || link.isEmpty())
        return;
    QTextCursor cursor = cursorFor(doc, selectionStart, selectionEnd);
    insertLink(cursor, link);
    emit formatChanged();
}

void AICommentInspectorHandler::formatIndent(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return;
    QTextCursor cursor = cursorFor(doc, selectionStart, selectionEnd);
    QTextBlockFormat format;
    // The new level comes from the paragraph at the cursor's position and is given to all selected
    // ones: levels 0 and 2 selected from top to bottom both become 3. The format holds just the
    // indent, so the merge leaves alignment and list membership alone.
    format.setIndent(cursor.blockFormat().indent() + 1);
    cursor.mergeBlockFormat(format);
    emit formatChanged();
}

void AICommentInspectorHandler::formatOutdent(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return;
    QTextCursor cursor = cursorFor(doc, selectionStart, selectionEnd);
    QTextBlockFormat format;
    // Stops at 0, so a paragraph without indent stays where it is. As in formatIndent, one level
    // is computed and applied to the whole selection.
    format.setIndent(qMax(0, cursor.blockFormat().indent() - 1));
    cursor.mergeBlockFormat(format);
    emit formatChanged();
}

void AICommentInspectorHandler::formatSetAlignment(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                                   int alignment)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return;
    QTextCursor cursor = cursorFor(doc, selectionStart, selectionEnd);
    QTextBlockFormat format;
    // The number is taken as Qt::Alignment flags, the same form formatAlignment returns, so a
    // queried value can be passed back in.
    format.setAlignment(Qt::Alignment(alignment));
    cursor.mergeBlockFormat(format);
    emit formatChanged();
}

void AICommentInspectorHandler::insertSanitizedHtml(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                                    QString html)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return;
    QTextCursor cursor = cursorFor(doc, selectionStart, selectionEnd);
    // Sanitised before insertion, so neither pasted nor dropped markup enters the document raw.
    cursor.insertHtml(XAHtmlSanitizer::sanitize(html));
    emit formatChanged();
}

void AICommentInspectorHandler::pasteSanitized(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!doc || !mime)
        return;
    // HTML wins when the clipboard offers both forms. The insert functions emit formatChanged
    // themselves, so this does not; content with neither form changes nothing.
    if (mime->hasHtml()) {
        insertSanitizedHtml(qqtext, selectionStart, selectionEnd, mime->html());
    } else if (mime->hasText()) {
        insertPlainText(qqtext, selectionStart, selectionEnd, mime->text());
    }
}

void AICommentInspectorHandler::insertPlainText(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                                QString text)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return;
    QTextCursor cursor = cursorFor(doc, selectionStart, selectionEnd);
    // Angle brackets stay literal characters here, and line feeds become new paragraphs.
    cursor.insertText(text);
    emit formatChanged();
}

// --- Queries ------------------------------------------------------------------

QString AICommentInspectorHandler::formatFontFamily(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return tr("Default");
    // Over mixed fonts this names the one at the selection's end, as cursorFor puts the position
    // there.
    return cursorFor(doc, selectionStart, selectionEnd).charFormat().font().family();
}

int AICommentInspectorHandler::formatFontSize(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return 12;
    // QFont gives -1 here when the font's size was set in pixels.
    return cursorFor(doc, selectionStart, selectionEnd).charFormat().font().pointSize();
}

bool AICommentInspectorHandler::formatIsBold(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    // Compares with exactly the weight formatSetBold writes; semi-bold or black text reads as not
    // bold.
    return doc && cursorFor(doc, selectionStart, selectionEnd).charFormat().fontWeight() == QFont::Bold;
}

bool AICommentInspectorHandler::formatIsItalic(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    return doc && cursorFor(doc, selectionStart, selectionEnd).charFormat().fontItalic();
}

bool AICommentInspectorHandler::formatIsUnderlined(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    return doc && cursorFor(doc, selectionStart, selectionEnd).charFormat().fontUnderline();
}

bool AICommentInspectorHandler::formatIsBulletList(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return false;
    const QTextList *list = cursorFor(doc, selectionStart, selectionEnd).currentList();
    // Looks at the list of the paragraph at the cursor's position. Circle and square bullets do
    // not count.
    return list && list->format().style() == QTextListFormat::ListDisc;
}

bool AICommentInspectorHandler::formatIsNumberedList(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return false;
    const QTextList *list = cursorFor(doc, selectionStart, selectionEnd).currentList();
    // Lists numbered by letters or Roman numerals do not count.
    return list && list->format().style() == QTextListFormat::ListDecimal;
}

int AICommentInspectorHandler::formatAlignment(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd)
{
    QTextDocument *doc = documentOf(qqtext);
    if (!doc)
        return Qt::AlignLeft;
    const int alignment = int(cursorFor(doc, selectionStart, selectionEnd).blockFormat().alignment());
    // 0 names no alignment, so it is reported as left and the ribbon gets a usable value.
    return alignment == 0 ? int(Qt::AlignLeft) : alignment;
}

// Call this before loadEditorView. The view is both the window and the object QML calls under two
// names, and the objects passed in are not owned by the context, so they have to outlive the
// loaded QML.
void AICommentInspectorHandler::prepareEditorView(QQuickView *view, QObject *globalsHandler,
                                                  AICommentInspectorHandler *commentHandler, double pixelScaleFactor)
{
    // The window's size drives the root item's, so resizing the window resizes the editor.
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    // The main window's engine, when shared, has its import path and
    // network access already.
    if (!XASideViewContent::onSharedEngine(view)) {
        XAQMLHelper::setAppImportPath(view->engine());
        XALocalNetworkAccessFactory::install(view->engine());
    }
    QQmlContext *ctx = XASideViewContent::context(view);
    ctx->setContextProperty("xaGlobalsHandler", globalsHandler);
    ctx->setContextProperty("QtHandler", view);
    ctx->setContextProperty("QtWindowHandler", view);
    ctx->setContextProperty("QtCommentHandler", commentHandler);
    ctx->setContextProperty("qtPixelScaleFactor", pixelScaleFactor);
    // Defines the name, so that QML reading it gets an empty string and not a reference error.
    ctx->setContextProperty("contextModel", QString());
    view->setClearBeforeRendering(true);
    // Parts the QML leaves unpainted show what is behind the window.
    view->setColor(Qt::transparent);
}

// Returns no result: a file that fails to load shows up in the debug log alone, so a caller that
// needs the root item has to check for it.
void AICommentInspectorHandler::loadEditorView(QQuickView *view, const QString &qmlFile, const char *label)
{
    XASideViewContent::load(view, QUrl(XAQMLHelper::getPathFromQMLFolder(qmlFile, true)));
    for (const QQmlError &error : view->errors())
        xaDebug() << label << error.toString();
}
