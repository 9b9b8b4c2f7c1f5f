#pragma once
// The calendar events of the system calendars as an item model for QML.
// Two modes, fixed when the model is made:
// - fixed period (from and till valid): a flat list of the period's events;
// - agenda (from or till invalid): for each day from today on, a day group
//   row followed by that day's events; the number of days follows the
//   setting calsidebarPeriodeSelection (1..4: 7, 14, 21, 28 days, else 5).
// Every row is a direct child of the root and carries 14 values (see
// getFieldNameFromColumn); LEVEL is -2 for a day group row and 0 for an
// event. The events come from XAOSXHelper::calendarEventList over the
// borrowed event store (XAOSXSupport::globalEventStore()).
//
// Each rebuild replaces every row inside a model reset, so attached views
// never keep indexes of deleted rows, and then emits calendarListDidReload().
#include <QAbstractItemModel>
#include <QDateTime>
#include <QHash>
#include <QString>

class CalendarItem;

class XACalendarModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Roles {
        SubjectRole = Qt::UserRole + 1, // 257
        NameRole,                       // 258
        DayRole,                        // 259
        MonthRole,                      // 260
        WeekdayRole,                    // 261
        SubtitleRole,                   // 262
        CalendarRole,                   // 263, no name
        LevelRole,                      // 264
        UidRole,                        // 265
        IconPathRole,                   // 266
        IconPathSelectedRole,           // 267
        RealColorMarkerRole,            // 268
        IsOpenedRole,                   // 269
        HasChildrenRole                 // 270
    };
    enum Columns {
        TitleColumn = 0,
        CalendarColumn,
        ItemIdentifierColumn,
        ItemExternalIdentifierColumn,
        NotesColumn,
        LocationColumn,
        URLColumn,
        AllDayEventColumn,
        StartDateColumn,
        EndDateColumn,
        HasAlarmsColumn,
        TimezoneColumn,
        ColorColumn,
        LevelColumn,
        ColumnCount
    };

    XACalendarModel(const QDateTime &from = QDateTime(), const QDateTime &till = QDateTime(),
                    QObject *parent = nullptr);
    ~XACalendarModel() override;

    // Borrows the store (an XACalendarStore, or null) and rebuilds.
    void setEventStore(void *store);
    void *eventStore() const { return _eventStore; }
    // Rebuilds with the store already set.
    void reloadFromEventStore();
    // Views read the rows again; nothing is re-read.
    void reload();
    // Rebuilds, then emits calendarListDidReload() once more.
    void reloadItems();
    // Every column of the index's row changed.
    void reloadIndex(const QModelIndex &index);
    void setFontSizeByIndex(int index);
    void setIconStyleByIndex(int index);
    int fontSizeIndex() const { return _fontSizeIndex; }
    int iconStyleIndex() const { return _iconStyleIndex; }

    // Field names of the columns 0..13; empty / -1 outside (case-sensitive).
    static QString getFieldNameFromColumn(int column);
    static int getColumnFromFieldName(const QString &name);
    // The time text of an event from its stored start and end texts.
    static QString subtitleForEvent(const QString &start, const QString &end, bool allDay = false);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void calendarListDidReload();

private:
    CalendarItem *nodeFor(const QModelIndex &index) const;
    void rebuild();
    void setupModelDataFromCalendarStore(CalendarItem *parent);
    void setupModelDataFromCalendarStore(CalendarItem *parent, const QDateTime &start, const QDateTime &end);
    CalendarItem *createGroupNode(const QString &title, const QString &uid, const QDateTime &from,
                                  const QDateTime &till, CalendarItem *parent);
    QDate startDateOf(const CalendarItem *item) const;

    int _fontSizeIndex = 0;
    int _iconStyleIndex = 0;
    CalendarItem *_root = nullptr;
    QDateTime _from;
    QDateTime _till;
    void *_eventStore = nullptr;
};
