// The community notice rows: what each notice kind shows (who, "赞了我", the reply button, the
// comment, the grey box), mentions, heights, the taps reported, and rows reused across kinds.

#include "Account/Services/LoggedInTestFixture.h"

#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Menus/MenuSupport.h"
#include "Feed/Screens/NoticeRows/DynamicMessageTableViewCell.h"
#include "Feed/Logic/Notice/NoticeRowTexts.h"
#include "Feed/Kit/NoticeRows/TribeCommondMessageTableViewCell.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Services/Records/CCommentInfo.h"

#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Builds a local time in December 2026 with the minute fixed at 5, so at(1, 6) is 06:05 on the
// 1st. The day must be a valid December day and the hour 0 to 23, or the QDateTime is invalid.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 5));
}

KorvaIMBaseUserInfoPtr user(qint64 uid, const QString &name, qint32 gender = 1)
{
    auto info = std::make_shared<KorvaIMUserInfo>();
    info->uid = uid;
    info->nickName = name;
    info->setGender(gender);
    return info;
}

// The type decides how a row reads the body, so the two must be passed as a matching pair: 67 goes
// with a track body, 69 with a post body, 393 and 395 with an outing body. The sender stays 0
// unless the caller gives one.
KorvaIMMessagePtr notice(quint16 type, const std::shared_ptr<KorvaIMMessageBody> &body, const QDateTime &time, qint64 sender = 0)
{
    KorvaIMMessagePtr message = KorvaIMMessage::create();
    // This is a reference into the message, so the fields below are written to the message itself
    // and not to a copy.
    KorvaIMMessageHeader &header = message->messageHeader();
    header.senderID = sender;
    header.receiverID = -24;
    header.receiverType = KorvaIMMessage::NoticeReceiver;
    header.messageType = type;
    header.time = time;
    message->setBody(body);
    return message;
}

// The kind picks both the wording and the title prefix: 0 and 2 are praises, 1 and 3 are comments,
// 4 is a collected track; 2 and 3 are titled as albums. The user sits in the body while the
// header's sender stays 0, so a row can only find "Ann" through the body.
KorvaIMMessagePtr trackNotice(quint8 kind, const QString &comment, const QString &name = QStringLiteral("十里画廊"))
{
    auto body = std::make_shared<MessageSubTrackComment>();
    body->type = kind;
    body->senderUser = user(2002, QStringLiteral("Ann"), 2);
    body->comment = comment;
    body->name = name;
    body->targetId = 501;
    return notice(67, body, at(1, 7));
}

// A commentType of 0 is a comment, 1 a praise and 2 a closed post. A businessType of 0 titles the
// row "动态:", 1 titles it "帖子:", and another value such as 5 leaves the title bare. The header's
// sender, 9001, differs on purpose from the commenting user, 2003, whose name the row has to show.
KorvaIMMessagePtr postNotice(qint8 commentType, qint8 businessType, const QString &content)
{
    auto body = std::make_shared<DynamicCommentInfo>();
    body->commentType = commentType;
    body->businessType = businessType;
    body->commentContent = content;
    body->commentUser = user(2003, QStringLiteral("Bo"));
    body->title = QStringLiteral("雪后香山");
    return notice(69, body, at(1, 6), 9001);
}

// A negative commentId means the notice carries no comment record at all, which leaves the
// description as the row's only source of text. An id of 0 still writes a record: its text is
// shown, but the reply button stays away.
KorvaIMMessagePtr outingNotice(quint16 type, qint64 commentId, const QString &content, const QString &description)
{
    auto body = std::make_shared<MessageSubKRActivity>();
    body->activityID = 700;
    body->activityName = QStringLiteral("箭扣长城");
    body->operationUser = user(2004, QStringLiteral("Cy"));
    body->messageDescription = description;
    if (commentId >= 0) {
        CCommentInfo comment;
        comment.commentId = commentId;
        comment.commentContent = content;
        // The record is stored in encoded form, so the comment texts expected by the tests also
        // cover reading it back.
        body->commentInfo = comment.encodeWithCoder();
    }
    return notice(type, body, at(1, 8));
}

