// The sign-up form: its checks in their order, the application it builds, the profile copy
// (rules, and on the loopback server: stored on code 0, silent on failure), the partner binding
// check's replies and the form in its flow: rows by source, editors, leaving, "下一步".

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Editors/ExtensionTextView.h"
#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Forms/TextViewCell.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Account/Screens/QuelboLoginViewController.h"
#include "Account/Screens/Views/BindPhoneViewController.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Account/AccountRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Services/Emergency/EmergencyCardStore.h"
#include "Safety/Screens/SOSViews/SOSAddEmergencyViewController.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Logic/SignUp/ApplyToJoinActivityLogic.h"
#include "Outings/Screens/SignUp/ApplyToJoinActivityTableViewController.h"
#include "Outings/Screens/SignUp/QXOutingApplyToJoinActivityViewController.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;
namespace Logic = ApplyToJoinActivityLogic;
using Form = ApplyToJoinActivityTableViewController;

namespace {

KRActivityGatherSitePtr site(qint64 id, const QString &name, qint64 time)
{
    auto gather = std::make_shared<KRActivityGatherSite>();
    gather->siteId = id;
    gather->name = name;
    gather->time = time;
    return gather;
}

// These values pass every check for an outing of source 0, so a case that changes one of them
// shows the effect of that change alone. The message is the placeholder, which stands for nothing
// typed.
ApplyToJoinFormValues complete()
{
    ApplyToJoinFormValues values;
    values.name = QStringLiteral("李小明");
    values.phone = QStringLiteral("13800001111");
    values.contactName = QStringLiteral("王大山");
    values.contactPhone = QStringLiteral("13900002222");
    values.message = Logic::kMessagePlaceholder;
    values.gatherSite = site(7, QStringLiteral("苹果园地铁站"), 1'767'000'000'000);
    values.agreed = true;
    return values;
}

// Verification 2 stands for a verified phone in these tests and 1 for one not yet verified. A user
// without a phone is built with an empty number and 0.
KorvaIMPositionUserInfo user(const QString &phone, quint8 verification)
{
    KorvaIMPositionUserInfo info;
    info.uid = 42;
    info.phone = phone;
    info.phoneVerification = verification;
    return info;
}

} // namespace

TEST(ApplyToJoinActivityLogicTest, NextIsRefusedInTheOrderFieldsLengthsAgreement)
{
    const QString required = QStringLiteral("带*的选项为必填选项");
    const QString lengths = QStringLiteral("姓名长度要在2到15个字之间");
    const QString agreement = QStringLiteral("不同意声明不能参加活动哦");
    // A case changes a complete form and names the refusal expected. An empty refusal means that
    // the form may go on to the next step.
    struct Case
    {
        std::function<void(ApplyToJoinFormValues &)> change;
        qint8 source;
        QString refusal;
        const char *why;
    };
    // The limits are inclusive: 2 and 15 characters pass, 1 and 16 do not, for the applicant and
    // the contact alike. The last two cases break several rules at once and so fix the order: with
    // no gather site, a one-character name and no agreement, the message about required fields
    // wins. Source 1 marks a partner outing, where an empty phone is accepted.
    const QList<Case> cases{
        {[](auto &) {}, 0, {}, "complete"},
        {[](auto &v) { v.gatherSite = nullptr; }, 0, required, "no gather site"},
        {[](auto &v) { v.name.clear(); }, 0, required, "no name"},
        {[](auto &v) { v.phone.clear(); }, 0, required, "no phone"},
        {[](auto &v) { v.phone.clear(); }, 1, {}, "partner outings have no phone"},
        {[](auto &v) { v.contactName.clear(); }, 1, required, "no contact name"},
        {[](auto &v) { v.contactPhone.clear(); }, 0, required, "no contact phone"},
        {[](auto &v) { v.name = QStringLiteral("李"); }, 0, lengths, "name of 1"},
        {[](auto &v) { v.name = QStringLiteral("李明"); }, 0, {}, "name of 2"},
        {[](auto &v) { v.name = QString(15, QChar(u'山')); }, 0, {}, "name of 15"},
        {[](auto &v) { v.name = QString(16, QChar(u'山')); }, 0, lengths, "name of 16"},
        {[](auto &v) { v.contactName = QStringLiteral("王"); }, 1, lengths, "contact name of 1"},
        {[](auto &v) { v.contactName = QString(16, QChar(u'a')); }, 0, lengths, "contact name of 16"},
        {[](auto &v) { v.contactName = QString(15, QChar(u'a')); }, 0, {}, "contact name of 15"},
        {[](auto &v) { v.agreed = false; }, 0, agreement, "not agreed"},
        {[](auto &v) { v.agreed = false; v.name = QStringLiteral("李"); }, 0, lengths, "lengths before agreement"},
        {[](auto &v) { v.agreed = false; v.name = QStringLiteral("李"); v.gatherSite = nullptr; }, 0, required,
         "fields before lengths"},
    };
    for (const Case &c : cases) {
        // The form is built anew for each case, so a change made by one case cannot reach the
        // next.
        ApplyToJoinFormValues values = complete();
        c.change(values);
        EXPECT_EQ(Logic::checkForNext(values, c.source), c.refusal) << c.why;
    }
}

