// The insurance step of an outing sign-up: the type choice, the given-insurance form and the
// own-insurance form, each ending in the join over the loopback message server (command 2895,
// the outing id little-endian before the application) and its answers.

#include "Outings/Services/Business/CommentsFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Account/AccountRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Shop/Services/Model/QXProductInfo.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceBaseInfoCell.h"
#include "Outings/Screens/MemberInsurance/OutingJoinRequest.h"
#include "Outings/Screens/MemberInsurance/QXFillOtherInsuranceApplyInfoViewController.h"
#include "Outings/Screens/MemberInsurance/QXMemeberApplyInsuranceViewController.h"
#include "Outings/Screens/MemberInsurance/QXSelectedInsuranceTypeViewController.h"
#include "Outings/Screens/SignUp/QXOutingApplyToJoinActivityViewController.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;
using Form = LeaderInsuranceLogic::ApplicationForm;
using OwnForm = QXFillOtherInsuranceApplyInfoViewController;

namespace {
constexpr qint64 kOutingId = 90017;
// Typed into the card field by fillGivenForm() and expected back unchanged as cardCode in the
// commit record, so the entry and the check share one constant.
const QString kMaleId = QStringLiteral("110101199003074514");

// Two products in the binary form of the join answer.
QByteArray productsReply()
{
    // The fields have no tags, so their order is the format: a short count, then per product an
    // id, a string, a number, the name and two floats. OutingJoinRequest::productsOf() reads the
    // name from the second string and the price from the first float.
    KorvaneIMPackageData data;
    // The count has to match the rounds of the loop below. A reader that trusts it would otherwise
    // stop early or run past the end of the data.
    data.addShortData(2, KorvaneIMPackageData::kLittleEndian);
    for (int i = 1; i <= 2; ++i) {
        // The ids follow the loop, so i = 1 gives 701 and i = 2 gives 702. A test can tell from
        // the id alone that the order of the products was kept.
        data.addLongData(700 + i, KorvaneIMPackageData::kLittleEndian);
        data.addStringData(QStringLiteral("https://shop.example/p/%1").arg(i));
        data.addLongData(55, KorvaneIMPackageData::kLittleEndian);
        data.addStringData(QStringLiteral("头灯%1").arg(i));
        data.addFloatData(99.5f, KorvaneIMPackageData::kLittleEndian);
        data.addFloatData(129.0f, KorvaneIMPackageData::kLittleEndian);
    }
    return data.data();
}

// A join packet taken apart again, so that tests compare fields instead of raw bytes.
struct SentJoin
{
    qint64 outingId = 0;
    KRActivityApplyInfoPtr application;
};

// Reads in the order the packet was written. Taking the id first moves the reader past its 8
// bytes, and the application then starts at byte 8; swapping the two calls would read the id's
// bytes as part of the application.
SentJoin readJoin(const QByteArray &payload)
{
    KorvaneIMPackageData data(payload);
    SentJoin sent;
    sent.outingId = data.extractLonglongFromEdian(KorvaneIMPackageData::kLittleEndian);
    sent.application = KRActivityApplyInfo::initByExtractingDataFromData(data);
    return sent;
}

// Enters text the way a user would. setText() alone does not emit textEdited, so the signal is
// emitted by hand with the text so far: "P778" is reported as "P", "P7", "P77" and "P778". Use it
// where a form must notice that the user, not the program, filled the field.
void type(QLineEdit *field, const QString &text)
{
    // A failed ASSERT leaves just this helper. The calling test goes on and shows its own failures
    // after this one.
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->setText(QString());
    for (const QChar c : text) {
        field->insert(QString(c));
        emit field->textEdited(field->text());
    }
    // Focus stays in the field, so the signal that normally comes with Return or with leaving the
    // field is sent here.
    emit field->editingFinished();
}

// The product served as memberInsure by the configuration route. Its name is what the card in the
// first row of the given-insurance form must show.
QVariantMap memberProduct()
{
    return {{QStringLiteral("type"), 2},
            {QStringLiteral("name"), QStringLiteral("队员户外险")},
            {QStringLiteral("insureItems"),
             QVariantList{QVariantMap{{QStringLiteral("optionType"), 1},
                                      {QStringLiteral("optionName"), QStringLiteral("意外身故")},
                                      {QStringLiteral("description"), QStringLiteral("10万")}}}}};
}
} // namespace

