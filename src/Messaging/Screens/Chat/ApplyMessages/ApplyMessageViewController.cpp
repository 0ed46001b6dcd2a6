/*
 * Keeps a paged list of stored verification requests, shows each in a row chosen by its body or
 * type, and lets the user open or answer it. Opening the screen clears the channel's unread count,
 * sets up the load-more control and reads the first page. A tapped agree button comes back through
 * the cell delegate, marks the request in m_answering and goes out over the socket or the team
 * service. The reply removes the mark, stops the loading display and refills the row if it still
 * shows the same message. Messages are shared pointers, so a change made to one is visible in the
 * list.
 */
#include "Messaging/Screens/Chat/ApplyMessages/ApplyMessageViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/NSParameterHelper.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Kit/Chat/Notices/SystemMessageTableViewCell.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Teams/Services/Verification/TeamRequestAnswers.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcApplyMessages, "pendari.chat.apply")

namespace {

using platform::Dispatch;
using platform::keytext::text;

// Null stands both for a missing message and for a body of another type, so callers can use the
// result as a type test and as the body itself.
std::shared_ptr<MessageSubKRActivity> applyListOutingBody(const KorvaIMMessagePtr &message)
{
    return message ? std::dynamic_pointer_cast<MessageSubKRActivity>(message->body()) : nullptr;
}

} // namespace

ApplyMessageViewController::ApplyMessageViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

ApplyMessageViewController::~ApplyMessageViewController() = default;

TeamAssistObject &ApplyMessageViewController::assistObject()
{
    // Created at the first team answer and kept until the controller goes, so the returned
    // reference must not outlive the screen.
    if (!m_assistObject)
        m_assistObject = std::make_unique<TeamAssistObject>();
    return *m_assistObject;
}

QByteArray ApplyMessageViewController::friendAnswerPayload(const QString &orderNum)
{
    // The fields go in by position: the byte 1, the order number, then an empty string. Changing
    // the order or leaving out the empty one changes the payload's layout.
    KorvaneIMPackageData payload;
    payload.addByteData(1);
    payload.addStringData(orderNum);
    payload.addStringData(QString());
    return payload.data();
}

void ApplyMessageViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    tableView()->setTableFooterView(new QWidget);
    insetBelowTranslucentNavigationBar();
    // Opening the list reads every request of the channel, which clears the channel's badge.
    if (const auto store = LocalMessageManager::manager())
        store->clearUnreadCountForChatter(kChatter, KorvaIMMessage::NoticeReceiver);
    // The control comes before the first page, because the load reports to it through finishPage
    // and skips that report when there is no control.
    setupLoadMoreControl();
    loadmessageListForRefresh(false);
}

void ApplyMessageViewController::loadmessageListForRefresh(bool refresh)
{
    // Clearing the list also sets the paging back, since the next offset is taken from the list's
    // size.
    if (refresh)
        m_messageList.clear();
    const auto store = LocalMessageManager::manager();
    QList<KorvaIMMessagePtr> page;
    // The rows already held are the offset: with 40 in the list, the range starts at 40 and asks
    // for 20 more. Without a store the page stays empty and the list is left as it is.
    if (store)
        page = store->loadMessageWithChatter(kChatter, KorvaIMMessage::NoticeReceiver,
                                             StoreRange{m_messageList.size(), kPageSize}, true);
    // An open invitation into a team joined in the meantime is answered already.
    const auto contacts = ContactMananger::manager();
    for (const KorvaIMMessagePtr &message : page) {
        if (!message || message->messageHeader().messageType != ApplyMessageTableViewCell::kTeamInvitation)
            continue;
        // A status above 2 counts as answered and is left alone, so an earlier result is not
        // overwritten; 0, 1 and 2 go on to the membership test. For an invitation the header's
        // receiverID holds the team's id.
        if (message->status() > 2 || !contacts || !contacts->isTeamOfIdHasBennJoined(message->messageHeader().receiverID))
            continue;
        // The status is set on the message in memory first, so the row shows the joined result in
        // this showing even when the save below fails.
        message->setStatus(ApplyMessageTableViewCell::kStatusJoined);
        // The store needs no test here: the page has entries only when there was a store to read
        // them from.
        if (!store->saveMessage(message)) // found answered again at the next showing
            qCWarning(lcApplyMessages) << "an answered invitation could not be stored";
    }
    // The store gives the slice oldest first.
    std::reverse(page.begin(), page.end());
    // With each page turned newest first, appending puts older requests below the newer ones, and
    // row numbers already in use keep their message.
    m_messageList.append(page);
    if (isViewLoaded()) {
        tableView()->reloadData();
        // Fewer than 20 messages mean the end of the list. If exactly 20 were left, one more load
        // is offered; it brings 0, and 0 < 20 then ends the paging.
        if (loadMoreControl())
            loadMoreControl()->finishPage(page.size() < kPageSize, tableView());
    }
}

void ApplyMessageViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadmessageListForRefresh(false);
}

int ApplyMessageViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_messageList.size());
}

ApplyMessageViewController::RowKind ApplyMessageViewController::rowKindFor(const KorvaIMMessagePtr &message)
{
    // The body is tested before the type, so a message with an outing body gets the outing row
    // whatever its type number is.
    if (applyListOutingBody(message))
        return RowKind::Outing;
    // A null message takes type 0, which matches none of the apply types and so falls through to
    // the system row.
    const quint16 type = message ? message->messageHeader().messageType : 0;
    if (type == ApplyMessageTableViewCell::kFriendApply || type == ApplyMessageTableViewCell::kTeamInvitation ||
        type == ApplyMessageTableViewCell::kTeamApplication)
        return RowKind::Apply;
    return RowKind::System;
}

platform::TableViewCell *ApplyMessageViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    // value() gives a null message for a row outside the list instead of failing, and rowKindFor
    // accepts null.
    const KorvaIMMessagePtr message = m_messageList.value(indexPath.row);
    switch (rowKindFor(message)) {
    case RowKind::Outing: {
        ActivityMessageTableViewCell *cell = ActivityMessageTableViewCell::cellWithTableView(tableView);
        cell->setDelegate(this);
        cell->setMessage(message);
        return cell;
    }
    case RowKind::Apply: {
        ApplyMessageTableViewCell *cell = ApplyMessageTableViewCell::cellWithTableView(tableView);
        // Set on each pass, so a new row and a reused one both report their button to this
        // controller.
        cell->setDelegate(this);
        cell->setMessage(message);
        return cell;
    }
    case RowKind::System:
        break;
    }
    SystemMessageTableViewCell *cell = SystemMessageTableViewCell::cellWithTableView(tableView);
    cell->setMessage(message);
    return cell;
}

double ApplyMessageViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // The height goes through the same rowKindFor as the cell, so the two agree on the kind of
    // row. A new kind has to be added to both switches.
    const KorvaIMMessagePtr message = m_messageList.value(indexPath.row);
    switch (rowKindFor(message)) {
    case RowKind::Outing: return ActivityMessageTableViewCell::cellHeightWithMsg(message);
    case RowKind::Apply: return ApplyMessageTableViewCell::cellHeightWithMsg(message);
    case RowKind::System: break;
    }
    return SystemMessageTableViewCell::cellHeightWithMsg(message);
}

void ApplyMessageViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    openRequest(m_messageList.value(indexPath.row));
}

void ApplyMessageViewController::openRequest(const KorvaIMMessagePtr &message)
{
    if (!message)
        return;
    const KorvaIMMessageHeader &header = message->messageHeader();
    // The tap goes by the message type, while the row's look goes by the body first. A row drawn
    // as an outing therefore opens the applicants only when its type is kOutingApplication as
    // well.
    switch (header.messageType) {
    case ApplyMessageTableViewCell::kFriendApply:
    case ApplyMessageTableViewCell::kTeamApplication:
        // For both kinds the sender is the person who asks; a sender id of 0 names nobody and
        // opens nothing.
        if (header.senderID != 0)
            ProfileRoutes::shared().openUserHomeWithoutActions(this, header.senderID);
        return;
    case ApplyMessageTableViewCell::kTeamInvitation: {
        const qint64 teamId = header.receiverID;
        if (teamId == 0)
            return;
        const auto contacts = ContactMananger::manager();
        const KorvaIMTeamInfoPtr stored = contacts ? contacts->teamInfoByteamId(teamId) : nullptr;
        // A stored team implies that the contact manager exists, so it is used here without
        // another test. The detail page needs both the stored team and the membership; a team that
        // is stored but not joined gets the profile page below.
        if (stored && contacts->isTeamOfIdHasBennJoined(teamId)) {
            TeamsRoutes::shared().openTeamDetail(this, stored);
            return;
        }
        TeamsRoutes::TeamProfileRequest request;
        request.teamId = teamId;
        request.onlyShowProfile = true;
        TeamsRoutes::shared().openTeamProfile(this, request);
        return;
    }
    case kOutingApplication:
        // The type alone does not prove the body, so the cast is checked too, and an outing id of
        // 0 or less opens nothing.
        if (const auto outing = applyListOutingBody(message); outing && outing->activityID > 0)
            OutingsRoutes::shared().openOutingApplicants(this, outing->activityID);
        return;
    case kLeaderInvitation:
        guideAuthentication();
        return;
    default:
        return;
    }
}

