/*
 * Draws one table row whose labels and images are placed by arithmetic, with no Qt layout object.
 * setInterestPoint() fills the texts and decides which marks show, while setSelectingMode() does
 * the same for the check image. Both finish with layoutSubviews(), because hidden parts give up
 * their space and the title takes what is left between the two edges. setChecked() only swaps one
 * picture for another of the same size, so it needs no new layout.
 */
#include "Points/Screens/Cells/InterestPointCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Controls/Icons/Icons.h"

#include <QLabel>

InterestPointCell::InterestPointCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_typeLabel = new QLabel(contentView());
    m_typeLabel->setAlignment(Qt::AlignCenter);
    m_typeLabel->setStyleSheet(QStringLiteral("color: white; background: %2; border-radius: 3px; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Footnote)).arg(Palette::css(PaletteRole::Brand)));
    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::Text)));
    m_unsyncedLabel = new QLabel(KRLocalizedString(QStringLiteral("未同步")), contentView());
    m_unsyncedLabel->setAlignment(Qt::AlignCenter);
    m_unsyncedLabel->setFixedHeight(18);
    // Fully rounded ends: the radius is half the height.
    m_unsyncedLabel->setStyleSheet(QStringLiteral("color: white; background: %2; border-radius: 9px;"
                                                  " font-size: %1; padding: 0 6px;").arg(KitStyle::cssFontSize(FontRole::Footnote)).arg(Palette::css(PaletteRole::Warning)));
    m_commonPointImage = new platform::ImageView(Icons::image(IconId::InterestPin, QSize(25, 35), PaletteRole::Danger), contentView());
    m_checkImage = new platform::ImageView(Icons::image(IconId::CheckOff, 22), contentView());
    m_checkImage->hide();
}

void InterestPointCell::setInterestPoint(const InterestPointDataPtr &point)
{
    // The row holds the point weakly and does not keep it alive: interestPoint() returns null once
    // the last owner lets go, while the labels go on showing the copied texts.
    m_point = point;
    if (!point)
        return;
    m_typeLabel->setText(InterestPointData::nameOfPointType(point->pointType()).value_or(QString()));
    m_titleLabel->setText(point->name());
    m_unsyncedLabel->setVisible(!point->isSynced());
    m_commonPointImage->setVisible(point->showType() == 1);
    layoutSubviews();
}

void InterestPointCell::setSelectingMode(bool selecting)
{
    m_selecting = selecting;
    m_checkImage->setVisible(selecting);
    layoutSubviews();
}

void InterestPointCell::setChecked(bool checked)
{
    m_checked = checked;
    m_checkImage->setImage(Icons::image(checked ? IconId::CheckOn : IconId::CheckOff, 22));
}

void InterestPointCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_titleLabel)
        return;
    const int h = contentView()->height();
    m_typeLabel->setGeometry(10, (h - 20) / 2, 40, 20);
    // The width follows the translated text, so it is measured before the title's left edge is
    // worked out from it. The height stays at the fixed 18.
    m_unsyncedLabel->adjustSize();
    m_unsyncedLabel->move(60, (h - 18) / 2);
    // Right to left: the check image, then the common point image, without a gap.
    int right = contentView()->width() - (accessoryType() != AccessoryType::None ? 30 : 10);
    // The order of this list is the order from the right edge. In a 375 wide row without an
    // accessory, right starts at 365, so the check image goes to 343 and the pin to 321. With the
    // check image hidden, the pin moves up to 343.
    for (platform::ImageView *image : {m_checkImage, m_commonPointImage}) {
        if (image->isHidden())
            continue;
        const QSize size(22, 22);
        right -= size.width();
        image->setGeometry(right, (h - size.height()) / 2, size.width(), size.height());
    }
    // isHidden, not isVisible: a row is laid out before it is on screen.
    const int left = !m_unsyncedLabel->isHidden() ? 60 + m_unsyncedLabel->width() + 6 : 60;
    // With both images at those places and no unsynced label, the title gets 321 - 10 - 60 = 251.
    // The lower bound of 0 keeps a very narrow row from producing a negative width.
    m_titleLabel->setGeometry(left, 0, qMax(0, right - 10 - left), h);
}
