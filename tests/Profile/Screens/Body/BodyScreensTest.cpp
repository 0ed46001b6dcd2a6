// The body data steps against the loopback server: the wizard from the sport main page's
// route, the profile flow's defaults, leaving with and without saving, and a refused save.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"
#include "Profile/Screens/Body/MeasureHeightViewController.h"
#include "Profile/Screens/Body/MeasureWeightViewController.h"
#include "Profile/Screens/Body/SexySettingViewController.h"
#include "Profile/ProfileRoutes.h"
#include "Profile/Services/Me/ProfileNotes.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// The stub route and the request queries below share this path, so the requests counted are the
// same ones the `reply` handler answered.
const QString kBodyPropertyPath = QStringLiteral("/modifyUserProperty");

} // namespace

// Every test starts from a logged-in user stored with sex 1, 175 cm and 70 kg, a server that
// accepts changes, and no recorded notes. A test that needs another answer assigns `reply` before
// it triggers the save.
class BodyScreensTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        // The tests save other values than these (163, 81, 155), so a store that happens too
        // early, or not at all, shows up in storedBody().
        storeBody(1, 175, 70);
        // The handler reads `reply` when the request arrives, so a test can change the answer
        // between two saves without routing again.
        server().route("POST", kBodyPropertyPath, [this](const HttpRequestRecord &) { return reply; });
        // Each note is kept as a plain map with the same keys as the screens' body data, so a test
        // can compare it directly with `*data`.
        noteToken = platform::NotificationCenter::defaultCenter().observe<BodyDataChangedNote>(
            [this](const BodyDataChangedNote &note) { notes.append(*body_data::make(note.sex, note.height, note.weight)); });
        ProfileRoutes::install();
        showScreenStack();
    }
    void TearDown() override
    {
        // The current alert is reached without going through a screen. One left over by a test
        // that stopped at an ASSERT would otherwise be found by the next test.
        if (QXAlertView *alert = QXAlertView::currentAlert())
            alert->dismiss();
        closeScreenStack();
        // The observer's lambda captures the fixture, so it has to be gone before the fixture is.
        platform::NotificationCenter::defaultCenter().removeObserver(noteToken);
        ProfileRoutes::shared().openBodyDataSetup.install({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Works on a copy of the current record, so the user's other fields survive and the record
    // others may hold is not edited in place.
    static void storeBody(qint32 gender, qint32 height, double weight)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>(*AccountManager::currentLoginUserInfo());
        user->gender = gender;
        user->height = height;
        user->weight = weight;
        AccountManager::saveLoggedUserInfo(user);
    }
    // The weight is a double in the record, which is why the expected lists spell it 70.0 beside
    // whole numbers for sex and height.
    static QVariantList storedBody()
    {
        const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
        return {user->gender, user->height, user->weight};
    }

    // Gives nullptr when the last screen is of another type, so callers assert on it before use.
    // Asked for a plain ViewController it returns whatever is on top, which is how tests compare
    // it with `root`.
    template<typename Screen>
    Screen *top() const
    {
        QApplication::processEvents();
        return dynamic_cast<Screen *>(navigation->viewControllers().last());
    }

    // The screen of the profile flow: the height step opened on the user's own body data.
    MeasureHeightViewController *openHeight(const BodyDataPtr &data)
    {
        auto *screen = new MeasureHeightViewController;
        screen->setTitle(QStringLiteral("身高"));
        // The body data goes in before the push, so filling in a default height happens before the
        // view loads and does not count as a change by the user.
        screen->setUserInfo(data);
        screen->setOriginVC(root);
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }

    // Zero pending operations is also the state before anything was sent, so a true result does
    // not prove that a save took place. The tests check sentValues() or the stored record for
    // that. The extra turn of the event loop lets the screens react to the answer.
    bool settle()
    {
        const bool done = waitUntil([] { return HttpClientEngine::shareClientEngine().apiOperationCount() == 0; });
        QApplication::processEvents();
        return done;
    }

    // A request without a "value" field is listed as an empty string instead of being dropped, so
    // the list's size is always the number of requests.
    QStringList sentValues()
    {
        QStringList values;
        for (const HttpRequestRecord &request : server().requestsTo(kBodyPropertyPath))
            values.append(request.bodyValue(QStringLiteral("value")).value_or(QString()));
        return values;
    }

    HttpResponse reply = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
    platform::ObserverToken noteToken = 0;
    QList<QVariantMap> notes;
};

TEST_F(BodyScreensTest, TheWizardFromTheSportPageSendsOnceAndStoresWhenAccepted)
{
    // 170 and 60 differ from the stored 175 and 70, so the steps can only show them if they take
    // the route's arguments rather than the stored record.
    ProfileRoutes::shared().openBodyDataSetup(root, 1, 170, 60);
    auto *sex = top<SexySettingViewController>();
    ASSERT_NE(sex, nullptr);
    EXPECT_EQ(sex->title(), QStringLiteral("个人资料"));
    EXPECT_EQ(sex->femaleLabel()->text(), KRLocalizedString(QStringLiteral("female")));
    EXPECT_EQ(sex->maleLabel()->text(), KRLocalizedString(QStringLiteral("male")));
    EXPECT_EQ(sex->femaleButton()->geometry().top(), sex->topInsetBelowNavigationBar() + 110);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach its edge before
    // the gap of 20. The same goes for right() further down.
    EXPECT_EQ(sex->maleButton()->geometry().top(), sex->femaleLabel()->geometry().bottom() + 1 + 20);
    testing_support::renderToPng(*window, QStringLiteral("Profile/SexySettingViewController"));

    // Taken before the first click, so that later steps can be checked for writing into this very
    // map and not into a copy.
    const BodyDataPtr data = sex->userInfo();
    sex->femaleButton()->click();
    auto *height = top<MeasureHeightViewController>();
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->title(), QStringLiteral("身高"));
    EXPECT_EQ(height->userInfo(), data) << "the same body data, by reference";
    EXPECT_EQ(data->value(kUserSexKey), 2);
    EXPECT_EQ(height->valueLabel()->text(), QStringLiteral("170 cm"));
    EXPECT_EQ(height->measureView()->curValue(), 170u);
    EXPECT_EQ(height->measureView()->geometry().left(), height->figureView()->geometry().right() + 1 + 30);
    testing_support::renderToPng(*window, QStringLiteral("Profile/MeasureHeightViewController"));

    // The ruler left resting 56 points further up (the drag itself is the dials' test: here a
    // busy machine's timing must not turn it into a fling).
    MeasureHeightView *ruler = height->measureView();
    ruler->scrollView()->setContentOffset(QPointF(0, ruler->offsetForValue(170) + 56));
    // Moving 56 points lowers the value from 170 to 163, so 8 points make one centimetre: 56 / 8 =
    // 7. Calling computeValue directly takes the reading from the resting offset.
    ruler->computeValue(ruler->scrollView());
    QApplication::processEvents();
    EXPECT_EQ(height->valueLabel()->text(), QStringLiteral("163 cm"));
    height->rightButton()->click();
    auto *weight = top<MeasureWeightViewController>();
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->title(), QStringLiteral("体重"));
    EXPECT_EQ(data->value(kUserHeightKey), 163);
    EXPECT_EQ(weight->valueLabel()->text(), QStringLiteral("60 kg"));
    const QRect dial = weight->measureView()->geometry();
    EXPECT_EQ(dial.left(), 70);
    EXPECT_EQ(dial.width(), 235) << "the screen's width less 140";
    // Half of 235 is 117.5, while a widget's height is a whole number, so both 117 and 118 pass.
    EXPECT_NEAR(dial.height(), 117.5, 0.5) << "half as high";
    EXPECT_NEAR(dial.top(), weight->figureView()->geometry().bottom() + 1 + 20, 1) << "20 under the figure";
    // A drag to the right over the dial's upper half lowers the weight.
    const QPointF needle = QPointF(weight->measureView()->mapTo(window.get(), QPoint(dial.width() / 2, 25)));
    ui_testing::drag(window.get(), needle, needle + QPointF(40, 0));
    // How far the dial turns is not fixed here. Only the range 30 to 59 is checked, and from then
    // on the value reached is used exactly.
    const int chosen = data->value(kUserWeightKey).toInt();
    EXPECT_LT(chosen, 60);
    EXPECT_GE(chosen, 30);
    EXPECT_EQ(weight->valueLabel()->text(), QStringLiteral("%1 kg").arg(chosen));
    testing_support::renderToPng(*window, QStringLiteral("Profile/MeasureWeightViewController"));

    // Holding the answer keeps the save in flight, so the state between the click and the reply
    // can be looked at.
    reply = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}}).held();
    weight->rightButton()->click();
    EXPECT_TRUE(weight->isSaving());
    EXPECT_FALSE(weight->rightButton()->isEnabled()) << "one save at a time";
    // A disabled button ignores click(), so this must not produce a second request; the single
    // sent value checked at the end confirms it.
    weight->rightButton()->click();
    EXPECT_EQ(storedBody(), (QVariantList{1, 175, 70.0})) << "nothing stored before the server answers";
    EXPECT_TRUE(notes.isEmpty());
    // The request has to be at the server before releaseHeld(), or there would be no held answer
    // to let go.
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo(kBodyPropertyPath).size() == 1; }));
    EXPECT_EQ(storedBody(), (QVariantList{1, 175, 70.0}));
    server().releaseHeld();
    ASSERT_TRUE(settle());

    EXPECT_EQ(sentValues(), QStringList{QStringLiteral("userSex=2||userHeight=163||userWeight=%1").arg(chosen)}) << "once";
    EXPECT_EQ(storedBody(), (QVariantList{2, 163, double(chosen)}));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first(), *data);
    EXPECT_EQ(navigation->viewControllers().last(), root) << "back where the steps began";
}

