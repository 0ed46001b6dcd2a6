/*
 * Builds a hidden advertisement view the size of the screen, loads its picture and hands itself to
 * the owner's block once the picture is there; showPopup then puts it on the key window. The close
 * button, the veil and the picture all end in dismiss, where m_dismissing lets the first call
 * through and stops later ones. The opacity effect made by showPopup is the one dismiss fades, and
 * without it dismiss finishes at once.
 */
#include "Shop/Screens/Ads/AdPopupView.h"

#include "Base/Navigation/InAppLinks.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Shop/Logic/Ads/AdPopupLogic.h"
#include "Shop/Services/Ads/AdsLogging.h"
#include "Shop/Screens/Ads/AdsStyle.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

using namespace ads_style;

AdPopupView::AdPopupView(const PopInfo &info, ImageLoadCompleteBlock imageLoadCompleteBlock, QWidget *parent)
    : QWidget(parent)
    , m_popInfo(info)
    , m_imageLoadCompleteBlock(std::move(imageLoadCompleteBlock))
{
    setGeometry(QRect(QPoint(0, 0), platform::screenSize()));
    platform::setBackgroundColor(this, popupBackdrop());

    m_picture = new KRImageView(this);
    m_picture->setObjectName(QStringLiteral("adPopupPicture"));
    m_picture->setContentMode(KRImageView::ContentMode::ScaleAspectFit);
    // Image views let touches through to what is under them; this one answers its own.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_picture->setActionBlock([this](KRImageView *) { adTab(); });

    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("adPopupCloseButton"));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::OverlayCancel, kPopupCloseSize))));
    m_closeButton->setIconSize(QSize(kPopupCloseSize, kPopupCloseSize));
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    connect(m_closeButton, &QPushButton::clicked, this, &AdPopupView::dismiss);

    // The veil closes the view; the picture and the close button answer their own taps.
    auto *veilTap = new platform::TapGestureRecognizer(this);
    // The 5 pixel gap between the picture and the close button belongs to neither rectangle, so a
    // tap there counts as a tap on the veil.
    veilTap->setShouldBegin([this](platform::GestureRecognizer &recognizer) {
        const QPoint at = recognizer.locationInView(this).toPoint();
        return !m_dismissing && !m_closeButton->geometry().contains(at) && !m_picture->geometry().contains(at);
    });
    veilTap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            dismiss();
    });
    // A hidden widget gets its resize event when it is shown, so the children are placed by hand
    // here.
    layoutSubViews();

    QPointer<AdPopupView> self(this);
    // A failed load ends in this callback without calling the block, so the owner hears of success
    // alone.
    m_picture->setFileId(m_popInfo.pic_id, kPopupPictureSpec, [self](bool success) {
        if (!success || !self)
            return;
        // Queued: a cached picture answers before the owner has finished setting the view up.
        platform::Dispatch::asyncOnMain([self] {
            // Tested again because the view may have been deleted or dismissed between queuing and
            // running.
            if (self && !self->m_dismissing && self->m_imageLoadCompleteBlock)
                self->m_imageLoadCompleteBlock(self, self->m_popInfo);
        });
    });
}

AdPopupView::~AdPopupView() = default;

void AdPopupView::layoutSubViews()
{
    // In a view 375 wide and 667 high the side is 295, the picture starts at 40, 186 and the close
    // button at 167, 486. Below a width of 80 the side stays 0 instead of turning negative.
    const int side = std::max(0, width() - kPopupPictureInset);
    const QRect picture((width() - side) / 2, (height() - side) / 2, side, side);
    m_picture->setGeometry(picture);
    m_closeButton->setGeometry(picture.x() + (side - kPopupCloseSize) / 2, picture.y() + side + kPopupCloseGap,
                               kPopupCloseSize, kPopupCloseSize);
}

void AdPopupView::resizeEvent(QResizeEvent *)
{
    layoutSubViews();
}

bool AdPopupView::showPopup()
{
    platform::Window *window = platform::Window::keyWindow();
    if (!window)
        return false;
    // setParent hides the widget, so the show further down is needed even for a view that was
    // visible elsewhere.
    if (parentWidget() != window) {
        setParent(window);
        setProperty("pendari-fills-window", true);
    }
    setGeometry(window->rect());
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_fade);
    }
    // Set before show, so the view does not flash at full opacity ahead of the fade.
    m_fade->setOpacity(0);
    raise();
    show();
    platform::Animation::animate(m_fade, "opacity", 1.0, kPopupFadeSeconds);
    return true;
}

void AdPopupView::dismiss()
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QPointer<AdPopupView> self(this);
    auto finished = [self](bool) {
        if (!self)
            return;
        // The block runs while the view is still in its window, and it has to leave the view alive
        // because the steps below still use it.
        if (self->m_dismissBlock)
            self->m_dismissBlock(self);
        self->hide();
        self->setParent(nullptr);
        // Deferred, since this can run inside dismiss itself with the view's own methods still on
        // the stack.
        self->deleteLater();
    };
    // A view that is not on screen has nothing to fade, so the dismiss block runs before dismiss
    // returns.
    if (!m_fade || !isVisible()) {
        finished(true);
        return;
    }
    platform::Animation::animate(m_fade, "opacity", 0.0, kPopupFadeSeconds, platform::Animation::Curve::EaseInOut,
                                 finished);
}

void AdPopupView::adTab()
{
    if (m_dismissing)
        return;
    // An empty link means there is no target; that is logged and the pop-up closes all the same.
    const QString link = AdPopupLogic::targetLink(m_popInfo);
    if (!link.isEmpty())
        InAppLinks::presentViewControllerForUrl(link);
    else
        qCInfo(lcShopAds) << "a pop-up advertisement of open type" << int(m_popInfo.open_type) << "has no target";
    dismiss();
}
