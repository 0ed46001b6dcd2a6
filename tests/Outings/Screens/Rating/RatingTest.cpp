// The outing rating: the offered tags (the server's first ten, then the missing defaults), the
// verdicts and what a submission sends; on the loopback servers a rating with impressions is
// sent, its comment refused by the socket stays in the box and is sent alone on the next
// submit, and the screen closes 1.5 s after the comment was taken; 13028 closes without a
// comment, any other refusal keeps the form.

#include "Outings/Services/Business/CommentsFixture.h"
#include "Profile/ProfileRoutes.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Screens/Rating/ActivityImpressionTagList.h"
#include "Outings/Logic/Rating/ActivityRateLogic.h"
#include "Outings/Screens/Rating/ActivityRateStarView.h"
#include "Outings/Screens/Rating/ActivityRateViewController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// Leaves the type at its default, since the checks that use this helper look at content and count.
KRImpressionPtr impression(const QString &content, qint64 num)
{
    auto made = std::make_shared<KRImpression>();
    made->content = content;
    made->num = num;
    return made;
}

QStringList contents(const QList<KRImpressionPtr> &impressions)
{
    QStringList texts;
    for (const KRImpressionPtr &i : impressions)
        texts << i->content;
    return texts;
}

} // namespace

TEST(ActivityRateLogicTest, OfferedTagsVerdictsAndWhatIsSent)
{
    // Two more than the ten that are kept, so the cut is visible: positions 0 to 9 hold the
    // server's tags, 印象11 and 印象12 are dropped, and positions 10 to 17 hold the defaults.
    QList<KRImpressionPtr> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << impression(QStringLiteral("印象%1").arg(i), i);
    const QList<KRImpressionPtr> offered = ActivityRateLogic::offeredImpressions(twelve);
    ASSERT_EQ(offered.size(), 18) << "ten of the server's, then all eight defaults";
    EXPECT_EQ(offered.at(9)->content, QStringLiteral("印象10"));
    EXPECT_EQ(contents(offered.mid(10)), ActivityRateLogic::defaultTags());
    // A default carries a count of 0, and tagTitle() leaves such a count out, as the bare 技术流
    // below shows.
    EXPECT_EQ(offered.at(10)->num, 0);

    // 体能好 is itself a default. The server's entry with its count of 5 takes that place and the
    // seven other defaults follow, which makes eight.
    const auto withFit = ActivityRateLogic::offeredImpressions(QList<KRImpressionPtr>{impression(QStringLiteral("体能好"), 5)});
    ASSERT_EQ(withFit.size(), 8) << "the default already named is not added twice";
    EXPECT_EQ(ActivityRateLogic::tagTitle(*withFit.first()), QStringLiteral("体能好 5"));
    EXPECT_EQ(ActivityRateLogic::tagTitle(*withFit.at(1)), QStringLiteral("技术流"));
    // No list from the server at all still offers the eight defaults.
    EXPECT_EQ(ActivityRateLogic::offeredImpressions(std::nullopt).size(), 8);

    // Fractions go up by a fifth for each star, so 0.6 is level 3 of 5.
    const struct { double fraction; int level; const char *text; } verdicts[] = {
        {0.2, 1, "非常不满意，各方面都很差"}, {0.4, 2, "不满意，比较差"}, {0.6, 3, "一般，需要改善"},
        {0.8, 4, "较满意，但仍可改善"},       {1.0, 5, "非常满意，无可挑剔"}};
    for (const auto &v : verdicts) {
        EXPECT_EQ(ActivityRateLogic::levelOfFraction(v.fraction), v.level) << v.fraction;
        EXPECT_EQ(ActivityRateLogic::verdictText(v.level), QString::fromUtf8(v.text));
    }

    // The result is unset rather than an empty list, and a submission without chosen tags then has
    // no outingImpressions key at all.
    EXPECT_FALSE(ActivityRateLogic::impressionsToSend({})) << "nothing selected, no impressions";
    // The type is derived from the text: one found among the defaults is sent as 0, another as 1.
    // The order of the input is kept.
    const auto sent = ActivityRateLogic::impressionsToSend({QStringLiteral("路线熟"), QStringLiteral("FB先锋")});
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->size(), 2);
    EXPECT_EQ(sent->at(0)->type, 1) << "the user's own";
    EXPECT_EQ(sent->at(1)->type, 0) << "a default tag";

    EXPECT_EQ(ActivityRateLogic::answerOf(0), ActivityRateLogic::Answer::Accepted);
    EXPECT_EQ(ActivityRateLogic::answerOf(13028), ActivityRateLogic::Answer::AlreadyRated);
    EXPECT_EQ(ActivityRateLogic::answerOf(-10000), ActivityRateLogic::Answer::Refused);
    // An empty error text from the server falls back to this fixed sentence.
    EXPECT_EQ(ActivityRateLogic::refusalText({}), QStringLiteral("提交评价失败"));
}

