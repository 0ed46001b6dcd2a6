/*
 * Builds the feed's GET requests and turns their replies into model objects. A public call fills a
 * parameter map and hands it, with a path, to dynamicHttpSend, either directly or through the
 * shared helpers for post lists, tags and changes. dynamicHttpSend reduces the outcome to an
 * optional map: no value for a failed request, a map for a successful one. Handlers therefore test
 * the optional first and only then read the code, the message and the payload. Nothing is kept
 * between calls, so what a reply handler needs, such as the page index, travels in its captures.
 */
#include "Feed/Services/Network/DynamicHttpHelper.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Feed/Services/Timeline/UserDymanicInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"

#include <optional>

using platform::Dispatch;

namespace {

// A read replaces a running read of its path; a change is never cancelled.
enum class DynamicHttpKind { Read, Change };

using DynamicHttpDone = std::function<void(const std::optional<QVariantMap> &reply)>;

// Changes go out as GET too; the kind decides only the replace flag given to sessionRequest. The
// done callback is called without a null test, so a caller has to pass a real one.
HttpOperationPtr dynamicHttpSend(const QString &path, const QVariantMap &parameters, DynamicHttpKind kind,
                                 DynamicHttpDone done)
{
    return HttpClientEngine::shareClientEngine().sessionRequest(
        QByteArrayLiteral("GET"), path, parameters, kind == DynamicHttpKind::Read,
        [done = std::move(done)](const QVariant &, const QVariant &reply, bool success) {
            // A failed request and an empty reply stay apart here: the first gives no value, the
            // second an empty map whose code and message are then looked up as usual.
            if (!success)
                done(std::nullopt);
            else
                done(reply.toMap()); // a reply that is not an object reads as an empty one
        });
}

qint32 dynamicHttpCode(const QVariantMap &reply) { return intValueForKey(reply, QStringLiteral("errCode")); }
QString dynamicHttpMessage(const QVariantMap &reply) { return stringForKey(reply, QStringLiteral("errMsg")); }

QVariantMap dynamicHttpParameters() { return NSParameterHelper::basicParameterDependencyLoginStatus(); }

// The key is read as Latin-1, so keep it to plain ASCII.
void dynamicHttpSet(QVariantMap &parameters, const QVariant &value, const char *key)
{
    NSParameterHelper::zuzSetObject(parameters, value, QString::fromLatin1(key));
}

// Starts from the basic parameters, so a caller adds its own keys afterwards. Index and size are
// passed on unchecked and unshifted.
QVariantMap dynamicHttpPage(qint64 pageIndex, qint64 pageLimit)
{
    QVariantMap parameters = dynamicHttpParameters();
    dynamicHttpSet(parameters, pageIndex, "currPageIndex");
    dynamicHttpSet(parameters, pageLimit, "pageSize");
    return parameters;
}

// A missing list and an empty one both come back empty. A caller that must tell them apart has to
// use arrayForKey itself, as the sensitive-word call does.
QVariantList dynamicHttpList(const QVariantMap &reply, const char *key)
{
    return arrayForKey(reply, QString::fromLatin1(key)).value_or(QVariantList());
}

// Every post-list call: the posts are made off the main thread, the completion runs on it.
HttpOperationPtr dynamicHttpPostList(const QString &path, const QVariantMap &parameters, qint64 pageIndex,
                                     DynamicHttpHelper::PostListBlock completion)
{
    // Tested before sending, so a call without a completion cannot replace a running read of the
    // same path either.
    if (!completion)
        return nullptr;
    // The page index is the one asked for, captured here and handed back; it is not read from the
    // reply.
    return dynamicHttpSend(path, parameters, DynamicHttpKind::Read, [completion, pageIndex](const auto &reply) {
        if (!reply) {
            // A failure has nothing to parse, so it is reported from the engine's callback without
            // the detour over the queue.
            completion(DynamicHttpHelper::kTransportFailure, DynamicHttpHelper::transportFailureText(), pageIndex, {});
            return;
        }
        // The queued work outlives this callback and the reply it refers to, so it needs a map of
        // its own. Qt shares the data, which keeps the copy cheap.
        const QVariantMap map = *reply;
        Dispatch::async(platform::QueuePriority::High, [map, completion, pageIndex] {
            QList<DynamicInfoPtr> posts;
            for (const QVariant &element : dynamicHttpList(map, "dynamicInfos")) {
                // Elements that are not objects are skipped, and so are those that make no post.
                // Of 20 elements with one string and one rejected object, 18 posts arrive, so a
                // short list does not prove that this was the last page.
                if (element.typeId() != QMetaType::QVariantMap)
                    continue;
                if (DynamicInfoPtr post = DynamicInfo::initWithDictionary(element.toMap()))
                    posts.append(post);
            }
            const qint32 code = dynamicHttpCode(map);
            const QString message = dynamicHttpMessage(map);
            // Everything is captured by value because the parsing block has usually ended by the
            // time the main thread runs this.
            Dispatch::asyncOnMain([completion, code, message, pageIndex, posts] { completion(code, message, pageIndex, posts); });
        });
    });
}

// Filters elements as the post list does, but parses inside the engine's callback and calls the
// completion directly, without a queue in between.
HttpOperationPtr dynamicHttpTags(const QString &path, const QVariantMap &parameters, qint64 pageIndex,
                                 DynamicHttpHelper::TagsBlock completion)
{
    if (!completion)
        return nullptr;
    return dynamicHttpSend(path, parameters, DynamicHttpKind::Read, [completion, pageIndex](const auto &reply) {
        if (!reply) {
            completion(DynamicHttpHelper::kTransportFailure, DynamicHttpHelper::transportFailureText(), pageIndex, {});
            return;
        }
        QList<TagInfoPtr> tags;
        for (const QVariant &element : dynamicHttpList(*reply, "tags")) {
            if (element.typeId() != QMetaType::QVariantMap)
                continue;
            if (TagInfoPtr tag = TagInfo::initWithDictonary(element.toMap()))
                tags.append(tag);
        }
        completion(dynamicHttpCode(*reply), dynamicHttpMessage(*reply), pageIndex, tags);
    });
}

// Unpraise and delete: success only for a reply with code 0; no reply is (0, none, false).
HttpOperationPtr dynamicHttpChange(const QString &path, const QVariantMap &parameters,
                                   DynamicHttpHelper::SuccessBlock completion, std::function<void()> succeeded = {})
{
    if (!completion)
        return nullptr;
    return dynamicHttpSend(path, parameters, DynamicHttpKind::Change,
                           [completion, succeeded = std::move(succeeded)](const auto &reply) {
        if (!reply) {
            // The code is 0 here as well as on success, so a caller has to judge by the third
            // argument and not by the code.
            completion(0, QString(), false);
            return;
        }
        const qint32 code = dynamicHttpCode(*reply);
        completion(code, dynamicHttpMessage(*reply), code == 0);
        // Runs after the completion, so the caller has already dealt with the result when the
        // follow-up starts. Code 0 gives completion(0, text, true) and then the follow-up; code 5
        // gives completion(5, text, false) and no follow-up.
        if (code == 0 && succeeded)
            succeeded();
    });
}

// Joins two levels of the element: the identity comes from the nested "simpleUserInfo", while
// signature, friendship and verification lie beside it. A user without a positive uid is dropped,
// which the caller sees as null.
KorvaIMUserInfoPtr dynamicHttpLiker(const QVariantMap &element)
{
    const KorvaIMUserInfoPtr user = KorvaIMUserInfo::initWithDictionary(element.value(QStringLiteral("simpleUserInfo")).toMap());
    if (!user || user->uid <= 0)
        return nullptr;
    user->setSignature(stringForKey(element, QStringLiteral("signature")));
    user->isMyFriend = boolValueForKey(element, QStringLiteral("isFriend"));
    user->setVerify(boolValueForKey(element, QStringLiteral("isCheck")));
    // The new settings object replaces whatever the user held before and is filled with the guide
    // data alone. Anything but an object is stored there as an empty map.
    auto settings = std::make_shared<UserSettingInfo>();
    const QVariant guide = element.value(QStringLiteral("guideAuthentication"));
    settings->guideAuthentication = guide.typeId() == QMetaType::QVariantMap ? guide.toMap() : QVariantMap();
    user->userSettingInfo = settings;
    return user;
}

} // namespace