// Outing 90017 (1–3 May) in a sign-up flow presented over the phone window, user 42 logged
// in; the insurance calls answered by the loopback API and the join by the message server.
class MemberInsuranceTest : public CommentsTest
{
protected:
    // The base fixture goes first, because the routes below are registered on the servers it
    // provides. The outing comes last and can still be changed by a test before openStep() hands
    // it to the flow.
    void SetUp() override
    {
        CommentsTest::SetUp();
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://web.example"), kWebBaseUrlSetting);
        server().routeJson("*", QStringLiteral("/outing/insuranceConfig"),
                           QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("memberInsure"), memberProduct()}});
        // The default history carries no "insurance" entry, so the given form starts without
        // earlier details. The test of a late history replaces this route before it opens the
        // form.
        server().routeJson("*", QStringLiteral("/outing/insuranceHistory"), QVariantMap{{QStringLiteral("errCode"), 0}});
        server().routeJson("*", QStringLiteral("/outing/commitInsurance"),
                           QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("flag"), 0}, {QStringLiteral("left"), 0}});
        // The reply is built from joinCode, joinText and joinData when a request arrives, not when
        // the route is set. A test can therefore change these fields between two submissions and
        // get a different answer without a new route.
        socket().route(OutingJoinRequest::kJoinCommand, [this](const SocketPacketRecord &request) {
            joins.append(request.payload);
            return std::optional<SocketReply>(SocketReply{joinCode, joinText, joinData});
        });
        // Writes to the same list as the flow's completion, which is what lets tests check the
        // order of the two and not just that both happened.
        platform::NotificationCenter::defaultCenter().addObserver(
            kDidApplyToJoinActivityFinishedNote, nullptr, [this](const platform::Notification &) { events.append(QStringLiteral("note")); });
        OutingsRoutes::install();
        // Stands in for the phone check screen. It records the code type and keeps the completion,
        // so the test decides when and how the binding ends by calling the stored function with
        // true or false.
        AccountRoutes::shared().presentOutingPhoneCheck.install(
            [this](platform::ViewController *, const QString &, int codeType, std::function<void(bool, const QString &)> done) {
                phoneCodeTypes.append(codeType);
                phoneBindings.append([done = std::move(done)](bool bound) { done(bound, QString()); });
            });
        outing = std::make_shared<KRActivityInfo>();
        outing->activityID = kOutingId;
        // The given insurance is the default, which makes the type choice the first step.
        // openOwnForm() overwrites this value before the flow is built.
        outing->insuranceStatue = KRActivityInsuranceGranted;
        outing->startTime = QDateTime(QDate(2026, 5, 1), QTime(8, 0));
        outing->endTime = QDateTime(QDate(2026, 5, 3), QTime(18, 0));
    }

    // The routes sit in shared objects that outlive the fixture, and the phone check captures this
    // test. Both are replaced by empty handlers before the base class cleans up.
    void TearDown() override
    {
        OutingsRoutes::shared().pushOutingJoinInsuranceStep.install({});
        AccountRoutes::shared().presentOutingPhoneCheck.install({});
        CommentsTest::TearDown();
    }

    // The flow over the window, with an application that already names an insurance.
    QXOutingApplyToJoinActivityViewController *presentFlow()
    {
        // Builds a new flow on each call, so a test that opens the step twice dismisses the
        // earlier flow first. The flow works on the outing object of the fixture, not on a fresh
        // one.
        flow = new QXOutingApplyToJoinActivityViewController(outing);
        auto application = std::make_shared<KRActivityApplyInfo>();
        application->name = QStringLiteral("张三");
        application->contactPhone = QStringLiteral("13800138000");
        // The old type and number serve as markers. If they are still in the application after a
        // submission, the form left them alone; if they are gone, the form wrote its own values.
        application->insuranceType = QStringLiteral("旧险种");
        application->insuranceNum = QStringLiteral("OLD-1");
        flow->setApplyInfo(application);
        flow->setJoinActivityFinished([this](const QList<std::shared_ptr<QXProductInfo>> &products) {
            events.append(QStringLiteral("finished"));
            finishedProducts.append(products);
        });
        navigation->presentViewController(flow, false);
        QApplication::processEvents();
        return flow;
    }

    // The insurance step as the join form opens it.
    platform::ViewController *openStep()
    {
        // Goes through the installed route instead of creating a screen, so the returned
        // controller is the one the route picked for this outing's insurance state. Callers cast
        // it to the type they expect.
        presentFlow();
        OutingsRoutes::shared().pushOutingJoinInsuranceStep(flow->topViewController());
        QApplication::processEvents();
        return flow->topViewController();
    }

    // The given insurance is preselected as type 0, so "下一步" is enough and no row is tapped.
    QXMemeberApplyInsuranceViewController *openGivenForm()
    {
        auto *choice = qobject_cast<QXSelectedInsuranceTypeViewController *>(openStep());
        EXPECT_NE(choice, nullptr);
        // ASSERT cannot be used in a function that returns a value. The EXPECT above records the
        // failure, and the null return lets the caller stop with its own ASSERT_NE.
        if (!choice)
            return nullptr;
        choice->tapFooterButton();
        QApplication::processEvents();
        auto *form = qobject_cast<QXMemeberApplyInsuranceViewController *>(flow->topViewController());
        EXPECT_NE(form, nullptr);
        return form;
    }

    // Reaches the own-insurance form by either path. With the given insurance the choice comes
    // first and its second row is tapped; otherwise openStep() already returns the form. The state
    // is set before openStep(), because the route decides by it.
    OwnForm *openOwnForm(qint64 insuranceStatue)
    {
        outing->insuranceStatue = insuranceStatue;
        platform::ViewController *step = openStep();
        if (insuranceStatue == KRActivityInsuranceGranted) {
            auto *choice = qobject_cast<QXSelectedInsuranceTypeViewController *>(step);
            EXPECT_NE(choice, nullptr);
            if (!choice)
                return nullptr;
            choice->didSelectRowAtIndexPath(choice->tableView(), {0, 1});
            choice->tapFooterButton();
            QApplication::processEvents();
        }
        auto *form = qobject_cast<OwnForm *>(flow->topViewController());
        EXPECT_NE(form, nullptr);
        return form;
    }

    // Fills the three entries that these tests need for a submission. The terms are not agreed
    // here, so a caller still has to tap the select button for the form to send anything.
    void fillGivenForm(QXMemeberApplyInsuranceViewController *form)
    {
        type(form->textField(Form::Name), QStringLiteral("张三"));
        type(form->textField(Form::CardCode), kMaleId);
        form->textField(Form::Mobile)->setText(QStringLiteral("13800138000"));
    }

    // Submits and waits for the socket's answer to be handled.
    template <class Screen>
    void submitAndWaitForAnswer(Screen *form)
    {
        // The count is taken before the tap, so the helper also works for a second or third
        // submission, when joins already holds earlier packets.
        const qsizetype before = joins.size();
        form->tapFooterButton();
        // Two waits are needed. The first ends when the server has the packet, while the form may
        // still be waiting for the reply; the second ends when the loading view is gone. Checking
        // messages or alerts after the first alone would race with the answer.
        ASSERT_TRUE(waitUntil([&] { return joins.size() > before; }));
        ASSERT_TRUE(waitUntil([&] { return !ViewProgress::isLoading(form->view()); }));
        QApplication::processEvents();
    }

    // Follows the chain of presented controllers from the window's navigation controller, for
    // example navigation, flow, alert. Returns null when no alert is in the chain, which tests use
    // to show that nothing was asked.
    platform::AlertController *shownAlert() const
    {
        for (platform::ViewController *shown = navigation->presentedViewController(); shown;
             shown = shown->presentedViewController())
            if (auto *alert = dynamic_cast<platform::AlertController *>(shown))
                return alert;
        return nullptr;
    }

    // In these tests button 0 declines and button 1 accepts. The size check comes before at(),
    // which must not be given an index past the end.
    void answerAlert(int button)
    {
        platform::AlertController *alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_GT(alert->actionButtons().size(), button);
        alert->actionButtons().at(button)->click();
        QApplication::processEvents();
    }

    // The sign-up closes a second after "报名成功", on the frozen clock.
    void expectClosesAfterTheSuccessMessage(platform::ViewController *form)
    {
        EXPECT_TRUE(shownMessages(form->view()).contains(QStringLiteral("报名成功")));
        // Setting the clock to its own current time freezes it, so from here time moves just by
        // advance(). After 0.9 s the flow must still be shown; another 0.5 s makes 1.4 s, past the
        // one-second delay, and the flow must go. The checks are EXPECTs, so resume() is reached
        // even when one fails.
        platform::Clock::setNow(platform::Clock::now());
        platform::Clock::advance(0.9);
        QApplication::processEvents();
        EXPECT_EQ(navigation->presentedViewController(), flow);
        platform::Clock::advance(0.5);
        EXPECT_TRUE(waitUntil([&] { return navigation->presentedViewController() == nullptr; }));
        platform::Clock::resume();
    }

    // Counts requests that reached the server, refused ones included, so it tells how often the
    // form tried to commit and not how often it succeeded.
    int commits() { return int(server().requestsTo(QStringLiteral("/outing/commitInsurance")).size()); }

    KRActivityInfoPtr outing;
    // A QPointer turns null by itself when the flow is destroyed, so the fixture holds no dangling
    // pointer after a dismissal.
    QPointer<QXOutingApplyToJoinActivityViewController> flow;
    // Raw payloads in order of arrival; readJoin() decodes one.
    QList<QByteArray> joins;
    // Zero means the join is accepted. Together with the two fields below it forms the next answer
    // of the socket route.
    qint32 joinCode = 0;
    QString joinText;
    QByteArray joinData;
    // Holds "note" for the notification and "finished" for the flow's completion, in the order
    // they ran. It stays empty as long as no join succeeds.
    QStringList events;
    QList<QList<std::shared_ptr<QXProductInfo>>> finishedProducts;
    QList<std::function<void(bool)>> phoneBindings;
    QList<int> phoneCodeTypes;
};

