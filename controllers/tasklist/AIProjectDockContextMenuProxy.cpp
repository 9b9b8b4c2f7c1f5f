// The library context menu: the entries each kind of library row offers,
// and the writes of its folder type, flag, traffic light, run status and
// colour marker on the row the menu was built for.
#include "controllers/tasklist/AIProjectDockContextMenuProxy.h"
#include "core/SpecialList.h"

#include <QAction>
#include <QMenu>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ProjectListModel.h"

// With no model and an empty _uid, currentRowValue() returns an invalid value and the writing
// slots store nothing.
AIProjectDockContextMenuProxy::AIProjectDockContextMenuProxy(QObject *parent)
    : QObject(parent)
{
}

// _model is a QPointer, so this turns null by itself once the model has been destroyed.
ProjectListModel *AIProjectDockContextMenuProxy::model() const
{
    return _model;
}

// The model is not owned. _uid stays as it was, so the next lookup searches the same uid in the
// new model.
void AIProjectDockContextMenuProxy::setModel(ProjectListModel *model)
{
    _model = model;
}

// The row is looked up by uid on each call instead of keeping an index, so rows inserted, moved or
// removed while the menu is open cannot lead to a neighbour. An invalid result reads as an empty
// string or 0, which the menu takes as Project, Green, Active and colour 0.
QVariant AIProjectDockContextMenuProxy::currentRowValue(int column) const
{
    if (!_model || _uid.isEmpty())
        return QVariant();
    const QModelIndex index = _model->indexForUID(_uid);
    if (!index.isValid())
        return QVariant();
    return index.sibling(index.row(), column).data(Qt::DisplayRole);
}

// "1" means flagged; whatever else the column holds counts as not flagged.
QString AIProjectDockContextMenuProxy::selectedFolderFlagging() const
{
    return currentRowValue(ProjectListModel::ColumnFlagged).toString();
}

// "1" is a folder and "2" a meeting; other values, an empty one included, count as a project.
QString AIProjectDockContextMenuProxy::selectedFolderType() const
{
    return currentRowValue(ProjectListModel::ColumnCategory).toString();
}

// "2" is red and "1" yellow; other values count as green. The run status lives in a column of its
// own.
QString AIProjectDockContextMenuProxy::selectedFolderTrafficLight() const
{
    return currentRowValue(ProjectListModel::ColumnStatus).toString();
}

// "1" is on hold, "2" cancelled and "3" completed; other values count as active.
QString AIProjectDockContextMenuProxy::selectedFolderRunstatus() const
{
    return currentRowValue(ProjectListModel::ColumnRunStatus).toString();
}

// --- Building the menu ------------------------------------------------------------------

void AIProjectDockContextMenuProxy::addAddEntries(QMenu *menu)
{
    // These entries do not depend on the row, so they are offered for each kind, and also when the
    // uid is unknown or no model is set.
    menu->addAction(tr("Add Project"), this, &AIProjectDockContextMenuProxy::addProjectSelected);
    menu->addAction(tr("Add Project from Template..."), this,
                    &AIProjectDockContextMenuProxy::addProjectFromTemplateSelected);
    menu->addAction(tr("Add Context"), this, &AIProjectDockContextMenuProxy::addContextSelected);
}

// Needs _uid set beforehand, because the current colour is read through currentRowValue().
void AIProjectDockContextMenuProxy::addColourMenu(QMenu *menu)
{
    QMenu *colours = menu->addMenu(tr("Color Marker"));
    colours->setObjectName(QStringLiteral("colormenu"));
    // The colour sits in the low four bits of the view settings. A value of 35 gives 35 & 15 = 3,
    // so the icon of code 3 is drawn as the current one; a result from 8 to 15 marks no entry.
    const int current = currentRowValue(ProjectListModel::ColumnViewSettings).toInt() & 15;
    for (int code = 0; code <= 7; ++code) {
        QAction *entry = colours->addAction(
            XAHelper::createColorIcon(XAHelper::htmlColorCodeFromViewSettings(code), code == current),
            XAHelper::colorLabelFromViewSettings(code));
        // colorMarkerSelected() reads the code back from here, so it does not depend on the
        // translated label.
        entry->setData(code);
        // Overrides an application-wide setting that hides icons in menus; here the icon carries
        // the colour and the mark of the current one.
        entry->setIconVisibleInMenu(true);
    }
    // One connection on the submenu serves the eight entries, as QMenu::triggered hands over the
    // chosen action.
    connect(colours, &QMenu::triggered, this, &AIProjectDockContextMenuProxy::colorMarkerSelected);
}

