/*
 * Lays two children over the same rectangle: a painted background whose opacity the owner sets,
 * and above it a platform navigation bar made clear so that the background shows through. The
 * alpha goes to the background alone, which keeps titles and buttons at full strength. The
 * constructor makes both children before it calls the two colour setters, as those use the inner
 * bar without a null check.
 */
#include "Controls/Navigation/CustomNavigationBar.h"

#include "Controls/Images/ImageCategory.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"

#include <QAbstractButton>
#include <QPainter>

#include <algorithm>

namespace {

// The fading green layer. Its alpha fades the shadow under it too, as a layer's opacity does.
class FadingBarBackground : public QWidget
{
public:
    explicit FadingBarBackground(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setAlpha(double alpha)
    {
        m_alpha = alpha;
        update();
    }
    double alpha() const { return m_alpha; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // At zero or below neither the green nor the shadow line is drawn.
        if (m_alpha <= 0)
            return;
        QPainter painter(this);
        painter.setOpacity(m_alpha);
        painter.fillRect(rect(), Palette::color(PaletteRole::Brand));
        // The one-pixel shadow at a quarter of black.
        painter.fillRect(QRect(0, height() - 1, width(), 1), Palette::color(PaletteRole::ShadowBar));
    }

private:
    double m_alpha = 0;
};

} // namespace

CustomNavigationBar::CustomNavigationBar(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    // Made before the inner bar, because sibling widgets stack in the order of their creation and
    // this one belongs underneath.
    auto *background = new FadingBarBackground(this);
    background->setGeometry(rect());
    background->setAlpha(m_barAlpha);
    m_background = background;

    m_navigationItem = new platform::NavigationItem(this);
    m_bar = new platform::NavigationBar(this);
    m_bar->setGeometry(rect());
    m_bar->setItem(m_navigationItem, QString());
    // No hairline under the bar: the green layer draws its own shadow.
    m_bar->setShadowImage(ImageCategory::imageWithColor(Qt::transparent));

    setNaviTintColor(Palette::color(PaletteRole::Brand));
    setNaviBarBackgroudColor(Qt::transparent);
}

void CustomNavigationBar::setBarAlpha(float alpha)
{
    // Only the upper end is limited: 1.0 is stored as 0.95, and barAlpha() then returns that.
    m_barAlpha = std::min(alpha, kMaximumBarAlpha);
    // The cast holds because m_background is assigned only in the constructor, with a
    // FadingBarBackground.
    static_cast<FadingBarBackground *>(m_background)->setAlpha(m_barAlpha);
}

void CustomNavigationBar::setNaviTintColor(const QColor &color)
{
    m_naviTintColor = color;
    m_bar->setTintColor(color);
    m_bar->setTitleColor(m_bar->tintColor());
    m_bar->setTitleFont(KitStyle::font(FontRole::Heading));
}

void CustomNavigationBar::setNaviBarBackgroudColor(const QColor &color)
{
    m_naviBarBackgroudColor = color;
    m_bar->setBackgroundImage(ImageCategory::imageWithColor(color));
}

void CustomNavigationBar::resizeEvent(QResizeEvent *)
{
    m_background->setGeometry(rect());
    m_bar->setGeometry(rect());
}
