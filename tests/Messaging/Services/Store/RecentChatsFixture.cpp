/*
 * Sets up a logged-in user with open stores for each test and builds messages field by field, so a
 * test can fix the sender, receiver, time and read state itself. The person-to-person message is
 * the base: the team and notice builders start from it and then replace the receiver part of its
 * header. The message builders only return what they made; storing it is left to the test.
 */
#include "Messaging/Services/Messages/RecentChatsFixture.h"

#include "Messaging/Services/Messages/MessagingFixture.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Core/Files/LocalFileManager.h"

void ChatRecentTest::SetUp()
{
    UiTest::SetUp();
    // The directories come before the user is saved, because the logged-in user is kept in the
    // documents folder.
    LocalFileManager::initFileDirectories();
    auto me = std::make_shared<KorvaIMPositionUserInfo>();
    me->uid = kMe;
    me->nickName = QStringLiteral("Me");
    AccountManager::setHasLoggedIn(true);
    AccountManager::saveLoggedUserInfo(me);
    AccountManager::installMessagingSession();
    openUserStores(kMe);
}

void ChatRecentTest::TearDown()
{
    // Gives work on the global queues up to 5000 to finish before the base class takes its
    // environment down.
    platform::Dispatch::waitForGlobalQueues(5000);
    UiTest::TearDown();
}

KorvaIMMessagePtr ChatRecentTest::text(qint64 peer, const QString &body, const QDateTime &time, bool fromMe, bool read)
{
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    // With fromMe the message runs from kMe to peer, otherwise from peer to kMe.
    header.receiverID = fromMe ? peer : kMe;
    header.senderID = fromMe ? kMe : peer;
    header.receiverType = KorvaIMMessage::UserReceiver;
    header.time = time;
    message->setMessageHeader(header);
    message->setTextBody(body);
    message->setGoingStatus(KorvaIMMessage::Done);
    message->setStatus(read ? KorvaIMMessage::kOperatedBits : 0);
    return message;
}

KorvaIMMessagePtr ChatRecentTest::teamText(qint64 team, qint64 sender, const QString &body, const QDateTime &time)
{
    KorvaIMMessagePtr message = text(sender, body, time);
    // This is a copy of the header, so the team receiver takes effect only through
    // setMessageHeader below.
    KorvaIMMessageHeader header = message->messageHeader();
    header.receiverID = team;
    header.receiverType = KorvaIMMessage::TeamReceiver;
    message->setMessageHeader(header);
    return message;
}

KorvaIMMessagePtr ChatRecentTest::notice(qint64 receiver, const QDateTime &time)
{
    KorvaIMMessagePtr message = text(-2, QStringLiteral("notice"), time);
    KorvaIMMessageHeader header = message->messageHeader();
    header.receiverID = receiver;
    header.receiverType = KorvaIMMessage::NoticeReceiver;
    message->setMessageHeader(header);
    return message;
}

QDateTime ChatRecentTest::local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

void ChatRecentTest::storeUser(qint64 uid, const QString &name)
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = uid;
    user->nickName = name;
    ContactMananger::manager()->saveUserInfo(user);
}
