#pragma once

#include "Controls/Lists/BaseSearchView.h"
#include "Teams/Logic/List/TeamSearchResults.h"
#include "Teams/Services/Network/TeamAssistObject.h"

#include <memory>

// The teams a search word finds, twenty at a time, as the teams page of the global search.
// Its host is the screen that shows it (baseViewController); rows open the team there.
class TeamSearchView : public BaseSearchView, public TeamAssistObjectDelegate
{
    Q_OBJECT
public:
    static constexpr quint64 kPageSize = 20;
    static constexpr double kRowHeight = 60;

    explicit TeamSearchView(const QRect &frame = {}, QWidget *parent = nullptr);
    ~TeamSearchView() override;

    const std::optional<QString> &key() const { return m_results.key(); }
    const QList<KorvaIMTeamInfoPtr> &items() const { return m_results.items(); }
    TeamAssistObject &assistObject();
    bool showsEmptyResult() const;

    // Searching the same key again while offline only says so, keeping the results.
    void startToSearchKey(const QString &key);
    void updateData() { searchAtPage(1); }
    void loadMore() { searchAtPage(assistObject().currentPage() + 1); }

    void refreshControlDidTriggerRefresh(VBRefreshControl *) override { updateData(); }
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *) override { loadMore(); }
    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *, int) override { return int(m_results.items().size()); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.01; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void assistObjectSearchTeamSuccess(TeamAssistObject *assistObject, const QVariantList &teams,
                                       quint64 currentPage) override;
    void assistObjectResponseWithErrorType(TeamAssistObject *assistObject, qint32 errorType, const QString &errMsg,
                                           const QString &url) override;

private:
    void searchAtPage(quint64 page);
    void updateEmptyState();

    TeamSearchResults m_results{kPageSize};
    std::unique_ptr<TeamAssistObject> m_assistObject;
};