// For uid 2002, "Ann" and "谢谢" this gives "<@>2002_Ann</@>谢谢". The name and the rest go into one
// arg call, which fills both places in a single pass, so a percent sign with a digit inside the
// name is not taken for a placeholder.
QString mention(qint64 uid, const QString &name, const QString &rest)
{
    return QStringLiteral("<@>%1_%2</@>%3").arg(uid).arg(name, rest);
}

// Writes the taps of both row kinds into one list, in the order they arrive. The feed row's avatar
// has its own word, "feed head", so a tap can't be mistaken for the other delegate's. The tests
// declare the recorder before the cell, so it outlives the cell that points to it.
struct Recorder : TribeCommondMessageTableViewCellDelegate, DynamicMessageTableViewCellDelegate
{
    void tribeCommondMessageTableViewCellHeadBtnClick(TribeCommondMessageTableViewCell *, KorvaIMProfileButton *) override
    {
        calls << QStringLiteral("head");
    }
    void replayTribeOrDynamicTribeCommondMessageTableViewCell(TribeCommondMessageTableViewCell *) override
    {
        calls << QStringLiteral("reply");
    }
    void tapTribeOrDynamicTribeCommondMessageTableViewCell(TribeCommondMessageTableViewCell *) override
    {
        calls << QStringLiteral("item");
    }
    void dynamicMessageTableViewCellHeadBtnClick(DynamicMessageTableViewCell *, KorvaIMProfileButton *) override
    {
        calls << QStringLiteral("feed head");
    }
    QStringList calls;
};

class NoticeRowsTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        account_testing::markLoggedIn(1001, QStringLiteral("0a0b"));
        account_testing::useStoresOf(1001);
        // Now is frozen at 09:05 local time on 1 December, later than the notices built with at(1,
        // 6) to at(1, 8). The "今天" and "昨天" texts are worked out against this moment.
        platform::Clock::setNow(at(1, 9).toUTC());
    }
    void TearDown() override
    {
        // The frozen clock is shared by the whole process, so it has to run again before the next
        // test.
        platform::Clock::resume();
        PendariTest::TearDown();
    }
};

