// The context settings pane: the values of the context on screen as
// properties its QML binds to, and the writes of its controls. The work
// area's named slots (setNameForContext and the others) write through
// write().
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class AIActionMapWidget;

class ContextPaneController : public QObject
{
    Q_OBJECT
    // True while the values are filled.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString uid READ uid NOTIFY valuesChanged)
    Q_PROPERTY(QString title READ title NOTIFY valuesChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY valuesChanged)
    Q_PROPERTY(QString parentUID READ parentUID NOTIFY valuesChanged)
    Q_PROPERTY(QString parentTitle READ parentTitle NOTIFY valuesChanged)
    // "1" flagged, "0" not
    Q_PROPERTY(QString flagged READ flagged NOTIFY valuesChanged)
    // the kind: generic, people, location, event
    Q_PROPERTY(int type READ type NOTIFY valuesChanged)
    Q_PROPERTY(int backgroundColor READ backgroundColor NOTIFY valuesChanged)
    // traffic light: 0 green, 1 yellow, 2 red
    Q_PROPERTY(int status READ status NOTIFY valuesChanged)
    // The fifteen address and location fields by column name (adr_email ...
    // location_longitude).
    Q_PROPERTY(QVariantMap textFields READ textFields NOTIFY valuesChanged)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY valuesChanged)
    Q_PROPERTY(QString note READ note NOTIFY valuesChanged)
    Q_PROPERTY(QString createdText READ createdText NOTIFY valuesChanged)
    Q_PROPERTY(QString modifiedText READ modifiedText NOTIFY valuesChanged)
    // Set by the pane's QML: whether the pane exists.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    enum class Field { Title, Flagged, Type, Colour, Status, TextField };

    explicit ContextPaneController(AIActionMapWidget *workArea);

    // Refills the pane from the context on screen (nothing without the pane).
    void reload();
    void didHide();
    // Writes one field of a context; textField names the address or location
    // column for Field::TextField. False when refused (empty uid, a list
    // that is read-only, another column).
    bool write(Field field, const QString &contextUID, const QVariant &value, const QString &textField = QString());
    // Writes one field of the shown context. Names: title, flagged, type,
    // colour, status, or one of the fifteen address and location columns.
    Q_INVOKABLE bool setField(const QString &name, const QVariant &value);
    void editTitle();

    bool loading() const { return _loading; }
    QString uid() const { return _v.uid; }
    QString title() const { return _v.title; }
    bool readOnly() const { return _v.readOnly; }
    QString parentUID() const { return _v.parentUID; }
    QString parentTitle() const { return _v.parentTitle; }
    QString flagged() const { return _v.flagged; }
    int type() const { return _v.type; }
    int backgroundColor() const { return _v.backgroundColor; }
    int status() const { return _v.status; }
    QVariantMap textFields() const { return _v.textFields; }
    bool hasNote() const { return !_v.note.isEmpty(); }
    QString note() const { return _v.note; }
    QString createdText() const { return _v.createdText; }
    QString modifiedText() const { return _v.modifiedText; }
    QQuickItem *view() const { return _view; }
    void setView(QQuickItem *view);

signals:
    void loadingChanged();
    void valuesChanged();
    void viewChanged();
    // After a fill: the pane's controls that hold their own state follow.
    void loaded();
    void editTitleRequested();

private:
    struct Values {
        QString uid, title, parentUID, parentTitle, flagged = QStringLiteral("0");
        QString note, createdText, modifiedText;
        QVariantMap textFields;
        bool readOnly = false;
        int type = 0, backgroundColor = 0, status = 0;
    };
    void setLoading(bool loading);
    void keepWritten(Field field, const QVariant &value);

    AIActionMapWidget *_workArea;
    Values _v;
    bool _loading = false;
    QPointer<QQuickItem> _view;
};
