/*
 * Copies the objects of cloud replies into plain records, field by field and without checking
 * them. Each reader starts from a default record and returns it by value. The row model keeps no
 * fields of its own from the reply: it has CloudTrackInfo build the track and holds the shared
 * pointer.
 */
#include "Tracks/Services/Cloud/CloudTrackRecords.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"


BannerInfo BannerInfo::initWithDictionary(const QVariantMap &d)
{
    BannerInfo banner;
    banner.ID = longLongValueForKey(d, QStringLiteral("id"));
    banner.name = stringForKey(d, QStringLiteral("name"));
    banner.sequence = intValueForKey(d, QStringLiteral("sequence"));
    // For example 300 is kept as 44, and -1 as 255.
    banner.type = quint8(shortValueForKey(d, QStringLiteral("type"))); // the low 8 bits
    banner.picId = longLongValueForKey(d, QStringLiteral("pic_id"));
    banner.targetUrl = stringForKey(d, QStringLiteral("target_url"));
    banner.targetId = longLongValueForKey(d, QStringLiteral("target_id"));
    return banner;
}

RecommandTrackInfo RecommandTrackInfo::initWithDictionary(const QVariantMap &d)
{
    RecommandTrackInfo info;
    info.trackId = longLongValueForKey(d, QStringLiteral("trackId"));
    info.name = stringForKey(d, QStringLiteral("name"));
    info.recommendDesc = d.value(QStringLiteral("recommendDesc")).toString();
    info.thumbnail = longLongValueForKey(d, QStringLiteral("thumbnail"));
    // Elements are not converted or filtered; a missing key gives an empty list.
    info.markImages = d.value(QStringLiteral("markImgs")).toList();
    return info;
}

TrackComment TrackComment::initWithDictionary(const QVariantMap &d)
{
    TrackComment comment;
    comment.trackCommentId = longLongValueForKey(d, QStringLiteral("trackCommentId"));
    comment.trackId = longLongValueForKey(d, QStringLiteral("trackId"));
    comment.commentUserId = longLongValueForKey(d, QStringLiteral("commentUserId"));
    comment.commentPicid = longLongValueForKey(d, QStringLiteral("commentPicId"));
    // The server's milliseconds become whole seconds: 1500000001999 is kept as 1500000001. The
    // date on the next line is made from this value, so the two fields agree and this one must be
    // set first.
    comment.time = longLongValueForKey(d, QStringLiteral("commentTime")) / 1000;
    comment.commentTime = QDateTime::fromSecsSinceEpoch(comment.time, Qt::UTC);
    comment.commentName = stringForKey(d, QStringLiteral("commentName"));
    comment.commentContent = stringForKey(d, QStringLiteral("commentContent"));
    return comment;
}

NSTrackModel NSTrackModel::initWithDictionary(const QVariantMap &dictionary)
{
    return initWithTrackRecordData(CloudTrackInfo::initWithDictionary(dictionary));
}

// The pointer is shared, so changes to the track show in each row that holds it. A null pointer is
// stored as it is and comes back from trackInfo().
NSTrackModel NSTrackModel::initWithTrackRecordData(const KorvaTrackInfoPtr &track)
{
    NSTrackModel model;
    model.m_trackInfo = track;
    return model;
}
