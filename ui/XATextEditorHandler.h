/*
 * Bridges QML property bindings to Qt's document classes. QML supplies the editor item, a cursor
 * position and two selection ends, and the class keeps these as shared state beside a guarded
 * pointer to the document. Formatting such as bold, colour, alignment or list style has no field
 * here, so its getters have to work the value out when called, and each has a change signal that
 * tells bindings to read it again. QML does not promise the order in which initial properties are
 * assigned, so a position can arrive while there is still no target or document.
 */
#pragma once
// A QML type bound to a rich-text editor item (TextEdit or TextArea): it
// follows the target's textDocument and exposes the formatting at the
// cursor (or selection) that QML reports, with setters that apply to the
// selection; it also loads a file, inserts the date and links, and opens
// clicked links. Registered as com.plomvander.XATextEditorHandler 1.0.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QTextCursor>
#include <QUrl>

#include <QTextDocument>

class XATextEditorHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY cursorPositionChanged)
    Q_PROPERTY(int selectionStart READ selectionStart WRITE setSelectionStart NOTIFY selectionStartChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd WRITE setSelectionEnd NOTIFY selectionEndChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(int indent READ indent WRITE setIndent NOTIFY indentChanged)
    Q_PROPERTY(bool bulletListStyle READ bulletListStyle WRITE setBulletListStyle NOTIFY bulletListStyleChanged)
    Q_PROPERTY(bool numberedListStyle READ numberedListStyle WRITE setNumberedListStyle NOTIFY numberedListStyleChanged)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY boldChanged)
    Q_PROPERTY(bool italic READ italic WRITE setItalic NOTIFY italicChanged)
    Q_PROPERTY(bool underline READ underline WRITE setUnderline NOTIFY underlineChanged)
    Q_PROPERTY(bool readonly READ readonly WRITE setReadonly NOTIFY readonlyChanged)
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QStringList defaultFontSizes READ defaultFontSizes NOTIFY defaultFontSizesChanged)
    Q_PROPERTY(QUrl fileUrl READ fileUrl WRITE setFileUrl NOTIFY fileUrlChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString documentTitle READ documentTitle WRITE setDocumentTitle NOTIFY documentTitleChanged)
public:
    // A non-null parent deletes this object along with itself, as usual for QObject.
    explicit XATextEditorHandler(QObject *parent = nullptr);

    // Null before a target is set, and null again once the item has been destroyed, because the
    // field is a QPointer.
    QQuickItem *target() const { return _target; }
    void setTarget(QQuickItem *target);
    // The followed document (none before a target with a text document).
    QTextDocument *document() const { return _doc; }

    int cursorPosition() const { return _cursorPosition; }
    void setCursorPosition(int position);
    int selectionStart() const { return _selectionStart; }
    // The selection setters store the number and emit nothing. Document positions lie between
    // characters, so a start of 3 and an end of 7 span four characters, and equal ends mean an
    // empty selection.
    void setSelectionStart(int position) { _selectionStart = position; }
    int selectionEnd() const { return _selectionEnd; }
    void setSelectionEnd(int position) { _selectionEnd = position; }

    QString fontFamily() const;
    QColor textColor() const;
    Qt::Alignment alignment() const;
    int indent() const;
    bool bulletListStyle() const;
    bool numberedListStyle() const;
    bool bold() const;
    bool italic() const;
    bool underline() const;
    bool readonly() const { return _readonly; }
    int fontSize() const;
    QStringList defaultFontSizes() const;
    QUrl fileUrl() const { return _fileUrl; }
    QString text() const;
    QString documentTitle() const { return _documentTitle; }

public slots:
    void setBold(bool bold);
    void setItalic(bool italic);
    void setUnderline(bool underline);
    void setFontSize(int size);
    void setTextColor(const QColor &color);
    void setFontFamily(const QString &family);
    void setAlignment(Qt::Alignment alignment);
    void setIndent(int indent);
    void setBulletListStyle(bool on);
    void setNumberedListStyle(bool on);
    void setReadonly(bool readonly) { _readonly = readonly; }
    void setFileUrl(const QUrl &url);
    void setText(const QString &html);
    void setDocumentTitle(const QString &title);
    void contentsChanged();
    void insertDate();
    void linkClicked(QUrl url);
    void insertLink(QString link);
    // This and hasText() are not properties; being public slots is what lets QML call them by
    // name.
    QStringList fontFamilies() const;
    bool hasText() const;

signals:
    void targetChanged();
    void cursorPositionChanged();
    void selectionStartChanged();
    void selectionEndChanged();
    void fontFamilyChanged();
    void textColorChanged();
    void alignmentChanged();
    void indentChanged();
    void bulletListStyleChanged();
    void numberedListStyleChanged();
    void boldChanged();
    void italicChanged();
    void underlineChanged();
    void readonlyChanged();
    void fontSizeChanged();
    void defaultFontSizesChanged();
    void fileUrlChanged();
    void textChanged();
    void documentTitleChanged();
    // Not the NOTIFY signal of any property, unlike textChanged(), which drives bindings on text.
    void editorTextChanged();

private:
    void reset();
    // A QTextCursor returned by value still refers to the same document, so edits made through the
    // copy reach it even though this method is const. A cursor without a document is null, and Qt
    // ignores edits made through it.
    QTextCursor textCursor() const;
    QTextCursor selectionCursor() const;
    void mergeFormatOnSelection(const QTextCharFormat &format);
    // Qt's built-in list styles are negative numbers, for example -1 for
    // QTextListFormat::ListDisc, so a negative style is a real value and the separate flag carries
    // on or off.
    void setListStyle(int style, bool on);

    // Guarded pointers that do not own their objects: each turns null by itself when the item or
    // document is destroyed, so test them before use.
    QPointer<QQuickItem> _target;
    QPointer<QTextDocument> _doc;
    // -1 is no valid document position, which keeps the initial state distinct from 0, the start
    // of the text.
    int _cursorPosition = -1;
    int _selectionStart = 0;
    int _selectionEnd = 0;
    QUrl _fileUrl;
    QString _text;
    QString _documentTitle;
    bool _readonly = false;
};
