// The Edit menu's text commands on the text being edited in the work area:
// the title editor of the node in inline edit, else the text field of the
// task inspector that has the focus.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

QQuickItem *AIActionMapWidget::editedTextItem() const
{
    if (!_editingUID.isEmpty()) {
        if (QQuickItem *node = nodeForUID(_editingUID)) {
            QQuickItem *editor = XAQMLHelper::findVisualItem(node, QStringLiteral("inlineTitleEditor"));
            if (editor && editor->isVisible())
                return editor;
        }
    }
    // A text field of the inspector with the focus.
    QQuickItem *inspector = _taskPanel ? _taskPanel->view() : nullptr;
    QQuickWindow *window = inspector ? inspector->window() : nullptr;
    QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    if (!focus || focus->metaObject()->indexOfProperty("selectedText") < 0)
        return nullptr;
    for (QQuickItem *up = focus; up; up = up->parentItem())
        if (up == inspector)
            return focus;
    return nullptr;
}

bool AIActionMapWidget::hasSelectedText() const
{
    QQuickItem *editor = editedTextItem();
    return editor && !editor->property("selectedText").toString().isEmpty();
}

bool AIActionMapWidget::isUndoTextAvailable() const
{
    QQuickItem *editor = editedTextItem();
    return editor && editor->property("canUndo").toBool();
}

bool AIActionMapWidget::isRedoTextAvailable() const
{
    QQuickItem *editor = editedTextItem();
    return editor && editor->property("canRedo").toBool();
}

void AIActionMapWidget::copySelectedText()
{
    xaDebug() << "AIActionMapWidget::copySelectedText";
    if (QQuickItem *editor = editedTextItem())
        if (!editor->property("selectedText").toString().isEmpty())
            QMetaObject::invokeMethod(editor, "copy");
}

void AIActionMapWidget::cutSelectedText()
{
    xaDebug() << "AIActionMapWidget::cutSelectedText";
    if (QQuickItem *editor = editedTextItem())
        if (!editor->property("selectedText").toString().isEmpty())
            QMetaObject::invokeMethod(editor, "cut");
}

void AIActionMapWidget::pasteText()
{
    xaDebug() << "AIActionMapWidget::pasteText";
    if (QQuickItem *editor = editedTextItem())
        QMetaObject::invokeMethod(editor, "paste");
}

void AIActionMapWidget::selectAllText()
{
    xaDebug() << "AIActionMapWidget::selectAllText";
    if (QQuickItem *editor = editedTextItem())
        QMetaObject::invokeMethod(editor, "selectAll");
}

// A text of QML (the cloud login's codes) on the clipboard.
void AIActionMapWidget::copyTextToClipboard(QString text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}
