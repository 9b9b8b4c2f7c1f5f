// The action bar's buttons (add, top-level add, quick add, delete, show
// completed) and the top bar's back and forward buttons: each closes the
// pickers and hands the command to the task list controller by signal.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QTimer>

#include "core/XADebug.h"

QString AIActionMapWidget::objectNameForButton(AIActionBarButton button)
{
    switch (button) {
    case AIActionBarButtonAdd: return QStringLiteral("addButton");
    case AIActionBarButtonQuickAdd: return QStringLiteral("quickAddButton");
    case AIActionBarButtonDelete: return QStringLiteral("deleteButton");
    case AIActionBarButtonShowCompleted: return QStringLiteral("showCompletedToggleButton");
    case AIActionBarButtonAuthorize: return QStringLiteral("authorizeButton");
    case AIActionBarButtonUIStylePicker: return QStringLiteral("uiStylePickerButton");
    }
    return QString();
}

void AIActionMapWidget::qmlAddTopLevelButtonPressed()
{
    xaDebug() << "void AIActionMapWidget::qmlAddTopLevelButtonPressed()";
    endEdit(true);
    closeAllPickers(nullptr, false);
    QTimer::singleShot(100, this, [this]() { emit addTopLevelButtonPressed(); });
}

void AIActionMapWidget::qmlQuickAddButtonPressed()
{
    xaDebug() << "void AIActionMapWidget::qmlQuickAddButtonPressed()";
    closeAllPickers(nullptr, false);
    emit quickAddButtonPressed();
}

void AIActionMapWidget::qmlDeleteButtonPressed()
{
    xaDebug() << "void AIActionMapWidget::qmlDeleteButtonPressed()";
    closeAllPickers(nullptr, false);
    QTimer::singleShot(100, this, [this]() { emit deleteButtonPressed(); });
}

void AIActionMapWidget::qmlShowCompletedToggleButtonPressed()
{
    xaDebug() << "void AIActionMapWidget::qmlShowCompletedToggleButtonPressed()";
    closeAllPickers(nullptr, false);
    QTimer::singleShot(100, this, [this]() { emit showCompletedToggleButtonPressed(); });
}

// --- The list history of the top bar ---------------------------------------------------

void AIActionMapWidget::goToPrevInHistory()
{
    emit reloadPrevFromHistory();
}

void AIActionMapWidget::goToNextInHistory()
{
    emit reloadNextFromHistory();
}

void AIActionMapWidget::qmlHistoryBackButtonPressed()
{
    goToPrevInHistory();
}

void AIActionMapWidget::qmlHistoryForwardButtonPressed()
{
    goToNextInHistory();
}
