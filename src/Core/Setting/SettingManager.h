/*
 * Declares typed getter and setter pairs for the app's settings, among them map layers, voice
 * broadcasts, track line styles, backups and messaging; most pairs come from the macros below. The
 * values sit together in one QJsonObject member, and the private read and store helpers work from
 * a SettingCatalogue entry that describes the setting. Code that knows a setting only by its
 * property name uses the QVariant pair, and observers register under that same name. The
 * application plugs in callbacks for the idle timer and for the state of map download tasks.
 */
#pragma once

#include "Core/Setting/SettingCatalogue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/StoreContext.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
// A forward declaration is enough for the friend line in SettingManager, so this header does not
// need the full template.
template <class T> class Shared;
}

// Posted by map download tasks when their state changes (the task is the object).
inline const QString kMapDownloadTaskProviderStateDidChangedNote = QStringLiteral("MapDownloadTaskProviderStateDidChangedNote");

// Declares a pair without defining it, so each use needs both bodies written elsewhere. The
// preprocessor cannot change the case of a letter, hence the second, capitalised argument:
// (shouldDisplayRadar, ShouldDisplayRadar) gives shouldDisplayRadar() and
// setShouldDisplayRadar(bool).
#define PENDARI_BOOL_SETTING(name, Name) \
    bool name() const;                   \
    void set##Name(bool value);
#define PENDARI_INTEGER_SETTING(name, Name) \
    qint64 name() const;                    \
    void set##Name(qint64 value);
// A negative argument converts silently to a huge number, -1 becoming 18446744073709551615, so
// callers must check the sign before the call.
#define PENDARI_UNSIGNED_SETTING(name, Name) \
    quint64 name() const;                    \
    void set##Name(quint64 value);
// A double passed in is rounded to float. 0.1 does not compare equal to the double 0.1 after that,
// so compare such values as floats.
#define PENDARI_FLOAT_SETTING(name, Name) \
    float name() const;                   \
    void set##Name(float value);
#define PENDARI_TEXT_SETTING(name, Name) \
    QString name() const;                \
    void set##Name(const QString &value);
// The list is returned by value and set as a whole: to change one element, a caller edits its copy
// and passes the full list back.
#define PENDARI_INTEGER_LIST_SETTING(name, Name) \
    QList<qint64> name() const;                  \
    void set##Name(const QList<qint64> &value);
#define PENDARI_TEXT_LIST_SETTING(name, Name) \
    QStringList name() const;                 \
    void set##Name(const QStringList &value);

// The device's settings: one dictionary, stored as compact JSON in the one "Setting" record
// of the shared store, written whole on every change. A setting never set is absent and
// reads as its default. Single settings are observed by property name.
class SettingManager
{
public:
    // Hands out a reference, so callers use the instance without owning it and must not delete it.
    static SettingManager &defaultManager();
    ~SettingManager();

