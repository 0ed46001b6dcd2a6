#pragma once

#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Insurance/InsuranceRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QXProductInfo;
namespace platform {
class ViewController;
}

inline const QString kDidApplyToJoinActivityFinishedNote = QStringLiteral("DidApplyToJoinActivityFinished");

// The last step of an outing sign-up, shared by both insurance forms: the flow's application
// goes to the message server, and the answer ends the flow or asks for the partner account.
// The message socket has no TLS: the application travels as the socket carries it.
class OutingJoinRequest
{
public:
    static constexpr quint16 kJoinCommand = 2895; // module 'O', operation 11
    static constexpr qint32 kNeedsPartnerPhoneCode = 11027;
    static constexpr qint32 kNeedsPartnerLoginCode = 11023;
    static constexpr double kSuccessSeconds = 1.0;

    // The outing id, 8 bytes little-endian, then the application's binary form.
    static QByteArray payload(qint64 outingId, const KRActivityApplyInfo &application);
    // The recommended products of a successful answer: none without data or with a count of 0.
    static std::optional<QList<std::shared_ptr<QXProductInfo>>> productsOf(const QByteArray &reply);

    // Sends the application of the join flow `form` sits in. `answered` runs on the main thread
    // when the server answered, before the answer is handled, while the form is still there.
    // False when nothing was sent (no join flow, outing or application).
    static bool start(platform::ViewController *form, std::function<void(qint32 code)> answered = {});
    // A refused join: the partner prompts for 11027 and 11023, the server's text otherwise.
    static void showErroWith(platform::ViewController *form, qint32 code, const QString &text);
    static void showBindingQuilboPhoneWithAlert(platform::ViewController *form);
    static void showLogeQuilboVCWithAlert(platform::ViewController *form);
};

// The insurance applications the server accepted in this run, by outing and member. A join
// that failed after its application was accepted is resubmitted without a second
// application while the entries are the same; changed entries are sent again and replace the
// first (the server keys an application by outing and member). A successful join forgets it.
namespace AcceptedInsuranceCommits {
bool isAccepted(const KRActivityInsuranceApplyInfo &record);
void remember(const KRActivityInsuranceApplyInfo &record);
void forget(qint64 outingId, qint64 userId);
} // namespace AcceptedInsuranceCommits
