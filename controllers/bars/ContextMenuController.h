// Right clicks in the work area and the library: asks the task list
// (through the work area's WorkAreaMenuBuilder) for a native menu, keeps it
// as the work area's open context menu and runs it at the pointer once the
// QML mouse handler has finished. The work area keeps its members of the
// same names, which forward here (controllers/bars/PickersForwarders.cpp),
// and the open menu itself (its scene hides it).
#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QString>

class AIActionMapWidget;
class QMenu;

class ContextMenuController : public QObject
{
    Q_OBJECT
public:
    explicit ContextMenuController(AIActionMapWidget *map);

    QMenu *taskMenuFor(const QModelIndex &index);
    QMenu *libraryMenuFor(const QString &uid);
    // Points the library menu's builder at the library's selected entry.
    void prepareLibraryMenu();
    void showTaskMenu(int x, int y, int nodeX, int nodeY, const QModelIndex &target);
    void showLibraryMenu(int x, int y, int nodeX, int nodeY, const QString &uid);
    // Runs the open context menu at its place.
    void runOpenMenu();

private:
    AIActionMapWidget *_map;
    // Where the open menu runs, in the scene's coordinates.
    QPoint _position;
};
