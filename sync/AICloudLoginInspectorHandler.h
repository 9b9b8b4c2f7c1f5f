#pragma once
// The cloud account handler behind the work area's cloud login and sharing
// pages. Signing in and the sharing commands arrive with the cloud account;
// for now the handler follows the list on screen and tells the sharing page
// which state to show: "NOT-LOGGED-IN" without a sign-in, "NON-SHAREABLE"
// for lists that cannot be shared, "MEMBERS" with the members of a project.
#include <QObject>
#include <QPointer>
#include <QString>

#include "models/MemberModel.h"

class ActionModel;

class AICloudLoginInspectorHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MemberModel *memberModel READ memberModel NOTIFY memberModelChanged)
    Q_PROPERTY(bool loggedIn READ isLoggedIn NOTIFY memberModelChanged)
public:
    explicit AICloudLoginInspectorHandler(QObject *parent = nullptr);
    ~AICloudLoginInspectorHandler() override;

    void setModel(ActionModel *model);
    ActionModel *model() const { return _model; }
    // The list the sharing page is about (a project, a special list or a
    // joined shared project; a context list has an empty uid and option 1).
    // Nothing happens when uid and option are those already stored.
    void setCurrentSelection(QString uid, MemberModel::MemberOptions option);
    QString currentSelectionUID() const { return _selectionUID; }
    int currentSelectionType() const { return _selectionType; }

    // Signed in: a task model with a cloud sync controller that has a
    // stored sign-in.
    Q_INVOKABLE bool isLoggedIn() const;
    // Whether a list can be shared (case-sensitive uid tests): not the
    // internal lists, not the global ones other than the inbox, not a
    // context, not a project someone else shares with the user.
    bool isShareable(const QString &uid, MemberModel::MemberOptions option) const;
    MemberModel *memberModel() const { return _memberModel; }
    // The sharing page's state now ("NOT-LOGGED-IN", "NON-SHAREABLE", "MEMBERS").
    Q_INVOKABLE QString sharePageName() const { return _sharePage; }

public slots:
    // Stores the selection, rebuilds the member model and names the page.
    void setMemberModelNeedsRefreshWithType(QString selectedUID, MemberModel::MemberOptions selectedType);

signals:
    void resetAllTablesRequested();
    void reloadPrivateSyncConnectionRequested(int mergeType);
    void showPrivateSyncSettingsRequested();
    void pickerShowPage(QString page);
    void pickerResetLogin();
    void pickerResetLoginWithEmail(QString server, bool encryptConnection, QString email, bool activate);
    void sharePickerShowPage(QString page);
    void shareStatusChanged(QString targetuid, MemberModel::MemberOptions targettype);
    void uptimeModelChanged();
    void memberModelChanged();

private:
    QPointer<ActionModel> _model;
    QString _selectionUID;
    int _selectionType = -1;
    MemberModel *_memberModel = nullptr;
    QString _sharePage = QStringLiteral("NOT-LOGGED-IN");
};
