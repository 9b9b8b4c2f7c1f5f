// Add and delete commands, and tasks handed in from outside (text and files
// sent to the program, links dropped on My Day).
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/SpecialList.h"

#include "core/AppGlobals.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XATheme.h"
#include "models/ActionModel.h"
#include "platform/XAOSXSupport.h"
#include "ui/AIDesktopInfoViewer.h"

#include <QDropEvent>
#include <QSettings>

// Turns add, delete and drop commands into calls on the task dock, which does the actual work. The
// add commands differ only in two numbers handed to addNewItem: the kind of item (-1 default, 0
// action, 1 information, 2 decision) and the level (0 sublevel, 1 current, 2 top, or the caller's
// value). Text and files handed in from outside switch to the Inbox first and end in a message
// saying whether the task was saved. Dropped images, links and texts share one template that
// creates the task, attaches the content, refreshes the map and selects the task. Without a dock
// the commands add nothing, and only the handed-in text and files report that.
void MainWindowQMLIntegrated::addNewItemAsDefault(int addAtLevel)
{
    xaDebug() << "void MainWindowQMLIntegrated::addNewItemAsDefault(int addAtLevel)" << addAtLevel;
    if (_actionDockWidget)
        _actionDockWidget->addNewItem(-1, addAtLevel, true, QString(), true);
}

void MainWindowQMLIntegrated::addNewItemAtSublevelAsDefault()
{
    if (_actionDockWidget)
        _actionDockWidget->addNewItem(-1, 0, true, QString(), true);
}

void MainWindowQMLIntegrated::addNewItemAtCurrentLevelAsDefault()
{
    if (_actionDockWidget)
        _actionDockWidget->addNewItem(-1, 1, true, QString(), true);
}

void MainWindowQMLIntegrated::addNewItemAtTopLevelAsDefault()
{
    if (_actionDockWidget)
        _actionDockWidget->addNewItem(-1, 2, true, QString(), true);
}

void MainWindowQMLIntegrated::addNewItemAsAction(int addAtLevel)
{
    if (_actionDockWidget)
        _actionDockWidget->addNewItem(0, addAtLevel, true, QString(), true);
}

void MainWindowQMLIntegrated::addNewItemAsInformation(int addAtLevel)
{
    if (_actionDockWidget)
        _actionDockWidget->addNewItem(1, addAtLevel, true, QString(), true);
}

void MainWindowQMLIntegrated::addNewItemAsDecision(int addAtLevel)
{
    if (_actionDockWidget)
        _actionDockWidget->addNewItem(2, addAtLevel, true, QString(), true);
}

// Passes -1 as the level, so the dock receives -1 for both kind and level.
void MainWindowQMLIntegrated::qmlAddButtonPressed()
{
    addNewItemAsDefault(-1);
}

void MainWindowQMLIntegrated::delSelectedItem()
{
    xaDebug() << "void MainWindowQMLIntegrated::delSelectedItem()";
    if (_actionDockWidget)
        _actionDockWidget->delSelectedItem();
}

