/*
 * Runs the shop's start page: a collection view with one section per module, a search field and
 * customer-service button in the navigation bar, and floating cart and back-to-top buttons. The
 * cached modules are shown first; a refresh then asks the server for modules and categories, and
 * product pages follow as the user scrolls to the end. Server answers hop to the main thread, go
 * through m_logic, which decides what changed, and then reach the views by way of setModules and
 * reloadContent. The page is data source and delegate of the collection, both loading controls and
 * the hot report views, so the destructor has to detach them. Scroll events share m_offsetY, the
 * two alpha targets and the category header's hide line.
 */
#include "Shop/Screens/Home/QXEquipmentViewController.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Collections/QXNormalHeaderView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Shop/Screens/Home/QXEquipmentHomeContentView.h"
#include "Shop/Screens/Home/ShopCartBadgeView.h"
#include "Shop/Screens/Home/ShopHomeDrawings.h"
#include "Shop/Services/Home/ShopServiceSettings.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryHeaderView.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryInformationCell.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryProductCell.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategorySaleCell.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryTimelimitCell.h"
#include "Shop/Screens/ModuleCells/QXEquipmentKnowledgeCell.h"
#include "Shop/Screens/ModuleCells/QXShopMallHotReportReusableView.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"
#include "Shop/Services/Network/EquipmentHttpHelper.h"
#include "Shop/Screens/Offers/QXTimelimiHeaderView.h"
#include "Shop/Screens/Offers/QXTimelimitView.h"
#include "Shop/Logic/Product/QXProductCellLogic.h"
#include "Shop/Screens/ProductCells/QXSaleProductCell.h"
#include "Shop/Screens/ProductCells/QXSingleImageCell.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QUrl>

#include <algorithm>

using platform::CollectionView;
using platform::IndexPath;
using platform::ScrollView;

namespace {

using platform::keytext::text;

// Taken off above and below the field, so a title view 44 high leaves a field 28 high.
constexpr int kEquipmentSearchBarInset = 8;
constexpr int kEquipmentSearchBarNarrowing = 5;
constexpr int kEquipmentTitleViewNarrowing = 80;
constexpr int kEquipmentContactIconSide = 20;
constexpr int kEquipmentEmptyImageSide = 80;
// The image's centre sits this far above the middle of the view, which leaves room for the label
// underneath.
constexpr int kEquipmentEmptyImageRise = 30;
constexpr int kEquipmentEmptyLabelGap = 15;
constexpr int kEquipmentEmptyLabelHeight = 20;
// Added to the point where the badge would be centred on the cart's top right corner: 3 to the
// left and 8 down.
constexpr QPointF kEquipmentBadgeOffset{-3, 8};
// The two grid spacings apply to the all-products section alone; the other sections are packed
// without gaps.
constexpr double kEquipmentGridLineSpacing = 3;
constexpr double kEquipmentGridItemSpacing = 1;
// Height of the blank band above advert sections, which get a plain transparent header.
constexpr double kEquipmentGapHeaderHeight = 15;
// layoutEmptyBackView finds the image and the label again by these object names, so creation and
// lookup must share them.
const char kEquipmentSadImageName[] = "equipmentEmptyImage";
const char kEquipmentEmptyLabelName[] = "equipmentEmptyLabel";

// Gives the widget the opacity effect that equipmentFade animates later. The widget owns the
// effect, and setting a new one deletes the one before it, so this is for setup and not for
// changing the opacity afterwards.
void equipmentOpacity(QWidget *widget, double alpha)
{
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(alpha);
    widget->setGraphicsEffect(effect);
}

// Fades the widget; a gone one takes no taps, as a fully transparent view takes none.
void equipmentFade(QWidget *widget, double alpha, double seconds, bool passTaps = true)
{
    // A null widget is accepted, so callers may fade before the overlay has been built.
    if (!widget)
        return;
    // The flag changes when the fade begins, not when it ends: a button on its way out stops
    // taking taps at once, and one on its way in takes them at once. Qt would otherwise still
    // deliver clicks to a widget whose effect draws nothing.
    if (passTaps)
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, alpha < 0.01);
    // Without equipmentOpacity having been called for the widget there is no effect to animate,
    // and its look stays as it is.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect)
        return;
    // A fade still running is stopped first, so that two animations don't write the same opacity
    // when the user reverses direction quickly.
    platform::Animation::stop(effect, "opacity");
    platform::Animation::animate(effect, "opacity", alpha, seconds);
}

} // namespace

QXEquipmentViewController::QXEquipmentViewController(QObject *parent) : KorvaViewController(parent)
{
    ShopHomeDrawings::ensureRegistered();
}

QXEquipmentViewController::~QXEquipmentViewController()
{
    // The collection, the hot report views inside it and the two loading controls were all given
    // this object as their delegate. They are cleared before the page goes, so that a late layout
    // or scroll event can't call into a destroyed page.
    if (m_contentView) {
        for (QXShopMallHotView *hot : m_contentView->findChildren<QXShopMallHotView *>())
            hot->setDelegate(nullptr);
        m_contentView->setDataSource(nullptr);
        m_contentView->setCollectionDelegate(nullptr);
        m_contentView->setDelegate(nullptr);
    }
    if (m_refreshControl)
        m_refreshControl->setDelegate(nullptr);
    if (m_loadMoreControl)
        m_loadMoreControl->setDelegate(nullptr);
    // The search field and the customer-service button live in the navigation bar, which
    // outlives this screen: the bar lets go of them (at once, as the item changes) first.
    if (navigationItem()->titleView() == m_searchTitleView)
        navigationItem()->setTitleView(nullptr);
    // The item has to let go of the button before the button is deleted below.
    navigationItem()->setRightBarButtonItem(nullptr);
    // The search field is a child of the title view and is deleted with it. If the bar has already
    // destroyed a widget the pointer is null, and deleting null does nothing.
    delete m_searchTitleView.data();
    delete m_contactButton.data();
}

