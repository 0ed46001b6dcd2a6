// The common data every map shows: the tracks marked to show on the map and the common
// interest points, kept on the shared instance.
#include "Map/Services/Data/KRMapViewData.h"

#include "Base/Images/ColorHSB.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Platform/Foundation/Shared.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTimer>
#include <QSet>

namespace {

// Turns the plain record delivered by TrackHelper into an overlay object, whose ownership the
// shared pointer takes over from the factory. A record with a value per point becomes a
// ValueAddedTrackPolyLine, one without a plain TrackPolyline; isSameTrackLine later tells the two
// apart by class.
std::shared_ptr<TrackPolyline> makeTrackLine(const TrackPolylineData &data)
{
    std::vector<platform::MapPoint> points;
    points.reserve(size_t(data.mapPoints.size()));
    for (const QPointF &point : data.mapPoints)
        points.push_back({point.x(), point.y()});
    std::shared_ptr<TrackPolyline> line;
    if (data.values)
        line.reset(ValueAddedTrackPolyLine::polylineWithPoints(points,
                                                               std::vector<float>(data.values->begin(), data.values->end())));
    else
        line.reset(TrackPolyline::polylineWithPoints(points));
    line->setTrackIdentifier(data.trackIdentifier);
    // Without a colour in the record the line keeps the one it was created with.
    if (data.lineColor)
        line->setLineColor(data.lineColor);
    line->setRegion({{data.region.centerLatitude, data.region.centerLongitude},
                     {data.region.latitudeDelta, data.region.longitudeDelta}});
    return line;
}

// Clearing the date cancels the pending expiry.
void cancelExpiry(TrackPolyline &line)
{
    if (line.expireDate())
        line.setExpireDate(std::nullopt);
}

// The same for the model of an interest point. It is called on the copies held by the shared
// instance before they are removed, so no expiry is left pending for a point that is no longer
// shown.
void cancelExpiry(InterestPointData &point)
{
    if (point.expireDate())
        point.setExpireDate(std::nullopt);
}

// Whether a shown line draws exactly as a freshly made one would.
bool isSameTrackLine(const platform::Overlay &shownOverlay, const platform::Overlay &madeOverlay)
{
    const auto *shown = qobject_cast<const TrackPolyline *>(&shownOverlay);
    const auto *made = qobject_cast<const TrackPolyline *>(&madeOverlay);
    // Comparing the meta objects rejects a plain line against a value-added one of the same track,
    // which the casts alone would let through. An overlay that is no TrackPolyline matches
    // nothing.
    if (!shown || !made || shown->metaObject() != made->metaObject())
        return false;
    // Region and expiry date are left out on purpose of the comparison: reloadAllCommonOverlays
    // has cancelled the dates by then and copies the region to the line it keeps.
    if (shown->trackIdentifier() != made->trackIdentifier() || shown->tag() != made->tag()
        || shown->lineColor() != made->lineColor() || shown->lineStrokeWidth() != made->lineStrokeWidth()
        || shown->reverse() != made->reverse() || shown->points() != made->points())
        return false;
    const auto *shownValues = qobject_cast<const ValueAddedTrackPolyLine *>(shown);
    const auto *madeValues = qobject_cast<const ValueAddedTrackPolyLine *>(made);
    // Both lines have the same class here, so when the shown one carries no values neither does
    // the made one, and below this check madeValues cannot be null.
    if (!shownValues)
        return true;
    return shownValues->pointsValues() == madeValues->pointsValues() && shownValues->minColor() == madeValues->minColor()
           && shownValues->midColor() == madeValues->midColor() && shownValues->maxColor() == madeValues->maxColor()
           && shownValues->minRefValue() == madeValues->minRefValue()
           && shownValues->midRefValue() == madeValues->midRefValue()
           && shownValues->maxRefValue() == madeValues->maxRefValue();
}

qsizetype tracksShownOnMap()
{
    // A store that returns no list counts as zero shown tracks, which makes the colour choice
    // start at the first palette entry.
    const std::optional<KorvaTrackInfoList> tracks = TrackDataManager::manager()->tracksLoadOnMap();
    return tracks ? tracks->size() : 0;
}

} // namespace

KRMapViewData &KRMapViewData::sharedInstance()
{
    // Must be asked before instance() is called, since that call creates the object. The removal
    // callback is thus set when the instance comes into being and not again on later calls.
    const bool fresh = !platform::Shared<KRMapViewData>::exists();
    KRMapViewData &shared = platform::Shared<KRMapViewData>::instance();
    if (fresh) {
        // An interest point whose expiry comes leaves the common annotations of every map.
        InterestPointData::setMapRemoval(
            [](qint64 interestPointId) { removeInterestPointFromCommonAnnotationsById(interestPointId); });
    }
    return shared;
}

