// The state of the menu actions: enabled states of the edit and add
// commands, the full-screen entry's text, and the answers to the toolbar.
#include "controllers/MainWindowQMLIntegrated.h"

#include "core/AppGlobals.h"
#include "core/XADebug.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QWindow>

namespace {
const QString kDashboardUID = QStringLiteral("INTERNAL PROJECT DASHBOARD");
}

MainWindowQMLIntegrated::MenuEditInputs MainWindowQMLIntegrated::menuEditInputs() const
{
    MenuEditInputs in;
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        // Reads the ordinary copy and paste clipboard, not the mouse selection some platforms
        // keep. Without clipboard data the three flags stay false.
        if (const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard)) {
            in.clipboardHasUrls = data->hasUrls();
            in.clipboardHasText = data->hasText();
            in.clipboardHasHtml = data->hasHtml();
        }
    }
    return in;
}

void MainWindowQMLIntegrated::updateMenuEdit()
{
    xaDebug() << "void MainWindowQMLIntegrated::updateMenuEdit()";
    // The clipboard may change before createMenuActions has run; there is nothing to update until
    // then.
    if (_menuActions.isEmpty())
        return;
    applyMenuEditState(menuEditInputs());
}

void MainWindowQMLIntegrated::applyMenuEditState(const MenuEditInputs &in)
{
    // Checked here too because this method can be called directly with its own inputs, and the
    // lookups by command below need a filled list.
    if (_menuActions.isEmpty())
        return;
    // The selection falls into one of four cases, each giving eight flags.
    bool textUndo = false, textRedo = false, cutCopy = false, del = false;
    // These defaults serve the case of no selection: selecting all is possible, and only URLs can
    // be pasted.
    bool selectAll = true, duplicate = false, oneItem = false, pasteable = in.clipboardHasUrls;
    if (!in.hasCurrentTask && in.selectedRowCount == 0) {
        // nothing selected: the defaults above
    } else if (in.selectedRowCount == 1 && in.isEditing) {
        // While a text field is edited, undo, cut, copy and delete follow the text in it, and
        // plain or HTML text can be pasted as well as URLs.
        textUndo = in.textUndoAvailable;
        textRedo = in.textRedoAvailable;
        cutCopy = in.hasSelectedText;
        del = in.hasSelectedText;
        duplicate = true;
        oneItem = true;
        pasteable = in.clipboardHasText || in.clipboardHasUrls || in.clipboardHasHtml;
    } else if (in.selectedRowCount == 1) {
        // A selected row that isn't being edited can be deleted and duplicated, but cut and copy
        // stay off because they depend on selected text.
        del = true;
        duplicate = true;
        oneItem = true;
    } else {
        // Reached with several rows selected, or with a current task and no selected row. oneItem
        // stays false, so outside the dashboard attachments and conversion to a project are off.
        del = true;
        selectAll = in.modelHasTopLevelRows;
        duplicate = true;
    }
    // Read-only and dashboard limits are laid over the selection flags. With one row selected in a
    // read-only project, del is true but Delete ends up disabled, while Select All stays on. Undo
    // and redo ignore both limits and are on when either the text field or the program's own list
    // has a step.
    const bool ro = in.readOnly;
    const bool dash = in.onDashboard;
    // The command's enum value is the index into _menuActions, so the actions must be stored in
    // the order of MenuCommand.
    auto set = [this](MenuCommand c, bool on) { _menuActions.at(c)->setEnabled(on); };
    set(CmdUndo, textUndo || !in.undoListEmpty);
    set(CmdRedo, textRedo || !in.redoListEmpty);
    set(CmdCut, cutCopy);
    set(CmdCopy, cutCopy);
    set(CmdPaste, pasteable && !dash && !ro);
    set(CmdPasteAsTask, (in.clipboardHasText || in.clipboardHasHtml) && !ro);
    set(CmdDuplicate, duplicate && !dash && !ro);
    set(CmdSelectAll, selectAll);
    set(CmdDelete, del && !ro);
    set(CmdDeselect, del && !ro);
    set(CmdAddAttachment, (oneItem || dash) && !ro);
    set(CmdConvertToProject, (oneItem || dash) && !ro);
    for (MenuCommand c : {CmdAddTaskAutoLevel, CmdAddTaskSublevel, CmdAddTaskTopLevel, CmdAddTaskCurrentLevel,
                          CmdAddAction, CmdAddInformation, CmdAddDecision, CmdAddSubItem, CmdDeleteItem})
        set(c, !ro);
    // On the dashboard this entry is left in whatever state it had.
    if (!dash)
        set(CmdSendItemByEmail, in.hasCurrentTask);
}

void MainWindowQMLIntegrated::clipboardContentChanged(QClipboard::Mode clipboardMode)
{
    xaDebug() << "void MainWindowQMLIntegrated::clipboardContentChanged(QClipboard::Mode clipboardMode)" << int(clipboardMode);
    updateMenuEdit();
}

void MainWindowQMLIntegrated::updateMenuView()
{
    xaDebug() << "void MainWindowQMLIntegrated::updateMenuView()";
    if (_menuActions.isEmpty() || !hasFullScreenSupport())
        return;
    // The text names what the command will do next, so it has to be refreshed whenever the window
    // state may have changed.
    _menuActions.at(CmdFullScreen)->setText(appInFullScreenMode() ? tr("Exit Full Screen") : tr("Enter Full Screen"));
}

void MainWindowQMLIntegrated::updateMenuProject()
{
}

bool MainWindowQMLIntegrated::appInFullScreenMode() const
{
    // The cast gives null when there is no root yet or it isn't a window, and the answer is then
    // false. The state is tested as a bit because a window can hold several states at once.
    auto *window = qobject_cast<QWindow *>(qmlRootItem());
    return window && (window->windowStates() & Qt::WindowFullScreen);
}

QMenu *MainWindowQMLIntegrated::validateToolbarItemMenu(QVariant identifier)
{
    const QString id = identifier.toString();
    // Known identifiers get a menu kept by this controller, which is null until createMenus has
    // filled it; others get null.
    if (id == QLatin1String("QtMainTBIdentifierSortMenu"))
        return _detachedMenus[AutoSortMenu];
    if (id == QLatin1String("QtMainTBIdentifierShareMenu"))
        return _detachedMenus[ToolbarShareMenu];
    return nullptr;
}

QVariant MainWindowQMLIntegrated::validateToolbarItemSelected(QVariant identifier)
{
    const QString id = identifier.toString();
    Q_UNUSED(id)
    return QVariant();
}

QVariant MainWindowQMLIntegrated::validateToolbarItemEnabled(QVariant identifier)
{
    const QString id = identifier.toString();
    Q_UNUSED(id)
    return true;
}

QVariant MainWindowQMLIntegrated::validateToolbarItemToggleState(QVariant identifier)
{
    const QString id = identifier.toString();
    // For the spacer the answer is a width, not a toggle state: at pixel scale 1.5 it is 72. Other
    // identifiers get 0.
    if (id == QLatin1String("QtMainTBIdentifierAlignedSpacer"))
        return 48.0 * pixelScaleFactor();
    return 0;
}
