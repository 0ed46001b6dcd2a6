#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <variant>

class InterestPointData;
class KorvaIMBaseUserInfo;
class KorvaIMTeamInfo;
class KorvaTrackInfo;
class KRActivityBaseInfo;
class TrackAlbumData;

// The prepared content of one share: text, title, link, picture and the object being shared.
class ShareData
{
public:
    // The object a feed post would be about; none means no feed row.
    using Content = std::variant<std::monostate, QImage, std::shared_ptr<KorvaTrackInfo>,
                                 std::shared_ptr<KRActivityBaseInfo>, std::shared_ptr<KorvaIMTeamInfo>,
                                 std::shared_ptr<TrackAlbumData>, std::shared_ptr<InterestPointData>>;

    // Default feed texts by dynamicType.
    // The size of an outing's cover that its shares name.
    static constexpr qint32 kOutingCoverSpecification = 21;

    enum DynamicType : qint8 { Image = 0, Track = 1, SportRecord = 2, Outing = 3, Team = 4, Album = 5, InterestPoint = 6 };

    QString shareText;
    // Empty: the screen uses "vore".
    QString shareTitle;
    QString shareUrl;
    QImage shareImage;
    // The picture's web address where it has one; a platform's web share page takes only that.
    QString shareImageUrl;
    // 2 shares the picture itself; anything else a web page with the picture as thumbnail.
    qint64 shareType = 0;
    Content shareContent;
    qint8 dynamicType = 0;

    bool hasShareContent() const { return !std::holds_alternative<std::monostate>(shareContent); }
    // The localised default text of a feed post of `type` (empty for 0, 5 and unknown types).
    static QString defaultDynamicText(qint8 type);

    static std::shared_ptr<ShareData> shareDataWithTeamInfo(const std::shared_ptr<KorvaIMTeamInfo> &team);
    static std::shared_ptr<ShareData> shareDataWithOldActivityInfo(const std::shared_ptr<KRActivityBaseInfo> &outing);
    // Web base URL + "vrznevent/big_event_tobegin.htm?id=" + the outing id.
    static QString webURLStringWithActivityInfo(const KRActivityBaseInfo &outing);
    static std::shared_ptr<ShareData> shareDataWithUserinfo(const KorvaIMBaseUserInfo &user);
    // "%@share/personal_card.htm?userId=%@&picId=%@&nickName=%@" with the nick name encoded.
    static QString personalCardUrl(qint64 uid, qint64 picID, const QString &nickName);
};

using ShareDataPtr = std::shared_ptr<ShareData>;
