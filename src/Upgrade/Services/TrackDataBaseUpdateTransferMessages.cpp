// The old-data steps of the message store: the @-mention texts of the old form and the
// notices filed under the chatters of the layout before 5.2.2.
#include "Upgrade/Services/TrackDataBaseUpdateTransfer.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcMessageTransfer, "pendari.upgrade.messages")

using platform::UserDefaults;

namespace {

constexpr qint64 kMessagePage = 4;
const QString kMessageLayoutVersion = QStringLiteral("5.2.2");

// Virtual chatters of notices.
constexpr qint64 kSystemNotices = -2;
constexpr qint64 kApplicationNotices = -5;
constexpr qint64 kOutingStaffNotices = -7;
constexpr qint64 kCommentNotices = -24;

struct NoticeMove
{
    quint16 messageType;
    qint64 from;
    qint64 to;
};

// In this order.
const NoticeMove kNoticeMoves[] = {
    {384, kOutingStaffNotices, kApplicationNotices}, // handled from an outing's member management
    {393, kOutingStaffNotices, kCommentNotices},     // praise of an outing
    {395, kOutingStaffNotices, kCommentNotices},     // comment on an outing
    {392, kSystemNotices, kOutingStaffNotices},      // became or stopped being outing staff
    {442, kSystemNotices, kOutingStaffNotices},      // leader certification refused
    {441, kSystemNotices, kOutingStaffNotices},      // leader certification approved
    {440, kSystemNotices, kApplicationNotices},      // invitation to certify as a leader
};

} // namespace

bool TrackDataBaseUpdateTransfer::messagesTransfered()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kAtMessageUpdatedKey) && !shouldConvertOldMessagesToVersion522())
        return true;
    // A user without a stored message has nothing in an old form: the markers alone are set,
    // without the upgrade screen.
    const auto messages = LocalMessageManager::manager();
    if (!messages || !messages->loadMessagesInRange({0, 1}).isEmpty())
        return false;
    defaults.setBool(true, kAtMessageUpdatedKey);
    defaults.setObject(convertedVersion(), kMessageConvertedVersionKey);
    defaults.synchronize();
    return true;
}

bool TrackDataBaseUpdateTransfer::updateOldAtMessage(const Proceed &proceed)
{
    const auto messages = LocalMessageManager::manager();
    const auto contacts = ContactMananger::manager();
    if (!messages || !contacts)
        return false;
    // A rewritten text no longer has the old form, so a run that stops part-way repeats
    // nothing; the marker comes once every page is stored.
    qint64 rewritten = 0;
    for (qint64 offset = 0;;) {
        const QList<KorvaIMMessagePtr> page = messages->loadMessagesInRange({offset, kMessagePage});
        QList<KorvaIMMessagePtr> changed;
        for (const KorvaIMMessagePtr &message : page)
            if (replacePreAtMessage(message, *contacts))
                changed.append(message);
        if (!messages->updateMessages(changed)) {
            qCWarning(lcMessageTransfer) << "old mention texts could not be stored; the next launch rewrites them";
            return false;
        }
        if (!changed.isEmpty() && proceed && !proceed(Checkpoint::MessagesStored))
            return false;
        rewritten += changed.size();
        offset += page.size();
        if (page.size() < kMessagePage)
            break;
    }
    qCInfo(lcMessageTransfer) << "old mention texts rewritten:" << rewritten;
    UserDefaults::standardUserDefaults().setBool(true, kAtMessageUpdatedKey);
    UserDefaults::standardUserDefaults().synchronize();
    return true;
}

bool TrackDataBaseUpdateTransfer::replacePreAtMessage(const KorvaIMMessagePtr &message, ContactMananger &contacts)
{
    if (!message || message->messageHeader().messageType != 0)
        return false;
    const std::optional<QString> text = message->textBody();
    if (!text)
        return false;
    const KorvaIMMessageHeader &header = message->messageHeader();
    const auto displayName = [&](qint64 userId) {
        // A team message names a member of its team, any other a user; one stored under
        // neither is known by the id alone.
        if (header.receiverType == KorvaIMMessage::TeamReceiver) {
            if (const KorvaIMMemberInfoPtr member = contacts.memberInfoOfID(userId, header.receiverID, 0))
                return member->displayName();
        } else if (const KorvaIMBaseUserInfoPtr user = contacts.userInfoByUserId(userId)) {
            return user->displayName();
        }
        return QString();
    };
    const std::optional<QString> replaced = replacedPreAtText(*text, displayName);
    if (!replaced)
        return false;
    message->setTextBody(*replaced);
    return true;
}

