/*
 * Builds a header from three children and places them by hand on each resize. The band and
 * hairline frames are computed from the current size in points, then fitted to whole pixels.
 */
#include "Controls/Collections/PromptSectionView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QLabel>

#include <cmath>

namespace {

constexpr double kGap = 15;
constexpr double kHairline = 0.6;

// The palette colour shows only with background filling turned on.
void fill(QWidget *view, const QColor &color)
{
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

} // namespace

// The children are created in the order their members are declared, and siblings stack in that
// order, so the title and the hairline lie above the background.
PromptSectionView::PromptSectionView(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_background(new QWidget(this)), m_titleLabel(new QLabel(this)), m_line(new QWidget(this))
{
    setObjectName(reuseIdentifier);
    fill(m_background, Qt::white);
    QFont font = m_titleLabel->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Headline));
    m_titleLabel->setFont(font);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::Text));
    m_titleLabel->setPalette(palette);
    fill(m_line, Palette::color(PaletteRole::SeparatorCool));
}

void PromptSectionView::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
    m_titleLabel->setText(prompt);
}

QRectF PromptSectionView::backgroundFrame() const
{
    const float h = float(height());
    return QRectF(0, kGap, width(), h - kGap);
}

QRectF PromptSectionView::lineFrame() const
{
    const float h = float(height());
    return QRectF(0, h - float(kHairline), width(), kHairline);
}

void PromptSectionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRectF band = backgroundFrame();
    m_background->setGeometry(band.toRect());
    // The gap serves twice, as the space above the band and as the title's left margin; the title
    // runs to the right edge.
    m_titleLabel->setGeometry(QRectF(kGap, kGap, width() - kGap, band.height()).toRect());
    const QRectF line = lineFrame();
    // Rounding down keeps the line inside the view: at a height of 50 it starts at 49.4 and covers
    // the last pixel row, 49.
    m_line->setGeometry(QRect(0, int(std::floor(line.y())), width(), 1));
}
