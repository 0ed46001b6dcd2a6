#pragma once

#include "Messaging/Services/Socket/DataComposeProtocol.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <memory>

class KorvaneIMPackageData;

// The short form of a person of an outing: the publisher, a front member, a comment's author,
// the operator named in a push. memberSource 0 is a user of this system (numeric uid, avatar
// by file id); 1 a user of the partner community (uidString, avatar by URL). The avatar URL and
// the file id follow each other through their setters.
class KRActivityMemberBriefInfo : public KorvaIMBaseUserInfo, public DataComposeProtocol
{
public:
    // The size of the avatar thumbnails of member rows.
    static constexpr int kAvatarSpec = 21;

    static std::shared_ptr<KRActivityMemberBriefInfo> initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary) override;
    QVariantMap getDictionaryWithSelf() const;

    // uid text, avatar text, nickname text, source byte.
    static std::shared_ptr<KRActivityMemberBriefInfo> initByExtractingDataFromData(KorvaneIMPackageData &data);
    QByteArray makeData() const override;

    QVariantMap encodeWithCoder() const override;
    void decodeWithCoder(const QVariantMap &archive) override;
    static std::shared_ptr<KRActivityMemberBriefInfo> initWithCoder(const QVariantMap &archive);

    KorvaIMBaseUserInfoPtr copy() const override;
    void copyPropertiesFromSourceObject(const KorvaIMBaseUserInfo &source) override;

    void setPicID(qint64 picId) override;
    QString avatarUrl() const { return m_avatarUrl; }
    void setAvatarUrl(const QString &url);
    // The file's URL at that size when there is a file id; the stored URL otherwise.
    QString avatarUrlWithSpecification(int spec) const;

    qint8 memberSource = 0;
    qint8 memberRole = 0; // the myRole scale of the outing records: 5 publisher
    qint64 activityID = 0;

protected:
    void readBriefData(KorvaneIMPackageData &data);
    void encodeBrief(QVariantMap &archive) const;
    void decodeBrief(const QVariantMap &archive);

private:
    QString m_avatarUrl;
};
using KRActivityMemberBriefInfoPtr = std::shared_ptr<KRActivityMemberBriefInfo>;

// A row of an outing's member list: the brief form with what the list shows.
class KRActivityMemberInfo : public KRActivityMemberBriefInfo
{
public:
    static std::shared_ptr<KRActivityMemberInfo> initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary) override;
    // Reads the brief form and the list's fields; makeData still writes the brief form only.
    static std::shared_ptr<KRActivityMemberInfo> initByExtractingDataFromData(KorvaneIMPackageData &data);

    QVariantMap encodeWithCoder() const override;
    void decodeWithCoder(const QVariantMap &archive) override;
    static std::shared_ptr<KRActivityMemberInfo> initWithCoder(const QVariantMap &archive);

    KorvaIMBaseUserInfoPtr copy() const override;
    void copyPropertiesFromSourceObject(const KorvaIMBaseUserInfo &source) override;

    QString signature;
    qint64 sponsorOutingNum = 0;
    qint64 joinOutingNum = 0;
    QString orderNum;
};
using KRActivityMemberInfoPtr = std::shared_ptr<KRActivityMemberInfo>;

// A sign-up application, as the sign-up request carries it after the outing id.
class KRActivityApplyInfo : public DataComposeProtocol
{
public:
    static std::shared_ptr<KRActivityApplyInfo> initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary);
    static std::shared_ptr<KRActivityApplyInfo> initByExtractingDataFromData(KorvaneIMPackageData &data);
    QByteArray makeData() const override;

    QString name;
    QString contactPhone;
    QDateTime joinTime;
    QString insuranceType;
    QString insuranceNum;
    QString insuranceCompany;
    QString emergencyContactName;
    QString emergencyContactPhone;
    QString outingMessage;
    qint8 insuranceState = 0; // the server's value, shown as it is
    qint64 gatherSiteId = 0;
    QString gatherSite;    // dictionary form only
    qint64 gatherTime = 0; // as the server sends it; dictionary form only
};
using KRActivityApplyInfoPtr = std::shared_ptr<KRActivityApplyInfo>;

// One entry of an outing's member list on the server: the member and their application.
class KRActivityMemberApplyInfo
{
public:
    static std::shared_ptr<KRActivityMemberApplyInfo> initWithDictionary(const QVariantMap &dictionary);
    static std::shared_ptr<KRActivityMemberApplyInfo> initByExtractingDataFromData(KorvaneIMPackageData &data);

    KRActivityMemberInfoPtr memberInfo = std::make_shared<KRActivityMemberInfo>();
    KRActivityApplyInfoPtr applyInfo = std::make_shared<KRActivityApplyInfo>();
};
using KRActivityMemberApplyInfoPtr = std::shared_ptr<KRActivityMemberApplyInfo>;
