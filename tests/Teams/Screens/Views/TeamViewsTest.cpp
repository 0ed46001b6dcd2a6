/*
 * Checks the small views around teams: the editor for an application text, the user rows for
 * inviting and agreeing, and the create button and empty view of the team list. The editor is
 * opened on a navigation stack, mostly through its route, because its title, send button and
 * closing depend on that stack. The other views are built directly, given data through their
 * setters and then read back as texts, geometry and enabled states. Recording delegates note what
 * a click reports, and the tests save pictures of the views along the way.
 */
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Editors/EditableTextView.h"
#include "Controls/Editors/TeamTextEditView.h"
#include "Controls/Views/KRImageView.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Teams/Screens/Views/ApplyTextEditViewController.h"
#include "Teams/Screens/Views/CreateTeamView.h"
#include "Teams/Screens/Views/MyTeamEmptyView.h"
#include "Teams/Screens/Views/TeamMemberOperateCell.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// A phone-sized window with a navigation stack the application text screen is pushed on
// through its route.
class ApplyTextEditorTest : public UiTest, protected ui_testing::ScreenStack
{
protected:
    // The route is installed before the stack is shown; open() needs both.
    void SetUp() override
    {
        UiTest::SetUp();
        TeamsRoutes::install();
        showScreenStack();
    }
    // Closes the stack before emptying the route, the reverse of SetUp(), and leaves the base
    // teardown to the end.
    void TearDown() override
    {
        closeScreenStack();
        TeamsRoutes::shared().openApplyTextEditor.install({});
        UiTest::TearDown();
    }

    // Opens the screen; what "发送" confirms lands in `confirmed`.
    ApplyTextEditViewController *open(const QString &title, const QString &tips, const QString &preText)
    {
        // Empty strings for title and tips stand for an opener that gives none, which makes the
        // screen fall back on its defaults. The callback writes into the fixture.
        TeamsRoutes::ApplyTextRequest request{title, tips, preText, [this](const QString &text) { confirmed = text; }};
        TeamsRoutes::shared().openApplyTextEditor(root, request);
        QApplication::processEvents();
        return qobject_cast<ApplyTextEditViewController *>(navigation->topViewController());
    }

    // Optional, so that an empty text sent can be told from nothing sent. A test that sends twice
    // and needs to tell the two apart resets it in between.
    std::optional<QString> confirmed;
};

// Keeps the texts in a list, so a send reported twice would show up as well as one that is
// missing.
class RecordingApplyDelegate : public ApplyTextEditViewControllerDelegate
{
public:
    void editApplyMsgViewController(ApplyTextEditViewController *, const QString &text) override { texts << text; }
    QStringList texts;
};

TEST_F(ApplyTextEditorTest, AnOpenerWithoutTitleOrHintGetsTheDefaultsAndAnEmptySendStillConfirms)
{
    ApplyTextEditViewController *screen = open({}, {}, {});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("验证信息"));
    EXPECT_EQ(screen->tipsLabel()->text(), QStringLiteral("你需要发送验证申请，等待通过"));
    EXPECT_EQ(screen->textView()->textCountLimit(), 90);
    EXPECT_EQ(screen->textView()->placeholder(), QStringLiteral("填写申请理由"));
    EXPECT_TRUE(screen->textView()->textPlaceholderLb()->isVisible());
    EXPECT_EQ(screen->textView()->textNumberLb()->text(), QStringLiteral("0/90"));
    EXPECT_EQ(screen->tipsLabel()->geometry().x(), 5);
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below it:
    // the text view starts directly under the label.
    EXPECT_EQ(screen->textView()->geometry().top(), screen->tipsLabel()->geometry().bottom() + 1);
    EXPECT_EQ(screen->textView()->height(), 150);
    renderToPng(*window, QStringLiteral("Messaging/TeamViews/ApplyTextEditViewController-empty"));

    platform::BarButtonItem *send = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->title(), QStringLiteral("发送"));
    // Goes through the bar item rather than calling the screen, so the button's connection is
    // tested too.
    send->trigger();
    ASSERT_TRUE(confirmed.has_value()) << "an empty text is handed over unchanged";
    EXPECT_EQ(*confirmed, QString());
    // Waited for, as the screen need not have left the stack by the time trigger() returns.
    EXPECT_TRUE(waitUntil([&] { return navigation->topViewController() == root; })) << "the screen leaves after sending";
}