QXEquipmentHomeContentView *QXEquipmentViewController::contentView() const { return m_contentView; }
QXEquipmentCategoryHeaderView *QXEquipmentViewController::categoryHeader() const { return m_categoryHeader; }
KRButton *QXEquipmentViewController::shoppingButton() const { return m_shoppingButton; }
ShopCartBadgeView *QXEquipmentViewController::cartBadge() const { return m_cartBadge; }
KRButton *QXEquipmentViewController::backToTopBtn() const { return m_backToTopBtn; }
KRButton *QXEquipmentViewController::contactButton() const { return m_contactButton; }
QLineEdit *QXEquipmentViewController::searchBar() const { return m_searchBar; }

// ---- building the screen

void QXEquipmentViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::PaperBar));
    // A starting value for the hide line; setModules below replaces it through
    // measureCategoryHeaderHideline.
    m_categoryHeaderHideline = screenHeight();
    // The cache is read before any view is built, because setupOverlay takes the categories from
    // m_logic and setModules below takes the modules from it.
    m_logic.loadCache();
    setupNavigationBar();
    setupContentView();
    setupOverlay();
    // Handing m_logic its own list back looks idle, but setModules also shows or hides the empty
    // view and starts measuring the hide line. It needs the collection from setupContentView, and
    // reloadContent must follow so that the sections match.
    setModules(m_logic.modules());
    reloadContent();
}

void QXEquipmentViewController::setupNavigationBar()
{
    if (platform::NavigationController *navigation = navigationController())
        navigation->navigationBar()->setTranslucent(false);

    m_contactButton = new KRButton;
    m_contactButton->setObjectName(QStringLiteral("equipmentContactButton"));
    m_contactButton->resize(kContactButtonSide, kContactButtonSide);
    m_contactButton->setImage(Icons::image(IconId::ShopContactUs, kEquipmentContactIconSide), KRButton::Normal);
    m_contactButton->setImage(Icons::image(IconId::ShopContactUsPressed, kEquipmentContactIconSide), KRButton::Highlighted);
    m_contactButton->setImageEdgeInsets({0, -5, 0, 0});
    m_contactButton->setTitleEdgeInsets({0, 0, 0, -5});
    m_contactButton->setTitle(text("客服"), KRButton::Normal);
    m_contactButton->setTitleColor(Palette::color(PaletteRole::OnBrand), KRButton::Normal);
    m_contactButton->setTitleFont(KitStyle::font(FontRole::Caption));
    m_contactButton->setCursor(Qt::PointingHandCursor);
    // The lambdas hold the page through a QPointer, which turns null when the page is destroyed,
    // instead of a bare pointer.
    QPointer<QXEquipmentViewController> self(this);
    connect(m_contactButton, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->contactUsClick();
    });
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(m_contactButton));

    // The navigation bar narrows the title view to the room beside its buttons; the field
    // follows the title view's size.
    const int barWidth = navigationController() ? navigationController()->navigationBar()->width() : view()->width();
    m_searchTitleView = new QWidget;
    m_searchTitleView->setObjectName(QStringLiteral("equipmentSearchTitleView"));
    m_searchTitleView->setAttribute(Qt::WA_TranslucentBackground);
    // The width is kept from going negative on a very narrow bar. A bar 375 wide gives a title
    // view 295 wide.
    m_searchTitleView->resize(std::max(0, barWidth - kEquipmentTitleViewNarrowing), platform::kNavigationBarHeight);
    // eventFilter listens for this view's Resize events and fits the field to it again whenever
    // the bar changes its width.
    m_searchTitleView->installEventFilter(this);
    m_searchBar = new QLineEdit(m_searchTitleView);
    m_searchBar->setObjectName(QStringLiteral("equipmentSearchBar"));
    m_searchBar->setPlaceholderText(text("请输入装备名称"));
    m_searchBar->addAction(QIcon(QPixmap::fromImage(Icons::image(IconId::Search, 15, PaletteRole::SystemGrey))),
                           QLineEdit::LeadingPosition);
    // The first arg call fills the lowest-numbered marker, %1, with the font size, although %2
    // stands earlier in the text; the second call then fills %2 and %3 with the two colours.
    // Swapping the calls would put a colour into the font size.
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: %2; border: none; border-radius: 5px;"
                                              " padding: 0 6px; font-size: %1; color: %3; }")
                                   .arg(KitStyle::cssFontSize(FontRole::Body))
                                   .arg(Palette::css(PaletteRole::BarBackground), Palette::css(PaletteRole::Text)));
    // The field only opens the web store's search; it never takes the keyboard.
    m_searchBar->setReadOnly(true);
    m_searchBar->setFocusPolicy(Qt::NoFocus);
    // The filter sees the mouse press before the field does and turns it into opening the search
    // page.
    m_searchBar->installEventFilter(this);
    // Placed once by hand, so the field has its geometry without waiting for a Resize event.
    placeSearchBar();
    navigationItem()->setTitleView(m_searchTitleView);
}

// Fits the field into the title view. A title view of 295 by 44 gives a field at 0, 8 that is 290
// wide and 28 high. Sizes too small for the insets end at zero rather than below it.
void QXEquipmentViewController::placeSearchBar()
{
    if (!m_searchTitleView || !m_searchBar)
        return;
    const QSize size = m_searchTitleView->size();
    m_searchBar->setGeometry(0, kEquipmentSearchBarInset, std::max(0, size.width() - kEquipmentSearchBarNarrowing),
                             std::max(0, size.height() - 2 * kEquipmentSearchBarInset));
}

