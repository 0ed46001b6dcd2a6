#pragma once

#include "Tracks/Services/Backup/CloudScreensFixture.h"

#include "Tracks/Services/Cloud/CloudTrackInfo.h"

#include <QVariantList>

// The cloud screens' window and loopback server, with reply builders for the discover lists.
class DiscoverTest : public CloudScreensTest
{
protected:
    static QVariantMap tracksReply(qint64 first, int count, const QString &key = QStringLiteral("TrackSimpleInfo"))
    {
        QVariantList list;
        for (int i = 0; i < count; ++i) {
            // What a real search row carries, so the rows show a creator, a time and a route.
            QVariantMap track = trackJson(first + i, QStringLiteral("cloud %1").arg(first + i), 7);
            track.insert({{"createrName", QStringLiteral("山友")},
                          {"beginTime", qint64(1714550400000) + (first + i) * 3600000},
                          {"endTime", qint64(1714557600000) + (first + i) * 3600000},
                          {"startPosName", QStringLiteral("香山")},
                          {"endPosName", QStringLiteral("八大处")}});
            list.append(track);
        }
        return {{"errCode", 0}, {key, list}};
    }
    static QVariantMap albumsReply(qint64 first, int count)
    {
        QVariantList list;
        for (int i = 0; i < count; ++i)
            list.append(QVariantMap{{"albumId", first + i}, {"userId", 7}, {"name", QStringLiteral("专辑 %1").arg(first + i)},
                                    {"trackCount", 12}, {"likeCount", 2}});
        return {{"errCode", 0}, {"albums", list}};
    }
    static QString query(const HttpRequestRecord &request, const QString &key)
    {
        return request.queryValue(key).value_or(QString());
    }
};
