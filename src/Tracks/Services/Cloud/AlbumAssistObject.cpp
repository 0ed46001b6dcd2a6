/*
 * Sends album requests to the server and hands their outcomes to the delegate, as a specific
 * callback on success or responseWithErrorType on failure. Most requests go through send, which
 * checks the reply in a fixed order; adding tracks uses the messaging socket instead, with a
 * binary body. Creating an album and commenting are recorded as unanswered before they leave, and
 * the record goes once an answer is read. A repeat after a lost answer therefore first looks for
 * the earlier album, or carries the earlier comment's token. Callbacks hold a weak copy of m_alive
 * and do nothing to the object once it has gone.
 */
#include "Tracks/Services/Cloud/AlbumAssistObject.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Files/BinaryPackage.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/KRError.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/RetryRecords.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// These names are both the request path and the path given to responseWithErrorType, by which a
// delegate can tell which request failed. kAddTrack is just such a label, since that request goes
// over the socket.
const QString kAlbumList = QStringLiteral("trackAlbumList");
const QString kUpdateAlbum = QStringLiteral("updateTrackAlbum");
const QString kAddTrack = QStringLiteral("addTrackToAlbum");
const QString kHotAlbums = QStringLiteral("hotTrackAlbumList");
const QString kAlbumDetail = QStringLiteral("trackAlbumDetail");
const QString kLikeAlbum = QStringLiteral("likeTrackAlbum");
const QString kEditTrackDesc = QStringLiteral("editAlbumTrackDesc");
const QString kRemoveTracks = QStringLiteral("delTrackFromAlbum");
const QString kDeleteAlbum = QStringLiteral("deleteTrackAlbum");
const QString kSearchAlbum = QStringLiteral("searchTrackAlbum");
const QString kCommentAlbum = QStringLiteral("commentTrackAlbum");

// Reported when the server accepts a request but its reply carries no usable album id; it is set
// here and not read from errCode.
constexpr qint32 kBrokenReplyCode = -10001;

QVariantMap withLogin()
{
    return NSParameterHelper::basicParameterWithAuthInfo(true);
}

QString text(qint64 value)
{
    return QString::number(value);
}

// One record shared by all instances and built on first use, so a create left unanswered by one
// object is known to the next.
UnansweredPosts &unansweredCreates()
{
    static UnansweredPosts posts(QStringLiteral("albumCreatesAwaitingAnswerSince"));
    return posts;
}

// The user and what the album is called (not the words: the key is kept in the defaults).
QString createKey(qint64 uid, const QString &name)
{
    // The exact UTF-8 bytes count: "Alps" and "alps" give different keys, just as the name
    // comparison in updateTrackAlbumWithAlbumInfo tells them apart.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("%1:%2").arg(uid).arg(QString::fromLatin1(digest));
}

constexpr qint16 kLookupPageSize = 50;

UnansweredPosts &unansweredComments()
{
    static UnansweredPosts posts(QStringLiteral("albumCommentsAwaitingAnswerSince"));
    return posts;
}