void QXEquipmentViewController::setupContentView()
{
    platform::CollectionViewFlowLayout layout;
    // These are the layout's general spacings; the delegate methods further down answer for each
    // section and widen them for the product grid.
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    m_contentView = new QXEquipmentHomeContentView(layout, view());
    m_contentView->setObjectName(QStringLiteral("equipmentContentView"));
    m_contentView->setGeometry(view()->rect());
    platform::setBackgroundColor(m_contentView, Palette::color(PaletteRole::PaperBar));
    m_contentView->setAlwaysBounceVertical(true);
    // The identifiers registered here are the ones cellForItemAtIndexPath dequeues with. Its
    // static_casts rely on each identifier creating exactly the class it is cast to, so a change
    // here needs the same change there.
    m_contentView->registerClass(QXEquipmentKnowledgeCell::kReuseIdentifier, [] { return new QXEquipmentKnowledgeCell; });
    m_contentView->registerClass(QXEquipmentCategoryInformationCell::kReuseIdentifier,
                                 [] { return new QXEquipmentCategoryInformationCell; });
    m_contentView->registerClass(QXEquipmentCategorySaleCell::kReuseIdentifier, [] { return new QXEquipmentCategorySaleCell; });
    m_contentView->registerClass(QXEquipmentCategoryTimelimitCell::kReuseIdentifier,
                                 [] { return new QXEquipmentCategoryTimelimitCell; });
    m_contentView->registerClass(QString::fromLatin1(QXSingleImageCell::kReuseIdentifier), [] { return new QXSingleImageCell; });
    m_contentView->registerClass(QXEquipmentCategoryProductCell::kReuseIdentifier,
                                 [] { return new QXEquipmentCategoryProductCell; });
    m_contentView->registerClass(QString::fromLatin1(QXSaleProductCell::kReuseIdentifier), [] { return new QXSaleProductCell; });
    m_contentView->setDataSource(this);
    m_contentView->setCollectionDelegate(this);
    m_contentView->setDelegate(this);
    // The member is set before the view is handed over, so that eventFilter already recognises the
    // view if the collection resizes it during the handover.
    m_emptyBackView = makeEmptyBackView();
    m_contentView->setBackgroundView(m_emptyBackView);

    // The refresh control fills one collection height directly above the content. With a
    // collection 600 high it spans -600 to 0 and comes into sight only when the content is pulled
    // down.
    const QRectF above(0, -m_contentView->height(), m_contentView->width(), m_contentView->height());
    m_refreshControl = new VBSunRefreshControl(above);
    m_refreshControl->setDelegate(this);
    m_contentView->addSubviewInContent(m_refreshControl, above);

    // A provisional place just below the visible area; placeLoadMoreControl moves it once the
    // content height is known.
    const QRectF below(0, m_contentView->height(), view()->width(), KorvaneLoadMoreControl::kHeight);
    m_loadMoreControl = new KorvaneLoadMoreControl(below);
    m_loadMoreControl->setDelegate(this);
    m_contentView->addSubviewInContent(m_loadMoreControl, below);
}

// Builds the view shown when there are no modules. The children get no geometry here:
// layoutEmptyBackView places them when the view is resized.
QWidget *QXEquipmentViewController::makeEmptyBackView()
{
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("equipmentEmptyBackView"));
    platform::setBackgroundColor(empty, Palette::color(PaletteRole::PaperBar));
    auto *image = new platform::ImageView(Icons::image(IconId::Sad, kEquipmentEmptyImageSide), empty);
    image->setObjectName(QString::fromLatin1(kEquipmentSadImageName));
    auto *label = new QLabel(text("没有数据"), empty);
    label->setObjectName(QString::fromLatin1(kEquipmentEmptyLabelName));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(KitStyle::font(FontRole::Text));
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TertiaryText)));
    // Laid out on every resize (the collection sizes it).
    empty->installEventFilter(this);
    // Returned without a parent; setupContentView passes it straight to the collection, which
    // takes it over.
    return empty;
}

void QXEquipmentViewController::layoutEmptyBackView()
{
    const QRect bounds = m_emptyBackView->rect();
    // In a view 320 wide and 600 high, top is 300 - 30 - 40 = 230. The image then lies at x 120
    // from y 230 to 310, and the label starts at 230 + 80 + 15 = 325.
    const int top = bounds.height() / 2 - kEquipmentEmptyImageRise - kEquipmentEmptyImageSide / 2;
    if (auto *image = m_emptyBackView->findChild<platform::ImageView *>(QString::fromLatin1(kEquipmentSadImageName)))
        image->setGeometry((bounds.width() - kEquipmentEmptyImageSide) / 2, top, kEquipmentEmptyImageSide,
                           kEquipmentEmptyImageSide);
    if (auto *label = m_emptyBackView->findChild<QLabel *>(QString::fromLatin1(kEquipmentEmptyLabelName)))
        label->setGeometry(0, top + kEquipmentEmptyImageSide + kEquipmentEmptyLabelGap, bounds.width(),
                           kEquipmentEmptyLabelHeight);
}

void QXEquipmentViewController::showEmptyBackView(bool shown)
{
    // The closure may outlive this call, so it holds the page weakly and tests both the page and
    // the view when it runs.
    QPointer<QXEquipmentViewController> self(this);
    Helper::mainThreadExcute([self, shown] {
        if (self && self->m_emptyBackView)
            self->m_emptyBackView->setVisible(shown);
    });
}

void QXEquipmentViewController::setupOverlay()
{
    QPointer<QXEquipmentViewController> self(this);
    m_shoppingButton = new KRButton(view());
    m_shoppingButton->setObjectName(QStringLiteral("equipmentShoppingButton"));
    m_shoppingButton->setImage(Icons::image(IconId::ShopCart, kFloatingButtonSide), KRButton::Normal);
    m_shoppingButton->setImage(Icons::image(IconId::ShopCartPressed, kFloatingButtonSide), KRButton::Highlighted);
    m_shoppingButton->setCursor(Qt::PointingHandCursor);
    // Installed at full opacity, because equipmentFade does nothing for a widget without the
    // effect.
    equipmentOpacity(m_shoppingButton, 1);
    connect(m_shoppingButton, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->shoppingButtonClick();
    });

    m_cartBadge = new ShopCartBadgeView(view());
    m_cartBadge->setObjectName(QStringLiteral("equipmentCartBadge"));
    equipmentOpacity(m_cartBadge, 1);

    m_backToTopBtn = new KRButton(view());
    m_backToTopBtn->setObjectName(QStringLiteral("equipmentBackToTopButton"));
    // The picture is drawn 6 smaller than the button's side, unlike the cart's, which fills its
    // button.
    m_backToTopBtn->setImage(Icons::image(IconId::DiscoverBackToTop, kFloatingButtonSide - 6), KRButton::Normal);
    m_backToTopBtn->setCursor(Qt::PointingHandCursor);
    equipmentOpacity(m_backToTopBtn, 0);
    // An opacity of 0 hides the button but doesn't stop clicks in Qt, so it must be made
    // transparent for the mouse too until equipmentFade brings it in.
    m_backToTopBtn->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    connect(m_backToTopBtn, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->backToTopBtnClick();
    });

    m_categoryHeader = new QXEquipmentCategoryHeaderView(view());
    m_categoryHeader->setObjectName(QStringLiteral("equipmentCategoryHeader"));
    // Hidden at first; scrollViewDidScroll shows it once the offset reaches the hide line.
    m_categoryHeader->hide();
    m_categoryHeader->setResponderVC(this);
    // These are the categories m_logic has at this moment; requestModules replaces them when a
    // newer list is accepted.
    m_categoryHeader->setCategories(m_logic.allCategories());
    placeOverlay();
}

