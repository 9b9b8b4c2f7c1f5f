/*
 * Keeps a list of toolbar items and hands it to a window's QML, which draws the bar and reports
 * clicks back. The constructor or showInWindow() calls publish(), which registers an image
 * provider for the icons and sets the toolbar as a context property; addAction() announces each
 * new item through itemsChanged. QML reads items(), loads an icon by a URL ending in the item's
 * identifier, and calls triggerItem() on a click. The identifier is the key throughout: icon,
 * action and selection lookups go through find().
 */
#include "platform/QtMacToolBar.h"

#include "core/XADebug.h"

#include <QAction>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickView>

namespace {
const char kImageProvider[] = "qtmactoolbar";

// Serves the icons of one toolbar: "image://qtmactoolbar/<item identifier>".
class ToolbarIconProvider : public QQuickImageProvider
{
public:
    explicit ToolbarIconProvider(QtMacToolBar *toolbar)
        : QQuickImageProvider(QQuickImageProvider::Pixmap)
        , _toolbar(toolbar)
    {
    }

    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        // A request with a side missing falls back: 64x0 counts as empty and gives 32x32.
        const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(32, 32);
        QPixmap pixmap;
        if (_toolbar)
            pixmap = _toolbar->iconForIdentifier(id).pixmap(wanted);
        // An unknown identifier yields an empty icon and so a null pixmap; a transparent one of
        // the wanted size stands in.
        if (pixmap.isNull()) {
            pixmap = QPixmap(wanted);
            pixmap.fill(Qt::transparent);
        }
        if (size)
            *size = pixmap.size();
        return pixmap;
    }

private:
    // The engine owns the provider and may outlive the toolbar, so the toolbar is held by a
    // QPointer that turns null with it.
    QPointer<QtMacToolBar> _toolbar;
};
} // namespace

QtMacToolBar::QtMacToolBar(QObject *parent, const QString &identifier, bool iconsOnly)
    : QObject(parent)
    , _identifier(identifier.isEmpty() ? QStringLiteral("QtMacToolBar") : identifier)
    , _iconsOnly(iconsOnly)
{
    if (auto *view = qobject_cast<QQuickView *>(parent))
        publish(view->engine(), view->rootContext());
}

QtMacToolBar::~QtMacToolBar() = default;

void QtMacToolBar::setAllowsUserCustomization(bool allow)
{
    _allowsUserCustomization = allow;
    if (_iconsOnly) {
        _iconsOnly = false;
        emit displayModeChanged();
    }
}

QAction *QtMacToolBar::addAction(const QIcon &icon, const QString &text, const QString &identifier, bool selectable)
{
    Item item;
    item.icon = icon;
    item.title = text;
    item.identifier = identifier;
    item.selectable = selectable;
    item.action = new QAction(icon, text, this);
    item.action->setObjectName(identifier);
    item.action->setCheckable(false);
    _items.append(item);
    emit itemsChanged();
    return item.action;
}

// Null when nothing matches. The pointer leads into _items, so it holds only until the list
// changes.
const QtMacToolBar::Item *QtMacToolBar::find(const QString &identifier) const
{
    // Two items may share an identifier: the one added last wins.
    for (auto it = _items.crbegin(); it != _items.crend(); ++it)
        if (it->identifier == identifier)
            return &*it;
    return nullptr;
}

void QtMacToolBar::setSelectedItemIdentifier(const QString &identifier)
{
    xaDebug() << "void QtMacToolBar::setSelectedItemIdentifier(QString identifier)" << identifier;
    const Item *item = find(identifier);
    if (!item || !item->selectable || identifier == _selectedIdentifier)
        return;
    _selectedIdentifier = identifier;
    emit selectedItemIdentifierChanged();
}

void QtMacToolBar::publish(QQmlEngine *engine, QQmlContext *context)
{
    // publish() may run twice for one engine, from the constructor and from showInWindow(); the
    // provider already there is kept. The engine takes ownership of a new one.
    if (engine && !engine->imageProvider(QLatin1String(kImageProvider)))
        engine->addImageProvider(QLatin1String(kImageProvider), new ToolbarIconProvider(this));
    if (context)
        context->setContextProperty(QStringLiteral("qtMacToolBar"), this);
}

void QtMacToolBar::showInWindow(QWindow *window, bool showToolbarButton)
{
    _showToolbarButton = showToolbarButton;
    if (auto *view = qobject_cast<QQuickView *>(window))
        publish(view->engine(), view->rootContext());
    // Attaching is one-way: a second call publishes again but does not repeat the signal.
    if (!_attached && window) {
        _attached = true;
        emit attachedChanged();
    }
}

QVariantList QtMacToolBar::items() const
{
    QVariantList list;
    for (const Item &item : _items) {
        QVariantMap map;
        map.insert(QStringLiteral("identifier"), item.identifier);
        map.insert(QStringLiteral("title"), item.title);
        map.insert(QStringLiteral("iconSource"),
                   QStringLiteral("image://%1/%2").arg(QLatin1String(kImageProvider), item.identifier));
        map.insert(QStringLiteral("selectable"), item.selectable);
        list.append(map);
    }
    return list;
}

QAction *QtMacToolBar::actionForIdentifier(const QString &identifier) const
{
    const Item *item = find(identifier);
    return item ? item->action : nullptr;
}

QIcon QtMacToolBar::iconForIdentifier(const QString &identifier) const
{
    const Item *item = find(identifier);
    return item ? item->icon : QIcon();
}

void QtMacToolBar::triggerItem(const QString &identifier)
{
    const Item *item = find(identifier);
    if (!item)
        return;
    // Taken before the selection changes: a slot of selectedItemIdentifierChanged may add an item,
    // which can move the list's storage and leave item dangling.
    QAction *action = item->action;
    if (item->selectable)
        setSelectedItemIdentifier(identifier);
    action->trigger();
}
