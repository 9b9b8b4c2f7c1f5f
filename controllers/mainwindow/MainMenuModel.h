#pragma once
// Publishes the menu bar and the detached menus of the main window to QML.
// The QActions stay the single source of truth: QML draws each entry from
// its action (text, enabled, checkable, checked) and triggers the action,
// never the slot behind it. On Linux a parentless QMenuBar is drawn nowhere
// and action keys do not reach a Qt Quick window, so QML draws the menus
// and makes one Shortcut per entry of shortcuts().
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVector>

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;

class MainMenuModel : public QObject
{
    Q_OBJECT
    // Top-level entries of the menu bar, left to right (see entriesForMenu
    // for the entry maps; the menu bar's own separator is a "separator").
    Q_PROPERTY(QVariantList menus READ menus NOTIFY menusChanged)
    // One map per action that owns a key: "action" and "sequences" (key
    // texts in portable form). Built in menu order; a key already taken by
    // an earlier entry is not given again, and actions in no menu get none.
    Q_PROPERTY(QVariantList shortcuts READ shortcuts NOTIFY menusChanged)
public:
    explicit MainMenuModel(QObject *parent = nullptr);

    void setMenus(QMenuBar *menuBar, const QList<QMenu *> &detachedMenus);
    // A key the desktop has grabbed for the whole session (the global
    // quick-add key, portable text; empty for none). In the window it goes
    // to owner, whatever the menu order says, and the entries that carry it
    // lose it; owner shows it as its key text.
    void setReservedShortcut(const QString &portableKey, QAction *owner);
    QString reservedShortcut() const { return _reservedKey; }

    QVariantList menus() const;
    QVariantList shortcuts() const { return _shortcuts; }

    // The entries of a menu, in order. Each is a map with "kind":
    //   "separator";
    //   "menu": "title" (with its "&" mark), "menu" (the QMenu), "entries";
    //   "action": "action" (the QAction), "keyText" (the key as shown; empty
    //   when an earlier entry has the same key).
    Q_INVOKABLE QVariantList entriesForMenu(QObject *menu) const;
    // Emits the menu's aboutToShow(), so the slots connected to it refresh
    // its entries before QML opens it. A menu of the menu bar also keeps the
    // selection of the text field that has the focus: the open menu takes
    // the focus, and a field loses its selection with it.
    Q_INVOKABLE void aboutToShow(QObject *menu);
    // A menu has closed: a menu of the menu bar gives the kept field its
    // selection back (the focus is the field's again by then), before the
    // chosen entry's command runs, so Copy and Cut act on what the user
    // selected.
    Q_INVOKABLE void menuClosed(QObject *menu);
    // A menu of the menu bar is about to close (called before the bar hears
    // of it). With the pointer resting on the menu's title, the title is
    // told that the pointer left it: the bar then leaves its open state as
    // for a close elsewhere (Escape included), and the next click on a title
    // opens that title's menu instead of closing the menu already closed.
    // (When a click on the open menu's title closes it, the bar has left
    // its open state already and the told leave changes nothing.)
    Q_INVOKABLE void menuClosing(QObject *menu, QObject *title);
    // The key text shown beside an entry: its first key in native form.
    static QString keyTextForAction(const QAction *action);
    // The text a menu shows for a key sequence: the system's names of the
    // keys, with the plus key named ("Ctrl+Plus", not "Ctrl++").
    static QString keyText(const QKeySequence &sequence);

signals:
    void menusChanged();
    // A key given to QML is about to be matched to its entry: the states
    // the menus would refresh on opening are to be refreshed now, so that
    // the key meets the state the menu shows (the selection may have
    // changed without a refresh since).
    void shortcutAboutToMatch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildShortcuts();
    bool isMenuBarMenu(QObject *menu) const;
    void collectShortcuts(QMenu *menu, QStringList &taken);

    QPointer<QMenuBar> _menuBar;
    QList<QPointer<QMenu>> _detachedMenus;
    // Actions whose key reached QML (an action whose key an earlier entry
    // took shows no key text).
    QSet<const QAction *> _keyedActions;
    QVariantList _shortcuts;
    // The keys of _shortcuts (key and modifiers of their one chord), and
    // the last key press told (until its key is released), which every
    // item on the way sees again.
    QSet<int> _keyChords;
    QPair<ulong, int> _lastTold{0, 0};
    QString _reservedKey;
    QPointer<QAction> _reservedOwner;
    // The text field that had the focus when a menu of the menu bar opened,
    // with its selection.
    QPointer<QObject> _textField;
    int _selectionStart = 0;
    int _selectionEnd = 0;
};