// The eight bytes of the id all differ, so a wrong byte order or a shifted start shows at once:
// 0x0102030405060708 has to begin with 08 and end with 01. The rest must equal the application's
// own serialised form.
TEST(OutingJoinRequestTest, PayloadIsTheLittleEndianOutingIdThenTheApplication)
{
    KRActivityApplyInfo application;
    application.name = QStringLiteral("张三");
    application.insuranceState = 2;
    const QByteArray payload = OutingJoinRequest::payload(0x0102030405060708, application);
    EXPECT_EQ(payload.left(8), QByteArray::fromHex("0807060504030201"));
    EXPECT_EQ(payload.mid(8), application.makeData());
}

// No products is a missing value, not an empty list. That holds for no data at all, for a single
// byte that is too short for the count, and for a complete count of zero.
TEST(OutingJoinRequestTest, ProductsOfTheAnswer)
{
    EXPECT_FALSE(OutingJoinRequest::productsOf(QByteArray()).has_value());
    EXPECT_FALSE(OutingJoinRequest::productsOf(QByteArray::fromHex("00")).has_value());
    EXPECT_FALSE(OutingJoinRequest::productsOf(QByteArray::fromHex("0000")).has_value());
    const auto products = OutingJoinRequest::productsOf(productsReply());
    ASSERT_TRUE(products.has_value());
    ASSERT_EQ(products->size(), 2);
    EXPECT_EQ(products->at(1)->productId, 702);
    EXPECT_EQ(products->at(1)->productName, QStringLiteral("头灯2"));
    EXPECT_FLOAT_EQ(products->at(0)->price, 99.5f);
}

