#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/TableView.h"
#include "Shop/Logic/Search/QXEquipmentSearchLogic.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include <optional>

class KRButton;
#include "Shop/Screens/Search/QXEquipmentSearchBar.h"

// The shop's own search screen: the server's hot search words as buttons over the user's
// earlier search words; a word chosen or typed opens the web store's search page for it. Both
// lists are cached and shared by every instance of the screen.
class QXEquipmentSearchViewController : public KorvaViewController,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("cellID");
    static constexpr double kHeaderHeight = 44;
    static constexpr double kRowHeight = 44;
    static constexpr double kHotKeysFooterHeight = 10;
    static constexpr double kHistoryFooterHeight = 80;
    static constexpr QSizeF kClearButtonSize{200, 30};
    static constexpr double kHotKeyCornerRadius = 5;

    explicit QXEquipmentSearchViewController(QObject *parent = nullptr);
    ~QXEquipmentSearchViewController() override;

    // Loaded from the cache on first use. Setting another list lays the buttons out again and
    // writes it to the cache.
    QStringList hotSearchkeys();
    void setHotSearchkeys(const QStringList &hotSearchkeys);
    // Newest first, no two equal, at most QXEquipmentSearchLogic::kMaxSearchHistoryCount;
    // loaded from the cache on first use, and every change written back to it.
    QStringList searchHistoryItems();
    void setSearchHistoryItems(const QStringList &searchHistoryItems);

    platform::TableView *tableView() const { return m_tableView; }
    QXEquipmentSearchBar *searchBar() const { return m_searchBar; }
    // The buttons of the hot words; none without hot words.
    QWidget *hotKeysView() const { return m_hotKeysView; }
    QList<KRButton *> hotKeyButtons() const;
    // On the table while the search bar is edited.
    platform::TapGestureRecognizer *tableTap() const { return m_tableTap; }

    void getHotSearchKeys();
    // The hot-word request last sent.
    HttpOperationPtr hotSearchKeysRequest() const { return m_hotKeysRequest; }
    static QString equipmentSearchResultURLWithKey(const QString &key);
    void gotoSearchResultWebViewControllerWithSearchKey(const QString &key);
    void addNewSearchHistoryString(const QString &word);
    void tapClearSearchHistoryButton();
    // Makes the buttons of the hot words again (or drops the view without any) and reloads.
    void setHotKeysCellSubView();

    void searchBarTextDidBeginEditing();
    void searchBarCancelButtonClicked();
    void searchBarSearchButtonClicked();
    // The tap that ends editing: a tap on a row also selects it.
    void tableTapped(const QPointF &locationInTable);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupSearchBar();
    void setupTableView();
    QList<QXEquipmentSearchLogic::Section> sections();
    std::optional<QXEquipmentSearchLogic::Section> sectionAt(int section);
    QWidget *makeHotKeysView();
    QWidget *ensureHotKeysView();
    void endEditing();
    static double screenWidth();

    std::optional<QStringList> m_hotSearchkeys;
    std::optional<QStringList> m_searchHistoryItems;
    QPointer<platform::TableView> m_tableView;
    QPointer<QXEquipmentSearchBar> m_searchBar;
    QPointer<QWidget> m_hotKeysView;
    QPointer<platform::TapGestureRecognizer> m_tableTap;
    HttpOperationPtr m_hotKeysRequest;
};
