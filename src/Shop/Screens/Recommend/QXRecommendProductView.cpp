/*
 * Builds and runs the recommendation card, which is itself the data source and delegate of the
 * product list inside it. showProductRecommendViewInView fills a new card and sets its blocks,
 * then showInView puts the dimming view and the card into the host and starts the slide. A chosen
 * product, the more button and a tap beside the card all close it through dismissWithCompletion,
 * which m_dismissing limits to one run. The follow-up waits for the end of that animation, when
 * the card is already due for deletion, so it carries copies of the blocks instead of reaching
 * into the card.
 */
#include "Shop/Screens/Recommend/QXRecommendProductView.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Buttons/ButtonLayout.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"
#include "Shop/Screens/Recommend/QXProductInfoCell.h"
#include "Feedback/Kit/Rating/CommentAppManager.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// The card's own layout, from its top and foot.
constexpr double kRecommendCardMargin = 60; // screen width − card width, card height − card width
constexpr double kRecommendStatusTop = 14;
constexpr double kRecommendStatusHeight = 78;
constexpr int kRecommendStatusImage = 40;
constexpr double kRecommendHeadingHeight = 20;
constexpr double kRecommendListTop = 120;
constexpr double kRecommendListInset = 10;
constexpr double kRecommendMoreFoot = 46; // from the card's foot to the more button's top
constexpr QSizeF kRecommendMoreSize{140, 32};
constexpr double kRecommendListGap = 10; // between the list and the more button

} // namespace

QSizeF QXRecommendProductView::cardSizeForScreenWidth(double screenWidth)
{
    // A screen 375 wide gives a card of 315 × 375; one narrower than 60 gives width 0 and height
    // 60.
    const double width = std::max(0.0, screenWidth - kRecommendCardMargin);
    return {width, width + kRecommendCardMargin};
}

QXRecommendProductView *QXRecommendProductView::showProductRecommendViewInView(
    QWidget *host, const QList<QXProductInfoPtr> &products, std::function<void(int index)> productSelectBlock,
    std::function<void()> showMoreBlock)
{
    if (!host)
        return nullptr;
    // Made without a parent, since showInView moves it into the host. The card deletes itself
    // after its close, so a caller that keeps the returned pointer needs a QPointer.
    auto *card = new QXRecommendProductView;
    card->setProducts(products);
    card->selectProductBlock = std::move(productSelectBlock);
    card->moreButtonPressedBlock = std::move(showMoreBlock);
    card->showInView(host);
    return card;
}

QXRecommendProductView::QXRecommendProductView(QWidget *parent) : QWidget(parent)
{
    // Set in the constructor so that a caller can replace it afterwards; with an empty function a
    // tap beside the card closes it and reports nothing.
    ratingPromptHook = &CommentAppManager::showCommentViewByType;
    setupSubViews();
}

QXRecommendProductView::~QXRecommendProductView()
{
    // The list is a child, destroyed by the QWidget base, which goes last. The data source and
    // delegate bases are gone by then, so the list must let go of them here or it could call into
    // destroyed parts.
    if (m_productCollectionView) {
        m_productCollectionView->setDataSource(nullptr);
        m_productCollectionView->setCollectionDelegate(nullptr);
    }
    // The dimming view belongs to the card's life, not to the host's.
    if (m_backgroundView)
        m_backgroundView->deleteLater();
}

void QXRecommendProductView::setupSubViews()
{
    platform::setBackgroundColor(this, Palette::color(PaletteRole::Surface));

    m_statusButton = new KRButton(this);
    m_statusButton->setImage(Icons::image(IconId::CheckOn, kRecommendStatusImage, PaletteRole::Brand), KRButton::Normal);
    m_statusButton->setTitle(KRLocalizedString(QStringLiteral("报名成功")), KRButton::Normal);
    m_statusButton->setTitleFont(KitStyle::boldFont(FontRole::Headline));
    m_statusButton->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);
    // A mark, not a control.
    m_statusButton->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_headingLabel = new QLabel(KRLocalizedString(QStringLiteral("为您的出行推荐以下装备")), this);
    m_headingLabel->setAlignment(Qt::AlignCenter);
    m_headingLabel->setFont(KitStyle::font(FontRole::Detail));
    m_headingLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::SecondaryText)));

    platform::CollectionViewFlowLayout layout;
    layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    // No spacing, because sizeForItemAtIndexPath gives each product a full third of the list's
    // width and a gap would push the third one partly out.
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    m_productCollectionView = new platform::CollectionView(layout, this);
    m_productCollectionView->setObjectName(QStringLiteral("productCollectionView"));
    platform::setBackgroundColor(m_productCollectionView, Palette::color(PaletteRole::Surface));
    // cellForItemAtIndexPath casts what it dequeues to QXProductInfoCell without a check, so the
    // class registered for this identifier has to stay that one.
    m_productCollectionView->registerClass(QString::fromLatin1(QXProductInfoCell::kReuseIdentifier),
                                           [] { return new QXProductInfoCell; });
    m_productCollectionView->setDataSource(this);
    m_productCollectionView->setCollectionDelegate(this);

    m_moreButton = new KRButton(this);
    m_moreButton->setTitle(KRLocalizedString(QStringLiteral("去商城逛逛")), KRButton::Normal);
    m_moreButton->setTitleFont(KitStyle::font(FontRole::Body));
    m_moreButton->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);
    m_moreButton->setTitleColor(Palette::color(PaletteRole::BrandPressed), KRButton::Highlighted);
    connect(m_moreButton, &KRButton::clicked, this, &QXRecommendProductView::moreButtonDidPressed);

    layoutSubViews();
    ButtonLayout::relayoutImageTopTextBottom(*m_statusButton);
    // Half the height as radius, 16 of 32, rounds the button's ends to half circles.
    ViewDrawing::roundCornerRadius(m_moreButton, kRecommendMoreSize.height() / 2, 1, Palette::color(PaletteRole::Brand));
    ViewDrawing::roundCornerRadius(this, kCornerRadius, 0, std::nullopt);
}

