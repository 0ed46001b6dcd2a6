/*
 * Keeps the application's settings as one JSON object in memory and saves it into a record of the
 * shared database store. The typed accessors near the end go through valueForProperty() and
 * setValueForProperty(), which find the setting's type, key and default in SettingCatalogue.
 * Setting a value changes the object, saves it whole, and then calls the observers. m_mutex guards
 * the object and the observer list, and methods ending in Locked expect the caller to hold it. If
 * the store cannot be opened, settings work from memory and are merged into it by the first save
 * that succeeds in opening it.
 */
#include "Core/Setting/SettingManager.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Base/Lifecycle/KeepScreenWake.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Platform/Foundation/Shared.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettings, "pendari.settings")

using platform::AttributeType;
using platform::ManagedObjectPtr;
using Entry = SettingCatalogue::Entry;
using Type = SettingCatalogue::Type;

namespace {

const QString kSettingEntity = QStringLiteral("Setting");
const QString kJsonData = QStringLiteral("jsonData");

// The constructor calls this before it first opens the context and fetches records of this entity.
void declareSettingEntity()
{
    DataBaseManager::declareEntity(DataBaseManager::SharedStore,
                                   {kSettingEntity, {{kJsonData, AttributeType::Binary, {}, false}}});
}

// For property names written in this file, which must be in the catalogue. Names from outside go
// through entryForProperty() with a null test, as the assertion is compiled out of release builds.
const Entry &entryFor(const QString &property)
{
    const Entry *entry = SettingCatalogue::entryForProperty(property);
    Q_ASSERT_X(entry, "SettingManager", "unknown setting");
    return *entry;
}

// Items of the wrong type are left out and the rest keep their order: [20, "x", 50] read as an
// IntegerList gives 20 and 50.
QVariant listOf(const QJsonArray &array, Type type)
{
    QVariantList list;
    for (const QJsonValue &v : array) {
        if (type == Type::IntegerList && v.isDouble())
            list.append(qint64(v.toDouble()));
        else if (type == Type::TextList && v.isString())
            list.append(v.toString());
    }
    return list;
}

} // namespace

SettingManager &SettingManager::defaultManager()
{
    return platform::Shared<SettingManager>::instance();
}

// The order matters: the entity is declared before the settings are read from the store, and the
// settings are in place before a download note can arrive and change one.
SettingManager::SettingManager()
{
    declareSettingEntity();
    initDataFromCache();
    m_downloadObserver = platform::NotificationCenter::defaultCenter().addObserver(
        kMapDownloadTaskProviderStateDidChangedNote, nullptr,
        [this](const platform::Notification &note) { mapDownloadStateChanged(note); });
}

SettingManager::~SettingManager()
{
    // The observer's lambda holds this, so it must not outlive the manager.
    platform::NotificationCenter::defaultCenter().removeObserver(m_downloadObserver);
}

bool SettingManager::ensureContext()
{
    // Called with m_mutex held. While no context could be had, each later call tries again, so a
    // store that opens late is still picked up.
    if (!m_managedObjectContext)
        m_managedObjectContext = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
    return bool(m_managedObjectContext);
}

