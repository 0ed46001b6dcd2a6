#pragma once

#include "Controls/Style/KitFonts.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QRectF>

// The layout of one row of a track's mark list, worked out once when the mark is set so the
// table's height queries and the cell only read stored rectangles. The card is in the row,
// everything else in the card.
class MarkPointFrame
{
public:
    static constexpr double kNameFontSize = KitStyle::fontSize(FontRole::Body);

    // Lays the row out for the main screen's width.
    void setPointData(const TrackPointDataPtr &point);
    // Lays the row out for a screen of the given width.
    void setPointData(const TrackPointDataPtr &point, double screenWidth);

    TrackPointDataPtr pointData() const { return m_pointData; }
    QRectF viewFrame() const { return m_viewFrame; }
    QRectF mediaViewFrame() const { return m_mediaViewFrame; }
    QRectF audioIconFrame() const { return m_audioIconFrame; }
    QRectF audioProgressFrame() const { return m_audioProgressFrame; }
    QRectF audioTimeFrame() const { return m_audioTimeFrame; }
    QRectF textLbFrame() const { return m_textLbFrame; }
    QRectF locationLbFrame() const { return m_locationLbFrame; }
    QRectF timeLbFrame() const { return m_timeLbFrame; }
    double rowHight() const { return m_rowHight; }

    // The size the name takes when laid out at most `width` wide (and 1000 high).
    static QSizeF measuredNameSize(const QString &name, double width);
    // The attachment kind of a mark: 0 picture, 1 voice, 2 video, another number for other
    // files, -1 without one.
    static int fileTypeOfMark(const TrackPointData &point);

private:
    TrackPointDataPtr m_pointData;
    QRectF m_viewFrame;
    QRectF m_mediaViewFrame;
    QRectF m_audioIconFrame;
    QRectF m_audioProgressFrame;
    QRectF m_audioTimeFrame;
    QRectF m_textLbFrame;
    QRectF m_locationLbFrame;
    QRectF m_timeLbFrame;
    double m_rowHight = 0;
};

using MarkPointFrameList = QList<MarkPointFrame>;
