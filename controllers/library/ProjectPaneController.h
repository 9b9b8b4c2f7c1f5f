// The project settings pane: the values of the project on screen as
// properties its QML binds to, its nine rows of role and default context
// pills, and the writes of its controls. The work area's named slots
// (setNameForProject and the others) write through write().
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>

class AIActionMapWidget;

class ProjectPaneController : public QObject
{
    Q_OBJECT
    // True while the values are filled (changes of the controls are then
    // not taken as edits).
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The project and its values
    Q_PROPERTY(QString uid READ uid NOTIFY valuesChanged)
    Q_PROPERTY(QString title READ title NOTIFY valuesChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY valuesChanged)
    Q_PROPERTY(QString parentUID READ parentUID NOTIFY valuesChanged)
    Q_PROPERTY(QString parentTitle READ parentTitle NOTIFY valuesChanged)
    // "1" flagged, "0" not
    Q_PROPERTY(QString flagged READ flagged NOTIFY valuesChanged)
    // 0 Active, 1 On Hold, 2 Cancelled, 3 Completed
    Q_PROPERTY(int runStatus READ runStatus NOTIFY valuesChanged)
    // traffic light: 0 green, 1 yellow, 2 red
    Q_PROPERTY(int status READ status NOTIFY valuesChanged)
    // view settings bits holding the colour's hue
    Q_PROPERTY(int backgroundColor READ backgroundColor NOTIFY valuesChanged)
    // "0" project, "1" folder, "2" meeting
    Q_PROPERTY(QString category READ category NOTIFY valuesChanged)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY valuesChanged)
    Q_PROPERTY(QString note READ note NOTIFY valuesChanged)
    // Dates as shown; the start and due dates also as year, month (from 0)
    // and day in local time (0, 0, 0 without a date).
    Q_PROPERTY(QString reviewText READ reviewText NOTIFY valuesChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY valuesChanged)
    Q_PROPERTY(int startYear READ startYear NOTIFY valuesChanged)
    Q_PROPERTY(int startMonth READ startMonth NOTIFY valuesChanged)
    Q_PROPERTY(int startDay READ startDay NOTIFY valuesChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY valuesChanged)
    Q_PROPERTY(int endYear READ endYear NOTIFY valuesChanged)
    Q_PROPERTY(int endMonth READ endMonth NOTIFY valuesChanged)
    Q_PROPERTY(int endDay READ endDay NOTIFY valuesChanged)
    Q_PROPERTY(QString createdText READ createdText NOTIFY valuesChanged)
    Q_PROPERTY(QString modifiedText READ modifiedText NOTIFY valuesChanged)
    // The project's own view style (settings of this computer): 1 "Remember"
    Q_PROPERTY(int viewStyleBehaviour READ viewStyleBehaviour NOTIFY valuesChanged)
    Q_PROPERTY(int viewStyle READ viewStyle NOTIFY valuesChanged)
    // Defaults of new tasks: 0 none, 1 inherit, 2 values; priority and type
    Q_PROPERTY(int defaultsBehaviour READ defaultsBehaviour NOTIFY valuesChanged)
    Q_PROPERTY(QString defaultPriority READ defaultPriority NOTIFY valuesChanged)
    Q_PROPERTY(QString defaultType READ defaultType NOTIFY valuesChanged)
    Q_PROPERTY(bool onDashboard READ onDashboard NOTIFY valuesChanged)
    // Pills made in each role row: owner, board, manager, team, default
    // context, responsible, accountable, consulted, informed.
    Q_PROPERTY(QVariantList pillCounts READ pillCounts NOTIFY pillsChanged)
    // Set by the pane's QML: the pane item holding the pill rows.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    // The pane's writable fields.
    enum class Field {
        Title,
        Flagged,
        RunStatus,
        Status,
        Colour,
        Category,
        DefaultsBehaviour,
        DefaultPriority,
        DefaultType,
        ViewStyleBehaviour,
        ViewStyle
    };

    explicit ProjectPaneController(AIActionMapWidget *workArea);

    // Refills the pane from the project on screen (nothing without the pane).
    void reload();
    // Re-creates the pills of the nine role rows (nothing while the pane is
    // hidden); autoInit: the pane's controls follow afterwards.
    void loadPills(bool autoInit);
    // Soft-deletes the link of a pill's context to the project.
    void removeContextForType(const QString &pillUID, const QString &pillType, const QString &projectUID);
    void didHide();
    // Writes one field of a project; false when refused (empty uid, a list
    // that is read-only, a joined project the user may only read; the view
    // style settings are kept in each of these but the first).
    bool write(Field field, const QString &projectUID, const QVariant &value);
    // Writes one field of the shown project. Names: title, flagged,
    // runStatus, status, colour, category, defaultsBehaviour,
    // defaultPriority, defaultType, viewStyleBehaviour, viewStyle.
    Q_INVOKABLE bool setField(const QString &name, const QVariant &value);
    // Puts the title field into edit.
    void editTitle();
    // Whether a project's own data may be written.
    bool canWrite(const QString &projectUID) const;

    bool loading() const { return _loading; }
    QString uid() const { return _v.uid; }
    QString title() const { return _v.title; }
    bool readOnly() const { return _v.readOnly; }
    QString parentUID() const { return _v.parentUID; }
    QString parentTitle() const { return _v.parentTitle; }
    QString flagged() const { return _v.flagged; }
    int runStatus() const { return _v.runStatus; }
    int status() const { return _v.status; }
    int backgroundColor() const { return _v.backgroundColor; }
    QString category() const { return _v.category; }
    bool hasNote() const { return !_v.note.isEmpty(); }
    QString note() const { return _v.note; }
    QString reviewText() const { return _v.reviewText; }
    QString startText() const { return _v.startText; }
    int startYear() const { return _v.start[0]; }
    int startMonth() const { return _v.start[1]; }
    int startDay() const { return _v.start[2]; }
    QString endText() const { return _v.endText; }
    int endYear() const { return _v.end[0]; }
    int endMonth() const { return _v.end[1]; }
    int endDay() const { return _v.end[2]; }
    QString createdText() const { return _v.createdText; }
    QString modifiedText() const { return _v.modifiedText; }
    int viewStyleBehaviour() const { return _v.viewStyleBehaviour; }
    int viewStyle() const { return _v.viewStyle; }
    int defaultsBehaviour() const { return _v.defaultsBehaviour; }
    QString defaultPriority() const { return _v.defaultPriority; }
    QString defaultType() const { return _v.defaultType; }
    bool onDashboard() const { return _v.onDashboard; }
    QVariantList pillCounts() const;
    QQuickItem *view() const { return _view; }
    void setView(QQuickItem *view);

signals:
    void loadingChanged();
    void valuesChanged();
    void pillsChanged();
    void viewChanged();
    // After a fill: the pane's controls that hold their own state follow.
    void loaded();
    void editTitleRequested();

private:
    struct Values {
        QString uid, title, parentUID, parentTitle, flagged = QStringLiteral("0"), category = QStringLiteral("0");
        QString note, reviewText, startText, endText, createdText, modifiedText;
        QString defaultPriority = QStringLiteral("0"), defaultType = QStringLiteral("0");
        bool readOnly = false, onDashboard = false;
        int runStatus = 0, status = 0, backgroundColor = 0, viewStyleBehaviour = 0, viewStyle = 0;
        int defaultsBehaviour = 0;
        int start[3] = {0, 0, 0};
        int end[3] = {0, 0, 0};
    };
    void setLoading(bool loading);
    // The shown project's value of a field after a write to it.
    void keepWritten(Field field, const QVariant &value);

    AIActionMapWidget *_workArea;
    Values _v;
    int _pills[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool _loading = false;
    QPointer<QQuickItem> _view;
};