TEST_F(MemberInsuranceTest, TheStepFollowsTheOutingAndTheChoice)
{
    // An outing with the given insurance asks first; "下一步" at once opens the given form.
    auto *choice = qobject_cast<QXSelectedInsuranceTypeViewController *>(openStep());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->title(), QStringLiteral("选择保险类型"));
    EXPECT_EQ(choice->selectedType(), 0);
    renderToPng(*flow->view(), "Outing/QXSelectedInsuranceTypeViewController");
    // Tapping the row that is already chosen must not clear it. The sequence second, first, first
    // has to end on type 0.
    choice->didSelectRowAtIndexPath(choice->tableView(), {0, 1});
    choice->didSelectRowAtIndexPath(choice->tableView(), {0, 0});
    choice->didSelectRowAtIndexPath(choice->tableView(), {0, 0});
    EXPECT_EQ(choice->selectedType(), 0);
    choice->tapFooterButton();
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<QXMemeberApplyInsuranceViewController *>(flow->topViewController()), nullptr);
    flow->popViewController(false);
    QApplication::processEvents();
    // Coming back from the form keeps the earlier choice, so the second row has to be tapped
    // before the own-insurance form can open.
    EXPECT_EQ(choice->selectedType(), 0);
    choice->didSelectRowAtIndexPath(choice->tableView(), {0, 1});
    choice->tapFooterButton();
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<OwnForm *>(flow->topViewController()), nullptr);
    // openStep() presents a new flow, so the current one has to be off the window first.
    navigation->dismissViewController(false);
    QApplication::processEvents();

    // Without the given insurance the own-insurance form comes at once.
    outing->insuranceStatue = KRActivityInsuranceNone;
    EXPECT_NE(qobject_cast<OwnForm *>(openStep()), nullptr);
    // Two controllers, the join form and the insurance form: the type choice was skipped and not
    // merely passed through.
    EXPECT_EQ(flow->viewControllers().size(), 2);
}

