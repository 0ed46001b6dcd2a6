// The outing (O) and event-staff (H) pushes of the socket: each becomes a notice message,
// changes the outing or event store where it changes the user's relation, and is broadcast.

#include "Outings/Services/Business/KRActivityBusinessHandle.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Services/Events/ActivityManager.h"

#include <QLoggingCategory>

using platform::NotificationCenter;

// Both handlers decode a push's userData in wire order, pick the wording by a status byte where
// the push has one, give the message to MessageHandler and then post a typed note. applyOutingPush
// is handed its push directly and dispatches on the sub-command. ActivityBusinessHandler gets its
// pushes as SeverDataPushNote, so prepareForHandle has to run before it sees any. Where a stored
// record changes, it changes before the message and the note go out. Each handler holds its own
// lock for a whole push, so pushes of one kind take effect one at a time.
Q_LOGGING_CATEGORY(lcActivityPushes, "pendari.outing.pushes")

namespace {

// A string that can't be extracted becomes an empty one, so callers can't tell a missing field
// from an empty field.
QString text(KorvaneIMPackageData &data) { return data.extractString().value_or(QString()); }

// Each "%@" of the format takes the next value; the search goes on after the value put in, so
// a name that holds "%@" itself stays as it is.
QString fill(const char *format, const QStringList &values)
{
    // The format goes through KRLocalizedString before any value is put in, so values fill the
    // placeholders of the returned text from left to right. A translation therefore has to keep
    // the placeholders in the same order.
    QString out = KRLocalizedString(QString::fromUtf8(format));
    qsizetype from = 0;
    for (const QString &value : values) {
        // Surplus values are dropped once no placeholder is left; with too few values the
        // remaining "%@" stay visible.
        const qsizetype at = out.indexOf(QLatin1String("%@"), from);
        if (at < 0)
            break;
        out.replace(at, 2, value);
        // With "%@申请加入%@活动" and the values "A%@" and "B", the first value lands at 0 and from
        // becomes 3. The next search finds the placeholder at 7, not the one inside the name, and
        // the result is "A%@申请加入B活动".
        from = at + value.size();
    }
    return out;
}

// A sender made from a member summary carries only its uid, picture and nickname.
KorvaIMBaseUserInfoPtr senderOf(const KRActivityMemberBriefInfoPtr &summary)
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    // A null summary still yields a user object with its default fields, so the result is never
    // null.
    if (summary) {
        user->uid = summary->uid;
        user->setPicID(summary->picID());
        user->nickName = summary->nickName;
    }
    return user;
}

// Builds a separate member object, so what a caller then sets on it, such as the order number and
// role, doesn't touch the user given as the message's sender. A null user gives a blank member.
KRActivityMemberInfoPtr memberFrom(const KorvaIMBaseUserInfoPtr &user)
{
    auto member = std::make_shared<KRActivityMemberInfo>();
    if (user)
        member->copyPropertiesFromSourceObject(*user);
    return member;
}

// Empty when nobody is signed in. The comment push compares it only with a non-empty mentioned
// name, so an empty result never matches there.
QString myDisplayName()
{
    const auto me = AccountManager::currentLoginUserInfo();
    return me ? me->displayName() : QString();
}

void deliver(const KorvaIMMessagePtr &message) { MessageHandler::sharedInstance().receiveMessage(message); }

template <platform::NoteType T>
void post(const T &note) { NotificationCenter::defaultCenter().post(note); }

// A null sender is passed for notices that have no person behind them. The operation type stays 0
// except for the insurance and expense notices, which use it to tell their variants apart.
KorvaIMMessagePtr notice(qint64 activityId, const QString &name, quint16 type, const KorvaIMBaseUserInfoPtr &from,
                         const QString &description, qint64 operationType = 0)
{
    return KorvaIMMessage::initWithActivityID(activityId, name, type, from, nullptr, description, operationType);
}

} // namespace

