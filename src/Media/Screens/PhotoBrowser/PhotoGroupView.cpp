#include "Media/Screens/PhotoBrowser/PhotoGroupView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Media/Screens/PhotoBrowser/PhotoBrowserStyle.h"
#include "Media/Screens/PhotoBrowser/PhotoGroupCell.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using platform::Animation;
using platform::GestureRecognizer;
using platform::ImageView;
using platform::RunLoop;
namespace browser_style = photo_browser_style;

namespace {

constexpr double kPhotoSaveResultSeconds = 1.2;

// A duration of 0 lets the unanimated case run through the same code as the animated one.
double browserSeconds(bool animated, double duration)
{
    return animated ? duration : 0;
}

void setBrowserAlpha(QWidget *view, double alpha)
{
    // A fade still running would overwrite the value set here.
    QGraphicsOpacityEffect *effect = platform::opacityEffect(view);
    Animation::stop(effect, "opacity");
    effect->setOpacity(alpha);
}

// Begins from the current state: a running fade of the same view gives way.
void animateBrowserAlpha(QWidget *view, double alpha, double duration, Animation::Curve curve = Animation::Curve::EaseInOut,
                  std::function<void(bool)> completion = {})
{
    QGraphicsOpacityEffect *effect = platform::opacityEffect(view);
    Animation::stop(effect, "opacity");
    Animation::animate(effect, "opacity", alpha, duration, curve, std::move(completion));
}

// Gives from at 0 and to at 1, moving position and size at the same rate: an x going from 100 to 0
// is 75 at t = 0.25. The flights also use it for plain sizes, with both rectangles at the origin.
QRectF lerpFrame(const QRectF &from, const QRectF &to, double t)
{
    return QRectF(from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t,
                  from.width() + (to.width() - from.width()) * t, from.height() + (to.height() - from.height()) * t);
}

} // namespace

// Returns null for an empty list, which the caller has to check. The other methods count on at
// least one item: currentPage clamps to the size less 1, which would be -1 here.
PhotoGroupView *PhotoGroupView::initWithGroupItems(const QList<PhotoGroupItemPtr> &groupItems)
{
    if (groupItems.isEmpty())
        return nullptr;
    return new PhotoGroupView(groupItems);
}

PhotoGroupView::PhotoGroupView(const QList<PhotoGroupItemPtr> &groupItems)
    : QWidget(nullptr)
    , m_groupItems(groupItems)
{
    // The child views don't exist yet. Qt holds back the resize event of a hidden widget until it
    // is shown, so resizeEvent runs after setupViews.
    resize(platform::screenSize());
    setupViews();
    installGestures();
}

PhotoGroupView::~PhotoGroupView()
{
    // Ends the pending label fade scheduled for this view.
    RunLoop::main().cancelAll(this);
    // The scroll view is a child and is destroyed after this body has run, so it must not call
    // back into a delegate that is already gone.
    m_scrollView->setDelegate(nullptr);
    cancelAllLoads();
}

// Siblings stack in the order they are created: the snapshot of the container at the bottom, the
// dark layer over it, then the pages and the label.
void PhotoGroupView::setupViews()
{
    const int W = width();
    const int H = height();
    m_background = new ImageView(this);
    m_background->setGeometry(rect());
    m_blurBackground = new ImageView(this);
    m_blurBackground->setGeometry(rect());
    m_contentView = new QWidget(this);
    m_contentView->setGeometry(rect());

    m_scrollView = new platform::ScrollView(m_contentView);
    // The scroll view is one gap wider than the page and starts half a gap to the left. For a
    // width of 400 it runs from -10 to 410, so one paging step is 420 and the gap lies off screen
    // when a page is at rest.
    m_scrollView->setGeometry(-browser_style::kPageGap / 2, 0, W + browser_style::kPageGap, H);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setScrollsToTop(false);
    const bool several = m_groupItems.size() > 1;
    m_scrollView->setBounces(several);
    m_scrollView->setAlwaysBounceHorizontal(several);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setDelegate(this);

    m_pagerLabel = new QLabel(m_contentView);
    m_pagerLabel->setGeometry(0, H - browser_style::kPageLabelHeight, W, browser_style::kPageLabelHeight);
    m_pagerLabel->setFont(TextSizing::systemFontOfSize(browser_style::kPageLabelFontSize));
    m_pagerLabel->setAlignment(Qt::AlignCenter);
    m_pagerLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(browser_style::pageLabelText().name()));
    m_pagerLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PhotoGroupView::installGestures()
{
    QPointer<PhotoGroupView> self(this);
    m_taps = new platform::SingleOrDoubleTap(
        this,
        [self] {
            if (self)
                self->singleTap();
        },
        [self](GestureRecognizer &tap) {
            // The point is in this view's coordinates, which doubleTap maps into the image view.
            if (self)
                self->doubleTap(tap.locationInView(self));
        });
    auto *press = new platform::LongPressGestureRecognizer(this);
    press->setAction([self](GestureRecognizer &gesture) {
        // Acting at the start alone gives one sheet for each press, not another as the finger
        // moves or lifts.
        if (self && gesture.state() == GestureRecognizer::State::Began)
            self->longPress();
    });
}

