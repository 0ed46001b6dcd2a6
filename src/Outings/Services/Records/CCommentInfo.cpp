/*
 * Converts outing comments between three forms: the dictionary, the socket bytes and the archive
 * map, and finds the user mentioned in the text. Each init function makes an empty object and
 * fills it from one form. The mentioned user is parsed on the first atUser call and then kept, and
 * atUserId and quilboAtUidString read that kept user. KRActivityCommentInfo joins a comment to its
 * writer and hands each half to its own class.
 */
#include "Outings/Services/Records/CCommentInfo.h"

#include "Base/Extensions/StringOtherMethod.h"
#include "Base/Extensions/VariantMapUtility.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

namespace {

const QString kCommentId = QStringLiteral("commentId");
const QString kCommentType = QStringLiteral("type");
const QString kCommentContent = QStringLiteral("commentContent");
const QString kBusinessType = QStringLiteral("businessType");
const QString kTime = QStringLiteral("commentTime");
const QString kDataId = QStringLiteral("dataId");
const QString kSubType = QStringLiteral("subType");
const QString kCommentUser = QStringLiteral("commentUser");
const QString kCommentInfo = QStringLiteral("commentinfo");

// The mention's id as text, or nothing when the text mentions nobody.
QString mentionedUidString(const QString &content, QString *name = nullptr)
{
    // The parser is called with a QString for the id here and with a qint64 in atUser; the type of
    // that argument decides the form in which the id comes back.
    TextHighlightRange range;
    QString uid;
    QString shown;
    TextMessageFormat::parseMessageWithHiglightRange(content, &range, &uid, &shown);
    if (name)
        *name = shown;
    return uid;
}

} // namespace

// ---- CCommentInfo

CCommentInfoPtr CCommentInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto comment = std::make_shared<CCommentInfo>();
    comment->getPropertiesFromDictionary(dictionary);
    return comment;
}

void CCommentInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    commentId = longLongValueForKey(dictionary, kCommentId);
    commentType = charValueForKey(dictionary, kCommentType);
    commentContent = stringForKey(dictionary, kCommentContent);
    businessType = charValueForKey(dictionary, kBusinessType);
    // The dictionary form keeps whole seconds.
    if (hasValueForKey(dictionary, kTime))
        commentTime = QDateTime::fromSecsSinceEpoch(longLongValueForKey(dictionary, kTime) / 1000, Qt::UTC);
    // Without the key dataId keeps its value, as commentTime does above, whereas subType below is
    // reset to kNoSubType.
    if (hasValueForKey(dictionary, kDataId))
        dataId = longLongValueForKey(dictionary, kDataId);
    subType = hasValueForKey(dictionary, kSubType) ? charValueForKey(dictionary, kSubType) : kNoSubType;
}

CCommentInfoPtr CCommentInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto comment = std::make_shared<CCommentInfo>();
    // The bytes carry no field names, so these reads must follow the order of the writes in
    // makeData exactly. The time comes before businessType here.
    comment->commentId = data.extractLonglong();
    comment->commentType = data.extractByte();
    comment->commentContent = data.extractString().value_or(QString());
    comment->commentTime = userDateFromMilliseconds(data.extractLonglong());
    comment->businessType = data.extractByte();
    comment->dataId = data.extractLonglong();
    comment->subType = data.extractByte();
    return comment;
}

QByteArray CCommentInfo::makeData() const
{
    KorvaneIMPackageData data;
    data.addLongData(commentId);
    data.addByteData(commentType);
    data.addStringData(commentContent);
    // The field has a fixed place, so a comment without a time still writes one, as 0.
    data.addLongData(commentTime.isValid() ? activityMillisecondsFromTime(commentTime) : 0);
    data.addByteData(businessType);
    data.addLongData(dataId);
    data.addByteData(subType);
    return data.data();
}

CCommentInfoPtr CCommentInfo::initWithCoder(const QVariantMap &archive)
{
    auto comment = std::make_shared<CCommentInfo>();
    comment->decodeWithCoder(archive);
    return comment;
}

