/*
 * Shows an outing as a choice with a radio mark, a square cover and a name that may wrap. Giving
 * the row an outing reloads all three parts and clears the mark, so the list's owner must call
 * setHasSelected after setActivityInfo, not before. The cell doesn't react to taps itself; it only
 * draws the choice it is told.
 */
#include "Outings/Screens/MyOutings/ActivitySelectedCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"

#include <QLabel>

#include <algorithm>

namespace {
constexpr int kMarkSize = 20;
constexpr int kMarkLeft = 15;
constexpr int kCoverLeft = 45; // where the list's section titles start too
constexpr int kCoverInset = 5;
} // namespace

ActivitySelectedCell::ActivitySelectedCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_selectedStatueImageView = new platform::ImageView(content);
    m_selectedStatueImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_activityImageView = new KRImageView(content);
    // Qt paints a style sheet background on a custom QWidget subclass only with this attribute
    // set.
    m_activityImageView->setAttribute(Qt::WA_StyledBackground);
    m_activityImageView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FillPale)));
    m_activityImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    m_activityImageView->setPlaceholderImage(Icons::image(IconId::OutingCoverPlaceholder, 40));
    m_activityTitleLabel = new QLabel(content);
    m_activityTitleLabel->setFont(KitStyle::font(FontRole::Body));
    // Outing names are free text; plain format shows any markup in them literally.
    m_activityTitleLabel->setTextFormat(Qt::PlainText);
    m_activityTitleLabel->setWordWrap(true);
    m_activityTitleLabel->setStyleSheet(
        QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(PaletteRole::SecondaryTextGrey)));
    // The flag is already false, but the call is what draws the first empty mark.
    setHasSelected(false);
}

void ActivitySelectedCell::setActivityInfo(const KRActivityBaseInfoPtr &activityInfo)
{
    m_activityInfo = activityInfo;
    reloadView();
}

// Also runs for a null outing, which leaves the placeholder and an empty title, so a reused row
// keeps nothing of its last outing.
void ActivitySelectedCell::reloadView()
{
    setHasSelected(false);
    // An empty address shows the placeholder; a late picture of an earlier outing is dropped.
    m_activityImageView->setImageUrl(m_activityInfo && !m_activityInfo->coverPicUrl().isEmpty()
                                         ? m_activityInfo->urlOfCoverPicWithSpecification(kCoverSpecification)
                                         : QString());
    m_activityTitleLabel->setText(m_activityInfo ? m_activityInfo->activityName : QString());
}

void ActivitySelectedCell::setHasSelected(bool hasSelected)
{
    m_hasSelected = hasSelected;
    // "icon_My_activity_Selected" and "icon_My_activity_No_Selected".
    m_selectedStatueImageView->setImage(Icons::image(hasSelected ? IconId::RadioOn : IconId::RadioOff, kMarkSize));
}

// The cover is a square as high as the row less its insets, and the title starts 10 after it. For
// a 320 by 60 row the mark sits at y 20, the cover is 50 by 50, and the title starts at 105 and is
// 205 wide.
void ActivitySelectedCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_selectedStatueImageView->setGeometry(kMarkLeft, (h - kMarkSize) / 2, kMarkSize, kMarkSize);
    const int side = std::max(0, h - 2 * kCoverInset);
    m_activityImageView->setGeometry(kCoverLeft, kCoverInset, side, side);
    const int titleLeft = kCoverLeft + side + 10;
    m_activityTitleLabel->setGeometry(titleLeft, kCoverInset, std::max(0, w - titleLeft - 10), side);
}
