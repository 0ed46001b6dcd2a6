/*
 * Lists the album folder's photos and turns the chosen ones into mark points on a track. The
 * constructor fills m_photos, the table shows it, and tapping or autoSelect changes its chosen
 * flags. confirm copies the chosen photos and the track's first segment, then a background job
 * runs placeIndex and markForPhoto on them; both are static, so the job touches no screen state.
 * Progress and marks return to the main thread, where finished clears m_importing and calls the
 * delegate. Track data and time range are read at the moment of autoSelect or confirm, so they
 * must be set before.
 */
#include "Points/Marks/AddPhotosViewController.h"

#include "Controls/Images/PhotoAlbum.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableViewCell.h"
#include "Points/Marks/MarkPointMedia.h"
#include "Tools/Track/TrackHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

#include <cmath>

// Exiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace {

const QString kCellId = QStringLiteral("trackPhoto");

using platform::keytext::text;

// Adds the three EXIF rationals as degrees, minutes and seconds, dividing the i-th by 60 to the
// power i: 39/1, 54/1, 30/1 gives 39 + 0.9 + 0.00833 = 39.90833. The value turns negative only
// when the reference tag starts with the given letter; a missing or empty reference leaves it
// positive.
std::optional<double> degrees(const Exiv2::ExifData &exif, const char *key, const char *refKey, char negative)
{
    const auto value = exif.findKey(Exiv2::ExifKey(key));
    if (value == exif.end() || value->count() < 3)
        return std::nullopt;
    double result = 0;
    for (int i = 0; i < 3; ++i) {
        const Exiv2::Rational part = value->toRational(i);
        // A zero denominator makes the whole coordinate unknown; skipping just that part would put
        // the photo in a wrong place.
        if (part.second == 0)
            return std::nullopt;
        result += double(part.first) / part.second / std::pow(60.0, i);
    }
    const auto ref = exif.findKey(Exiv2::ExifKey(refKey));
    if (ref != exif.end() && !ref->toString().empty() && ref->toString().front() == negative)
        result = -result;
    return result;
}

