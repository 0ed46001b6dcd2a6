// The sign-up list: rows come from the member cache's entries (not its stored count), in the
// cache's order with the applicants last; a failed request shows the last good list, or an empty
// one, and no message without a reply; rows reset every field when reused; a row opens the home
// of a product user or a partner user.

#include "Outings/Services/Business/CommentsFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Screens/SignUpList/ActivitySignListViewController.h"
#include "Outings/Screens/SignUpList/ActivitySignupListCell.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// Builds one entry in the nested shape the member list reply uses, with memberInfo for the person
// and applyInfo for the sign-up. The uid is a QVariant because tests pass both numbers such as 81
// and strings such as "qb-5". Name goes into both halves.
QVariantMap memberEntry(const QVariant &uid, const QString &name, qint64 role, qint64 insuranceState = 0,
                        qint64 sourceType = 0, const QString &avatar = QStringLiteral("0"))
{
    return {{"memberInfo", QVariantMap{{"userId", uid}, {"nickName", name}, {"role", role}, {"sourceType", sourceType},
                                       {"avatarUrl", avatar}, {"gender", 1}, {"signature", QStringLiteral("周末爬山")},
                                       {"userSettingInfo", QVariantMap{{"authentication", QVariantMap{{"status", 3}, {"level", 4}}}}}}},
            {"applyInfo", QVariantMap{{"insuranceState", insuranceState}, {"name", name}}}};
}

// Messages shown besides the loading overlay's own text.
QStringList messagesOf(QWidget *view)
{
    QStringList texts = shownMessages(view);
    // The overlay's text is dropped wherever it occurs, so a test can expect an empty list even if
    // the overlay's label is still in the view.
    texts.removeAll(QStringLiteral("正在加载..."));
    return texts;
}

// A hidden label counts as no badge whatever text it still holds. isHidden() is used rather than
// isVisible(), since a child of a cell that was never put on screen is not visible even when
// nothing has hidden it.
QString badgeOf(ActivitySignupListCell *cell) { return cell->roleLabel()->isHidden() ? QString() : cell->roleLabel()->text(); }

} // namespace

