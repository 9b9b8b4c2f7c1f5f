// The context settings pane (mapExtCSInspectorDetails): filling it from the
// context on screen and the setters its controls call.
#include "controllers/workarea/AIActionMapWidget.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

#include <QQuickItem>

namespace {
// The pane property of an address or location field ("location_" dropped
// for the coordinates).
QByteArray propertyForField(const QString &field)
{
    // For example, "location_latitude" fills context_latitude, while a field named "city" would
    // fill context_city. A new field therefore needs a pane property under the prefixed name,
    // unless it gets a case of its own here.
    if (field == QLatin1String("location_latitude"))
        return QByteArrayLiteral("context_latitude");
    if (field == QLatin1String("location_longitude"))
        return QByteArrayLiteral("context_longitude");
    return QByteArrayLiteral("context_") + field.toLatin1();
}
} // namespace

void AIActionMapWidget::reloadValuesForContextSettingsInspector()
{
    QQuickItem *pane = findItem(QStringLiteral("mapExtCSInspectorDetails"));
    if (!pane)
        return;
    ActionModel *m = _model;
    const QString uid = _currentListUID;
    // The flag stays true over all property writes and initUIFromValues, so the pane can tell a
    // fill from an edit by the user. A return added before the last line would leave it set.
    pane->setProperty("itemIsLoading", true);
    pane->setProperty("contextUID", uid);
    pane->setProperty("contextIsReadOnly", _readOnlyMode);
    // Without a model the pane still gets its uid and read-only state, and the other properties
    // keep the values they had.
    if (m) {
        pane->setProperty("contextTitle", m->getContextNameForContextUID(uid));
        const QString parent = m->getContextParentUIDForContextUID(uid);
        pane->setProperty("contextParentUID", parent);
        // A context without a parent gets an empty title, which also clears the one left by the
        // context shown before.
        pane->setProperty("contextParentTitle", parent.isEmpty() ? QString() : m->getContextNameForContextUID(parent));
        pane->setProperty("contextIsFlagged", m->getContextFlaggedForContextUID(uid));
        pane->setProperty("contextType", m->getContextTypeForContextUID(uid));
        // The view settings value travels as the background colour property;
        // setViewSettingsForContext is the way back.
        pane->setProperty("contextBackgroundColor", m->getContextViewSettingsForContextUID(uid));
        pane->setProperty("contextStatus", m->getContextStatusForContextUID(uid));
        // The temporary byte array lives until the end of the full statement, so its constData()
        // pointer stays valid during setProperty.
        for (const QString &field : ActionModel::contextTextFields())
            pane->setProperty(propertyForField(field).constData(), m->getContextTextFieldForContextUID(uid, field));
        const QString note = m->getContextCommentForContextUID(uid);
        pane->setProperty("contextHasNote", !note.isEmpty());
        pane->setProperty("contextNote", note);
        pane->setProperty("contextCreatedDTS", XAHelper::sqlDateToLocaleDate(m->getContextCreatedDTSForContextUID(uid), false, false));
        pane->setProperty("contextModifiedDTS", XAHelper::sqlDateToLocaleDate(m->getContextModifiedDTSForContextUID(uid), false, false));
    }
    loadRACIForProjectSettings(false);
    // Runs after the writes above because it builds the controls from the properties as they stand
    // at this moment.
    callQml(pane, "initUIFromValues");
    pane->setProperty("itemIsLoading", false);
}

void AIActionMapWidget::contextSettingsInpectorDidHide()
{
    closeAllPickers(nullptr, false);
}

void AIActionMapWidget::setNameForContext(QString contextuid, QString name)
{
    if (!canWriteProject(contextuid))
        return;
    // A name the model refuses ends here, so neither the signal nor the top bar announces a change
    // that was not made.
    if (!_model->setContextNameForContextUID(contextuid, name))
        return;
    emit contextInvalidated(contextuid);
    initTopBar();
}

void AIActionMapWidget::setFlaggedForContext(QString contextuid, bool flagged)
{
    if (!canWriteProject(contextuid))
        return;
    _model->setFlagForContextUID(contextuid, flagged);
    emit contextInvalidated(contextuid);
}

void AIActionMapWidget::setTypeForContext(QString contextuid, int contexttype)
{
    if (!canWriteProject(contextuid))
        return;
    _model->setContextTypeForContextUID(contextuid, contexttype);
    emit contextInvalidated(contextuid);
}

// Despite its name, contexttype carries the view settings value here, not the type that
// setTypeForContext writes.
void AIActionMapWidget::setViewSettingsForContext(QString contextuid, int contexttype)
{
    if (!canWriteProject(contextuid))
        return;
    _model->setContextViewSettingsForContextUID(contextuid, contexttype);
    emit contextInvalidated(contextuid);
}

// Here contexttype carries the status value.
void AIActionMapWidget::setStatusForContext(QString contextuid, int contexttype)
{
    if (!canWriteProject(contextuid))
        return;
    _model->setContextStatusForContextUID(contextuid, contexttype);
    emit contextInvalidated(contextuid);
}

void AIActionMapWidget::setTextFieldForContext(QString contextuid, QString field, QString name)
{
    // Only the fifteen address and location fields (the model refuses others).
    if (!canWriteProject(contextuid) || !ActionModel::contextTextFields().contains(field))
        return;
    _model->setContextTextFieldForContextUID(contextuid, field, name);
    // The refill reads the context in _currentListUID, not contextuid, so the pane keeps showing
    // the context on screen.
    reloadValuesForContextSettingsInspector();
}