TEST_F(MemberInsuranceTest, GivenInsuranceCommitsOverPostThenJoinsWithStateTwoAndShowsTheProducts)
{
    QXMemeberApplyInsuranceViewController *form = openGivenForm();
    ASSERT_NE(form, nullptr);
    // The product arrives from the configuration call after the form is shown. The checks of the
    // dates and of the card below need it.
    ASSERT_TRUE(waitUntil([&] { return form->insuranceBaseinfo() != nullptr; }));
    EXPECT_EQ(form->title(), QStringLiteral("填写投保资料"));
    // Compares pointers: the form works on the flow's own application object, so what it sets
    // there is what the flow later holds.
    EXPECT_EQ(form->applyInfo(), flow->applyInfo());
    EXPECT_EQ(form->insuranceBaseinfo()->starDate, outing->startTime);
    EXPECT_EQ(form->insuranceBaseinfo()->endDate, outing->endTime);
    auto *card = qobject_cast<QXOutingInsuranceBaseInfoCell *>(form->cellForRowAtIndexPath(form->tableView(), {0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->eventNameLabel()->text(), QStringLiteral("队员户外险"));

    // The terms first: nothing is checked or sent before they are agreed.
    form->tapFooterButton();
    // The checks run in a fixed order, terms before entries. With both missing the message is
    // about the terms; after agreeing, the same tap complains about the name.
    EXPECT_EQ(testing_support::lastShownMessage(form->view()), QStringLiteral("您需要同意保险条款"));
    form->tapSelectButton();
    EXPECT_TRUE(form->selectbutton()->isSelected());
    form->tapFooterButton();
    EXPECT_EQ(testing_support::lastShownMessage(form->view()), QStringLiteral("请输入姓名"));
    EXPECT_EQ(commits(), 0);

    fillGivenForm(form);
    ASSERT_TRUE(waitUntil([&] { return !ViewControllerProgress::isLoading(form); }));
    // Messages from the refused taps above may still be on the view and would end up in the
    // picture.
    for (ProgressHUD *message : form->view()->findChildren<ProgressHUD *>())
        message->hide(false);
    renderToPng(*flow->view(), "Outing/QXMemeberApplyInsuranceViewController");
    // Has to be set before submitting, since the route reads it when the join arrives.
    joinData = productsReply();
    submitAndWaitForAnswer(form);

    const QList<HttpRequestRecord> sent = server().requestsTo(QStringLiteral("/outing/commitInsurance"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().method, QByteArray("POST"));
    // The personal data belongs in the POST body. Its absence from the query is checked
    // separately, as the body check alone would pass if it were sent in both places.
    EXPECT_FALSE(sent.first().rawQuery.contains("insurance"));
    const QVariantMap record =
        QJsonDocument::fromJson(sent.first().bodyValue(QStringLiteral("insurance")).value_or(QString()).toUtf8()).toVariant().toMap();
    EXPECT_EQ(record.value(QStringLiteral("outingId")).toLongLong(), kOutingId);
    EXPECT_EQ(record.value(QStringLiteral("userId")).toLongLong(), kMe);
    EXPECT_EQ(record.value(QStringLiteral("cardCode")).toString(), kMaleId);

    ASSERT_EQ(joins.size(), 1);
    const SentJoin join = readJoin(joins.first());
    EXPECT_EQ(join.outingId, kOutingId);
    EXPECT_EQ(join.application->insuranceState, 2);
    // With the given insurance just the state changes to 2. The type and number from presentFlow()
    // travel unchanged.
    EXPECT_EQ(join.application->insuranceType, QStringLiteral("旧险种"));
    EXPECT_EQ(join.application->insuranceNum, QStringLiteral("OLD-1"));
    // Skips the 8 bytes of the id. The rest must match the flow's application byte for byte, which
    // also covers fields that are not compared one by one above.
    EXPECT_EQ(joins.first().mid(8), flow->applyInfo()->makeData());

    // The notification goes before the flow's completion, which gets the products.
    EXPECT_EQ(events, (QStringList{QStringLiteral("note"), QStringLiteral("finished")}));
    ASSERT_EQ(finishedProducts.size(), 1);
    ASSERT_EQ(finishedProducts.first().size(), 2);
    EXPECT_EQ(finishedProducts.first().first()->productName, QStringLiteral("头灯1"));
    expectClosesAfterTheSuccessMessage(form);
}

TEST_F(MemberInsuranceTest, LateHistoryKeepsTypedEntriesAndAPassportNameNeedNotBeChinese)
{
    // The held reply lets the test type before the history arrives. Otherwise it would be chance
    // whether the typed name or the stored one came first.
    server().route("*", QStringLiteral("/outing/insuranceHistory"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                              {QStringLiteral("insurance"),
                                               QVariantMap{{QStringLiteral("name"), QStringLiteral("李四")},
                                                           {QStringLiteral("cardType"), 2},
                                                           {QStringLiteral("cardCode"), QStringLiteral("P778")},
                                                           {QStringLiteral("sex"), 1},
                                                           {QStringLiteral("mobile"), QStringLiteral("13900139000")}}}})
            .held();
    });
    QXMemeberApplyInsuranceViewController *form = openGivenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    type(form->textField(Form::Name), QStringLiteral("Anna Berg"));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return form->insuranceApplyInfo() != nullptr; }));
    // The name was typed before the history came and stays, while the untouched fields take the
    // stored values: cardType 2 shows as a passport, sex 1 as female, and the number becomes P778.
    EXPECT_EQ(form->textField(Form::Name)->text(), QStringLiteral("Anna Berg"));
    EXPECT_EQ(form->form().value(Form::CardKind), QStringLiteral("护照"));
    EXPECT_EQ(form->form().value(Form::Sex), QStringLiteral("女"));
    EXPECT_EQ(form->textField(Form::CardCode)->text(), QStringLiteral("P778"));
    EXPECT_EQ(form->form().pickerStartDate(), QDate(1991, 1, 1));

    // The rows stay reachable above the keyboard, with 20 to spare.
    auto &center = platform::NotificationCenter::defaultCenter();
    // The keyboard's end frame is 216 high, and 216 + 20 gives the bottom inset of 236. Hiding it
    // must bring the inset back to 0 and not leave the extra 20.
    center.post(platform::KeyboardWillShowNote{{QRectF(0, 667, 375, 216), QRectF(0, 451, 375, 216)}});
    EXPECT_EQ(form->tableView()->contentInset().bottom(), 236);
    center.post(platform::KeyboardWillHideNote{{QRectF(0, 451, 375, 216), QRectF(0, 667, 375, 216)}});
    EXPECT_EQ(form->tableView()->contentInset().bottom(), 0);

    form->tapSelectButton();
    submitAndWaitForAnswer(form);
    const QList<HttpRequestRecord> sent = server().requestsTo(QStringLiteral("/outing/commitInsurance"));
    ASSERT_EQ(sent.size(), 1);
    const QVariantMap record =
        QJsonDocument::fromJson(sent.first().bodyValue(QStringLiteral("insurance")).value_or(QString()).toUtf8()).toVariant().toMap();
    EXPECT_EQ(record.value(QStringLiteral("name")).toString(), QStringLiteral("Anna Berg"));
    EXPECT_EQ(record.value(QStringLiteral("cardType")).toInt(), 2);
}

