#pragma once

#include "Outings/Services/Records/KRActivityInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ActivityCommentHelper;
class HttpClientEngine;
class KorvaneIMSocketHandle;
namespace platform {
class NotificationCenter;
}

// Posted (no object) once the user's role in an outing changed here, so every outing list
// reads the store again.
inline const QString kActivityMyroleDidChangedNote = QStringLiteral("activityMyroleDidChanged");

// The outing detail's decisions without its widgets: which outing it shows, its load from the
// server, the action bar of each state and role, the quit/cancel command and its texts, the
// praise, and what a tap on the sign-up row means. One per screen; answers reach nothing once
// it is gone. Commands go over the socket it is given, role and praise changes to its center.
class QXOutingDetailLogic
{
public:
    // Quit and cancel sign-up: module "O", operation 25.
    static constexpr quint16 kQuitCommand = 0x194F;
    // 8.5 hours: an outing with gift insurance that starts sooner is still buying it.
    static constexpr qint64 kInsuranceForwardSeconds = 30600;
    static constexpr qint32 kNeedsPartnerAccountCode = 11023;
    static constexpr quint64 kOutingReportType = 20;
    static constexpr qint32 kTeamApplicationSentCode = 60021;
    static constexpr qint32 kTeamMissingCode = 60003;

    enum class Action { None, Join, CancelSignUp, Quit, Edit, MemberManagement };
    struct BarButton
    {
        QString title;
        Action action = Action::None;
        bool grey = false;
        // Publisher's buttons: the green scaled by this factor per channel (1 for the rest).
        double greenFactor = 1.0;
        bool operator==(const BarButton &) const = default;
    };

    enum class Consultation {
        None,           // not an outing of this system: the tap does nothing
        NeedsLogin,
        OpenChat,       // the team's chat (as a consultation when advisory)
        Over,           // started and no role in the team: consultationOverText
        AskToApply,     // not allowed yet: offer to apply to the team
    };
    struct ConsultationDecision
    {
        Consultation kind = Consultation::None;
        bool advisory = false; // open the chat as a consultation
        QString text;          // the message of Over
    };

    QXOutingDetailLogic(KorvaneIMSocketHandle &socket, platform::NotificationCenter &center, qint64 activityId,
                        qint8 activitySource);
    QXOutingDetailLogic(KorvaneIMSocketHandle &socket, platform::NotificationCenter &center,
                        const KRActivityInfoPtr &activityInfo);
    ~QXOutingDetailLogic();
    QXOutingDetailLogic(const QXOutingDetailLogic &) = delete;
    QXOutingDetailLogic &operator=(const QXOutingDetailLogic &) = delete;

    // The stored outing when the user store has it, else nothing but the id and source.
    static std::unique_ptr<QXOutingDetailLogic> withActivityID(KorvaneIMSocketHandle &socket,
                                                               platform::NotificationCenter &center, qint64 activityId,
                                                               qint8 activitySource);

    const KRActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    // True when it is another object than the current one.
    bool setActivityInfo(const KRActivityInfoPtr &activityInfo);
    // The record's id and source, else those given at opening.
    qint64 outingId() const;
    qint8 outingSource() const;

    // ---- loading
    using LoadDone = std::function<void(bool success, const QString &failureText)>;
    static QVariantMap detailParameters(qint64 outingId, qint8 source, bool loggedIn);
    // GET "outing/reqOutingDetail" on this screen's own engine, a new load cancelling the
    // pending one. On success the new record is set and saved before `done` (main thread).
    void reloadFromServer(LoadDone done);
    // The text of a failed reply: its "errMsg", else "数据加载失败".
    static QString failureTextOf(const QVariant &reply);

    // ---- the action bar
    static bool isInInsuranceforwardDay(const KRActivityBaseInfo &activity, const QDateTime &now);
    static QList<BarButton> actionBarFor(const KRActivityBaseInfo &activity, const QDateTime &now);

    // ---- quit and cancel sign-up (one command)
    // The outing id, 8 bytes little-endian.
    static QByteArray quitPacket(qint64 outingId);
    // The text shown for a reply; empty when nothing is shown. roleBefore is myRole before it.
    static QString resultText(qint32 code, const QString &text, qint8 roleBefore);
    // (code, text) on the main thread; on code 0 the role is 0, the record saved and the role
    // change posted, so every list follows.
    using QuitDone = std::function<void(qint32 code, const QString &text, qint8 roleBefore)>;
    void sendQuit(QuitDone done);
    // Applies a successful quit to the record (role 0, stored, posted).
    void applyQuitSucceeded();

    // ---- praise (an outing comment of type 1)
    using PraiseDone = std::function<void(qint32 code, const QString &text)>;
    void sendPraise(PraiseDone done);
    void applyPraiseAccepted();
    ActivityCommentHelper &commentHelper();

    // ---- rows
    static QString signUpDetailText(const KRActivityInfo &activity, bool teamKnown, qint8 teamRole, bool teamJoined);
    // "活动介绍—总费用:" and the fee part in red (empty when there is no fee).
    static QString feeText(const QString &activtyFee);
    int trackRowCount() const;
    bool hasCostSection() const;

    // ---- the sign-up row
    static ConsultationDecision consultationFor(const KRActivityBaseInfo &activity, bool loggedIn, bool teamKnown,
                                                qint8 teamRole, bool teamAdvisory, const QDateTime &now);
    // The text of a team application's reply.
    static QString teamApplicationText(qint32 code, const QString &text);

private:
    KorvaneIMSocketHandle &m_socket;
    platform::NotificationCenter &m_center;
    KRActivityInfoPtr m_activityInfo;
    qint64 m_activityId = 0;
    qint8 m_activitySource = 0;
    std::unique_ptr<HttpClientEngine> m_httpClient;
    std::unique_ptr<ActivityCommentHelper> m_commentHelper;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
