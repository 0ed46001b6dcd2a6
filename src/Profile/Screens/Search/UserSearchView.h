#pragma once

#include "Controls/Lists/BaseSearchView.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Profile/Services/Search/UserSearchAssistObject.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The users a search word finds, twenty at a time, as a page of the global search's users
// tab. Its host is the screen that shows it (baseViewController); rows open user homes there.
class UserSearchView : public BaseSearchView
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr double kRowHeight = 64;

    explicit UserSearchView(const QRect &frame = {}, platform::TableView::Style style = platform::TableView::Style::Grouped,
                            QWidget *parent = nullptr);

    std::optional<QString> key() const { return m_key; }
    const QList<KorvaIMUserInfoPtr> &items() const { return m_items; }
    const QStringList &detailItems() const { return m_detailItems; }
    const UserSearchAssistObject &searchAssistObject() const { return m_searchAssistObject; }

    // A new search from page 1; the list is replaced when that page arrives.
    void startToSearchKey(const QString &key);
    // Back to the empty start: no key, no rows, the running search dropped.
    void cancelSearch();
    void updateData() { searchUserAtPageIndex(1); }
    void loadMore();
    void searchUserAtPageIndex(quint64 page);
    void searchUsersResponseItems(const QList<NSTrackUserInfo> &users, quint64 currentPage);
    // The list and the page reached stay as they were.
    void responseWithErrorType(qint32 errorType, const QString &errMsg, quint64 page);

    void refreshControlDidTriggerRefresh(VBRefreshControl *) override { updateData(); }
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *) override { loadMore(); }
    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *, int) override { return int(m_items.size()); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.01; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0.01; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

private:
    void updateEmptyState();

    std::optional<QString> m_key;
    bool m_searching = false;
    UserSearchAssistObject m_searchAssistObject;
    QList<KorvaIMUserInfoPtr> m_items;
    QStringList m_detailItems;
};
