// The Edit commands: clipboard, paste as task, duplicate, delete, select
// all, deselect, find and inline edits; converting a task to a project and
// moving all overdue tasks to today.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowViewOptions.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAHtmlSanitizer.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"
#include "store/XAFieldLimits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace {
// An inline edit is in progress: one selected task and a text being
// edited. The selection is the view's on screen, as the Edit menu's state
// counts it: a board's card or a panel's task counts as one.
bool inlineEditInProgress(AIActionDockWidget *dock, AIActionMapWidget *map)
{
    // The null tests come first, so the calls on the map are reached only when both widgets exist.
    // cut(), copy() and paste() rely on this: they call actionMapWidget() again without a test of
    // their own.
    return dock && map && map->selectionCount() == 1 && map->isEditing();
}

// The same three conditions as QModelIndex::isValid(). A default-constructed index has row and
// column -1 and no model, so it counts as absent.
bool indexIsPresent(const QModelIndex &index)
{
    return index.row() >= 0 && index.column() >= 0 && index.model();
}
} // namespace

// Acts on the text of a running inline edit and does nothing otherwise; a selected task that is
// not being edited stays untouched. copy() and paste() follow the same rule.
void MainWindowQMLIntegrated::cut()
{
    xaDebug() << "void MainWindowQMLIntegrated::cut()";
    if (inlineEditInProgress(actionDockWidget(), actionMapWidget()))
        actionMapWidget()->cutSelectedText();
}

void MainWindowQMLIntegrated::copy()
{
    xaDebug() << "void MainWindowQMLIntegrated::copy()";
    if (inlineEditInProgress(actionDockWidget(), actionMapWidget()))
        actionMapWidget()->copySelectedText();
}

void MainWindowQMLIntegrated::paste()
{
    xaDebug() << "void MainWindowQMLIntegrated::paste()";
    if (inlineEditInProgress(actionDockWidget(), actionMapWidget()))
        actionMapWidget()->pasteText();
}

namespace {
// The note of a pasted plain text: escaped, line breaks "<br>", blanks
// "&nbsp;", in one pass and within the note limit.
QString pastedTextNote(const QString &text, bool *cut)
{
    QString html;
    // Leaves a quarter more room for the longer replacements, capped at the note limit: 1000
    // characters reserve 1250, unless the limit is lower. This only saves reallocations; the limit
    // itself is enforced in the loop.
    html.reserve(qMin(text.size() + text.size() / 4, XAFieldLimits::noteChars));
    for (const QChar c : text) {
        QLatin1String replacement;
        switch (c.unicode()) {
        case '&': replacement = QLatin1String("&amp;"); break;
        case '<': replacement = QLatin1String("&lt;"); break;
        case '>': replacement = QLatin1String("&gt;"); break;
        case '"': replacement = QLatin1String("&quot;"); break;
        case '\n': replacement = QLatin1String("<br>"); break;
        case ' ': replacement = QLatin1String("&nbsp;"); break;
        default: break;
        }
        // The length this character adds to the result: 5 for "&", which becomes "&amp;", and 1
        // for a character that is copied as it is.
        const int length = replacement.size() > 0 ? replacement.size() : 1;
        // Tested before appending, so a replacement goes in whole or not at all. With 3 characters
        // left, "&amp;" needs 5 and the loop ends there, leaving the note slightly under the limit
        // instead of ending in half an entity.
        if (html.size() + length > XAFieldLimits::noteChars) {
            // The loop walks UTF-16 units, so the limit can fall inside a surrogate pair. If the
            // first half was already appended and the second no longer fits, the first half is
            // removed too, as it is no valid character alone.
            if (!html.isEmpty() && html.at(html.size() - 1).isHighSurrogate())
                html.chop(1);
            *cut = true;
            return html;
        }
        if (replacement.size() > 0)
            html += replacement;
        else
            html += c;
    }
    // Reached when the whole text fitted. The cut flag is not reset here, so a true set earlier by
    // the caller survives.
    return html;
}
} // namespace

