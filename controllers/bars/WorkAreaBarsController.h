// The bars around the work area's list: the top bar (the list's title,
// kind, icon values, totals, sharing and member state, history counts), the
// search field and its options, the action bar's buttons, the looks of the
// bars and the task-kind filter icon. The cloud sync indicators and pages
// (CloudPagesController), the rating prompt (RatingPrompt), the date and
// duration filter bar (FilterBarController) and the scope bar
// (ScopeBarController) are its parts, reached as "cloud", "rating",
// "filterBar" and "scopeBar".
// The bars' QML binds to its properties (context property "Bars") and
// calls its invokables; what the QML must do at once (open a page, reset
// the login, reload a list of choices) arrives as a signal it connects to.
// The work area keeps its own members under their old names; they forward
// here (controllers/bars/WorkAreaBarsForwarders.cpp).
#pragma once

#include <QMap>
#include <memory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "controllers/bars/CloudPagesController.h"
#include "controllers/bars/FilterBarController.h"
#include "controllers/bars/RatingPrompt.h"
#include "controllers/bars/ScopeBarController.h"

class AIActionMapWidget;
class ActionBarController;
class MemberModel;
class SideBarDrops;

class WorkAreaBarsController : public QObject
{
    Q_OBJECT
    // Top bar: the list on screen
    Q_PROPERTY(QString projectUID READ projectUID NOTIFY topBarChanged)
    Q_PROPERTY(QString projectTitle READ projectTitle NOTIFY topBarChanged)
    Q_PROPERTY(QString projectType READ projectType NOTIFY topBarChanged)
    Q_PROPERTY(QString projectCategory READ projectCategory NOTIFY topBarChanged)
    Q_PROPERTY(QString projectFlagged READ projectFlagged NOTIFY topBarChanged)
    Q_PROPERTY(QString displaySpanSubtitle READ displaySpanSubtitle NOTIFY topBarChanged)
    Q_PROPERTY(bool viewStyleSelectionEnabled READ viewStyleSelectionEnabled NOTIFY topBarChanged)
    Q_PROPERTY(bool viewFilterSelectionEnabled READ viewFilterSelectionEnabled NOTIFY topBarChanged)
    Q_PROPERTY(bool groupStyleSelectionEnabled READ groupStyleSelectionEnabled NOTIFY topBarChanged)
    Q_PROPERTY(bool columnStyleSelectionEnabled READ columnStyleSelectionEnabled NOTIFY topBarChanged)
    Q_PROPERTY(bool projectIsSharedByMe READ projectIsSharedByMe NOTIFY topBarChanged)
    // The members of a project the user shares, else the number 0
    Q_PROPERTY(QVariant memberModel READ memberModelValue NOTIFY topBarChanged)
    // Totals of the list
    Q_PROPERTY(QString projectDuration READ projectDuration NOTIFY totalsChanged)
    Q_PROPERTY(QString projectProgress READ projectProgress NOTIFY totalsChanged)
    Q_PROPERTY(int projectProgressValue READ projectProgressValue NOTIFY totalsChanged)
    // Read-only and joined-project modes
    Q_PROPERTY(bool projectIsReadOnly READ projectIsReadOnly NOTIFY modesChanged)
    Q_PROPERTY(bool joinedProjectAsManager READ joinedProjectAsManager NOTIFY modesChanged)
    Q_PROPERTY(bool joinedProjectAsTeamMember READ joinedProjectAsTeamMember NOTIFY modesChanged)
    // Lists before and after the one on screen in the list history
    Q_PROPERTY(int historyCount READ historyCount NOTIFY historyChanged)
    Q_PROPERTY(int forwardHistoryCount READ forwardHistoryCount NOTIFY historyChanged)
    // Search field text and the search options row (set by the user)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchFieldText NOTIFY searchTextChanged)
    Q_PROPERTY(bool filterForCompletedActive MEMBER _filterForCompletedActive NOTIFY searchOptionsChanged)
    Q_PROPERTY(int filterForCompletedOption MEMBER _filterForCompletedOption NOTIFY searchOptionsChanged)
    Q_PROPERTY(bool filterForEisenhowerActive MEMBER _filterForEisenhowerActive NOTIFY searchOptionsChanged)
    Q_PROPERTY(int filterForEisenhowerOption MEMBER _filterForEisenhowerOption NOTIFY searchOptionsChanged)
    Q_PROPERTY(bool filterForReviewDateActive MEMBER _filterForReviewDateActive NOTIFY searchOptionsChanged)
    Q_PROPERTY(int filterForReviewDateOption MEMBER _filterForReviewDateOption NOTIFY searchOptionsChanged)
    Q_PROPERTY(bool filterLimitActive MEMBER _filterLimitActive NOTIFY searchOptionsChanged)
    Q_PROPERTY(int filterLimitRows MEMBER _filterLimitRows NOTIFY searchOptionsChanged)
    // Action bar buttons: enabled, checkable and checked
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY buttonsChanged)
    Q_PROPERTY(bool quickAddEnabled READ quickAddEnabled NOTIFY buttonsChanged)
    Q_PROPERTY(bool deleteEnabled READ deleteEnabled NOTIFY buttonsChanged)
    Q_PROPERTY(bool showCompletedEnabled READ showCompletedEnabled NOTIFY buttonsChanged)
    Q_PROPERTY(bool showCompletedCheckable READ showCompletedCheckable NOTIFY buttonsChanged)
    Q_PROPERTY(bool showCompletedChecked READ showCompletedChecked NOTIFY buttonsChanged)
    // Looks of the bars: dark or light, and 0 glass, 1 solid, 2 transparent
    Q_PROPERTY(bool topBarDarkUIStyle READ topBarDarkUIStyle NOTIFY stylesChanged)
    Q_PROPERTY(int topBarBackground READ topBarBackground NOTIFY stylesChanged)
    Q_PROPERTY(bool actionBarDarkUIStyle READ actionBarDarkUIStyle NOTIFY stylesChanged)
    Q_PROPERTY(int actionBarBackground READ actionBarBackground NOTIFY stylesChanged)
    Q_PROPERTY(bool filterBarDarkUIStyle READ filterBarDarkUIStyle NOTIFY stylesChanged)
    Q_PROPERTY(int filterBarBackground READ filterBarBackground NOTIFY stylesChanged)
    // The ribbon's task style (0 single line, 1 compact, 2 expanded)
    Q_PROPERTY(int taskStyle READ taskStyle NOTIFY taskStyleChanged)
    // The icon of the ribbon's task-kind filter button
    Q_PROPERTY(int aidFilterIconId READ aidFilterIconId NOTIFY aidFilterIconIdChanged)
    // Cloud sync indicators and pages, and the rating prompt
    Q_PROPERTY(CloudPagesController *cloud READ cloud CONSTANT)
    Q_PROPERTY(RatingPrompt *rating READ rating CONSTANT)
    // The date and duration filter bar
    Q_PROPERTY(FilterBarController *filterBar READ filterBar CONSTANT)
    // The scope bar's names and choice
    Q_PROPERTY(ScopeBarController *scopeBar READ scopeBar CONSTANT)

