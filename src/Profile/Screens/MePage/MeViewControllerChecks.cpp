// The me page's counters, its level and medal checks and its shares.
#include "Profile/Screens/MePage/MeViewController.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Badges/TabBarBadge.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Profile/Screens/Editor/UserInfoProfieTableViewController.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Profile/Logic/Friends/FriendListLogic.h"
#include "Profile/Services/Level/LevelUpModel.h"
#include "Profile/Services/Me/ProfileNotes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Outings/Services/Events/ActivityManager.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <tuple>
#include <QPointer>

using platform::Dispatch;

namespace {

const QString kUpLevelInfoPath = QStringLiteral("achieve/upLevelInfo");
const QString kMyAchieveListPath = QStringLiteral("achieve/myAchieveList");

} // namespace

// ---- counters and badge

void MeViewController::updateCounts()
{
    // These numbers come from the device, so they are shown before the server has been asked. The
    // two outing counts are optional: an absent one leaves the row at its present value, which may
    // come from an earlier cloud reply, where writing 0 would wipe it.
    if (m_meMenuView) {
        const MePageLogic::LocalCounts counts = m_logic->localCounts();
        m_meMenuView->setLocalTrackCount(counts.tracks);
        m_meMenuView->setLocalPoiCount(counts.points);
        if (counts.joinedOutings)
            m_meMenuView->setPartakeOutingCount(*counts.joinedOutings);
        if (counts.createdOutings)
            m_meMenuView->setReleaseOutingCount(*counts.createdOutings);
    }
    // This refreshes and reloads the table itself when the view is loaded. The two calls after it
    // repeat the work under a different test, m_tableView alone.
    resetActivityCount();
    refreshDataArray();
    reloadCountingView();
    // The cloud query follows after kAlbumNumDelay. The page may be destroyed during the wait; the
    // QPointer then reads as null and the call is dropped.
    const QPointer<MeViewController> self(this);
    Dispatch::after(kAlbumNumDelay, [self] {
        if (self)
            self->updateAlbumeNum();
    }, this);
}

// Asks for the cloud side of the counters. The reply comes back through
// assistObjectFinishLoadUserInfoExt, which writes it into the menu. A uid of 0 means nobody is
// logged in, and then nothing is asked.
void MeViewController::updateAlbumeNum()
{
    if (const qint64 uid = m_logic->loggedInUid(); uid != 0 && m_userAssistObject)
        m_userAssistObject->queryUserInfoExt(uid);
}

void MeViewController::assistObjectFinishLoadUserInfoExt(UserInfoAssistObject *, const QVariantMap &reply)
{
    // The user may sign out while the query is under way. Dropping the reply then keeps the zeros
    // that signOutHandle wrote into the same rows.
    if (m_logic->loggedInUid() == 0)
        return;
    if (m_meMenuView) {
        const MePageLogic::CloudCounts counts = MePageLogic::cloudCounts(reply);
        m_meMenuView->setCloudTrackCount(counts.tracks);
        m_meMenuView->setCloudPoiCount(counts.points);
        m_meMenuView->setCommunityCount(counts.community);
        m_meMenuView->setCommunityCommentCount(counts.communityComments);
        // These are the same two outing rows that updateCounts fills from the local store.
        // Whichever runs last wins, and after updateCounts that is normally this delayed reply.
        m_meMenuView->setPartakeOutingCount(counts.joinedOutings);
        m_meMenuView->setReleaseOutingCount(counts.createdOutings);
        m_meMenuView->setDynamicCount(counts.dynamics);
        m_meMenuView->setArchiveLightedCount(counts.lightedMedals);
        m_meMenuView->setArchiveNeedLightCount(counts.medalsToLight);
    }
    // The rows are rebuilt before the reload, because reloadCountingView redraws the table without
    // rebuilding its data.
    refreshDataArray();
    reloadCountingView();
    if (MePageLogic::asksResumeRemind(reply))
        resumeVersionChangeRemind();
}

void MeViewController::resetActivityCount()
{
    // Events joined or changed elsewhere reach this device's store, and with it the map's event
    // overlays and sign-in watching; the table shows the store as it is meanwhile.
    if (m_logic->isLoggedIn()) {
        // A successful sync draws the table a second time through setupActivityCount. A failed one
        // changes nothing, so the table keeps the state drawn by the call that follows this block.
        const QPointer<MeViewController> self(this);
        ActivityManager::sharedManager().joinMyActivitySync(
            [self](int, bool success, const QString &) {
                if (self && success)
                    self->setupActivityCount();
            });
    }
    setupActivityCount();
}

