/*
 * Drives the feed's post row and its two count bars as real widgets, and checks what they show,
 * where they place it and what they report back. Small builders make a user, a comment, a fully
 * populated post and the layout frame computed from it, while the fixture fixes the clock and puts
 * a row into a window it owns. A test then changes the post, hands a frame of it to the row and
 * compares the widgets with expected values. Taps travel the other way, into a delegate that
 * records them as strings. The publishing queue is a shared singleton, so tests that add a task to
 * it take it out again before they end.
 */
#include "Core/Network/NetworkTestFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Screens/Comments/DynamicCommentsView.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Model/FoundInfo.h"
#include "Feed/Logic/Post/DynamicListCellLogic.h"
#include "Feed/Screens/PostRows/DynamicListTableViewCell.h"
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"
#include "Feed/Screens/PostRows/DynamicViewerCountCell.h"
#include "Feed/Screens/PostRows/DynamicZanerCountCell.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <functional>

using testing_support::HttpRequestRecord;

namespace {

// Frames are computed for this width and windows are resized to it, so widget and frame rectangles
// can be compared directly. It is cast to int in several places and must stay a whole number.
constexpr double kPostRowsWidth = 375;
// The uid that logIn() stores. It must differ from kPostRowsAuthor, or the default post would
// count as the viewer's own and get a delete button.
constexpr qint64 kPostRowsMe = 1001;
constexpr qint64 kPostRowsAuthor = 2002;

// The gender is fixed at 1 because the fill test reads that value back from the avatar. Only a
// post's author is given a level here, 6, which the name label shows as "Lv6".
KorvaIMBaseUserInfoPtr postRowsUser(qint64 uid, const QString &name, qint64 level = 0, qint64 picId = 0)
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = uid;
    user->nickName = name;
    user->level = level;
    user->setGender(1);
    user->setPicID(picId);
    return user;
}

// The id is derived from the commenter, so uid 401 gives comment 471, and two comments by one user
// would share an id. The time is ten minutes before the platform clock, so the clock has to be set
// before this runs.
FeedCommentInfoPtr postRowsComment(const KorvaIMBaseUserInfoPtr &user, const QString &content)
{
    auto comment = std::make_shared<FeedCommentInfo>();
    comment->commentId = 70 + user->uid;
    comment->commentUser = user;
    comment->commentContent = content;
    comment->commentTime = platform::Clock::now().addSecs(-600);
    return comment;
}

// Everything a post of the latest list may carry; tests take away what they do not need.
DynamicInfoPtr postRowsPost(qint64 id = 88, qint64 author = kPostRowsAuthor)
{
    // Each call builds a new object with new parts, so a test may change its post freely. Two
    // calls with the same id still give two distinct posts, which matters wherever a test compares
    // pointers.
    auto post = std::make_shared<DynamicInfo>();
    post->dynamicId = id;
    post->type = DynamicTypeNormal;
    // The web address in the text is there to become a link, while the bracketed emoticon code
    // must not become one. The link test expects exactly the topic and the address.
    post->text = QStringLiteral("周末沿着山脊线走了一整天，风很大但是视野极好 [微笑] 路线见 https://pendari.example/trip");
    post->tagInfo = std::make_shared<TagInfo>();
    post->tagInfo->tagId = 12;
    post->tagInfo->tagName = QStringLiteral("山野");
    post->site = SiteInfo{QStringLiteral("黄山 光明顶"), {}};
    // Two hours and one minute, 7260 seconds, keeps the age clear of the two-hour boundary, so the
    // time label reads "2小时前" even when the clock runs on a little.
    post->issueTime = platform::Clock::now().addSecs(-2 * 3600 - 60);
    for (int i = 0; i < 3; ++i)
        post->files.append(KorvaFileDto::initWithDict({{"fileId", 600 + i}, {"fileType", 0}, {"width", 800}, {"height", 600}}));
    post->extInfo = std::make_shared<DynamicExtInfo>();
    post->extInfo->creater = postRowsUser(author, QStringLiteral("山野行者"), 6);
    // The counts are larger than the lists below: 25 praises against 5 listed likers, and 4
    // comments against 2. An expectation of 25 or 4 therefore fails if a view counts its list
    // instead of using the total.
    post->extInfo->zanNum = 25;
    post->extInfo->commentNum = 4;
    post->extInfo->viewNum = 310;
    post->extInfo->distance = 1500;
    // Uids 300 to 304. The likers bar test continues the series from 305, so a change of this
    // number has to be carried over there.
    for (int i = 0; i < 5; ++i)
        post->zanUsers.append(postRowsUser(300 + i, QStringLiteral("驴友%1").arg(i)));
    post->comments = {postRowsComment(postRowsUser(401, QStringLiteral("Anna")), QStringLiteral("好美的云海！")),
                      postRowsComment(postRowsUser(402, QStringLiteral("老王")), QStringLiteral("下次带上我"))};
    return post;
}

// The layout is worked out from the post as it is at this call. Tests change the post first and
// build another frame when they want a later change laid out.
DynamicListFramePtr postRowsFrame(const DynamicInfoPtr &post)
{
    auto frame = std::make_shared<DynamicListFrame>();
    frame->setDynamicInfo(post, kPostRowsWidth);
    return frame;
}

