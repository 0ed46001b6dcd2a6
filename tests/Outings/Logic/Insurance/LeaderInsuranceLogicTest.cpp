/*
 * Checks the rules of the leader insurance application without a screen or a server. A form keeps
 * its values as text by field; ending an edit may refuse the input with a message or derive other
 * fields from it, validationMessage() judges the whole form, and record() turns the texts into the
 * codes that are sent. applyHistory() goes the other way and fills a form from an earlier record.
 * The remaining tests cover free functions for the card height, the texts after a submission and
 * the group link, the last of which depends on a key in the shared user defaults.
 */
#include "Platform/Foundation/UserDefaults.h"
#include "Outings/Logic/Insurance/LeaderInsuranceLogic.h"
#include "support/PendariTest.h"

using Form = LeaderInsuranceLogic::ApplicationForm;

namespace {
// Digits 7 to 14 are the birthday and the last character is a check mark. Here the standard's
// weighted sum of the first 17 digits is 206, and 206 mod 11 = 8 stands for 4, so the same number
// ending in 5 is the bad one used below. For the female number the sum is 167, and 167 mod 11 = 2
// stands for X.
const QString kMaleId = QStringLiteral("110101199003074514");   // 17th digit 1: male, 1990-03-07
const QString kFemaleId = QStringLiteral("11010519491231002X"); // 17th digit 2: female, 1949-12-31

// Sets the fields directly, without the checks that run when an edit ends, so a test can build a
// form with a bad value. The birthday is left out and keeps its default.
Form filled(const QString &name, const QString &kind, const QString &code, const QString &sex, const QString &mobile)
{
    Form form;
    form.setValue(Form::Name, name);
    form.setValue(Form::CardKind, kind);
    form.setValue(Form::CardCode, code);
    form.setValue(Form::Sex, sex);
    form.setValue(Form::Mobile, mobile);
    return form;
}
} // namespace

class LeaderInsuranceLogicTest : public PendariTest
{
};

TEST_F(LeaderInsuranceLogicTest, NationalIdSetsBirthdayAndSexAndABadOneIsReported)
{
    Form form;
    // A new form is not blank: it starts with the ID card and a fixed birthday.
    EXPECT_EQ(form.value(Form::CardKind), QStringLiteral("身份证"));
    EXPECT_EQ(form.value(Form::Birthday), QStringLiteral("1991-01-01"));
    // Set to the opposite of what the number says, so the later change to male can come from
    // nothing but the 17th digit.
    form.setValue(Form::Sex, QStringLiteral("女"));
    // The result is an optional message; no value means that the number was accepted.
    EXPECT_FALSE(form.endEditingCardCode(kMaleId));
    EXPECT_EQ(form.value(Form::Birthday), QStringLiteral("1990-03-07"));
    EXPECT_EQ(form.value(Form::Sex), QStringLiteral("男"));
    EXPECT_EQ(form.pickerStartDate(), QDate(1990, 3, 7));
    EXPECT_FALSE(form.endEditingCardCode(kFemaleId));
    EXPECT_EQ(form.value(Form::Sex), QStringLiteral("女"));

    // A lower-case check letter is no valid number: reported, stored, nothing derived.
    const QString lower = kFemaleId.toLower();
    EXPECT_EQ(form.endEditingCardCode(lower), QStringLiteral("请输入正确的身份证号码"));
    EXPECT_EQ(form.value(Form::CardCode), lower);
    EXPECT_EQ(form.value(Form::Birthday), QStringLiteral("1949-12-31"));

    // A passport number derives nothing and is not checked.
    Form passport;
    // The kind has to be set before the edit ends, as it decides whether the number is read as a
    // national ID.
    passport.setValue(Form::CardKind, QStringLiteral("护照"));
    EXPECT_FALSE(passport.endEditingCardCode(QStringLiteral("E12345678")));
    EXPECT_EQ(passport.value(Form::Birthday), QStringLiteral("1991-01-01"));
    EXPECT_TRUE(passport.value(Form::Sex).isEmpty());
}