void ApplyMessageViewController::activityMessageTableViewCellHeadBtnClick(ActivityMessageTableViewCell *,
                                                                          KorvaIMProfileButton *button)
{
    // The button's profile need not be a user; the cast then gives null and the tap is ignored, as
    // it is for a uid of -1.
    const auto user = button ? std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(button->profileInfo()) : nullptr;
    if (!user || user->uid == -1)
        return;
    ProfileRoutes::shared().openUserHomeWithUser(this, user);
}

void ApplyMessageViewController::applyMessageTableViewCellOperationBtnClick(ApplyMessageTableViewCell *cell, QPushButton *)
{
    // The request is taken from the row itself, not from an index, so it is the one the row holds
    // at the moment of the tap.
    const KorvaIMMessagePtr message = cell ? cell->message() : nullptr;
    if (!message)
        return;
    const KorvaIMMessageHeader &header = message->messageHeader();
    switch (header.messageType) {
    case ApplyMessageTableViewCell::kFriendApply:
        agreeFriendApply(message, cell);
        return;
    case ApplyMessageTableViewCell::kTeamApplication:
        // The body is checked before the answer starts, so an application without the expected
        // body never gets a mark in m_answering.
        if (std::dynamic_pointer_cast<MessageSubTeamOrActivityJoin>(message->body()))
            acceptToJoinWithIdentifierString(message, cell);
        return;
    case ApplyMessageTableViewCell::kTeamInvitation:
        acceptInvitedToJoinTeam(message, cell);
        return;
    default:
        return;
    }
}

void ApplyMessageViewController::agreeFriendApply(const KorvaIMMessagePtr &message, ApplyMessageTableViewCell *tapped)
{
    const auto apply = std::dynamic_pointer_cast<MessageSubFriendApply>(message->body());
    // The order matters: the body is tested first, because startAnswering leaves a mark that only
    // a reply removes. The other way round, a request with a wrong body would stay marked while
    // the screen is open.
    if (!apply || !startAnswering(message))
        return;
    ViewProgress::startLoading(view());
    // The screen and the row may be gone when the reply comes, so both are held weakly. The
    // message and its body are held by shared pointers, which lets the answer be stored after the
    // screen has closed.
    QPointer<ApplyMessageViewController> self(this);
    QPointer<ApplyMessageTableViewCell> cell(tapped);
    KorvaneIMSocketHandle::defaultHandler().sendData(
        friendAnswerPayload(apply->orderNum), kFriendApplyAnswerCommand,
        [self, cell, message, apply](qint32 code, const QString &answer, const QByteArray &) {
            // The reply continues on the main thread, where Qt widgets have to be used.
            Dispatch::runOnMain([self, cell, message, apply, code, answer] {
                if (self) {
                    // Mark and loading display are released before the code is looked at, so a
                    // refused answer leaves the request open for another tap.
                    self->finishAnswering(message);
                    ViewProgress::stopLoading(self->view());
                }
                // 0 and 718 both go on as agreed; with any other code the request stays as it was
                // and the server's text is shown.
                if (code != 0 && code != kFriendAlreadyAnswered) {
                    if (self)
                        self->showMessageLater(answer);
                    return;
                }
                // The answer is kept even when the list has been closed meanwhile.
                apply->handleState = 1;
                // The apply object is the message's own body, so refilling the row and saving the
                // message both carry the handleState just set.
                if (cell && cell->message() == message)
                    cell->setMessage(message);
                // Refused, it shows unanswered again later; the server takes a second answer.
                if (const auto store = LocalMessageManager::manager(); store && !store->saveMessage(message))
                    qCWarning(lcApplyMessages) << "a friend request's answer could not be stored";
                // The user inside the request is preferred and the message's sender is the
                // fallback. With neither, no contact is saved and no note is posted.
                KorvaIMBaseUserInfoPtr user = apply->applyUser ? apply->applyUser : message->sender();
                if (user) {
                    if (const auto contacts = ContactMananger::manager())
                        contacts->saveUserInfo(user, true);
                    platform::NotificationCenter::defaultCenter().post(DidAddNewFriendNote{user});
                }
                auto response = std::make_shared<MessageSubFriendApplyResponse>();
                response->applyFriend = user;
                response->handleState = 1;
                // This response is built here, not received from the socket, and is handed to the
                // message handler to process.
                MessageHandler::sharedInstance().receiveMessage(KorvaIMMessage::initWithFriendApplyResponseMessage(response));
                if (self)
                    self->showMessageLater(text("已同意添加好友"));
            });
        });
}

void ApplyMessageViewController::acceptInvitedToJoinTeam(const KorvaIMMessagePtr &message, ApplyMessageTableViewCell *tapped)
{
    if (!startAnswering(message))
        return;
    ViewProgress::startLoading(view());
    // When the service returns false, the completion is run by hand with an empty outcome. Without
    // that call the mark and the loading display would stay.
    if (!TeamRequestAnswers::acceptInvitation(assistObject(), message, answered(message, tapped)))
        answered(message, tapped)({});
}

