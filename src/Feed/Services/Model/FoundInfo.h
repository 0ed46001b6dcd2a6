#pragma once

#include "Core/Files/KorvaFileDto.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <variant>

class KRActivityBaseInfo;
class FoundActivityInfo;
class FoundTrackInfo;
class FoundMallInfo;
class FoundDynamicInfo;
class FoundArticleInfo;
class FoundInfo;
class DynamicListFrame;
class ArticleFrameModel;
using FoundInfoPtr = std::shared_ptr<FoundInfo>;

// Discover item types.
enum FoundType : qint64 {
    FoundTypeOuting = 0,
    FoundTypeTrack = 1,
    FoundTypeMall = 2,
    FoundTypeDynamic = 3,
    FoundTypeArticle = 9,
};

class FoundActivityInfo
{
public:
    static std::shared_ptr<FoundActivityInfo> initWithDict(const QVariantMap &dict);

    qint64 commentNum = 0;
    qint64 praiseNum = 0;
    std::shared_ptr<KRActivityBaseInfo> activityBaseInfo; // made also without "outingInfo"
};

class FoundTrackInfo
{
public:
    static std::shared_ptr<FoundTrackInfo> initWithDict(const QVariantMap &dict);

    qint64 downloadNum = 0;
    qint64 praiseNum = 0;
    qint64 trackAuthorId = 0;
    qint64 trackId = 0;
    qint64 trackPicId = 0;
    qint64 level = 0;
};

class FoundMallInfo
{
public:
    static std::shared_ptr<FoundMallInfo> initWithDict(const QVariantMap &dict);

    qint64 browseNum = 0;
    qint64 commentNum = 0;
    QString url;
    QString commentUrl;
};

// A feed post of the discover list, laid out as a feed row when it is read.
class FoundDynamicInfo
{
public:
    // screenWidth: the width the row is laid out at.
    static std::shared_ptr<FoundDynamicInfo> initWithDict(const QVariantMap &dict, double screenWidth);

    qint64 praiseNum = 0;
    qint64 commentNum = 0;
    DynamicInfoPtr dynamicInfo; // made also without "dynamicInfo"
    std::shared_ptr<DynamicListFrame> dynamicFrame; // the row of dynamicInfo
    qint64 level = 0;
};

// A community article of the discover list (all fields from "articleFoundInfo").
class FoundArticleInfo
{
public:
    // screenWidth: the pictures are squares of half of it, whole points; the row is laid out at it.
    static std::shared_ptr<FoundArticleInfo> initWithDict(const QVariantMap &dict, double screenWidth);

    qint64 articleId = 0;
    qint64 praiseNum = 0;
    qint64 commentNum = 0;
    qint64 browseNum = 0;
    QString url;
    qint64 isWonderful = 0;
    QString type;
    QList<KorvaFileDtoPtr> files;
    QString content;
    qint64 subType = 0;
    qint64 dataId = 0;
    QList<KorvaIMBaseUserInfoPtr> zanUsers;
    QList<FeedCommentInfoPtr> comments;
    KorvaIMBaseUserInfoPtr creater; // id, gender, nick name and relation settings only
    qint64 level = 0;
    std::shared_ptr<ArticleFrameModel> ArticleFrame; // the row, laid out from the fields above
};

using FoundPayload = std::variant<std::monostate, std::shared_ptr<FoundActivityInfo>, std::shared_ptr<FoundTrackInfo>,
                                  std::shared_ptr<FoundMallInfo>, std::shared_ptr<FoundDynamicInfo>,
                                  std::shared_ptr<FoundArticleInfo>>;

// One item of the discover list: a common head and a payload chosen by the type. The payload
// travels as JSON text in "typeInfo".
class FoundInfo
{
public:
    // screenWidth sizes an article's pictures and the rows of posts and articles; 375 when
    // not given.
    static FoundInfoPtr initWithDict(const QVariantMap &dict, std::optional<double> screenWidth = std::nullopt);
    // The items of a list; elements that are not objects are skipped.
    static QList<FoundInfoPtr> itemsFromList(const QVariant &list, std::optional<double> screenWidth = std::nullopt);

    template <class T>
    std::shared_ptr<T> payload() const
    {
        const auto *held = std::get_if<std::shared_ptr<T>>(&typeInfo);
        return held ? *held : nullptr;
    }

    QString titlePicUrl; // a URL or a picture file id as text
    QString title;       // for an article, the author's nick name
    qint64 type = FoundTypeOuting;
    qint64 contentPicId = 0;
    QString contentText;
    std::optional<QDateTime> time; // whole seconds
    FoundPayload typeInfo;
    bool isPraised = false; // only "isPraised" 2 is praised
};
