/*
 * Checks the short comment lines shown under a feed item and the full comment row, without a
 * network or a window on screen. Helper functions build users and comments in memory, and the
 * views under test turn them into display text, geometry and links. Most layout tests hold a
 * measured height against the laid-out geometry, so the two can't drift apart. Tap tests find a
 * point over a chosen character, tap it and read what a recording delegate or an installed route
 * received. Name lookup, the download base setting and the profile routes are shared beyond a
 * single test, so fixtures and tests set them before use.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Logic/Comments/DynamicCommentsLogic.h"
#include "Feed/Screens/Comments/DynamicCommentsView.h"
#include "Feed/Kit/Comments/KRCommentCell.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Model/KRCommentModel.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ViewController.h"
#include "Profile/ProfileRoutes.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"

#include <QLabel>

#include <cmath>
#include <future>

namespace {

KorvaIMBaseUserInfoPtr commentsUser(qint64 uid, const QString &nickName)
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = uid;
    user->nickName = nickName;
    return user;
}

// Each comment gets the same commentId, so tests that ask which comment was reported compare the
// shared pointers. The time is taken relative to the clock and lies 30 seconds in the past.
FeedCommentInfoPtr feedComment(const KorvaIMBaseUserInfoPtr &user, const QString &content)
{
    auto comment = std::make_shared<FeedCommentInfo>();
    comment->commentId = 70;
    comment->commentUser = user;
    comment->commentContent = content;
    comment->commentTime = QDateTime::currentDateTimeUtc().addSecs(-30);
    return comment;
}

QList<FeedCommentInfoPtr> feedComments(int count)
{
    // Five texts used in rotation. Index 1 holds reply markup and index 2 an emoticon, so a list
    // of three or more covers plain, reply and emoticon lines.
    const QStringList texts = {QStringLiteral("好美的山，下次带上我"), QStringLiteral("<@>123_Anna</@>thanks"),
                               QStringLiteral("同去同去[微笑]"), QStringLiteral("路况怎么样？"),
                               QStringLiteral("赞")};
    QList<FeedCommentInfoPtr> list;
    // Users get distinct uids from 500 up. The modulo lets count exceed the number of texts: item
    // 5 would be uid 505 with the first text again.
    for (int i = 0; i < count; ++i)
        list.append(feedComment(commentsUser(500 + i, QStringLiteral("山友%1").arg(i)), texts.at(i % texts.size())));
    return list;
}

// A point inside the label over the display-text character at index, found by scanning the
// label's lines; the label reports what it hits, so this is where a finger would land.
std::optional<QPointF> pointOverIndex(const CommentLinkLabel &label, qsizetype index)
{
    // Steps of two pixels still cross every line of text, as a line is far taller than that.
    // Columns are probed at their centre, x + 0.5, so a hit doesn't sit on the edge between two
    // characters.
    for (int y = 1; y < label.height(); y += 2) {
        for (int x = 0; x < label.width(); ++x) {
            const QPointF point(x + 0.5, y);
            if (label.displayIndexAtCharacter(point) == index)
                return point;
        }
    }
    // No point reports the index, for example because the label has no size or the character isn't
    // laid out. Callers assert on the result before they use the point.
    return std::nullopt;
}

// Stores the very pointers it is handed, in order of arrival, so a test can check both the
// sequence of taps and the identity of each object.
struct RecordingCommentsDelegate : DynamicCommentsViewDelegate
{
    void didClickedUser(DynamicCommentsView *, const KorvaIMBaseUserInfoPtr &user) override { users.append(user); }
    void didClickedComment(DynamicCommentsView *, const FeedCommentInfoPtr &comment) override { comments.append(comment); }
    QList<KorvaIMBaseUserInfoPtr> users;
    QList<FeedCommentInfoPtr> comments;
};

struct RecordingCellDelegate : KRCommentCellDelegate
{
    void didTappedUrl(KRCommentCell *, const QString &url) override { urls.append(url); }
    void atUserLabelDidClickedWithUid(KRCommentCell *, const KorvaIMBaseUserInfoPtr &user, qint32 source) override
    {
        // The user and the source are appended together, so equal positions in the two lists
        // belong to the same tap.
        users.append(user);
        sources.append(source);
    }
    QStringList urls;
    QList<KorvaIMBaseUserInfoPtr> users;
    QList<qint32> sources;
};

class InlineComments : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // No stored names: a reply shows the name its markup carries.
        KRCommentModel::setStoredNameLookup([](qint64) { return std::nullopt; });
    }
    void TearDown() override
    {
        // The lookup is static on KRCommentModel and would outlive the test, so it is cleared
        // here, before the base class tears down.
        KRCommentModel::setStoredNameLookup({});
        PendariTest::TearDown();
    }

    // Height of the wrapped text alone, without the 3 that the view adds to each label. It uses
    // the same display string, font and measuring function as the logic, so tests built on it
    // check how heights are added up, not the text metrics themselves.
    static double lineHeight(const FeedCommentInfoPtr &comment, double width)
    {
        return DynamicCommentsLogic::fittedEmoticonTextSize(DynamicCommentsLogic::displayStringWithComment(*comment),
                                                            DynamicCommentsLogic::lineFont(), width)
            .height();
    }
};

} // namespace

// ---- inline comments

TEST_F(InlineComments, LinesReadCommenterColonThenTheCommentOrTheReply)
{
    struct Case
    {
        KorvaIMBaseUserInfoPtr user;
        QString content;
        QString line;
        const char *why;
    };
    // In the first reply a blank is put between the name and "thanks"; in the second there is no
    // text, so no blank trails the name. That second case also starts with a blank, which must not
    // stop the markup from being recognised as a reply.
    const QList<Case> cases = {
        {commentsUser(9, QStringLiteral("Bo")), QStringLiteral("<@>123_Anna</@>thanks"),
         QStringLiteral("Bo：回复@Anna thanks"), "a reply names its target after 回复"},
        {commentsUser(9, QStringLiteral("Bo")), QStringLiteral(" <@>123_Anna</@>"), QStringLiteral("Bo：回复@Anna"),
         "a reply with no text after a blank"},
        {commentsUser(9, QStringLiteral("Bo")), QStringLiteral("nice <@>123_Anna</@>"), QStringLiteral("Bo：nice <@>123_Anna</@>"),
         "markup later in the text is no reply"},
        {commentsUser(4711, QString()), QStringLiteral("好"), QStringLiteral("4711：好"), "no nick name shows the uid"},
        {commentsUser(0, QString()), QStringLiteral("好"), QStringLiteral("：好"), "uid 0 and no name: nothing before the colon"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(DynamicCommentsView::displayStringWithComment(*feedComment(c.user, c.content)), c.line);
    }
}

// The height the row layouts reserve is what the view draws: its last shown subview ends
// exactly there, for lines, count line and both together.
TEST_F(InlineComments, HeightIsWhatTheViewDraws)
{
    const double W = 300;
    struct Case
    {
        // Number of items handed to the view, which can be smaller than total, the full count
        // reported alongside them.
        int comments;
        qint64 total;
        // At most three lines are drawn, however many items are given.
        int lines;
        // In each case below the count line appears where total exceeds the number of lines drawn.
        bool countLine;
        const char *why;
    };
    const Case cases[] = {
        {2, 2, 2, false, "two comments of two: two lines, no count line"},
        {5, 12, 3, true, "more than three: three lines and the count"},
        {1, 4, 1, true, "a total of 4 with one item: the count right under line 1"},
        {0, 0, 0, false, "nothing at all"},
        {0, 2, 0, true, "a count without its items gets the room it draws"},
        {3, 3, 3, false, "exactly three: no count line"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QList<FeedCommentInfoPtr> list = feedComments(c.comments);
        double expected = 0;
        // Each line takes its text height plus 3, and each line after the first a gap of 5. Three
        // lines with the count line come to the three text heights plus 9 for padding, 10 for gaps
        // and 22 for the count.
        for (int i = 0; i < c.lines; ++i)
            expected += lineHeight(list[i], W) + 3 + (i > 0 ? 5 : 0);
        if (c.countLine)
            expected += 22;
        const double height = DynamicCommentsView::heightForViewWithCommentUserArray(list, c.total, W);
        EXPECT_DOUBLE_EQ(height, expected);

        DynamicCommentsView view;
        // Widget geometry is in whole pixels, so the final comparison of bottom and height also
        // requires the measured height to be a whole number.
        view.resize(int(W), int(height));
        view.settingCommentUserArray(list, c.total);
        CommentLinkLabel *labels[] = {view.commentLb1(), view.commentLb2(), view.commentLb3()};
        double bottom = 0;
        for (int i = 0; i < 3; ++i) {
            // The view itself is never shown, so isVisible() would be false for each label.
            // isVisibleTo() asks whether the label would appear if its parent did.
            EXPECT_EQ(labels[i]->isVisibleTo(&view), i < c.lines) << "line " << i + 1;
            if (i < c.lines) {
                // QRect::bottom() is the last row inside the rectangle, so one is added to get the
                // first row below it.
                bottom = labels[i]->geometry().bottom() + 1;
                // The label wraps its text as it was measured.
                EXPECT_EQ(labels[i]->heightForWidth(labels[i]->width()) + 3, labels[i]->height());
            } else {
                EXPECT_EQ(labels[i]->height(), 0);
            }
        }
        EXPECT_EQ(view.countLb()->isVisibleTo(&view), c.countLine);
        if (c.countLine) {
            EXPECT_EQ(view.countLb()->text(), QStringLiteral("共%1条评论").arg(c.total));
            // The count line starts 5 below the last label, or at 5 when there are no lines. Those
            // 5 are part of the 22 reserved, which leaves 17 for the label: with no lines it runs
            // from 5 to 22.
            EXPECT_EQ(view.countLb()->y(), int(bottom) + 5);
            bottom = view.countLb()->geometry().bottom() + 1;
        }
        EXPECT_DOUBLE_EQ(bottom, height);
    }
}

TEST_F(InlineComments, LongAndEmoticonLinesWrapAtTheWidthTheyAreMeasuredFor)
{
    const auto comment = feedComment(commentsUser(8, QStringLiteral("行者")),
                                     QStringLiteral("[微笑][微笑]今天的路线从山脚一直走到山顶，风景非常好，下次还要再来[大笑]"));
    const double wide = lineHeight(comment, 340);
    const double narrow = lineHeight(comment, 120);
    EXPECT_GT(narrow, wide);
    // One item out of a total of one has no count line and no gap, so only the padding of 3 is
    // added to the text.
    EXPECT_DOUBLE_EQ(DynamicCommentsView::heightForViewWithCommentUserArray({comment}, 1, 120), narrow + 3);
    DynamicCommentsView view;
    // The view is made taller than its content, so the label height checked below has to come from
    // the measured text and not from the space available.
    view.resize(120, 200);
    view.settingCommentUserArray({comment}, 1);
    EXPECT_EQ(view.commentLb1()->height(), int(narrow) + 3);
    EXPECT_LE(view.commentLb1()->width(), 120);
}

// The row layouts measure on a worker: the same comments give the same height there.
TEST_F(InlineComments, HeightsAreTheSameOffTheMainThread)
{
    const QList<FeedCommentInfoPtr> list = feedComments(5);
    const double here = DynamicCommentsLogic::heightForViewWithCommentUserArray(list, 9, 280);
    // std::launch::async forces a separate thread; the default policy could defer the work and run
    // it inside get() on this one. The list is captured by reference, which works because get()
    // waits for the result before the list goes out of scope.
    std::future<double> there = std::async(std::launch::async, [&list] {
        return DynamicCommentsLogic::heightForViewWithCommentUserArray(list, 9, 280);
    });
    EXPECT_DOUBLE_EQ(there.get(), here);
}

// Bo：回复@Anna thanks — the name before the colon reports Bo, "@Anna" reports Anna, the
// text reports the comment, each line standing for its own item.
TEST_F(InlineComments, TapsReportTheCommenterTheTargetOrTheComment)
{
    // A plain comment goes first and the reply second, so the taps below land on the second label
    // and show that it reports its own item rather than the first.
    QList<FeedCommentInfoPtr> list = feedComments(1);
    const auto reply = feedComment(commentsUser(9, QStringLiteral("Bo")), QStringLiteral("<@>123_Anna</@>thanks"));
    list.append(reply);
    DynamicCommentsView view;
    RecordingCommentsDelegate delegate;
    view.setDelegate(&delegate);
    view.resize(340, 120);
    view.settingCommentUserArray(list, 2);
    CommentLinkLabel &line = *view.commentLb2();
    const QString shown = line.displayText();
    ASSERT_EQ(shown, QStringLiteral("Bo：回复@Anna thanks"));
    ASSERT_EQ(line.links().size(), 2);
    EXPECT_EQ(line.links()[0].kind, CommentLinkLabel::Commenter);
    EXPECT_EQ(line.links()[1].kind, CommentLinkLabel::Mention);
    // In "Bo：回复@Anna thanks" the "@" stands at index 5, and the mention link starts on it, not on
    // the name behind it.
    EXPECT_EQ(line.links()[1].location, shown.indexOf(u'@'));
    // A link and its colour are kept in separate lists, so each link needs a brand-coloured range
    // with exactly the same start and length.
    for (const CommentLinkLabel::Link &link : line.links()) {
        const bool green = std::any_of(line.colouredRanges().cbegin(), line.colouredRanges().cend(), [&](const auto &r) {
            return r.start == link.location && r.length == link.length && r.color == Palette::color(PaletteRole::Brand);
        });
        EXPECT_TRUE(green) << link.text.toStdString();
    }

    const auto tap = [&](qsizetype index) {
        const std::optional<QPointF> point = pointOverIndex(line, index);
        // A failed ASSERT leaves only this lambda, so the test goes on to the size checks below.
        // It also requires the lambda to return void.
        ASSERT_TRUE(point) << "index " << index;
        line.tapAt(*point);
    };
    tap(0);                              // "B"
    // Index 5 + 2 = 7, the first "n" of "Anna".
    tap(shown.indexOf(u'@') + 2);        // "n" of Anna
    // "thanks" starts at index 11, so this taps index 13, which lies outside both links and must
    // report the comment.
    tap(shown.indexOf(QStringLiteral("thanks")) + 2);
    ASSERT_EQ(delegate.users.size(), 2);
    EXPECT_EQ(delegate.users[0]->uid, 9);
    // This user is built from the markup "<@>123_Anna</@>": the fixture's lookup finds no stored
    // name, so both the uid and the name come from the text.
    EXPECT_EQ(delegate.users[1]->uid, 123);
    EXPECT_EQ(delegate.users[1]->nickName, QStringLiteral("Anna"));
    ASSERT_EQ(delegate.comments.size(), 1);
    EXPECT_EQ(delegate.comments[0], reply);

    // The first line stands for the first item.
    const std::optional<QPointF> plain = pointOverIndex(*view.commentLb1(), view.commentLb1()->displayText().size() - 2);
    ASSERT_TRUE(plain);
    view.commentLb1()->tapAt(*plain);
    ASSERT_EQ(delegate.comments.size(), 2);
    EXPECT_EQ(delegate.comments[1], list[0]);
}

// A name is matched as text: one made of pattern characters is still found, and a name that
// also appears in the comment links only where it stands as the commenter.
TEST_F(InlineComments, NamesAreLinkedAsLiteralText)
{
    // The line shown is the name and a colon twice over, yet only the first may become a link.
    // Read as a regular expression, the name would be invalid because of its unclosed bracket.
    const auto comment = feedComment(commentsUser(12, QStringLiteral("a.*(b")), QStringLiteral("a.*(b：自己回自己"));
    DynamicCommentsView view;
    view.resize(340, 60);
    view.settingCommentUserArray({comment}, 1);
    const QList<CommentLinkLabel::Link> links = view.commentLb1()->links();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].kind, CommentLinkLabel::Commenter);
    EXPECT_EQ(links[0].location, 0);
    // Five characters of the name plus the colon: the commenter link includes the colon.
    EXPECT_EQ(links[0].length, 6);
}

TEST_F(InlineComments, Pictures)
{
    DynamicCommentsView view;
    // The view is rendered on its own, so it has to fill its own background with the paper colour.
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Paper));
    view.setPalette(palette);
    QList<FeedCommentInfoPtr> list = feedComments(5);
    view.resize(300, int(DynamicCommentsView::heightForViewWithCommentUserArray(list, 12, 300)));
    view.settingCommentUserArray(list, 12);
    // Only checks that a picture was produced. How it looks has to be judged by eye.
    EXPECT_FALSE(testing_support::renderToPng(view, QStringLiteral("Feed/DynamicCommentsView")).isEmpty());

    view.resize(300, int(DynamicCommentsView::heightForViewWithCommentUserArray({}, 2, 300)));
    view.settingCommentUserArray({}, 2);
    EXPECT_EQ(view.height(), 22);
    EXPECT_FALSE(testing_support::renderToPng(view, QStringLiteral("Feed/DynamicCommentsView-countOnly")).isEmpty());
}

// ---- the comment row

namespace {

// Adds a download base to the inline fixture, pointing at the local machine, so that avatar
// addresses can be built and recognised without a real file server.
class CommentRow : public InlineComments
{
protected:
    void SetUp() override
    {
        InlineComments::SetUp();
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://127.0.0.1:9/f/dn1"),
                                                                 kDownloadBaseUrlSetting);
    }

    static KRCommentModelPtr rowModel(const QString &content, const KorvaIMBaseUserInfoPtr &user)
    {
        // The comment is a temporary that is released once the model has been made, so tests work
        // from the model alone.
        return KRCommentModel::initWithDynamicComment(*feedComment(user, content));
    }
};

} // namespace

TEST_F(CommentRow, AvatarsLoadOnlyFromTheFileServer)
{
    struct Case
    {
        QString iconURL;
        qint64 imageId;
        const char *why;
    };
    const QList<Case> cases = {
        {QStringLiteral("12345"), 12345, "no slash: a picture id"},
        {NSParameterHelper::urlForFileID(4242, 21), 4242, "a file server address: its picture id"},
        {QStringLiteral("http://tracker.example/a.png"), 0, "any other address is never fetched"},
        {QString(), 0, "nothing: the placeholder"},
    };
    // One cell serves all the cases, as a reused row would. The third case therefore also shows
    // that the picture id 4242 of the case before is cleared to 0.
    KRCommentCell cell;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        auto model = rowModel(QStringLiteral("好"), commentsUser(5, QStringLiteral("Bo")));
        // Set on the model directly, since the users built by the helper carry no picture.
        model->iconURL = c.iconURL;
        cell.setCommentModel(model);
        EXPECT_EQ(cell.avatarButton()->imageID(), c.imageId);
        // The button is given a picture id at most. No address reaches it, not even the file
        // server's own.
        EXPECT_TRUE(cell.avatarButton()->imageUrl().isEmpty());
    }
}

TEST_F(CommentRow, HeightCoversTheFramesAndNoModelIsZero)
{
    EXPECT_EQ(KRCommentCell::cellHeightWithCommentModel(nullptr), 0);
    KRCommentCell cell;
    // A short text, and a long reply with an emoticon that has to wrap, so the height is checked
    // for both a single line and several.
    for (const QString &content : {QStringLiteral("短评"),
                                   QStringLiteral("<@>123_Anna</@>这条路线我走过三次，第二次遇到大雾，建议早上出发，"
                                                  "带够水和保暖衣物[微笑]")}) {
        SCOPED_TRACE(content.toStdString());
        const auto model = rowModel(content, commentsUser(5, QStringLiteral("Bo")));
        cell.setCommentModel(model);
        const double height = KRCommentCell::cellHeightWithCommentModel(model);
        const QRect comment = cell.commentLabel()->geometry();
        // 10 below the comment label, which ends 4 under its text.
        EXPECT_DOUBLE_EQ(height, comment.bottom() + 1 + 10);
        EXPECT_EQ(cell.nameLabel()->geometry().topLeft(), QPoint(60, 10));
        // The rows stack from the top: name at 10, time directly beneath it, then a gap of 5
        // before the comment.
        EXPECT_EQ(cell.timeLabel()->y(), cell.nameLabel()->geometry().bottom() + 1);
        EXPECT_EQ(comment.top(), cell.timeLabel()->geometry().bottom() + 1 + 5);
        // The comment may be at most 295 wide in a row of 375.
        EXPECT_LE(comment.width(), 375 - 80);
    }
}

TEST_F(CommentRow, ReplyMarkupShowsAGreenMentionThatReportsItsUser)
{
    KRCommentCell cell;
    RecordingCellDelegate delegate;
    cell.setDelegate(&delegate);
    cell.setCommentModel(rowModel(QStringLiteral("<@>123_Anna</@>看 https://example.org/r/1 再说"),
                                  commentsUser(5, QStringLiteral("Bo"))));
    CommentLinkLabel &label = *cell.commentLabel();
    EXPECT_EQ(label.displayText(), QStringLiteral("回复@Anna 看 https://example.org/r/1 再说"));
    ASSERT_EQ(label.links().size(), 2);
    EXPECT_EQ(label.links()[0].kind, CommentLinkLabel::Mention);
    // The link text is the bare name, without the "@" that is displayed.
    EXPECT_EQ(label.links()[0].text, QStringLiteral("Anna"));
    EXPECT_EQ(label.links()[1].kind, CommentLinkLabel::WebLink);
    EXPECT_EQ(label.links()[1].text, QStringLiteral("https://example.org/r/1"));

    const QString shown = label.displayText();
    // Taps "A" of the mention, a letter inside the address, and index 0, the "回" of the reply
    // prefix. The last is plain text, so after three taps there must still be just one user and
    // one address.
    for (qsizetype index : {shown.indexOf(u'@') + 1, shown.indexOf(QStringLiteral("example")), qsizetype(0)}) {
        const std::optional<QPointF> point = pointOverIndex(label, index);
        ASSERT_TRUE(point) << index;
        label.tapAt(*point);
    }
    ASSERT_EQ(delegate.users.size(), 1);
    EXPECT_EQ(delegate.users[0]->uid, 123);
    EXPECT_EQ(delegate.sources, QList<qint32>{0});
    EXPECT_EQ(delegate.urls, QStringList{QStringLiteral("https://example.org/r/1")});
}

TEST_F(CommentRow, TheAvatarOpensTheCommentersProfileFromTheHostScreen)
{
    QList<KorvaIMBaseUserInfoPtr> homes;
    QStringList partners;
    // The routes are shared, and these handlers capture local lists by reference. They have to be
    // replaced before the lists go out of scope, which the end of the test does.
    ProfileRoutes::shared().openUserHomeWithUser.install(
        [&](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { homes.append(user); });
    ProfileRoutes::shared().openPartnerUserHome.install([&](platform::ViewController *, const QString &id) { partners.append(id); });

    KRCommentCell cell;
    const auto commenter = rowModel(QStringLiteral("好"), commentsUser(77, QStringLiteral("Bo")));
    cell.setCommentModel(commenter);
    cell.iconClicked(); // no screen shows the row: nothing
    EXPECT_TRUE(homes.isEmpty());

    platform::ViewController host;
    cell.setHostViewController(&host);
    // Goes through the button, to show that its click is wired to the same action that is called
    // directly elsewhere in this test.
    cell.avatarButton()->click();
    ASSERT_EQ(homes.size(), 1);
    // Compares pointers: the route must receive the model's own user object, not a copy with the
    // same uid.
    EXPECT_EQ(homes.first(), commenter->userInfo) << "the commenter's record, for the page's header";

    // A member with uid 0, a text id and memberSource 1 has to take the partner route and pass on
    // uidString. The list of homes must stay at one entry.
    auto member = std::make_shared<KRActivityMemberBriefInfo>();
    member->uid = 0;
    member->uidString = QStringLiteral("qb8a1");
    member->memberSource = 1;
    member->nickName = QStringLiteral("Lin");
    auto model = rowModel(QStringLiteral("好"), commentsUser(1, QStringLiteral("x")));
    // The model is first made with a stand-by user, then given the member record in its place.
    model->userInfo = member;
    cell.setCommentModel(model);
    cell.iconClicked();
    EXPECT_EQ(partners, QStringList{QStringLiteral("qb8a1")});
    EXPECT_EQ(homes.size(), 1);
    // The button's profile type matches the member's memberSource of 1, set along with the model.
    EXPECT_EQ(cell.avatarButton()->profileType(), 1);

    ProfileRoutes::shared().openUserHomeWithUser.install({});
    ProfileRoutes::shared().openPartnerUserHome.install({});
}

TEST_F(CommentRow, Pictures)
{
    // This user has a level and a guide authentication record, so the reply picture shows a row
    // with more user data than the plain one.
    auto leader = commentsUser(5, QStringLiteral("山野向导老周"));
    leader->level = 7;
    leader->userSettingInfo = std::make_shared<UserSettingInfo>();
    leader->userSettingInfo->guideAuthentication = QVariantMap{{QStringLiteral("status"), 3}};
    struct Shot
    {
        QString content;
        KorvaIMBaseUserInfoPtr user;
        const char *name;
    };
    const QList<Shot> shots = {
        {QStringLiteral("<@>123_Anna</@>周六早上七点集合，带好头灯[微笑]"), leader, "Feed/KRCommentCell-reply"},
        {QStringLiteral("这条线的风景太棒了，秋天再来一次！"), commentsUser(6, QStringLiteral("Bo")), "Feed/KRCommentCell"},
    };
    for (const Shot &shot : shots) {
        // A new cell for each picture, so nothing from the first user carries over into the
        // second.
        KRCommentCell cell;
        const auto model = rowModel(shot.content, shot.user);
        cell.setCommentModel(model);
        // The row is given exactly its measured height, so text cut off at the bottom of a picture
        // points to a wrong measurement.
        cell.resize(375, int(KRCommentCell::cellHeightWithCommentModel(model)));
        EXPECT_FALSE(testing_support::renderToPng(cell, QString::fromLatin1(shot.name)).isEmpty());
    }
}
