/*
 * Fills the time-line rows of outings, albums and sport records, one activity item to a row. A
 * constructor builds the widgets once; setUserDymanicInfo then stores the item, takes the layout
 * of its kind, lets fillCommon place the day, title and cover, and sets the texts and frames of
 * the info lines. Positions come from the item's layout, so a new info line needs a frame there as
 * well. fillCommon reads the stored item and not a parameter, so m_info has to be set before it
 * runs.
 */
#include "Feed/Screens/Timeline/DynamicTimelineCells.h"

#include "Base/Helpers/Helper.h"
#include "Base/Helpers/TextFormat.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Feed/Services/Timeline/DynamciTimelineLayout.h"
#include "Feed/Screens/Timeline/TimelineCellParts.h"
#include "Platform/Foundation/Localization.h"
#include "Sport/Services/SportHelper.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QLabel>

namespace {

// Picks which size of the cover picture is requested, by URL or by file id; the size on screen
// comes from the layout's cover frame instead.
constexpr int kTimelineCellsCoverSpec = 34;
constexpr int kTimelineCellsIconSize = 12;
constexpr double kTimelineCellsInset = 2;
// The location and date lines get a wider gap after the icon than the count, time and calorie
// lines, 5 against 2.
constexpr double kTimelineCellsPlaceInset = 5;

// Month and day only, so 5 March gives "03.05" whatever the year; an invalid date gives an empty
// text.
QString timelineCellsDay(const QDateTime &date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM.dd")) : QString();
}

} // namespace

// The base makes just the three widgets the kinds share, as children of the content view; each
// subclass constructor adds its own info lines after them.
DynamicTimelineItemCell::DynamicTimelineItemCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_coverImageView = TimelineCellParts::cover(content);
    m_titleLabel = TimelineCellParts::titleLabel(content);
    m_timeLabel = TimelineCellParts::timeLabel(content);
}

KRButton *DynamicTimelineItemCell::infoButton(const QString &iconName, double inset)
{
    auto *button = new KRButton(contentView());
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the keyboard focus from stopping at a line that cannot be pressed.
    button->setFocusPolicy(Qt::NoFocus);
    button->setContentHorizontalAlignment(KRButton::HorizontalAlignment::Left);
    button->setTitleFont(KitStyle::font(FontRole::Caption));
    button->setTitleColor(Palette::color(PaletteRole::TertiaryText), KRButton::Normal);
    button->setTitleEdgeInsets({0, inset, 0, 0});
    if (!iconName.isEmpty())
        button->setImage(Icons::imageForName(iconName, kTimelineCellsIconSize, Palette::color(PaletteRole::FillGrey)),
                         KRButton::Normal);
    return button;
}

// Needs a non-null m_info, which the callers ensure by checking the item's content first. The
// title is built for the screen width that the layout itself carries.
void DynamicTimelineItemCell::fillCommon(const DynamciTimelineLayout &layout)
{
    const std::optional<AttributedText> day = m_info->timeString();
    // An item without a day text clears the label, since a recycled row still holds the day of the
    // item before.
    m_timeLabel->setText(day ? day->toHtml() : QString());
    m_timeLabel->setGeometry(layout.timeFrame().toRect());
    const UserDymanicTitle title = m_info->attributedTitle(layout.screenWidth());
    m_titleLabel->setText(TimelineCellParts::titleHtmlWithLogo(title.text.toHtml(), title.logo));
    m_titleLabel->setGeometry(layout.titleFrame().toRect());
    m_coverImageView->setGeometry(layout.coverFrame().toRect());
}

// ---- outing

DynamicOutingCell::DynamicOutingCell(const QString &reuseIdentifier, QWidget *parent)
    : DynamicTimelineItemCell(reuseIdentifier, parent)
{
    // Replaces the placeholder and mode set by TimelineCellParts::cover: an outing waiting for its
    // picture shows one that fills the square, not a small centred mark.
    m_coverImageView->setPlaceholderImage(Icons::imageForName(QStringLiteral("bg_activity_cover"), 80));
    m_coverImageView->setPlacehoderMode(KRImageView::ContentMode::ScaleAspectFill);
    m_fromToButton = infoButton(QStringLiteral("icon_light_location"), kTimelineCellsPlaceInset);
    m_fromToButton->titleLabel()->setWordWrap(true);
    m_timeButton = infoButton(QStringLiteral("icon_start_time"), kTimelineCellsPlaceInset);
}

void DynamicOutingCell::setUserDymanicInfo(const UserDymanicInfoPtr &info)
{
    // Stored before the check, so that fillCommon and userDymanicInfo() see the new item.
    m_info = info;
    const auto outing = info ? info->outing() : nullptr;
    if (!outing)
        return;
    const DynamciOutingLayout &layout = info->outingLayout();
    fillCommon(layout);
    m_coverImageView->setImageUrl(outing->urlOfCoverPicWithSpecification(kTimelineCellsCoverSpec));
    // The layout class supplies the route text as well as its place, which goes by the name
    // distanceFrame.
    m_fromToButton->setTitle(DynamciOutingLayout::routeText(*info), KRButton::Normal);
    m_fromToButton->setFrame(layout.distanceFrame());
    // The first %@ takes the start day and the second the end day: 5 to 7 March reads
    // "时间:03.05-03.07". A missing date leaves its side of the dash empty.
    m_timeButton->setTitle(formatText(KRLocalizedString(QStringLiteral("时间:%@-%@")),
                                      {timelineCellsDay(outing->startTime), timelineCellsDay(outing->endTime)}),
                           KRButton::Normal);
    m_timeButton->setFrame(layout.startTimeFrame());
}