// Places the floating views over the collection. It runs after setup, on every layout pass and
// whenever the cart count arrives, so it must stay free of side effects beyond geometry and
// stacking.
void QXEquipmentViewController::placeOverlay()
{
    // One test stands for all four overlay views, as setupOverlay creates the cart button first
    // and calls this method after the last of them.
    if (!m_shoppingButton)
        return;
    const QRect bounds = view()->rect();
    const int side = kFloatingButtonSide;
    // QRect's right() and bottom() name the last pixel inside, so 1 is added to get the edge: for
    // a view 375 wide, right() is 374 and the edge 375.
    const QRect cart(bounds.right() + 1 - kShoppingButtonRightMargin - side,
                     bounds.bottom() + 1 - kShoppingButtonBottomMargin - side, side, side);
    m_shoppingButton->setGeometry(cart);
    // Same column as the cart, one gap above it.
    m_backToTopBtn->setGeometry(cart.x(), cart.y() - kBackToTopGap - side, side, side);
    // The badge hangs over the cart's top right corner; Qt would clip it inside the button.
    const QSizeF badge = m_cartBadge->frameSize();
    // The badge is centred on the corner and then shifted. For a cart whose right edge is 360 and
    // top 500, a badge of 20 by 16 lands at x = 360 - 10 - 3 = 347 and y = 500 - 8 + 8 = 500.
    m_cartBadge->setFrame(QRectF(QPointF(cart.right() + 1 - badge.width() / 2 + kEquipmentBadgeOffset.x(),
                                         cart.top() - badge.height() / 2 + kEquipmentBadgeOffset.y()),
                                 badge));
    m_categoryHeader->setGeometry(0, 0, bounds.width(), kCategoryBarHeight);
    // Each raise puts its widget above all its siblings, so the order counts: the badge must come
    // after the cart it overlaps, and the category bar ends on top.
    m_shoppingButton->raise();
    m_cartBadge->raise();
    m_backToTopBtn->raise();
    m_categoryHeader->raise();
}

void QXEquipmentViewController::viewDidLayoutSubviews()
{
    // A layout pass that comes before the collection exists has nothing to place.
    if (!m_contentView)
        return;
    m_contentView->setGeometry(view()->rect());
    // The control's frame depends on the collection's height, so it has to be set again after a
    // resize, or it would no longer end at the content's top with the right height.
    if (m_refreshControl)
        m_contentView->setFrameInContent(m_refreshControl, QRectF(0, -m_contentView->height(), m_contentView->width(),
                                                                  m_contentView->height()));
    placeLoadMoreControl();
    placeOverlay();
}

// One filter serves three widgets: presses on the search field, and resizes of the title view and
// of the empty view.
bool QXEquipmentViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the press, so the line edit never handles it. The result of
    // searchBarShouldBeginEditing isn't needed here.
    if (event->type() == QEvent::MouseButtonPress && watched == m_searchBar) {
        searchBarShouldBeginEditing();
        return true;
    }
    // Resize events are acted on and then passed along, as the widgets still need them for their
    // own layout.
    if (event->type() == QEvent::Resize && watched == m_searchTitleView)
        placeSearchBar();
    if (event->type() == QEvent::Resize && watched == m_emptyBackView)
        layoutEmptyBackView();
    return KorvaViewController::eventFilter(watched, event);
}

// Despite the name this is the height of the key window, or of the default window size when there
// is no key window. It is read afresh on each call, so the scroll limits follow a resized window.
double QXEquipmentViewController::screenHeight()
{
    if (const platform::Window *window = platform::Window::keyWindow())
        return window->size().height();
    return platform::kDefaultWindowSize.height();
}

// ---- appearing and refreshing

void QXEquipmentViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    // Web pages pushed over the shop may have changed the stack's bar.
    if (platform::NavigationController *navigation = navigationController())
        navigation->navigationBar()->setTranslucent(false);
    // Asked on each appearance, since the cart may have changed on a page opened from here.
    requestCartCount();
}

void QXEquipmentViewController::viewDidAppear(bool animated)
{
    KorvaViewController::viewDidAppear(animated);
    refreshIfDue();
}

void QXEquipmentViewController::refreshIfDue()
{
    // Does nothing before the screen is built or while m_logic finds the last refresh recent
    // enough.
    if (!m_refreshControl || !m_logic.isAutoRefreshDue(platform::Clock::now()))
        return;
    // A refresh under way answers for this one; starting the control again would open it twice.
    if (m_refreshControl->refreshState() == VBRefreshControl::Refreshing)
        return;
    // Marked at the start and not taken back if the request fails, so coming back to the page
    // doesn't at once repeat a failed automatic refresh.
    QXEquipmentLogic::markAutoRefreshStarted(platform::Clock::now());
    // The request isn't sent here. It goes out when the control calls
    // refreshControlDidTriggerRefresh, so automatic and pulled refreshes take the same path and
    // show the same band.
    m_refreshControl->refreshControlDidStartLoading(m_contentView);
}

void QXEquipmentViewController::requestCartCount()
{
    QPointer<QXEquipmentViewController> self(this);
    // The answer is moved to the main thread before any widget is touched. The page may be gone by
    // then, so it is tested inside the inner closure.
    EquipmentHttpHelper::equipment_requestStoreCartCount([self](qint64 count) {
        Helper::mainThreadExcute([self, count] {
            if (!self || !self->m_cartBadge)
                return;
            self->m_cartBadge->setText(QXEquipmentLogic::cartBadgeText(count));
            // A different text can change the badge's size, and its place is worked out from that
            // size.
            self->placeOverlay();
        });
    });
}

void QXEquipmentViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    requestModules();
}

