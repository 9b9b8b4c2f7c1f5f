#pragma once
// A node's accessories: its context pills, its thumbnail, the task panel's
// pills, the width of list rows and the calendar preview above a day list.
// The work area owns one and forwards its invokable members to it.

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QString>

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"

class QQuickItem;
class QQuickWindow;
class QQmlContext;
class QTimer;
class XAGraphicsLineItem;

class WorkAreaAccessories
{
public:
    explicit WorkAreaAccessories(AIActionMapWidget *map);

    // Whether nodes show their context pills (benchmarks switch them off).
    bool contextPillsEnabled() const { return _contextPillsEnabled; }
    void setContextPillsEnabled(bool enabled) { _contextPillsEnabled = enabled; }
    ~WorkAreaAccessories();

    using XA_MapStyles = AIActionMapWidget::XA_MapStyles;
    using NodeSlot = WorkAreaNodeSlots::NodeSlot;

    int reloadContextsForNode(QQuickItem *node, QString uid, QString pillRectName, QString pillType,
                                          bool forItem, bool editable);
    void loadThumbnailForTaskUIDInNode(QQuickItem *node, QString taskUID);
    // The task's thumbnail as a data URL (empty: none), kept encoded by task.
    QString thumbnailSourceForTask(const QString &taskUID);
    // The calendar events of a one-day list, made by the rebuild above the
    // list (ItemCalendarPreview.qml over an XACalendarModel).
    QQuickItem *createOSCalendarPreview(QDateTime start, QDateTime end);
    void adjustNodeToWidth(QQuickItem *node, int width);
    void adjustNodeToWidth(QQuickItem *node);
    // pills, thumbnails and progress history of a node or the inspector
    void writePillProperty(QObject *pill, const char *name, const QVariant &value);
    void loadAccessoriesInNode(QQuickItem *node, const QString &uid, const QString &projectUID);
    // The task panel's pills of one task in the pill rows below view;
    // counts: plain contexts, then R, A, C and I links.
    void loadPillsInTaskPanel(QQuickItem *view, const QString &uid, int counts[5]);
    void releaseCalendarPreview();
    void calendarPreviewHeightChanged();

    // The calendar preview above a one-day list (null: none shown) and the
    // height it takes; the rebuild makes it, the scene's reset forgets it.
    QQuickItem *osCalendarPreviewItem() const { return _osCalendarPreviewItem; }
    void setOsCalendarPreviewItem(QQuickItem *item) { _osCalendarPreviewItem = item; }
    int calendarPreviewHeight() const { return _calendarPreviewHeight; }
    void setCalendarPreviewHeight(int height) { _calendarPreviewHeight = height; }

    // Hidden pills a row keeps for its next entries (see reloadContextsForNode).
    static constexpr int kKeptPillsPerRow = 8;

private:
    QByteArray _pillClassName;   // the type of the pills made (see writePillProperty)
    QHash<QByteArray, int> _pillPropertyIndex;
    // encoded thumbnails by task uid: (thumbnail row uid, data url)
    QHash<QString, QPair<QString, QString>> _thumbnailCache;
    // The calendar preview above a one-day list (null: none shown).
    QPointer<QQuickItem> _osCalendarPreviewItem;
    QPointer<QQmlContext> _osCalendarPreviewContext;
    int _calendarPreviewHeight = 0;

    AIActionMapWidget *const _w;
    bool _contextPillsEnabled = true;
};
