/*
 * Draws a strip inviting the user to apply for leader certification, and a popup that shows the
 * privileges over a dimmed page. The strip derives its visibility and button look from the
 * authentication record handed to setAuth. The popup attaches itself to a view, fades in, and
 * deletes itself after fading out. Both leave the action to a callback set by the page that owns
 * them.
 */
#include "Outings/Kit/Certification/ActivityGuideAuthenticationView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Outings/Screens/Certification/CertificationPictures.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
using platform::keytext::text;

} // namespace

ActivityGuideAuthenticationView::ActivityGuideAuthenticationView(QWidget *parent)
    : QWidget(parent)
{
    // A plain child widget does not paint its palette's window colour unless this is on, so the
    // white below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_label = new QLabel(text("领队认证后享有4大特权"), this);
    m_label->setFont(KitStyle::font(FontRole::Caption));
    m_label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                               .arg(Palette::color(PaletteRole::SecondaryText).name()));
    m_button = new QPushButton(text("申请领队认证"), this);
    m_button->setFont(KitStyle::font(FontRole::Caption));
    connect(m_button, &QPushButton::clicked, this, [this] { authBtnClick(); });
    applyLook(false);
}

void ActivityGuideAuthenticationView::applyLook(bool reviewing)
{
    const QColor green = Palette::color(PaletteRole::Brand);
    const QColor grey = Palette::color(PaletteRole::PlaceholderLight);
    m_button->setEnabled(!reviewing);
    m_button->setText(reviewing ? text("审核中") : text("申请领队认证"));
    m_button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 0.5px solid %2; "
                                           "border-radius: 2px; }")
                                .arg(reviewing ? Palette::color(PaletteRole::SecondaryText).name() : green.name(),
                                     reviewing ? grey.name() : green.name()));
}

void ActivityGuideAuthenticationView::setAuth(const GuideAuthenticationPtr &auth)
{
    m_auth = auth;
    // No record counts as not qualified, so the strip shows with an enabled button.
    const qint32 status = auth ? auth->status : GuideAuthentication::StatusNotQualified;
    setVisible(status != GuideAuthentication::StatusCertified);
    applyLook(status == GuideAuthentication::StatusReviewing);
}

void ActivityGuideAuthenticationView::authBtnClick()
{
    if (m_authBtnClickBlock)
        m_authBtnClickBlock(this, m_button);
}

// The top quarter stays empty and the label ends where the button starts. At 320 by 40 the label
// is at 6, 10 with size 214 by 30, and the button at 220, 10 with size 92 by 30, which leaves 8 on
// the right. Below a width of 106 the label shrinks to nothing instead of going negative.
void ActivityGuideAuthenticationView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int top = height() / 4;
    const int labelHeight = height() - top;
    m_label->setGeometry(6, top, std::max(0, width() - 106), labelHeight);
    m_button->setGeometry(width() - 100, top, 92, labelHeight);
}

GuideAuthStatePopupView::GuideAuthStatePopupView(QWidget *parent)
    : QWidget(parent)
{
    // Keeps Qt from filling the background, so the dimming colour drawn in paintEvent lets the
    // page show through.
    setAttribute(Qt::WA_NoSystemBackground);
    const QImage picture = CertificationPictures::guideAuthState();
    auto *pictureView = new platform::ImageView(picture, this);
    pictureView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    pictureView->setObjectName(QStringLiteral("guideAuthState"));
    m_picture = pictureView;
    m_applyBtn = new QPushButton(text("立即申请"), m_picture);
    m_applyBtn->setFont(KitStyle::font(FontRole::Title));
    m_applyBtn->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 3px; }")
                                  .arg(Palette::color(PaletteRole::Brand).name()));
    connect(m_applyBtn, &QPushButton::clicked, this, [this] { authApplyBtnClick(); });
    // A child of the popup and not of the picture, because it sticks out over the picture's top
    // right corner and a parent clips its children.
    m_closeBtn = new QPushButton(this);
    m_closeBtn->setFlat(true);
    m_closeBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    m_closeBtn->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(QStringLiteral("icon_overlay_cancel"), 30))));
    m_closeBtn->setIconSize(QSize(30, 30));
    connect(m_closeBtn, &QPushButton::clicked, this, [this] { colseBtnClick(); });
}

// Keeps 15 points free on each side and centres the result. A 600 by 800 picture in a 330 by 430
// view may take 300 by 400, so it lands at 15, 15 with that size. A smaller picture is not
// enlarged, and a view under 30 points gives an empty size, not a negative one.
QRectF GuideAuthStatePopupView::pictureFrame(const QSizeF &picture, const QSizeF &view)
{
    QSizeF size = picture;
    const double maxWidth = view.width() - 30;
    const double maxHeight = view.height() - 30;
    if (size.width() > maxWidth || size.height() > maxHeight)
        size = size.scaled(QSizeF(std::max(0.0, maxWidth), std::max(0.0, maxHeight)), Qt::KeepAspectRatio);
    return QRectF((view.width() - size.width()) / 2, (view.height() - size.height()) / 2, size.width(), size.height());
}

void GuideAuthStatePopupView::layoutViews()
{
    const QImage image = CertificationPictures::guideAuthState();
    // The size in points, so a picture made for a high-density screen is not laid out at its pixel
    // size.
    const QSizeF natural = image.deviceIndependentSize();
    const QRectF frame = pictureFrame(natural, size());
    m_picture->setGeometry(frame.toAlignedRect());
    // Placed in the picture's own coordinates, while the close button below uses the popup's. For
    // a frame of 300 by 400 at 15, 15 the apply button is at 15, 345 and the close button at 289,
    // 1.
    m_applyBtn->setGeometry(15, int(frame.height()) - 15 - 40, std::max(0, int(frame.width()) - 30), 40);
    m_closeBtn->setGeometry(int(frame.right()) - 26, int(frame.top()) - 14, 40, 40);
    m_closeBtn->raise();
}

void GuideAuthStatePopupView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void GuideAuthStatePopupView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::color(PaletteRole::DimmingLight));
}

// QWidget::show() is not virtual, so a call through a QWidget pointer does not come here and skips
// the attaching and the fade.
void GuideAuthStatePopupView::show()
{
    showInView(platform::Window::keyWindow());
}

void GuideAuthStatePopupView::showInView(QWidget *view)
{
    // Without a key window show() passes null, and nothing appears.
    if (!view)
        return;
    // setParent() hides the widget, so QWidget::show() has to come after it.
    if (parentWidget() != view)
        setParent(view);
    setGeometry(view->rect());
    layoutViews();
    QWidget::show();
    raise();
    QGraphicsOpacityEffect *effect = platform::opacityEffect(this);
    // Set before control returns to the event loop, so the first paint is already transparent and
    // the fade starts without a flash.
    effect->setOpacity(0);
    platform::Animation::animate(effect, "opacity", 1.0, 0.1);
}

// The popup deletes itself after the fade, so a page must not use its pointer later or show it
// again. The guarded pointer covers the parent destroying the popup during the fade.
void GuideAuthStatePopupView::viewDisappear()
{
    QPointer<GuideAuthStatePopupView> self(this);
    platform::Animation::animate(platform::opacityEffect(this), "opacity", 0.0, 0.1, platform::Animation::Curve::EaseInOut,
                                 [self](bool) {
                                     if (self) {
                                         self->hide();
                                         self->deleteLater();
                                     }
                                 });
}

void GuideAuthStatePopupView::authApplyBtnClick()
{
    // Called before the fade starts, so the callback gets a popup that is still on screen.
    if (m_appleBlock)
        m_appleBlock(this);
    viewDisappear();
}
