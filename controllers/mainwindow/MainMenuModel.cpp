/*
 * Turns the menus of a QMenuBar into lists and maps that QML can draw, and settles which action
 * owns which key. Key ownership is worked out first and kept; the shortcut list and the key texts
 * of the entries both follow from it, so a rebuild comes before menusChanged is emitted. While a
 * menu of the bar is open, the selection of a text field is held here from aboutToShow to
 * menuClosed. An event filter on the application spots presses of the owned keys and announces
 * them without consuming them.
 */
#include "controllers/mainwindow/MainMenuModel.h"

#include <QAction>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

MainMenuModel::MainMenuModel(QObject *parent)
    : QObject(parent)
{
}

void MainMenuModel::setMenus(QMenuBar *menuBar, const QList<QMenu *> &detachedMenus)
{
    // Every key press passes here first (see eventFilter).
    if (!_menuBar && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    // Set after the test above, which needs the old value: with a bar already known, the filter is
    // in place and is not installed again.
    _menuBar = menuBar;
    _detachedMenus.clear();
    for (QMenu *menu : detachedMenus)
        _detachedMenus.append(menu);
    // A listener to menusChanged may read the lists back at once, so the key tables must be new
    // before it is emitted.
    rebuildShortcuts();
    emit menusChanged();
}

void MainMenuModel::setReservedShortcut(const QString &portableKey, QAction *owner)
{
    // A key without an owner counts as no key, so a null owner clears the reservation, and
    // repeating that call returns early without a rebuild.
    const QString key = owner ? portableKey : QString();
    if (key == _reservedKey && owner == _reservedOwner)
        return;
    _reservedKey = key;
    _reservedOwner = owner;
    rebuildShortcuts();
    emit menusChanged();
}

bool MainMenuModel::eventFilter(QObject *watched, QEvent *event)
{
    // A key press asks the focus item first (ShortcutOverride), then the
    // keys given to QML are matched; a key of theirs refreshes the states
    // in between, once however many items the question passes.
    if (event->type() == QEvent::KeyRelease)
        _lastTold = {0, 0};
    if (event->type() == QEvent::ShortcutOverride && !_keyChords.isEmpty()) {
        auto *key = static_cast<QKeyEvent *>(event);
        // On a layout where plus needs Shift, Ctrl++ arrives as Ctrl+Shift+Plus: the first lookup
        // below misses, the second drops Shift and finds Ctrl+Plus. The keypad flag is removed so
        // that a keypad key matches the same entry as its twin on the main block.
        const int mods = int(key->modifiers() & ~Qt::KeypadModifier);
        const QPair<ulong, int> told{key->timestamp(), key->key() | mods};
        // (Shift may be what made the key's character, as in Ctrl++.)
        if (told != _lastTold
            && (_keyChords.contains(key->key() | mods) || _keyChords.contains(key->key() | (mods & ~Qt::ShiftModifier)))) {
            _lastTold = told;
            emit shortcutAboutToMatch();
        }
    }
    // The base class returns false, so the press goes on to its target and to the shortcut
    // matching.
    return QObject::eventFilter(watched, event);
}

void MainMenuModel::rebuildShortcuts()
{
    _shortcuts.clear();
    _keyedActions.clear();
    _keyChords.clear();
    // Portable texts of the keys given so far. This one list is passed down through the menus, so
    // the first owner in menu order wins, and the reserved key, entered first, beats them.
    QStringList taken;
    if (!_reservedKey.isEmpty() && _reservedOwner) {
        // The grabbed key reaches its owner first; the menu order does not
        // count for it.
        taken << _reservedKey;
        _keyedActions.insert(_reservedOwner);
        QVariantMap entry;
        entry.insert("action", QVariant::fromValue<QObject *>(_reservedOwner.data()));
        entry.insert("sequences", QStringList{_reservedKey});
        _shortcuts.append(entry);
        _keyChords.insert(QKeySequence(_reservedKey, QKeySequence::PortableText)[0]);
    }
    if (_menuBar)
        for (QAction *top : _menuBar->actions())
            if (top->menu())
                collectShortcuts(top->menu(), taken);
}

QVariantList MainMenuModel::menus() const
{
    QVariantList list;
    if (!_menuBar)
        return list;
    for (QAction *top : _menuBar->actions()) {
        QVariantMap entry;
        if (top->isSeparator()) {
            entry.insert("kind", QStringLiteral("separator"));
        } else if (QMenu *menu = top->menu()) {
            entry.insert("kind", QStringLiteral("menu"));
            entry.insert("title", menu->title());
            entry.insert("menu", QVariant::fromValue<QObject *>(menu));
            entry.insert("entries", entriesForMenu(menu));
        } else {
            continue;
        }
        list.append(entry);
    }
    return list;
}

// Calls itself for submenus, so a whole tree comes back nested under "entries". Null, or an object
// that is no QMenu, gives an empty list.
QVariantList MainMenuModel::entriesForMenu(QObject *object) const
{
    QVariantList list;
    auto *menu = qobject_cast<QMenu *>(object);
    if (!menu)
        return list;
    for (QAction *action : menu->actions()) {
        QVariantMap entry;
        if (action->isSeparator()) {
            entry.insert("kind", QStringLiteral("separator"));
        } else if (QMenu *sub = action->menu()) {
            entry.insert("kind", QStringLiteral("menu"));
            entry.insert("title", sub->title());
            entry.insert("menu", QVariant::fromValue<QObject *>(sub));
            entry.insert("entries", entriesForMenu(sub));
        } else {
            entry.insert("kind", QStringLiteral("action"));
            entry.insert("action", QVariant::fromValue<QObject *>(action));
            // The reserved owner shows the reserved key even if its own shortcut differs. Another
            // action shows its first key only if collectShortcuts gave its keys to QML; otherwise
            // the text stays empty.
            QString keyText;
            if (!_reservedKey.isEmpty() && action == _reservedOwner)
                keyText = MainMenuModel::keyText(QKeySequence(_reservedKey, QKeySequence::PortableText));
            else if (_keyedActions.contains(action))
                keyText = keyTextForAction(action);
            entry.insert("keyText", keyText);
        }
        list.append(entry);
    }
    return list;
}

// True for top-level menus only: the menuAction() of a submenu sits among the actions of its
// parent menu, not of the bar.
bool MainMenuModel::isMenuBarMenu(QObject *object) const
{
    auto *menu = qobject_cast<QMenu *>(object);
    return menu && _menuBar && _menuBar->actions().contains(menu->menuAction());
}

void MainMenuModel::aboutToShow(QObject *object)
{
    auto *menu = qobject_cast<QMenu *>(object);
    if (!menu)
        return;
    // Opening a submenu skips this block and so leaves the selection kept for its top-level menu
    // alone.
    if (isMenuBarMenu(menu)) {
        // A text field: an item with a selection it can set again.
        QObject *focus = QGuiApplication::focusObject();
        const bool textField = focus && focus->metaObject()->indexOfProperty("selectionStart") >= 0
                               && focus->metaObject()->indexOfProperty("selectionEnd") >= 0
                               && focus->metaObject()->indexOfMethod("select(int,int)") >= 0;
        // Becomes null when the focus is not in a text field, so a field remembered from an
        // earlier opening is not selected again.
        _textField = textField ? focus : nullptr;
        _selectionStart = textField ? focus->property("selectionStart").toInt() : 0;
        _selectionEnd = textField ? focus->property("selectionEnd").toInt() : 0;
    }
    emit menu->aboutToShow();
}

void MainMenuModel::menuClosed(QObject *menu)
{
    if (!isMenuBarMenu(menu) || !_textField)
        return;
    // Taken out of the member first, so one opening restores at most once. With 3 to 8 kept and
    // the field now reporting 8 and 8, select(3, 8) runs; a field that reports 2 and 5 has a
    // selection again and is left alone.
    QObject *field = _textField;
    _textField = nullptr;
    // Only the field that has the focus back and lost its selection.
    if (_selectionStart == _selectionEnd || QGuiApplication::focusObject() != field
        || field->property("selectionStart").toInt() != field->property("selectionEnd").toInt())
        return;
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, _selectionStart), Q_ARG(int, _selectionEnd));
}