QString DynamicHttpHelper::transportFailureText()
{
    return KRLocalizedString(QStringLiteral("网络请求失败"));
}

// This call and the next three send the same page, showComment and ver parameters and differ in
// path, user id or coordinates. A missing completion is caught in dynamicHttpPostList, before
// anything is sent.
HttpOperationPtr DynamicHttpHelper::dynamic_reqNewestDynamiclist(qint64 pageIndex, qint64 pageLimit, qint64 showComment,
                                                                 PostListBlock completion)
{
    QVariantMap p = dynamicHttpPage(pageIndex, pageLimit);
    dynamicHttpSet(p, showComment, "showComment");
    dynamicHttpSet(p, 1, "ver");
    return dynamicHttpPostList(QStringLiteral("dynamic/reqNewDynamicInfoList"), p, pageIndex, std::move(completion));
}

// Replacement goes by path, so loading this list does not disturb a running read of the newest
// posts.
HttpOperationPtr DynamicHttpHelper::dynamic_reqFriendsDynamiclist(qint64 pageIndex, qint64 pageLimit, qint64 showComment,
                                                                  PostListBlock completion)
{
    QVariantMap p = dynamicHttpPage(pageIndex, pageLimit);
    dynamicHttpSet(p, showComment, "showComment");
    dynamicHttpSet(p, 1, "ver");
    return dynamicHttpPostList(QStringLiteral("dynamic/reqFriendsDynamicInfoList"), p, pageIndex, std::move(completion));
}

