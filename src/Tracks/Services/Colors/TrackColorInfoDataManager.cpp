/*
 * Keeps a pool of line colours, each either tied to a track by its URL or free when the URL is
 * empty. The pool is read from the store once, at construction, and filled on the first run from
 * existing tracks and the palette. Lookups work on the list in memory, and each change writes the
 * whole list back. For a new track, a colour is first suggested and then claimed by updateColor,
 * which also takes the matching free entry out of the pool.
 */
#include "Tracks/Services/Colors/TrackColorInfoDataManager.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Services/Model/TrackArchive.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

#include <algorithm>
#include <numeric>
#include <limits>

Q_LOGGING_CATEGORY(lcTrackColors, "pendari.tracks.colors")

namespace {

// Marks in the user defaults that the pool has been filled; while it is set, an empty pool is not
// filled again.
const QString kIsInitKey = QStringLiteral("isInit");

// Keys are decimal texts; one that is not a number sorts first.
qint64 keyValue(const QString &key)
{
    bool ok = false;
    const qint64 value = key.toLongLong(&ok);
    return ok ? value : std::numeric_limits<qint64>::min();
}

} // namespace

TrackColorInfoDataManager::Services &TrackColorInfoDataManager::Services::shared()
{
    return platform::Shared<Services>::instance();
}

TrackColorInfoDataManager &TrackColorInfoDataManager::shareTrackColorInfoDataManager()
{
    return platform::Shared<TrackColorInfoDataManager>::instance();
}

// Entries are read only in the constructor, so a manager stays bound to the store it was opened
// on. Changing to another store takes a new manager.
void TrackColorInfoDataManager::resetInstance()
{
    platform::Shared<TrackColorInfoDataManager>::reset();
}

namespace {

// The stored pool and the track store, unless something else was installed first.
TrackColorInfoDataManager::Services &installedServices()
{
    TrackColorInfoDataManager::Services &services = TrackColorInfoDataManager::Services::shared();
    if (!services.openStore)
        TrackDataManager::installModelServices();
    return services;
}

} // namespace

// C++ leaves the evaluation order of the two arguments open, so both go through
// installedServices(); whichever comes first does the installing.
TrackColorInfoDataManager::TrackColorInfoDataManager()
    : TrackColorInfoDataManager(installedServices().openStore(), installedServices().tracksLoaded)
{
}

TrackColorInfoDataManager::TrackColorInfoDataManager(std::shared_ptr<TrackColorInfoStore> store,
                                                     const std::function<QList<KorvaTrackInfoPtr>()> &tracksLoaded)
    : m_store(std::move(store))
{
    // Without a store the pool stays empty and the changing methods return at once, while lookups
    // still work and find nothing.
    if (!m_store)
        return;
    m_entries = m_store->loadEntries();
    if (!platform::UserDefaults::standardUserDefaults().boolForKey(kIsInitKey))
        preLoadData(tracksLoaded);
}

QStringList TrackColorInfoDataManager::defaultPalette()
{
    return {"0xff00ff00", "0xff480000", "0xffff6464", "0xff000032", "0xff3232ff",
            "0xffff0032", "0xff963264", "0xff00c8c8", "0xffff0096", "0xff600a85"};
}

void TrackColorInfoDataManager::preLoadData(const std::function<QList<KorvaTrackInfoPtr>()> &tracksLoaded)
{
    const QList<KorvaTrackInfoPtr> loaded = tracksLoaded ? tracksLoaded() : QList<KorvaTrackInfoPtr>();
    // One counter numbers both loops. With three tracks, they take keys 0 to 2 and palette colours
    // 3 to 9 follow as free entries, the first three palette colours being skipped. With ten or
    // more tracks no free entry is added.
    qint64 position = 0;
    for (const KorvaTrackInfoPtr &track : loaded) {
        m_entries.append({QString::number(position++), track->storeID(), trackarchive::hexString(track->drawColor())});
    }
    // The settings store answers with the default palette while the setting is absent.
    const QStringList palette = SettingManager::defaultManager().loadTrackLineColorHexs();
    for (; position < 10 && position < palette.size(); ++position) {
        const QString hex = palette.at(position);
        qCDebug(lcTrackColors).noquote() << "preLoadData colorHex:" << hex;
        m_entries.append({QString::number(position), QString(), hex});
    }
    saveChanged();
    platform::UserDefaults::standardUserDefaults().setBool(true, kIsInitKey);
}

// Gives positions in m_entries, not copies, so callers can read or remove the entry itself. They
// become stale once the list changes. Keys "10", "2", "x" give 2, 1, 0.
QList<int> TrackColorInfoDataManager::indexesInKeyOrder() const
{
    QList<int> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Numeric order: "10" comes after "9", not between "1" and "2".
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keyValue(m_entries[a].key) < keyValue(m_entries[b].key); });
    return order;
}

// The result is the highest numeric key, not a number of entries: keys "0" and "7" give 7. An
// empty pool also gives 0, so newKey() has to tell that case apart.
qint64 TrackColorInfoDataManager::countOfItem() const
{
    qint64 highest = 0;
    for (const TrackColorInfo &entry : m_entries) {
        bool ok = false;
        const qint64 value = entry.key.toLongLong(&ok);
        if (ok)
            highest = std::max(highest, value);
    }
    return highest;
}

