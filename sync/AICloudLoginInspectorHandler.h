#pragma once
// The cloud account handler behind the work area's cloud login and sharing
// pages. No cloud account can be set up yet: the handler keeps the list and
// model it is pointed at and announces nothing on its own.
#include <QObject>
#include <QPointer>
#include <QString>

class ActionModel;

class AICloudLoginInspectorHandler : public QObject
{
    Q_OBJECT
public:
    explicit AICloudLoginInspectorHandler(QObject *parent = nullptr);

    void setModel(ActionModel *model);
    ActionModel *model() const { return _model; }
    // The list the sharing page is about (type 0 project, 1 none).
    void setCurrentSelection(QString uid, int type);
    QString currentSelectionUID() const { return _selectionUID; }
    int currentSelectionType() const { return _selectionType; }

signals:
    void resetAllTablesRequested();
    void reloadPrivateSyncConnectionRequested(int mergeType);
    void showPrivateSyncSettingsRequested();
    void pickerShowPage(QString page);
    void pickerResetLogin();
    void pickerResetLoginWithEmail(QString server, bool encryptConnection, QString email, bool activate);
    void sharePickerShowPage(QString page);
    // targettype: 0 project, any other value context
    void shareStatusChanged(QString targetuid, int targettype);
    void uptimeModelChanged();

private:
    QPointer<ActionModel> _model;
    QString _selectionUID;
    int _selectionType = 1;
};