// The coordinates are sent as given, without a range check, so the caller decides whether it has a
// usable position.
HttpOperationPtr DynamicHttpHelper::dynamic_reqNearByDynamiclist(qint64 pageIndex, qint64 pageLimit, double latitude,
                                                                 double longitude, qint64 showComment,
                                                                 PostListBlock completion)
{
    QVariantMap p = dynamicHttpPage(pageIndex, pageLimit);
    dynamicHttpSet(p, showComment, "showComment");
    dynamicHttpSet(p, latitude, "latitude");
    dynamicHttpSet(p, longitude, "longitude");
    dynamicHttpSet(p, 1, "ver");
    return dynamicHttpPostList(QStringLiteral("dynamic/reqAroundDynamicInfoList"), p, pageIndex, std::move(completion));
}

// The path is the same for every user. Asking for a second user while the first read still runs
// therefore replaces the first.
HttpOperationPtr DynamicHttpHelper::dynamic_reqCustomerDynamiclist(qint64 userId, qint64 pageIndex, qint64 pageLimit,
                                                                   qint64 showComment, PostListBlock completion)
{
    QVariantMap p = dynamicHttpPage(pageIndex, pageLimit);
    dynamicHttpSet(p, showComment, "showComment");
    dynamicHttpSet(p, userId, "customerId");
    dynamicHttpSet(p, 1, "ver");
    return dynamicHttpPostList(QStringLiteral("dynamic/reqCustomerDynamicInfoList"), p, pageIndex, std::move(completion));
}

// Unlike the lists above, this one sends no "ver" and leaves the caller no choice of showComment.
HttpOperationPtr DynamicHttpHelper::dynamic_reqDynamiclistByTagId(qint64 tagId, qint64 pageIndex, qint64 pageLimit,
                                                                  PostListBlock completion)
{
    QVariantMap p = dynamicHttpPage(pageIndex, pageLimit);
    dynamicHttpSet(p, tagId, "tagId");
    dynamicHttpSet(p, 3, "showComment");
    return dynamicHttpPostList(QStringLiteral("dynamic/reqDynamicByTag"), p, pageIndex, std::move(completion));
}

HttpOperationPtr DynamicHttpHelper::dynamic_reqUnreadFriendsDynamicInfo(UnreadBlock completion)
{
    if (!completion)
        return nullptr;
    // TribeBusinessHandler::checkUnreadArticle reads the same path, also as a replaceable request,
    // but looks at another key of the reply. Either call can therefore replace the other while it
    // runs.
    return dynamicHttpSend(QStringLiteral("reqHasNew"), dynamicHttpParameters(), DynamicHttpKind::Read,
                           [completion](const auto &reply) {
        if (!reply)
            completion(kTransportFailure, transportFailureText(), false);
        else
            completion(dynamicHttpCode(*reply), dynamicHttpMessage(*reply),
                       boolValueForKey(*reply, QStringLiteral("hasUnreadDynamic")));
    });
}

HttpOperationPtr DynamicHttpHelper::dynamic_reqDynamicDetailInfoByid(qint64 postId, PostBlock completion)
{
    if (!completion)
        return nullptr;
    QVariantMap p = dynamicHttpParameters();
    dynamicHttpSet(p, postId, "dynamicId");
    return dynamicHttpSend(QStringLiteral("dynamic/reqDynamicInfo"), p, DynamicHttpKind::Read, [completion](const auto &reply) {
        if (!reply) {
            completion(kTransportFailure, transportFailureText(), nullptr);
            return;
        }
        const QVariant dynamic = reply->value(QStringLiteral("dynamic"));
        // Stays null when "dynamic" is missing, not an object or empty. The completion still gets
        // the server's code and message, so a caller has to test the post even when the code is 0.
        DynamicInfoPtr post;
        if (dynamic.typeId() == QMetaType::QVariantMap && !dynamic.toMap().isEmpty())
            post = DynamicInfo::initWithDictionary(dynamic.toMap());
        completion(dynamicHttpCode(*reply), dynamicHttpMessage(*reply), post);
    });
}

