#pragma once

#include "Messaging/Services/Socket/DataComposeProtocol.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <memory>

class KorvaneIMPackageData;
class KRActivityMemberBriefInfo;
using KRActivityMemberBriefInfoPtr = std::shared_ptr<KRActivityMemberBriefInfo>;
class CCommentInfo;
using CCommentInfoPtr = std::shared_ptr<CCommentInfo>;
class KRActivityCommentInfo;
using KRActivityCommentInfoPtr = std::shared_ptr<KRActivityCommentInfo>;

// One comment or praise on an outing, a post, a feed item or a track. The dictionary form
// keeps whole seconds, the socket form milliseconds; the text may begin with a mention.
class CCommentInfo : public DataComposeProtocol
{
public:
    // The socket form without the text's bytes.
    static constexpr int kFixedDataLength = 29;
    static constexpr qint8 kNoSubType = -1;

    CCommentInfo() = default;
    ~CCommentInfo() override = default;

    static CCommentInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary);
    // Reads one comment from the front of the buffer and consumes it.
    static CCommentInfoPtr initByExtractingDataFromData(KorvaneIMPackageData &data);
    QByteArray makeData() const override;
    static CCommentInfoPtr initWithCoder(const QVariantMap &archive);
    void decodeWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    // The user mentioned at the start of the text, derived on first use unless set.
    KorvaIMBaseUserInfoPtr atUser() const;
    void setAtUser(const KorvaIMBaseUserInfoPtr &user) { m_atUser = user; }
    qint64 atUserId() const;
    QString quilboAtUidString() const;
    // 1 when the mentioned id is a partner community's (holds a Latin letter), else 0.
    qint8 source() const;

    qint64 commentId = 0; // when sending: the comment replied to, 0 none
    qint8 commentType = 0; // outings: 0 a comment, 1 a praise
    QString commentContent;
    QDateTime commentTime;
    qint8 businessType = 0;
    qint64 dataId = 0;
    qint8 subType = kNoSubType;

private:
    mutable KorvaIMBaseUserInfoPtr m_atUser;
    mutable qint64 m_atUserId = 0;
};

// A comment on an outing with the member who wrote it.
class KRActivityCommentInfo : public DataComposeProtocol
{
public:
    KRActivityCommentInfo();
    ~KRActivityCommentInfo() override = default;

    static KRActivityCommentInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary);
    // The member's form, then the comment's.
    static KRActivityCommentInfoPtr initByExtractingDataFromData(KorvaneIMPackageData &data);
    QByteArray makeData() const override;

    KRActivityMemberBriefInfoPtr commentUser;
    CCommentInfoPtr commentInfo;
};