QString TrackColorInfoDataManager::newKey() const
{
    // Separates a pool whose highest key is 0 from one without numeric keys: the first gets "1",
    // the second "0". Gaps are not refilled, so "0" and "7" lead to "8".
    const bool anyKey = std::any_of(m_entries.begin(), m_entries.end(), [](const TrackColorInfo &entry) {
        bool ok = false;
        entry.key.toLongLong(&ok);
        return ok;
    });
    return QString::number(anyKey ? countOfItem() + 1 : 0);
}

std::optional<QList<TrackColorInfo>> TrackColorInfoDataManager::allItems() const
{
    // An empty pool is reported as no value, not as an empty list.
    if (m_entries.isEmpty())
        return std::nullopt;
    QList<TrackColorInfo> items;
    for (int index : indexesInKeyOrder())
        items.append(m_entries[index]);
    return items;
}

// Picks the free entry with the lowest key and returns a copy. Nothing is reserved: repeated calls
// return the same entry until the pool changes.
std::optional<TrackColorInfo> TrackColorInfoDataManager::trackColorInfoNotUsed()
{
    for (int index : indexesInKeyOrder()) {
        const TrackColorInfo &entry = m_entries[index];
        if (entry.trackUrl.isEmpty()) {
            qCDebug(lcTrackColors).noquote() << "key:" << entry.key << "colorHex:" << entry.colorHex;
            return entry;
        }
    }
    return std::nullopt;
}

std::optional<TrackColorInfo> TrackColorInfoDataManager::trackColorInfoByTrackUrl(const QString &trackUrl) const
{
    // If several entries carry the URL, the one with the lowest key wins, whatever the order in
    // the list.
    for (int index : indexesInKeyOrder()) {
        if (m_entries[index].trackUrl == trackUrl)
            return m_entries[index];
    }
    return std::nullopt;
}

// Only suggests a colour; the pool is unchanged until updateColor() records the choice. The URL
// plays no part, so a track's existing colour has to be looked up with trackColorInfoByTrackUrl().
QColor TrackColorInfoDataManager::availableColorByTrackUrl(const QString &)
{
    if (const std::optional<TrackColorInfo> free = trackColorInfoNotUsed()) {
        const QColor color = trackarchive::colorFromHexRGB(free->colorHex);
        // A free entry whose text is not a valid colour falls through to a random one.
        if (color.isValid())
            return color;
    }
    // The upper bound is exclusive: each channel lies between 100 and 255, which keeps very dark
    // colours out.
    QRandomGenerator *random = QRandomGenerator::global();
    return QColor(random->bounded(100, 256), random->bounded(100, 256), random->bounded(100, 256));
}

// Records the colour for the track, then removes a free entry of the same colour so that it is not
// offered again. With tracks on keys 0 to 2 and free entries 3 to 9, a new track taking the colour
// of entry 3 is added under key 10 and entry 3 goes.
void TrackColorInfoDataManager::updateColor(const QColor &color, const QString &trackUrl)
{
    if (!m_store)
        return;
    const QString hex = trackarchive::hexString(color);
    qCDebug(lcTrackColors).noquote() << "current colorHex:" << hex;
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const TrackColorInfo &entry) { return entry.trackUrl == trackUrl; });
    if (it == m_entries.end()) {
        m_entries.append({newKey(), trackUrl, hex});
    } else {
        // A stored entry may lack a key; it gets the next free number here. A key already present
        // is kept when the colour changes.
        if (it->key.isEmpty())
            it->key = newKey();
        it->colorHex = hex;
    }
    saveChanged();
    deleteNotUsedItemByColorHex(hex);
}

// The entry itself stays: only its URL is cleared, which returns the colour to the free ones.
// Every entry with this URL is released.
void TrackColorInfoDataManager::deleteByTrackUrl(const QString &trackUrl)
{
    if (!m_store)
        return;
    bool matched = false;
    for (TrackColorInfo &entry : m_entries) {
        // An empty URL would match the entries that are already free, so it is left out and causes
        // no save.
        if (!trackUrl.isEmpty() && entry.trackUrl == trackUrl) {
            entry.trackUrl.clear();
            matched = true;
        }
    }
    if (matched)
        saveChanged();
}

void TrackColorInfoDataManager::insetItem(const TrackColorInfo &item)
{
    if (!m_store)
        return;
    // Searching from the back means that, among entries sharing the key, only the last is
    // replaced.
    auto last = std::find_if(m_entries.rbegin(), m_entries.rend(),
                             [&](const TrackColorInfo &entry) { return entry.key == item.key; });
    if (last == m_entries.rend())
        m_entries.append(item);
    else
        *last = item;
    saveChanged();
}

void TrackColorInfoDataManager::deleteNotUsedItemByColorHex(const QString &colorHex)
{
    if (!m_store)
        return;
    // Removes at most one entry, the lowest key first. Colours are compared as text, so the two
    // spellings must agree exactly. Returning straight after the removal matters, because the
    // remaining positions in the loop no longer fit the list.
    for (int index : indexesInKeyOrder()) {
        if (m_entries[index].trackUrl.isEmpty() && m_entries[index].colorHex == colorHex) {
            m_entries.removeAt(index);
            saveChanged();
            return;
        }
    }
}

bool TrackColorInfoDataManager::saveChanged()
{
    if (!m_store)
        return false;
    // The full list goes to the store, which replaces its rows with it. The result tells whether
    // that succeeded; on failure memory is ahead of the store until a later save works.
    QString error;
    if (m_store->saveEntries(m_entries, &error))
        return true;
    // The entries stay as they are here; the next save writes them again.
    qCWarning(lcTrackColors).noquote() << "Unresolved error" << error;
    return false;
}