// ---- album

DynamicAlbumCell::DynamicAlbumCell(const QString &reuseIdentifier, QWidget *parent)
    : DynamicTimelineItemCell(reuseIdentifier, parent)
{
    m_countButton = infoButton(QStringLiteral("track_count"), kTimelineCellsInset);
}

void DynamicAlbumCell::setUserDymanicInfo(const UserDymanicInfoPtr &info)
{
    m_info = info;
    const auto album = info ? info->album() : nullptr;
    if (!album)
        return;
    const DynamciAlubmLayout &layout = info->albumLayout();
    fillCommon(layout);
    m_coverImageView->setFileId(album->cover, kTimelineCellsCoverSpec);
    m_countButton->setTitle(QString::number(album->trackCount), KRButton::Normal);
    m_countButton->setFrame(layout.countFrame());
}

// ---- sport record

DynamicSportCell::DynamicSportCell(const QString &reuseIdentifier, QWidget *parent)
    : DynamicTimelineItemCell(reuseIdentifier, parent)
{
    // Made without an icon, because the picture depends on the sport of each record.
    m_typeButton = infoButton(QString(), kTimelineCellsInset);
    m_userTimeButton = infoButton(QStringLiteral("icon_total_time"), kTimelineCellsInset);
    m_calorieButton = infoButton(QStringLiteral("icon_total_calory"), kTimelineCellsInset);
    m_startLocationButton = infoButton(QStringLiteral("icon_light_location"), kTimelineCellsPlaceInset);
    m_startLocationButton->titleLabel()->setWordWrap(true);
}

void DynamicSportCell::setUserDymanicInfo(const UserDymanicInfoPtr &info)
{
    m_info = info;
    const auto track = info ? info->track() : nullptr;
    if (!track)
        return;
    const DynamciSportLayout &layout = info->sportLayout();
    fillCommon(layout);
    m_coverImageView->setFileId(CloudTrackInfo::thumbnail(*track), kTimelineCellsCoverSpec);

    // The layout gives the sport's mark a square over the cover's corner: the picture says the
    // sport there, its name stays with the button for screen readers.
    const std::optional<QVariantMap> icon = SportHelper::getIconImageTitleWith(track->sportType());
    const QString imageName = icon ? icon->value(QStringLiteral("image")).toString() : QString();
    const QRectF typeFrame = layout.typeFrame();
    // Without a picture name an empty image is set, as a recycled row would otherwise keep the
    // mark of the sport before. A named one is drawn at the frame's height, so a frame 16 high
    // asks for size 16.
    m_typeButton->setImage(imageName.isEmpty() ? QImage() : Icons::imageForName(imageName, int(typeFrame.height())),
                           KRButton::Normal);
    // Takes back the inset given by infoButton: this button has a picture and no title to keep
    // apart from it.
    m_typeButton->setTitleEdgeInsets({0, 0, 0, 0});
    m_typeButton->setAccessibleName(track->trackTypeName());
    m_typeButton->setFrame(typeFrame);

    m_userTimeButton->setTitle(timeStringFormTimestamp(*track), KRButton::Normal);
    m_userTimeButton->setFrame(layout.useTimeFrame());
    m_calorieButton->setTitle(stringForCalory(track->caloriesExhausted()), KRButton::Normal);
    m_calorieButton->setFrame(layout.useCalorieFrame());
    m_startLocationButton->setTitle(track->startPosName(), KRButton::Normal);
    m_startLocationButton->setFrame(layout.startLocationFrame());
}

// Pauses longer than the total count as zero. A total of 3725 s less 60 s paused leaves 3665 s:
// 3665 / 3600 is 1 hour, 61 - 60 is 1 minute and 3665 % 60 is 5 seconds, so "01:01:05". Two digits
// are a minimum width, so 100 hours reads "100:00:00".
QString DynamicSportCell::timeStringFormTimestamp(const KorvaTrackInfo &track)
{
    const qint64 s = std::max<qint64>(0, qint64(track.totalTime() - track.pausedTime()));
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 - 60 * (s / 3600), 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The test is strictly greater, so 100000 itself is formatted as it is, while 120000 is divided by
// 10000 and formatted as 12 with "w" after it.
QString DynamicSportCell::stringForCalory(double kilocalories)
{
    const QString number = kilocalories > 100000 ? Helper::formatSportData(kilocalories / 10000, 100000) + QStringLiteral("w")
                                                 : Helper::formatSportData(kilocalories, 100000);
    return number + KRLocalizedString(QStringLiteral("千卡"));
}
