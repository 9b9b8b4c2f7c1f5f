// The work area's file members, by the names QML, the task list and the
// library call: each hands on to a WorkAreaFiles.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaFiles.h"

#include <QTimer>

// --- Template files -------------------------------------------------------------------
void AIActionMapWidget::exportSelectedProject()
{
    QTimer::singleShot(1, this, &AIActionMapWidget::_exportSelectedProject);
}
void AIActionMapWidget::_exportSelectedProject() { WorkAreaFiles(this).exportSelectedProject(); }
void AIActionMapWidget::importProjectFromChosenTemplateFile()
{
    WorkAreaFiles(this).importProjectFromChosenTemplateFile();
}
void AIActionMapWidget::revealFolder(QString basefn) { WorkAreaFiles::revealFolder(basefn); }
void AIActionMapWidget::openUrl(QString url) { WorkAreaFiles::openUrl(url); }

// --- Image export ---------------------------------------------------------------------
void AIActionMapWidget::grabWindowToFile(QString filePath) { WorkAreaFiles(this).grabWindowToFile(filePath); }
void AIActionMapWidget::grabScreenshotToFile(QString filePath)
{
    WorkAreaFiles(this).grabScreenshotToFile(filePath);
}
void AIActionMapWidget::_grabToFileCompleted(QString filePath) { WorkAreaFiles::grabToFileCompleted(filePath); }
void AIActionMapWidget::_grabToFileFailed(QString filePath) { WorkAreaFiles::grabToFileFailed(filePath); }