// Sends two independent requests whose answers may come in either order. The module answer drives
// the reload and ends the refresh; the category answer touches nothing but the category bar.
void QXEquipmentViewController::requestModules()
{
    QPointer<QXEquipmentViewController> self(this);
    EquipmentHttpHelper::equipment_requestModulelist(
        [self](qint64 code, const QString &message, const QList<EquipModulePtr> &modules) {
            Helper::mainThreadExcute([self, code, message, modules] {
                if (!self) {
                    // The page went while the request ran: the next launch still starts from these.
                    if (code == 0 && !modules.isEmpty())
                        QXEquipmentLogic::saveModulesCache(modules);
                    return;
                }
                // m_logic judges the answer and reports what the page has to do; the cache is
                // written only when the new list was really taken over, so a failure leaves the
                // saved one as it was.
                const QXEquipmentLogic::ModulesAnswer answer = self->m_logic.takeModules(code, message, modules);
                if (answer.replaced)
                    QXEquipmentLogic::saveModulesCache(modules);
                self->modulesAnswered(answer);
            });
        });
    EquipmentHttpHelper::equipment_requestAllCategories(
        [self](qint64 code, const QString &, const QList<ProductCategoryPtr> &categories) {
            Helper::mainThreadExcute([self, code, categories] {
                // The bar is updated only if m_logic accepts the list; otherwise it keeps the
                // categories it has, and no message is shown.
                if (self && self->m_logic.takeCategories(code, categories) && self->m_categoryHeader)
                    self->m_categoryHeader->setCategories(categories);
            });
        });
}

// Brings the page in line with an answer in a fixed order: modules first, then the reload that
// reads them, then closing the refresh band, and last the product paging, which adds to the
// sections just loaded.
void QXEquipmentViewController::modulesAnswered(const QXEquipmentLogic::ModulesAnswer &answer)
{
    // A failure without a text passes silently.
    if (answer.failed && !answer.message.isEmpty())
        ViewProgress::showMessage(view(), answer.message);
    // A failure shows the modules the page had again; a new list shows itself.
    if (answer.failed || answer.replaced)
        setModules(m_logic.modules());
    reloadContent();
    endRefreshing();
    if (!m_loadMoreControl)
        return;
    // New paging starts clean: the control is reset and page 1 is requested. Otherwise the control
    // is told that everything is loaded, so that it stops asking for more.
    if (answer.loadProducts) {
        m_loadMoreControl->korvaneLoadMoreControlReset();
        requestProducts(1);
    } else {
        m_loadMoreControl->korvaneLoadMoreControlDidLoadAll(true, m_contentView);
    }
}

void QXEquipmentViewController::endRefreshing()
{
    // The control is finished only if it is really refreshing, as an answer may find it in another
    // state.
    if (m_refreshControl && m_refreshControl->refreshState() == VBRefreshControl::Refreshing)
        m_refreshControl->refreshControlDidFinishedLoading(m_contentView);
}

// Takes over a module list and updates what depends on it, but doesn't reload the collection.
// Callers must call reloadContent afterwards, or the collection goes on showing the former
// sections.
void QXEquipmentViewController::setModules(const QList<EquipModulePtr> &modules)
{
    m_logic.setModules(modules);
    m_shouldReloadHotReportView = true;
    showEmptyBackView(modules.isEmpty());
    measureCategoryHeaderHideline();
}

// Finds the offset from which the category bar is shown: the bottom of the last cell in the first
// category grid. It sets a provisional value at once and the exact one after a delay.
void QXEquipmentViewController::measureCategoryHeaderHideline()
{
    // The module itself is kept for the delayed step, not its index, because the list may be
    // replaced meanwhile and the same index could then mean another module.
    const EquipModulePtr grid = m_logic.moduleAt(m_logic.indexOfFirstModuleOfType(EquipModuleTypeCategories));
    // One collection height serves until the measurement, and stays in force if there is no grid
    // or it has no items.
    m_categoryHeaderHideline = m_contentView ? double(m_contentView->height()) : screenHeight();
    // The grid's place is known once the collection has laid the new sections out.
    QPointer<QXEquipmentViewController> self(this);
    platform::Dispatch::after(
        kHideLineDelay,
        [self, grid] {
            if (!self || !grid || !self->m_contentView)
                return;
            // A module no longer in the list gives -1. The section count is tested as well, since
            // the collection may not have been reloaded with the current list yet.
            const int at = int(self->m_logic.modules().indexOf(grid));
            if (at < 0 || at >= self->m_contentView->numberOfSections())
                return;
            const int items = self->m_contentView->numberOfItemsInSection(at);
            if (items < 1)
                return;
            // If the last cell ends at 700, the bar appears from offset 700 on, just when the grid
            // has left the top of the view.
            self->m_categoryHeaderHideline = self->m_contentView->frameForItemAtIndexPath({at, items - 1}).bottom();
        },
        this);
}

void QXEquipmentViewController::reloadContent()
{
    if (!m_contentView)
        return;
    m_contentView->reloadData();
    // Comes after the reload because the control's place is derived from the content height.
    placeLoadMoreControl();
}

void QXEquipmentViewController::placeLoadMoreControl()
{
    if (!m_contentView || !m_loadMoreControl)
        return;
    const QRectF frame = m_contentView->frameInContent(m_loadMoreControl);
    // The control starts its own height above the end of the content, but never higher than the
    // collection's height. With a control 50 high and a collection 600 high, content of 2000 puts
    // it at 1950 and content of 300 puts it at 600.
    const double top = std::max(m_contentView->contentSize().height() - KorvaneLoadMoreControl::kHeight,
                                double(m_contentView->height()));
    m_contentView->setFrameInContent(m_loadMoreControl, QRectF(QPointF(frame.x(), top), frame.size()));
}

// ---- the product pages

void QXEquipmentViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control)
{
    // The page asked for already ends the loading when it answers.
    if (m_logic.loadingPage() != 0)
        return;
    // Without an all-products module there is no section for further products, so the control is
    // told at once that all is loaded instead of waiting for an answer.
    if (m_logic.indexOfFirstModuleOfType(EquipModuleTypeAllProducts) < 0) {
        control->korvaneLoadMoreControlDidLoadAll(true, m_contentView);
        return;
    }
    // The next page follows the one m_logic counts as current: after page 2, page 3 is requested.
    requestProducts(m_logic.currentPageIndex() + 1);
}

