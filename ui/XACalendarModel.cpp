/*
 * Turns the events of a borrowed event store into rows under one hidden root item and serves them
 * through Qt's item model interface. Setting the store, reloadFromEventStore() and reloadItems()
 * lead to rebuild(), which empties the root and fills it again for the fixed period or day by day.
 * Views then read through index() and data(); the internal pointer of an index is the CalendarItem
 * itself, so an index is valid only until the next rebuild. Subtitles, day names and icons are
 * worked out from the row's values at each read. Without a store the model has no rows.
 */
#include "ui/XACalendarModel.h"
#include "core/SpecialList.h"

#include "core/AppGlobals.h"
#include "core/CalendarItem.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "platform/XAOSXHelper.h"

#include <QColor>
#include <QIcon>
#include <QSettings>
#include <QSize>

namespace {
// The order must follow the Columns enum, because a column number is used directly as the index
// into this table.
const char *const kFieldNames[XACalendarModel::ColumnCount] = {
    "title", "calendar", "itemIdentifier", "itemExternalIdentifier", "notes", "location", "URL",
    "allDayEvent", "startDate", "endDate", "hasAlarms", "timezone", "color", "LEVEL"};

int agendaDays()
{
    // Read again at each agenda rebuild, so a changed setting takes effect with the next one.
    switch (QSettings().value(QStringLiteral("calsidebarPeriodeSelection"), 0).toInt()) {
    case 1:
        return 7;
    case 2:
        return 14;
    case 3:
        return 21;
    case 4:
        return 28;
    default:
        return 5;
    }
}

// The start of day k after now (local time): its midnight, or its first
// moment where the clocks skip midnight.
QDateTime midnightOfDay(const QDateTime &now, int k)
{
    return XADayWindow::dayStart(now.toLocalTime().date().addDays(k));
}

// Whether a time is a day's start: 00:00, or 01:00 on a day that has no
// midnight.
bool startsDay(const QDateTime &time)
{
    return (time.time().hour() == 0 && time.time().minute() == 0) || time == XADayWindow::dayStart(time.date());
}

bool sameHourMinute(const QTime &a, int hour, int minute)
{
    return a.hour() == hour && a.minute() == minute;
}
} // namespace

XACalendarModel::XACalendarModel(const QDateTime &from, const QDateTime &till, QObject *parent)
    : QAbstractItemModel(parent)
    , _from(from)
    , _till(till)
{
    // The root item doubles as the header row: headerData() and columnCount() read from it. It
    // therefore needs a value for each column, with an invalid colour and the level -1 at the end.
    QList<QVariant> header;
    for (int c = 0; c < LevelColumn; ++c)
        header << (c == ColorColumn ? QVariant(QColor()) : QVariant(QString::fromLatin1(kFieldNames[c])));
    header << QStringLiteral("-1");
    _root = new CalendarItem(header);
    // No store is set yet, so this leaves the model empty, and nothing can be connected yet to
    // hear its signal.
    rebuild();
}

XACalendarModel::~XACalendarModel()
{
    delete _root;
}

void XACalendarModel::setEventStore(void *store)
{
    // The pointer is used again at each later rebuild, so the store must stay alive until another
    // one or null is set here.
    _eventStore = store;
    rebuild();
}

void XACalendarModel::reloadFromEventStore()
{
    rebuild();
}

