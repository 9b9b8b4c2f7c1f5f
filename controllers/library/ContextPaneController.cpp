/*
 * Keeps a snapshot of the context on screen for the pane's bindings and writes single fields back
 * to the action model. reload() builds a complete new snapshot and swaps it in before it signals,
 * so bindings do not read a half-filled one. setField() turns a name into a Field and calls
 * write(), which asks the work area for permission, stores the value and then brings the snapshot
 * up to date: through keepWritten() for the simple fields, through a full reload() for the text
 * fields.
 */
#include "controllers/library/ContextPaneController.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

namespace {
using Field = ContextPaneController::Field;

// Only the simple fields are listed; setField() matches the address and location fields by their
// column name instead.
struct FieldName {
    const char *name;
    Field field;
};
const FieldName kFields[] = {
    {"title", Field::Title}, {"flagged", Field::Flagged}, {"type", Field::Type},
    {"colour", Field::Colour}, {"status", Field::Status},
};
} // namespace

ContextPaneController::ContextPaneController(AIActionMapWidget *workArea)
    : QObject(workArea), _workArea(workArea)
{
}

void ContextPaneController::setView(QQuickItem *view)
{
    if (_view == view)
        return;
    _view = view;
    emit viewChanged();
}

void ContextPaneController::setLoading(bool loading)
{
    if (_loading == loading)
        return;
    _loading = loading;
    emit loadingChanged();
}

void ContextPaneController::reload()
{
    // The view is held in a QPointer, which turns null when the item is destroyed, so a late
    // reload stops here.
    if (!_view)
        return;
    ActionModel *m = _workArea->model();
    const QString uid = _workArea->currentProjectUID();
    setLoading(true);
    // Starts from defaults: without a model the pane shows the uid with empty texts, flagged "0"
    // and zeros, not the previous context's values.
    Values v;
    v.uid = uid;
    v.readOnly = _workArea->readOnlyMode();
    if (m) {
        v.title = m->getContextNameForContextUID(uid);
        v.parentUID = m->getContextParentUIDForContextUID(uid);
        v.parentTitle = v.parentUID.isEmpty() ? QString() : m->getContextNameForContextUID(v.parentUID);
        v.flagged = m->getContextFlaggedForContextUID(uid);
        v.type = m->getContextTypeForContextUID(uid);
        v.backgroundColor = m->getContextViewSettingsForContextUID(uid);
        v.status = m->getContextStatusForContextUID(uid);
        for (const QString &field : ActionModel::contextTextFields())
            v.textFields.insert(field, m->getContextTextFieldForContextUID(uid, field));
        v.note = m->getContextCommentForContextUID(uid);
        v.createdText = XAHelper::sqlDateToLocaleDate(m->getContextCreatedDTSForContextUID(uid), false, false);
        v.modifiedText = XAHelper::sqlDateToLocaleDate(m->getContextModifiedDTSForContextUID(uid), false, false);
    }
    _v = v;
    emit valuesChanged();
    _workArea->loadRACIForProjectSettings(false);
    emit loaded();
    setLoading(false);
}

void ContextPaneController::didHide()
{
    _workArea->closeAllPickers(nullptr, false);
}

bool ContextPaneController::write(Field field, const QString &contextUID, const QVariant &value,
                                  const QString &textField)
{
    // This also guarantees a model, which is why the pointer below is used untested.
    if (!_workArea->canWriteProject(contextUID))
        return false;
    // Only the fifteen address and location fields (the model refuses others).
    if (field == Field::TextField && !ActionModel::contextTextFields().contains(textField))
        return false;
    ActionModel *m = _workArea->model();
    const int number = value.toInt();
    bool ok = false;
    // Title and TextField return from inside the switch; the other four only set ok and share the
    // steps after it.
    switch (field) {
    case Field::Title:
        if (!m->setContextNameForContextUID(contextUID, value.toString()))
            return false;
        emit _workArea->contextInvalidated(contextUID);
        _workArea->initTopBar();
        // Another context may be written than the one shown; then the snapshot stays as it is.
        if (contextUID == _v.uid)
            keepWritten(field, value);
        // The tasks on screen show the context by name in their pills: they
        // are drawn again, as after a rename in the library.
        _workArea->reload(true);
        return true;
    case Field::Flagged: ok = m->setFlagForContextUID(contextUID, value.toBool()); break;
    case Field::Type: ok = m->setContextTypeForContextUID(contextUID, number); break;
    case Field::Colour: ok = m->setContextViewSettingsForContextUID(contextUID, number); break;
    case Field::Status: ok = m->setContextStatusForContextUID(contextUID, number); break;
    case Field::TextField:
        ok = m->setContextTextFieldForContextUID(contextUID, textField, value.toString());
        // Runs after a refused write too, so the control goes back to the stored text.
        reload();
        return ok;
    }
    emit _workArea->contextInvalidated(contextUID);
    // A value the model refused does not enter the snapshot.
    if (ok && contextUID == _v.uid)
        keepWritten(field, value);
    return ok;
}

void ContextPaneController::keepWritten(Field field, const QVariant &value)
{
    switch (field) {
    case Field::Title: _v.title = value.toString(); break;
    // The flag is kept as text, the form in which the property hands it to QML.
    case Field::Flagged: _v.flagged = value.toBool() ? QStringLiteral("1") : QStringLiteral("0"); break;
    case Field::Type: _v.type = value.toInt(); break;
    case Field::Colour: _v.backgroundColor = value.toInt(); break;
    case Field::Status: _v.status = value.toInt(); break;
    // Returns before the signal: reload() has already refreshed the text fields.
    case Field::TextField: return;
    }
    emit valuesChanged();
}

bool ContextPaneController::setField(const QString &name, const QVariant &value)
{
    // Nothing is shown before the first fill, so there is no context to write to.
    if (_v.uid.isEmpty())
        return false;
    for (const FieldName &f : kFields) {
        if (name == QLatin1String(f.name))
            return write(f.field, _v.uid, value);
    }
    if (ActionModel::contextTextFields().contains(name))
        return write(Field::TextField, _v.uid, value, name);
    xaDebug() << "ContextPaneController: no such field" << name;
    return false;
}

void ContextPaneController::editTitle()
{
    emit editTitleRequested();
}
