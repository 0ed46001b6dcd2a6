#pragma once

#include "Controls/Menus/FloatingMenuView.h"
#include "Controls/Screens/GlobalConfigScreen.h"
#include "Controls/Search/SearchNaviBar.h"
#include "Navigation/Services/Districts/NSAreaModel.h"
#include "Navigation/Screens/GlobalSearch/CityChoiceCell.h"
#include "Controls/Style/KitStyle.h"
#include "Navigation/Screens/PlaceViews/AreaPickerAssistObject.h"
#include "Navigation/Services/SearchHistory/SearchHistoryManager.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class AlbumSearchPanel;

// The one search screen of the community side: a kind menu left of the field picks what the
// field searches. Under tracks the screen lists shortcuts (the recently searched cities with
// the area chooser, the start and end point search, the keyword history); a track search
// opens the cloud track results. Albums, users and teams show their results in place of the
// shortcuts. Only track searches are remembered.
class SearchViewController : public platform::ViewController,
                             public GlobalConfigScreen,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate,
                             public CityChoiceCellDelegate,
                             public SearchNaviBarDelegate,
                             public FloatingMenuViewDelegate,
                             public AreaPickerAssistObjectDelegate
{
    Q_OBJECT
public:
    // The kinds of search, by the menu title they carry. Outings have no result screens in
    // this application yet, so the menu does not offer them.
    enum SearchType : int { None = 0, Tracks = 1, Albums = 2, Users = 3, Teams = 4, Outings = 5 };
    enum Section : int { AreaSection = 0, StartEndSection = 1, KeywordSection = 2 };
    static constexpr double kBarHeight = KitStyle::kTopBarHeight;
    static constexpr double kKeywordRecordDelay = 0.25;
    static constexpr double kAreaRecordDelay = 1.0;
    static constexpr double kPickedAreaDelay = 0.1;
    static constexpr int kRecentCityCount = 3;

    explicit SearchViewController(QObject *parent = nullptr);
    ~SearchViewController() override;

    SearchNaviBar *naviBar() const { return m_naviBar; }
    QWidget *contentView() const { return m_contentView; }
    platform::TableView *tableView() const { return m_tableView; }
    // The album results, once the album kind was chosen.
    QWidget *albumSearchView() const { return m_albumSearchView; }
    // The user results, once the users kind was chosen.
    QWidget *userSearchView() const { return m_userSearchView; }
    // The team results, once the teams kind was chosen.
    QWidget *teamSearchView() const { return m_teamSearchView; }
    const QStringList &keywordItems() const { return m_keywordItems; }
    int sections() const { return m_sections; }
    SearchHistoryManager &searchHistoryManager();
    AreaPickerAssistObject &areaPickerAssistObject();
    // The menu now open, if any.
    FloatingMenuView *menuView() const { return m_menuView; }

    int currentSearchType() const;
    // The kinds the menu offers: every kind with a screen of its own but the current one.
    QList<FloatingMenuItem> floatingMenuItems() const;
    void switchToSearchType(int type);

    void startToSearchTrackByKeyword(const QString &keyword);
    void startToSearchTrackByAreaModel(const NSAreaModelPtr &area, bool saveRecord);
    void onAddKeyword(const QString &keyword);
    void onAddArea(const NSAreaModelPtr &area);
    int indexOfKeyword(const QString &keyword) const;
    // Asks before the keyword history goes.
    void askToClearKeywords();
    void clearKeywords();

    bool hideNavigationBarOnViewAppear() override { return true; }

    // SearchNaviBar
    void menuButtonClick(SearchNaviBar *bar, KRButton *button) override;
    void startToSearch(SearchNaviBar *bar, QLineEdit *textField) override;
    void cancelButtonClick(SearchNaviBar *bar, KRButton *button) override;
    // FloatingMenuView
    void didSelecteIndex(FloatingMenuView *menu, qint64 index) override;
    // CityChoiceCell
    void cellDidSelectedWithCityModel(CityChoiceCell *cell, const SearchCityModelPtr &city) override;
    void cellMoreButtonClick(CityChoiceCell *cell, QPushButton *button) override;
    // AreaPickerAssistObject
    void didPickerWithAreaModel(AreaPickerAssistObject *picker, const NSAreaModelPtr &area) override;

    // Table
    int numberOfSectionsInTableView(platform::TableView *) override { return m_sections; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    QString titleForFooterInSection(platform::TableView *tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;

private:
    AlbumSearchPanel *ensureAlbumSearchView();
    bool ensureUserSearchView();
    bool ensureTeamSearchView();
    void openTrackResults(const QString &keyword, const NSAreaModelPtr &area);
    void reloadTable();

    QPointer<SearchNaviBar> m_naviBar;
    QPointer<QWidget> m_contentView;
    QPointer<platform::TableView> m_tableView;
    QPointer<QWidget> m_albumSearchView;
    AlbumSearchPanel *m_albumSearchPanel = nullptr;
    QPointer<QWidget> m_userSearchView;
    std::function<void(const QString &keyword)> m_searchUsers;
    QPointer<QWidget> m_teamSearchView;
    std::function<void(const QString &keyword)> m_searchTeams;
    QPointer<FloatingMenuView> m_menuView;
    int m_sections = 2;
    QStringList m_keywordItems;
    std::unique_ptr<SearchHistoryManager> m_searchHistoryManager;
    std::unique_ptr<AreaPickerAssistObject> m_areaPickerAssistObject;
};
