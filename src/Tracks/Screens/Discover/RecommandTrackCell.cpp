/*
 * Shows a recommended track as a title, a wrapped description and up to four pictures in a row
 * beneath it. The height functions measure the description with the same font and width that the
 * cell uses to lay it out, so a table can size a row before the cell exists. Setting a track fills
 * the views and then lays them out again, because the pictures' position depends on the text
 * height.
 */
#include "Tracks/Screens/Discover/RecommandTrackCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"

#include <QFont>
#include <cmath>
#include <QFontMetricsF>
#include <QLabel>

namespace {

// Layout and measuring both use this fixed width, not the cell's real one; the text gets 375 - 20
// = 355.
constexpr int kScreenWidth = 375;
constexpr int kDescTop = 36;

// Shared by the label and the measuring code; a different font in either would wrap the text
// differently and make the row height wrong.
QFont descFont()
{
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    return font;
}

} // namespace

RecommandTrackCell::RecommandTrackCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_titleLabel = new QLabel(content);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::Brand)));
    m_titleLabel->setGeometry(10, 10, kScreenWidth - 20, 20);
    m_descLabel = new QLabel(content);
    m_descLabel->setFont(descFont());
    m_descLabel->setWordWrap(true);
    m_descLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TextSubtle)));
    m_descLabel->move(10, kDescTop);
    for (int i = 0; i < kImageCount; ++i) {
        auto *image = new KRImageView(content);
        image->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
        image->resize(kImageSide, kImageSide);
        image->hide();
        m_imageViews.append(image);
    }
}

RecommandTrackCell *RecommandTrackCell::createCellFromNib()
{
    return new RecommandTrackCell;
}

double RecommandTrackCell::heightForRecommandDesc(const QString &text)
{
    const QFontMetricsF metrics(descFont());
    const QRectF box = metrics.boundingRect(QRectF(0, 0, kScreenWidth - 20, 1000), Qt::TextWordWrap, text);
    // Rounded up so that a fraction of a pixel does not cut off the last line.
    return std::ceil(box.height());
}

double RecommandTrackCell::heightForRecommandTrack(const RecommandTrackInfo &track)
{
    // The description starts at 36, and a gap of 5 and pictures of 75 follow it, which makes 116
    // and leaves 2 at the bottom. A description 34 high gives a row of 152.
    return heightForRecommandDesc(track.recommendDesc) + 118;
}

void RecommandTrackCell::setRecommandTrack(const RecommandTrackInfo &track)
{
    m_recommandTrack = track;
    m_titleLabel->setText(track.name);
    m_descLabel->setText(track.recommendDesc);
    // Pictures beyond the fourth are left out, and views without a picture are hidden so that a
    // reused cell shows none from its previous track.
    for (int i = 0; i < m_imageViews.size(); ++i) {
        KRImageView *image = m_imageViews.at(i);
        if (i < track.markImages.size()) {
            image->setFileId(track.markImages.at(i).toLongLong(), 21);
            image->show();
        } else {
            image->hide();
        }
    }
    layoutSubviews();
}

void RecommandTrackCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QPoint origin = m_descLabel->pos();
    m_descLabel->setGeometry(origin.x(), origin.y(), kScreenWidth - 20,
                             int(heightForRecommandDesc(m_recommandTrack.recommendDesc)));
    int x = 8;
    // QRect::bottom() is one less than the real edge, hence the 1; the 5 is the gap. A description
    // 34 high has its bottom at 69, so the pictures start at 75.
    const int y = m_descLabel->geometry().bottom() + 1 + 5;
    // Hidden pictures are placed as well. The left edges are 8, 91, 174 and 257, so the row ends
    // at 332, within the width of 375.
    for (KRImageView *image : m_imageViews) {
        image->move(x, y);
        x += image->width() + 8;
    }
}