// Each kind fills the row as the message centre lists it; the reply button and the row's
// highlight go together.
TEST_F(NoticeRowsTest, EachKindShowsItsUserCommentAndItem)
{
    // Praise and reply are never both true in a case. Both are false for a collected track, an
    // unknown kind, a comment id of 0 and a missing comment record. An outing comment takes its
    // text from the record first, then from the description after its line break, then from the
    // whole description.
    const struct
    {
        const char *what;
        KorvaIMMessagePtr message;
        QString name;
        bool praise;
        bool reply;
        QString comment;
        QString title;
    } cases[] = {
        {"track praise", trackNotice(0, {}), "Ann", true, false, "", "轨迹:十里画廊"},
        {"track comment", trackNotice(1, QStringLiteral("路线很棒")), "Ann", false, true, "路线很棒", "轨迹:十里画廊"},
        {"album praise", trackNotice(2, {}, QStringLiteral("秋色")), "Ann", true, false, "", "专辑:秋色"},
        {"album comment", trackNotice(3, QStringLiteral("好看"), QStringLiteral("秋色")), "Ann", false, true, "好看", "专辑:秋色"},
        {"track collected", trackNotice(4, {}), "Ann", false, false, "Ann收藏了你的轨迹\"十里画廊\"", "轨迹:十里画廊"},
        {"unknown track kind", trackNotice(9, {}, QStringLiteral("X")), "Ann", false, false, "", "X"},
        {"post comment", postNotice(0, 0, QStringLiteral("拍得真好")), "Bo", false, true, "拍得真好", "动态:雪后香山"},
        {"post praise", postNotice(1, 0, {}), "Bo", true, false, "", "动态:雪后香山"},
        {"article comment", postNotice(0, 1, QStringLiteral("同去")), "Bo", false, true, "同去", "帖子:雪后香山"},
        {"other business", postNotice(0, 5, QStringLiteral("?")), "Bo", false, true, "?", "雪后香山"},
        {"outing praise", outingNotice(393, -1, {}, QStringLiteral("Cy赞了活动")), "Cy", true, false, "", "活动:箭扣长城"},
        {"outing comment", outingNotice(395, 12, QStringLiteral("几点集合"), QStringLiteral("Cy评论了活动\n几点集合")), "Cy", false,
         true, "几点集合", "活动:箭扣长城"},
        {"outing comment id 0", outingNotice(395, 0, QStringLiteral("几点集合"), {}), "Cy", false, false, "几点集合", "活动:箭扣长城"},
        {"outing comment from its description", outingNotice(395, 12, {}, QStringLiteral("Cy评论了活动\n带头灯")), "Cy", false, true,
         "带头灯", "活动:箭扣长城"},
        {"outing description without a break", outingNotice(395, 12, {}, QStringLiteral("Cy评论了活动")), "Cy", false, true,
         "Cy评论了活动", "活动:箭扣长城"},
        {"outing comment without its record", outingNotice(395, -1, {}, QStringLiteral("Cy评论了活动")), "Cy", false, false,
         "Cy评论了活动", "活动:箭扣长城"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh cell for each case keeps one kind from hiding a field the next forgot to set;
        // reuse has its own test below.
        TribeCommondMessageTableViewCell cell;
        cell.setMessage(c.message);
        EXPECT_EQ(cell.nameLabel()->text(), c.name);
        // The cell is never shown, so isVisible would be false for its children in each case.
        // isHidden tells whether the label itself was hidden.
        EXPECT_EQ(!cell.praiseLabel()->isHidden(), c.praise);
        EXPECT_EQ(!cell.replayButton()->isHidden(), c.reply);
        EXPECT_EQ(cell.selectionStyle(), c.reply ? platform::TableViewCell::SelectionStyle::Default
                                                 : platform::TableViewCell::SelectionStyle::None);
        EXPECT_EQ(cell.commentContent()->text(), c.comment);
        EXPECT_EQ(cell.mainTitleLabel()->text(), c.title);
        EXPECT_TRUE(std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(cell.headBtn()->profileInfo()));
    }
}

// A closed post is the service's notice: its logo and name, nothing offered, and taps on the
// avatar or the name send nothing; the comment and item taps still reach the delegate, which
// decides.
TEST_F(NoticeRowsTest, ClosedPostIsTheServicesNoticeAndTapsReportOnlyWhatHasAUser)
{
    Recorder recorder;
    TribeCommondMessageTableViewCell cell;
    cell.setDelegate(&recorder);
    // The body still names "Bo" as its user, so the service's name and the empty profile below
    // show that a closed post passes over that user.
    cell.setMessage(postNotice(2, 0, {}));
    EXPECT_EQ(cell.nameLabel()->text(), QStringLiteral("维克萨途岚宝"));
    EXPECT_FALSE(cell.headBtn()->profileInfo());
    EXPECT_EQ(cell.headBtn()->gender(), 0);
    EXPECT_TRUE(cell.praiseLabel()->isHidden());
    EXPECT_TRUE(cell.replayButton()->isHidden());
    cell.headBtn()->click();
    cell.tapNameLabel();
    EXPECT_TRUE(recorder.calls.isEmpty());

    // The same cell now has a user. The avatar and the name both report through the head callback,
    // which is why "head" is expected twice. The reply tap is called directly, because a praise
    // hides the button.
    cell.setMessage(trackNotice(0, {}));
    cell.headBtn()->click();
    cell.tapNameLabel();
    cell.tapReplayButton();
    cell.tapMainTitleLabel();
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("head"), QStringLiteral("head"), QStringLiteral("reply"),
                                           QStringLiteral("item")}))
        << "a praise's comment tap still asks the delegate";
}

