#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// Four album requests with completion blocks on the process-wide engine. Each block is
// called once, with the reply's "errCode" and "errMsg" as they stand (-10000 and no text for
// a transport failure); results are read from the reply whatever the code.
class AlbumsHttpHelper
{
public:
    using StatusBlock = std::function<void(qint32 errCode, const QString &errMsg)>;
    using AlbumIdBlock = std::function<void(qint32 errCode, const QString &errMsg, qint64 albumId)>;
    // Nothing when "albums" is missing or empty.
    using AlbumListBlock = std::function<void(qint32 errCode, const QString &errMsg, const std::optional<TrackAlbumList> &)>;

    static HttpOperationPtr albumUpdateTrackAlbum(const QVariantMap &parameters, AlbumIdBlock responseBlock);
    static HttpOperationPtr albumDeleteTrackAlbum(qint64 albumId, StatusBlock responseBlock);
    static HttpOperationPtr albumAddTrackToAlbum(qint64 albumId, const QVariant &trackIds, StatusBlock responseBlock);
    static HttpOperationPtr albumTrackAlbumList(qint64 userId, qint32 type, quint64 pageIndex, quint64 pageSize,
                                                AlbumListBlock responseBlock);
};
