/*
 * Shows one track as a card with a picture and four texts. The constructor creates the child views
 * once, setTrack writes a track's values into them, and layoutSubviews computes their places from
 * the size of the content view. Positions inside the card are relative to the card and build on
 * one inset, which centres the thumbnail vertically and is used again as its left margin. The
 * texts have no part in the geometry, so a long name doesn't move its neighbours.
 */
#include "Profile/Screens/UserLists/QXCustomerTracksTableViewCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QLabel>

namespace {

constexpr int kCustomerTrackCardMargin = 10;
constexpr int kCustomerTrackThumbSide = 61;
constexpr int kCustomerTrackIconSide = 14;

// Changes only the text colour in a copy of the label's own palette, so the other palette roles
// stay as they were. The parent owns the label.
QLabel *customerTrackLabel(QWidget *parent, double points, PaletteRole role)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(points));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(role));
    label->setPalette(palette);
    return label;
}

} // namespace

QXCustomerTracksTableViewCell::QXCustomerTracksTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::color(PaletteRole::Paper));
    setSelectionStyle(SelectionStyle::None);
    m_cardView = new QWidget(contentView());
    m_cardView->setObjectName(QStringLiteral("customerTrackCard"));
    m_cardView->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white rounded background on the card; a bare declaration would
    // reach the widgets inside it too.
    m_cardView->setStyleSheet(QStringLiteral("#customerTrackCard { background: white; border-radius: 4px; }"));

    m_iconImageView = new KRImageView(m_cardView);
    m_iconImageView->setPlaceholderImage(Icons::image(IconId::ImagePlaceholder, 40, PaletteRole::Separator, 1));
    m_iconImageView->setPlacehoderMode(KRImageView::ContentMode::Center);
    m_iconImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    // The pale fill set in the palette below is painted only with this on; it is the ground behind
    // the centred placeholder.
    m_iconImageView->setAutoFillBackground(true);
    QPalette thumbPalette = m_iconImageView->palette();
    thumbPalette.setColor(QPalette::Window, Palette::color(PaletteRole::FillPale));
    m_iconImageView->setPalette(thumbPalette);

    m_titleLabel = customerTrackLabel(m_cardView, 15, PaletteRole::Text);
    m_categoryIcon = new platform::ImageView(m_cardView);
    m_categoryIcon->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_categoryLabel = customerTrackLabel(m_cardView, 12, PaletteRole::SecondaryText);
    m_distenceLabel = customerTrackLabel(m_cardView, 12, PaletteRole::SecondaryText);
    m_timeLabel = customerTrackLabel(m_cardView, 12, PaletteRole::SecondaryText);
    // Runs after the last child is made, since it reaches only those that exist by then. With the
    // card set the same way below, presses fall through to the content view.
    for (QWidget *child : m_cardView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cardView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QXCustomerTracksTableViewCell::setTrack(const std::shared_ptr<KorvaTrackInfo> &track)
{
    m_track = track;
    if (!track)
        return;
    m_iconImageView->setFileId(CloudTrackInfo::thumbnail(*track), kThumbnailSpec);
    m_titleLabel->setText(track->trackName());
    // The type completes the picture's name, so type 3 asks for icon-track-type-3.
    m_categoryIcon->setImage(Icons::imageForName(QStringLiteral("icon-track-type-%1").arg(track->trackType()),
                                                 kCustomerTrackIconSide));
    m_categoryLabel->setText(KorvaTrackInfo::nameOfTrackType(track->trackType()));
    // A track without a distance text gets an empty label, which also clears what a reused row
    // showed.
    m_distenceLabel->setText(track->distanceString().value_or(QString()));
    m_timeLabel->setText(track->durationString());
    layoutSubviews();
}

void QXCustomerTracksTableViewCell::layoutSubviews()
{
    // The base layout goes first, as the card is measured from the content view's rect.
    platform::TableViewCell::layoutSubviews();
    const QRect card = contentView()->rect().adjusted(kCustomerTrackCardMargin, 5, -kCustomerTrackCardMargin, -5);
    m_cardView->setGeometry(card);
    // A content view 87 high gives a card of 77 and an inset of (77 - 61) / 2 = 8, so the texts
    // start at x = 8 + 61 + 10 = 79.
    const int inset = (card.height() - kCustomerTrackThumbSide) / 2;
    m_iconImageView->setGeometry(inset, inset, kCustomerTrackThumbSide, kCustomerTrackThumbSide);
    const int x = inset + kCustomerTrackThumbSide + 10;
    // A card 300 wide leaves 300 - 79 - 10 = 211 for the texts; a very narrow one gives 0, not a
    // negative width.
    const int width = qMax(0, card.width() - x - 10);
    m_titleLabel->setGeometry(x, inset, width, 22);
    m_categoryIcon->setGeometry(x, inset + 27, kCustomerTrackIconSide, kCustomerTrackIconSide);
    // Starts 2 above the icon and is 4 taller, so both share one centre line.
    m_categoryLabel->setGeometry(x + kCustomerTrackIconSide + 4, inset + 25, qMax(0, width - kCustomerTrackIconSide - 4), 18);
    const int half = width / 2;
    m_distenceLabel->setGeometry(x, inset + 45, half, 18);
    // Takes the rest and not a second half, so an odd width loses no pixel: 211 splits into 105
    // and 106.
    m_timeLabel->setGeometry(x + half, inset + 45, width - half, 18);
}
