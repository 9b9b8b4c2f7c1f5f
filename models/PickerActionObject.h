#pragma once
// One entry of an option picker: the text shown (label), the code handed
// back when it is chosen (action) and an extra value (option, e.g. the
// current colour number of a "COLOR_PICKER" entry). An entry with the action
// "-" is a separator.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class PickerActionObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(QString action READ action WRITE setAction NOTIFY actionChanged)
    Q_PROPERTY(QString option READ option WRITE setOption NOTIFY optionChanged)
public:
    explicit PickerActionObject(QString label = QString(), QString action = QString(), QString option = QString(),
                                PickerActionObject *parent = nullptr);

    QString label() const { return _label; }
    QString action() const { return _action; }
    QString option() const { return _option; }
    // Each setter stores and signals only a changed text.
    void setLabel(QString label);
    void setAction(QString action);
    void setOption(QString option);

    // A new list of entries ({label, action, option} each, the option may be
    // left out) for QML. The entries live under a holder object that owner
    // keeps until the list of the same name is asked for again; then the
    // old list is released. QML never owns them.
    static QList<QObject *> makeList(QObject *owner, const QString &listName, const QList<QStringList> &entries);

signals:
    void labelChanged();
    void actionChanged();
    void optionChanged();

private:
    QString _label;
    QString _action;
    QString _option;
};
