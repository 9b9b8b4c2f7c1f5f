/*
 * Backs a QML window with a task panel, a calendar sidebar, quotes and stored window settings. For
 * the panel, updateModelForMyDay() turns the selected tab and the review settings into a query,
 * builds a new ActionModel on the MASTER connection, announces it and then releases the old one.
 * Adding a task writes through the current model and reads the list again. Ticking a task writes
 * and signals the change, while _ownWrite holds off a reload set off by that signal. No list is
 * read before setRootObject() has supplied an item, and a reload request for a hidden window is
 * left to windowShown().
 */
#include "ui/XAMyDayHandler.h"
#include "core/SpecialList.h"

#include "core/AppGlobals.h"
#include "core/LocaleHelper.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "platform/XAOSXHelper.h"
#include "platform/XAOSXSupport.h"
#include "ui/XACalendarModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlDatabase>
#include <QTimer>

namespace {
const char kMaster[] = "MASTER";

QJsonArray bundledQuotes()
{
    // Read once per run. A file that does not open, or whose content is not a JSON array, gives an
    // empty array that is kept as well, so callers must handle a count of 0.
    static const QJsonArray quotes = [] {
        QFile file(QStringLiteral(":/myday/QMLUI/MyDay/quotes.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonArray();
        return QJsonDocument::fromJson(file.readAll()).array();
    }();
    return quotes;
}
} // namespace

void XAMyDayHandler::setWindowLook(double scale, bool firstRun)
{
    if (_windowScale == scale && _firstRun == firstRun)
        return;
    _windowScale = scale;
    _firstRun = firstRun;
    emit windowLookChanged();
}

void XAMyDayHandler::setLoadAnimation(bool on)
{
    if (_loadAnimation == on)
        return;
    _loadAnimation = on;
    emit windowLookChanged();
}

XAMyDayHandler::XAMyDayHandler(QObject *parent)
    : QObject(parent)
{
    // Owned by this object and never null: setXACalendarModel() ignores a null model, so the other
    // methods use the pointer without a check.
    _calendarModel = new XACalendarModel(QDateTime(), QDateTime(), nullptr);
}

XAMyDayHandler::~XAMyDayHandler()
{
    delete _model;
    delete _calendarModel;
}

// --- Calendar -------------------------------------------------------------------------

void XAMyDayHandler::setEventStore(void *eventStore)
{
    _calendarModel->setEventStore(eventStore);
    // The flag follows the pointer: a null store switches it off. The call also emits
    // calendarChanged.
    setGlobalEventStoreEnabled(eventStore != nullptr);
}

void XAMyDayHandler::setXACalendarModel(XACalendarModel *model)
{
    if (model && model != _calendarModel) {
        // Takes ownership of the new model and frees the old one, so pointers obtained earlier
        // from calendarModelObject() become invalid. The signal below follows even when the model
        // is unchanged.
        delete _calendarModel;
        _calendarModel = model;
    }
    emit calendarChanged();
}

void XAMyDayHandler::setGlobalEventStoreEnabled(bool enabled)
{
    _globalEventStoreEnabled = enabled;
    emit calendarChanged();
}

void XAMyDayHandler::showCalendarSidebar()
{
    setCalendarDockExpanded(true);
}

void XAMyDayHandler::hideCalendarSidebar()
{
    setCalendarDockExpanded(false);
}

void XAMyDayHandler::eventStoreDidChangeInfo()
{
    xaDebug() << "void XAMyDayHandler::eventStoreDidChangeInfo()";
    reloadCalendar();
}

void XAMyDayHandler::reloadCalendar()
{
    _calendarModel->reloadFromEventStore();
    _calendarModel->reload();
    // Passing the current model replaces nothing; it only emits calendarChanged, so that the view
    // reads the model again.
    setXACalendarModel(_calendarModel);
}

void XAMyDayHandler::iosCalendarRequestAccessGranted()
{
    globalIOSCalendarRequestAccessGranted();
}

void XAMyDayHandler::iosCalendarRequestAccessFailed()
{
    globalIOSCalendarRequestAccessFailed();
}

void XAMyDayHandler::showEventInCalendar()
{
    XAOSXHelper::eventShowInCalendar(XAClock::now());
}

void XAMyDayHandler::showEventInCalendar(QString itemIdentifier)
{
    xaDebug() << "void XAMyDayHandler::showEventInCalendar(QString)" << itemIdentifier;
    XAOSXHelper::eventShowInCalendar(XAClock::now());
}

void XAMyDayHandler::showCalendarPreferences()
{
    emit requestShowCalendarPreferences();
}

void XAMyDayHandler::writeCalendarSidebarSetting(bool state)
{
    QSettings().setValue(QStringLiteral("MainWindow/calendarDock"), state);
}

// --- Root item ------------------------------------------------------------------------

QObject *XAMyDayHandler::calendarModelObject() const
{
    return _calendarModel;
}

void XAMyDayHandler::setCalendarDockExpanded(bool expanded)
{
    if (_calendarDockExpanded == expanded)
        return;
    _calendarDockExpanded = expanded;
    emit calendarChanged();
}

void XAMyDayHandler::setSelectedTab(int tab)
{
    if (_selectedTab == tab)
        return;
    // Only the number changes here; the list of the new tab is read by the next
    // updateModelForMyDay().
    _selectedTab = tab;
    emit selectedTabChanged();
}

QObject *XAMyDayHandler::taskModel() const
{
    return _panelModel.data();
}

void XAMyDayHandler::setRootObject(QQuickItem *item)
{
    _root = item;
    // Both calls store what is already set. They are made for their calendarChanged signal, now
    // that a root item exists.
    setXACalendarModel(_calendarModel);
    setGlobalEventStoreEnabled(_globalEventStoreEnabled);
}

void XAMyDayHandler::setMainWindowController(QObject *item)
{
    _mainWindowController = item;
}

void XAMyDayHandler::setVibrancy(QPlatformWindow *window)
{
    XAOSXSupport::setVibrancyForWindow(window, 1, false);
}

bool XAMyDayHandler::isVisible() const
{
    if (!_root) {
        xaDebug() << "NO ROOT OBJECT - BAILING OUT";
        return false;
    }
    // Inside a window the window's visibility decides, even if the item itself is hidden; the
    // item's own flag counts only without a window.
    if (QQuickWindow *window = _root->window())
        return window->isVisible();
    return _root->isVisible();
}

// --- Window settings ------------------------------------------------------------------

int XAMyDayHandler::windowPrefsWidth() const
{
    const double scale = pixelScaleFactor();
    const int width = QSettings().value(QStringLiteral("XAMyDayHandlerWindowWidth"), int(640 * scale)).toInt();
    // The minimum applies to a stored width too, and only the default and the minimum are scaled.
    // At scale 2 the default is 1280, and a stored 500 becomes 640.
    return qMax(width, int(320 * scale));
}

int XAMyDayHandler::windowPrefsHeight() const
{
    const double scale = pixelScaleFactor();
    const int height = QSettings().value(QStringLiteral("XAMyDayHandlerWindowHeight"), int(460 * scale)).toInt();
    return qMax(height, int(260 * scale));
}

void XAMyDayHandler::windowPrefsWidthChanged(int width)
{
    QSettings settings;
    settings.setValue(QStringLiteral("XAMyDayHandlerWindowWidth"), width);
    // Writes the value out at once instead of at some later point.
    settings.sync();
}

void XAMyDayHandler::windowPrefsHeightChanged(int height)
{
    QSettings settings;
    settings.setValue(QStringLiteral("XAMyDayHandlerWindowHeight"), height);
    settings.sync();
}

void XAMyDayHandler::closing(QQuickCloseEvent *event)
{
    Q_UNUSED(event)
    QSettings settings;
    settings.setValue(QStringLiteral("restoreStateMyDayViewOnStartup"), QStringLiteral("0"));
    settings.sync();
}

int XAMyDayHandler::lastQOTDIndex()
{
    return QSettings().value(QStringLiteral("lastQOTDIndex"), 0).toInt();
}

void XAMyDayHandler::setLastQOTDIndex(int index)
{
    QSettings settings;
    settings.setValue(QStringLiteral("lastQOTDIndex"), index);
    settings.sync();
}

QString XAMyDayHandler::quoteServiceURL()
{
    return QSettings().value(QStringLiteral("myDayQuoteServiceURL")).toString().trimmed();
}

int XAMyDayHandler::bundledQuoteCount()
{
    return bundledQuotes().size();
}

QVariantMap XAMyDayHandler::bundledQuote(int index)
{
    const QJsonArray quotes = bundledQuotes();
    if (quotes.isEmpty())
        return QVariantMap();
    const int n = quotes.size();
    // Wraps any index into the list, negative ones included, because % keeps the sign of the left
    // operand. With 10 quotes, 12 gives 2, and -1 gives (-1 + 10) % 10 = 9, the last one.
    return quotes.at(((index % n) + n) % n).toObject().toVariantMap();
}

void XAMyDayHandler::reenableFirstRun()
{
    QSettings settings;
    if (settings.contains(QStringLiteral("firstRunDialog5Disabled")))
        settings.remove(QStringLiteral("firstRunDialog5Disabled"));
}

void XAMyDayHandler::disableFirstRun()
{
    QSettings settings;
    settings.setValue(QStringLiteral("firstRunDialog5Disabled"), QStringLiteral("1"));
    settings.sync();
}

// --- Navigation and drops -------------------------------------------------------------

void XAMyDayHandler::activateApp()
{
    // Without a main window controller nothing is asked to come forward; goTo() still emits its
    // own signal in that case.
    if (_mainWindowController)
        emit activationRequested();
}

void XAMyDayHandler::bringAppToFront()
{
    activateApp();
}

void XAMyDayHandler::goTo(const QString &uid)
{
    activateApp();
    emit goToProject(uid);
}

void XAMyDayHandler::activateInbox()
{
    goTo(SpecialList::Inbox);
}

void XAMyDayHandler::activateReviewToday()
{
    goTo(SpecialList::Today);
}

void XAMyDayHandler::activateReviewTomorrow()
{
    goTo(SpecialList::Tomorrow);
}

void XAMyDayHandler::activateReviewOverdue()
{
    goTo(SpecialList::Overdue);
}

void XAMyDayHandler::dropURLOnMap(int x, int y, QString uri, QString urlname, QString projectUID,
                                  QString modelTypeTag, QString comment)
{
    // F gives 0 and C gives 2; any other tag, an empty one included, keeps 1.
    int modelType = 1;
    if (modelTypeTag == QLatin1String("F"))
        modelType = 0;
    else if (modelTypeTag == QLatin1String("C"))
        modelType = 2;
    emit processDropURLOnMap(x, y, uri, urlname, projectUID, modelType, comment);
}

// --- Task panel -----------------------------------------------------------------------

void XAMyDayHandler::setModel(ActionModel *model)
{
    // The previous model is not freed here; the caller has to do that. The sync controller is
    // handed over here and in setPrivateCloudSyncController(), so the two setters may be called in
    // either order.
    _model = model;
    if (_model)
        _model->setPrivateCloudSyncController(_cloud);
}

void XAMyDayHandler::setPrivateCloudSyncController(XAPrivateCloudSyncController *controller)
{
    _cloud = controller;
    if (_model)
        _model->setPrivateCloudSyncController(_cloud);
}

void XAMyDayHandler::reloadModelRequested(QString modifiedTaskUID)
{
    xaDebug() << "void XAMyDayHandler::reloadModelRequested(QString)" << modifiedTaskUID;
    reloadModelRequested();
}

void XAMyDayHandler::reloadModelRequested()
{
    // Emitted before the checks, so listeners hear of each request even when the panel's list is
    // not read again.
    emit reloadRequested();
    // A tick made in this panel must not rebuild its list: that would clear _completedOccurrences,
    // and taking back the tick of an occurrence would no longer find the stored task.
    if (_ownWrite)
        return;
    if (!_root || !isVisible()) {
        _stale = true;
        return;
    }
    updateModelForMyDay();
}

void XAMyDayHandler::windowShown()
{
    // Reads the list unconditionally, which also covers reload requests that came in while the
    // window was hidden.
    updateModelForMyDay();
}

void XAMyDayHandler::instantiateModel()
{
    ListQuery listQuery;
    // Only gives addTaskFromMyDay() something to write through before the first list is read.
    // _panelModel stays unset, so taskModel() does not hand this model to the panel.
    auto *model = new ActionModel(QSqlDatabase::database(QLatin1String(kMaster)), listQuery);
    delete _model;
    setModel(model);
}

void XAMyDayHandler::updateModelForMyDay()
{
    if (!_root) {
        xaDebug() << "NO ROOT OBJECT - BAILING OUT";
        return;
    }
    QSettings settings;
    // One bit per kind of date, each on by default, which gives 7; with the start date switched
    // off it is 1 + 4 = 5. These settings are separate from the notifyOn ones used for reminders.
    int reviewScope = 0;
    if (settings.value(QStringLiteral("reviewScopeOnNextReviewDate"), 1).toInt() > 0)
        reviewScope |= 1;
    if (settings.value(QStringLiteral("reviewScopeOnStartDate"), 1).toInt() > 0)
        reviewScope |= 2;
    if (settings.value(QStringLiteral("reviewScopeOnDueDate"), 1).toInt() > 0)
        reviewScope |= 4;
    ListQuery listQuery;
    int sortOrder = 0;
    switch (_selectedTab) {
    case 2:
        // The overdue window of the next steps: the overdue tasks and the
        // missed occurrences of repeating tasks (the last one of each), as
        // the main window's Overdue and the badge have them.
        listQuery.uid = SpecialList::NextSteps;
        listQuery.startDate = ActionModel::getStartDateTime(SpecialList::Overdue);
        listQuery.endDate = ActionModel::getEndDateTime(SpecialList::Overdue);
        sortOrder = 6;
        break;
    // The inbox gets no start or end date, so unlike the other two tabs it is not limited to a
    // time window.
    case 1: listQuery.uid = SpecialList::Inbox; break;
    default: {
        // Today's window of the next steps: the tasks of the day and the
        // day's occurrences of repeating tasks, as the main window's Today,
        // the badge and the reminders have them.
        const QDate today = XAClock::today();
        listQuery.uid = SpecialList::NextSteps;
        listQuery.startDate = XADayWindow::dayStart(today);
        listQuery.endDate = XADayWindow::dayEnd(today);
        break;
    }
    }
    listQuery.structureFlag = 1;
    listQuery.sortOrder = sortOrder;
    listQuery.reviewScope = reviewScope;
    listQuery.showRecentlyCompleted = false;
    auto *model = new ActionModel(QSqlDatabase::database(QLatin1String(kMaster)), listQuery);
    // The entries belong to ticks made in the list being replaced. After this, an untick acts on
    // the very uid it is given.
    _completedOccurrences.clear();
    // setModel() overwrites the pointer without freeing the model. The old one has to stay alive
    // until taskModelChanged has been handled, because the panel still reads from it up to then.
    ActionModel *previous = _model;
    setModel(model);
    // Must be set before the signal, since taskModel() returns this pointer to whoever reads the
    // property in response.
    _panelModel = model;
    emit taskModelChanged();
    // The panel has let go of the previous model now.
    if (previous)
        previous->deleteLater();
    _stale = false;
    xaDebug() << "MODEL UPDATED";
    emit modelReloaded();
}

bool XAMyDayHandler::hasOpenSubtasks(QString uid)
{
    return _model ? _model->hasOpenSubtasks(uid) : false;
}

QDateTime XAMyDayHandler::reviewSlotForToday(const QDateTime &now)
{
    const int hour = now.time().hour();
    // Picks the next of the slots 9, 12, 17, 20 and 22 by the full hour: 8:59 gives 9:00, 9:00
    // gives 12:00 and 14:30 gives 17:00. From 20:00 on it is 22:00 of the same day, so the date
    // remains today.
    int slot = 22;
    if (hour <= 8)
        slot = 9;
    else if (hour <= 11)
        slot = 12;
    else if (hour <= 16)
        slot = 17;
    else if (hour <= 19)
        slot = 20;
    return XAHelper::wallClockDateTime(now.date(), QTime(slot, 0), now);
}

QString XAMyDayHandler::addTaskFromMyDay(QString task)
{
    if (!_root)
        return QString();
    // No model exists until the first list has been read, so one is made for the write.
    if (!_model)
        instantiateModel();
    if (!_model)
        return QString();
    const QDateTime now = XAClock::now();
    QString review;
    switch (_selectedTab) {
    case 2:
        // Yesterday at 9:00, so that a task added on the overdue tab is itself overdue and belongs
        // to the list being shown.
        review = XAHelper::qDateTimeToSQLDate(
            XAHelper::wallClockDateTime(now.date().addDays(-1), QTime(9, 0), now));
        break;
    case 1:
        // On the inbox tab the review date stays empty.
        break;
    default:
        review = XAHelper::qDateTimeToSQLDate(reviewSlotForToday(now));
        break;
    }
    const QString uid = _model->appendRowAsSibling(-1, QModelIndex(), 0, task, QString(), review, QString(), true);
    // Replaces _model, so model pointers or indexes from before this call must not be used after
    // it.
    updateModelForMyDay();
    emit invalidateProject(SpecialList::Inbox);
    emit invalidateTask(uid, true);
    return uid;
}

// Returns the state the row should show afterwards, not whether the call succeeded: true only
// after a completion was written, false for a reopened task and for each refused or postponed
// completion.
bool XAMyDayHandler::setCompletedStateForUID(bool completed, QString uid)
{
    if (!_model)
        return false;
    // take() also removes the entry. If ticking R stored and completed T, unticking R finds T here
    // and reopens T, while R itself is left alone.
    if (!completed) {
        // A tick taken back on an occurrence reopens the task stored for it.
        const QString instance = _completedOccurrences.take(uid);
        if (!instance.isEmpty())
            uid = instance;
    }
    if (_model->hasOpenSubtasks(uid))
        return false;
    if (!completed) {
        _model->uncompleteItem(uid);
        passOnOwnWrite(uid, false);
        return false;
    }
    const QModelIndex index = _model->indexForUID(uid, QString());
    const auto cell = [&index](const char *field) {
        return index.sibling(index.row(), ActionModel::getColumnFromFieldName(QLatin1String(field))).data(Qt::EditRole).toString();
    };
    // A row with a repeat_dt and no repeat_super_uid is an occurrence that has no task of its own
    // yet. Other rows go on to the checks below.
    if (index.isValid() && !cell("repeat_dt").isEmpty() && cell("repeat_super_uid").isEmpty()) {
        // The day's occurrence of a repeating task: stored as a task of its
        // own, which is completed; the repeating task goes on.
        if (!_model->createRepeatPatternInstance(index))
            return false;
        // Reads the same row again, which must now carry the uid of the stored task. If it is
        // empty or unchanged, there is no separate task, and completing it would hit the repeating
        // task instead.
        const QString instance = cell("uid");
        if (instance.isEmpty() || instance == uid)
            return false;
        _model->completeItem(instance, QString());
        // Keyed by the uid the caller passed in, so that a later untick with that uid finds the
        // stored task.
        _completedOccurrences.insert(uid, instance);
        // The main window lists the occurrence by its repeating task.
        passOnOwnWrite(instance, true);
        return true;
    }
    // Completing a repeating task itself ends every occurrence: the main
    // window's completion asks first; the row shows the answer when the
    // list is read again.
    if (!_model->getValueFromSQL(QStringLiteral("select repeat from aiitems where uid=?"), {uid}).toString().isEmpty()) {
        emit repeatingTaskCompletionRequested(uid);
        return false;
    }
    _model->completeItem(uid, QString());
    passOnOwnWrite(uid, false);
    return completed;
}

void XAMyDayHandler::passOnOwnWrite(const QString &uid, bool fullReloadIfNotFound)
{
    // Set before the signals, because a receiver may call reloadModelRequested() while they are
    // still being delivered.
    _ownWrite = true;
    emit invalidateProject(SpecialList::Inbox);
    emit invalidateTask(uid, fullReloadIfNotFound);
    // After the window's refresh of this turn.
    QTimer::singleShot(0, this, [this]() { _ownWrite = false; });
}

QString XAMyDayHandler::dayMarkupFromDateTime(QDateTime dt)
{
    if (!dt.isValid())
        return QString();
    // Converted before the dates are compared: 23:30 UTC is already 01:30 of the next day at two
    // hours ahead. Today's values show as a time, others as a date.
    const QDateTime local = dt.toLocalTime();
    if (local.date() == XAClock::today())
        return QLocale::system().toString(local.time(), LocaleHelper::shortTimePattern(QLocale::system()));
    return QLocale::system().toString(local.date(), QLocale::ShortFormat);
}
