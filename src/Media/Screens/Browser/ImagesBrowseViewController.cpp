/*
 * Shows in-memory pictures side by side in a paging scroll view, one zoomable page per picture,
 * and lets the user delete or edit the current one. Loading builds the current page first and then
 * its neighbours; afterwards a settled scroll moves m_curIndex, which the title, layout, deletion
 * and editing all read. The pictures belong to the data source, which is asked again for each
 * count, while m_pages holds the views in the same order. The two must therefore shrink together:
 * a deletion is reported to the delegate, and the closing step of the animation counts the source
 * anew.
 */
#include "Media/Screens/Browser/ImagesBrowseViewController.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Media/Logic/Browser/ImagesBrowseLogic.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Media/MediaRoutes.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>

#include <algorithm>

using platform::Animation;

namespace {
// The navigation bar's own show and hide time, which the watermark button follows.
constexpr double kImagesBrowseBarFade = 0.2;
constexpr int kImagesBrowseIconSize = 22;

// Qt fills a widget with its own background role, which is Button for buttons and Window for most
// others, so both are set and one helper serves the pager and the watermark button.
void fillWith(QWidget *widget, PaletteRole role)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Palette::color(role));
    palette.setColor(QPalette::Button, Palette::color(role));
    widget->setPalette(palette);
}

} // namespace

ImagesBrowseViewController::ImagesBrowseViewController(QObject *parent)
    : platform::ViewController(parent)
{
}

ImagesBrowseViewController::~ImagesBrowseViewController()
{
    // The pager holds this object as its delegate; clearing it keeps a late scroll callback from
    // reaching a destroyed controller.
    if (m_pageScrollView)
        m_pageScrollView->setDelegate(nullptr);
}

int ImagesBrowseViewController::imageCount() const
{
    // Without a data source the browser counts as empty.
    ImagesBrowseViewControllerDataSource *source = m_dataSource.get();
    return source ? int(source->imageItems().size()) : 0;
}

double ImagesBrowseViewController::pageWidth() const
{
    // The distance from one page's start to the next, gap included, and not the visible width of a
    // picture. It is 0 until the pager exists.
    return m_pageScrollView ? m_pageScrollView->width() : 0;
}

QRectF ImagesBrowseViewController::pageFrame(int index) const
{
    // With a view 400 wide and a gap of 20, pageWidth() is 420, so page 2 starts at 840 and is 400
    // wide. The pager must exist, as its height is read unchecked.
    return QRectF(index * pageWidth(), 0, pageWidth() - kPageGap, m_pageScrollView->height());
}