TEST_F(ApplyTextEditorTest, AFriendRequestStartsWithItsTextAndNeverHandsOverMoreThanNinetyCharacters)
{
    // 6 characters and 100 times x make 106, so 16 are too many: left(90) keeps the 6 and 84 of
    // the x.
    const QString longText = QStringLiteral("我是山野行者") + QString(100, QLatin1Char('x'));
    ApplyTextEditViewController *screen = open(QStringLiteral("好友验证信息"), QStringLiteral("你需要发送验证申请，等待对方通过"),
                                               longText);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("好友验证信息"));
    EXPECT_EQ(screen->tipsLabel()->text(), QStringLiteral("你需要发送验证申请，等待对方通过"));
    // Sent before the editor's own cut has come round: the screen cuts it itself.
    screen->rightBarButtonClick();
    ASSERT_TRUE(confirmed.has_value());
    EXPECT_EQ(*confirmed, longText.left(90));

    // Cleared so that the last check can't pass on the text of the first send.
    confirmed.reset();
    screen = open({}, {}, longText);
    ASSERT_NE(screen, nullptr);
    // The editor shortens its text a little later, not within the call that sets it, so the test
    // waits for the length to reach the limit.
    EXPECT_TRUE(waitUntil([&] { return screen->textView()->text().size() == 90; })) << "the editor keeps 90 characters";
    EXPECT_EQ(screen->textView()->textNumberLb()->text(), QStringLiteral("90/90"));
    renderToPng(*window, QStringLiteral("Messaging/TeamViews/ApplyTextEditViewController-friend"));
    // Replaces the text in the inner text widget, as typing would, to show that the current
    // content is sent and not the text the screen was opened with.
    screen->textView()->textView()->setPlainText(QStringLiteral("一起去爬山"));
    screen->rightBarButtonClick();
    EXPECT_EQ(confirmed.value_or(QString()), QStringLiteral("一起去爬山")) << "what the user typed is sent";
}

// Covers the two ways out that the callback tests leave open: going back without sending, and
// sending to a delegate.
TEST_F(ApplyTextEditorTest, LeavingByTheBackButtonSendsNothingAndTheDelegateHearsTheSentText)
{
    ApplyTextEditViewController *screen = open({}, {}, QStringLiteral("我是Ann"));
    ASSERT_NE(screen, nullptr);
    navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_FALSE(confirmed.has_value());

    RecordingApplyDelegate delegate;
    // Made by hand instead of through the route, so no callback is set and the delegate is the one
    // to hear of the text.
    auto *direct = new ApplyTextEditViewController;
    direct->setPreText(QStringLiteral("队长好"));
    direct->setDelegate(&delegate);
    // Set before the push, so a default title put in while the screen loads would overwrite it and
    // be noticed.
    direct->setTitle(QStringLiteral("队伍验证信息"));
    navigation->pushViewController(direct, false);
    QApplication::processEvents();
    EXPECT_EQ(direct->title(), QStringLiteral("队伍验证信息")) << "the opener's title is kept";
    direct->rightBarButtonClick();
    EXPECT_EQ(delegate.texts, QStringList{QStringLiteral("队长好")});
}

// ---- the user rows of the invite and agree screens

class RecordingOperateDelegate : public TeamMemberOperateCellDelegate
{
public:
    void teamMemberOperateCellBtnClick(TeamMemberOperateCell *cell) override { clicked << cell; }
    // Holds the addresses of the reporting cells, so a test can check which row was clicked and
    // how often.
    QList<TeamMemberOperateCell *> clicked;
};

// The default gender of 1 is read back from the head button in the invite test.
KorvaIMUserInfoPtr teamViewsUser(qint64 uid, const QString &nickName, qint32 gender = 1)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = uid;
    user->nickName = nickName;
    user->setGender(gender);
    return user;
}