// Repeats the geometry of setupViews, so a change to one has to be made in the other.
void PhotoGroupView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int W = width();
    const int H = height();
    m_background->setGeometry(rect());
    m_blurBackground->setGeometry(rect());
    m_contentView->setGeometry(rect());
    m_scrollView->setGeometry(-browser_style::kPageGap / 2, 0, W + browser_style::kPageGap, H);
    m_pagerLabel->setGeometry(0, H - browser_style::kPageLabelHeight, W, browser_style::kPageLabelHeight);
}

qint64 PhotoGroupView::currentPage() const
{
    const double pageWidth = m_scrollView->width();
    if (pageWidth <= 0)
        return 0;
    // Rounds to the nearest page: with steps of 420, an offset of 1049 is still page 2 and 1050 is
    // page 3. The clamp covers offsets beyond either end while the scroll view bounces.
    const auto page = qint64(std::trunc(m_scrollView->contentOffset().x() / pageWidth + 0.5));
    return std::clamp<qint64>(page, 0, m_groupItems.size() - 1);
}

qint64 PhotoGroupView::firstPageForSource(QWidget *fromView) const
{
    // An index set beforehand wins over the source view and is capped at the last item.
    if (m_initPageIndex >= 0)
        return std::min<qint64>(m_initPageIndex, m_groupItems.size() - 1);
    // By identity: without a source view this is the first item without a thumbnail.
    for (qsizetype i = 0; i < m_groupItems.size(); ++i) {
        if (m_groupItems.at(i) && m_groupItems.at(i)->thumbView() == fromView)
            return i;
    }
    return 0;
}

// A hidden cell is a free one and is passed over. isHidden is the right test, not isVisible,
// because a cell that was shown inside a parent not yet on screen also counts as not visible.
PhotoGroupCell *PhotoGroupView::cellForPage(qint64 page) const
{
    for (PhotoGroupCell *cell : m_cells) {
        if (!cell->isHidden() && cell->page() == page)
            return cell;
    }
    return nullptr;
}

// Creates a cell only when none is free. The result is still hidden and therefore still free, so
// the caller has to give it a page and show it before asking for another.
PhotoGroupCell *PhotoGroupView::dequeueReusableCell()
{
    for (PhotoGroupCell *cell : m_cells) {
        if (cell->isHidden())
            return cell;
    }
    auto *cell = new PhotoGroupCell(m_scrollView);
    cell->hide();
    cell->resize(size());
    cell->setPage(-1);
    m_cells.append(cell);
    return cell;
}