// Records every callback of the row in order, as "kind:detail".
class PostRowsDelegate : public DynamicListTableViewCellDelegate
{
public:
    // The user is read without a null check, so the row must not report an avatar that has no
    // user. The end of the tap test covers that case.
    void didTapUser(DynamicListTableViewCell *, const KorvaIMBaseUserInfoPtr &user) override
    {
        calls.append(QStringLiteral("user:%1").arg(user->uid));
    }
    // The index counts from zero and is followed by the number of pictures, so a tap on the last
    // of three is recorded as "picture:2/3".
    void didTapPictureIndex(DynamicListTableViewCell *, qint64 index, const QList<KorvaFileInfoPtr> &pictures) override
    {
        calls.append(QStringLiteral("picture:%1/%2").arg(index).arg(pictures.size()));
    }
    void didTapAttachmentWithDynamicInfo(DynamicListTableViewCell *, const DynamicInfoPtr &post) override
    {
        calls.append(QStringLiteral("attachment:%1").arg(post->dynamicId));
    }
    void didTapComment(DynamicListTableViewCell *, const FeedCommentInfoPtr &comment) override
    {
        calls.append(QStringLiteral("comment:%1").arg(comment->commentContent));
    }
    // As the tests below expect it, type 0 is delete, 1 praise, 2 comment, 3 share, 4 the offer to
    // publish a failed post again and 5 a tap while it is still being published. The post is kept
    // as a pointer, because the string alone could not show whether the row passed on its own
    // object or a copy.
    void operateDynamic(DynamicListTableViewCell *, const DynamicInfoPtr &post, qint64 type) override
    {
        calls.append(QStringLiteral("operate:%1").arg(type));
        posts.append(post);
    }
    // The kind is recorded as its number: 0 for the topic link and 1 for the web link in the
    // expected list of the tap test.
    void didTapLink(DynamicListTableViewCell *, CommentLinkLabel *, const QString &text, quint64 kind) override
    {
        calls.append(QStringLiteral("link:%1:%2").arg(kind).arg(text));
    }

    QStringList calls;
    // Filled by operateDynamic alone, so its indexes do not line up with those of calls.
    QList<DynamicInfoPtr> posts;
};

class PostRows : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // The common directories are set up here for every test; logIn() later adds the one for
        // its user.
        LocalFileManager::initFileDirectories();
        // Without animations a change of visibility or position can be checked straight after the
        // call that causes it.
        platform::Animation::setEnabled(false);
        // A fixed noon makes every relative time repeatable: a post issued 2 hours and 1 minute
        // ago falls at 09:59 on the same local day. The builders read this clock, so posts must be
        // made after SetUp.
        platform::Clock::setNow(QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::LocalTime).toUTC());
    }

    // Not part of SetUp, because some tests run without an account. A test that expects a delete
    // button or the viewer's own post has to call it before the row is filled.
    static void logIn()
    {
        auto me = std::make_shared<KorvaIMPositionUserInfo>();
        me->uid = kPostRowsMe;
        me->nickName = QStringLiteral("Me");
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(me);
        LocalFileManager::createUserDirectoryForUser(kPostRowsMe);
    }

    // A queued post the queue holds unsent: it belongs to another login.
    static QXDynamicIssueTaskPtr queued(const DynamicInfoPtr &post, qint64 state)
    {
        const QXDynamicIssueTaskPtr task = QXDynamicIssueTask::initWithDynamic(post);
        // The uid becomes 1008 while the logged-in one is 1001, which is what keeps the queue from
        // sending the post. It has to be set before the task is added.
        task->setUid(kPostRowsMe + 7);
        EXPECT_TRUE(QXDynamicIssueManager::shareDynamicIssueManager().addNewDynamicTask(task));
        // The state is set once the task is in the queue, and events are then processed so that
        // anything the change posted is delivered before the caller builds or inspects a row.
        task->setIssueState(state);
        QApplication::processEvents();
        return task;
    }

    // The row on the feed lists' cream, in a window of the phone's width.
    DynamicListTableViewCell *shownRow(const DynamicListFramePtr &frame)
    {
        // Assigning a new window destroys the previous one together with the row inside it, so a
        // row pointer from an earlier call must not be used after this.
        m_window = std::make_unique<QWidget>();
        m_window->resize(int(kPostRowsWidth), 667);
        platform::setBackgroundColor(m_window.get(), Palette::color(PaletteRole::Paper));
        auto *row = new DynamicListTableViewCell(DynamicListTableViewCell::kReuseIdentifier, m_window.get());
        // The height of 10 is only a starting value. Filling the row has to replace it with the
        // frame's height, which the layout test checks.
        row->resize(int(kPostRowsWidth), 10);
        // With a null frame the row stays unfilled, so a test can make setFoundInfo() the first
        // fill.
        if (frame)
            row->setDynamicListFrame(frame);
        // The window must really be shown, since isVisible() is false for any child of a hidden
        // window and the visibility checks would mean nothing.
        m_window->show();
        QApplication::processEvents();
        return row;
    }

    // Owns the window and, as its child, the row. Resetting it is how a test ends a row's life
    // early.
    std::unique_ptr<QWidget> m_window;
};

// Widget geometry is in whole points and relative to the parent widget. It is converted to QRectF
// so that it can be compared with a frame's rectangles, and the match has to be exact.
QRectF postRowsGeometry(const QWidget *view) { return QRectF(view->geometry()); }

} // namespace

// ---- the post row: what shows for which post

