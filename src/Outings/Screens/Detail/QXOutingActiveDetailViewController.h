#pragma once

#include "Controls/Menus/FloatingMenuView.h"
#include "Controls/Navigation/CustomNavigationBar.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Outings/Logic/Detail/QXOutingDetailLogic.h"
#include "Outings/Screens/DetailViews/QXOutingActiveDetailHeaderView.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

class HtmlRichText;
class QAbstractButton;
class QXProductInfo;
class QXRichModel;
namespace platform {
class BarButtonItem;
}

// One outing in full: the stored record at once, then the server's; places, tracks, sign-up,
// cost and description under the tall header, its own navigation bar over the content, and the
// action bar of the outing's state and the user's role at the bottom.
class QXOutingActiveDetailViewController : public UIBaseTableViewController, public FloatingMenuViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kActionBarHeight = 50;
    static constexpr int kNavigationBarHeight = 64;

    static QXOutingActiveDetailViewController *initWithActivityID(qint64 activityId, qint8 activitySource = 0);
    // The link router's form: "activityId" and "activitySource".
    static QXOutingActiveDetailViewController *initWithPropertyDictionary(const QVariantMap &properties);
    static QXOutingActiveDetailViewController *initWithActivityInfo(const KRActivityInfoPtr &activityInfo);
    static QXOutingActiveDetailViewController *initWithActivityBaseInfo(const KRActivityBaseInfo &activity);
    ~QXOutingActiveDetailViewController() override;

    QXOutingDetailLogic &logic() { return *m_logic; }
    const KRActivityInfoPtr &activityInfo() const { return m_logic->activityInfo(); }
    // Redraws only when it is another object.
    void setActivityInfo(const KRActivityInfoPtr &activityInfo);
    void reloadData();
    void reloadActivityInfoFromServerWithHud(bool hud);
    bool hideNavigationBarOnViewAppear() override { return true; }

    // The description pipeline: identical HTML does nothing.
    void setHtmlString(const QString &html);
    QString htmlString() const { return m_htmlString; }
    const QList<std::shared_ptr<QXRichModel>> &richStrings() const { return m_richStrings; }
    void setRichStrings(const QList<std::shared_ptr<QXRichModel>> &pieces);
    const KorvaIMTeamInfoPtr &outingTeamInfo() const { return m_outingTeamInfo; }
    void setOutingTeamInfo(const KorvaIMTeamInfoPtr &team);

    // Tests set the clock the action bar and consultation are decided with.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Views.
    CustomNavigationBar *customNavigationBar() const { return m_naviBar; }
    QWidget *actionBar() const { return m_actionBar; }
    QList<QPushButton *> actionButtons() const;
    QPushButton *scrollTopButton() const { return m_scrollTopButton; }
    QXOutingActiveDetailHeaderView *headerView() const { return m_headerView; }
    QPushButton *praiseButton() const { return m_praiseButton; }
    QPushButton *commentButton() const { return m_commentButton; }
    QPushButton *shareButton() const { return m_shareButton; }
    QPushButton *reportButton() const { return m_reportButton; }
    FloatingMenuView *reportMenu() const { return m_reportMenu; }

    // Actions.
    // The sign-up flow, presented after a login check; its finish shows the recommended
    // products and reloads the outing.
    void joinInButtonDidPressed();
    void joinActivityFinished(const QList<std::shared_ptr<QXProductInfo>> &products);
    static constexpr double kRecommendedProductsDelay = 0.5;
    void cancelJoinActivityButtonDidPressed();
    void outActivityButtonDidPressed();
    // The publisher's edit form and the member management, both after a login check.
    void editActivityButtonDidPressed();
    void memberManageButtonDidPressed();
    void favoriteButtonDidPressed();
    void commandButtonDidPressed();
    void shareButtonDidPressed();
    void reportButtonDidPressed();
    void navigateButtonDidPressed(int tag);
    void scrollToTopButtonDidPressed();
    void openTrack(int index);
    void openPublisher();
    void signUpTitleRowDidSelect();
    void didSelecteIndex(FloatingMenuView *menu, qint64 index) override;
    bool checkLoginState();

    // Table.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;

    // The process-wide offset of the previous scroll event of any detail.
    static double previousScrollOffset();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    explicit QXOutingActiveDetailViewController(std::unique_ptr<QXOutingDetailLogic> logic);

    void setupNavigationBar();
    void setupHeader();
    void rebuildActionBar();
    void placeBars();
    void refreshCounters();
    void loadOutingTeam();
    void showQuitReply(qint32 code, const QString &text, qint8 roleBefore);
    void sendQuitWithOverlay();
    void openTeamChat(const KorvaIMTeamInfoPtr &team);
    QDateTime now() const;

    std::unique_ptr<QXOutingDetailLogic> m_logic;
    QString m_htmlString;
    QList<std::shared_ptr<QXRichModel>> m_richStrings;
    QPointer<HtmlRichText> m_parse;
    KorvaIMTeamInfoPtr m_outingTeamInfo;
    QPointer<TeamAssistObject> m_teamAssist;
    bool m_isFirstAppear = true;
    // The loading overlay of a detail load is up.
    bool m_loadOverlayShown = false;
    bool m_barHidden = false;
    std::function<QDateTime()> m_clock;

    QPointer<CustomNavigationBar> m_naviBar;
    QPointer<QWidget> m_actionBar;
    QPointer<QPushButton> m_scrollTopButton;
    QPointer<QXOutingActiveDetailHeaderView> m_headerView;
    QPointer<QPushButton> m_praiseButton;
    QPointer<QPushButton> m_commentButton;
    QPointer<QPushButton> m_shareButton;
    QPointer<QPushButton> m_reportButton;
    QPointer<FloatingMenuView> m_reportMenu;
    QPointer<platform::ViewController> m_activityShareVC;
    QList<quint64> m_observers;
};
