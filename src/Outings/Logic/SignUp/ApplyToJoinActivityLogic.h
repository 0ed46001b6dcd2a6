#pragma once

#include "Profile/Services/Properties/ModifyPropertyAssistObject.h"
#include "Safety/Services/Emergency/NSEmergencyUser.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/KRActivitySubRecords.h"

#include <QString>
#include <QVariantMap>

class KorvaIMPositionUserInfo;
struct EmergencyCardProfile;

// What the sign-up form holds when "下一步" is tapped.
struct ApplyToJoinFormValues
{
    QString name;
    QString phone; // never used for partner outings
    QString contactName;
    QString contactPhone;
    QString message; // as the message row shows it (the placeholder when never written)
    KRActivityGatherSitePtr gatherSite;
    bool agreed = true;
};

// The rules of the sign-up form, apart from its screen: what it prefills, what "下一步"
// accepts, the application it builds, what it copies into the profile and how it reads the
// partner binding check.
namespace ApplyToJoinActivityLogic {

constexpr int kMinNameLength = 2;
constexpr int kMaxNameLength = 15;
constexpr int kMaxMessageLength = 30;
// The partner community's outings: no phone row, and the partner account must be bound.
constexpr qint8 kPartnerSource = 1;
inline const QString kMessagePlaceholder = QStringLiteral("说点什么吧...");

// The rows filled from the profile when the form opens.
struct Prefill
{
    QString name;
    QString phone;
    NSEmergencyUserPtr emergencyUser; // the first stored contact, or none
};
// `linkFirstAid` off or nobody logged in (user null) prefills nothing. The phone only when it
// is verified (phoneVerification 2).
Prefill prefill(const KorvaIMPositionUserInfo *user, const EmergencyCardProfile &card, bool linkFirstAid);

// 2 to 15 UTF-16 units, both bounds included.
bool isValidName(const QString &name);
QString nameLengthMessage();

// The first refusal of "下一步" in the order required fields, name lengths, agreement; empty
// when the form may go on.
QString checkForNext(const ApplyToJoinFormValues &values, qint8 source);

// The application of the form; the insurance fields are left to the insurance step.
KRActivityApplyInfoPtr makeApplyInfo(const ApplyToJoinFormValues &values, qint8 source);
// The message as it is sent: none for the placeholder or an empty text.
QString sentMessage(const QString &shown);

// What the profile lacks and the form has: "realName", "phone" (not for partner outings, and
// only when the user has none) and "emergencyContactsNew", in that order.
ModifyPropertyChanges profileChanges(const KorvaIMPositionUserInfo *user, const EmergencyCardProfile &card,
                                     const ApplyToJoinFormValues &values, const NSEmergencyUserPtr &emergencyUser,
                                     qint8 source);
// Applies accepted changes to the stored records.
void applyProfileChanges(const ModifyPropertyChanges &changes, KorvaIMPositionUserInfo &user,
                         EmergencyCardProfile &card);

// The code type of the phone row's check: 1 binds (no phone on the account, or the account's
// own unverified number again), 3 only verifies (any other case).
int phoneCodeType(const KorvaIMPositionUserInfo *user, const QString &rowPhone);

// How the form answers the partner binding check.
enum class BindingAnswer { None, AskToBindPhone, AskToLogin, ShowText };
struct BindingDecision
{
    BindingAnswer answer = BindingAnswer::None;
    QString text;
};
BindingDecision bindingDecision(qint32 code, const QString &message, const QVariantMap &reply);

// The sign-up terms page under the web base address.
QString termsAddress(const QString &webBase);

} // namespace ApplyToJoinActivityLogic
