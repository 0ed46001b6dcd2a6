// Creating a team: the name rules, the texts coming back from their editors, what is sent,
// the new team stored and announced before any push, the picture upload and its failure, a
// refused creation, and the post to the feed.

#include "Teams/Screens/List/TeamListFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Editors/TeamTextEditView.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Detail/TeamTextEditField.h"
#include "Teams/Screens/Detail/TeamTextEditViewController.h"
#include "Teams/Logic/List/CreateTeamLogic.h"
#include "Teams/Screens/List/CreateTeamViewController.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QJsonDocument>
#include <QPainter>

using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {
const QString kCreateTeamTestPath = QStringLiteral("zteam/createZTeam");
// Registered with its leading slash when a test sets how the file server answers; the checks on
// what was sent look for the same path without the slash.
const QString kCreateTeamUploadPath = QStringLiteral("/f/upfile");
} // namespace

// Drives the real form screen against the fixture's test servers. A test opens the form, fills it
// through the calls its editors and picker would make, completes it, then compares the request
// that left with what was stored locally and shown.
class CreateTeamTest : public TeamListTest
{
protected:
    // Pushes the form without animation and pumps events once, so it is already the top screen
    // when the test starts to act on it.
    CreateTeamViewController *open()
    {
        auto *screen = new CreateTeamViewController;
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }
    // Decodes the JSON carried in the last creation request, so after a second try it describes
    // that try. With no request, no such parameter or unreadable JSON the map is empty, and an id
    // looked up in it reads as 0.
    QVariantMap sentInfo()
    {
        const QList<testing_support::HttpRequestRecord> sent = requestsTo(kCreateTeamTestPath);
        if (sent.isEmpty())
            return {};
        const QString json = sent.last().parameter(QStringLiteral("zTeamCreateInfoJsonStr")).value_or(QString());
        return QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap();
    }
    // A picked picture as the picker hands it over: a temporary JPEG file.
    QString pickedPicture()
    {
        QImage picture(240, 180, QImage::Format_RGB32);
        picture.fill(QColor(60, 120, 90));
        QPainter painter(&picture);
        painter.setBrush(QColor(240, 230, 200));
        painter.drawEllipse(QRect(70, 40, 100, 100));
        // Ends the painting before the save; left alone, the painter would stay active on the
        // image until the function returns.
        painter.end();
        const QString path = QDir(home()).filePath(QStringLiteral("team-picture.jpg"));
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed save is
        // recorded as a test failure and the path is handed back all the same.
        EXPECT_TRUE(picture.save(path, "JPEG"));
        return path;
    }
    // Finds the first joined team in the local store with this name. Null stands both for no match
    // and for a store that gives no list, so a test must use a name no other stored team has.
    KorvaIMTeamInfoPtr storedTeamNamed(const QString &name)
    {
        for (const KorvaIMTeamInfoPtr &team :
             ContactMananger::manager()->allLocalJoinedTeams().value_or(QList<KorvaIMTeamInfoPtr>{}))
            if (team->teamName == name)
                return team;
        return nullptr;
    }
};

TEST_F(CreateTeamTest, ANameOfLessThanTwoUnitsIsRefusedBeforeAnythingIsSent)
{
    CreateTeamViewController *screen = open();
    struct Case { QString name; QString message; };
    // The two refusals have different texts: zero units gives the empty-name message, one unit the
    // too-short message. Both go through the same form, so a refusal must leave it usable for the
    // next try.
    for (const Case &c : {Case{QString(), QStringLiteral("队名不能为空")}, Case{QStringLiteral("山"), QStringLiteral("队名至少两个字")}}) {
        screen->finishedEditText(c.name, QStringLiteral("teamName"));
        screen->completeBtnClick();
        // Read straight after the click with no waiting, because the name is checked before any
        // work starts.
        EXPECT_EQ(testing_support::lastShownMessage(screen->view()), c.message);
        EXPECT_FALSE(ViewProgress::isLoading(screen->view()));
    }
    // Gives a request that was merely queued the chance to go out, so that finding none afterwards
    // means something.
    pump();
    EXPECT_TRUE(requestsTo(kCreateTeamTestPath).isEmpty());
    // Two units is the shortest name accepted; no value means no refusal.
    EXPECT_EQ(CreateTeamLogic::nameRefusal(QStringLiteral("山野")), std::nullopt);
}

