/*
 * Builds the row for one cloud track and places its parts by hand, without Qt layouts. The
 * constructor creates the child views once; setTrackData then fills them and ends in
 * layoutSubviews, because the badge, title and info line take their widths from the text. The
 * fitting helper measures each of those parts. heightFromTrack is static, so a list can ask for a
 * row height without having a cell, and it tests the same slogan that decides whether the
 * description is visible.
 */
#include "Tracks/Screens/CloudViews/TrackCell.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

// The widest a measured part may become, however long its text is.
constexpr int kFitWidth = 200;
// Copied once when the program loads, so a later palette change does not reach the badge.
const QColor kOrange = Palette::color(PaletteRole::AccentOrange);

// Natural size of a view with its width capped: a hint of 260 becomes 200, one of 120 stays. A
// wrapping label gets its height worked out for the capped width, since its hint was made for
// another width and could cut off lines.
QSize fitting(QWidget *view)
{
    QSize size = view->sizeHint();
    if (auto *label = qobject_cast<QLabel *>(view); label && label->wordWrap())
        size.setHeight(label->heightForWidth(qMin(size.width(), kFitWidth)));
    size.setWidth(qMin(size.width(), kFitWidth));
    return size;
}

// A push button stands in for a label because a QLabel cannot show an icon and a text side by
// side. Flat style, no border and no focus keep it from looking or behaving like a control in the
// tab order.
QPushButton *infoButton(QWidget *parent, int fontSize, const QColor &color)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(14, 14));
    // Each arg call fills the lowest marker still left, so red, green, blue and size must be
    // passed in the order of %1 to %4.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0;"
                                         " text-align: left; color: rgb(%1,%2,%3); font-size: %4px; }")
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue())
                              .arg(fontSize));
    return button;
}

} // namespace

TrackCell::TrackCell(const QString &reuseIdentifier, QWidget *parent)
    : AKTableViewCell(Style::Default, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_thumbnailImageView = new KRImageView(content);
    // Ends at x 78, which leaves 10 before the text column at kTextLeft.
    m_thumbnailImageView->setGeometry(8, 8, 70, 70);
    m_guanfangLab = new QLabel(content);
    m_guanfangLab->setAlignment(Qt::AlignCenter);
    m_titleLabel = new QLabel(content);
    // The markers are numbered by argument, not by position: the font size is passed first and
    // fills %1, the colour fills %2.
    m_titleLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::Text)));
    m_infoLine = new QWidget(content);
    const QColor grey = Palette::color(PaletteRole::TextMuted);
    // These three are children of the info line, so their x positions count from its left edge and
    // not from the cell's.
    m_trackTypeLabel = infoButton(m_infoLine, KitStyle::fontSize(FontRole::Caption), grey);
    m_distanceLabel = infoButton(m_infoLine, KitStyle::fontSize(FontRole::Caption), grey);
    m_timeLabel = infoButton(m_infoLine, KitStyle::fontSize(FontRole::Caption), grey);
    m_userLabel = infoButton(content, KitStyle::fontSize(FontRole::Caption), Palette::color(PaletteRole::Brand));
    m_likeButton = infoButton(content, KitStyle::fontSize(FontRole::Caption), grey);
    m_likeButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Praise, 24))));
    m_spliter = new QWidget(content);
    m_spliter->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Fill)));
    m_descriptionLabel = new QLabel(content);
    m_descriptionLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::IconInkSoft)));
    m_spliter->hide();
    m_descriptionLabel->hide();
}

// The cell comes back without a parent, so the caller has to place it or delete it.
TrackCell *TrackCell::createCellFromNib()
{
    return new TrackCell(QStringLiteral("TrackCell"));
}

// Gives 118 only when the list allows descriptions and the track has a slogan. A null track, a
// disallowed description or an empty slogan gives 86.
double TrackCell::heightFromTrack(const KorvaTrackInfoPtr &track, bool allowDescription)
{
    if (!allowDescription || !track)
        return kShortHeight;
    return CloudTrackInfo::slogan(*track).isEmpty() ? kShortHeight : kTallHeight;
}

