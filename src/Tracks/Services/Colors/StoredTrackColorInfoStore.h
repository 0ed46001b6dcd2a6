#pragma once

#include "Tracks/Services/Colors/TrackColorInfoDataManager.h"

#include "Platform/Store/StoreContext.h"

// The colour pool kept in the "TrackColorInfo" entity of the current user's store: three text
// attributes, "key", "colorHex" and "trackUrl".
class StoredTrackColorInfoStore : public TrackColorInfoStore
{
public:
    static constexpr const char *kEntityName = "TrackColorInfo";

    static void declareEntity();
    // Absent when the per-user store is not open (no user folder).
    static std::shared_ptr<StoredTrackColorInfoStore> open();

    explicit StoredTrackColorInfoStore(platform::StoreContextPtr context) : m_context(std::move(context)) {}

    QList<TrackColorInfo> loadEntries() override;
    // Rewrites the entity's rows in one transaction: all or nothing.
    bool saveEntries(const QList<TrackColorInfo> &entries, QString *error) override;

private:
    platform::StoreContextPtr m_context;
};
