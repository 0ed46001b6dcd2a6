#include "Controls/Collections/QXNormalHeaderView.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Window.h"

#include <QLabel>

#include <algorithm>

QXNormalHeaderView::QXNormalHeaderView(QWidget *parent) : QWidget(parent)
{
    setupSubViews();
}

int QXNormalHeaderView::iconHeightForScreenWidth(double screenWidth)
{
    if (screenWidth > 400)
        return 20;
    if (screenWidth > 350)
        return 18;
    return 15;
}

void QXNormalHeaderView::setupSubViews()
{
    m_moreButton = new KRButton(this);
    const QColor grey = Palette::color(PaletteRole::PlaceholderText);
    m_moreButton->setTitle(KRLocalizedString(QStringLiteral("more")), KRButton::Normal);
    m_moreButton->setTitleColor(grey, KRButton::Normal);
    m_moreButton->setTitleFont(KitStyle::font(FontRole::Body));
    m_moreButton->setImage(Icons::image(IconId::Forward, 14, grey), KRButton::Normal);
    // The title before the arrow. The kit's text-left relayout moves each by only half of what
    // a swap needs, which leaves the arrow under the title here; a full swap 4 points apart.
    const double titleWidth = TextSizing::boundingSize(m_moreButton->currentTitle(), m_moreButton->titleLabel()->font(), {}).width();
    const double imageWidth = m_moreButton->currentImage().deviceIndependentSize().width();
    constexpr double kHalfGap = 2;
    m_moreButton->setImageEdgeInsets({0, titleWidth + kHalfGap, 0, -(titleWidth + kHalfGap)});
    m_moreButton->setTitleEdgeInsets({0, -(imageWidth + kHalfGap), 0, imageWidth + kHalfGap});
    connect(m_moreButton, &KRButton::clicked, this, &QXNormalHeaderView::moreButtonDidPressed);

    m_iconView = new KRImageView(this);
    // Nothing stands in for the title while it loads.
    m_iconView->setPlaceholderImage({});
    m_iconView->setContentMode(KRImageView::ContentMode::ScaleAspectFit);
    layoutSubViews();
}

void QXNormalHeaderView::layoutSubViews()
{
    const int W = width(), H = height();
    m_moreButton->setFrame(QRectF(W - kMoreButtonRightMargin - kMoreButtonWidth, 0, kMoreButtonWidth, H));
    // Centred on the header and reaching the button's left edge: as far again to the left.
    const double half = std::max(0.0, m_moreButton->x() - W / 2.0);
    const int iconHeight = iconHeightForScreenWidth(platform::screenSize().width());
    m_iconView->setGeometry(QRectF(W / 2.0 - half, (H - iconHeight) / 2.0, 2 * half, iconHeight).toRect());
}

void QXNormalHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubViews();
}

void QXNormalHeaderView::setIconId(qint64 iconId)
{
    m_iconId = iconId;
    m_iconView->setFileId(iconId, 0);
}

void QXNormalHeaderView::setHideMoreButton(bool hide)
{
    m_hideMoreButton = hide;
    // Hidden, the button keeps its place in the layout: only its look goes.
    m_moreButton->setVisible(!hide);
}

void QXNormalHeaderView::moreButtonDidPressed()
{
    if (MoreButtonDidPressed)
        MoreButtonDidPressed(m_moreButton);
}
