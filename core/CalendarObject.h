#pragma once
// One system calendar as QML sees it: whether it is shown ("YES", "NO", or
// "UNDEFINED" when freshly listed), its title, identifier and colour. Made
// from a list of these four values in that order; the text getters give the
// empty text while the object holds fewer than three values.
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class CalendarObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayCalendar READ displayCalendar WRITE setDisplayCalendar NOTIFY displayCalendarChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString calendarIdentifier READ calendarIdentifier NOTIFY calendarIdentifierChanged)
    Q_PROPERTY(QColor calendarColor READ calendarColor NOTIFY calendarColorChanged)
public:
    explicit CalendarObject(const QList<QVariant> &values = QList<QVariant>(), QObject *parent = nullptr);

    QString displayCalendar() const;
    QString title() const;
    QString calendarIdentifier() const;
    // Invalid while the object holds fewer than four values.
    QColor calendarColor() const;

    // Ignored while the object holds fewer than three values.
    void setDisplayCalendar(const QString &displayCalendar);

signals:
    void displayCalendarChanged();
    void titleChanged();
    void calendarIdentifierChanged();
    void calendarColorChanged();

private:
    QString textAt(int index) const;

    QList<QVariant> _values;
};
