#pragma once

#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/CollectionView.h"
#include "Shop/Logic/Home/QXEquipmentLogic.h"
#include "Shop/Screens/ModuleCells/QXShopMallHotView.h"

#include <QPointer>

class KRButton;
class QLineEdit;
class QXEquipmentCategoryHeaderView;
class QXEquipmentHomeContentView;
class ShopCartBadgeView;

// The shop tab's root: the server's modules as the sections of one collection (knowledge
// articles, article blocks, the category grid, hot reports, a time-limited offer, picture
// adverts, product strips and the paged list of all products), a search field and a
// customer-service button in the bar, and over the collection a cart button with its count,
// a back-to-top button and a floating category bar. Every product, category, article, advert,
// the cart and the search open as web-store pages. The last modules show at once from the
// cache; an automatic refresh follows at most once an hour, a pull refreshes at any time.
class QXEquipmentViewController : public KorvaViewController,
                                  public platform::CollectionViewDataSource,
                                  public platform::CollectionViewDelegate,
                                  public VBRefreshControlDelegate,
                                  public KorvaneLoadMoreControlDelegate,
                                  public QXShopMallHotViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kFadeSeconds = 0.2;
    static constexpr double kHideLineDelay = 0.2;
    static constexpr int kCategoryBarHeight = 40;
    static constexpr int kFloatingButtonSide = 50;
    static constexpr int kShoppingButtonRightMargin = 25;
    static constexpr int kShoppingButtonBottomMargin = 15;
    static constexpr int kBackToTopGap = 20;
    static constexpr int kContactButtonSide = 45;
    // Reuse identifiers of the sections' plain and hot-report headers.
    static inline const QString kPlainHeaderId = QStringLiteral("headerView");
    static inline const QString kHotReportHeaderId = QStringLiteral("shopMallReportHeaderView");

    explicit QXEquipmentViewController(QObject *parent = nullptr);
    ~QXEquipmentViewController() override;

    QXEquipmentLogic &logic() { return m_logic; }
    QXEquipmentHomeContentView *contentView() const;
    QXEquipmentCategoryHeaderView *categoryHeader() const;
    VBSunRefreshControl *refreshControl() const { return m_refreshControl; }
    KorvaneLoadMoreControl *loadMoreControl() const { return m_loadMoreControl; }
    KRButton *shoppingButton() const;
    ShopCartBadgeView *cartBadge() const;
    KRButton *backToTopBtn() const;
    KRButton *contactButton() const;
    QLineEdit *searchBar() const;
    QWidget *emptyBackView() const { return m_emptyBackView; }
    double offsetY() const { return m_offsetY; }
    double categoryHeaderHideline() const { return m_categoryHeaderHideline; }
    bool shouldReloadHotReportView() const { return m_shouldReloadHotReportView; }
    // Where the floating buttons' fades go (1 shown, 0 gone).
    double shoppingButtonAlpha() const { return m_shoppingAlpha; }
    double backToTopAlpha() const { return m_backToTopAlpha; }

    // Shows the modules, one section each, and measures where the category bar appears.
    void setModules(const QList<EquipModulePtr> &modules);
    // Refreshes when the last automatic refresh is an hour old (see QXEquipmentLogic).
    void refreshIfDue();
    void requestCartCount();
    void requestModules();
    void requestProducts(qint64 page);

    // Buttons and the search field.
    void shoppingButtonClick();
    void backToTopBtnClick();
    void contactUsClick();
    // Opens the web store's search instead of editing here: always refused.
    bool searchBarShouldBeginEditing();
    // Opens a link as a web page over the shop (nothing for an empty one).
    void openLink(const QString &url);

    // The collection.
    int numberOfSectionsInCollectionView(platform::CollectionView *collectionView) override;
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QWidget *viewForSupplementaryElementOfKind(platform::CollectionView *collectionView, const QString &kind,
                                               const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    std::optional<QMarginsF> insetForSectionAtIndex(platform::CollectionView *collectionView, int section) override;
    double minimumLineSpacingForSectionAtIndex(platform::CollectionView *collectionView, int section) override;
    double minimumInteritemSpacingForSectionAtIndex(platform::CollectionView *collectionView, int section) override;
    QSizeF referenceSizeForHeaderInSection(platform::CollectionView *collectionView, int section) override;
    QSizeF referenceSizeForFooterInSection(platform::CollectionView *collectionView, int section) override;

    // Scrolling.
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ScrollView *scrollView) override;

    // Pull to refresh and the product pages.
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    // The hot report ticker.
    qint64 numberOfItems(QXShopMallHotView *hotView) override;
    ShopMallReportPtr reportInfoAtIndex(QXShopMallHotView *hotView, qint64 index) override;
    void didTapAtIndex(QXShopMallHotView *hotView, qint64 index) override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The height of a section header on a screen of the given width.
    static double headerHeightForModuleType(qint32 type, double screenWidth);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupNavigationBar();
    void setupContentView();
    void setupOverlay();
    QWidget *makeEmptyBackView();
    void layoutEmptyBackView();
    void showEmptyBackView(bool shown);
    void measureCategoryHeaderHideline();
    void modulesAnswered(const QXEquipmentLogic::ModulesAnswer &answer);
    void productsAnswered(qint64 page, qint64 code, const QString &text, const QList<EquipmentProductPtr> &products);
    void reloadContent();
    void placeLoadMoreControl();
    void placeOverlay();
    void placeSearchBar();
    void endRefreshing();
    void fadeShoppingButton(bool shown);
    void fadeBackToTop(bool shown);
    void fadeInAfterScrolling();
    static double screenHeight();

    QXEquipmentLogic m_logic;
    QPointer<QXEquipmentHomeContentView> m_contentView;
    QPointer<QXEquipmentCategoryHeaderView> m_categoryHeader;
    QPointer<VBSunRefreshControl> m_refreshControl;
    QPointer<KorvaneLoadMoreControl> m_loadMoreControl;
    QPointer<KRButton> m_shoppingButton;
    QPointer<ShopCartBadgeView> m_cartBadge;
    QPointer<KRButton> m_backToTopBtn;
    QPointer<KRButton> m_contactButton;
    QPointer<QWidget> m_searchTitleView;
    QPointer<QLineEdit> m_searchBar;
    QPointer<QWidget> m_emptyBackView;
    double m_offsetY = 0;
    double m_categoryHeaderHideline = 0;
    bool m_shouldReloadHotReportView = false;
    double m_shoppingAlpha = 1;
    double m_backToTopAlpha = 0;
};