void MeViewController::setupActivityCount()
{
    // The sync can finish before the view exists. This test is what lets m_tableView be used below
    // without a null check of its own.
    if (!isViewLoaded())
        return;
    refreshDataArray();
    m_tableView->reloadData();
}

// Redraws from the data as it stands. Callers run refreshDataArray first, otherwise the table
// would show the old rows.
void MeViewController::reloadCountingView()
{
    if (m_tableView)
        m_tableView->reloadData();
}

// Brings the header, the table and the unread badges in line with the current account. Both login
// and sign-out go through here, so it must work with and without a user; QXMeInfoView::setup
// handles the two cases.
void MeViewController::refreshUserElements()
{
    if (m_meInfoView)
        m_meInfoView->setup();
    refreshDataArray();
    if (m_tableView)
        m_tableView->reloadData();
    updateBages();
}

void MeViewController::updateBages()
{
    // The count is taken on a background queue and shown on the main one. The shared pointer keeps
    // the logic alive for the count even if the page goes away meanwhile, and the page itself is
    // looked at only back on the main thread.
    const QPointer<MeViewController> self(this);
    const std::shared_ptr<const MePageLogic> logic = m_logic;
    Dispatch::async(platform::QueuePriority::Default, [self, logic] {
        const qint64 count = logic->unreadCount();
        Dispatch::asyncOnMain([self, count] {
            if (!self)
                return;
            if (self->m_meInfoView)
                self->m_meInfoView->setUnReadMessageCount(quint64(count));
            platform::NavigationController *navigation = self->navigationController();
            platform::TabBarController *tabs = navigation ? navigation->tabBarController() : nullptr;
            // The badge belongs to the tab whose root is this page's navigation controller. The
            // index is -1 when there is no tab bar or the controller is not among its tabs, and
            // the badge is then left alone.
            const int index = tabs ? int(tabs->viewControllers().indexOf(navigation)) : -1;
            // The cap is applied before the narrowing to int, so a huge count cannot overflow: 37
            // stays 37 and 2500 becomes 1000. The header above receives the uncapped number.
            if (index >= 0)
                TabBarBadge::showCountOnItemIndex(*tabs->tabBar(), index, int(std::min<qint64>(count, 1000)));
        });
    });
}

void MeViewController::appHeartBeatHandle()
{
    // The exchange reads and clears the flag in one step. Several marks between two heartbeats
    // cost one recount, and a mark set just after the exchange stays for the next beat.
    if (m_refreshBadge->exchange(false))
        updateBages();
}

void MeViewController::updateMyFriendCount(const QString &name)
{
    if (!m_meInfoView)
        return;
    // The logic works out from the notification's name both the new count and whether the table
    // has to be redrawn, so the header is updated each time but the table only on request.
    const MePageLogic::FriendCount friends = m_logic->friendCountAfter(name);
    m_meInfoView->setMyFriendCount(friends.count);
    if (friends.reloadTable && m_tableView)
        m_tableView->reloadData();
}

void MeViewController::teamPushHandler(const QString &name)
{
    if (!m_meInfoView)
        return;
    // No value means this notification does not change the team count, and the header keeps the
    // number it has.
    if (const std::optional<quint64> count = m_logic->teamCountAfter(name))
        m_meInfoView->setMyTeamCount(*count);
}

void MeViewController::loginFinishedHandle()
{
    updateAlbumeNum();
    resetActivityCount();
    // The stored status fills the header at once. getAuthtionStatus below asks the server and
    // replaces it when an accepted answer arrives.
    if (m_meInfoView)
        m_meInfoView->setGuideAuthenticationStatus(m_logic->storedAuthenticationStatus());
    refreshUserElements();
    getAuthtionStatus();
    // QXMeInfoView::setup recounts the teams of a logged-in user but not the friends. The friend
    // count, set to zero while signed out, is therefore filled in here, after refreshUserElements.
    if (m_meInfoView)
        m_meInfoView->setMyFriendCount(m_logic->localFriendCount());
    if (m_tableView)
        m_tableView->reloadData();
}

