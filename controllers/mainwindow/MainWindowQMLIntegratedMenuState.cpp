// The state of the menu actions: enabled states of the edit and add
// commands, the full-screen entry's text, and the answers to the toolbar.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/SpecialList.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QWindow>

namespace {
const QString kDashboardUID = SpecialList::ProjectDashboard;
}

// Takes one snapshot of all that decides the edit and add commands, so the rules in
// applyEditState() work on plain values and need no widgets. Without a dock only the clipboard and
// undo fields are filled; the others keep the defaults of MenuEditInputs.
MainWindowQMLIntegrated::MenuEditInputs MainWindowQMLIntegrated::menuEditInputs() const
{
    MenuEditInputs in;
    // Both the clipboard and its data can be null, in which case the three flags keep their
    // defaults.
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        if (const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard)) {
            in.clipboardHasUrls = data->hasUrls();
            in.clipboardHasText = data->hasText();
            in.clipboardHasHtml = data->hasHtml();
        }
    }
    in.undoListEmpty = _undo.undoList().isEmpty();
    in.redoListEmpty = _undo.redoList().isEmpty();
    AIActionDockWidget *dock = actionDockWidget();
    if (!dock)
        return in;
    AIActionMapWidget *map = dock->mapWidget();
    const QModelIndex current = dock->currentIndex();
    // A section heading is no current task.
    in.hasCurrentTask = current.row() >= 0 && current.column() >= 0 && current.model()
                        && !SpecialList::isMarkerRowUID(
                            current.sibling(current.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString());
    // The selection of the view on screen (a board's card, a panel's or
    // quadrant's task count as one selected task).
    in.selectedRowCount = map ? map->selectionCount() : dock->selectedRows().size();
    // The text field is asked only when one row is selected.
    if (in.selectedRowCount == 1) {
        in.isEditing = map->isEditing();
        // Undo, redo and selection of the text matter only while a field is being edited;
        // otherwise their defaults stay.
        if (in.isEditing) {
            in.textUndoAvailable = map->isUndoTextAvailable();
            in.textRedoAvailable = map->isRedoTextAvailable();
            in.hasSelectedText = map->hasSelectedText();
        }
    }
    ActionModel *model = dock->model();
    // Top-level rows only: a null model or an empty list gives false.
    in.modelHasTopLevelRows = model && model->rowCount(QModelIndex()) > 0;
    const QString libraryUID = map->selectedLibraryUID();
    in.onDashboard = libraryUID == kDashboardUID;
    in.readOnly = XAHelper::isProjectReadOnly(model, false, libraryUID);
    return in;
}

void MainWindowQMLIntegrated::updateMenuEdit()
{
    xaDebug() << "void MainWindowQMLIntegrated::updateMenuEdit()";
    // Signals can arrive before the menus are built, when there is no action to set.
    if (!_menus.hasActions())
        return;
    applyMenuEditState(menuEditInputs());
}

void MainWindowQMLIntegrated::applyMenuEditState(const MenuEditInputs &in)
{
    _menus.applyEditState(in);
}

// Any change leads to a full refresh; the mode is only logged. menuEditInputs() reads the ordinary
// clipboard, so a change of the mouse selection alone recomputes the same clipboard flags.
void MainWindowQMLIntegrated::clipboardContentChanged(QClipboard::Mode clipboardMode)
{
    xaDebug() << "void MainWindowQMLIntegrated::clipboardContentChanged(QClipboard::Mode clipboardMode)" << int(clipboardMode);
    updateMenuEdit();
}

void MainWindowQMLIntegrated::updateMenuView()
{
    xaDebug() << "void MainWindowQMLIntegrated::updateMenuView()";
    if (!_menus.hasActions() || !hasFullScreenSupport())
        return;
    // The text names what the command will do next, not the present state, so it has to be
    // refreshed after each switch.
    _menus.action(CmdFullScreen)->setText(appInFullScreenMode() ? tr("Exit Full Screen") : tr("Enter Full Screen"));
}

void MainWindowQMLIntegrated::updateMenuProject()
{
}

bool MainWindowQMLIntegrated::appInFullScreenMode() const
{
    // The cast gives null when the root item is null or no window, and the answer is then false.
    // The state is tested as a bit because a window can be maximized and full screen together.
    auto *window = qobject_cast<QWindow *>(qmlRootItem());
    return window && (window->windowStates() & Qt::WindowFullScreen);
}

// Gives the menu for a toolbar button, or null for an identifier without one. The action menu is
// built for the current task at each call, while the sort and share menus come from _menus.
QMenu *MainWindowQMLIntegrated::validateToolbarItemMenu(QVariant identifier)
{
    const QString id = identifier.toString();
    if (id == QLatin1String("QtMainTBIdentifierActionMenu")) {
        AIActionDockWidget *dock = actionDockWidget();
        return dock ? dock->createContextMenuForIndex(dock->currentIndex()) : nullptr;
    }
    if (id == QLatin1String("QtMainTBIdentifierSortMenu"))
        return _menus.detached(AutoSortMenu);
    if (id == QLatin1String("QtMainTBIdentifierShareMenu"))
        return _menus.detached(ToolbarShareMenu);
    return nullptr;
}

// Joins the three answers for each identifier into one string, so that two states can be compared
// with one string comparison. An invalid answer adds nothing between the commas: the view picker
// with no preview lines, outside the dashboard, gives "QtMainTBIdentifierViewAs=true,,1;".
QString MainWindowQMLIntegrated::toolbarValidationKey(const QStringList &identifiers)
{
    QString key;
    for (const QString &id : identifiers) {
        key += id;
        key += QLatin1Char('=');
        key += validateToolbarItemEnabled(id).toString();
        key += QLatin1Char(',');
        key += validateToolbarItemSelected(id).toString();
        key += QLatin1Char(',');
        key += validateToolbarItemToggleState(id).toString();
        key += QLatin1Char(';');
    }
    return key;
}

