/*
 * Builds new tracks out of existing ones: two merged or joined into one, one cut at a point, or
 * one track per segment. The usual path copies the points and marks, fills a fresh summary with
 * origin and creator, and binds them into track data. Mark attachments are copied as files, so
 * when a copy fails the files made so far are removed and the caller gets null or an empty result,
 * never a partial one. Nothing is stored here: a caller that drops a result must remove its copied
 * files too.
 */
#include "Tracks/Logic/Detail/TrackDerivation.h"

#include "Base/Dates/DateUtility.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/TrackGeodesy.h"

#include <limits>

namespace {

const KorvaTrackInfo *byMileage(const KorvaTrackInfo &first, const KorvaTrackInfo &second)
{
    // Equal mileages go to the first track, so the choice does not waver.
    return first.totalMileage() >= second.totalMileage() ? &first : &second;
}

TrackSegmentList copiedSegments(const TrackSegmentList &segments)
{
    TrackSegmentList copies;
    // Building from pointer and length copies the bytes; copying the QByteArray itself would share
    // its buffer with the source until one side writes.
    for (const TrackSegment &segment : segments)
        copies.append(TrackSegment(QByteArray(segment.pointsData().constData(), segment.pointsData().size())));
    return copies;
}

// The marks with attachments of their own: a derived track never shares a file with its source.
// Absent when a file could not be copied (the copies made so far are removed): a derived track
// that names no file where its source shows a photo would lose it.
std::optional<TrackPointDataList> copiedMarks(const TrackPointDataList &marks)
{
    TrackPointDataList copies;
    for (const TrackPointDataPtr &mark : marks) {
        // Null marks are dropped, so the result may be shorter than the input.
        if (!mark)
            continue;
        TrackPointDataPtr copy = mark->copy();
        if (mark->fileInfo()) {
            const TrackHelper::CopiedAttachment attachment = TrackHelper::copiedMarkAttachment(mark->fileInfo());
            if (!attachment.copied) {
                // The current copy is not in the list yet. The cleanup thus reaches only new files
                // and not the source's file, which that copy may still name.
                TrackHelper::removeCopiedAttachments(copies);
                return std::nullopt;
            }
            copy->setFileInfo(attachment.fileInfo);
        }
        copies.append(copy);
    }
    return copies;
}

} // namespace

void TrackDerivation::applyOriginCreater(KorvaTrackInfo &target, const KorvaTrackInfo &first, const KorvaTrackInfo *second)
{
    // A named origin on either side wins over any plain creator, even that of a longer track.
    // Mileage decides only when both sides name one. second may be null for a track derived from a
    // single source.
    const bool firstOrigin = first.originCreaterId() != 0, secondOrigin = second && second->originCreaterId() != 0;
    if (firstOrigin || secondOrigin) {
        const KorvaTrackInfo *source = firstOrigin && secondOrigin ? byMileage(first, *second) : firstOrigin ? &first : second;
        target.setOriginCreaterId(source->originCreaterId());
        target.setOriginCreaterName(source->originCreaterName());
        target.setOriginCreaterNickname(source->originCreaterNickname());
        return;
    }
    // Reached when no origin is named: the source's creator becomes the origin. With creators 7 at
    // mileage 5000 and 9 at 8000, the origin is 9. When no creator is known either, the target's
    // origin stays untouched.
    const bool firstCreater = first.createrId() != 0, secondCreater = second && second->createrId() != 0;
    if (firstCreater || secondCreater) {
        const KorvaTrackInfo *source = firstCreater && secondCreater ? byMileage(first, *second) : firstCreater ? &first : second;
        target.setOriginCreaterId(source->createrId());
        target.setOriginCreaterName(source->createrName());
    }
}

void TrackDerivation::stampCreater(KorvaTrackInfo &target)
{
    // The creator is whoever derives the track now, while applyOriginCreater keeps whom it came
    // from. The user is tested apart from the login, and without one the creator is cleared to 0
    // and an empty name.
    const auto user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    if (user) {
        target.setCreaterId(user->uid);
        target.setCreaterName(user->displayName());
    } else {
        target.setCreaterId(0);
        target.setCreaterName(QString());
    }
}

