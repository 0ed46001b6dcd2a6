/*
 * Builds a feed comment, with its writer and the post's title, from a server dictionary, a byte
 * package, a plain comment or an archive, and writes it back as bytes or an archive. The plain
 * part belongs to the base class: the dictionary and archive readers call the inherited ones in
 * place, while the other ways in go through one shared field copy. The byte writer and byte reader
 * are a pair and must keep the same order: user, comment, title. The archive pair likewise depends
 * on the same keys.
 */
#include "Feed/Services/Model/FeedCommentInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

namespace {

const QString kDynCommentInfo = QStringLiteral("commentInfo");
const QString kDynCommentUser = QStringLiteral("commentUser");
const QString kDynUserSettingInfo = QStringLiteral("userSettingInfo");
const QString kDynTitle = QStringLiteral("title");

// A missing or wrongly typed value becomes an empty map, so reading goes on without fields instead
// of stopping.
QVariantMap dynCommentMapValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// The at-user is not among these fields; initWithCCommentInfo passes it on separately. A field
// added to the plain comment has to be added here too, or byte reading and copies drop it.
void feedCopyPlainComment(const CCommentInfo &from, CCommentInfo &to)
{
    to.commentId = from.commentId;
    to.commentType = from.commentType;
    to.commentContent = from.commentContent;
    to.commentTime = from.commentTime;
    to.businessType = from.businessType;
    to.dataId = from.dataId;
    to.subType = from.subType;
}

} // namespace

FeedCommentInfoPtr FeedCommentInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto comment = std::make_shared<FeedCommentInfo>();
    comment->getPropertiesFromDictionary(dynCommentMapValue(dictionary.value(kDynCommentInfo)));
    // The relation settings come beside the user; the user reads them from its own dictionary.
    QVariantMap user = dynCommentMapValue(dictionary.value(kDynCommentUser));
    // Added only when present, since insert replaces settings the user's own map may already hold.
    if (hasValueForKey(dictionary, kDynUserSettingInfo))
        user.insert(kDynUserSettingInfo, dictionary.value(kDynUserSettingInfo));
    comment->commentUser = KorvaIMBaseUserInfo::initWithDictionary(user);
    comment->title = stringForKey(dictionary, kDynTitle);
    return comment;
}

FeedCommentInfoPtr FeedCommentInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto comment = std::make_shared<FeedCommentInfo>();
    comment->commentUser = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
    // Without a comment record the plain fields keep their defaults, and the title is still read
    // next.
    if (const CCommentInfoPtr plain = CCommentInfo::initByExtractingDataFromData(data))
        feedCopyPlainComment(*plain, *comment);
    comment->title = data.extractString().value_or(QString());
    return comment;
}

QByteArray FeedCommentInfo::makeData() const
{
    KorvaneIMPackageData data;
    // A blank user stands in for a missing one, so the comment and title still follow six user
    // fields.
    const KorvaIMBaseUserInfoPtr user = commentUser ? commentUser : std::make_shared<KorvaIMBaseUserInfo>();
    data.addLongData(user->uid);
    data.addStringData(user->userName);
    data.addStringData(user->nickName);
    data.addLongData(user->picID());
    data.addByteData(user->gender());
    // Milliseconds since the epoch; 0 stands for no birthday.
    data.addLongData(user->birthday.isValid() ? user->birthday.toMSecsSinceEpoch() : 0);
    QByteArray bytes = data.data();
    bytes.append(CCommentInfo::makeData());
    KorvaneIMPackageData tail;
    tail.addStringData(title);
    bytes.append(tail.data());
    return bytes;
}

FeedCommentInfoPtr FeedCommentInfo::initWithCCommentInfo(const CCommentInfo &comment)
{
    auto dynamic = std::make_shared<FeedCommentInfo>();
    feedCopyPlainComment(comment, *dynamic);
    dynamic->setAtUser(comment.atUser());
    return dynamic;
}

FeedCommentInfoPtr FeedCommentInfo::initWithCoder(const QVariantMap &archive)
{
    auto comment = std::make_shared<FeedCommentInfo>();
    comment->decodeWithCoder(archive);
    if (archive.contains(kDynCommentUser))
        comment->commentUser = KorvaIMBaseUserInfo::userFromArchive(archive.value(kDynCommentUser).toMap());
    comment->title = archive.value(kDynTitle).toString();
    return comment;
}

QVariantMap FeedCommentInfo::encodeWithCoder() const
{
    QVariantMap archive = CCommentInfo::encodeWithCoder();
    if (commentUser)
        archive.insert(kDynCommentUser, commentUser->encodeWithCoder());
    // A null title is left out and reads back as null; an empty one that is not null is still
    // written.
    if (!title.isNull())
        archive.insert(kDynTitle, title);
    return archive;
}

FeedCommentInfoPtr FeedCommentInfo::copy() const
{
    auto comment = std::make_shared<FeedCommentInfo>();
    feedCopyPlainComment(*this, *comment);
    comment->commentUser = commentUser ? commentUser->copy() : nullptr;
    comment->title = title;
    return comment;
}

QList<FeedCommentInfoPtr> feedCommentsFromList(const QVariant &list)
{
    QList<FeedCommentInfoPtr> comments;
    for (const QVariant &entry : list.toList()) {
        if (entry.typeId() == QMetaType::QVariantMap)
            comments.append(FeedCommentInfo::initWithDictionary(entry.toMap()));
    }
    return comments;
}
