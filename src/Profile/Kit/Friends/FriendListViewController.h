#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Screens/RankingSearchResults.h"
#include "Controls/Screens/UIRankingBaseTableViewController.h"
#include "Controls/Search/AKSearchBar.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QLabel>
#include <QPointer>

#include <optional>

// "好友": the logged-in user's friends from the contacts store, in sections by the pinyin
// initial of their display names, with a search bar over the list whose results show in a
// table of their own. Friend changes announced anywhere mark the list dirty; it is rebuilt at
// the next heartbeat, so a burst of changes costs one rebuild. A row opens the user's home.
class FriendListViewController : public UIRankingBaseTableViewController
{
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("userInfoCellRuseId");
    static constexpr double kRowHeight = 70;
    static constexpr double kSearchBarHeight = 44;
    // Fewer rows than this show no letter index.
    static constexpr int kIndexMinimumDisplayRowCount = 10;
    // How long the large letter of an index tap stays, and how long it takes to fade.
    static constexpr double kIndexLetterSeconds = 0.7;
    static constexpr double kIndexLetterFadeSeconds = 0.4;

    explicit FriendListViewController(QObject *parent = nullptr);
    ~FriendListViewController() override;

    // When set, shown instead of the store's friends.
    void setCustomFriendList(const std::optional<QList<KorvaIMBaseUserInfoPtr>> &friends) { m_customFriendList = friends; }
    // Friends with these ids are left out.
    void setNotShowUserIDList(const QList<qint64> &uids) { m_notShowUserIDList = uids; }

    void refreshFriendList();
    void needRefreshFriendList() { m_needRefreshList = true; }
    bool needsRefresh() const { return m_needRefreshList; }
    void heartBeatHandle();
    // How many times the list was read from its source.
    int refreshCount() const { return m_refreshCount; }

    const QList<KorvaIMBaseUserInfoPtr> &friendList() const { return m_friendList; }
    // None outside a search and when nothing matches.
    const std::optional<QList<KorvaIMBaseUserInfoPtr>> &filteredFriends() const { return m_results.items(); }
    KorvaIMBaseUserInfoPtr profileAtIndexPath(const platform::IndexPath &indexPath) const;
    std::optional<platform::IndexPath> indexPathOfProfile(const KorvaIMBaseUserInfoPtr &user) const;

    AKSearchBar *searchBar() const { return m_searchBar; }
    // The table of the search results; shown while the search text is not empty.
    platform::TableView *searchResultsTableView() const { return m_results.table(); }
    void searchTextChanged(const QString &text);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    // A swipe deletes on the list only, after a confirmation; never on the results.
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    // Sends the delete; "删除失败" after 0.5 s when it does not work.
    void deleteFriendForIndexPath(const platform::IndexPath &indexPath);

    // The large letter over the list while the index is used; a new tap restarts its time.
    void disPlayIndexLetter(const QString &letter);
    void hideIndexLabel();
    // The large letter while it shows; null otherwise.
    QLabel *indexLetterLabel() const { return m_indexLetterLabel; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void sectionIndexTitleTapped(const QString &title) override { disPlayIndexLetter(title); }

private:
    void sortFriendList();
    void updateEmptyView();
    KorvaIMBaseUserInfoPtr userForRow(platform::TableView *tableView, const platform::IndexPath &indexPath) const;

    std::optional<QList<KorvaIMBaseUserInfoPtr>> m_customFriendList;
    QList<qint64> m_notShowUserIDList;
    QList<KorvaIMBaseUserInfoPtr> m_friendList;
    bool m_needRefreshList = false;
    int m_refreshCount = 0;
    QPointer<AKSearchBar> m_searchBar;
    RankingSearchResults<KorvaIMBaseUserInfoPtr> m_results;
    NotificationExt m_observers;
    QPointer<QLabel> m_indexLetterLabel;
    quint64 m_indexLetterHide = 0;
};