// Turns clipboard data into a name and a note. Each step that shortens something sets the same cut
// flag, which pasteAsTask() later uses to tell the user. Null data, or data with neither text nor
// HTML, gives an empty name and note.
MainWindowQMLIntegrated::PastedTask MainWindowQMLIntegrated::pastedTaskFromMimeData(const QMimeData *data)
{
    PastedTask pasted;
    if (!data)
        return pasted;
    // No more is read than the name and the note can hold; both are cut to
    // their field limits.
    const int readLimit = XAFieldLimits::nameChars + XAFieldLimits::noteChars;
    // Plain text has priority: the HTML form is read only when the clipboard offers no text, even
    // if the HTML carries more formatting.
    if (data->hasText()) {
        QString text = data->text();
        // Shortened before the search for a line break and the escaping, so the work on a huge
        // clipboard text stays bounded.
        if (text.size() > readLimit) {
            text.truncate(readLimit);
            pasted.cut = true;
        }
        const int lineBreak = text.indexOf('\n');
        // The first line becomes the name and the whole text, first line included, becomes the
        // note. "Milk\n2 litres" has its break at 4 and gives the name "Milk" and the note
        // "Milk<br>2&nbsp;litres". No break (-1) or a break at the very start (0) would leave no
        // first line, so both go to the other branch.
        if (lineBreak >= 1) {
            pasted.title = text.left(lineBreak);
            // The note is rich text: the clipboard text is escaped first, so
            // "<" and "&" stay text.
            pasted.note = pastedTextNote(text, &pasted.cut);
        } else {
            // The whole text becomes the name and the note stays empty. Text beyond the name limit
            // is dropped by the clip at the end.
            pasted.title = text;
        }
    } else if (data->hasHtml()) {
        QString html = data->html();
        // The length is that of the raw HTML, so tags count towards the limit as well as visible
        // text.
        if (html.size() > XAFieldLimits::noteChars) {
            html.truncate(XAFieldLimits::noteCutAt(html, XAFieldLimits::noteChars));
            pasted.cut = true;
        }
        // The three spellings of a break are tried in turn, the next one only if the one before is
        // missing or stands at the very start. In "<b>Milk</b><br>2 litres" the break is found at
        // 11, so "<b>Milk</b>" is flattened into the name while the note is made from the whole
        // HTML.
        int lineBreak = html.indexOf(QLatin1String("<br>"));
        if (lineBreak < 1)
            lineBreak = html.indexOf(QLatin1String("<br />"));
        if (lineBreak < 1)
            lineBreak = html.indexOf(QLatin1String("<br/>"));
        if (lineBreak >= 1) {
            pasted.title = XADBHelper::flattenHTML(html.left(lineBreak), true);
            // Kept as a note only in its safe form (no scripts, no images
            // that rich text would fetch).
            pasted.note = XAHtmlSanitizer::sanitize(html);
            // Clipped once more after sanitizing, because the sanitized text need not have the
            // same length as the HTML that was cut above.
            if (XAFieldLimits::clip(XAFieldLimits::Note, &pasted.note))
                pasted.cut = true;
        } else {
            pasted.title = XADBHelper::flattenHTML(html, true);
        }
    }
    // Common to the text and HTML branches, neither of which limits the name itself. The cut flag
    // is only ever raised here, so a cut made earlier is still reported.
    if (XAFieldLimits::clip(XAFieldLimits::Name, &pasted.title))
        pasted.cut = true;
    return pasted;
}

void MainWindowQMLIntegrated::pasteAsTask()
{
    xaDebug() << "void MainWindowQMLIntegrated::pasteAsTask()";
    AIActionDockWidget *dock = actionDockWidget();
    if (!dock)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Without a clipboard object a null pointer is passed on, which pastedTaskFromMimeData()
    // accepts.
    const PastedTask pasted = pastedTaskFromMimeData(clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr);
    QString title = tr("PASTED: ") + pasted.title;
    // The name was already clipped, but the prefix makes it longer again: a name that just filled
    // the limit is now 8 characters over it with the untranslated prefix. The flag for the message
    // is left as the clipboard text set it.
    XAFieldLimits::clip(XAFieldLimits::Name, &title);
    const QString uid =
        dock->addNewQuickTask(dock->currentSelectionUID(), title, pasted.note, QString(), QString(), QString());
    // An empty uid means that no task was added, so there is nothing to report as cut and nothing
    // to select.
    if (uid.isEmpty())
        return;
    if (pasted.cut)
        showInfoPanel(tr("The pasted text was longer than a task takes and was cut (names to %L1 characters, "
                         "notes to %L2).")
                          .arg(XAFieldLimits::nameChars)
                          .arg(XAFieldLimits::noteChars));
    // The new task, when the list shows it (a large list read on a worker:
    // once it is shown).
    dock->selectWhenListShown(uid, true);
    bringToFront();
}

