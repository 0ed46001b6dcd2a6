/*
 * Checks an editor for the cost details of one outing, which shows the stored text first, then
 * loads the server's version and can send back a changed one. Most tests replace its two requests
 * with functions that keep the reply callbacks, so a test decides when an answer arrives and can
 * look at the state between. The last test uses the real requests against a local server that
 * holds its answers until released. The stored outing, the text on screen and the delegate are
 * compared after each step to see how far a change got.
 */
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Editors/ExtensionTextView.h"
#include "Controls/Forms/TextViewCell.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Screens/PublishTexts/QXEditeActivityCostBillViewController.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "support/TestUtilities.h"
#include "Controls/Overlays/ShownMessages.h"

#include <QApplication>
#include <QLabel>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// Collects the texts the screen reports as saved. An empty list means the delegate was not told,
// which the refused and the dropped saves rely on.
struct CostBillSaved : SettingTextViewControllerDelegate
{
    void didSaveWithText(SettingTextViewController *, const QString &text, const std::optional<platform::IndexPath> &) override
    {
        texts.append(text);
    }
    QStringList texts;
};

// Gathers the text of every progress overlay below `top`. Some texts may be empty or listed twice,
// so callers ask whether a message is contained and do not compare the whole list.
QStringList costBillToasts(QWidget *top)
{
    QStringList texts;
    for (ProgressHUD *hud : top->findChildren<ProgressHUD *>()) {
        texts << hud->labelText();
        // A plain message is a label of its own.
        for (const QLabel *label : hud->findChildren<QLabel *>())
            texts << label->text();
    }
    return texts;
}

} // namespace

// The cost bill screen of outing 7001 (kept in the local store) with its two requests captured;
// a test answers them when it likes.
class CostBillScreenTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    using LoadReply = std::function<void(qint32, const QString &, KRActivityFeeInfoPtr)>;
    using EditReply = std::function<void(qint32, const QString &)>;

    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        account_testing::markLoggedIn(kMe, QStringLiteral("0a0b"), QStringLiteral("行者"));
        auto outing = std::make_shared<KRActivityInfo>();
        outing->activityID = kOuting;
        outing->activityName = QStringLiteral("秦岭穿越");
        auto fee = std::make_shared<KRActivityFeeInfo>();
        // Differs from the text in serverFee(), so a check can tell the stored version from the
        // loaded one.
        fee->feeDetail = QStringLiteral("A费 100");
        outing->activityFeeInfo = fee;
        // The editor reads this outing before any reply arrives. If it cannot be stored, the fatal
        // failure here keeps the test body from running.
        ASSERT_TRUE(KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(outing));
        showScreenStack();
    }

    void TearDown() override
    {
        closeScreenStack();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Opens the editor with both requests captured; opening already asks for the load. A test goes
    // on by calling the kept reply: code 0 is success, other codes carry a message.
    QXEditeActivityCostBillViewController *open()
    {
        auto *screen = new QXEditeActivityCostBillViewController(kOuting);
        QXEditeActivityCostBillViewController::Requests requests;
        requests.load = [this](qint64 id, LoadReply done) {
            loads.append(id);
            loadReplies.append(std::move(done));
            // The operation is built on an empty request and brings no answer of its own; the
            // answer is the kept callback.
            return makeHttpOperation(QNetworkRequest(), "GET");
        };
        requests.edit = [this](qint64 id, const QString &content, EditReply done) {
            edits.append({id, content});
            editReplies.append(std::move(done));
            return makeHttpOperation(QNetworkRequest(), "GET");
        };
        screen->setRequests(requests);
        screen->setDelegate(&saved);
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }

    // With the real requests, over the loopback API.
    QXEditeActivityCostBillViewController *openOverServer()
    {
        auto *screen = new QXEditeActivityCostBillViewController(kOuting);
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }

    // Reads the outing from the database on each call, so it shows what was really stored and not
    // what the screen holds. Null if the outing is not there.
    static KRActivityFeeInfoPtr storedFee()
    {
        const KRActivityInfoPtr outing = KRActivityDataBaseManager::manager()->activityInfoWithActivityID(kOuting);
        return outing ? outing->activityFeeInfo : nullptr;
    }

    // A new object on each call, so a test can change one without touching another. It has both an
    // editor and a time, which the footer line needs.
    static KRActivityFeeInfoPtr serverFee()
    {
        auto fee = std::make_shared<KRActivityFeeInfo>();
        fee->feeDetail = QStringLiteral("A费 120\n住宿 80");
        fee->updateUser = KorvaIMBaseUserInfo::initWithDictionary(
            {{QStringLiteral("userId"), 77}, {QStringLiteral("nickName"), QStringLiteral("老王")}});
        fee->updateTime = Q_INT64_C(1714000000999);
        return fee;
    }

    // Also false when the screen has no right bar item.
    bool saveEnabled(QXEditeActivityCostBillViewController *screen)
    {
        platform::BarButtonItem *item = screen->navigationItem()->rightBarButtonItem();
        return item && item->isEnabled();
    }

    static constexpr qint64 kOuting = 7001;
    QList<qint64> loads;
    // Entries match `loads` by index. Both lists grow with each open() in a test, so the newest
    // screen's reply is last().
    QList<LoadReply> loadReplies;
    QList<std::pair<qint64, QString>> edits;
    QList<EditReply> editReplies;
    CostBillSaved saved;
};

