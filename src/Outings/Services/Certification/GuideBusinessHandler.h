#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include <QString>

class KorvaneIMPackageSend;

// A review result arrived. Posted on the thread of the push.
inline const QString kGuideAuthenticationResponseNote = QStringLiteral("GuideAuthenticationResponseNotification");
struct GuideAuthenticationResponseNote
{
    static const QString &name() { return kGuideAuthenticationResponseNote; }
    bool success = false; // the application passed
};
// An application was sent; no user info.
inline const QString kGuideAuthenticationSubmitdNote = QStringLiteral("GuideAuthenticationSubmitdNotification");

// The leader certification pushes of the user module ('U'): an invitation (23), a review
// result (27) and a revoked certification (31) become notices in the message store; a result
// also posts kGuideAuthenticationResponseNote. It also removes the application drafts when
// the user signs out.
class GuideBusinessHandler
{
public:
    static constexpr quint8 kModuleLetter = 'U';
    static constexpr quint8 kInvitation = 23;
    static constexpr quint8 kReviewResult = 27;
    static constexpr quint8 kRevoked = 31;

    static GuideBusinessHandler &sharedInstance();
    // Drops the shared handler, which stops observing.
    static void stopHandler();
    ~GuideBusinessHandler();

    // Observes the pushes (and sign-out) exactly once, however often it is called.
    void prepareForHandle();
    void revceiveSeverPushHandle(const KorvaneIMPackageSend &push);

    // The notice a push makes, or none for a push this handler does not take.
    static KorvaIMMessagePtr noticeForPush(const KorvaneIMPackageSend &push, bool *reviewPassed = nullptr);

private:
    quint64 m_pushToken = 0;
    quint64 m_signOutToken = 0;
};
