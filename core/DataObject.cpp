/*
 * Stores a handful of texts for QML and announces their changes. Each storing setter returns early
 * on an equal value and otherwise stores before it emits, so a slot already reads the new value
 * and bindings that write back the same text come to rest. The preview kind is the exception: it
 * is worked out from the url and has no field.
 */
#include "core/DataObject.h"

#include <QStringList>

DataObject::DataObject(QObject *parent)
    : QObject(parent)
{
}

// The colour has no argument and stays empty until setColor(). No change signals are sent during
// construction.
DataObject::DataObject(const QString &name, const QString &url, const QString &iconpath,
                       const QString &uid, const QString &att_type, QObject *parent)
    : QObject(parent),
      m_name(name),
      m_url(url),
      m_iconpath(iconpath),
      m_uid(uid),
      m_att_type(att_type)
{
}

QString DataObject::name() const
{
    return m_name;
}

void DataObject::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

QString DataObject::url() const
{
    return m_url;
}

void DataObject::setURL(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
}

QString DataObject::urlAllowsPreview() const
{
    if (m_url.length() < 4)
        return QStringLiteral("0");

    const QString scheme = m_url.split(QStringLiteral("://"), Qt::KeepEmptyParts).first();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return QStringLiteral("1");

    const QString suffix = m_url.split(QLatin1Char('.'), Qt::KeepEmptyParts).last();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("png")
        || suffix == QLatin1String("gif") || suffix == QLatin1String("jpeg"))
        return QStringLiteral("2");

    return QStringLiteral("0");
}

void DataObject::setURLAllowsPreview(const QString &value)
{
    // The emit makes QML bindings read the computed value again.
    Q_UNUSED(value)
    emit urlAllowsPreviewChanged();
}

QString DataObject::iconpath() const
{
    return m_iconpath;
}

void DataObject::setIconpath(const QString &iconpath)
{
    if (iconpath == m_iconpath)
        return;
    m_iconpath = iconpath;
    emit iconpathChanged();
}

QString DataObject::uid() const
{
    return m_uid;
}

void DataObject::setUID(const QString &uid)
{
    if (uid == m_uid)
        return;
    m_uid = uid;
    emit uidChanged();
}

QString DataObject::att_type() const
{
    return m_att_type;
}

void DataObject::setAtt_type(const QString &att_type)
{
    if (att_type == m_att_type)
        return;
    m_att_type = att_type;
    emit att_typeChanged();
}

QString DataObject::color() const
{
    return m_color;
}

void DataObject::setColor(const QString &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}