TEST(ActivityRateWidgetsTest, StarsSelectWholeStarsAndTagsStopAtTheRowLimit)
{
    ActivityRateStarView stars;
    // A width of 270 gives five stars of 54 pixels each, which the tap positions below are
    // computed from.
    stars.resize(270, 30);
    QList<double> reported;
    stars.onFractionChanged = [&](double f) { reported << f; };
    // x = 118 lies in the third star, which spans 108 to 162, and gives 0.6. The next tap at 148
    // hits the same star and must not be reported again; 269 is in the fifth star and gives 1.0.
    stars.tapAt(54 * 2 + 10);
    stars.tapAt(54 * 2 + 40); // the same star again
    stars.tapAt(269);
    EXPECT_EQ(reported, (QList<double>{0.6, 1.0}));

    ActivityImpressionTagList tags;
    tags.resize(200, 10);
    // Set before the first tag is added, because addTag() answers false once a tag would need a
    // row beyond the limit.
    tags.setMaxRows(1);
    // The first argument identifies the tag and the second is the title on its button.
    // selectedTexts() returns the former, so no count appears there.
    EXPECT_TRUE(tags.addTag(QStringLiteral("体能好"), QStringLiteral("体能好 5"), false));
    int added = 1;
    // Ends when addTag() refuses a tag. The counter starts at 1 for the tag added above, so it
    // equals the number of tags in the list and tag1 sits at index 1.
    while (tags.addTag(QStringLiteral("tag%1").arg(added), QStringLiteral("tag%1").arg(added), false))
        ++added;
    EXPECT_LT(added, 10);
    EXPECT_EQ(tags.contentHeight(), ActivityImpressionTagList::kTagHeight) << "one row only";
    tags.toggle(tags.tagButtons().at(1));
    tags.toggle(tags.tagButtons().at(0));
    EXPECT_EQ(tags.selectedTexts(), (QStringList{QStringLiteral("tag1"), QStringLiteral("体能好")})) << "order of choosing";
    // A second toggle takes the tag out of the selection and leaves the other choice in place.
    tags.toggle(tags.tagButtons().at(1));
    EXPECT_EQ(tags.selectedTexts(), QStringList{QStringLiteral("体能好")});
}

