#include "core/XAHtmlSanitizer.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVector>

bool XAHtmlSanitizer::isAllowedLink(const QString &href)
{
    const QString scheme = QUrl(href.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto") || scheme == QLatin1String("quenmark");
}

bool XAHtmlSanitizer::isAllowedImage(const QString &source)
{
    const QString s = source.trimmed();
    if (s.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive))
        return true;
    return s.startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive) && s.size() <= maxEmbeddedImageSize();
}

namespace {

// Parses without fetching: an image or style sheet named in the HTML is
// never read while the document is built or laid out.
class NoResourceDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// Removes background images from a format (tables, cells, paragraphs, text).
template <typename Format>
bool dropBackgroundImage(Format &format)
{
    if (!format.hasProperty(QTextFormat::BackgroundImageUrl))
        return false;
    format.clearProperty(QTextFormat::BackgroundImageUrl);
    return true;
}

void dropBackgroundImages(QTextDocument &doc)
{
    QVector<QTextFrame *> frames{doc.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeLast();
        QTextFrameFormat format = frame->frameFormat();
        if (dropBackgroundImage(format))
            frame->setFrameFormat(format);
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    QTextTableCell cell = table->cellAt(r, c);
                    QTextCharFormat cellFormat = cell.format();
                    if (dropBackgroundImage(cellFormat))
                        cell.setFormat(cellFormat);
                }
            }
        }
        for (QTextFrame *child : frame->childFrames())
            frames.append(child);
    }
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        if (dropBackgroundImage(blockFormat)) {
            QTextCursor cursor(block);
            cursor.setBlockFormat(blockFormat);
        }
    }
}

} // namespace

QString XAHtmlSanitizer::sanitize(const QString &html)
{
    // Script and style blocks go first: the rich-text parser would keep
    // their content as text.
    static const QRegularExpression blocks(
        QStringLiteral("<(script|style|iframe|object|embed)\\b[^>]*>.*?</\\1\\s*>|<(script|iframe|object|embed)\\b[^>]*/?>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString cleaned = html;
    cleaned.remove(blocks);

    NoResourceDocument doc;
    doc.setHtml(cleaned);
    dropBackgroundImages(doc);

    struct Change { int position; int length; bool removeImage; bool unlink; };
    QVector<Change> changes;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const bool removeImage = format.isImageFormat() && !isAllowedImage(format.toImageFormat().name());
            const bool unlink = format.isAnchor() && !isAllowedLink(format.anchorHref());
            if (removeImage || unlink || format.hasProperty(QTextFormat::BackgroundImageUrl))
                changes.append({fragment.position(), fragment.length(), removeImage, unlink});
        }
    }
    // Back to front, so earlier positions stay valid.
    for (int i = changes.size() - 1; i >= 0; --i) {
        const Change &change = changes.at(i);
        QTextCursor cursor(&doc);
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        if (change.removeImage) {
            cursor.removeSelectedText();
            continue;
        }
        QTextCharFormat format = cursor.charFormat();
        format.clearProperty(QTextFormat::BackgroundImageUrl);
        if (change.unlink) {
            format.setAnchor(false);
            format.setAnchorHref(QString());
            format.setAnchorNames({});
            format.setFontUnderline(false);
            format.clearForeground();
        }
        cursor.setCharFormat(format);
    }
    return doc.toHtml();
}