    PENDARI_BOOL_SETTING(shouldDisplayCommonInterestPoints, ShouldDisplayCommonInterestPoints)
    PENDARI_BOOL_SETTING(shouldDisplayContours, ShouldDisplayContours)
    PENDARI_BOOL_SETTING(shouldDisplayRoadNetwork, ShouldDisplayRoadNetwork)
    PENDARI_BOOL_SETTING(shouldDisplayRadar, ShouldDisplayRadar)
    PENDARI_BOOL_SETTING(isVoiceBroadcastOpen, IsVoiceBroadcastOpen)
    PENDARI_BOOL_SETTING(isGPSBroadcastOpen, IsGPSBroadcastOpen)
    PENDARI_BOOL_SETTING(isPositionAlarmOpen, IsPositionAlarmOpen)
    PENDARI_BOOL_SETTING(isSportDataBroadcastOpen, IsSportDataBroadcastOpen)
    PENDARI_UNSIGNED_SETTING(sportDataBroadcastType, SportDataBroadcastType)
    PENDARI_UNSIGNED_SETTING(sportDataBroadcastDistance, SportDataBroadcastDistance)
    PENDARI_UNSIGNED_SETTING(sportDataBroadcastInterval, SportDataBroadcastInterval)
    PENDARI_BOOL_SETTING(isDepartureRouteBroadcastOpen, IsDepartureRouteBroadcastOpen)
    PENDARI_UNSIGNED_SETTING(departureRouteDistance, DepartureRouteDistance)
    PENDARI_BOOL_SETTING(isLabelBroadcastOpen, IsLabelBroadcastOpen)
    PENDARI_INTEGER_LIST_SETTING(labelBroadcastDistances, LabelBroadcastDistances)
    PENDARI_INTEGER_LIST_SETTING(labelBroadcastTypes, LabelBroadcastTypes)
    PENDARI_FLOAT_SETTING(naviTrackLineWidth, NaviTrackLineWidth)
    PENDARI_FLOAT_SETTING(otherTrackLineWidth, OtherTrackLineWidth)
    PENDARI_TEXT_SETTING(naviTrackLineColorHex, NaviTrackLineColorHex)
    PENDARI_TEXT_SETTING(recordTrackLineColorHex, RecordTrackLineColorHex)
    PENDARI_TEXT_SETTING(historyTrackLineColorHex, HistoryTrackLineColorHex)
    PENDARI_TEXT_LIST_SETTING(loadTrackLineColorHexs, LoadTrackLineColorHexs)
    PENDARI_UNSIGNED_SETTING(jingweduFormat, JingweduFormat)
    PENDARI_TEXT_SETTING(defaultMapSourceId, DefaultMapSourceId)
    PENDARI_BOOL_SETTING(keepScreenWake, KeepScreenWake)
    PENDARI_BOOL_SETTING(enableMapRotate, EnableMapRotate)
    bool enableAutoLock() const { return true; }
    PENDARI_BOOL_SETTING(downloadInWifiOnly, DownloadInWifiOnly)
    PENDARI_BOOL_SETTING(fullViewMainMap, FullViewMainMap)
    PENDARI_INTEGER_SETTING(compassType, CompassType)
    PENDARI_BOOL_SETTING(ismovingMode, IsmovingMode)
    PENDARI_INTEGER_SETTING(defaultArrowType, DefaultArrowType)
    PENDARI_INTEGER_SETTING(movingArrowType, MovingArrowType)
    PENDARI_BOOL_SETTING(autoPauseSwitch, AutoPauseSwitch)
    PENDARI_BOOL_SETTING(autoRecordingStep, AutoRecordingStep)
    PENDARI_INTEGER_SETTING(localTrackSortType, LocalTrackSortType)
    PENDARI_INTEGER_SETTING(cloudTrackSortType, CloudTrackSortType)
    PENDARI_BOOL_SETTING(sportAutoBackup, SportAutoBackup)
    PENDARI_BOOL_SETTING(sportWifiBackupOnly, SportWifiBackupOnly)
    PENDARI_BOOL_SETTING(trackAutoBackup, TrackAutoBackup)
    PENDARI_BOOL_SETTING(trackWifiBackupOnly, TrackWifiBackupOnly)
    PENDARI_BOOL_SETTING(interestAutoBackup, InterestAutoBackup)
    PENDARI_BOOL_SETTING(interestWifiBackupOnly, InterestWifiBackupOnly)
    PENDARI_BOOL_SETTING(enableAutoSaveImage, EnableAutoSaveImage)
    PENDARI_BOOL_SETTING(enableAutoSaveVideo, EnableAutoSaveVideo)
    PENDARI_BOOL_SETTING(shareOnAddPointToTrack, ShareOnAddPointToTrack)
    double canvaslineWidth() const;
    // The macros have no double form, so this pair is declared by hand; PENDARI_FLOAT_SETTING
    // would narrow the width to float.
    void setCanvaslineWidth(double value);
    PENDARI_TEXT_SETTING(canvaslineColorHexStr, CanvaslineColorHexStr)
    PENDARI_BOOL_SETTING(enableNewMessageAwake, EnableNewMessageAwake)
    PENDARI_BOOL_SETTING(enableNewMessageRingAwake, EnableNewMessageRingAwake)
    PENDARI_BOOL_SETTING(enableNewMessageVibrateAwake, EnableNewMessageVibrateAwake)
    PENDARI_BOOL_SETTING(enableApnsMessage, EnableApnsMessage)
    PENDARI_BOOL_SETTING(autoSendPos, AutoSendPos)
    PENDARI_UNSIGNED_SETTING(sendTimeInterval, SendTimeInterval)
    PENDARI_BOOL_SETTING(shouldSendHelp, ShouldSendHelp)
    PENDARI_BOOL_SETTING(fowardTeamPos, FowardTeamPos)
    PENDARI_UNSIGNED_SETTING(fowardTimeInterval, FowardTimeInterval)
    PENDARI_BOOL_SETTING(allowTemporaryTeam, AllowTemporaryTeam)
    PENDARI_BOOL_SETTING(showTeammatePos, ShowTeammatePos)
    PENDARI_TEXT_SETTING(version, Version)
    PENDARI_BOOL_SETTING(hasImported, HasImported)
    PENDARI_TEXT_SETTING(appVersionOfCommentApp, AppVersionOfCommentApp)

