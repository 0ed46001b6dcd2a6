#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Teams/Logic/List/TeamSearchResults.h"
#include "Teams/Services/Network/TeamAssistObject.h"

#include <QPointer>

#include <memory>

class QLineEdit;

// The team search: a key typed in the bar finds teams on the server, ten at a time; a found
// team opens its detail when the user has joined it, else its public profile. The bar also
// offers the QR scanner.
class SearchTeamViewController : public UIBaseTableViewController, public TeamAssistObjectDelegate
{
    Q_OBJECT
public:
    static constexpr quint64 kPageSize = 10;

    explicit SearchTeamViewController(QObject *parent = nullptr);
    ~SearchTeamViewController() override;

    QLineEdit *searchBar() const { return m_searchBar; }
    const std::optional<QString> &key() const { return m_results.key(); }
    const QList<KorvaIMTeamInfoPtr> &items() const { return m_results.items(); }
    TeamAssistObject &assistObject();
    // Whether "未搜索到任何结果" is shown.
    bool showsEmptyResult() const;

    // The keyboard's search key: the field's text, unchanged, becomes the key.
    void searchBarSearchButtonClicked();
    void searchTeamByKeyAtPage(quint64 page);
    void updateData() { searchTeamByKeyAtPage(1); }
    void loadMore() { searchTeamByKeyAtPage(assistObject().currentPage() + 1); }
    void scanQRCodeButtonClick();

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *, int) override { return int(m_results.items().size()); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *) override { updateData(); }
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *) override { loadMore(); }

    void assistObjectSearchTeamSuccess(TeamAssistObject *assistObject, const QVariantList &teams,
                                       quint64 currentPage) override;
    void assistObjectResponseWithErrorType(TeamAssistObject *assistObject, qint32 errorType, const QString &errMsg,
                                           const QString &url) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setupSearchBar();
    void updateEmptyState();

    TeamSearchResults m_results{kPageSize};
    std::unique_ptr<TeamAssistObject> m_assistObject;
    QPointer<QLineEdit> m_searchBar;
};
