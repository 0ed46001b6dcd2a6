/*
 * Holds the state and decisions of one outing detail screen: loading the record, choosing the
 * action bar, quitting, praising and wording the replies. It starts from an id and source or from
 * a full record, and once a record is there its own id and source are used for requests. A reload
 * replaces the record, while an accepted quit or praise edits it in place and posts a
 * notification. The static functions work only on their arguments, so buttons and texts can be
 * worked out for a given time and role. Asynchronous answers test m_alive before they use the
 * object.
 */
#include "Outings/Logic/Detail/QXOutingDetailLogic.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Outings/Services/Business/ActivityCommentHelper.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"

#include <QtEndian>

#include <cstring>

using platform::Dispatch;
using platform::NotificationCenter;

namespace {

using platform::keytext::text;

QXOutingDetailLogic::BarButton greyButton(const char *title)
{
    // Action None makes a tap on the grey button mean nothing; the title only tells why joining is
    // not possible.
    return {text(title), QXOutingDetailLogic::Action::None, true, 1.0};
}

} // namespace

QXOutingDetailLogic::QXOutingDetailLogic(KorvaneIMSocketHandle &socket, platform::NotificationCenter &center,
                                         qint64 activityId, qint8 activitySource)
    : m_socket(socket)
    , m_center(center)
    , m_activityId(activityId)
    , m_activitySource(activitySource)
{
}

QXOutingDetailLogic::QXOutingDetailLogic(KorvaneIMSocketHandle &socket, platform::NotificationCenter &center,
                                         const KRActivityInfoPtr &activityInfo)
    : m_socket(socket)
    , m_center(center)
    , m_activityInfo(activityInfo)
{
    // With a null record the id and source keep their defaults of 0.
    if (activityInfo) {
        m_activityId = activityInfo->activityID;
        m_activitySource = activityInfo->source;
    }
}

QXOutingDetailLogic::~QXOutingDetailLogic() = default;

std::unique_ptr<QXOutingDetailLogic> QXOutingDetailLogic::withActivityID(KorvaneIMSocketHandle &socket,
                                                                         platform::NotificationCenter &center,
                                                                         qint64 activityId, qint8 activitySource)
{
    KRActivityInfoPtr stored;
    // The store is asked only for a real id and a logged-in user; otherwise the screen starts
    // without a record and needs a load to get one.
    if (activityId != 0 && AccountManager::hasLoggedIn())
        stored = KRActivityDataBaseManager::manager()->activityInfoWithActivityID(activityId);
    if (stored)
        return std::make_unique<QXOutingDetailLogic>(socket, center, stored);
    return std::make_unique<QXOutingDetailLogic>(socket, center, activityId, activitySource);
}

bool QXOutingDetailLogic::setActivityInfo(const KRActivityInfoPtr &activityInfo)
{
    // The same object counts as unchanged even when its fields were edited in place, as quit and
    // praise do.
    if (activityInfo == m_activityInfo)
        return false;
    m_activityInfo = activityInfo;
    return true;
}

// The id given at opening is not updated when a record is set, so it serves only as the fallback
// while there is none.
qint64 QXOutingDetailLogic::outingId() const { return m_activityInfo ? m_activityInfo->activityID : m_activityId; }

qint8 QXOutingDetailLogic::outingSource() const { return m_activityInfo ? m_activityInfo->source : m_activitySource; }

// ---- loading

QVariantMap QXOutingDetailLogic::detailParameters(qint64 outingId, qint8 source, bool loggedIn)
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(loggedIn);
    parameters.insert(QStringLiteral("outingId"), outingId);
    parameters.insert(QStringLiteral("source"), int(source));
    parameters.insert(QStringLiteral("ver"), 1);
    return parameters;
}

QString QXOutingDetailLogic::failureTextOf(const QVariant &reply)
{
    // A reply that is no map, or has no message, gets the general text, so a failed load has
    // something to show.
    if (reply.typeId() == QMetaType::QVariantMap) {
        const QString message = stringForKey(reply.toMap(), QStringLiteral("errMsg"));
        if (!message.isEmpty())
            return message;
    }
    return text("数据加载失败");
}