TEST_F(PostRows, WhatShowsForEachKindOfPost)
{
    logIn();
    struct Case
    {
        const char *why;
        std::function<DynamicInfoPtr()> make;
        // Without a value no task is queued at all, which is a different case from a queued task
        // in some state.
        std::optional<qint64> queueState; // a task for the post, in this state
        DynamicListCellLogic::Shown shown;
        // The state the post is expected to resolve to, which can differ from queueState: a failed
        // task on post 91 still gives 3, because the server id decides.
        qint64 state;
    };
    using Shown = DynamicListCellLogic::Shown;
    // Shown is filled by position: the first value is the delete button, the second the state
    // icon, the fifth the attachment card, the sixth the likers row and the seventh the enabled
    // actions. The third and fourth stay false throughout, in line with the type tag and badge
    // being hidden below. In the last column 1 is uploading, 2 failed and 3 published.
    const QList<Case> cases{
        {"someone else's published post", [] { return postRowsPost(); }, std::nullopt,
         Shown{false, false, false, false, false, true, true}, 3},
        {"the viewer's own post can be deleted", [] { return postRowsPost(88, kPostRowsMe); }, std::nullopt,
         Shown{true, false, false, false, false, true, true}, 3},
        {"a track attached shows its card",
         [] {
             auto post = postRowsPost();
             post->type = DynamicTypeTrack;
             post->extInfo->typeInfo = KorvaTrackInfo::create();
             return post;
         },
         std::nullopt, Shown{false, false, false, false, true, true, true}, 3},
        {"likers counted but none listed: no likers row",
         [] {
             auto post = postRowsPost();
             post->zanUsers.clear();
             return post;
         },
         std::nullopt, Shown{false, false, false, false, false, false, true}, 3},
        {"a failed queued post: its icon, no actions", [] { return postRowsPost(0, kPostRowsMe); },
         QXDynamicIssueTask::Failed, Shown{true, true, false, false, false, true, false}, 2},
        {"a post being uploaded", [] { return postRowsPost(0, kPostRowsMe); }, QXDynamicIssueTask::Uploading,
         Shown{true, true, false, false, false, true, false}, 1},
        {"no id and no task: published, never uploading for ever", [] { return postRowsPost(0, kPostRowsMe); },
         std::nullopt, Shown{true, false, false, false, false, true, true}, 3},
        {"a server id wins over a task still there", [] { return postRowsPost(91, kPostRowsMe); },
         QXDynamicIssueTask::Failed, Shown{true, false, false, false, false, true, true}, 3},
    };
    // Each case is checked in three layers: the state the queue gives, the pure decision made from
    // that state, and the widgets. The first failing layer shows where a wrong result comes from.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The post is built once per case, and this one object goes to both the queue and the row.
        // A second call to make() would give a post the queued task does not belong to.
        const DynamicInfoPtr post = c.make();
        const QXDynamicIssueTaskPtr task = c.queueState ? queued(post, *c.queueState) : nullptr;
        EXPECT_EQ(QXDynamicIssueManager::shareDynamicIssueManager().issueStateOfDynamic(post), c.state);
        EXPECT_EQ(DynamicListCellLogic::shown(*post, c.state, false, kPostRowsMe), c.shown);

        DynamicListTableViewCell *row = shownRow(postRowsFrame(post));
        EXPECT_EQ(row->dynamicIssueState(), c.state);
        EXPECT_EQ(row->deleteBtn()->isVisible(), c.shown.deleteButton);
        EXPECT_EQ(row->statusBtn()->isVisible(), c.shown.statusIcon);
        EXPECT_FALSE(row->typeTagBtn()->isVisible());
        EXPECT_FALSE(row->wonderfulLb()->isVisible());
        EXPECT_EQ(row->attachView()->isVisible(), c.shown.attachment);
        EXPECT_EQ(row->praiseUsersView()->isVisible(), c.shown.likers);
        EXPECT_EQ(row->praiseBtn()->isEnabled(), c.shown.actionsEnabled);
        EXPECT_EQ(row->commentBtn()->isEnabled(), c.shown.actionsEnabled);
        EXPECT_EQ(row->shareBtn()->isEnabled(), c.shown.actionsEnabled);
        EXPECT_TRUE(row->commentInputBtn()->isVisible());
        EXPECT_FALSE(row->browseNumBtn()->isVisible()) << "views are never shown in this row";
        if (c.shown.statusIcon) {
            const IconId icon = c.state == 2 ? IconId::FeedIssueFailed : IconId::FeedIssueUploading;
            // Equal cache keys mean the button holds the very image that Icons hands out, which is
            // stricter than comparing pixels. It relies on Icons returning the same shared image
            // for the same icon and size.
            EXPECT_EQ(row->statusBtn()->imageForState(KRButton::Normal).cacheKey(), Icons::image(icon, 20).cacheKey());
        }
        // The queue outlives the loop, so a task left in it would still be there for the following
        // cases and tests.
        if (task)
            EXPECT_TRUE(QXDynamicIssueManager::shareDynamicIssueManager().removeDynamicTask(task));
    }

    // Logged out, even the author sees no delete button.
    AccountManager::setHasLoggedIn(false);
    // The same own post as in the second case, where the button is visible, so the login flag is
    // what makes the difference.
    EXPECT_FALSE(shownRow(postRowsFrame(postRowsPost(88, kPostRowsMe)))->deleteBtn()->isVisible());
}