// Builds an application as the agree row receives it: a join body with the applicant's reason, a
// sender with a name and a time ten minutes back for the second line. A caller can replace the
// body afterwards, as the text case does.
KorvaIMMessagePtr joinApplication(qint64 sender, quint16 status, const QString &reason)
{
    auto message = KorvaIMMessage::create();
    message->messageHeader().senderID = sender;
    message->messageHeader().messageType = 324;
    message->messageHeader().time = QDateTime::currentDateTime().addSecs(-600);
    auto join = std::make_shared<MessageSubTeamOrActivityJoin>();
    join->reMessage = reason;
    message->setBody(join);
    message->setSender(teamViewsUser(sender, QStringLiteral("Ann")));
    message->setStatus(status);
    return message;
}

// Adds nothing to UiTest; it gives the row tests a suite of their own.
class TeamMemberOperateCellTest : public UiTest
{
};

// One cell is given three users in turn, as a table does when it reuses rows. The state of one
// user must not remain when the next is set.
TEST_F(TeamMemberOperateCellTest, InviteRowsShowMembersAsJoinedAndFollowTheInvitationAcrossReuse)
{
    TeamMemberOperateCell cell(TeamMemberOperateCell::reuseIdentifier());
    RecordingOperateDelegate delegate;
    cell.setDelegate(&delegate);
    cell.resize(375, 70);
    // The second id doesn't fit in 32 bits: cut down, 9000000000 would become 410065408 and no
    // longer match the member.
    cell.setMemberIDs({5, 9000000000LL});

    cell.setUserInfo(teamViewsUser(9000000000LL, QStringLiteral("Member")));
    EXPECT_EQ(cell.operationBtn()->text(), QStringLiteral("已加入"));
    EXPECT_FALSE(cell.operationBtn()->isEnabled()) << "ids are compared as 64-bit numbers";
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("Member"));
    // For a rectangle of even height, center() rounds down to the row above the true middle;
    // adding 1 gives 35, half of the row's 70.
    EXPECT_EQ(cell.titleLabel()->geometry().center().y() + 1, 35) << "a single line in the middle of the row";

    cell.setUserInfo(teamViewsUser(7, QStringLiteral("Stranger")));
    EXPECT_EQ(cell.operationBtn()->text(), QStringLiteral("邀请"));
    ASSERT_TRUE(cell.operationBtn()->isEnabled()) << "the reused row shows its new user's state";
    EXPECT_EQ(cell.headBtn()->profileInfo()->ID(), 7);
    EXPECT_EQ(cell.headBtn()->gender(), 1);
    // Mouse events pass through the head button to the row beneath, so a click on the picture
    // counts as a click on the row.
    EXPECT_TRUE(cell.headBtn()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The button starts at 375 - 80 = 295 and is 60 wide, leaving 20 at the right edge. Its 35
    // rows start at 18, the rounded half of 70 - 35.
    EXPECT_EQ(cell.operationBtn()->geometry(), QRect(375 - 80, 18, 60, 35));
    renderToPng(cell, QStringLiteral("Messaging/TeamViews/TeamMemberOperateCell-invite"));
    // A real mouse click respects the enabled state, which the repeated click further down depends
    // on.
    QTest::mouseClick(cell.operationBtn(), Qt::LeftButton);
    EXPECT_EQ(delegate.clicked, QList<TeamMemberOperateCell *>{&cell});

    cell.inviteCompleted();
    EXPECT_EQ(cell.operationBtn()->text(), QStringLiteral("已邀请"));
    EXPECT_FALSE(cell.operationBtn()->isEnabled());
    QTest::mouseClick(cell.operationBtn(), Qt::LeftButton);
    EXPECT_EQ(delegate.clicked.size(), 1) << "a disabled button reports nothing";

    cell.setUserInfo(teamViewsUser(8, QStringLiteral("Next")));
    EXPECT_EQ(cell.operationBtn()->text(), QStringLiteral("邀请")) << "an invitation belongs to its row's user";
    // Without a delegate the click has nobody to report to and must simply return.
    cell.setDelegate(nullptr);
    QTest::mouseClick(cell.operationBtn(), Qt::LeftButton);
}