void KRMapViewData::watchTrackLineExpiry(const KROverlayPtr &overlay)
{
    auto *line = qobject_cast<TrackPolyline *>(overlay.get());
    if (!line)
        return;
    // With this as context the connection ends when either the line or the data is destroyed, so
    // the captured pointer cannot outlive the data.
    connect(line, &TrackPolyline::trackLineExpired, this, [this](const QString &trackIdentifier) {
        // The expired line is still inside its own call: the lines leave the data now but are
        // let go only once the event loop turns.
        const KROverlayList keepAlive = m_overlays;
        // Works by track id, not by this one line: all segments of the track and its mark points
        // leave together. The id is copied first, so it does not depend on the signal's argument
        // while lines are being removed.
        removeTracksFromCommonOverlaysByCreateId({QString(trackIdentifier)});
        QTimer::singleShot(0, qApp, [keepAlive] {});
    });
}

// ---- tracks

void KRMapViewData::addTrackToCommonOverlays(const KorvaTrackInfoPtr &track)
{
    if (track)
        addTracksToCommonOverlays(KorvaTrackInfoList{track});
}

void KRMapViewData::addTracksToCommonOverlays(const KorvaTrackInfoList &tracks)
{
    addTracksToCommonOverlays(tracks, std::nullopt);
}

void KRMapViewData::addTracksToCommonOverlays(const KorvaTrackInfoList &tracks, const std::optional<QDateTime> &expireDate)
{
    if (tracks.isEmpty())
        return;
    // Lines and marks of all tracks are collected first and then handed over in one call each,
    // instead of one call per track.
    KRMapViewData &shared = sharedInstance();

    // Only lines shown before this call count as duplicates: two segments of one new track
    // are both added.
    QSet<QString> shownTracks;
    for (const KROverlayPtr &overlay : std::as_const(shared.m_overlays)) {
        if (const auto *line = qobject_cast<const TrackPolyline *>(overlay.get()))
            shownTracks.insert(line->trackIdentifier());
    }

    KROverlayList lines;
    KRAnnotationList marks;
    shared.makeCommonTracks(tracks, expireDate, shownTracks, lines, marks);
    shared.addOverlays(lines);
    shared.addAnnotations(marks, kTrackMarkPointsGroup);
}

void KRMapViewData::makeCommonTracks(const KorvaTrackInfoList &tracks, const std::optional<QDateTime> &expireDate,
                                     const QSet<QString> &shownTracks, KROverlayList &lines, KRAnnotationList &marks)
{
    KRMapViewData &shared = *this;
    // Read once, so every line and mark of this call is in the same system. The callers must add
    // the results before the map source changes, because a later conversion reaches only what the
    // data already holds.
    const quint32 system = shared.coordinateSystem();
    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    for (const KorvaTrackInfoPtr &track : tracks) {
        if (!track)
            continue;
        // A mark holds its track weakly; the common data keeps it so that removing the track
        // by its store id still finds the marks.
        shared.m_commonTracks.insert(track->storeID(), track);
        const KorvaTrackDataPtr data = store->trackDataForTrack(track);
        const TrackMarkListPtr placeMarks = store->placeMarksForTrack(track);
        if (placeMarks && !placeMarks->isEmpty()) {
            // The helper takes base class pointers, and a QList of mark pointers does not convert
            // to that by itself, so the list is rebuilt element by element.
            const QList<BasicPointDataPtr> gps(placeMarks->cbegin(), placeMarks->cend());
            for (const BasicPointDataPtr &mark : TrackHelper::convertGpsAnnotations(gps, system))
                marks.append(KRPointAnnotation::annotationWithPoint(mark));
        }
        // Checked after the marks on purpose: a track whose data cannot be had still contributes
        // its place marks, just no lines.
        if (!data)
            continue;
        // One track can give several lines, all with the same track identifier. The set is not
        // extended in this loop, so the second segment is not taken for a duplicate of the first.
        for (const TrackPolylinePtr &lineData : TrackHelper::getTrackPolylinesFromTrack(data, system, nullptr)) {
            if (!lineData || shownTracks.contains(lineData->trackIdentifier))
                continue;
            const std::shared_ptr<TrackPolyline> line = makeTrackLine(*lineData);
            line->setTag(kCommonTrackLineTag);
            if (expireDate)
                line->setExpireDate(expireDate);
            // Connected even when no date is given; such a line simply has no expiry set by this
            // call.
            shared.watchTrackLineExpiry(line);
            lines.append(line);
        }
    }
}

