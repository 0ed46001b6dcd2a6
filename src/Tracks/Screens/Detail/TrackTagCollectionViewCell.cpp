/*
 * Draws one tag chip as a centred, outlined label filling the cell, with a delete mark laid over
 * its right end. The text and the style are set separately, and resizeEvent places both labels.
 */
#include "Tracks/Screens/Detail/TrackTagCollectionViewCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"

QFont TrackTagCollectionViewCell::tagFont()
{
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    return font;
}

TrackTagCollectionViewCell::TrackTagCollectionViewCell(QWidget *parent)
    : platform::CollectionViewCell(kReuseIdentifier, parent)
{
    m_tagLabel = new QLabel(contentView());
    m_tagLabel->setFont(tagFont());
    m_tagLabel->setAlignment(Qt::AlignCenter);
    m_deleteMark = new QLabel(contentView());
    m_deleteMark->setPixmap(QPixmap::fromImage(Icons::image(IconId::Close, 12, Palette::color(PaletteRole::NavigationBar))));
    m_deleteMark->setAlignment(Qt::AlignCenter);
    m_deleteMark->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::NavigationBar)));
    // The radius is half the chip height of 30 that the tag screen asks for, which makes the ends
    // round.
    m_tagLabel->setStyleSheet(
        QStringLiteral("QLabel { background: white; color: %1; border: 1px solid %1; border-radius: 15px; }").arg(Palette::css(PaletteRole::NavigationBar)));
    setStyle(0);
}

void TrackTagCollectionViewCell::setTrackTag(const QString &tag)
{
    // The second test lets an empty tag through while the label has no text yet.
    if (tag == m_trackTag && !m_tagLabel->text().isEmpty())
        return;
    m_trackTag = tag;
    m_tagLabel->setText(tag);
}

void TrackTagCollectionViewCell::setStyle(int style)
{
    m_style = style;
    m_deleteMark->setVisible(style == 1);
}

void TrackTagCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    m_tagLabel->setGeometry(contentView()->rect());
    // Leaves 4 pixels to the right edge: a chip 100 wide has its mark from 78 to 96.
    m_deleteMark->setGeometry(contentView()->width() - 22, 0, 18, contentView()->height());
    m_deleteMark->raise();
}
