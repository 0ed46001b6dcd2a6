#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

class KorvaIMMemberInfo;
using KorvaIMMemberInfoPtr = std::shared_ptr<KorvaIMMemberInfo>;
class KorvaIMFriendSimpleInfo;
using KorvaIMFriendSimpleInfoPtr = std::shared_ptr<KorvaIMFriendSimpleInfo>;

// A member of a team (parent type 0): role, name card and position sharing.
class KorvaIMMemberInfo : public KorvaIMBaseUserInfo
{
public:
    KorvaIMMemberInfo() = default;
    Kind kind() const override { return Kind::Member; }

    static KorvaIMMemberInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary) override;
    // uid, nickname, picture, gender, role (0xFF a visitor), card, two flags, signature.
    static KorvaIMMemberInfoPtr initByExtractingDataFromData(KorvaneIMPackageData &data);
    static KorvaIMMemberInfoPtr memberInfoFromUserInfo(const KorvaIMBaseUserInfo &user);
    void copyPropertiesFromUserInfo(const KorvaIMBaseUserInfo &user);

    QVariantMap encodeWithCoder() const override;
    void decodeWithCoder(const QVariantMap &archive) override;
    KorvaIMBaseUserInfoPtr copy() const override;
    QString displayName() const override;

    qint8 identity = 0; // 2 leader, 1 administrator, 0 member, -1 visitor
    QString memberCard;
    bool sharePosition = false;
    // Set while the main map follows this member; none when the record does not say, so a
    // record from the server leaves the stored lock as it is.
    std::optional<quint8> mapLock;
    bool isAllowModifyCard = false;
    QString signature;
    QDateTime shareLocationUpdateTime;
    qint64 parentId = 0;
    qint8 parentType = 0;
};

// A short friend record of the friend list: the friend's id and the remark given to them.
class KorvaIMFriendSimpleInfo : public KorvaIMBaseUserInfo
{
public:
    KorvaIMFriendSimpleInfo() = default;
    Kind kind() const override { return Kind::FriendSimple; }

    static KorvaIMFriendSimpleInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary) override;
    static KorvaIMFriendSimpleInfoPtr initByExtractingDataFromData(KorvaneIMPackageData &data);

    QVariantMap encodeWithCoder() const override;
    void decodeWithCoder(const QVariantMap &archive) override;
    KorvaIMBaseUserInfoPtr copy() const override;
    QString displayName() const override;

    std::optional<QString> remark;
};