TEST(ActivitySignupListCellTest, ReusedRowsResetEveryField)
{
    ActivitySignupListCell cell;
    cell.resize(375, 80);
    // Role 4, insurance state 3, source type 1 and an avatar address give the badge, mark, partner
    // tag and picture a value that the bare entry below has to clear.
    cell.refreshActivitySignListWithMemberDict(
        memberEntry(QStringLiteral("qb-77"), QStringLiteral("北坡来客"), 4, 3, 1, QStringLiteral("http://127.0.0.1/a.png")));
    EXPECT_EQ(badgeOf(&cell), QStringLiteral("协作"));
    EXPECT_EQ(cell.shownInsuranceImage(), QStringLiteral("activity_baoxian_success"));
    EXPECT_FALSE(cell.insuranceMark()->isHidden());
    EXPECT_EQ(cell.avatarButton()->profileType(), 1) << "a partner user shows the partner tag";
    EXPECT_EQ(cell.avatarButton()->imageUrl(), QStringLiteral("http://127.0.0.1/a.png"));
    EXPECT_EQ(cell.signatureLabel()->text(), QStringLiteral("周末爬山"));

    // The same row for an entry that has almost nothing: nothing of the partner remains.
    const QVariantMap bare{{"memberInfo", QVariantMap{{"userId", 5}, {"role", 9}, {"avatarUrl", QStringLiteral("880")}}},
                           {"applyInfo", QVariantMap{{"insuranceState", 2}}}};
    // This entry leaves out nickName, signature and sourceType, so those fields must fall back
    // rather than keep what the partner row set.
    cell.refreshActivitySignListWithMemberDict(bare);
    EXPECT_EQ(badgeOf(&cell), QString()) << "a role outside 1 to 6 has no badge";
    EXPECT_TRUE(cell.insuranceMark()->isHidden()) << "state 2 shows no mark";
    EXPECT_EQ(cell.avatarButton()->profileType(), 0);
    // The avatar string "880" is a plain number and ends up as an image id, while the http address
    // above ended up in imageUrl().
    EXPECT_EQ(cell.avatarButton()->imageID(), 880);
    EXPECT_TRUE(cell.signatureLabel()->text().isEmpty());
    EXPECT_FALSE(cell.nameLabel()->text().contains(QStringLiteral("北坡来客")));

    // Each case sets two independent things, a role with its badge and an insurance state with its
    // mark. An empty image name means the mark must be hidden, as for states 0 and 7. Role 4 is
    // covered by the partner entry above.
    struct Case { qint64 role; const char *badge; qint64 insurance; const char *image; };
    const Case cases[] = {{1, "未确认", 4, "activity_baoxian_fail"}, {2, "成员", 1, "activity_baoxian_self"},
                          {3, "留守", 0, ""}, {5, "领队", 3, "activity_baoxian_success"}, {6, "财务", 7, ""}};
    // The same cell runs through the cases, so their order matters: state 0 follows state 1 and
    // has to remove the mark that state 1 put there.
    for (const Case &c : cases) {
        cell.refreshActivitySignListWithMemberDict(memberEntry(1, QStringLiteral("x"), c.role, c.insurance));
        EXPECT_EQ(badgeOf(&cell), QString::fromUtf8(c.badge)) << c.role;
        EXPECT_EQ(cell.shownInsuranceImage(), QString::fromLatin1(c.image)) << c.insurance;
        EXPECT_EQ(cell.insuranceMark()->isHidden(), QByteArray(c.image).isEmpty()) << c.insurance;
        // Without a name there is no picture to compare. Both sides are converted to ARGB32
        // because QImage equality also takes format and size into account, so equal pixels in
        // different formats would not match.
        if (*c.image)
            EXPECT_EQ(cell.insuranceMark()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                      Icons::image(Icons::idForName(QString::fromLatin1(c.image)), 40).convertToFormat(QImage::Format_ARGB32))
                << "the mark is the picture of that name: " << c.image;
    }
}

// The loopback API serving the member list, down or up as set.
class SignUpListScreenTest : public CommentsTest
{
protected:
    void SetUp() override
    {
        CommentsTest::SetUp();
        // The handler captures this and reads down, refusal and members when a request arrives, so
        // a test can change them between openings without registering the route again.
        server().route("GET", QStringLiteral("/outing/reqOutingMembers"), [this](const HttpRequestRecord &) {
            // Counted before the outcome is chosen, so a failed request also ends the wait in
            // open().
            ++requests;
            if (down)
                return HttpResponse::text("down", "text/plain", 503);
            // Unlike the 503 above, this is a readable reply with a non-zero errCode and a text
            // the screen can show. It is reached only while down is false.
            if (refusal)
                return HttpResponse::json(QVariantMap{{"errCode", 7}, {"errMsg", QStringLiteral("活动不存在")}});
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"memberApplyInfo", members}});
        });
        OutingsRoutes::install();
    }

    // Opens the list from whatever screen is on top and returns it once loading has ended. It
    // returns null if another kind of screen is on top, so callers assert the result before using
    // it.
    ActivitySignListViewController *open()
    {
        auto outing = std::make_shared<KRActivityInfo>();
        outing->activityID = kOuting;
        // Taken before the screen opens so that a request sent at once still counts as new. On a
        // second opening before is 1, and the wait needs requests to reach 2.
        const int before = requests;
        OutingsRoutes::shared().openOutingSignUpList(navigation->topViewController(), outing);
        auto *screen = dynamic_cast<ActivitySignListViewController *>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        // Both conditions are needed: the overlay may not be up yet before the request goes out,
        // and the counter rises on the server side before the screen has handled the reply.
        EXPECT_TRUE(waitUntil([&] { return requests > before && screen && !ViewProgress::isLoading(screen->view()); }));
        QApplication::processEvents();
        return screen;
    }

    // Reads the badges from the table's own cells in row order. A row without a sign-up cell gives
    // "?", so it fails the comparison instead of shortening the list.
    QStringList badges(ActivitySignListViewController *screen)
    {
        QStringList shown;
        for (int row = 0; row < screen->tableView()->numberOfRowsInSection(0); ++row) {
            auto *cell = dynamic_cast<ActivitySignupListCell *>(screen->tableView()->cellForRowAtIndexPath({0, row}));
            shown << (cell ? badgeOf(cell) : QStringLiteral("?"));
        }
        return shown;
    }

    // No publisher among them, two applicants, and a partner member.
    QVariantList members{memberEntry(91, QStringLiteral("新人甲"), 1, 0),
                         memberEntry(81, QStringLiteral("小周"), 2, 3),
                         memberEntry(QStringLiteral("qb-5"), QStringLiteral("栖原山友"), 4, 1, 1,
                                     QStringLiteral("http://127.0.0.1/p.png")),
                         memberEntry(92, QStringLiteral("新人乙"), 1, 4)};
    int requests = 0;
    bool down = false;
    bool refusal = false;
};