void MainWindowQMLIntegrated::showInfoPanel(const QString &text)
{
    // Each panel lives for one message and frees itself once it has faded.
    auto *panel = new AIDesktopInfoViewer(nullptr, tr("Info Panel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->showToFade(text);
}

void MainWindowQMLIntegrated::addItemRequestedByOSService(const QString &title, const QString &note,
                                                          const QString &targetUID, int option)
{
    xaDebug() << "void MainWindowQMLIntegrated::addItemRequestedByOSService(QString, QString, QString, int)" << title
              << "note length" << note.size() << targetUID << option;
    goToInbox();
    // A missing dock short-circuits to false, so it is reported as not saved just like a failed
    // write. The last argument tells the dock how to take the second one: false for note text,
    // true for a file path.
    const bool saved = _actionDockWidget && _actionDockWidget->addItemByOSService(title, note, targetUID, option, false);
    reportOutsideAdd(saved, title);
}

void MainWindowQMLIntegrated::addDroppedFileRequestedByOSService(const QString &title, const QString &filepath,
                                                                 const QString &targetUID, int option)
{
    xaDebug() << "void MainWindowQMLIntegrated::addDroppedFileRequestedByOSService(QString, QString, QString, int)"
              << title << filepath << targetUID << option;
    goToInbox();
    const bool saved =
        _actionDockWidget && _actionDockWidget->addItemByOSService(title, filepath, targetUID, option, true);
    reportOutsideAdd(saved, title);
}

void MainWindowQMLIntegrated::reportOutsideAdd(bool saved, const QString &title)
{
    if (saved) {
        showInfoPanel(tr("Task added to Inbox"));
        return;
    }
    // The sender of a hand-over is answered "not saved" and keeps its text.
    if (_osxSupport)
        _osxSupport->reportRequestNotSaved();
    // The title is cut to keep the panel short: of a 200-character title the first 80 are quoted.
    showInfoPanel(tr("Not saved: the task \"%1\" could not be written to the database.").arg(title.left(80)));
}

// Does nothing, and shows no message, while there is no map widget.
void MainWindowQMLIntegrated::dropURLOnMap(int x, int y, const QString &uri, const QString &urlname,
                                           const QString &projectUID, int modelType, const QString &comment)
{
    if (AIActionMapWidget *map = actionMapWidget())
        map->dropURLOnMap(x, y, uri, urlname, projectUID, modelType, comment);
}

namespace {
// Adds the task of another build's drop and refreshes its row (the whole
// board in the kanban view), then selects it for editing.
template<typename Attach>
void addDroppedTask(AIActionDockWidget *dock, const QString &title, Attach attach)
{
    if (!dock)
        return;
    // The returned uid is the only sign of success. When it is empty, nothing is attached,
    // refreshed or selected.
    const QString uid = dock->addNewItem(-1, 2, false, title, false);
    if (uid.isEmpty())
        return;
    // The content is attached before the refresh below, so the reloaded row can already include
    // it. The callers' lambdas capture by reference, which holds only because attach runs here,
    // before this function returns; don't defer it.
    if (ActionModel *model = dock->model())
        attach(model, uid);
    AIActionMapWidget *map = dock->mapWidget();
    // The kanban view reloads its model's items before the map redraws from them; the other styles
    // reload just the new task.
    if (map && map->mapStyle() == AIActionMapWidget::XA_MapStyles(4)) {
        if (map->model())
            map->model()->reloadItems();
        map->reload(true);
    } else if (map) {
        map->reloadTask(uid);
    }
    dock->updateAndSelect(uid, true);
}
} // namespace

void MainWindowQMLIntegrated::addDroppedImageRequestedByOSService(const QByteArray &baImage, const QString &title)
{
    xaDebug() << "void MainWindowQMLIntegrated::addDroppedImageRequestedByOSService(QByteArray, QString)" << title;
    addDroppedTask(_actionDockWidget, title, [&](ActionModel *model, const QString &uid) {
        model->addImageToUID(baImage, uid, QStringLiteral("PictureMemo"), QStringLiteral("Image"));
    });
}

void MainWindowQMLIntegrated::addDroppedUrlRequestedByOSService(const QString &url, const QString &title)
{
    xaDebug() << "void MainWindowQMLIntegrated::addDroppedUrlRequestedByOSService(QString, QString)" << title;
    // An untitled link takes its address as the title and still carries it as an attachment.
    addDroppedTask(_actionDockWidget, title.isEmpty() ? url : title,
                   [&](ActionModel *model, const QString &uid) { model->addURLAttachmentToUID(url, uid); });
}

void MainWindowQMLIntegrated::addDroppedTextRequestedByOSService(const QString &text, const QString &title)
{
    xaDebug() << "void MainWindowQMLIntegrated::addDroppedTextRequestedByOSService(QString, QString)" << text << title;
    // Untitled text becomes the title as well as the comment, so the comment holds the full text
    // either way.
    addDroppedTask(_actionDockWidget, title.isEmpty() ? text : title,
                   [&](ActionModel *model, const QString &uid) { model->setCommentForUID(uid, text); });
}

// The target does not choose the list: the item goes to the Inbox in each case. Today and Tomorrow
// only add a review time and change the message; with other targets the review time stays invalid,
// meaning none.
void MainWindowQMLIntegrated::addNewDropItem(QDropEvent *event, const QString &targetUID)
{
    xaDebug() << "MainWindowQMLIntegrated::addNewDropItem";
    if (!event || !_actionDockWidget)
        return;
    QString label = tr("Inbox");
    QDateTime review;
    QSettings settings;
    if (targetUID == SpecialList::Today) {
        const int offset = settings.value(QStringLiteral("dropFrameTimeOffsetToday"), 0).toInt();
        // The stored offset is in hours: with 2, a drop at 14:00 is set for review at 16:00.
        // Widening to qint64 first keeps the multiplication from overflowing an int.
        review = XAClock::now().addSecs(qint64(offset) * 3600);
        label = tr("Inbox for review today");
    } else if (targetUID == SpecialList::Tomorrow) {
        const int offset = settings.value(QStringLiteral("dropFrameTimeOffsetTomorrow"), 0).toInt();
        xaDebug() << "timeOffset: " << offset;
        // Same offset, then one calendar day later: with 2, a drop at 14:00 gives 16:00 tomorrow.
        review = XAClock::now().addSecs(qint64(offset) * 3600).addDays(1);
        label = tr("Inbox for review tomorrow");
    }
    _actionDockWidget->addNewDropItem(event, true, SpecialList::Inbox, review, QString());
    // Reporting a copy tells the drag's source to keep its original; a move could make it delete
    // the data.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Built here instead of through showInfoPanel, because the font has to be set before the text
    // is shown. The size follows the pixel scale: a factor of 1.5 gives 36.
    auto *panel = new AIDesktopInfoViewer(nullptr, tr("Info Panel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    if (xaTheme())
        panel->setFont(xaTheme()->ultraLightFont(int(pixelScaleFactor() * 24)));
    panel->showToFade(tr("URL added to ") + label);
    // Needed only when a review time was set, since that is what can change the day's lists.
    if (targetUID == SpecialList::Today || targetUID == SpecialList::Tomorrow)
        _actionDockWidget->dayBreakUpdate(true);
    xaDebug() << "MainWindowQMLIntegrated Add new Drop-Item as Sibling completed.";
}

void MainWindowQMLIntegrated::addURLToDatabase(const QUrl &url)
{
    // An empty URL would otherwise create a task with an empty title.
    if (url.toString().isEmpty() || !_actionDockWidget)
        return;
    _actionDockWidget->addNewItem(url, url.toString());
}