void MeViewController::signOutHandle()
{
    // The menu's cloud counters are cleared by hand, since a reply arriving after sign-out is
    // ignored and would not reset them. The medal badge goes with them.
    if (m_meMenuView) {
        m_meMenuView->setCloudTrackCount(0);
        m_meMenuView->setCloudPoiCount(0);
        m_meMenuView->setCommunityCount(0);
        m_meMenuView->setCommunityCommentCount(0);
        m_meMenuView->setPartakeOutingCount(0);
        m_meMenuView->setReleaseOutingCount(0);
        m_meMenuView->setDynamicCount(0);
        m_meMenuView->setArchiveNeedLightCount(0);
        m_meMenuView->setArchiveLightedCount(0);
        m_meMenuView->removeBadgeWithIndex(QXMeMenuView::Medals);
    }
    if (m_meInfoView)
        m_meInfoView->setMyTeamCount(0);
    refreshUserElements();
    updateBages();
}

void MeViewController::resumeVersionChangeRemind()
{
    // The pending reminder, if there is one, is passed to the message handler like a received
    // message. A null result means there is nothing to deliver.
    if (const KorvaIMMessagePtr message = m_logic->takeResumeRemind())
        MessageHandler::sharedInstance().receiveMessage(message);
}

// ---- certification

void MeViewController::getAuthtionStatus()
{
    // The uid is taken once, when the request is made, and travels with it. The answer is checked
    // against and stored for that user, even if the account changes while the request runs.
    const qint64 uid = m_logic->loggedInUid();
    if (uid == 0)
        return;
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("customerId"), uid);
    const QPointer<MeViewController> self(this);
    const std::shared_ptr<MePageLogic> logic = m_logic;
    OutingsHttpHelper::outingAuthenticationStatus(parameters, [self, logic, uid](qint32 code, const QString &,
                                                                                 GuideAuthenticationPtr authentication) {
        // Code, uid and payload are judged together here. Passing this test is what allows
        // authentication to be dereferenced in the lines below.
        if (!self || !logic->acceptsAuthentication(uid, code, authentication))
            return;
        // The status and the dictionary are copied out now, so the block sent to the main thread
        // carries plain values and does not depend on the reply object.
        const qint32 status = authentication->status;
        const QVariantMap state = authentication->getDictionary();
        Dispatch::runOnMain([self, logic, uid, status, state] {
            // The state is the user's: kept on the user, whether or not the page is still there.
            // The server's state, asked again at each showing of the page.
            std::ignore = logic->storeAuthentication(uid, state);
            if (self)
                self->showAuthenticationStatus(status);
        });
    });
}

void MeViewController::updateAuthenticationStatus(qint32 status)
{
    std::ignore = m_logic->storeAuthenticationStatus(status); // the server's, asked again at each showing
    showAuthenticationStatus(status);
}

void MeViewController::showAuthenticationStatus(qint32 status)
{
    // The notification goes out even when the header does not exist yet, so other listeners hear
    // of the status regardless of this page's view.
    platform::NotificationCenter::defaultCenter().post(DidUpdateAuthenticationStatusNote{status});
    if (m_meInfoView)
        m_meInfoView->setGuideAuthenticationStatus(status);
}

// ---- level and medals

bool MeViewController::isShownOnMeTab() const
{
    // The page counts as shown when it is on top of its navigation stack and that stack is the
    // selected tab. A page pushed over it, or another tab in front, gives false.
    platform::NavigationController *navigation = navigationController();
    platform::TabBarController *tabs = navigation ? navigation->tabBarController() : nullptr;
    if (!navigation || !tabs || navigation->topViewController() != this)
        return false;
    return tabs->selectedViewController() == navigation;
}

void MeViewController::requestLevel()
{
    const qint64 uid = m_logic->loggedInUid();
    if (uid == 0)
        return;
    const QPointer<MeViewController> self(this);
    const std::shared_ptr<const MePageLogic> logic = m_logic;
    HttpClientEngine::shareClientEngine().httpRequest(
        kUpLevelInfoPath, NSParameterHelper::baseParameter(), QVariant(), false,
        [self, logic, uid](const QVariant &, const QVariant &response, bool success) {
            // The reply is parsed and compared with the known level before the hop to the main
            // thread, so an unusable reply or a level that is not new ends here.
            const std::optional<MePageLogic::LevelReply> reply = MePageLogic::levelReply(response, success);
            if (!self || !reply || !logic->isNewLevel(uid, *reply))
                return;
            const QVariantMap map = response.toMap();
            Dispatch::runOnMain([self, reply, uid, map] {
                if (self)
                    self->showLevelUp(*reply, uid, map);
            });
        });
}

