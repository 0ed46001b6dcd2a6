#pragma once

#include "Messaging/Services/Teams/TeamLeaderCommandData.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QImage>

#include <functional>
#include <limits>
#include <mutex>

class KorvaneIMPackageData;

// The temporary team of hand-microphone devices; never a server team.
inline constexpr qint64 TemporaryTeamId = std::numeric_limits<qint64>::max();

// A team's extension with the user's own role (negative: not a member).
struct TeamInfoExt
{
    static TeamInfoExt initWithDictionary(const QVariantMap &dictionary);
    static TeamInfoExt initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    qint8 teamType = 0; // 1: the team of an outing
    qint8 isShare = 0;
    qint8 isAdvisory = 0;
    qint8 isAutoClean = 0;
    qint8 role = 0; // -2 removed, -1 visitor, 0 member, 1 administrator
    qint64 outingId = 0;
};

// The logged-in user's own setting in one team.
struct TeamPersonalSetting
{
    static TeamPersonalSetting initWithDictionary(const QVariantMap &dictionary);
    static TeamPersonalSetting initByExtractingDataFromData(KorvaneIMPackageData &data);
    // team id, user id (the logged-in user's when 0), card name, share flag, time 0.
    QByteArray makeData() const;

    qint64 teamId = 0;
    qint64 userId = 0;
    QString nickName;
    bool isShareLocation = false;
    bool isRecieveMsg = false;
    bool isMsgNoAwake = false;
    QDateTime shareLocationUpdateTime;
};

struct TeamSearchInfo
{
    QVariantMap dictionary() const;

    QString keyName;
    quint8 searchType = 0;
    qint64 range = 0;
};

class KorvaIMTeamInfo;
using KorvaIMTeamInfoPtr = std::shared_ptr<KorvaIMTeamInfo>;

// A team as the client knows it, in its dictionary, binary and archive forms.
class KorvaIMTeamInfo : public KorvaIMProfileBasicInfoProtocol
{
public:
    using TeamCompletion = std::function<void(const KorvaIMTeamInfoPtr &team)>;

    KorvaIMTeamInfo() = default;
    static KorvaIMTeamInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary);
    static KorvaIMTeamInfoPtr initByExtractingDataFromData(KorvaneIMPackageData &data);
    static KorvaIMTeamInfoPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    qint64 ID() const override { return teamID; }
    qint64 picID() const override { return m_picID; }
    void setPicID(qint64 picId) override { m_picID = picId; }
    QString displayName() const override;
    QImage placeHolderImage() const override;
    // Made once, on first use, and kept.
    QString urlString() const;
    QImage qrCodeImage() const;

    // ---- loading from the server
    static KorvaIMTeamInfoPtr TempTeamInfoWithID(qint64 teamId, TeamCompletion completion = {});
    static std::optional<QVariantMap> getTeamInfoDicWithResponseObject(const QVariant &response);
    bool isTempInfo = false;

    qint64 teamID = 0;
    QString teamName;
    QString teamDesc;
    bool isPrivate = false;
    quint8 joinRule = 0;
    QString joinPwd; // memory only: never shown, compared or archived
    qint32 memberCount = 0;
    qint32 topLimit = 0;
    qint32 managerCount = 0;
    qint32 managerCurrCount = 0;
    KorvaIMBaseUserInfoPtr creater;
    QDateTime createTime;
    qint32 locationShareTimePeriod = 0;
    qint32 locationShareDistancePeriod = 0;
    qint32 shareLocationMemberNum = 0;
    std::optional<QList<TeamLeaderCommandData>> leaderCommandData;
    TeamInfoExt teamInfoExt;
    std::optional<TeamPersonalSetting> personalSetting;

private:
    qint64 m_picID = 0;
    mutable std::mutex m_derivedMutex;
    mutable std::optional<QString> m_urlString;
    mutable std::optional<QImage> m_qrCodeImage;
};

// A short team record: the team's number and name as texts.
struct TeamInfo
{
    static TeamInfo initWithDic(const QVariantMap &dictionary);
    std::optional<QString> teamNum;
    std::optional<QString> teamName;
};
