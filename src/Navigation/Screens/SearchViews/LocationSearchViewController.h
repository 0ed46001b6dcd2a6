#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

// Posted by the place results map when the user leaves it by its back arrow: the location
// search goes back to its history.
inline const QString kSearchSowResultBackNotification = QStringLiteral("SearchSowResultBackNotification");

// The address search: a search bar in the navigation bar over one list that shows either the
// user's earlier keywords or the places suggested for the text typed so far. Places arrive in
// BD-09 and leave this screen in WGS-84, through searchBlock, when the user picks; the opener
// decides what happens then. Each opener names its own history with localSaveName.
class LocationSearchViewController : public KorvaViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate
{
    Q_OBJECT
public:
    enum ListType : qint64 { HistoryList = 0, ResultList = 1 };
    // Keywords kept per history; the oldest go first.
    static constexpr int kMaxHistoryItems = 50;
    static inline const QString kCellIdentifier = QStringLiteral("cellID");

    using SearchBlock = std::function<void(const QList<PlaceInfo> &places, const QString &title)>;
    using SearchCompletion = std::function<void(const std::optional<QList<PlaceInfo>> &places, bool success)>;

    explicit LocationSearchViewController(QObject *parent = nullptr);
    ~LocationSearchViewController() override;

    QString localSaveName() const { return m_localSaveName; }
    void setLocalSaveName(const QString &name) { m_localSaveName = name; }
    SearchBlock searchBlock() const { return m_searchBlock; }
    void setSearchBlock(SearchBlock block) { m_searchBlock = std::move(block); }

    qint64 listType() const { return m_listType; }
    const std::optional<QList<PlaceInfo>> &placeInfos() const { return m_placeInfos; }
    QLineEdit *searchBar() const { return m_searchBar; }
    platform::TableView *tableView() const { return m_tableView; }
    // Shown, over the list, while no place-search key is set: every search would be refused.
    QLabel *noKeyNotice() const { return m_noKeyNotice; }
    SearchAssistObject &searchAssistObject();

    // ---- history
    const QStringList &searchHistoryItems();
    void resaveSearchHistoryItems();
    void addNewSearchHistoryString(const QString &text);
    void tapClearSearchHistoryButton();
    QString locationSearchArchiveKey() const;

    void gotoHistoryType();
    void searchKey(const QString &text, bool autoSearch, SearchCompletion completionBlock);
    static void gpsCoorFromeBaiduCoor(QList<PlaceInfo> &places);
    bool pushSearchSowResultViewControllerWithTitle(const QString &title, const QList<PlaceInfo> &places);
    static bool isReachable();

    // ---- user input
    void cancelClick();
    void searchBarTextDidChange(const QString &text);
    void searchBarSearchButtonClicked();
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;

    // ---- list
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Whether a tap on the list will put the keyboard away (set while the bar is edited).
    bool watchesListTaps() const { return m_watchingTaps; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupSearchBar();
    // Shows or drops the notice as a key is missing or set; whether a key is set.
    bool updateNoKeyNotice();
    void layoutNoKeyNotice();
    void showResults();
    void searchHistoryRow(const QString &text);
    void closeKeyboard();
    void showToast(const QString &text);

    QString m_localSaveName;
    SearchBlock m_searchBlock;
    std::optional<QStringList> m_searchHistoryItems;
    std::unique_ptr<SearchAssistObject> m_searchAssistObject;
    std::optional<QList<PlaceInfo>> m_placeInfos;
    qint64 m_listType = HistoryList;
    // Shown in the navigation bar, which may go before this screen does.
    QPointer<QLineEdit> m_searchBar;
    QPointer<platform::TableView> m_tableView;
    QPointer<QLabel> m_noKeyNotice;
    // Every search carries the next number; only the answer to the newest one counts, so a
    // late reply to an older keystroke never replaces what the newest text found.
    quint64 m_searchSerial = 0;
    bool m_watchingTaps = false;
};
