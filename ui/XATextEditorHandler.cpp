/*
 * Reads and changes the rich text of a QML text item through properties such as bold, alignment
 * and list style. setTarget has to find the item's QTextDocument first; without one the format
 * readers give defaults and the setters leave the text alone. The readers build a cursor from the
 * stored position and selection and ask the document each time, so the change signals serve to
 * make bindings read again. Character formats go through mergeFormatOnSelection, paragraph formats
 * through selectionCursor, and list and link work through AICommentInspectorHandler.
 */
#include "ui/XATextEditorHandler.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextList>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "ui/AICommentInspectorHandler.h"

XATextEditorHandler::XATextEditorHandler(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("XATextEditorHandler"));
}

void XATextEditorHandler::setTarget(QQuickItem *target)
{
    // The old document can outlive the switch, and its edits would otherwise still raise
    // editorTextChanged here.
    if (_doc)
        disconnect(_doc, &QTextDocument::contentsChanged, this, &XATextEditorHandler::contentsChanged);
    _doc = nullptr;
    _target = target;
    if (!target)
        return;
    // Qt Quick's TextEdit offers its document as a QQuickTextDocument in this property. An item
    // without it casts to null, which leaves _doc null although the item still becomes the target.
    if (auto *qqdoc = qobject_cast<QQuickTextDocument *>(target->property("textDocument").value<QObject *>())) {
        _doc = qqdoc->textDocument();
        connect(_doc, &QTextDocument::contentsChanged, this, &XATextEditorHandler::contentsChanged);
    }
    emit targetChanged();
}

void XATextEditorHandler::contentsChanged()
{
    emit editorTextChanged();
}

void XATextEditorHandler::setCursorPosition(int position)
{
    if (position == _cursorPosition)
        return;
    _cursorPosition = position;
    // Moving the cursor changes no text, but the formats under it can differ, so the bindings have
    // to ask again.
    reset();
}

void XATextEditorHandler::reset()
{
    emit fontFamilyChanged();
    emit alignmentChanged();
    emit boldChanged();
    emit italicChanged();
    emit underlineChanged();
    emit fontSizeChanged();
    emit textColorChanged();
    emit bulletListStyleChanged();
    emit numberedListStyleChanged();
}

// Gives the place the format readers look at. With start 4, end 4 and cursor position 9 it asks
// for 9 to 9; with start 4 and end 7 it asks for 4 to 7, and the cursor position plays no part.
QTextCursor XATextEditorHandler::textCursor() const
{
    if (!_doc)
        return QTextCursor();
    if (_selectionStart == _selectionEnd)
        return AICommentInspectorHandler::cursorFor(_doc, _cursorPosition, _cursorPosition);
    return AICommentInspectorHandler::cursorFor(_doc, _selectionStart, _selectionEnd);
}

// Uses the selection ends even when they are equal, since a paragraph format needs no selected
// text: it then applies to the block that holds the cursor.
QTextCursor XATextEditorHandler::selectionCursor() const
{
    if (!_doc)
        return QTextCursor();
    return AICommentInspectorHandler::cursorFor(_doc, _selectionStart, _selectionEnd);
}

void XATextEditorHandler::mergeFormatOnSelection(const QTextCharFormat &format)
{
    // A merge touches just the properties set in the format, so bold text keeps its colour and
    // size. With nothing selected the document stays as it is.
    QTextCursor cursor = textCursor();
    if (!cursor.isNull() && cursor.hasSelection())
        cursor.mergeCharFormat(format);
}

// --- Character formats -----------------------------------------------------

void XATextEditorHandler::setBold(bool bold)
{
    QTextCharFormat format;
    // Normal is written out for "off", because a merge cannot remove a property by leaving it out.
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeFormatOnSelection(format);
    emit boldChanged();
}

void XATextEditorHandler::setItalic(bool italic)
{
    QTextCharFormat format;
    format.setFontItalic(italic);
    mergeFormatOnSelection(format);
    emit italicChanged();
}

void XATextEditorHandler::setUnderline(bool underline)
{
    QTextCharFormat format;
    format.setFontUnderline(underline);
    mergeFormatOnSelection(format);
    emit underlineChanged();
}

