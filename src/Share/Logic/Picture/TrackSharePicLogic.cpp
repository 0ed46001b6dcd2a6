/*
 * Works out the figures and texts of the track share pictures from a track record, without keeping
 * state: every method computes its result from its arguments. The card, the panel and the
 * full-screen pages each choose their figures by a slot, tag or page number, and an unknown number
 * gives no value or an empty title. They share small helpers for one-decimal numbers and for
 * splitting a duration into a large and a small part. shareData joins the link, the sentence from
 * shareText and the finished picture into what is shared.
 */
#include "Share/Logic/Picture/TrackSharePicLogic.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/TextFormat.h"
#include "Base/Text/ValueFormatting.h"
#include "Platform/Foundation/Localization.h"
#include "Share/Services/ShareData/TrackShareLink.h"
#include "Sport/Services/SportHelper.h"

#include <QGeoPositionInfo>

#include <cmath>

namespace {

// Fixed notation, so a large value never turns into an exponent. QString::number ignores the
// user's locale and writes a decimal point: 18 gives "18.0".
QString trackSharePicOneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

using platform::keytext::text;

// A caption of the lower row: the label, then directly its unit.
QString trackSharePicLowerUnit(const char *label, const QString &unit)
{
    return formatText(QStringLiteral("%@%@"), {text(label), unit});
}

// "01:05:09" split after the hours and minutes: "01:05" and ":09".
QPair<QString, QString> trackSharePicSplitTime(double seconds)
{
    // The cut counts characters, not colons, so it relies on the "hh:mm:ss" form with two-digit
    // hours. A text of five characters or fewer leaves the second part empty.
    const QString time = StringUtility::formatedStringFromTimeInterval(seconds);
    return {time.left(5), time.mid(5)};
}

} // namespace

std::optional<TrackSharePicLogic::Statistic> TrackSharePicLogic::statisticForSlot(const KorvaTrackInfo &info,
                                                                                 quint64 slot, bool isSportShare)
{
    // In slots 3 and 4 the order of the tests is the priority, because track type and sport type
    // are checked side by side and the first match wins. A record with track type 2 and sport type
    // 5 shows its average speed in slot 3, not its descent.
    const qint8 trackType = info.trackType();
    const qint64 sportType = info.sportType();
    switch (slot) {
    case 0: {
        // The distance text without its unit: "米" below a kilometre, else "公里".
        const QString distance = info.distanceString().value_or(QStringLiteral("0.0米"));
        // The length of the unit to cut off follows from the mileage: one character for "米", two
        // for "公里". So "850.0米" becomes "850.0" and "12.5公里" becomes "12.5". The min keeps an
        // empty text valid, since chopped() must not be asked to remove more than there is.
        if (info.totalMileage() < 1000)
            return Statistic{distance.chopped(std::min<qsizetype>(1, distance.size())),
                             QStringLiteral("\n") + text("里程") + QStringLiteral("m")};
        return Statistic{distance.chopped(std::min<qsizetype>(2, distance.size())),
                         QStringLiteral("\n") + text("里程") + QStringLiteral("km")};
    }
    case 1:
        return Statistic{StringUtility::formatedStringFromTimeInterval(info.movingTime()),
                         formatText(QStringLiteral("\n%@"), {text("耗时")})};
    case 2:
        return Statistic{isSportShare ? KorvaTrackInfo::nameOfSportType(sportType) : info.trackTypeName(), QString()};
    case 3:
        // Speeds are held in metres per second, and 3.6 turns them into km/h: 5 m/s reads "18.0".
        if (trackType == 2 || trackType == 1 || sportType == 7 || trackType == 7)
            return Statistic{trackSharePicOneDecimal(info.avgSpeed() * 3.6),
                             trackSharePicLowerUnit("全程匀速", QStringLiteral("km/h"))};
        if (trackType == 4)
            return Statistic{trackSharePicOneDecimal(info.maxElevation()), trackSharePicLowerUnit("最高海拔", QStringLiteral("m"))};
        if (sportType == 5)
            return Statistic{trackSharePicOneDecimal(info.totalClimbDown()), trackSharePicLowerUnit("累计下降", QStringLiteral("m"))};
        // What remains for slot 3 when no speed, elevation or descent rule matched.
        return Statistic{trackSharePicOneDecimal(calories(info)), trackSharePicLowerUnit("热量", QStringLiteral("cal"))};
    case 4:
        if (sportType == 18 || trackType == 7)
            return Statistic{trackSharePicOneDecimal(info.maxElevation()), trackSharePicLowerUnit("最高海拔", QStringLiteral("m"))};
        if (sportType == 3)
            return Statistic{trackSharePicOneDecimal(info.totalClimbUp()), trackSharePicLowerUnit("累计爬升", QStringLiteral("m"))};
        // The step caption takes no unit, so an empty one is passed and the label stands alone.
        if (trackType == 8)
            return Statistic{QString::number(info.stepCount()), trackSharePicLowerUnit("步", QString())};
        return Statistic{trackSharePicOneDecimal(info.maxSpeed() * 3.6), trackSharePicLowerUnit("最快速度", QStringLiteral("km/h"))};
    default:
        return std::nullopt;
    }
}