TEST_F(BodyScreensTest, ARefusedSaveKeepsTheStoredValuesAndStaysUsable)
{
    reply = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 1}, {QStringLiteral("errMsg"), QStringLiteral("资料修改失败")}});
    MeasureHeightViewController *height = openHeight(body_data::make(1, 175, 70));
    height->rightButton()->click();
    auto *weight = top<MeasureWeightViewController>();
    ASSERT_NE(weight, nullptr);
    // Calling the dial's callback gives exactly 81, which a simulated drag could not promise.
    weight->measureWeightViewChangedWithValue(weight->measureView(), 81);
    weight->rightButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentValues().size(), 1);
    EXPECT_EQ(storedBody(), (QVariantList{1, 175, 70.0}));
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_EQ(testing_support::lastShownMessage(weight->view()), QStringLiteral("资料修改失败"));
    EXPECT_EQ(top<MeasureWeightViewController>(), weight) << "stays for another try";
    EXPECT_TRUE(weight->rightButton()->isEnabled());
    EXPECT_FALSE(weight->isSaving());

    // Without an answer the fixed text says so; a later accepted try goes through.
    reply = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 2}});
    // This answer has an error code but no errMsg, and that is what selects the fixed text.
    weight->rightButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(testing_support::lastShownMessage(weight->view()), QStringLiteral("更新失败，请检查您的网络"));
    reply = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
    weight->rightButton()->click();
    ASSERT_TRUE(settle());
    // The 81 chosen before the first refusal survived two failed tries without being entered
    // again.
    EXPECT_EQ(storedBody(), (QVariantList{1, 175, 81.0}));
    EXPECT_EQ(notes.size(), 1);
    EXPECT_EQ(navigation->viewControllers().last(), root);
}

