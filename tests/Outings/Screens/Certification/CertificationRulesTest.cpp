// The certification rules without screens: how a draft merges over the server's copy, the
// format checks and the submission's order of missing items, the row layout, the draft file
// (enciphered, owner-only, gone at sign-out) and the 'U' pushes turned into notices.

#include "Outings/Services/Business/OutingBusinessFixture.h"

#include "Account/Services/UserAccountHttpHelper.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Outings/Services/Certification/GuideBusinessHandler.h"
#include "Outings/Screens/Certification/LeaderCertifyCellModel.h"
#include "Outings/Services/Certification/LeaderCertifyDraftStore.h"
#include "Outings/Logic/Certification/LeaderCertifyLogic.h"
#include "Platform/UI/ImageView.h"
#include "Outings/Screens/Certification/LeaderCertifyTableViewCell.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>

using LeaderCertifyLogic::TextRow;
using testing_support::waitUntil;

namespace {

// An empty string stands for a field that this copy does not have.
GuideInfoPtr info(const QString &nickname, const QString &name, const QString &mobile)
{
    auto made = std::make_shared<GuideInfo>();
    made->nickname = nickname;
    made->name = name;
    made->mobile = mobile;
    return made;
}

// Everything an application needs, so that one field at a time can be taken away.
GuideInfo completeApplication()
{
    GuideInfo full;
    full.nickname = QStringLiteral("山野");
    full.name = QStringLiteral("李青");
    full.mobile = QStringLiteral("13912345678");
    full.cardcode = QStringLiteral("11010519900101123X");
    full.picture_front = 11;
    full.picture_back = 12;
    full.picture_handler = 13;
    full.cityname = QStringLiteral("杭州");
    full.email = QStringLiteral("li@example.com");
    full.qq = QStringLiteral("123456");
    full.resume = std::make_shared<NewOutingResume>();
    full.resume->outingFootprint = QStringLiteral("2019 年穿越鳌太");
    return full;
}

} // namespace

TEST(LeaderCertifyLogicTest, TheDraftWinsFieldByFieldThenTheServerThenTheAccount)
{
    // The draft has a name, a QQ number and the back photo. The server's copy overlaps it in the
    // name and the back photo, and neither has a mobile number, so each step of the precedence is
    // met at least once.
    auto draft = info(QString(), QStringLiteral("草稿姓名"), QString());
    draft->qq = QStringLiteral("888");
    draft->picture_back = 21;
    auto stored = info(QStringLiteral("服务器昵称"), QStringLiteral("服务器姓名"), QString());
    stored->gender = GuideInfo::GenderFemale;
    stored->picture_front = 31;
    stored->picture_back = 32;
    stored->email = QStringLiteral("s@example.com");
    stored->resume = std::make_shared<NewOutingResume>();
    stored->resume->guideStyle = QStringLiteral("稳");

    // The last two arguments are the account's name and phone, used where neither copy has a
    // value.
    const GuideInfoPtr merged = LeaderCertifyLogic::mergeDraft(draft, stored, QStringLiteral("账号名"), QStringLiteral("13800000000"));
    EXPECT_EQ(merged->name, QStringLiteral("草稿姓名")) << "what the user typed wins over the server";
    EXPECT_EQ(merged->nickname, QStringLiteral("服务器昵称"));
    EXPECT_EQ(merged->mobile, QStringLiteral("13800000000")) << "neither has one: the account's phone";
    EXPECT_EQ(merged->gender, GuideInfo::GenderFemale);
    // The draft's front photo id was not set, so the server's 31 comes through, while for the back
    // photo the draft's 21 beats the server's 32.
    EXPECT_EQ(merged->picture_front, 31);
    EXPECT_EQ(merged->picture_back, 21);
    EXPECT_EQ(merged->qq, QStringLiteral("888"));
    EXPECT_EQ(merged->email, QStringLiteral("s@example.com"));
    // Neither copy sets a card type above; the result is an ID card all the same.
    EXPECT_EQ(merged->cardtype, GuideInfo::kCardTypeIdCard);
    ASSERT_TRUE(merged->resume);
    EXPECT_EQ(merged->resume->guideStyle, QStringLiteral("稳"));
    // The résumé is held by a shared pointer. Had the merge passed on the server's pointer, this
    // write would change the stored copy as well.
    merged->resume->guideStyle = QStringLiteral("改");
    EXPECT_EQ(stored->resume->guideStyle, QStringLiteral("稳")) << "the merge edits a copy";

    // Both copies may be null. The result is still a full object with an empty résumé, so a caller
    // can use resume without checking it first.
    const GuideInfoPtr nothing = LeaderCertifyLogic::mergeDraft(nullptr, nullptr, QStringLiteral("账号名"), QStringLiteral("139"));
    EXPECT_EQ(nothing->nickname, QStringLiteral("账号名"));
    EXPECT_EQ(nothing->mobile, QStringLiteral("139"));
    EXPECT_EQ(nothing->gender, GuideInfo::GenderMale);
    ASSERT_TRUE(nothing->resume);
    EXPECT_FALSE(nothing->resume->hasText());
}

