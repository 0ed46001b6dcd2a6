/*
 * Turns track pushes from the socket into TrackMessageNotice values and hands them to one
 * registered receiver. The subscription made by prepareForHandle and direct calls of
 * revceiveSeverPushHandle both lead to deliver, which has noticeFromPush decode the payload. The
 * receiver is kept apart from the handler, behind a mutex, so stopHandler does not clear it. A
 * push that belongs to another module, has an unknown sub command or finds no receiver is dropped.
 */
#include "Tracks/Services/Cloud/TrackBusinessHandler.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Core/Files/BinaryPackage.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

#include <QMutex>
#include <QMutexLocker>

using platform::NotificationCenter;

namespace {

// Both fields are shared between threads; the receiver may be read or replaced only with the mutex
// held.
struct TrackPushLinks
{
    QMutex mutex;
    TrackBusinessHandler::MessageReceiver receiver;
};

TrackPushLinks &links()
{
    return platform::Shared<TrackPushLinks>::instance();
}

// Takes the buffer by reference because each read moves it on to the next field. An unreadable
// string becomes an empty one, so the notice is still built.
QString readString(QByteArray &data)
{
    return BinaryPackage::extractString(data).value_or(QString());
}

const DeclaredLink kReceiverLink("TrackBusinessHandler.messageReceiver", [] { return TrackBusinessHandler::hasMessageReceiver(); });

} // namespace

// Replaces the previous receiver; an empty function removes it. A delivery already under way may
// still call the old one, since it works on a copy.
void TrackBusinessHandler::setMessageReceiver(MessageReceiver receiver)
{
    QMutexLocker lock(&links().mutex);
    links().receiver = std::move(receiver);
}

bool TrackBusinessHandler::hasMessageReceiver()
{
    QMutexLocker lock(&links().mutex);
    return bool(links().receiver);
}

TrackBusinessHandler::TrackBusinessHandler() = default;

TrackBusinessHandler::~TrackBusinessHandler() = default; // its observation ends with it

TrackBusinessHandler &TrackBusinessHandler::sharedInstance()
{
    return platform::Shared<TrackBusinessHandler>::instance();
}

platform::Shared<TrackBusinessHandler>::Hold TrackBusinessHandler::hold()
{
    return platform::Shared<TrackBusinessHandler>::hold();
}

// Tells whether the shared handler exists, not whether prepareForHandle has subscribed it.
bool TrackBusinessHandler::isPrepared()
{
    return platform::Shared<TrackBusinessHandler>::exists();
}

// Removing the old observer first makes repeated calls harmless: without it, a second call would
// deliver each push twice.
void TrackBusinessHandler::prepareForHandle()
{
    auto &center = NotificationCenter::defaultCenter();
    center.removeObserver(this, kSeverDataPushNote);
    // The block keeps nothing of the handler: a push may arrive on the socket's thread while
    // sign-out drops the handler on the main thread.
    center.observe<SeverDataPushNote>(this, [](const SeverDataPushNote &note) {
        if (const KorvaneIMPackageSendPtr &push = note.push)
            deliver(*push);
    });
}

void TrackBusinessHandler::stopHandler()
{
    platform::Shared<TrackBusinessHandler>::release();
}

void TrackBusinessHandler::revceiveSeverPushHandle(const KorvaneIMPackageSend &push)
{
    deliver(push);
}

// Needs no handler instance, so a push can still be delivered while the handler is being released.
void TrackBusinessHandler::deliver(const KorvaneIMPackageSend &push)
{
    const auto notice = noticeFromPush(push.command.word(), push.userData);
    if (!notice)
        return;
    MessageReceiver receiver;
    {
        // The receiver is copied under the lock and called after it is released. Called inside, a
        // receiver that itself used setMessageReceiver would block forever on this non-recursive
        // mutex.
        QMutexLocker lock(&links().mutex);
        receiver = links().receiver;
    }
    if (receiver)
        receiver(*notice);
}

// The fields carry no names, so each case must read them in exactly the order they were sent;
// swapping two reads garbles everything after them.
std::optional<TrackMessageNotice> TrackBusinessHandler::noticeFromPush(quint16 command, const QByteArray &userData)
{
    const KorvaneIMCommand cmd = KorvaneIMCommand::fromWord(command);
    if (cmd.main != kModule)
        return std::nullopt;
    // Extraction consumes the buffer, so it works on a copy and the caller's payload stays whole.
    QByteArray data = userData;
    switch (cmd.sub) {
    case PraiseTrackPush: {
        const TrackNoticeUser user = TrackNoticeUser::initByExtractingDataFromData(data);
        // The value is discarded but the read must stay, or the track id would be taken from the
        // wrong bytes.
        BinaryPackage::extractInt(data); // carried by the push, not used
        const qint64 trackId = BinaryPackage::extractLonglong(data);
        const QString trackName = readString(data);
        return TrackMessageNotice::initTrackMessageFromUser(user, trackId, trackName, TrackMessageNotice::PraiseTrack,
                                                            QString(), 0);
    }
    case CommentTrackPush: {
        const TrackNoticeUser user = TrackNoticeUser::initByExtractingDataFromData(data);
        const qint64 trackId = BinaryPackage::extractLonglong(data);
        const QString trackName = readString(data);
        const QString comment = readString(data);
        const qint64 commentId = BinaryPackage::extractLonglong(data);
        return TrackMessageNotice::initTrackMessageFromUser(user, trackId, trackName, TrackMessageNotice::CommentTrack,
                                                            comment, commentId);
    }
    // The album's id and name travel in the arguments that hold the track's in the cases above;
    // only the PraiseAlbum type tells the receiver which is meant.
    case PraiseAlbumPush: {
        const TrackNoticeUser user = TrackNoticeUser::initByExtractingDataFromData(data);
        const qint64 albumId = BinaryPackage::extractLonglong(data);
        const QString albumName = readString(data);
        return TrackMessageNotice::initTrackMessageFromUser(user, albumId, albumName, TrackMessageNotice::PraiseAlbum,
                                                            QString(), 0);
    }
    // Both ids come first, then both names, album before track each time.
    case CollectTrackPush: {
        const TrackNoticeUser user = TrackNoticeUser::initByExtractingDataFromData(data);
        const qint64 albumId = BinaryPackage::extractLonglong(data);
        const qint64 trackId = BinaryPackage::extractLonglong(data);
        const QString albumName = readString(data);
        const QString trackName = readString(data);
        return TrackMessageNotice::initAddTrackToAlbumFromUser(user, albumId, albumName, trackId, trackName,
                                                               TrackMessageNotice::CollectTrack, QString(), 0);
    }
    default:
        return std::nullopt;
    }
}
