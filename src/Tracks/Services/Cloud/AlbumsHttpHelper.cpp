/*
 * Sends four album requests through the shared HTTP engine and reduces each reply to a code, a
 * message and, for two of them, a result. A public method prepares its parameters and hands them
 * to get(), which runs the engine's answer through envelope() before the completion block sees it.
 * Nothing is kept between calls, so requests depend on each other only through the engine.
 */
#include "Tracks/Services/Cloud/AlbumsHttpHelper.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/KRError.h"
#include "Core/Network/NSParameterHelper.h"

namespace {

struct Envelope
{
    // Starts as the failure code, so envelope() can return early with an untouched Envelope and
    // still report an error with no text and an empty reply.
    qint32 code = qint32(KRError::kNetworkErrorCode);
    QString message;
    QVariantMap reply;
};

Envelope envelope(const QVariant &reply, bool ok)
{
    Envelope e;
    // A body that is not an object (a proxy's page) is no answer of the server.
    if (!ok || reply.typeId() != QMetaType::QVariantMap)
        return e;
    e.reply = reply.toMap();
    e.code = intValueForKey(e.reply, QStringLiteral("errCode"));
    e.message = stringForKey(e.reply, QStringLiteral("errMsg"));
    return e;
}

HttpOperationPtr get(const QString &path, const QVariantMap &parameters, std::function<void(const Envelope &)> done)
{
    // The callback holds its own copy of done, because the answer can arrive after get() has
    // returned.
    return HttpClientEngine::shareClientEngine().httpRequest(
        path, parameters, QVariant(), true,
        [done](const QVariant &, const QVariant &reply, bool ok) { done(envelope(reply, ok)); });
}

} // namespace

// Parameters go out exactly as given: the basic and auth values the other three methods start from
// are not added here, so a caller that needs them puts them in.
HttpOperationPtr AlbumsHttpHelper::albumUpdateTrackAlbum(const QVariantMap &parameters, AlbumIdBlock responseBlock)
{
    return get(QStringLiteral("updateTrackAlbum"), parameters, [responseBlock](const Envelope &e) {
        // An empty block is allowed here and below; calling an empty std::function would throw.
        if (responseBlock)
            responseBlock(e.code, e.message, longLongValueForKey(e.reply, QStringLiteral("albumId")));
    });
}

HttpOperationPtr AlbumsHttpHelper::albumDeleteTrackAlbum(qint64 albumId, StatusBlock responseBlock)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    p.insert(QStringLiteral("albumId"), albumId);
    return get(QStringLiteral("deleteTrackAlbum"), p, [responseBlock](const Envelope &e) {
        if (responseBlock)
            responseBlock(e.code, e.message);
    });
}

HttpOperationPtr AlbumsHttpHelper::albumAddTrackToAlbum(qint64 albumId, const QVariant &trackIds, StatusBlock responseBlock)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    p.insert(QStringLiteral("albumId"), albumId);
    // Goes in as the caller's QVariant, so the form of the id list is the caller's choice.
    p.insert(QStringLiteral("trackIds"), trackIds);
    return get(QStringLiteral("addTrackToAlbum"), p, [responseBlock](const Envelope &e) {
        if (responseBlock)
            responseBlock(e.code, e.message);
    });
}

HttpOperationPtr AlbumsHttpHelper::albumTrackAlbumList(qint64 userId, qint32 type, quint64 pageIndex, quint64 pageSize,
                                                      AlbumListBlock responseBlock)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    p.insert(QStringLiteral("type"), type);
    p.insert(QStringLiteral("uid"), userId);
    p.insert(QStringLiteral("currPageIndex"), pageIndex);
    p.insert(QStringLiteral("pageSize"), pageSize);
    return get(QStringLiteral("trackAlbumList"), p, [responseBlock](const Envelope &e) {
        if (!responseBlock)
            return;
        const TrackAlbumList albums = TrackAlbumData::albumsFromList(e.reply.value(QStringLiteral("albums")));
        responseBlock(e.code, e.message, albums.isEmpty() ? std::nullopt : std::optional<TrackAlbumList>(albums));
    });
}