// Runs at each scroll step, during opening and once more from didPresent. It first frees distant
// cells, then makes sure that the current page and its two neighbours have one.
void PhotoGroupView::updatePages()
{
    const double pageWidth = m_scrollView->width();
    const double left = m_scrollView->contentOffset().x();
    // Pages far from the one shown leave the view tree; their cells are used again.
    for (PhotoGroupCell *cell : m_cells) {
        if (cell->isHidden())
            continue;
        const QRectF frame = m_scrollView->frameInContent(cell);
        // With steps of 420 and page 3 at offset 1260, page 1 ends at 830, short of 840, and page
        // 5 starts at 2110, past 2100; both are freed, while pages 2 to 4 stay.
        if (frame.left() > left + pageWidth * 2 || frame.right() < left - pageWidth) {
            cell->hide();
            cell->setPage(-1);
            // Clearing the item stops its load and lets go of the picture.
            cell->setItem(nullptr);
        }
    }

    const auto page = pageWidth > 0 ? qint64(std::trunc(left / pageWidth + 0.5)) : 0;
    for (qint64 i = page - 1; i <= page + 1; ++i) {
        if (i < 0 || i >= m_groupItems.size())
            continue;
        if (PhotoGroupCell *cell = cellForPage(i)) {
            // Cells laid out during the opening have no item yet; the call from didPresent fills
            // them here.
            if (m_isPresented && !cell->item())
                cell->setItem(m_groupItems.at(i));
            continue;
        }
        PhotoGroupCell *cell = dequeueReusableCell();
        cell->setPage(i);
        // For a width of 400, page 2 starts at 2 * 420 + 10 = 850. At the offset 840, and with the
        // scroll view at -10, it lands exactly on the screen's left edge.
        m_scrollView->addSubviewInContent(
            cell, QRectF((width() + browser_style::kPageGap) * i + browser_style::kPageGap / 2, 0, width(), height()));
        cell->show();
        if (m_isPresented)
            cell->setItem(m_groupItems.at(i));
    }
    updatePagerLabel();
    // Each scroll step brings the label back; hidePager fades it out once scrolling has stopped.
    animateBrowserAlpha(m_pagerLabel, 1, 0.3);
}

void PhotoGroupView::updatePagerLabel()
{
    const qint64 page = currentPage();
    m_pagerLabel->setText(QStringLiteral("%1/%2").arg(page + 1).arg(m_groupItems.size()));
}

// Restarts the wait, so the label fades 0.8 seconds after the last call. An id of 0 means that no
// fade is pending.
void PhotoGroupView::hidePager()
{
    RunLoop::main().cancel(m_pendingLabelHide);
    m_pendingLabelHide = 0;
    QPointer<PhotoGroupView> self(this);
    auto fadeOut = [self] {
        if (!self)
            return;
        self->m_pendingLabelHide = 0;
        animateBrowserAlpha(self->m_pagerLabel, 0, 0.3, Animation::Curve::EaseOut);
    };
    // On the run loop even without animations: the label stays readable for a moment.
    m_pendingLabelHide = RunLoop::main().schedule(0.8, fadeOut, platform::RunLoopMode::Common, this);
}

void PhotoGroupView::scrollViewDidScroll(platform::ScrollView *)
{
    updatePages();
}

void PhotoGroupView::scrollViewDidEndDragging(platform::ScrollView *, bool willDecelerate)
{
    // When the pages go on gliding, the end of the deceleration hides the label instead.
    if (!willDecelerate)
        hidePager();
}

void PhotoGroupView::scrollViewDidEndDecelerating(platform::ScrollView *)
{
    hidePager();
}

// Goes through global coordinates because the thumbnail and the cell sit in different branches of
// the widget tree. The result is in the cell's content coordinates, as containerFrame is, so the
// two can be blended; it depends on the cell's scroll offset at the time of the call.
QRectF PhotoGroupView::rectInCell(const QWidget *view, PhotoGroupCell *cell) const
{
    const QPointF topLeft = cell->mapFromGlobal(view->mapToGlobal(QPoint(0, 0)));
    return QRectF(cell->contentPointFromView(topLeft), QSizeF(view->size()));
}

