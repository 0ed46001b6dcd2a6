#pragma once

#include "Controls/Icons/IconId.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class KorvaneIMSocketHandle;
class QObject;

// What the member management screens share: the three outing socket commands with their
// little-endian payloads, the role menu, the insurance lock and the member snapshot.
class MemberManageLogic
{
public:
    // Module 'O' in the low byte, the operation in the high byte.
    static constexpr quint16 kChangeRoleCommand = 11599; // 'O', 45
    static constexpr quint16 kKickOutCommand = 6991;     // 'O', 27
    static constexpr quint16 kAnswerApplicationCommand = 3919; // 'O', 15
    static constexpr qint64 kInsuranceLockSeconds = 30'600;
    static constexpr int kKickOutMenuIndex = 4;
    static inline const QString kMemberConfirmedNote = QStringLiteral("AnyMemberConfirmSuccessNotification");

    static QByteArray changeRolePacket(qint64 outingId, qint64 userId, qint8 role);
    static QByteArray kickOutPacket(qint64 outingId, qint64 userId);
    static QByteArray answerApplicationPacket(bool accept, const QString &orderNum);

    // "协作", "留守", "成员", "财务", "踢除".
    static QStringList roleMenuTitles();
    // Items 0 to 3 give a role; the kick-out item and others none.
    static std::optional<qint8> roleForMenuIndex(qint64 index);
    // The badge of a confirmed member's role; none for roles that have no badge.
    static std::optional<QString> roleBadgeText(qint64 role);

    // The outing has the free insurance and starts within 8.5 hours: nobody may be added.
    static bool isInInsuranceforwardDay(const KRActivityBaseInfo &outing, const QDateTime &now);

    // A member's role lives inside "memberInfo"; the top level is read only where that has none.
    static qint64 roleOfEntry(const QVariantMap &entry);
    static qint64 userIdOfEntry(const QVariantMap &entry);

    struct InsuranceBadge
    {
        IconId icon = IconId::Missing;
        bool shown = false;
    };
    // 1 own insurance, 3 the free insurance granted, 4 failed: each its own picture, drawn in
    // the icon's own tint. States without a picture (0, 2 and unknown ones) show no badge, so a
    // reused row never keeps the badge of the member it showed before.
    static InsuranceBadge insuranceBadge(qint64 insuranceState);

    // The snapshot less the confirmed member at index; none when the index is not a confirmed one.
    static std::optional<QVariantMap> snapshotWithoutConfirmedMember(const QVariantMap &snapshot, int index);
    // Rewrites the outing's member snapshot, readable by this user only.
    static bool writeSnapshot(qint64 outingId, const QVariantMap &snapshot);

    // Sends a command over socket; the answer comes on the main thread and only while owner lives.
    using Answer = std::function<void(qint32 code, const QString &text)>;
    static void send(KorvaneIMSocketHandle &socket, quint16 command, const QByteArray &payload, const QObject *owner,
                     Answer answer);
    // The text shown for a refused command: the server's, else a general one.
    static QString refusalText(qint32 code, const QString &text);
};