// Runs one reused cell through the message states, then switches it between the kinds of content
// it can show.
TEST_F(TeamMemberOperateCellTest, AgreeRowsFollowTheMessageStatus)
{
    struct Case
    {
        quint16 status;
        QString title;
        bool enabled;
    };
    // Statuses 3, 19 and 35 close the application, each with its own title, while 0, 1 and 2 leave
    // it open. The 2 comes last on purpose of order: after three disabled states the reused button
    // has to become enabled again.
    const QList<Case> cases = {
        {0, QStringLiteral("同意"), true},      {1, QStringLiteral("同意"), true},
        {3, QStringLiteral("已加入"), false},   {19, QStringLiteral("已同意"), false},
        {35, QStringLiteral("已解散"), false},  {2, QStringLiteral("同意"), true},
    };
    TeamMemberOperateCell cell(TeamMemberOperateCell::reuseIdentifier());
    cell.resize(375, 70);
    for (const Case &c : cases) {
        cell.setMessage(joinApplication(77, c.status, QStringLiteral("想一起走")));
        // The status is added to the failure text, since the loop would otherwise not tell which
        // case failed.
        EXPECT_EQ(cell.operationBtn()->text(), c.title) << c.status;
        EXPECT_EQ(cell.operationBtn()->isEnabled(), c.enabled) << c.status;
    }

    cell.setMessage(joinApplication(77, 0, QStringLiteral("想一起走")));
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("想一起走")) << "the join message's application text";
    // With a second line below it the title sits near the top, not in the middle as on an invite
    // row.
    EXPECT_EQ(cell.titleLabel()->y(), 15);
    EXPECT_FALSE(cell.subTitleLabel()->text().isEmpty()) << "the message time";
    EXPECT_EQ(cell.headBtn()->profileInfo()->ID(), 77);
    renderToPng(cell, QStringLiteral("Messaging/TeamViews/TeamMemberOperateCell-agree"));
    // Ends in the same title and disabled state as a message that arrives with status 19, here
    // without setting the message again.
    cell.acceptCompletedWithStatus(19);
    EXPECT_EQ(cell.operationBtn()->text(), QStringLiteral("已同意"));
    EXPECT_FALSE(cell.operationBtn()->isEnabled());

    auto text = joinApplication(78, 0, {});
    // Takes the place of the join body, so the title has to come from the message text instead of
    // the reason.
    text->setTextBody(QStringLiteral("申请加入队伍"));
    cell.setMessage(text);
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("申请加入队伍")) << "a text body is shown as it is";

    // Turning the same cell into an invite row has to drop the message and hide the second line,
    // or the row would still show parts of the old application.
    cell.setUserInfo(teamViewsUser(7, QStringLiteral("Stranger")));
    EXPECT_TRUE(cell.subTitleLabel()->isHidden()) << "an invite row has one line only";
    EXPECT_TRUE(cell.message() == nullptr);
}

// ---- the my-teams list's header and empty view

class RecordingEmptyDelegate : public MyTeamEmptyViewDelegate
{
public:
    void myTeamEmptyViewDidClickCreateTeamButton(MyTeamEmptyView *, QPushButton *) override { calls << "create"; }
    void myTeamEmptyViewDidClickSearchTeamButton(MyTeamEmptyView *, QPushButton *) override { calls << "search"; }
    // Both callbacks write to one list, so the order of the clicks is checked together with their
    // kind.
    QStringList calls;
};

// Like the row fixture above, it adds nothing and just groups the tests.
class TeamListViewsTest : public UiTest
{
};

