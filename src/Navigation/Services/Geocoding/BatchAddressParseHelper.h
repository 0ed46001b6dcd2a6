#pragma once

#include "Navigation/Services/Geocoding/AddressParseHelper.h"

#include <QList>

#include <memory>
#include <optional>

// The shared queue that names many tracks: at most 11 at a time, the rest wait in order.
// Every caller's completion is kept with its track, also while the track waits, so a caller
// hears of its own tracks only.
// The instance lives from the first request of a burst until the burst drains. A track whose
// naming ended with an end still unnamed (no network, no district) is not asked again for
// kRetryAfterSeconds: lists queue the tracks they show on every display.
class BatchAddressParseHelper : public std::enable_shared_from_this<BatchAddressParseHelper>
{
public:
    static constexpr int kMaxParsing = 11;
    static constexpr double kRetryAfterSeconds = 30 * 60;

    static BatchAddressParseHelper &shareBatchAddressParseHelper();
    static void clearSharedInstance();
    static bool hasSharedInstance();

    void batchParseWithTrackInfo(const KorvaTrackInfoPtr &track, AddressParseHelper::ParseBlock block);

    const QList<KorvaTrackInfoPtr> &parseArr() const { return m_parseArr; }
    const std::optional<QList<KorvaTrackInfoPtr>> &waitArr() const { return m_waitArr; }

private:
    struct Callers
    {
        KorvaTrackInfoPtr track;
        QList<AddressParseHelper::ParseBlock> blocks;
    };

    bool contains(const KorvaTrackInfoPtr &track) const;
    static bool triedRecently(const KorvaTrackInfoPtr &track);
    static void rememberAttempt(const KorvaTrackInfoPtr &track);
    void start(const KorvaTrackInfoPtr &track);
    QList<AddressParseHelper::ParseBlock> takeBlocks(const KorvaTrackInfoPtr &track);
    void completed(const KorvaTrackInfoPtr &track);

    QList<KorvaTrackInfoPtr> m_parseArr;
    std::optional<QList<KorvaTrackInfoPtr>> m_waitArr;
    // The completion of each track in progress or waiting.
    QList<Callers> m_callers;
    QList<QPair<KorvaTrackInfoPtr, std::shared_ptr<AddressParseHelper>>> m_helpers;
};
