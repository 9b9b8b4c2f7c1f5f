// The keys of the work area: moving and extending the selection over task
// rows (inside a dashboard or matrix panel, inside a lane on the board),
// starting the in-place title edit, Escape, the letter keys, collapsing and
// expanding nodes, and scrolling a node into view. The work area owns one
// and forwards its key functions to it; QML reaches it as QtHandler.keys.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class AIActionMapWidget;
class QQuickItem;

class WorkAreaKeyboard : public QObject
{
    Q_OBJECT
    // Set by the library while one of its entries is dragged: Escape then
    // asks it to cancel that drag (cancelLibrarySourceDragRequested).
    Q_PROPERTY(bool librarySourceDrag READ librarySourceDrag WRITE setLibrarySourceDrag NOTIFY librarySourceDragChanged)
public:
    explicit WorkAreaKeyboard(AIActionMapWidget *map);

    bool librarySourceDrag() const { return _librarySourceDrag; }
    void setLibrarySourceDrag(bool on);

    // The task row before or after a node-list position (Up and Down): rows
    // that are no tasks are passed over, a panel is never left, the ends wrap.
    int indexOfPrevTaskInNodemap(int index, int breakIndex) const;
    int indexOfNextTaskInNodemap(int index, int breakIndex) const;
    // Up or Down: moves the selection, or extends it (Shift, Option).
    void moveSelection(bool down, bool extend);
    void edit();
    // A double click: the inline edit or, when the preferences name the
    // "Details Inspector" as the default editor, the task inspector.
    void openDefaultEditor();
    void keysEscapePressed();
    void removeMapDropTargetMarker();
    void regularKeyPressed(const QString &text);
    void keysToggleCompletedPressed();
    void keysExpandPressed();
    void keysCollapsePressed();
    void toggleCollapsedForUID(const QString &uid, const QString &projectUID);
    void collapseItem(const QString &uid, const QString &projectuid);
    void expandItem(const QString &uid, const QString &projectuid);
    void ensureVisible(QQuickItem *node);
    // The collapsed rows, "uid;projectUID" each; a new list starts with none.
    const QStringList &collapsedNodes() const { return _collapsedNodes; }
    void clearCollapsedNodes() { _collapsedNodes.clear(); }

signals:
    void librarySourceDragChanged();
    // Escape during a library entry's drag: the library ends it without a drop.
    void cancelLibrarySourceDragRequested();

private:
    bool isTaskRowNode(int position) const;
    // Whether the row at position lies in another dashboard panel or
    // matrix quadrant than the one named (the walks stop there).
    bool inOtherPanel(int position, const QString &panelUID, int loadflag) const;

    AIActionMapWidget *const _map;
    bool _librarySourceDrag = false;
    QStringList _collapsedNodes;
};
