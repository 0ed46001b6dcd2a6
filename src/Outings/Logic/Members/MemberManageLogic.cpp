/*
 * Builds the socket packets for managing an outing's members, sends them and keeps the cached
 * member list in step. send delivers a packet and brings the answer back to the main thread, and
 * refusalText words a refused one. For the cache, snapshotWithoutConfirmedMember returns a changed
 * copy and writeSnapshot replaces the file with it. The remaining functions map roles, menu
 * positions and insurance states to what the screens show.
 */
#include "Outings/Logic/Members/MemberManageLogic.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cstdio>

namespace {

const QString kMembers = QStringLiteral("MemberInfoArr");
const QString kConfirmed = QStringLiteral("AuditSuccessNum");
const QString kWaiting = QStringLiteral("NeedAuditNum");
const QString kAll = QStringLiteral("AllNum");

} // namespace

QByteArray MemberManageLogic::changeRolePacket(qint64 outingId, qint64 userId, qint8 role)
{
    // The calls append in order, so their order is the packet's layout: outing id, user id, role.
    // Swapping two of them would change what the receiver reads.
    KorvaneIMPackageData packet;
    packet.addLongData(outingId, KorvaneIMPackageData::kLittleEndian);
    packet.addLongData(userId, KorvaneIMPackageData::kLittleEndian);
    packet.addByteData(role);
    return packet.data();
}

QByteArray MemberManageLogic::kickOutPacket(qint64 outingId, qint64 userId)
{
    KorvaneIMPackageData packet;
    packet.addLongData(outingId, KorvaneIMPackageData::kLittleEndian);
    packet.addLongData(userId, KorvaneIMPackageData::kLittleEndian);
    return packet.data();
}

QByteArray MemberManageLogic::answerApplicationPacket(bool accept, const QString &orderNum)
{
    KorvaneIMPackageData packet;
    // The answer comes first as one byte, 1 to accept and 0 to refuse, followed by the order
    // number.
    packet.addByteData(accept ? 1 : 0);
    packet.addStringData(orderNum);
    return packet.data();
}

QStringList MemberManageLogic::roleMenuTitles()
{
    // The positions must match roleForMenuIndex: a title moved here without its case there would
    // assign the wrong role.
    return {KRLocalizedString(QStringLiteral("协作")), KRLocalizedString(QStringLiteral("留守")),
            KRLocalizedString(QStringLiteral("成员")), KRLocalizedString(QStringLiteral("财务")),
            KRLocalizedString(QStringLiteral("踢除"))};
}

std::optional<qint8> MemberManageLogic::roleForMenuIndex(qint64 index)
{
    switch (index) {
    case 0: return qint8(KRActivityRoleStaff);
    case 1: return qint8(KRActivityRoleStayBehind);
    case 2: return qint8(KRActivityRoleMember);
    case 3: return qint8(KRActivityRoleFinance);
    // Position 4, the removal entry, has no role and gives nothing, just like an index outside the
    // menu. A caller has to look at the index itself to tell the two apart.
    default: return std::nullopt;
    }
}

std::optional<QString> MemberManageLogic::roleBadgeText(qint64 role)
{
    switch (role) {
    case KRActivityRoleMember: return KRLocalizedString(QStringLiteral("成员"));
    case KRActivityRoleStayBehind: return KRLocalizedString(QStringLiteral("留守"));
    case KRActivityRoleStaff: return KRLocalizedString(QStringLiteral("协作"));
    case KRActivityRoleFinance: return KRLocalizedString(QStringLiteral("财务"));
    case KRActivityRolePublisher: return QStringLiteral(" %1 ").arg(KRLocalizedString(QStringLiteral("领队")));
    default: return std::nullopt;
    }
}

bool MemberManageLogic::isInInsuranceforwardDay(const KRActivityBaseInfo &outing, const QDateTime &now)
{
    if (outing.insuranceStatue != KRActivityInsuranceGranted || !outing.startTime.isValid())
        return false;
    const qint64 ahead = outing.startTime.toSecsSinceEpoch() - now.toSecsSinceEpoch();
    // Both ends are excluded: an outing starting this very second is not in the period, nor is one
    // exactly kInsuranceLockSeconds away.
    return ahead > 0 && ahead < kInsuranceLockSeconds;
}