// Commits and joins are counted apart. The refused commit makes 1 and 0, the failed join 2 and 1,
// the repeat 2 and 2, and the changed number 3 and 3.
TEST_F(MemberInsuranceTest, AFailedJoinIsResubmittedWithoutASecondApplication)
{
    QXMemeberApplyInsuranceViewController *form = openGivenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return form->insuranceBaseinfo() != nullptr; }));
    form->tapSelectButton();
    fillGivenForm(form);

    // A refused commit sends no join and keeps the entries.
    server().routeJson("*", QStringLiteral("/outing/commitInsurance"),
                       QVariantMap{{QStringLiteral("errCode"), 500}, {QStringLiteral("errMsg"), QStringLiteral("稍后再试")}});
    // submitAndWaitForAnswer() does not fit here: it waits for a join, and a refused commit sends
    // none. The commit count and isCommitting() mark the end instead.
    form->tapFooterButton();
    ASSERT_TRUE(waitUntil([&] { return commits() == 1 && !form->isCommitting(); }));
    EXPECT_EQ(testing_support::lastShownMessage(form->view()), QStringLiteral("稍后再试"));
    EXPECT_TRUE(joins.isEmpty());
    EXPECT_EQ(form->textField(Form::Name)->text(), QStringLiteral("张三"));

    server().routeJson("*", QStringLiteral("/outing/commitInsurance"),
                       QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("flag"), 0}, {QStringLiteral("left"), 0}});
    joinCode = 11005;
    joinText = QStringLiteral("活动人数已满");
    submitAndWaitForAnswer(form);
    EXPECT_EQ(commits(), 2);
    EXPECT_EQ(testing_support::lastShownMessage(form->view()), QStringLiteral("活动人数已满"));
    EXPECT_EQ(flow->topViewController(), form);
    EXPECT_TRUE(events.isEmpty());

    // The same entries again: the accepted application stands, only the join goes out.
    submitAndWaitForAnswer(form);
    EXPECT_EQ(commits(), 2);
    EXPECT_EQ(joins.size(), 2);

    // Changed entries are an application of their own.
    form->textField(Form::Mobile)->setText(QStringLiteral("13900139000"));
    joinCode = 0;
    joinText.clear();
    submitAndWaitForAnswer(form);
    EXPECT_EQ(commits(), 3);
    ASSERT_EQ(joins.size(), 3);
    // Success without data: the completion still runs, without products.
    EXPECT_EQ(events, (QStringList{QStringLiteral("note"), QStringLiteral("finished")}));
    ASSERT_EQ(finishedProducts.size(), 1);
    EXPECT_TRUE(finishedProducts.first().isEmpty());
    expectClosesAfterTheSuccessMessage(form);
}