void CCommentInfo::decodeWithCoder(const QVariantMap &archive)
{
    // Keys the archive lacks read as 0, a null text or an invalid time.
    commentId = archive.value(kCommentId).toLongLong();
    commentType = qint8(archive.value(kCommentType).toInt());
    commentContent = archive.value(kCommentContent).toString();
    // The archive holds the QDateTime itself, so milliseconds survive here, unlike in the
    // dictionary form.
    commentTime = archive.value(kTime).toDateTime();
    businessType = qint8(archive.value(kBusinessType).toInt());
    dataId = archive.value(kDataId).toLongLong();
    subType = qint8(archive.value(kSubType).toInt());
    // Post notices stored before the sub type existed read it back as 0; they have none.
    if (subType == 0 && businessType == 1 && dataId == 0)
        subType = kNoSubType;
}

QVariantMap CCommentInfo::encodeWithCoder() const
{
    // The one-byte fields are stored as 32-bit numbers and narrowed again in decodeWithCoder.
    QVariantMap archive{{kCommentId, commentId},
                        {kCommentType, qint32(commentType)},
                        {kBusinessType, qint32(businessType)},
                        {kDataId, dataId},
                        {kSubType, qint32(subType)}};
    // An empty text is stored and a null one is left out, so both come back as they were.
    if (!commentContent.isNull())
        archive.insert(kCommentContent, commentContent);
    if (commentTime.isValid())
        archive.insert(kTime, commentTime);
    return archive;
}

qint8 CCommentInfo::source() const
{
    // Parses the text on each call and does not look at a user given to setAtUser.
    return containLetter(mentionedUidString(commentContent)) ? 1 : 0;
}

KorvaIMBaseUserInfoPtr CCommentInfo::atUser() const
{
    // A user set from outside or found earlier wins over the text. commentContent must therefore
    // be filled before the first call, since a later change to it does not renew the kept user.
    if (m_atUser)
        return m_atUser;
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    // An id with a letter does not fit a number and goes to uidString; other ids go to uid. One of
    // the two is filled, which quilboAtUidString relies on.
    if (source() == 1) {
        QString name;
        user->uidString = mentionedUidString(commentContent, &name);
        user->nickName = name;
    } else {
        TextHighlightRange range;
        qint64 uid = 0;
        QString name;
        TextMessageFormat::parseMessageWithHiglightRange(commentContent, &range, &uid, &name);
        user->uid = uid;
        user->nickName = name;
    }
    // Stored even when the text mentions nobody, so atUser does not return null and its callers
    // use the result unchecked. Callers share this one object.
    m_atUser = user;
    return m_atUser;
}

qint64 CCommentInfo::atUserId() const
{
    m_atUserId = atUser()->uid;
    return m_atUserId;
}

QString CCommentInfo::quilboAtUidString() const
{
    const KorvaIMBaseUserInfoPtr user = atUser();
    // A text id is returned as it is. With uid 0 and no text id the result is empty rather than
    // "0"; a uid of 1234 gives "1234".
    if (!user->uidString.isEmpty() || user->uid == 0)
        return user->uidString;
    return QString::number(user->uid);
}

// ---- KRActivityCommentInfo

KRActivityCommentInfo::KRActivityCommentInfo()
    : commentUser(std::make_shared<KRActivityMemberBriefInfo>()), commentInfo(std::make_shared<CCommentInfo>())
{
}

KRActivityCommentInfoPtr KRActivityCommentInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto comment = std::make_shared<KRActivityCommentInfo>();
    comment->getPropertiesFromDictionary(dictionary);
    return comment;
}

void KRActivityCommentInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    // A missing key gives an empty map, so commentInfo is still a built object and not null.
    commentUser = KRActivityMemberBriefInfo::initWithDictionary(dictionary.value(kCommentUser).toMap());
    commentInfo = CCommentInfo::initWithDictionary(dictionary.value(kCommentInfo).toMap());
}

KRActivityCommentInfoPtr KRActivityCommentInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto comment = std::make_shared<KRActivityCommentInfo>();
    // Both readers consume the same buffer, so the member must be read before the comment.
    comment->commentUser = KRActivityMemberBriefInfo::initByExtractingDataFromData(data);
    comment->commentInfo = CCommentInfo::initByExtractingDataFromData(data);
    return comment;
}

QByteArray KRActivityCommentInfo::makeData() const
{
    // Either pointer may have been set to null. A default object's bytes then fill its place, so
    // that a reader still finds both parts in order.
    QByteArray bytes = commentUser ? commentUser->makeData() : KRActivityMemberBriefInfo().makeData();
    bytes.append(commentInfo ? commentInfo->makeData() : CCommentInfo().makeData());
    return bytes;
}