TEST_F(TeamListViewsTest, TheCreateButtonLaysOutItsIconTextsAndStripAndTakesClicks)
{
    CreateTeamView view(QRect(0, 0, 375, CreateTeamView::kPreferredHeight));
    view.show();
    EXPECT_EQ(view.iconView()->geometry(), QRect(10, 15, 44, 44));
    // The text column starts at 10 + 44 + 10 = 64, right of the icon and its margins, and ends 10
    // before the right edge, which leaves a width of 301.
    EXPECT_EQ(view.titleLb()->geometry(), QRect(64, 15, 375 - 64 - 10, 20));
    EXPECT_EQ(view.titleLb()->text(), QStringLiteral("创建队伍"));
    EXPECT_EQ(view.subTitleLb()->geometry(), QRect(64, 40, 240, 18));
    EXPECT_EQ(view.subTitleLb()->text(), QStringLiteral("通过队长模式可以很方便地管理队伍"));
    EXPECT_EQ(view.lineView()->geometry(), QRect(0, 70, 375, 10));
    renderToPng(view, QStringLiteral("Messaging/TeamViews/CreateTeamView"));
    QSignalSpy clicked(&view, &QAbstractButton::clicked);
    // The point lies on the title label, which spans x 64 to 364 and y 15 to 34. The click must
    // still reach the button, so the label may not swallow it.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 30));
    EXPECT_EQ(clicked.count(), 1);
}

// Checks both layouts of one view: centred around the icon at a height of 500, then packed from
// the top after shrinking to 150.
TEST_F(TeamListViewsTest, TheEmptyViewCentresItsStackOrPacksItOnALowView)
{
    MyTeamEmptyView view(QRect(0, 0, 375, 500));
    view.show();
    const int side = MyTeamEmptyView::kIconSide;
    // The icon's middle is the middle of the view, 375 / 2 = 187 across and 250 down; the label
    // and links hang below it.
    EXPECT_EQ(view.iconView()->geometry(), QRect(375 / 2 - side / 2, 250 - side / 2, side, side));
    EXPECT_EQ(view.tipsLabel()->geometry(), QRect(10, view.iconView()->geometry().bottom() + 1 + 5, 355, 55));
    const QRect join = view.searchBtn()->geometry();
    const QRect create = view.createBtn()->geometry();
    EXPECT_EQ(join.top(), view.tipsLabel()->geometry().bottom() + 1 + 15);
    EXPECT_EQ(join.size(), QSize(80, 40));
    EXPECT_EQ(create.left(), join.right() + 1 + 25);
    // Equal space is left on both sides. If both links were 80 wide, the pair would take 80 + 25 +
    // 80 = 185 and leave 95 on either side.
    EXPECT_EQ(join.left(), 375 - (create.right() + 1)) << "the pair is centred";
    EXPECT_TRUE(view.searchBtn()->font().underline());
    EXPECT_EQ(view.searchBtn()->text(), QStringLiteral("去加入 >"));
    EXPECT_EQ(view.createBtn()->text(), QStringLiteral("去创建 >"));
    renderToPng(view, QStringLiteral("Messaging/TeamViews/MyTeamEmptyView"));

    // Without a delegate the links do nothing; with one each names its action.
    QTest::mouseClick(view.searchBtn(), Qt::LeftButton);
    RecordingEmptyDelegate delegate;
    view.setDelegate(&delegate);
    QTest::mouseClick(view.searchBtn(), Qt::LeftButton);
    QTest::mouseClick(view.createBtn(), Qt::LeftButton);
    // The extra parentheses are needed: without them the macro would split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(delegate.calls, (QStringList{"search", "create"}));
    // The delegate is declared after the view and so is destroyed first; clearing it keeps the
    // view from holding a dead pointer.
    view.setDelegate(nullptr);

    // With the icon centred at 75, just 75 rows would remain below its middle, while the label and
    // links with their gaps need 5 + 55 + 15 + 40 = 115. The packed layout drops those gaps: the
    // label follows the icon directly and the links follow the label's 55 rows.
    view.resize(375, 150);
    EXPECT_EQ(view.iconView()->y(), 5) << "too low: packed from the top";
    EXPECT_EQ(view.tipsLabel()->y(), 5 + side);
    EXPECT_EQ(view.searchBtn()->y(), 5 + side + 55);
    renderToPng(view, QStringLiteral("Messaging/TeamViews/MyTeamEmptyView-low"));
}

} // namespace
