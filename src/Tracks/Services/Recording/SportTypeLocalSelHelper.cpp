/*
 * Reads and saves the lists of data items under a single defaults key that holds a map from type
 * key to list. Reading looks in the standard defaults and, if no map is there, first stores the
 * default lists. Both ways of writing end in storeBoth, so the app-group suite receives the whole
 * map each time.
 */
#include "Tracks/Services/Recording/SportTypeLocalSelHelper.h"

#include "Platform/Foundation/UserDefaults.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

using platform::UserDefaults;
using namespace todaydata;

namespace {
void storeBoth(const QVariantMap &lists)
{
    UserDefaults &standard = UserDefaults::standardUserDefaults();
    standard.setObject(lists, kDataItemLists);
    standard.synchronize();
    UserDefaults &suite = TrackRecordingManager::sharedManager().appGroupUserDefaults();
    suite.setObject(lists, kDataItemLists);
    suite.synchronize();
}
} // namespace

QVariantMap SportTypeLocalSelHelper::setUpTypeDic()
{
    return defaultDataItemLists();
}

std::optional<QString> SportTypeLocalSelHelper::keyForTrackRecordingDicDataFlagWithTrackOrSport(int trackOrSport, qint64 type)
{
    return typeKey(Side::Application, trackOrSport, type);
}

std::optional<QString> SportTypeLocalSelHelper::getKey()
{
    const TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
    return recordingKey(Side::Application, recorder.trackType(), recorder.sportType());
}

std::optional<QVariantList> SportTypeLocalSelHelper::sportTypeArray()
{
    const QVariant stored = UserDefaults::standardUserDefaults().objectForKey(kDataItemLists);
    QVariantMap lists;
    if (stored.isValid() && stored.typeId() == QMetaType::QVariantMap) {
        lists = stored.toMap();
    } else {
        lists = setUpTypeDic();
        storeBoth(lists);
    }
    const std::optional<QString> key = getKey();
    // No value is not the same as an empty list: it means that the recorder's current types have
    // no key, or that the map has no list under it.
    if (!key || !lists.contains(*key))
        return std::nullopt;
    return lists.value(*key).toList();
}

void SportTypeLocalSelHelper::saveTypeArray(const QVariantList &list)
{
    const std::optional<QString> key = getKey();
    if (!key)
        return;
    // The whole map is replaced on saving, so the other types' lists are read back first.
    QVariantMap lists = UserDefaults::standardUserDefaults().dictionaryForKey(kDataItemLists);
    lists.insert(*key, list);
    storeBoth(lists);
}
