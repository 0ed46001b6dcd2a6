/*
 * Draws a rounded dark box with an indicator and text over a host widget and manages its showing,
 * fading and hiding. showInRect places the overlay, stamps the time and starts the fade-in; hide
 * either reschedules itself until the minimum time has passed or fades out and ends in finishHide.
 * m_shown is the state these paths share: it turns false when the fade-out begins, not when the
 * widget disappears. m_hidePerform holds the one pending delayed hide, which a new show or hide
 * cancels. Changes to the indicator, text or size go through layoutBox, which computes the box
 * that paintEvent draws.
 */
#include "Controls/Overlays/ProgressHUD.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TouchDispatcher.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

namespace {
constexpr double kMargin = 20;
constexpr double kPadding = 4;
} // namespace

ProgressHUD::ProgressHUD(QWidget *host) : QWidget(host)
{
    m_spinner = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::WhiteLarge, this);
    m_spinner->resize(m_spinner->sizeHint());
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = new QLabel(this);
    m_label->setFont(KitStyle::boldFont(FontRole::Title));
    m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->hide();
    m_tap = new platform::TapGestureRecognizer(this);
    m_tap->setAction([this](platform::GestureRecognizer &) { tap(); });
    // Qualified because hide(bool) in this class hides the base method's name. The explicit hide
    // also keeps the overlay out of sight when the host is shown later.
    QWidget::hide();
    setAttribute(Qt::WA_TranslucentBackground);
    // What it covers gets none of the touches it takes.
    platform::TouchDispatcher::setCoversParent(this, true);
    // Views the host adds while the overlay shows go under it.
    host->installEventFilter(this);
}

void ProgressHUD::setCustomView(QWidget *view)
{
    // The overlay owns its custom view and deletes the one it replaces; passing the same view
    // again must not delete it.
    if (m_custom && m_custom != view)
        m_custom->deleteLater();
    m_custom = view;
    // No method sets Indeterminate again, so once an indicator has been set or removed the spinner
    // does not come back.
    m_mode = view ? Mode::CustomView : Mode::Text;
    m_spinner->stopAnimating();
    m_spinner->hide();
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->show();
    }
    layoutBox();
}

void ProgressHUD::setIndicatorImage(const QImage &image)
{
    auto *view = new platform::ImageView(image);
    view->resize(image.size());
    setCustomView(view);
}

void ProgressHUD::removeIndicator()
{
    setCustomView(nullptr);
}

QWidget *ProgressHUD::indicator() const
{
    switch (m_mode) {
    case Mode::Indeterminate:
        return m_spinner;
    case Mode::CustomView:
        return m_custom;
    case Mode::Text:
        return nullptr;
    }
    return nullptr;
}

QString ProgressHUD::labelText() const
{
    return m_label->text();
}

void ProgressHUD::setLabelText(const QString &text)
{
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
    layoutBox();
}

void ProgressHUD::setUserInteractionEnabled(bool enabled)
{
    m_userInteraction = enabled;
    updateMouseTransparency();
}

void ProgressHUD::setBlocksHostTouches(bool blocks)
{
    m_blocksHost = blocks;
    updateMouseTransparency();
}

void ProgressHUD::updateMouseTransparency()
{
    // Covering the host is what holds its touches off; a see-through overlay lets them pass.
    setAttribute(Qt::WA_TransparentForMouseEvents, !(m_userInteraction || m_blocksHost));
    // With interaction off and blocking on, the overlay still swallows touches but a tap does
    // nothing.
    m_tap->setEnabled(m_userInteraction);
}

void ProgressHUD::setTapAction(std::function<void()> action)
{
    m_tapAction = std::move(action);
}

void ProgressHUD::tap()
{
    if (m_userInteraction && m_tapAction)
        m_tapAction();
}

void ProgressHUD::showInRect(const QRectF &rect, bool animated)
{
    QWidget *host = parentWidget();
    // A delayed hide left from an earlier showing would otherwise close this one.
    platform::Dispatch::cancel(m_hidePerform);
    m_hidePerform = 0;
    // Over a list it lies on the list itself, not on its rows: it stays put while the rows
    // move, and a drag that starts on it does not scroll or pull the list.
    if (auto *scroll = qobject_cast<platform::ScrollView *>(host))
        scroll->addOverlay(this, rect);
    else
        setGeometry(rect.toRect());
    raise();
    if (m_mode == Mode::Indeterminate) {
        m_spinner->show();
        m_spinner->startAnimating();
    }
    m_shown = true;
    // Restarts the minimum time, even when the overlay was already showing.
    m_shownAt = platform::Clock::currentTime();
    layoutBox();
    // Drops the effect of a fade-out that may still be running, so an unanimated show is fully
    // opaque.
    setGraphicsEffect(nullptr);
    QWidget::show();
    if (animated && platform::Animation::isEnabled()) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0);
        setGraphicsEffect(effect);
        platform::Animation::animate(effect, "opacity", 1.0, kAnimationDuration);
    }
}