TEST(LeaderCertifyLogicTest, FormatChecksOfTheTextRows)
{
    // An empty mobile number passes, because a missing value is the business of
    // missingItemMessage(). The card check looks at the shape: it takes a lower-case x, and this
    // number's weighted sum, 142 mod 11 = 10, would call for a 2. A mail address needs a dot in
    // its domain. The QQ check ignores white space around the number and accepts a minus sign and
    // twenty digits, but no letter. The name has no format rule.
    const struct
    {
        TextRow row;
        const char *text;
        const char *message; // null: accepted
    } cases[] = {
        {TextRow::Mobile, "13912345678", nullptr},
        {TextRow::Mobile, "1391234567", "手机号码格式不正确"},
        {TextRow::Mobile, "", nullptr},
        {TextRow::CardCode, "11010519900101123x", nullptr},
        {TextRow::CardCode, "1101051990010112", "身份证格式不正确"},
        {TextRow::Email, "li@example.com", nullptr},
        {TextRow::Email, "li@example", "邮箱格式不正确"},
        {TextRow::QQ, " 123456 \n", nullptr},
        {TextRow::QQ, "-42", nullptr},
        {TextRow::QQ, "99999999999999999999", nullptr},
        {TextRow::QQ, "12a45", "QQ格式不正确"},
        {TextRow::Name, "随便什么", nullptr},
    };
    for (const auto &c : cases) {
        const auto message = LeaderCertifyLogic::formatMessage(c.row, QString::fromUtf8(c.text));
        // value_or() turns an absent message into an empty string, so a missing refusal fails the
        // comparison instead of throwing.
        if (c.message)
            EXPECT_EQ(message.value_or(QString()), QString::fromUtf8(c.message)) << c.text;
        else
            EXPECT_FALSE(message) << c.text;
    }
}

TEST(LeaderCertifyLogicTest, TheFirstMissingItemIsReportedInTheFormsOrder)
{
    // The second argument is the consent to the agreement. With everything filled in and consent
    // given there is no message.
    EXPECT_FALSE(LeaderCertifyLogic::missingItemMessage(completeApplication(), true));
    const struct
    {
        // The first case removes both the nickname and the name, which shows that the nickname is
        // reported first. Taking away one of the three photos is enough to be asked for all of
        // them.
        std::function<void(GuideInfo &)> takeAway;
        const char *message;
    } cases[] = {
        {[](GuideInfo &i) { i.nickname.clear(); i.name.clear(); }, "请输入昵称"},
        {[](GuideInfo &i) { i.name.clear(); }, "请输入姓名"},
        {[](GuideInfo &i) { i.mobile.clear(); }, "请输入手机号码"},
        {[](GuideInfo &i) { i.cardcode.clear(); }, "请输入身份证号"},
        {[](GuideInfo &i) { i.picture_handler = 0; }, "请上传三张证件照片"},
        {[](GuideInfo &i) { i.cityname.clear(); }, "请选择居住城市"},
        {[](GuideInfo &i) { i.email.clear(); }, "请输入Email"},
        {[](GuideInfo &i) { i.qq.clear(); }, "请输入QQ"},
        {[](GuideInfo &i) { i.resume->outingFootprint.clear(); }, "请添加户外足迹"},
    };
    for (const auto &c : cases) {
        GuideInfo application = completeApplication();
        // Copying a GuideInfo copies the pointer to its résumé, not the résumé. The copy gives the
        // footprint case an object of its own to clear.
        application.resume = application.resume->copy();
        c.takeAway(application);
        EXPECT_EQ(LeaderCertifyLogic::missingItemMessage(application, true).value_or(QString()), QString::fromUtf8(c.message));
    }
    // Nothing is missing here, so the message comes from the consent alone.
    EXPECT_EQ(LeaderCertifyLogic::missingItemMessage(completeApplication(), false).value_or(QString()),
              QStringLiteral("请阅读并同意申请协议"));

    // The JSON is parsed back, so the check is on keys and values and does not depend on the order
    // or spacing of the text.
    const QVariantMap sent = QJsonDocument::fromJson(LeaderCertifyLogic::applicationData(completeApplication())).toVariant().toMap();
    EXPECT_EQ(sent.value("cardcode").toString(), QStringLiteral("11010519900101123X"));
    EXPECT_EQ(sent.value("picture_handler").toLongLong(), 13);
    EXPECT_FALSE(sent.contains("resume")) << "the résumé texts travel by their own request";
}