TEST_F(LeaderInsuranceLogicTest, SubmissionChecksInOrder)
{
    const QString id = QStringLiteral("身份证");
    const QString passport = QStringLiteral("护照");
    // One form and the message it should give; no message means that it may be submitted.
    struct Case
    {
        const char *label;
        Form form;
        std::optional<QString> message;
    };
    // Apart from the complete ones, each form has one thing wrong. A name of two spaces counts as
    // no name. The length limit lies between the names of 12 and 13 characters. The script of the
    // name and the check mark of the number matter for the ID card, while a passport passes with a
    // Latin name and a number as short as X1.
    const QList<Case> cases = {
        {"complete", filled(QStringLiteral("张三"), id, kMaleId, QStringLiteral("男"), QStringLiteral("13800138000")), std::nullopt},
        {"no name", filled(QStringLiteral("  "), id, kMaleId, QStringLiteral("男"), QStringLiteral("13800138000")),
         QStringLiteral("请输入姓名")},
        {"12 Chinese characters", filled(QStringLiteral("一二三四五六七八九十一二"), id, kMaleId, QStringLiteral("男"),
                                         QStringLiteral("13800138000")),
         std::nullopt},
        {"13 characters", filled(QStringLiteral("一二三四五六七八九十一二三"), id, kMaleId, QStringLiteral("男"),
                                 QStringLiteral("13800138000")),
         QStringLiteral("姓名的最大长度为12")},
        {"Latin name with an ID card", filled(QStringLiteral("张A"), id, kMaleId, QStringLiteral("男"), QStringLiteral("13800138000")),
         QStringLiteral("姓名暂时只支持中文")},
        {"Latin name with a passport", filled(QStringLiteral("Anna Berg"), passport, QStringLiteral("X1"), QStringLiteral("女"),
                                              QStringLiteral("13800138000")),
         std::nullopt},
        {"no number", filled(QStringLiteral("张三"), id, QString(), QStringLiteral("男"), QStringLiteral("13800138000")),
         QStringLiteral("请输入证件号")},
        {"bad ID", filled(QStringLiteral("张三"), id, QStringLiteral("110101199003074515"), QStringLiteral("男"),
                          QStringLiteral("13800138000")),
         QStringLiteral("请输入正确的身份证号码")},
        {"no sex", filled(QStringLiteral("张三"), id, kMaleId, QString(), QStringLiteral("13800138000")), QStringLiteral("请选择性别")},
        {"no mobile", filled(QStringLiteral("张三"), id, kMaleId, QStringLiteral("男"), QString()), QStringLiteral("请输入手机号码")},
        {"154 is no mainland prefix", filled(QStringLiteral("张三"), id, kMaleId, QStringLiteral("男"), QStringLiteral("15400138000")),
         QStringLiteral("请输入正确的手机号")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.form.validationMessage(), c.message);
    }
}

TEST_F(LeaderInsuranceLogicTest, RecordCarriesTheFormAndMobileRuleKeepsTheOldValue)
{
    Form form = filled(QStringLiteral("Anna Berg"), QStringLiteral("护照"), QStringLiteral("E1"), QStringLiteral("女"),
                       QStringLiteral("13800138000"));
    // This message ends in 号码, while the one validationMessage() gives for a bad mobile number
    // ends in 号; they are two separate texts.
    EXPECT_EQ(form.endEditingMobile(QStringLiteral("12345678")), QStringLiteral("请输入正确的手机号码"));
    // Ending with an empty field is no error, but it does not clear the number either: the value
    // checked next is the one set at the start.
    EXPECT_FALSE(form.endEditingMobile(QString()));
    EXPECT_EQ(form.value(Form::Mobile), QStringLiteral("13800138000"));
    const KRActivityInsuranceApplyInfo record = form.record(77, 42);
    EXPECT_EQ(record.activityId, 77);
    EXPECT_EQ(record.userId, 42);
    EXPECT_EQ(record.name, QStringLiteral("Anna Berg"));
    // The texts have become codes: a passport is 2 and female is 1, the same codes that the
    // history test reads back into texts.
    EXPECT_EQ(record.cardType, 2);
    EXPECT_EQ(record.cardCode, QStringLiteral("E1"));
    EXPECT_EQ(record.birthday, QStringLiteral("1991-01-01")); // sent though never touched
    EXPECT_EQ(record.sex, 1);
    EXPECT_EQ(record.mobile, QStringLiteral("13800138000"));
}

