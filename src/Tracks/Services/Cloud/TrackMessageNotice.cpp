/*
 * Decodes the sender of a track push and builds the notice shown in the message list. The sender
 * is read first from the front of the push data, then passed with the remaining values to one of
 * the two builders, and the finished notice produces its own display text from its type, sender
 * and name.
 */
#include "Tracks/Services/Cloud/TrackMessageNotice.h"

#include "Base/Helpers/TextFormat.h"
#include "Core/Files/BinaryPackage.h"
#include "Platform/Foundation/Localization.h"


TrackNoticeUser TrackNoticeUser::initByExtractingDataFromData(QByteArray &data)
{
    TrackNoticeUser user;
    // The order of these reads is the wire format. Each read takes its field off the front of
    // data, so on return the caller's array starts with whatever follows the sender record.
    user.uid = BinaryPackage::extractLonglong(data);
    user.userName = BinaryPackage::extractString(data).value_or(QString());
    user.nickName = BinaryPackage::extractString(data).value_or(QString());
    user.picID = BinaryPackage::extractLonglong(data);
    user.gender = BinaryPackage::extractByte(data);
    const qint64 birthday = BinaryPackage::extractLonglong(data);
    // 0 stands for no birthday and leaves the date invalid; converting it would show 1 January
    // 1970.
    if (birthday != 0)
        user.birthday = QDateTime::fromMSecsSinceEpoch(birthday, Qt::UTC);
    return user;
}

TrackMessageNotice TrackMessageNotice::initTrackMessageFromUser(const TrackNoticeUser &user, qint64 trackId,
                                                                const QString &trackName, quint8 type,
                                                                const QString &commentContent, qint64 commentId)
{
    TrackMessageNotice notice;
    notice.senderUser = user;
    notice.targetId = trackId;
    notice.name = trackName;
    notice.type = type;
    notice.comment = commentContent;
    notice.commentId = commentId;
    return notice;
}

// The track remains the target and gives the notice its name; the album is carried only in albumId
// and albumName, so wording() quotes the track.
TrackMessageNotice TrackMessageNotice::initAddTrackToAlbumFromUser(const TrackNoticeUser &user, qint64 albumId,
                                                                   const QString &albumName, qint64 trackId,
                                                                   const QString &trackName, quint8 type,
                                                                   const QString &commentContent, qint64 commentId)
{
    TrackMessageNotice notice = initTrackMessageFromUser(user, trackId, trackName, type, commentContent, commentId);
    notice.albumId = albumId;
    notice.albumName = albumName;
    return notice;
}

QString TrackMessageNotice::wording() const
{
    // An unknown type gives an empty text. The name is appended after formatting, so a percent
    // sign in it cannot be taken for a placeholder. A sender shown as "ab" who praises the track
    // "山" gives: ab赞了你的轨迹"山".
    QString format;
    switch (type) {
    case PraiseTrack: format = QStringLiteral("%@赞了你的轨迹"); break;
    case CommentTrack: format = QStringLiteral("%@评论了你的轨迹"); break;
    case PraiseAlbum: format = QStringLiteral("%@赞了你的专辑"); break;
    case CommentAlbum: format = QStringLiteral("%@评论了你的专辑"); break;
    case CollectTrack: format = QStringLiteral("%@收藏了你的轨迹"); break;
    default: return QString();
    }
    return formatText(KRLocalizedString(format), {senderUser.displayName()}) + QLatin1Char('"') + name
           + QLatin1Char('"');
}