ZoomScrollView *ImagesBrowseViewController::pageAt(int index) const
{
    // Null also for an index within range whose slot is still waiting for its page, as happens
    // while makePage fills the list out of order.
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

QWidget *ImagesBrowseViewController::animationView() const
{
    ZoomScrollView *page = currentPage();
    return page ? page->imageView() : nullptr;
}

QRectF ImagesBrowseViewController::fromRect() const
{
    ImagesBrowseViewControllerDataSource *source = m_dataSource.get();
    ZoomScrollView *page = currentPage();
    if (!source || !page)
        return {};
    // The source answers in global screen coordinates; an empty rectangle means there is no
    // thumbnail to animate from. Only the corner is converted to the page's content coordinates,
    // while the size is taken as it is.
    const QRect global = source->fromRectAtIndex(m_curIndex);
    if (global.isEmpty())
        return {};
    const QPointF topLeft = page->contentPointFromView(page->mapFromGlobal(QPointF(global.topLeft())));
    return QRectF(topLeft, QSizeF(global.size()));
}

void ImagesBrowseViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    QWidget *root = view();
    // A fresh view has Qt's default size until its stack places it; the pages are built for
    // the phone's screen and follow any later size.
    if (root->size() != platform::kDefaultWindowSize && !root->isVisible())
        root->resize(platform::kDefaultWindowSize);
    root->setAttribute(Qt::WA_TranslucentBackground);

    // Wider than the view by the gap, so that each page ends in its own gap.
    m_pageScrollView = new platform::ScrollView(root);
    m_pageScrollView->setGeometry(0, 0, root->width() + kPageGap, root->height());
    m_pageScrollView->setPagingEnabled(true);
    m_pageScrollView->setShowsHorizontalScrollIndicator(false);
    m_pageScrollView->setShowsVerticalScrollIndicator(false);
    m_pageScrollView->setScrollsToTop(false);
    m_pageScrollView->setContentInset({});
    fillWith(m_pageScrollView, PaletteRole::Surface);
    // Sized by the source's count, because m_pages is still empty here.
    m_pageScrollView->setContentSize(QSizeF(pageWidth() * imageCount(), m_pageScrollView->height()));
    m_pageScrollView->setDelegate(this);

    // Created after the pager, so that as a later sibling it lies above the pages.
    if (!m_noImgMark) {
        m_watermarkButton = new KRButton(root);
        fillWith(m_watermarkButton, PaletteRole::Brand);
        m_watermarkButton->setImage(Icons::image(IconId::BrowserAddWatermark, kImagesBrowseIconSize,
                                                 PaletteRole::OnBrand),
                                    KRButton::Normal);
        m_watermarkButton->setTitle(KRLocalizedString(QStringLiteral("添加图片水印")), KRButton::Normal);
        m_watermarkButton->setTitleColor(Palette::color(PaletteRole::OnBrand), KRButton::Normal);
        m_watermarkButton->setTitleFont(KitStyle::font(FontRole::Title));
        m_watermarkButton->setFrame(QRectF(0, root->height() - kWatermarkButtonHeight, root->width(),
                                           kWatermarkButtonHeight));
        connect(m_watermarkButton, &QAbstractButton::clicked, this, [this] { showImageEditViewController(); });
    }

    // The index may have been set before loading and lie outside the list, so it is brought into
    // range before anything is placed by it.
    m_curIndex = std::max(0, images_browse::clampedIndex(m_curIndex, imageCount()));
    m_pageScrollView->setContentOffset(QPointF(pageWidth() * m_curIndex, 0));
    if (imageCount() > 0) {
        // The opening page comes before its neighbours, since m_toRect is taken from it.
        ZoomScrollView *first = makePage(m_curIndex);
        m_toRect = first->currentRect();
    }
    updateTitle();
    makeOtherPages();

    if (m_showTrashButton) {
        m_trashItem = new platform::BarButtonItem(
            Icons::image(IconId::Delete, kImagesBrowseIconSize, PaletteRole::OnBrand, 1),
            platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { trashButtonClick(); }, this);
        navigationItem()->setRightBarButtonItem(m_trashItem);
    }
}

// Creates the page, places it by index and stores it in the slot of the same number. The list is
// padded with nulls first: when page 2 is the first one made, m_pages becomes null, null, page.
ZoomScrollView *ImagesBrowseViewController::makePage(int index)
{
    ImagesBrowseViewControllerDataSource *source = m_dataSource.get();
    auto *page = new ZoomScrollView(m_pageScrollView);
    m_pageScrollView->addSubviewInContent(page, pageFrame(index));
    page->setTapDelegate(this);
    page->show();
    if (source)
        page->displayImage(source->imageIdAtIndex(index), false);
    while (m_pages.size() <= index)
        m_pages.append(nullptr);
    m_pages[index] = page;
    return page;
}

void ImagesBrowseViewController::makeOtherPages()
{
    m_pageScrollView->setContentOffset(QPointF(pageWidth() * m_curIndex, 0));
    // Every remaining page is built at once, so no page has to be created while the user scrolls.
    for (int i = 0; i < imageCount(); ++i)
        if (i != m_curIndex)
            makePage(i);
}

void ImagesBrowseViewController::updateTitle()
{
    const int count = imageCount();
    m_curIndex = images_browse::clampedIndex(m_curIndex, count);
    setTitle(images_browse::title(m_curIndex, count));
    // No image left reads "0/0" but keeps a usable index.
    m_curIndex = std::max(0, m_curIndex);
}