TEST(LeaderCertifyLogicTest, WhoMayOpenTheForm)
{
    // With no status at all the form stays closed, with a title that says the conditions are not
    // met.
    EXPECT_EQ(LeaderCertifyLogic::refusalForStatus(nullptr).value().title, QStringLiteral("未达到申请条件"));
    auto revoked = std::make_shared<GuideAuthentication>();
    revoked->status = GuideAuthentication::StatusRevoked;
    // The days left go into the message and also decide the refusal: 12 refuses, while 0 opens the
    // form again though the status is still revoked.
    revoked->days = 12;
    const auto refusal = LeaderCertifyLogic::refusalForStatus(revoked);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, QStringLiteral("您认证的领队身份已被取消，12天后才能重新提交申请"));
    revoked->days = 0;
    EXPECT_FALSE(LeaderCertifyLogic::refusalForStatus(revoked)) << "the waiting time is over";
    auto refused = std::make_shared<GuideAuthentication>();
    // A status of 4 does not keep the user from applying again.
    refused->status = 4;
    EXPECT_FALSE(LeaderCertifyLogic::refusalForStatus(refused));
}

TEST(LeaderCertifyCellModelTest, FramesFollowTheTexts)
{
    // The model is made for a row width of 375, and the frames below are computed from it.
    LeaderCertifyCellModel row(375);
    row.title = QStringLiteral("姓 名");
    row.subTitle = QStringLiteral("李青");
    row.updateFrames();
    EXPECT_EQ(row.cellHeight(), 50);
    // Beside a title the value starts at 90. Its width is what the arrow's 35 and a gap of 8 leave
    // over: 375 - 35 - 90 - 8 = 242. The arrow then begins at 375 - 35 = 340.
    EXPECT_EQ(row.subTitleFrame(), QRectF(90, 18, 375 - 35 - 90 - 8, 15));
    EXPECT_EQ(row.arrowFrame(), QRectF(340, 0, 35, 50));
    row.subTitle2 = QStringLiteral("手机号码格式不正确");
    row.updateFrames();
    // The second line adds 13 to the height of 50.
    EXPECT_EQ(row.cellHeight(), 63);
    row.subTitle2.clear();
    // The frames are worked out anew from the current texts on each call, so a height that had
    // grown shrinks back once the hint is cleared.
    row.updateFrames();
    EXPECT_EQ(row.cellHeight(), 50);

    LeaderCertifyCellModel untitled(375);
    // 6 characters repeated 80 times make 480, far more than fits, so the height runs into the
    // limit checked below.
    untitled.detailText = QStringLiteral("很长的说明。").repeated(80);
    untitled.updateFrames();
    EXPECT_EQ(untitled.subTitleFrame().x(), 15);
    // Without a title the value moves left to 15 and gains the space: 375 - 35 - 15 - 8 = 317.
    EXPECT_EQ(untitled.subTitleFrame().width(), 375 - 35 - 15 - 8);
    EXPECT_EQ(untitled.subTitleFrame().height(), 0) << "no value, no placeholder";
    EXPECT_EQ(untitled.detailTextFrame().y(), 18) << "no gap under empty lines";
    EXPECT_EQ(untitled.detailTextFrame().height(), LeaderCertifyCellModel::kDetailMaxHeight);
}

class LeaderCertifyCellTest : public PendariTest
{
};

