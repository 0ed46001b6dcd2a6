/*
 * Lets the user set a line width with a slider and shows it as a bar of that thickness. The slider
 * works in whole steps, so sliderValue() and setSliderValue() convert from and to the float width,
 * and a move calls layoutPreview() to resize the bar. m_lineWidth keeps the starting width
 * throughout; the chosen one lives in the slider and goes to the delegate from done().
 */
#include "Settings/Screens/SettingLineWidthViewController.h"

#include "Base/Images/ColorHSB.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {
// The slider moves in hundredths of a point.
constexpr int kSteps = 100;
} // namespace

SettingLineWidthViewController::SettingLineWidthViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

void SettingLineWidthViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("done")), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { done(); }, this));

    m_preview = new QWidget(view());
    platform::setBackgroundColor(m_preview, ColorHSB::colorFromHexRGB(m_lineColorHex).value_or(QColor(Qt::black)));
    m_slider = new QSlider(Qt::Horizontal, view());
    // Widths 1 to 10 become slider positions 100 to 1000.
    m_slider->setRange(int(kMinimumWidth * kSteps), int(kMaximumWidth * kSteps));
    m_slider->setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal { background: %1; }").arg(Palette::css(PaletteRole::Brand)));
    setSliderValue(m_lineWidth);
    connect(m_slider, &QSlider::valueChanged, this, [this](int) { layoutPreview(sliderValue()); });
    viewDidLayoutSubviews();
}

float SettingLineWidthViewController::sliderValue() const
{
    // Without a slider, before the view loads, the starting width stands in for it.
    if (!m_slider)
        return std::clamp(m_lineWidth, kMinimumWidth, kMaximumWidth);
    return float(m_slider->value()) / kSteps;
}

// Widths outside the range are clamped and the product is rounded, not cut: 3.5 becomes 350 and 12
// becomes 1000. Before the view loads the call does nothing.
void SettingLineWidthViewController::setSliderValue(float value)
{
    if (m_slider)
        m_slider->setValue(int(std::lround(std::clamp(value, kMinimumWidth, kMaximumWidth) * kSteps)));
}

void SettingLineWidthViewController::viewDidLayoutSubviews()
{
    if (!m_slider)
        return;
    const int width = std::max(0, view()->width() - 100);
    m_slider->setGeometry(50, 130, width, 30);
    layoutPreview(sliderValue());
}

// The centre comes from the starting width, so it stays put while the slider moves: starting at 4
// it is 102, and dragging to 10 puts the bar's top at 97. The bar is at least 1 high.
void SettingLineWidthViewController::layoutPreview(float height)
{
    if (!m_preview)
        return;
    // The line keeps its vertical centre as it thickens.
    const double centre = 100 + std::clamp(m_lineWidth, kMinimumWidth, kMaximumWidth) / 2.0;
    const int h = std::max(1, int(std::lround(height)));
    m_preview->setGeometry(50, int(std::lround(centre - h / 2.0)), std::max(0, view()->width() - 100), h);
}

void SettingLineWidthViewController::done()
{
    // The delegate is told before the pop, while the screen it receives is still in place.
    if (m_delegate)
        m_delegate->lineWidthViewControllerDidSelectedWithValue(this, sliderValue());
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
