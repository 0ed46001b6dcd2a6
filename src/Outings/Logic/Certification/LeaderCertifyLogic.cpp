/*
 * Holds the certification form's decisions as functions without shared state. refusalForStatus
 * decides whether the form may open, mergeDraft builds the record to show from draft, stored
 * application and account, and formatMessage and missingItemMessage check single texts and the
 * whole record. applicationData then serialises a record as it is, so the checks have to come
 * before it. An empty optional means no objection throughout.
 */
#include "Outings/Logic/Certification/LeaderCertifyLogic.h"

#include "Base/Text/StringValidators.h"
#include "Platform/Foundation/Localization.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace LeaderCertifyLogic {
namespace {
using platform::keytext::text;

// The member pointer lets one rule serve every text field. An empty string counts as no value, so
// a cleared draft field takes the stored text again.
QString firstText(const QString &draft, const GuideInfoPtr &stored, QString GuideInfo::*field, const QString &fallback = {})
{
    if (!draft.isEmpty())
        return draft;
    if (stored && !((*stored).*field).isEmpty())
        return (*stored).*field;
    return fallback;
}
} // namespace

GuideInfoPtr mergeDraft(const GuideInfoPtr &draftIn, const GuideInfoPtr &stored, const QString &accountNickname,
                        const QString &accountPhone)
{
    // A null draft is treated as an empty one. The result is a new record, and neither input is
    // changed.
    const GuideInfoPtr draft = draftIn ? draftIn : std::make_shared<GuideInfo>();
    auto merged = std::make_shared<GuideInfo>(*draft);
    merged->nickname = firstText(draft->nickname, stored, &GuideInfo::nickname, accountNickname);
    // An unset draft gender takes the stored one if that is not 0, and GenderMale otherwise.
    if (merged->gender == GuideInfo::GenderUnset)
        merged->gender = stored && stored->gender != 0 ? stored->gender : GuideInfo::GenderMale;
    if (!merged->birthday && stored)
        merged->birthday = stored->birthday;
    merged->name = firstText(draft->name, stored, &GuideInfo::name);
    merged->mobile = firstText(draft->mobile, stored, &GuideInfo::mobile, accountPhone);
    merged->cardtype = GuideInfo::kCardTypeIdCard;
    merged->cardcode = firstText(draft->cardcode, stored, &GuideInfo::cardcode);
    // Each photo id is merged by itself, with 0 meaning none, so a new front picture can stand
    // beside a stored back picture.
    if (stored) {
        if (merged->picture_handler == 0)
            merged->picture_handler = stored->picture_handler;
        if (merged->picture_front == 0)
            merged->picture_front = stored->picture_front;
        if (merged->picture_back == 0)
            merged->picture_back = stored->picture_back;
    }
    merged->cityname = firstText(draft->cityname, stored, &GuideInfo::cityname);
    merged->email = firstText(draft->email, stored, &GuideInfo::email);
    merged->qq = firstText(draft->qq, stored, &GuideInfo::qq);
    // The resume is taken whole from one side, not field by field. Copying the record copied only
    // the pointer, so copy() is needed to give the result a resume object separate from the
    // draft's or the stored one.
    if (!merged->resume)
        merged->resume = stored && stored->resume ? stored->resume->copy() : std::make_shared<NewOutingResume>();
    else
        merged->resume = merged->resume->copy();
    return merged;
}

bool isPureInt(const QString &value)
{
    // " +42 " matches; "4 2", "1.5" and an empty string do not. The text is never converted to a
    // number, so a long one cannot overflow.
    static const QRegularExpression kInteger(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    return kInteger.match(value).hasMatch();
}

std::optional<QString> formatMessage(TextRow row, const QString &value)
{
    // An empty text is no format error; missingItemMessage reports it instead.
    if (value.isEmpty())
        return std::nullopt;
    switch (row) {
    case TextRow::Mobile:
        if (!StringValidators::isValidMobile(value))
            return text("手机号码格式不正确");
        break;
    case TextRow::CardCode:
        if (!StringValidators::validateIdentityCard(value))
            return text("身份证格式不正确");
        break;
    case TextRow::Email:
        if (!StringValidators::validateEmail(value))
            return text("邮箱格式不正确");
        break;
    case TextRow::QQ:
        if (!isPureInt(value))
            return text("QQ格式不正确");
        break;
    case TextRow::Nickname:
    case TextRow::Name:
        break;
    }
    return std::nullopt;
}

// Checks presence only and stops at the first gap, so the order of the tests is the order in which
// the user is asked. Formats are left to formatMessage.
std::optional<QString> missingItemMessage(const GuideInfo &info, bool agreed)
{
    if (info.nickname.isEmpty())
        return text("请输入昵称");
    if (info.name.isEmpty())
        return text("请输入姓名");
    if (info.mobile.isEmpty())
        return text("请输入手机号码");
    if (info.cardcode.isEmpty())
        return text("请输入身份证号");
    // The three photos count as one item: a single id of 0 is enough for the message.
    if (info.picture_front == 0 || info.picture_back == 0 || info.picture_handler == 0)
        return text("请上传三张证件照片");
    if (info.cityname.isEmpty())
        return text("请选择居住城市");
    if (info.email.isEmpty())
        return text("请输入Email");
    if (info.qq.isEmpty())
        return text("请输入QQ");
    if (!info.resume || info.resume->outingFootprint.isEmpty())
        return text("请添加户外足迹");
    if (!agreed)
        return text("请阅读并同意申请协议");
    return std::nullopt;
}

QByteArray applicationData(const GuideInfo &info)
{
    return QJsonDocument::fromVariant(info.getDictionary()).toJson(QJsonDocument::Indented);
}

std::optional<Refusal> refusalForStatus(const GuideAuthenticationPtr &auth)
{
    // A missing record is refused just like an unqualified one.
    if (!auth || auth->status == GuideAuthentication::StatusNotQualified)
        return Refusal{text("未达到申请条件"), text("申请领队认证需要发布5次以上的AA或免费活动，且活动参加人数达到50人")};
    // A revoked status blocks only while days remain: 3 puts "3天后" into the message, and 0 lets
    // the form open.
    if (auth->status == GuideAuthentication::StatusRevoked && auth->days > 0) {
        QString message = text("您认证的领队身份已被取消，%zd天后才能重新提交申请");
        message.replace(QStringLiteral("%zd"), QString::number(auth->days));
        return Refusal{text("暂时无法申请认证"), message};
    }
    return std::nullopt;
}

} // namespace LeaderCertifyLogic