TEST_F(BodyScreensTest, DefaultsForAFemaleUserAndLeavingWithoutFinishing)
{
    // Zero stands for "not set" in all three values. The same map is used for each opening in this
    // test, so what one visit writes is what the next one starts from.
    const BodyDataPtr data = body_data::make(0, 0, 0);
    MeasureHeightViewController *height = openHeight(data);
    EXPECT_EQ(height->height(), 160u) << "a sex of 0 counts as female";
    EXPECT_EQ(height->valueLabel()->text(), QStringLiteral("160 cm"));
    EXPECT_EQ(data->value(kUserHeightKey), 160) << "the default is written into the body data";
    EXPECT_FALSE(height->isValueChange()) << "set before the view loaded";
    GlobalConfig::customerPopBack(*height);
    EXPECT_EQ(top<platform::ViewController>(), root) << "going back at once asks nothing";
    EXPECT_EQ(QXAlertView::currentAlert(), nullptr);

    // Moved and left with "取消": gone without a word, the new height kept.
    height = openHeight(data);
    height->measureHeightViewChangedWithValue(height->measureView(), 158);
    EXPECT_TRUE(height->isValueChange());
    GlobalConfig::customerPopBack(*height);
    ASSERT_NE(QXAlertView::currentAlert(), nullptr);
    EXPECT_EQ(QXAlertView::currentAlert()->messageLabel()->text(), QStringLiteral("是否保存当前设置？"));
    EXPECT_EQ(top<MeasureHeightViewController>(), height) << "the back navigation waits for the answer";
    QXAlertView::currentAlert()->tapCancelButton();
    EXPECT_EQ(top<platform::ViewController>(), root);
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_TRUE(sentValues().isEmpty());
    EXPECT_EQ(data->value(kUserHeightKey), 158);

    // Moved and left with "保存" from "上一步": saved through the server first.
    height = openHeight(data);
    height->measureHeightViewChangedWithValue(height->measureView(), 155);
    height->leftButton()->click();
    ASSERT_NE(QXAlertView::currentAlert(), nullptr);
    QXAlertView::currentAlert()->tapOtherButton();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentValues(), QStringList{QStringLiteral("userHeight=155")}) << "a sex and weight not set are not sent";
    EXPECT_EQ(notes.size(), 1);
    // Only the height was sent, so sex 1 and 70 kg come from storeBody() in SetUp, not from the
    // zeros in `data`.
    EXPECT_EQ(storedBody(), (QVariantList{1, 155, 70.0})) << "what was not set stays as stored";
    EXPECT_EQ(top<platform::ViewController>(), root);

    // The weight step for the same user defaults to 45 kg.
    height = openHeight(data);
    height->rightButton()->click();
    auto *weight = top<MeasureWeightViewController>();
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->weight(), 45u);
    EXPECT_EQ(weight->measureView()->curValue(), 45u);
}

TEST_F(BodyScreensTest, AHeightOffTheRulerKeepsItsFullWidth)
{
    // 260 is chosen because it does not fit into a byte: cut to eight bits it would become 4.
    storeBody(1, 260, 130);
    MeasureHeightViewController *height = openHeight(body_data::make(1, 260, 130));
    EXPECT_EQ(height->valueLabel()->text(), QStringLiteral("260 cm"));
    // The ruler's position cannot express 260, yet the label and the later save both keep it, so
    // the value is not read back from the ruler unless the ruler moves.
    EXPECT_EQ(height->measureView()->scrollView()->contentOffset().y(), -70) << "shown at the ruler's top";
    height->rightButton()->click();
    auto *weight = top<MeasureWeightViewController>();
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->valueLabel()->text(), QStringLiteral("130 kg"));
    weight->rightButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentValues(), QStringList{QStringLiteral("userSex=1||userHeight=260||userWeight=130")});
    EXPECT_EQ(storedBody(), (QVariantList{1, 260, 130.0})) << "not wrapped into a byte";
}
