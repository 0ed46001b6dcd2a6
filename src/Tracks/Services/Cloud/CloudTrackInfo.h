#pragma once

#include "Core/Network/MutableDictionaryHttp.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class KorvaTrackInfo;
using KorvaTrackInfoPtr = std::shared_ptr<KorvaTrackInfo>;
using CloudTrackList = QList<KorvaTrackInfoPtr>;

// A page of a cloud list; pages count from 1 and a short page ends the list.
inline PageInfo pageinfoWithPageIndex(qint16 pageIndex, qint16 pageSize)
{
    return PageInfo{pageIndex, pageSize};
}

// A track summary read from a cloud list, and the values only cloud tracks carry (praises,
// collections, downloads, distances, thumbnail, slogan). Those values live beside the
// summary's own fields: the summary's archive and copy leave them out, so a cloud count never
// reaches the local store.
class CloudTrackInfo
{
public:
    // One element of "TrackSimpleInfo" (or "tracks"). A record without coordinates.
    static KorvaTrackInfoPtr initWithDictionary(const QVariantMap &dictionary);
    // The tracks of a whole reply's "TrackSimpleInfo", in reply order; none without that key.
    static CloudTrackList tracksFromSearchResult(const QVariant &reply);
    // The tracks of the reply's list under key; elements that are not objects are skipped.
    static CloudTrackList tracksFromReply(const QVariant &reply, const QString &key);

    static qint64 praisedCount(const KorvaTrackInfo &track);
    static void setPraisedCount(KorvaTrackInfo &track, qint64 value);
    static qint64 collectCount(const KorvaTrackInfo &track);
    static void setCollectCount(KorvaTrackInfo &track, qint64 value);
    static qint64 thumbnail(const KorvaTrackInfo &track);
    static void setThumbnail(KorvaTrackInfo &track, qint64 fileId);
    static qint64 distanceFromUser(const KorvaTrackInfo &track);
    static void setDistanceFromUser(KorvaTrackInfo &track, qint64 metres);
    static QString slogan(const KorvaTrackInfo &track);
    static void setSlogan(KorvaTrackInfo &track, const QString &value);
    static qint64 downLoadTimes(const KorvaTrackInfo &track);
    static void setDownLoadTimes(KorvaTrackInfo &track, qint64 value);
    static quint64 startPosDistance(const KorvaTrackInfo &track);
    static void setStartPosDistance(KorvaTrackInfo &track, quint64 value);
    static quint64 endPosDistance(const KorvaTrackInfo &track);
    static void setEndPosDistance(KorvaTrackInfo &track, quint64 value);
    static qint64 recordTime(const KorvaTrackInfo &track);
    static void setRecordTime(KorvaTrackInfo &track, qint64 value);

    // "<500m" below 500 m, "%ldkm" from 1000 m (whole kilometres), else "%ld米".
    static QString distanceFromUserString(const KorvaTrackInfo &track);
};