public:
    enum Button { Add = 0, QuickAdd = 1, Delete = 2, ShowCompleted = 3, Authorize = 4, UIStylePicker = 5 };
    Q_ENUM(Button)

    explicit WorkAreaBarsController(AIActionMapWidget *workArea);
    ~WorkAreaBarsController() override;

    // --- Top bar ---------------------------------------------------------------
    // The values of the list on screen: title, kind, pickers offered,
    // sharing, members, span subtitle, category and flag.
    Q_INVOKABLE void initTopBar();
    void setDuration(const QString &text);
    void setProgress(int percent);
    void setReadOnly(bool readOnly);
    void setTeamMemberMode(bool on);
    void setProjectManagerMode(bool on);
    // The list on screen: the work area's uid and kind, the account
    // handler's selection and the library's selected row.
    void setListOnScreen(const QString &uid, int loadflag);
    void setHistoryCounts(int previous, int next);
    void setPrevHistoryCount(int n);
    void setNextHistoryCount(int n);
    // Totals of the list as the setting itemListShowTotals asks.
    void updateTotals();

    QString projectUID() const { return _projectUID; }
    QString projectTitle() const { return _projectTitle; }
    QString projectType() const { return _projectType; }
    QString projectCategory() const { return _projectCategory; }
    QString projectFlagged() const { return _projectFlagged; }
    QString displaySpanSubtitle() const { return _displaySpanSubtitle; }
    bool viewStyleSelectionEnabled() const { return _viewStyleSelectionEnabled; }
    bool viewFilterSelectionEnabled() const { return _viewFilterSelectionEnabled; }
    bool groupStyleSelectionEnabled() const { return _groupStyleSelectionEnabled; }
    bool columnStyleSelectionEnabled() const { return _columnStyleSelectionEnabled; }
    bool projectIsSharedByMe() const { return _projectIsSharedByMe; }
    MemberModel *memberModel() const;
    QVariant memberModelValue() const;
    QString projectDuration() const { return _duration; }
    QString projectProgress() const;
    int projectProgressValue() const { return _progress; }
    bool projectIsReadOnly() const { return _readOnly; }
    bool joinedProjectAsManager() const { return _projectManagerMode; }
    bool joinedProjectAsTeamMember() const { return _teamMemberMode; }
    int historyCount() const { return _historyCount; }
    int forwardHistoryCount() const { return _forwardHistoryCount; }

    // --- Search ------------------------------------------------------------------
    QString searchText() const { return _searchText; }
    // The field shows the text; a text other than empty turns the ribbon's
    // search mode on.
    void setSearchText(const QString &text);
    // The field's own text as the user types it.
    void setSearchFieldText(const QString &text);
    void deactivateSearch();
    void focusSearchField();
    // -1 while an option is off, else its chosen value.
    int searchFilterForCompleted() const;
    int searchFilterForEisenhower() const;
    int searchFilterForReviewDate() const;
    int searchFilterLimit() const;
    // The options as the list load reads them, by name.
    QMap<QString, int> searchFilterMap() const;
    // The reload a scope choice or a search asks for: the board reloads
    // itself, every other view through the task list controller.
    void reloadListForChoice();


    // --- Buttons -----------------------------------------------------------------
    void setButtonEnabled(Button button, bool enabled);
    void setButtonCheckable(Button button, bool checkable);
    void setButtonChecked(Button button, bool checked);
    bool addEnabled() const { return _enabled[Add]; }
    bool quickAddEnabled() const { return _enabled[QuickAdd]; }
    bool deleteEnabled() const { return _enabled[Delete]; }
    bool showCompletedEnabled() const { return _enabled[ShowCompleted]; }
    bool showCompletedCheckable() const { return _checkable[ShowCompleted]; }
    bool showCompletedChecked() const { return _checked[ShowCompleted]; }
    bool buttonEnabled(Button button) const { return _enabled[button]; }
    bool buttonCheckable(Button button) const { return _checkable[button]; }
    bool buttonChecked(Button button) const { return _checked[button]; }

    // --- Looks ---------------------------------------------------------------------
    // Dark and background rules of a bar's style code over its theme values.
    static bool barIsDark(int code, int themeStyle);
    static int barBackgroundCode(int code, int themeBackground);
    void loadTopBarUIStyle();
    void loadTopBarUIBackgroundStyle();
    void loadActionBarUIStyle();
    void loadActionBarUIBackgroundStyle();
    void loadFilterBarUIStyle();
    void loadFilterBarUIBackgroundStyle();
    bool topBarDarkUIStyle() const { return _topBarDark; }
    // The top bar's dark flag as the last load computed it (dark until the
    // first load); the native status bar's colour follows it.
    bool topBarDarkFlag() const { return _topBarDarkFlag; }
    // The cloud member type of the user for the shared project on screen.
    int memberType() const { return _memberType; }
    void setMemberType(int type) { _memberType = type; }
    int topBarBackground() const { return _topBarBackground; }
    bool actionBarDarkUIStyle() const { return _actionBarDark; }
    int actionBarBackground() const { return _actionBarBackground; }
    bool filterBarDarkUIStyle() const { return _filterBarDark; }
    int filterBarBackground() const { return _filterBarBackground; }
    // Theme defaults of the bars (none of the system changes them).
    int themeTopBarStyle() const { return _themeTopBarStyle; }
    int themeTopBarBackground() const { return _themeTopBarBackground; }
    int themeActionBarStyle() const { return _themeActionBarStyle; }
    int themeActionBarBackground() const { return _themeActionBarBackground; }
    int themeFilterBarStyle() const { return _themeFilterBarStyle; }
    int themeFilterBarBackground() const { return _themeFilterBarBackground; }

    int taskStyle() const { return _taskStyle; }
    void setTaskStyle(int style);
    static int aidFilterIconIdForMask(int mask);
    void setAidFilterMask(int mask);
    int aidFilterIconId() const { return _aidFilterIconId; }

    // --- Parts -----------------------------------------------------------------------
    CloudPagesController *cloud() const { return _cloud; }
    RatingPrompt *rating() const { return _ratingPrompt; }
    FilterBarController *filterBar() const { return _filterBar; }
    // The scope bar is the work area's own part (made with it).
    ScopeBarController *scopeBar() const;
    // The small chrome and services of the action bar, and the drops on
    // the filter bar's buttons.
    ActionBarController *actionBar() const { return _actionBar.get(); }
    SideBarDrops *sideBarDrops() const { return _sideBarDrops.get(); }

    // Opens the settings of the list on screen: a project's or a context's
    // (special lists have none).
    void showListSettings();
    // Shows or hides the keyboard shortcut overlay.
    void setHelpOverlayShown(bool shown);
    // Opens the style picker over the work area.
    void openStylePicker();


