/*
 * Lets the user pick a colour and returns it as text. viewDidLoad() parses m_colorStr for the
 * starting colour, builds an old and a current swatch, and links the hue strip to the square,
 * whose picks arrive in picked(). Only a pick fills m_chosen; done() passes that text, or the
 * original one, to the delegate and the block and then closes the screen.
 */
#include "Settings/Screens/SelectColorPickerViewController.h"

#include "Base/Images/ColorHSB.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Settings/Screens/ColorPickerViews.h"

#include <QPainter>

namespace {

// The small marker above the swatches: a downward triangle.
class ChangeMarker : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::color(PaletteRole::SecondaryTextCool));
        p.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(14, 4), QPointF(8, 13)}));
    }
};

} // namespace

SelectColorPickerViewController::SelectColorPickerViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

// Drops the alpha, writes a fixed one and pads the rest to six hex digits: red 0, green 128, blue
// 255 gives "0xff0080ff". Without the padding the leading zeros would be lost.
QString SelectColorPickerViewController::colorText(const QColor &color)
{
    return QStringLiteral("0xff%1").arg(color.rgb() & 0xffffff, 6, 16, QLatin1Char('0'));
}

void SelectColorPickerViewController::setColor(const QColor &color)
{
    m_color = color;
    if (m_colorPickerView)
        m_colorPickerView->setColor(color);
    // Black, white and greys have no hue and Qt reports -1 for them, which is raised to 0.
    if (m_huePickerView)
        m_huePickerView->setHue(std::max(0.0, double(color.toHsv().hsvHueF())));
}

void SelectColorPickerViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("done")), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { done(); }, this));

    // Text that doesn't parse shows as black, but m_colorStr is untouched, so leaving without a
    // pick still returns the original text.
    const QColor start = ColorHSB::colorFromHexRGB(m_colorStr).value_or(QColor(Qt::black));
    m_topShowColorView = new QWidget(view());
    m_marker = new ChangeMarker(m_topShowColorView);
    m_oldColorImgView = new QWidget(m_topShowColorView);
    m_curColorImgView = new QWidget(m_topShowColorView);
    platform::setBackgroundColor(m_oldColorImgView, start);
    platform::setBackgroundColor(m_curColorImgView, start);
    m_colorPickerView = new SBPickerView(view());
    m_huePickerView = new HuePickerView(view());
    setColor(start);
    connect(m_huePickerView, &HuePickerView::hueChanged, m_colorPickerView, &SBPickerView::setHue);
    // Connected after setColor(start), so whatever that call sets off can't reach picked() and
    // pass for the user's choice.
    connect(m_colorPickerView, &SBPickerView::colorPicked, this, [this](const QColor &color) { picked(color); });
    viewDidLayoutSubviews();
}

void SelectColorPickerViewController::viewDidLayoutSubviews()
{
    if (!m_topShowColorView)
        return;
    const int w = view()->width();
    const int top = topInsetBelowNavigationBar();
    m_topShowColorView->setGeometry(0, top, w, 90);
    m_marker->setGeometry((w - 16) / 2, 23, 16, 16);
    // The swatches stand 10 either side of the middle: at a width of 375 they start at 97 and 197,
    // both 80 wide.
    m_oldColorImgView->setGeometry(w / 2 - 90, 45, 80, 36);
    m_curColorImgView->setGeometry(w / 2 + 10, 45, 80, 36);
    m_colorPickerView->setGeometry(20, top + 100, w - 40, w - 40);
    // The square is as high as it is wide, so the strip's position follows from the width: at 375
    // it lies 451 below top.
    m_huePickerView->setGeometry(20, top + 100 + (w - 40) + 16, w - 40, 30);
}

void SelectColorPickerViewController::picked(const QColor &color)
{
    m_color = color;
    if (m_curColorImgView)
        platform::setBackgroundColor(m_curColorImgView, color);
    m_chosen = colorText(color);
}

void SelectColorPickerViewController::done()
{
    // Leaving without a pick keeps the colour it started from.
    const QString chosen = m_chosen.isEmpty() ? m_colorStr : m_chosen;
    if (m_delegate)
        m_delegate->setTrackColorAtIndexPath(m_indexPath, chosen);
    if (m_chosenBlock)
        m_chosenBlock(chosen);
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
