#pragma once

#include "Controls/Screens/GlobalConfigScreen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Profile/Logic/Me/MePageLogic.h"
#include "Profile/Services/Me/UserInfoAssistObject.h"
#include "Profile/Screens/MeViews/QXMeInfoView.h"
#include "Profile/Screens/MeViews/QXMeMenuView.h"

#include <QList>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class DynamicInfo;
class InternetReachability;
class MessageHandleDelegate;
class NSSettingObject;
class QXPopupView;
class UMShareAssistObejct;
struct LevelUpModel;

namespace platform {
class AlertController;
}

// The root of the me tab, made once at start-up by the tab bar: the logged-in user's header
// with the friends, teams and messages counters over a grouped table whose first row is the
// grid of the user's own things and whose other rows open offline maps, the classroom, sport
// records, the external device, orders, settings, account binding, feedback, the application's
// recommendation and the about page. From creation it keeps the me tab's number (unread chats
// and radio data) and shares a just-published post as its composer asked; while shown it checks
// the level (with its popup) and the medals.
class MeViewController : public platform::ViewController,
                         public GlobalConfigScreen,
                         public platform::TableViewDataSource,
                         public platform::TableViewDelegate,
                         private QXMeInfoViewDelegate,
                         private QXMeMenuViewDelegate,
                         private UserInfoAssistObjectDelegate
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 160;
    static constexpr int kMenuRowHeight = 180;
    static constexpr double kFirstBadgeDelay = 2.0;
    static constexpr double kUpdateCountsDelay = 0.3;
    static constexpr double kAlbumNumDelay = 0.25;
    static constexpr int kMeTabType = 4;
    enum Section : int { MenuSection = 0, ToolsSection, DeviceSection, OrdersSection, SettingsSection, SectionCount };

    explicit MeViewController(QObject *parent = nullptr);
    ~MeViewController() override;

    bool hideNavigationBarOnViewAppear() override { return true; }
    // The page's decisions, built with the application's stores and services.
    MePageLogic &logic() const { return *m_logic; }
    // Redraws the me tab's dot from the user defaults; the tab bar that makes the page sets it.
    void setRedrawMeTabDot(std::function<void()> redraw) { m_redrawMeTabDot = std::move(redraw); }

    // One row of the table model.
    struct Row
    {
        QString icon;
        QString identifier;
        QString title;
        QString detail;
        // Opens the row's screen; may ask for a login first.
        std::function<void()> action;
    };
    const QList<QList<Row>> &refreshDataArray();
    const QList<QList<Row>> &dataArray() const { return m_dataArray; }
    platform::IndexPath interPhoneIndexPath() const { return {DeviceSection, 0}; }

    platform::TableView *tableView() const { return m_tableView; }
    QXMeInfoView *meInfoView() const { return m_meInfoView; }
    QXMeMenuView *meMenuView() const { return m_meMenuView; }
    UserInfoAssistObject *userAssistObject() const { return m_userAssistObject; }
    QXPopupView *levelPopupView() const;
    bool hasNet() const { return m_hasNet; }
    void setHasNet(bool reachable);

    // The counters and badge.
    void updateCounts();
    void updateAlbumeNum();
    void updateBages();
    void refreshUserElements();
    void reloadCountingView();
    // Brings the user's events up to date with the server (when logged in) and rebuilds the
    // table now and again once the server answered.
    void resetActivityCount();
    void setupActivityCount();
    QString getDeviceName() const;
    bool checkLogin();

    // The leader certification: asked of the server, and set by the certification's answers.
    void getAuthtionStatus();
    // A new status: kept on the user, posted and shown in the header.
    void updateAuthenticationStatus(qint32 status);
    void showAuthenticationStatus(qint32 status);

    // The level and medal checks of each showing.
    void requestLevel();
    void refreshArchivement();
    void requestHasArchivementNeedlightOrNot();
    void chouJiangRemindWithAwards(const QVariantList &awards);
    // An award's or the lottery's page, with the user's identity only on the maker's own pages.
    void openAwardPage(const QString &address);

    // The shares.
    void shareWithDynamic(const DynamicInfo &post);
    void shareQRCodePopupView(const QImage &qrCode);
    void didSelectedAtPlatform(const QString &platformName, const QImage &thumbImage, const QString &url);
    void showRecommendPopup();
    void contentViewDidSelectedAtPlatform(const QString &platformName);
    UMShareAssistObejct *umShareAssistObject();
    UMShareAssistObejct *shareAssistObejct();

    // platform::TableViewDataSource / TableViewDelegate
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;

    // QXMeInfoViewDelegate / QXMeMenuViewDelegate, public for the page's own callers.
    void infoViewUserButtonClick(QXMeInfoView *infoView) override;
    void infoViewQrCodeButtonClick(QXMeInfoView *infoView) override;
    void infoViewCountMenuViewClickAtIndex(QXMeInfoView *infoView, int index) override;
    void infoViewGuideAuthentionButtonClick(QXMeInfoView *infoView) override;
    void menuViewDidSelectedAtIndex(QXMeMenuView *menuView, int entry, const QString &title) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void assistObjectFinishLoadUserInfoExt(UserInfoAssistObject *assistObject, const QVariantMap &reply) override;
    void registerStartupObservers();
    void registerViewObservers();
    void appHeartBeatHandle();
    void updateMyFriendCount(const QString &name);
    void teamPushHandler(const QString &name);
    void signOutHandle();
    void loginFinishedHandle();
    void resumeVersionChangeRemind();
    void refreshDeviceRow();
    void showLevelUp(const MePageLogic::LevelReply &reply, qint64 uid, const QVariantMap &response);
    bool isShownOnMeTab() const;
    void push(platform::ViewController *screen);
    Row row(const char *icon, const char *identifier, const char *title, std::function<void()> action) const;

    QPointer<platform::TableView> m_tableView;
    QPointer<QXMeInfoView> m_meInfoView;
    QPointer<QXMeMenuView> m_meMenuView;
    QPointer<QWidget> m_warningHeader;
    UserInfoAssistObject *m_userAssistObject = nullptr;
    InternetReachability *m_reachability = nullptr;
    QPointer<QXPopupView> m_levelPopupView;
    QPointer<UMShareAssistObejct> m_umShareAssistObject;
    QPointer<UMShareAssistObejct> m_shareAssistObejct;
    // Shared with the replies and the badge count, which may run after the page went.
    std::shared_ptr<MePageLogic> m_logic;
    std::shared_ptr<MessageHandleDelegate> m_messageObserver;
    std::function<void()> m_redrawMeTabDot;
    std::shared_ptr<NSSettingObject> m_bindSettingObject; // the binding row, made on first use
    QList<QList<Row>> m_dataArray;
    bool m_hasNet = true;
    // Set by message events on any thread; the next heartbeat recomputes the badge.
    std::shared_ptr<std::atomic<bool>> m_refreshBadge = std::make_shared<std::atomic<bool>>(false);
};