TEST_F(PostRows, TheFillShowsThePostsTexts)
{
    const DynamicInfoPtr post = postRowsPost();
    post->extInfo->isZan = true;
    post->extInfo->creater->userSettingInfo = std::make_shared<UserSettingInfo>();
    // The certified mark follows the status in this nested map. It is set before the row is
    // filled, and an author without it, as in the reused-row test, is expected to have no mark.
    post->extInfo->creater->userSettingInfo->guideAuthentication = QVariantMap{{QStringLiteral("status"), 3}};
    DynamicListTableViewCell *row = shownRow(postRowsFrame(post));

    EXPECT_EQ(row->textLb()->text(), QStringLiteral("#山野# ") + post->text) << "the tag first, then the text";
    QList<CommentLinkLabel::LinkKind> kinds;
    for (const CommentLinkLabel::Link &link : row->textLb()->links())
        kinds.append(link.kind);
    // Links come in the order of the text: the tag placed in front gives the topic, then the
    // address follows.
    EXPECT_EQ(kinds, (QList<CommentLinkLabel::LinkKind>{CommentLinkLabel::Topic, CommentLinkLabel::WebLink}));
    EXPECT_EQ(row->timeLb()->text(), QStringLiteral("2小时前"));
    EXPECT_TRUE(row->nameLb()->text().contains(QStringLiteral("山野行者")));
    EXPECT_TRUE(row->nameLb()->text().contains(QStringLiteral(" Lv6 ")));
    EXPECT_TRUE(row->certifiedMark()->isVisible()) << "a certified leader";
    EXPECT_EQ(row->headView()->profileInfo(), post->extInfo->creater);
    EXPECT_EQ(row->headView()->gender(), 1);
    EXPECT_EQ(row->locationBtn()->titleForState(KRButton::Normal), QStringLiteral("黄山 光明顶 1.50km"));
    EXPECT_EQ(row->browseNumBtn()->titleForState(KRButton::Normal), QStringLiteral("310"));
    EXPECT_TRUE(row->praiseBtn()->isSelected());
    EXPECT_TRUE(row->praiseBtn()->text().isEmpty()) << "the action buttons never carry a title";
    EXPECT_EQ(row->picturesView()->gridCells().size(), 3);
    EXPECT_EQ(row->praiseUsersView()->userArray().size(), 5);
    EXPECT_EQ(row->praiseUsersView()->totalCount(), 25) << "the full number, never abbreviated";
    EXPECT_EQ(row->commentsView()->userArray().size(), 2);
    EXPECT_EQ(row->commentsView()->totalCount(), 4);

    // The text and the place line in their situations.
    struct Case
    {
        const char *why;
        std::function<void(DynamicInfo &)> change;
        // An empty string is a real expectation here, namely that the label shows nothing; only a
        // missing value skips the check.
        std::optional<QString> text; // none: not this case's concern
        QString place;
    };
    // The distance is in metres and its form depends on the size: 850 gives "850m", 1500 gives
    // "1.50km" with two decimals, 150000 gives "150km" with none, and 0 leaves the distance out.
    const QList<Case> cases{
        {"a tag without a server id is not shown, even with a name",
         [](DynamicInfo &p) {
             p.tagInfo->tagId = 0;
             p.text = QStringLiteral("只有正文");
         },
         QStringLiteral("只有正文"), QStringLiteral("黄山 光明顶 1.50km")},
        {"neither text nor tag: an empty label",
         [](DynamicInfo &p) {
             p.tagInfo.reset();
             p.text.clear();
         },
         QString(), QStringLiteral("黄山 光明顶 1.50km")},
        {"no distance: the place alone", [](DynamicInfo &p) { p.extInfo->distance = 0; }, std::nullopt,
         QStringLiteral("黄山 光明顶")},
        {"under a kilometre in metres", [](DynamicInfo &p) { p.extInfo->distance = 850; }, std::nullopt,
         QStringLiteral("黄山 光明顶 850m")},
        {"far away in whole kilometres", [](DynamicInfo &p) { p.extInfo->distance = 150000; }, std::nullopt,
         QStringLiteral("黄山 光明顶 150km")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const DynamicInfoPtr changed = postRowsPost();
        c.change(*changed);
        // The same row is refilled for every case, so text left over from the case before would be
        // caught as well.
        row->setDynamicListFrame(postRowsFrame(changed));
        if (c.text) {
            EXPECT_EQ(row->textLb()->text(), *c.text);
        }
        EXPECT_EQ(DynamicListCellLogic::placeText(*changed), c.place);
        EXPECT_EQ(row->locationBtn()->titleForState(KRButton::Normal), c.place);
    }
    // No place name: the layout gives the line no height, so nothing of it shows.
    const DynamicInfoPtr nowhere = postRowsPost();
    nowhere->site.reset();
    row->setDynamicListFrame(postRowsFrame(nowhere));
    EXPECT_EQ(row->locationBtn()->height(), 0);
}

TEST_F(PostRows, EveryViewSitsAtItsFrameFromTheModel)
{
    // Id 0 makes the layout reserve room for the state icon, although a post with no queue task
    // counts as published and does not show it. Geometry can be compared for hidden views too.
    const DynamicInfoPtr post = postRowsPost(0, kPostRowsAuthor);
    post->type = DynamicTypeTrack;
    post->extInfo->typeInfo = KorvaTrackInfo::create();
    post->extInfo->wonderfulState = 1;
    const DynamicListFramePtr frame = postRowsFrame(post);
    DynamicListTableViewCell *row = shownRow(frame);
    // The expected rectangles come from the very frame the row was filled with. This proves that
    // the row places each view where the model says, not that the model's numbers are right.
    const QList<std::pair<QWidget *, QRectF>> placed{
        {row->cellView(), frame->contentFrame()},       {row->deleteBtn(), frame->deleteBtnFrame()},
        {row->statusBtn(), frame->statusBtnFrame()},    {row->typeTagBtn(), frame->typeTagBtnFrame()},
        {row->wonderfulLb(), frame->wonderfulLbFrame()}, {row->headView(), frame->headFrame()},
        {row->nameLb(), frame->nameFrame()},            {row->timeLb(), frame->timeFrame()},
        {row->textLb(), frame->textFrame()},            {row->picturesView(), frame->picturesFrame()},
        {row->attachView(), frame->attachFrame()},      {row->locationBtn(), frame->locationFrame()},
        {row->browseNumBtn(), frame->browseNumBtnFrame()}, {row->praiseBtn(), frame->praiseBtnFrame()},
        {row->commentBtn(), frame->commentBtnFrame()},  {row->shareBtn(), frame->shareBtnFrame()},
        {row->praiseUsersView(), frame->praiseUsersViewFrame()},
        {row->commentsView(), frame->commentsViewFrame()}, {row->commentInputBtn(), frame->commentInputFrame()},
    };
    for (const auto &[view, expected] : placed) {
        SCOPED_TRACE(view->metaObject()->className());
        EXPECT_EQ(postRowsGeometry(view), expected);
    }
    // The frame's height may have a fraction and is rounded up, so 412.3 would give a row of 413
    // and the last part is not cut off.
    EXPECT_EQ(row->height(), int(std::ceil(frame->cellHeight())));
    EXPECT_EQ(row->width(), int(kPostRowsWidth));
    EXPECT_EQ(frame->statusBtnFrame().width(), 30) << "an unpublished post's icon gets 30 points";
    // The grid tiles keep to the frame the model sized with its spacing.
    for (KRImageView *tile : row->picturesView()->gridCells())
        EXPECT_LE(tile->geometry().bottom() + 1, frame->picturesFrame().height());
}

TEST_F(PostRows, TheDiscoverItemShowsItsTagAndNeitherDeleteNorState)
{
    logIn();
    // The viewer's own post would show a delete button in the feed, so its absence below is due to
    // the discover form alone.
    const DynamicInfoPtr post = postRowsPost(88, kPostRowsMe);
    post->extInfo->wonderfulState = 1;
    auto item = std::make_shared<FoundInfo>();
    item->type = 3;
    auto payload = std::make_shared<FoundDynamicInfo>();
    payload->dynamicInfo = post;
    // The item brings its own frame, and the row has to adopt that object instead of laying the
    // post out again. The featured state is therefore set before the frame is built.
    payload->dynamicFrame = postRowsFrame(post);
    item->typeInfo = payload;

    DynamicListTableViewCell *row = shownRow(nullptr);
    row->setFoundInfo(item);
    QApplication::processEvents();
    EXPECT_EQ(row->dynamicListFrame(), payload->dynamicFrame);
    EXPECT_FALSE(row->deleteBtn()->isVisible()) << "not even for the author";
    EXPECT_FALSE(row->statusBtn()->isVisible());
    EXPECT_TRUE(row->typeTagBtn()->isVisible());
    EXPECT_EQ(row->typeTagBtn()->titleForState(KRButton::Normal), QStringLiteral("动态"));
    EXPECT_TRUE(row->wonderfulLb()->isVisible());
    EXPECT_EQ(row->wonderfulLb()->text(), QStringLiteral("精选"));
    EXPECT_EQ(postRowsGeometry(row->wonderfulLb()), payload->dynamicFrame->wonderfulLbFrame());
    EXPECT_TRUE(row->typeTagBtn()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "never tappable";
    testing_support::renderToPng(*m_window, QStringLiteral("Feed/PostRows/DynamicListTableViewCell-discover"));

    // A discover row refilled keeps its item's form; one that is not featured has no badge.
    post->extInfo->wonderfulState = 0;
    // A plain frame is set this time, not an item. The type tag stays and the delete button stays
    // away, so the form chosen by setFoundInfo() lasts through later fills.
    row->setDynamicListFrame(postRowsFrame(post));
    EXPECT_FALSE(row->wonderfulLb()->isVisible());
    EXPECT_FALSE(row->deleteBtn()->isVisible());
    EXPECT_TRUE(row->typeTagBtn()->isVisible());
}

TEST_F(PostRows, AReusedRowKeepsNothingOfThePreviousPost)
{
    logIn();
    // The first post turns on as much as it can: delete button, state icon, track card, pictures,
    // likers and praise. Anything the second fill forgets to reset would then remain visible.
    const DynamicInfoPtr own = postRowsPost(0, kPostRowsMe);
    own->type = DynamicTypeTrack;
    own->extInfo->typeInfo = KorvaTrackInfo::create();
    own->extInfo->isZan = true;
    const QXDynamicIssueTaskPtr task = queued(own, QXDynamicIssueTask::Failed);
    DynamicListTableViewCell *row = shownRow(postRowsFrame(own));
    // The handler is called directly because a failed post has its action buttons disabled, and
    // click() does nothing on a disabled button.
    row->praiseBtnClick();
    row->commentInputBtnShow(false);
    // The test stops here if the icon was not shown, since its absence after the refill would then
    // prove nothing.
    ASSERT_TRUE(row->statusBtn()->isVisible());

    // Only an id, a text and an author are set. Tag, place, pictures, likers and comments are
    // missing, so the row must cope with each of them being absent.
    auto plain = std::make_shared<DynamicInfo>();
    plain->dynamicId = 95;
    plain->text = QStringLiteral("一句话");
    plain->extInfo = std::make_shared<DynamicExtInfo>();
    plain->extInfo->creater = postRowsUser(kPostRowsAuthor, QStringLiteral("路人"));
    const DynamicListFramePtr frame = postRowsFrame(plain);
    row->setDynamicListFrame(frame);
    EXPECT_FALSE(row->deleteBtn()->isVisible());
    EXPECT_FALSE(row->statusBtn()->isVisible());
    EXPECT_FALSE(row->attachView()->isVisible());
    EXPECT_FALSE(row->picturesView()->isVisible());
    EXPECT_FALSE(row->praiseUsersView()->isVisible());
    EXPECT_FALSE(row->praiseBtn()->isSelected());
    EXPECT_FALSE(row->praiseBtn()->inProgress());
    EXPECT_TRUE(row->praiseBtn()->isEnabled());
    EXPECT_TRUE(row->commentInputBtn()->isVisible()) << "every fill shows the entry again";
    EXPECT_FALSE(row->certifiedMark()->isVisible());
    EXPECT_EQ(row->textLb()->text(), QStringLiteral("一句话"));
    EXPECT_TRUE(row->locationBtn()->titleForState(KRButton::Normal).isEmpty());
    EXPECT_EQ(row->height(), int(std::ceil(frame->cellHeight())));
    EXPECT_TRUE(QXDynamicIssueManager::shareDynamicIssueManager().removeDynamicTask(task));
}

// ---- the post row: taps and the host's answers

TEST_F(PostRows, EveryTapReachesTheDelegate)
{
    logIn();
    // The viewer's own published post is needed here: being the viewer's own brings the delete
    // button, and having a server id keeps the action buttons enabled, without which their clicks
    // would be ignored.
    const DynamicInfoPtr post = postRowsPost(88, kPostRowsMe);
    post->type = DynamicTypeTrack;
    post->extInfo->typeInfo = KorvaTrackInfo::create();
    DynamicListTableViewCell *row = shownRow(postRowsFrame(post));
    PostRowsDelegate delegate;
    row->setDelegate(&delegate);

    row->headView()->click();
    const QRect tile = row->picturesView()->gridCells().at(2)->geometry();
    // The tap is given as a point in the grid's own coordinates, the centre of the third tile, so
    // the grid has to find the index 2 itself.
    row->picturesView()->handleTapGesture(QRectF(tile).center());
    row->attachView()->click();
    row->deleteBtn()->click();
    row->praiseBtn()->click();
    EXPECT_TRUE(row->praiseBtn()->inProgress()) << "in progress before the host hears of it";
    row->commentBtn()->click();
    row->commentInputBtn()->click();
    row->shareBtn()->click();
    // The signal is emitted directly, which tests how the row passes links on without having to
    // hit the right characters with a simulated tap.
    for (const CommentLinkLabel::Link &link : row->textLb()->links())
        emit row->textLb()->linkTapped(link);
    // The inline comments: the commenter's name, then the plain text of the second line.
    const CommentLinkLabel::Link commenter = row->commentsView()->commentLb1()->links().value(0);
    // value(0) gives a default link when the list is empty instead of failing, so the kind is
    // checked before the link is used.
    ASSERT_EQ(commenter.kind, CommentLinkLabel::Commenter);
    emit row->commentsView()->commentLb1()->linkTapped(commenter);
    emit row->commentsView()->commentLb2()->plainTextTapped();

    // The order is that of the taps above. "operate:2" appears twice because the comment button
    // and the comment entry ask for the same thing, and a tap on a commenter arrives as a user
    // tap, not as a link.
    EXPECT_EQ(delegate.calls,
              (QStringList{QStringLiteral("user:1001"), QStringLiteral("picture:2/3"), QStringLiteral("attachment:88"),
                           QStringLiteral("operate:0"), QStringLiteral("operate:1"), QStringLiteral("operate:2"),
                           QStringLiteral("operate:2"), QStringLiteral("operate:3"), QStringLiteral("link:0:#山野#"),
                           QStringLiteral("link:1:https://pendari.example/trip"), QStringLiteral("user:401"),
                           QStringLiteral("comment:下次带上我")}));
    for (const DynamicInfoPtr &sent : delegate.posts)
        EXPECT_EQ(sent, post) << "the very post object";
    // The published post's state icon sends nothing.
    delegate.calls.clear();
    // Called directly, since the icon is hidden for a published post and a user could not reach
    // it.
    row->statusBtnClick();
    EXPECT_TRUE(delegate.calls.isEmpty());

    // A delegate that answers nothing, and no delegate at all, take every tap quietly.
    DynamicListTableViewCellDelegate silent;
    // The base delegate can be created as it is, so none of its callbacks is pure virtual and a
    // host overrides just those it needs.
    row->setDelegate(&silent);
    row->shareBtn()->click();
    row->headView()->click();
    row->setDelegate(nullptr);
    row->praiseBtn()->click();
    row->picturesView()->handleTapGesture(QRectF(tile).center());

    // An avatar without a user reports nothing.
    row->setDelegate(&delegate);
    // The record was cleared earlier, and neither the silent nor the missing delegate writes to
    // it, so it stays empty unless this last avatar tap is reported.
    post->extInfo->creater.reset();
    row->setDynamicListFrame(postRowsFrame(post));
    row->headView()->click();
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(PostRows, ThePraiseButtonWaitsForTheHost)
{
    DynamicListTableViewCell *row = shownRow(postRowsFrame(postRowsPost()));
    PostRowsDelegate delegate;
    row->setDelegate(&delegate);
    struct Step
    {
        const char *why;
        std::function<void()> act;
        bool inProgress;
        bool selected;
    };
    // The steps capture this post by reference and run only in the loop below, so it has to stay
    // alive and the last step can change it in place.
    const DynamicInfoPtr praised = postRowsPost();
    praised->extInfo->isZan = true;
    // The steps form one script, each starting from the state the previous one left, so their
    // order matters. A tap only starts the in-progress look; the host's answer ends it, with 1
    // also selecting the button and 0 leaving it unselected.
    const QList<Step> steps{
        {"a tap: in progress at once", [&] { row->praiseBtn()->click(); }, true, false},
        {"the praise could not start (0)", [&] { row->praiseOperateRespondWithType(0); }, false, false},
        {"tapped again", [&] { row->praiseBtn()->click(); }, true, false},
        {"the host praised it", [&] { row->praiseOperateRespondWithType(1); }, false, true},
        {"a tap while praised never toggles the look", [&] { row->praiseBtn()->click(); }, true, true},
        {"a refill ends the in-progress look and follows isZan", [&] { row->setDynamicListFrame(postRowsFrame(praised)); },
         false, true},
        {"the same post no longer praised",
         [&] {
             praised->extInfo->isZan = false;
             row->setDynamicListFrame(postRowsFrame(praised));
         },
         false, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.why);
        s.act();
        EXPECT_EQ(row->praiseBtn()->inProgress(), s.inProgress);
        EXPECT_EQ(row->praiseBtn()->isSelected(), s.selected);
    }
    // One report for each of the three clicks. The host's two answers and the two refills send
    // nothing.
    EXPECT_EQ(delegate.calls.count(QStringLiteral("operate:1")), 3);

    // The host's comment bar hides the entry until it closes.
    row->commentInputBtnShow(false);
    EXPECT_FALSE(row->commentInputBtn()->isVisible());
    row->commentInputBtnShow(true);
    EXPECT_TRUE(row->commentInputBtn()->isVisible());
}

TEST_F(PostRows, TheStateIconFollowsTheQueueForTheVeryPostObject)
{
    logIn();
    const DynamicInfoPtr post = postRowsPost(0, kPostRowsMe);
    const QXDynamicIssueTaskPtr task = queued(post, QXDynamicIssueTask::Failed);
    DynamicListTableViewCell *row = shownRow(postRowsFrame(post));
    PostRowsDelegate delegate;
    row->setDelegate(&delegate);
    ASSERT_EQ(row->shownIssueState(), QXDynamicIssueTask::Failed);
    testing_support::renderToPng(*m_window, QStringLiteral("Feed/PostRows/DynamicListTableViewCell-failed"));

    row->statusBtn()->click();
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("operate:4")}) << "offer to publish it again";
    // Stands for the user's consent to publish again. The icon has to change at once, as no events
    // are processed before the next check.
    row->ReissueConfirm();
    EXPECT_EQ(row->shownIssueState(), QXDynamicIssueTask::Uploading);
    EXPECT_EQ(row->statusBtn()->imageForState(KRButton::Normal).cacheKey(),
              Icons::image(IconId::FeedIssueUploading, 20).cacheKey());
    row->statusBtn()->click();
    EXPECT_EQ(delegate.calls.last(), QStringLiteral("operate:5")) << "still being published";

    // A task of an equal copy is not this row's post.
    const DynamicInfoPtr copy = post->copyDynamic();
    const QXDynamicIssueTaskPtr other = QXDynamicIssueTask::initWithDynamic(copy);
    other->setIssueState(QXDynamicIssueTask::Failed);
    QApplication::processEvents();
    EXPECT_EQ(row->shownIssueState(), QXDynamicIssueTask::Uploading);

    // The queue's own reports for this post reach the icon.
    task->setIssueState(QXDynamicIssueTask::Waiting);
    // Events are processed before each check that follows a change of state, so the row has
    // received the report by then.
    QApplication::processEvents();
    EXPECT_EQ(row->shownIssueState(), QXDynamicIssueTask::Waiting);
    EXPECT_TRUE(row->statusBtn()->isVisible());
    EXPECT_FALSE(row->praiseBtn()->isEnabled()) << "the actions follow at the next fill only";
    // The id is set before the task reports Published, so whoever looks at the post on hearing
    // that report already finds it with its server id.
    post->dynamicId = 501;
    task->setIssueState(QXDynamicIssueTask::Published);
    QApplication::processEvents();
    EXPECT_EQ(row->shownIssueState(), QXDynamicIssueTask::Published);
    EXPECT_FALSE(row->statusBtn()->isVisible());
    delegate.calls.clear();
    row->statusBtnClick();
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_TRUE(QXDynamicIssueManager::shareDynamicIssueManager().removeDynamicTask(task));

    // A row that is gone hears nothing more (the observation ends with it).
    m_window.reset();
    // The row pointer is dangling from here on and must not be used. Nothing is checked
    // afterwards: the test passes if processing the event does not call into the destroyed row.
    const QXDynamicIssueTaskPtr later = QXDynamicIssueTask::initWithDynamic(post);
    later->setIssueState(QXDynamicIssueTask::Failed);
    QApplication::processEvents();
}

TEST_F(PostRows, APostWithPicturesAndCommentsPNG)
{
    platform::Clock::resume(); // the picture loader's time-outs run on the real clock
    ServerEnvironment::registerDefaultNetworkSetting();
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    // Downloads are answered by file id, so the ids that addFile() returns below can be used
    // directly as the post's picture ids.
    network_testing::serveDownloadsById(server);
    // Three landscapes: a sky over a ridge, each in its own light.
    const auto landscape = [&](const QColor &sky, const QColor &ridge) {
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 0, 300);
        gradient.setColorAt(0, sky.lighter(140));
        gradient.setColorAt(1, sky);
        painter.fillRect(image.rect(), gradient);
        painter.setBrush(ridge);
        painter.setPen(Qt::NoPen);
        // The outline starts and ends in the bottom corners, so the ridge is filled down to the
        // lower edge.
        painter.drawPolygon(QPolygon({{0, 300}, {0, 190}, {90, 120}, {170, 180}, {260, 90}, {400, 200}, {400, 300}}));
        // The painter has to finish before the image is saved, since a QImage should not be read
        // while it is still being painted on.
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return server.addFile(png, "image/png");
    };
    const QList<qint64> ids{landscape(QColor(90, 150, 220), QColor(60, 90, 60)),
                            landscape(QColor(240, 170, 90), QColor(90, 60, 50)),
                            landscape(QColor(150, 190, 210), QColor(230, 235, 240))};

    const DynamicInfoPtr post = postRowsPost();
    post->issueTime = platform::Clock::now().addSecs(-2 * 3600 - 60);
    post->files.clear();
    for (qint64 id : ids)
        post->files.append(KorvaFileDto::initWithDict({{"fileId", id}, {"fileType", 0}, {"width", 400}, {"height", 300}}));
    post->type = DynamicTypeTrack;
    auto track = KorvaTrackInfo::create();
    track->setTrackName(QStringLiteral("黄山东线穿越"));
    track->setTrackType(1);
    track->setTotalMileage(23400);
    track->setStartTime(platform::Clock::now().addDays(-1));
    // Start and end lie 9000 seconds apart, so the track card shows a tour of two and a half hours
    // that began a day ago.
    track->setEndTime(platform::Clock::now().addDays(-1).addSecs(9000));
    post->extInfo->typeInfo = track;
    post->extInfo->isZan = true;
    DynamicListTableViewCell *row = shownRow(postRowsFrame(post));
    const QList<KRImageView *> tiles = row->picturesView()->gridCells();
    // The count must be checked before waiting, because all_of is true for an empty list and the
    // wait would end at once without any picture.
    ASSERT_EQ(tiles.size(), 3);
    // Each landscape arrives in its tile, decoded no larger than the tile shows it.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        // A tile is done when its image is no longer the placeholder, is wider than tall like the
        // 400 by 300 source, and is not wider than that source.
        return std::all_of(tiles.begin(), tiles.end(), [](KRImageView *t) {
            return t->image() != t->placeholderImage() && t->image().width() > t->image().height()
                   && t->image().width() <= 400;
        });
    }));
    // Gives the tiles a chance to repaint with the loaded pictures before the window is rendered.
    QApplication::processEvents();
    testing_support::renderToPng(*m_window, QStringLiteral("Feed/PostRows/DynamicListTableViewCell"));
}