TEST_F(CostBillScreenTest, ShowsTheStoredTextThenTheServersWithItsEditorAndMirrorsIt)
{
    QXEditeActivityCostBillViewController *screen = open();
    EXPECT_EQ(screen->title(), QStringLiteral("编辑活动费用明细"));
    EXPECT_EQ(screen->editText(), QStringLiteral("A费 100")) << "the stored text shows before the reply";
    ASSERT_EQ(loads, QList<qint64>{kOuting});
    EXPECT_FALSE(saveEnabled(screen)) << "no save while the load runs";

    // One successful reply has four effects, checked in turn: saving is enabled, the text is
    // replaced, the footer names the editor, and the new text goes into the store.
    loadReplies.first()(0, QString(), serverFee());
    EXPECT_TRUE(saveEnabled(screen));
    EXPECT_EQ(screen->editText(), QStringLiteral("A费 120\n住宿 80"));
    ASSERT_TRUE(screen->footerLabel());
    EXPECT_FALSE(screen->footerLabel()->isHidden());
    EXPECT_TRUE(screen->footerLabel()->text().startsWith(QStringLiteral("老王编辑于 "))) << screen->footerLabel()->text().toStdString();
    ASSERT_TRUE(storedFee());
    EXPECT_EQ(storedFee()->feeDetail, QStringLiteral("A费 120\n住宿 80"));
    QApplication::processEvents();
    renderToPng(*window, QStringLiteral("outing_cost_bill"));

    // Details without editor or time show no footer line.
    auto bare = serverFee();
    // Only the time is cleared and the editor stays, so a missing time alone is enough to hide the
    // line.
    bare->updateTime = 0;
    screen->showFeeInfo(bare);
    EXPECT_TRUE(screen->footerLabel()->isHidden());
}

TEST_F(CostBillScreenTest, AFailedLoadToastsAndKeepsTheStoredText)
{
    QXEditeActivityCostBillViewController *screen = open();
    // A failure comes with a message and no details. The stored text must stay, and saving is
    // enabled again so the user can go on with it.
    loadReplies.first()(-10000, QStringLiteral("网络异常"), nullptr);
    EXPECT_EQ(screen->editText(), QStringLiteral("A费 100"));
    EXPECT_TRUE(costBillToasts(window.get()).contains(QStringLiteral("网络异常")));
    EXPECT_TRUE(saveEnabled(screen));
}

