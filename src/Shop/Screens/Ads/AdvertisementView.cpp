/*
 * Draws the launch splash and runs its countdown. A timeout, a skip and a tap on a linked picture
 * all lead to dismissWithUrl, which stops the timer, tells the delegate, and replaces the live
 * children with a snapshot. An animation then moves m_closeProgress from 0 to 1, and paintEvent
 * turns that value into opacity and scale until the view removes itself. m_closing is set once and
 * not reset, so the first way of closing wins.
 */
#include "Shop/Screens/Ads/AdvertisementView.h"

#include "Base/Text/StringValidators.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Shop/Screens/Ads/AdsStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QtMath>

using namespace ads_style;

namespace {

// Writes a colour for a style sheet with the alpha as a fraction of three decimals. The skip
// plate, with an alpha of 218 out of 255, becomes rgba(30, 30, 30, 0.855).
QString rgba(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

} // namespace

AdvertisementView::AdvertisementView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    // The size has to be set before the children are made, because their layout reads the width.
    setGeometry(frame);
    setupSubViews();
    // The countdown starts with the view, whether or not it is on screen yet.
    m_currentTime = kCountdownStart;
    m_countdownLabel->setText(QString::asprintf("%d", m_currentTime));
    m_countdownTimer = new platform::Timer(this);
    m_countdownTimer->start(kCountdownInterval, true, [this] { countdownTick(); }, platform::RunLoopMode::Common);
}

AdvertisementView::~AdvertisementView() = default;

void AdvertisementView::setupSubViews()
{
    m_picture = new platform::ImageView(this);
    m_picture->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    // Taps on the picture fall through to this view, where the recognizer below takes them.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_skipButton = new QPushButton(KRLocalizedString(QStringLiteral("skip")), this);
    m_skipButton->setObjectName(QStringLiteral("advertisementSkipButton"));
    m_skipButton->setFont(TextSizing::systemFontOfSize(kSplashFontSize));
    m_skipButton->setFocusPolicy(Qt::NoFocus);
    m_skipButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none;"
                                               " border-radius: %3px; padding: 0; }")
                                    .arg(rgba(skipTitle()), rgba(skipPlate()))
                                    .arg(kSkipCornerRadius));
    connect(m_skipButton, &QPushButton::clicked, this, &AdvertisementView::skip);

    m_countdownLabel = new QLabel(this);
    m_countdownLabel->setObjectName(QStringLiteral("advertisementCountdownLabel"));
    m_countdownLabel->setFont(TextSizing::systemFontOfSize(kSplashFontSize));
    m_countdownLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_countdownLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(rgba(countdownText())));
    m_countdownLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Anywhere but on the skip button.
    auto *tap = new platform::TapGestureRecognizer(this);
    QPointer<QPushButton> skip(m_skipButton);
    tap->setShouldBegin([this, skip](platform::GestureRecognizer &recognizer) {
        // Refusing to begin over the skip button leaves that tap to the button, which closes
        // without a link. A closing view takes no taps.
        return !m_closing && !(skip && skip->geometry().contains(recognizer.locationInView(this).toPoint()));
    });
    tap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            tapAdvertisement();
    });
    layoutSubViews();
}

void AdvertisementView::layoutSubViews()
{
    m_picture->setGeometry(rect());
    // The sizes are rounded up so the title is not cut. A title of 28.4 by 16.7 gives a button of
    // 49 by 23; in a view 375 wide it starts at 316 and the countdown at 256, ending 10 short of
    // the button.
    const QSizeF title = TextSizing::boundingSize(m_skipButton->text(), m_skipButton->font(),
                                                  QSizeF(kSkipMaxTitleWidth, 0));
    const QSize skipSize(qCeil(title.width()) + kSkipExtraWidth, qCeil(title.height()) + kSkipExtraHeight);
    m_skipButton->setGeometry(width() - kSkipRight - skipSize.width(), kSkipTop, skipSize.width(), skipSize.height());
    m_countdownLabel->setGeometry(m_skipButton->x() - kCountdownLeftOfSkip, kCountdownTop, kCountdownWidth,
                                  kCountdownHeight);
}

