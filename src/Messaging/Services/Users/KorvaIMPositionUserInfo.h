#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class KorvaIMPositionUserInfo;
using KorvaIMPositionUserInfoPtr = std::shared_ptr<KorvaIMPositionUserInfo>;

// The logged-in user's record as the session keeps it: the profile fields the account
// screens and services read, in their dictionary form (server replies) and their archive form
// (the stored file). Archive entries this class does not know are kept and written back, so
// a record written by a newer version loses nothing here.
class KorvaIMPositionUserInfo
{
public:
    KorvaIMPositionUserInfo() = default;
    static KorvaIMPositionUserInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary);
    void copyPropertiesFromSourceObject(const KorvaIMPositionUserInfo &source);

    // The archive form. The partner token is a credential and is never part of it.
    QVariantMap encodeWithCoder() const;
    static KorvaIMPositionUserInfoPtr initWithCoder(const QVariantMap &archive);
    // The token an archive written before the keychain still carries; empty when none.
    static QString legacyOpenApiToken(const QVariantMap &archive);

    qint64 uid = 0;
    QString userName;
    QString nickName;
    qint32 gender = 0; // the stored value; genderValue() reads 1 while it is 0
    qint64 picID = 0;
    qint32 level = 0;
    qint32 accountType = 0;
    QString phone;
    quint8 phoneVerification = 0;
    QString qqAccount;
    QString weichatAccount;
    QString sinaAccount;
    QString tencentWeiboAccount;
    QString qqAccountNickname;
    QString weichatAccountNickname;
    QString sinaAccountNickname;
    QString tencentWeiboAccountNickname;
    QString openApiToken;
    QString quilboAccount;
    QString quilboNickname;
    QString unionID;
    QString remark;
    bool hasPassword = false;
    // Privacy: a friend request needs verification; others find the user by phone; feed
    // posts are shown to friends only.
    bool verify = false;
    qint32 searchByPhone = 0;
    qint32 dynamicShowOnlyFriends = 0;
    bool needVerify() const { return verify; }
    // Body data, 0 when the user gave none. Kept wider than the server's byte so a tall
    // height or a heavy weight is never wrapped, and the weight keeps its fraction.
    qint32 height = 0; // centimetres
    double weight = 0; // kilograms
    // The user's own signature; none until a profile carried the key, so a reply without it
    // (the log-in's) does not wipe one heard before.
    std::optional<QString> signature;

    // The emergency information card: real name, birthday, blood type and the contacts' list
    // form (the phone is the account's own). A dictionary carries them only as a whole profile
    // does; one without any of them leaves them as they are. The birthday is none until such a
    // profile or a saved card gave one (a profile missing it gives time 0).
    QString realName;
    std::optional<QDateTime> birthday;
    QString bloodType;
    QString emergencyContactsNew;
    bool hasEmergencyCard() const { return birthday.has_value(); }

    // The leader certification state ("status", "score", "level"), the server's
    // "userSettingInfo"."authentication"; none until it was heard.
    std::optional<QVariantMap> guideAuthentication;
    // Its status, 0 when none is known.
    qint32 guideAuthenticationStatus() const;
    void setGuideAuthenticationStatus(qint32 status);

    qint32 genderValue() const { return gender == 0 ? 1 : gender; }
    QString displayName() const;

private:
    QVariantMap m_otherArchiveValues;
};
