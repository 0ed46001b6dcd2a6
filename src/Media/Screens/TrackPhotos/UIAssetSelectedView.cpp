/*
 * Shows the chosen photos as a scrolling row of thumbnails beside an OK button, and edits the
 * selection list in place. That list is the caller's, or the strip's own when none is given.
 * m_thumbs runs parallel to it, index for index: insertItem and removeAt change both, and
 * setSelectedAssets rebuilds the thumbnails after a change made elsewhere. A tap on a thumbnail
 * leads to removeAt, which informs the delegate before the animation ends. okButtonClick gathers
 * two images per photo and delivers them in a single message.
 */
#include "Media/Screens/TrackPhotos/UIAssetSelectedView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"

#include <QPointer>

#include <memory>

namespace {

constexpr double kStripAnimationSeconds = 0.2;

} // namespace

UIAssetSelectedView::UIAssetSelectedView(QWidget *parent) : QWidget(parent)
{
    initViews();
}

// Covers the thumbnail requests only. Those of okButtonClick are not recorded in m_requests; their
// answers notice through a watched pointer that the strip is gone.
UIAssetSelectedView::~UIAssetSelectedView()
{
    for (const platform::PhotoLibrary::RequestId id : std::as_const(m_requests))
        platform::PhotoLibrary::cancelImageRequest(id);
}

void UIAssetSelectedView::initViews()
{
    // The strip's background picture is a plain bar ground with a rim at its top.
    QImage ground(QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    // One flat colour, so stretching the 2 by 2 picture over the strip leaves no visible trace.
    ground.fill(Palette::color(PaletteRole::BarBackground));
    m_background = new platform::ImageView(ground, this);
    m_background->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
    m_scrollView = new platform::ScrollView(this);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(false);
    m_okBox = new QWidget(this);
    m_okButton = new KRButton(m_okBox);
    m_okButton->setImage(Icons::image(IconId::AssetOk, 24), KRButton::Normal);
    m_okButton->setAutoFillBackground(true);
    QPalette palette = m_okButton->palette();
    palette.setColor(QPalette::Button, Palette::color(PaletteRole::Brand));
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Brand));
    m_okButton->setPalette(palette);
    connect(m_okButton, &QAbstractButton::clicked, this, [this] { okButtonClick(); });
}

void UIAssetSelectedView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutStrip();
}

// Also run before each change: a strip not shown yet hears of its size only when it appears.
void UIAssetSelectedView::layoutStrip()
{
    const double w = width();
    const double h = height();
    m_background->setGeometry(rect());
    // The width is held at zero or more, as a strip without a size yet would otherwise give a
    // negative one.
    m_scrollView->setGeometry(QRectF(0, 0, qMax(0.0, w - kOkWidth), h).toRect());
    m_okBox->setGeometry(QRectF(w - kOkWidth, 0, 70, h).toRect());
    m_okButton->setGeometry(m_okBox->rect());
    for (int i = 0; i < m_thumbs.size(); ++i)
        m_scrollView->setFrameInContent(m_thumbs.at(i), slotFrame(i));
    // Comes last because the content height is taken from the scroll view's new geometry.
    updateContentSize();
}

int UIAssetSelectedView::countInPage() const
{
    // The cast cuts off the fraction, so a partly visible slot does not count: room for 4.6 slots
    // gives 4, and a strip without a width gives 0.
    return int(qMax(0.0, width() - kOkWidth) / kSlot);
}

QRectF UIAssetSelectedView::slotFrame(int index) const
{
    // Measured in the scrolled content, not in the strip, so the scroll position plays no part.
    // The thumbnail is centred in the strip's height.
    return QRectF(kFirstX + kSlot * index, (height() - kThumbSide) / 2, kThumbSide, kThumbSide);
}

void UIAssetSelectedView::updateContentSize()
{
    m_scrollView->setContentSize(QSizeF(kSlot * m_thumbs.size(), m_scrollView->height()));
}

void UIAssetSelectedView::setSelectedAssets(QList<platform::PhotoAsset> *assets)
{
    // The list is kept by pointer and changed later, so it must live as long as the strip uses it.
    // Null switches to the strip's own list, which lets the other methods use the pointer without
    // a check.
    m_selectedAssets = assets ? assets : &m_ownAssets;
    layoutStrip();
    setupViews();
}

