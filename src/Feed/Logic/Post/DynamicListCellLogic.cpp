/*
 * Decides from a post, its publishing state and the viewer which parts of a feed row appear, how
 * the place line reads and what a tap on the state icon sends. The functions are static and keep
 * nothing, so a row has to ask again once the publishing state changes.
 */
#include "Feed/Logic/Post/DynamicListCellLogic.h"

#include "Base/Helpers/Helper.h"
#include "Feed/Services/Publishing/QXDynamicIssueTask.h"

DynamicListCellLogic::Shown DynamicListCellLogic::shown(const DynamicInfo &post, qint64 issueState, bool discoverItem,
                                                        std::optional<qint64> viewerUid)
{
    const DynamicExtInfo *ext = post.extInfo.get();
    // Stays null without extInfo or a creator, and the delete button is then hidden even from a
    // logged-in viewer.
    const KorvaIMBaseUserInfo *author = ext ? ext->creater.get() : nullptr;
    Shown shown;
    shown.deleteButton = !discoverItem && viewerUid && author && author->uid == *viewerUid;
    shown.statusIcon = !discoverItem && issueState != QXDynamicIssueTask::Published;
    shown.typeTag = discoverItem;
    shown.wonderful = discoverItem && ext && ext->wonderfulState != 0;
    shown.attachment = ext && !std::holds_alternative<std::monostate>(ext->typeInfo);
    shown.likers = !post.zanUsers.isEmpty();
    shown.actionsEnabled = issueState == QXDynamicIssueTask::Published;
    return shown;
}

QString DynamicListCellLogic::placeText(const DynamicInfo &post)
{
    QString text = post.site ? post.site->siteName : QString();
    const qint64 distance = post.extInfo ? post.extInfo->distance : 0;
    if (distance > 0)
        text += QStringLiteral(" %1m").arg(Helper::formatSportData(double(distance), 1000));
    return text;
}

std::optional<qint64> DynamicListCellLogic::statusTapOperate(qint64 issueState)
{
    switch (issueState) {
    case QXDynamicIssueTask::Published:
        return std::nullopt;
    case QXDynamicIssueTask::Failed:
        return DynamicOperateReissue;
    // Any state besides Published and Failed is treated as still publishing.
    default:
        return DynamicOperateIssuing;
    }
}
