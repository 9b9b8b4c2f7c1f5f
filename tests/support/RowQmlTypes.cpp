/*
 * Registers the types through QML's process-wide type registry, so this has to run before an
 * engine loads QML that imports them.
 */
#include "RowQmlTypes.h"

#include "core/XATheme.h"
#include "ui/XAQuickItemViewDrag.h"
#include "ui/XARowFrame.h"
#include "ui/XASymbol.h"
#include "ui/XATaskNode.h"

#include <QQmlEngine>

void RowQmlTypes::registerAll()
{
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    XAQuickItemViewDrag::registerQmlTypes();
    XARowFrame::registerQmlTypes();
    XATaskNode::registerQmlTypes();
}
