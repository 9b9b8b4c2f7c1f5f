#pragma once

#include <QList>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

class QQmlContext;
class QQuickView;

// The QML content of the windows beside the main window (quick add, note
// editor, My Day). Each such window is made on the main window's QML engine
// when one is set (`sharedEngine`, passed to `QQuickView(QQmlEngine *,
// QWindow *)`): one engine keeps one copy of the compiled QML, the style's
// components and the script heap instead of one a window. The window's own
// names then live in a context of its own, a child of the engine's root
// context, so two windows never see each other's values. A window made
// without a shared engine (a test's window alone) keeps its own engine and
// its root context, as before.
class XASideViewContent
{
public:
    // The engine the side windows are made on; null: each makes its own.
    static void setSharedEngine(QQmlEngine *engine);
    static QQmlEngine *sharedEngine();

    // The context the window's QML names are set on.
    static QQmlContext *context(QQuickView *view);
    // True when the view runs on an engine it does not own.
    static bool onSharedEngine(const QQuickView *view);
    // Loads the window's root item from `url` in its context (setSource for
    // a window with an engine of its own). Errors go to the window's
    // errors() as with setSource.
    static void load(QQuickView *view, const QUrl &url);
    // Drops the content of every window loaded on the shared engine while
    // that engine still runs (its main window goes first); the windows
    // themselves stay and are empty.
    static void releaseViews();

private:
    static QPointer<QQmlEngine> &shared();
    static QList<QPointer<QQuickView>> &loaded();
};
