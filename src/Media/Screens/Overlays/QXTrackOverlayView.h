#pragma once

#include "Media/Screens/Editor/QXBaseOverlayView.h"
#include "Media/Logic/Overlays/QXTrackOverlayLogic.h"

#include <QImage>
#include <QString>

class KRButton;
class QLabel;
class QXTrackThumbBox;

// The track watermark over a photo taken on a track: the track's line in a framed box at the
// top right with the logo under it, and at the bottom, stacked upwards, the user line, the
// place, the altitude, the time since the start and, largest, the distance. The back and
// share buttons above the photo stay out of the picture. Everything is drawn by widgets and
// painters, so the editor can render the overlay at the photo's own resolution.
class QXTrackOverlayView : public QXBaseOverlayView
{
    Q_OBJECT
public:
    explicit QXTrackOverlayView(QWidget *parent = nullptr);
    ~QXTrackOverlayView() override;

    TrackPointDataPtr trackPoint() const { return m_trackPoint; }
    // Each stores the value and reloads every figure.
    void setTrackPoint(const TrackPointDataPtr &point);
    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &track);

    // Computes the figures from the mark point and the track, asks for the place name when
    // the point has no address, and draws the track line off the main thread.
    void reloadData() override;
    void prepareSnapshotImage() override;
    void endSnapshotImage() override;

    QImage thunbImage() const { return m_thunbImage; }
    void setThunbImage(const QImage &image);
    double distence() const { return m_distence; }
    void setDistence(double metres);
    QString durationString() const { return m_durationString; }
    void setDurationString(const QString &text);
    double altitude() const { return m_altitude; }
    void setAltitude(double metres);
    QString nameString() const { return m_nameString; }
    void setNameString(const QString &text);

    // True from a reload that draws a track line until its picture is shown.
    bool isDrawingThumbnail() const { return m_thumbnailGeneration != m_shownThumbnailGeneration; }

    QWidget *thunbContainer() const;
    QWidget *logoImageView() const { return m_logoImageView; }
    QLabel *distenceLabel() const { return m_distenceLabel; }
    QLabel *durationLabel() const { return m_durationLabel; }
    QLabel *altitudeLabel() const { return m_altitudeLabel; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *userLabel() const { return m_userLabel; }
    KRButton *backButton() const { return m_backButton; }
    KRButton *shareButton() const { return m_shareButton; }

    void backButtonDidPressed();
    void shareButtonDidPressed();

    // Fits the watermark to the photo's rectangle (asked from the delegate each time).
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setupViews();
    void geocodePlaceName(const TrackPointDataPtr &point);
    void drawThumbnail(const KorvaTrackDataPtr &track);

    TrackPointDataPtr m_trackPoint;
    KorvaTrackDataPtr m_trackData;
    QImage m_thunbImage;
    double m_distence = 0;
    QString m_durationString;
    double m_altitude = 0;
    QString m_nameString;
    QXTrackOverlayLogic::Fonts m_fonts;

    QXTrackThumbBox *m_thunbContainer = nullptr;
    QWidget *m_logoImageView = nullptr;
    QLabel *m_distenceLabel = nullptr;
    QLabel *m_durationLabel = nullptr;
    QLabel *m_altitudeLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_userLabel = nullptr;
    KRButton *m_backButton = nullptr;
    KRButton *m_shareButton = nullptr;
    quint64 m_thumbnailGeneration = 0;
    quint64 m_shownThumbnailGeneration = 0;
};
