#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Outings/Services/Records/CCommentInfo.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <memory>

class KorvaneIMPackageData;
class FeedCommentInfo;
using FeedCommentInfoPtr = std::shared_ptr<FeedCommentInfo>;

// A comment (commentType 0) or like (1) on a feed post with the user who wrote it and the
// text of the post. The notice message that carries one has its own body class
// (DynamicCommentInfo of the messages), which the feed fills from this record.
class FeedCommentInfo : public CCommentInfo
{
public:
    FeedCommentInfo() = default;

    // {"commentInfo", "commentUser", "userSettingInfo", "title"}.
    static FeedCommentInfoPtr initWithDictionary(const QVariantMap &dictionary);
    // The user record, the comment record, then the title, each consumed from the front; a
    // field cut short reads as 0 or none.
    static FeedCommentInfoPtr initByExtractingDataFromData(KorvaneIMPackageData &data);
    // The binary form initByExtractingDataFromData reads.
    QByteArray makeData() const override;
    // The plain comment's fields; no user or title.
    static FeedCommentInfoPtr initWithCCommentInfo(const CCommentInfo &comment);

    static FeedCommentInfoPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;
    FeedCommentInfoPtr copy() const;

    KorvaIMBaseUserInfoPtr commentUser;
    QString title;
};

// A list of server comments; elements that are not objects are skipped.
QList<FeedCommentInfoPtr> feedCommentsFromList(const QVariant &list);
