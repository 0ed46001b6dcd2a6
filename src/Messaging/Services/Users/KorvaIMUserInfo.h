#pragma once

#include "Messaging/Services/Socket/KorvaIMPosInfo.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <functional>

class KorvaIMPositionUserInfo;
class KorvaIMUserInfo;
using KorvaIMUserInfoPtr = std::shared_ptr<KorvaIMUserInfo>;

// The full profile of a user: account, verification, privacy switches, partner accounts,
// body data, album, remark, mask flags and the last position.
class KorvaIMUserInfo : public KorvaIMBaseUserInfo
{
public:
    // (error code, error text, the reply's "userInfo" dictionary or none)
    using LoadCompletion = std::function<void(qint32 code, const QString &text, const std::optional<QVariantMap> &user)>;
    using UserCompletion = std::function<void(const KorvaIMUserInfoPtr &user)>;

    KorvaIMUserInfo() = default;
    Kind kind() const override { return Kind::User; }

    static KorvaIMUserInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary) override;
    // The full profile's binary form (its own order of the shared fields), optionally
    // followed by a position record.
    static KorvaIMUserInfoPtr initByExtractingDataFromData(KorvaneIMPackageData &data, bool containsPosInfo = false);
    // The logged-in user's record as the session keeps it.
    static KorvaIMUserInfoPtr fromPositionUserInfo(const KorvaIMPositionUserInfo &account);

    QVariantMap encodeWithCoder() const override;
    void decodeWithCoder(const QVariantMap &archive) override;
    KorvaIMBaseUserInfoPtr copy() const override;
    void copyPropertiesFromSourceObject(const KorvaIMBaseUserInfo &source) override;
    QString displayName() const override;

    QString signature() const { return m_signature.value_or(QString()); }
    void setSignature(const std::optional<QString> &text) { m_signature = text; }
    bool needVerify() const { return verify; }
    void setVerify(bool value) { verify = value; }
    bool isOnline() const { return online; }
    void setOnline(bool value) { online = value; }

    // ---- loading from the server (run-time marks: none of the forms carries them)
    static void loadUserInfoById(qint64 userId, LoadCompletion completion);
    static KorvaIMUserInfoPtr TempUserInfoWithID(qint64 userId, UserCompletion completion = {});
    static KorvaIMUserInfoPtr userInfoWithID(qint64 userId, UserCompletion completion = {});
    static std::optional<QVariantMap> getDicWithResponseObject(const QVariant &response);
    bool isTempUser = false;
    bool tempUpdatedFromSever = false;
    void setTempUpdatedFromSever(bool value) { tempUpdatedFromSever = value; }

    qint32 accountType = 0;
    qint64 backGroundImageId = 0;
    QString mail;
    quint32 rank = 0; // in memory only
    QString personalInterest;
    bool verify = false;
    bool online = false;
    quint8 phoneVerification = 0;
    quint8 mailVerification = 0;
    bool exposeLocation = false;
    bool exposeActivity = false;
    bool exposeTravelZone = false;
    QString qqAccount;
    qint32 receiveMsgModule = 0;
    bool isReceiveMsg = false;
    std::optional<QList<qint64>> albumPics;
    quint32 placeID = 0;
    qint32 stamina = 0;
    qint32 coin = 0;
    QString weichatAccount;
    qint32 buryCrazyTreasures = 0;
    // Body data: the server's full values, never cut to a byte.
    qint32 height = 0; // centimetres
    double weight = 0; // kilograms
    bool hasPassword = false;
    bool hasChangedUsername = false;
    QString bloodType;
    QString emergencyContacts;
    QString emergencyContactsNew;
    QString realName;
    QString remark;
    qint64 beMaskDymanic = 0;
    qint64 beMaskMsg = 0;
    std::optional<KorvaIMPosInfo> posInfo;
    QString sinaAccountNickname;
    QString tencentWeiboAccountNickname;
    QString qqAccountNickname;
    QString weichatAccountNickname;
    QString openApiToken; // a credential: never archived
    QString quilboAccount;
    QString quilboNickname;
    qint64 searchByPhone = 0;
    qint64 dynamicShowOnlyFriends = 0;
    std::optional<QString> unionID;

private:
    std::optional<QString> m_signature;
};
