// The task panel beside the list: the values of the task it shows, as
// properties its QML binds to, and the writes of its controls. The work
// area names the task (setTask); the panel reads the task's row and its
// links, picture, kanban list and progress history, and every control
// writes one field through setField.
#pragma once

#include <QDate>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>

#include "controllers/workarea/WorkAreaTaskPanel.h"

class AIActionMapWidget;

class TaskPanelController : public QObject, public WorkAreaTaskPanel
{
    Q_OBJECT
    // The task
    Q_PROPERTY(QString uid READ uid NOTIFY taskChanged)
    Q_PROPERTY(QString projectUID READ projectUID NOTIFY taskChanged)
    Q_PROPERTY(QString projectName READ projectName NOTIFY taskChanged)
    Q_PROPERTY(QString rowType READ rowType NOTIFY taskChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY taskChanged)
    Q_PROPERTY(bool deleted READ deleted NOTIFY taskChanged)
    // Title
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // Completion
    Q_PROPERTY(bool completed READ completed NOTIFY completionChanged)
    Q_PROPERTY(QString completedText READ completedText NOTIFY completionChanged)
    // Dates: shown text and local "yyyy-MM-dd HH:mm" text for the date fields
    Q_PROPERTY(QString reviewText READ reviewText NOTIFY datesChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY datesChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY datesChanged)
    Q_PROPERTY(QString reviewLocal READ reviewLocal NOTIFY datesChanged)
    Q_PROPERTY(QString startLocal READ startLocal NOTIFY datesChanged)
    Q_PROPERTY(QString endLocal READ endLocal NOTIFY datesChanged)
    // Repeat rule and its words
    Q_PROPERTY(QString repeatPattern READ repeatPattern NOTIFY repeatChanged)
    Q_PROPERTY(QString repeatText READ repeatText NOTIFY repeatChanged)
    // Duration
    Q_PROPERTY(int durationMinutes READ durationMinutes NOTIFY durationChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY durationChanged)
    // Kind (action, info, decision), priority, protection level, progress
    Q_PROPERTY(int kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(int priority READ priority NOTIFY priorityChanged)
    Q_PROPERTY(int protectionLevel READ protectionLevel NOTIFY protectionChanged)
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)
    // Flags: bit 1 important, bit 2 urgent
    Q_PROPERTY(int flag READ flag NOTIFY flagsChanged)
    Q_PROPERTY(bool important READ important NOTIFY flagsChanged)
    Q_PROPERTY(bool urgent READ urgent NOTIFY flagsChanged)
    // Note
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY noteChanged)
    Q_PROPERTY(QString notePreview READ notePreview NOTIFY noteChanged)
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)
    // Kanban list (empty uid: the backlog)
    Q_PROPERTY(QString kanbanUID READ kanbanUID NOTIFY laneChanged)
    Q_PROPERTY(QString kanbanName READ kanbanName NOTIFY laneChanged)
    // Pills by link type: plain contexts, then responsible, accountable,
    // consulted, informed
    Q_PROPERTY(int contextPillCount READ contextPillCount NOTIFY pillsChanged)
    Q_PROPERTY(int responsiblePillCount READ responsiblePillCount NOTIFY pillsChanged)
    Q_PROPERTY(int accountablePillCount READ accountablePillCount NOTIFY pillsChanged)
    Q_PROPERTY(int consultedPillCount READ consultedPillCount NOTIFY pillsChanged)
    Q_PROPERTY(int informedPillCount READ informedPillCount NOTIFY pillsChanged)
    // Picture and progress reports (newest first)
    Q_PROPERTY(QString thumbnailSource READ thumbnailSource NOTIFY thumbnailChanged)
    Q_PROPERTY(QObject *progressHistoryModel READ progressHistoryModel NOTIFY progressHistoryChanged)
    // The last load kept the links, picture, lane, subtasks and progress
    // history of the task (an edit of the row's own columns).
    Q_PROPERTY(bool accessoriesKept READ accessoriesKept NOTIFY taskChanged)
    // Look and pickers
    Q_PROPERTY(bool darkStyle READ darkStyle NOTIFY styleChanged)
    Q_PROPERTY(bool useInPlacePickers READ useInPlacePickers NOTIFY styleChanged)
    // Set by the panel's QML: the item holding its pill rows, whether a text
    // of the panel is being edited and whether one of its pickers is open.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool editing READ isEditing WRITE setEditing NOTIFY editingChanged)
    Q_PROPERTY(bool pickersOpen READ pickersOpen WRITE setPickersOpen NOTIFY pickersOpenChanged)