void PhotoGroupView::presentFromImageView(QWidget *fromView, QWidget *container, bool animated,
                                          std::function<void()> completion)
{
    if (!container)
        return;
    m_fromView = fromView;
    m_toContainerView = container;
    const qint64 page = firstPageForSource(fromView);
    m_fromItemIndex = page;

    // Taken before the browser becomes a child of the container, or it would appear in its own
    // background.
    m_snapshotImage = container->grab().toImage();
    if (fromView) {
        const bool wasHidden = fromView->isHidden();
        // The second snapshot lacks the source thumbnail, so the flying picture doesn't leave a
        // copy of itself behind. The view's earlier visibility is restored right after.
        fromView->hide();
        m_snapshorImageHideFromView = container->grab().toImage();
        fromView->setVisible(!wasHidden);
    } else {
        m_snapshorImageHideFromView = m_snapshotImage;
    }
    m_background->setImage(m_snapshorImageHideFromView);
    if (!m_blurEffectBackground) {
        QImage black(1, 1, QImage::Format_RGB32);
        black.fill(browser_style::backdrop());
        m_blurBackground->setImage(black);
    }

    setParent(container);
    setGeometry(container->rect());
    // The dark layer starts out transparent, so at first the browser looks like the container
    // beneath it.
    setBrowserAlpha(m_blurBackground, 0);
    // setParent hides a widget, so it has to be shown again.
    show();
    raise();
    // Read after show(), which in a visible container delivers the held-back resize event and with
    // it the scroll view's new width.
    const double pageWidth = m_scrollView->width();
    // The content size must be set before the scrolling, which has to reach the page's place, and
    // the page must be in place before updatePages chooses the cells.
    m_scrollView->setContentSize(QSizeF(pageWidth * m_groupItems.size(), m_scrollView->height()));
    m_scrollView->scrollRectToVisible(QRectF(pageWidth * page, 0, pageWidth, m_scrollView->height()), false);
    updatePages();

    PhotoGroupCell *cell = cellForPage(page);
    const PhotoGroupItemPtr item = m_groupItems.at(page);
    if (cell && item) {
        // Only a picture already on disk loads before the opening ends.
        if (!item->thumbClippedToTop() && item->largeImageId() > 0
            && QFile::exists(LocalFileManager::pathForImage(item->largeImageId(), browser_style::kFullPictureSpec)))
            cell->setItem(item);
        if (!cell->item()) {
            QImage stand = item->thumbImage();
            if (stand.isNull() && item->largeImageId() > 0)
                stand = LocalFileManager::imageOfID(item->largeImageId(), browser_style::kSmallCopySpec, QSize(400, 400));
            cell->showPlaceholder(stand);
        }
    }

    // No scrolling or pinching during the flight; didPresent lifts this.
    m_scrollView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (cell && item && item->thumbClippedToTop() && fromView)
        openFromClippedThumbnail(cell, animated, std::move(completion));
    else if (cell)
        openFromThumbnail(cell, animated, std::move(completion));
    else
        didPresent(std::move(completion));
    updatePagerLabel();
}

void PhotoGroupView::openFromClippedThumbnail(PhotoGroupCell *cell, bool animated, std::function<void()> completion)
{
    const QRectF fromFrame = rectInCell(m_fromView, cell);
    const QRectF originFrame = cell->containerFrame();
    // For a fitted picture of 400 by 1200 and a thumbnail of 100 by 100 the scale is 0.25: the
    // image starts at 100 by 300, and the container cuts it to its top 100.
    const double s = originFrame.width() > 0 ? fromFrame.width() / originFrame.width() : 1;
    // The thumbnail shows the top of the picture: the picture starts at its scale, cut to it.
    const QSizeF fromImage = originFrame.size() * s;
    cell->setContainerFrame(fromFrame, fromImage);
    const double duration = browserSeconds(animated, 0.25);
    animateBrowserAlpha(m_blurBackground, 1, duration);
    animateBrowserAlpha(m_pagerLabel, 1, duration);
    QPointer<PhotoGroupCell> target(cell);
    QPointer<PhotoGroupView> self(this);
    Animation::animateSteps(
        this, duration, Animation::Curve::EaseInOut,
        [target, fromFrame, originFrame, fromImage](double t) {
            // Container and image grow separately but end at the same size, so the cut-off lower
            // part is uncovered on the way.
            if (target)
                target->setContainerFrame(lerpFrame(fromFrame, originFrame, t),
                                          lerpFrame(QRectF(QPointF(), fromImage), QRectF(QPointF(), originFrame.size()), t).size());
        },
        [self, completion](bool) {
            if (self)
                self->didPresent(completion);
        });
}

void PhotoGroupView::openFromThumbnail(PhotoGroupCell *cell, bool animated, std::function<void()> completion)
{
    const QRectF originFrame = cell->containerFrame();
    // Without a source view the picture grows out of its own centre.
    const QRectF fromFrame = m_fromView ? rectInCell(m_fromView, cell) : QRectF(originFrame.center(), QSizeF(0, 0));
    // The thumbnail's frame may have other proportions than the picture; filling it crops the
    // picture instead of stretching it.
    cell->imageView()->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    cell->setContainerFrame(fromFrame);
    const double t = browserSeconds(animated, 0.18);
    animateBrowserAlpha(m_blurBackground, 1, 2 * t);
    QPointer<PhotoGroupCell> target(cell);
    QPointer<PhotoGroupView> self(this);
    // Frame and dark layer take 0.36 seconds together; the page label follows in another 0.18.
    Animation::animateSteps(
        this, 2 * t, Animation::Curve::EaseInOut,
        [target, fromFrame, originFrame](double step) {
            if (target)
                target->setContainerFrame(lerpFrame(fromFrame, originFrame, step));
        },
        [self, t, completion](bool) {
            if (!self)
                return;
            animateBrowserAlpha(self->m_pagerLabel, 1, t);
            self->didPresent(completion);
        });
}

