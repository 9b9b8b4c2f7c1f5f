#include "core/XAHtmlSanitizer.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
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
    return source.trimmed().startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive);
}

QString XAHtmlSanitizer::sanitize(const QString &html)
{
    // Script and style blocks go first: the rich-text parser would keep
    // their content as text.
    static const QRegularExpression blocks(
        QStringLiteral("<(script|style|iframe|object|embed)\\b[^>]*>.*?</\\1\\s*>|<(script|iframe|object|embed)\\b[^>]*/?>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString cleaned = html;
    cleaned.remove(blocks);

    QTextDocument doc;
    doc.setHtml(cleaned);

    struct Change { int position; int length; bool removeImage; };
    QVector<Change> changes;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat() && !isAllowedImage(format.toImageFormat().name()))
                changes.append({fragment.position(), fragment.length(), true});
            else if (format.isAnchor() && !isAllowedLink(format.anchorHref()))
                changes.append({fragment.position(), fragment.length(), false});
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
        } else {
            QTextCharFormat plain = cursor.charFormat();
            plain.setAnchor(false);
            plain.setAnchorHref(QString());
            plain.setAnchorNames({});
            plain.setFontUnderline(false);
            plain.clearForeground();
            cursor.setCharFormat(plain);
        }
    }
    return doc.toHtml();
}