TEST(ApplyToJoinActivityLogicTest, TheApplicationCarriesTheFormAndNoInsurance)
{
    struct Case
    {
        qint8 source;
        QString message;
        QString phoneSent;
        QString messageSent;
    };
    // The placeholder and an empty text both become an empty message, so the hint shown in the row
    // never reaches the organiser. For source 1 the phone is left out even though the form holds
    // one.
    const QList<Case> cases{
        {0, Logic::kMessagePlaceholder, QStringLiteral("13800001111"), {}},
        {0, QString(), QStringLiteral("13800001111"), {}},
        {0, QStringLiteral("带两个人"), QStringLiteral("13800001111"), QStringLiteral("带两个人")},
        {1, QStringLiteral("带两个人"), {}, QStringLiteral("带两个人")},
    };
    for (const Case &c : cases) {
        ApplyToJoinFormValues values = complete();
        values.message = c.message;
        const KRActivityApplyInfoPtr apply = Logic::makeApplyInfo(values, c.source);
        EXPECT_EQ(apply->contactPhone, c.phoneSent) << int(c.source);
        EXPECT_EQ(apply->outingMessage, c.messageSent) << c.message.toStdString();
        EXPECT_EQ(apply->name, QStringLiteral("李小明"));
        EXPECT_EQ(apply->emergencyContactName, QStringLiteral("王大山"));
        EXPECT_EQ(apply->emergencyContactPhone, QStringLiteral("13900002222"));
        EXPECT_EQ(apply->gatherSiteId, 7);
        EXPECT_EQ(apply->gatherSite, QStringLiteral("苹果园地铁站"));
        // The site's id, name and time are copied into the application, so it can be read without
        // looking the site up again.
        EXPECT_EQ(apply->gatherTime, 1'767'000'000'000);
        EXPECT_EQ(apply->insuranceState, 0);
        EXPECT_TRUE(apply->insuranceType.isEmpty() && apply->insuranceNum.isEmpty());
    }
}

TEST(ApplyToJoinActivityLogicTest, PrefillAndTheProfileCopyTakeOnlyWhatIsMissing)
{
    EmergencyCardProfile card;
    card.realName = QStringLiteral("李小明");
    // Contacts are separated by semicolons, and each one is name, phone and a verified mark,
    // separated by commas. The first one here is marked 1, the second 0.
    card.emergencyContactsNew = QStringLiteral("王大山,13900002222,1;赵四,13700003333,0");
    const KorvaIMPositionUserInfo verified = user(QStringLiteral("13800001111"), 2);
    const KorvaIMPositionUserInfo unverified = user(QStringLiteral("13800001111"), 1);

    // The last argument is the first-aid link switch. With it on, the form takes the name and
    // first contact from the card and the phone from the user, the latter only when it is
    // verified. With it off, nothing is taken.
    const Logic::Prefill full = Logic::prefill(&verified, card, true);
    EXPECT_EQ(full.name, QStringLiteral("李小明"));
    EXPECT_EQ(full.phone, QStringLiteral("13800001111"));
    ASSERT_TRUE(full.emergencyUser);
    EXPECT_EQ(full.emergencyUser->userName(), QStringLiteral("王大山")) << "the first contact";
    EXPECT_TRUE(full.emergencyUser->isValidate());
    EXPECT_TRUE(Logic::prefill(&unverified, card, true).phone.isEmpty()) << "an unverified phone is not offered";
    const Logic::Prefill off = Logic::prefill(&verified, card, false);
    EXPECT_TRUE(off.name.isEmpty() && off.phone.isEmpty() && !off.emergencyUser);
    EXPECT_TRUE(Logic::prefill(nullptr, card, true).name.isEmpty()) << "nobody logged in";

    // A bare profile takes all three, in this order; a partner outing leaves the phone out.
    const KorvaIMPositionUserInfo bare = user(QString(), 0);
    const auto contact = std::make_shared<NSEmergencyUser>(QStringLiteral("王大山"), QStringLiteral("13900002222"));
    // A change is made only for what the stored profile lacks. The user without a phone and the
    // empty card lack all three values, whereas the verified user with a filled card gives an
    // empty list.
    const ModifyPropertyChanges all = Logic::profileChanges(&bare, {}, complete(), contact, 0);
    ASSERT_EQ(all.size(), 3);
    // The changes are joined by "||" into one text, which is the value sent to the server. The
    // contact ends in 0 because it was built without a verified mark.
    EXPECT_EQ(ModifyPropertyAssistObject::propertyText(all),
              QStringLiteral("realName=李小明||phone=13800001111||emergencyContactsNew=王大山,13900002222,0"));
    // For source 1 the phone is not copied, so the name and the contact remain, 2 changes instead
    // of 3.
    EXPECT_EQ(Logic::profileChanges(&bare, {}, complete(), contact, 1).size(), 2);
    EXPECT_TRUE(Logic::profileChanges(&verified, card, complete(), contact, 0).isEmpty()) << "nothing is missing";

    KorvaIMPositionUserInfo stored = bare;
    EmergencyCardProfile storedCard;
    // Applying the changes splits them between two records: the phone goes to the user, the name
    // and the contacts go to the emergency card. The form does the same after the server has
    // accepted the copy.
    Logic::applyProfileChanges(all, stored, storedCard);
    EXPECT_EQ(stored.phone, QStringLiteral("13800001111"));
    EXPECT_EQ(storedCard.realName, QStringLiteral("李小明"));
    EXPECT_EQ(storedCard.emergencyContactsNew, QStringLiteral("王大山,13900002222,0"));
    EXPECT_EQ(stored.phoneVerification, 0) << "a copied phone is not verified by it";
}

