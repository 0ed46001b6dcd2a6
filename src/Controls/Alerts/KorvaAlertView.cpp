/*
 * A white card with an optional title, message and content view over a row of buttons, shown above
 * a dimming cover. The constructor collects the button titles and builds the children; show() then
 * creates the cover, moves the card into the key window, and sizes and centres it.
 * calculateFrame() works out the height and resetFrame() places the children, so the two must add
 * up the same spacings. A button tap reports its index to the action block and closes the card,
 * while a tap on the cover just closes it. Closing drops the cover but keeps the card, so it can
 * be shown again.
 */
#include "Controls/Alerts/KorvaAlertView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

const QColor kLineColor = Palette::color(PaletteRole::SeparatorPale);

} // namespace

KorvaAlertView::KorvaAlertView(const QString &title, const QString &message, QWidget *contentView,
                               ActionBlock actionBlock, const QString &cancelButtonTitle,
                               const QStringList &otherButtonTitles)
    : QWidget(nullptr), m_title(title), m_message(message), m_cancelTitle(cancelButtonTitle),
      m_actionBlock(std::move(actionBlock))
{
    QWidget::hide();
    platform::setBackgroundColor(this, Qt::white);
    // The cancel title goes in first, so the action block gets 0 for cancel and 1, 2 and so on for
    // the other buttons in their given order.
    m_buttonTitles.append(this->cancelButtonTitle());
    m_buttonTitles.append(otherButtonTitles);
    setAlertContentView(contentView);
    setupView();
}

KorvaAlertView::~KorvaAlertView()
{
    // The cover is a child of the window, not of this card, so it would stay behind, with a tap
    // handler that still points here.
    if (m_cover)
        m_cover->deleteLater();
}

QString KorvaAlertView::cancelButtonTitle() const
{
    // Null and empty titles both fall back to the localized default.
    return m_cancelTitle.isEmpty() ? KRLocalizedString(QStringLiteral("取消")) : m_cancelTitle;
}

void KorvaAlertView::setAlertContentView(QWidget *view)
{
    // Passing the current view again must not delete it. A replaced view is hidden and detached at
    // once but deleted later, so the call may come from one of its own handlers. Null simply
    // removes the content.
    if (m_content && m_content != view) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = view;
    if (view) {
        // Changing the parent hides a widget, hence the show() after it.
        view->setParent(this);
        view->show();
    }
}

void KorvaAlertView::setupView()
{
    m_dimAlpha = 0.2;
    ViewDrawing::roundCornerWithRadius(this, 8);

    delete m_titleLabel;
    // Only a null title leaves the label out; an empty one that is not null still gets a label and
    // its space. The message below works the same way.
    if (!m_title.isNull()) {
        m_titleLabel = new QLabel(m_title, this);
        m_titleLabel->setAlignment(Qt::AlignCenter);
        m_titleLabel->setFont(KitStyle::font(FontRole::Body));
        m_titleLabel->show();
    }
    delete m_messageLabel;
    if (!m_message.isNull()) {
        m_messageLabel = new QLabel(m_message, this);
        m_messageLabel->setWordWrap(true);
        m_messageLabel->setAlignment(Qt::AlignCenter);
        m_messageLabel->setFont(KitStyle::font(FontRole::Caption));
        m_messageLabel->show();
    }

    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Buttons are added in the order of the titles, which tapButton() relies on for its index.
    for (const QString &title : std::as_const(m_buttonTitles)) {
        auto *button = new QPushButton(title, this);
        button->setFlat(true);
        button->setFont(KitStyle::font(FontRole::Headline));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }").arg(Palette::css(PaletteRole::Link)));
        connect(button, &QPushButton::clicked, this, [this, button] { tapButton(button); });
        button->show();
        m_buttons.append(button);
    }
    // Only a starting size; calculateFrame() sets the real one when the card is shown.
    setGeometry(0, 0, int(kWidth), 122);
}

double KorvaAlertView::cardWidth() const
{
    // Leaves 10 pixels on each side of the content, so content 300 wide needs a card of at least
    // 320.
    return m_content ? std::max(kWidth, m_content->width() + 20.0) : kWidth;
}

double KorvaAlertView::messageHeight() const
{
    if (!m_messageLabel)
        return 0;
    // Measured with the label's own font and the width resetFrame() gives it, or the text would be
    // cut off. Text taller than 400 is capped there.
    const QSizeF size = TextSizing::boundingSize(m_message, m_messageLabel->font(), {cardWidth() - 20, 400});
    return std::min(400.0, std::ceil(size.height()));
}

