// The me page's counters, its level and medal checks and its shares.
#include "Profile/Screens/MePage/MeViewController.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Badges/TabBarBadge.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Account/Services/AccountManager.h"
#include "Core/Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Profile/Kit/Editor/UserInfoProfieTableViewController.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Profile/Logic/Friends/FriendListLogic.h"
#include "Profile/Services/Level/LevelUpModel.h"
#include "Profile/Logic/Medals/ArchivementDataManager.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QPointer>

using platform::Dispatch;

namespace {

const QString kUpLevelInfoPath = QStringLiteral("achieve/upLevelInfo");
const QString kMyAchieveListPath = QStringLiteral("achieve/myAchieveList");
constexpr qint64 kResumeRemindMessageType = 443;

qint64 currentUid()
{
    if (!AccountManager::hasLoggedIn())
        return 0;
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    return user ? user->uid : 0;
}

} // namespace

// ---- counters and badge

void MeViewController::updateCounts()
{
    if (m_meMenuView) {
        const auto tracks = TrackDataManager::manager();
        m_meMenuView->setLocalTrackCount(std::max<qint64>(0, tracks ? tracks->numberOfLocalTracks() : 0));
        const auto points = KDInterestedPointManager::manager();
        m_meMenuView->setLocalPoiCount(std::max<qint64>(0, points ? points->countOfAllPoints() : 0));
        if (const auto outings = KRActivityDataBaseManager::manager(); outings && AccountManager::hasLoggedIn()) {
            m_meMenuView->setPartakeOutingCount(std::max<qint64>(0, outings->countOfJoinedActivity()));
            m_meMenuView->setReleaseOutingCount(std::max<qint64>(0, outings->countOfCreatedActivity()));
        }
    }
    setupActivityCount();
    refreshDataArray();
    reloadCountingView();
    const QPointer<MeViewController> self(this);
    Dispatch::after(kAlbumNumDelay, [self] {
        if (self)
            self->updateAlbumeNum();
    }, this);
}

void MeViewController::updateAlbumeNum()
{
    if (const qint64 uid = currentUid(); uid != 0 && m_userAssistObject)
        m_userAssistObject->queryUserInfoExt(uid);
}

void MeViewController::assistObjectFinishLoadUserInfoExt(UserInfoAssistObject *, const QVariantMap &reply)
{
    if (currentUid() == 0)
        return;
    if (m_meMenuView) {
        const auto count = [&reply](const char *key) {
            return quint64(std::max<qint64>(0, intValueForKey(reply, QString::fromLatin1(key))));
        };
        m_meMenuView->setCloudTrackCount(count("trackCount"));
        m_meMenuView->setCloudPoiCount(count("ipointCount"));
        m_meMenuView->setCommunityCount(count("communityCount"));
        m_meMenuView->setCommunityCommentCount(count("communityCommentCount"));
        m_meMenuView->setPartakeOutingCount(count("partakeOutingCount"));
        m_meMenuView->setReleaseOutingCount(count("releaseOutingCount"));
        m_meMenuView->setDynamicCount(count("dynamicCount"));
        m_meMenuView->setArchiveLightedCount(count("illumineAchieveCount"));
        m_meMenuView->setArchiveNeedLightCount(count("waitIllumineAchieveCount"));
    }
    refreshDataArray();
    reloadCountingView();
    if (intValueForKey(reply, QStringLiteral("editResumeRemind")) == 1)
        resumeVersionChangeRemind();
}

void MeViewController::setupActivityCount()
{
    if (!isViewLoaded())
        return;
    refreshDataArray();
    m_tableView->reloadData();
}

void MeViewController::reloadCountingView()
{
    if (m_tableView)
        m_tableView->reloadData();
}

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
    const QPointer<MeViewController> self(this);
    Dispatch::async(platform::QueuePriority::Default, [self] {
        const qint64 count = MePageLogic::unreadCount();
        Dispatch::asyncOnMain([self, count] {
            if (!self)
                return;
            if (self->m_meInfoView)
                self->m_meInfoView->setUnReadMessageCount(quint64(count));
            platform::NavigationController *navigation = self->navigationController();
            platform::TabBarController *tabs = navigation ? navigation->tabBarController() : nullptr;
            const int index = tabs ? int(tabs->viewControllers().indexOf(navigation)) : -1;
            if (index >= 0)
                TabBarBadge::showCountOnItemIndex(*tabs->tabBar(), index, int(std::min<qint64>(count, 1000)));
        });
    });
}

void MeViewController::appHeartBeatHandle()
{
    if (m_refreshBadge->exchange(false))
        updateBages();
}

