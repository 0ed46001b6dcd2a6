/*
 * Turns taps, replies and broadcasts into decisions and item changes for the discover page,
 * keeping no state of its own. Taps are mapped by item type to a target or an action, which the
 * caller carries out. Replies to card praises become a small verdict, while an article's reply is
 * written into the item directly. Broadcasts search the list passed in, change the shared item
 * they find and return it, so the caller can locate its row with indexOf; a null result means
 * there is nothing to redraw.
 */
#include "Feed/Logic/DiscoverActions/NewDiscoverActionsLogic.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Navigation/InAppLinks.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QUrl>

NewDiscoverActionsLogic::OpenTarget NewDiscoverActionsLogic::openTarget(const FoundInfo &item)
{
    OpenTarget target;
    switch (item.type) {
    case FoundTypeOuting:
        // An outing item without its base info keeps the kind Nothing, so the tap opens nothing.
        if (const auto outing = item.payload<FoundActivityInfo>(); outing && outing->activityBaseInfo) {
            target.kind = OpenTarget::Outing;
            target.id = outing->activityBaseInfo->activityID;
            target.source = outing->activityBaseInfo->source;
        }
        break;
    case FoundTypeTrack:
        if (const auto track = item.payload<FoundTrackInfo>()) {
            target.kind = OpenTarget::CloudTrack;
            target.id = track->trackId;
        }
        break;
    case FoundTypeMall:
        if (const auto mall = item.payload<FoundMallInfo>()) {
            target.kind = OpenTarget::WebPage;
            target.url = mall->url;
        }
        break;
    case FoundTypeDynamic:
        // Only the kind is set: id and url stay empty, and the caller takes the post from the item
        // itself.
        if (const auto post = item.payload<FoundDynamicInfo>(); post && post->dynamicInfo)
            target.kind = OpenTarget::Post;
        break;
    case FoundTypeArticle:
        if (const auto article = item.payload<FoundArticleInfo>()) {
            // An article of sub-type 0 or 1 with a data id stands for an outing of that source.
            if ((article->subType == 0 || article->subType == 1) && article->dataId != 0) {
                target.kind = OpenTarget::Outing;
                target.id = article->dataId;
                target.source = article->subType;
            } else {
                target.kind = OpenTarget::WebPage;
                target.url = article->url;
            }
        }
        break;
    default:
        break;
    }
    return target;
}

NewDiscoverActionsLogic::CardAction NewDiscoverActionsLogic::cardAction(qint64 itemType, qint64 operateType)
{
    switch (itemType) {
    case FoundTypeOuting:
        // Everything but a praise leads to the comments, so operate type 3 on an outing opens them
        // too. A shop item is stricter and answers to 2 alone.
        return operateType == 1 ? CardAction::PraiseOuting : CardAction::OutingComments;
    case FoundTypeTrack:
        return operateType == 1 ? CardAction::PraiseTrack : CardAction::DownloadTrack;
    case FoundTypeMall:
        return operateType == 2 ? CardAction::ShopComments : CardAction::None;
    default:
        return CardAction::None;
    }
}

namespace {

// Sets at most one of the two flags. The praised code belongs to the kind: 50001 in a track reply
// marks the row and shows the fixed text, while 11018 in a track reply is an ordinary failure and
// shows the server's message.
NewDiscoverActionsLogic::CardPraiseReply discoverActionsCardReply(qint32 code, const QString &message,
                                                                  qint32 praisedCode, const QString &praisedText)
{
    NewDiscoverActionsLogic::CardPraiseReply reply;
    if (code == 0) {
        reply.counted = true;
    } else if (code == praisedCode) {
        reply.markedPraised = true;
        reply.message = praisedText;
    } else {
        reply.message = message;
    }
    return reply;
}

} // namespace

NewDiscoverActionsLogic::CardPraiseReply NewDiscoverActionsLogic::trackPraiseReply(qint32 code, const QString &message)
{
    return discoverActionsCardReply(code, message, kTrackPraisedCode, QStringLiteral("您已赞过该轨迹"));
}

NewDiscoverActionsLogic::CardPraiseReply NewDiscoverActionsLogic::outingPraiseReply(qint32 code, const QString &message)
{
    return discoverActionsCardReply(code, message, kOutingPraisedCode, QStringLiteral("您已赞过该活动"));
}

// The calls append in sequence, so their order is the layout of the request and must not change.
// The time comes in as an argument, which makes the bytes depend on the arguments alone.
QByteArray NewDiscoverActionsLogic::outingPraiseBody(qint64 activityId, qint64 secondsSince1970)
{
    KorvaneIMPackageData body;
    body.addLongData(activityId, KorvaneIMPackageData::kLittleEndian);
    body.addLongData(0, KorvaneIMPackageData::kLittleEndian);
    body.addByteData(1);
    body.addStringData(QString());
    body.addLongData(secondsSince1970, KorvaneIMPackageData::kLittleEndian);
    return body.data();
}