// A leading mention is cut off with its name (what follows starts with the blank); where a
// whole text is shown, the name is the one stored for the uid, not the markup's.
TEST_F(NoticeRowsTest, MentionsAreStrippedOrShowTheStoredName)
{
    // The markup holds no blank between the closing tag and "谢谢"; the leading blank in the result
    // comes from the conversion.
    EXPECT_EQ(NoticeRowTexts::stripped(mention(2002, QStringLiteral("Ann"), QStringLiteral("谢谢"))), QStringLiteral(" 谢谢"));
    EXPECT_EQ(NoticeRowTexts::stripped(QStringLiteral("没有提到人")), QStringLiteral("没有提到人"));
    EXPECT_TRUE(NoticeRowTexts::stripped(QString()).isEmpty());

    // The store must know uid 2002 before the text is converted. The markup then calls the same
    // uid "管理员", so "@Ann" can only have come from the store.
    ContactMananger::manager()->saveUserInfo(user(2002, QStringLiteral("Ann")), false);
    EXPECT_EQ(NoticeRowTexts::withStoredMention(mention(2002, QStringLiteral("管理员"), QStringLiteral("快来"))),
              QStringLiteral("@Ann 快来"));
    EXPECT_EQ(NoticeRowTexts::withStoredMention(mention(3999, QStringLiteral("Zed"), QStringLiteral("快来"))),
              QStringLiteral("@Zed 快来"))
        << "an unknown uid keeps the markup's name";

    // The feed message row shows the display text, with the stored name.
    Recorder recorder;
    DynamicMessageTableViewCell row;
    row.setDelegate(&recorder);
    row.setMessage(postNotice(0, 0, mention(2002, QStringLiteral("管理员"), QStringLiteral("好的"))));
    EXPECT_EQ(row.titleLabel()->text(), QStringLiteral("Bo"));
    // Only the mention is checked, so the wording around it in the subtitle is free to change.
    EXPECT_TRUE(row.subTitleLabel()->text().contains(QStringLiteral("@Ann")));
    EXPECT_FALSE(row.subTitleLabel()->text().contains(QStringLiteral("管理员")));
    // The post notice is from 06:05 on the frozen day, and the hour is written without a leading
    // zero.
    EXPECT_EQ(row.timeLabel()->text(), QStringLiteral("今天 6:05"));
    row.headBtn()->click();
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("feed head")});
    EXPECT_EQ(row.height(), 75);
}

// The height is the measured text in the 14-point font at the screen width less 20, plus 135;
// the row lays itself out to the same height. Dates say "昨天" across a month's end.
TEST_F(NoticeRowsTest, HeightFollowsTheTextAndDatesCrossTheMonthsEnd)
{
    const double width = MenuSupport::screenWidth() - 20;
    // One character measured with the same font and width as the row gives the height of a single
    // line, so the expected heights follow the font in use instead of a fixed pixel count.
    const double line = std::ceil(TextSizing::adaptiveLabelMultipleLinesSizeWith(QStringLiteral("好"), 14, width).height());
    const KorvaIMMessagePtr oneLine = trackNotice(1, QStringLiteral("好"));
    EXPECT_EQ(TribeCommondMessageTableViewCell::cellHeightForMessage(oneLine), 135 + line);
    // The sentence has 19 characters, so eight of them make 152. How many lines that fills depends
    // on the font, so the test below asks only for more than three.
    const QString longText = QString(QStringLiteral("第二段碎石多，建议带登山杖和足够的水。")).repeated(8);
    const KorvaIMMessagePtr manyLines = postNotice(0, 0, longText);
    EXPECT_GT(TribeCommondMessageTableViewCell::cellHeightForMessage(manyLines), 135 + 3 * line);

    TribeCommondMessageTableViewCell cell;
    // The width must be set before the message, since the text wraps to it. The starting height of
    // 10 is far too small, so the match below shows that setting the message resized the row.
    cell.resize(int(MenuSupport::screenWidth()), 10);
    cell.setMessage(manyLines);
    // The computed height can have a fraction while a widget's height is whole, so the row rounds
    // up.
    EXPECT_EQ(cell.height(), int(std::ceil(TribeCommondMessageTableViewCell::cellHeightForMessage(manyLines))));

    KorvaIMMessagePtr lastMonth = trackNotice(1, QStringLiteral("好"));
    // This is 21:01 on 30 November, 12 hours and 4 minutes before the frozen now. Fewer than 24
    // hours have gone, yet the row must say "昨天", so the calendar day counts; subtracting day
    // numbers, 1 from 30, would also go wrong here.
    lastMonth->messageHeader().time = QDateTime(QDate(2026, 11, 30), QTime(21, 1));
    cell.setMessage(lastMonth);
    EXPECT_EQ(cell.timeLabel()->text(), QStringLiteral("昨天 21:01"));
}