void ProgressHUD::show(bool animated)
{
    showInRect(parentWidget() ? QRectF(parentWidget()->rect()) : QRectF(), animated);
}

void ProgressHUD::hide(bool animated)
{
    platform::Dispatch::cancel(m_hidePerform);
    m_hidePerform = 0;
    if (!m_shown)
        return;
    // Example: a minimum of 0.5 s with 0.2 s already shown leaves 0.3 s, so hide runs again after
    // that delay. The tolerance keeps a rounding remainder from scheduling one more tiny wait.
    const double remaining = m_shownAt + m_minShowTime - platform::Clock::currentTime();
    if (remaining > 1e-6) {
        hideAfterDelay(animated, remaining);
        return;
    }
    // Cleared before the fade so that a show during it can set the flag again; the completion
    // below then sees it and leaves the overlay up.
    m_shown = false;
    if (animated && platform::Animation::isEnabled()) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(1);
        setGraphicsEffect(effect);
        QPointer<ProgressHUD> self(this);
        platform::Animation::animate(effect, "opacity", 0.0, kAnimationDuration, platform::Animation::Curve::EaseIn,
                                     [self](bool) {
                                         if (self && !self->m_shown)
                                             self->finishHide();
                                     });
        return;
    }
    finishHide();
}

void ProgressHUD::finishHide()
{
    m_spinner->stopAnimating();
    QWidget::hide();
    setGraphicsEffect(nullptr);
    if (m_removeOnHide) {
        // Leaves the host at once, while deleteLater keeps the object valid until the current
        // calls have returned. Callers must not keep a plain pointer past this.
        setParent(nullptr);
        deleteLater();
    }
}

void ProgressHUD::hideAfterDelay(bool animated, double seconds)
{
    // There is one slot, so the latest request replaces the one before. The minimum time still
    // applies, because the timer goes through hide.
    platform::Dispatch::cancel(m_hidePerform);
    QPointer<ProgressHUD> self(this);
    m_hidePerform = platform::Dispatch::after(
        seconds,
        [self, animated] {
            if (self) {
                self->m_hidePerform = 0;
                self->hide(animated);
            }
        },
        this, platform::RunLoopMode::Common);
}

void ProgressHUD::layoutBox()
{
    QWidget *ind = indicator();
    const QSizeF indSize = ind ? QSizeF(ind->size()) : QSizeF();
    QSizeF labelSize;
    if (!m_label->text().isEmpty()) {
        // Leaves 20 outside and 20 inside the box on both sides: a 320 wide overlay gives the text
        // 240.
        labelSize = TextSizing::boundingSize(m_label->text(), m_label->font(), {width() - 4 * kMargin, 0});
        labelSize = QSizeF(std::ceil(labelSize.width()), std::ceil(labelSize.height()));
    }
    const double contentWidth = qMax(indSize.width(), labelSize.width());
    double contentHeight = indSize.height() + labelSize.height();
    if (ind && !labelSize.isEmpty())
        contentHeight += kPadding;
    const double boxWidth = qMin(contentWidth + 2 * kMargin, double(width()));
    const double boxHeight = contentHeight + 2 * kMargin;
    // Example: a 40 x 40 indicator over 100 x 20 text makes content of 100 x 64 and a box of 140 x
    // 104. In a 320 x 480 overlay the box starts at (90, 188), with the indicator at y 208 and the
    // text at y 252.
    m_box = QRectF((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth, boxHeight);
    double y = m_box.top() + kMargin;
    if (ind) {
        ind->move(int(std::round(m_box.center().x() - indSize.width() / 2)), int(std::round(y)));
        y += indSize.height() + kPadding;
    }
    if (!labelSize.isEmpty())
        m_label->setGeometry(QRectF(m_box.center().x() - labelSize.width() / 2, y, labelSize.width(),
                                    labelSize.height())
                                 .toRect());
    update();
}

void ProgressHUD::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBox();
}

bool ProgressHUD::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && m_shown) {
        // Only the first overlay of a list goes to the front, as the list's hook does.
        for (QObject *child : watched->children())
            if (auto *hud = qobject_cast<ProgressHUD *>(child)) {
                if (hud->isShown())
                    hud->raise();
                // raise() can reorder the child list being walked, so the loop has to end here.
                break;
            }
    }
    return false;
}

// The touches it takes end here: none reaches the covered view or the views around it.
void ProgressHUD::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ProgressHUD::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void ProgressHUD::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

// An ignored wheel event would go on to the parent, which may be the list below.
void ProgressHUD::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void ProgressHUD::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::color(PaletteRole::DimmingStrong));
    painter.drawRoundedRect(m_box, 10, 10);
}