void ImagesBrowseViewController::viewDidLayoutSubviews()
{
    layoutPages();
}

void ImagesBrowseViewController::layoutPages()
{
    // During a deletion m_pages is already shorter while the pages are still sliding; placing them
    // now would fight with the animation, which sets the same frames.
    if (!m_pageScrollView || m_deleting)
        return;
    QWidget *root = view();
    // The pager is resized first, because pageWidth() and pageFrame() below read its size.
    m_pageScrollView->setGeometry(0, 0, root->width() + kPageGap, root->height());
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages.at(i))
            m_pageScrollView->setFrameInContent(m_pages.at(i), pageFrame(i));
    m_pageScrollView->setContentSize(QSizeF(pageWidth() * m_pages.size(), m_pageScrollView->height()));
    // A new width moves every page's start, so the offset is recomputed; the old one could rest
    // between two pages.
    m_pageScrollView->setContentOffset(QPointF(pageWidth() * m_curIndex, 0));
    if (m_watermarkButton)
        m_watermarkButton->setFrame(QRectF(0, root->height() - kWatermarkButtonHeight, root->width(),
                                           kWatermarkButtonHeight));
    if (ZoomScrollView *page = currentPage())
        m_toRect = page->currentRect();
}

void ImagesBrowseViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    if (ImagesBrowseViewControllerDataSource *source = m_dataSource.get())
        source->viewLoadFinished();
}

void ImagesBrowseViewController::viewDidDisappear(bool animated)
{
    platform::ViewController::viewDidDisappear(animated);
    if (ImagesBrowseViewControllerDataSource *source = m_dataSource.get())
        source->viewDidDisappear();
}

void ImagesBrowseViewController::reset()
{
    if (ZoomScrollView *page = currentPage())
        page->reset();
}

// Goes back one screen when the stack has one below. As the only screen of a stack it dismisses
// the whole stack, and without a stack it dismisses itself.
void ImagesBrowseViewController::back()
{
    platform::NavigationController *navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1)
        navigation->popViewController(true);
    else if (navigation)
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}

void ImagesBrowseViewController::singleTap(ZoomScrollView *)
{
    platform::NavigationController *navigation = navigationController();
    // The state to reach, not the present one: a hidden bar gives true, and the bar and the button
    // then appear together.
    const bool show = navigation ? navigation->isNavigationBarHidden() : false;
    if (navigation)
        navigation->setNavigationBarHidden(!show, true);
    if (m_watermarkButton)
        Animation::animate(platform::opacityEffect(m_watermarkButton), "opacity", show ? 1.0 : 0.0, kImagesBrowseBarFade);
}

void ImagesBrowseViewController::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    if (scrollView == m_pageScrollView)
        pagerSettled();
}

void ImagesBrowseViewController::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate)
{
    // A drag that ends without momentum is not followed by a deceleration, so the page is settled
    // here; otherwise scrollViewDidEndDecelerating does it.
    if (scrollView == m_pageScrollView && !willDecelerate)
        pagerSettled();
}

void ImagesBrowseViewController::pagerSettled()
{
    const int index = images_browse::pageAtOffset(m_pageScrollView->contentOffset().x(), pageWidth());
    // Falling back onto the same page returns here too, which leaves its zoom as the user set it.
    if (index == m_curIndex || index < 0 || index >= m_pages.size())
        return;
    // The old page loses its zoom before m_curIndex moves on, while currentPage() still means the
    // page being left.
    if (ZoomScrollView *left = currentPage())
        left->reset();
    m_curIndex = index;
    updateTitle();
}

void ImagesBrowseViewController::trashButtonClick()
{
    ZoomScrollView *page = currentPage();
    if (!page || m_deleting)
        return;
    // One deletion at a time: a second press while the page shrinks would remove two pages
    // for one image.
    m_deleting = true;
    // The shrink animation may finish after the screen is gone, hence the guarded pointer. Index
    // and count are read when it finishes, before the delegate is told, so the count still
    // includes the deleted picture.
    QPointer<ImagesBrowseViewController> self(this);
    page->removeZoomView([self](bool) {
        if (self)
            self->pageRemoved(self->m_curIndex, self->imageCount());
    });
}