// Keeps the segments apart and works out the summary from the two stored summaries, without the
// recount from points that getNewTrackFromTrack does. Null when either summary is missing or an
// attachment cannot be copied.
KorvaTrackDataPtr TrackDerivation::mergedDataOnly(const KorvaTrackData &a, const KorvaTrackData &b)
{
    const KorvaTrackInfoPtr A = a.trackInfo(), B = b.trackInfo();
    if (!A || !B)
        return nullptr;
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("%1+%2（合并）").arg(A->trackName(), B->trackName()));
    info->setTrackType(A->trackType());
    info->setTotalMileage(A->totalMileage() + B->totalMileage());
    // Set only when both tracks have a time, which also rules out a division by zero. Mileage 3000
    // in 600 and 5000 in 1000 give 8000 / 1600 = 5, the speed over the whole and not the mean of
    // two speeds.
    if (A->totalTime() > 0 && B->totalTime() > 0)
        info->setAvgSpeed(double(float(A->totalMileage() + B->totalMileage())) / (A->totalTime() + B->totalTime()));
    info->setSourceType(2);
    info->setTrackBackUpMarkStatus(0);
    info->setMaxElevation(std::max(A->maxElevation(), B->maxElevation()));
    info->setMinElevation(std::min(A->minElevation(), B->minElevation()));
    info->setTotalClimbUp(A->totalClimbUp() + B->totalClimbUp());
    info->setTotalClimbDown(A->totalClimbDown() + B->totalClimbDown());
    info->setPointNum(A->pointNum() + B->pointNum());
    info->setMarkPointCount(A->markPointCount() + B->markPointCount());
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    applyOriginCreater(*info, *A, B.get());
    stampCreater(*info);

    // Copied before the times are cleared, so that the two source tracks keep theirs.
    TrackSegmentList segments = copiedSegments(a.trackSegments());
    segments.append(copiedSegments(b.trackSegments()));
    TrackHelper::clearTimeInfoForTrackSegments(segments);
    std::optional<TrackPointDataList> marks = copiedMarks(a.placeMarks());
    // The second list is copied only when the first succeeded, so one test of second covers both
    // failures. The first list's files are removed only if they were made.
    const std::optional<TrackPointDataList> second = marks ? copiedMarks(b.placeMarks()) : std::nullopt;
    if (!second) {
        if (marks)
            TrackHelper::removeCopiedAttachments(*marks);
        return nullptr;
    }
    marks->append(*second);
    return KorvaTrackData::create(segments, *marks, info);
}

TrackSegmentList TrackDerivation::reverseTrackSegments(const TrackSegmentList &segments)
{
    TrackSegmentList reversed;
    for (const TrackSegment &segment : segments) {
        const TrackPointsSegment points = segment.pointsSegment();
        // The points are copied out of the segment before they are turned round, so the source
        // segment keeps its order.
        std::vector<TrackPointRecord> records(points.points, points.points + points.count);
        std::reverse(records.begin(), records.end());
        reversed.append(TrackSegment(records.data(), records.size()));
    }
    return reversed;
}

TrackSegment TrackDerivation::mergesegmentsToOne(const TrackSegmentList &segments)
{
    // The raw point bytes are strung together in list order, so segments of 3 and 2 points become
    // one of 5 and the breaks between them are gone.
    QByteArray bytes;
    for (const TrackSegment &segment : segments)
        bytes.append(segment.pointsData());
    return TrackSegment(bytes);
}

// Joins both tracks into a single segment, each turned round first if asked, with the first
// track's type and a recounted summary. Null when either summary is missing or the marks cannot be
// copied.
KorvaTrackDataPtr TrackDerivation::getNewTrackFromTrack(const KorvaTrackData &first, bool firstReversed,
                                                       const KorvaTrackData &second, bool secondReversed)
{
    const KorvaTrackInfoPtr F = first.trackInfo(), S = second.trackInfo();
    if (!F || !S)
        return nullptr;
    TrackSegmentList parts = firstReversed ? reverseTrackSegments(first.trackSegments()) : first.trackSegments();
    parts.append(secondReversed ? reverseTrackSegments(second.trackSegments()) : second.trackSegments());
    const TrackSegment joined = mergesegmentsToOne(parts);

    const TrackPointDataList firstMarks = first.placeMarks();
    // The second call's start value carries on after the first list: with 3 marks in the first
    // track the two calls get 1 and 4.
    std::optional<TrackPointDataList> marks = TrackHelper::copyPlaceMarksWithPointDatas(firstMarks, 1);
    const std::optional<TrackPointDataList> secondMarks =
        marks ? TrackHelper::copyPlaceMarksWithPointDatas(second.placeMarks(), qint64(firstMarks.size()) + 1) : std::nullopt;
    if (!secondMarks) {
        if (marks)
            TrackHelper::removeCopiedAttachments(*marks);
        return nullptr;
    }
    marks->append(*secondMarks);

    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    info->setTrackType(F->trackType());
    info->setSourceType(2);
    info->setTrackName(QStringLiteral("合并 %1-%2").arg(F->trackName(), S->trackName()));
    QStringList tags;
    // Tags both tracks share are taken from the second only, so none of them appears twice: a, b
    // and b, c give a, b, c.
    for (const QString &tag : F->trackTag())
        if (!S->trackTag().contains(tag))
            tags.append(tag);
    tags.append(S->trackTag());
    info->setTrackTag(tags);
    applyOriginCreater(*info, *F, S.get());
    stampCreater(*info);
    KorvaTrackDataPtr data = KorvaTrackData::create({joined}, *marks, info);
    // Has to come after the data is created, as the figures are counted from the joined points.
    data->updateTrackInfoWithDataStatistics();
    return data;
}