// The row's type column picks the branch: "P" project, "C" context, "F" fixed list, and the add
// entries alone for the rest. The slots act on _uid as it stands when an entry is clicked, so
// building a second menu or calling setCurrentUID() meanwhile sends the first menu's commands to
// the other row.
QMenu *AIProjectDockContextMenuProxy::createContextMenuForUID(QString uid)
{
    xaDebug() << "QMenu* AIProjectDockContextMenuProxy::createContextMenuForUID" << uid;
    auto *menu = new QMenu();
    menu->setObjectName(QStringLiteral("libraryContextMenu"));
    // Set before any entry is made, since the ticks and the colour mark are read through _uid.
    _uid = uid;
    using P = AIProjectDockContextMenuProxy;

    // Without a model the kind stays "n/a", and a uid the model does not find gives an empty kind;
    // both end in the last branch.
    QString kind = QStringLiteral("n/a");
    if (_model) {
        const QModelIndex index = _model->indexForUID(uid);
        kind = index.isValid() ? index.sibling(index.row(), ProjectListModel::ColumnType).data().toString() : QString();
    }

    if (kind == QLatin1String("P")) {
        menu->addAction(tr("Rename"), this, &P::editSelectedItem);
        menu->addSeparator();
        addAddEntries(menu);
        menu->addSeparator();

        // The ticks follow the row as it is now.
        const QString category = selectedFolderType();
        // Traffic light and run status are two separate columns, though they share the Status
        // submenu below.
        const QString status = selectedFolderTrafficLight();
        const QString runstatus = selectedFolderRunstatus();
        // The value kept as data equals the one the entry's slot writes; the slots carry their own
        // constant and do not read it. Flagged has no fixed value because its slot toggles.
        auto checkable = [](QAction *action, bool checked, const QVariant &value) {
            action->setCheckable(true);
            action->setChecked(checked);
            action->setData(value);
            return action;
        };

        QMenu *type = menu->addMenu(tr("Folder Type"));
        type->setObjectName(QStringLiteral("folderTypeMenu"));
        checkable(type->addAction(tr("Flagged"), this, &P::setSelectedFolderTypeToggleFlagging),
                  selectedFolderFlagging() == QLatin1String("1"), QVariant());
        type->addSeparator();
        // Tested by exclusion, so a row with an empty or unknown category still shows one tick, on
        // Project.
        checkable(type->addAction(tr("Project"), this, &P::setSelectedFolderTypeProject),
                  category != QLatin1String("1") && category != QLatin1String("2"), QStringLiteral("0"));
        checkable(type->addAction(tr("Folder"), this, &P::setSelectedFolderTypeFolder), category == QLatin1String("1"),
                  QStringLiteral("1"));
        checkable(type->addAction(tr("Meeting"), this, &P::setSelectedFolderTypeMeeting),
                  category == QLatin1String("2"), QStringLiteral("2"));

        // Two independent groups share this submenu, so one colour and one run state are ticked at
        // the same time.
        QMenu *state = menu->addMenu(tr("Status"));
        state->setObjectName(QStringLiteral("folderStatusMenu"));
        checkable(state->addAction(tr("Red"), this, &P::setSelectedFolderStatusRed), status == QLatin1String("2"),
                  QStringLiteral("2"));
        checkable(state->addAction(tr("Yellow"), this, &P::setSelectedFolderStatusYellow), status == QLatin1String("1"),
                  QStringLiteral("1"));
        checkable(state->addAction(tr("Green"), this, &P::setSelectedFolderStatusGreen),
                  status != QLatin1String("1") && status != QLatin1String("2"), QStringLiteral("0"));
        state->addSeparator();
        // The fallback tick again: an empty run status shows as Active.
        checkable(state->addAction(tr("Active"), this, &P::setSelectedFolderStatusActive),
                  runstatus != QLatin1String("1") && runstatus != QLatin1String("2") && runstatus != QLatin1String("3"),
                  QStringLiteral("0"));
        checkable(state->addAction(tr("On Hold"), this, &P::setSelectedFolderStatusOnHold),
                  runstatus == QLatin1String("1"), QStringLiteral("1"));
        checkable(state->addAction(tr("Cancelled"), this, &P::setSelectedFolderStatusCancelled),
                  runstatus == QLatin1String("2"), QStringLiteral("2"));
        checkable(state->addAction(tr("Completed"), this, &P::setSelectedFolderStatusCompleted),
                  runstatus == QLatin1String("3"), QStringLiteral("3"));

        addColourMenu(menu);
        menu->addSeparator();
        menu->addAction(tr("Save as Template..."), this, &P::exportSelectedFolder);
        menu->addSeparator();
        menu->addAction(tr("&Delete Project"), this, &P::delSelectedItemFromContextMenu);
    } else if (kind == QLatin1String("C")) {
        // A context offers a colour marker, but no folder type, status or template entry.
        menu->addAction(tr("Rename"), this, &P::editSelectedItem);
        menu->addSeparator();
        addColourMenu(menu);
        menu->addSeparator();
        addAddEntries(menu);
        menu->addSeparator();
        menu->addAction(tr("&Delete Context"), this, &P::delSelectedItemFromContextMenu);
    } else if (kind == QLatin1String("F")) {
        addAddEntries(menu);
        menu->addSeparator();
        // Valid without a further test: the kind "F" can only have come from this model and a
        // valid index for the same uid.
        const QModelIndex index = _model->indexForUID(uid);
        const QString rowUID = index.sibling(index.row(), ProjectListModel::ColumnUID).data().toString();
        if (rowUID == SpecialList::Completed)
            menu->addAction(tr("&Move all Completed to Trash"), this, &P::moveAllCompletedToTrashFromContextMenu);
        else if (rowUID == SpecialList::Trash)
            menu->addAction(tr("&Empty Trash"), this, &P::emptyTrashFromContextMenu);
    } else {
        addAddEntries(menu);
    }

    // Properties needs an entry with a uid of its own; the empty uid and the prefixed uids of
    // built-in lists are left out.
    if (!uid.isEmpty() && !uid.startsWith(SpecialList::GlobalPrefix) && !uid.startsWith(SpecialList::InternalPrefix)) {
        menu->addSeparator();
        menu->addAction(tr("Properties..."), this, &P::showInspectorFromContextMenu);
    }
    return menu;
}

