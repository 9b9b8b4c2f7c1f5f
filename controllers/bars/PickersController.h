// The pickers of the ribbon, the backstage, the scope bar, the library's
// sort buttons, the task, project and context settings panes and the board
// views: the lists their popups show and the commands a choice runs (most
// leave as the work area's signals for the main window), the preferences
// and backstage requests, the cloud account's web page and sync reset, the
// task panel's picker models and the template picker. The popups' QML is
// made when first opened; it reads the lists through the work area's
// members of the old names, which forward here
// (controllers/bars/PickersForwarders.cpp), and opens the backstage on
// this controller's signals (QtHandler.pickers).
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

class AIActionMapWidget;
class QQuickItem;

class PickersController : public QObject
{
    Q_OBJECT
    // The template picker's values (filled by addProjectFromTemplate).
    Q_PROPERTY(QObject *templateModel READ templateModel NOTIFY templatePickerChanged)
    Q_PROPERTY(bool userDefinedTemplatesFolderExists READ userDefinedTemplatesFolderExists NOTIFY templatePickerChanged)
    Q_PROPERTY(QString userDefinedTemplatesFolder READ userDefinedTemplatesFolder NOTIFY templatePickerChanged)
    Q_PROPERTY(QVariantList userTemplates READ userTemplates NOTIFY templatePickerChanged)
public:
    explicit PickersController(AIActionMapWidget *map);

    // Every way out of the work area's pickers (keys, menus, timers,
    // clicks) goes through here: an edit asked to end is ended, a note
    // edited in place is written, every open picker closes, and the
    // context menu only when asked.
    void closeAllPickers(bool endEdit, bool includeContextMenu);
    // The order the task list's next reload sorts by; the top bar shows it.
    void setItemSorting(int order);

    // --- preferences and backstage ---
    void showPreferences(const QString &section);
    void showBackstage(const QString &preselect);
    void showBackstageSettingsPanel(const QString &preselect);
    void hideBackstage();
    void reloadBackstageSettingsForCalendar();

    // --- label pickers ---
    static QStringList tabBarMenuList();
    static QStringList taskStyleList();
    void taskStyleChosen(int index);
    static QStringList sortTasksList();
    int sortTasksSelection() const;
    void sortTasksChosen(int index);
    static QStringList taskFilterList();
    int taskFilterSelection() const;
    void taskFilterChosen(int index);
    static QStringList automateList();
    void automateChosen(int index);
    static QStringList manageCloudList();
    void manageCloudChosen(int index);
    static QStringList sortProjectsList();
    int sortProjectsSelection() const;
    void sortProjectsChosen(int index);
    static QStringList sortContextsList();
    int sortContextsSelection() const;
    void sortContextsChosen(int index);
    QStringList scopeList() const;
    void scopeChosen(int index);

    // --- option pickers ---
    QList<QObject *> projectAutomateList();
    QList<QObject *> contextAutomateList();
    void projectAutomateChosen(const QString &action);
    void contextAutomateChosen(const QString &action);
    QList<QObject *> importList();
    void importChosen(const QString &action);
    QList<QObject *> shareList();
    void shareChosen(const QString &action);
    QList<QObject *> taskAutomateList();
    void taskAutomateChosen(const QString &action);
    QList<QObject *> dashboardPanelOptionsList();
    QList<QObject *> kanbanLaneOptionsList(const QString &uid);

    // --- cloud account ---
    QUrl manageCloudWebPageURL(QString email) const;
    QUrl cloudServerURL(const QString &path) const;
    void manageCloudOpenInWebPage(const QString &email);
    void manageCloudResetSync();

    // --- task panel picker models ---
    void resetContextModel(const QString &selector, const QString &contextType, const QString &filter,
                           bool displayForTask, bool displayForParentSelection);
    void resetProjectModel(const QString &selector, const QString &filter, bool includeInbox, bool includeTopLevel);
    void loadSubtasksModel(QQuickItem *item, const QString &itemUID, const QString &projectUID, const QString &text,
                           bool includeCompleted);

    // --- template picker and template import ---
    void showTemplatePicker();
    void hideTemplatePicker();
    void startTemplateImport(const QString &name, bool included);
    void revealTemplateFolder();
    QObject *templateModel() const { return _templateModel; }
    bool userDefinedTemplatesFolderExists() const { return _templatesFolderExists; }
    QString userDefinedTemplatesFolder() const { return _templatesFolder; }
    QVariantList userTemplates() const { return _userTemplates; }

signals:
    // The backstage opens at its information page, or at a settings page
    // (settings true, page preselect).
    void backstageRequested(bool settings, const QString &preselect);
    void backstageHideRequested();
    // The calendar settings changed: a shown backstage reads its
    // Integration page again.
    void backstageCalendarReloadRequested();
    void templatePickerChanged();
    void templatePickerShowRequested();
    void templatePickerHideRequested();

private:
    AIActionMapWidget *_map;
    // The task sort order of the list (the work area's itemSorting).
    int _itemSorting = 0;
    QObject *_templateModel = nullptr;
    bool _templatesFolderExists = false;
    QString _templatesFolder;
    QVariantList _userTemplates;
    // A template is being made into a project (a second choice waits for it).
    bool _templateImportRunning = false;
};