void QXOutingDetailLogic::reloadFromServer(LoadDone done)
{
    // One engine is kept for all loads of the screen, because a new load can cancel the pending
    // one only if both go through the same engine.
    if (!m_httpClient)
        m_httpClient = std::make_unique<HttpClientEngine>();
    const QVariantMap parameters = detailParameters(outingId(), outingSource(), AccountManager::hasLoggedIn());
    std::weak_ptr<int> alive = m_alive;
    // The session request keeps "authCode" out of the URL; a new load cancels the pending one.
    m_httpClient->sessionRequest(
        "GET", QStringLiteral("outing/reqOutingDetail"), parameters, true,
        [this, alive, done](const QVariant &, const QVariant &response, bool success) {
            // The liveness test sits inside the main-thread task, since the object may go away
            // between the reply and the moment the task runs.
            Dispatch::runOnMain([this, alive, done, response, success] {
                if (alive.expired())
                    return;
                const QVariantMap reply = response.toMap();
                // An error code of 0 is not enough: without a map under "outingDetailInfo" the
                // load still counts as failed, so no record is built from a missing entry.
                const bool ok = success && response.typeId() == QMetaType::QVariantMap && !reply.isEmpty()
                                && intValueForKey(reply, QStringLiteral("errCode")) == 0
                                && reply.value(QStringLiteral("outingDetailInfo")).typeId() == QMetaType::QVariantMap;
                // A failure leaves the former record in place and saves nothing.
                if (!ok) {
                    if (done)
                        done(false, failureTextOf(response));
                    return;
                }
                KRActivityInfoPtr loaded =
                    KRActivityInfo::initWithDictionary(reply.value(QStringLiteral("outingDetailInfo")).toMap());
                setActivityInfo(loaded);
                // Without a login the record lives only in this object.
                if (AccountManager::hasLoggedIn())
                    KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(loaded);
                if (done)
                    done(true, QString());
            });
        });
}

// ---- the action bar

bool QXOutingDetailLogic::isInInsuranceforwardDay(const KRActivityBaseInfo &activity, const QDateTime &now)
{
    // Without a start time there is no distance to measure, so the answer is false even when the
    // insurance is granted.
    if (activity.insuranceStatue != KRActivityInsuranceGranted || !activity.startTime.isValid())
        return false;
    // For a start at 18:00, 10:00 is 28800 seconds ahead and inside the window, while 09:00 is
    // 32400 and outside. Both ends are excluded: exactly 30600 seconds ahead, or the start itself,
    // gives false.
    const qint64 ahead = activity.startTime.toSecsSinceEpoch() - now.toSecsSinceEpoch();
    return ahead > 0 && ahead < kInsuranceForwardSeconds;
}

QList<QXOutingDetailLogic::BarButton> QXOutingDetailLogic::actionBarFor(const KRActivityBaseInfo &activity,
                                                                        const QDateTime &now)
{
    const qint8 state = activity.activityState;
    // These three states take the publisher's two buttons away; the publisher then gets the single
    // grey button set further down.
    const bool over = state == KRActivityStateEnded || state == KRActivityStateCancelled || state == KRActivityStateClosed;
    if (activity.myRole == KRActivityRolePublisher && !over)
        return {BarButton{text("编辑"), Action::Edit, false, 1.1}, BarButton{text("成员管理"), Action::MemberManagement, false, 0.9}};

    // The role chooses a button first and the state may replace it afterwards, so the order of the
    // two steps matters.
    BarButton button;
    switch (activity.myRole) {
    case KRActivityRoleStaff: button = {text("成员管理"), Action::MemberManagement, false, 1.0}; break;
    case KRActivityRoleMember:
    case KRActivityRoleStayBehind: button = {text("退出活动"), Action::Quit, false, 1.0}; break;
    case KRActivityRoleApplied: button = {text("取消报名"), Action::CancelSignUp, false, 1.0}; break;
    // The first matching reason wins: a started outing says so even when it is full, and a full
    // one (20 joined of 20) does not mention the insurance.
    case KRActivityRoleNone: {
        // An outing without a start time counts as not started.
        const bool started = activity.startTime.isValid() && now >= activity.startTime;
        if (started)
            button = greyButton("已开始");
        else if (activity.memberJoinedCount >= activity.memberLimit)
            button = greyButton("已满员");
        else if (isInInsuranceforwardDay(activity, now))
            button = greyButton("保险购买中");
        else
            button = {text("立即参加"), Action::Join, false, 1.0};
        break;
    }
    // Roles not listed leave the title empty, which the last check of this function uses to tell
    // that nothing was chosen.
    default: break;
    }
    // A closing state overrides every role's button, so a member of a cancelled outing sees the
    // grey title instead of the quit button.
    if (state == KRActivityStateCancelled)
        button = greyButton("已取消");
    else if (state == KRActivityStateEnded)
        button = greyButton("已结束");
    else if (state == KRActivityStateClosed)
        button = greyButton("已关闭");
    // A finance member (and any later role) quits.
    if (button.title.isEmpty())
        button = {text("退出活动"), Action::Quit, false, 1.0};
    return {button};
}