quint64 TrackDerivation::pointCount(const TrackSegmentList &segments)
{
    quint64 count = 0;
    for (const TrackSegment &segment : segments)
        count += segment.pointCount();
    return count;
}

std::optional<std::pair<qsizetype, quint64>> TrackDerivation::segmentAtPointIndex(const TrackSegmentList &segments,
                                                                                  quint64 index)
{
    // start is the number of points before segment i. With segments of 4 and 3 points, index 5
    // gives segment 1, point 1; index 4 gives segment 1, point 0; index 7 gives nothing. An empty
    // segment is passed over, as no index lies below start + 0.
    quint64 start = 0;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const quint64 count = segments.at(i).pointCount();
        if (index < start + count)
            return std::make_pair(i, index - start);
        start += count;
    }
    return std::nullopt;
}

double TrackDerivation::distanceToSegments(const QGeoCoordinate &coordinate, const TrackSegmentList &segments)
{
    // Infinity remains when there are no points, so a side without points loses to one that has
    // some. The distance is to the recorded points, not to the lines between them.
    double best = std::numeric_limits<double>::infinity();
    for (const TrackSegment &segment : segments) {
        const TrackPointsSegment points = segment.pointsSegment();
        for (qint32 i = 0; i < points.count; ++i)
            best = std::min(best, trackgeo::distanceBetweenCoordinates(coordinate.latitude(), coordinate.longitude(),
                                                                         points[i].latitude, points[i].longitude));
    }
    return best;
}

std::pair<TrackPointDataList, TrackPointDataList> TrackDerivation::distributeMarks(const TrackPointDataList &marks,
                                                                                   const TrackSegmentList &first,
                                                                                   const TrackSegmentList &second)
{
    // Both searches run over the full list, so a mark near the cut can be found on both sides and
    // then goes to both parts.
    const TrackPointDataList nearFirst = TrackHelper::findMarkPointsOnSegments(first, marks, false, nullptr);
    const TrackPointDataList nearSecond = TrackHelper::findMarkPointsOnSegments(second, marks, false, nullptr);
    TrackPointDataList a, b;
    // Kept in the order of the track's list; membership by identity, never by number.
    for (const TrackPointDataPtr &mark : marks) {
        const bool inFirst = nearFirst.contains(mark), inSecond = nearSecond.contains(mark);
        if (inFirst)
            a.append(mark);
        if (inSecond)
            b.append(mark);
        if (!inFirst && !inSecond) {
            // A mark found on neither side goes to the nearer one, so none is lost. At equal
            // distance, or with no points on either side, it goes to the first.
            if (distanceToSegments(mark->coordinate(), first) <= distanceToSegments(mark->coordinate(), second))
                a.append(mark);
            else
                b.append(mark);
        }
    }
    return {a, b};
}

// Takes over only what describes the track as a whole. Mileage, times and counts are left out
// because they differ for a part; the caller recounts them.
KorvaTrackInfoPtr TrackDerivation::derivedSummary(const KorvaTrackInfo &P)
{
    KorvaTrackInfoPtr T = KorvaTrackInfo::create();
    T->setTrackName(P.trackName());
    T->setTrackType(P.trackType());
    T->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    T->setSportType(P.sportType());
    T->setSourceType(P.sourceType());
    applyOriginCreater(*T, P, nullptr);
    stampCreater(*T);
    return T;
}

