/*
 * Turns a report into a "reportUser" request and the server's answer into one of three outcomes.
 * makeReportInfo fills the report from the logged-in user and the reported thing, parameters lays
 * it out as request values, and send passes these to the engine. When the engine answers,
 * resultOfReply judges the reply and the caller's completion gets the result. No state is kept
 * between reports.
 */
#include "Feedback/Logic/Report/ReportLogic.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Platform/Foundation/Localization.h"

namespace {

const QString kReportUserPath = QStringLiteral("reportUser");

} // namespace

QList<ReportReason> ReportLogic::reasons()
{
    // The code belongs to the title and not to its position: the fourth row sends 7. Reordering
    // rows is harmless as long as each pair stays together.
    return {
        {QStringLiteral("色情"), 0},   {QStringLiteral("广告欺诈"), 1}, {QStringLiteral("冒充好友骗钱"), 2},
        {QStringLiteral("恶意骚扰"), 7}, {QStringLiteral("反动"), 4},   {QStringLiteral("侵权"), 6},
        {QStringLiteral("其他"), 5},
    };
}

qint64 ReportLogic::reportedUserId(quint64 targetType, qint64 targetId, qint64 reportUserId)
{
    // Reporting user 42 (type 13) names 42 whatever reportUserId holds; reporting post 900 written
    // by user 42 (type 21) names 42 through reportUserId.
    return targetType == kUserTarget || targetType == kChatMessageTarget ? targetId : reportUserId;
}

bool ReportLogic::isValidDescription(bool hasEdited, const QString &text)
{
    // Line breaks alone describe nothing either.
    return hasEdited && !text.trimmed().isEmpty();
}

ReportInfo ReportLogic::makeReportInfo(qint64 targetId, qint64 reportUserId, quint64 targetType, qint64 reasonType,
                                       const QString &content, qint64 messagetime)
{
    ReportInfo info;
    const auto user = AccountManager::loggedInUserInfo();
    info.userId = user ? user->uid : 0;
    info.reportTargetId = targetId;
    info.targetType = qint32(targetType);
    info.reportReasonType = reasonType;
    info.productType = 0;
    info.reportUserId = reportedUserId(targetType, targetId, reportUserId);
    // For other targets the time stays 0, and parameters leaves it out by the same test; the two
    // conditions have to change together.
    if (targetType == kChatMessageTarget)
        info.messagetime = messagetime;
    info.reportContent = content;
    return info;
}

QVariantMap ReportLogic::parameters(const ReportInfo &info)
{
    QVariantMap parameters;
    // This goes first because insert replaces an existing key: where both set the same one, the
    // report's own value wins.
    MutableDictionaryHttp::addAuthParameters(parameters);
    parameters.insert(QStringLiteral("userId"), info.userId);
    parameters.insert(QStringLiteral("authType"), 1);
    parameters.insert(QStringLiteral("authCode"), AccountManager::authCode());
    parameters.insert(QStringLiteral("reportTargetId"), info.reportTargetId);
    parameters.insert(QStringLiteral("reportUserId"), info.reportUserId);
    parameters.insert(QStringLiteral("reportType"), info.reportReasonType);
    parameters.insert(QStringLiteral("targetType"), info.targetType);
    parameters.insert(QStringLiteral("reportContent"), info.reportContent);
    if (info.targetType == qint32(kChatMessageTarget))
        parameters.insert(QStringLiteral("messagetime"), info.messagetime);
    parameters.insert(QStringLiteral("productType"), info.productType);
    return parameters;
}

ReportLogic::Result ReportLogic::resultOfReply(const QVariant &reply, bool success)
{
    // Without the envelope nothing says the report was taken.
    const QVariantMap map = reply.toMap();
    // Transport failure is tested before the content, so a failed request counts as a network
    // error even if its reply carries an errCode. A reply that is no map, or a map without
    // errCode, ends here too.
    if (!success || reply.typeId() != QMetaType::QVariantMap || !map.contains(QStringLiteral("errCode")))
        return {Outcome::NetworkError, QString()};
    if (intValueForKey(map, QStringLiteral("errCode")) == 0)
        return {Outcome::Taken, QString()};
    // Only a refusal carries text; the other two outcomes leave errMsg empty, so the caller has to
    // supply its own wording for them.
    const QString message = stringForKey(map, QStringLiteral("errMsg"));
    // A refusal without a reason still says the report did not go through.
    return {Outcome::Refused, message.isEmpty() ? KRLocalizedString(QStringLiteral("举报失败")) : message};
}

HttpOperationPtr ReportLogic::send(HttpClientEngine &engine, const ReportInfo &info, Completion completion)
{
    // The description is personal text: it travels in the request only, never in a log line.
    return engine.sessionRequest(
        QByteArrayLiteral("GET"), kReportUserPath, parameters(info), true,
        [completion = std::move(completion)](const QVariant &, const QVariant &reply, bool success) {
            // The caller may pass an empty completion, and calling an empty std::function would
            // throw.
            if (completion)
                completion(resultOfReply(reply, success));
        });
}