HttpOperationPtr DynamicHttpHelper::dynamic_reqDynamicZanUserlistByid(qint64 postId, qint64 pageIndex, qint64 pageLimit,
                                                                      LikersBlock completion)
{
    if (!completion)
        return nullptr;
    QVariantMap p = dynamicHttpPage(pageIndex, pageLimit);
    dynamicHttpSet(p, postId, "dynamicId");
    dynamicHttpSet(p, 1, "ver");
    return dynamicHttpSend(QStringLiteral("dynamic/reqDynamicZanUserList"), p, DynamicHttpKind::Read,
                           [completion, pageIndex](const auto &reply) {
        if (!reply) {
            completion(kTransportFailure, transportFailureText(), pageIndex, {});
            return;
        }
        QList<KorvaIMUserInfoPtr> users;
        // There is no type test here: an element that is not an object reaches dynamicHttpLiker as
        // an empty map, and the filtering is left to that function.
        for (const QVariant &element : dynamicHttpList(*reply, "zanUsers")) {
            if (const KorvaIMUserInfoPtr user = dynamicHttpLiker(element.toMap()))
                users.append(user);
        }
        completion(dynamicHttpCode(*reply), dynamicHttpMessage(*reply), pageIndex, users);
    });
}

HttpOperationPtr DynamicHttpHelper::dynamic_reqDynamicCommentlistByid(qint64 postId, qint64 pageIndex, qint64 pageLimit,
                                                                      CommentsBlock completion)
{
    if (!completion)
        return nullptr;
    QVariantMap p = dynamicHttpPage(pageIndex, pageLimit);
    dynamicHttpSet(p, postId, "dynamicId");
    return dynamicHttpSend(QStringLiteral("dynamic/reqDynamicCommentList"), p, DynamicHttpKind::Read,
                           [completion, pageIndex](const auto &reply) {
        if (!reply) {
            completion(kTransportFailure, transportFailureText(), pageIndex, {});
            return;
        }
        QList<FeedCommentInfoPtr> comments;
        // The server's order is kept; unusable elements are left out without an error.
        for (const QVariant &element : dynamicHttpList(*reply, "comments")) {
            if (element.typeId() != QMetaType::QVariantMap)
                continue;
            if (FeedCommentInfoPtr comment = FeedCommentInfo::initWithDictionary(element.toMap()))
                comments.append(comment);
        }
        completion(dynamicHttpCode(*reply), dynamicHttpMessage(*reply), pageIndex, comments);
    });
}

// Takes back a praise over HTTP, while giving one goes through DynamicSocketHelper. No follow-up
// is passed, so updating what is shown is up to the completion.
HttpOperationPtr DynamicHttpHelper::dynamic_cacelDynamicZanById(qint64 postId, SuccessBlock completion)
{
    QVariantMap p = dynamicHttpParameters();
    dynamicHttpSet(p, postId, "dynamicId");
    return dynamicHttpChange(QStringLiteral("dynamic/cancelDynamicZan"), p, std::move(completion));
}

HttpOperationPtr DynamicHttpHelper::dynamic_deleteDynamicById(qint64 postId, SuccessBlock completion)
{
    QVariantMap p = dynamicHttpParameters();
    // The server's key is plural, so even a single id goes out as a list.
    dynamicHttpSet(p, QVariantList{postId}, "dynamicIds");
    // The announcement needs the id after this call has returned, so it is captured by value. It
    // runs only for code 0 and after the completion.
    return dynamicHttpChange(QStringLiteral("dynamic/deleteDynamic"), p, std::move(completion),
                             [postId] { DynamicDataManager::dynamicDidDelete(postId); });
}

HttpOperationPtr DynamicHttpHelper::dynamic_getSensitiveWordsWithCompletion(WordsBlock completion)
{
    if (!completion)
        return nullptr;
    return dynamicHttpSend(QStringLiteral("getSensitiveWord"), {}, DynamicHttpKind::Read, [completion](const auto &reply) {
        if (!reply) {
            completion(kTransportFailure, transportFailureText(), std::nullopt);
            return;
        }
        // Three results are possible: no value when the reply has no array, an empty list when the
        // array holds no usable word, otherwise the words. For example, ["a", 5, ""] gives just
        // "a", and [] gives an empty list.
        std::optional<QStringList> words;
        if (const auto list = arrayForKey(*reply, QStringLiteral("sensitiveWords"))) {
            words = QStringList();
            for (const QVariant &word : *list) {
                if (word.typeId() == QMetaType::QString && !word.toString().isEmpty())
                    words->append(word.toString());
            }
        }
        completion(dynamicHttpCode(*reply), dynamicHttpMessage(*reply), words);
    });
}

