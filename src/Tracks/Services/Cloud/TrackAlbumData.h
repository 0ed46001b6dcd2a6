#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class TrackAlbumData;
using TrackAlbumDataPtr = std::shared_ptr<TrackAlbumData>;
using TrackAlbumList = QList<TrackAlbumDataPtr>;

// A named server-side collection of cloud tracks, as the server sends it and as the phone
// archives it. An empty record holding only an albumId is valid (an album opened from a link).
class TrackAlbumData
{
public:
    enum Privacy : qint32 { Public = 0, Private = 1 };
    enum ListType : qint32 { CreatedByUser = 1, LikedByUser = 2 };
    enum LikeType : qint32 { Like = 1, CancelLike = 2 };

    static TrackAlbumDataPtr create() { return std::make_shared<TrackAlbumData>(); }
    // Numbers or numeric texts for integers; texts (or numbers as text) for strings.
    static TrackAlbumDataPtr initWithDictionary(const QVariantMap &dictionary);
    // One record per object element of the list, in order.
    static TrackAlbumList albumsFromList(const QVariant &list);

    QVariantMap encodeWithCoder() const;
    static TrackAlbumDataPtr initWithCoder(const QVariantMap &archive);
    TrackAlbumDataPtr copy() const;

    // What the shared profile views show of an album.
    qint64 ID() const { return albumId; }
    qint64 picID() const { return cover; }
    QString displayName() const { return name; }
    static QString placeHolderImage() { return QStringLiteral("icon-default"); }

    bool operator==(const TrackAlbumData &) const = default;

    qint64 albumId = 0;
    qint64 userId = 0;   // the owner
    qint64 icon = 0;     // the owner's avatar
    QString nickname;    // key "nickName"
    QString name;
    qint64 cover = 0;    // file id; 0: none
    QString desc;
    qint32 hasLiked = 0; // 1: the logged-in user likes it
    qint32 likeCount = 0;
    qint32 trackCount = 0;
    qint32 privacy = Public;
    qint64 createTime = 0;
};

// The user saved an edit of one of their albums: what it is called and shows now.
inline const QString kAlbumUpdateNotification = QStringLiteral("albumUpdateNotification");
struct AlbumUpdateNote
{
    static const QString &name() { return kAlbumUpdateNotification; }
    qint64 albumId = 0;
    QString albumName;
    qint64 cover = 0;
    QString desc;
    qint32 privacy = TrackAlbumData::Public;
};
// The user deleted one of their albums.
inline const QString kAlbumDeletedNotification = QStringLiteral("kAlbumDeletedNotification");
struct AlbumDeletedNote
{
    static const QString &name() { return kAlbumDeletedNotification; }
    qint64 albumId = 0;
};