// The user, the album and what the comment says (not the words: the key is kept in the defaults).
QString commentKey(qint64 uid, qint64 albumId, const QString &content)
{
    const QByteArray digest = QCryptographicHash::hash(content.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("%1:%2:%3").arg(uid).arg(albumId).arg(QString::fromLatin1(digest));
}

// No list of an album's comments can be read to look for one whose answer was lost, so the
// server is given the means to know a copy: a comment sent again before any answer came carries
// the token it first went with, and the same words said again after an answer a new one.
QString commentToken(const QString &key, const QDateTime &firstSent)
{
    // Computed afresh and never stored: the same key and first time give the same 32 hex digits
    // after a restart, while a new first time gives others. Changing the seed would break the
    // match with comments already sent and still unanswered.
    const QByteArray seed = key.toUtf8() + ':' + QByteArray::number(firstSent.toMSecsSinceEpoch());
    return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

AlbumAssistObject::AlbumAssistObject() = default;
AlbumAssistObject::AlbumAssistObject(QObject *delegate) : m_delegate(delegate) {}
AlbumAssistObject::~AlbumAssistObject() = default; // replies still in flight find m_alive expired

// The cast goes from QObject across to the delegate interface. A delegate that is gone, or does
// not implement it, gives null, and the outcome is dropped without a sign.
template <class Fn>
void AlbumAssistObject::withDelegate(Fn &&fn)
{
    if (auto *delegate = dynamic_cast<AlbumAssistObjectDelegate *>(m_delegate.data()))
        fn(*delegate);
}

void AlbumAssistObject::fail(qint32 code, const QString &message, quint64 page, const QString &path)
{
    withDelegate([&](AlbumAssistObjectDelegate &d) { d.responseWithErrorType(*this, code, message, page, path); });
}

// The shared path of the HTTP requests. The reply passes these steps in order: answered, the check
// that this object lives, the page number, the transport result, the reply's shape, errCode, and
// last success. answered runs even when errCode is not 0 and even after this object is destroyed,
// so what is passed for it must not capture this. success runs only if a delegate is there to
// receive it.
void AlbumAssistObject::send(const QString &path, const QVariantMap &parameters, bool cancelPrevious,
                             quint64 failurePage, Success success, bool detailReply, Answered answered)
{
    std::weak_ptr<int> alive = m_alive;
    const bool isList = path == kAlbumList;
    HttpClientEngine::shareClientEngine().httpRequest(
        path, parameters, QVariant(), cancelPrevious,
        [this, alive, path, failurePage, success, detailReply, isList, answered](const QVariant &, const QVariant &reply, bool ok) {
            // Heard whether or not anyone still waits for the answer.
            if (answered && ok && reply.typeId() == QMetaType::QVariantMap)
                answered();
            // The lambda holds a plain this, so no member may be touched above this check.
            if (alive.expired())
                return;
            // Set before the result is looked at, so a failed page moves it too: a list request
            // for page 3 that fails leaves m_currentPage at 3.
            if (isList)
                m_currentPage = failurePage;
            if (!ok) {
                // Only a request sent with detailReply gets a message for a failed transfer; for
                // the others the text is empty and the code alone tells the delegate.
                fail(qint32(KRError::kNetworkErrorCode), detailReply ? KRLocalizedString(QStringLiteral("网络异常")) : QString(),
                     failurePage, path);
                return;
            }
            // An empty or non-object reply leaves nothing to show; the screen still has to
            // hear that its request ended.
            if (reply.typeId() != QMetaType::QVariantMap) {
                fail(qint32(KRError::kNetworkErrorCode), KRLocalizedString(QStringLiteral("网络异常")), failurePage, path);
                return;
            }
            const QVariantMap map = reply.toMap();
            const qint32 code = intValueForKey(map, QStringLiteral("errCode"));
            if (code != 0) {
                fail(code, stringForKey(map, QStringLiteral("errMsg")), failurePage, path);
                return;
            }
            withDelegate([&](AlbumAssistObjectDelegate &d) { success(d, map); });
        });
}

void AlbumAssistObject::requestTrackAlbumList(qint64 userId, qint32 albumType, const PageInfo &pageInfo)
{
    QVariantMap p = withLogin();
    p.insert(QStringLiteral("type"), albumType);
    p.insert(QStringLiteral("uid"), userId);
    MutableDictionaryPageInfo::addParametersFromPageInfo(p, pageInfo);
    // This number is for the delegate; pageInfo itself goes to the server unchanged. Without the
    // clamp an index of -1 would turn into 18446744073709551615 when made unsigned.
    const quint64 page = quint64(qMax<qint16>(0, pageInfo.currPageIndex));
    // Lists of several screens load side by side: no cancelling here.
    send(kAlbumList, p, false, page, [this, page](AlbumAssistObjectDelegate &d, const QVariantMap &reply) {
        TrackAlbumList albums = TrackAlbumData::albumsFromList(reply.value(QStringLiteral("albums")));
        // An empty list reaches the delegate as nullopt, unlike in the hot list and the search,
        // which pass it on as an empty list.
        d.requestTrackAlbumListFinished(*this, albums.isEmpty() ? std::nullopt : std::optional<TrackAlbumList>(albums), page);
    });
}

void AlbumAssistObject::updateTrackAlbumWithAlbumInfo(const QVariantMap &albumInfo)
{
    const qint64 editedId = longLongValueForKey(albumInfo, QStringLiteral("albumId"));
    // An album id marks an edit, which can be repeated without making a second album. It goes out
    // with an empty key, and so without a record.
    if (editedId != 0) {
        sendUpdate(albumInfo, QString());
        return;
    }
    const qint64 uid = MessagingAccount::myUid();
    const QString name = stringForKey(albumInfo, QStringLiteral("name"));
    const QString key = createKey(uid, name);
    // With no unanswered create under this user and name there is nothing to look for, and the
    // create goes straight out.
    if (!unansweredCreates().firstSent(key)) {
        sendUpdate(albumInfo, key);
        return;
    }
    // An earlier create went unanswered: the user's own albums decide before it goes again.
    QVariantMap p = withLogin();
    p.insert(QStringLiteral("type"), qint32(TrackAlbumData::CreatedByUser));
    p.insert(QStringLiteral("uid"), uid);
    MutableDictionaryPageInfo::addParametersFromPageInfo(p, PageInfo{1, kLookupPageSize});
    std::weak_ptr<int> alive = m_alive;
    HttpClientEngine::shareClientEngine().httpRequest(
        kAlbumList, p, QVariant(), false, [this, alive, albumInfo, name, key](const QVariant &, const QVariant &reply, bool ok) {
            // The record is left in place here, so the next save under this name, from whichever
            // object, looks again.
            if (alive.expired())
                return;
            const QVariantMap map = reply.toMap();
            if (!ok || reply.typeId() != QMetaType::QVariantMap || intValueForKey(map, QStringLiteral("errCode")) != 0) {
                // Creating blind might make a second album; the next save looks again.
                fail(qint32(KRError::kNetworkErrorCode), KRLocalizedString(QStringLiteral("网络异常")), 0, kUpdateAlbum);
                return;
            }
            for (const TrackAlbumDataPtr &album : TrackAlbumData::albumsFromList(map.value(QStringLiteral("albums")))) {
                // An album of exactly this name is taken as the result of the earlier create. If
                // the first save of "Alps" lost its answer and the list now shows "Alps" with id
                // 77, the record is cleared and the delegate gets 77 without a second create being
                // sent.
                if (album && album->albumId > 0 && album->name == name) {
                    unansweredCreates().answered(key);
                    const qint64 found = album->albumId;
                    withDelegate([&](AlbumAssistObjectDelegate &d) { d.updateTrackAlbumFinishedAlbumId(*this, found); });
                    return;
                }
            }
            // No album has the name, so the create goes out again under the same key and stays on
            // record until it is answered.
            sendUpdate(albumInfo, key);
        });
}

// key is empty for an edit and names the unanswered record for a create. albumInfo is sent as the
// caller built it; no login parameters are added here, unlike in the other album requests.
void AlbumAssistObject::sendUpdate(const QVariantMap &albumInfo, const QString &key)
{
    const qint64 editedId = longLongValueForKey(albumInfo, QStringLiteral("albumId"));
    // A create is noted before it goes, so that a lost answer is looked for before a second.
    if (!key.isEmpty() && !unansweredCreates().sent(key)) {
        fail(qint32(KRError::kNetworkErrorCode), KRLocalizedString(QStringLiteral("创建失败")), 0, kUpdateAlbum);
        return;
    }
    // Any answer read settles a create: a refusal made nothing, an accepted one is named.
    const Answered answered = key.isEmpty() ? Answered() : Answered([key] { unansweredCreates().answered(key); });
    send(kUpdateAlbum, albumInfo, true, 0, [this, editedId](AlbumAssistObjectDelegate &d, const QVariantMap &reply) {
        qint64 albumId = longLongValueForKey(reply, QStringLiteral("albumId"));
        // A reply to an edit may leave the id out: editing album 77 then reports 77. For a create
        // editedId is 0 too, which leads to the error below.
        if (albumId == 0)
            albumId = editedId;
        // A new album without an id could never be opened or edited again.
        if (albumId == 0) {
            d.responseWithErrorType(*this, kBrokenReplyCode, KRLocalizedString(QStringLiteral("服务器异常")), 0, kUpdateAlbum);
            return;
        }
        d.updateTrackAlbumFinishedAlbumId(*this, albumId);
    }, false, answered);
}

// The order is fixed: album id, count, then the ids. Tracks 5 and 9 for album 7 are written as 7,
// 2, 5, 9. The count is narrowed to 16 bits here without a check, so the caller must limit the
// list first, as addTrackToAlbum does.
QByteArray AlbumAssistObject::addTrackToAlbumBody(qint64 albumId, const QList<qint64> &trackIds)
{
    QByteArray body;
    BinaryPackage::addLongData(body, albumId);
    BinaryPackage::addShortData(body, qint16(trackIds.size()));
    for (qint64 id : trackIds)
        BinaryPackage::addLongData(body, id);
    return body;
}

QByteArray AlbumAssistObject::likeAlbumBody(qint64 albumId, qint32 type)
{
    QByteArray body;
    BinaryPackage::addLongData(body, albumId);
    BinaryPackage::addByteData(body, quint8(type));
    return body;
}

void AlbumAssistObject::addTrackToAlbum(qint64 albumId, const QList<qint64> &trackIds)
{
    // The count is 16 bits: more ids than that would be cut and mis-read by the server.
    const QList<qint64> sent = trackIds.mid(0, 0x7FFF);
    std::weak_ptr<int> alive = m_alive;
    KorvaneIMSocketHandle::defaultHandler().sendData(
        addTrackToAlbumBody(albumId, sent), kAddTrackToAlbumCommand,
        [this, alive](qint32 code, const QString &message, const QByteArray &) {
            // The check belongs inside the block that runs on the main thread: made before the
            // hop, it could pass and the object still be destroyed before the block runs.
            platform::Dispatch::runOnMain([this, alive, code, message] {
                if (alive.expired())
                    return;
                if (code != 0)
                    fail(code, message, 0, kAddTrack);
                else
                    withDelegate([&](AlbumAssistObjectDelegate &d) { d.assistObjectAddTrackToAlbumFinished(*this); });
            });
        });
}

void AlbumAssistObject::getHotTrackAlbumList(const PageInfo &pageInfo)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(false);
    MutableDictionaryPageInfo::addParametersFromPageInfo(p, pageInfo);
    send(kHotAlbums, p, true, 0, [this](AlbumAssistObjectDelegate &d, const QVariantMap &reply) {
        d.getHotTrackAlbumListFinished(*this, TrackAlbumData::albumsFromList(reply.value(QStringLiteral("albums"))));
    });
}

void AlbumAssistObject::getTrackAlbumDetail(qint64 albumId)
{
    QVariantMap p = withLogin();
    p.insert(QStringLiteral("albumId"), text(albumId));
    send(kAlbumDetail, p, true, 0, [this](AlbumAssistObjectDelegate &d, const QVariantMap &reply) {
        TrackAlbumDataPtr album = TrackAlbumData::initWithDictionary(reply);
        // A reply with errCode 0 can still hold no album; an id of 0 shows that, and the delegate
        // gets an error instead of an empty album.
        if (album->albumId == 0) {
            d.responseWithErrorType(*this, kBrokenReplyCode, KRLocalizedString(QStringLiteral("服务器异常")), 0, kAlbumDetail);
            return;
        }
        d.getTrackAlbumDetail(*this, album);
    }, true);
}

void AlbumAssistObject::likeAlbumId(qint64 albumId, qint32 type, qint64 albumCreater)
{
    QVariantMap p = withLogin();
    p.insert(QStringLiteral("albumId"), text(albumId));
    p.insert(QStringLiteral("type"), text(type));
    p.insert(QStringLiteral("author"), text(albumCreater));
    // The delegate is told the type that was asked for, as the reply's content is not read.
    send(kLikeAlbum, p, true, 0, [this, type](AlbumAssistObjectDelegate &d, const QVariantMap &) {
        d.likeFinishedWithType(*this, type);
    });
}

void AlbumAssistObject::editAlbumTrackDescription(qint64 userId, qint64 albumId, qint64 trackId, const QString &description)
{
    QVariantMap p = withLogin();
    p.insert(QStringLiteral("albumId"), text(albumId));
    p.insert(QStringLiteral("uid"), text(userId));
    p.insert(QStringLiteral("trackId"), text(trackId));
    NSParameterHelper::zuzSetObject(p, description, QStringLiteral("desc"));
    send(kEditTrackDesc, p, true, 0, [this](AlbumAssistObjectDelegate &d, const QVariantMap &) {
        d.assistObjectEditAlbumTrackDescriptionFinished(*this);
    });
}

// Tracks 12 and 34 become [12,34], as numbers and without spaces; an empty list becomes [].
QString AlbumAssistObject::trackIdsJson(const QList<qint64> &trackIds)
{
    QJsonArray array;
    for (qint64 id : trackIds)
        array.append(id);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void AlbumAssistObject::cancelCollectTrackFromAlbum(qint64 albumId, const QList<qint64> &trackIds)
{
    QVariantMap p = withLogin();
    p.insert(QStringLiteral("albumId"), text(albumId));
    p.insert(QStringLiteral("trackIds"), trackIdsJson(trackIds));
    send(kRemoveTracks, p, true, 0, [this](AlbumAssistObjectDelegate &d, const QVariantMap &) {
        // The flag is true whenever this is called; failures arrive through responseWithErrorType.
        // The same holds for deleteTrackAlbum.
        d.cancelCollectFromAlbumFinished(*this, true);
    });
}

void AlbumAssistObject::deleteTrackAlbum(qint64 albumId)
{
    QVariantMap p = withLogin();
    p.insert(QStringLiteral("albumId"), text(albumId));
    send(kDeleteAlbum, p, true, 0, [this](AlbumAssistObjectDelegate &d, const QVariantMap &) {
        d.deleteAlbumFinished(*this, true);
    });
}

void AlbumAssistObject::searchTrackAlbumByKeyWords(const QString &keyWords, const PageInfo &pageInfo)
{
    // Blank words are refused without a request, and the delegate hears of it before this method
    // returns. Trimming serves the test alone: other words are sent with their spaces.
    if (keyWords.trimmed().isEmpty()) {
        fail(-1, KRLocalizedString(QStringLiteral("请输入搜索关键字")), 0, kSearchAlbum);
        return;
    }
    QVariantMap p = withLogin();
    MutableDictionaryPageInfo::addParametersFromPageInfo(p, pageInfo);
    p.insert(QStringLiteral("key"), keyWords);
    send(kSearchAlbum, p, true, 0, [this](AlbumAssistObjectDelegate &d, const QVariantMap &reply) {
        d.searchTrackAlbumByKeyWordsFinished(*this, TrackAlbumData::albumsFromList(reply.value(QStringLiteral("albums"))));
    });
}

void AlbumAssistObject::commentTheTrackAlbum(qint64 albumId, const QString &content, qint64 albumCreater)
{
    QVariantMap p = withLogin();
    p.insert(QStringLiteral("albumId"), text(albumId));
    p.insert(QStringLiteral("author"), text(albumCreater));
    NSParameterHelper::zuzSetObject(p, content, QStringLiteral("content"));
    // Noted before it goes: a lost answer and a restart send the copy with the first token.
    const QString key = commentKey(MessagingAccount::myUid(), albumId, content);
    // The time is read after sent has recorded the comment, so a first attempt has one as well. A
    // comment first sent at 1000 ms and repeated at 5000 ms while unanswered still reads 1000 and
    // gets the same token. If the record cannot be made there is no time, and the comment is not
    // sent.
    const std::optional<QDateTime> since = unansweredComments().sent(key) ? unansweredComments().firstSent(key) : std::nullopt;
    if (!since) {
        fail(qint32(KRError::kNetworkErrorCode), KRLocalizedString(QStringLiteral("评论失败")), 0, kCommentAlbum);
        return;
    }
    p.insert(QStringLiteral("commentToken"), commentToken(key, *since));
    // Any answer read settles the comment: a refusal kept nothing, an accepted one is made.
    send(kCommentAlbum, p, true, 0, [this](AlbumAssistObjectDelegate &d, const QVariantMap &) {
        d.assistObjectCommentTheTrackAlbumFinished(*this);
    }, false, [key] { unansweredComments().answered(key); });
}
