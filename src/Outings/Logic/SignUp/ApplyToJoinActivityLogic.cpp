/*
 * Carries a sign-up from opened form to application without touching widgets. The stored profile
 * fills the first rows, the entries are checked, and then the application is built along with a
 * list of values the profile still lacks. That list is applied to the local records in a separate
 * step, once the changes have been accepted. The source runs through most of these steps, because
 * partner outings have no phone row and their phone must be neither required, sent nor saved.
 * Phone code types and the partner binding reply are decided here too.
 */
#include "Outings/Logic/SignUp/ApplyToJoinActivityLogic.h"

#include "Base/Helpers/TextFormat.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Safety/Services/Emergency/EmergencyCardStore.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

namespace ApplyToJoinActivityLogic {

namespace {
using platform::keytext::text;
// These names link profileChanges, which writes them, to applyProfileChanges, which matches on
// them; a name known to only one side would be dropped silently.
const QString kRealName = QStringLiteral("realName");
const QString kPhone = QStringLiteral("phone");
const QString kContacts = QStringLiteral("emergencyContactsNew");
} // namespace

Prefill prefill(const KorvaIMPositionUserInfo *user, const EmergencyCardProfile &card, bool linkFirstAid)
{
    Prefill shown;
    if (!user || !linkFirstAid)
        return shown;
    shown.name = card.realName;
    if (!user->phone.isEmpty() && user->phoneVerification == 2)
        shown.phone = user->phone;
    // Contacts are stored joined by semicolons, and only the piece before the first one is used.
    // The emptiness check keeps the pointer null when nothing is stored.
    if (!card.emergencyContactsNew.isEmpty())
        shown.emergencyUser = NSEmergencyUser::initWithString(card.emergencyContactsNew.split(QLatin1Char(';')).first());
    return shown;
}

bool isValidName(const QString &name)
{
    return name.size() >= kMinNameLength && name.size() <= kMaxNameLength;
}

QString nameLengthMessage()
{
    return formatText(text("姓名长度要在%ld到%ld个字之间"), {qint64(kMinNameLength), qint64(kMaxNameLength)});
}

// The message is not checked. A one-letter name with every required row filled passes the first
// test and gets the length message, even if the agreement is off too.
QString checkForNext(const ApplyToJoinFormValues &values, qint8 source)
{
    const bool partner = source == kPartnerSource;
    const bool filled = values.gatherSite && !values.name.isEmpty() && (partner || !values.phone.isEmpty())
                        && !values.contactName.isEmpty() && !values.contactPhone.isEmpty();
    if (!filled)
        return text("带*的选项为必填选项");
    if (!isValidName(values.name) || !isValidName(values.contactName))
        return nameLengthMessage();
    if (!values.agreed)
        return text("不同意声明不能参加活动哦");
    return {};
}

QString sentMessage(const QString &shown)
{
    // The row may show the raw key or its translation, so both count as "nothing written".
    if (shown == kMessagePlaceholder || shown == KRLocalizedString(kMessagePlaceholder))
        return {};
    return shown;
}

// Does not check the entries again, so checkForNext should have passed first. Without a gather
// site the three gather fields keep their defaults.
KRActivityApplyInfoPtr makeApplyInfo(const ApplyToJoinFormValues &values, qint8 source)
{
    auto apply = std::make_shared<KRActivityApplyInfo>();
    if (source != kPartnerSource)
        apply->contactPhone = values.phone;
    apply->name = values.name;
    apply->emergencyContactName = values.contactName;
    apply->emergencyContactPhone = values.contactPhone;
    if (values.gatherSite) {
        // Name and time are copied beside the id, so the application holds the site as it was when
        // chosen.
        apply->gatherSiteId = values.gatherSite->siteId;
        apply->gatherSite = values.gatherSite->name;
        apply->gatherTime = values.gatherSite->time;
    }
    apply->outingMessage = sentMessage(values.message);
    return apply;
}

// Only gaps are filled: a stored value is never replaced by a different one from the form. Nobody
// logged in means no changes.
ModifyPropertyChanges profileChanges(const KorvaIMPositionUserInfo *user, const EmergencyCardProfile &card,
                                     const ApplyToJoinFormValues &values, const NSEmergencyUserPtr &emergencyUser,
                                     qint8 source)
{
    ModifyPropertyChanges changes;
    if (!user)
        return changes;
    if (card.realName.isEmpty() && !values.name.isEmpty())
        changes.append({kRealName, values.name});
    if (source != kPartnerSource && user->phone.isEmpty() && !values.phone.isEmpty())
        changes.append({kPhone, values.phone});
    if (card.emergencyContactsNew.isEmpty() && emergencyUser)
        changes.append({kContacts, emergencyUser->emergencyUserString()});
    return changes;
}

void applyProfileChanges(const ModifyPropertyChanges &changes, KorvaIMPositionUserInfo &user, EmergencyCardProfile &card)
{
    for (const ModifyPropertyChange &change : changes) {
        if (change.name == kRealName)
            card.realName = change.value;
        else if (change.name == kPhone)
            user.phone = change.value;
        else if (change.name == kContacts)
            card.emergencyContactsNew = change.value;
    }
    // The card keeps its own copy of the phone; this runs even when no phone change came in, so
    // both records agree afterwards.
    card.phone = user.phone;
}

int phoneCodeType(const KorvaIMPositionUserInfo *user, const QString &rowPhone)
{
    if (!user || user->phone.isEmpty())
        return 1;
    // Retyping the account's own number gives 1 while phoneVerification is 1; with 2, the same
    // number falls through to 3.
    if (rowPhone == user->phone && user->phoneVerification == 1)
        return 1;
    return 3;
}

// An answer of None lets the form go on without a prompt; it also results from an unlisted error
// code that brings no message.
BindingDecision bindingDecision(qint32 code, const QString &message, const QVariantMap &reply)
{
    if (code == 0) {
        // "result" 1: the partner account has its phone.
        if (reply.value(QStringLiteral("result")).toInt() == 1)
            return {};
        return {BindingAnswer::AskToBindPhone, text("栖园账户需要绑定手机号码,是否绑定?")};
    }
    if (code == OutingsHttpHelper::kQuilboLoginNeeded || code == OutingsHttpHelper::kQuilboLoginExpired)
        return {BindingAnswer::AskToLogin, text("本活动需要登录栖原账号,是否登录")};
    if (message.isEmpty())
        return {};
    return {BindingAnswer::ShowText, message};
}

QString termsAddress(const QString &webBase)
{
    return webBase + QStringLiteral("event/event_instruction.htm");
}

} // namespace ApplyToJoinActivityLogic