// ---- quit and cancel sign-up

QByteArray QXOutingDetailLogic::quitPacket(qint64 outingId)
{
    // Little-endian, as the devices the server was written for send it.
    QByteArray body(8, '\0');
    // Writes straight into the buffer, which must already hold 8 bytes. The byte order does not
    // depend on the host: id 258 gives 02 01 followed by six zero bytes.
    qToLittleEndian<qint64>(outingId, body.data());
    return body;
}

QString QXOutingDetailLogic::resultText(qint32 code, const QString &text, qint8 roleBefore)
{
    // The server's own text wins over the table, even for code 0. The parameter hides the text()
    // function here, hence the full names below.
    if (!text.isEmpty())
        return text;
    switch (code) {
    case 0:
        // One command serves quitting and cancelling, so only the former role tells which success
        // text fits. The record cannot be asked, as its role may already be reset.
        if (roleBefore == KRActivityRoleMember || roleBefore == KRActivityRoleStayBehind)
            return platform::keytext::text("退出成功");
        if (roleBefore == KRActivityRoleApplied)
            return platform::keytext::text("取消成功");
        return {};
    case 33: return platform::keytext::text("系统错误");
    case 5000: return platform::keytext::text("参数错误");
    case 11001: return platform::keytext::text("活动不存在");
    case 11002: return platform::keytext::text("活动已结束");
    case 11012: return platform::keytext::text("您未报名参加活动");
    case 11023: return platform::keytext::text("需要登录栖园帐号");
    case 11024: return platform::keytext::text("栖园的活动暂未开放此功能");
    case 11025: return platform::keytext::text("栖园账号已解绑,不能取消报名");
    case 11026: return platform::keytext::text("此栖园账号已参加过该活动，不能重复报名了");
    // An unlisted code gives an empty text, so nothing is shown for it.
    default: return {};
    }
}

void QXOutingDetailLogic::sendQuit(QuitDone done)
{
    // Read before sending, because applyQuitSucceeded resets the role before done is called.
    const qint8 roleBefore = m_activityInfo ? m_activityInfo->myRole : qint8(KRActivityRoleNone);
    std::weak_ptr<int> alive = m_alive;
    m_socket.sendData(
        quitPacket(outingId()), kQuitCommand,
        [this, alive, done, roleBefore](qint32 code, const QString &text, const QByteArray &) {
            Dispatch::runOnMain([this, alive, done, roleBefore, code, text] {
                if (alive.expired())
                    return;
                // The record is changed first, so done already finds the new role in it. Another
                // code leaves the record as it was.
                if (code == 0)
                    applyQuitSucceeded();
                if (done)
                    done(code, text, roleBefore);
            });
        });
}

void QXOutingDetailLogic::applyQuitSucceeded()
{
    // Without a record there is no role to reset, and nothing is stored or posted.
    if (!m_activityInfo)
        return;
    // Stored and posted for a quit as for a cancel: the lists read the store.
    m_activityInfo->myRole = KRActivityRoleNone;
    // Saving has to come before the post, or a list that reloads on the notification would still
    // find the old role.
    if (AccountManager::hasLoggedIn())
        KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(m_activityInfo);
    m_center.post(kActivityMyroleDidChangedNote);
}

// ---- praise

ActivityCommentHelper &QXOutingDetailLogic::commentHelper()
{
    if (!m_commentHelper)
        m_commentHelper = std::make_unique<ActivityCommentHelper>();
    return *m_commentHelper;
}

void QXOutingDetailLogic::sendPraise(PraiseDone done)
{
    std::weak_ptr<int> alive = m_alive;
    // A praise travels as a comment of its own type, with reply target 0 and an empty text.
    commentHelper().sendSocketMessageToCommentActivityWithActivityID(
        outingId(), 0, ActivityCommentHelper::kCommentTypePraise, QString(),
        [this, alive, done](qint32 code, const QString &text) {
            if (alive.expired())
                return;
            if (code == 0)
                applyPraiseAccepted();
            if (done)
                done(code, text);
        });
}

