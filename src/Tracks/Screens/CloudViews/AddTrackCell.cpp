/*
 * Builds and lays out a row that shows one album's cover, name and track count. The constructor
 * creates the child views once, and setTrackAlbumData then refills them for whichever album the
 * row is given and finishes with a layout pass. Layout is plain arithmetic from the cover
 * outwards, with the name placed first, then the small icon under it, then the count beside the
 * icon.
 */
#include "Tracks/Screens/CloudViews/AddTrackCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Controls/Icons/Icons.h"

#include <QLabel>

namespace {
using platform::keytext::text;
} // namespace

AddTrackCell::AddTrackCell(const QString &reuseIdentifier, QWidget *parent)
    : AKTableViewCell(Style::Default, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_iconImgView = new KRImageView(content);
    m_iconImgView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    m_iconImgView->setPlacehoderMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_iconImgView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FrostLine)));
    m_trackIconImgView = new platform::ImageView(content);
    m_trackIconImgView->setImage(Icons::image(IconId::TrackSmall, 12));
    m_nameLab = new QLabel(content);
    // QString::arg fills the lowest-numbered marker first, so the first argument is the font size
    // (%1) and the second the colour (%2), although %2 stands earlier in the string.
    m_nameLab->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::Brand)));
    m_countLab = new QLabel(content);
    m_countLab->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_countLab->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::TextMid)));
}

void AddTrackCell::setTrackAlbumData(const TrackAlbumDataPtr &album)
{
    m_trackAlbumData = album;
    if (!album)
        return;
    m_iconImgView->setFileId(album->cover, 21);
    m_nameLab->setText(album->name);
    if (album->trackCount != 0)
        m_countLab->setText(QStringLiteral("%1 %2").arg(album->trackCount).arg(text("条轨迹")));
    else
        m_countLab->setText(text("尚无轨迹"));
    layoutSubviews();
}

void AddTrackCell::layoutSubviews()
{
    AKTableViewCell::layoutSubviews();
    // Until the content view has been given a width, 320 stands in so that the labels still get a
    // usable size.
    const int width = contentView()->width() > 0 ? contentView()->width() : 320;
    m_iconImgView->setGeometry(16, 10, 60, 40);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. The cover covers x 16
    // to 75, so the name starts at 75 + 1 + 5 = 81 and, in a 320 wide row, is 320 - 30 - 81 = 209
    // wide.
    const int nameX = m_iconImgView->geometry().right() + 1 + 5;
    m_nameLab->setGeometry(nameX, 10, qMax(0, width - 30 - nameX), 20);
    const QSize icon = m_trackIconImgView->sizeHint().isValid() ? m_trackIconImgView->sizeHint() : QSize(12, 12);
    m_trackIconImgView->setGeometry(nameX, m_nameLab->geometry().bottom() + 1, icon.width(), icon.height());
    const int countX = m_trackIconImgView->geometry().right() + 1 + 2;
    const int centreY = m_trackIconImgView->geometry().center().y();
    // The count is centred on the icon: a 12 by 12 icon at (81, 30) has its centre at y 35, so
    // this 20 high label starts at y 25 and x 95.
    m_countLab->setGeometry(countX, centreY - 10, qMax(0, width - 30 - countX), 20);
}