// The last record in store order holds the settings; others are left alone.
std::optional<QJsonObject> SettingManager::storedDictionary(ManagedObjectPtr *record)
{
    // Needs a context, so callers run ensureContext() first. Nothing is returned when the fetch
    // fails, there is no record, or the record has no data.
    platform::FetchRequest request(kSettingEntity);
    QString error;
    const auto records = m_managedObjectContext->executeFetchRequest(request, &error);
    if (!records) {
        qCWarning(lcSettings).noquote() << error;
        return std::nullopt;
    }
    if (records->isEmpty())
        return std::nullopt;
    // Handed out before the data is looked at, so that saveLocked() fills a record with empty data
    // instead of inserting another beside it.
    if (record)
        *record = records->last();
    const QByteArray json = records->last()->value(kJsonData).toByteArray();
    if (json.isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Data that is not a JSON object counts as an empty one, and the settings then read as their
    // defaults.
    return document.isObject() ? document.object() : QJsonObject();
}

void SettingManager::initDataFromCache()
{
    QMutexLocker lock(&m_mutex);
    if (!ensureContext())
        return;
    // Set once the context is there, even if no record was found. While it stays false,
    // saveLocked() knows that m_variables has never seen the store's content.
    m_loadedFromStore = true;
    if (auto stored = storedDictionary(nullptr))
        m_variables = *stored;
}

void SettingManager::save()
{
    QMutexLocker lock(&m_mutex);
    saveLocked();
}

// The caller holds m_mutex. Writes the whole object, not just the setting that changed.
void SettingManager::saveLocked()
{
    if (!ensureContext())
        return;
    ManagedObjectPtr record;
    const auto stored = storedDictionary(&record);
    if (!m_loadedFromStore) {
        // The store opened only now: what it holds stays, the values set in this run win.
        QJsonObject merged = stored.value_or(QJsonObject());
        // With {"compassType": 2, "version": "a"} in the store and {"compassType": 1} set in this
        // run, the result has compassType 1 and version "a".
        for (auto it = m_variables.constBegin(); it != m_variables.constEnd(); ++it)
            merged.insert(it.key(), it.value());
        m_variables = merged;
        m_loadedFromStore = true;
    }
    if (!record)
        record = m_managedObjectContext->insertNewObject(kSettingEntity);
    if (!record)
        return;
    record->setValue(kJsonData, QJsonDocument(m_variables).toJson(QJsonDocument::Compact));
    QString error;
    // A failed save is only logged. The values stay in m_variables, and the next save writes them
    // all again.
    if (!m_managedObjectContext->save(&error))
        qCCritical(lcSettings).noquote() << QStringLiteral("Unresolved error %1, %2").arg(error, m_managedObjectContext->store()->path());
}

QVariant SettingManager::typedValueLocked(const Entry &entry) const
{
    // Must come before the lookup, as a read-only setting has no key to look up.
    if (entry.readOnly)
        return entry.defaultValue;
    const auto it = m_variables.constFind(entry.key);
    if (it == m_variables.constEnd())
        return entry.defaultValue;
    const QJsonValue v = *it;
    // A stored null, or a value of another type, reads as the default.
    switch (entry.type) {
    case Type::Boolean:
        if (v.isBool())
            return v.toBool();
        // Numbers serve as booleans: 0 is false, anything else true. The integer cases below take
        // booleans in turn, as 0 or 1.
        if (v.isDouble())
            return v.toDouble() != 0.0;
        break;
    case Type::Integer:
        if (v.isDouble())
            return qint64(v.toDouble());
        if (v.isBool())
            return qint64(v.toBool());
        break;
    case Type::Unsigned:
        // Goes through qint64 because converting a negative double straight to an unsigned type is
        // undefined in C++.
        if (v.isDouble())
            return quint64(qint64(v.toDouble()));
        if (v.isBool())
            return quint64(v.toBool());
        break;
    case Type::Float:
        if (v.isDouble())
            return float(v.toDouble());
        break;
    case Type::Double:
        if (v.isDouble())
            return v.toDouble();
        break;
    case Type::Text:
        if (v.isString())
            return v.toString();
        break;
    case Type::IntegerList:
    case Type::TextList:
        // An empty array is a value of its own and gives an empty list; only a null or a value of
        // another type gives the default.
        if (v.isArray())
            return listOf(v.toArray(), entry.type);
        break;
    }
    return entry.defaultValue;
}

// Changes only m_variables; the caller holds m_mutex and saves afterwards.
void SettingManager::storeLocked(const Entry &entry, const QVariant &value)
{
    QJsonValue json;
    switch (entry.type) {
    case Type::Boolean: json = value.toBool(); break;
    // JSON numbers are handled as doubles here, so whole numbers are exact up to 2 to the power of
    // 53, which is 9007199254740992.
    case Type::Integer: json = double(value.toLongLong()); break;
    case Type::Unsigned: json = double(value.toULongLong()); break;
    case Type::Float: json = double(value.toFloat()); break;
    case Type::Double: json = value.toDouble(); break;
    // The null then reads as the default: an empty recordTrackLineColorHex brings back
    // "0xffa810e8".
    case Type::Text:
        // A missing value or an empty text is stored as null.
        json = value.toString().isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
        break;
    case Type::IntegerList:
    case Type::TextList:
        json = value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonArray::fromVariantList(value.toList()));
        break;
    }
    m_variables.insert(entry.key, json);
}