void AdvertisementView::resizeEvent(QResizeEvent *)
{
    layoutSubViews();
}

AdvertisementViewDelegate *AdvertisementView::delegate() const
{
    // The shared pointer belongs to the delegate and holds the delegate's own address. Once the
    // delegate is destroyed the lock fails and null is returned.
    const auto alive = m_delegate.lock();
    return alive ? *alive : nullptr;
}

void AdvertisementView::setDelegate(AdvertisementViewDelegate *delegate)
{
    // A null delegate stores an empty weak pointer, which reads back as null.
    m_delegate = delegate ? std::weak_ptr(delegate->m_lifetime) : std::weak_ptr<AdvertisementViewDelegate *>();
}

void AdvertisementView::setAdvertisement(const NSAdvertisement &advertisement)
{
    m_advertisement = advertisement;
    // The picture is read from the cache rather than downloaded, so the caller has to make sure
    // beforehand that it is there.
    m_picture->setImage(ImageViewRemoteImage::imageWithFileId(advertisement.imgId, NSAdvertisement::kImageSpec));
}

void AdvertisementView::countdownTick()
{
    // 3, 2, 1 on screen; the tick that finds 0 closes the view.
    if (m_currentTime > 0) {
        // From 3, the first three ticks leave 2, 1 and 0, and the fourth closes the view after
        // about four seconds. The 0 is not written, so the label keeps showing 1 through the third
        // tick.
        --m_currentTime;
        if (m_currentTime > 0)
            m_countdownLabel->setText(QString::asprintf("%d", m_currentTime));
        return;
    }
    dismissWithUrl(std::nullopt);
}

void AdvertisementView::tapAdvertisement()
{
    // Without an advertisement or a usable link the tap is ignored and the timer keeps running.
    if (m_closing || !m_advertisement || !StringValidators::isValidString(m_advertisement->imgURL))
        return;
    dismissWithUrl(m_advertisement->imgURL.trimmed());
}

void AdvertisementView::skip()
{
    dismissWithUrl(std::nullopt);
}

void AdvertisementView::dismissWithUrl(const std::optional<QString> &link)
{
    if (m_closing)
        return;
    // Set before the delegate is told, so a dismissal made from inside that call returns at once
    // and isClosing already answers true. The delegate has to leave the view alive, because the
    // rest of the method works on it.
    m_closing = true;
    m_countdownTimer->invalidate();
    // Touches go to the screens underneath while the splash fades.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Told first: the main screens start under the fading splash.
    if (AdvertisementViewDelegate *target = delegate())
        target->willDismissByOpenWeb(this, link);

    // Grabbed before the children are hidden, since they supply the picture, the button and the
    // countdown. The grab also calls paintEvent in its closing branch, where the snapshot is still
    // empty and draws nothing.
    m_closingSnapshot = grab().toImage();
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->hide();
    // The animation can outlast the view if the window is destroyed first, so both callbacks check
    // this pointer.
    QPointer<AdvertisementView> self(this);
    platform::Animation::animateSteps(
        this, kSplashCloseSeconds, platform::Animation::Curve::EaseInOut,
        [self](double t) {
            if (!self)
                return;
            self->m_closeProgress = t;
            self->update();
        },
        [self](bool) {
            if (self)
                self->removeFromScreen();
        });
}

void AdvertisementView::removeFromScreen()
{
    hide();
    // Leaves the window at once, while the deletion waits for the event loop because this runs
    // inside the view's own animation callback.
    setParent(nullptr);
    deleteLater();
}

void AdvertisementView::paintEvent(QPaintEvent *event)
{
    if (!m_closing) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Halfway, at a progress of 0.5, the opacity is 0.65 and the scale 1.75; at the end they are
    // 0.3 and 2.5.
    p.setOpacity(1.0 - (1.0 - kSplashCloseAlpha) * m_closeProgress);
    const double scale = 1.0 + (kSplashCloseScale - 1.0) * m_closeProgress;
    const QPointF centre = QRectF(rect()).center();
    // Moving the origin to the centre and back makes the picture grow evenly outwards; scaling
    // alone would push it away from the top left corner.
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);
    p.drawImage(QRectF(rect()), m_closingSnapshot);
}