// Both entries filled give state 1 and replace the old type. Both blank are accepted just for an
// outing without the given insurance, with state 0 and the old type kept; spaces count as blank.
// One entry alone is refused for either outing, with a text that depends on the outing.
TEST_F(MemberInsuranceTest, OwnInsuranceEntriesDecideTheInsuranceState)
{
    struct Case
    {
        qint64 outingInsurance;
        QString kind, number;
        QString refusal;  // empty: the join goes out
        qint8 state;
        QString sentKind; // what the application then carries
    };
    const QList<Case> cases = {
        {KRActivityInsuranceGranted, {}, {}, QStringLiteral("参加送险活动需要有保险哦！"), 0, {}},
        {KRActivityInsuranceGranted, QStringLiteral("意外险"), {}, QStringLiteral("参加送险活动需要有保险哦！"), 0, {}},
        {KRActivityInsuranceNone, QStringLiteral("意外险"), {}, QStringLiteral("请填写完成您的保险"), 0, {}},
        {KRActivityInsuranceNone, {}, QStringLiteral("P-9"), QStringLiteral("请填写完成您的保险"), 0, {}},
        {KRActivityInsuranceNone, QStringLiteral("  "), QStringLiteral(" "), {}, 0, QStringLiteral("旧险种")},
        {KRActivityInsuranceNone, {}, {}, {}, 0, QStringLiteral("旧险种")},
        {KRActivityInsuranceNone, QStringLiteral("意外险"), QStringLiteral("P-9"), {}, 1, QStringLiteral("意外险")},
        {KRActivityInsuranceGranted, QStringLiteral("意外险"), QStringLiteral("P-9"), {}, 1, QStringLiteral("意外险")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.kind + QLatin1Char('|') + c.number + QLatin1Char('|') + QString::number(c.outingInsurance)).toStdString());
        // The list is shared by all rounds. Clearing it lets each case expect exactly one join or
        // none.
        joins.clear();
        OwnForm *form = openOwnForm(c.outingInsurance);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->title(), QStringLiteral("填写保险资料"));
        form->textField(OwnForm::KindRow)->setText(c.kind);
        // Typed and submitted without leaving the field.
        form->textField(OwnForm::NumberRow)->setFocus();
        form->textField(OwnForm::NumberRow)->setText(c.number);
        if (!c.refusal.isEmpty()) {
            form->tapFooterButton();
            QApplication::processEvents();
            EXPECT_EQ(testing_support::lastShownMessage(form->view()), c.refusal);
            EXPECT_TRUE(joins.isEmpty());
            // A refused entry must not reach the shared application, or a later join could carry
            // half-filled insurance data.
            EXPECT_EQ(flow->applyInfo()->insuranceType, QStringLiteral("旧险种"));
        } else {
            submitAndWaitForAnswer(form);
            ASSERT_EQ(joins.size(), 1);
            const SentJoin join = readJoin(joins.first());
            EXPECT_EQ(join.outingId, kOutingId);
            EXPECT_EQ(join.application->insuranceState, c.state);
            EXPECT_EQ(join.application->insuranceType, c.sentKind);
            // Own insurance is sent within the join itself, so the commit call is never used on
            // this path.
            EXPECT_EQ(commits(), 0);
        }
        // Takes the flow down before the next case presents its own, even if the success delay has
        // not ended.
        navigation->dismissViewController(false);
        QApplication::processEvents();
        platform::Clock::resume();
    }
}

