/*
 * Computes the contents of the insurance screens: the product card's height, the rules text, the
 * application form and the texts after sending. ApplicationForm holds its rows as plain texts
 * together with the set of rows the user has touched. store writes a row silently, setValue also
 * marks it as touched, and applyHistory passes over the marked ones. validationMessage has to
 * return nothing before record is used, because record converts the rows without checking them.
 */
#include "Outings/Logic/Insurance/LeaderInsuranceLogic.h"

#include "Base/Text/StringValidators.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"

namespace LeaderInsuranceLogic {

namespace {
using platform::keytext::text;
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

int cardHeight(const QXInsuranceBaseinfo *product)
{
    if (!product)
        return kCardBaseHeight;
    // A missing list counts as empty. With three insurance events and two others the height is 5 *
    // 26 + 190 = 320.
    const qsizetype lines = (product->insuranceEvents ? product->insuranceEvents->size() : 0) +
                            (product->otherEvents ? product->otherEvents->size() : 0);
    return int(lines) * kOptionLineStep + kCardBaseHeight;
}

QString giftRulesText()
{
    const QStringList rules = {
        text("保险赠送规则："),
        QStringLiteral(" 1 .  ") +
            text("已通过保险审核的活动，领队保险会在活动报名人数≥6人时系统自动购买（报名满6人为20万，满8人为30万，满12人为60万），领队可同时获得领队保险和队员保险，队员险不做人数限制。"),
        QStringLiteral(" 2.\t") + text("已申请保险的活动，需要等待管理员审核后才开放活动展示及报名"),
        QStringLiteral(" 3.\t") + text("已通过保险审核的活动，活动时间以及活动人数不能再修改"),
        QStringLiteral(" 4.\t") +
            text("已通过保险审核的活动，我们会在活动开始日期的前一天16：00，提交队员投保资料到保险公司统一购买保险。届时不再接收新成员的报名，同时也不能再处理未确认报名成员的报名请求"),
        QStringLiteral(" 5.\t") +
            text("保险购买成功后，保险公司会统一以短信的方式发生到填写的手机号码上。以收到短信为保险购买成功的唯一凭证，活动开始日期前一天的20点还未收到短信，需要及时跟我们联系。"),
        QStringLiteral(" 6.\t") + text("请如实填写个人资料信息，如因信息填写错误所导致的的一切后果，由用户自己承担。"),
        QStringLiteral(" 7.  ") + text("为保护您的隐私，您提供的个人信息、数据等我们不会提供给任何未授权的第三方，特此声明。"),
    };
    return rules.join(QLatin1Char('\n'));
}

QString termsAddress(const QString &webBaseUrl)
{
    // The path brings its own leading slash, so a base address that ends in one would give two.
    return webBaseUrl + QStringLiteral("/event/baoxian_guize.htm");
}

QString idCardText() { return text("身份证"); }
QString passportText() { return text("护照"); }
QString maleText() { return text("男"); }
QString femaleText() { return text("女"); }

// ---- the form

ApplicationForm::ApplicationForm() : m_birthdayDate(QDate(1991, 1, 1))
{
    // The defaults go through store and not setValue: the rows stay untouched, and an earlier
    // application can still replace them.
    store(CardKind, idCardText());
    store(Birthday, m_birthdayDate.toString(kDateFormat));
}

QString ApplicationForm::value(Row row) const
{
    // RowCount is itself a value of Row, so the range check keeps it from reading past the array.
    return row >= 0 && row < RowCount ? m_values[row] : QString();
}

void ApplicationForm::store(Row row, const QString &text)
{
    if (row >= 0 && row < RowCount)
        m_values[row] = text.isEmpty() ? QString() : text;
}

void ApplicationForm::setValue(Row row, const QString &text)
{
    store(row, text);
    // Clearing a row marks it too, so a history that arrives late does not refill what the user
    // has emptied.
    m_touched.insert(row);
}

void ApplicationForm::applyHistory(const KRActivityInsuranceApplyInfo &history)
{
    const auto fill = [this](Row row, const QString &text) {
        if (!isTouched(row))
            store(row, text);
    };
    fill(Name, history.name);
    fill(CardKind, history.cardTypeName());
    fill(CardCode, history.cardCode);
    // An empty birthday in the history would wipe out the default date, so it is passed over. The
    // other untouched rows take the history's value even when it is empty.
    if (!history.birthday.isEmpty())
        fill(Birthday, history.birthday);
    fill(Sex, history.sexName());
    fill(Mobile, history.mobile);
}

void ApplicationForm::setBirthday(const QDate &date)
{
    // An invalid date changes neither the picker's start date nor the row.
    if (!date.isValid())
        return;
    m_birthdayDate = date;
    setValue(Birthday, date.toString(kDateFormat));
}

std::optional<QString> ApplicationForm::endEditingCardCode(const QString &code)
{
    // The number is stored before it is checked, so a wrong one stays in the row and
    // validationMessage refuses it again before sending.
    setValue(CardCode, code);
    if (code.isEmpty() || !isIdCard())
        return std::nullopt;
    if (!StringValidators::isValidIDNumber(code))
        return text("请输入正确的身份证号码");
    // Birthday and sex taken from the number go through setValue and so count as set by the user.
    // A later history cannot put values there that contradict the number.
    if (const auto birthday = StringValidators::birthdayOfIDNumber(code))
        setBirthday(birthday->date());
    switch (StringValidators::genderOfIDNumber(code)) {
    case 1:
        setValue(Sex, maleText());
        break;
    case 2:
        setValue(Sex, femaleText());
        break;
    // Without a recognised sex in the number the row keeps what it had.
    default:
        break;
    }
    return std::nullopt;
}

std::optional<QString> ApplicationForm::endEditingMobile(const QString &mobile)
{
    if (mobile.isEmpty())
        return std::nullopt;
    if (!StringValidators::isValidMobilePhoneNumber(mobile))
        return text("请输入正确的手机号码");
    setValue(Mobile, mobile);
    return std::nullopt;
}

// Checks run in a fixed order and stop at the first failure, so the user sees one message at a
// time. The kind of document decides how strict they are: an ID card needs a Chinese name and a
// valid number, a passport only a name within the length limit and a number that is not blank.
std::optional<QString> ApplicationForm::validationMessage() const
{
    const QString name = value(Name);
    if (!StringValidators::isValidString(name))
        return text("请输入姓名");
    // Twelve characters pass, thirteen are refused, and the message shows the limit in place of
    // "%ld".
    if (name.size() > kNameMaxLength)
        return text("姓名的最大长度为%ld").replace(QStringLiteral("%ld"), QString::number(kNameMaxLength));
    // A passport carries its holder's name as written there, Latin letters included.
    if (isIdCard() && !StringValidators::isChinese(name))
        return text("姓名暂时只支持中文");
    const QString code = value(CardCode);
    if (!StringValidators::isValidString(code))
        return text("请输入证件号");
    if (isIdCard() && !StringValidators::isValidIDNumber(code))
        return text("请输入正确的身份证号码");
    if (value(Sex).isEmpty())
        return text("请选择性别");
    const QString mobile = value(Mobile);
    if (mobile.isEmpty())
        return text("请输入手机号码");
    if (!StringValidators::isValidMobile(mobile))
        return text("请输入正确的手机号");
    return std::nullopt;
}

KRActivityInsuranceApplyInfo ApplicationForm::record(qint64 outingId, qint64 userId) const
{
    KRActivityInsuranceApplyInfo info;
    info.activityId = outingId;
    info.userId = userId;
    info.name = value(Name).trimmed();
    info.cardType = isIdCard() ? KRActivityInsuranceApplyInfo::CardTypeIdCard
                               : KRActivityInsuranceApplyInfo::CardTypePassport;
    info.cardCode = value(CardCode);
    info.birthday = value(Birthday);
    // Any text other than the male one becomes female, an empty row included. validationMessage
    // refuses an empty row, so it has to be asked first.
    info.sex = value(Sex) == maleText() ? KRActivityInsuranceApplyInfo::SexMale : KRActivityInsuranceApplyInfo::SexFemale;
    info.mobile = value(Mobile);
    return info;
}

// ---- success

QString successMessage(bool certifiedLeader, bool noExemption, qint64 totalFreeDay)
{
    // Certification is tested first, so noExemption changes the message for certified leaders
    // only.
    if (!certifiedLeader)
        return text("您的申请已经成功提交，我们会在24小时内审核您还可以通过维克萨活动领队群联系我们的客服");
    if (noExemption)
        return text("活动免审通过，确定报名的成员都获得送险服务本月您享有的%ld人天保险免审名额还剩：")
            .replace(QStringLiteral("%ld"), QString::number(totalFreeDay));
    return text("本月您享有的免审名额已用完，我们会在24小时内处理您的保险申请！");
}

bool showsLeftDay(bool certifiedLeader, qint64 leftDay)
{
    return certifiedLeader && leftDay > 0;
}

int reportedState(bool noExemption)
{
    return noExemption ? kStateInsured : kStateUnderReview;
}

bool isAuthenticationLeader()
{
    const auto me = AccountManager::loggedInUserInfo();
    if (!me)
        return false;
    // The session's record has no certification; the user's own contact record carries it.
    const KorvaIMBaseUserInfoPtr user = ContactMananger::manager()->userInfoByUserId(me->uid);
    // The certification sits three levels deep, and a gap at any level means not certified. A map
    // without "status" reads as 0, which is not 3 either.
    if (!user || !user->userSettingInfo || !user->userSettingInfo->guideAuthentication)
        return false;
    return user->userSettingInfo->guideAuthentication->value(QStringLiteral("status")).toInt() == 3;
}

qint64 configuredGroupNumber(const platform::UserDefaults &defaults)
{
    return defaults.integerForKey(QString::fromLatin1(kLeaderGroupNumberSetting));
}

std::optional<QUrl> groupCardUrl(const platform::UserDefaults &defaults, qint64 groupNumber)
{
    const QString key = defaults.stringForKey(QString::fromLatin1(kLeaderGroupKeySetting));
    if (key.isEmpty() || groupNumber <= 0)
        return std::nullopt;
    QString address = QStringLiteral(
        "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=%1&key=%2&card_type=group&source=external");
    // Each arg call fills the lowest-numbered marker left, so the number goes to "uin" and the key
    // to "key". The number must come first; being digits only, it brings in no marker of its own.
    return QUrl(address.arg(groupNumber).arg(key));
}

} // namespace LeaderInsuranceLogic
