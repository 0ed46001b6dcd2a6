#pragma once

#include "Messaging/Screens/Chat/Actions/MessageEditMenu.h"
#include "Messaging/Screens/Chat/Actions/MessageTapHandler.h"
#include "Messaging/Screens/Chat/Cells/MessageCell.h"
#include "Messaging/Screens/Chat/Consult/TourismWarningView.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Logic/Chat/Dialog/DialogLogic.h"
#include "Messaging/Screens/Chat/Cells/MessageCellFactory.h"
#include "Messaging/Screens/Chat/Team/MemberSharePosView.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

class KorvaIMFriendSimpleInfo;
class KorvaIMProfileBasicInfoProtocol;
class KorvaIMTeamInfo;
class KorvaIMUserInfo;
class KorvaTrackData;
class TeamAssistObject;
class TeamChatLeaderCommands;
struct TeamBusinessChange;

namespace platform {
class ActivityIndicatorView;
class NavigationController;
}

// The chat with one person or one team: the stored messages paged into a table 12 at a time
// (newest at the bottom), the input bar under it, and what the bar hands over turned into
// messages for the dispatcher. Rows follow the dispatcher's status and progress reports; a tap
// on a failed mark resends or downloads again. One chat screen exists at a time and every
// opening reuses it (`naviInNavigationController`).
class DialogViewController : public platform::ViewController,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate,
                             public MessageCellDelegate,
                             public InputControlDelegate,
                             public MessageTapHost
{
    Q_OBJECT
public:
    static constexpr double kLoadTriggerOffset = -2;
    static constexpr int kLoadMoreDelayMs = 1000;
    static constexpr int kScrollToLastDelayMs = 300;
    static constexpr int kLoadMoreHeaderHeight = 40;

    // The chat route: the reused chat screen switched to `chatter` and shown on `navigation`,
    // or wherever the user is; null after the login alert when nobody is logged in.
    static DialogViewController *naviInNavigationController(platform::NavigationController *navigation,
                                                            const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter);
    // The chat screen while it exists.
    static DialogViewController *current();

    explicit DialogViewController(QObject *parent = nullptr);
    ~DialogViewController() override;

    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> chatter() const { return m_logic.chatter(); }
    void setChatter(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter);
    quint8 receiverType() const { return m_logic.receiverType(); }
    DialogLogic &logic() { return m_logic; }
    bool isTeamChat() const { return m_logic.isTeamChat(); }

    platform::TableView *tableView() const { return m_table; }
    InputControl *inputControl() const { return m_inputControl; }
    MessageTapHandler *tapHandler() const { return m_tapHandler.get(); }

    // ---- team chats
    // The consultation of an outing team by a visitor: typing is allowed without membership.
    bool isAdvisory() const { return m_isAdvisory; }
    void setIsAdvisory(bool advisory) { m_isAdvisory = advisory; }
    // The plate of a consulting visitor (an outing team, role -1): shown, or removed with the
    // table moved back.
    void ShowTourismWarningView();
    TourismWarningView *tourismWarningView() const { return m_tourismWarningView; }
    // "退出聊天": leaves the team (when in it) and closes the chat.
    void tapOutDialogButton();
    // "加入队伍": the application text, then editApplyMsgViewController.
    void tapJoinTeamButton();
    void editApplyMsgViewController(const QString &text);
    void applyToJoinTeamFailedWithMsg(const QString &text);
    // A membership change of the open team: its record fetched again from the server.
    void refreshTourismTeamWrningView(const TeamBusinessChange &note);
    // The team requests of the consultation; made on first use.
    TeamAssistObject &teamAssistObject();
    // The banner of the members sharing their position, for a joined team.
    void setupHeaderMessageView();
    void memberSharePosViewHandleWithTeamInfo(const std::shared_ptr<KorvaIMTeamInfo> &team);
    void gotoTeamMemeberLocationView();
    MemberSharePosView *memberSharePosView() const { return m_memberSharePosView; }
    TeamChatLeaderCommands *leaderCommands() const { return m_leaderCommands; }
    void didTapLeaderCommandMessage(const KorvaIMMessagePtr &message) override;

    // ---- the list
    void loadMessages();
    // A pull past the top: the next older page after one second, once at a time.
    void trigLoadMoreMessages();
    void scrollToButtom();
    // Adds a row at `row` (the end when out of range); scrolls to the last row after 0.3 s
    // when the row before was visible or the message is own.
    void addMessage(const KorvaIMMessagePtr &message, int row = -1);
    double messageContentWidthLimt() const;
    bool isMyMessage(const KorvaIMMessage &message) const { return m_logic.isMyMessage(message); }
    bool isViewDisappeared() const { return m_isViewDisappeared; }
    // Whether older messages are left to pull down for.
    bool hasOlderMessages() const { return m_hasOlderMessages; }

    // ---- sending
    void sendText(const QString &text);
    // None (after the "录音时间过短" alert, the file deleted) when shorter than a second.
    KorvaIMMessagePtr makeVoiceMessageAtPath(const QString &path, quint32 durationMs);
    void sendImages(const QStringList &paths);
    void sendLocation(const platform::LocationCoordinate2D &position, std::optional<double> altitude);
    void sendTracks(const QList<std::shared_ptr<KorvaTrackData>> &tracks);
    void sendInterestPoints(const QList<std::shared_ptr<InterestPointData>> &points);
    void sendMessage(const KorvaIMMessagePtr &message);
    // What a sent message earns; the same whether or not the chat is still open.
    static void experienceOfSendMessage();

    // ---- delivery status
    MessageCell *visableCellWithMessage(const KorvaIMMessage &message) const;
    MessageCell *updateStatusForMessage(const KorvaIMMessagePtr &message);
    // The heartbeat: rows whose received image finished are redrawn with a fresh height.
    void secondEventHandle();

    // ---- blocked contact notices
    bool isContactBeMask() override;
    void sendMsgForContactBeMask(bool masked);
    void cancelMaskContact() override;

    // ---- table
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

    // ---- cells
    void didTappedUserHead(MessageCell *cell, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user) override;
    void didLongpressUserHead(MessageCell *cell, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user) override;
    void messageCellDidTappedFailedIndicator(MessageCell *cell) override;
    void didTappedMessageBubble(MessageCell *cell, const KorvaIMMessagePtr &message, QWidget *sender) override;
    void didTappedUrl(MessageCell *cell, const QString &url) override;
    void didLongPressOnmessageCell(MessageCell *cell) override;

    // ---- tap handling
    platform::ViewController *chatViewController() override { return this; }
    qint64 chatterId() const override { return m_logic.chatterId(); }
    quint8 chatterReceiverType() const override { return receiverType(); }
    MessageCell *visibleCellForMessage(const KorvaIMMessagePtr &message) override;
    int rowOfCell(MessageCell *cell) override;
    void removeMessageRow(int row) override;
    void deactivateInputBar() override;

    // ---- input bar
    bool inputControlShouldInput(InputControl *control) override;
    void inputControlDidInputAtCharacter(InputControl *control) override;
    void inputControlPosition(InputControl *control, const Move &move) override;
    void inputControlDidFinishTextInput(InputControl *control, const QString &chatText) override;
    void inputControlDidFinishVoiceInput(InputControl *control, const QString &amrPath, double seconds) override;
    void inputControlDidFinishImageSelection(InputControl *control, const QStringList &jpegPaths) override;
    void inputControlDidFinishLocationPick(InputControl *control, const platform::LocationCoordinate2D &position,
                                           std::optional<double> altitude) override;
    void inputControlDidFinishTracksPick(InputControl *control, const QList<std::shared_ptr<KorvaTrackData>> &tracks) override;
    void inputControlDidFinishIntrestPointsPick(InputControl *control,
                                               const QList<std::shared_ptr<InterestPointData>> &points) override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willMoveToParentViewController(platform::ViewController *parent) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    class Observer;
    void setUpInput();
    void layOutTable();
    void updateRightBarButton();
    // The stored or server's record of a friend-list entry; it becomes the partner when the
    // server's answer comes.
    std::shared_ptr<KorvaIMUserInfo> fullUserRecordFor(const KorvaIMFriendSimpleInfo &entry);
    // The pull-down header over the rows, shown while older messages are left.
    void updateLoadMoreHeader();
    void chatterDetail();
    // After the loaded rows were emptied by a deletion.
    void loadedMessagesRemoved();
    // Tells the dispatcher which conversation is on screen, for the workers storing arrivals.
    void publishOpenConversation();
    void didReceiveMessage(const KorvaIMMessagePtr &message);
    void willSendMessage(const KorvaIMMessagePtr &message);
    void didUpdateProgressOfMessage(const KorvaIMMessagePtr &message);
    void didChangeStatusOfMessage(const KorvaIMMessagePtr &message);
    void trackFileWritten(const KorvaIMMessagePtr &message, bool written, const QString &title);
    std::shared_ptr<KorvaIMTeamInfo> teamPartner() const;
    void observeTeamNotifications();
    // Runs work on the main queue for a team notification about the open team.
    void onTeamNote(const TeamBusinessChange &note, std::function<void(const std::shared_ptr<KorvaIMTeamInfo> &partner,
                                                                           const std::shared_ptr<KorvaIMTeamInfo> &team)> work);
    void teamPersonalSettingChangedHandle(const TeamBusinessChange &note);
    void teamInfoChangedHandle(const TeamBusinessChange &note);
    void teamRemoveNotificationHandle(const TeamBusinessChange &note);
    void teamMemberQuitNotificationHandle(const TeamBusinessChange &note);
    void loadingTeamChangeNotificationHandle();
    void removeMemberSharePosView();
    // The first message of a consultation enters the user as a visitor; true when it did so.
    bool enterAsVisitorBeforeSending(const KorvaIMMessagePtr &message);
    void dispatchMessage(const KorvaIMMessagePtr &message);
    void closeChat();
    void showTeamGoneAlert();

    DialogLogic m_logic;
    // Row heights by message: a page prepended moves rows, not heights.
    MessageRowHeightCache m_heights;
    QPointer<platform::TableView> m_table;
    QPointer<InputControl> m_inputControl;
    QPointer<platform::ActivityIndicatorView> m_loadMsgIndicatorView;
    QPointer<MemberSharePosView> m_memberSharePosView;
    QPointer<TourismWarningView> m_tourismWarningView;
    std::unique_ptr<TeamAssistObject> m_teamAssistObject;
    // The visitor entry waiting for the server, with the messages typed meanwhile; they
    // follow its answer, also when the chat went or took another partner.
    struct VisitorEntry
    {
        qint64 teamId = 0;
        QList<KorvaIMMessagePtr> waiting;
    };
    std::shared_ptr<VisitorEntry> m_visitorEntry;
    TeamChatLeaderCommands *m_leaderCommands = nullptr; // a child
    // How far the banner has moved the table down; kept when the banner goes with its team.
    double m_tableTopShift = 0;
    bool m_isAdvisory = false;
    std::unique_ptr<MessageTapHandler> m_tapHandler;
    std::shared_ptr<Observer> m_observer;
    QList<KorvaIMMessagePtr> m_messagesNeedToReload;
    QList<platform::ObserverToken> m_observers;
    quint64 m_scrollPerform = 0;
    bool m_hasOlderMessages = false;
    bool m_barRaised = false;
    bool m_firstViewAppear = false;
    bool m_isViewDisappeared = true;
};