TEST_F(CreateTeamTest, NamesAreCutAtCharacterBoundaries)
{
    // The limit counts UTF-16 units, as QString does, not visible characters.
    struct Case { QString text; int limit; QString cut; const char *why; };
    // Three emoji of two units each and two joiners of one unit: 2 + 1 + 2 + 1 + 2 = 8.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one emoji of 8 units
    // Thirteen units cut at 12 lose just the last. Nine characters and a surrogate pair make 11
    // units, so a limit of 10 falls inside the pair and 9 remain. One character before the family
    // emoji with a limit of 5 falls inside the emoji, leaving 1. The accented letter takes two
    // units and exactly fills a limit of 2.
    const Case cases[] = {
        {QStringLiteral("周末徒步俱乐部"), 12, QStringLiteral("周末徒步俱乐部"), "short texts stay"},
        {QStringLiteral("一二三四五六七八九十甲乙丙"), 12, QStringLiteral("一二三四五六七八九十甲乙"), "twelve units"},
        {QStringLiteral("山野十个字的队名啊") + QStringLiteral("\U0001F3D4"), 10, QStringLiteral("山野十个字的队名啊"),
         "a surrogate pair is never split"},
        {QStringLiteral("队") + family, 5, QStringLiteral("队"), "nor a joined emoji"},
        {QStringLiteral("e\u0301te\u0301"), 2, QStringLiteral("e\u0301"), "a letter keeps its mark"},
        {QStringLiteral("abc"), 0, QString(), "no room"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CreateTeamLogic::cutAtGraphemeBoundary(c.text, c.limit), c.cut) << c.why;
}

TEST_F(CreateTeamTest, TheTextsComeBackFromTheirEditors)
{
    CreateTeamViewController *screen = open();
    screen->nameViewTap();
    pump();
    auto *editor = topAs<TeamTextEditViewController>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), QStringLiteral("队名"));
    EXPECT_EQ(editor->editType(), 0);
    // The name is edited in the single text field, the description further down in the text view;
    // each is checked for null before use.
    ASSERT_NE(editor->textField(), nullptr);
    editor->textField()->setText(QStringLiteral("周末徒步"));
    // Finishing both hands the text to the form and leaves the editor, which is why the form must
    // be on top again after the pump.
    editor->finishEdit();
    pump();
    EXPECT_EQ(topAs<CreateTeamViewController>(), screen);
    EXPECT_EQ(screen->nameTextField()->text(), QStringLiteral("周末徒步"));

    screen->descViewTap();
    pump();
    // Fetched anew, since the description has its own editor and the earlier pointer belongs to a
    // screen that has already been left.
    editor = topAs<TeamTextEditViewController>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), QStringLiteral("队伍描述"));
    ASSERT_NE(editor->textView(), nullptr);
    editor->textView()->setText(QStringLiteral("每周六早上出发，轻装徒步二十公里。"));
    editor->finishEdit();
    pump();
    EXPECT_EQ(screen->describeTextView()->text(), QStringLiteral("每周六早上出发，轻装徒步二十公里。"));
}

TEST_F(CreateTeamTest, WithoutAPictureTheTeamIsCreatedStoredAnnouncedAndInvitationsFollow)
{
    CreateTeamViewController *screen = open();
    screen->finishedEditText(QStringLiteral("周末徒步"), QStringLiteral("teamName"));
    KorvaIMTeamInfoPtr announced;
    // The observer writes to a local variable by reference, so it must be removed before this test
    // returns.
    const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<JoinedToNewTeamNote>(
        [&](const JoinedToNewTeamNote &note) { announced = note.team; });
    screen->completeBtnClick();
    EXPECT_TRUE(ViewProgress::isLoading(screen->view()));
    EXPECT_FALSE(screen->completeItem()->isEnabled()) << "one creation at a time";
    // The result is kept rather than asserted at once: a failing ASSERT returns immediately, and
    // the observer would stay registered with a reference to a variable that is gone.
    const bool done = waitUntil([&] { return !opened.isEmpty(); });
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_TRUE(done);

    // Compares the whole map, so an extra key fails too. Without a picture the id is still sent,
    // as 0, while the description is left out.
    EXPECT_EQ(sentInfo(), (QVariantMap{{"name", QStringLiteral("周末徒步")}, {"pic_id", 0}})) << "no desc key without a description";
    EXPECT_TRUE(requestsTo(QStringLiteral("f/upfile")).isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().destination, QStringLiteral("invite"));
    EXPECT_TRUE(opened.first().flag) << "as a new team";

    const KorvaIMTeamInfoPtr stored = storedTeamNamed(QStringLiteral("周末徒步"));
    ASSERT_NE(stored, nullptr) << "stored as joined before any push";
    // The user's own membership has to be stored along with the team: the joined state, the
    // personal setting under the right team and user, and the member record.
    EXPECT_TRUE(ContactMananger::manager()->isTeamOfIdHasBennJoined(stored->teamID));
    ASSERT_TRUE(stored->personalSetting.has_value());
    EXPECT_EQ(stored->personalSetting->teamId, stored->teamID);
    EXPECT_EQ(stored->personalSetting->userId, kMe);
    EXPECT_NE(ContactMananger::manager()->memberInfoOfID(kMe, stored->teamID, 0), nullptr);
    ASSERT_NE(announced, nullptr);
    EXPECT_EQ(announced->teamID, stored->teamID);
    // The id stored locally is also one the test server knows, so both sides speak of the same
    // team.
    EXPECT_NE(teams().team(stored->teamID), nullptr);
    EXPECT_FALSE(ViewProgress::isLoading(screen->view()));
    // Searched from the navigation view, since the form need not be where the success is shown;
    // refusals and upload failures are looked for in the form's own view.
    EXPECT_TRUE(shownMessages(navigation->view()).contains(QStringLiteral("创建队伍成功")));
}