TEST(ApplyToJoinActivityLogicTest, PhoneCodeTypesAndPartnerCheckAnswers)
{
    const KorvaIMPositionUserInfo none = user(QString(), 0);
    const KorvaIMPositionUserInfo unverified = user(QStringLiteral("13800001111"), 1);
    const KorvaIMPositionUserInfo verified = user(QStringLiteral("13800001111"), 2);
    // Type 1 is used when the user has no phone yet or enters the unverified number already
    // stored. A different number, an empty one, or the user's own verified number gives type 3.
    EXPECT_EQ(Logic::phoneCodeType(&none, QStringLiteral("13800001111")), 1);
    EXPECT_EQ(Logic::phoneCodeType(&unverified, QStringLiteral("13800001111")), 1) << "the same unverified number";
    EXPECT_EQ(Logic::phoneCodeType(&unverified, QStringLiteral("13500005555")), 3) << "another number";
    EXPECT_EQ(Logic::phoneCodeType(&unverified, QString()), 3);
    EXPECT_EQ(Logic::phoneCodeType(&verified, QStringLiteral("13800001111")), 3);

    using A = Logic::BindingAnswer;
    struct Case
    {
        qint32 code;
        QString message;
        QVariantMap reply;
        A answer;
        QString text;
    };
    // A result of 1 passes as a number or as text, and a reply without a result counts as not
    // bound. Codes 12002 and 13023 ask for the login with the form's own words, whatever the
    // server wrote. Another code shows the server's text, and with no text there is nothing to
    // show.
    const QList<Case> cases{
        {0, {}, {{"result", 1}}, A::None, {}},
        {0, {}, {{"result", QStringLiteral("1")}}, A::None, {}},
        {0, {}, {{"result", 0}}, A::AskToBindPhone, QStringLiteral("栖园账户需要绑定手机号码,是否绑定?")},
        {0, {}, {}, A::AskToBindPhone, QStringLiteral("栖园账户需要绑定手机号码,是否绑定?")},
        {12002, QStringLiteral("请登录"), {}, A::AskToLogin, QStringLiteral("本活动需要登录栖原账号,是否登录")},
        {13023, {}, {}, A::AskToLogin, QStringLiteral("本活动需要登录栖原账号,是否登录")},
        {-10000, QStringLiteral("网络连接失败，请检查网络"), {}, A::ShowText, QStringLiteral("网络连接失败，请检查网络")},
        {33, QStringLiteral("系统错误"), {}, A::ShowText, QStringLiteral("系统错误")},
        {33, {}, {}, A::None, {}},
    };
    for (const Case &c : cases) {
        const Logic::BindingDecision decision = Logic::bindingDecision(c.code, c.message, c.reply);
        EXPECT_EQ(int(decision.answer), int(c.answer)) << c.code;
        EXPECT_EQ(decision.text, c.text) << c.code;
    }
    EXPECT_EQ(Logic::termsAddress(QStringLiteral("https://web.example/")),
              QStringLiteral("https://web.example/event/event_instruction.htm"));
}