void MeViewController::updateMyFriendCount(const QString &name)
{
    if (!m_meInfoView)
        return;
    if (name == kSignOutTriggedNote) {
        m_meInfoView->setMyFriendCount(0);
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    // A removal is recounted too: the store is the truth, a count never goes below zero.
    m_meInfoView->setMyFriendCount(MePageLogic::localFriendCount());
}

void MeViewController::teamPushHandler(const QString &name)
{
    if (!m_meInfoView)
        return;
    if (name != kJoinedToNewTeamNote && name != kTeamDismissedNote && name != kTeamBeenReomvedFromTeamNote
        && name != kQuitFromTeamNote)
        return;
    m_meInfoView->setMyTeamCount(AccountManager::hasLoggedIn() ? MePageLogic::localJoinedTeamCount() : 0);
}

void MeViewController::loginFinishedHandle()
{
    updateAlbumeNum();
    setupActivityCount();
    if (m_meInfoView)
        m_meInfoView->setGuideAuthenticationStatus(MePageLogic::storedAuthenticationStatus());
    refreshUserElements();
    getAuthtionStatus();
    if (m_meInfoView)
        m_meInfoView->setMyFriendCount(MePageLogic::localFriendCount());
    if (m_tableView)
        m_tableView->reloadData();
}

void MeViewController::signOutHandle()
{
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
    const qint64 uid = currentUid();
    if (uid == 0)
        return;
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = MePageLogic::resumeRemindKey(uid);
    if (defaults.boolForKey(key))
        return;
    // Set first: a second reply arriving meanwhile injects nothing.
    defaults.setBool(true, key);
    defaults.synchronize();
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    header.receiverID = -2;
    header.senderID = -2;
    header.receiverType = KorvaIMMessage::NoticeReceiver;
    header.messageType = quint16(kResumeRemindMessageType);
    header.time = platform::Clock::now();
    message->setMessageHeader(header);
    message->setTextBody(KRLocalizedString(QStringLiteral("户外履历格式已改版，请及时完善您的履历信息！")));
    MessageHandler::sharedInstance().receiveMessage(message);
}

// ---- certification

void MeViewController::getAuthtionStatus()
{
    const qint64 uid = currentUid();
    if (uid == 0)
        return;
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("customerId"), uid);
    const QPointer<MeViewController> self(this);
    OutingsHttpHelper::outingAuthenticationStatus(parameters, [self, uid](qint32 code, const QString &,
                                                                          GuideAuthenticationPtr authentication) {
        // A failed or refused query changes nothing.
        if (!self || code != 0 || !authentication || currentUid() != uid)
            return;
        const qint32 status = authentication->status;
        const QVariantMap state = authentication->getDictionary();
        Dispatch::runOnMain([self, uid, status, state] {
            // The state is the user's: kept on the user, whether or not the page is still there.
            MePageLogic::storeAuthentication(uid, state);
            if (self)
                self->showAuthenticationStatus(status);
        });
    });
}

void MeViewController::updateAuthenticationStatus(qint32 status)
{
    MePageLogic::storeAuthenticationStatus(status);
    showAuthenticationStatus(status);
}

void MeViewController::showAuthenticationStatus(qint32 status)
{
    platform::NotificationCenter::defaultCenter().post(kDidUpdateAuthenticationStatusNote, nullptr,
                                                       {{QStringLiteral("status"), status}});
    if (m_meInfoView)
        m_meInfoView->setGuideAuthenticationStatus(status);
}

// ---- level and medals

bool MeViewController::isShownOnMeTab() const
{
    platform::NavigationController *navigation = navigationController();
    platform::TabBarController *tabs = navigation ? navigation->tabBarController() : nullptr;
    if (!navigation || !tabs || navigation->topViewController() != this)
        return false;
    return tabs->selectedViewController() == navigation;
}