// Only schedules the copy; the return value true says that it was scheduled, not that a task was
// duplicated. The two flags wait in members until _duplicate() runs from the event loop, so a
// second call before that replaces them.
bool MainWindowQMLIntegrated::duplicate(bool autoEdit, bool autoEditInInspector)
{
    xaDebug() << "bool MainWindowQMLIntegrated::duplicate(bool autoEdit, bool autoEditInInspector)"
              << (autoEdit ? "true" : "false") << (autoEditInInspector ? "true" : "false");
    _duplicateAutoEdit = autoEdit;
    _duplicateAutoEditInInspector = autoEditInInspector;
    QTimer::singleShot(1, this, &MainWindowQMLIntegrated::_duplicate);
    return true;
}

void MainWindowQMLIntegrated::duplicatePlain(bool autoEditInInspector)
{
    xaDebug() << "void MainWindowQMLIntegrated::duplicatePlain(bool autoEditInInspector)" << autoEditInInspector;
    // One flag serves for both parameters: the copy is either edited in the inspector or not
    // edited at all, and editing in the map is not asked for from here.
    duplicate(autoEditInInspector, autoEditInInspector);
}

void MainWindowQMLIntegrated::showNoTaskSelectedDialog(const QString &informativeText)
{
    XAQMLHelper helper(nullptr);
    const int result = helper.execDialogForApplication(tr("No Task Selected"), tr("No Task Selected"), informativeText,
                                                       QString(), QString(), QString(), tr("Close"));
    xaDebug() << "DIALOG RETURN VALUE: " << result;
}

void MainWindowQMLIntegrated::_duplicate()
{
    xaDebug() << "void MainWindowQMLIntegrated::_duplicate()";
    // Copied to locals first, so a further duplicate() call cannot change the flags while this run
    // is at work.
    const bool autoEdit = _duplicateAutoEdit;
    const bool autoEditInInspector = _duplicateAutoEditInInspector;
    AIActionDockWidget *dock = actionDockWidget();
    AIActionMapWidget *map = actionMapWidget();
    if (!dock || !map)
        return;
    const int count = map->selectionCount();
    if (count == 0) {
        showNoTaskSelectedDialog(tr("Select a task before pressing duplicate to create a copy."));
        return;
    }
    // Several selected tasks are left alone without a message; only an empty selection is
    // explained to the user.
    if (count != 1)
        return;
    const QString uid = map->currentUID();
    xaDebug() << "PROCESSING DUPLICATE for uid " << uid;
    ActionModel *model = dock->model();
    if (uid.isEmpty() || !model)
        return;
    // Held off until the copy is added, shown and focused. All early returns stand above this
    // line; a new return between here and enableAutoReload() would leave automatic reloading
    // switched off.
    map->disableAutoReload();
    const QModelIndex index = model->indexForUID(uid, QString());
    const QString copyUID = model->appendRowAsSiblingUsingTemplate(-1, index, uid);
    itemCountInCurrentListChanged(uid, QString());
    map->clearSelection();
    map->reloadAndFocusDocument();
    // Asked for after the reload, since the copy did not exist when the view was last loaded. If
    // no copy was made, or the view has no node for it, focus and editing are skipped but
    // automatic reloading is still switched on again.
    if (QQuickItem *node = copyUID.isEmpty() ? nullptr : map->nodeForUID(copyUID)) {
        map->focusItem(node);
        // The inspector flag matters only when autoEdit is set; alone it starts no edit.
        if (autoEdit) {
            if (autoEditInInspector)
                map->editInspectorTitle();
            else
                map->edit();
        }
    }
    map->enableAutoReload();
}

void MainWindowQMLIntegrated::deleteItem()
{
    xaDebug() << "void MainWindowQMLIntegrated::deleteItem()";
    // Deferred to the event loop, so the selection and the editing state that count are those at
    // the time _deleteItem() runs, not at the request.
    QTimer::singleShot(1, this, &MainWindowQMLIntegrated::_deleteItem);
}