namespace {

// The sign-up flow of outing 5100 presented over the phone window; user 42 logged in; the
// partner check and the profile writes answered by the loopback server as set; the routes the
// form opens recorded.
class ApplyToJoinActivityScreenTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        account_testing::markLoggedIn(kMe, QStringLiteral("0a0b"), QStringLiteral("行者"));
        // The reply is read when a request arrives, so a test can change partnerReply between two
        // checks. The counter tells whether a check was made at all.
        server().route("GET", QStringLiteral("/outing/reqIsQuilboMobileOauth"), [this](const HttpRequestRecord &) {
            ++partnerChecks;
            return HttpResponse::json(partnerReply);
        });
        // The value field of each write is stored before the answer is given, so a refused write
        // can be examined as well. The answer carries propertyCode, where 0 means accepted.
        server().route("POST", QStringLiteral("/modifyUserProperty"), [this](const HttpRequestRecord &request) {
            propertyValues.append(request.bodyValue(QStringLiteral("value")).value_or(QString()));
            return HttpResponse::json(QVariantMap{{"errCode", propertyCode}, {"errMsg", QStringLiteral("失败了")}});
        });
        OutingsRoutes::shared().pushOutingJoinInsuranceStep.install([this](platform::ViewController *form) { insuranceSteps.append(form); });
        // The callback is stored and not called, so a test can finish the phone check later, with
        // success or without it.
        AccountRoutes::shared().presentOutingPhoneCheck.install(
            [this](platform::ViewController *, const QString &phone, int type, std::function<void(bool, const QString &)> done) {
                phoneChecks.append({phone, type});
                phoneCheckDone = std::move(done);
            });
        SafetyRoutes::shared().pushOutingEmergencyContactEditor.install(
            [this](platform::ViewController *, const QString &contact, std::function<void(const QString &)> added) {
                contactsEdited.append(contact);
                contactAdded = std::move(added);
            });
        AccountRoutes::shared().presentPartnerBinding.install([this](platform::ViewController *) { ++partnerLogins; });
        // The outing has one gather site, which the form selects by itself. A test that needs a
        // choice adds a second site before it presents the form.
        outing = std::make_shared<KRActivityInfo>();
        outing->activityID = 5100;
        outing->activityName = QStringLiteral("周末穿越东灵山");
        // The publisher's clock time (UTC+8); a phone in another zone shows it unchanged.
        outing->gatherSites = {site(7, QStringLiteral("苹果园地铁站C口"), OutingGatherTime::millisecondsOf(QTime(7, 0)))};
        showScreenStack();
    }

    void TearDown() override
    {
        // The screens are closed before the routes are emptied, so no form is left that could
        // still use them. The routes must be emptied because the stored functions point at this
        // fixture.
        closeScreenStack();
        OutingsRoutes::shared().pushOutingJoinInsuranceStep.install({});
        AccountRoutes::shared().presentOutingPhoneCheck.install({});
        SafetyRoutes::shared().pushOutingEmergencyContactEditor.install({});
        AccountRoutes::shared().presentPartnerBinding.install({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // A copy is changed and then saved, so the change goes through the account manager and the
    // object handed out earlier stays as it was. It must be called before present() for the
    // prefill to see it.
    static void setUser(const QString &phone, quint8 verification)
    {
        auto stored = std::make_shared<KorvaIMPositionUserInfo>(*AccountManager::loggedInUserInfo());
        stored->phone = phone;
        stored->phoneVerification = verification;
        AccountManager::saveLoggedUserInfo(stored);
    }

    // Presents a new flow and returns the form at its root. The flow pointer is replaced on each
    // call, so an earlier flow has to be dismissed first.
    Form *present()
    {
        flow = new QXOutingApplyToJoinActivityViewController(outing);
        navigation->presentViewController(flow, false);
        QApplication::processEvents();
        auto *form = qobject_cast<Form *>(flow->viewControllers().value(0));
        // EXPECT is used because an ASSERT macro cannot stand in a function that returns a value.
        // A null form is reported here, and the caller then gets the null pointer.
        EXPECT_NE(form, nullptr);
        return form;
    }

    platform::AlertController *topAlert() const
    {
        platform::ViewController *top = window->rootViewController();
        // The search follows the presented controllers from the window's root to the last one,
        // since an alert may lie over the flow, which is itself presented. If the last one is not
        // an alert, the result is null.
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return dynamic_cast<platform::AlertController *>(top);
    }
    // Button 0 is the "no" of the form's questions and button 1 the "yes". A failed assertion ends
    // this helper only, so the test itself runs on.
    void answerAlert(int button)
    {
        platform::AlertController *alert = topAlert();
        ASSERT_TRUE(alert);
        ASSERT_GT(alert->actionButtons().size(), button);
        alert->actionButtons().at(button)->click();
        QApplication::processEvents();
    }
    // The values come in row order. For the applicant that is the name and then the phone, for the
    // contact it is the name and then the number.
    static QStringList subTitles(Form *form, int section)
    {
        QStringList values;
        for (const Form::CellRecordPtr &row : form->rowsInSection(section))
            values << row->cellSubTitle;
        return values;
    }
    // The fields are filled through the callbacks the editors use, without opening an editor. The
    // gather site and the agreement are not touched: a single site is already chosen and the
    // agreement starts out given.
    static void fill(Form *form)
    {
        form->phoneCheckFinished(true, QStringLiteral("13800001111"));
        // The form has one such callback for each kind of text editor. The typed null pointer
        // selects the overload for the title editor, and the index path names the row the text
        // belongs to.
        form->didSaveWithText(static_cast<SettingTitleViewController *>(nullptr), QStringLiteral("李小明"),
                              platform::IndexPath{0, 0});
        form->didAddEmergencyUser(QStringLiteral("王大山,13900002222,0"));
    }

    KRActivityInfoPtr outing;
    QXOutingApplyToJoinActivityViewController *flow = nullptr;
    // By default the partner account counts as bound, so a test sees no question unless it changes
    // this reply.
    QVariantMap partnerReply{{"errCode", 0}, {"result", 1}};
    int partnerChecks = 0;
    int partnerLogins = 0;
    qint32 propertyCode = 0;
    QStringList propertyValues;
    QList<platform::ViewController *> insuranceSteps;
    QList<QPair<QString, int>> phoneChecks;
    std::function<void(bool, const QString &)> phoneCheckDone;
    QStringList contactsEdited;
    std::function<void(const QString &)> contactAdded;
};

} // namespace

TEST_F(ApplyToJoinActivityScreenTest, APreparedProfileFillsTheFormAndNextHandsOverTheApplication)
{
    setUser(QStringLiteral("13800001111"), 2);
    EmergencyCardProfile card;
    card.realName = QStringLiteral("李小明");
    card.phone = QStringLiteral("13800001111");
    card.emergencyContactsNew = QStringLiteral("王大山,13900002222,1");
    // The card must be stored before the form is presented, because the prefill happens as the
    // form opens.
    ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(card));

    Form *form = present();
    EXPECT_EQ(form->title(), QStringLiteral("参加活动"));
    EXPECT_EQ(form->activityInfo(), outing);
    EXPECT_EQ(subTitles(form, Form::Applicant), (QStringList{QStringLiteral("李小明"), QStringLiteral("13800001111")}));
    EXPECT_EQ(subTitles(form, Form::EmergencyContact), (QStringList{QStringLiteral("王大山"), QStringLiteral("13900002222")}));
    EXPECT_EQ(form->selectedGatherSite(), outing->gatherSites.first()) << "a single site is chosen at once";
    EXPECT_EQ(partnerChecks, 0) << "only partner outings check the partner account";
    platform::TableViewCell *gather = form->cellForRowAtIndexPath(form->tableView(), {2, 0});
    auto *time = gather->contentView()->findChild<QLabel *>(QStringLiteral("gatherTime"));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->text(), QStringLiteral("07:00"));
    renderToPng(*flow->view(), "Outing/ApplyToJoinActivityTableViewController-filled");

    form->tapFooterButton();
    QApplication::processEvents();
    ASSERT_EQ(insuranceSteps.size(), 1);
    // The next step is given the form and not the application. The application is found in the
    // flow, which the later steps share.
    EXPECT_EQ(insuranceSteps.first(), form);
    ASSERT_TRUE(flow->applyInfo());
    EXPECT_EQ(flow->applyInfo()->name, QStringLiteral("李小明"));
    EXPECT_EQ(flow->applyInfo()->contactPhone, QStringLiteral("13800001111"));
    EXPECT_EQ(flow->applyInfo()->gatherSiteId, 7);
    EXPECT_TRUE(flow->applyInfo()->outingMessage.isEmpty());
    // Form and flow hold the same application object, since comparing shared pointers compares
    // addresses. What a later step writes into it is therefore seen by both.
    EXPECT_EQ(form->applyInfo(), flow->applyInfo());
    QApplication::processEvents();
    EXPECT_TRUE(propertyValues.isEmpty()) << "the profile lacked nothing";
}