// Answers for single segments of the two pickers, whose identifiers end in one digit. With style 1
// chosen, "XATB-QtMainTBIdentifierViewAs-1" is true and the one ending in 0 is false.
QVariant MainWindowQMLIntegrated::validateToolbarItemSelected(QVariant identifier)
{
    const QString id = identifier.toString();
    AIActionMapWidget *map = actionMapWidget();
    static const QString viewAs = QStringLiteral("XATB-QtMainTBIdentifierViewAs-");
    static const QString aid = QStringLiteral("XATB-QtMainTBIdentifierViewAIDFilter-");
    if (id.startsWith(viewAs)) {
        bool ok = false;
        const int segment = id.mid(viewAs.size()).toInt(&ok);
        // The length test allows exactly one character after the prefix, so "-01" is refused
        // though it reads as the number 1.
        if (ok && segment >= 0 && segment <= 2 && id.size() == viewAs.size() + 1)
            return map ? map->taskStylePickerSelection() == segment : false;
    } else if (id.startsWith(aid) && id.size() == aid.size() + 1) {
        // Without a map the mask counts as 7, which marks segment 0. The digit is a position, not
        // the mask: segment 3 stands for mask 2. Both 0 and 7 mean no filter, and a mixed mask
        // such as 3 marks no segment.
        const int mask = map ? map->AIDFilterMask : 7;
        switch (id.at(aid.size()).unicode()) {
        case '0': return mask == 0 || mask == 7;
        case '1': return mask == 8;
        case '2': return mask == 1;
        case '3': return mask == 2;
        case '4': return mask == 4;
        default: break;
        }
    }
    // An invalid QVariant, not false, tells that the question does not apply to this identifier.
    return QVariant();
}

QVariant MainWindowQMLIntegrated::validateToolbarItemEnabled(QVariant identifier)
{
    const QString id = identifier.toString();
    AIActionMapWidget *map = actionMapWidget();
    // Without a map this is false, so the view pickers stay enabled.
    const bool dashboard = map && map->selectedLibraryUID() == kDashboardUID;
    const bool haveActions = _menus.hasActions();
    if (id == QLatin1String("QtMainTBIdentifierChangePerspective"))
        return true;
    if (id == QLatin1String("QtMainTBIdentifierAddAction"))
        return !dashboard && haveActions && _menus.action(CmdAddAction)->isEnabled();
    // Both follow the enabled state of the convert command, so a change to when that command is
    // enabled changes these two buttons as well.
    if (id == QLatin1String("QtMainTBIdentifierEditInline") || id == QLatin1String("QtMainTBIdentifierDeleteItem"))
        return haveActions && _menus.action(CmdConvertToProject)->isEnabled();
    if (id == QLatin1String("QtMainTBIdentifierViewAs") || id == QLatin1String("QtMainTBIdentifierViewAIDFilter"))
        return !dashboard;
    // The lengths 29 and 36 are those of the two prefixes, so all segments of a picker match,
    // whatever digit follows. A changed prefix needs its number changed too.
    if (id.left(29) == QLatin1String("XATB-QtMainTBIdentifierViewAs")
        || id.left(36) == QLatin1String("XATB-QtMainTBIdentifierViewAIDFilter"))
        return !dashboard;
    return true;
}

// The meaning of the value depends on the identifier: 0 or 3 for the two buttons, a width for the
// spacer, a segment index for the pickers. Unknown identifiers give 0.
QVariant MainWindowQMLIntegrated::validateToolbarItemToggleState(QVariant identifier)
{
    const QString id = identifier.toString();
    AIActionMapWidget *map = actionMapWidget();
    if (id == QLatin1String("QtMainTBIdentifierToggleRibbonUI"))
        return map && map->qmlRibbonUIVisible() ? 3 : 0;
    // The reverse of the ribbon entry above: a state other than 0 gives 0, and a missing map gives
    // 3. The condition groups as (map and state not 0) before the question mark.
    if (id == QLatin1String("QtMainTBIdentifierChangePerspective"))
        return map && map->qmlPerspectiveButtonState() != 0 ? 0 : 3;
    if (id == QLatin1String("QtMainTBIdentifierAlignedSpacer"))
        return 48.0 * pixelScaleFactor();
    if (id == QLatin1String("QtMainTBIdentifierViewAs")) {
        const int lines = map ? map->numberOfPreviewLines() : 0;
        // Folds the line count into three segments: -1 gives 0, 0 gives 1, and 3 or any other
        // positive count gives 2.
        return lines < 0 ? 0 : (lines == 0 ? 1 : 2);
    }
    if (id == QLatin1String("QtMainTBIdentifierViewAIDFilter")) {
        if (!_menus.hasActions())
            return 0;
        // The position in this array is the value returned: a checked CmdAIDFilterActions gives 2.
        // Reordering it would mark the wrong segment. The first checked action wins, and none
        // checked gives 0, the same as the filter being off.
        const MenuCommand order[] = {CmdAIDFilterOff, CmdAIDFilterIntelligent, CmdAIDFilterActions,
                                     CmdAIDFilterInformation, CmdAIDFilterDecisions};
        for (int i = 0; i < 5; ++i)
            if (_menus.action(order[i])->isChecked())
                return i;
        return 0;
    }
    return 0;
}
