#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Media/Screens/Editor/QXBaseOverlayView.h"
#include "Media/Logic/Editor/QXImageEditMaskLogic.h"
#include "Platform/UI/ImageView.h"
#include "Media/MediaRoutes.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>

class KorvaTrackData;
class TrackPointData;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;
using TrackPointDataPtr = std::shared_ptr<TrackPointData>;

// The full-screen photo editor: one photo with one overlay over it (a sticker, the track
// watermark or a doodle). Confirming hands a new picture, at the photo's own resolution, with
// the overlay drawn in, to the completion; the photo given stays as it was. Other subsystems
// open it through `MediaRoutes::openPhotoEditor`.
class QXImageEditMaskViewController : public KorvaViewController, public QXOverlayViewDelegate
{
    Q_OBJECT
public:
    using EditCompletion = std::function<void(const QImage &edited)>;

    // Options are QXImageEditMaskLogic::Option; any other value shows the photo alone.
    QXImageEditMaskViewController(const QImage &image, unsigned maskOption, QObject *parent = nullptr);
    // The track watermark of a mark point, or of a track.
    QXImageEditMaskViewController(const QImage &image, const TrackPointDataPtr &trackPoint, QObject *parent = nullptr);
    QXImageEditMaskViewController(const QImage &image, const KorvaTrackDataPtr &trackData, QObject *parent = nullptr);
    ~QXImageEditMaskViewController() override;

    QImage originImage() const { return m_originImage; }
    unsigned option() const { return m_option; }
    TrackPointDataPtr trackPoint() const { return m_trackPoint; }
    // Both also reach a loaded watermark overlay.
    void setTrackPoint(const TrackPointDataPtr &trackPoint);
    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &trackData);
    void setEditCompletion(EditCompletion completion) { m_editCompletion = std::move(completion); }

    QWidget *contentView() const { return m_contentView; }
    platform::ImageView *baseImageView() const { return m_baseImageView; }
    QXBaseOverlayView *overlayView() const { return m_overlayView; }

    // The photo with the overlay drawn over it at the photo's size (null without a photo);
    // saved to the album too when the setting asks for it.
    QImage captureImage();
    // Where the photo is shown, in the picture area's coordinates.
    QRectF caculateEditRect() const;
    static QSizeF fitSize(const QSizeF &size, const QSizeF &box) { return QXImageEditMaskLogic::fitSize(size, box); }
    // Pops the editor, or dismisses its own stack; then announces the mark point, if any.
    void dismiss();

    // QXOverlayViewDelegate
    std::optional<QRectF> editRectForOverlayView(QXBaseOverlayView *overlay) override;
    void overlayViewBackButtonDidPressed(QXBaseOverlayView *overlay, QWidget *control) override;
    void overlayViewDoneButtonDidPressed(QXBaseOverlayView *overlay, QWidget *control) override;
    void overlayViewShareButtonDidPressed(QXBaseOverlayView *overlay, QWidget *control) override;

    bool hideNavigationBarOnViewAppear() override { return true; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void layoutContent();

    QImage m_originImage;
    unsigned m_option = QXImageEditMaskLogic::Sticker;
    TrackPointDataPtr m_trackPoint;
    KorvaTrackDataPtr m_trackData;
    EditCompletion m_editCompletion;
    QPointer<QWidget> m_contentView;
    QPointer<platform::ImageView> m_baseImageView;
    QPointer<QXBaseOverlayView> m_overlayView;
};