TEST_F(LeaderCertifyCellTest, AReusedRowKeepsNothingOfItsPreviousModel)
{
    // The first model sets a colour, a hint and an arrow, all of which the second leaves out.
    // Anything the cell does not reset would therefore show up after the switch.
    auto first = std::make_shared<LeaderCertifyCellModel>(375);
    first->title = QStringLiteral("证件照片");
    first->subTitle = QStringLiteral("已上传");
    first->subTitleColor = QColor(212, 175, 116);
    first->subTitle2 = QStringLiteral("提示");
    first->isShowArrow = true;
    first->updateFrames();
    auto second = std::make_shared<LeaderCertifyCellModel>(375);
    second->title = QStringLiteral("姓 名");
    second->placeholder = QStringLiteral("输入真实姓名");
    second->selectionStyle = platform::TableViewCell::SelectionStyle::None;
    second->updateFrames();

    LeaderCertifyTableViewCell cell;
    cell.resize(375, 63);
    cell.setCellModel(first);
    // isHidden() is used because the cell itself is not on screen; isVisible() would be false for
    // the arrow in either state.
    EXPECT_FALSE(cell.arrowView()->isHidden());
    EXPECT_EQ(cell.subTitleLabel()->text(), QStringLiteral("已上传"));
    // The style sheet carries the colour with its alpha, here #ffd4af74.
    EXPECT_TRUE(cell.subTitleLabel()->styleSheet().contains(QColor(212, 175, 116).name(QColor::HexArgb)));
    cell.setCellModel(second);
    EXPECT_TRUE(cell.arrowView()->isHidden());
    EXPECT_EQ(cell.subTitleLabel()->text(), QStringLiteral("输入真实姓名")) << "the placeholder stands in for an empty value";
    EXPECT_FALSE(cell.subTitleLabel()->styleSheet().contains(QColor(212, 175, 116).name(QColor::HexArgb)));
    EXPECT_TRUE(cell.subTitle2Label()->text().isEmpty());
    EXPECT_EQ(cell.selectionStyle(), platform::TableViewCell::SelectionStyle::None);
    EXPECT_EQ(cell.subTitle2Label()->geometry().height(), 0);
}

class LeaderCertifyDraftTest : public PendariTest
{
};

TEST_F(LeaderCertifyDraftTest, TheDraftIsEncipheredOwnerOnlyAndGoneAtSignOut)
{
    GuideInfo draft = completeApplication();
    // 631152000 seconds is midnight of 1990-01-01 in UTC.
    draft.birthday = QDateTime::fromSecsSinceEpoch(631152000, QTimeZone::utc());
    ASSERT_TRUE(LeaderCertifyDraftStore::writeDraft(7, draft));
    const QString path = LeaderCertifyDraftStore::draftPath(7);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("EditingGuideInfo7"));
    // Qt reports the rights of the owner and those of the current user separately. The test owns
    // the file, so both pairs appear, and the absence of group and other flags is the point of the
    // comparison.
    EXPECT_EQ(QFileInfo(path).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)
        << "nobody but the owner reads it";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The search looks for the UTF-8 form of each value in the raw bytes of the file.
    for (const QString &secret : {draft.cardcode, draft.mobile, draft.name})
        EXPECT_FALSE(bytes.contains(secret.toUtf8())) << "in clear: " << secret.toStdString();

    const GuideInfoPtr read = LeaderCertifyDraftStore::readDraft(7);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->cardcode, draft.cardcode);
    EXPECT_EQ(read->picture_handler, 13);
    EXPECT_EQ(read->birthday, draft.birthday);
    ASSERT_TRUE(read->resume);
    EXPECT_EQ(read->resume->outingFootprint, draft.resume->outingFootprint);
    // The user id is part of the file name, so the draft of user 7 is not found for user 8.
    EXPECT_FALSE(LeaderCertifyDraftStore::readDraft(8)) << "one draft per user";

    // A damaged file reads as no draft.
    QByteArray damaged = bytes;
    // XOR with a value other than 0 is sure to change the byte. The length stays the same, so the
    // damage has to be noticed from the content.
    damaged[damaged.size() - 3] = char(damaged.at(damaged.size() - 3) ^ 0x5A);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
    // Closing writes the bytes out before the store reads the file.
    file.close();
    EXPECT_FALSE(LeaderCertifyDraftStore::readDraft(7));

    ASSERT_TRUE(LeaderCertifyDraftStore::writeDraft(7, draft));
    // A second user's draft shows that signing out removes the drafts of both users, not just one.
    ASSERT_TRUE(LeaderCertifyDraftStore::writeDraft(9, draft));
    // The handler has to be listening before the note is posted. The files are checked right after
    // the post, without waiting, so the removal is expected to happen within it.
    GuideBusinessHandler::sharedInstance().prepareForHandle();
    platform::NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(LeaderCertifyDraftStore::draftPath(9)));
    EXPECT_FALSE(LeaderCertifyDraftStore::readDraft(7));
    // The handler is a shared instance; stopping it keeps it from reacting to the notes of later
    // tests.
    GuideBusinessHandler::stopHandler();
}

