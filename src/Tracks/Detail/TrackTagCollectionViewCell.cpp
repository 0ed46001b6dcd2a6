/*
 * A cell showing one tag as a rounded, bordered label, with an optional cross at its right edge.
 * The style number decides whether the cross is visible, and each resize lays both labels out
 * again.
 */
#include "Tracks/Detail/TrackTagCollectionViewCell.h"

QFont TrackTagCollectionViewCell::tagFont()
{
    QFont font;
    font.setPixelSize(14);
    return font;
}

TrackTagCollectionViewCell::TrackTagCollectionViewCell(QWidget *parent)
    : platform::CollectionViewCell(kReuseIdentifier, parent)
{
    m_tagLabel = new QLabel(contentView());
    m_tagLabel->setFont(tagFont());
    m_tagLabel->setAlignment(Qt::AlignCenter);
    m_deleteMark = new QLabel(QStringLiteral("✕"), contentView());
    m_deleteMark->setAlignment(Qt::AlignCenter);
    m_deleteMark->setStyleSheet(QStringLiteral("color: rgb(43,154,88); background: transparent;"));
    m_tagLabel->setStyleSheet(
        QStringLiteral("QLabel { background: white; color: rgb(43,154,88); border: 1px solid rgb(43,154,88); border-radius: 15px; }"));
    setStyle(0);
}

void TrackTagCollectionViewCell::setTrackTag(const QString &tag)
{
    // An empty label is written even if the tag is unchanged.
    if (tag == m_trackTag && !m_tagLabel->text().isEmpty())
        return;
    m_trackTag = tag;
    m_tagLabel->setText(tag);
}

void TrackTagCollectionViewCell::setStyle(int style)
{
    m_style = style;
    // Only style 1 shows the cross; any other value hides it.
    m_deleteMark->setVisible(style == 1);
}

void TrackTagCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    m_tagLabel->setGeometry(contentView()->rect());
    // At a width of 100 the cross spans 78 to 96, leaving 4 free.
    m_deleteMark->setGeometry(contentView()->width() - 22, 0, 18, contentView()->height());
    // The tag label is opaque and fills the cell, so the cross must stay above it.
    m_deleteMark->raise();
}
