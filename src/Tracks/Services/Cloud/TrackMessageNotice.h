#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The sender record at the front of every track push: uid, user name, nick name, picture id,
// gender, birthday (ms since 1970). Reads what is there; missing fields stay 0 or empty.
struct TrackNoticeUser
{
    qint64 uid = 0;
    QString userName;
    QString nickName;
    qint64 picID = 0;
    quint8 gender = 0;
    QDateTime birthday;

    static TrackNoticeUser initByExtractingDataFromData(QByteArray &data);
    QString displayName() const { return nickName.isEmpty() ? userName : nickName; }
};

// A notice for the user's message list made from a track push: someone praised or commented
// on a track or album, or collected a track into an album (message type 67, receiver -24).
struct TrackMessageNotice
{
    enum Type : quint8 {
        PraiseTrack = 0,
        CommentTrack = 1,
        PraiseAlbum = 2,
        CommentAlbum = 3,
        CollectTrack = 4,
    };
    static constexpr qint32 kReceiverType = 6;
    static constexpr qint32 kMessageType = 67;
    static constexpr qint64 kReceiverId = -24;

    static TrackMessageNotice initTrackMessageFromUser(const TrackNoticeUser &user, qint64 trackId,
                                                       const QString &trackName, quint8 type,
                                                       const QString &commentContent, qint64 commentId);
    static TrackMessageNotice initAddTrackToAlbumFromUser(const TrackNoticeUser &user, qint64 albumId,
                                                          const QString &albumName, qint64 trackId,
                                                          const QString &trackName, quint8 type,
                                                          const QString &commentContent, qint64 commentId);

    // "%@赞了你的轨迹" and the rest, with the name in double quotes after it.
    QString wording() const;

    qint64 senderId() const { return senderUser.uid; }

    TrackNoticeUser senderUser;
    qint64 targetId = 0; // the track (or album) id
    quint8 type = PraiseTrack;
    QString comment;
    QString name;
    qint64 commentId = 0;
    qint64 albumId = 0;
    QString albumName;
};