namespace {

// Feeds pushes to the handler through the notification center, without a socket, and collects the
// results it broadcasts.
class GuidePushTest : public OutingBusinessTest
{
protected:
    void SetUp() override
    {
        OutingBusinessTest::SetUp();
        // The observer captures this, so the token is kept to remove it in TearDown, before the
        // fixture goes away.
        m_token = platform::NotificationCenter::defaultCenter().observe<GuideAuthenticationResponseNote>(
            [this](const GuideAuthenticationResponseNote &note) { responses.append(note.success); });
        GuideBusinessHandler::sharedInstance().prepareForHandle();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the handler stops first, so it cannot post to
        // an observer that is about to go.
        GuideBusinessHandler::stopHandler();
        platform::NotificationCenter::defaultCenter().removeObserver(m_token);
        OutingBusinessTest::TearDown();
    }
    void deliver(quint8 module, quint8 operation, const QByteArray &body)
    {
        const KorvaneIMPackageSend package = push(module, operation, body);
        platform::NotificationCenter::defaultCenter().post(SeverDataPushNote{std::make_shared<KorvaneIMPackageSend>(package)});
    }
    // The body of a result push: one byte for the outcome, one for the level, then the remark. The
    // values carry no names, so the order has to match what the handler reads.
    static QByteArray result(qint8 passed, qint8 level, const QString &remark)
    {
        KorvaneIMPackageData data;
        data.addByteData(passed);
        data.addByteData(level);
        data.addStringData(remark);
        return data.data();
    }

    QList<bool> responses; // each result's success

private:
    quint64 m_token = 0;
};

} // namespace

TEST_F(GuidePushTest, EachPushBecomesOneStoredNoticeAndResultsAreBroadcast)
{
    // Registered twice, still handled once.
    GuideBusinessHandler::sharedInstance().prepareForHandle();
    // The body of a revocation is an integer with the days to wait, followed by the reason; both
    // return in the notice as 30天 and 多次违规.
    KorvaneIMPackageData revoked;
    revoked.addIntData(30);
    revoked.addStringData(QStringLiteral("多次违规"));
    // Operation 23 is the invitation, 27 the result and 31 the revocation. For a result, 1 means
    // passed, while 2, 0 and an empty body all count as not passed. A remark is added as a second
    // line to a refusal and left out if empty; the remark of a passed application does not appear
    // in the text.
    const struct
    {
        quint8 operation;
        QByteArray body;
        quint16 type;
        const char *text;
        int success; // -1: no broadcast
    } cases[] = {
        {23, {}, 440, "鉴于您优秀的领队能力，我们邀请您认证领队身份！", -1},
        {27, result(1, 3, QStringLiteral("欢迎")), 441, "您的领队认证申请已通过", 1},
        {27, result(2, 0, QStringLiteral("照片不清晰")), 442,
         "由于您的资料不够完善，领队认证申请未能通过，如有疑问，请联系管理员\n备注：照片不清晰", 0},
        {27, result(0, 0, QString()), 442, "由于您的资料不够完善，领队认证申请未能通过，如有疑问，请联系管理员", 0},
        {31, revoked.data(), 0, "您认证的领队身份已被取消，30天后才能重新申请认证。\n理由：多次违规", -1},
        {27, QByteArray(), 442, "由于您的资料不够完善，领队认证申请未能通过，如有疑问，请联系管理员", 0},
    };
    int expectedNotices = 0;
    for (const auto &c : cases) {
        // Taken before the push, so the later check counts what this push alone has added; a push
        // handled twice would add two.
        const qsizetype before = responses.size();
        deliver('U', c.operation, c.body);
        ++expectedNotices;
        // The notice is waited for rather than read at once, and the number goes on counting over
        // all cases.
        ASSERT_TRUE(waitUntil([&] { return notices()->received().size() == expectedNotices; })) << int(c.operation);
        const KorvaIMMessagePtr notice = notices()->received().last();
        EXPECT_EQ(notice->messageHeader().messageType, c.type);
        EXPECT_EQ(notice->textBody().value_or(QString()), QString::fromUtf8(c.text));
        if (c.success < 0) {
            EXPECT_EQ(responses.size(), before);
        } else {
            // Stops the test here if nothing came, since last() must not be called on an empty
            // list.
            ASSERT_EQ(responses.size(), before + 1);
            EXPECT_EQ(responses.last(), c.success == 1);
        }
    }
    // Another operation of the module, or another module: nothing here.
    deliver('U', 25, {});
    // The operation is one the handler knows, but under another module, so both have to match.
    deliver('O', 23, {});
    // Asked directly as well, because a notice that arrives late would not yet be seen in the
    // count checked below.
    EXPECT_FALSE(GuideBusinessHandler::noticeForPush(push('U', 25, {})));
    EXPECT_FALSE(GuideBusinessHandler::noticeForPush(push('O', 23, {})));
    EXPECT_EQ(notices()->received().size(), expectedNotices);
}