// Drops the page from the list, then slides the later ones into the gap. Deleting 1 of pictures 0
// to 3 leaves the old pages 2 and 3 in slots 1 and 2, still standing at their former places; each
// then moves left by one pageWidth().
void ImagesBrowseViewController::pageRemoved(int removed, int countBefore)
{
    if (ImagesBrowseViewControllerDelegate *receiver = m_delegate.get())
        receiver->didRemoveImageViewAtIndex(removed);
    if (ZoomScrollView *page = pageAt(removed)) {
        m_pages.removeAt(removed);
        // The page is still running the callback that led here, so it is hidden and cut off from
        // taps now, and deleted only once control is back in the event loop.
        page->setTapDelegate(nullptr);
        page->hide();
        page->deleteLater();
    }
    m_curIndex = images_browse::indexAfterRemoval(removed, countBefore);

    // Where each sliding page stood is remembered, so every step is measured from the start and
    // not from the step before; rounding cannot add up. The guarded pointers allow for a page that
    // disappears meanwhile.
    QList<QPointer<ZoomScrollView>> moving;
    QList<QRectF> starts;
    for (int i = removed; i < m_pages.size(); ++i) {
        moving.append(m_pages.at(i));
        starts.append(m_pageScrollView->frameInContent(m_pages.at(i)));
    }
    const double shift = pageWidth();
    QPointer<ImagesBrowseViewController> self(this);
    Animation::animateSteps(
        m_pageScrollView, kShiftDuration, Animation::Curve::EaseOut,
        [self, moving, starts, shift](double t) {
            if (!self)
                return;
            for (int i = 0; i < moving.size(); ++i)
                if (moving.at(i))
                    self->m_pageScrollView->setFrameInContent(moving.at(i),
                                                              starts.at(i).translated(-shift * t, 0));
        },
        [self](bool) {
            if (!self)
                return;
            // Only now may layouts and another deletion run again, as the frames match the slots.
            self->m_deleting = false;
            // Counted again from the source, so the delegate must have removed the picture by now;
            // otherwise the content stays one page too wide and the title shows the old total.
            const int count = self->imageCount();
            self->m_pageScrollView->setContentSize(
                QSizeF(self->pageWidth() * count, self->m_pageScrollView->height()));
            self->updateTitle();
            // With the last picture deleted there is nothing left to show, so the browser closes
            // itself.
            if (count == 0)
                self->back();
        });
}

void ImagesBrowseViewController::showImageEditViewController()
{
    ImagesBrowseViewControllerDataSource *source = m_dataSource.get();
    if (!source)
        return;
    const QImage image = source->imageIdAtIndex(m_curIndex);
    if (image.isNull())
        return;
    MediaRoutes::PhotoEditorRequest request;
    request.image = image;
    request.overlay = MediaRoutes::PhotoEditorRequest::Overlay::Sticker;
    QPointer<ImagesBrowseViewController> self(this);
    // The index is fixed when the editor opens, so the result returns to the picture it was made
    // from, whatever m_curIndex is by then.
    const int index = m_curIndex;
    request.completion = [self, index](const QImage &edited) {
        if (!self || edited.isNull())
            return;
        ImagesBrowseViewControllerDataSource *source = self->m_dataSource.get();
        // A source that takes no edits drops the result, and the page keeps showing the old
        // picture.
        if (!source || !source->takesEdits())
            return;
        // The source is updated first and the page after it, so both hold the edited picture.
        source->imageDidEditedAtIndex(index, edited);
        if (ZoomScrollView *page = self->pageAt(index)) {
            // Zoom and content size go back to an unzoomed page before the new picture is shown,
            // so that it is not laid out on the old picture's zoom.
            page->setZoomScale(1);
            page->setContentSize(QSizeF(page->size()));
            page->displayImage(edited, false);
        }
    };
    MediaRoutes::shared().openPhotoEditor(this, request);
}
