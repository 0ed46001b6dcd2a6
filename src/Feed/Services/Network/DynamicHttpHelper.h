#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DynamicInfo;
class FeedCommentInfo;
class TagInfo;
class TagSubject;
class KorvaIMUserInfo;
class UserDymanicInfo;
using DynamicInfoPtr = std::shared_ptr<DynamicInfo>;
using FeedCommentInfoPtr = std::shared_ptr<FeedCommentInfo>;
using TagInfoPtr = std::shared_ptr<TagInfo>;
using TagSubjectPtr = std::shared_ptr<TagSubject>;
using KorvaIMUserInfoPtr = std::shared_ptr<KorvaIMUserInfo>;
using UserDymanicInfoPtr = std::shared_ptr<UserDymanicInfo>;

// The feed requests of the server's API. Stateless; any thread may call, every completion runs
// on the main thread, once. A missing completion sends nothing and returns null. A reply gives
// ("errCode", "errMsg", what the call reads); no reply gives (-10000, "网络请求失败", nothing)
// unless said otherwise. Reads replace a running read of their path; the calls that change
// something (delete, unpraise, addTag) are never cancelled, so a second one cannot silently
// drop the first.
class DynamicHttpHelper
{
public:
    static constexpr qint32 kTransportFailure = -10000;

    using PostListBlock = std::function<void(qint32 code, const QString &message, qint64 pageIndex,
                                             const QList<DynamicInfoPtr> &posts)>;
    using UnreadBlock = std::function<void(qint32 code, const QString &message, bool hasUnread)>;
    using PostBlock = std::function<void(qint32 code, const QString &message, const DynamicInfoPtr &post)>;
    using LikersBlock = std::function<void(qint32 code, const QString &message, qint64 pageIndex,
                                           const QList<KorvaIMUserInfoPtr> &users)>;
    using CommentsBlock = std::function<void(qint32 code, const QString &message, qint64 pageIndex,
                                             const QList<FeedCommentInfoPtr> &comments)>;
    // Transport failure: (0, no text, false).
    using SuccessBlock = std::function<void(qint32 code, const QString &message, bool success)>;
    // No list (null) when the reply had none or did not come.
    using WordsBlock = std::function<void(qint32 code, const QString &message, const std::optional<QStringList> &words)>;
    using TagsBlock = std::function<void(qint32 code, const QString &message, qint64 pageIndex,
                                         const QList<TagInfoPtr> &tags)>;
    using TagIdBlock = std::function<void(qint32 code, const QString &message, qint64 tagId)>;
    using SubjectBlock = std::function<void(qint32 code, const QString &message, const TagSubjectPtr &subject)>;
    // No list when "userDynamics" was empty or missing.
    using UserDynamicsBlock = std::function<void(qint32 code, const QString &message, quint64 pageIndex,
                                                 const std::optional<QList<UserDymanicInfoPtr>> &items)>;

    static HttpOperationPtr dynamic_reqNewestDynamiclist(qint64 pageIndex, qint64 pageLimit, qint64 showComment,
                                                         PostListBlock completion);
    static HttpOperationPtr dynamic_reqFriendsDynamiclist(qint64 pageIndex, qint64 pageLimit, qint64 showComment,
                                                          PostListBlock completion);
    static HttpOperationPtr dynamic_reqNearByDynamiclist(qint64 pageIndex, qint64 pageLimit, double latitude,
                                                         double longitude, qint64 showComment, PostListBlock completion);
    static HttpOperationPtr dynamic_reqCustomerDynamiclist(qint64 userId, qint64 pageIndex, qint64 pageLimit,
                                                           qint64 showComment, PostListBlock completion);
    // Always with 3 comments a post.
    static HttpOperationPtr dynamic_reqDynamiclistByTagId(qint64 tagId, qint64 pageIndex, qint64 pageLimit,
                                                          PostListBlock completion);
    // Transport failure: (-10000, "网络请求失败", false).
    static HttpOperationPtr dynamic_reqUnreadFriendsDynamicInfo(UnreadBlock completion);
    static HttpOperationPtr dynamic_reqDynamicDetailInfoByid(qint64 postId, PostBlock completion);
    static HttpOperationPtr dynamic_reqDynamicZanUserlistByid(qint64 postId, qint64 pageIndex, qint64 pageLimit,
                                                              LikersBlock completion);
    static HttpOperationPtr dynamic_reqDynamicCommentlistByid(qint64 postId, qint64 pageIndex, qint64 pageLimit,
                                                              CommentsBlock completion);
    static HttpOperationPtr dynamic_cacelDynamicZanById(qint64 postId, SuccessBlock completion);
    // On success the store announces "dynamicDidDelete" (DynamicDataManager::dynamicDidDelete).
    static HttpOperationPtr dynamic_deleteDynamicById(qint64 postId, SuccessBlock completion);
    // Sent with no parameters at all.
    static HttpOperationPtr dynamic_getSensitiveWordsWithCompletion(WordsBlock completion);
    static HttpOperationPtr dynamic_searchDynamicTagInfoByKeywords(const QString &keywords, qint64 pageIndex,
                                                                  qint64 pageLimit, TagsBlock completion);
    static HttpOperationPtr dynamic_getHotDynamicTagInfoAtPageIndex(qint64 pageIndex, qint64 pageLimit,
                                                                   TagsBlock completion);
    // Transport failure: (-10000, "网络请求失败", 0).
    static HttpOperationPtr dynamic_createTagByTagName(const QString &tagName, TagIdBlock completion);
    static HttpOperationPtr dynamic_getTagSubjectByTagId(qint64 tagId, SubjectBlock completion);

    // A user's activity time line ("customerDynamic"). Sent also without a completion; no reply
    // gives (-10000, no text, no list).
    static HttpOperationPtr dynamicCustomerDynamic(qint64 userId, quint64 pageIndex, quint64 pageSize,
                                                   UserDynamicsBlock completion);

    // The text of a call without a reply.
    static QString transportFailureText();
};