double TrackSharePicLogic::calories(const KorvaTrackInfo &info)
{
    // A recorded value counts only when it is above zero; zero or less is treated as not recorded.
    // The estimate is given the speed in km/h and the time in minutes, so 3600 s goes in as 60.
    if (info.caloriesExhausted() > 0)
        return info.caloriesExhausted();
    return SportHelper::caculateCaloriesBySportType(info.sportType(), info.avgSpeed() * 3.6, info.movingTime() / 60,
                                                    info.isSimulationData());
}

QString TrackSharePicLogic::dateText(const KorvaTrackData &data)
{
    // The track data may come without an info record, so each use of it is guarded, and the last
    // point can still supply the date.
    const KorvaTrackInfoPtr &info = data.trackInfo();
    QDateTime date;
    if (info && info->createTime().isValid())
        date = info->createTime();
    else if (info && info->endTime().isValid())
        date = info->endTime();
    else if (const std::optional<QGeoPositionInfo> last = data.lastPoint())
        date = last->timestamp();
    // The day is that of the user's time zone: a track created at 23:30 UTC on 1 May reads as 2
    // May at UTC+8. With no valid time at all the text is empty.
    return date.isValid() ? date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString TrackSharePicLogic::title(bool isSportShare)
{
    return text(isSportShare ? "运动分享" : "轨迹分享");
}

QString TrackSharePicLogic::shareText(const KorvaTrackInfo &info, const QString &link)
{
    const QString distance = StringUtility::formatedStringFromDistance(float(info.totalMileage()), true);
    const QString time = DateUtility::getFormartTimeStringWith(qint64(info.movingTime()));
    // The values stand in the order of the sentence's four placeholders: name, distance, time,
    // link. Changing one order without the other mixes them up.
    return formatText(text("我通过#维克萨途岚宝#分享了一条轨迹“%@”，全程%@，耗时%@，快来看看吧!轨迹链接为：%@。"),
                      {info.trackName(), distance, time, link});
}

ShareDataPtr TrackSharePicLogic::shareData(const KorvaTrackInfo &info, const QImage &picture)
{
    // Made once and used twice, so the link inside the text and the separate share link are the
    // same.
    const QString link = TrackShareLink::make(info.trackId());
    auto data = std::make_shared<ShareData>();
    data->shareText = shareText(info, link);
    data->shareImage = picture;
    data->shareTitle = info.trackName();
    data->shareUrl = link;
    // The picture itself on every platform; the feed row posts the picture.
    data->shareType = 2;
    data->shareContent = picture;
    data->dynamicType = ShareData::Track;
    return data;
}

QString TrackSharePicLogic::mileageWith(qint64 metres)
{
    // 999 gives "999", 1000 gives "1.0" and 1500 gives "1.5". The unit is not included; the caller
    // must pick it by the same limit.
    if (metres > 999)
        return trackSharePicOneDecimal(double(metres) / 1000.0);
    return QString::number(metres);
}

std::optional<TrackSharePicLogic::Statistic> TrackSharePicLogic::panelStatistic(const KorvaTrackInfo &info, int tag)
{
    switch (tag) {
    case 1:
    case 4:
    case 7: {
        // Cut to whole metres before both value and unit are chosen, so the two cannot disagree at
        // the limit: 999.7 m becomes 999 and reads "999" with "m".
        const qint64 metres = qint64(info.totalMileage());
        return Statistic{mileageWith(metres), metres < 1000 ? QStringLiteral("m") : QStringLiteral("km")};
    }
    case 2:
    case 8: {
        const auto [value, unit] = trackSharePicSplitTime(info.movingTime());
        return Statistic{value, unit};
    }
    case 3: {
        // Single precision, as the panel always worked; no division by zero.
        const float distance = float(info.totalMileage());
        const float moving = float(info.movingTime());
        const QString value = distance == 0 || moving == 0 ? QStringLiteral("0.0")
                                                           : trackSharePicOneDecimal(double(distance / moving) * 3.6);
        return Statistic{value, QStringLiteral("km/h")};
    }
    case 5:
        // No decimals: climb and height are rounded to whole metres, unlike the one-decimal
        // figures of the card.
        return Statistic{QString::number(info.totalClimbUp(), 'f', 0), QStringLiteral("m")};
    case 6:
        return Statistic{QString::number(double(info.maxElevation()), 'f', 0), QStringLiteral("m")};
    case 9:
        return Statistic{trackSharePicOneDecimal(info.maxSpeed() * 3.6), QStringLiteral("km/h")};
    default:
        return std::nullopt;
    }
}

// The tags must stay grouped as in panelStatistic, or a value would appear under another figure's
// title.
QString TrackSharePicLogic::panelTitle(int tag)
{
    switch (tag) {
    case 1:
    case 4:
    case 7: return text("里程");
    case 2:
    case 8: return text("耗时");
    case 3: return text("平均速度");
    case 5: return text("累计爬升");
    case 6: return text("最大高度");
    case 9: return text("最快速度");
    default: return {};
    }
}

std::optional<TrackSharePicLogic::Entries> TrackSharePicLogic::infoEntriesOfPage(const KorvaTrackInfo &info, quint64 index,
                                                                                 const QFont &valueFont, const QFont &unitFont)
{
    // Higher pages are turned away here, which is why the default branch of the switch below can
    // stand for page 2.
    if (index > 2)
        return std::nullopt;
    const auto distance = [&](double metres) {
        return AttributedStringUtility::formatedStringFromDistance(float(metres), valueFont, unitFont);
    };
    const auto speed = [&](double metresPerSecond) {
        return AttributedStringUtility::formatedStringFromSpeed(float(metresPerSecond), valueFont, unitFont);
    };
    const auto time = [&] {
        // Uses the split of the panel: hours and minutes go in as the value with the value font,
        // the seconds as the unit with the unit font.
        const auto [value, unit] = trackSharePicSplitTime(info.movingTime());
        return AttributedStringUtility::formatedStringFromValueString(value, unit, valueFont, unitFont);
    };
    // Each page opens with the distance; the switch adds two more entries after it.
    Entries entries{{text("里程"), distance(info.totalMileage())}};
    switch (index) {
    case 0:
        entries.append({text("耗时"), time()});
        entries.append({text("平均速度"), speed(info.avgSpeed())});
        break;
    case 1:
        // Through the distance formatter: from 1000 m on they read in kilometres.
        entries.append({text("累计爬升"), distance(info.totalClimbUp())});
        entries.append({text("最大高度"), distance(info.maxElevation())});
        break;
    default:
        entries.append({text("耗时"), time()});
        entries.append({text("最快速度"), speed(info.maxSpeed())});
        break;
    }
    return entries;
}