TEST_F(ApplyToJoinActivityScreenTest, NextCopiesWhatTheProfileLacksStoringItOnlyOnCodeZero)
{
    setUser(QString(), 0);
    // The refused copy comes first on purpose. It leaves the profile empty, so the second round
    // starts from the same state, and the two rounds differ only in the server's code.
    for (const qint32 code : {5, 0}) {
        propertyCode = code;
        propertyValues.clear();
        Form *form = present();
        EXPECT_EQ(subTitles(form, Form::Applicant), (QStringList{QString(), QString()})) << "an empty profile";
        if (code == 5)
            renderToPng(*flow->view(), "Outing/ApplyToJoinActivityTableViewController-empty");
        const qsizetype stepsBefore = insuranceSteps.size();
        // The empty form is refused before a request is made or a step is opened. The same form is
        // then filled and used again, so a refusal must not block the next attempt.
        form->tapFooterButton();
        EXPECT_EQ(shownMessages(form->view()).value(0), QStringLiteral("带*的选项为必填选项"));
        EXPECT_EQ(insuranceSteps.size(), stepsBefore);
        fill(form);
        form->tapFooterButton();
        ASSERT_TRUE(waitUntil([&] { return !propertyValues.isEmpty(); }));
        EXPECT_EQ(propertyValues.first(),
                  QStringLiteral("realName=李小明||phone=13800001111||emergencyContactsNew=王大山,13900002222,0"));
        // The server has seen the request by now, but the reply may still be on its way. The
        // stored profile is read only after the form's progress view is gone.
        ASSERT_TRUE(waitUntil([&] { return !ViewControllerProgress::isLoading(form); }));
        const KorvaIMPositionUserInfoPtr stored = AccountManager::loggedInUserInfo();
        const EmergencyCardProfile card = EmergencyCardStore::loggedInProfile();
        if (code != 0) {
            EXPECT_TRUE(stored->phone.isEmpty()) << "a refused copy changes nothing";
            EXPECT_TRUE(card.realName.isEmpty());
            EXPECT_FALSE(shownMessages(form->view()).contains(QStringLiteral("失败了"))) << "and says nothing";
        } else {
            EXPECT_EQ(stored->phone, QStringLiteral("13800001111"));
            EXPECT_EQ(card.realName, QStringLiteral("李小明"));
            EXPECT_EQ(card.emergencyContactsNew, QStringLiteral("王大山,13900002222,0"));
        }
        EXPECT_EQ(insuranceSteps.size(), stepsBefore + 1) << "the sign-up goes on either way";
        // The flow is dismissed so that the next round can present a new one over the same
        // navigation controller.
        flow->dismissViewController(false);
        QApplication::processEvents();
    }

    // The next form prefills the copy, but not the phone until it is verified.
    Form *again = present();
    // The phone was stored by the copy, but its verification stayed at 0, so the form leaves the
    // field empty and the user still has to go through the code check.
    EXPECT_EQ(subTitles(again, Form::Applicant), (QStringList{QStringLiteral("李小明"), QString()}));
    EXPECT_EQ(subTitles(again, Form::EmergencyContact), (QStringList{QStringLiteral("王大山"), QStringLiteral("13900002222")}));
}