void MeViewController::showLevelUp(const MePageLogic::LevelReply &reply, qint64 uid, const QVariantMap &response)
{
    // A popup still on screen is reported to the logic along with the page's visibility. Any
    // verdict other than Show stops here, before the level is marked as shown.
    const bool popupVisible = m_levelPopupView && m_levelPopupView->isVisible();
    if (m_logic->levelUp(uid, reply.level, isShownOnMeTab(), popupVisible) != MePageLogic::LevelUp::Show)
        return;
    const QPointer<MeViewController> self(this);
    m_levelPopupView = ProfileRoutes::shared().showLevelUpPopup(this, LevelUpModel::fromReply(response),
                                                            [self](const QString &awardUrl) {
                                                                if (self)
                                                                    self->openAwardPage(awardUrl);
                                                            });
    // levelUpShown must come after this test: if no popup could be made, the level is not recorded
    // as shown to the user.
    if (!m_levelPopupView)
        return;
    m_logic->levelUpShown(uid, reply.level);
    chouJiangRemindWithAwards(reply.awards);
    refreshDataArray();
    if (m_tableView)
        m_tableView->reloadData();
    if (m_meInfoView)
        m_meInfoView->setLevel(reply.level);
}

void MeViewController::chouJiangRemindWithAwards(const QVariantList &awards)
{
    // The awards are reduced to a number of chances and one link. With no chances there is no
    // alert; otherwise the link is kept for the confirm button.
    const MePageLogic::Lottery lottery = MePageLogic::lotteryOf(awards);
    if (lottery.chances <= 0)
        return;
    const QPointer<MeViewController> self(this);
    const QString url = lottery.url;
    UIAlertViewUtility::showAlert(KRLocalizedString(QStringLiteral("提示")), MePageLogic::lotteryMessage(lottery.chances),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")),
                                  [self, url](int index) {
                                      // Buttons are numbered in the order they are passed, cancel
                                      // first and confirm second, so only confirm opens the page.
                                      if (self && index == 1)
                                          self->openAwardPage(url);
                                  });
}

void MeViewController::openAwardPage(const QString &address)
{
    // Links from the level popup and from the lottery alert both pass through here, and the logic
    // decides how each address may open. A refused address is dropped without telling the user.
    switch (m_logic->awardPage(address)) {
    case MePageLogic::AwardPage::Refused:
        return;
    case MePageLogic::AwardPage::WithIdentity:
        QWebViewController::showWebViewControllerWithUrl(this, address);
        return;
    case MePageLogic::AwardPage::WithoutIdentity: {
        auto *page = QWebViewController::initWithUrl(address, false);
        // Without a navigation controller there is no stack to push on, so the page is presented
        // instead.
        if (navigationController())
            push(page);
        else
            presentViewController(page, true);
        return;
    }
    }
}

void MeViewController::refreshArchivement()
{
    const qint64 uid = m_logic->loggedInUid();
    if (uid == 0)
        return;
    const QPointer<MeViewController> self(this);
    const std::shared_ptr<MePageLogic> logic = m_logic;
    HttpClientEngine::shareClientEngine().httpRequest(
        kMyAchieveListPath, NSParameterHelper::baseParameter(), QVariant(), false,
        [self, logic, uid](const QVariant &, const QVariant &response, bool success) {
            // Storing comes before the page is looked at, so medals are kept even if the user has
            // left. A false result, as for a reply that could not be stored, skips the redraw.
            if (!logic->storeMedals(uid, response, success))
                return;
            Dispatch::runOnMain([self] {
                if (self && self->isViewLoaded()) {
                    self->refreshDataArray();
                    self->m_tableView->reloadData();
                }
            });
        });
}