TEST_F(SignUpListScreenTest, AFirstOpeningWithoutNetworkIsEmptyAndSilent)
{
    down = true;
    ActivitySignListViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("报名进度"));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    // No stored value at all, which is different from a stored list with no entries.
    EXPECT_FALSE(screen->jsonDataDict().has_value());
    EXPECT_TRUE(messagesOf(screen->view()).isEmpty()) << "no reply, no text";
}

TEST_F(SignUpListScreenTest, MissingPublisherAndPendingApplicantsThenTheLastGoodListOffline)
{
    ActivitySignListViewController *screen = open();
    ASSERT_TRUE(screen);
    // The reply order is 91, 81, qb-5, 92. The rows come out as qb-5 with role 4, then 81 with
    // role 2, then the two applicants with role 1.
    EXPECT_EQ(badges(screen), (QStringList{QStringLiteral("协作"), QStringLiteral("成员"), QStringLiteral("未确认"),
                                           QStringLiteral("未确认")}))
        << "no blank leader row; applicants last";
    renderToPng(*navigation->view(), "Outing/ActivitySignListViewController");

    // A product user opens the product home, a partner user the partner home.
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 1});
    // Row 0 is qb-5 and row 1 is 81, as the badge order above shows. The exact lists below also
    // prove that neither tap opened a home of the other kind.
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 0});
    EXPECT_EQ(homes, QList<qint64>{81});
    EXPECT_EQ(partnerHomes, QStringList{QStringLiteral("qb-5")});

    // A stored count that disagrees with the entries does not make rows of nothing.
    QVariantMap stored = *screen->jsonDataDict();
    // Four entries against a count of 9: trusting the count would give five rows with no member
    // behind them.
    stored.insert("AllNum", 9);
    screen->setJsonDataDict(stored);
    screen->tableView()->reloadData();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);

    // Offline, and then refused: the last good list shows, with the server's text when it sent one.
    navigation->popViewController(false);
    // The new screen gets nothing usable from the server, so its four rows can only come from the
    // list kept after the first opening.
    down = true;
    screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);
    EXPECT_TRUE(messagesOf(screen->view()).isEmpty());
    navigation->popViewController(false);
    // Cleared because the handler checks down first; left on, it would answer 503 and the refusal
    // would never be sent.
    down = false;
    refusal = true;
    screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("活动不存在")));
}

TEST_F(SignUpListScreenTest, AnOutingWithOnlyItsPublisherShowsTheLeader)
{
    // Replaced before open(), since the handler reads members when the request comes in. Role 5 is
    // the leader, and the single expected badge shows that the publisher is listed once, with no
    // extra row.
    members = {memberEntry(77, QStringLiteral("山野行者"), 5, 3)};
    ActivitySignListViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(badges(screen), QStringList{QStringLiteral("领队")});
}