// Appends the new thumbnail to m_thumbs, so index must equal the current length of that list;
// another value would break the match between tag and position.
UITapImageView *UIAssetSelectedView::makeThumbnail(const platform::PhotoAsset &asset, int index)
{
    auto *thumb = new UITapImageView;
    thumb->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    // Red shows where the photo gives no thumbnail, as in the grid.
    thumb->setAutoFillBackground(true);
    QPalette ground = thumb->palette();
    ground.setColor(QPalette::Window, Palette::color(PaletteRole::Danger));
    thumb->setPalette(ground);
    // The tag carries the position. The tap handler reads it at the moment of the tap, so it
    // follows the renumbering done in removeAt.
    thumb->setTapTag(kTagBase + index);
    QPointer<UIAssetSelectedView> self(this);
    thumb->addTarget(this, [self](UITapImageView *view) {
        if (self)
            self->removeAt(view->tapTag() - kTagBase);
    });
    QPointer<UITapImageView> target(thumb);
    m_requests.append(platform::PhotoLibrary::requestImage(asset, platform::PhotoImageSize::Thumbnail, QSize(72, 72),
                                                           [target](const platform::PhotoImageResult &result) {
                                                               // A degraded preview is shown as well, and a later,
                                                               // better image replaces it. A null image leaves the
                                                               // red ground visible.
                                                               if (target && !result.image.isNull())
                                                                   target->setImage(result.image);
                                                           }));
    m_scrollView->addSubviewInContent(thumb, slotFrame(index));
    thumb->show();
    m_thumbs.append(thumb);
    return thumb;
}

void UIAssetSelectedView::setupViews()
{
    // Starts over from the list rather than comparing, so thumbnails that stay are made and
    // requested again too.
    qDeleteAll(m_thumbs);
    m_thumbs.clear();
    for (int i = 0; i < m_selectedAssets->size(); ++i)
        makeThumbnail(m_selectedAssets->at(i), i);
    updateContentSize();
}

void UIAssetSelectedView::insertItem(const platform::PhotoAsset &asset)
{
    if (!asset.isValid())
        return;
    // The slot below depends on the strip's height, which has to be applied to the children first.
    layoutStrip();
    m_selectedAssets->append(asset);
    const int index = int(m_thumbs.size());
    UITapImageView *thumb = makeThumbnail(asset, index);
    updateContentSize();
    const QRectF slot = slotFrame(index);
    const int count = int(m_thumbs.size());
    // With room for 5 slots, the fourth photo drops in without scrolling. The fifth takes the
    // other branch with an offset of 0, and the eighth scrolls by 3 slots so that the last five
    // are in view.
    if (count < countInPage()) {
        // Drops in from one strip height above its slot.
        m_scrollView->setFrameInContent(thumb, slot.translated(0, -height()));
        QPointer<UITapImageView> target(thumb);
        QPointer<platform::ScrollView> scroll(m_scrollView);
        const double rise = height();
        platform::Animation::animateSteps(thumb, kStripAnimationSeconds, platform::Animation::Curve::EaseOut, [target, scroll, slot, rise](double t) {
            // At t = 0 the thumbnail is a full strip height above its slot; for a height of 50 it
            // is 25 above at t = 0.5 and in place at t = 1.
            if (target && scroll)
                scroll->setFrameInContent(target, slot.translated(0, -rise * (1 - t)));
        });
    } else {
        m_scrollView->setContentOffset(QPointF((count - countInPage()) * kSlot, 0), platform::Animation::isEnabled());
    }
}

void UIAssetSelectedView::deleteItem(const platform::PhotoAsset &asset)
{
    // The position in the list serves as the position in m_thumbs, which holds only while the two
    // match. A photo not in the list is ignored.
    const qsizetype index = m_selectedAssets->indexOf(asset);
    if (index >= 0 && index < m_thumbs.size())
        removeAt(int(index));
}