// Places the status button and heading from the top and the more button from the foot; the list
// takes what lies between. In a card of 315 × 375 the heading ends at 112, the more button starts
// at 329, and the list runs from 120 to 319 and is 295 wide. A card too small for this gives the
// list a zero size, not a negative one.
void QXRecommendProductView::layoutSubViews()
{
    const double W = width(), H = height();
    ViewGeometry::setFrame(m_statusButton, QRectF(0, kRecommendStatusTop, W, kRecommendStatusHeight));
    ViewGeometry::setFrame(m_headingLabel, QRectF(0, kRecommendStatusTop + kRecommendStatusHeight, W, kRecommendHeadingHeight));
    const double moreTop = H - kRecommendMoreFoot;
    ViewGeometry::setFrame(m_moreButton, QRectF(QPointF(W / 2 - kRecommendMoreSize.width() / 2, moreTop), kRecommendMoreSize));
    ViewGeometry::setFrame(m_productCollectionView,
                           QRectF(kRecommendListInset, kRecommendListTop, std::max(0.0, W - 2 * kRecommendListInset),
                                  std::max(0.0, moreTop - kRecommendListGap - kRecommendListTop)));
}

void QXRecommendProductView::mousePressEvent(QMouseEvent *event)
{
    // The card's own background takes its touches: they neither close it nor reach the screen.
    event->accept();
}

void QXRecommendProductView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The list needs its new frame before the reload, as the item size is read from the list's
    // width and height.
    layoutSubViews();
    // Item sizes follow the list's size.
    m_productCollectionView->reloadData();
}

void QXRecommendProductView::setProducts(const QList<QXProductInfoPtr> &products)
{
    m_products = products;
    m_productCollectionView->reloadData();
}

// The backdrop is made without a parent and showInView moves it into the host. m_backgroundView
// clears itself when the backdrop is deleted, so a call after that makes a new one.
QXPopupBackdrop *QXRecommendProductView::backgroundView()
{
    if (m_backgroundView)
        return m_backgroundView;
    m_backgroundView = new QXPopupBackdrop;
    m_backgroundView->setObjectName(QStringLiteral("recommendProductBackground"));
    m_backgroundView->setColor(Qt::black);
    m_backgroundView->setAlpha(kDimmedAlpha);
    auto *tap = new platform::TapGestureRecognizer(m_backgroundView);
    // The action lives with the backdrop, which can outlast the card because the destructor
    // removes it through deleteLater. The guarded pointer turns a late tap into nothing.
    QPointer<QXRecommendProductView> self(this);
    tap->setAction([self](platform::GestureRecognizer &recognizer) {
        if (!self || recognizer.state() != platform::GestureRecognizer::State::Recognized)
            return;
        // The tap is taken in the host's coordinates because backgroundViewTapped compares it with
        // the card's geometry, which is relative to the same parent.
        QWidget *host = self->m_backgroundView ? self->m_backgroundView->parentWidget() : nullptr;
        if (host)
            self->backgroundViewTapped(recognizer.locationInView(host));
    });
    return m_backgroundView;
}