    // Any setting by property name: the typed value (default applied) as a variant.
    QVariant valueForProperty(const QString &property) const;
    // Stores (a null or empty text as JSON null), saves, then tells the property's observers.
    void setValueForProperty(const QString &property, const QVariant &value);

    void save();
    void setTrackLineAndColorDefault();

    // Told (old value, new value) after each setter of the property has stored and saved.
    using Observer = std::function<void(const QVariant &oldValue, const QVariant &newValue)>;
    // Keep the returned token, because removeObserver accepts nothing else. The owner is held
    // weakly, so registering does not keep it alive.
    quint64 addObserver(const QString &property, Observer observer, const QObject *owner = nullptr);
    void removeObserver(quint64 token);

    // Seams to the application: the idle timer and the state of a map download task posted
    // with the state note. Whether something still needs the screen awake is KeepScreenWake's.
    void setIdleTimerDisabledHandler(std::function<void(bool)> handler);
    // The task travels as an untyped pointer, which keeps this class independent of the download
    // task's type. An empty optional means that the resolver has no state to give for that
    // pointer.
    void setMapDownloadTaskStateResolver(std::function<std::optional<int>(const void *task)> resolver);
    bool hasMapDownloadTaskStateResolver() const { return bool(m_taskStateResolver); }

    // Returned by value, so changes a caller makes to the result do not reach the settings.
    QJsonObject variableDictionary() const;

private:
    // The constructor is private, so the shared-instance template needs friendship to create the
    // manager.
    friend class platform::Shared<SettingManager>;
    SettingManager();

    void initDataFromCache();
    bool ensureContext();
    // The optional keeps "no dictionary" apart from a dictionary that has no entries; callers must
    // test it before using the value.
    std::optional<QJsonObject> storedDictionary(platform::ManagedObjectPtr *record);
    void saveLocked();
    // Const, so applying a default cannot write it into m_variables: a setting that was never set
    // stays absent after being read.
    QVariant typedValueLocked(const SettingCatalogue::Entry &entry) const;
    void storeLocked(const SettingCatalogue::Entry &entry, const QVariant &value);
    // Both values are passed in, so the caller has to read the old one before overwriting it.
    void notify(const QString &property, const QVariant &oldValue, const QVariant &newValue);
    void mapDownloadStateChanged(const platform::Notification &note);

    // One registration. The list can hold several entries for the same property, so the token
    // identifies an entry, not the property name.
    struct ObserverEntry
    {
        quint64 token;
        QString property;
        Observer observer;
        // A QPointer is null both when no owner was given and after the owner was destroyed. This
        // flag tells the two apart: false means an observer without an owner, true with a null
        // pointer means its owner is gone.
        bool hasOwner;
        QPointer<const QObject> owner;
    };

    // Recursive, so a method holding the lock can call another one that takes it on the same
    // thread. Mutable, so const getters can lock it too.
    mutable QRecursiveMutex m_mutex;
    platform::StoreContextPtr m_managedObjectContext;
    QJsonObject m_variables;
    bool m_loadedFromStore = false;
    std::vector<ObserverEntry> m_observers;
    // Counting from 1 leaves 0 free as a caller's mark for no registration.
    quint64 m_nextToken = 1;
    // A token of the notification centre, not one from addObserver, so it must not be passed to
    // removeObserver.
    platform::ObserverToken m_downloadObserver = 0;
    std::function<void(bool)> m_idleTimerHandler;
    std::function<std::optional<int>(const void *)> m_taskStateResolver;
};