void MeViewController::requestLevel()
{
    const qint64 uid = currentUid();
    if (uid == 0)
        return;
    const QPointer<MeViewController> self(this);
    HttpClientEngine::shareClientEngine().httpRequest(
        kUpLevelInfoPath, NSParameterHelper::baseParameter(), QVariant(), false,
        [self, uid](const QVariant &, const QVariant &response, bool success) {
            const std::optional<MePageLogic::LevelReply> reply = MePageLogic::levelReply(response, success);
            if (!self || !reply || currentUid() != uid)
                return;
            if (MePageLogic::celebratedLevel(uid) >= reply->level)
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
    // A level-up seen while another tab or screen is in front waits: it is neither shown nor
    // stored, so the next showing of the page celebrates it once.
    if (!isShownOnMeTab())
        return;
    if (m_levelPopupView && m_levelPopupView->isVisible() && m_shownLevel >= reply.level)
        return;
    if (MePageLogic::celebratedLevel(uid) >= reply.level)
        return;
    const QPointer<MeViewController> self(this);
    m_levelPopupView = ProfileRoutes::shared().showLevelUpPopup(this, LevelUpModel::fromReply(response),
                                                            [self](const QString &awardUrl) {
                                                                if (self)
                                                                    self->openAwardPage(awardUrl);
                                                            });
    if (!m_levelPopupView)
        return;
    m_shownLevel = reply.level;
    chouJiangRemindWithAwards(reply.awards);
    MePageLogic::storeCelebratedLevel(uid, reply.level);
    refreshDataArray();
    if (m_tableView)
        m_tableView->reloadData();
    if (m_meInfoView)
        m_meInfoView->setLevel(reply.level);
}

void MeViewController::chouJiangRemindWithAwards(const QVariantList &awards)
{
    const MePageLogic::Lottery lottery = MePageLogic::lotteryOf(awards);
    if (lottery.chances <= 0)
        return;
    const QPointer<MeViewController> self(this);
    const QString url = lottery.url;
    UIAlertViewUtility::showAlert(KRLocalizedString(QStringLiteral("提示")), MePageLogic::lotteryMessage(lottery.chances),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")),
                                  [self, url](int index) {
                                      if (self && index == 1)
                                          self->openAwardPage(url);
                                  });
}

void MeViewController::openAwardPage(const QString &address)
{
    switch (MePageLogic::awardPage(address)) {
    case MePageLogic::AwardPage::Refused:
        return;
    case MePageLogic::AwardPage::WithIdentity:
        QWebViewController::showWebViewControllerWithUrl(this, address);
        return;
    case MePageLogic::AwardPage::WithoutIdentity: {
        auto *page = QWebViewController::initWithUrl(address, false);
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
    const qint64 uid = currentUid();
    if (uid == 0)
        return;
    const QPointer<MeViewController> self(this);
    HttpClientEngine::shareClientEngine().httpRequest(
        kMyAchieveListPath, NSParameterHelper::baseParameter(), QVariant(), false,
        [self, uid](const QVariant &, const QVariant &response, bool success) {
            const QVariantMap map = response.toMap();
            if (!success || map.isEmpty() || intValueForKey(map, QStringLiteral("errCode")) != 0 || currentUid() != uid)
                return;
            const QVariantList achieves = map.value(QStringLiteral("achieves")).toList();
            const auto store = DataBaseManager::manager<ArchivementDataManager>();
            for (const QVariant &entry : achieves)
                if (store && entry.typeId() == QMetaType::QVariantMap)
                    if (const ArchivementInfoPtr medal = ArchivementInfo::initWithDictionary(entry.toMap(), uid))
                        store->saveArchivement(medal);
            if (achieves.isEmpty())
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
                auto &defaults = platform::UserDefaults::standardUserDefaults();
                defaults.setBool(hasNew, QString::fromLatin1(LevelAchievementHandle::kMedalFlagKey));
                defaults.synchronize();
                if (self->m_redrawMeTabDot)
                    self->m_redrawMeTabDot();
            });
        });
}

// ---- shares

UMShareAssistObejct *MeViewController::umShareAssistObject()
{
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
    const QList<qint64> platforms = MePageLogic::postSharePlatforms(post.shareType);
    if (platforms.isEmpty())
        return;
    QImage thumbnail = MePageLogic::postThumbnail(post);
    if (thumbnail.isNull())
        thumbnail = Icons::image(IconId::AppLogo, 120);
    // The post lives for the notification only: the requests are built now, sent one after the
    // other so that the second toggle's share does not cut the first one short.
    auto queue = std::make_shared<QList<UMShareModel>>();
    for (qint64 platformType : platforms)
        queue->append(MePageLogic::postShareModel(post, platformType, thumbnail));
    const QPointer<MeViewController> self(this);
    auto next = std::make_shared<std::function<void()>>();
    *next = [self, queue, next] {
        if (!self || queue->isEmpty()) {
            *next = nullptr; // ends the cycle of the shared function
            return;
        }
        const UMShareModel model = queue->takeFirst();
        self->umShareAssistObject()->shareWithUMShareModel(model, [next](const QVariant &, const auto &) {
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
    umShareAssistObject()->shareWithUMShareModel(MePageLogic::cardShareModel(platformName, thumbImage));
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
    const UMShareModel model = MePageLogic::recommendShareModel(platformName, Icons::image(IconId::AppLogo, 120));
    const qint64 platformType = model.platformType;
    // The experience follows a share that went out, once; a tap alone earns nothing.
    shareAssistObejct()->shareWithUMShareModel(model, [platformType](const QVariant &, const auto &error) {
        if (!error)
            LevelAchievementHandle::sharedInstance().addExpForShareWithSocialPlatformType(
                platformType, MePageLogic::kRecommendExperienceType);
    });
}
