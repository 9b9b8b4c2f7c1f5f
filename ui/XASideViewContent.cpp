/*
 * Loads QML into windows that either borrow an engine or own one, with onSharedEngine() choosing
 * the path. Names set on context() before load() are visible while the root item is created,
 * because both use the same context. Views filled on a borrowed engine are remembered so that
 * releaseViews() can empty them.
 */
#include "ui/XASideViewContent.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickView>

namespace {
const char kContextName[] = "xaSideViewContext";
}

QPointer<QQmlEngine> &XASideViewContent::shared()
{
    // Reads as null once the engine is destroyed, so no caller gets a dangling pointer.
    static QPointer<QQmlEngine> engine;
    return engine;
}

QList<QPointer<QQuickView>> &XASideViewContent::loaded()
{
    static QList<QPointer<QQuickView>> views;
    return views;
}

void XASideViewContent::setSharedEngine(QQmlEngine *engine)
{
    shared() = engine;
}

QQmlEngine *XASideViewContent::sharedEngine()
{
    return shared().data();
}

bool XASideViewContent::onSharedEngine(const QQuickView *view)
{
    // A view made without an engine parents the one it makes to itself.
    return view && view->engine() && view->engine()->parent() != view;
}

QQmlContext *XASideViewContent::context(QQuickView *view)
{
    if (!view)
        return nullptr;
    if (!onSharedEngine(view))
        return view->rootContext();
    // Found again by object name, so repeated calls return one context, which the view owns and
    // keeps across reloads.
    auto *ctx = view->findChild<QQmlContext *>(QLatin1String(kContextName), Qt::FindDirectChildrenOnly);
    if (!ctx) {
        ctx = new QQmlContext(view->engine()->rootContext(), view);
        ctx->setObjectName(QLatin1String(kContextName));
    }
    return ctx;
}

void XASideViewContent::load(QQuickView *view, const QUrl &url)
{
    if (!view)
        return;
    if (!onSharedEngine(view)) {
        view->setSource(url);
        return;
    }
    // The view deletes the component and the item when its content is
    // replaced (setSource) or when it goes.
    auto *component = new QQmlComponent(view->engine(), url, QQmlComponent::PreferSynchronous, view);
    // A component that failed to compile still goes to setContent, with a null item, so the view
    // can report its errors.
    QObject *item = component->isReady() ? component->create(context(view)) : nullptr;
    view->setContent(url, component, item);
    // Forgets views destroyed since the last load.
    loaded().removeAll(nullptr);
    if (!loaded().contains(view))
        loaded().append(view);
}

void XASideViewContent::releaseViews()
{
    // Works on a copy, so the list can be emptied before any content is torn down.
    const QList<QPointer<QQuickView>> views = loaded();
    loaded().clear();
    for (const QPointer<QQuickView> &view : views)
        if (view && onSharedEngine(view))
            view->setSource(QUrl());
}
