#include "exchange/XAImportHelper.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextCodec>

namespace {
QString decodeWithCharset(const QByteArray &bytes, const QByteArray &charset)
{
    QTextCodec *codec = charset.isEmpty() ? nullptr : QTextCodec::codecForName(charset);
    if (codec)
        return codec->toUnicode(bytes);
    // Undeclared 8-bit text: UTF-8 when it reads as such, else Latin-1.
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 ? utf8 : QString::fromLatin1(bytes);
}

QByteArray decodeQuotedPrintable(const QByteArray &in, bool header)
{
    QByteArray out;
    out.reserve(in.size());
    const int n = in.size();
    for (int i = 0; i < n; ++i) {
        const char c = in.at(i);
        if (c == '=') {
            if (i + 1 < n && in.at(i + 1) == '\n') { // soft line break
                i += 1;
                continue;
            }
            if (i + 2 < n && in.at(i + 1) == '\r' && in.at(i + 2) == '\n') {
                i += 2;
                continue;
            }
            bool ok = false;
            const int value = i + 2 < n ? in.mid(i + 1, 2).toInt(&ok, 16) : 0;
            if (ok) {
                out.append(char(value));
                i += 2;
                continue;
            }
        }
        out.append(header && c == '_' ? ' ' : c);
    }
    return out;
}

// Encoded words (=?charset?B|Q?text?=); blanks between two of them vanish.
QString decodeHeader(const QByteArray &raw)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([bBqQ])\\?([^?]*)\\?="));
    const QString text = decodeWithCharset(raw, QByteArray());
    QString out;
    int pos = 0;
    bool lastWasEncoded = false;
    QRegularExpressionMatchIterator it = word.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString between = text.mid(pos, m.capturedStart() - pos);
        if (!(lastWasEncoded && between.trimmed().isEmpty()))
            out += between;
        const QByteArray charset = m.captured(1).section(QLatin1Char('*'), 0, 0).toLatin1();
        const QByteArray payload = m.captured(3).toLatin1();
        const QByteArray bytes = m.captured(2).compare(QLatin1String("b"), Qt::CaseInsensitive) == 0
                                     ? QByteArray::fromBase64(payload)
                                     : decodeQuotedPrintable(payload, true);
        out += decodeWithCharset(bytes, charset);
        pos = m.capturedEnd();
        lastWasEncoded = true;
    }
    out += text.mid(pos);
    return out.trimmed();
}

// A header field's value with its parameter, e.g. charset of Content-Type.
QByteArray headerParameter(const QByteArray &value, const QByteArray &name)
{
    const QList<QByteArray> parts = value.split(';');
    for (int i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const int eq = part.indexOf('=');
        if (eq > 0 && part.left(eq).trimmed().toLower() == name) {
            QByteArray v = part.mid(eq + 1).trimmed();
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return QByteArray();
}
} // namespace

XAImportHelper::Mail XAImportHelper::parseMail(const QByteArray &bytes)
{
    Mail mail;
    int split = bytes.indexOf("\r\n\r\n");
    int bodyStart = split + 4;
    const int lfSplit = bytes.indexOf("\n\n");
    if (split < 0 || (lfSplit >= 0 && lfSplit < split)) {
        split = lfSplit;
        bodyStart = split + 2;
    }
    const QByteArray head = split < 0 ? bytes : bytes.left(split);
    const QByteArray body = split < 0 ? QByteArray() : bytes.mid(bodyStart);

    // Unfolded header fields, names in lower case; the first of a name counts.
    QList<QPair<QByteArray, QByteArray>> fields;
    for (QByteArray line : head.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if ((line.startsWith(' ') || line.startsWith('\t')) && !fields.isEmpty()) {
            fields.last().second += ' ' + line.trimmed();
            continue;
        }
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        fields.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    auto field = [&fields](const QByteArray &name) -> QByteArray {
        for (const auto &f : fields)
            if (f.first == name)
                return f.second;
        return QByteArray();
    };
    mail.subject = decodeHeader(field("subject"));
    const QByteArray contentType = field("content-type");
    mail.contentType = QString::fromLatin1(contentType.split(';').first().trimmed().toLower());
    if (mail.contentType != QLatin1String("text/plain"))
        return mail;
    const QByteArray encoding = field("content-transfer-encoding").trimmed().toLower();
    QByteArray decoded = body;
    if (encoding == "base64")
        decoded = QByteArray::fromBase64(body);
    else if (encoding == "quoted-printable")
        decoded = decodeQuotedPrintable(body, false);
    mail.text = decodeWithCharset(decoded, headerParameter(contentType, "charset"));
    return mail;
}

XAImportHelper::XAImportHelper(QString url, QDropEvent *event, QObject *parent)
    : QObject(parent)
    , _url(url)
{
    parseURL(event);
}

bool XAImportHelper::isLocalFile() const
{
    return !_filePath.isEmpty() && QFileInfo(_filePath).isFile();
}

void XAImportHelper::parseLocalFile(const QString &path)
{
    _filePath = path;
    _subject = QStringLiteral("FILE: ") + path;
    if (path.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive)) {
        _fileType = MailFile;
        QFile file(path);
        Mail mail;
        if (file.open(QIODevice::ReadOnly))
            mail = parseMail(file.read(maxMailBytes));
        _subject = QStringLiteral("MAIL: ") + mail.subject;
        if (mail.contentType == QLatin1String("text/plain"))
            _body = mail.text;
    } else if (path.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive)) {
        _fileType = VCardFile;
    }
}

void XAImportHelper::parseURL(QDropEvent *event)
{
    xaDebug() << "CHECKING FOR IMPORT FILE: " << _url.left(200);
    const QString text = _url;
    if (text.size() >= 9 && text.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        const QString path = text.mid(7);
        if (QFileInfo(path).isFile()) {
            xaDebug() << "Found local file:" << path;
            parseLocalFile(path);
        } else {
            xaDebug() << "Did not find local file:" << path;
            _filePath = path;
            const QString name = QFileInfo(path).fileName();
            if (path.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive))
                _subject = QStringLiteral("MAIL: ") + name;
            else if (path.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive))
                _subject = QStringLiteral("VCF: ") + name;
            else
                _subject = QStringLiteral("FILE: ") + text + QStringLiteral(" [") + path + QStringLiteral("]");
        }
    } else if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
               || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        _subject = QStringLiteral("WEB: ") + text;
    } else if (text.startsWith(QLatin1String("message:"), Qt::CaseInsensitive)) {
        QString id;
        if (text.startsWith(QLatin1String("message:%3c"), Qt::CaseInsensitive)
            && text.endsWith(QLatin1String("%3e"), Qt::CaseInsensitive))
            id = text.mid(11, text.size() - 14);
        if (!id.isEmpty()) {
            const QMimeData *data = event ? event->mimeData() : nullptr;
            const QString name = XAHelper::dragFormatText(data, QStringLiteral("application/x-plomvander-public-url-name"));
            const QString list = XAHelper::dragFormatText(data, QStringLiteral("application/x-plomvander-url-name-list"));
            _subject = QStringLiteral("MAIL: ") + name + (!name.isEmpty() && !list.isEmpty() ? QStringLiteral(" / ") : QString()) + list;
        } else {
            _subject = QStringLiteral("MAIL: ") + text;
        }
    } else {
        _subject = text;
        xaDebug() << "CHECKING FOR IMPORT FILE URL: " << text.left(200);
        if (!text.isEmpty() && QFileInfo(text).isFile()) {
            xaDebug() << "Found local file from URL:" << text;
            parseLocalFile(text);
        }
    }
    xaDebug() << "_parsedSubject: " << _subject.left(200);
}
