#include "Outings/Services/Certification/GuideBusinessHandler.h"

#include "Account/Services/UserAccountHttpHelper.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Outings/Services/Certification/LeaderCertifyDraftStore.h"

using platform::NotificationCenter;

GuideBusinessHandler &GuideBusinessHandler::sharedInstance()
{
    return platform::Shared<GuideBusinessHandler>::instance();
}

void GuideBusinessHandler::stopHandler()
{
    platform::Shared<GuideBusinessHandler>::reset();
}

GuideBusinessHandler::~GuideBusinessHandler()
{
    auto &center = NotificationCenter::defaultCenter();
    if (m_pushToken)
        center.removeObserver(m_pushToken);
    if (m_signOutToken)
        center.removeObserver(m_signOutToken);
}

void GuideBusinessHandler::prepareForHandle()
{
    auto &center = NotificationCenter::defaultCenter();
    if (m_pushToken)
        center.removeObserver(m_pushToken);
    m_pushToken = center.observe<SeverDataPushNote>([this](const SeverDataPushNote &note) {
        if (const KorvaneIMPackageSendPtr &push = note.push)
            revceiveSeverPushHandle(*push);
    });
    if (m_signOutToken)
        center.removeObserver(m_signOutToken);
    // The drafts hold personal data of the user who leaves.
    m_signOutToken = center.addObserver(kSignOutTriggedNote, nullptr, [](const platform::Notification &) {
        LeaderCertifyDraftStore::removeAllDrafts();
    });
}

KorvaIMMessagePtr GuideBusinessHandler::noticeForPush(const KorvaneIMPackageSend &push, bool *reviewPassed)
{
    if (push.command.main != kModuleLetter)
        return nullptr;
    KorvaneIMPackageData data(QByteArray(push.userData));
    switch (push.command.sub) {
    case kInvitation:
        return KorvaIMMessage::initWithGuideMsgType(440, 0, {});
    case kReviewResult: {
        const qint8 result = data.extractByte();
        const qint8 level = data.extractByte();
        const QString remark = data.extractString().value_or(QString());
        if (reviewPassed)
            *reviewPassed = result == 1;
        return KorvaIMMessage::initWithGuideMsgType(result == 1 ? 441 : 442, level, remark);
    }
    case kRevoked: {
        const qint32 days = data.extractInt();
        const QString reason = data.extractString().value_or(QString());
        KorvaIMMessagePtr notice = KorvaIMMessage::initWithGuideMsgType(0, 0, {});
        QString body = KRLocalizedString(QStringLiteral("您认证的领队身份已被取消，%d天后才能重新申请认证。\n理由：%@"));
        body.replace(QStringLiteral("%d"), QString::number(days));
        body.replace(QStringLiteral("%@"), reason);
        notice->setTextBody(body);
        return notice;
    }
    default:
        return nullptr;
    }
}

void GuideBusinessHandler::revceiveSeverPushHandle(const KorvaneIMPackageSend &push)
{
    bool passed = false;
    const KorvaIMMessagePtr notice = noticeForPush(push, &passed);
    if (!notice)
        return;
    MessageHandler::sharedInstance().receiveMessage(notice);
    if (push.command.sub == kReviewResult)
        NotificationCenter::defaultCenter().post(GuideAuthenticationResponseNote{passed});
}
