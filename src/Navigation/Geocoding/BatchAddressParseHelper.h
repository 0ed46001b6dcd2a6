#pragma once

#include "Navigation/Geocoding/AddressParseHelper.h"

#include <QList>

#include <memory>
#include <optional>

// The shared queue that names many tracks: at most 11 at a time, the rest wait in order.
// The instance lives from the first request of a burst until the burst drains.
class BatchAddressParseHelper : public std::enable_shared_from_this<BatchAddressParseHelper>
{
public:
    static constexpr int kMaxParsing = 11;

    static BatchAddressParseHelper &shareBatchAddressParseHelper();
    static void clearSharedInstance();
    static bool hasSharedInstance();

    void batchParseWithTrackInfo(const KorvaTrackInfoPtr &track, AddressParseHelper::ParseBlock block);

    const QList<KorvaTrackInfoPtr> &parseArr() const { return m_parseArr; }
    const std::optional<QList<KorvaTrackInfoPtr>> &waitArr() const { return m_waitArr; }

private:
    bool contains(const KorvaTrackInfoPtr &track) const;
    void completed(const KorvaTrackInfoPtr &track, const AddressParseHelper::ParseBlock &block);

    QList<KorvaTrackInfoPtr> m_parseArr;
    std::optional<QList<KorvaTrackInfoPtr>> m_waitArr;
    QList<QPair<KorvaTrackInfoPtr, std::shared_ptr<AddressParseHelper>>> m_helpers;
};