TEST_F(CreateTeamTest, APictureIsUploadedFirstAndItsIdSentWithTheDescription)
{
    CreateTeamViewController *screen = open();
    EXPECT_NE(screen->headPlaceholder(), nullptr);
    screen->didFinishImagePick({pickedPicture()});
    EXPECT_FALSE(screen->teamPicture().isNull());
    EXPECT_EQ(screen->headPlaceholder(), nullptr) << "the picture replaces the placeholder";
    // Twelve units, which must arrive uncut in the request.
    screen->finishedEditText(QStringLiteral("一二三四五六七八九十甲乙"), QStringLiteral("teamName"));
    screen->finishedEditText(QStringLiteral("每周六早上出发，轻装徒步二十公里，欢迎新人。"), QStringLiteral("teamDes"));
    pump();
    ASSERT_TRUE(!renderToPng(*window, QStringLiteral("Messaging/CreateTeamViewController")).isEmpty());

    screen->completeBtnClick();
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    ASSERT_EQ(requestsTo(QStringLiteral("f/upfile")).size(), 1);
    const QVariantMap info = sentInfo();
    EXPECT_EQ(info.value(QStringLiteral("name")), QStringLiteral("一二三四五六七八九十甲乙"));
    // Any id but 0 shows that the upload was answered before the creation was sent, as the form
    // has no other source for it here.
    EXPECT_NE(info.value(QStringLiteral("pic_id")).toLongLong(), 0);
    EXPECT_EQ(info.value(QStringLiteral("desc")), QStringLiteral("每周六早上出发，轻装徒步二十公里，欢迎新人。"));
    const KorvaIMTeamInfoPtr stored = storedTeamNamed(info.value(QStringLiteral("name")).toString());
    ASSERT_NE(stored, nullptr);
    // The picture id must reach the local record as well as the server, so the new team has its
    // picture without being loaded again.
    EXPECT_EQ(stored->picID(), info.value(QStringLiteral("pic_id")).toLongLong());
}

TEST_F(CreateTeamTest, AFailedPictureUploadKeepsTheFormAndCreatesNothing)
{
    // Set before the form is completed, so the first upload already meets the error status.
    http().route("POST", kCreateTeamUploadPath,
                 [](const testing_support::HttpRequestRecord &) { return testing_support::HttpResponse::text("", "text/plain", 500); });
    CreateTeamViewController *screen = open();
    screen->didFinishImagePick({pickedPicture()});
    screen->finishedEditText(QStringLiteral("西山骑行"), QStringLiteral("teamName"));
    screen->completeBtnClick();
    // The upload exists as soon as the button is clicked. It is asserted here because the wait
    // below dereferences it over and over.
    ASSERT_TRUE(screen->pictureUpload());
    ASSERT_TRUE(waitUntil([&] { return screen->pictureUpload()->state().isFinished(); }));
    // The upload's end and the form's reaction to it are separate steps; pumping lets the form
    // finish the second before it is examined.
    pump();
    EXPECT_FALSE(TaskProgressView::viewInView(screen->view())) << "the form's message tells the failure";
    EXPECT_EQ(requestsTo(QStringLiteral("f/upfile")).size(), 1);
    EXPECT_TRUE(requestsTo(kCreateTeamTestPath).isEmpty()) << "no team without its picture";
    EXPECT_EQ(storedTeamNamed(QStringLiteral("西山骑行")), nullptr);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(topAs<CreateTeamViewController>(), screen);
    EXPECT_EQ(screen->nameTextField()->text(), QStringLiteral("西山骑行"));
    EXPECT_FALSE(screen->teamPicture().isNull());
    EXPECT_TRUE(screen->completeItem()->isEnabled());
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("队伍头像上传失败，请重试")));
    ASSERT_TRUE(!renderToPng(*window, QStringLiteral("Messaging/CreateTeamViewController-uploadFailed")).isEmpty());

    // Another try once the file server answers.
    http().serveUploads(kCreateTeamUploadPath);
    // Completed again on the same form with nothing picked or typed anew, which works only if the
    // failure kept both the name and the picture.
    screen->completeBtnClick();
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_NE(sentInfo().value(QStringLiteral("pic_id")).toLongLong(), 0);
}

