/*
 * Checks the profile home header in two ways: static layout and text functions are fed tables of
 * inputs with hand-computed results, and real widgets are shown, filled with user data and read
 * back through their accessors. The fixture writes a small region file, turns animation off and
 * collects the heights a header reports, so a test can compare the widget's size with the last
 * report. Data goes in through the setters or a counters reply, events are then processed so that
 * layout settles, and geometry, texts and taps are compared. The numbers assume a 375-point width,
 * and most tests also save a picture.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Controls/Icons/Icons.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Navigation/Services/Districts/AreaResource.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Profile/Screens/HomeHeader/FriendHeaderView.h"
#include "Profile/Screens/HomeHeader/GuideTagListView.h"
#include "Profile/Screens/HomeHeader/ImpressionViewController.h"
#include "Profile/Logic/HomeHeader/UserHomeHeaderLogic.h"
#include "Profile/Screens/HomeHeader/UserHomeHeaderView.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Kit/Rows/StarRateAndCommentNumView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using testing_support::renderToPng;

namespace {

// Three nested levels, so that a place id can be resolved at different depths: 111 gives the full
// path of three names, while 11 stops at the city. The tests' placeID values must exist in this
// tree.
const char *kHomeHeaderAreas = R"([
  {"id": 1, "name": "湖北省", "children": [
     {"id": 11, "name": "武汉市", "city": true, "children": [{"id": 111, "name": "武昌区"}]}]}
])";

// Expected numbers below derive from this width, so changing it breaks them: 351 is 375 - 24, 225
// is 375 - 150, and a cover pulled by 40 is 375 + 40 = 415 wide.
constexpr int kHomeHeaderScreenWidth = 375;

KorvaIMUserInfoPtr homeHeaderUser(qint64 uid, const QString &nick)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = uid;
    user->nickName = nick;
    user->userName = QStringLiteral("user%1").arg(uid);
    return user;
}

// Replaces the whole setting record of the user, so anything set there earlier is lost. Status 3
// is the certified value in these tests; 2 is pending and does not count.
void homeHeaderCertify(const KorvaIMUserInfoPtr &user, int status)
{
    user->userSettingInfo = std::make_shared<UserSettingInfo>();
    user->userSettingInfo->guideAuthentication = QVariantMap{{QStringLiteral("status"), status}};
}

// Builds entries in the map form that KRImpression is parsed from. The word repeats after seven
// entries, so the suffix i / 7 + 1 keeps the contents distinct: entry 0 ends in 1, entry 7 has the
// same word but ends in 2. The num value cycles from 1 to 9, so entry 9 is back at 1.
QVariantList homeHeaderImpressions(int count)
{
    static const char *const words[] = {"耐心", "专业", "路线熟", "照顾队员", "风趣", "准时", "靠谱"};
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(QVariantMap{{QStringLiteral("content"), QString::fromUtf8(words[i % 7]) + QString::number(i / 7 + 1)},
                                {QStringLiteral("num"), i % 9 + 1}});
    return list;
}

// Goes through the dictionary initialiser rather than setting fields, so the tests exercise the
// same parsing as a server reply. With zero impressions the key is left out entirely instead of
// holding an empty list.
KRAppraiseInfoPtr homeHeaderAppraise(double score, qint64 num, int impressions)
{
    QVariantMap dictionary{{QStringLiteral("appraiseBaseInfo"),
                            QVariantMap{{QStringLiteral("score"), score}, {QStringLiteral("appraiseNum"), num}}}};
    if (impressions > 0)
        dictionary.insert(QStringLiteral("outingImpressions"), homeHeaderImpressions(impressions));
    return KRAppraiseInfo::initWithDictionary(dictionary);
}

// Empty strings are valid arguments and stand for sections the leader has not filled in; three
// empty ones give a résumé object that is present but counts as none.
NewOutingResumePtr homeHeaderResume(const QString &footprint, const QString &style, const QString &other)
{
    auto resume = std::make_shared<NewOutingResume>();
    resume->outingFootprint = footprint;
    resume->guideStyle = style;
    resume->otherDesc = other;
    return resume;
}

} // namespace

class HomeHeaderTest : public PendariTest
{
protected:
    // The file is closed before its path is handed over, because QFile buffers writes and a reader
    // could otherwise find it incomplete. If it cannot be opened, the assertion ends SetUp and the
    // test body does not run. Animation is off so that final geometry can be read straight after
    // events are processed.
    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Animation::setEnabled(false);
        m_areaPath = home() + QStringLiteral("/area.json");
        QFile file(m_areaPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kHomeHeaderAreas);
        file.close();
        AreaResource::setAreaPath(m_areaPath);
    }
    // Undoes what outlives a single test: the route, the area path and the animation switch are
    // process-wide. The route must be emptied because a test may have installed a lambda that
    // refers to its own local variables, which are gone by now. The window goes first, while the
    // rest of the setup still stands.
    void TearDown() override
    {
        window.reset();
        OutingsRoutes::shared().openLeaderResume.install({});
        AreaResource::setAreaPath({});
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    // A header as the home page makes it, shown so that it lays itself out, following its own
    // height reports as the page does.
    std::unique_ptr<UserHomeHeaderView> makeHeader()
    {
        auto header = std::make_unique<UserHomeHeaderView>(QRectF(0, 0, kHomeHeaderScreenWidth, UserHomeHeaderLogic::kInitialHeight));
        // Installed before the header is shown, so reports from the first layout are recorded too.
        // The list is shared by the headers a test makes, which is why tests look at the last
        // entry and not at the number of entries.
        header->heightUpdatedBlock = [this](UserHomeHeaderView *, double height) { heights.append(height); };
        header->show();
        QApplication::processEvents();
        return header;
    }

    // Puts the root inside a navigation controller, so that a page pushed from it can be found as
    // the top view controller. Tests that open a page or route call this before handing the root
    // to the header as host.
    void showInWindow(platform::ViewController *root)
    {
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        navigation = new platform::NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        QApplication::processEvents();
    }

    QString m_areaPath;
    // Heights in the order reported; the last one should match the header's present height.
    QList<double> heights;
    std::unique_ptr<platform::Window> window;
    // Plain pointer for looking at the navigation stack; it stays null until showInWindow has run,
    // so tests without a window must not use it.
    platform::NavigationController *navigation = nullptr;
};

// Works on the static functions alone, so no widget or font influences the numbers.
TEST_F(HomeHeaderTest, GeometryOfTheHeaderFollowsTheSignatureAndTheSection)
{
    struct SignatureCase { double fitted; QRectF want; const char *why; };
    // The bottom edge stays at 120 while the top moves. A fitted height of 15 becomes 15 + 3 = 18
    // and starts at 120 - 18 = 102; 30 becomes 33 and starts at 87. Zero gets no extra 3 points.
    const SignatureCase signatures[] = {
        {0, QRectF(85, 120, 220, 0), "no signature: 0 high, 5 points above the cover's edge"},
        {15, QRectF(85, 102, 220, 18), "one line grows upwards by its height and 3"},
        {30, QRectF(85, 87, 220, 33), "two lines grow further up"},
    };
    for (const SignatureCase &c : signatures)
        EXPECT_EQ(UserHomeHeaderLogic::signatureFrame(kHomeHeaderScreenWidth, c.fitted), c.want) << c.why;

    const QRectF bare = UserHomeHeaderLogic::signatureFrame(kHomeHeaderScreenWidth, 0);
    // The name's top is the signature's top less its height and 1 more point: 120 - 20 - 1 = 99.
    EXPECT_EQ(UserHomeHeaderLogic::nameFrame(kHomeHeaderScreenWidth, QSizeF(90, 20), bare), QRectF(85, 99, 90, 20))
        << "the name sits directly above an empty signature";
    // The position uses the larger of 20 and the text height, while the frame keeps the real
    // height of 14. The top is therefore still 99, and the width is cut from 400 to 375 - 150 =
    // 225.
    EXPECT_EQ(UserHomeHeaderLogic::nameFrame(kHomeHeaderScreenWidth, QSizeF(400, 14), bare), QRectF(85, 99, 225, 14))
        << "a short font still keeps 20 points above; the width stops at W - 150";
    // The medal starts 11 points right of the signature, 85 + 220 + 11 = 316, and shares its
    // bottom edge: 120 - 19 = 101.
    EXPECT_EQ(UserHomeHeaderLogic::medalFrame(bare), QRectF(316, 101, 48, 19));

    struct HeightCase { double section; double want; const char *why; };
    // Without a section the height is 125 for the cover, 32 for the content strip and 90 for the
    // menu, 247 together. A section adds its own height and 15 points more, so 81 gives 247 + 15 +
    // 81 = 343. The 15 points must vanish with the section.
    const HeightCase heightsCases[] = {
        {0, 247, "no leader section"},
        {81, 343, "a certified leader without ratings"},
        {100, 362, "a section of 100 points"},
    };
    for (const HeightCase &c : heightsCases)
        EXPECT_DOUBLE_EQ(UserHomeHeaderLogic::headerHeightForSection(QRectF(12, 32, 351, c.section)), c.want) << c.why;
}

TEST_F(HomeHeaderTest, CoverStretchesOnlyWhilePulledDown)
{
    struct Case { float inset, offset; std::optional<QRectF> want; const char *why; };
    // The pull is the negated sum of inset and offset. A pull of 40 widens the cover by 40, shifts
    // it left by half of that to stay centred, and raises its top by 40: x -20, y -40, 375 + 40
    // wide, 125 + 40 high. An empty result tells the caller to leave the frame as it is, which
    // differs from resetting it.
    const Case cases[] = {
        {0, -40, QRectF(-20, -40, 415, 165), "a pull of 40 points"},
        {64, -104, QRectF(-20, -40, 415, 165), "the pull counts from the top inset"},
        {0, 0, std::nullopt, "at the top nothing changes"},
        {0, 30, std::nullopt, "a normal scroll leaves the cover alone"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UserHomeHeaderLogic::stretchedCoverFrame(c.inset, c.offset, kHomeHeaderScreenWidth, 125), c.want) << c.why;
    EXPECT_EQ(UserHomeHeaderLogic::stretchedCoverFrame(0, -10, kHomeHeaderScreenWidth, 0), QRectF(-5, -10, 385, 10))
        << "before the first layout the stretch grows from a zero height";

    auto header = makeHeader();
    ZoomCoverView *cover = header->coverView();
    // The pull is added to this stored height and not to the current one; otherwise repeated
    // scroll events would keep enlarging the cover.
    EXPECT_FLOAT_EQ(cover->originalHeight(), 125);
    platform::ScrollView scroll;
    scroll.resize(kHomeHeaderScreenWidth, 600);
    scroll.setContentSize(QSizeF(kHomeHeaderScreenWidth, 1200));
    scroll.setContentOffset(QPointF(0, -40));
    header->headerViewWillBeginScroll(&scroll);
    header->headerViewViewDidScroll(&scroll);
    EXPECT_EQ(cover->frame(), QRectF(-20, -40, 415, 165));
    EXPECT_EQ(cover->geometry(), QRect(-20, -40, 415, 165));
    // The blurred picture reaches 1 point past the cover on each side, so it measures 415 + 2 by
    // 167.
    EXPECT_EQ(cover->backgroundImageView()->geometry(), QRect(-1, -1, 417, 167)) << "the blur follows the cover";
    scroll.setContentOffset(QPointF(0, 20));
    header->headerViewViewDidScroll(&scroll);
    // An offset of 20 yields no new frame, so the last stretched one stays in place. Code reading
    // the cover's frame after a pull must not expect the unstretched size.
    EXPECT_EQ(cover->frame(), QRectF(-20, -40, 415, 165)) << "not reset once the pull is over";

    // In a list the owner clips the cover: the part above the header is drawn under it.
    EXPECT_EQ(cover->overflowView(), nullptr) << "an owner without a list has nothing above it";
    platform::ScrollView list;
    list.resize(kHomeHeaderScreenWidth, 400);
    list.setContentSize(QSizeF(kHomeHeaderScreenWidth, 800));
    // release() gives up the unique_ptr's ownership before the header goes into the list's
    // content; the test keeps a plain pointer and does not delete the header itself.
    UserHomeHeaderView *listed = makeHeader().release();
    KorvaIMUserInfoPtr user = homeHeaderUser(9, QStringLiteral("拉伸"));
    user->setSignature(QStringLiteral("下拉看看封面"));
    listed->setUserInfo(user);
    list.addSubviewInContent(listed, QRectF(0, 0, kHomeHeaderScreenWidth, listed->height()));
    list.show();
    QApplication::processEvents();
    list.setContentOffset(QPointF(0, -40));
    // An offset of -40 moves the header down by 40 in the list. The overflow frame checked below
    // depends on this position, so the test stops here if it differs.
    ASSERT_EQ(listed->pos(), QPoint(0, 40));
    listed->headerViewViewDidScroll(&list);
    platform::ImageView *overflow = listed->coverView()->overflowView();
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->isVisible());
    // The same stretched frame converted to list coordinates: -40 inside the header plus the
    // header's own 40 gives a top of 0. Cover and overflow view thus line up, and the strip above
    // the header is filled.
    EXPECT_EQ(overflow->geometry(), QRect(-20, 0, 415, 165)) << "the stretched frame, in the list";
    QApplication::processEvents();
    renderToPng(list, QStringLiteral("Profile/HomeHeader/UserHomeHeaderView-pulled"));
    list.setContentOffset(QPointF(0, 30));
    listed->headerViewViewDidScroll(&list);
    EXPECT_FALSE(overflow->isVisible()) << "scrolled up, nothing is drawn above the header";

    // On its own the cover shows the whole stretched picture.
    ZoomCoverView pulled(QRectF(0, 0, kHomeHeaderScreenWidth, 125));
    // Borrows the header's picture so that the standalone cover has something to stretch.
    pulled.setOriginalImage(cover->originalImage());
    pulled.show();
    QApplication::processEvents();
    pulled.zoomCoverDidScroll(-40.f, 0.f);
    QApplication::processEvents();
    EXPECT_EQ(pulled.size(), QSize(415, 165));
    renderToPng(pulled, QStringLiteral("Profile/HomeHeader/ZoomCoverView-pulled"));
}

// Follows one reply from the pure parsing function to the menu cells and the leader objects, then
// sends a second, poorer reply to see what is kept.
TEST_F(HomeHeaderTest, CountersReplyBecomesTheGridAndTheLeaderData)
{
    const QVariantMap reply{
        {QStringLiteral("trackCount"), 12},
        {QStringLiteral("albumCount"), 3},
        {QStringLiteral("partakeOutingCount"), 4},
        {QStringLiteral("releaseOutingCount"), 2},
        {QStringLiteral("resume"), QVariantMap{{QStringLiteral("guideStyle"), QStringLiteral("稳")}}},
        {QStringLiteral("guideAppraiseInfo"),
         QVariantMap{{QStringLiteral("appraiseBaseInfo"),
                      QVariantMap{{QStringLiteral("score"), 4.5}, {QStringLiteral("appraiseNum"), 8}}}}},
    };
    const UserHomeHeaderLogic::Counts counts = UserHomeHeaderLogic::countsFromUserInfoExt(reply);
    EXPECT_EQ(counts.tracks, 12u);
    EXPECT_EQ(counts.albums, 3u);
    EXPECT_EQ(counts.outings, 6u) << "joined plus published";
    // Converted directly to an unsigned 32-bit number, -3 would read 4294967293.
    EXPECT_EQ(UserHomeHeaderLogic::countsFromUserInfoExt({{QStringLiteral("trackCount"), -3}}).tracks, 0u)
        << "a negative count shows none, never a wrapped number";

    auto header = makeHeader();
    header->setUserInfo(homeHeaderUser(7, QStringLiteral("阿山")));
    header->applyUserInfoExt(reply);
    QXUserMenuView *menu = header->menuView();
    EXPECT_EQ(menu->trackCount(), 12u);
    EXPECT_EQ(menu->albumCount(), 3u);
    EXPECT_EQ(menu->activityCount(), 6u);
    const QList<QXGridMenuItem> items = menu->menuItems();
    // Stops the test before the indexing below could run past the end of the list.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].title, QStringLiteral("轨迹"));
    EXPECT_EQ(items[0].detailText, QStringLiteral("12"));
    EXPECT_EQ(items[1].title, QStringLiteral("专辑"));
    EXPECT_EQ(items[1].detailText, QStringLiteral("3"));
    EXPECT_EQ(items[2].title, QStringLiteral("活动"));
    EXPECT_EQ(items[2].detailText, QStringLiteral("6"));
    ASSERT_TRUE(header->resume());
    EXPECT_EQ(header->resume()->guideStyle, QStringLiteral("稳"));
    ASSERT_TRUE(header->appraiseInfo());
    EXPECT_EQ(header->appraiseInfo()->appraiseNum, 8);

    // A later reply with an empty résumé and no rating keeps both.
    header->applyUserInfoExt({{QStringLiteral("trackCount"), 13},
                              {QStringLiteral("resume"), QVariantMap{{QStringLiteral("otherDesc"), QString()}}}});
    // The counter from the poorer reply is still taken over. The résumé there holds one empty text
    // and so counts as absent, and a missing rating key means no news rather than no ratings.
    EXPECT_EQ(menu->trackCount(), 13u);
    ASSERT_TRUE(header->resume());
    EXPECT_EQ(header->resume()->guideStyle, QStringLiteral("稳"));
    EXPECT_EQ(header->appraiseInfo()->appraiseNum, 8);

    QList<int> taps;
    // Selected before a block is set: this must neither crash nor be delivered later, which is why
    // the expected list starts with 2.
    menu->selectItem(0);
    menu->actionBlock = [&taps](int index) { taps.append(index); };
    menu->selectItem(2);
    // Calls the grid's delegate as a tap on a cell would, checking the way from grid to menu to
    // block without mouse events.
    menu->gridMenuView()->delegate()->didSelectedMenuAtIndex(menu->gridMenuView(), 1);
    EXPECT_EQ(taps, (QList<int>{2, 1})) << "nothing happens without a block; the grid's taps arrive";
}

TEST_F(HomeHeaderTest, FriendWithSignatureMedalsAndRegion)
{
    auto header = makeHeader();
    KorvaIMUserInfoPtr user = homeHeaderUser(21, QStringLiteral("山野行者"));
    user->setSignature(QStringLiteral("周末去爬山，一起吗？"));
    user->level = 12;
    user->achieveNum = 12;
    // The deepest id of the test area file, so the region text has to be built from three levels.
    user->placeID = 111;
    user->setGender(2);
    user->isMyFriend = true;
    header->setUserInfo(user);
    header->applyUserInfoExt({{QStringLiteral("trackCount"), 36}, {QStringLiteral("albumCount"), 4},
                              {QStringLiteral("partakeOutingCount"), 7}});
    QApplication::processEvents();

    EXPECT_EQ(header->archiveButton()->text(), QStringLiteral("12枚"));
    EXPECT_TRUE(header->regionButton()->isVisible());
    EXPECT_EQ(header->regionButton()->text(), QStringLiteral(" 湖北省 武汉市 武昌区"));
    EXPECT_TRUE(header->regionButton()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "not tappable";
    EXPECT_EQ(header->avatarButton()->gender(), 2);
    // Name and level share one label, so the checks look for parts of its text instead of
    // comparing the whole.
    EXPECT_TRUE(header->nameLabel()->text().contains(QStringLiteral("山野行者")));
    EXPECT_TRUE(header->nameLabel()->text().contains(QStringLiteral(" Lv12 ")));
    EXPECT_EQ(header->signatureLabel()->text(), QStringLiteral("周末去爬山，一起吗？"));
    const QRect signature = header->signatureLabel()->geometry();
    EXPECT_EQ(signature.x(), 85);
    // Uses y plus height because QRect::bottom() is one less than that sum. The signature's height
    // depends on the font, but its lower edge does not.
    EXPECT_EQ(signature.y() + signature.height(), 120) << "the signature ends 5 points above the cover's edge";
    EXPECT_EQ(header->regionButton()->geometry().topLeft(), QPoint(85, 128));
    // QRect::right() is the last column inside the rectangle, so 1 is added before the gap of 11.
    EXPECT_EQ(header->archiveButton()->geometry(), QRect(signature.right() + 1 + 11, 101, 48, 19));
    EXPECT_LT(header->nameLabel()->geometry().bottom(), signature.top()) << "the name above the signature";

    // Not a leader: the section hides and the header shrinks to 247 points.
    EXPECT_FALSE(header->guideInfoView()->isVisible());
    EXPECT_EQ(header->height(), 247);
    ASSERT_FALSE(heights.isEmpty());
    EXPECT_DOUBLE_EQ(heights.last(), 247);
    // The parts stack without gaps: the content strip covers 125 to 157 and the menu 157 to 247.
    // The two lines start one point above the menu's top and one above its bottom, at 156 and 246.
    EXPECT_EQ(header->menuView()->geometry(), QRect(0, 157, kHomeHeaderScreenWidth, 90));
    EXPECT_EQ(header->topLine()->geometry().y(), 156);
    EXPECT_EQ(header->bottomLine()->geometry().y(), 246);
    EXPECT_EQ(header->contentView()->geometry(), QRect(0, 125, kHomeHeaderScreenWidth, 32));

    QStringList taps;
    // A click with no block set must be harmless; it is missing from the list of taps below.
    header->avatarButton()->click();
    header->actionBlock = [&taps](quint32 type) { taps.append(QStringLiteral("avatar %1").arg(type)); };
    header->archivementBlock = [&taps] { taps.append(QStringLiteral("medals")); };
    header->avatarButton()->click();
    header->archiveButton()->click();
    EXPECT_EQ(taps, (QStringList{QStringLiteral("avatar 0"), QStringLiteral("medals")}));
    renderToPng(*header, QStringLiteral("Profile/HomeHeader/UserHomeHeaderView-friend"));
}

TEST_F(HomeHeaderTest, StrangerWithoutSignatureOrRegion)
{
    auto header = makeHeader();
    KorvaIMUserInfoPtr user = homeHeaderUser(22, QStringLiteral("过路人"));
    // Made of spaces, not empty, so it shows that a signature is judged after blanks are ignored.
    // Measured as text it would take up a line.
    user->setSignature(QStringLiteral("   "));
    header->setUserInfo(user);
    QApplication::processEvents();

    EXPECT_EQ(header->signatureLabel()->geometry(), QRect(85, 120, 220, 0)) << "a blank signature takes no height";
    const QRect name = header->nameLabel()->geometry();
    // The name's height comes from the font, so the expected value is computed: a height of 17
    // gives 120 - 20 - 1 = 99, one of 24 gives 95.
    EXPECT_EQ(name.y(), 120 - std::max(name.height(), 20) - 1) << "the name sits directly above";
    EXPECT_FALSE(header->regionButton()->isVisible()) << "region id 0";
    EXPECT_EQ(header->archiveButton()->text(), QStringLiteral("0枚"));
    EXPECT_FALSE(header->nameLabel()->text().contains(QStringLiteral("Lv"))) << "level 0 is left out";
    EXPECT_EQ(header->height(), 247);
    // Hides and shows again on the same header, so the flag must work in both directions and not
    // just once.
    header->setHiddenArchiveBtn(true);
    EXPECT_FALSE(header->archiveButton()->isVisible());
    header->setHiddenArchiveBtn(false);
    EXPECT_TRUE(header->archiveButton()->isVisible());
    renderToPng(*header, QStringLiteral("Profile/HomeHeader/UserHomeHeaderView-stranger"));
}

TEST_F(HomeHeaderTest, LongNameIsCutToTheLimit)
{
    auto header = makeHeader();
    // Forty wide characters cannot fit into 225 points in a normal font, which forces the cut. The
    // level is set as well, so the limit is tested on a label that carries both.
    KorvaIMUserInfoPtr user = homeHeaderUser(23, QString(40, QChar(0x5C71)));
    user->level = 30;
    header->setUserInfo(user);
    QApplication::processEvents();
    EXPECT_TRUE(header->nameLabel()->text().contains(QStringLiteral("...")));
    EXPECT_LE(header->nameLabel()->width(), kHomeHeaderScreenWidth - 150);
}

TEST_F(HomeHeaderTest, PartnerMemberKeepsTheNicknameAcrossLayouts)
{
    auto header = makeHeader();
    header->setUserInfo(std::make_shared<KorvaIMUserInfo>()); // the page's empty record
    header->setHiddenArchiveBtn(true);
    auto partner = std::make_shared<QuilboUserDto>();
    partner->nick_name = QStringLiteral("林间小鹿");
    partner->sex = 0;
    header->setQuilboUserDto(partner);
    // Two resizes with no net change force fresh layouts. The user record behind the header is
    // empty, so a layout that rebuilt the name from it would wipe out the partner's nickname.
    header->resize(kHomeHeaderScreenWidth, header->height() + 1);
    header->resize(kHomeHeaderScreenWidth, header->height() - 1);
    QApplication::processEvents();

    EXPECT_TRUE(header->nameLabel()->text().contains(QStringLiteral("枫屿昵称:林间小鹿")));
    EXPECT_EQ(header->avatarButton()->profileType(), 1) << "the partner tag";
    EXPECT_EQ(header->avatarButton()->gender(), 2) << "sex other than 1 is stored as 2";
    // A gender is stored, as the line above shows, yet the button reserves no area for its mark
    // when the profile type is the partner one.
    EXPECT_TRUE(header->avatarButton()->genderRect().isEmpty()) << "no mark for a partner profile";
    EXPECT_FALSE(header->archiveButton()->isVisible());
    // The same object is changed and passed again. The header must read it anew rather than skip
    // the update because the pointer is equal.
    partner->sex = 1;
    header->setQuilboUserDto(partner);
    EXPECT_EQ(header->avatarButton()->gender(), 1);
    renderToPng(*header, QStringLiteral("Profile/HomeHeader/UserHomeHeaderView-partner"));
}

// Tests the decisions behind the leader section as plain functions; the two tests after it check
// the same rules on the widget.
TEST_F(HomeHeaderTest, LeaderSectionShowsOnlyWithSomethingToShow)
{
    struct Case { int status; qint64 ratings; NewOutingResumePtr resume; bool visible; const char *why; };
    // One of three conditions is enough: status 3, at least one rating, or a résumé with some
    // text. The rows vary one condition at a time, so a wrong one can be told from the message.
    const Case cases[] = {
        {0, 0, nullptr, false, "not certified, no ratings, no résumé"},
        {0, 0, homeHeaderResume({}, {}, {}), false, "an empty résumé counts as none"},
        {2, 0, nullptr, false, "a pending certification is not certified"},
        {3, 0, nullptr, true, "a certified leader"},
        {0, 1, nullptr, true, "one rating"},
        {0, 0, homeHeaderResume({}, {}, QStringLiteral("x")), true, "a résumé text"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UserHomeHeaderLogic::sectionVisible(c.status, c.ratings, UserHomeHeaderLogic::resumePresent(c.resume)), c.visible) << c.why;

    EXPECT_EQ(UserHomeHeaderLogic::resumeLineText(homeHeaderResume({}, {}, QStringLiteral("带过十次队"))),
              QStringLiteral("其他说明\n带过十次队"));
    // Footprint and style are both filled in, and the footprint wins. The line is the heading for
    // that text, a line break and the text itself; with no text at all the result is empty rather
    // than a bare heading.
    EXPECT_EQ(UserHomeHeaderLogic::resumeLineText(homeHeaderResume(QStringLiteral("四姑娘山"), QStringLiteral("稳"), {})),
              QStringLiteral("户外足迹\n四姑娘山"))
        << "the first non-empty text in order";
    EXPECT_EQ(UserHomeHeaderLogic::resumeLineText(homeHeaderResume({}, {}, {})), std::nullopt);

    // The width 351 is the header's 375 less 12 on both sides. Without tags the résumé line starts
    // at 71, and 10 points below it close the section at 81. A résumé adds its 35-point line: 71 +
    // 35 + 10 = 116.
    const UserHomeHeaderLogic::SectionLayout bare = UserHomeHeaderLogic::sectionLayout(351, false, 0, false);
    EXPECT_DOUBLE_EQ(bare.resumeButton.y(), 71) << "the larger of 68 + 3 and 68 + 1";
    EXPECT_DOUBLE_EQ(bare.height, 81);
    EXPECT_DOUBLE_EQ(UserHomeHeaderLogic::sectionLayout(351, false, 0, true).height, 116);
    const UserHomeHeaderLogic::SectionLayout tagged = UserHomeHeaderLogic::sectionLayout(351, true, 50, true);
    EXPECT_EQ(tagged.tags, QRectF(45, 70, 288, 50));
    // The tags end at 70 + 50 = 120 and the résumé line follows 1 point lower, since 121 exceeds
    // the minimum of 71.
    EXPECT_DOUBLE_EQ(tagged.resumeButton.y(), 121) << "below the tags";
    EXPECT_EQ(tagged.tagButton, QRectF(45, 70, 300, 50)) << "widened by 12 points for the arrow";

    QList<KRImpressionPtr> impressions;
    for (const QVariant &v : homeHeaderImpressions(31))
        impressions.append(KRImpression::initWithDictionary(v.toMap()));
    // The list is one longer than the limit of 30, so a limit off by one would show. A limit of -1
    // switches the cut off and returns the full 31.
    EXPECT_EQ(UserHomeHeaderLogic::impressionTexts(impressions, UserHomeHeaderLogic::kTagTextLimit).size(), 30);
    EXPECT_EQ(UserHomeHeaderLogic::impressionTexts(impressions, -1).size(), 31);
    auto two = std::make_shared<KRImpression>();
    two->content = QStringLiteral("靠谱");
    two->num = 3;
    EXPECT_EQ(UserHomeHeaderLogic::impressionTexts({two}, 30), QStringList{QStringLiteral("靠谱 3")});

    struct Stars { double score, shown; };
    // Whole scores stay as they are and a fraction shows as half a star, whatever its size. So 3.1
    // goes up to 3.5 while 3.9 comes down to it; this is not rounding to the nearest half.
    for (const Stars &s : {Stars{3.0, 3.0}, Stars{3.1, 3.5}, Stars{3.9, 3.5}, Stars{0, 0}, Stars{5, 5}})
        EXPECT_DOUBLE_EQ(StarRateAndCommentNumView::shownStars(s.score), s.shown) << s.score;
}

TEST_F(HomeHeaderTest, UserWithNothingToShowHasNoSectionAndNoHeight)
{
    auto header = makeHeader();
    header->setUserInfo(homeHeaderUser(24, QStringLiteral("新人")));
    // A rating record is present but holds zero ratings, which must count the same as having none.
    header->setAppraiseInfo(homeHeaderAppraise(0, 0, 0));
    QApplication::processEvents();
    UserGuideInfoView *section = header->guideInfoView();
    EXPECT_FALSE(section->isVisible());
    // Hiding alone is not enough: the header's height is computed from the section's, so a hidden
    // section that kept its height would leave a gap.
    EXPECT_EQ(section->height(), 0);
    EXPECT_EQ(header->height(), 247);

    // Certified later: the section appears and the header grows with it, then shrinks back.
    KorvaIMUserInfoPtr leader = homeHeaderUser(24, QStringLiteral("新人"));
    homeHeaderCertify(leader, 3);
    header->setUserInfo(leader);
    QApplication::processEvents();
    EXPECT_TRUE(section->isVisible());
    EXPECT_EQ(section->height(), 81);
    EXPECT_EQ(header->height(), 81 + 262);
    EXPECT_DOUBLE_EQ(heights.last(), 343);
    // A fresh record with the same uid but no certification. The header must drop the section
    // because of the data, even though the user is the same.
    header->setUserInfo(homeHeaderUser(24, QStringLiteral("新人")));
    QApplication::processEvents();
    EXPECT_EQ(header->height(), 247);
    EXPECT_DOUBLE_EQ(heights.last(), 247);
}

// Fills in the optional parts of the section together, then checks what a later rating changes and
// where a tap on the résumé line leads.
TEST_F(HomeHeaderTest, CertifiedLeaderWithRatingImpressionsAndResume)
{
    auto header = makeHeader();
    KorvaIMUserInfoPtr leader = homeHeaderUser(25, QStringLiteral("老鹰领队"));
    leader->level = 8;
    leader->achieveNum = 26;
    leader->placeID = 11;
    leader->setSignature(QStringLiteral("安全第一，快乐第二"));
    homeHeaderCertify(leader, 3);
    header->setUserInfo(leader);
    header->setAppraiseInfo(homeHeaderAppraise(4.3, 18, 5));
    header->setResume(homeHeaderResume(QStringLiteral("四姑娘山、贡嘎环线"), QStringLiteral("稳"), {}));
    header->applyUserInfoExt({{QStringLiteral("trackCount"), 128}, {QStringLiteral("albumCount"), 9},
                              {QStringLiteral("partakeOutingCount"), 20}, {QStringLiteral("releaseOutingCount"), 31}});
    QApplication::processEvents();

    UserGuideInfoView *section = header->guideInfoView();
    ASSERT_TRUE(section->isVisible());
    EXPECT_TRUE(section->authLabel()->text().contains(QStringLiteral("已认证")));
    EXPECT_TRUE(section->certifiedMark()->isVisible()) << "the certified mark";
    // The star view keeps the exact score, although shownStars would draw 4.3 as 4.5. The small
    // tolerance is there because 4.3 has no exact binary form.
    EXPECT_NEAR(section->rateView()->starLevel(), 4.3, 1e-6);
    EXPECT_EQ(section->rateView()->countLabel()->text(), QStringLiteral("18个人已评价"));
    EXPECT_EQ(section->rateView()->scoreLabel()->text(), QStringLiteral("4.3"));
    EXPECT_TRUE(section->impressTitleLabel()->isVisible());
    EXPECT_EQ(section->tagList()->tags().size(), 5);
    EXPECT_EQ(section->tagList()->shownTagCount(), 5);
    EXPECT_FALSE(section->tagListBackgroundButton()->isEnabled()) << "every impression fits: nothing to open";
    EXPECT_FALSE(section->tagListArrow()->isVisible());
    EXPECT_TRUE(section->resumeLabel()->isVisible());
    EXPECT_EQ(section->resumeLabel()->text(), QStringLiteral("户外足迹\n四姑娘山、贡嘎环线"));
    EXPECT_EQ(section->resumeBackgroundButton()->height(), 35);
    // The section's height depends on how the tags wrap in the current font, so the total is
    // expressed through it: 262 is the bare 247 plus the 15 points a visible section brings.
    EXPECT_EQ(header->height(), section->height() + 262);
    EXPECT_DOUBLE_EQ(heights.last(), section->height() + 262);
    EXPECT_EQ(section->geometry().topLeft(), QPoint(12, 32));
    EXPECT_EQ(section->width(), kHomeHeaderScreenWidth - 24);

    // Later ratings change the texts but not the tags already shown.
    header->setAppraiseInfo(homeHeaderAppraise(4.5, 19, 2));
    // The text array follows the new rating with 2 entries while the tag view still holds the
    // first 5. The two can differ, so neither should be read in place of the other.
    EXPECT_EQ(section->tagStrArr().size(), 2);
    EXPECT_EQ(section->tagList()->tags().size(), 5);

    // The résumé line reaches the page's block, then, with a host, the résumé route.
    QList<UserGuideInfoView *> resumeTaps;
    header->resumeActionBlock = [&resumeTaps](UserGuideInfoView *view) { resumeTaps.append(view); };
    // No host is set yet, so this tap can be seen through the page's block alone.
    section->resumeBackgroundButton()->click();
    EXPECT_EQ(resumeTaps, QList<UserGuideInfoView *>{section});

    auto *root = new platform::ViewController;
    showInWindow(root);
    QList<qint64> opened;
    // Stores the uid if the call comes from the expected controller and -1 otherwise, so a single
    // comparison checks both arguments. The lambda refers to a local list; TearDown removes it
    // from the shared route.
    OutingsRoutes::shared().openLeaderResume.install(
        [&opened, root](platform::ViewController *from, qint64 uid) { opened.append(from == root ? uid : -1); });
    header->setHostViewController(root);
    section->resumeBackgroundButton()->click();
    EXPECT_EQ(opened, QList<qint64>{25});
    renderToPng(*header, QStringLiteral("Profile/HomeHeader/UserHomeHeaderView-leader"));
}

TEST_F(HomeHeaderTest, ImpressionsOverflowOpenTheImpressionPage)
{
    auto header = makeHeader();
    KorvaIMUserInfoPtr leader = homeHeaderUser(26, QStringLiteral("大熊"));
    homeHeaderCertify(leader, 3);
    header->setUserInfo(leader);
    // With 31 impressions two separate limits come into play: 30 texts are prepared, and the three
    // visible rows hold fewer still.
    header->setAppraiseInfo(homeHeaderAppraise(4.8, 120, 31));
    QApplication::processEvents();

    UserGuideInfoView *section = header->guideInfoView();
    EXPECT_EQ(section->tagStrArr().size(), 30) << "at most 30 tag texts";
    // How many tags fit depends on the font, so the test asks for a range and not a fixed number.
    const int shown = section->tagList()->shownTagCount();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 30) << "three rows cut the rest";
    const QList<QRectF> frames = section->tagList()->tagFrames(section->tagList()->width());
    // Tag frames are fractional while a widget's height is a whole number, hence the half point of
    // tolerance.
    EXPECT_LE(frames.last().bottom(), section->tagList()->height() + 0.5);
    EXPECT_TRUE(section->tagListBackgroundButton()->isEnabled());
    EXPECT_TRUE(section->tagListArrow()->isVisible());

    auto *root = new platform::ViewController;
    showInWindow(root);
    header->setHostViewController(root);
    section->tagListBackgroundButton()->click();
    QApplication::processEvents();
    // The cast proves that the tap pushed the right kind of page; if something else is on top it
    // gives null, and the test stops before using it.
    auto *page = dynamic_cast<ImpressionViewController *>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    // The page must be given the full impression list. Built from the section's texts, which are
    // already cut to 30, it would silently lose the last one.
    EXPECT_EQ(page->impressions().size(), 31) << "the page gets every impression";
    EXPECT_EQ(page->title(), QStringLiteral("Ta的印象"));
    ASSERT_TRUE(page->tagList());
    EXPECT_EQ(page->tagList()->tags().size(), 31) << "the page builds its own texts from the full list";
    EXPECT_EQ(page->tagList()->maxRows(), 0);
    // The content ends 30 points below the tag list, so the scroll range follows the number of
    // tags.
    EXPECT_DOUBLE_EQ(page->scrollView()->contentSize().height(),
                     page->scrollView()->frameInContent(page->tagList()).bottom() + 30);
    EXPECT_TRUE(page->scrollView()->alwaysBounceVertical());
    renderToPng(*window, QStringLiteral("Profile/HomeHeader/ImpressionViewController"));

    // The page pointer is not used after this, as popping may destroy the controller.
    navigation->popViewController(false);
    QApplication::processEvents();
    renderToPng(*header, QStringLiteral("Profile/HomeHeader/UserGuideInfoView-overflow"));
}

TEST_F(HomeHeaderTest, CompactHeaderFadesAsTheListScrolls)
{
    struct Case { double offset, inset; double opacity; bool title; const char *why; };
    // The opacity falls in a straight line over 136 points: 1 - (offset + inset) / 136. Both 68 +
    // 0 and 4 + 64 give 0.5. Beyond 136 it is held at 0 instead of going negative, and the title
    // appears exactly when 0 is reached.
    const Case cases[] = {
        {0, 0, 1, false, "at the top"},
        {68, 0, 0.5, false, "half way to the bar"},
        {4, 64, 0.5, false, "the inset counts"},
        {136, 0, 0, true, "at the bar the title shows"},
        {300, 0, 0, true, "past it the details stay gone"},
    };
    for (const Case &c : cases) {
        const UserHomeHeaderLogic::FriendHeaderScroll s = UserHomeHeaderLogic::friendHeaderScroll(c.offset, c.inset, 200);
        EXPECT_DOUBLE_EQ(s.opacity, c.opacity) << c.why;
        EXPECT_EQ(s.showsTitle, c.title) << c.why;
    }

    // Keeps the button it is given, so the test can check that the delegate receives the header's
    // own avatar button.
    class Recorder : public FriendHeaderViewDelegate
    {
    public:
        void headerViewUserButtonClick(FriendHeaderView *, KorvaIMProfileButton *button) override { taps.append(button); }
        QList<KorvaIMProfileButton *> taps;
    } recorder;

    FriendHeaderView header(QRectF(0, 0, kHomeHeaderScreenWidth, 200));
    header.setDelegate(&recorder);
    KorvaIMUserInfoPtr user = homeHeaderUser(31, QStringLiteral("小溪"));
    user->setSignature(QStringLiteral("喜欢在雨后走山路"));
    user->setGender(2);
    header.setUserInfo(user);
    header.show();
    QApplication::processEvents();
    EXPECT_EQ(header.nameLabel()->text(), QStringLiteral("小溪"));
    EXPECT_EQ(header.signatureLabel()->text(), QStringLiteral("喜欢在雨后走山路"));
    // QPixmap has no equality comparison, so both sides are turned into images. The expected icon
    // takes the same way through a pixmap, so a conversion cannot cause a difference.
    EXPECT_EQ(header.genderMark()->pixmap().toImage(),
              QPixmap::fromImage(Icons::imageForName(QStringLiteral("userGender_woman_img"), 16)).toImage());
    const QRect avatar = header.avatarButton()->geometry();
    EXPECT_EQ(avatar.x(), (kHomeHeaderScreenWidth - FriendHeaderView::kAvatarSide) / 2) << "centred";
    // The name starts 5 points below the avatar; the 1 makes up for QRect::bottom() being the last
    // row inside.
    EXPECT_EQ(header.nameLabel()->geometry().top(), avatar.bottom() + 1 + 5);
    EXPECT_EQ(header.genderMark()->geometry().top(), avatar.top());
    header.avatarButton()->click();
    EXPECT_EQ(recorder.taps, QList<KorvaIMProfileButton *>{header.avatarButton()});
    renderToPng(header, QStringLiteral("Profile/HomeHeader/FriendHeaderView"));

    header.configUIWhileScroll(136, 0);
    EXPECT_DOUBLE_EQ(header.infoOpacity(), 0);
    EXPECT_EQ(header.titleLabel()->text(), QStringLiteral("小溪"));
    // Scrolling back must take the title away again, so the state follows the present offset and
    // not the furthest one reached.
    header.configUIWhileScroll(10, 0);
    EXPECT_TRUE(header.titleLabel()->text().isEmpty());

    // A basic user: no signature or gender is read; an empty nick name shows the display name.
    auto basic = std::make_shared<KorvaIMBaseUserInfo>();
    basic->uid = 32;
    basic->userName = QStringLiteral("walker32");
    // Set on purpose to the value that gave the woman's mark above, so the man's mark below shows
    // that it was not read.
    basic->setGender(2);
    // Goes to the header that still shows the full user, so the old signature and mark have to be
    // replaced and not just left unset.
    header.setUserInfo(basic);
    EXPECT_EQ(header.nameLabel()->text(), basic->displayName());
    EXPECT_EQ(header.signatureLabel()->text(), KRLocalizedString(QStringLiteral("no_signature")));
    EXPECT_EQ(header.genderMark()->pixmap().toImage(),
              QPixmap::fromImage(Icons::imageForName(QStringLiteral("userGender_man_img"), 16)).toImage())
        << "not a full record: not read as female";
    // Detaches the recorder before the two local objects go out of scope.
    header.setDelegate(nullptr);
}
