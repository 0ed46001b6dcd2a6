/*
 * Lays out a prompt and its count as one centred pair inside a clickable button. The count lives
 * in a plain label and in a badge at once; setup shows the one that m_isBadge selects, and
 * layoutSubviews places it. Changing the prompt, the text or the mode, or resizing, leads to a new
 * layout.
 */
#include "Profile/Screens/MeViews/CountItemView.h"

#include "Controls/Badges/BadgeView.h"
#include "Controls/Style/Palette.h"

#include <QLabel>

#include <algorithm>

namespace {

QLabel *countItemLabel(QWidget *parent, int pixelSize, PaletteRole role)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(role)));
    // Without this the labels would take the mouse events and clicks on them would not reach the
    // button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

double countItemFittedWidth(const QLabel *label)
{
    // The text's natural width, capped at 200 pixels so that a very long one cannot push its
    // partner far away.
    return std::min(200, label->sizeHint().width());
}

} // namespace

CountItemView::CountItemView(QWidget *parent)
    : QAbstractButton(parent)
{
    m_promptLabel = countItemLabel(this, 14, PaletteRole::OnBrandDisabled);
    m_valueLabel = countItemLabel(this, 18, PaletteRole::OnBrand);
    m_badge = new BadgeView(this);
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Must come last, since it uses both labels and the badge.
    setup();
}

QString CountItemView::prompt() const
{
    return m_promptLabel->text();
}

void CountItemView::setPrompt(const QString &prompt)
{
    m_promptLabel->setText(prompt);
    layoutSubviews();
}

void CountItemView::setText(const QString &text)
{
    m_text = text;
    m_valueLabel->setText(text);
    // A null text hides the badge: nothing to count.
    m_badge->setText(text.isEmpty() ? QString() : text);
    setup();
}

void CountItemView::setIsBadge(bool isBadge)
{
    m_isBadge = isBadge;
    setup();
}

void CountItemView::setup()
{
    m_valueLabel->setVisible(!m_isBadge);
    m_badge->setVisible(m_isBadge && !m_text.isEmpty());
    layoutSubviews();
}

// QAbstractButton leaves this pure virtual, so it has to exist. It stays empty because the
// children do the drawing.
void CountItemView::paintEvent(QPaintEvent *)
{
}

void CountItemView::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    layoutSubviews();
}

void CountItemView::layoutSubviews()
{
    const double w = width();
    const double h = height();
    const double p = countItemFittedWidth(m_promptLabel);
    if (!m_isBadge) {
        const double v = countItemFittedWidth(m_valueLabel);
        // Centres prompt, 8 pixel gap and value together. In a width of 126 with a prompt of 28
        // and a value of 10, x is (126 - 46) / 2 = 40 and the value starts at 76.
        const double x = (w - (p + v + 8)) / 2;
        m_promptLabel->setGeometry(QRectF(x, 0, p, h).toRect());
        m_valueLabel->setGeometry(QRectF(x + p + 8, 0, v, h).toRect());
    } else if (!m_text.isEmpty()) {
        const QSizeF b = m_badge->frameSize();
        const double x = (w - (p + b.width() + 8)) / 2;
        m_promptLabel->setGeometry(QRectF(x, 0, p, h).toRect());
        m_badge->setFrame(QRectF(x + p + 8, (h - b.height()) / 2, b.width(), b.height()));
    } else {
        // A badge with no text is hidden, so the prompt is centred alone.
        m_promptLabel->setGeometry(QRectF((w - p) / 2, 0, p, h).toRect());
    }
}