// The value as getters see it, with the default filled in; an unknown property gives an invalid
// QVariant.
QVariant SettingManager::valueForProperty(const QString &property) const
{
    const Entry *entry = SettingCatalogue::entryForProperty(property);
    if (!entry)
        return {};
    QMutexLocker lock(&m_mutex);
    // A stored empty string is a text to typedValueLocked() and would pass as the colour, so it is
    // replaced by the default here.
    if (property == QLatin1String("canvaslineColorHexStr")) {
        const QString text = typedValueLocked(*entry).toString();
        return text.isEmpty() ? entry->defaultValue : text;
    }
    return typedValueLocked(*entry);
}

// Stores, saves and announces one setting. Unknown and read-only properties are refused with a
// warning, and nobody is notified.
void SettingManager::setValueForProperty(const QString &property, const QVariant &value)
{
    const Entry *entry = SettingCatalogue::entryForProperty(property);
    if (!entry || entry->readOnly) {
        qCWarning(lcSettings).noquote() << "no setting" << property << "can be set";
        return;
    }
    // An empty text leaves the colour as it was and tells no observer, whereas other text settings
    // go back to their default.
    if (property == QLatin1String("canvaslineColorHexStr") && value.toString().isEmpty())
        return;
    QVariant oldValue, newValue;
    {
        QMutexLocker lock(&m_mutex);
        // valueForProperty() locks m_mutex again while it is held here, so the mutex has to be a
        // recursive one.
        oldValue = valueForProperty(property);
        storeLocked(*entry, value);
        saveLocked();
        // Read back instead of taken from value, so observers get what the getter now answers, for
        // instance the default after an empty text.
        newValue = valueForProperty(property);
    }
    // Runs after the lock is released and before the observers. Neither this nor notify() checks
    // whether the value really changed.
    if (property == QLatin1String("keepScreenWake") && m_idleTimerHandler)
        m_idleTimerHandler(newValue.toBool());
    notify(property, oldValue, newValue);
}

void SettingManager::setTrackLineAndColorDefault()
{
    for (const char *property : {"naviTrackLineWidth", "otherTrackLineWidth", "naviTrackLineColorHex",
                                 "recordTrackLineColorHex", "historyTrackLineColorHex", "loadTrackLineColorHexs"}) {
        const Entry &entry = entryFor(QString::fromLatin1(property));
        // This stores the defaults as ordinary values, so a later change of them in the catalogue
        // does not show until these settings are reset again. Each call also notifies the
        // observers of that property.
        setValueForProperty(entry.property, entry.defaultValue);
    }
    save();
}

// A copy of the raw object, under storage keys such as "kDownloadInWifiOnly"; settings that were
// never stored are absent and no defaults are filled in.
QJsonObject SettingManager::variableDictionary() const
{
    QMutexLocker lock(&m_mutex);
    return m_variables;
}

quint64 SettingManager::addObserver(const QString &property, Observer observer, const QObject *owner)
{
    QMutexLocker lock(&m_mutex);
    const quint64 token = m_nextToken++;
    // Whether an owner was given is noted apart from the owner itself, so that notify() can tell
    // an observer added without one from an observer whose owner is gone.
    m_observers.push_back({token, property, std::move(observer), owner != nullptr, owner});
    return token;
}