// The loopback API serving the outing, its rating data and the rating's answer as set; the
// message server answers the comment as set (CommentsTest).
class RatingScreenTest : public CommentsTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the routes below are added to its server. Their handlers
        // read the fixture's members when a request arrives, so a test can change an answer
        // between two submits.
        CommentsTest::SetUp();
        server().route("GET", QStringLiteral("/outing/reqOutingDetail"), [this](const HttpRequestRecord &) {
            // Milliseconds, counted back from the present: the outing began five days ago and
            // ended one day after that, so it is over whenever the test runs.
            const qint64 start = (QDateTime::currentSecsSinceEpoch() - 5 * 86'400) * 1000;
            const HttpResponse reply = HttpResponse::json(QVariantMap{
                {"errCode", 0},
                {"outingDetailInfo",
                 QVariantMap{{"outingId", kOuting}, {"outingName", QStringLiteral("周末穿越东灵山")}, {"state", 4},
                             {"myRole", 2}, {"startTime", start}, {"endTime", start + 86'400'000},
                             {"maxJoinNum", 20}, {"currentJoinNum", 12}, {"cost", QStringLiteral("AA")},
                             {"startAddress", QStringLiteral("北京-门头沟")}, {"destination", QStringLiteral("东灵山")},
                             {"initiatorInfo", QVariantMap{{"userId", 77}, {"nickName", QStringLiteral("山野行者")}}}}}});
            // A held reply stays unanswered until releaseHeld(), which lets a test act while the
            // screen is still loading.
            return holdDetail ? reply.held() : reply;
        });
        server().route("*", QStringLiteral("/outing/reqOutingAppraise"), [this](const HttpRequestRecord &) {
            // The error text is left empty, so the screen has to show a message of its own.
            if (appraiseCode != 0)
                return HttpResponse::json(QVariantMap{{"errCode", appraiseCode}, {"errMsg", QString()}});
            // 体能好 is also a default tag and 靠谱 is not, so the offered list begins with these two
            // and goes on with the remaining defaults.
            return HttpResponse::json(QVariantMap{
                {"errCode", 0},
                {"appraiseInfo", QVariantMap{{"appraiseBaseInfo", QVariantMap{{"score", 4.5}, {"appraiseNum", 6}}},
                                             {"outingImpressions",
                                              QVariantList{QVariantMap{{"content", QStringLiteral("体能好")}, {"type", 0}, {"num", 5}},
                                                           QVariantMap{{"content", QStringLiteral("靠谱")}, {"type", 1}, {"num", 2}}}}}}});
        });
        server().route("*", QStringLiteral("/outing/editOutingAppraise"), [this](const HttpRequestRecord &request) {
            // Recorded before the answer is made, so a refused submission counts as well. The
            // appraiseInfo parameter is a JSON text; a missing or malformed one becomes an empty
            // map.
            edits.append(QJsonDocument::fromJson(request.parameter("appraiseInfo").value_or(QString()).toUtf8())
                             .toVariant()
                             .toMap());
            editOutings.append(request.parameter("outingId").value_or(QString()).toLongLong());
            return HttpResponse::json(QVariantMap{{"errCode", editCode},
                                                  {"errMsg", editText},
                                                  {"appraiseBaseInfo", QVariantMap{{"score", 4.4}, {"appraiseNum", 7}}}});
        });
        // Installed before openOuting is replaced, so that the recording handler is the last one
        // set.
        OutingsRoutes::install();
        // The outing row is recorded, as the comment fixture records it.
        OutingsRoutes::shared().openOuting.install(
            [this](platform::ViewController *, qint64 id, qint8 source) { outingsOpened.append({id, source}); });
    }

    ActivityRateViewController *open()
    {
        // Opens through the route, as a caller in the app would, and then takes the screen from
        // the top of the stack.
        OutingsRoutes::shared().openOutingRating(navigation->topViewController(), kOuting, 0);
        auto *screen = dynamic_cast<ActivityRateViewController *>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        screen->setRateSuccessBlock([this](ActivityRateViewController *, const KRAppraiseBaseInfoPtr &rating) {
            // Stores the rating count from the reply, 7 on this server, or -1 when the callback
            // gets no rating.
            ratings.append(rating ? rating->appraiseNum : -1);
        });
        // Waits for the form, so this helper suits only tests where the outing and its rating data
        // both load. The others open the screen themselves.
        EXPECT_TRUE(waitUntil([&] { return screen->formView() != nullptr; }));
        QApplication::processEvents();
        return screen;
    }

    bool waitIdle(ActivityRateViewController *screen)
    {
        // An ended overlay means that the work is over, not that it succeeded; the caller has to
        // check the outcome.
        return waitUntil([&] { return !ViewProgress::isLoading(screen->view()); });
    }

    QPushButton *tagButton(ActivityRateViewController *screen, const QString &text)
    {
        // Texts and buttons are parallel lists, matched by index. The search uses the tag's text
        // and not its title, so 体能好 finds the button reading "体能好 5". An unknown text gives
        // nullptr.
        const QStringList texts = screen->tagList()->tagTexts();
        const qsizetype index = texts.indexOf(text);
        return index < 0 ? nullptr : screen->tagList()->tagButtons().at(index);
    }

    // The popped screen is gone from the stack once the delayed close ran.
    bool closesAfterTheDelay(ActivityRateViewController *screen)
    {
        // Moves the clock by hand instead of waiting. After 1.0 s the 1.5 s delay is not over and
        // the screen must still be on top; 0.6 s more makes 1.6 s and it must be gone.
        platform::Clock::setNow(QDateTime::currentDateTimeUtc());
        platform::Clock::advance(1.0);
        QApplication::processEvents();
        if (navigation->topViewController() != screen)
            return false;
        platform::Clock::advance(0.6);
        QApplication::processEvents();
        // Compares the pointer without reading through it, since the popped screen may already be
        // destroyed.
        return navigation->topViewController() != screen;
    }

    // This and the next three members steer the server's answers. A value needed for the first
    // load has to be set before the screen is opened.
    bool holdDetail = false;
    qint32 appraiseCode = 0;
    qint32 editCode = 0;
    QString editText;
    // The lists from here on record what was submitted and what the rating callback received.
    QList<QVariantMap> edits;
    QList<qint64> editOutings;
    QList<qint64> ratings;
};