void XATextEditorHandler::setFontSize(int size)
{
    if (!_doc)
        return;
    QTextCharFormat format;
    // Sizes under 6 are raised to 6, so 4 becomes 6 and 12 stays 12; this also keeps out zero and
    // negative sizes, which Qt does not accept.
    format.setFontPointSize(qMax(size, 6));
    mergeFormatOnSelection(format);
    emit fontSizeChanged();
}

void XATextEditorHandler::setTextColor(const QColor &color)
{
    if (!_doc)
        return;
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    mergeFormatOnSelection(format);
    emit textColorChanged();
}

void XATextEditorHandler::setFontFamily(const QString &family)
{
    if (!_doc)
        return;
    QTextCharFormat format;
    format.setFontFamily(family);
    mergeFormatOnSelection(format);
    emit fontFamilyChanged();
}

// --- Paragraph formats -----------------------------------------------------

void XATextEditorHandler::setAlignment(Qt::Alignment alignment)
{
    QTextCursor cursor = selectionCursor();
    if (!cursor.isNull()) {
        QTextBlockFormat format;
        format.setAlignment(alignment);
        // A block format covers whole paragraphs, so selecting one word aligns the entire
        // paragraph around it, while its indent and other block properties stay.
        cursor.mergeBlockFormat(format);
    }
    emit alignmentChanged();
}

void XATextEditorHandler::setIndent(int indent)
{
    QTextCursor cursor = selectionCursor();
    if (!cursor.isNull()) {
        QTextBlockFormat format;
        format.setIndent(indent);
        cursor.mergeBlockFormat(format);
    }
    emit indentChanged();
}

void XATextEditorHandler::setListStyle(int style, bool on)
{
    QTextCursor cursor = selectionCursor();
    if (!cursor.isNull())
        AICommentInspectorHandler::setListStyle(cursor, style, on);
    // A paragraph belongs to one list at most, and that list has one style, so turning on one kind
    // can turn off the other; both properties are announced.
    emit bulletListStyleChanged();
    emit numberedListStyleChanged();
}

void XATextEditorHandler::setBulletListStyle(bool on)
{
    setListStyle(QTextListFormat::ListDisc, on);
}

void XATextEditorHandler::setNumberedListStyle(bool on)
{
    setListStyle(QTextListFormat::ListDecimal, on);
}

// --- Readers -----------------------------------------------------------------

QString XATextEditorHandler::fontFamily() const
{
    const QTextCursor cursor = textCursor();
    return cursor.isNull() ? QString() : cursor.charFormat().font().family();
}

QColor XATextEditorHandler::textColor() const
{
    const QTextCursor cursor = textCursor();
    // Text with no foreground of its own has a default brush, whose colour is black too.
    return cursor.isNull() ? QColor(Qt::black) : cursor.charFormat().foreground().color();
}

Qt::Alignment XATextEditorHandler::alignment() const
{
    const QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return Qt::AlignLeft;
    const Qt::Alignment a = cursor.blockFormat().alignment();
    // A value of 0 names no side, so it is reported as left.
    return a == 0 ? Qt::Alignment(Qt::AlignLeft) : a;
}

int XATextEditorHandler::indent() const
{
    const QTextCursor cursor = textCursor();
    return cursor.isNull() ? 0 : cursor.blockFormat().indent();
}

bool XATextEditorHandler::bulletListStyle() const
{
    const QTextCursor cursor = textCursor();
    // currentList is null for a paragraph outside a list, which then reads as off.
    const QTextList *list = cursor.isNull() ? nullptr : cursor.currentList();
    return list && list->format().style() == QTextListFormat::ListDisc;
}

bool XATextEditorHandler::numberedListStyle() const
{
    const QTextCursor cursor = textCursor();
    const QTextList *list = cursor.isNull() ? nullptr : cursor.currentList();
    return list && list->format().style() == QTextListFormat::ListDecimal;
}