TEST_F(CostBillScreenTest, SavesSendOnlyChangedNonBlankTextAndARefusalStoresNothing)
{
    struct Case
    {
        const char *label;
        QString text;
        bool sent;
        QString toast;
    };
    const QList<Case> cases{
        {"blank", QStringLiteral("  \n \t"), false, QStringLiteral("内容不能为空或空格")},
        {"refused", QStringLiteral("车费 60"), true, QStringLiteral("你不是活动的财务")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared so that the size checks count this round only. The load replies are not cleared,
        // which is why last() is used below.
        edits.clear();
        editReplies.clear();
        QXEditeActivityCostBillViewController *screen = open();
        loadReplies.last()(0, QString(), serverFee());
        screen->setEditText(c.text);
        screen->save();
        ASSERT_EQ(edits.size(), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(edits.first(), std::make_pair(kOuting, c.text));
            EXPECT_FALSE(saveEnabled(screen)) << "disabled while the save runs";
            // The button is already disabled, so this calls save() directly to show that the
            // method itself also refuses while a request runs.
            screen->save();
            EXPECT_EQ(edits.size(), 1) << "a second tap sends nothing while the first runs";
            editReplies.first()(13001, c.toast);
            EXPECT_TRUE(saveEnabled(screen));
        }
        EXPECT_TRUE(costBillToasts(window.get()).contains(c.toast));
        EXPECT_EQ(screen->editText(), c.text) << "the screen stays with the text as typed";
        // This is the server's text, stored by the load at the start of the round, and not the 100
        // from SetUp. The refused text must not replace it.
        EXPECT_EQ(storedFee()->feeDetail, QStringLiteral("A费 120\n住宿 80"));
        EXPECT_TRUE(saved.texts.isEmpty());
        EXPECT_EQ(navigation->topViewController(), screen);
        navigation->popViewController(false);
        QApplication::processEvents();
    }
}

TEST_F(CostBillScreenTest, ASuccessfulSaveStoresTheTextWithMeAndTellsTheDelegate)
{
    QXEditeActivityCostBillViewController *screen = open();
    loadReplies.first()(0, QString(), serverFee());
    screen->setEditText(QStringLiteral("车费 60，门票 20"));
    screen->save();
    ASSERT_EQ(editReplies.size(), 1);
    // Read before the reply is given, so the time stamped on the saved details cannot be earlier.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    editReplies.first()(0, QString());
    EXPECT_EQ(saved.texts, QStringList{QStringLiteral("车费 60，门票 20")});
    const KRActivityFeeInfoPtr fee = storedFee();
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->feeDetail, QStringLiteral("车费 60，门票 20"));
    ASSERT_TRUE(fee->updateUser);
    // The last editor on record was user 77 from the server's reply; after the save it is the
    // logged-in user.
    EXPECT_EQ(fee->updateUser->uid, kMe);
    EXPECT_GE(fee->updateTime, before);
    EXPECT_TRUE(costBillToasts(window.get()).contains(QStringLiteral("保存成功")));
    EXPECT_FALSE(saveEnabled(screen)) << "no second save while the screen waits to close";
}

TEST_F(CostBillScreenTest, UnchangedTextClosesWithoutARequestAndALateReplyIsDropped)
{
    QXEditeActivityCostBillViewController *screen = open();
    loadReplies.first()(0, QString(), serverFee());
    // The text equals what was loaded, so saving just closes the screen, with no request.
    screen->save();
    QApplication::processEvents();
    EXPECT_TRUE(edits.isEmpty());
    EXPECT_NE(navigation->topViewController(), screen);

    // The reply of a screen that went changes nothing.
    QPointer<QXEditeActivityCostBillViewController> second(open());
    second->save();
    EXPECT_TRUE(edits.isEmpty()) << "no save while the load runs";
    loadReplies.last()(0, QString(), serverFee());
    second->setEditText(QStringLiteral("新的明细"));
    second->save();
    ASSERT_EQ(editReplies.size(), 1);
    navigation->popViewController(false);
    QApplication::processEvents();
    // If the pop left the screen alive it is deleted here, so the reply below surely arrives after
    // its end. The callback must then touch neither the screen, the delegate nor the store.
    if (second)
        delete second.data();
    editReplies.first()(0, QString());
    EXPECT_TRUE(saved.texts.isEmpty());
    // The text from this screen's load, which was stored while it was still open.
    EXPECT_EQ(storedFee()->feeDetail, QStringLiteral("A费 120\n住宿 80"));
}

TEST_F(CostBillScreenTest, TheEdgeSwipeAsksAboutAnEditedTextAsTheBackButtonDoes)
{
    GlobalConfig::installGlobalHooks(); // the swipe consults the screen, as at start-up
    // Drags from x = 5 at the left edge to x = 340 at one height, then lets the resulting events
    // run.
    const auto swipeBack = [this] {
        ui_testing::drag(window.get(), {5, 300}, {340, 300});
        QApplication::processEvents();
    };
    struct Case { QString text; bool asks; const char *why; };
    const Case cases[] = {
        {QStringLiteral("A费 120\n住宿 80"), false, "unchanged: leaves at once"},
        {QStringLiteral("   "), false, "blanked: nothing to save, leaves without asking"},
        {QStringLiteral("A费 150"), true, "changed: asks first"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A screen that leaves may be destroyed during the swipe; the guarded pointer can still be
        // compared afterwards.
        QPointer<QXEditeActivityCostBillViewController> screen(open());
        // The server's text becomes the one to compare with, so the first case counts as unchanged
        // although it differs from the stored A费 100.
        loadReplies.last()(0, QString(), serverFee());
        screen->setEditText(c.text);
        swipeBack();
        QXAlertView *alert = QXAlertView::currentAlert();
        if (!c.asks) {
            EXPECT_EQ(alert, nullptr);
            EXPECT_NE(navigation->topViewController(), screen.data());
            continue;
        }
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->messageLabel()->text(), QStringLiteral("是否保存当前编辑的内容？"));
        EXPECT_EQ(navigation->topViewController(), screen.data()) << "the screen stays while the question is open";
        alert->tapCancelButton(); // 否: the change is dropped
        QApplication::processEvents();
        EXPECT_NE(navigation->topViewController(), screen.data());
    }
    EXPECT_TRUE(edits.isEmpty()) << "no answer saved anything";
}

