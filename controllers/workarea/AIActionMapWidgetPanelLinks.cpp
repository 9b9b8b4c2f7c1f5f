// The task panel's links to the work area: the owner of the pickers'
// models, the notices of a picker's change (counts, contexts, the project
// pane), the panel's visibility on a selection, the duplicate command, the
// full reload after an import and the subtask field's focus. The pickers
// themselves are the bars' (controllers/bars/PickersController).
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"

#include <QSettings>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"

// A picker model belongs to the picker object it is handed to, and goes
// with it; the one it replaces goes once QML has let go of it.
void AIActionMapWidget::setPickerModel(QObject *item, const char *property, QObject *model)
{
    const QString name = QStringLiteral("pickerModel:") + QLatin1String(property);
    QObject *previous = item->findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
    model->setParent(item);
    model->setObjectName(name);
    item->setProperty(property, QVariant::fromValue<QObject *>(model));
    if (previous) {
        previous->setObjectName(QString());
        previous->deleteLater();
    }
}

void AIActionMapWidget::projectAssignmentChanged(QString uid)
{
    emit itemCountInListChanged(QString(), uid);
}

void AIActionMapWidget::contextAssignmentForCurrentProjectChanged(QString contextType)
{
    Q_UNUSED(contextType)
    reloadValuesForProjectSettingsInspector();
}

void AIActionMapWidget::contextAssignmentChanged(QString uid)
{
    xaDebug() << "AIActionMapWidget::contextAssignmentChanged" << uid;
    ActionModel *target = modelForCurrentPanel();
    const QString taskUID = currentUID();
    if (target && !taskUID.isEmpty()) {
        const QModelIndex index = target->indexForUID(taskUID, QString());
        if (index.isValid())
            update(index);
    }
    emit itemCountForContextUIDChanged(uid);
}

void AIActionMapWidget::setContextModelInvalidated()
{
    emit contextModelInvalidated();
}

void AIActionMapWidget::loadProgressHistoryForInspector()
{
    if (_taskPanel)
        _taskPanel->reloadProgressHistory();
}

void AIActionMapWidget::inspectorStatusChanged(bool display)
{
    QSettings().setValue(QStringLiteral("SideBarInspectorVisible"), display ? 1 : 0);
}

namespace {
// The panel's two selection settings, read once per settings generation:
// every selection change asks them (a navigation's cleared selection too).
struct InspectorSelectionSettings {
    quint64 generation = 0;
    bool autoshow = false;
    bool autohide = false;
};

const InspectorSelectionSettings &inspectorSelectionSettings()
{
    static InspectorSelectionSettings cache;
    const quint64 generation = settingsCacheGeneration();
    if (cache.generation != generation) {
        const XASharedSettings settings;
        cache.autoshow = settings->value(QStringLiteral("itemUIAutoshowInspector"), 0).toInt() != 0;
        cache.autohide = settings->value(QStringLiteral("itemUIAutohideInspector"), 0).toInt() != 0;
        cache.generation = generation;
    }
    return cache;
}
} // namespace

bool AIActionMapWidget::autoshowTaskInspector() const
{
    return inspectorSelectionSettings().autoshow;
}

bool AIActionMapWidget::autohideTaskInspector() const
{
    return inspectorSelectionSettings().autohide;
}

// After the selection changed: an open panel shows the selected task; the
// settings may open it on a selection and close it when nothing is selected.
void AIActionMapWidget::applyInspectorForSelectionCount(int count)
{
    const bool visible = isTaskInspectorVisible();
    if (count == 0 && !_inspectorAutoShowRequest) {
        if (visible && autohideTaskInspector())
            hideTaskInspector();
        return;
    }
    if (visible) {
        if (count > 0)
            loadInspectorValues();
    } else if (autoshowTaskInspector()) {
        showTaskInspector();
    }
}

void AIActionMapWidget::duplicateCurrentItem(bool autoEdit)
{
    xaDebug() << "AIActionMapWidget::duplicateCurrentItem" << autoEdit;
    closeAllPickers(nullptr, false);
    if (autoEdit)
        emit requestDuplicate();
    else
        emit requestDuplicatePlain();
}

void AIActionMapWidget::_requestFullReload()
{
    xaDebug() << "AIActionMapWidget::_requestFullReload";
    closeAllPickers(nullptr, false);
    emit reloadAfterImportRequested();
}

void AIActionMapWidget::focusInspectorSubtaskField()
{
    if (_taskPanel)
        _taskPanel->focusSubtaskField();
}