TEST_F(ApplyToJoinActivityScreenTest, TurningTheFirstAidLinkOffCopiesNothing)
{
    setUser(QString(), 0);
    Form *form = present();
    // The link is on when the form opens, so one click turns it off. The profile is empty here,
    // and with the link on, the same sign-up would send a copy.
    form->linkButton()->click();
    EXPECT_FALSE(form->linkFirstAidMessage());
    EXPECT_FALSE(form->linkButton()->isSelected());
    fill(form);
    // The first click takes the agreement away and "next" is refused; the second gives it back.
    // The refusal is the one about the agreement, which shows that the fields and lengths had
    // already passed.
    form->agreeButton()->click();
    form->tapFooterButton();
    EXPECT_EQ(shownMessages(form->view()).value(0), QStringLiteral("不同意声明不能参加活动哦"));
    form->agreeButton()->click();
    form->footerButton()->click();
    EXPECT_EQ(insuranceSteps.size(), 1);
    QApplication::processEvents();
    // Events are processed first, so a copy started by the tap would have had the chance to go out
    // before the list is checked.
    EXPECT_TRUE(propertyValues.isEmpty());
    EXPECT_EQ(server().requestsTo(QStringLiteral("/modifyUserProperty")).size(), 0);
}

TEST_F(ApplyToJoinActivityScreenTest, RowEditorsCheckTheNameAndTakeTheMessageAndContact)
{
    setUser(QStringLiteral("13800001111"), 1);
    Form *form = present();
    EXPECT_EQ(subTitles(form, Form::Applicant).value(1), QString()) << "an unverified phone is not offered";

    // The name editor refuses 1 character and stays; 2 are taken and it closes.
    form->didSelectRowAtIndexPath(form->tableView(), {0, 0});
    QApplication::processEvents();
    auto *name = qobject_cast<SettingTitleViewController *>(flow->topViewController());
    ASSERT_TRUE(name);
    EXPECT_EQ(name->textMaxLength(), 15);
    // The limit of 15 is set in the editor, but the lower limit comes from the form, which refuses
    // the text and so keeps the editor open with its message.
    name->saveWithText(QStringLiteral("李"));
    QApplication::processEvents();
    EXPECT_EQ(flow->topViewController(), name);
    EXPECT_EQ(shownMessages(name->view()).value(0), QStringLiteral("姓名长度要在2到15个字之间"));
    EXPECT_EQ(subTitles(form, Form::Applicant).value(0), QString());
    name->saveWithText(QStringLiteral("李明"));
    QApplication::processEvents();
    EXPECT_EQ(flow->topViewController(), form);
    EXPECT_EQ(subTitles(form, Form::Applicant).value(0), QStringLiteral("李明"));

    // The same unverified number binds (type 1), another only verifies (type 3).
    form->phoneCheckFinished(true, QStringLiteral("13800001111"));
    // The tap hands the number shown in the row to the phone check, along with the code type
    // worked out from it and the stored, unverified number.
    form->didSelectRowAtIndexPath(form->tableView(), {0, 1});
    form->phoneCheckFinished(true, QStringLiteral("13500005555"));
    form->didSelectRowAtIndexPath(form->tableView(), {0, 1});
    ASSERT_EQ(phoneChecks.size(), 2);
    EXPECT_EQ(phoneChecks.at(0), qMakePair(QStringLiteral("13800001111"), 1));
    EXPECT_EQ(phoneChecks.at(1), qMakePair(QStringLiteral("13500005555"), 3));
    // The callback comes with false and a new number. The number must be ignored, so the row keeps
    // the one from the last finished check.
    phoneCheckDone(false, QStringLiteral("13600006666"));
    EXPECT_EQ(subTitles(form, Form::Applicant).value(1), QStringLiteral("13500005555")) << "an unfinished check changes nothing";

    // Both contact rows open the one editor, with the contact to edit.
    form->didSelectRowAtIndexPath(form->tableView(), {1, 1});
    ASSERT_TRUE(contactAdded);
    // The callback given to the editor updates the form, so the next tap passes this contact on.
    // The first tap had none and passed an empty string.
    contactAdded(QStringLiteral("王大山,13900002222,1"));
    form->didSelectRowAtIndexPath(form->tableView(), {1, 0});
    EXPECT_EQ(contactsEdited, (QStringList{QString(), QStringLiteral("王大山,13900002222,1")}));
    EXPECT_EQ(subTitles(form, Form::EmergencyContact), (QStringList{QStringLiteral("王大山"), QStringLiteral("13900002222")}));

    // The message: the placeholder is never sent; a saved text is, an emptied one not.
    form->didSelectRowAtIndexPath(form->tableView(), {3, 0});
    QApplication::processEvents();
    auto *message = qobject_cast<SettingTextViewController *>(flow->topViewController());
    ASSERT_TRUE(message);
    // The row shows the placeholder as its title, yet the editor starts empty. Otherwise the hint
    // could be saved as if the user had typed it.
    EXPECT_TRUE(message->text().isEmpty()) << "the placeholder is not offered as text";
    EXPECT_EQ(message->maxCount(), 30u);
    ASSERT_TRUE(message->textViewCell());
    message->textViewCell()->textView()->setPlainText(QStringLiteral("我带两个人"));
    message->save();
    QApplication::processEvents();
    EXPECT_EQ(flow->topViewController(), form);
    EXPECT_EQ(form->rowsInSection(Form::Message).first()->cellTitle, QStringLiteral("我带两个人"));
    // This callback accepts text for the message row at {3, 0} only. A text for another row is
    // dropped, and the message sent below must still be the one saved before.
    form->didSaveWithText(static_cast<SettingTextViewController *>(nullptr), QStringLiteral("ignored"),
                          platform::IndexPath{0, 0});
    form->tapFooterButton();
    ASSERT_EQ(insuranceSteps.size(), 1);
    EXPECT_EQ(flow->applyInfo()->outingMessage, QStringLiteral("我带两个人"));
    // An emptied text puts the row back to having no message. A second "next" builds the
    // application again, so the flow must then hold one without the earlier text.
    form->didSaveWithText(static_cast<SettingTextViewController *>(nullptr), QString(), platform::IndexPath{3, 0});
    form->tapFooterButton();
    EXPECT_TRUE(flow->applyInfo()->outingMessage.isEmpty());
}