qint64 MemberManageLogic::roleOfEntry(const QVariantMap &entry)
{
    const QVariantMap member = entry.value(QStringLiteral("memberInfo")).toMap();
    // The test is for the key and not for its value, so a role of 0 inside "memberInfo" still wins
    // over the one on the entry itself.
    if (member.contains(QStringLiteral("role")))
        return longLongValueForKey(member, QStringLiteral("role"));
    return longLongValueForKey(entry, QStringLiteral("role"));
}

qint64 MemberManageLogic::userIdOfEntry(const QVariantMap &entry)
{
    return longLongValueForKey(entry.value(QStringLiteral("memberInfo")).toMap(), QStringLiteral("userId"));
}

MemberManageLogic::InsuranceBadge MemberManageLogic::insuranceBadge(qint64 insuranceState)
{
    switch (insuranceState) {
    case 1: return {IconId::OutingInsuranceOwn, true};
    case 3: return {IconId::OutingInsuranceGranted, true};
    case 4: return {IconId::OutingInsuranceFailed, true};
    // Any other state, 2 included, gets the default badge.
    default: return {};
    }
}

std::optional<QVariantMap> MemberManageLogic::snapshotWithoutConfirmedMember(const QVariantMap &snapshot, int index)
{
    QVariantList members = snapshot.value(kMembers).toList();
    const qint64 confirmed = longLongValueForKey(snapshot, kConfirmed);
    // Confirmed members are expected at the front of the list, so an index below their number
    // means a confirmed one. With 3 confirmed, 2 waiting and 5 in all, removing index 1 leaves 2,
    // 2 and 4, while index 3 is refused.
    if (index < 0 || index >= confirmed || index >= members.size())
        return std::nullopt;
    members.removeAt(index);
    QVariantMap next = snapshot;
    next.insert(kMembers, members);
    next.insert(kConfirmed, confirmed - 1);
    next.insert(kAll, longLongValueForKey(snapshot, kAll) - 1);
    // The waiting number does not change, but writing it back puts the key into the copy even when
    // the snapshot lacked it.
    next.insert(kWaiting, longLongValueForKey(snapshot, kWaiting));
    return next;
}

bool MemberManageLogic::writeSnapshot(qint64 outingId, const QVariantMap &snapshot)
{
    if (!QDir().mkpath(KRActivityBusinessHandle::memberCacheFolder()))
        return false;
    const QString path = KRActivityBusinessHandle::memberCachePath(outingId);
    // Written beside the old file and moved over it, so a failed write keeps the last list.
    const QString fresh = path + QStringLiteral(".new");
    // Clears away what an interrupted earlier write may have left behind.
    QFile::remove(fresh);
    if (!platform::KeyedArchiver::archiveRootObject(snapshot, fresh))
        return false;
    // Access is narrowed to the owner before the move, so the new list never stands at its final
    // path with wider permissions.
    QFile::setPermissions(fresh, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // std::rename replaces an existing file on POSIX systems, whereas QFile::rename refuses to
    // when the target exists.
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(fresh);
        return false;
    }
    return true;
}

void MemberManageLogic::send(KorvaneIMSocketHandle &socket, quint16 command, const QByteArray &payload,
                             const QObject *owner, Answer answer)
{
    QPointer<const QObject> guard(owner);
    socket.sendData(
        payload, command, [guard, answer](qint32 code, const QString &text, const QByteArray &) {
            platform::Dispatch::runOnMain([guard, answer, code, text] {
                // The owner is checked on the main thread right before the call, because it may be
                // destroyed while the answer is on its way. A null owner leaves the guard empty
                // from the start, so its answer is never called.
                if (guard && answer)
                    answer(code, text);
            });
        });
}

QString MemberManageLogic::refusalText(qint32 code, const QString &text)
{
    if (!text.isEmpty())
        return text;
    // The server's own text goes first; without one, code -3 gives "操作失败(-3)" in the untranslated
    // wording.
    return KRLocalizedString(QStringLiteral("操作失败(%1)")).arg(code);
}
