#include "Feed/Services/Timeline/DynamciTimelineLayout.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Feed/Services/Timeline/UserDymanicInfo.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <algorithm>

DynamciTimelineLayout::DynamciTimelineLayout(const UserDymanicInfo &info, double screenWidth)
    : m_dymanicInfo(info.weak_from_this())
    , m_screenWidth(screenWidth)
{
}

double DynamciTimelineLayout::layoutCommonFrames(const UserDymanicInfo &info)
{
    m_timeFrame = QRectF(15, 10, 45, 20);
    // The cover starts at the day text's right edge and ends at y 90.
    m_coverFrame = QRectF(60, 10, 120, 80);
    const double T = m_screenWidth - 190;
    const QSizeF title = UserDymanicInfo::sizeForAttributeString(info.attributedTitle(m_screenWidth), T);
    m_titleFrame = QRectF(kTextColumnX, 5, title.width(), title.height());
    return T;
}

double DynamciTimelineLayout::locationTextHeight(const QString &text, double columnWidth)
{
    return TextSizing::heightWithFont(text, KitStyle::font(FontRole::Caption), columnWidth - kLocationIconWidth - 5);
}

DynamciOutingLayout::DynamciOutingLayout(const UserDymanicInfo &info, double screenWidth)
    : DynamciTimelineLayout(info, screenWidth)
{
    const double T = layoutCommonFrames(info);
    const double h = locationTextHeight(routeText(info), T);
    // The route ends 15 points above the cover's bottom unless the title reaches lower.
    const double y = std::max(75 - h, m_titleFrame.bottom() + 2);
    m_distanceFrame = QRectF(kTextColumnX, y, T, h);
    m_startTimeFrame = QRectF(kTextColumnX, m_distanceFrame.bottom(), T, 20);
    m_cellHeight = float(std::max(m_startTimeFrame.bottom() + 10, kMinimumRowHeight));
}

QString DynamciOutingLayout::routeText(const UserDymanicInfo &info)
{
    const auto outing = info.outing();
    return outing ? outing->startAddress + QStringLiteral("--") + outing->destination : QStringLiteral("--");
}

DynamciTrackLayout::DynamciTrackLayout(const UserDymanicInfo &info, double screenWidth)
    : DynamciTimelineLayout(info, screenWidth)
{
    const double T = layoutCommonFrames(info);
    // With a short title the three rows end at the cover's bottom.
    m_typeFrame = QRectF(kTextColumnX, std::max(m_titleFrame.bottom(), 48.0), T, 14);
    m_distanceFrame = QRectF(kTextColumnX, m_typeFrame.bottom(), T, 14);
    m_useTimeFrame = QRectF(kTextColumnX, m_distanceFrame.bottom(), T, 14);
    m_cellHeight = float(std::max(m_useTimeFrame.bottom() + 10, kMinimumRowHeight));
}

DynamciSportLayout::DynamciSportLayout(const UserDymanicInfo &info, double screenWidth)
    : DynamciTimelineLayout(info, screenWidth)
{
    m_timeFrame = QRectF(15, 10, 45, 20);
    const double L = kColumnLeft;
    const double T = screenWidth - L - 5;
    const QSizeF title = UserDymanicInfo::sizeForAttributeString(info.attributedTitle(screenWidth), T);
    m_titleFrame = QRectF(L, 5, title.width(), title.height());
    const double band = m_titleFrame.bottom() + 10;
    m_useTimeFrame = QRectF(L, band, T / 2, 20);
    m_useCalorieFrame = QRectF(L + T / 2, band, T / 2, 20);
    const auto track = info.track();
    const double h = locationTextHeight(track ? track->startPosName() : QString(), T);
    m_startLocationFrame = QRectF(L, band + 20, T, h);
    // No minimum: the row is as high as its texts.
    m_cellHeight = float(m_startLocationFrame.bottom() + 10);
    m_coverFrame = QRectF(kCoverLeft, 10, 120, m_cellHeight - 20);
    m_typeFrame = QRectF(kCoverLeft + 10, 20, 30, 30);
}

DynamciAlubmLayout::DynamciAlubmLayout(const UserDymanicInfo &info, double screenWidth)
    : DynamciTimelineLayout(info, screenWidth)
{
    const double T = layoutCommonFrames(info);
    m_countFrame = QRectF(kTextColumnX, 75, T, 15);
    m_cellHeight = float(kMinimumRowHeight);
}
