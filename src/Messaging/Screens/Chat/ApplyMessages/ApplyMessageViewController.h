#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Messaging/Screens/Chat/ApplyMessages/ApplyMessageTableViewCell.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Outings/Kit/Notices/ActivityMessageTableViewCell.h"
#include "Teams/Services/Verification/TeamRequestAnswers.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSet>

#include <memory>

class TeamAssistObject;

// The verification requests (chatter -5 of the notices): friend requests, team invitations and
// applications, applications to the user's outings and the invitation to certify as a leader,
// newest first, 20 a page. Agreeing answers over the message socket and keeps the result in
// the stored request, so its row shows it from then on.
class ApplyMessageViewController : public UIBaseTableViewController,
                                   public ApplyMessageTableViewCellDelegate,
                                   public ActivityMessageTableViewCellDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 kChatter = -5;
    static constexpr int kPageSize = 20;
    // The answer to a friend request: module F, operation 15.
    static constexpr quint16 kFriendApplyAnswerCommand = 0x0F46;
    // A friend answer the server already knew counts as agreed.
    static constexpr qint32 kFriendAlreadyAnswered = 718;
    static constexpr quint16 kOutingApplication = 384;
    static constexpr quint16 kLeaderInvitation = 440;
    // The delayed messages after an answer.
    static constexpr double kAnswerMessageDelay = 0.5;

    explicit ApplyMessageViewController(QObject *parent = nullptr);
    ~ApplyMessageViewController() override;

    const QList<KorvaIMMessagePtr> &messageList() const { return m_messageList; }
    TeamAssistObject &assistObject();

    // The payload of agreeing to a friend request.
    static QByteArray friendAnswerPayload(const QString &orderNum);

    // Appends the next page; with `refresh` the list starts again from the newest request.
    void loadmessageListForRefresh(bool refresh);
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void applyMessageTableViewCellOperationBtnClick(ApplyMessageTableViewCell *cell, QPushButton *button) override;
    void activityMessageTableViewCellHeadBtnClick(ActivityMessageTableViewCell *cell, KorvaIMProfileButton *button) override;

    // Opens what the request is about.
    void openRequest(const KorvaIMMessagePtr &message);
    // The leader invitation: the certification form unless the user is certified or waiting.
    void guideAuthentication();

protected:
    void viewDidLoad() override;

private:
    enum class RowKind { Apply, Outing, System };
    static RowKind rowKindFor(const KorvaIMMessagePtr &message);

    void agreeFriendApply(const KorvaIMMessagePtr &message, ApplyMessageTableViewCell *cell);
    // The team answers: the service records each result, the list shows it while it is open.
    void acceptInvitedToJoinTeam(const KorvaIMMessagePtr &message, ApplyMessageTableViewCell *cell);
    void acceptToJoinWithIdentifierString(const KorvaIMMessagePtr &message, ApplyMessageTableViewCell *cell);
    TeamRequestAnswers::Completion answered(const KorvaIMMessagePtr &message, ApplyMessageTableViewCell *cell);
    // Refills the row with the answered request's result, only while it shows that request.
    void operateCompleted(const KorvaIMMessagePtr &message, QPointer<ApplyMessageTableViewCell> cell);
    void operateFailedWithMsg(const QString &text);
    void showMessageLater(const QString &text);

    // Whether the request's answer is on its way; a second tap meanwhile sends nothing.
    bool startAnswering(const KorvaIMMessagePtr &message);
    void finishAnswering(const KorvaIMMessagePtr &message);

    QList<KorvaIMMessagePtr> m_messageList;
    std::unique_ptr<TeamAssistObject> m_assistObject;
    QSet<const KorvaIMMessage *> m_answering;
    bool m_checkingAuthentication = false;
};