// --- Writing the row ------------------------------------------------------------------------

void AIProjectDockContextMenuProxy::updateCurrentRowWithValue(int column, QVariant value)
{
    xaDebug() << "void AIProjectDockContextMenuProxy::updateCurrentRowWithValue" << _uid << column << value;
    if (!_model)
        return;
    const QModelIndex index = _model->indexForUID(_uid);
    if (index.isValid())
        _model->setData(index.sibling(index.row(), column), value, Qt::EditRole);
    // Follows also when the row was not found, so receivers should take it as a cue to read the
    // row again and not as proof of a stored value. Without a model nothing is sent.
    emit projectStatusChanged(_uid);
}

// The setters from here on write their code as text, because the ticks in
// createContextMenuForUID() compare strings.
void AIProjectDockContextMenuProxy::setSelectedFolderTypeProject()
{
    updateCurrentRowWithValue(ProjectListModel::ColumnCategory, QStringLiteral("0"));
}

void AIProjectDockContextMenuProxy::setSelectedFolderTypeFolder()
{
    updateCurrentRowWithValue(ProjectListModel::ColumnCategory, QStringLiteral("1"));
}

void AIProjectDockContextMenuProxy::setSelectedFolderTypeMeeting()
{
    updateCurrentRowWithValue(ProjectListModel::ColumnCategory, QStringLiteral("2"));
}

// The codes rise from green 0 over yellow 1 to red 2, while the menu lists them the other way
// round.
void AIProjectDockContextMenuProxy::setSelectedFolderStatusGreen()
{
    updateCurrentRowWithValue(ProjectListModel::ColumnStatus, QStringLiteral("0"));
}

void AIProjectDockContextMenuProxy::setSelectedFolderStatusYellow()
{
    updateCurrentRowWithValue(ProjectListModel::ColumnStatus, QStringLiteral("1"));
}

