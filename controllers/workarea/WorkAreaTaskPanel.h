// What the work area needs of the task panel beside it. The panel's wing
// sits above the work area, so the work area knows the panel only through
// this interface; the task list creates the panel and installs it with
// AIActionMapWidget::setTaskPanel.
#pragma once

#include <QModelIndex>
#include <QString>

class QObject;
class QQuickItem;

class WorkAreaTaskPanel
{
public:
    virtual ~WorkAreaTaskPanel() = default;

    // The object QML binds to (context property "TaskPanel").
    virtual QObject *qmlObject() = 0;
    // The panel's root item once its QML exists, else null.
    virtual QQuickItem *view() const = 0;

    virtual void setTask(const QModelIndex &row) = 0;
    virtual QString uid() const = 0;
    virtual QString projectUID() const = 0;
    virtual void reloadPills() = 0;
    virtual void reloadProgressHistory() = 0;

    virtual bool isEditing() const = 0;
    virtual void commitEdit() = 0;
    virtual void endEdit() = 0;
    virtual void editTitle() = 0;
    virtual void focusSubtaskField() = 0;
    virtual bool closePickers() = 0;

    virtual bool darkStyle() const = 0;
    virtual bool useInPlacePickers() const = 0;
    virtual void setStyle(bool dark, bool inPlacePickers) = 0;
};
