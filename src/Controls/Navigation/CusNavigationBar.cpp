/*
 * Builds the whole bar once, in the constructor, at the width of the default window; nothing here
 * lays it out again if the widget is resized. Taps go from the buttons through the bar's own two
 * click methods to the delegate, which is looked up at each tap, so a bar without one ignores
 * them. The margins measured while the buttons are placed decide how wide the title may be, so the
 * buttons have to be made before the label.
 */
#include "Controls/Navigation/CusNavigationBar.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/UI/ViewUtilities.h"

#include <algorithm>

namespace {
constexpr int kStatusBand = platform::kStatusBarHeight;
constexpr int kBarBand = platform::kNavigationBarHeight;
constexpr int kSideMargin = 8;

// Vertically centred in the bar band, below the status band.
int bandTop(const QImage &image)
{
    // A picture taller than the band gives a negative half-difference and so starts inside the
    // status band.
    return (kBarBand - image.height()) / 2 + kStatusBand;
}
} // namespace

CusNavigationBar::CusNavigationBar(const QString &leftTitle, const QString &rightImageName, const QString &title,
                                   bool hasAttachment, QWidget *parent)
    : QWidget(parent)
{
    const int width = platform::kDefaultWindowSize.width();
    setGeometry(0, 0, width, kStatusBand + kBarBand);
    setBackgroundColorWithHasAttachment(hasAttachment);

    // One pixel a point: the buttons below are framed by the pictures' pixels.
    const QImage backImage = Icons::image(IconId::Back, 30, PaletteRole::OnBrand, 1);
    auto *left = new TouchButton(this);
    left->setImage(backImage, KRButton::Normal);
    left->setTitle(leftTitle, KRButton::Normal);
    left->setTitleColor(Qt::white, KRButton::Normal);
    const int leftTop = bandTop(backImage);
    left->setFrame(QRectF(kSideMargin, leftTop, backImage.width(), backImage.height()));
    // The first two values are the button's own distances from the bar's top and left edges.
    left->setTouchInset({double(leftTop), double(kSideMargin), double(kStatusBand), double(leftTop)});
    connect(left, &QAbstractButton::clicked, this, &CusNavigationBar::leftBtnClick);
    m_leftButton = left;
    // QRect::right() is the last column inside the button, hence the 1: a picture 30 wide at x = 8
    // has right() 37 and margin 38.
    int margin = left->geometry().right() + 1;

    if (!rightImageName.isEmpty()) {
        const QImage rightImage = Icons::imageForName(rightImageName, 30, 1);
        auto *right = new TouchButton(this);
        // A background picture: shown in its own colours, filling the button.
        right->setImage(rightImage, KRButton::Normal);
        right->setFrame(QRectF(width - (rightImage.width() + kSideMargin), bandTop(rightImage), rightImage.width(),
                               rightImage.height()));
        right->setTouchInset({20, 30, 20, 30});
        connect(right, &QAbstractButton::clicked, this, &CusNavigationBar::rightInterestPointBtnClick);
        m_rightButton = right;
        // Keeps the larger need of the two sides, because the label's width below gives up the
        // margin twice.
        margin = std::max(margin, int(right->sizeThatFits(QSizeF(200, 0)).width()) + kSideMargin);
    }

    auto *label = new QLabel(this);
    // With no right button, a width of 320 and a margin of 38, the label runs from 38 to 282 and
    // is centred on the bar. A bar too narrow for both margins gets a label of width 0, not a
    // negative one.
    label->setGeometry(left->geometry().right() + 1, kStatusBand, std::max(0, width - 2 * margin), kBarBand);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(KitStyle::font(FontRole::Headline));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    m_titleLb = label;
    // Has to follow the assignment of m_titleLb, or the text would be stored without being shown.
    setTitle(title);
}

void CusNavigationBar::setTitle(const QString &title)
{
    m_title = title;
    if (m_titleLb)
        m_titleLb->setText(title);
}

void CusNavigationBar::hiddenRightButtonOrNot(bool hidden)
{
    // There is nothing to hide when the bar was built without a right picture.
    if (m_rightButton)
        m_rightButton->setHidden(hidden);
}

void CusNavigationBar::setBackgroundColorWithHasAttachment(bool hasAttachment)
{
    platform::setBackgroundColor(this, hasAttachment ? QColor(Qt::transparent) : Palette::color(PaletteRole::Brand));
}

void CusNavigationBar::leftBtnClick()
{
    if (CusNavigationBarDelegate *delegate = m_delegate.get())
        delegate->cusNavigationBarLeftBtnClick();
}

void CusNavigationBar::rightInterestPointBtnClick()
{
    if (CusNavigationBarDelegate *delegate = m_delegate.get())
        delegate->cusNavigationBarRightBtnClick();
}