// The order of the extract calls is the layout of each push. Every field is read in a statement of
// its own, even one that isn't used, because a skipped read would shift all later fields, and C++
// doesn't fix the order in which function arguments are evaluated.
void KRActivityBusinessHandle::applyOutingPush(const KorvaneIMPackageSend &push)
{
    if (push.command.main != kModuleLetter)
        return;
    // One after the other, so a removal and a role change of one outing never interleave.
    static QMutex outingPushes;
    // The lock is held through the store change, the delivery and the post. QMutex isn't
    // recursive, so nothing reached from those calls may enter this method again on the same
    // thread.
    QMutexLocker serial(&outingPushes);
    KorvaneIMPackageData data(push.userData);
    switch (push.command.sub) {
    case 13: {
        const KorvaIMBaseUserInfoPtr applicant = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const QString orderNum = text(data);
        deliver(notice(activityId, name, 384, applicant, fill("%@申请加入%@活动", {applicant->displayName(), name})));
        // The decoded applicant has no order number or role of its own, so both are added to the
        // member copy that the note carries.
        const auto member = memberFrom(applicant);
        member->orderNum = orderNum;
        member->memberRole = KRActivityRoleApplied;
        post(ApplyJoinActivityNote{member});
        break;
    }
    case 17: {
        const KorvaIMBaseUserInfoPtr decider = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        // Read only to move past a string that lies before the accept byte; without it the byte
        // would be taken from the string.
        text(data);
        const quint8 accept = quint8(data.extractByte());
        deliver(notice(activityId, name, 385, decider,
                       fill("您加入%@活动的申请%@", {name, platform::keytext::text(accept == 1 ? "已通过" : "被拒绝")})));
        post(ApplyJoinResultNote{activityId, accept});
        break;
    }
    case 21: {
        // Here the outing comes first and the person last, the reverse of the application and
        // decision pushes above.
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const KorvaIMBaseUserInfoPtr inviter = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
        deliver(notice(activityId, name, 390, inviter, fill("%@邀请您加入%@活动", {inviter->displayName(), name})));
        post(JoinActivityInvitationNote{memberFrom(inviter), activityId});
        break;
    }
    case 23: {
        const qint64 activityId = data.extractLonglong();
        const qint64 userId = data.extractLonglong();
        const quint8 type = quint8(data.extractByte());
        // Only a note is posted: this push leaves no message and changes no stored record here.
        post(ActivityMemberChangeNote{activityId, userId, type});
        break;
    }
    case 29: {
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const auto op = KRActivityMemberBriefInfo::initByExtractingDataFromData(data);
        // The record goes first, so whoever reacts to the message or the note no longer finds the
        // outing in the store.
        KRActivityDataBaseManager::manager()->removeActivityWith(activityId);
        deliver(notice(activityId, name, 394, senderOf(op), fill("您已被踢出%@活动", {name})));
        post(TellOutNote{activityId});
        break;
    }
    case 33: {
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const quint8 result = quint8(data.extractByte());
        const QString reason = text(data);
        // The verdict is filled separately and then put into the outer sentence as a value. As
        // fill never searches inside a value, a reason containing "%@" comes through unchanged.
        const QString verdict = result == 1 ? platform::keytext::text("已通过") : fill("未通过 原因：%@", {reason});
        deliver(notice(activityId, name, 386, nullptr, fill("你发布的“%@”活动报备%@", {name, verdict})));
        post(ActivityReportResultNote{activityId, result});
        break;
    }
    case 37: {
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const KRActivityCommentInfoPtr comment = KRActivityCommentInfo::initByExtractingDataFromData(data);
        // The comment, its author and its inner record may each be null. The push is then still
        // announced, with empty texts in place of what is absent and as a comment, not as praise.
        const KRActivityMemberBriefInfoPtr author = comment ? comment->commentUser : nullptr;
        const CCommentInfoPtr inner = comment ? comment->commentInfo : nullptr;
        const QString authorName = author ? author->nickName : QString();
        const bool praise = inner && inner->commentType == 1;
        QString description;
        if (praise) {
            description = fill("%@赞了%@活动", {authorName, name});
        } else {
            const QString content = inner ? inner->commentContent : QString();
            qint64 mentioned = 0;
            QString mentionedName;
            // The parsed text is used only when a mention was found, since the sentence then names
            // the person replied to. Without a mention the content is shown as received.
            const QString plain = TextMessageFormat::parseMessageWithHiglightRange(content, nullptr, &mentioned, &mentionedName);
            if (!mentionedName.isEmpty()) {
                const QString who = mentionedName == myDisplayName() ? platform::keytext::text("你") : mentionedName;
                description = fill("%@在%@活动中回复了%@\n%@", {authorName, name, who, plain});
            } else {
                description = fill("%@评论了%@活动\n%@", {authorName, name, content});
            }
        }
        const KorvaIMMessagePtr message = notice(activityId, name, praise ? 393 : 395, senderOf(author), description);
        // The encoded comment has to be in the body before deliver is called. If the body is of
        // another type, the message goes out without it.
        if (inner) {
            if (const auto body = std::dynamic_pointer_cast<MessageSubKRActivity>(message->body()))
                body->commentInfo = inner->encodeWithCoder();
        }
        deliver(message);
        post(ActivityZanCommentNote{activityId, comment});
        break;
    }
    case 39: {
        const KorvaIMBaseUserInfoPtr member = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const quint8 kind = quint8(data.extractByte());
        // The kind byte chooses the wording only; the note posted below is the same for both
        // kinds.
        deliver(notice(activityId, name, 389, member,
                       fill(kind == 1 ? "%@已退出%@活动" : "%@已取消报名%@活动", {member->displayName(), name})));
        post(ActivityExitNote{activityId, memberFrom(member)});
        break;
    }
    case 43: {
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const quint8 type = quint8(data.extractByte());
        const auto publisher = KRActivityMemberBriefInfo::initByExtractingDataFromData(data);
        // The remark follows the publisher and is read only for type 0; for other types it stays
        // empty.
        const QString note = type == 0 ? text(data) : QString();
        QString description;
        // The wording depends on whether the publisher is the current user, not on the type. The
        // zero test keeps an absent uid from matching a signed-out account whose uid is also 0.
        if (publisher->uid != 0 && publisher->uid == MessagingAccount::myUid())
            description = fill("“%@”活动%@\n备注：%@",
                               {name, platform::keytext::text("已被关闭，因为发布信息不符合要求，如有疑问，请联系管理员"), note});
        else
            description = fill("您参加的“%@”活动已关闭", {name});
        deliver(notice(activityId, name, 388, publisher, description));
        post(CancelActivityNote{activityId, type, publisher});
        break;
    }
    case 47: {
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const qint8 role = data.extractByte();
        const auto op = KRActivityMemberBriefInfo::initByExtractingDataFromData(data);
        const auto store = KRActivityDataBaseManager::manager();
        // The full record is preferred and the base record is the fallback. If neither is stored,
        // nothing is saved, but the role change is still announced.
        KRActivityBaseInfoPtr stored = store->activityInfoWithActivityID(activityId);
        if (!stored)
            stored = store->baseActivityInfoWithActivityID(activityId);
        if (stored) {
            stored->myRole = role;
            store->saveActivityInfoToDatabase(stored);
        }
        deliver(notice(activityId, name, 391, senderOf(op),
                       fill("您在%@活动中的权限变为%@", {name, KRActivityBaseInfo::getPermissionName(role)})));
        post(PermissionChangeNote{activityId, quint8(role)});
        break;
    }
    case 51: {
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const QString content = text(data);
        const auto modifier = KRActivityMemberBriefInfo::initByExtractingDataFromData(data);
        // The server's content is used as the description itself, without a format around it.
        deliver(notice(activityId, name, 396, modifier, content));
        post(ActivityModifyNote{activityId, name, content});
        break;
    }
    case 63: {
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const quint8 sourceType = quint8(data.extractByte());
        const QString content = text(data);
        const qint64 timeMs = data.extractLonglong();
        const qint64 picId = data.extractLonglong();
        // Zero means no time and gives an invalid QDateTime instead of the start of 1970. Other
        // values lose their milliseconds: 1700000000999 becomes second 1700000000, in UTC.
        const QDateTime time = timeMs == 0 ? QDateTime() : QDateTime::fromSecsSinceEpoch(timeMs / 1000, QTimeZone::utc());
        deliver(KorvaIMMessage::initRecommendActivityId(activityId, name, sourceType, content, time, picId));
        break;
    }
    case 67: {
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const quint8 result = quint8(data.extractByte());
        const QString note = text(data);
        QString description;
        if (result == 1)
            description = fill("”%@”活动的免费保险申请成功，赶快喊人来参加吧~", {name});
        else if (!note.isEmpty())
            description = fill("”%@”活动的免费保险申请失败，如有疑问，请联系管理员\n备注：%@", {name, note});
        else
            description = fill("”%@”活动的免费保险申请失败，下次再接再厉~", {name});
        // Both failure wordings share operation type 2; whether a remark came along affects only
        // the text.
        deliver(notice(activityId, name, 398, nullptr, description, result == 1 ? 1 : 2));
        break;
    }
    case 71: {
        const qint64 activityId = data.extractLonglong();
        const QString name = text(data);
        const quint8 kind = quint8(data.extractByte());
        // The publisher is in the data only for kind 2, so reading it for another kind would run
        // past the fields sent.
        const KorvaIMBaseUserInfoPtr publisher = kind == 2 ? KorvaIMBaseUserInfo::initByExtractingDataFromData(data) : nullptr;
        // These defaults serve every kind other than 0, 1 and 2. The mapping isn't in step with
        // the kind: 0 gives 3, 1 gives 5, 2 gives 4 and the rest give 6.
        qint64 operationType = 6;
        const char *format = "你参加的“%@”活动已结束，现在去评价吧！";
        if (kind == 0) {
            operationType = 3;
            format = "“%@”结束了，快点来更新费用明细吧~";
        } else if (kind == 1) {
            operationType = 5;
            format = "您还未更新“%@”活动的费用明细，认证领队将不能在维克萨平台发活动！";
        } else if (kind == 2) {
            operationType = 4;
            format = "您参加的“%@”活动更新了费用明细，快来看看吧！";
        }
        deliver(notice(activityId, name, 399, publisher, fill(format, {name}), operationType));
        break;
    }
    case 75: {
        const qint64 activityId = data.extractLonglong();
        const QString content = text(data);
        const KorvaIMMessagePtr message =
            notice(activityId, QStringLiteral(""), 400, nullptr, platform::keytext::text("活动管理员给您发了一条消息"));
        // The description is a fixed line, so the administrator's actual words travel in
        // detailContent, which must be set before delivery.
        if (const auto body = std::dynamic_pointer_cast<MessageSubKRActivity>(message->body()))
            body->detailContent = content;
        deliver(message);
        break;
    }
    // An unknown sub-command is dropped without a message or a note.
    default: break;
    }
}