signals:
    void topBarChanged();
    void totalsChanged();
    void modesChanged();
    void historyChanged();
    void searchTextChanged();
    void searchOptionsChanged();
    void buttonsChanged();
    void stylesChanged();
    void aidFilterIconIdChanged();
    void taskStyleChanged();
    // Requests the bars' QML carries out at once
    void searchActivationRequested(bool active);
    void searchFocusRequested();
    void helpOverlayRequested(bool shown);
    // The settings overlay of the list on screen: 1 project, 2 context,
    // 3 dashboard.
    void listSettingsRequested(int overlay);
    void stylePickerOpenRequested();

private:
    AIActionMapWidget *_area;

    QString _projectUID;
    QString _projectTitle;
    QString _projectType;
    QString _projectCategory;
    QString _projectFlagged;
    QString _displaySpanSubtitle;
    bool _viewStyleSelectionEnabled = false;
    bool _viewFilterSelectionEnabled = true;
    bool _groupStyleSelectionEnabled = false;
    bool _columnStyleSelectionEnabled = false;
    bool _projectIsSharedByMe = false;
    QPointer<MemberModel> _memberModel;
    QString _duration;
    int _progress = 0;
    bool _readOnly = false;
    int _memberType = 2;
    bool _teamMemberMode = false;
    bool _projectManagerMode = false;
    int _historyCount = 0;
    int _forwardHistoryCount = 0;

    QString _searchText;
    bool _filterForCompletedActive = false;
    int _filterForCompletedOption = 0;
    bool _filterForEisenhowerActive = false;
    int _filterForEisenhowerOption = 1;
    bool _filterForReviewDateActive = false;
    int _filterForReviewDateOption = 0;
    bool _filterLimitActive = false;
    int _filterLimitRows = 100;

    bool _enabled[6] = {true, true, true, true, true, true};
    bool _checkable[6] = {false, false, false, true, false, false};
    bool _checked[6] = {false, false, false, false, false, false};

    int _themeTopBarStyle = 0;
    int _themeTopBarBackground = 0;
    int _themeActionBarStyle = 0;
    int _themeActionBarBackground = 0;
    int _themeFilterBarStyle = 0;
    int _themeFilterBarBackground = 0;
    bool _topBarDark = false;
    bool _topBarDarkFlag = true;
    int _topBarBackground = 0;
    bool _actionBarDark = false;
    int _actionBarBackground = 0;
    bool _filterBarDark = false;
    int _filterBarBackground = 0;
    int _aidFilterIconId = 0;
    int _taskStyle = 1;


    CloudPagesController *_cloud;
    RatingPrompt *_ratingPrompt;
    FilterBarController *_filterBar;
    std::unique_ptr<ActionBarController> _actionBar;
    std::unique_ptr<SideBarDrops> _sideBarDrops;
};