void PhotoGroupView::didPresent(std::function<void()> completion)
{
    // The user may close the browser during the opening flight; its end must not start loads or
    // pass for a finished opening.
    if (m_closing)
        return;
    // Set before updatePages, which gives the cells their items only when this is true.
    m_isPresented = true;
    updatePages();
    m_scrollView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    hidePager();
    if (completion)
        completion();
}

void PhotoGroupView::singleTap()
{
    dismiss();
}

void PhotoGroupView::doubleTap(const QPointF &point)
{
    // The first tap of the pair would otherwise still count as a single tap and close the browser.
    m_taps->cancelPendingSingleTap();
    if (!m_isPresented)
        return;
    PhotoGroupCell *cell = cellForPage(currentPage());
    if (!cell)
        return;
    if (cell->zoomScale() > 1) {
        cell->setZoomScale(1, true);
        return;
    }
    // The zoom is 1 at this point, so the mapped point is already in the unzoomed coordinates that
    // zoomToRect expects.
    const QPointF inImage = cell->imageView()->mapFrom(this, point.toPoint());
    const double m = cell->maximumZoomScale();
    // The rectangle is the page divided by the limit: 400 by 800 at limit 3 gives about 133 by 267
    // around the tapped point. While the limit is still 1 it is as large as the page, and the zoom
    // stays at 1.
    const QSizeF size(width() / m, height() / m);
    cell->zoomToRect(QRectF(inImage - QPointF(size.width() / 2, size.height() / 2), size), true);
}

void PhotoGroupView::longPress()
{
    if (!m_isPresented || m_isPresentedActionSheet)
        return;
    PhotoGroupCell *cell = cellForPage(currentPage());
    // Nothing to save before the full picture has arrived.
    if (!cell || !cell->itemDidLoad())
        return;
    // Blocks a second sheet until this one has been answered or destroyed.
    m_isPresentedActionSheet = true;
    auto *sheet = new LYTActionSheet(QString(), KRLocalizedString(QStringLiteral("cancel")),
                                     QStringList{KRLocalizedString(QStringLiteral("保存图片"))});
    QPointer<PhotoGroupView> self(this);
    // Cancelling tells the block nothing; the sheet going away ends it either way.
    connect(sheet, &QObject::destroyed, this, [self] {
        if (self)
            self->m_isPresentedActionSheet = false;
    });
    sheet->showInView(this, [self](qint64 index) {
        if (!self)
            return;
        self->m_isPresentedActionSheet = false;
        if (index == 0)
            self->saveCurrentImage();
    });
}

void PhotoGroupView::saveCurrentImage()
{
    // Looked up and checked again, because the page may have changed while the sheet was open.
    PhotoGroupCell *cell = cellForPage(currentPage());
    if (!cell || !cell->itemDidLoad())
        return;
    QPointer<PhotoGroupView> self(this);
    // A picture of the server or of a message: it goes to the album as it is, without a position.
    PhotoAlbum::saveToPhotoLibraryWithMetadata(cell->imageView()->image(), {}, PhotoAlbum::Origin::Picked,
                                               [self](const QUrl &, const QString &error) {
                                                   if (self)
                                                       self->showSaveResult(error.isEmpty());
                                               });
}

void PhotoGroupView::showSaveResult(bool saved)
{
    auto *hud = new ProgressHUD(this);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setIndicatorImage(Icons::image(saved ? IconId::HudSuccess : IconId::HudError, 37, PaletteRole::OnBrand, 1));
    hud->setLabelText(KRLocalizedString(saved ? QStringLiteral("已保存") : QStringLiteral("保存失败")));
    hud->show(true);
    hud->hideAfterDelay(true, kPhotoSaveResultSeconds);
}

// Items stay set; only the loads end, so a late picture can't alter a page that is closing.
void PhotoGroupView::cancelAllLoads()
{
    for (PhotoGroupCell *cell : m_cells)
        cell->cancelImageRequest();
}