public:
    explicit TaskPanelController(AIActionMapWidget *workArea);
    ~TaskPanelController() override;

    // Shows the task: the row the work area shows it in.
    Q_INVOKABLE void setTask(const QString &uid);
    // Shows the task of a row the work area holds (a board lane's, a
    // dashboard panel's or the list's).
    void setTask(const QModelIndex &row) override;
    // Writes one field of the shown task through the work area's write of
    // that field. Names: title, review_dt, start_dt, end_dt (date text
    // "yyyy-MM-dd[ HH:mm]", empty clears), repeat (rule text), duration
    // (minutes), progress, kind, priority, protection, important, urgent,
    // completed (bool), note (only "" to clear). False when the name or
    // value is refused or the panel shows no task.
    Q_INVOKABLE bool setField(const QString &name, const QVariant &value);
    // The repeat and duration controls' texts: a rule of kind "d", "w", "m"
    // or "y" every interval on the weekday or day of anchor ("" for none),
    // and a duration in minutes as the user reads it.
    Q_INVOKABLE QString repeatStringForKind(const QString &kind, int interval, const QDate &anchor) const;
    Q_INVOKABLE QString readableDuration(int minutes) const;
    // Reads the shown task's pills (after a link changed) and its progress
    // reports (after one was added).
    void reloadPills() override;
    void reloadProgressHistory() override;
    // The panel's view requests: write a text being edited, end editing,
    // start the title edit, bring the subtask field into view, close the
    // open pickers (true when one was open).
    void commitEdit() override;
    void endEdit() override;
    void editTitle() override;
    void focusSubtaskField() override;
    bool closePickers() override;
    void setStyle(bool dark, bool inPlacePickers) override;

    QObject *qmlObject() override { return this; }
    QString uid() const override { return _v.uid; }
    QString projectUID() const override { return _v.projectUID; }
    QString projectName() const { return _v.projectName; }
    QString rowType() const { return _v.rowType; }
    bool readOnly() const { return _v.readOnly; }
    bool deleted() const { return _v.deleted; }
    QString title() const { return _v.title; }
    bool completed() const { return _v.completed; }
    QString completedText() const { return _v.completedText; }
    QString reviewText() const { return _v.reviewText; }
    QString startText() const { return _v.startText; }
    QString endText() const { return _v.endText; }
    QString reviewLocal() const { return _v.reviewLocal; }
    QString startLocal() const { return _v.startLocal; }
    QString endLocal() const { return _v.endLocal; }
    QString repeatPattern() const { return _v.repeatPattern; }
    QString repeatText() const { return _v.repeatText; }
    int durationMinutes() const { return _v.durationMinutes; }
    QString durationText() const { return _v.durationText; }
    int kind() const { return _v.kind; }
    int priority() const { return _v.priority; }
    int protectionLevel() const { return _v.protectionLevel; }
    int progress() const { return _v.progress; }
    int flag() const { return _v.flag; }
    bool important() const { return (_v.flag & 1) != 0; }
    bool urgent() const { return (_v.flag & 2) != 0; }
    bool hasNote() const { return !_v.note.isEmpty(); }
    QString notePreview() const { return _v.notePreview; }
    QString note() const { return _v.note; }
    QString kanbanUID() const { return _v.kanbanUID; }
    QString kanbanName() const { return _kanbanName; }
    int contextPillCount() const { return _pills[0]; }
    int responsiblePillCount() const { return _pills[1]; }
    int accountablePillCount() const { return _pills[2]; }
    int consultedPillCount() const { return _pills[3]; }
    int informedPillCount() const { return _pills[4]; }
    QString thumbnailSource() const { return _thumbnail; }
    QObject *progressHistoryModel() const { return _progressHistory; }
    bool accessoriesKept() const { return _accessoriesKept; }
    bool darkStyle() const override { return _dark; }
    bool useInPlacePickers() const override { return _inPlacePickers; }
    QQuickItem *view() const override { return _view; }
    void setView(QQuickItem *view);
    bool isEditing() const override { return _editing; }
    void setEditing(bool editing);
    bool pickersOpen() const { return _pickersOpen; }
    void setPickersOpen(bool open);

signals:
    void taskChanged();
    void titleChanged();
    void completionChanged();
    void datesChanged();
    void repeatChanged();
    void durationChanged();
    void kindChanged();
    void priorityChanged();
    void protectionChanged();
    void progressChanged();
    void flagsChanged();
    void noteChanged();
    void laneChanged();
    void pillsChanged();
    void thumbnailChanged();
    void progressHistoryChanged();
    void styleChanged();
    void viewChanged();
    void editingChanged();
    void pickersOpenChanged();
    // After each load: the panel's controls that hold their own state
    // (text fields, boxes, open pickers) follow the values; newTask when the
    // panel now shows another task than before.
    void loaded(bool newTask);
    // Requests to the panel's view.
    void commitEditRequested();
    void endEditRequested();
    void editTitleRequested();
    void subtaskFieldRequested();
    void closePickersRequested();

private:
    // The values read from the task's row.
    struct Values {
        QString uid, projectUID, projectName, rowType, title, completedText;
        QString reviewText, startText, endText, reviewLocal, startLocal, endLocal;
        QString repeatPattern, repeatText, durationText, notePreview, note, kanbanUID;
        bool readOnly = false, deleted = false, completed = false;
        int durationMinutes = 0, kind = 0, priority = 0, protectionLevel = 0, progress = 0, flag = 0;
    };
    Values readRow(const QModelIndex &row) const;
    // The row the work area shows the task in.
    QModelIndex rowOf(const QString &uid) const;
    void apply(const Values &v, bool keepAccessories);
    void loadAccessories();
    void setProgressHistoryModel(QObject *model);

    AIActionMapWidget *_workArea;
    Values _v;
    QString _kanbanName;
    int _pills[5] = {0, 0, 0, 0, 0};
    QString _thumbnail;
    QPointer<QObject> _progressHistory;
    bool _accessoriesKept = false;
    bool _dark = false;
    bool _inPlacePickers = false;
    QPointer<QQuickItem> _view;
    bool _editing = false;
    bool _switching = false;
    bool _pickersOpen = false;
};
