#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

class QLabel;

namespace platform {
class ImageView;
}

// One sport record in a list: its date, time span, distance, active time (or steps for a
// walk), calories, places and sport icon. A record entered by hand uses the shorter row
// ("simulateTableCell"), without places and without the calorie unit.
class QXSportTableCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kSportTableCell = QStringLiteral("sportTableCell");
    static inline const QString kSimulateTableCell = QStringLiteral("simulateTableCell");

    explicit QXSportTableCell(const QString &reuseIdentifier = kSportTableCell, QWidget *parent = nullptr);

    KorvaTrackInfoPtr sportInfo() const { return m_sportInfo; }
    void setSportInfo(const KorvaTrackInfoPtr &record);
    void refreshSubViewBySportInfo(const KorvaTrackInfoPtr &record);

    // Row heights of the lists: 94 on wide screens, else 89; 20 less for walks and hand entries.
    static double rowHeightFor(const KorvaTrackInfo &record, double screenWidth);

    QLabel *dateLabel() const { return m_dateLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *totalMileLabel() const { return m_totalMileLabel; }
    QLabel *totalTimeLabel() const { return m_totalTimeLabel; }
    QLabel *totalCaloryLabel() const { return m_totalCaloryLabel; }
    QLabel *positionLabel() const { return m_positionLabel; }
    platform::ImageView *positionImage() const { return m_positionImage; }
    platform::ImageView *typeIcon() const { return m_typeIcon; }
    platform::ImageView *timeIcon() const { return m_timeIcon; }

    void layoutSubviews() override;

private:
    KorvaTrackInfoPtr m_sportInfo;
    QLabel *m_dateLabel, *m_timeLabel, *m_totalMileLabel, *m_totalTimeLabel, *m_totalCaloryLabel, *m_positionLabel;
    QLabel *m_mileUnit;
    platform::ImageView *m_positionImage, *m_typeIcon, *m_timeIcon;
};