// ---- the count bars

TEST_F(PostRows, TheLikersRowSpansTheContentAndShowsTheLikers)
{
    QWidget window;
    window.resize(int(kPostRowsWidth), 100);
    auto *cell = new DynamicZanerCountCell(DynamicZanerCountCell::kReuseIdentifier, &window);
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("zanCell"));
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator); // as the detail shows it
    cell->setGeometry(0, 20, int(kPostRowsWidth), 44);
    const DynamicInfoPtr post = postRowsPost();
    // Adds uids 305 to 311, which makes 12 likers in the list while the count stays at 25, so the
    // two can be told apart below.
    for (int i = 5; i < 12; ++i)
        post->zanUsers.append(postRowsUser(300 + i, QString()));
    cell->setDynamicInfo(post);
    window.show();
    QApplication::processEvents();
    cell->layoutSubviews();
    const QWidget *content = cell->contentView();
    // The row of heads is 22 high and centred: a content height of 44 gives a top of 11. The
    // division is between integers, so an odd spare point ends up below.
    EXPECT_EQ(postRowsGeometry(cell->praiseUsersView()), QRectF(0, (content->height() - 22) / 2, content->width(), 22))
        << "centred, across the content view";
    EXPECT_LT(content->geometry().right(), cell->width() - 15) << "the disclosure mark keeps its room";
    EXPECT_EQ(cell->praiseUsersView()->userArray().size(), 12);
    EXPECT_EQ(cell->praiseUsersView()->totalCount(), 25);
    // How many heads fit depends on the width, so the check asks only that there are some.
    EXPECT_GT(cell->praiseUsersView()->shownHeadCount(), 0);
    testing_support::renderToPng(window, QStringLiteral("Feed/PostRows/DynamicZanerCountCell"));

    // Nobody praised it: no heads.
    const DynamicInfoPtr none = postRowsPost();
    none->zanUsers.clear();
    // The list and the count are separate fields and both have to be emptied for a post nobody
    // praised.
    none->extInfo->zanNum = 0;
    cell->setDynamicInfo(none);
    QApplication::processEvents();
    EXPECT_EQ(cell->dynamicInfo(), none);
    EXPECT_EQ(cell->praiseUsersView()->shownHeadCount(), 0);
}