// ---- event staff

ActivityBusinessHandler &ActivityBusinessHandler::sharedInstance()
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    return platform::Shared<ActivityBusinessHandler>::instance();
}

ActivityBusinessHandler::~ActivityBusinessHandler()
{
    // The observer's callback captures this, so it must be gone before the object is.
    for (quint64 token : std::as_const(m_observerTokens))
        NotificationCenter::defaultCenter().removeObserver(token);
}

void ActivityBusinessHandler::prepareForHandle()
{
    KorvaneIMSocketHandle::handlePushesInOrder(kModuleLetter);
    auto &center = NotificationCenter::defaultCenter();
    // Dropping the earlier observers lets this be called again without a push being handled twice.
    for (quint64 token : std::as_const(m_observerTokens))
        center.removeObserver(token);
    m_observerTokens.clear();
    m_observerTokens.append(center.observe<SeverDataPushNote>([this](const SeverDataPushNote &note) {
        if (const KorvaneIMPackageSendPtr &push = note.push)
            revceiveSeverPushHandle(*push);
    }));
}

void ActivityBusinessHandler::revceiveSeverPushHandle(const KorvaneIMPackageSend &push)
{
    if (push.command.main != kModuleLetter || push.command.sub != 13)
        return;
    // This lock orders staff pushes among themselves only; outing pushes run under a different
    // one.
    QMutexLocker serial(&m_pushMutex);
    KorvaneIMPackageData data(push.userData);
    const qint64 userId = data.extractLonglong();
    const qint64 me = MessagingAccount::myUid();
    // The push names its addressee, and one meant for another account is ignored. The zero test
    // stops a push with user id 0 from matching while nobody is signed in.
    if (me == 0 || userId != me)
        return;
    const qint64 activityId = data.extractLonglong();
    const QString name = text(data);
    // Any byte other than 1 counts as a withdrawal and leads to the removal below.
    const bool becameStaff = data.extractByte() == 1;
    const KorvaIMMessagePtr message = KorvaIMMessage::initToBeAgenct(becameStaff, activityId, name);
    // Refused, the staff copy stays listed until the next sync of the user's events.
    if (!becameStaff && !ActivityManager::sharedManager().deleteOutdoorActivityWihtId(activityId, 0))
        qCWarning(lcActivityPushes) << "a withdrawn staff event could not be removed here";
    // Message and note go out even when the removal was refused, so the user still learns of the
    // change.
    deliver(message);
    post(ActivityVolunteerChangeNote{activityId, becameStaff});
}
