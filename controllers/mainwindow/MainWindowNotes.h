#pragma once
// The notes of the main window: the note windows open per item, and the
// values of the note editor inside the window (context property
// NoteEditor): which item it shows, whether that may be changed, and what
// the editor holds, which the editor writes back as the user types.
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class AICommentInspector;

class MainWindowNotes : public QObject
{
    Q_OBJECT
    // The item of the in-window editor (0 task, 1 project, 2 context).
    Q_PROPERTY(QString uid READ uid NOTIFY itemChanged)
    Q_PROPERTY(int type READ type NOTIFY itemChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY itemChanged)
    // The editor's text (HTML) and whether the user typed since it was filled.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool edited READ edited WRITE setEdited NOTIFY textChanged)
    // The editor item while it exists (it sets itself).
    Q_PROPERTY(QObject *editor READ editor WRITE setEditor NOTIFY editorChanged)

public:
    explicit MainWindowNotes(QObject *parent = nullptr);

    QString uid() const { return _uid; }
    int type() const { return _type; }
    bool readOnly() const { return _readOnly; }
    QString text() const { return _text; }
    bool edited() const { return _edited; }
    void setText(const QString &text);
    void setEdited(bool edited);
    QObject *editor() const { return _editor; }
    void setEditor(QObject *editor);
    // The in-window editor shows another item; its text starts empty and unedited.
    void setItem(const QString &uid, int type, bool readOnly);

    // The note windows, by item uid.
    AICommentInspector *window(const QString &uid) const { return _windows.value(uid); }
    QStringList windowUIDs() const { return _windows.keys(); }
    QList<AICommentInspector *> windows() const { return _windows.values(); }
    void addWindow(const QString &uid, AICommentInspector *window) { _windows.insert(uid, window); }
    // Takes a window out of the open ones; it is deleted a moment later
    // (after the events it is handling).
    void closeWindow(const QString &uid);
    // Deletes the windows waiting for it now.
    void deleteClosedWindows();

signals:
    void itemChanged();
    void textChanged();
    void editorChanged();

private:
    QString _uid;
    int _type = 0;
    bool _readOnly = false;
    QString _text;
    bool _edited = false;
    QPointer<QObject> _editor;
    QMap<QString, AICommentInspector *> _windows;
    QMap<QString, AICommentInspector *> _closedWindows;
};
