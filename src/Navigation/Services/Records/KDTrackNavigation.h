#pragma once

#include "Navigation/Services/Records/TrackNavigationData.h"

#include "Platform/Store/FetchRequest.h"

#include <QList>
#include <QString>

#include <optional>

// The stored options records ("TrackNavigation" of the shared store) and the records handled
// in this run. Lookups by number id look only at the records of this run.
class KDTrackNavigation
{
public:
    static constexpr const char *kEntityName = "TrackNavigation";

    static void declareEntity();
    static platform::FetchRequest getFetchRequest();
    static QList<TrackNavigationDataPtr> &getCacheArr();
    static void loadDBData();
    // Every matching row as a new record, number id descending; none when the store failed.
    static std::optional<QList<TrackNavigationDataPtr>> getTrackNavigationDataInDB(const platform::Predicate &predicate);
    // False when the store refused it; the record is then not cached either.
    [[nodiscard]] static bool addTrackNavigationData(const TrackNavigationDataPtr &data);
    // Writes the record's values into every stored row; the cached records stay as they are.
    [[nodiscard]] static bool updateTrackNavigationData(const TrackNavigationDataPtr &data);
    static TrackNavigationDataPtr getTrackNavigationByID(qint32 numberId);
    // Stores a trip's options as the one record of its number id, inserting the row the first
    // time and rewriting it later, so a resumed trip reads what the last one chose. The cached
    // record takes the values too; it is returned.
    static TrackNavigationDataPtr saveTripOptions(const TrackNavigationDataPtr &data);
};