void QXEquipmentViewController::requestProducts(qint64 page)
{
    // Noted before the request goes out, because a non-zero loadingPage is what holds back a
    // second load while this one runs. The page number also travels with the closure, so that the
    // answer can be matched to its request.
    m_logic.beginProductPage(page);
    QPointer<QXEquipmentViewController> self(this);
    EquipmentHttpHelper::equipment_requestProducts(
        page, QXEquipmentLogic::kProductPageSize,
        [self, page](qint64 code, const QString &message, const QList<EquipmentProductPtr> &products) {
            Helper::mainThreadExcute([self, page, code, message, products] {
                if (self)
                    self->productsAnswered(page, code, message, products);
            });
        });
}

void QXEquipmentViewController::productsAnswered(qint64 page, qint64 code, const QString &message,
                                                 const QList<EquipmentProductPtr> &products)
{
    const QXEquipmentLogic::ProductsAnswer answer = m_logic.takeProducts(page, code, message, products);
    // An answer m_logic no longer counts as current is dropped whole. The control isn't finished
    // either, as it may be waiting for a newer request.
    if (!answer.current)
        return;
    if (answer.failed) {
        if (!answer.message.isEmpty())
            ViewProgress::showMessage(view(), answer.message);
    } else if (m_contentView && m_logic.moreProductDataSection() < m_contentView->numberOfSections()) {
        // Reached only when the collection already has the section the products belong to. The
        // whole collection is reloaded, and the load control moves down with the longer content.
        reloadContent();
    }
    // A failed page is asked again by the next pull or scroll to the end.
    if (m_loadMoreControl)
        m_loadMoreControl->finishPage(answer.loadedAll, m_contentView);
}

// ---- buttons

void QXEquipmentViewController::openLink(const QString &url)
{
    shop_module_cells::openLink(this, url);
}

void QXEquipmentViewController::shoppingButtonClick()
{
    // Without a login this tap ends here; the cart isn't opened on its own after the user has
    // logged in.
    if (!LoginManager::checkLoggedInOrAsk())
        return;
    openLink(QXEquipmentLogic::cartUrl());
}

void QXEquipmentViewController::backToTopBtnClick()
{
    // The move is animated, so scrollViewDidScroll fades the button out on the way and
    // scrollViewDidEndScrollingAnimation closes the move.
    if (m_contentView)
        m_contentView->setContentOffset(QPointF(0, 0), true);
}

// False tells the caller that no editing starts; the tap has opened the search page instead.
bool QXEquipmentViewController::searchBarShouldBeginEditing()
{
    openLink(QXEquipmentLogic::searchUrl());
    return false;
}

void QXEquipmentViewController::contactUsClick()
{
    const QString number = ShopServiceSettings::customerServiceQQ(platform::UserDefaults::standardUserDefaults());
    platform::Application &application = platform::Application::sharedApplication();
    // The bare scheme is probed first. If an application handles it, the chat opens there; if not,
    // an alert shows a message made with the number.
    if (application.canOpenURL(QUrl(QStringLiteral("mqq://")))) {
        application.openURL(QUrl(QXEquipmentLogic::customerServiceChatUrl(number)));
        return;
    }
    auto *alert = new platform::AlertController(text("提醒"), QXEquipmentLogic::customerServiceMessage(number),
                                                platform::AlertController::Style::Alert);
    alert->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    presentViewController(alert, true);
}

// ---- the collection

int QXEquipmentViewController::numberOfSectionsInCollectionView(CollectionView *)
{
    // Section n is drawn from moduleAt(n) in all the methods below, so the collection and m_logic
    // have to be brought in step by a reload after each change of modules.
    return m_logic.numberOfSections();
}

int QXEquipmentViewController::numberOfItemsInSection(CollectionView *, int section)
{
    return m_logic.numberOfItemsInSection(section);
}

platform::CollectionViewCell *QXEquipmentViewController::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                                const IndexPath &indexPath)
{
    const EquipModulePtr module = m_logic.moduleAt(indexPath.section);
    // A section m_logic has no module for gets no cell; the size and header methods answer the
    // same case with zero.
    if (!module)
        return nullptr;
    QPointer<QXEquipmentViewController> self(this);
    const QString moreUrl = module->moreUrl;
    switch (module->type) {
    case EquipModuleTypeKnowledge: {
        auto *cell = static_cast<QXEquipmentKnowledgeCell *>(
            collectionView->dequeueReusableCellWithReuseIdentifier(QXEquipmentKnowledgeCell::kReuseIdentifier, indexPath));
        cell->setArticleInfo(module->article());
        // The link is copied into the closure, so it doesn't depend on the module still being
        // there. The button is disabled while the link opens, which keeps a second press from
        // opening it twice.
        cell->setMoreButtonDidPressed([self, moreUrl](QAbstractButton *button) {
            button->setEnabled(false);
            if (self)
                self->openLink(moreUrl);
            button->setEnabled(true);
        });
        return cell;
    }
    case EquipModuleTypeArticles: {
        auto *cell = static_cast<QXEquipmentCategoryInformationCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(
            QXEquipmentCategoryInformationCell::kReuseIdentifier, indexPath));
        cell->setDataSource(module->articles());
        cell->setResponderVC(this);
        return cell;
    }
    case EquipModuleTypeCategories: {
        auto *cell = static_cast<QXEquipmentCategorySaleCell *>(
            collectionView->dequeueReusableCellWithReuseIdentifier(QXEquipmentCategorySaleCell::kReuseIdentifier, indexPath));
        cell->setResponderVC(this);
        cell->setDataSource(module->categories());
        return cell;
    }
    case EquipModuleTypeLimitedOffer: {
        auto *cell = static_cast<QXEquipmentCategoryTimelimitCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(
            QXEquipmentCategoryTimelimitCell::kReuseIdentifier, indexPath));
        cell->setResponderVC(this);
        cell->setExpireDate(module->expireDate);
        cell->setDataSource(module->products());
        return cell;
    }
    case EquipModuleTypeTwoAdverts:
    case EquipModuleTypeOneAdvert: {
        auto *cell = static_cast<QXSingleImageCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(
            QString::fromLatin1(QXSingleImageCell::kReuseIdentifier), indexPath));
        // A single advert fills its section; of a pair, the row picks one. value() gives an empty
        // entry when the list is shorter than the row asks for, where operator[] would read past
        // the end.
        cell->setEquipAd(module->type == EquipModuleTypeOneAdvert ? module->advert()
                                                                 : module->adverts().value(indexPath.row));
        return cell;
    }
    case EquipModuleTypeProducts: {
        auto *cell = static_cast<QXEquipmentCategoryProductCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(
            QXEquipmentCategoryProductCell::kReuseIdentifier, indexPath));
        cell->setDataSource(module->products());
        cell->setModule(module);
        cell->setResponderVC(this);
        return cell;
    }
    case EquipModuleTypeAllProducts: {
        auto *cell = static_cast<QXSaleProductCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(
            QString::fromLatin1(QXSaleProductCell::kReuseIdentifier), indexPath));
        const EquipmentProductPtr product = m_logic.productAt(indexPath.row);
        cell->setProduct(product);
        const QString url = product ? product->url : QString();
        // Set anew each time, because a reused cell still carries the closure of the product it
        // showed before and would open that product's link. Without a product the link is empty.
        cell->SaleButtonDidPressed = [self, url](KRButton *) {
            if (self)
                self->openLink(url);
        };
        return cell;
    }
    // Hot reports end here too: they are shown in the section's header and have no cell.
    default:
        return nullptr;
    }
}