void QXOutingDetailLogic::applyPraiseAccepted()
{
    // The id is taken from outingId(), so the notification goes out even when no record is loaded.
    const qint64 id = outingId();
    // The count is raised locally without a reload, for example from 7 to 8, and the change is not
    // written to the store here.
    if (m_activityInfo) {
        m_activityInfo->priseNum += 1;
        m_activityInfo->everPrised = true;
    }
    m_center.post(PraiseActivityNote{id}, platform::numberObject(id));
}

// ---- rows

QString QXOutingDetailLogic::signUpDetailText(const KRActivityInfo &activity, bool teamKnown, qint8 teamRole,
                                              bool teamJoined)
{
    if (activity.source != 0)
        return {};
    // The role decides when the team is known, and teamJoined only when it is not. A known team
    // with role -1 therefore gives the consultation text even if teamJoined is true.
    const bool chat = teamKnown ? teamRole >= 0 : teamJoined;
    return chat ? text("队伍聊天") : text("活动咨询");
}

QString QXOutingDetailLogic::feeText(const QString &activtyFee)
{
    if (activtyFee.isEmpty())
        return {};
    // "AA", "免费" and "0" are shown as they are.
    bool isNumber = false;
    // Spaces are trimmed only for the number test; the text shown keeps the fee as given. "50"
    // becomes "¥50/人", while "0.5" is below 1 and stays unchanged.
    const double value = activtyFee.trimmed().toDouble(&isNumber);
    return isNumber && value >= 1 ? text("¥%1/人").arg(activtyFee) : activtyFee;
}

int QXOutingDetailLogic::trackRowCount() const
{
    if (!m_activityInfo || m_activityInfo->trackInfos.isEmpty())
        return 0;
    // There is one row more than there are tracks: 3 tracks give 4 rows, but no tracks give 0 and
    // not 1.
    return int(m_activityInfo->trackInfos.size()) + 1;
}

bool QXOutingDetailLogic::hasCostSection() const
{
    return m_activityInfo && m_activityInfo->activityFeeInfo && !m_activityInfo->activityFeeInfo->feeDetail.isEmpty();
}

// ---- the sign-up row

QXOutingDetailLogic::ConsultationDecision QXOutingDetailLogic::consultationFor(const KRActivityBaseInfo &activity,
                                                                               bool loggedIn, bool teamKnown,
                                                                               qint8 teamRole, bool teamAdvisory,
                                                                               const QDateTime &now)
{
    if (activity.source != 0)
        return {};
    if (!loggedIn)
        return {Consultation::NeedsLogin, false, {}};
    // An unknown team counts as role 0, so the chat opens as for a team member, even after the
    // start.
    const qint8 role = teamKnown ? teamRole : qint8(0);
    const bool allowed = role < 0 ? teamAdvisory : true;
    const bool started = activity.startTime.isValid() && activity.startTime <= now;
    // A role of 0 or more always ends here. With role -1 the chat opens only if the team takes
    // advisory questions and the outing has not started, and then as a consultation.
    if (allowed && (!started || role >= 0))
        return {Consultation::OpenChat, role < 0, {}};
    if (started && role < 0) {
        // For 09:00 to 12:00, a tap at 10:00 says the outing has begun and one at 13:00 that it
        // has ended. Without a valid end time it says begun.
        const bool ended = activity.endTime.isValid() && activity.endTime <= now;
        return {Consultation::Over, false, text("活动已经%1啦，不能再咨询了").arg(ended ? text("结束") : text("开始"))};
    }
    // Reached only before the start, by someone with a negative role in a team that takes no
    // advisory questions.
    return {Consultation::AskToApply, false, {}};
}

QString QXOutingDetailLogic::teamApplicationText(qint32 code, const QString &text)
{
    // The server's text goes first; a code other than the two below gives an empty text.
    if (!text.isEmpty())
        return text;
    if (code == kTeamApplicationSentCode)
        return platform::keytext::text("申请成功，等待队长同意");
    if (code == kTeamMissingCode)
        return platform::keytext::text("队伍不存在");
    return {};
}
