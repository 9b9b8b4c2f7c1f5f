#pragma once
// The controller behind a rich-text comment editor (published to QML as
// QtCommentHandler): loads a comment into the editor item, carries out the
// ribbon's formatting commands on the editor's QQuickTextDocument at the
// selection QML passes in, reports the formatting at the selection, offers
// the font lists and opens clicked links. It keeps no document of its own.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <functional>

class QQuickTextDocument;
class QQuickView;
class QTextDocument;
class QTextCursor;

class AICommentInspectorHandler : public QObject
{
    Q_OBJECT
public:
    explicit AICommentInspectorHandler(QObject *parent = nullptr);
    ~AICommentInspectorHandler() override;

    // The QML object that shows the editor (not owned).
    void setEditorItem(QObject *item) { _editorItem = item; }
    QObject *editorItem() const { return _editorItem; }

    // Pushes a comment into the editor item: setComment(comment), then its
    // itemUID and itemType (0 task, 1 project, 2 context).
    void loadComment(QString comment, QString itemUID, int itemType);

    // HTML made safe to keep and show (core/XAHtmlSanitizer's rules).
    static QString sanitizedHtml(const QString &html);

    // Asks the user before a link of another scheme is opened; answers true
    // to open. Tests and headless runs replace it.
    using LinkQuestion = std::function<bool(const QUrl &url)>;
    static void setLinkQuestion(LinkQuestion question);
    // Opens a url (tests replace it); the default uses the desktop services.
    using UrlOpener = std::function<bool(const QUrl &url)>;
    static void setUrlOpener(UrlOpener opener);

    Q_INVOKABLE QStringList getFontFamilyList() const { return _fontFamilies; }
    Q_INVOKABLE QStringList getFontSizeList() const { return _fontSizes; }
    // Opens http, https, mailto and quenmark links; any other scheme only
    // after the user agreed. Returns whether the url was handed on.
    Q_INVOKABLE bool linkClicked(QUrl url) { return openLink(url); }
    static bool openLink(const QUrl &url);

    // Set-up shared by the note and quick-add windows: a transparent view
    // sized by its root, local-only network access, and the handlers the
    // editor QML calls (QtHandler and QtWindowHandler are the window).
    static void prepareEditorView(QQuickView *view, QObject *globalsHandler, AICommentInspectorHandler *commentHandler,
                                  double pixelScaleFactor);
    // Loads the window's QML file; errors go to the debug log under label.
    static void loadEditorView(QQuickView *view, const QString &qmlFile, const char *label);

    // --- Formatting (each emits formatChanged() when given a document) ----
    Q_INVOKABLE void formatSetDefaultFont(QQuickTextDocument *qqtext, QString family, int size, bool bold);
    Q_INVOKABLE void formatClearFormat(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                       bool autoExpandSelection);
    Q_INVOKABLE void formatSetFontFamily(QQuickTextDocument *qqtext, QString family, int selectionStart,
                                         int selectionEnd, bool autoExpandSelection = false);
    Q_INVOKABLE void formatSetFontSize(QQuickTextDocument *qqtext, int pointSize, int selectionStart,
                                       int selectionEnd, bool autoExpandSelection = false);
    Q_INVOKABLE void formatSetBold(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd, bool enable,
                                   bool autoExpandSelection = false);
    Q_INVOKABLE void formatSetItalic(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd, bool enable);
    Q_INVOKABLE void formatSetUnderlined(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                         bool enable);
    Q_INVOKABLE void formatSetBulletList(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                         bool enable);
    Q_INVOKABLE void formatSetNumberedList(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                           bool enable);
    Q_INVOKABLE void formatInsertDate(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);
    Q_INVOKABLE void formatInsertLink(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                      QString link);
    Q_INVOKABLE void formatIndent(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);
    Q_INVOKABLE void formatOutdent(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);
    Q_INVOKABLE void formatSetAlignment(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                        int alignment);
    // Replaces the selection by the clipboard's content: its HTML through
    // the sanitiser, else its plain text.
    Q_INVOKABLE void pasteSanitized(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);
    // Inserts dropped or pasted HTML, sanitised, in place of the selection.
    Q_INVOKABLE void insertPlainText(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd, QString text);
    Q_INVOKABLE void insertSanitizedHtml(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                                         QString html);

    // --- Queries at the exact selection ------------------------------------
    Q_INVOKABLE QString formatFontFamily(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);
    Q_INVOKABLE int formatFontSize(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);
    Q_INVOKABLE bool formatIsBold(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);
    Q_INVOKABLE bool formatIsItalic(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);
    Q_INVOKABLE bool formatIsUnderlined(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);
    Q_INVOKABLE bool formatIsBulletList(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);
    Q_INVOKABLE bool formatIsNumberedList(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);
    Q_INVOKABLE int formatAlignment(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd);

    // The same operations on a plain QTextDocument (shared with the QML text
    // editor handler and the tests).
    static QTextCursor cursorFor(QTextDocument *doc, int selectionStart, int selectionEnd,
                                 bool autoExpandSelection = false);
    static void setListStyle(QTextCursor &cursor, int style, bool enable);
    static void insertLink(QTextCursor &cursor, const QString &link);
    static QString openSansFamily() { return QStringLiteral("Open Sans"); }

public slots:
    void loadFontList();
    void updateRibbonUIOnFormatChange();
    void closeAllPickers() {}
    void closeAllPickers(void *except) { Q_UNUSED(except) }

signals:
    void formatChanged();

private:
    static QTextDocument *documentOf(QQuickTextDocument *qqtext);
    void mergeCharFormat(QQuickTextDocument *qqtext, int selectionStart, int selectionEnd,
                         bool autoExpandSelection, const std::function<void(class QTextCharFormat &)> &change);

    QPointer<QObject> _editorItem;
    QStringList _fontFamilies;
    QStringList _fontSizes;
};
