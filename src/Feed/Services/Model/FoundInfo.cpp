/*
 * Reads the discover list: entries become items with a common head and, by type, one payload.
 * Control runs from itemsFromList to FoundInfo::initWithDict, which decodes the payload's JSON
 * text and hands the map to the matching payload reader. Posts and articles are laid out during
 * reading, so the screen width travels down with them. Some payload fields come from the head
 * instead of the JSON text: the level, and for an article its author's gender, name and settings.
 * Those are filled in after the payload reader has returned.
 */
#include "Feed/Services/Model/FoundInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Feed/Services/Layouts/ArticleFrameModel.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <cmath>

namespace {

// The width the discover page is laid out at when the caller names none.
constexpr double kFoundDefaultScreenWidth = 375;

const QString kFoundUserSettingInfo = QStringLiteral("userSettingInfo");

// An absent or non-map value gives an empty map, so the payload object is still made, only without
// data.
QVariantMap foundMapValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

} // namespace

std::shared_ptr<FoundActivityInfo> FoundActivityInfo::initWithDict(const QVariantMap &dict)
{
    auto info = std::make_shared<FoundActivityInfo>();
    info->commentNum = intValueForKey(dict, QStringLiteral("commentNum"));
    info->praiseNum = intValueForKey(dict, QStringLiteral("praiseNum"));
    info->activityBaseInfo = KRActivityBaseInfo::initWithDictionary(foundMapValue(dict.value(QStringLiteral("outingInfo"))));
    return info;
}

// The level is not in this map; FoundInfo::initWithDict sets it afterwards from the item's head.
std::shared_ptr<FoundTrackInfo> FoundTrackInfo::initWithDict(const QVariantMap &dict)
{
    auto info = std::make_shared<FoundTrackInfo>();
    info->downloadNum = intValueForKey(dict, QStringLiteral("downNum"));
    info->praiseNum = intValueForKey(dict, QStringLiteral("praiseNum"));
    info->trackAuthorId = longLongValueForKey(dict, QStringLiteral("trackAuthorId"));
    info->trackId = longLongValueForKey(dict, QStringLiteral("trackId"));
    info->trackPicId = longLongValueForKey(dict, QStringLiteral("trackPicId"));
    return info;
}

std::shared_ptr<FoundMallInfo> FoundMallInfo::initWithDict(const QVariantMap &dict)
{
    auto info = std::make_shared<FoundMallInfo>();
    info->browseNum = intValueForKey(dict, QStringLiteral("browseNum"));
    info->commentNum = intValueForKey(dict, QStringLiteral("commentNum"));
    info->url = stringForKey(dict, QStringLiteral("url"));
    info->commentUrl = stringForKey(dict, QStringLiteral("commentUrl"));
    return info;
}

std::shared_ptr<FoundDynamicInfo> FoundDynamicInfo::initWithDict(const QVariantMap &dict, double screenWidth)
{
    auto info = std::make_shared<FoundDynamicInfo>();
    info->commentNum = intValueForKey(dict, QStringLiteral("commentNum"));
    info->praiseNum = intValueForKey(dict, QStringLiteral("praiseNum"));
    info->dynamicInfo = DynamicInfo::initWithDictionary(foundMapValue(dict.value(QStringLiteral("dynamicInfo"))));
    info->dynamicFrame = std::make_shared<DynamicListFrame>();
    // Needs the post read just above. The two counts come from the outer map, beside the post, not
    // from the post itself.
    info->dynamicFrame->setDynamicInfo(info->dynamicInfo, screenWidth);
    return info;
}