void PhotoGroupView::dismissAnimated(bool animated, std::function<void()> completion)
{
    if (m_closing)
        return;
    // Stays set from here on: a second call does nothing, and an opening flight still running no
    // longer reaches its end state.
    m_closing = true;
    m_taps->cancelPendingSingleTap();
    const qint64 page = currentPage();
    const PhotoGroupItemPtr item = m_groupItems.value(page);
    // The first page goes back to the view given at opening, even if its item names no thumbnail;
    // other pages use their item's own.
    QWidget *target = page == m_fromItemIndex ? m_fromView.data() : (item ? item->thumbView() : nullptr);
    // A picture arriving now would fit the page again and pull the container out of its flight.
    cancelAllLoads();
    // From here the double tap and long press do nothing, and updatePages starts no more loads.
    m_isPresented = false;
    PhotoGroupCell *cell = cellForPage(page);
    if (cell)
        cell->progressLayer()->hide();
    QPointer<PhotoGroupView> self(this);

    if (!target || !cell) {
        // Nothing to fly back into: the whole browser fades out.
        m_background->setImage(m_snapshotImage);
        animateBrowserAlpha(m_blurBackground, 0, browserSeconds(animated, 0.25), Animation::Curve::EaseOut);
        animateBrowserAlpha(this, 0, browserSeconds(animated, 0.25), Animation::Curve::EaseOut, [self, completion](bool) {
            if (self)
                self->removeFromContainer(completion);
        });
        return;
    }

    const bool clipped = PhotoGroupItem::showsTopPartOnly(target);
    // The other thumbnails stay where they were; the one flown into was hidden in the snapshot.
    m_background->setImage(page == m_fromItemIndex ? m_snapshorImageHideFromView : m_snapshotImage);
    // The thumbnail shows the top of the picture, so the page goes there first. It has to happen
    // before rectInCell, whose result depends on the offset.
    if (clipped)
        cell->setContentOffset(QPointF(0, 0));
    const double duration = browserSeconds(animated, 0.2);
    animateBrowserAlpha(m_pagerLabel, 0, duration, Animation::Curve::EaseOut);
    animateBrowserAlpha(m_blurBackground, 0, duration, Animation::Curve::EaseOut);

    const QRectF fromFrame = rectInCell(target, cell);
    // Includes the current zoom, so a zoomed picture shrinks from the size it has on screen.
    const QRectF startFrame = cell->containerFrame();
    QSizeF endImage = fromFrame.size();
    if (clipped && startFrame.width() > 0) {
        // Only the top of the picture shows in the thumbnail: it shrinks to the thumbnail's width.
        const double s = fromFrame.width() / startFrame.width();
        // A container of 400 by 1200 going to a thumbnail of 100 by 100 ends with the image at 100
        // by 300, cut to its top 100.
        endImage = startFrame.size() * s;
    } else if (const auto *image = qobject_cast<const ImageView *>(target)) {
        // Taking over the thumbnail's content mode makes the end of the flight look like the
        // thumbnail itself.
        cell->imageView()->setContentMode(image->contentMode());
    }
    QPointer<PhotoGroupCell> flying(cell);
    Animation::animateSteps(
        this, duration, Animation::Curve::EaseOut,
        [flying, startFrame, fromFrame, endImage](double t) {
            if (flying)
                flying->setContainerFrame(lerpFrame(startFrame, fromFrame, t),
                                          lerpFrame(QRectF(QPointF(), startFrame.size()), QRectF(QPointF(), endImage), t).size());
        },
        [self, animated, completion](bool) {
            if (!self)
                return;
            // After landing, the browser itself fades for 0.15 seconds, which uncovers the real
            // container, and is removed only then.
            animateBrowserAlpha(self, 0, browserSeconds(animated, 0.15), Animation::Curve::Linear, [self, completion](bool) {
                if (self)
                    self->removeFromContainer(completion);
            });
        });
}

void PhotoGroupView::removeFromContainer(std::function<void()> completion)
{
    hide();
    cancelAllLoads();
    setParent(nullptr);
    // This runs inside an animation's callback for this very view, so deletion waits for the event
    // loop. Without a parent nothing else would free the view. The completion runs while the
    // object still exists but is already out of the container.
    deleteLater();
    if (completion)
        completion();
}
