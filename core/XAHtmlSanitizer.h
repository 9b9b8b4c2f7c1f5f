#pragma once
// Makes HTML from outside the program (the clipboard, notes, imported
// mails, sync) safe to keep and to show as QML rich text: the HTML is
// normalised through QTextDocument (which loads no resource while it
// parses); scripts, images that are not embedded (remote or local files,
// which rich text would fetch; embedded data up to 1 MB and the program's
// own qrc: images stay), background images and links other than http,
// https, mailto and the program's own scheme are dropped (a dropped link
// keeps its text).
#include <QString>

class QStringRef;
class QXmlStreamAttributes;

class XAHtmlSanitizer
{
public:
    static QString sanitize(const QString &html);
    // Whether markup written as XML (the notes of imported maps) is made of
    // nothing but formatting: elements and attributes of a fixed list, links
    // of the allowed kinds, styles without images or functions. Such markup
    // is safe as it stands, without the rich-text parse of sanitize().
    static bool isPlainFormatting(const QString &markup);
    // Whether one element of such markup is plain formatting: its name
    // (no prefix) and every attribute on the lists, its link of an allowed
    // kind, its style plain.
    static bool isPlainElement(const QStringRef &qualifiedName, const QXmlStreamAttributes &attributes);
    // Whether a link target may stay in a note.
    static bool isAllowedLink(const QString &href);
    // Whether an image source may stay (embedded data up to
    // maxEmbeddedImageSize(), or a qrc: resource).
    static bool isAllowedImage(const QString &source);
    static int maxEmbeddedImageSize() { return 1024 * 1024; }
};
