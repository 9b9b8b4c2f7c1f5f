// The note windows open per item and the in-window note editor's values.
#include "controllers/mainwindow/MainWindowNotes.h"

#include "ui/AICommentInspector.h"

#include <QTimer>

MainWindowNotes::MainWindowNotes(QObject *parent)
    : QObject(parent)
{
}

void MainWindowNotes::setText(const QString &text)
{
    if (_text == text)
        return;
    _text = text;
    emit textChanged();
}

void MainWindowNotes::setEdited(bool edited)
{
    if (_edited == edited)
        return;
    _edited = edited;
    emit textChanged();
}

void MainWindowNotes::setEditor(QObject *editor)
{
    if (_editor == editor)
        return;
    _editor = editor;
    emit editorChanged();
}

void MainWindowNotes::setItem(const QString &uid, int type, bool readOnly)
{
    _text.clear();
    _edited = false;
    emit textChanged();
    _uid = uid;
    _type = type;
    _readOnly = readOnly;
    emit itemChanged();
}

void MainWindowNotes::closeWindow(const QString &uid)
{
    AICommentInspector *window = _windows.take(uid);
    if (!window)
        return;
    // The same item's window may be reopened and closed again before the
    // earlier one is deleted: both wait.
    _closedWindows.insertMulti(uid, window);
    QTimer::singleShot(100, this, &MainWindowNotes::deleteClosedWindows);
}

void MainWindowNotes::deleteClosedWindows()
{
    const auto pending = _closedWindows;
    _closedWindows.clear();
    for (AICommentInspector *window : pending)
        delete window;
}