void AIProjectDockContextMenuProxy::setSelectedFolderStatusRed()
{
    updateCurrentRowWithValue(ProjectListModel::ColumnStatus, QStringLiteral("2"));
}

// The run status setters leave the traffic light alone: a red project that is set on hold stays
// red.
void AIProjectDockContextMenuProxy::setSelectedFolderStatusActive()
{
    updateCurrentRowWithValue(ProjectListModel::ColumnRunStatus, QStringLiteral("0"));
}

void AIProjectDockContextMenuProxy::setSelectedFolderStatusOnHold()
{
    updateCurrentRowWithValue(ProjectListModel::ColumnRunStatus, QStringLiteral("1"));
}

void AIProjectDockContextMenuProxy::setSelectedFolderStatusCancelled()
{
    updateCurrentRowWithValue(ProjectListModel::ColumnRunStatus, QStringLiteral("2"));
}

void AIProjectDockContextMenuProxy::setSelectedFolderStatusCompleted()
{
    updateCurrentRowWithValue(ProjectListModel::ColumnRunStatus, QStringLiteral("3"));
}

// Toggles from the row's present value and not from the tick of the entry, so a change made since
// the menu was built is respected. "1" becomes "0"; "0" and an empty value become "1".
void AIProjectDockContextMenuProxy::setSelectedFolderTypeToggleFlagging()
{
    if (_model) {
        const QModelIndex index = _model->indexForUID(_uid);
        if (index.isValid()) {
            const QString flag = index.sibling(index.row(), ProjectListModel::ColumnFlagged).data().toString();
            _model->setData(index.sibling(index.row(), ProjectListModel::ColumnFlagged),
                            flag == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"), Qt::EditRole);
        }
    }
    emit projectStatusChanged(_uid);
}

void AIProjectDockContextMenuProxy::colorMarkerSelected(QAction *markerAction)
{
    if (!markerAction || !_model || !_model->indexForUID(_uid).isValid())
        return;
    // The entry carries its code; a foreign entry is read by its label.
    bool known = false;
    // known turns false when the entry has no data that reads as a number.
    int code = markerAction->data().toInt(&known);
    if (!known || code < 0 || code > 7) {
        // The search starts at 1 because 0 is already the result for a label that matches nothing.
        code = 0;
        for (int c = 1; c <= 7; ++c)
            if (markerAction->text() == XAHelper::colorLabelFromViewSettings(c))
                code = c;
    }
    // The old settings go in with the new code because the column holds more than the colour.
    const int viewsettings = currentRowValue(ProjectListModel::ColumnViewSettings).toInt();
    updateCurrentRowWithValue(ProjectListModel::ColumnViewSettings,
                              XAHelper::maskColorCodeForViewSettings(code, viewsettings));
}

// --- Requests ---------------------------------------------------------------------------------

void AIProjectDockContextMenuProxy::editSelectedItem()
{
    // The request slots from here on send no uid; currentUID() still names the row the menu was
    // built for.
    emit editCurrentItem();
}

void AIProjectDockContextMenuProxy::addProjectSelected()
{
    emit addProject();
}

void AIProjectDockContextMenuProxy::addProjectFromTemplateSelected()
{
    emit addProjectFromTemplate();
}

void AIProjectDockContextMenuProxy::addContextSelected()
{
    emit addContext();
}

void AIProjectDockContextMenuProxy::exportSelectedFolder()
{
    emit exportSelectedProject();
}

void AIProjectDockContextMenuProxy::delSelectedItemFromContextMenu()
{
    // Delete Project and Delete Context share this signal, so the receiver has to find out the
    // kind of the row itself.
    emit delSelectedItem();
}

void AIProjectDockContextMenuProxy::emptyTrashFromContextMenu()
{
    emit emptyTrash();
}

void AIProjectDockContextMenuProxy::moveAllCompletedToTrashFromContextMenu()
{
    emit moveAllCompletedToTrash();
}

void AIProjectDockContextMenuProxy::showInspectorFromContextMenu()
{
    emit showInspector();
}

void AIProjectDockContextMenuProxy::shareOnCloudFromContextMenu()
{
    emit shareOnCloud();
}
