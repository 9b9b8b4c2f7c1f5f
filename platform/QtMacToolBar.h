#pragma once
// A window toolbar of items with icon, title and identifier, as a
// preferences window has one. There is no native toolbar on this platform:
// the toolbar publishes its items to the QML of its window (the context
// property "qtMacToolBar" and the image provider "qtmactoolbar" for the
// icons), and the QML draws the bar. A click in the bar calls triggerItem(),
// which selects a selectable item and triggers the item's action, as a
// native toolbar would.
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class QAction;
class QQmlEngine;
class QQmlContext;
class QWindow;

class QtMacToolBar : public QObject
{
    Q_OBJECT
    // One map per item: identifier, title, iconSource, selectable.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QString selectedItemIdentifier READ selectedItemIdentifier NOTIFY selectedItemIdentifierChanged)
    // True when only icons are shown (no titles).
    Q_PROPERTY(bool iconsOnly READ iconsOnly NOTIFY displayModeChanged)
    Q_PROPERTY(bool attached READ attached NOTIFY attachedChanged)
public:
    // With a QQuickView as parent the toolbar publishes itself to it at once.
    explicit QtMacToolBar(QObject *parent, const QString &identifier = QString(), bool iconsOnly = false);
    ~QtMacToolBar() override;

    QString identifier() const { return _identifier; }

    // Also switches the display to icon and title.
    void setAllowsUserCustomization(bool allow);
    bool allowsUserCustomization() const { return _allowsUserCustomization; }
    bool iconsOnly() const { return _iconsOnly; }

    // Appends an item; the returned action (owned by the toolbar) fires
    // triggered() when the item is clicked.
    QAction *addAction(const QIcon &icon, const QString &text, const QString &identifier, bool selectable);

    // Marks the item with that identifier as selected; an unknown or not
    // selectable identifier changes nothing.
    void setSelectedItemIdentifier(const QString &identifier);
    QString selectedItemIdentifier() const { return _selectedIdentifier; }

    // Publishes the toolbar to the window's QML (a QQuickView) and shows it
    // there. The toolbar button of a native title bar has no counterpart.
    void showInWindow(QWindow *window, bool showToolbarButton);
    bool attached() const { return _attached; }
    bool showsToolbarButton() const { return _showToolbarButton; }

    // Publishes the toolbar to an engine and context (done by the two
    // entries above for a QQuickView).
    void publish(QQmlEngine *engine, QQmlContext *context);

    QVariantList items() const;
    QAction *actionForIdentifier(const QString &identifier) const;
    QIcon iconForIdentifier(const QString &identifier) const;

    // A click on the item in the QML bar.
    Q_INVOKABLE void triggerItem(const QString &identifier);

signals:
    void itemsChanged();
    void selectedItemIdentifierChanged();
    void displayModeChanged();
    void attachedChanged();

private:
    struct Item {
        QIcon icon;
        QString title;
        QString identifier;
        bool selectable = false;
        QAction *action = nullptr;
    };
    const Item *find(const QString &identifier) const;

    QString _identifier;
    bool _iconsOnly = false;
    bool _allowsUserCustomization = true;
    bool _attached = false;
    bool _showToolbarButton = true;
    QString _selectedIdentifier;
    QList<Item> _items;
};