TEST_F(ApplyToJoinActivityScreenTest, LeavingAsksFirstAndNoKeepsEverything)
{
    Form *form = present();
    fill(form);
    platform::BarButtonItem *back = form->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(back);
    back->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), QStringLiteral("您还未提交报名申请，是否退出报名？"));
    // "No" closes only the alert, so the flow is still presented and the fields keep their
    // content. The same back item must then be able to ask again.
    answerAlert(0);
    EXPECT_EQ(navigation->presentedViewController(), flow);
    EXPECT_EQ(subTitles(form, Form::Applicant).value(0), QStringLiteral("李小明"));
    QPointer<QXOutingApplyToJoinActivityViewController> shown(flow);
    back->trigger();
    QApplication::processEvents();
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return navigation->presentedViewController() == nullptr; }));
}

TEST_F(ApplyToJoinActivityScreenTest, APartnerOutingHasNoPhoneRowAndChecksThePartnerAccount)
{
    // The source must be set before the form is presented, since it decides the rows and starts
    // the partner check.
    outing->source = 1;
    outing->gatherSites.append(site(8, QStringLiteral("五道口"), 0));
    Form *form = present();
    EXPECT_EQ(form->rowsInSection(Form::Applicant).size(), 1);
    EXPECT_FALSE(form->selectedGatherSite()) << "two sites wait for a choice";
    // The counter rises when the server gets the request, before the form has handled the answer.
    // Waiting for the progress view to go as well makes the check for a missing alert meaningful.
    ASSERT_TRUE(waitUntil([&] { return partnerChecks == 1 && !ViewControllerProgress::isLoading(form); }));
    EXPECT_FALSE(topAlert()) << "result 1 needs nothing";
    renderToPng(*flow->view(), "Outing/ApplyToJoinActivityTableViewController-partner");

    // A partner login runs the check again; an unbound phone asks to bind it (code type 2).
    partnerReply = {{"errCode", 0}, {"result", 0}};
    // The form listens for the partner login notice and repeats the check by itself. The reply was
    // changed just before, so this second check finds an unbound phone.
    platform::NotificationCenter::defaultCenter().post(kDidLoginQuelboNote);
    ASSERT_TRUE(waitUntil([&] { return topAlert() != nullptr; }));
    EXPECT_EQ(topAlert()->title(), QStringLiteral("栖园账户需要绑定手机号码,是否绑定?"));
    answerAlert(1);
    ASSERT_EQ(phoneChecks.size(), 1);
    EXPECT_EQ(phoneChecks.first().second, 2);
    // The binding is ended without success, and the form puts the question again, because the
    // outing cannot be joined without a bound phone. Answering "no" ends this round and keeps the
    // form open.
    phoneCheckDone(false, QString());
    QApplication::processEvents();
    ASSERT_TRUE(topAlert()) << "an unfinished binding asks again";
    answerAlert(0);
    EXPECT_EQ(navigation->presentedViewController(), flow) << "no keeps the form";

    // Not logged in at the partner: the login.
    partnerReply = {{"errCode", 12002}, {"errMsg", QStringLiteral("请先登录")}};
    // The check is started directly, without another login notice, to reach the reply codes that
    // lead elsewhere.
    form->checkOrBindingPhoneWithTotoVerifyPhoneNum();
    ASSERT_TRUE(waitUntil([&] { return topAlert() != nullptr; }));
    EXPECT_EQ(topAlert()->title(), QStringLiteral("本活动需要登录栖原账号,是否登录"));
    answerAlert(1);
    EXPECT_EQ(partnerLogins, 1);

    // Any other failure shows its text and leaves the form usable.
    partnerReply = {{"errCode", 33}, {"errMsg", QStringLiteral("系统繁忙")}};
    form->checkOrBindingPhoneWithTotoVerifyPhoneNum();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(form->view()).contains(QStringLiteral("系统繁忙")); }));

    fill(form);
    // With two sites nothing is chosen in advance, and "next" would be refused. Row 1 of the
    // gather section is the second site, with id 8.
    form->didSelectRowAtIndexPath(form->tableView(), {2, 1});
    EXPECT_EQ(form->selectedGatherSite(), outing->gatherSites.at(1));
    form->tapFooterButton();
    ASSERT_EQ(insuranceSteps.size(), 1);
    // The fill above did give the form a phone, so its absence here shows that the application
    // drops it for a partner outing and that it was not simply missing.
    EXPECT_TRUE(flow->applyInfo()->contactPhone.isEmpty()) << "partner outings send no phone";
    EXPECT_EQ(flow->applyInfo()->gatherSiteId, 8);
}

