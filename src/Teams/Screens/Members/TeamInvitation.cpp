/*
 * Sends one user's team invitation and shows its outcome on screen, and prepares the data
 * invitation rows need. An invitation runs from a loading overlay through the network reply to
 * either a finished button or a message. The other two functions convert a user to the full record
 * type and list the stored member ids. No state is kept here between calls.
 */
#include "Teams/Screens/Members/TeamInvitation.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Logic/Members/TeamMemberLogic.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Teams/Screens/Views/TeamMemberOperateCell.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>

namespace TeamInvitation {

void inviteUser(platform::ViewController *screen, TeamAssistObject *assistObject, qint64 teamId, qint64 userId,
                TeamMemberOperateCell *cell)
{
    // A zero id counts as unset. Leaving before the overlay starts matters, because only a reply
    // takes it down again.
    if (!screen || !assistObject || teamId == 0 || userId == 0)
        return;
    ViewProgress::startLoading(screen->view());
    // The reply comes later, when the screen or the row may be deleted, so both are held weakly
    // and checked again.
    QPointer<platform::ViewController> weakScreen(screen);
    QPointer<TeamMemberOperateCell> row(cell);
    assistObject->inviteToJoinTeam(teamId, {userId}, [weakScreen, row, userId](qint32 code, const QString &message, const QByteArray &) {
        if (!weakScreen)
            return;
        if (code == TeamReplyCode::kDone) {
            ViewProgress::stopLoading(weakScreen->view());
            // A row reused for someone else meanwhile keeps its own state.
            if (row && row->userInfo() && row->userInfo()->uid == userId)
                row->inviteCompleted();
            return;
        }
        // The overlay goes at once so the message is seen.
        ViewProgress::stopLoadingAnimated(weakScreen->view(), false);
        ViewProgress::showMessage(weakScreen->view(),
                                  message.isEmpty() ? KRLocalizedString(QStringLiteral("邀请失败")) : message);
    });
}

KorvaIMUserInfoPtr userInfoForRow(const KorvaIMBaseUserInfoPtr &user)
{
    if (!user)
        return nullptr;
    // A full record is returned as the same shared object, so changes to it are seen by its other
    // holders.
    if (auto full = std::dynamic_pointer_cast<KorvaIMUserInfo>(user))
        return full;
    auto copy = std::make_shared<KorvaIMUserInfo>();
    copy->copyPropertiesFromSourceObject(*user);
    // A friend's remark is the name the user gave them.
    if (const auto friendInfo = std::dynamic_pointer_cast<KorvaIMFriendSimpleInfo>(user))
        copy->remark = friendInfo->remark.value_or(QString());
    return copy;
}

QList<qint64> storedMemberIds(qint64 teamId)
{
    QList<qint64> ids;
    // A missing store, a zero team id or a lookup without a result all give an empty list.
    const auto store = ContactMananger::manager();
    if (!store || teamId == 0)
        return ids;
    const auto members = store->membersForParentId(teamId, TeamMemberLogic::kTeamParentType);
    for (const KorvaIMMemberInfoPtr &member : members.value_or(QList<KorvaIMMemberInfoPtr>{})) {
        if (member)
            ids.append(member->uid);
    }
    return ids;
}

} // namespace TeamInvitation
