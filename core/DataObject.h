#pragma once
// One attachment or link of a task as QML sees it. Registered as a QML type.
#include <QObject>
#include <QString>

class DataObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString url READ url WRITE setURL NOTIFY urlChanged)
    Q_PROPERTY(QString urlAllowsPreview READ urlAllowsPreview WRITE setURLAllowsPreview NOTIFY urlAllowsPreviewChanged)
    Q_PROPERTY(QString iconpath READ iconpath WRITE setIconpath NOTIFY iconpathChanged)
    Q_PROPERTY(QString uid READ uid WRITE setUID NOTIFY uidChanged)
    Q_PROPERTY(QString att_type READ att_type WRITE setAtt_type NOTIFY att_typeChanged)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit DataObject(QObject *parent = nullptr);
    DataObject(const QString &name, const QString &url, const QString &iconpath,
               const QString &uid, const QString &att_type, QObject *parent = nullptr);

    QString name() const;
    void setName(const QString &name);

    QString url() const;
    void setURL(const QString &url);

    // "1" for an http/https url (web thumbnail), "2" for a jpg, png, gif or
    // jpeg file (picture), else "0". Computed from url on every read.
    QString urlAllowsPreview() const;
    // Stores nothing; only emits urlAllowsPreviewChanged.
    void setURLAllowsPreview(const QString &value);

    QString iconpath() const;
    void setIconpath(const QString &iconpath);

    QString uid() const;
    void setUID(const QString &uid);

    QString att_type() const;
    void setAtt_type(const QString &att_type);

    QString color() const;
    void setColor(const QString &color);

signals:
    void nameChanged();
    void urlChanged();
    void urlAllowsPreviewChanged();
    void iconpathChanged();
    void uidChanged();
    void att_typeChanged();
    void colorChanged();

private:
    QString m_name;
    QString m_url;
    QString m_iconpath;
    QString m_uid;
    QString m_att_type;
    QString m_color;
};