std::shared_ptr<FoundArticleInfo> FoundArticleInfo::initWithDict(const QVariantMap &dict, double screenWidth)
{
    auto info = std::make_shared<FoundArticleInfo>();
    // The article sits one level down in the payload; without it the fields below are read from an
    // empty map.
    const QVariantMap article = foundMapValue(dict.value(QStringLiteral("articleFoundInfo")));
    info->articleId = longLongValueForKey(article, QStringLiteral("id"));
    info->praiseNum = intValueForKey(article, QStringLiteral("praiseNum"));
    info->commentNum = intValueForKey(article, QStringLiteral("commentNum"));
    info->browseNum = intValueForKey(article, QStringLiteral("browseNum"));
    info->isWonderful = intValueForKey(article, QStringLiteral("isWonderful"));
    info->subType = intValueForKey(article, QStringLiteral("subType"));
    info->dataId = longLongValueForKey(article, QStringLiteral("dataId"));
    info->url = stringForKey(article, QStringLiteral("url"));
    info->type = stringForKey(article, QStringLiteral("type"));
    info->content = stringForKey(article, QStringLiteral("content"));
    // Square pictures of half the width, by their addresses.
    const qint64 side = qint64(std::trunc(screenWidth / 2));
    // At a width of 375 the side is 187, as 187.5 loses its fraction. Entries that are not text
    // are passed over, so files can be shorter than picUrls and positions need not match.
    for (const QVariant &url : article.value(QStringLiteral("picUrls")).toList()) {
        if (url.typeId() != QMetaType::QString)
            continue;
        // The size goes on before the copy is taken, and the copy is what the list keeps.
        auto sized = std::make_shared<KorvaFileDto>();
        sized->setWidth(side);
        sized->setHeight(side);
        info->files.append(std::static_pointer_cast<KorvaFileDto>(sized->copyWithLocalPath(url.toString())));
    }
    for (const QVariant &user : article.value(QStringLiteral("zanUsers")).toList()) {
        if (user.typeId() == QMetaType::QVariantMap)
            info->zanUsers.append(KorvaIMBaseUserInfo::initWithDictionary(user.toMap()));
    }
    info->comments = feedCommentsFromList(article.value(QStringLiteral("comments")));
    // Must exist on return: FoundInfo::initWithDict writes the author's gender and name straight
    // through it.
    info->creater = std::make_shared<KorvaIMBaseUserInfo>();
    info->creater->uid = longLongValueForKey(article, QStringLiteral("userId"));
    // Comes after the fields above because the row is laid out from them.
    info->ArticleFrame = ArticleFrameModel::initWithFoundArticleInfo(*info, screenWidth);
    return info;
}

FoundInfoPtr FoundInfo::initWithDict(const QVariantMap &dict, std::optional<double> screenWidth)
{
    auto item = std::make_shared<FoundInfo>();
    item->titlePicUrl = stringForKey(dict, QStringLiteral("titlePicUrl"));
    item->title = stringForKey(dict, QStringLiteral("title"));
    item->contentText = stringForKey(dict, QStringLiteral("contentText"));
    item->type = intValueForKey(dict, QStringLiteral("type"));
    item->contentPicId = longLongValueForKey(dict, QStringLiteral("contentPicId"));
    // Milliseconds become whole seconds: 1500 gives 1. Less than a second, such as 999, gives 0
    // and leaves time unset, just as 0 does.
    const qint64 seconds = qint64(std::trunc(double(longLongValueForKey(dict, QStringLiteral("time"))) * 0.001));
    if (seconds != 0)
        item->time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    // The track, post and article cases copy this into their payloads; outings and mall items have
    // no field for it.
    const qint64 level = intValueForKey(dict, QStringLiteral("level"));
    // The payload is JSON text; an object or bad text gives the payload with empty fields.
    const QVariantMap payload = foundMapValue(dictWithJsonString(dict.value(QStringLiteral("typeInfo"))));
    // The case decides which alternative the variant holds, so payload<T>() answers null when
    // asked for a different class than the type calls for.
    switch (item->type) {
    case FoundTypeOuting:
        item->typeInfo = FoundActivityInfo::initWithDict(payload);
        break;
    case FoundTypeTrack: {
        auto track = FoundTrackInfo::initWithDict(payload);
        track->level = level;
        item->typeInfo = track;
        break;
    }
    case FoundTypeMall:
        item->typeInfo = FoundMallInfo::initWithDict(payload);
        break;
    case FoundTypeDynamic: {
        // The default width is settled here, so the payload reader gets a plain number.
        auto post = FoundDynamicInfo::initWithDict(payload, screenWidth.value_or(kFoundDefaultScreenWidth));
        post->level = level;
        item->typeInfo = post;
        break;
    }
    case FoundTypeArticle: {
        auto article = FoundArticleInfo::initWithDict(payload, screenWidth.value_or(kFoundDefaultScreenWidth));
        // The payload gives only the author's id; the rest of the author is completed from the
        // item's head.
        article->creater->setGender(intValueForKey(dict, QStringLiteral("gender")));
        article->creater->nickName = item->title;
        article->level = level;
        if (hasValueForKey(dict, kFoundUserSettingInfo))
            article->creater->userSettingInfo = UserSettingInfo::initWithDictionary(foundMapValue(dict.value(kFoundUserSettingInfo)));
        item->typeInfo = article;
        break;
    }
    // An unknown type keeps the item with its head and an empty payload, so callers of
    // payload<T>() must allow for null.
    default:
        break;
    }
    item->isPraised = intValueForKey(dict, QStringLiteral("isPraised")) == 2;
    return item;
}

// An unset width is passed on as it is and falls back to the default inside initWithDict. Order is
// kept, but skipped entries shift the positions of later ones.
QList<FoundInfoPtr> FoundInfo::itemsFromList(const QVariant &list, std::optional<double> screenWidth)
{
    QList<FoundInfoPtr> items;
    for (const QVariant &entry : list.toList()) {
        if (entry.typeId() == QMetaType::QVariantMap)
            items.append(initWithDict(entry.toMap(), screenWidth));
    }
    return items;
}