QByteArray NewDiscoverActionsLogic::trackPraiseBody(qint64 trackId)
{
    KorvaneIMPackageData body;
    body.addLongData(trackId, KorvaneIMPackageData::kLittleEndian);
    return body.data();
}

// Code 0 adds one without looking at isPraised, so a reply must be applied once only. The liker is
// appended only when the user is known; the count rises either way.
std::optional<QString> NewDiscoverActionsLogic::applyArticlePraiseReply(FoundInfo &item, FoundArticleInfo &article,
                                                                        qint32 code, const QString &message,
                                                                        const KorvaIMBaseUserInfoPtr &me)
{
    if (code == 0) {
        item.isPraised = true;
        article.praiseNum += 1;
        if (me)
            article.zanUsers.append(me);
        return std::nullopt;
    }
    // There is no return here: the server's message still goes back to be shown. A praised article
    // cannot have a count of 0, so that becomes 1, while a count of 7 stays 7.
    if (code == DynamicPostActions::kAlreadyPraisedCode) {
        item.isPraised = true;
        if (article.praiseNum == 0)
            article.praiseNum = 1;
    }
    if (message.isEmpty())
        return std::nullopt;
    return message;
}

// Both tests must hold, so an http link to an own page answers false. Surrounding blanks are cut
// before parsing and the scheme's case does not matter.
bool NewDiscoverActionsLogic::linkCarriesUserAuth(const QString &address)
{
    const QUrl url = InAppLinks::urlFromAddress(address.trimmed());
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
           && ServerEnvironment::isOwnPageOrigin(url);
}

FoundInfoPtr NewDiscoverActionsLogic::praiseOuting(const QList<FoundInfoPtr> &list, qint64 activityId)
{
    // 0 means no id; without this test it would match an outing whose id was left at 0.
    if (activityId == 0)
        return nullptr;
    for (const FoundInfoPtr &item : list) {
        if (!item || item->type != FoundTypeOuting)
            continue;
        const auto outing = item->payload<FoundActivityInfo>();
        if (outing && outing->activityBaseInfo && outing->activityBaseInfo->activityID == activityId) {
            // Ends the search instead of going on, so a second entry with the same id is not
            // counted in its place.
            if (item->isPraised)
                return nullptr; // counted already
            outing->praiseNum += 1;
            item->isPraised = true;
            return item;
        }
    }
    return nullptr;
}

FoundInfoPtr NewDiscoverActionsLogic::praiseTrack(const QList<FoundInfoPtr> &list, qint64 trackId)
{
    // The cloud detail says so each time it shows a praised track: a praise is counted once.
    const FoundInfoPtr item = trackItem(list, trackId);
    if (!item || item->isPraised)
        return nullptr;
    // Needs no null test: trackItem returns an item only after it has seen its track payload.
    item->payload<FoundTrackInfo>()->praiseNum += 1;
    item->isPraised = true;
    return item;
}

FoundInfoPtr NewDiscoverActionsLogic::postItem(const QList<FoundInfoPtr> &list, qint64 dynamicId, const void *object)
{
    for (const FoundInfoPtr &item : list) {
        if (!item || item->type != FoundTypeDynamic)
            continue;
        const auto found = item->payload<FoundDynamicInfo>();
        if (found && found->dynamicInfo && DynamicPostActions::matches(found->dynamicInfo, dynamicId, object))
            return item;
    }
    return nullptr;
}

FoundInfoPtr NewDiscoverActionsLogic::deletedItem(const QList<FoundInfoPtr> &list, qint64 dynamicId)
{
    // The discover list holds published posts only: a deletion names one by its id.
    if (dynamicId <= 0)
        return nullptr;
    // Passes no object, which leaves the id as the only thing to match by.
    return postItem(list, dynamicId);
}

FoundInfoPtr NewDiscoverActionsLogic::trackItem(const QList<FoundInfoPtr> &list, qint64 trackId)
{
    if (trackId == 0)
        return nullptr;
    for (const FoundInfoPtr &item : list) {
        if (!item || item->type != FoundTypeTrack)
            continue;
        const auto track = item->payload<FoundTrackInfo>();
        if (track && track->trackId == trackId)
            return item;
    }
    return nullptr;
}

// Compares pointers, not contents: it finds the very item the search methods returned, and a copy
// with equal fields gives -1.
qsizetype NewDiscoverActionsLogic::indexOf(const QList<FoundInfoPtr> &list, const FoundInfoPtr &item)
{
    if (!item)
        return -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i) == item)
            return i;
    }
    return -1;
}
