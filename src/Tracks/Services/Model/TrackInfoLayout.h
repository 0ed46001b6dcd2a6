#pragma once

#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

// What a row of a track list shows of one track, and the row's height and selection.
class TrackInfoLayout
{
public:
    // The width rows are laid out for: the application's window, in points.
    static constexpr double kMainScreenWidth = 375;

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo.lock(); }
    void setTrackInfo(const KorvaTrackInfoPtr &track) { m_trackInfo = track; }

    std::optional<QString> distanceString() const;
    std::optional<QString> durationString() const;
    QString beginTimeString() const;
    // Route with the area data's names; computed once, then cached.
    QString routeString();
    void setRouteString(const QString &route) { m_routeString = route; }
    // Route with the summary's districts; recomputed on every call.
    QString routeString2();
    void setRouteString2(const QString &route) { m_routeString2 = route; }
    static std::optional<QString> getDistrictName(const std::optional<TrackDistrict> &district);

    float cellHeight();
    float cellHeight2();
    QSizeF routeSize() const { return m_routeSize; }
    void setRouteSize(const QSizeF &size) { m_routeSize = size; }

    bool isChecked() const { return m_isChecked; }
    void setIsChecked(bool checked) { m_isChecked = checked; }
    bool isForbidSelect() const { return m_isForbidSelect; }
    void setIsForbidSelect(bool forbid) { m_isForbidSelect = forbid; }

private:
    std::weak_ptr<KorvaTrackInfo> m_trackInfo;
    QString m_routeString;
    QString m_routeString2;
    QSizeF m_routeSize;
    bool m_isChecked = false;
    bool m_isForbidSelect = false;
};