void MeViewController::requestHasArchivementNeedlightOrNot()
{
    const QPointer<MeViewController> self(this);
    LevelAchievementHandle::sharedInstance().requestIfHasNeedLightArchivementComplitionBlock(
        [self](bool success, bool hasNew) {
            // A failed request leaves both the badge and the stored flag as they were; it is not
            // taken to mean that there are no new medals.
            if (!success)
                return;
            Dispatch::runOnMain([self, hasNew] {
                if (!self)
                    return;
                if (self->m_meMenuView) {
                    if (hasNew)
                        self->m_meMenuView->addBadgeWithIndex(QXMeMenuView::Medals);
                    else
                        self->m_meMenuView->removeBadgeWithIndex(QXMeMenuView::Medals);
                }
                // The flag is stored before the redraw is asked for, so a tab dot drawn from it
                // shows the new state. This happens even when the menu view is absent.
                self->m_logic->storeMedalFlag(hasNew);
                if (self->m_redrawMeTabDot)
                    self->m_redrawMeTabDot();
            });
        });
}

// ---- shares

UMShareAssistObejct *MeViewController::umShareAssistObject()
{
    // Made at first use and then kept. Post and card shares run through this object, while
    // recommendations use the separate one from shareAssistObejct.
    if (!m_umShareAssistObject)
        m_umShareAssistObject = new UMShareAssistObejct(this, this);
    return m_umShareAssistObject;
}

UMShareAssistObejct *MeViewController::shareAssistObejct()
{
    if (!m_shareAssistObejct)
        m_shareAssistObejct = new UMShareAssistObejct(this, this);
    return m_shareAssistObejct;
}

void MeViewController::shareWithDynamic(const DynamicInfo &post)
{
    // The post lives for the notification only: the requests are built now, sent one after the
    // other so that the second toggle's share does not cut the first one short.
    auto queue = std::make_shared<QList<UMShareModel>>(m_logic->postShares(post, Icons::image(IconId::AppLogo, 120)));
    if (queue->isEmpty())
        return;
    const QPointer<MeViewController> self(this);
    // The function holds a shared pointer to itself, because each share's completion needs it
    // after this method has returned. That cycle lasts until the function is cleared.
    auto next = std::make_shared<std::function<void()>>();
    *next = [self, queue, next] {
        // With two shares queued, the first run sends one, the second run sends the other, and the
        // third finds the queue empty and ends here. A page that has gone away ends the chain the
        // same way, dropping what is left.
        if (!self || queue->isEmpty()) {
            *next = nullptr; // ends the cycle of the shared function
            return;
        }
        const UMShareModel model = queue->takeFirst();
        self->umShareAssistObject()->shareWithUMShareModel(model, [next](const QVariant &, const auto &) {
            // The next share is posted to the main queue, so it starts after the current
            // completion has returned. A completion arriving once the chain has ended finds an
            // empty function and does nothing.
            Dispatch::asyncOnMain([next] {
                if (*next)
                    (*next)();
            });
        });
    };
    (*next)();
}

void MeViewController::shareQRCodePopupView(const QImage &qrCode)
{
    const QPointer<MeViewController> self(this);
    ShareRoutes::shared().showSharePopup(this, KRLocalizedString(QStringLiteral("分享到")),
                                       [self, qrCode](const QString &platformName) {
                                           if (self)
                                               self->didSelectedAtPlatform(platformName, qrCode, QString());
                                       });
}

void MeViewController::didSelectedAtPlatform(const QString &platformName, const QImage &thumbImage, const QString &)
{
    umShareAssistObject()->shareWithUMShareModel(
        m_logic->cardShareModel(UMShareAssistObejct::platformTypeFromPlatform(platformName), thumbImage));
}

void MeViewController::showRecommendPopup()
{
    const QPointer<MeViewController> self(this);
    ShareRoutes::shared().showSharePopup(this, KRLocalizedString(QStringLiteral("推荐给好友")),
                                       [self](const QString &platformName) {
                                           if (self)
                                               self->contentViewDidSelectedAtPlatform(platformName);
                                       });
}

void MeViewController::contentViewDidSelectedAtPlatform(const QString &platformName)
{
    const qint64 platformType = UMShareAssistObejct::platformTypeFromPlatform(platformName);
    const UMShareModel model = m_logic->recommendShareModel(platformType, Icons::image(IconId::AppLogo, 120));
    const std::shared_ptr<MePageLogic> logic = m_logic;
    // Before the share leaves for the other application.
    logic->recommendShareChosen(platformType);
    // The callback holds the logic and not the page, so the outcome is recorded even if the page
    // closes while the user is in the other application. An empty error counts as success.
    shareAssistObejct()->shareWithUMShareModel(model, [logic, platformType](const QVariant &, const auto &error) {
        logic->recommendShareEnded(platformType, !error);
    });
}