TEST_F(MemberInsuranceTest, RefusedJoinsOfferThePartnerAccountOrShowTheText)
{
    outing->source = 1;
    OwnForm *form = openOwnForm(KRActivityInsuranceNone);
    ASSERT_NE(form, nullptr);
    form->textField(OwnForm::KindRow)->setText(QStringLiteral("意外险"));
    form->textField(OwnForm::NumberRow)->setText(QStringLiteral("P-9"));
    renderToPng(*flow->view(), "Outing/QXFillOtherInsuranceApplyInfoViewController");

    // 11027: the phone binding; a partner outing asks again while the binding did not finish.
    joinCode = OutingJoinRequest::kNeedsPartnerPhoneCode;
    joinText = QStringLiteral("需要绑定手机");
    submitAndWaitForAnswer(form);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->title(), QStringLiteral("云站账户需要绑定手机号码,是否绑定?"));
    answerAlert(1);
    ASSERT_EQ(phoneBindings.size(), 1);
    EXPECT_EQ(phoneCodeTypes, QList<int>{2}) << "the partner account's phone binding";
    // The binding reports failure, so the question has to appear again. Declining it ends the
    // matter: no second binding is started, and the count stays at 1.
    phoneBindings.first()(false);
    QApplication::processEvents();
    ASSERT_NE(shownAlert(), nullptr);
    answerAlert(0);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(phoneBindings.size(), 1);
    // Calls the same stored completion again, this time with success, and no further question may
    // follow.
    phoneBindings.first()(true);
    QApplication::processEvents();
    EXPECT_EQ(shownAlert(), nullptr);

    // 11023: the partner login, presented by the flow.
    joinCode = OutingJoinRequest::kNeedsPartnerLoginCode;
    submitAndWaitForAnswer(form);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->title(), QStringLiteral("本活动报名需要登录云栈账号,是否登录"));
    // Declining leads nowhere and the form stays, so the join is submitted again to get the
    // question a second time and accept it.
    answerAlert(0);
    EXPECT_EQ(partnerBindings, 0);
    submitAndWaitForAnswer(form);
    answerAlert(1);
    EXPECT_EQ(partnerBindings, 1);

    // Any other code: the server's text; the form stays for another try.
    joinCode = 1111;
    joinText = QStringLiteral("网络连接已断开");
    submitAndWaitForAnswer(form);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(testing_support::lastShownMessage(form->view()), QStringLiteral("网络连接已断开"));
    EXPECT_EQ(flow->topViewController(), form);
    EXPECT_TRUE(events.isEmpty());
    // The joining state must end with a refusal as well, since the form stays open for another
    // try.
    EXPECT_FALSE(form->isJoining());
}