void MainWindowQMLIntegrated::_deleteItem()
{
    xaDebug() << "void MainWindowQMLIntegrated::_deleteItem()";
    AIActionDockWidget *dock = actionDockWidget();
    AIActionMapWidget *map = actionMapWidget();
    if (!dock || !map)
        return;
    const QModelIndex current = dock->currentIndex();
    // The selection of the view on screen: list rows, or the card of the
    // board or the task of a dashboard panel or matrix quadrant, which keep
    // their own selection.
    const int rows = map->selectionCount();
    if (rows == 1) {
        // While a title is edited, delete selects the edited text instead.
        if (map->isEditing())
            map->selectAllText();
        else
            map->delSelectedItem();
    } else if (rows > 1) {
        // Several selected tasks: the map view deletes them all, with its
        // own confirmation and undo records.
        map->delSelectedItem();
    } else if (indexIsPresent(current)) {
        // Nothing is selected in the view, yet the dock still has a current row. With neither of
        // the two, delete passes silently.
        showNoTaskSelectedDialog(tr("Select a task before pressing delete to remove it."));
    }
    // Runs after each of the cases above, as a deletion or a changed text selection can alter
    // which Edit commands apply.
    updateMenuEdit();
}

void MainWindowQMLIntegrated::selectAll()
{
    xaDebug() << "void MainWindowQMLIntegrated::selectAll()";
    AIActionDockWidget *dock = actionDockWidget();
    AIActionMapWidget *map = actionMapWidget();
    if (dock && map) {
        // During an edit the command selects the text instead of the tasks. Either a current row
        // in the dock or a single selection in the view is enough, because a board card or panel
        // task may be selected without the dock having a current row.
        if (map->isEditing() && (indexIsPresent(dock->currentIndex()) || map->selectionCount() == 1))
            map->selectAllText();
        else
            map->selectAll();
    }
    updateMenuEdit();
}

void MainWindowQMLIntegrated::deselectItem()
{
    xaDebug() << "void MainWindowQMLIntegrated::deselectItem()";
    if (AIActionDockWidget *dock = actionDockWidget())
        dock->deselectAll();
    updateMenuEdit();
}

void MainWindowQMLIntegrated::findItem()
{
    xaDebug() << "void MainWindowQMLIntegrated::findItem()";
    if (AIActionMapWidget *map = actionMapWidget())
        map->focusSearchField();
}

void MainWindowQMLIntegrated::startInlineEditForSelection()
{
    xaDebug() << "void MainWindowQMLIntegrated::startInlineEditForSelection()";
    if (AIActionDockWidget *dock = actionDockWidget())
        dock->editCurrentSelection();
}

void MainWindowQMLIntegrated::endEdit(bool success)
{
    xaDebug() << "void MainWindowQMLIntegrated::endEdit(bool success)" << success;
    QTimer::singleShot(10, this, &MainWindowQMLIntegrated::_endEditSuccess);
}

void MainWindowQMLIntegrated::_endEditSuccess()
{
    xaDebug() << "void MainWindowQMLIntegrated::_endEditSuccess()";
    if (AIActionMapWidget *map = actionMapWidget())
        map->endEdit(true);
}

// --- Convert to project, move overdue -----------------------------------------

void MainWindowQMLIntegrated::convertItemToProject(const QString &uid)
{
    xaDebug() << "void MainWindowQMLIntegrated::convertItemToProject(QString uid)" << uid;
    // Each request keeps its own uid, so two quick requests convert two tasks.
    QTimer::singleShot(1, this, [this, uid]() { _prepConvertItemToProject(uid); });
}