void KorvaAlertView::calculateFrame()
{
    const double w = cardWidth();
    // The sum has to match the steps in resetFrame(). With a title and a message 34 high but no
    // content, it is 10 + 40 + 44 + 10 = 104 plus the button height, and resetFrame() puts the
    // button row at y 104. Content 100 high starts the sum at 120 instead of 10.
    double h = m_content ? m_content->height() + 20.0 : 10.0;
    if (m_titleLabel)
        h += 40;
    if (m_messageLabel)
        h += 10 + messageHeight();
    h += 10 + kButtonHeight;
    QRectF frame(0, 0, w, h);
    if (m_cover)
        frame.moveCenter(QRectF(m_cover->geometry()).center());
    setGeometry(frame.toRect());
    // Called directly because setGeometry() sends no resize event if the size is unchanged, and
    // delays it while the card is hidden.
    resetFrame();
}

void KorvaAlertView::resetFrame()
{
    // Lines from the last layout are removed first, or each resize would add another set.
    for (const auto &layer : std::as_const(m_lineLayers))
        delete layer.data();
    m_lineLayers.clear();

    const double w = width();
    double y = 10;
    if (m_titleLabel) {
        m_titleLabel->setGeometry(0, 20, int(w), 30);
        y = 50;
    }
    if (m_messageLabel) {
        const double m = messageHeight();
        m_messageLabel->setGeometry(10, int(y + 10), int(w - 20), int(m));
        y += 10 + m;
    }
    if (m_content) {
        m_content->move(int((w - m_content->width()) / 2), int(y + 10));
        y += 10 + m_content->height();
    }
    y += 10;
    m_lineLayers.append(ViewDrawing::drawLineFromPoint(this, {0, y}, {w, y}, 0.5, kLineColor));
    const int n = int(m_buttons.size());
    for (int i = 0; i < n; ++i) {
        // The row is shared equally: on a card 300 wide two buttons get 150 each, at x 0 and 150.
        const double bw = w / n;
        const double x = bw * i;
        m_buttons.at(i)->setGeometry(QRectF(x, y, bw, kButtonHeight).toRect());
        m_lineLayers.append(ViewDrawing::drawLineFromPoint(this, {x, y}, {x, y + kButtonHeight}, 0.5, kLineColor));
    }
    // Raised last so that the buttons do not cover the lines.
    for (const auto &layer : std::as_const(m_lineLayers))
        if (layer)
            layer->raise();
}

void KorvaAlertView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only places the children and leaves the card's own size alone, so it cannot trigger another
    // resize.
    resetFrame();
}

void KorvaAlertView::show()
{
    QWidget *window = platform::Window::keyWindow();
    if (!window)
        return;
    // Showing again replaces the old cover; two on top of each other would dim the window twice.
    if (m_cover) {
        m_cover->hide();
        m_cover->deleteLater();
    }
    auto *cover = new QWidget(window);
    cover->setGeometry(window->rect());
    m_dimAlpha = 0.4;
    QColor dim(Qt::black);
    dim.setAlphaF(float(m_dimAlpha));
    platform::setBackgroundColor(cover, dim);
    auto *tap = new platform::TapGestureRecognizer(cover);
    tap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            outsideTap();
    });
    cover->show();
    cover->raise();
    m_cover = cover;

    // The card must share the cover's parent before calculateFrame() centres it, since the cover's
    // geometry is in window coordinates. It is raised after the cover so that taps on the card do
    // not land on the cover.
    setParent(window);
    calculateFrame();
    QWidget::show();
    raise();
}

void KorvaAlertView::dismisView()
{
    if (m_cover) {
        m_cover->hide();
        m_cover->deleteLater();
        m_cover = nullptr;
    }
    // Out of sight but kept: the caller may show it again (with a new cover); the window it
    // was shown on frees it with itself.
    QWidget::hide();
}

// The action block is not called here, so the caller gets no word of a close by an outside tap.
void KorvaAlertView::outsideTap()
{
    dismisView();
}

void KorvaAlertView::tapButton(QPushButton *button)
{
    const int index = int(m_buttons.indexOf(button));
    // The action block may delete this card, so nothing of it is touched afterwards unless the
    // guarded pointer is still set.
    QPointer<KorvaAlertView> self(this);
    // A button that is not in the list gives -1: the block is skipped, but the card still closes.
    if (m_actionBlock && index >= 0)
        m_actionBlock(index);
    if (self)
        dismisView();
}