// All searches share one path, so a search started while the user is still typing replaces the one
// before it.
HttpOperationPtr DynamicHttpHelper::dynamic_searchDynamicTagInfoByKeywords(const QString &keywords, qint64 pageIndex,
                                                                          qint64 pageLimit, TagsBlock completion)
{
    QVariantMap p = dynamicHttpPage(pageIndex, pageLimit);
    dynamicHttpSet(p, keywords, "tagName");
    return dynamicHttpTags(QStringLiteral("dynamic/searchTag"), p, pageIndex, std::move(completion));
}

// Needs nothing beyond the page parameters; the check for a missing completion is made in
// dynamicHttpTags.
HttpOperationPtr DynamicHttpHelper::dynamic_getHotDynamicTagInfoAtPageIndex(qint64 pageIndex, qint64 pageLimit,
                                                                           TagsBlock completion)
{
    return dynamicHttpTags(QStringLiteral("dynamic/hotTags"), dynamicHttpPage(pageIndex, pageLimit), pageIndex,
                           std::move(completion));
}

// The id is read from the reply whatever its code is, so test the code before using the id.
HttpOperationPtr DynamicHttpHelper::dynamic_createTagByTagName(const QString &tagName, TagIdBlock completion)
{
    if (!completion)
        return nullptr;
    QVariantMap p = dynamicHttpParameters();
    dynamicHttpSet(p, tagName, "tagName");
    return dynamicHttpSend(QStringLiteral("dynamic/addTag"), p, DynamicHttpKind::Change, [completion](const auto &reply) {
        if (!reply)
            completion(kTransportFailure, transportFailureText(), 0);
        else
            completion(dynamicHttpCode(*reply), dynamicHttpMessage(*reply), longLongValueForKey(*reply, QStringLiteral("id")));
    });
}

HttpOperationPtr DynamicHttpHelper::dynamic_getTagSubjectByTagId(qint64 tagId, SubjectBlock completion)
{
    if (!completion)
        return nullptr;
    QVariantMap p = dynamicHttpParameters();
    // The tag goes out as "id" here, whereas the post list of a tag sends it as "tagId".
    dynamicHttpSet(p, tagId, "id");
    return dynamicHttpSend(QStringLiteral("dynamic/tagSubject"), p, DynamicHttpKind::Read, [completion](const auto &reply) {
        if (!reply) {
            completion(kTransportFailure, transportFailureText(), nullptr);
            return;
        }
        // A missing subject turns into an empty map, and TagSubject decides what comes of it. The
        // post detail call, in contrast, tests for an empty object itself.
        const QVariant subject = reply->value(QStringLiteral("subject"));
        completion(dynamicHttpCode(*reply), dynamicHttpMessage(*reply),
                   TagSubject::initWithDictonary(subject.toMap()));
    });
}

// There is no early return for a missing completion here, so each call of it below is guarded. The
// page index is handed back unsigned, as it came, and cast only for the parameters.
HttpOperationPtr DynamicHttpHelper::dynamicCustomerDynamic(qint64 userId, quint64 pageIndex, quint64 pageSize,
                                                           UserDynamicsBlock completion)
{
    QVariantMap p = dynamicHttpPage(qint64(pageIndex), qint64(pageSize));
    dynamicHttpSet(p, userId, "customerId");
    return dynamicHttpSend(QStringLiteral("customerDynamic"), p, DynamicHttpKind::Read,
                           [completion = std::move(completion), pageIndex](const auto &reply) {
        if (!reply) {
            if (completion)
                completion(kTransportFailure, QString(), pageIndex, std::nullopt);
            return;
        }
        // dynamicHttpList folds a missing list into an empty one, so both leave this without a
        // value and the completion never gets an empty input list parsed.
        std::optional<QList<UserDymanicInfoPtr>> items;
        const QVariantList list = dynamicHttpList(*reply, "userDynamics");
        if (!list.isEmpty())
            items = UserDymanicInfo::itemsFromList(list);
        if (completion)
            completion(dynamicHttpCode(*reply), dynamicHttpMessage(*reply), pageIndex, items);
    });
}