QWidget *QXEquipmentViewController::viewForSupplementaryElementOfKind(CollectionView *, const QString &kind,
                                                                      const IndexPath &indexPath)
{
    const EquipModulePtr module = m_logic.moduleAt(indexPath.section);
    // An empty transparent view for footers, unknown sections and types without a header of their
    // own. It lets the page's background show through.
    auto plain = [] {
        auto *view = new QWidget;
        view->setObjectName(kPlainHeaderId);
        view->setAttribute(Qt::WA_TranslucentBackground);
        return view;
    };
    if (kind != platform::UICollectionElementKindSectionHeader || !module)
        return plain();
    QPointer<QXEquipmentViewController> self(this);
    switch (module->type) {
    case EquipModuleTypeArticles:
    case EquipModuleTypeCategories:
    case EquipModuleTypeProducts:
    case EquipModuleTypeAllProducts: {
        // Headers are built new on each request rather than dequeued, so no state from another
        // section has to be cleared.
        auto *header = new QXNormalHeaderView;
        header->setObjectName(QString::fromLatin1(QXNormalHeaderView::kReuseIdentifier));
        // Article sections are the ones that show the button for more; the other three types hide
        // it.
        header->setHideMoreButton(module->type != EquipModuleTypeArticles);
        header->setIconId(module->picId);
        const QString moreUrl = module->moreUrl;
        header->MoreButtonDidPressed = [self, moreUrl](KRButton *button) {
            button->setEnabled(false);
            if (self)
                self->openLink(moreUrl);
            button->setEnabled(true);
        };
        return header;
    }
    case EquipModuleTypeHotReports: {
        auto *header = new QXShopMallHotReportReusableView;
        header->setObjectName(kHotReportHeaderId);
        // The delegate comes before reloadData below, since the reload asks this page for the
        // count and the reports. The destructor looks these views up among the collection's
        // children to clear it again.
        header->hotReportView()->setDelegate(this);
        // A header is made afresh each time it comes into view, so it always loads; the mark
        // of changed modules is used up with it.
        m_shouldReloadHotReportView = false;
        header->hotReportView()->reloadData();
        return header;
    }
    case EquipModuleTypeLimitedOffer: {
        auto *header = new QXTimelimiHeaderView;
        header->setObjectName(QString::fromLatin1(QXTimelimiHeaderView::kReuseIdentifier));
        header->setExpireDate(module->expireDate);
        return header;
    }
    // Advert sections come here as well: their header is just the blank band whose height
    // headerHeightForModuleType gives.
    default:
        return plain();
    }
}

void QXEquipmentViewController::didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    // Deselected right away, so the item isn't still marked when the user comes back from the
    // link.
    collectionView->deselectItemAtIndexPath(indexPath, true);
    openLink(m_logic.linkForItem(indexPath.section, indexPath.row));
}

// The types listed here must match those in cellForItemAtIndexPath: a type with a cell but no case
// here would get a size of zero and stay invisible.
QSizeF QXEquipmentViewController::sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    const EquipModulePtr module = m_logic.moduleAt(indexPath.section);
    if (!module)
        return {0, 0};
    const double width = collectionView->width();
    switch (module->type) {
    case EquipModuleTypeKnowledge: return {width, QXEquipmentKnowledgeCell::kHeight};
    case EquipModuleTypeArticles:
    case EquipModuleTypeCategories:
    case EquipModuleTypeLimitedOffer:
    case EquipModuleTypeProducts:
        return QXEquipmentCategoryCell::itemSizeForModuleType(module->type, width, shop_module_cells::screenWidth());
    // The two adverts are measured one by one, since the size is worked out from the advert in
    // that row.
    case EquipModuleTypeTwoAdverts: return QXSingleImageCell::halfAdvertSize(module->adverts().value(indexPath.row), width);
    case EquipModuleTypeOneAdvert: return QXSingleImageCell::fullAdvertSize(module->advert(), width);
    case EquipModuleTypeAllProducts: return QXProductCellLogic::gridItemSize(width);
    default: return {0, 0};
    }
}

std::optional<QMarginsF> QXEquipmentViewController::insetForSectionAtIndex(CollectionView *, int)
{
    // An engaged optional with zero margins, which differs from std::nullopt: the section gets an
    // explicit inset of zero.
    return QMarginsF();
}

double QXEquipmentViewController::minimumLineSpacingForSectionAtIndex(CollectionView *, int section)
{
    const EquipModulePtr module = m_logic.moduleAt(section);
    // A missing module counts as a section without spacing, so a section number out of step with
    // m_logic does no harm here.
    return module && module->type == EquipModuleTypeAllProducts ? kEquipmentGridLineSpacing : 0;
}

double QXEquipmentViewController::minimumInteritemSpacingForSectionAtIndex(CollectionView *, int section)
{
    const EquipModulePtr module = m_logic.moduleAt(section);
    return module && module->type == EquipModuleTypeAllProducts ? kEquipmentGridItemSpacing : 0;
}