bool XATextEditorHandler::bold() const
{
    const QTextCursor cursor = textCursor();
    // The weight has to be exactly Bold; DemiBold text, for instance, reads as not bold.
    return !cursor.isNull() && cursor.charFormat().fontWeight() == QFont::Bold;
}

bool XATextEditorHandler::italic() const
{
    const QTextCursor cursor = textCursor();
    return !cursor.isNull() && cursor.charFormat().fontItalic();
}

bool XATextEditorHandler::underline() const
{
    const QTextCursor cursor = textCursor();
    return !cursor.isNull() && cursor.charFormat().fontUnderline();
}

int XATextEditorHandler::fontSize() const
{
    const QTextCursor cursor = textCursor();
    return cursor.isNull() ? 0 : cursor.charFormat().font().pixelSize();
}

QStringList XATextEditorHandler::defaultFontSizes() const
{
    QStringList sizes;
    for (int size : QFontDatabase::standardSizes())
        sizes << QString::number(size);
    return sizes;
}

QStringList XATextEditorHandler::fontFamilies() const
{
    // Entry 0 is a translated label and not a family name; the installed families start at entry
    // 1.
    return QStringList{tr("Default")} + QFontDatabase().families();
}

QString XATextEditorHandler::text() const
{
    // Taken from the document and not from _text, so edits made since the last setText are
    // included.
    return _doc ? _doc->toHtml() : QString();
}

bool XATextEditorHandler::hasText() const
{
    // Tests the plain text because toHtml returns markup even for an empty document. Text of
    // spaces and line breaks alone counts as none.
    return _doc && !_doc->toPlainText().trimmed().isEmpty();
}

// --- Text, files, insertions -------------------------------------------------

void XATextEditorHandler::setText(const QString &html)
{
    // Without a document there is nothing to show the text in.
    if (!_doc)
        return;
    // setHtml replaces the whole content and drops the undo history, so it is skipped when the
    // document already matches.
    if (_doc->toHtml() != html)
        _doc->setHtml(html);
    // _text is the HTML last passed in, not the current content. Passing the same HTML after an
    // edit can therefore restore the document above and still return here without a signal.
    if (_text == html)
        return;
    _text = html;
    setFontFamily(XAHelper::notesFontFamily());
    setFontSize(XAHelper::notesFontSize(0));
    emit textChanged();
}

void XATextEditorHandler::setDocumentTitle(const QString &title)
{
    if (title == _documentTitle)
        return;
    _documentTitle = title;
    emit documentTitleChanged();
}

void XATextEditorHandler::setFileUrl(const QUrl &url)
{
    if (url == _fileUrl)
        return;
    _fileUrl = url;
    // QFile reads resources from paths that start with a colon, so qrc:/docs/a.html becomes
    // :/docs/a.html; a file URL becomes its local path.
    const QString path = url.scheme() == QLatin1String("qrc") ? QStringLiteral(":") + url.path()
                                                               : (url.isLocalFile() ? url.toLocalFile() : url.toString());
    QFile file(path);
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        // The charset declared in the HTML picks the codec. ISO-8859-1 is the fallback when none
        // is found, and it maps each byte to a character.
        QTextCodec *codec = QTextCodec::codecForHtml(data, QTextCodec::codecForName("ISO-8859-1"));
        setText(codec->toUnicode(data));
        // Comes after setText, whose changes could mark the document as modified; freshly loaded
        // text should count as unedited.
        if (_doc)
            _doc->setModified(false);
        _documentTitle = QFileInfo(path).fileName();
        emit textChanged();
        emit documentTitleChanged();
        reset();
    }
    // Also sent when the file could not be opened; the text and title then stay as they were.
    emit fileUrlChanged();
}

void XATextEditorHandler::insertDate()
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return;
    // insertText replaces the selected text, if there is any.
    cursor.insertText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    emit editorTextChanged();
}

void XATextEditorHandler::insertLink(QString link)
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull() || link.isEmpty())
        return;
    AICommentInspectorHandler::insertLink(cursor, link);
    emit editorTextChanged();
}

void XATextEditorHandler::linkClicked(QUrl url)
{
    AICommentInspectorHandler::openLink(url);
}