void SettingManager::removeObserver(quint64 token)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_observers, [token](const ObserverEntry &e) { return e.token == token; });
}

// Calls the property's observers in the order they were added, working from a copy of the list.
// One added during the round is first called at the next change.
void SettingManager::notify(const QString &property, const QVariant &oldValue, const QVariant &newValue)
{
    std::vector<std::pair<quint64, Observer>> toCall;
    {
        QMutexLocker lock(&m_mutex);
        // Entries whose owner is gone are dropped here, for all properties, not only the one being
        // announced.
        std::erase_if(m_observers, [](const ObserverEntry &e) { return e.hasOwner && !e.owner; });
        for (const ObserverEntry &e : m_observers) {
            if (e.property == property)
                toCall.emplace_back(e.token, e.observer);
        }
    }
    // Called outside the lock: an observer may read or set settings itself.
    for (const auto &[token, observer] : toCall) {
        bool stillRegistered = false;
        {
            // Checked again before each call, because an observer called earlier in the round may
            // have removed this one or destroyed its owner. If observer 1 removes observer 2,
            // observer 2 is skipped although it is in the copy.
            QMutexLocker lock(&m_mutex);
            stillRegistered = std::any_of(m_observers.begin(), m_observers.end(), [&](const ObserverEntry &e) {
                return e.token == token && (!e.hasOwner || e.owner);
            });
        }
        if (stillRegistered)
            observer(oldValue, newValue);
    }
}

// The handler is not called here with the current setting; it first hears of keepScreenWake when
// that is next set.
void SettingManager::setIdleTimerDisabledHandler(std::function<void(bool)> handler) { m_idleTimerHandler = std::move(handler); }
void SettingManager::setMapDownloadTaskStateResolver(std::function<std::optional<int>(const void *)> resolver)
{
    // The resolver turns a note's object into a state number, or into nothing when it has none to
    // give.
    m_taskStateResolver = std::move(resolver);
}

void SettingManager::mapDownloadStateChanged(const platform::Notification &note)
{
    // Without a resolver the state cannot be told, so the note has no effect.
    if (!m_taskStateResolver)
        return;
    const std::optional<int> state = m_taskStateResolver(note.object);
    if (!state)
        return;
    // Only the states 3, 4, 5 and 6 count as ended; any other, such as 2, runs through the loop
    // and changes nothing.
    for (int ended : {5, 6, 3, 4}) {
        if (*state == ended) {
            // The setting is switched off only when KeepScreenWake no longer asks for the screen
            // to stay on. It goes through the ordinary setter, so it is saved and the idle timer
            // handler and the observers hear of it.
            if (!KeepScreenWake::shared().shouldKeepScreenWake())
                setKeepScreenWake(false);
            return;
        }
    }
}

// ---- typed properties