void QXRecommendProductView::showInView(QWidget *host)
{
    QXPopupBackdrop *dimming = backgroundView();
    dimming->setParent(host);
    dimming->setGeometry(host->rect());
    dimming->setAlpha(0);

    // The size follows the screen's width, while the position is centred in the host. A host
    // narrower than the card gives a negative x, so both sides are cut evenly.
    const QSizeF cardSize = cardSizeForScreenWidth(shop_module_cells::screenWidth());
    const double x = host->width() / 2.0 - cardSize.width() / 2;
    setParent(host);
    // Out of sight below the host's bottom edge.
    ViewGeometry::setFrame(this, QRectF(QPointF(x, host->height()), cardSize));

    // setParent leaves a widget hidden, hence the show calls. The card is raised last so that it
    // lies over the dimming view.
    dimming->show();
    dimming->raise();
    show();
    raise();

    // In a host 600 high a card 375 high travels from 600 to 300 − 187.5 = 112.5. The dimming
    // follows the same t, so both arrive together.
    const double fromY = host->height(), toY = host->height() / 2.0 - cardSize.height() / 2;
    QPointer<QXPopupBackdrop> dimmingView(dimming);
    MenuSupport::animate(this, kAnimationDuration, platform::Animation::Curve::EaseInOut,
                         [this, dimmingView, fromY, toY, x, cardSize](double t) {
                             if (dimmingView)
                                 dimmingView->setAlpha(Interpolation::lerp(0.0, kDimmedAlpha, t));
                             ViewGeometry::setFrame(this, QRectF(QPointF(x, Interpolation::lerp(fromY, toY, t)), cardSize));
                         });
}

void QXRecommendProductView::dismissWithCompletion(std::function<void()> completion)
{
    if (m_dismissing)
        return;
    // Nothing clears this flag: a card serves for one showing and is deleted after it.
    m_dismissing = true;
    QWidget *host = parentWidget();
    // The slide and the fade start from the present position and alpha, not from the values of a
    // fully opened card, so a close begun during the slide-in starts where the card stands.
    // Without a parent the card keeps its place.
    const double fromY = y(), toY = host ? host->height() : y();
    const double fromAlpha = m_backgroundView ? m_backgroundView->alpha() : 0;
    QPointer<QXPopupBackdrop> dimmingView(m_backgroundView);
    QPointer<QXRecommendProductView> self(this);
    MenuSupport::animate(
        this, kAnimationDuration, platform::Animation::Curve::EaseInOut,
        [this, dimmingView, fromY, toY, fromAlpha](double t) {
            if (dimmingView)
                dimmingView->setAlpha(Interpolation::lerp(fromAlpha, 0.0, t));
            move(x(), int(std::lround(Interpolation::lerp(fromY, toY, t))));
        },
        [self, dimmingView, completion = std::move(completion)](bool) {
            // deleteLater waits for the event loop, so hiding and detaching come first. That way
            // the host is already rid of both views when the completion runs, and each view is
            // checked because it may be gone by now.
            if (dimmingView) {
                dimmingView->hide();
                dimmingView->setParent(nullptr);
                dimmingView->deleteLater();
            }
            if (self) {
                self->hide();
                self->setParent(nullptr);
                self->deleteLater();
            }
            // Comes last, so the follow-up can open something else in the same host without the
            // card in the way. It runs even if the views no longer exist.
            if (completion)
                completion();
        });
}

void QXRecommendProductView::moreButtonDidPressed()
{
    // The block is copied because the card is marked for deletion by the time the completion runs.
    // With no block set the card still closes.
    dismissWithCompletion([block = moreButtonPressedBlock] {
        if (block)
            block();
    });
}

void QXRecommendProductView::backgroundViewTapped(const QPointF &pointInHost)
{
    if (geometry().contains(pointInHost.toPoint()))
        return;
    // The hook is copied at the moment of the tap, so changing ratingPromptHook during the
    // slide-out doesn't affect this close.
    dismissWithCompletion([hook = ratingPromptHook] {
        if (hook)
            hook(kRatingPromptType, kRatingPromptTypeId);
    });
}

int QXRecommendProductView::numberOfItemsInSection(platform::CollectionView *, int)
{
    return int(m_products.size());
}

platform::CollectionViewCell *QXRecommendProductView::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                             const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<QXProductInfoCell *>(collectionView->dequeueReusableCellWithReuseIdentifier(
        QString::fromLatin1(QXProductInfoCell::kReuseIdentifier), indexPath));
    if (isIndexInList(indexPath.row))
        cell->setProductInfo(m_products.at(indexPath.row));
    return cell;
}

void QXRecommendProductView::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                      const platform::IndexPath &indexPath)
{
    // Done before the checks, so the item doesn't stay selected when the tap leads nowhere.
    // Without a block the card stays open, unlike with the more button, which closes it either
    // way.
    collectionView->deselectItemAtIndexPath(indexPath, true);
    // The list may have changed under the view: an index past it is ignored.
    if (!isIndexInList(indexPath.row) || !selectProductBlock)
        return;
    // The row is captured by value, since the completion runs after this call has returned and
    // indexPath may be gone.
    dismissWithCompletion([block = selectProductBlock, index = indexPath.row] { block(index); });
}

QSizeF QXRecommendProductView::sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &)
{
    // Three products side by side.
    return {collectionView->width() / 3.0, double(collectionView->height())};
}