void KRMapViewData::removeTracksFromCommonOverlaysByCreateId(const QStringList &storeIds)
{
    if (storeIds.isEmpty())
        return;
    KRMapViewData &shared = sharedInstance();
    const QSet<QString> ids(storeIds.cbegin(), storeIds.cend());

    // Lines and marks are gathered first and removed at the end, because removing them here would
    // change the list being walked.
    KROverlayList lines;
    for (const KROverlayPtr &overlay : std::as_const(shared.m_overlays)) {
        auto *line = qobject_cast<TrackPolyline *>(overlay.get());
        if (line && ids.contains(line->trackIdentifier())) {
            // The date is cleared before the line goes, so a line someone else still holds does
            // not expire later and remove a track that was shown again in the meantime.
            cancelExpiry(*line);
            lines.append(overlay);
        }
    }
    KRAnnotationList marks;
    // value() gives an empty list when the group does not exist, so a track without marks needs no
    // special case.
    for (const platform::AnnotationPtr &annotation : shared.m_groups.value(kTrackMarkPointsGroup)) {
        const auto *point = qobject_cast<const KRPointAnnotation *>(annotation.get());
        const TrackPointDataPtr mark = point ? point->trackPoint() : nullptr;
        if (!mark || mark->isNavPoint())
            continue;
        // The track may be gone already, in which case the mark belongs to no id and stays.
        const KorvaTrackInfoPtr track = mark->trackInfo();
        if (track && ids.contains(track->storeID()))
            marks.append(annotation);
    }
    // Only after the marks have been matched: these entries may be the last strong references to
    // the tracks, and without them trackInfo() could come back null and the marks would not be
    // found.
    for (const QString &id : ids)
        shared.m_commonTracks.remove(id);
    shared.removeAnnotationsFromGroup(marks, kTrackMarkPointsGroup);
    shared.removeOverlays(lines);
}

// Brings the common lines in step with the store by comparing instead of clearing. With lines A
// and B shown and B and C freshly made, A is removed, B stays the same object and C is added. Mark
// points are not compared; their group is dropped and built anew.
void KRMapViewData::reloadAllCommonOverlays()
{
    KRMapViewData &shared = sharedInstance();
    // Kept lines must lose their dates too: after a reload a track is shown because the store says
    // so, and an old date would still take it off the map.
    for (const KROverlayPtr &overlay : std::as_const(shared.m_overlays)) {
        if (auto *line = qobject_cast<TrackPolyline *>(overlay.get()))
            cancelExpiry(*line);
    }
    const KorvaTrackInfoList tracks = TrackDataManager::manager()->tracksLoadOnMap().value_or(KorvaTrackInfoList());
    shared.removeAnnotationGroup(kTrackMarkPointsGroup);
    // Emptied before makeCommonTracks, which fills it again with the tracks now shown; clearing it
    // afterwards would leave the new marks without a holder for their tracks.
    shared.m_commonTracks.clear();
    KROverlayList fresh;
    KRAnnotationList marks;
    // The empty set makes it produce a line for every track, including those already shown, as the
    // comparison below needs them all.
    shared.makeCommonTracks(tracks, std::nullopt, {}, fresh, marks);
    // A line that comes out the same stays as it is, so no map draws it again; only the lines
    // of tracks shown or hidden (or changed) come and go.
    KROverlayList gone;
    for (const KROverlayPtr &overlay : std::as_const(shared.m_overlays)) {
        const auto same = std::find_if(fresh.begin(), fresh.end(),
                                       [&](const KROverlayPtr &made) { return isSameTrackLine(*overlay, *made); });
        if (same == fresh.end()) {
            gone.append(overlay);
            continue;
        }
        // The region is the one thing that may differ between lines counted as the same, so the
        // kept line takes over the fresh value.
        if (auto *kept = qobject_cast<TrackPolyline *>(overlay.get()))
            kept->setRegion(qobject_cast<TrackPolyline *>(same->get())->region());
        // Each fresh line is used up by one match, so two identical segments pair off one to one.
        // What is left after the loop is exactly what has to be added.
        fresh.erase(same);
    }
    shared.removeOverlays(gone);
    shared.addOverlays(fresh);
    shared.addAnnotations(marks, kTrackMarkPointsGroup);
}

// ---- interest points

void KRMapViewData::addInterestPointToCommonAnnotations(const InterestPointDataPtr &point)
{
    if (point)
        addInterestPointsToCommonAnnotations(InterestPointList{point});
}

