#pragma once

#include <QString>
#include <QVariantMap>

// One splash advertisement as it arrived from "getSplash" and is kept for the next launch.
// Times are seconds since 1970.
struct NSAdvertisement
{
    qint64 imgId = 0;           // the picture's file id
    QString imgURL;             // opened when the picture is tapped
    qint64 time = 0;            // when it arrived
    qint64 startTime = 0;       // kept, never consulted
    qint64 endTime = 0;         // 0: no end
    quint64 broadcastCount = 0; // 1 on arrival, one less at each showing, never below 0

    // The file-server size spec of the splash picture (full size).
    static constexpr int kImageSpec = 0;

    // The advertisement of a "getSplash" reply whose "errCode" was 0, arrived at `now`: the link
    // is "imgURL", or the "ios_content" of "extInfo" when that is empty; "start_time" and
    // "end_time" of "extInfo" may be seconds or milliseconds.
    static NSAdvertisement fromSplashReply(const QVariantMap &reply, qint64 now);

    // Whether it may be shown at `now`: it has not ended and its picture is in the image cache.
    bool isDueAt(qint64 now, bool pictureCached) const;

    // The showing count after one more showing.
    quint64 countAfterShowing() const { return broadcastCount > 0 ? broadcastCount - 1 : 0; }

    friend bool operator==(const NSAdvertisement &, const NSAdvertisement &) = default;
};