// Fills the views from the track and lays them out again. A null track replaces the stored one and
// ends there, leaving the views as they are.
void TrackCell::setTrackData(const KorvaTrackInfoPtr &track)
{
    m_trackData = track;
    if (!track)
        return;
    m_titleLabel->setText(track->trackName());
    if (track->label()) {
        m_guanfangLab->setText(KRLocalizedString(QStringLiteral("官方")));
        m_guanfangLab->setStyleSheet(QStringLiteral("background: rgb(%2,%3,%4); color: white; border-radius: 4px;"
                                                    " font-size: %1; padding: 0 3px;")
                                         .arg(KitStyle::cssFontSize(FontRole::Caption))
                                         .arg(kOrange.red())
                                         .arg(kOrange.green())
                                         .arg(kOrange.blue()));
    } else {
        // The empty text is also the signal by which layoutSubviews gives the badge no room.
        m_guanfangLab->clear();
    }
    m_trackTypeLabel->setText(track->trackTypeName());
    m_trackTypeLabel->setIcon(QIcon(QPixmap::fromImage(
        Icons::imageForName(QStringLiteral("icon-track-type-%1").arg(int(track->trackType())), 18))));
    m_thumbnailImageView->setFileId(CloudTrackInfo::thumbnail(*track), 21);
    // A track without a distance shows an empty text, so its part of the line shrinks instead of
    // showing a zero.
    m_distanceLabel->setText(track->distanceString().value_or(QString()));
    m_timeLabel->setText(DateUtility::getFormartTimeStringWith(qint64(track->totalTime())));
    m_userLabel->setText(track->createrName());
    m_likeButton->setText(QStringLiteral("(%1)").arg(CloudTrackInfo::praisedCount(*track)));
    const QString slogan = CloudTrackInfo::slogan(*track);
    m_descriptionLabel->setText(slogan);
    // Visibility follows the slogan alone. Where the list disallows descriptions the row is 86
    // high, and the label at y 90 lies below its edge.
    m_descriptionLabel->setVisible(!slogan.isEmpty());
    m_spliter->setVisible(!slogan.isEmpty());
    // Called directly because new texts change the widths even when the cell keeps its size and no
    // resize follows.
    layoutSubviews();
}

void TrackCell::layoutSubviews()
{
    AKTableViewCell::layoutSubviews();
    // A cell that has not been placed yet has no width; 375 stands in until it has one.
    const int width = contentView()->width() > 0 ? contentView()->width() : 375;
    int titleX = int(kTextLeft);
    if (!m_guanfangLab->text().isEmpty()) {
        const QSize badge = fitting(m_guanfangLab);
        m_guanfangLab->setGeometry(int(kTextLeft), 8, badge.width(), badge.height());
        // QRect::right() is the last pixel inside, so 1 is added to get the real edge and 5 as a
        // gap. A badge 30 wide at 88 has right() 117 and puts the title at 123.
        titleX = m_guanfangLab->geometry().right() + 1 + 5;
    } else {
        m_guanfangLab->setGeometry(0, 0, 0, 0);
    }
    const QSize title = fitting(m_titleLabel);
    // Stops 8 short of the row's edge. In a row 250 wide with the title at 88, at most 154 remain,
    // even if the text wants 200; qMax keeps a very narrow row from giving a negative width.
    m_titleLabel->setGeometry(titleX, 8, qMax(0, qMin(title.width(), width - titleX - 8)), title.height());

    const QSize type = fitting(m_trackTypeLabel);
    const QSize distance = fitting(m_distanceLabel);
    const QSize time = fitting(m_timeLabel);
    const int thumbnailRight = m_thumbnailImageView->geometry().right() + 1;
    // Spreads the free space over the two gaps. At width 375, parts of 50, 60 and 70 leave 375 -
    // 78 - 20 - 180 = 97, so each gap is 48. Wider parts bring the gap down to 10 and no further.
    const int remaining = width - thumbnailRight - 20 - type.width() - distance.width() - time.width();
    const int gap = qMax(10, remaining / 2);
    const int lineHeight = qMax(type.height(), qMax(distance.height(), time.height()));
    m_trackTypeLabel->setGeometry(0, 0, type.width(), lineHeight);
    m_distanceLabel->setGeometry(type.width() + gap, 0, distance.width(), lineHeight);
    m_timeLabel->setGeometry(m_distanceLabel->geometry().right() + 1 + gap, 0, time.width(), lineHeight);
    // The line may run past the row's edge; it never squeezes its parts.
    m_infoLine->setGeometry(int(kTextLeft), 34, m_timeLabel->geometry().right() + 1, lineHeight);

    const QSize user = fitting(m_userLabel);
    m_userLabel->setGeometry(int(kTextLeft), 58, user.width(), 20);
    const QSize like = fitting(m_likeButton);
    // Placed from the right edge: a button 40 wide in a row of 375 starts at 325.
    m_likeButton->setGeometry(width - like.width() - 10, 58, like.width(), 20);
    // Placed even while hidden, so that showing the separator and the description needs no other
    // positions.
    m_spliter->setGeometry(int(kTextLeft), 85, qMax(0, width - int(kTextLeft)), 1);
    m_descriptionLabel->setGeometry(int(kTextLeft), 90, qMax(0, width - int(kTextLeft) - 10), 22);
}
