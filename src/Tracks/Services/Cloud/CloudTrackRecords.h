#pragma once

#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// The criteria of the cloud track searches "tracksearch" and "aroundHotTrack".
struct TrackSearchInfo
{
    qint32 trackId = 0;      // sent by no request
    QString name;            // the keyword, sent when ambitus is not 1
    QString trackTagText;    // sent by no request
    qint32 trackTypeId = 0;
    qint32 ambitus = 0;      // 1: around latitude/longtitude; anything else: by name
    double latitude = 0;     // WGS-84 degrees
    double longtitude = 0;
    qint32 range = 0;        // the server's unit
};

// A banner of the discover and outing main pages ("ActivityScrollSimpleInfo").
struct BannerInfo
{
    qint64 ID = 0;
    QString name;
    qint32 sequence = 0;
    quint8 type = 0;
    qint64 picId = 0;
    QString targetUrl;
    qint64 targetId = 0;

    static BannerInfo initWithDictionary(const QVariantMap &dictionary);
};

// A track of the weekly recommendation ("recommandTracks").
struct RecommandTrackInfo
{
    qint64 trackId = 0;
    QString name;
    QString recommendDesc;
    qint64 thumbnail = 0;
    QVariantList markImages; // file ids, as the server sent them

    static RecommandTrackInfo initWithDictionary(const QVariantMap &dictionary);
};

// One comment on a track, as the comment objects carry it.
struct TrackComment
{
    qint64 trackCommentId = 0;
    qint64 trackId = 0;
    qint64 commentUserId = 0;
    qint64 commentPicid = 0;
    QDateTime commentTime;
    QString commentName;
    QString commentContent;
    qint64 time = 0; // seconds since 1970

    static TrackComment initWithDictionary(const QVariantMap &dictionary);
};

// A plain comment record (no reader).
struct CommentItem
{
    qint32 commentId = 0;
    qint32 otherUserId = 0;
    qint32 userId = 0;
    qint32 userIconId = 0;
    qint32 commentTime = 0;
    QString nickName;
    QString content;
};

// The row model of a cloud track table.
class NSTrackModel
{
public:
    static constexpr float kCellHeight = 88;

    static NSTrackModel initWithDictionary(const QVariantMap &dictionary);
    static NSTrackModel initWithTrackRecordData(const KorvaTrackInfoPtr &track);

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo; }
    void setTrackInfo(const KorvaTrackInfoPtr &track) { m_trackInfo = track; }
    float cellHeight() const { return kCellHeight; }

private:
    KorvaTrackInfoPtr m_trackInfo;
};
