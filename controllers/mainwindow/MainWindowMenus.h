#pragma once
// The main window's menus: one action per menu command, the menu bar with
// its seven menus, the five detached menus and the bridge that publishes
// them to QML. The actions' enabled states follow the Edit menu's inputs.
#include "controllers/mainwindow/MainWindowMenuCommands.h"

#include <QCoreApplication>
#include <QVector>

class MainMenuModel;
class QAction;
class QMenu;
class QMenuBar;

class MainWindowMenus : public MainWindowMenuCommands
{
    // The menus' texts keep the translation context they always had.
    Q_DECLARE_TR_FUNCTIONS(MainWindowQMLIntegrated)

public:
    // The action of a command (null before the actions exist).
    QAction *action(MenuCommand command) const;
    bool hasActions() const { return !_actions.isEmpty(); }
    // Takes the actions, one per command in command order (made once).
    void setActions(const QVector<QAction *> &actions) { _actions = actions; }

    // Fills the menu bar (made here when missing) and the five detached
    // menus from the actions, once; publishes them to the bridge.
    void build(bool withFullScreen, MainMenuModel *bridge);
    bool isBuilt() const { return _fileMenu != nullptr; }
    QMenuBar *menuBar() const { return _menuBar; }
    QMenu *detached(DetachedMenu which) const { return _detached[which]; }
    QMenu *editMenu() const { return _editMenu; }
    QMenu *shareMenu() const { return _shareMenu; }
    QMenu *viewMenu() const { return _viewMenu; }

    // The bridge that publishes the menus to QML (made on first use, owned by owner).
    MainMenuModel *bridge(QObject *owner);

    // Sets the enabled states of the edit and add actions from the inputs.
    void applyEditState(const MenuEditInputs &in);

private:
    QVector<QAction *> _actions;
    QMenuBar *_menuBar = nullptr;
    QMenu *_fileMenu = nullptr;
    QMenu *_editMenu = nullptr;
    QMenu *_viewMenu = nullptr;
    QMenu *_actionsMenu = nullptr;
    QMenu *_shareMenu = nullptr;
    QMenu *_windowMenu = nullptr;
    QMenu *_helpMenu = nullptr;
    QMenu *_detached[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    MainMenuModel *_bridge = nullptr;
};