void MainMenuModel::menuClosing(QObject *menu, QObject *title)
{
    if (!isMenuBarMenu(menu) || !title || !title->property("hovered").toBool())
        return;
    // The position lies outside the title. sendEvent delivers before it returns and does not take
    // ownership, so the event can live on the stack.
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1));
    QCoreApplication::sendEvent(title, &leave);
}

QString MainMenuModel::keyTextForAction(const QAction *action)
{
    if (!action || action->shortcuts().isEmpty())
        return QString();
    return keyText(action->shortcuts().first());
}

QString MainMenuModel::keyText(const QKeySequence &sequence)
{
    QStringList chords;
    for (int i = 0; i < sequence.count(); ++i) {
        // One int holds the key code and its modifier bits; the mask below strips the modifiers to
        // compare the bare key. "Ctrl++" loses its last sign, leaving "Ctrl+", and then gets the
        // word.
        const int key = sequence[i];
        QString text = QKeySequence(key).toString(QKeySequence::NativeText);
        // The plus key after the modifiers' "+" reads as a doubled sign.
        if ((key & ~int(Qt::KeyboardModifierMask)) == Qt::Key_Plus && text.endsWith(QLatin1Char('+'))) {
            text.chop(1);
            text += tr("Plus");
        }
        chords << text;
    }
    return chords.join(QStringLiteral(", "));
}

void MainMenuModel::collectShortcuts(QMenu *menu, QStringList &taken)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu()) {
            collectShortcuts(action->menu(), taken);
            continue;
        }
        // The owner of the grabbed key has its one Shortcut already.
        if (!_reservedKey.isEmpty() && action == _reservedOwner)
            continue;
        const QList<QKeySequence> keys = action->shortcuts();
        if (keys.isEmpty())
            continue;
        QStringList sequences;
        // All or nothing: an action with one key already taken gets none of its keys. With Ctrl+N
        // owned, a later action with Ctrl+N and F7 is skipped, and F7 stays free for an entry
        // after it.
        bool clash = false;
        for (const QKeySequence &key : keys) {
            const QString text = key.toString(QKeySequence::PortableText);
            clash = clash || taken.contains(text);
            sequences << text;
        }
        // A key of an earlier entry wins, as in a native menu bar.
        if (clash)
            continue;
        taken << sequences;
        _keyedActions.insert(action);
        // Only the first chord is stored, since eventFilter compares single key presses.
        for (const QKeySequence &key : keys)
            _keyChords.insert(key[0]);
        QVariantMap entry;
        entry.insert("action", QVariant::fromValue<QObject *>(action));
        entry.insert("sequences", sequences);
        _shortcuts.append(entry);
    }
}
