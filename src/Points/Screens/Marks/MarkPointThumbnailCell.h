#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QList>

namespace platform {
class ImageView;
}

// A row summing up a track's marks: their count, a "more" hint and a line of thumbnails.
class MarkPointThumbnailCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kThumbnailTagBase = 100;

    explicit MarkPointThumbnailCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                                    QWidget *parent = nullptr, double screenWidth = 0);

    void setupCellWithMarkPoints(const TrackPointDataList &marks);
    // How many thumbnails fit a screen, and the gap between them.
    static int thumbnailCount(double screenWidth);
    static double thumbnailGap(double screenWidth);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *hintLabel() const { return m_hintLabel; }
    const QList<platform::ImageView *> &thumbnails() const { return m_thumbnails; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_hintLabel = nullptr;
    platform::ImageView *m_arrow = nullptr;
    QList<platform::ImageView *> m_thumbnails;
};

// Holds one track's data for a screen that lists its marks.
class MarkPointListDataSource
{
public:
    explicit MarkPointListDataSource(const KorvaTrackDataPtr &trackData) : m_trackData(trackData) {}
    KorvaTrackDataPtr trackData() const { return m_trackData; }

private:
    KorvaTrackDataPtr m_trackData;
};