// The upload shows its progress; cancelled before the file server answers, the form stays as
// it was and no team is asked for, also when the answer comes afterwards.
TEST_F(CreateTeamTest, ACancelledPictureUploadKeepsTheFormAndCreatesNothing)
{
    // The answer is prepared but held back until released, so the upload is still running when the
    // cancel is clicked.
    http().route("POST", kCreateTeamUploadPath, [](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::json(QVariantMap{{QStringLiteral("fileId"), 5005}}).held();
    });
    CreateTeamViewController *screen = open();
    screen->didFinishImagePick({pickedPicture()});
    screen->finishedEditText(QStringLiteral("西山骑行"), QStringLiteral("teamName"));
    screen->completeBtnClick();
    // A guarded pointer turns null once the view is destroyed, which lets the test check later
    // that the progress view is really gone.
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(screen->view());
    ASSERT_TRUE(progress);
    EXPECT_FALSE(screen->completeItem()->isEnabled());
    // The percentage appears while the answer is still held, so it must come from the bytes sent
    // and not from the reply.
    ASSERT_TRUE(waitUntil([&] { return !progress->percentLabel()->text().isEmpty(); })) << "the bytes sent reach the view";
    ASSERT_FALSE(progress->cancelButton()->isHidden());
    progress->cancelButton()->click();
    // The cancelled state has to be reached before the answer is released; in the other order the
    // upload could simply succeed.
    ASSERT_TRUE(waitUntil([&] { return screen->pictureUpload()->state().kind == TaskState::Kind::Cancelled; }));
    http().releaseHeld();
    // A fixed wait, because nothing is expected to happen and there is no condition to wait for.
    // It gives the late answer time to arrive and do harm if it could.
    QTest::qWait(200);
    EXPECT_FALSE(progress);
    EXPECT_TRUE(requestsTo(kCreateTeamTestPath).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(topAs<CreateTeamViewController>(), screen);
    EXPECT_FALSE(screen->teamPicture().isNull());
    EXPECT_TRUE(screen->completeItem()->isEnabled());
    EXPECT_TRUE(shownMessages(screen->view()).isEmpty()) << "a cancel is no failure";
}

TEST_F(CreateTeamTest, ARefusedCreationSaysWhyAndStoresNothing)
{
    // Arms a refusal for the next creation request, so it must come before the click. The form is
    // expected to show the server's own text unchanged.
    teams().failHttpNext(kCreateTeamTestPath, 60030, QStringLiteral("队伍数量已达上限"));
    CreateTeamViewController *screen = open();
    screen->finishedEditText(QStringLiteral("夜跑团"), QStringLiteral("teamName"));
    screen->completeBtnClick();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("队伍数量已达上限")); }));
    EXPECT_FALSE(ViewProgress::isLoading(screen->view()));
    EXPECT_TRUE(screen->completeItem()->isEnabled());
    EXPECT_EQ(storedTeamNamed(QStringLiteral("夜跑团")), nullptr);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CreateTeamTest, TheShareSwitchQueuesATeamPostEvenWithoutAPlace)
{
    CreateTeamViewController *screen = open();
    EXPECT_FALSE(screen->isSharedButton()->isSelected());
    screen->tapIsSharedButton();
    EXPECT_TRUE(screen->isSharedButton()->isSelected());
    // The post queue is shared and may already hold tasks, so the count is taken first and only
    // the difference matters: with 2 waiting before, 3 are expected after.
    const int before = int(QXDynamicIssueManager::shareDynamicIssueManager().allDynamicTask().size());
    screen->finishedEditText(QStringLiteral("溯溪小队"), QStringLiteral("teamName"));
    screen->completeBtnClick();
    // The invitations open after the creation has succeeded, and by then the post must already be
    // in the queue.
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(int(QXDynamicIssueManager::shareDynamicIssueManager().allDynamicTask().size()), before + 1);
}
