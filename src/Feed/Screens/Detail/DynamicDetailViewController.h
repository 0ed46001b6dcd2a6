#pragma once

#include "Controls/Menus/FloatingMenuView.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Feed/Kit/Comments/KRCommentCell.h"
#include "Feed/Logic/Detail/DynamicDetailLogic.h"
#include "Feed/Screens/Layouts/DynamicDetailCellModel.h"
#include "Media/Kit/Video/KRZFPlayerView.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"

#include <QPointer>

class DynamicDetailInfoCell;
class InternetReachability;
class KRButton;
class ProgressHUD;

// "动态详情": one feed post in full (its head, the users who praised it, its comments page by
// page) with the comment bar at the bottom; praise, comments and replies, the "more" menu
// (share, report, delete), a comment's report by a long press and the author's friend request.
// Pushed without the tab bar; it reloads the post and the first comment page whenever it shows.
class DynamicDetailViewController : public UIBaseTableViewController,
                                    public InputControlDelegate,
                                    public FloatingMenuViewDelegate,
                                    public KRCommentCellDelegate
{
    Q_OBJECT
public:
    static constexpr double kZanRowHeight = 39;
    static constexpr double kTitleRowHeight = 44;
    static constexpr double kZanHeaderHeight = 10;
    static constexpr double kBottomOffset = 44;
    static constexpr double kMenuWidth = 130;
    static constexpr int kCloseDelayMs = 2000;
    static constexpr int kDeletedCloseDelayMs = 1000;
    static constexpr int kFriendMessageDelayMs = 500;
    // The post's loading overlay, shown while no post is, stays at least this long (seconds).
    static constexpr double kDetailPostLoadingMinShowTime = 1.0;

    // By a post id (links, messages): the stored post shows at once when there is one.
    static DynamicDetailViewController *initWithDynamicId(qint64 dynamicId);
    // By a post's base fields (the discover page): the stored post, else one made from them.
    static DynamicDetailViewController *initWithDynamicBaseInfo(const DynamicBaseInfoPtr &baseInfo);
    // By the post object the opener shows; the screen shares it (praise and comments change it).
    static DynamicDetailViewController *initWithDynamicInfo(const DynamicInfoPtr &dynamic);
    ~DynamicDetailViewController() override;

    DynamicDetailLogic *logic() const { return m_logic; }
    qint64 dynamicId() const { return m_logic->dynamicId(); }
    const DynamicInfoPtr &dynamic() const { return m_logic->dynamic(); }
    void setDynamic(const DynamicInfoPtr &dynamic) { m_logic->setDynamic(dynamic); }
    const QList<KRCommentModelPtr> &dynamicComments() const { return m_logic->dynamicComments(); }
    const DynamicDetailCellModelPtr &dynamicCellModel() const { return m_dynamicCellModel; }
    const KorvaIMBaseUserInfoPtr &userInfo() const { return m_userInfo; }
    InputControl *inputControl() const { return m_inputControl; }
    DynamicDetailInfoCell *cell() const;
    KRButton *scrollTopButton() const;
    // The overlay of the post's loading while none is shown; gone once hidden.
    ProgressHUD *postLoadingHud() const;
    const KRCommentModelPtr &selectCommentInfo() const { return m_selectCommentInfo; }

    // The input bar's praise button.
    void dynamicZanButtonDidPressed();
    // Starts a reply to the comment at index (none outside the list).
    void atAnybodyAtIndex(qint64 index);
    void scrollToCommentSection();
    // The placeholder of a plain comment: its text, and the rich form with the comment icon.
    static QString commentTextViewPlaceHolder();
    static QString commentTextViewAttributedPlaceHolder();

    // The video of a video post plays in the head, in its first picture's place: the player is
    // made on first use and kept until the screen goes; its model is made again only when the
    // first file's video path changes.
    KRZFPlayerView *playerView();
    KRZFPlayerView *existingPlayerView() const { return m_playerView; }
    const KRZFPlayerModel &playerMode() const { return m_playerMode; }
    // The video's length in seconds as the file record gives it (0 while unknown).
    qint64 playerModeDuration() const { return m_playerModeDuration; }
    // Whether the video was playing when another screen covered this one.
    bool isPlaying() const { return m_isPlaying; }
    InternetReachability *reachAbility();
    void setupVideoModel();
    // A tap on the video's tile: plays it in the head unless it is playing already.
    void showVideoWithFileInfo(const KorvaFileInfoPtr &file);

    // The "more" menu and its actions.
    void rightBarButtonClick();
    QList<FloatingMenuItem> floatingMenuItems() const;
    FloatingMenuView *floatingMenu() const { return m_menu; }
    // The share list of a published post.
    void sharePost();
    void reportDynamic(const DynamicInfoPtr &dynamic);
    void reportCommentAtIndex(qint64 index);
    void reportComment(const KRCommentModelPtr &comment);
    // The long press on a row of the table: a comment row asks whether to report it.
    void longPressedAtIndexPath(const platform::IndexPath &indexPath);
    // The author's friend request, through the application text when the author asks for one.
    void addNewFriend(const KorvaIMBaseUserInfoPtr &user);
    void addFriend(const KorvaIMBaseUserInfoPtr &user, const QString &applyMsg);

    // Table.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    // Input bar.
    bool inputControlShouldInput(InputControl *control) override;
    void inputControlPosition(InputControl *control, const Move &move) override;
    void inputControlDidFinishTextInput(InputControl *control, const QString &chatText) override;
    // Floating menu.
    void didSelecteIndex(FloatingMenuView *menu, qint64 index) override;
    // Comment cells.
    void atUserLabelDidClickedWithUid(KRCommentCell *cell, const KorvaIMBaseUserInfoPtr &user, qint32 source) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DynamicDetailViewController(qint64 dynamicId, const DynamicInfoPtr &dynamic);

    void dynamicChanged();
    platform::TableViewCell *countsCell(platform::TableView *tableView);
    void reloadSubViews();
    void hidePostLoading();
    void reloadZanStatus();
    void loadUserInfoByid(qint64 uid);
    void showFileBrowser(const QList<KorvaFileInfoPtr> &files, int index);
    void commentPageFinished(qint64 page, bool succeeded, bool allLoaded, const QString &message);
    void praiseFinished(qint32 code, const QString &message);
    void commentFinished(qint32 code, const QString &message, const QString &text);
    void deleteFinished(bool deleted, const QString &message);
    void dynamicLoadFailed(const QString &message, bool closeScreen);
    void confirmDelete();
    void popOrClose();
    void alert(const QString &message);
    void placeScrollTopButton();
    void placeInputControl();
    void resetPlaceHolder();
    void placeVideoPlayer();
    void hideVideoPlayer();

    QPointer<DynamicDetailLogic> m_logic;
    DynamicDetailCellModelPtr m_dynamicCellModel;
    KorvaIMBaseUserInfoPtr m_userInfo;
    KRCommentModelPtr m_selectCommentInfo;
    QPointer<InputControl> m_inputControl;
    QPointer<DynamicDetailInfoCell> m_cell;
    QPointer<KRButton> m_toolButtonTop;
    QPointer<ProgressHUD> m_postLoadingHud;
    QPointer<FloatingMenuView> m_menu;
    // Puts a sent comment back into the bar when the server refuses it.
    std::function<void()> m_pendingRestore;
    bool m_barRaised = false; // over the keyboard or a panel: the bar places itself
    QPointer<KRZFPlayerView> m_playerView;
    KRZFPlayerModel m_playerMode;
    qint64 m_playerModeDuration = 0;
    QPointer<InternetReachability> m_reachAbility;
    bool m_isFirstApear = true;
    bool m_isPlaying = false;
    // Another screen covers this one: a video set up meanwhile waits for the return.
    bool m_playerCovered = false;
};
