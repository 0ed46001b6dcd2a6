#pragma once

#include <QRectF>

#include <memory>

class UserDymanicInfo;

// The frames every time-line row shares, computed once when the layout is made. The layout
// holds its item weakly: the item owns its layouts.
class DynamciTimelineLayout
{
public:
    static constexpr double kTextColumnX = 185; // the cover's right edge + 5
    static constexpr double kMinimumRowHeight = 100;
    static constexpr double kLocationIconWidth = 12; // "icon_light_location" before a place text

    virtual ~DynamciTimelineLayout() = default;

    std::shared_ptr<const UserDymanicInfo> dymanicInfo() const { return m_dymanicInfo.lock(); }
    double screenWidth() const { return m_screenWidth; }

    QRectF timeFrame() const { return m_timeFrame; }
    QRectF coverFrame() const { return m_coverFrame; }
    QRectF titleFrame() const { return m_titleFrame; }
    float cellHeight() const { return m_cellHeight; }

protected:
    DynamciTimelineLayout(const UserDymanicInfo &info, double screenWidth);
    // The common frames of the outing, track and album rows; returns the text column width.
    double layoutCommonFrames(const UserDymanicInfo &info);
    // The height of one line of 12-point text after the location mark, at text width T.
    static double locationTextHeight(const QString &text, double columnWidth);

    std::weak_ptr<const UserDymanicInfo> m_dymanicInfo;
    double m_screenWidth = 0;
    QRectF m_timeFrame;
    QRectF m_coverFrame;
    QRectF m_titleFrame;
    float m_cellHeight = 0;
};

class DynamciOutingLayout : public DynamciTimelineLayout
{
public:
    DynamciOutingLayout(const UserDymanicInfo &info, double screenWidth);
    QRectF distanceFrame() const { return m_distanceFrame; }
    QRectF startTimeFrame() const { return m_startTimeFrame; }
    // "start--destination".
    static QString routeText(const UserDymanicInfo &info);

private:
    QRectF m_distanceFrame;
    QRectF m_startTimeFrame;
};

class DynamciTrackLayout : public DynamciTimelineLayout
{
public:
    DynamciTrackLayout(const UserDymanicInfo &info, double screenWidth);
    QRectF typeFrame() const { return m_typeFrame; }
    QRectF distanceFrame() const { return m_distanceFrame; }
    QRectF useTimeFrame() const { return m_useTimeFrame; }

private:
    QRectF m_typeFrame;
    QRectF m_distanceFrame;
    QRectF m_useTimeFrame;
};

// A cover as tall as the row with the sport icon over its corner, the texts beside it: the
// cover and the column stand where the other rows have them, so they never overlap, and the
// duration and the calories share their band half and half.
class DynamciSportLayout : public DynamciTimelineLayout
{
public:
    static constexpr double kColumnLeft = kTextColumnX;
    static constexpr double kCoverLeft = 60;

    DynamciSportLayout(const UserDymanicInfo &info, double screenWidth);
    QRectF typeFrame() const { return m_typeFrame; }
    QRectF useTimeFrame() const { return m_useTimeFrame; }
    QRectF useCalorieFrame() const { return m_useCalorieFrame; }
    QRectF startLocationFrame() const { return m_startLocationFrame; }

private:
    QRectF m_typeFrame;
    QRectF m_useTimeFrame;
    QRectF m_useCalorieFrame;
    QRectF m_startLocationFrame;
};

class DynamciAlubmLayout : public DynamciTimelineLayout
{
public:
    DynamciAlubmLayout(const UserDymanicInfo &info, double screenWidth);
    QRectF countFrame() const { return m_countFrame; }

private:
    QRectF m_countFrame;
};
