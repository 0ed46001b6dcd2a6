/*
 * A table row that is built once for simulated or recorded sports, then refilled by
 * refreshCellWith on each reuse and painted from the values that call stored.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QLabel>

namespace platform {
class ImageView;
}

// One record on the list's timeline: icon, time span, summary and, for recorded sports, places.
class SportListCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    SportListCell(const QString &reuseIdentifier, bool isSimulateSportData);

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo; }
    // Only keeps the record for later reading. refreshCellWith neither reads nor sets it, so a
    // caller that needs both must make both calls.
    void setTrackInfo(const KorvaTrackInfoPtr &record) { m_trackInfo = record; }
    // Separator styles: 0 full width, 1 indented, 2 none.
    void refreshCellWith(const KorvaTrackInfoPtr &record, bool isSimulateSportData, int separatorStyle, bool isOneDayAndFirstCell);
    void refreshSportTypeWith(qint64 sportType);

    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *summaryLabel() const { return m_summaryLabel; }
    QLabel *placeLabel() const { return m_placeLabel; }
    int separatorStyle() const { return m_separatorStyle; }
    bool showsTopLine() const { return m_showsTopLine; }
    QString iconName() const { return m_iconName; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KorvaTrackInfoPtr m_trackInfo;
    // Fixed at construction; it picks the line lengths in paintEvent and is not changed by a
    // refresh.
    bool m_simulated;
    // Children of the content view, which deletes them.
    platform::ImageView *m_icon, *m_locationIcon;
    QLabel *m_timeLabel, *m_summaryLabel, *m_placeLabel;
    int m_separatorStyle = 0;
    bool m_showsTopLine = true;
    QString m_iconName;
};