TEST_F(RatingScreenTest, ACommentTheSocketRefusesIsKeptAndSentAloneOnTheNextSubmit)
{
    ActivityRateViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("活动评价"));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1) << "the outing came by its id";
    EXPECT_EQ(screen->tagList()->tagTexts().mid(0, 3),
              (QStringList{QStringLiteral("体能好"), QStringLiteral("靠谱"), QStringLiteral("技术流")}));
    EXPECT_EQ(tagButton(screen, QStringLiteral("体能好"))->text(), QStringLiteral("体能好 5"));
    EXPECT_EQ(screen->starLb()->text(), QStringLiteral("请选择星级评价"));

    // No stars: refused before any request.
    screen->submitButton()->click();
    // Checked without waiting, because the missing stars are noticed inside the click itself.
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("请选择星级评价")));
    EXPECT_TRUE(edits.isEmpty());

    // x = 128 is in the third star: fraction 0.6, level 3, and so a score of 3.
    screen->starView()->tapAt(54 * 2 + 20);
    EXPECT_EQ(screen->starLb()->text(), QStringLiteral("一般，需要改善"));
    EXPECT_EQ(screen->editingAppraiseInfo().score, 3);
    // Chosen against the order on screen, where 体能好 comes first, so the check of the sent tags can
    // tell the order of choosing from the order of display.
    tagButton(screen, QStringLiteral("技术流"))->click();
    tagButton(screen, QStringLiteral("体能好"))->click();

    // The user's own impression through the one-line editor; a second one is not offered.
    screen->addBtnClick();
    auto *titleEditor = dynamic_cast<SettingTitleViewController *>(navigation->topViewController());
    ASSERT_TRUE(titleEditor);
    EXPECT_EQ(titleEditor->title(), QStringLiteral("添加印象"));
    EXPECT_EQ(titleEditor->textMaxLength(), 12);
    EXPECT_FALSE(titleEditor->textCanEmpty());
    titleEditor->confirmWithText(QStringLiteral("路线熟"));
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_TRUE(screen->addButton()->isHidden());
    const qsizetype tagCount = screen->tagList()->tagTexts().size();
    // Goes past the hidden button and calls the method directly; the limit of one own impression
    // has to hold there too.
    screen->addImpression(QStringLiteral("再来一个"));
    EXPECT_EQ(screen->tagList()->tagTexts().size(), tagCount);

    screen->textLbTap();
    auto *textEditor = dynamic_cast<SettingTextViewController *>(navigation->topViewController());
    ASSERT_TRUE(textEditor);
    EXPECT_EQ(textEditor->title(), QStringLiteral("活动评论"));
    EXPECT_EQ(textEditor->maxCount(), 500u);
    // The finish block is called by hand, and the test then pops the editor itself before it reads
    // the label.
    textEditor->textFinishBlock()(textEditor, QStringLiteral("路线很美，领队照顾得很周到"));
    navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_EQ(screen->commentLabel()->text(), QStringLiteral("路线很美，领队照顾得很周到"));
    // The earlier messages would hide the form in the picture.
    for (ProgressHUD *hud : screen->view()->findChildren<ProgressHUD *>())
        hud->hide(false);
    renderToPng(*navigation->view(), "Outing/ActivityRateViewController");
    // A text already offered is reported as a duplicate even though the user's own impression has
    // been used up.
    screen->addImpression(QStringLiteral("靠谱"));
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("已有该印象")));
    EXPECT_EQ(screen->tagList()->tagTexts().size(), tagCount);

    // The rating is still accepted over HTTP, as editCode is 0; just the comment, which goes
    // through the message server, is refused.
    socketCode = 11001;
    socketText = QStringLiteral("评论发送失败");
    screen->submitButton()->click();
    // Both conditions are needed. The comment reaches the server before the screen has dealt with
    // its refusal, and the end of the overlay shows that it has.
    ASSERT_TRUE(waitUntil([&] { return outingComments.size() == 1 && !ViewProgress::isLoading(screen->view()); }));
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(editOutings, QList<qint64>{kOuting});
    EXPECT_EQ(edits.first().value("appraiseBaseInfo").toMap().value("score").toDouble(), 3);
    const QVariantList sentTags = edits.first().value("outingImpressions").toList();
    ASSERT_EQ(sentTags.size(), 3);
    const QStringList order{QStringLiteral("技术流"), QStringLiteral("体能好"), QStringLiteral("路线熟")};
    // 技术流 and 体能好 are defaults and go out as 0, while 路线熟 was typed by the user and goes out as 1.
    const int types[] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sentTags.at(i).toMap().value("content").toString(), order.at(i));
        EXPECT_EQ(sentTags.at(i).toMap().value("type").toInt(), types[i]) << i;
    }
    EXPECT_EQ(ratings, QList<qint64>{7}) << "the caller hears of the accepted rating";
    const SentComment first = readComment(outingComments.first());
    EXPECT_EQ(first.activityId, kOuting);
    EXPECT_EQ(first.commentId, 0);
    EXPECT_EQ(first.type, 0);
    EXPECT_EQ(first.content, QStringLiteral("路线很美，领队照顾得很周到"));
    EXPECT_TRUE(shownMessages(screen->view()).contains(socketText));
    EXPECT_EQ(navigation->topViewController(), screen) << "a refused comment keeps the screen";
    // The rating is already stored at this point. This state makes the next submit skip it and
    // send the comment alone.
    EXPECT_TRUE(screen->isCommentPending());
    EXPECT_EQ(screen->comment(), QStringLiteral("路线很美，领队照顾得很周到"));
    EXPECT_EQ(screen->commentLabel()->text(), screen->comment());
    renderToPng(*navigation->view(), "Outing/ActivityRateViewController-commentRefused");

    socketCode = 0;
    socketText.clear();
    screen->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("评价成功")); }));
    EXPECT_EQ(edits.size(), 1) << "the rating is not sent twice";
    // The refused attempt and the second one, with the same text.
    ASSERT_EQ(outingComments.size(), 2);
    EXPECT_EQ(readComment(outingComments.last()).content, first.content);
    EXPECT_EQ(ratings.size(), 1);
    EXPECT_TRUE(closesAfterTheDelay(screen));
}

