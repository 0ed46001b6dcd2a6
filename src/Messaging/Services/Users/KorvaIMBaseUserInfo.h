#pragma once

#include "Messaging/Services/Users/KorvaIMProfileBasicInfoProtocol.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class KorvaneIMPackageData;
class KorvaIMBaseUserInfo;
using KorvaIMBaseUserInfoPtr = std::shared_ptr<KorvaIMBaseUserInfo>;

// One tag of a user, drawn as its text in white on its colour.
struct UserTag
{
    QString text;
    QColor background;
    friend bool operator==(const UserTag &, const UserTag &) = default;
};

// Relation settings a user record may carry: the leader certification record (kept as the
// server's dictionary) and a friend flag that is neither read nor archived.
class UserSettingInfo
{
public:
    static std::shared_ptr<UserSettingInfo> initWithDictionary(const QVariantMap &dictionary);
    static std::shared_ptr<UserSettingInfo> initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    std::optional<QVariantMap> guideAuthentication; // "status", "score", "level"
    bool isMyFriend = false;
};
using UserSettingInfoPtr = std::shared_ptr<UserSettingInfo>;

// The basic user: the person behind a message, a member row, a friend or an applicant. Its
// three forms are the server's dictionary, the socket's binary form and the archive form;
// the contacts store keeps users in its own columns.
class KorvaIMBaseUserInfo : public KorvaIMProfileBasicInfoProtocol
{
public:
    enum class Kind : quint8 { Base = 0, User = 1, Member = 2, FriendSimple = 3 };

    KorvaIMBaseUserInfo() = default;
    ~KorvaIMBaseUserInfo() override = default;
    virtual Kind kind() const { return Kind::Base; }

    static KorvaIMBaseUserInfoPtr initWithDictionary(const QVariantMap &dictionary);
    virtual void getPropertiesFromDictionary(const QVariantMap &dictionary);
    // uid, user name, nickname, picture id, gender byte, birthday in milliseconds.
    static KorvaIMBaseUserInfoPtr initByExtractingDataFromData(KorvaneIMPackageData &data);
    QVariantMap dictionary() const;

    // The archive form; "$class" names the record's class so that a stored record comes
    // back as what it was.
    virtual QVariantMap encodeWithCoder() const;
    virtual void decodeWithCoder(const QVariantMap &archive);
    static KorvaIMBaseUserInfoPtr userFromArchive(const QVariantMap &archive);

    // A new record of the same class with this one's fields.
    virtual KorvaIMBaseUserInfoPtr copy() const;
    virtual void copyPropertiesFromSourceObject(const KorvaIMBaseUserInfo &source);

    qint64 ID() const override { return uid; }
    qint64 picID() const override { return m_picID; }
    void setPicID(qint64 picId) override { m_picID = picId; }
    QString displayName() const override;
    QImage placeHolderImage() const override;

    // The stored gender: 0 is a value of its own, never read as another.
    qint32 gender() const { return m_gender; }
    void setGender(qint32 value) { m_gender = value; }

    // Tags from the "tagCodes" JSON text; none for a short, unreadable or empty list.
    static std::optional<QList<UserTag>> tagCodesArrMake(const QString &json);

    qint64 uid = 0;
    QString uidString; // in memory only
    QString userName;
    QString nickName;
    QString phone;
    QString sinaAccount;
    QString tencentWeiboAccount;
    QDateTime birthday;
    std::optional<QList<UserTag>> tagCodesArr;
    bool isMyFriend = false;
    UserSettingInfoPtr userSettingInfo;
    qint32 experience = 0;
    qint32 achieveNum = 0;
    qint32 level = 0;
    qint32 achieveTotalNum = 0;

protected:
    QString basicDisplayName() const;
    static QString className(Kind kind);

private:
    qint32 m_gender = 0;
    qint64 m_picID = 0;
};

// Dates of the dictionary and binary forms: milliseconds since 1970; 0 is no date.
QDateTime userDateFromMilliseconds(qint64 milliseconds);