TEST_F(PostRows, TheViewerBarCountsAndHandsItsTapsToTheHost)
{
    QWidget window;
    window.resize(int(kPostRowsWidth), 80);
    auto *bar = new DynamicViewerCountCell(QString(), &window);
    bar->setGeometry(0, 20, int(kPostRowsWidth), 40);
    window.show();
    QApplication::processEvents();
    bar->layoutSubviews();
    // The expected positions are measured from the content view's right edge, not the bar's. The
    // three buttons are 30 wide and touch each other: share begins at w - 38 and leaves 8 points
    // free, then comment at w - 68 and praise at w - 98.
    const double w = bar->contentView()->width();
    const double h = bar->contentView()->height();
    EXPECT_EQ(postRowsGeometry(bar->browseNumBtn()), QRectF(11, 0, 150, h));
    EXPECT_EQ(postRowsGeometry(bar->shareBtn()), QRectF(w - 38, 0, 30, h));
    EXPECT_EQ(postRowsGeometry(bar->commentBtn()), QRectF(w - 68, 0, 30, h));
    EXPECT_EQ(postRowsGeometry(bar->praiseBtn()), QRectF(w - 98, 0, 30, h));
    EXPECT_FALSE(bar->browseNumBtn()->isVisible()) << "created hidden";

    const DynamicInfoPtr post = postRowsPost();
    post->extInfo->isZan = true;
    // Sets up a praise still waiting for its answer, which the next fill has to end.
    bar->praiseBtn()->setInProgress(true);
    bar->setDynamicInfo(post);
    EXPECT_EQ(bar->browseNumBtn()->titleForState(KRButton::Normal), QStringLiteral("310"));
    EXPECT_TRUE(bar->praiseBtn()->isSelected());
    EXPECT_FALSE(bar->praiseBtn()->inProgress()) << "a new post ends the in-progress look";
    post->extInfo->isZan = false;
    // The same post object is set a second time after a change, so the bar must read it again and
    // not skip a post it already shows.
    bar->setDynamicInfo(post);
    EXPECT_FALSE(bar->praiseBtn()->isSelected());
    testing_support::renderToPng(window, QStringLiteral("Feed/PostRows/DynamicViewerCountCell"));

    QList<std::pair<DynamicInfoPtr, QAbstractButton *>> taps;
    const auto record = [&](const DynamicInfoPtr &p, QAbstractButton *button) { taps.append({p, button}); };
    bar->commentBtn()->click(); // nothing set yet: nothing happens
    bar->setZanButtonDidPressed(record);
    bar->setShareButtonDidPressed(record);
    bar->praiseBtn()->click();
    bar->commentBtn()->click();
    bar->shareBtn()->click();
    // Only praise and share had a callback at that point. The comment button was clicked twice
    // without one, and neither click may leave an entry.
    ASSERT_EQ(taps.size(), 2);
    EXPECT_EQ(taps[0], std::make_pair(post, static_cast<QAbstractButton *>(bar->praiseBtn())));
    EXPECT_EQ(taps[1], std::make_pair(post, static_cast<QAbstractButton *>(bar->shareBtn())));
    EXPECT_FALSE(bar->praiseBtn()->isSelected()) << "the host decides what a praise does";
    // A callback set later works from the next click on; the earlier clicks are not made up for,
    // so the count rises to exactly 3.
    bar->setCommentButtonDidPressed(record);
    bar->commentBtn()->click();
    ASSERT_EQ(taps.size(), 3);
    EXPECT_EQ(taps[2].second, bar->commentBtn());
}