// The photo's full-screen image: the longer side at most 1920 pixels.
QImage fullScreenImage(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so the saved copy is upright without needing
    // that tag.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    const int longer = qMax(image.width(), image.height());
    // One factor serves both sides: 4000 by 3000 is scaled by 0.48 to 1920 by 1440. Smaller
    // pictures keep their size, and an unreadable file gives a null image, which passes through
    // unchanged.
    if (longer > 1920)
        image = image.scaled(image.size() * (1920.0 / longer), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

AddPhotosViewController::AddPhotosViewController(QObject *parent) : KorvaViewController(parent)
{
    const QDir album(PhotoAlbum::albumFolder());
    // Newest first by the file's modification time, which can differ from the EXIF date shown in
    // the row. The name filters ignore case, so .JPG files are listed too.
    const QFileInfoList files = album.entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png")},
                                                    QDir::Files, QDir::Time);
    for (const QFileInfo &file : files)
        m_photos.append(readPhoto(file.absoluteFilePath()));
}

AddPhotosViewController::~AddPhotosViewController()
{
    // The table holds plain pointers to this object as data source and delegate; they are cleared
    // here so that a table that outlives it has nothing stale to call.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

AlbumPhoto AddPhotosViewController::readPhoto(const QString &path)
{
    AlbumPhoto photo;
    photo.path = path;
    // Set before the metadata is opened, so the date is already filled in if Exiv2 throws below.
    photo.date = QFileInfo(path).lastModified();
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        const Exiv2::ExifData &exif = image->exifData();
        const auto original = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
        if (original != exif.end()) {
            // The EXIF text carries no time zone and is therefore read as local time. Text that
            // doesn't fit the pattern gives an invalid date, and the file's time is kept.
            const QDateTime taken = QDateTime::fromString(QString::fromStdString(original->toString()), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
            if (taken.isValid())
                photo.date = taken;
        }
        const auto latitude = degrees(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", 'S');
        const auto longitude = degrees(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", 'W');
        // Half a position is of no use: with either value missing the location stays empty and
        // placeIndex goes by time.
        if (latitude && longitude)
            photo.location = QGeoCoordinate(*latitude, *longitude);
    } catch (const Exiv2::AnyError &) {
        // No metadata: the file's own time stands.
    }
    return photo;
}

// Tries position first, then time. A photo taken less than 100 m from the track gets the nearest
// point, even in a one-point segment or when its date disagrees; a photo further off is treated
// like one without a position.
std::optional<quint64> AddPhotosViewController::placeIndex(const AlbumPhoto &photo, const TrackSegment &segment, bool handDrawn)
{
    const quint64 n = segment.pointCount();
    if (photo.location && n > 0) {
        double distance = 0;
        const quint64 nearest = TrackHelper::findClosestTrackPointFromTrackSegment(segment, *photo.location, &distance);
        if (distance < kNearTrackMetres)
            return nearest;
    }
    if (n < 2)
        return std::nullopt;
    // The times of a hand-drawn track aren't compared with the photo's date; the photo goes to the
    // first point.
    if (handDrawn)
        return 0;
    if (!photo.date.isValid())
        return std::nullopt;
    // Point times are seconds since the epoch, so the photo's date is brought to the same unit.
    const double t = double(photo.date.toSecsSinceEpoch());
    const TrackPointsSegment points = segment.pointsSegment();
    if (t <= points[0].time)
        return 0;
    // Between two points the earlier one wins. With times 100, 110, 120 a photo at 115 gets index
    // 1, one at 110 also 1, and one at 130 falls through to the last point, index 2.
    for (quint64 i = 0; i + 1 < n; ++i) {
        if (points[qint32(i)].time == t)
            return i;
        if (points[qint32(i)].time < t && t < points[qint32(i + 1)].time)
            return i;
    }
    if (points[qint32(n - 1)].time == t)
        return n - 1;
    // After the end: only a segment of more than two points takes its last point.
    return n > 2 ? std::optional<quint64>(n - 1) : std::nullopt;
}

TrackPointDataPtr AddPhotosViewController::markForPhoto(const AlbumPhoto &photo, const TrackSegment &segment, quint64 index, bool handDrawn)
{
    // Checked before the picture is saved, so a bad index leaves no stored file behind.
    if (index >= segment.pointCount())
        return nullptr;
    const KorvaFileInfoPtr picture = MarkPointMedia::savePicture(fullScreenImage(photo.path), kPhotoQuality);
    if (!picture)
        return nullptr;
    const TrackPointRecord record = segment.pointAtIndex(index);
    auto mark = std::make_shared<TrackPointData>();
    mark->setPointType(TrackPointData::kMarkPointType);
    // The mark takes the track point's position and altitude, not the photo's own location, so it
    // sits exactly on the line.
    mark->setCoordinate(record.latitude, record.longitude);
    mark->setAltitude(record.altitude);
    // The time also comes from the track point, in seconds turned into milliseconds. A point with
    // no time above zero leaves the mark's creation time unset.
    if (handDrawn)
        mark->setCreateTime(platform::Clock::now());
    else if (record.time > 0)
        mark->setCreateTime(QDateTime::fromMSecsSinceEpoch(qint64(record.time * 1000), Qt::UTC));
    mark->setFileInfo(picture->encode());
    return mark;
}

void AddPhotosViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(text("导入照片"));
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    // The button callbacks hold a guarded pointer, which becomes null when the screen is
    // destroyed, so a late tap does nothing.
    QPointer<AddPhotosViewController> self(this);
    auto *automatic = new platform::BarButtonItem(text("自动选择"), platform::BarButtonItem::Style::Plain,
                                                  [self](platform::BarButtonItem *) {
                                                      if (self)
                                                          self->autoSelect();
                                                  },
                                                  navigationItem());
    auto *done = new platform::BarButtonItem(text("确定"), platform::BarButtonItem::Style::Done,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->confirm();
                                             },
                                             navigationItem());
    navigationItem()->setRightBarButtonItems({done, automatic});
    // Gives the new table its geometry at once instead of waiting for the next layout pass.
    viewDidLayoutSubviews();
}

void AddPhotosViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
}

void AddPhotosViewController::setPhotos(const QList<AlbumPhoto> &photos)
{
    m_photos = photos;
    if (m_tableView)
        m_tableView->reloadData();
}

void AddPhotosViewController::toggle(int row)
{
    // Rows outside the list are ignored, since indexing m_photos with them would be invalid.
    if (row < 0 || row >= m_photos.size())
        return;
    m_photos[row].chosen = !m_photos[row].chosen;
    if (m_tableView)
        m_tableView->reloadData();
}

void AddPhotosViewController::autoSelect()
{
    // Whole seconds, both ends included.
    const qint64 from = m_minTime.isValid() ? m_minTime.toSecsSinceEpoch() : 0;
    // Without an end time the limit is -1, so no photo dated 1970 or later can match.
    const qint64 to = m_maxTime.isValid() ? m_maxTime.toSecsSinceEpoch() : -1;
    int found = 0;
    for (AlbumPhoto &photo : m_photos) {
        const qint64 taken = photo.date.isValid() ? photo.date.toSecsSinceEpoch() : -2;
        // Overwrites each flag, so earlier manual choices outside the range are lost. Fractions
        // are dropped on both sides: with a start of 10:00:00.7, a photo taken at 10:00:00 still
        // counts.
        photo.chosen = photo.date.isValid() && taken >= from && taken <= to;
        found += photo.chosen;
    }
    if (m_tableView)
        m_tableView->reloadData();
    ViewProgress::showMessage(view(), found > 0 ? text("已选择该轨迹时间范围内的所有照片") : text("没有找到该轨迹时间范围内的照片，请手动选择"));
}

void AddPhotosViewController::confirm()
{
    // A second tap during an import would otherwise store the pictures twice.
    if (m_importing)
        return;
    QList<AlbumPhoto> chosen;
    for (const AlbumPhoto &photo : std::as_const(m_photos))
        if (photo.chosen)
            chosen.append(photo);
    if (chosen.isEmpty()) {
        ViewProgress::showMessage(view(), text("请选择要导入的照片"));
        return;
    }
    m_importing = true;
    // Only the first segment is used. Without track data an empty segment stands in, and the job
    // still runs through to finished.
    const TrackSegment segment = m_trackData && !m_trackData->trackSegments().isEmpty() ? m_trackData->trackSegments().first() : TrackSegment();
    const bool handDrawn = m_trackData && m_trackData->trackInfo() && m_trackData->trackInfo()->sourceType() == 1;
    ViewProgress::startLoadingWithText(view(), text("正在导入照片..."));
    // m_alive goes with this object's members, before the QObject part clears QPointers. The job
    // just carries both handles along; they are tested on the main thread, before the screen is
    // used.
    std::weak_ptr<int> alive = m_alive;
    QPointer<AddPhotosViewController> self(this);
    // One photo after another off the main thread; the progress and the result on it.
    platform::Dispatch::async(platform::QueuePriority::Default, [self, alive, chosen, segment, handDrawn] {
        // Marks keep the order of the photo list, not the order along the track. A photo without a
        // place or a stored picture is left out but still counts in the progress.
        TrackPointDataList marks;
        for (qsizetype i = 0; i < chosen.size(); ++i) {
            const std::optional<quint64> at = placeIndex(chosen.at(i), segment, handDrawn);
            if (at) {
                if (TrackPointDataPtr mark = markForPhoto(chosen.at(i), segment, *at, handDrawn))
                    marks.append(mark);
            }
            const int done = int(i + 1);
            const int total = int(chosen.size());
            platform::Dispatch::asyncOnMain([self, alive, done, total] {
                if (alive.lock() && self)
                    ViewProgress::startLoadingWithText(self->view(), text("%@(%d/%d)")
                                                                         .replace(QStringLiteral("%@"), text("正在导入照片..."))
                                                                         .replace(QStringLiteral("%d/%d"), QStringLiteral("%1/%2").arg(done).arg(total)));
            });
        }
        platform::Dispatch::asyncOnMain([self, alive, marks] {
            if (alive.lock() && self)
                self->finished(marks);
        });
    });
}

void AddPhotosViewController::finished(const TrackPointDataList &marks)
{
    // Cleared before the delegate is called, so the delegate may start another import. The list of
    // marks can be empty, and the delegate is told even then.
    m_importing = false;
    ViewProgress::stopLoadingAnimated(view(), false);
    if (m_delegate)
        m_delegate->addPhotosViewControllerDidSelectMarkPoints(this, marks);
}

int AddPhotosViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_photos.size());
}

platform::TableViewCell *AddPhotosViewController::cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kCellId);
    const AlbumPhoto &photo = m_photos.at(indexPath.row);
    QImageReader reader(photo.path);
    // Asks the reader for a thumbnail, so the row doesn't keep the full-size picture in memory.
    reader.setScaledSize(QSize(56, 56));
    cell->imageView()->setImage(reader.read());
    cell->textLabel()->setText(QFileInfo(photo.path).fileName());
    if (cell->detailTextLabel())
        cell->detailTextLabel()->setText(QLocale::c().toString(photo.date, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Set in both cases, because a reused cell may still carry the checkmark of another photo.
    cell->setAccessoryType(photo.chosen ? platform::TableViewCell::AccessoryType::Checkmark : platform::TableViewCell::AccessoryType::None);
    return cell;
}

void AddPhotosViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // The checkmark alone shows the choice, so the row's highlight is removed at once.
    tableView->deselectRowAtIndexPath(indexPath, false);
    toggle(indexPath.row);
}