void UIAssetSelectedView::removeAt(int index)
{
    // Both lengths are checked, since the caller owns the list and may have shortened it.
    if (index < 0 || index >= m_thumbs.size() || index >= m_selectedAssets->size())
        return;
    m_selectedAssets->removeAt(index);
    UITapImageView *gone = m_thumbs.takeAt(index);
    // The later thumbnails take the indices at once, so a quick second tap removes the right one.
    for (int i = index; i < m_thumbs.size(); ++i)
        m_thumbs.at(i)->setTapTag(kTagBase + i);
    // The list and m_thumbs are already shorter here, so the delegate reads the new selection. The
    // removed thumbnail has left m_thumbs, so a rebuild triggered by the delegate does not delete
    // it while it is still used below.
    if (m_delegate)
        m_delegate->reload(this, true);
    QPointer<UIAssetSelectedView> self(this);
    QPointer<UITapImageView> target(gone);
    // The flight starts from the current frame, which may lie off its slot if another animation is
    // still moving it.
    const QRectF from = m_scrollView->frameInContent(gone);
    const double rise = height();
    platform::Animation::animateSteps(
        gone, kStripAnimationSeconds, platform::Animation::Curve::EaseIn,
        [self, target, from, rise](double t) {
            if (self && target)
                self->m_scrollView->setFrameInContent(target, from.translated(0, -rise * t));
        },
        [self, target, index](bool) {
            // Deletion is deferred because the removal may have begun in this thumbnail's own tap
            // handler.
            if (target)
                target->deleteLater();
            if (!self)
                return;
            // Watched pointers, as another removal or a rebuild can delete some of these
            // thumbnails during the slide.
            QList<QPointer<UITapImageView>> later;
            for (int i = index; i < self->m_thumbs.size(); ++i)
                later.append(self->m_thumbs.at(i));
            platform::Animation::animateSteps(self, kStripAnimationSeconds, platform::Animation::Curve::EaseOut, [self, later, index](double t) {
                if (!self)
                    return;
                for (int k = 0; k < later.size(); ++k) {
                    if (later.at(k)) {
                        // Each thumbnail starts one slot to the right of its new place and slides
                        // left. After removing index 2, the one with k = 1 moves from slot 4 to
                        // slot 3.
                        const QRectF slot = self->slotFrame(index + k);
                        self->m_scrollView->setFrameInContent(later.at(k), slot.translated(kSlot * (1 - t), 0));
                    }
                }
            });
            // The content shrinks only after the thumbnail has flown out, so the scroll range
            // stays unchanged until then.
            self->updateContentSize();
        });
    if (platform::Animation::isEnabled())
        return;
    // Without animations the thumbnail is gone at once, not on the next turn of the loop.
    if (gone)
        gone->hide();
}

void UIAssetSelectedView::okButtonClick()
{
    struct Gathered
    {
        QList<QImage> thumbnails;
        QList<QImage> originals;
        int waiting = 0;
    };
    // A copy, so the indices used by the answers stay valid if the user changes the selection
    // while images load.
    const QList<platform::PhotoAsset> assets = *m_selectedAssets;
    auto gathered = std::make_shared<Gathered>();
    gathered->thumbnails.resize(assets.size());
    gathered->originals.resize(assets.size());
    // Two answers are due for each photo, so 3 photos start the count at 6 and the delegate is
    // called when the sixth arrives.
    gathered->waiting = int(assets.size()) * 2;
    QPointer<UIAssetSelectedView> self(this);
    auto answered = [self, gathered] {
        if (--gathered->waiting == 0 && self && self->m_delegate)
            self->m_delegate->thumbnailImages(self, gathered->thumbnails, gathered->originals);
    };
    // With no photos no request is made and the count would never drop to zero, so the empty
    // answer is given directly.
    if (assets.isEmpty()) {
        if (m_delegate)
            m_delegate->thumbnailImages(this, {}, {});
        return;
    }
    for (int i = 0; i < assets.size(); ++i) {
        platform::PhotoLibrary::requestImage(assets.at(i), platform::PhotoImageSize::Thumbnail, QSize(),
                                             [gathered, i, answered](const platform::PhotoImageResult &result) {
                                                 // A preview must not count as an answer, or the
                                                 // count would reach zero before the final images are
                                                 // there.
                                                 if (result.degraded)
                                                     return;
                                                 // Stored by index, because answers may come in
                                                 // another order than the requests. A failed photo
                                                 // leaves a null image in its place, which keeps both
                                                 // lists aligned with the selection.
                                                 gathered->thumbnails[i] = result.image;
                                                 answered();
                                             });
        platform::PhotoLibrary::requestImage(assets.at(i), platform::PhotoImageSize::Screen, QSize(),
                                             [gathered, i, answered](const platform::PhotoImageResult &result) {
                                                 if (result.degraded)
                                                     return;
                                                 // What is collected as an original is the Screen
                                                 // size image that was asked for above.
                                                 gathered->originals[i] = result.image;
                                                 answered();
                                             });
    }
}