std::optional<TrackDerivation::SplitParts> TrackDerivation::splitAtPointIndex(const KorvaTrackData &track, quint64 index)
{
    const KorvaTrackInfoPtr P = track.trackInfo();
    const TrackSegmentList &segments = track.trackSegments();
    const quint64 total = pointCount(segments);
    // The cut must be an inner point: with 5 points the indexes 1 to 3 pass. The test for fewer
    // than 3 points comes first, as total - 1 would wrap round for an unsigned 0.
    if (!P || total < 3 || index == 0 || index >= total - 1)
        return std::nullopt;
    const auto at = segmentAtPointIndex(segments, index);
    if (!at)
        return std::nullopt;
    // c is the segment and d the point within it.
    const auto [c, d] = *at;
    TrackSegmentList one = segments.mid(0, c), two;
    // With segments of 4 and 3 points, index 4 gives c = 1 and d = 0: part one is the 4 points
    // plus a segment of one point, part two the 3 points. The cut point is in both. c is at least
    // 1 here, because index 0 was refused above.
    if (d == 0) {
        // The cut falls on a segment's first point: that point still ends part one.
        one.append(TrackSegment(&segments.at(c).pointsSegment().points[0], 1));
        two = segments.mid(c);
    } else {
        const auto divided = segments.at(c).dividAtIndex(d);
        // Anything but two halves ends the split before a file has been copied.
        if (!divided || divided->size() != 2)
            return std::nullopt;
        one.append(divided->at(0));
        two.append(divided->at(1));
        two.append(segments.mid(c + 1));
    }
    // Up to here the lists hold segments taken straight from the source; the parts get bytes of
    // their own.
    one = copiedSegments(one);
    two = copiedSegments(two);
    const auto [marksOne, marksTwo] = distributeMarks(track.placeMarks(), one, two);

    // Builds one part with its own marks, or null when an attachment cannot be copied. Each part
    // takes over the one end it shares with the source: the first its start, the second its end. A
    // track named Walk gives Walk_1 and Walk_2.
    auto part = [&](const TrackSegmentList &parts, const TrackPointDataList &marks, const QString &suffix,
                    bool isFirst) -> KorvaTrackDataPtr {
        const std::optional<TrackPointDataList> copies = TrackHelper::copyPlaceMarksWithPointDatas(marks, 1);
        if (!copies)
            return nullptr;
        KorvaTrackInfoPtr info = derivedSummary(*P);
        KorvaTrackDataPtr data = KorvaTrackData::create(parts, *copies, info);
        info->setTrackName(P->trackName() + suffix);
        if (isFirst) {
            info->setStartPos(P->startPos());
            info->setStartTime(P->startTime());
        } else {
            info->setEndPos(P->endPos());
            info->setEndTime(P->endTime());
        }
        info->setTrackTag(P->trackTag());
        data->updateTrackInfoWithDataStatistics();
        return data;
    };
    const KorvaTrackDataPtr first = part(one, marksOne, QStringLiteral("_1"), true);
    // Not attempted when the first part failed. If only this one fails, the first part's copied
    // files are removed, as nobody will receive it.
    const KorvaTrackDataPtr second = first ? part(two, marksTwo, QStringLiteral("_2"), false) : nullptr;
    if (!second) {
        if (first)
            TrackHelper::removeCopiedAttachments(first->placeMarks());
        return std::nullopt;
    }
    return SplitParts{first, second};
}

// Makes one track per segment in list order, so the caller can pair parts by index. Empty when
// there is no summary, no segment or when any attachment fails to copy.
QList<KorvaTrackDataPtr> TrackDerivation::splitBySegments(const KorvaTrackData &track)
{
    QList<KorvaTrackDataPtr> parts;
    const KorvaTrackInfoPtr P = track.trackInfo();
    if (!P)
        return parts;
    const TrackPointDataList marks = track.placeMarks();
    // Read once before the loop, so all parts carry the same text in their names even if the clock
    // moves on meanwhile.
    const QString today = DateUtility::timeDateFormatter(platform::Clock::now(), 3);
    const TrackSegmentList &segments = track.trackSegments();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const TrackSegmentList one = copiedSegments({segments.at(i)});
        // A mark found on several segments is copied into each of those parts. One found on none
        // goes into no part and stays with the source track.
        const TrackPointDataList near = TrackHelper::findMarkPointsOnSegments(one, marks, false, nullptr);
        KorvaTrackInfoPtr T = KorvaTrackInfo::create();
        T->setTrackName(P->trackName());
        T->setTrackType(P->trackType());
        T->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        T->setSportType(P->sportType());
        T->setSourceType(4);
        applyOriginCreater(*T, *P, nullptr);
        stampCreater(*T);
        const std::optional<TrackPointDataList> copies = copiedMarks(near);
        // One failed copy gives up the whole split. This part has not been added yet, so the loop
        // removes the files of the earlier parts only.
        if (!copies) {
            for (const KorvaTrackDataPtr &made : std::as_const(parts))
                TrackHelper::removeCopiedAttachments(made->placeMarks());
            return {};
        }
        KorvaTrackDataPtr data = KorvaTrackData::create(one, *copies, T);
        // The number counts from 1, so the segment at index 0 is named with (1). The data holds
        // the same summary object, so it sees the fields set after its creation.
        T->setTrackName(QStringLiteral("%1(%2)").arg(today).arg(i + 1));
        T->setStartPos(P->startPos());
        T->setStartTime(P->startTime());
        T->setTrackTag(P->trackTag());
        // Recounted from this segment alone, since the source's figures cover all segments.
        data->updateTrackInfoWithDataStatistics();
        parts.append(data);
    }
    return parts;
}