bool TrackDataBaseUpdateTransfer::shouldConvertOldMessagesToVersion522()
{
    return shouldConvertOldMessagesToVersion(
        UserDefaults::standardUserDefaults().stringForKey(kMessageConvertedVersionKey));
}

QString TrackDataBaseUpdateTransfer::convertedVersion()
{
    // The layout the notices are in from now on. This build numbers its own versions from
    // below the layout's, and an older number would have them refiled at every launch.
    const QString running = QCoreApplication::applicationVersion();
    return compareVersions(running, kMessageLayoutVersion) >= 0 ? running : kMessageLayoutVersion;
}

bool TrackDataBaseUpdateTransfer::convertOldMessageToVersion522(const Proceed &proceed)
{
    // A refiled notice is no longer under its old receiver, so the moves can run again; the
    // version is stored once all of them are, and a refused or stopped run is taken up at
    // the next launch rather than leaving notices under their former receiver.
    for (const NoticeMove &move : kNoticeMoves) {
        if (!convertMessageByType(move.messageType, move.from, move.to))
            return false;
        if (proceed && !proceed(Checkpoint::MessagesStored))
            return false;
    }
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(convertedVersion(), kMessageConvertedVersionKey);
    defaults.synchronize();
    return true;
}

bool TrackDataBaseUpdateTransfer::convertMessageByType(quint16 messageType, qint64 fromReceiver, qint64 toReceiver)
{
    const auto messages = LocalMessageManager::manager();
    if (!messages)
        return false;
    const QList<KorvaIMMessagePtr> found =
        messages->loadMessageWithReceiveId(fromReceiver, messageType, {0, LocalMessageManager::kToTheEnd});
    for (const KorvaIMMessagePtr &message : found)
        message->messageHeader().receiverID = toReceiver;
    if (!messages->updateMessages(found)) {
        qCWarning(lcMessageTransfer) << "notices of type" << messageType << "could not be refiled";
        return false;
    }
    qCInfo(lcMessageTransfer) << "notices of type" << messageType << "refiled:" << found.size();
    return true;
}

std::optional<QString> TrackDataBaseUpdateTransfer::replacedPreAtText(const QString &text,
                                                                      const std::function<QString(qint64)> &displayName)
{
    static const QString prefix = QStringLiteral("@USER_");
    if (!text.startsWith(prefix))
        return std::nullopt;
    const QString rest = text.mid(prefix.size());
    const qsizetype end = rest.indexOf(QLatin1Char('_'));
    const QString idText = end < 0 ? rest : rest.left(end);
    if (idText.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 userId = idText.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QString content = end < 0 ? QString() : rest.mid(end + 1);
    QString name = displayName ? displayName(userId) : QString();
    if (name.isEmpty())
        name = QString::number(userId);
    return QStringLiteral("<@>%1_%2</@>%3").arg(userId).arg(name, content);
}

int TrackDataBaseUpdateTransfer::compareVersions(const QString &a, const QString &b)
{
    static const QRegularExpression runs(QStringLiteral("(\\d+)|(\\D+)"));
    auto left = runs.globalMatch(a), right = runs.globalMatch(b);
    while (left.hasNext() && right.hasNext()) {
        const QRegularExpressionMatch l = left.next(), r = right.next();
        if (!l.captured(1).isEmpty() && !r.captured(1).isEmpty()) {
            const qulonglong x = l.captured(1).toULongLong(), y = r.captured(1).toULongLong();
            if (x != y)
                return x < y ? -1 : 1;
        } else if (const int c = QString::compare(l.captured(0), r.captured(0)); c != 0) {
            return c < 0 ? -1 : 1;
        }
    }
    if (left.hasNext())
        return 1;
    return right.hasNext() ? -1 : 0;
}

bool TrackDataBaseUpdateTransfer::shouldConvertOldMessagesToVersion(const QString &storedVersion)
{
    return storedVersion.isEmpty() || compareVersions(storedVersion, QStringLiteral("5.2.2")) < 0;
}