// Settles which task is meant, refuses what cannot be converted, asks for confirmation and only
// then calls _convertItemToProject(). An empty requestedUID stands for the task currently
// selected.
void MainWindowQMLIntegrated::_prepConvertItemToProject(const QString &requestedUID)
{
    xaDebug() << "void MainWindowQMLIntegrated::_prepConvertItemToProject() _convertItemToProjectPrepUID " << requestedUID;
    AIActionDockWidget *dock = actionDockWidget();
    AIActionMapWidget *map = actionMapWidget();
    ActionModel *model = dock ? dock->model() : nullptr;
    if (!dock || !map || !model)
        return;
    QString uid = requestedUID;
    if (uid.isEmpty()) {
        // The list displays take the uid from the dock's selection, and only if exactly one task
        // is selected; with none or several it stays empty and the hint below appears. The other
        // displays use the map's current task.
        if (dock->displaysAsList() || dock->displaysAsListWithPreview()) {
            const QStringList uids = dock->getUIDListForSelection();
            if (uids.size() == 1)
                uid = uids.first();
        } else {
            uid = map->currentUID();
        }
    }
    // A project's root node, a section row or a task gone meanwhile is no
    // task to convert.
    if (!uid.isEmpty() && !model->taskExists(uid))
        uid.clear();
    if (uid.isEmpty()) {
        XAQMLHelper helper(nullptr);
        helper.execDialogForApplication(
            tr("Convert to Project"), tr("Convert Tasks to Project"),
            tr("You need to select the top level task that has to be converted to a project.<br/><br/>"
               "All subtasks will be moved to the new project automatically."),
            QString(), QString(), tr("Close"), QString());
        return;
    }
    // Every way in (menu, context menu, automation picker) respects a shared
    // project the user may only read.
    if (XAHelper::isProjectReadOnly(model, true, model->getProjectUIDForActionUID(uid)))
        return;
    // Decides only the wording of the question; the conversion call is the same with or without
    // subtasks.
    const bool withSubtasks = model->hasSubtasks(uid);
    XAQMLHelper helper(nullptr);
    const int result = helper.execDialogForApplication(
        tr("Convert to Project"),
        withSubtasks ? tr("Convert Task with Subtasks to Project") : tr("Convert Task to Project"),
        withSubtasks ? tr("This action will convert the selected task into a new project and move all subtasks "
                          "(including completed and deleted) to the new Project. This action cannot be undone.")
                     : tr("This action will convert the selected task into a new project. This action cannot be undone."),
        QString(), QString(), tr("Cancel"), tr("Convert"));
    xaDebug() << "DIALOG RETURN VALUE: " << result;
    // Only the result 1 confirms; any other result ends here with nothing changed.
    // _moveAllOverdueToToday() tests its dialog the same way.
    if (result == 1)
        _convertItemToProject(uid);
}

// Fetches the widgets and the model afresh instead of taking them from the caller, since the
// confirmation dialog was open in between.
void MainWindowQMLIntegrated::_convertItemToProject(const QString &uid)
{
    xaDebug() << "void MainWindowQMLIntegrated::_convertItemToProject(QString uid)" << uid;
    AIActionDockWidget *dock = actionDockWidget();
    AIActionMapWidget *map = actionMapWidget();
    ActionModel *model = dock ? dock->model() : nullptr;
    if (!model || !map)
        return;
    const QString projectUID = model->convertUIDToProject(uid);
    // The library is reloaded and its tab chosen before the new project is selected, so that the
    // project can already be listed. Both steps also run when the conversion gave no project; only
    // the selection is then left out.
    _viewOptions->reloadLibraryWithViewOptions(true, false);
    map->selectLibraryTab(1);
    if (!projectUID.isEmpty())
        projectSelectionChanged(QStringLiteral("P"), projectUID, QString());
}

void MainWindowQMLIntegrated::moveAllOverdueToToday()
{
    xaDebug() << "void MainWindowQMLIntegrated::moveAllOverdueToToday()";
    QTimer::singleShot(1, this, &MainWindowQMLIntegrated::_moveAllOverdueToToday);
}

// Works without regard to the selection: after the confirmation the map view handles all overdue
// items.
void MainWindowQMLIntegrated::_moveAllOverdueToToday()
{
    xaDebug() << "void MainWindowQMLIntegrated::_moveAllOverdueToToday()";
    XAQMLHelper helper(nullptr);
    const int result = helper.execDialogForApplication(
        tr("Move all Overdue items to Today"), tr("Move all Overdue items to Today"),
        tr("Do you really want to reschedule the next review of all overdue items for today? This action cannot be undone."),
        QString(), QString(), tr("Cancel"), tr("Move to Today"));
    xaDebug() << "DIALOG RETURN VALUE: " << result;
    if (result != 1)
        return;
    if (AIActionMapWidget *map = actionMapWidget())
        map->moveAllOverdueToToday();
    // Emitted last, after the items have been moved, so that the badge is updated from the new
    // state.
    emit requestUpdateAppBadgeOnUIThread();
}