// A reused row takes every field of its new kind; a notice of another type empties the row
// rather than leave the last notice's user and text on it.
TEST_F(NoticeRowsTest, ReusedRowsTakeTheNewKindAndOtherTypesKeepTheRow)
{
    TribeCommondMessageTableViewCell cell;
    // The closed post leaves the row without a user or a reply button, so the outing comment that
    // follows has to bring both back.
    cell.setMessage(postNotice(2, 0, {}));
    cell.setMessage(outingNotice(395, 12, QStringLiteral("几点集合"), {}));
    EXPECT_EQ(cell.nameLabel()->text(), QStringLiteral("Cy"));
    EXPECT_TRUE(cell.headBtn()->profileInfo());
    EXPECT_FALSE(cell.replayButton()->isHidden());
    // With neither a comment record nor a description there is no text to fall back on, so the
    // previous "几点集合" must be cleared.
    cell.setMessage(outingNotice(393, -1, {}, {}));
    EXPECT_TRUE(cell.commentContent()->text().isEmpty()) << "a praise of an outing clears the comment";
    EXPECT_TRUE(cell.replayButton()->isHidden());

    auto other = std::make_shared<MessageTextBody>();
    other->text = QStringLiteral("别的");
    // Type 400 with a plain text body stands for a notice the row has no layout for.
    const KorvaIMMessagePtr unknown = notice(400, other, at(1, 8));
    // The row is filled first, so that the empty fields below prove clearing and not just a new
    // cell's defaults.
    cell.setMessage(outingNotice(395, 12, QStringLiteral("几点集合"), {}));
    cell.setMessage(unknown);
    // The row still holds the notice it was given, though it shows nothing of it.
    EXPECT_EQ(cell.message(), unknown);
    EXPECT_TRUE(cell.nameLabel()->text().isEmpty());
    EXPECT_FALSE(cell.headBtn()->profileInfo());
    EXPECT_TRUE(cell.timeLabel()->text().isEmpty());
    EXPECT_TRUE(cell.praiseLabel()->isHidden());
    EXPECT_TRUE(cell.replayButton()->isHidden());
    EXPECT_TRUE(cell.commentContent()->text().isEmpty());
    EXPECT_TRUE(cell.mainTitleLabel()->text().isEmpty());

    DynamicMessageTableViewCell row;
    row.setMessage(postNotice(0, 0, QStringLiteral("拍得真好")));
    row.setMessage(unknown);
    EXPECT_TRUE(row.titleLabel()->text().isEmpty());
    EXPECT_TRUE(row.subTitleLabel()->text().isEmpty());
    EXPECT_FALSE(row.headBtn()->profileInfo());
}

// The rows as the list shows them.
TEST_F(NoticeRowsTest, RowsLookLikeTheList)
{
    QWidget page;
    page.resize(int(MenuSupport::screenWidth()), 640);
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    page.setPalette(palette);
    // Rows are stacked by their own heights. Each gets its width first, then its message, and only
    // then is its height read, because setting the message fixes the height. The gap of 10 lets
    // the grey page show between rows.
    int y = 0;
    for (const KorvaIMMessagePtr &message :
         {trackNotice(1, QStringLiteral("路线很棒，下次一起")), postNotice(1, 0, {}), postNotice(2, 0, {}),
          outingNotice(395, 12, QStringLiteral("几点集合"), {})}) {
        // The page is the parent, so it deletes the rows when it goes out of scope.
        auto *cell = new TribeCommondMessageTableViewCell(&page);
        cell->resize(page.width(), 10);
        cell->setMessage(message);
        cell->move(0, y);
        y += cell->height() + 10;
    }
    auto *feedRow = new DynamicMessageTableViewCell(&page);
    feedRow->setMessage(postNotice(0, 0, QStringLiteral("拍得真好")));
    feedRow->move(0, y);
    // The page is cut to the bottom of the last row before it is drawn, so the picture has no
    // empty tail.
    page.resize(page.width(), y + feedRow->height());
    page.show();
    testing_support::renderToPng(page, QStringLiteral("Feed/NoticeRows"));
}

} // namespace