void KRMapViewData::addInterestPointsToCommonAnnotations(const InterestPointList &points)
{
    KRMapViewData &shared = sharedInstance();
    // Duplicates are recognised by interest point id, not by object, since the data holds copies
    // and never the caller's own points.
    QSet<qint64> held;
    for (const platform::AnnotationPtr &annotation : std::as_const(shared.m_annotations)) {
        const auto *holder = qobject_cast<const KRPointAnnotation *>(annotation.get());
        if (const InterestPointDataPtr point = holder ? holder->interestPoint() : nullptr)
            held.insert(point->interestPointID());
    }
    KRAnnotationList copies;
    for (const InterestPointDataPtr &point : points) {
        if (!point || held.contains(point->interestPointID()))
            continue;
        // The group tag and the converted coordinate are written to the copy. The caller's point
        // keeps its GPS coordinate, which is why the conversion reads from point and not from an
        // already converted place.
        const InterestPointDataPtr copy = point->copy();
        copy->setGroupTag(kCommonInterestPointTag);
        const auto converted = KRLocationConverter::mapCoordinateFromGpsCoordinate(
            {point->latitude(), point->longitude()}, shared.coordinateSystem());
        copy->setCoordinate(converted.latitude, converted.longitude);
        copies.append(KRPointAnnotation::annotationWithPoint(copy));
    }
    shared.addAnnotations(copies);
}

void KRMapViewData::removeInterestPointFromCommonAnnotationsById(qint64 interestPointId)
{
    removeInterestPointsFromCommonAnnotationsWithIds({interestPointId});
}

void KRMapViewData::removeInterestPointsFromCommonAnnotationsWithIds(const QList<qint64> &interestPointIds)
{
    if (interestPointIds.isEmpty())
        return;
    KRMapViewData &shared = sharedInstance();
    const QSet<qint64> ids(interestPointIds.cbegin(), interestPointIds.cend());
    KRAnnotationList found;
    for (const platform::AnnotationPtr &annotation : std::as_const(shared.m_annotations)) {
        const auto *holder = qobject_cast<const KRPointAnnotation *>(annotation.get());
        const InterestPointDataPtr point = holder ? holder->interestPoint() : nullptr;
        if (!point || !ids.contains(point->interestPointID()))
            continue;
        cancelExpiry(*point);
        found.append(annotation);
        // Stops early once as many are found as were asked for, relying on an id being held once.
        // For the ids 7 and 7 only one annotation is found, the count of 2 is not reached and the
        // loop just runs to its end.
        if (found.size() == interestPointIds.size())
            break;
    }
    shared.removeAnnotations(found);
}

void KRMapViewData::reloadAllCommonAnnotations()
{
    KRMapViewData &shared = sharedInstance();
    for (const platform::AnnotationPtr &annotation : std::as_const(shared.m_annotations)) {
        const auto *holder = qobject_cast<const KRPointAnnotation *>(annotation.get());
        if (const InterestPointDataPtr point = holder ? holder->interestPoint() : nullptr)
            cancelExpiry(*point);
    }
    // A copy is passed on, because removeAnnotations takes a reference and changes the very list
    // it would otherwise be reading.
    const KRAnnotationList shown = shared.m_annotations;
    shared.removeAnnotations(shown);
    // Has to follow the removal: points whose ids are still held would be skipped. With the
    // setting off the common annotations simply stay empty.
    if (SettingManager::defaultManager().shouldDisplayCommonInterestPoints())
        addInterestPointsToCommonAnnotations(KDInterestedPointManager::manager()->getCommonInterestPoint());
}

// ---- track colours

QString KRMapViewData::getAvailableTrackColorString()
{
    const QStringList palette = SettingManager::defaultManager().loadTrackLineColorHexs();
    const qsizetype shown = tracksShownOnMap();
    // The number of shown tracks is the index. With a palette of 5 colours and 2 tracks shown the
    // entry at index 2, the third, is taken; with 5 shown the palette is used up and a random
    // colour follows.
    if (shown < palette.size()) {
        // Written back in the one hex form, whatever form the setting holds.
        const QColor color = ColorHSB::colorFromHexRGB(palette.at(shown)).value_or(QColor(Qt::black));
        return ColorHSB::hexString(color).value_or(palette.at(shown));
    }
    QRandomGenerator *random = QRandomGenerator::global();
    // bounded(256) gives 0 to 255, so each channel lies between 0 and 1 and the colour is valid
    // and opaque.
    const QColor color = QColor::fromRgbF(float(random->bounded(256) / 255.0), float(random->bounded(256) / 255.0),
                                          float(random->bounded(256) / 255.0));
    return *ColorHSB::hexString(color);
}

QColor KRMapViewData::getAvailableTrackColor()
{
    // Past the palette every call draws a new random colour, so a caller needing both text and
    // colour should derive one from the other rather than call both functions.
    return ColorHSB::colorFromHexRGB(getAvailableTrackColorString()).value_or(QColor(Qt::red));
}