TEST_F(ApplyToJoinActivityScreenTest, ABindingDueWhileCoveredWaitsForTheForm)
{
    outing->source = 1;
    partnerReply = {{"errCode", 0}, {"result", 0}};
    Form *form = present();
    // The terms page covers the form before the reply comes.
    form->agreeTheProtoclButtonClick();
    QApplication::processEvents();
    ASSERT_NE(flow->topViewController(), form);
    // The reply arrives while the form is not on top. It is remembered in a flag and no alert is
    // shown, since the question would otherwise appear over the terms page.
    ASSERT_TRUE(waitUntil([&] { return form->isPhoneBindingAlertPending(); }));
    EXPECT_FALSE(topAlert());
    flow->popToRootViewController(false);
    QApplication::processEvents();
    // Returning to the form shows the postponed question, and the flag is cleared with it, so a
    // later return does not repeat the question.
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), QStringLiteral("栖园账户需要绑定手机号码,是否绑定?"));
    EXPECT_FALSE(form->isPhoneBindingAlertPending());
}

TEST_F(ApplyToJoinActivityScreenTest, TheInstalledEditorsReportBackToTheForm)
{
    // The real routes take the place of the recording ones from SetUp, so the taps below open the
    // actual editors of the safety and account parts.
    SafetyRoutes::install();
    AccountRoutes::install();
    Form *form = present();
    form->didAddEmergencyUser(QStringLiteral("王大山,13900002222,1"));

    // The safety subsystem's contact editor, editing the form's contact, without deleting.
    form->didSelectRowAtIndexPath(form->tableView(), {1, 0});
    QApplication::processEvents();
    auto *editor = qobject_cast<SOSAddEmergencyViewController *>(flow->topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->emergencyUser());
    EXPECT_EQ(editor->emergencyUser()->userPhone(), QStringLiteral("13900002222"));
    EXPECT_TRUE(editor->disableDelete());
    // The picked number has hyphens, as an address book may give it. They are removed before the
    // contact reaches the form, so 137-0000-3333 becomes 13700003333.
    editor->takePickedContact(QStringLiteral("赵小四"), QStringLiteral("137-0000-3333"));
    editor->rightBarButtonClick();
    QApplication::processEvents();
    EXPECT_EQ(flow->topViewController(), form);
    EXPECT_EQ(subTitles(form, Form::EmergencyContact), (QStringList{QStringLiteral("赵小四"), QStringLiteral("13700003333")}));
    // The contact came in with the verified mark 1. Since the number was replaced, the mark must
    // not be carried over to the new one.
    EXPECT_FALSE(form->emergencyUser()->isValidate()) << "a new number is not verified";

    // The account's code check, presented with the row's number and its code type.
    setUser(QStringLiteral("13800001111"), 2);
    // The number in the row is the user's own verified one, so the code type is 3, as in the logic
    // test above, and the check opens in a stack of its own.
    form->phoneCheckFinished(true, QStringLiteral("13800001111"));
    form->didSelectRowAtIndexPath(form->tableView(), {0, 1});
    QApplication::processEvents();
    auto *stack = qobject_cast<platform::NavigationController *>(flow->presentedViewController());
    ASSERT_TRUE(stack);
    auto *check = qobject_cast<BindPhoneViewController *>(stack->topViewController());
    ASSERT_TRUE(check);
    EXPECT_EQ(check->authCodeType, 3u);
    EXPECT_EQ(check->toVerifyPhoneNum, QStringLiteral("13800001111"));
    ASSERT_TRUE(check->delegate());
    // The check reports through its delegate, which the route connects to the form's callback. A
    // success with another number must therefore change the phone row.
    check->delegate()->bindPhoneViewController(check, true, QStringLiteral("13500005555"));
    EXPECT_EQ(subTitles(form, Form::Applicant).value(1), QStringLiteral("13500005555"));

    AccountRoutes::shared().presentPartnerBinding.install({});
}
