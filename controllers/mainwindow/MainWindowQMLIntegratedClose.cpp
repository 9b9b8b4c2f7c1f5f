// The end of a run: the close sequence (window size, secondary windows,
// temporary copies, the backup by setting), the quicker close, and the
// commands that close one window.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowAttachments.h"
#include "controllers/mainwindow/MainWindowDesktop.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADebug.h"
#include "exchange/XAImportManager.h"
#include "preferences/ModernSettingsDialog.h"
#include "store/XADBHelper.h"
#include "store/XADBShutdown.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "ui/AIQuickAddInspector.h"

#include <QApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QWindow>

// Every way out keeps what the user typed: a title still being edited (in
// the list, the task panel or the library), the work area's pending note
// edit, the in-window editor and the note windows.
void MainWindowQMLIntegrated::savePendingEdits()
{
    AIActionMapWidget *map = actionMapWidget();
    if (map)
        map->endEdit(true);
    // Any other field of the window that still holds the focus (a pane's
    // title or date) writes what it holds, as when the user clicks away.
    if (auto *window = qobject_cast<QQuickWindow *>(_rootItem)) {
        QQuickItem *focused = window->activeFocusItem();
        if (focused && focused != window->contentItem())
            focused->setFocus(false);
    }
    // The note edited in place is written (to its task also when another
    // list is shown); one whose task or list is gone goes to the Inbox.
    if (map)
        keepUnwrittenNote(QString(), map->takeUnwrittenComments());
    saveAppCommentEditor();
}

void MainWindowQMLIntegrated::closingAppWindow()
{
    xaDebug() << "void MainWindowQMLIntegrated::closingAppWindow()";
    if (_closing)
        return;
    _closing = true;
    // An import on a worker stops now (SIGTERM, the end of the session and
    // Quit end the window's loop while the import waits in its own).
    XAImportManager::cancelRunningImports();
    if (_privateCloudSyncController)
        _privateCloudSyncController->disableAutoUpdate();
    savePendingEdits();
    writeSettings();
    xaDebug() << "settings saved.";
    // The Wi-Fi sync service stops announcing and following partners.
    _network.deregisterService(_syncServer);
    _network.disableBrowser(_syncServer);
    _desktop->closeQuickAddWindows();
    const QStringList uids = _notes.windowUIDs();
    for (const QString &uid : uids)
        closeCommentInspector(uid);
    _closeCommentInspector();
    if (_preferencesDialog)
        _preferencesDialog->close();
    xaDebug() << "Inspector Windows closed.";
    _attachments->removeTemporaryCopies();
    if (QSettings().value(QStringLiteral("prefBackupFrequencySelection"), 0).toInt() == 1)
        XADBHelper::backupDatabase();
    // Everything is written: the write-ahead log goes into the database
    // file, so that the file alone (a copy, a sync) holds every change.
    // The workers' connections are waited for, bounded; main() closes the
    // connection once the event loop has ended.
    XADBShutdown::checkpointMaster();
    emit closeSequenceFinished();
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void MainWindowQMLIntegrated::closingWindow()
{
    xaDebug() << "void MainWindowQMLIntegrated::closingWindow()";
    closingAppWindow();
}

void MainWindowQMLIntegrated::quit()
{
    xaDebug() << "void MainWindowQMLIntegrated::quit()";
    closingAppWindow();
}

// Ends the run without the window size and the backup, but nothing typed
// and no copy is left behind.
void MainWindowQMLIntegrated::close()
{
    xaDebug() << "void MainWindowQMLIntegrated::close()";
    savePendingEdits();
    _desktop->keepQuickAddDraft();
    closeAllCommentInspectors();
    _closeCommentInspector();
    _attachments->removeTemporaryCopies();
    QCoreApplication::exit(0);
}

void MainWindowQMLIntegrated::closeActiveWindow()
{
    xaDebug() << "void MainWindowQMLIntegrated::closeActiveWindow()";
    if (QWindow *window = QGuiApplication::focusWindow()) {
        xaDebug() << "found active window " << window->objectName();
        window->close();
        return;
    }
    close();
}