TEST_F(RatingScreenTest, RefusalsKeepTheFormAndAnEarlierRatingClosesWithoutComment)
{
    ActivityRateViewController *screen = open();
    ASSERT_TRUE(screen);
    screen->starView()->tapAt(269);
    screen->setCommentText(QStringLiteral("下次还来"));
    editCode = 3;
    editText.clear();
    screen->submitButton()->click();
    // The overlay ends on a refusal as well, so the form can be used again.
    ASSERT_TRUE(waitIdle(screen));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("提交评价失败")); }));
    EXPECT_EQ(navigation->topViewController(), screen);
    // A comment becomes pending only after its rating was accepted. Here the next submit must send
    // the rating again.
    EXPECT_FALSE(screen->isCommentPending());
    EXPECT_TRUE(ratings.isEmpty());
    ASSERT_EQ(edits.size(), 1);
    EXPECT_FALSE(edits.first().contains("outingImpressions")) << "no tag chosen, none sent";

    editCode = ActivityRateLogic::kAlreadyRatedCode;
    // Unlike the refusal before, this one has a text from the server, and that text is shown
    // instead of the fixed sentence.
    editText = QStringLiteral("您已经评价过了");
    screen->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(editText); }));
    // An earlier rating is reported to the caller like a fresh one, once; the refusal with code 3
    // added nothing.
    EXPECT_EQ(ratings.size(), 1);
    QApplication::processEvents();
    // The comment was filled in above, so the empty list comes from the answer code and not from a
    // missing text.
    EXPECT_TRUE(outingComments.isEmpty()) << "13028 sends no comment";
    EXPECT_TRUE(closesAfterTheDelay(screen));
}

