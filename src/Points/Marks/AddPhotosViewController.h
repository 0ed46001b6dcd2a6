#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Model/KorvaTrackData.h"

#include <QDateTime>
#include <QGeoCoordinate>
#include <QPointer>

#include <optional>

class AddPhotosViewController;

class AddPhotosViewControllerDelegate
{
public:
    virtual ~AddPhotosViewControllerDelegate() = default;
    virtual void addPhotosViewControllerDidSelectMarkPoints(AddPhotosViewController *screen, const TrackPointDataList &marks) = 0;
};

// A photo of the album as the importer sees it: when it was taken and where, if it says.
struct AlbumPhoto
{
    QString path;
    QDateTime date;
    std::optional<QGeoCoordinate> location;
    bool chosen = false;
};

// The album photos to import into a track as mark points. "自动选择" picks the photos taken
// while the track ran; "确定" places each chosen photo on the track (by where it was taken,
// else by when) and hands the marks made to the delegate.
class AddPhotosViewController : public KorvaViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kNearTrackMetres = 100;
    static constexpr int kPhotoQuality = 67;

    explicit AddPhotosViewController(QObject *parent = nullptr);
    ~AddPhotosViewController() override;

    void setMinTime(const QDateTime &time) { m_minTime = time; }
    void setMaxTime(const QDateTime &time) { m_maxTime = time; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    void setDelegate(AddPhotosViewControllerDelegate *delegate) { m_delegate = delegate; }

    const QList<AlbumPhoto> &photos() const { return m_photos; }
    void setPhotos(const QList<AlbumPhoto> &photos);
    void toggle(int row);
    void autoSelect();
    void confirm();
    bool isImporting() const { return m_importing; }
    platform::TableView *tableView() const { return m_tableView; }

    // Date (the EXIF original date, else the file's time) and GPS position of a photo file.
    static AlbumPhoto readPhoto(const QString &path);
    // The index of the segment point a photo belongs at, or none.
    static std::optional<quint64> placeIndex(const AlbumPhoto &photo, const TrackSegment &segment, bool handDrawn);
    // The mark for a photo at that point, its picture stored as a new file; null when the
    // photo cannot be read or stored.
    static TrackPointDataPtr markForPhoto(const AlbumPhoto &photo, const TrackSegment &segment, quint64 index, bool handDrawn);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 70; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void finished(const TrackPointDataList &marks);

    QDateTime m_minTime;
    QDateTime m_maxTime;
    KorvaTrackDataPtr m_trackData;
    AddPhotosViewControllerDelegate *m_delegate = nullptr;
    QList<AlbumPhoto> m_photos;
    bool m_importing = false;
    QPointer<platform::TableView> m_tableView;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
