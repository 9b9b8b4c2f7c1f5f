// The project settings pane's named slots of the work area controller:
// filling the pane, its role pills and the setters its controls call, handed
// over to the pane's controller (ProjectPaneController).
#include "controllers/workarea/AIActionMapWidget.h"

#include "controllers/library/LibraryPanelController.h"
#include "controllers/library/ProjectPaneController.h"
#include "models/ActionModel.h"

namespace {
using Field = ProjectPaneController::Field;
} // namespace

void AIActionMapWidget::reloadValuesForProjectSettingsInspector() { libraryPanel()->projectPane()->reload(); }
// ContextPaneController::reload() calls this too, with autoInit false, after it has filled its own
// values, so a change to the pill loading reaches the context pane as well.
void AIActionMapWidget::loadRACIForProjectSettings(bool autoInit) { libraryPanel()->projectPane()->loadPills(autoInit); }

void AIActionMapWidget::removeContextForTypeFromProject(QString pillUID, QString pillType, QString itemUID)
{
    libraryPanel()->projectPane()->removeContextForType(pillUID, pillType, itemUID);
}

void AIActionMapWidget::projectSettingsInpectorDidHide() { libraryPanel()->projectPane()->didHide(); }

// The context pane's write() asks this as well, so the uid may be that of a context in spite of
// the name.
bool AIActionMapWidget::canWriteProject(const QString &projectuid) const
{
    // No lookup is made: an unknown but non-empty uid passes. The test of _model matters to
    // ContextPaneController::write(), which uses the model afterwards without testing it again.
    return !projectuid.isEmpty() && !_readOnlyMode && _model;
}

// The setters from here on differ only in the Field they name and in the type of the value.
void AIActionMapWidget::setNameForProject(QString projectuid, QString name) { libraryPanel()->projectPane()->write(Field::Title, projectuid, name); }
void AIActionMapWidget::setFlaggedForProject(QString projectuid, bool flagged) { libraryPanel()->projectPane()->write(Field::Flagged, projectuid, flagged); }
void AIActionMapWidget::setRunStatusForProject(QString projectuid, int status) { libraryPanel()->projectPane()->write(Field::RunStatus, projectuid, status); }
void AIActionMapWidget::setStatusForProject(QString projectuid, int status) { libraryPanel()->projectPane()->write(Field::Status, projectuid, status); }
void AIActionMapWidget::setViewSettingsForProject(QString projectuid, int colorcode) { libraryPanel()->projectPane()->write(Field::Colour, projectuid, colorcode); }
void AIActionMapWidget::setCategoryForProject(QString projectuid, int category) { libraryPanel()->projectPane()->write(Field::Category, projectuid, category); }
// In this setter and the next two, the parameter called category holds the default being set; the
// project's own category goes through Field::Category above.
void AIActionMapWidget::setDefaultsBehaviourForProject(QString projectuid, int category) { libraryPanel()->projectPane()->write(Field::DefaultsBehaviour, projectuid, category); }
void AIActionMapWidget::setDefaultsTaskPriorityForProject(QString projectuid, int category) { libraryPanel()->projectPane()->write(Field::DefaultPriority, projectuid, category); }
void AIActionMapWidget::setDefaultsTaskAIDTypeForProject(QString projectuid, int category) { libraryPanel()->projectPane()->write(Field::DefaultType, projectuid, category); }
// This setter and the next take the same arguments but write different fields, so mixing them up
// would still compile.
void AIActionMapWidget::setDefaultViewStyleEnabledForProject(QString projectuid, int newSegment) { libraryPanel()->projectPane()->write(Field::ViewStyleBehaviour, projectuid, newSegment); }
void AIActionMapWidget::setDefaultViewStyleForProject(QString projectuid, int newSegment) { libraryPanel()->projectPane()->write(Field::ViewStyle, projectuid, newSegment); }