double QXEquipmentViewController::headerHeightForModuleType(qint32 type, double screenWidth)
{
    // Hot reports and limited offers work out their own height from the screen width, adverts get
    // the blank band of 15, and the titled sections 46 on a wide screen and 36 otherwise.
    switch (type) {
    case EquipModuleTypeKnowledge: return 0;
    case EquipModuleTypeHotReports: return QXShopMallHotReportReusableView::heightForScreenWidth(screenWidth);
    case EquipModuleTypeLimitedOffer: return QXTimelimiHeaderView::heightForScreenWidth(screenWidth);
    case EquipModuleTypeTwoAdverts:
    case EquipModuleTypeTwoAdvertsAlt:
    case EquipModuleTypeOneAdvert: return kEquipmentGapHeaderHeight;
    default: return QXProductCellLogic::isWideScreen(screenWidth) ? 46 : 36;
    }
}

QSizeF QXEquipmentViewController::referenceSizeForHeaderInSection(CollectionView *collectionView, int section)
{
    const EquipModulePtr module = m_logic.moduleAt(section);
    if (!module)
        return {0, 0};
    // The header spans the collection, but its height follows the screen's width, so the two
    // arguments aren't interchangeable.
    return {double(collectionView->width()), headerHeightForModuleType(module->type, shop_module_cells::screenWidth())};
}

QSizeF QXEquipmentViewController::referenceSizeForFooterInSection(CollectionView *, int)
{
    // No section has a footer; should one be asked for all the same,
    // viewForSupplementaryElementOfKind returns the plain view.
    return {0, 0};
}

// ---- the hot reports

qint64 QXEquipmentViewController::numberOfItems(QXShopMallHotView *)
{
    return m_logic.numberOfHotReports();
}

ShopMallReportPtr QXEquipmentViewController::reportInfoAtIndex(QXShopMallHotView *, qint64 index)
{
    return m_logic.hotReportAt(index);
}

void QXEquipmentViewController::didTapAtIndex(QXShopMallHotView *, qint64 index)
{
    // An index without a report opens nothing.
    if (const ShopMallReportPtr report = m_logic.hotReportAt(index))
        openLink(report->url);
}

// ---- scrolling

void QXEquipmentViewController::scrollViewWillBeginDragging(ScrollView *scrollView)
{
    // Both loading controls follow the same scroll view, and each gets the start, the moves and,
    // for the refresh control, the end of a drag from here.
    if (m_refreshControl)
        m_refreshControl->refreshControlWillBeginScroll(scrollView);
    if (m_loadMoreControl)
        m_loadMoreControl->korvaneLoadMoreControlWillBeginScroll(scrollView);
}

void QXEquipmentViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    if (m_refreshControl)
        m_refreshControl->refreshControlDidScroll(scrollView);
    if (m_loadMoreControl)
        m_loadMoreControl->korvaneLoadMoreControlDidScroll(scrollView);
    // Kept for the end-of-scroll methods, which compare it with two window heights.
    m_offsetY = scrollView->contentOffset().y();
    // Only the user's own scrolling puts the buttons away: offsets the page sets itself (the
    // refresh band opening, going back to the top) and the wheel end in no drag that would
    // bring them back.
    if (scrollView->isDragging() || scrollView->isDecelerating()) {
        // Called for each scroll event of a drag, but it starts one fade only: once the target
        // alpha is 0, further calls return at once.
        fadeShoppingButton(false);
        fadeBackToTop(false);
    } else if (m_offsetY <= 2 * screenHeight()) {
        // Reached when the page or the wheel moves the content. In a window 800 high the button
        // goes once the offset is down to 1600, which covers the animated way back to the top.
        fadeBackToTop(false);
    }
    // The bar is shown from the hide line on. With a line of 700, offset 699 hides it and 700
    // shows it.
    if (m_categoryHeader)
        m_categoryHeader->setHidden(m_offsetY < m_categoryHeaderHideline);
}

void QXEquipmentViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate)
{
    if (m_refreshControl)
        m_refreshControl->refreshControlDidEndDragging(scrollView);
    // The cart comes back as the finger lifts. If the content runs on, the next scroll event fades
    // it out again, and fadeInAfterScrolling brings it back at the end.
    fadeShoppingButton(true);
    // The back-to-top button waits for the content to stop: when it still decelerates,
    // scrollViewDidEndDecelerating takes care of it.
    if (!willDecelerate && m_offsetY > 2 * screenHeight())
        fadeBackToTop(true);
}

void QXEquipmentViewController::scrollViewDidEndDecelerating(ScrollView *)
{
    fadeInAfterScrolling();
}

void QXEquipmentViewController::scrollViewDidEndScrollingAnimation(ScrollView *)
{
    // Ends the moves set by an animated content offset, for which no drag or deceleration end is
    // reported. After going back to the top the offset is 0, so only the cart is faded in.
    fadeInAfterScrolling();
}

void QXEquipmentViewController::fadeInAfterScrolling()
{
    fadeShoppingButton(true);
    // The limit itself doesn't count: with a window 800 high the button stays away at 1600 and
    // appears beyond it.
    if (m_offsetY > 2 * screenHeight())
        fadeBackToTop(true);
}

void QXEquipmentViewController::fadeShoppingButton(bool shown)
{
    const double alpha = shown ? 1 : 0;
    // m_shoppingAlpha is the target of the last fade, not the opacity at this moment. Comparing
    // doubles exactly is fine, as this method sets nothing but 0 and 1.
    if (alpha == m_shoppingAlpha)
        return;
    m_shoppingAlpha = alpha;
    equipmentFade(m_shoppingButton, alpha, kFadeSeconds);
    // The badge fades along with the cart, but its mouse attribute is left as it is.
    equipmentFade(m_cartBadge, alpha, kFadeSeconds, false);
}

void QXEquipmentViewController::fadeBackToTop(bool shown)
{
    const double alpha = shown ? 1 : 0;
    // As with the cart, a repeated request for the same target returns here and doesn't restart a
    // running fade.
    if (alpha == m_backToTopAlpha)
        return;
    m_backToTopAlpha = alpha;
    equipmentFade(m_backToTopBtn, alpha, kFadeSeconds);
}