TEST_F(LeaderInsuranceLogicTest, HistoryFillsOnlyWhatTheUserLeftAlone)
{
    // Every field differs from the defaults of a new form, so each value that is taken over can be
    // recognised.
    KRActivityInsuranceApplyInfo history;
    history.name = QStringLiteral("李四");
    history.cardType = 2;
    history.cardCode = QStringLiteral("P778");
    history.birthday = QStringLiteral("1980-05-06");
    history.sex = 1;
    history.mobile = QStringLiteral("13900139000");

    Form fresh;
    // Defaults count as left alone: the ID card and the birthday 1991-01-01 give way to the
    // history.
    fresh.applyHistory(history);
    EXPECT_EQ(fresh.value(Form::CardKind), QStringLiteral("护照"));
    EXPECT_EQ(fresh.value(Form::Sex), QStringLiteral("女"));
    EXPECT_EQ(fresh.value(Form::Birthday), QStringLiteral("1980-05-06"));

    Form typed;
    typed.setValue(Form::Name, QStringLiteral("王五"));
    // Marked without a value, as when the user emptied the field. The mark alone keeps the history
    // out, so the number stays empty.
    typed.markTouched(Form::Mobile);
    typed.applyHistory(history);
    EXPECT_EQ(typed.value(Form::Name), QStringLiteral("王五"));
    EXPECT_TRUE(typed.value(Form::Mobile).isEmpty());
    EXPECT_EQ(typed.value(Form::CardCode), QStringLiteral("P778"));
}

TEST_F(LeaderInsuranceLogicTest, CardHeightAndSuccessTexts)
{
    EXPECT_EQ(LeaderInsuranceLogic::cardHeight(nullptr), 190);
    QXInsuranceBaseinfo product;
    // A product without events has the same height as no product at all.
    EXPECT_EQ(LeaderInsuranceLogic::cardHeight(&product), 190);
    product.otherEvents = QList<InsuranceEventPtr>{std::make_shared<InsuranceEvent>(), std::make_shared<InsuranceEvent>()};
    product.insuranceEvents = QList<InsuranceEventPtr>{std::make_shared<InsuranceEvent>(), std::make_shared<InsuranceEvent>(),
                                                       std::make_shared<InsuranceEvent>()};
    // Two other events and three insurance events raise the height from 190 to 320.
    EXPECT_EQ(LeaderInsuranceLogic::cardHeight(&product), 320);
    EXPECT_EQ(LeaderInsuranceLogic::termsAddress(QStringLiteral("https://web.example")),
              QStringLiteral("https://web.example/event/baoxian_guize.htm"));

    // left decides, together with certified, whether the remaining days are shown; state depends
    // on noExemption alone.
    struct Case
    {
        bool certified, noExemption;
        qint64 left;
        QString message;
        bool showsLeft;
        int state;
    };
    // The 200 in the first text is the total passed to successMessage(). The days left are not
    // part of the text: 150 is shown apart from it, and 0 hides the number. A user who is not
    // certified sees no number, even with 9 left.
    const QList<Case> cases = {
        {true, true, 150,
         QStringLiteral("活动免审通过，确定报名的成员都获得送险服务本月您享有的200人天保险免审名额还剩："), true, 2},
        {true, true, 0,
         QStringLiteral("活动免审通过，确定报名的成员都获得送险服务本月您享有的200人天保险免审名额还剩："), false, 2},
        {true, false, 5, QStringLiteral("本月您享有的免审名额已用完，我们会在24小时内处理您的保险申请！"), true, 1},
        {false, true, 9,
         QStringLiteral("您的申请已经成功提交，我们会在24小时内审核您还可以通过维克萨活动领队群联系我们的客服"), false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(LeaderInsuranceLogic::successMessage(c.certified, c.noExemption, 200), c.message);
        EXPECT_EQ(LeaderInsuranceLogic::showsLeftDay(c.certified, c.left), c.showsLeft);
        EXPECT_EQ(LeaderInsuranceLogic::reportedState(c.noExemption), c.state);
    }
}

TEST_F(LeaderInsuranceLogicTest, GroupAddressNeedsTheConfiguredKey)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString keySetting = QString::fromLatin1(LeaderInsuranceLogic::kLeaderGroupKeySetting);
    // An invalid QVariant stands for a key that was not configured, and then there is no link at
    // all.
    defaults.setObject(QVariant(), keySetting);
    EXPECT_FALSE(LeaderInsuranceLogic::groupCardUrl(defaults, 123456));
    defaults.setObject(QString(64, QLatin1Char('a')), keySetting);
    const auto url = LeaderInsuranceLogic::groupCardUrl(defaults, 123456);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), QStringLiteral("mqqapi"));
    // The group number and the key both have to reach the link unchanged and in this order.
    EXPECT_TRUE(url->toString().contains(QStringLiteral("uin=123456&key=") + QString(64, QLatin1Char('a'))));
    // The defaults are shared, so the key is taken out again for the tests that follow.
    defaults.setObject(QVariant(), keySetting);
}