// The rows stay; the views lay them out again (each layout change is
// announced before it happens, as views and proxies expect).
void XACalendarModel::reload()
{
    // Font and row height depend on this kind of state, so the same pair of signals is also sent
    // by the two setters for font size and icon style.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void XACalendarModel::reloadItems()
{
    rebuild();
    emit calendarListDidReload();
}

void XACalendarModel::reloadIndex(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    emit dataChanged(this->index(index.row(), 0, index.parent()),
                     this->index(index.row(), LevelColumn, index.parent()));
}

void XACalendarModel::setFontSizeByIndex(int index)
{
    emit layoutAboutToBeChanged();
    _fontSizeIndex = index;
    emit layoutChanged();
}

void XACalendarModel::setIconStyleByIndex(int index)
{
    emit layoutAboutToBeChanged();
    _iconStyleIndex = index;
    emit layoutChanged();
}

QString XACalendarModel::getFieldNameFromColumn(int column)
{
    if (column < 0 || column >= ColumnCount)
        return QString();
    return QString::fromLatin1(kFieldNames[column]);
}

int XACalendarModel::getColumnFromFieldName(const QString &name)
{
    for (int c = 0; c < ColumnCount; ++c)
        if (name == QLatin1String(kFieldNames[c]))
            return c;
    return -1;
}

// The rows are deleted between the two reset calls, since indexes hold plain pointers to them. The
// signal follows endResetModel() so that receivers already see the new rows.
void XACalendarModel::rebuild()
{
    beginResetModel();
    setupModelDataFromCalendarStore(_root);
    endResetModel();
    emit calendarListDidReload();
}

void XACalendarModel::setupModelDataFromCalendarStore(CalendarItem *parent)
{
    // Each row is taken out of its parent before it is deleted, so the parent holds no pointer to
    // a deleted row. Taking row 0 each time works until none is left.
    while (parent->childCount() > 0) {
        CalendarItem *row = parent->child(0);
        parent->removeChild(row);
        delete row;
    }
    if (!_eventStore) {
        xaDebug() << " NO EVENT STORE - BAILING OUT";
        return;
    }
    if (_from.isValid() && _till.isValid()) {
        setupModelDataFromCalendarStore(parent, _from, _till);
        return;
    }
    // Read once for the whole loop, so the groups stay consecutive even if midnight passes while
    // they are built.
    const QDateTime now = XAClock::now();
    const int days = agendaDays();
    for (int n = 1; n <= days; ++n) {
        // Group n runs from the start of day n - 1 to the start of day n, counted from today. On
        // 10 March, n = 1 covers 10 March and n = 3 covers 12 March. Counting by date instead of
        // adding 24 hours keeps this right when the clocks change.
        const QDateTime start = midnightOfDay(now, n - 1);
        const QDateTime end = midnightOfDay(now, n);
        QString title;
        QString uid;
        if (n == 1) {
            title = QString::number(start.date().day()) + QLatin1Char(' ') + tr("TODAY");
            uid = SpecialList::Today;
        } else if (n == 2) {
            title = QString::number(start.date().day()) + QLatin1Char(' ') + tr("TOMORROW");
            uid = SpecialList::Tomorrow;
        } else {
            title = QString::number(start.date().day()) + QLatin1Char(' ')
                + XAHelper::getWeekdayAsString(start.date()).toUpper();
            uid = SpecialList::ReviewDayPrefix + QString::number(n);
        }
        // The group row goes in before its events because both are children of the same parent;
        // the order of the rows alone shows which events belong to which day.
        parent->appendChild(createGroupNode(title, uid, start, end, parent));
        setupModelDataFromCalendarStore(parent, start, end);
    }
}

void XACalendarModel::setupModelDataFromCalendarStore(CalendarItem *parent, const QDateTime &start,
                                                      const QDateTime &end)
{
    if (!_eventStore)
        return;
    // The items in this list belong to this method: their values are copied into new rows and the
    // items are freed at the end.
    const QList<CalendarItem *> events = XAOSXHelper::calendarEventList(start, end, _eventStore);
    for (const CalendarItem *event : events) {
        QList<QVariant> values;
        // The columns before the colour are stored as text, so an event's start and end are
        // strings while a group row keeps QDateTime values.
        for (int c = 0; c < ColorColumn; ++c)
            values << event->data(c).toString();
        const QVariant colour = event->data(ColorColumn);
        // A value that is no colour becomes an invalid QColor, for which RealColorMarkerRole
        // answers an empty text.
        values << (colour.canConvert<QColor>() ? colour.value<QColor>() : QColor());
        values << 0;
        parent->appendChild(new CalendarItem(values, parent));
        xaDebug() << "XACalendarModel ADDS: " << values;
    }
    qDeleteAll(events);
}

// The 14 values must stand in the order of the Columns enum. The uid fills both identifier
// columns, and -2 in the last one tells data() that this row has no subtitle.
CalendarItem *XACalendarModel::createGroupNode(const QString &title, const QString &uid, const QDateTime &from,
                                               const QDateTime &till, CalendarItem *parent)
{
    return new CalendarItem({title, QString(), uid, uid, QString(), QString(), QString(), QString(), from, till,
                             QString(), QString(), QColor(), -2},
                            parent);
}

// An invalid index stands for the root, as is usual in Qt models, so rowCount() without a parent
// counts the top rows.
CalendarItem *XACalendarModel::nodeFor(const QModelIndex &index) const
{
    if (index.isValid())
        return static_cast<CalendarItem *>(index.internalPointer());
    return _root;
}

QModelIndex XACalendarModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex() refuses negative or too large rows and columns, so child() is asked only for a
    // row that exists.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    CalendarItem *child = nodeFor(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex XACalendarModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    // A row directly under the root reports no parent, because the root itself has no index.
    CalendarItem *parentNode = nodeFor(index)->parent();
    if (!parentNode || parentNode == _root)
        return QModelIndex();
    return createIndex(parentNode->row(), 0, parentNode);
}

int XACalendarModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 of a row can have children.
    if (parent.column() > 0)
        return 0;
    return nodeFor(parent)->childCount();
}

int XACalendarModel::columnCount(const QModelIndex &parent) const
{
    return nodeFor(parent)->columnCount();
}

Qt::ItemFlags XACalendarModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QVariant XACalendarModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return _root->data(section);
    return QVariant();
}

QHash<int, QByteArray> XACalendarModel::roleNames() const
{
    // The names of the base class are not merged in, so QML delegates see these names only.
    return {{SubjectRole, "subject"},
            {NameRole, "name"},
            {DayRole, "day"},
            {MonthRole, "month"},
            {WeekdayRole, "weekday"},
            {SubtitleRole, "subtitle"},
            {LevelRole, "level"},
            {UidRole, "uid"},
            {IconPathRole, "iconpath"},
            {IconPathSelectedRole, "iconpathSelected"},
            {RealColorMarkerRole, "realColorMarker"},
            {IsOpenedRole, "isOpened"},
            {HasChildrenRole, "hasChildren"}};
}

QDate XACalendarModel::startDateOf(const CalendarItem *item) const
{
    const QVariant start = item->data(StartDateColumn);
    // Group rows take this branch; event rows hold text and go on to the parsing below.
    if (start.type() == QVariant::DateTime)
        return start.toDateTime().date();
    // Stored text: its date part, the UTC date of the start.
    return QDate::fromString(start.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// Picks the shortest text that still describes the period, testing same day, next day and longer
// spans in turn. On one day, 09:00 to 09:00 gives one time, 09:00 to 10:30 two times and 00:00 to
// 23:59 "All day". From 22:00 to 01:00 the next day gives date and time twice.
QString XACalendarModel::subtitleForEvent(const QString &start, const QString &end, bool allDay)
{
    const QDateTime s = XAHelper::sqlDateToQDateTime(start);
    const QDateTime e = XAHelper::sqlDateToQDateTime(end);
    // These three helpers take the stored text and not a QDateTime, so a shifted end has to be
    // turned back into text first, as the all-day case below does.
    const auto time = [](const QString &text) { return XAHelper::sqlDateToLocaleDate(text, true); };
    const auto date = [](const QString &text) { return XAHelper::sqlDateToLocaleDateOnly(text); };
    const auto dateTime = [](const QString &text) { return XAHelper::sqlDateToLocaleDate(text); };
    const QString dash = QStringLiteral(" - ");
    const bool midnights = startsDay(s) && startsDay(e);
    if (s.date() == e.date()) {
        if (s.time() == e.time())
            return time(start);
        if (midnights)
            return date(start) + dash + date(end);
        if (startsDay(s) && sameHourMinute(e.time(), 23, 59))
            return tr("All day");
        return time(start) + dash + time(end);
    }
    if (s.date().addDays(1) == e.date()) {
        // Equal times on consecutive days also count as a whole day, so 14:00 to 14:00 the next
        // day reads "All day".
        if (s.time() == e.time() || midnights)
            return tr("All day", "Calendar View");
        return dateTime(start) + dash + dateTime(end);
    }
    // With the all-day flag, 10 March 00:00 to 13 March 00:00 is shown as 10 to 12 March; without
    // it, as 10 to 13 March.
    if (midnights) {
        // An all-day event ends as its last day ends: that day is shown, not
        // the next one.
        if (allDay && s.date() < e.date())
            return date(start) + dash + date(XAHelper::qDateTimeToSQLDate(e.addDays(-1)));
        return date(start) + dash + date(end);
    }
    return dateTime(start) + dash + dateTime(end);
}

QVariant XACalendarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const CalendarItem *item = nodeFor(index);
    // True only for rows below the first level. The rows rebuild() makes hang directly from the
    // root, so they get the dark gray text and the first height of each pair.
    const bool deeper = item->parent() && item->parent() != _root;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item->data(index.column());
    case Qt::DecorationRole: {
        if (item->data(ItemIdentifierColumn).toString().startsWith(SpecialList::InternalPrefix))
            return QIcon();
        const double scale = pixelScaleFactor();
        // Any scale other than 1 uses the larger picture: 1.5 asks for the @2x file at 36 pixels,
        // 2 for the same file at 48.
        const QString suffix = scale == 1.0 ? QString() : QStringLiteral("@2x");
        const int side = int(24 * scale);
        QIcon icon;
        icon.addFile(QStringLiteral(":/IconSetScreenDark/Regular/png/isbReviewNextSteps") + suffix
                         + QStringLiteral(".png"),
                     QSize(side, side), QIcon::Normal, QIcon::Off);
        icon.addFile(QStringLiteral(":/IconSetScreenLight/Regular/png/isbReviewNextStepsWhite") + suffix
                         + QStringLiteral(".png"),
                     QSize(side, side), QIcon::Selected, QIcon::Off);
        return icon;
    }
    case Qt::FontRole:
        return XAHelper::fontForLibraryPanel(_iconStyleIndex, _fontSizeIndex, deeper ? 1 : 0);
    case Qt::ForegroundRole:
        return QColor(deeper ? Qt::black : Qt::darkGray);
    case Qt::SizeHintRole: {
        static const int heights[3][2] = {{26, 20}, {28, 21}, {30, 24}};
        // The font size index picks the pair, so index 1 gives a first-level row the height 28. An
        // index outside 0 to 2 gives -1, which leaves the height unset, as the width is.
        const int h = (_fontSizeIndex >= 0 && _fontSizeIndex <= 2) ? heights[_fontSizeIndex][deeper ? 1 : 0] : -1;
        return QSize(-1, h);
    }
    case SubjectRole:
    case NameRole:
        return item->data(TitleColumn);
    case DayRole:
        return startDateOf(item).day();
    case MonthRole:
        return XAHelper::getMonthAsString(startDateOf(item)).toUpper();
    case WeekdayRole:
        return XAHelper::getWeekdayAsString(startDateOf(item)).toUpper();
    case SubtitleRole:
        // Group rows stop here; their dates are QDateTime values and not the stored text that
        // subtitleForEvent() parses.
        if (item->data(LevelColumn).toInt() == -2)
            return QString();
        return subtitleForEvent(item->data(StartDateColumn).toString(), item->data(EndDateColumn).toString(),
                                item->data(AllDayEventColumn).toString() == QLatin1String("1"));
    case CalendarRole:
        return item->data(CalendarColumn);
    case LevelRole:
        return item->data(LevelColumn);
    case UidRole:
        return item->data(ItemIdentifierColumn);
    case IconPathRole:
    case IconPathSelectedRole:
        return XAHelper::projectIconPath(item->data(ItemIdentifierColumn).toString(),
                                         item->data(CalendarColumn).toString(), item->data(NotesColumn).toString(),
                                         item->data(LocationColumn).toString(), 0, true);
    case RealColorMarkerRole: {
        const QVariant value = item->data(ColorColumn);
        if (!value.isValid())
            return QString();
        const QColor colour = value.value<QColor>();
        // No colour and full transparency both give an empty text; other colours give the form
        // "#rrggbb", so red becomes "#ff0000" and any partial alpha is lost.
        if (!colour.isValid() || colour == QColor(Qt::transparent))
            return QString();
        return colour.name();
    }
    case IsOpenedRole:
    case HasChildrenRole:
        // The list is flat, so no row can be opened or has children.
        return false;
    default:
        return QVariant();
    }
}
