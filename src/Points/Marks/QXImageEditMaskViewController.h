#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Tracks/Model/TrackPointData.h"

#include <QImage>
#include <QList>
#include <QPolygonF>

#include <functional>

class ImageEditCanvas;

// Draws over a photo: option 2 is a doodle canvas (red strokes by finger), option 1 lays a
// track watermark (the mark's name, time and position) along the photo's foot. "完成" hands
// the finished picture, at the photo's own size, to the completion and closes the editor;
// going back closes it without one.
class QXImageEditMaskViewController : public KorvaViewController
{
    Q_OBJECT
public:
    enum MaskOption { TrackWatermark = 1, Doodle = 2 };
    static constexpr double kStrokeWidth = 12; // in photo pixels per 1000 of its width

    QXImageEditMaskViewController(const QImage &image, int maskOption, QObject *parent = nullptr);

    QImage image() const { return m_image; }
    int maskOption() const { return m_maskOption; }
    void setTrackPoint(const TrackPointDataPtr &point) { m_trackPoint = point; }
    TrackPointDataPtr trackPoint() const { return m_trackPoint; }
    void setEditCompletion(std::function<void(const QImage &edited)> completion) { m_completion = std::move(completion); }

    // Strokes in photo coordinates; the canvas adds one per drag.
    QList<QPolygonF> strokes() const { return m_strokes; }
    void addStroke(const QPolygonF &stroke);
    void undoStroke();
    // The photo with the strokes or the watermark drawn in.
    QImage editedImage() const;
    void finishEditing();

    // Where the photo lies on the canvas (aspect fit).
    QRectF photoRectIn(const QSizeF &canvas) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void leave();

    QImage m_image;
    int m_maskOption;
    TrackPointDataPtr m_trackPoint;
    std::function<void(const QImage &)> m_completion;
    QList<QPolygonF> m_strokes;
    ImageEditCanvas *m_canvas = nullptr;
};