#define PENDARI_IMPLEMENT(type, name, Name, read, write)                                  \
    type SettingManager::name() const { return read(valueForProperty(QStringLiteral(#name))); } \
    void SettingManager::set##Name(write value) { setValueForProperty(QStringLiteral(#name), QVariant::fromValue(value)); }

namespace {
// These turn a QVariant into the accessor's type. An invalid one becomes false, 0, an empty text
// or an empty list, which is how a text setting without a default, such as version, reads as "".
bool asBool(const QVariant &v) { return v.toBool(); }
qint64 asInteger(const QVariant &v) { return v.toLongLong(); }
quint64 asUnsigned(const QVariant &v) { return v.toULongLong(); }
float asFloat(const QVariant &v) { return v.toFloat(); }
double asDouble(const QVariant &v) { return v.toDouble(); }
QString asText(const QVariant &v) { return v.toString(); }
QList<qint64> asIntegers(const QVariant &v)
{
    QList<qint64> list;
    for (const QVariant &item : v.toList())
        list.append(item.toLongLong());
    return list;
}
QStringList asTexts(const QVariant &v) { return v.toStringList(); }
} // namespace

// Each macro makes a getter and a setter from one name: PENDARI_INTEGER(compassType, CompassType)
// gives compassType() and setCompassType(qint64), both working on the property "compassType".
#define PENDARI_BOOL(name, Name) PENDARI_IMPLEMENT(bool, name, Name, asBool, bool)
#define PENDARI_INTEGER(name, Name) PENDARI_IMPLEMENT(qint64, name, Name, asInteger, qint64)
#define PENDARI_UNSIGNED(name, Name) PENDARI_IMPLEMENT(quint64, name, Name, asUnsigned, quint64)
#define PENDARI_FLOAT(name, Name) PENDARI_IMPLEMENT(float, name, Name, asFloat, float)
#define PENDARI_TEXT(name, Name) PENDARI_IMPLEMENT(QString, name, Name, asText, const QString &)

// The first argument must equal a property in the catalogue. A wrong name still compiles, but its
// getter answers false, 0 or "" and its setter only logs a warning. The macro always makes a
// setter, and the read-only enableAutoLock has no line here.
PENDARI_BOOL(shouldDisplayCommonInterestPoints, ShouldDisplayCommonInterestPoints)
PENDARI_BOOL(shouldDisplayContours, ShouldDisplayContours)
PENDARI_BOOL(shouldDisplayRoadNetwork, ShouldDisplayRoadNetwork)
PENDARI_BOOL(shouldDisplayRadar, ShouldDisplayRadar)
PENDARI_BOOL(isVoiceBroadcastOpen, IsVoiceBroadcastOpen)
PENDARI_BOOL(isGPSBroadcastOpen, IsGPSBroadcastOpen)
PENDARI_BOOL(isPositionAlarmOpen, IsPositionAlarmOpen)
PENDARI_BOOL(isSportDataBroadcastOpen, IsSportDataBroadcastOpen)
PENDARI_UNSIGNED(sportDataBroadcastType, SportDataBroadcastType)
PENDARI_UNSIGNED(sportDataBroadcastDistance, SportDataBroadcastDistance)
PENDARI_UNSIGNED(sportDataBroadcastInterval, SportDataBroadcastInterval)
PENDARI_BOOL(isDepartureRouteBroadcastOpen, IsDepartureRouteBroadcastOpen)
PENDARI_UNSIGNED(departureRouteDistance, DepartureRouteDistance)
PENDARI_BOOL(isLabelBroadcastOpen, IsLabelBroadcastOpen)
PENDARI_FLOAT(naviTrackLineWidth, NaviTrackLineWidth)
PENDARI_FLOAT(otherTrackLineWidth, OtherTrackLineWidth)
PENDARI_TEXT(naviTrackLineColorHex, NaviTrackLineColorHex)
PENDARI_TEXT(recordTrackLineColorHex, RecordTrackLineColorHex)
PENDARI_TEXT(historyTrackLineColorHex, HistoryTrackLineColorHex)
PENDARI_UNSIGNED(jingweduFormat, JingweduFormat)
PENDARI_TEXT(defaultMapSourceId, DefaultMapSourceId)
PENDARI_BOOL(keepScreenWake, KeepScreenWake)
PENDARI_BOOL(enableMapRotate, EnableMapRotate)
PENDARI_BOOL(downloadInWifiOnly, DownloadInWifiOnly)
PENDARI_BOOL(fullViewMainMap, FullViewMainMap)
PENDARI_INTEGER(compassType, CompassType)
PENDARI_BOOL(ismovingMode, IsmovingMode)
PENDARI_INTEGER(defaultArrowType, DefaultArrowType)
PENDARI_INTEGER(movingArrowType, MovingArrowType)
PENDARI_BOOL(autoPauseSwitch, AutoPauseSwitch)
PENDARI_BOOL(autoRecordingStep, AutoRecordingStep)
PENDARI_INTEGER(localTrackSortType, LocalTrackSortType)
PENDARI_INTEGER(cloudTrackSortType, CloudTrackSortType)
PENDARI_BOOL(sportAutoBackup, SportAutoBackup)
PENDARI_BOOL(sportWifiBackupOnly, SportWifiBackupOnly)
PENDARI_BOOL(trackAutoBackup, TrackAutoBackup)
PENDARI_BOOL(trackWifiBackupOnly, TrackWifiBackupOnly)
PENDARI_BOOL(interestAutoBackup, InterestAutoBackup)
PENDARI_BOOL(interestWifiBackupOnly, InterestWifiBackupOnly)
PENDARI_BOOL(enableAutoSaveImage, EnableAutoSaveImage)
PENDARI_BOOL(enableAutoSaveVideo, EnableAutoSaveVideo)
PENDARI_BOOL(shareOnAddPointToTrack, ShareOnAddPointToTrack)
PENDARI_IMPLEMENT(double, canvaslineWidth, CanvaslineWidth, asDouble, double)
PENDARI_TEXT(canvaslineColorHexStr, CanvaslineColorHexStr)
PENDARI_BOOL(enableNewMessageAwake, EnableNewMessageAwake)
PENDARI_BOOL(enableNewMessageRingAwake, EnableNewMessageRingAwake)
PENDARI_BOOL(enableNewMessageVibrateAwake, EnableNewMessageVibrateAwake)
PENDARI_BOOL(enableApnsMessage, EnableApnsMessage)
PENDARI_BOOL(autoSendPos, AutoSendPos)
PENDARI_UNSIGNED(sendTimeInterval, SendTimeInterval)
PENDARI_BOOL(shouldSendHelp, ShouldSendHelp)
PENDARI_BOOL(fowardTeamPos, FowardTeamPos)
PENDARI_UNSIGNED(fowardTimeInterval, FowardTimeInterval)
PENDARI_BOOL(allowTemporaryTeam, AllowTemporaryTeam)
PENDARI_BOOL(showTeammatePos, ShowTeammatePos)
PENDARI_TEXT(version, Version)
PENDARI_BOOL(hasImported, HasImported)
PENDARI_TEXT(appVersionOfCommentApp, AppVersionOfCommentApp)

QList<qint64> SettingManager::labelBroadcastDistances() const { return asIntegers(valueForProperty(QStringLiteral("labelBroadcastDistances"))); }
QList<qint64> SettingManager::labelBroadcastTypes() const { return asIntegers(valueForProperty(QStringLiteral("labelBroadcastTypes"))); }
QStringList SettingManager::loadTrackLineColorHexs() const { return asTexts(valueForProperty(QStringLiteral("loadTrackLineColorHexs"))); }

namespace {
// Gives each number its own QVariant, since storeLocked() takes the value apart with toList(). An
// empty list stays a list and not a null, so it is stored as [] and reads back empty instead of as
// the default.
QVariantList variantList(const QList<qint64> &values)
{
    QVariantList list;
    for (qint64 v : values)
        list.append(v);
    return list;
}
} // namespace

void SettingManager::setLabelBroadcastDistances(const QList<qint64> &value)
{
    setValueForProperty(QStringLiteral("labelBroadcastDistances"), variantList(value));
}
void SettingManager::setLabelBroadcastTypes(const QList<qint64> &value)
{
    setValueForProperty(QStringLiteral("labelBroadcastTypes"), variantList(value));
}
void SettingManager::setLoadTrackLineColorHexs(const QStringList &value)
{
    // Packed item by item as in variantList(), so an empty list of colours is likewise kept as
    // empty.
    QVariantList list;
    for (const QString &v : value)
        list.append(v);
    setValueForProperty(QStringLiteral("loadTrackLineColorHexs"), list);
}

// Start-up fills it; the launch test checks that it did.
namespace {
// The check is passed as a lambda, so defaultManager() is reached only when the check is run, not
// by the definition of this constant itself.
const DeclaredLink kTaskStateLink("SettingManager.mapDownloadTaskStateResolver",
                                  [] { return SettingManager::defaultManager().hasMapDownloadTaskStateResolver(); });
} // namespace