void ApplyMessageViewController::acceptToJoinWithIdentifierString(const KorvaIMMessagePtr &message,
                                                                  ApplyMessageTableViewCell *tapped)
{
    if (!startAnswering(message))
        return;
    ViewProgress::startLoading(view());
    // Same rule as for an invitation: a false return has to run the completion here, or the
    // application could not be tapped again.
    if (!TeamRequestAnswers::agreeToApplication(assistObject(), message, answered(message, tapped)))
        answered(message, tapped)({});
}

TeamRequestAnswers::Completion ApplyMessageViewController::answered(const KorvaIMMessagePtr &message,
                                                                    ApplyMessageTableViewCell *tapped)
{
    // The service has recorded the result on the request by now, whether this list is still
    // open or not; what is left is to show it.
    QPointer<ApplyMessageViewController> self(this);
    QPointer<ApplyMessageTableViewCell> cell(tapped);
    return [self, cell, message](const TeamRequestAnswers::Outcome &outcome) {
        if (!self)
            return;
        // Done ahead of the status test, so success and failure both free the request.
        self->finishAnswering(message);
        ViewProgress::stopLoading(self->view());
        // Status 0 is the failure case and its text appears at once. With another status the text
        // follows after the delay, while the row is refilled straight away.
        if (outcome.status == 0) {
            self->operateFailedWithMsg(outcome.text);
            return;
        }
        self->showMessageLater(outcome.text);
        self->operateCompleted(message, cell);
    };
}

bool ApplyMessageViewController::startAnswering(const KorvaIMMessagePtr &message)
{
    // The key is the message's address. The pending completion holds the message, so the address
    // cannot pass to another one while it is marked. Each true result must be matched by one
    // finishAnswering.
    if (m_answering.contains(message.get()))
        return false;
    m_answering.insert(message.get());
    return true;
}

void ApplyMessageViewController::finishAnswering(const KorvaIMMessagePtr &message)
{
    m_answering.remove(message.get());
}

void ApplyMessageViewController::operateCompleted(const KorvaIMMessagePtr &message, QPointer<ApplyMessageTableViewCell> cell)
{
    // A row reused for another request meanwhile keeps that one.
    if (cell && cell->message() == message)
        cell->setMessage(message);
}

void ApplyMessageViewController::operateFailedWithMsg(const QString &shown)
{
    // The loading display goes without animation before the text is shown in the same view; an
    // empty text shows nothing.
    ViewProgress::stopLoadingAnimated(view(), false);
    if (!shown.isEmpty())
        ViewProgress::showMessage(view(), shown);
}

void ApplyMessageViewController::showMessageLater(const QString &shown)
{
    if (shown.isEmpty())
        return;
    // The screen can close within the half second, so the weak pointer is checked again before its
    // view is used.
    QPointer<ApplyMessageViewController> self(this);
    Dispatch::after(kAnswerMessageDelay, [self, shown] {
        if (self)
            ViewProgress::showMessage(self->view(), shown);
    }, this);
}

void ApplyMessageViewController::guideAuthentication()
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    // A second tap would cancel the running query, which then never answers.
    if (!user || user->uid == 0 || m_checkingAuthentication)
        return;
    // Raised before the query is sent and lowered first thing in its reply, so a cancelled or
    // failed query does not block the next tap.
    m_checkingAuthentication = true;
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("customerId"), user->uid);
    ViewProgress::startLoading(view());
    QPointer<ApplyMessageViewController> self(this);
    OutingsHttpHelper::outingAuthenticationStatus(
        parameters, [self](qint32 code, const QString &answer, const GuideAuthenticationPtr &certification) {
            if (!self)
                return;
            self->m_checkingAuthentication = false;
            ViewProgress::stopLoading(self->view());
            // Replaced by another read of the state: no failure to tell; the next tap asks again.
            if (code == OutingsHttpHelper::kCancelled)
                return;
            if (code != 0) {
                ViewProgress::showMessage(self->view(), answer.isEmpty() ? text("获取认证状态失败") : answer);
                return;
            }
            // A successful reply without a record counts as not qualified. Any status other than
            // certified or reviewing leads to the certification form.
            const qint32 status = certification ? certification->status : GuideAuthentication::StatusNotQualified;
            if (status == GuideAuthentication::StatusCertified)
                ViewProgress::showMessage(self->view(), text("您已成功认证领队身份"));
            else if (status == GuideAuthentication::StatusReviewing)
                ViewProgress::showMessage(self->view(), text("您已申请认证，请耐心等待认证结果"));
            else
                OutingsRoutes::shared().openLeaderCertification(self);
        });
}