// A second editor of the outing (a reminder opened over the first) asks the same question: one
// load answers both. An editor of another outing replaces the first one's load: the first ends
// its overlay without a word and may save, keeping the stored text, and asks again when it is
// shown again.
TEST_F(CostBillScreenTest, EditorsOfOneOutingShareTheLoadAndAReplacedEditorAsksAgainWhenShown)
{
    QString served = QStringLiteral("A费 120");
    // The answer is built when a request arrives, from `served` as it is then, so changing the
    // variable changes later answers only. Each answer is held until the test releases it, which
    // keeps a load running for as long as needed.
    server().route("GET", QStringLiteral("/outing/reqFeeDetail"), [&](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"feeInfo", QVariantMap{{"feeDetail", served}}}}).held();
    });
    // The totals expected below are 1 for the shared load, 2 for the reopened editor, 3 for the
    // other outing and 4 when the replaced editor is shown again.
    const auto loads = [&] { return server().requestsTo(QStringLiteral("/outing/reqFeeDetail")).size(); };
    QXEditeActivityCostBillViewController *first = openOverServer();
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    EXPECT_TRUE(ViewProgress::isLoading(first->view()));
    EXPECT_FALSE(saveEnabled(first));

    QXEditeActivityCostBillViewController *second = openOverServer();
    EXPECT_TRUE(second->isRequesting());
    server().releaseHeld();
    // One release has to end the wait of both editors, since only one request was sent for them.
    ASSERT_TRUE(waitUntil([&] { return !first->isRequesting() && !second->isRequesting(); }));
    EXPECT_EQ(loads(), 1) << "the second editor joined the first one's load";
    EXPECT_EQ(first->editText(), QStringLiteral("A费 120"));
    EXPECT_EQ(second->editText(), QStringLiteral("A费 120"));
    navigation->popViewController(false);
    QApplication::processEvents();

    // The editor of another outing replaces the load of this one's reopened editor.
    served = QStringLiteral("A费 150");
    navigation->popViewController(false);
    QApplication::processEvents();
    first = openOverServer();
    // Waits for the request to reach the server and be held; only then is there a running load to
    // replace.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1 && loads() == 2; }));
    // Noted while the load is open, to show that being replaced changes nothing on the screen.
    const QString shownBefore = first->editText();
    // Built by hand because openOverServer() is tied to kOuting. SetUp stored no outing with this
    // id.
    auto *other = new QXEditeActivityCostBillViewController(kOuting + 1);
    navigation->pushViewController(other, false);
    QApplication::processEvents();
    // The server has released nothing since the second load began, so the first editor stops
    // waiting because its load was replaced and not because an answer came.
    ASSERT_TRUE(waitUntil([&] { return !first->isRequesting(); })) << "the replaced load answers its screen";
    EXPECT_FALSE(ViewProgress::isLoading(first->view()));
    EXPECT_TRUE(shownMessages(first->view()).isEmpty()) << "replaced is no failure";
    EXPECT_EQ(first->editText(), shownBefore) << "nothing came for it: the text shown stays";
    EXPECT_TRUE(other->isRequesting()) << "the live load still runs";
    EXPECT_TRUE(saveEnabled(first));
    ASSERT_TRUE(waitUntil([&] { return loads() == 3; }));
    ASSERT_TRUE(waitUntil([&] {
        // Released on each pass, because an answer may be held only after an earlier pass has
        // already let go of what was there.
        server().releaseHeld();
        return !other->isRequesting();
    }));
    EXPECT_EQ(other->editText(), QStringLiteral("A费 150"));

    // Shown again, it asks again.
    navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), first);
    ASSERT_TRUE(waitUntil([&] { return loads() == 4; }));
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return !first->isRequesting();
    }));
    // The text of the new answer. The first editor kept its older text when it was replaced, so
    // this can only come from asking again.
    EXPECT_EQ(first->editText(), QStringLiteral("A费 150"));
}
