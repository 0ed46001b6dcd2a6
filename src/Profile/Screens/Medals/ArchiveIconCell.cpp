/*
 * Shows a medal as a square picture with a name strip 20 high below it. Both are sized from the
 * screen width, not from the cell's own size. Setting a null medal clears the cell to file id 0
 * and an empty name, so a reused cell doesn't keep the previous medal.
 */
#include "Profile/Screens/Medals/ArchiveIconCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Profile/Screens/Medals/MedalLayout.h"

#include <QLabel>

ArchiveIconCell::ArchiveIconCell(QWidget *parent) : CollectionViewCell(QString::fromLatin1(kReuseIdentifier), parent)
{
    m_iconView = new KRImageView(contentView());
    m_iconView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    // The picture and the name let presses through, so a tap on either reaches the widgets
    // beneath.
    m_iconView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameLabel = new QLabel(contentView());
    m_nameLabel->setFont(KitStyle::font(FontRole::Badge));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::SecondaryText)));
    m_nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ArchiveIconCell::setArchiveInfo(const ArchivementInfoPtr &archiveInfo)
{
    m_archiveInfo = archiveInfo;
    m_iconView->setFileId(archiveInfo ? archiveInfo->picId : 0, kPictureSpec);
    m_nameLabel->setText(archiveInfo ? archiveInfo->name : QString());
}

void ArchiveIconCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // ArchivePavilionCell computes its item size, side by side + 20, with the same call; the two
    // must agree for the name to fit.
    const double side = MedalLayout::iconSide(MedalLayout::screenSize().width());
    m_iconView->setGeometry(QRectF(0, 0, side, side).toAlignedRect());
    m_nameLabel->setGeometry(QRectF(0, side, side, 20).toAlignedRect());
}