TEST_F(RatingScreenTest, WithoutRatingDataNoFormIsBuilt)
{
    // Set before opening, because the screen asks for the rating data by itself. open() would wait
    // in vain for a form here.
    appraiseCode = 9;
    OutingsRoutes::shared().openOutingRating(navigation->topViewController(), kOuting, 0);
    auto *screen = dynamic_cast<ActivityRateViewController *>(navigation->topViewController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("获取评价信息失败")); }));
    EXPECT_EQ(screen->formView(), nullptr);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1) << "the outing row stays";
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 0});
    // The outing's id and the source value of 0 given on opening are handed on to the route.
    EXPECT_EQ(outingsOpened, (QList<std::pair<qint64, int>>{{kOuting, 0}}));
    QList<qint64> homesById;
    ProfileRoutes::shared().openUserHome.install([&](platform::ViewController *, qint64 uid) { homesById.append(uid); });
    auto partner = std::make_shared<KRActivityMemberBriefInfo>();
    partner->memberSource = 1;
    partner->uidString = QStringLiteral("qb-9");
    screen->userHeadClick(nullptr, partner);
    // The same record is used again and still holds its uidString, so the choice of home follows
    // memberSource: 1 opens the partner's by string id, 0 the user's by numeric uid.
    partner->memberSource = 0;
    partner->uid = 77;
    screen->userHeadClick(nullptr, partner);
    EXPECT_EQ(partnerHomes, QStringList{QStringLiteral("qb-9")});
    EXPECT_EQ(homes, QList<qint64>{77});
    EXPECT_TRUE(homesById.isEmpty()) << "the row's member record opens the home";
}

// The outing's load replaced by another detail read (another outing's) ends the overlay without
// "获取活动信息失败"; the screen asks again when it is shown again and builds its form.
TEST_F(RatingScreenTest, AnOutingLoadAnotherReadReplacedIsAskedAgainWhenShown)
{
    holdDetail = true;
    const auto detailReads = [&] { return server().requestsTo(QStringLiteral("/outing/reqOutingDetail")).size(); };
    OutingsRoutes::shared().openOutingRating(navigation->topViewController(), kOuting, 0);
    auto *screen = dynamic_cast<ActivityRateViewController *>(navigation->topViewController());
    ASSERT_TRUE(screen);
    // The first request has to be at the server before the other read starts, or there would be no
    // load under way to replace.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    EXPECT_TRUE(ViewProgress::isLoading(screen->view()));
    bool otherAnswered = false;
    KRActivityBusinessHandle::loadActivityInfoByid(kOuting + 1, 0, [&](qint32, const KRActivityInfoPtr &, bool) {
        otherAnswered = true;
    });
    // The overlay ends although the server has not answered yet, since holdDetail keeps both
    // replies back.
    ASSERT_TRUE(waitIdle(screen));
    EXPECT_TRUE(shownMessages(screen->view()).isEmpty()) << "replaced is no failure";
    ASSERT_TRUE(waitUntil([&] { return detailReads() == 2; }));
    // Releasing is repeated at each poll, so a reply held only after the first release is let go
    // too. Waiting for the callback also keeps it from running after the local flag is gone.
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return otherAnswered;
    }));
    // Even with the held replies released, the replaced load builds no form.
    EXPECT_EQ(screen->formView(), nullptr);

    holdDetail = false;
    // Covering the screen and uncovering it makes it appear again, which starts the new load.
    // Events are processed after both steps so that each change of screen takes effect.
    navigation->pushViewController(new platform::ViewController, false);
    QApplication::processEvents();
    navigation->popViewController(false);
    QApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return screen->formView() != nullptr; }));
    // The screen's first read, the other outing's read and the repeated one.
    EXPECT_EQ(detailReads(), 3);
    ASSERT_TRUE(screen->activity());
    EXPECT_EQ(screen->activity()->activityID, kOuting);
}
