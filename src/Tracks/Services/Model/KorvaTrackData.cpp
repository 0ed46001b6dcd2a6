/*
 * Holds a track's points and place marks together with its summary, and derives the summary's
 * figures from the points. The segment list and the mark list are shared with the summary, so each
 * replacement has to be handed on to it. Changes to the points build a new segment list and swap
 * it in, leaving holders of the old one undisturbed. Statistics are recalculated on request, and
 * the kilometre posts rely on the mileage they leave behind.
 */
#include "Tracks/Services/Model/KorvaTrackData.h"

#include "Tracks/Services/Model/TrackArchive.h"
#include "Tracks/Services/Model/TrackGeodesy.h"

#include <QLoggingCategory>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcTrackData, "pendari.tracks.data")

namespace {

// How a track's mileage grows, step by step: the ground distance of each step, plus, at a
// step whose altitude lies 20 m or more from the last such step's, the length that climb adds
// over the ground since then. Kilometre posts are measured on the same walk so that they
// match the mileage shown beside them.
class MileageWalk
{
public:
    struct Step
    {
        double length = 0; // metres added to the mileage
        double climb = 0;  // the altitude change counted as climbing, 0 when none
    };

    explicit MileageWalk(const TrackPointRecord *points) : m_points(points) {}

    // The step from point j - 1 to point j, j rising from 1.
    Step step(qint32 j)
    {
        const TrackPointRecord &prev = m_points[j - 1];
        const TrackPointRecord &point = m_points[j];
        Step out;
        out.length = trackgeo::groundDistance(prev, point);
        const TrackPointRecord &reference = m_points[m_reference];
        const double dz = point.altitude - reference.altitude;
        // Altitudes 100, 110 and 121 give nothing at 110, then a climb of 21 at 121, measured from
        // the first point. Small ups and downs of the fixes therefore do not add up to climbing.
        if (std::abs(dz) >= 20) {
            out.climb = dz;
            out.length += trackgeo::spatialDistance(reference, point) - trackgeo::groundDistance(reference, point);
            // The reference moves only at a counted climb, so slow ascents still accumulate. It
            // also makes the walk stateful: steps must be taken in order, without skipping.
            m_reference = j;
        }
        return out;
    }

private:
    const TrackPointRecord *m_points;
    qint32 m_reference = 0;
};

QDateTime dateOfSeconds(double seconds)
{
    // Rounds to the nearest millisecond rather than cutting off, since fractional seconds are
    // seldom exact in a double.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

double secondsOfDate(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

bool earlierCreateTime(const TrackPointDataPtr &a, const TrackPointDataPtr &b)
{
    const QDateTime ta = a->createTime();
    const QDateTime tb = b->createTime();
    // Marks without a time sort before those with one, and two without are equal, which keeps this
    // a strict ordering as the sort requires.
    if (!ta.isValid() || !tb.isValid())
        return !ta.isValid() && tb.isValid();
    return ta < tb;
}

} // namespace

TrackMilepost TrackMilepost::fromBytes(const char *bytes)
{
    // Four fields of 8 bytes each at offsets 0, 8, 16 and 24, little-endian on every host; toBytes
    // must keep the same layout.
    return {qFromLittleEndian<qint64>(bytes), qFromLittleEndian<qint64>(bytes + 8),
            qFromLittleEndian<double>(bytes + 16), qFromLittleEndian<double>(bytes + 24)};
}

void TrackMilepost::toBytes(char *bytes) const
{
    qToLittleEndian<qint64>(kilometre, bytes);
    qToLittleEndian<qint64>(pointIndex, bytes + 8);
    qToLittleEndian<double>(latitude, bytes + 16);
    qToLittleEndian<double>(longitude, bytes + 24);
}

QList<TrackMilepost> TrackMilepost::listFromData(const QByteArray &data)
{
    QList<TrackMilepost> posts;
    // An incomplete record at the end of the data is ignored.
    for (qsizetype at = 0; at + kSize <= data.size(); at += kSize) {
        const TrackMilepost post = fromBytes(data.constData() + at);
        // The list ends at the first slot without a valid index. getMilepost starts from a zeroed
        // buffer and writes indexes from 1 up, so a slot it did not fill reads as 0 and stops
        // here.
        if (post.pointIndex < 1)
            break;
        posts.append(post);
    }
    return posts;
}

KorvaTrackDataPtr KorvaTrackData::create(const TrackSegmentList &segments,
                                         const std::optional<TrackPointDataList> &placeMarks,
                                         const KorvaTrackInfoPtr &trackInfo)
{
    KorvaTrackDataPtr data(new KorvaTrackData());
    // The summary must be in place before the marks and segments are set, because both setters use
    // it at once. A given summary is adopted, not copied, and from here on refers to this data.
    data->m_trackInfo = trackInfo ? trackInfo : KorvaTrackInfo::create();
    data->m_trackInfo->setTrackData(data);
    data->setPlaceMarks(placeMarks.value_or(TrackPointDataList()));
    data->setTrackSegments(segments);
    return data;
}

void KorvaTrackData::linkSummary()
{
    // shared_from_this needs an object already owned by a shared_ptr, which create sees to before
    // any setter runs.
    m_trackInfo->setTrackData(shared_from_this());
    m_trackInfo->setTrackSegments(m_trackSegments);
    // The summary gets the same list object, not a copy. Whenever m_placeMarks is replaced or
    // reset this has to run again, or the summary would keep the old list and count.
    m_trackInfo->setPlaceMarks(m_placeMarks);
    m_trackInfo->setMarkPointCount(m_placeMarks ? quint64(m_placeMarks->size()) : 0);
    if (m_placeMarks) {
        for (const TrackPointDataPtr &mark : *m_placeMarks)
            mark->setTrackInfo(m_trackInfo);
    }
}

void KorvaTrackData::setTrackSegments(const TrackSegmentList &segments)
{
    // A fresh constant list is made on each call, so whoever holds the previous one still sees the
    // previous points.
    m_trackSegments = std::make_shared<const TrackSegmentList>(segments);
    m_trackInfo->setTrackSegments(m_trackSegments);
}

void KorvaTrackData::setTrackSegments(const TrackSegmentListPtr &segments)
{
    // Null becomes an empty list, because the other methods dereference m_trackSegments without
    // checking it.
    m_trackSegments = segments ? segments : std::make_shared<const TrackSegmentList>();
    m_trackInfo->setTrackSegments(m_trackSegments);
}

void KorvaTrackData::setPlaceMarks(const std::shared_ptr<TrackPointDataList> &marks)
{
    // Shares the caller's list, so later additions here show up there as well; null means there is
    // no list. The overload below makes a list of its own, though the marks in it are still the
    // same objects.
    m_placeMarks = marks;
    linkSummary();
}

void KorvaTrackData::setPlaceMarks(const TrackPointDataList &marks)
{
    m_placeMarks = std::make_shared<TrackPointDataList>(marks);
    linkSummary();
}

void KorvaTrackData::addPlaceMarks(const TrackPointDataList &marks)
{
    qint64 next = 1;
    if (!m_placeMarks) {
        m_placeMarks = std::make_shared<TrackPointDataList>();
    } else {
        // Finds the highest number held, so that new marks continue after it: with marks up to 7,
        // the first unnumbered one becomes 8.
        for (const TrackPointDataPtr &held : *m_placeMarks)
            next = std::max(next, held->pointNum());
    }
    for (const TrackPointDataPtr &mark : marks) {
        if (!mark)
            continue;
        // 0 means unnumbered; a mark that brings its own number keeps it.
        if (mark->pointNum() == 0)
            mark->setPointNum(++next);
        mark->setTrackInfo(m_trackInfo);
        m_placeMarks->append(mark);
    }
    // The stable sort leaves marks with equal or missing times in the order they were added.
    std::stable_sort(m_placeMarks->begin(), m_placeMarks->end(), earlierCreateTime);
    linkSummary();
}

void KorvaTrackData::removePlaceMarks(const TrackPointDataList &marks)
{
    if (!m_placeMarks)
        return;
    // Removing everything drops the list itself rather than leaving an empty one. It also covers a
    // caller passing the held list, which the loop below would otherwise change while walking it.
    if (marks == *m_placeMarks) {
        m_placeMarks.reset();
    } else {
        QList<TrackPointDataPtr> doomed;
        for (const TrackPointDataPtr &mark : marks) {
            if (!mark)
                continue;
            // The very same object is taken out directly; the looser comparison by number, or by
            // time and place, is only for marks that are not held themselves.
            if (m_placeMarks->contains(mark)) {
                m_placeMarks->removeOne(mark);
                continue;
            }
            for (const TrackPointDataPtr &held : *m_placeMarks) {
                // Matches are collected and removed after the loops, since removing here would
                // invalidate the iteration over the held marks.
                if (held->isTheSameToPoint(mark.get()))
                    doomed.append(held);
            }
        }
        m_placeMarks->removeIf([&](const TrackPointDataPtr &held) { return doomed.contains(held); });
    }
    linkSummary();
}

std::optional<QGeoPositionInfo> KorvaTrackData::firstPoint() const
{
    // Only the first segment is looked at: when it is empty there is no first point, even if later
    // segments have some. lastPoint treats the last segment the same way.
    if (m_trackSegments->isEmpty() || m_trackSegments->first().isEmpty())
        return std::nullopt;
    return trackgeo::locationFromRecord(m_trackSegments->first().pointAtIndex(0));
}

std::optional<QGeoPositionInfo> KorvaTrackData::lastPoint() const
{
    if (m_trackSegments->isEmpty() || m_trackSegments->last().isEmpty())
        return std::nullopt;
    const TrackSegment &last = m_trackSegments->last();
    return trackgeo::locationFromRecord(last.pointAtIndex(last.pointCount() - 1));
}

TrackPointsSegment KorvaTrackData::trackPointsAtSegments(qint32 segmentIndex) const
{
    if (segmentIndex < 0 || segmentIndex >= m_trackSegments->size())
        return {};
    return m_trackSegments->at(segmentIndex).pointsSegment();
}

TrackPointRecord KorvaTrackData::pointAtIndex(quint64 pointIndex, qint32 segmentIndex) const
{
    // An index outside the list yields a default record instead of failing; coordinateAtIndex
    // passes that record's position on.
    if (segmentIndex < 0 || segmentIndex >= m_trackSegments->size())
        return {};
    return m_trackSegments->at(segmentIndex).pointAtIndex(pointIndex);
}

QGeoCoordinate KorvaTrackData::coordinateAtIndex(quint64 pointIndex, qint32 segmentIndex) const
{
    const TrackPointRecord record = pointAtIndex(pointIndex, segmentIndex);
    return QGeoCoordinate(record.latitude, record.longitude);
}

KorvaTrackDataPtr KorvaTrackData::splicedTrackDataFromTrackDatas(const QList<KorvaTrackDataPtr> &tracks)
{
    if (tracks.isEmpty())
        return nullptr;
    // A single track is returned as it is, so the caller gets the original object and not a copy.
    if (tracks.size() == 1)
        return tracks.first();

    qsizetype total = 0;
    for (const KorvaTrackDataPtr &track : tracks) {
        // Rounds each segment down to whole records. A partial record carried over would shift all
        // points appended after it.
        for (const TrackSegment &segment : track->trackSegments())
            total += segment.pointsData().size() / TrackPointRecord::kSize * TrackPointRecord::kSize;
    }
    QByteArray bytes;
    bytes.reserve(total);
    TrackPointDataList marks;
    quint64 steps = 0;
    double calories = 0, paused = 0;
    for (const KorvaTrackDataPtr &track : tracks) {
        for (const TrackSegment &segment : track->trackSegments())
            bytes.append(segment.pointsData().constData(), qsizetype(segment.pointCount()) * TrackPointRecord::kSize);
        // The marks are shared with the source tracks, and create later points them at the merged
        // summary.
        marks += track->placeMarks();
        steps += track->trackInfo()->stepCount();
        calories += track->trackInfo()->caloriesExhausted();
        paused += track->trackInfo()->pausedTime();
    }

    const KorvaTrackInfoPtr &first = tracks.first()->trackInfo();
    const KorvaTrackInfoPtr &last = tracks.last()->trackInfo();
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    // The start comes from the first track and the end from the last, so the list is expected in
    // travel order.
    info->setStartTime(first->startTime());
    info->setStartPosName(first->startPosName());
    info->setSportType(first->sportType());
    info->setTrackType(first->trackType());
    info->setStoreMark(first->storeMark());
    info->setEndTime(last->endTime());
    info->setEndPosName(last->endPosName());

    // All points go into one segment, so the stretch between two tracks becomes an ordinary step
    // that counts towards mileage and, from 30 s, towards the pause.
    KorvaTrackDataPtr merged = create({TrackSegment(bytes)}, marks, info);
    info->setCaloriesExhausted(calories);
    info->setStepCount(steps);
    // Has to precede the statistics, which replace this sum with a pause worked out from the
    // points; the sum stands only when the first merged point has no time.
    info->setPausedTime(paused);
    merged->updateTrackInfoWithDataStatistics();
    return merged;
}

bool KorvaTrackData::reSortSegPointsByTime()
{
    // A call arriving while a sort is under way is refused with false instead of starting a second
    // one.
    if (m_sorting)
        return false;
    m_sorting = true;
    // Sorting detaches each segment's bytes: holders of the old list keep their order.
    TrackSegmentList sorted = *m_trackSegments;
    for (TrackSegment &segment : sorted)
        segment.reSortPointsByTime();
    setTrackSegments(sorted);
    m_sorting = false;
    return true;
}

void KorvaTrackData::smoothPointAltitude()
{
    TrackSegmentList smoothed = *m_trackSegments;
    for (TrackSegment &segment : smoothed)
        segment.smoothAltitude();
    // Swaps in the smoothed copy only; climb, mileage and elevations need
    // updateTrackInfoWithDataStatistics afterwards to follow it.
    setTrackSegments(smoothed);
}

void KorvaTrackData::updateTrackInfoWithDataStatistics()
{
    qCDebug(lcTrackData) << "--->updateTrackInfoWithDataStatistics";
    KorvaTrackInfo &s = *m_trackInfo;
    // Reset before the early return, so a track without segments reports no points while its other
    // figures stay as they were.
    s.setPointNum(0);
    if (m_trackSegments->isEmpty())
        return;

    double mileage = 0, climbUp = 0, climbDown = 0, paused = 0, maxSpeed = 0;
    // Starting from the infinities lets the first altitude win both comparisons; they are written
    // to the summary only if there was a point.
    double maxAltitude = -std::numeric_limits<double>::infinity();
    double minAltitude = std::numeric_limits<double>::infinity();
    std::optional<double> earliestStart, latestEnd;
    bool allTimed = true;
    quint64 pointNum = 0;
    const TrackPointRecord *previousLast = nullptr;
    const TrackPointRecord *firstRecord = nullptr;
    const TrackPointRecord *lastRecord = nullptr;

    for (const TrackSegment &segment : *m_trackSegments) {
        const TrackPointsSegment view = segment.pointsSegment();
        if (view.count == 0)
            continue; // an empty segment carries no point, hence no missing time either
        const TrackPointRecord *p = view.points;
        const TrackPointRecord &last = p[view.count - 1];
        if (p[0].hasTime()) {
            earliestStart = std::min(earliestStart.value_or(p[0].time), p[0].time);
            // A last point within 0.01 degrees of 0,0 is treated as no real position, and its time
            // does not extend the track's end.
            if (last.hasTime() && !(std::abs(last.latitude) < 0.01 && std::abs(last.longitude) < 0.01))
                latestEnd = std::max(latestEnd.value_or(last.time), last.time);
        } else {
            allTimed = false;
        }
        // The break between two segments counts as a pause by the same rule as a gap between points.
        if (previousLast && previousLast->hasTime() && p[0].hasTime() && p[0].time - previousLast->time >= 30)
            paused += p[0].time - previousLast->time - 30;
        previousLast = &last;
        if (!firstRecord)
            firstRecord = &p[0];
        lastRecord = &last;
        pointNum += quint64(view.count);
        for (qint32 j = 0; j < view.count; ++j) {
            maxAltitude = std::max(maxAltitude, p[j].altitude);
            minAltitude = std::min(minAltitude, p[j].altitude);
        }
        if (view.count < 2)
            continue;
        // Each segment gets its own walk, so the ground between segments adds no mileage and the
        // climb reference starts afresh.
        MileageWalk walk(p);
        for (qint32 j = 1; j < view.count; ++j) {
            const TrackPointRecord &prev = p[j - 1];
            const TrackPointRecord &point = p[j];
            // Only the part of a gap beyond 30 s is a pause: 45 s between two points adds 15 s, 20
            // s adds nothing.
            const double gap = point.time - prev.time;
            if (prev.hasTime() && point.hasTime() && gap >= 30)
                paused += gap - 30;
            const MileageWalk::Step step = walk.step(j);
            mileage += step.length;
            if (step.climb > 0)
                climbUp += step.climb;
            else
                climbDown -= step.climb;
            maxSpeed = std::max(maxSpeed, point.speed);
        }
    }

    s.setPointNum(pointNum);
    s.setTotalMileage(mileage);
    s.setTotalClimbUp(climbUp);
    s.setTotalClimbDown(climbDown);
    s.setMaxSpeed(maxSpeed);
    if (pointNum > 0) {
        s.setMaxElevation(float(maxAltitude));
        s.setMinElevation(float(minAltitude));
    }
    s.setMarkPointCount(m_placeMarks ? quint64(m_placeMarks->size()) : 0);
    s.setStartPos(firstPoint());
    s.setEndPos(lastPoint());

    // Needs a time on the first point of each non-empty segment and an end later than the start;
    // otherwise both summary times are cleared below.
    const bool timesValid = allTimed && earliestStart && latestEnd && *latestEnd > *earliestStart;
    bool computePaused = true;
    if (timesValid) {
        const QDateTime start = dateOfSeconds(*earliestStart);
        const QDateTime end = dateOfSeconds(*latestEnd);
        // Times already in the summary are only widened, never narrowed, so a recording that began
        // before its first fix keeps its start.
        if (!s.startTime().isValid() || s.startTime() > start)
            s.setStartTime(start);
        if (!s.endTime().isValid() || s.endTime() < end)
            s.setEndTime(end);
    } else {
        s.setStartTime(QDateTime());
        s.setEndTime(QDateTime());
        // With untimed segments a pause cannot be worked out, so the summary keeps the one it has.
        computePaused = allTimed;
    }

    if (computePaused) {
        // Waiting before the first point and after the last one counts by the same rule: a start
        // 40 s ahead of the first point adds 10 s. This must follow the widening of the times
        // above.
        if (s.startTime().isValid() && firstRecord) {
            const double lead = firstRecord->time - secondsOfDate(s.startTime());
            if (lead >= 30)
                paused += lead - 30;
        }
        if (s.endTime().isValid() && lastRecord) {
            const double trail = secondsOfDate(s.endTime()) - lastRecord->time;
            if (trail >= 30)
                paused += trail - 30;
        }
        const double total = s.totalTime();
        // A pause longer than the whole track cannot be right and is dropped to 0.
        if (total > 0 && paused > total)
            paused = 0;
        s.setPausedTime(paused);
    }

    double average = 0;
    if (s.startTime().isValid() && s.endTime().isValid()) {
        // The average is over moving time: 6000 m with a total of 2500 s and a pause of 500 s
        // gives 3 m/s. A moving time of 0 gives 0 instead of a division by zero.
        const float moving = std::abs(float(s.totalTime() - s.pausedTime()));
        average = moving == 0 ? 0 : s.totalMileage() / moving;
    }
    s.setAvgSpeed(average);
}

QByteArray KorvaTrackData::getMilepost() const
{
    // Whole kilometres only, so 3400 m gives three posts. The summary's mileage must be up to date
    // with the points, as it sizes the buffer.
    const qint64 posts = qint64(m_trackInfo->totalMileage() / 1000);
    if (posts < 1)
        return {};
    QByteArray buffer(posts * TrackMilepost::kSize, '\0');
    double travelled = 0; // km, across segments
    qint64 next = 1;
    for (const TrackSegment &segment : *m_trackSegments) {
        const TrackPointsSegment view = segment.pointsSegment();
        if (view.count < 2)
            continue;
        MileageWalk walk(view.points);
        for (qint32 j = 1; j < view.count; ++j) {
            const TrackPointRecord &p = view.points[j - 1];
            const TrackPointRecord &q = view.points[j];
            const double before = travelled;
            travelled += walk.step(j).length / 1000.0;
            // A long step (a gap in the fixes) may cross several kilometres: each gets its post,
            // placed where the step crosses it.
            while (travelled > double(next)) {
                // The walk may run past the mileage in the summary; stopping here keeps the write
                // inside the buffer.
                if (next > posts)
                    return buffer;
                // A step from 0.9 km to 2.1 km crosses kilometre 1 at 0.1 / 1.2, about 0.08 of the
                // way, and kilometre 2 at 1.1 / 1.2, about 0.92.
                const double fraction = (double(next) - before) / (travelled - before);
                TrackMilepost post;
                post.kilometre = next;
                // Takes the nearer end of the step, counted within its segment: in that example j
                // - 1 for kilometre 1 and j for kilometre 2. The first step always gives 1,
                // because listFromData takes an index below 1 as the end.
                post.pointIndex = (j == 1 || travelled - double(next) < double(next) - before) ? j : j - 1;
                post.latitude = p.latitude + (q.latitude - p.latitude) * fraction;
                post.longitude = p.longitude + (q.longitude - p.longitude) * fraction;
                post.toBytes(buffer.data() + (next - 1) * TrackMilepost::kSize);
                ++next;
            }
        }
    }
    return buffer;
}

QVariantMap KorvaTrackData::encode() const
{
    QVariantMap archive{{trackarchive::kClassKey, QString::fromLatin1(kArchiveClassName)}};
    QVariantList segments;
    for (const TrackSegment &segment : *m_trackSegments)
        segments.append(segment.encode());
    archive.insert(QStringLiteral("trackSegments"), segments);
    // The key is left out when there is no list, which decode tells apart from an empty one.
    if (m_placeMarks) {
        QVariantList marks;
        for (const TrackPointDataPtr &mark : *m_placeMarks)
            marks.append(mark->encode());
        archive.insert(QStringLiteral("placeMarks"), marks);
    }
    archive.insert(QStringLiteral("trackInfo"), m_trackInfo->encode());
    return archive;
}

KorvaTrackDataPtr KorvaTrackData::decode(const QVariantMap &archive)
{
    TrackSegmentList segments;
    for (const QVariant &segment : archive.value(QStringLiteral("trackSegments")).toList())
        segments.append(TrackSegment::decode(segment.toMap()));
    std::optional<TrackPointDataList> marks;
    if (archive.contains(QStringLiteral("placeMarks"))) {
        marks.emplace();
        for (const QVariant &mark : archive.value(QStringLiteral("placeMarks")).toList())
            marks->append(TrackPointData::fromArchive(mark.toMap()));
    }
    const QVariant info = archive.value(QStringLiteral("trackInfo"));
    // Anything but a map leaves the summary null, and create then makes a new one. Figures come
    // from the archive as stored; nothing is recalculated here.
    KorvaTrackInfoPtr summary = info.typeId() == QMetaType::QVariantMap ? KorvaTrackInfo::decode(info.toMap()) : nullptr;
    // Missing marks reach create as an absent value and become an empty list there, so a decoded
    // track starts with a list either way.
    return create(segments, marks, summary);
}
