#pragma once
// JSON text of the requests and replies the program exchanges: a map of
// named values to one JSON object and back. Date-times are written as the
// stored UTC text "yyyy-MM-dd HH:mm:ss +0000"; decoding never fails loudly
// (text that is no JSON object gives an empty map).
#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Json
{
public:
    Json();

    enum Layout { Indented, Compact };
    // The JSON text of one object (indented unless asked compact); members
    // in ascending name order.
    QString encode(const QMap<QString, QVariant> &map, Layout layout = Indented);
    // The members of the JSON object in bytes; empty for anything else,
    // including an object that names a member twice (see repeatsAName).
    QMap<QString, QVariant> rawdecode(const QByteArray &bytes);
    // The JSON object in bytes, as Qt's types; an empty object for anything
    // else, including an object that names a member twice.
    static QJsonObject object(const QByteArray &bytes);

    // A compact JSON array of the texts, in order (bound as one value that
    // SQLite's json_each reads: a statement whose text does not grow with
    // the list).
    static QString stringArray(const QVector<QString> &values);
    static QString stringArray(const QStringList &values);

    // Whether an object of the JSON text names a member twice (names
    // compared decoded, as the reader compares them). Qt 5.15's reader
    // never frees an array or object that a repeated name replaces, so a
    // file or reply from outside is checked before it is read. Text that is
    // no JSON may give either answer: the reader refuses it anyway.
    static bool repeatsAName(const QByteArray &json);
};
