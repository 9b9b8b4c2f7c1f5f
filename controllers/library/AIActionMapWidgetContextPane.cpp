// The context settings pane's named slots of the work area controller:
// filling the pane and the setters its controls call, handed over to the
// pane's controller (ContextPaneController).
#include "controllers/workarea/AIActionMapWidget.h"

#include "controllers/library/ContextPaneController.h"
#include "controllers/library/LibraryPanelController.h"

namespace {
using Field = ContextPaneController::Field;
} // namespace

// Reloading and hiding have calls of their own, while the setters below share one write() and
// differ in the Field constant and the value's type. A new setting needs its own constant, or it
// would land in another field.
void AIActionMapWidget::reloadValuesForContextSettingsInspector() { libraryPanel()->contextPane()->reload(); }
void AIActionMapWidget::contextSettingsInpectorDidHide() { libraryPanel()->contextPane()->didHide(); }
void AIActionMapWidget::setNameForContext(QString contextuid, QString name) { libraryPanel()->contextPane()->write(Field::Title, contextuid, name); }
void AIActionMapWidget::setFlaggedForContext(QString contextuid, bool flagged) { libraryPanel()->contextPane()->write(Field::Flagged, contextuid, flagged); }
void AIActionMapWidget::setTypeForContext(QString contextuid, int contexttype) { libraryPanel()->contextPane()->write(Field::Type, contextuid, contexttype); }
// The argument is called contexttype but is written as the colour; setStatusForContext() uses the
// same name for a status.
void AIActionMapWidget::setViewSettingsForContext(QString contextuid, int contexttype) { libraryPanel()->contextPane()->write(Field::Colour, contextuid, contexttype); }
void AIActionMapWidget::setStatusForContext(QString contextuid, int contexttype) { libraryPanel()->contextPane()->write(Field::Status, contextuid, contexttype); }

void AIActionMapWidget::setTextFieldForContext(QString contextuid, QString field, QString name)
{
    // The value keeps the third place it has in the other setters, so the two strings swap order
    // here and the field's name goes last.
    libraryPanel()->contextPane()->write(Field::TextField, contextuid, name, field);
}
