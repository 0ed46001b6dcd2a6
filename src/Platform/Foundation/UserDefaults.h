#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace platform {

// Small persistent values by key. Registered defaults answer for missing keys and are never
// stored. Every change is saved at once, atomically, except those made with setValuesSoon,
// whose save waits at most kSaveDelay seconds. An app-group suite is one file that the
// application and the widget both read and write: reads pick up the other process's saves,
// and saves merge into the file's current contents under a lock file.
class UserDefaults
{
public:
    static UserDefaults &standardUserDefaults();
    static UserDefaults &suite(const QString &suiteName);
    static UserDefaults &appGroup(const QString &groupId);

    QVariant objectForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;

    // An invalid value removes the key.
    void setObject(const QVariant &value, const QString &key);
    void setBool(bool value, const QString &key) { setObject(value, key); }
    void setInteger(qint64 value, const QString &key) { setObject(value, key); }
    void setDouble(double value, const QString &key) { setObject(value, key); }
    void removeObjectForKey(const QString &key) { setObject(QVariant(), key); }
    // Several keys in one save (an invalid value removes its key); nothing is saved when no
    // value changes.
    void setValues(const QVariantMap &values);
    // Like setValues, but a burst of changes costs one save: readers in this process see the
    // values at once, the file (and so another process) within kSaveDelay seconds. A pending
    // save is done at once by synchronize(), by any immediate save, when the store goes and
    // when the application quits or moves to the background.
    void setValuesSoon(const QVariantMap &values);
    static constexpr double kSaveDelay = 0.5;

    void registerDefaults(const QVariantMap &defaults);
    QVariantMap dictionaryRepresentation() const; // stored values over registered ones
    // Saves pending changes and re-reads a shared suite; false if the last save failed.
    bool synchronize();
    // For a value that carries a record (what was sent, what was deleted): sets it and saves at
    // once. False when the file refused it; the value is then as stored before, here too, so
    // that nobody acts on what a restart would forget.
    [[nodiscard]] bool storeObject(const QVariant &value, const QString &key);
    // synchronize() on every store opened so far.
    static void synchronizeAll();

    QString filePath() const { return m_path; }

    UserDefaults(const QString &path, bool shared);
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

private:
    void reloadIfChanged() const;
    bool load() const;
    // force: keep every value as unsaved even when it equals what we last read.
    bool changeLocked(const QVariantMap &values, bool force = false);
    bool saveLocked();
    bool savePendingLocked();
    void saveWhenDue();
    QByteArray fileStamp() const;

    QString m_path;
    bool m_shared;
    mutable QMutex m_mutex;
    mutable QVariantMap m_values;
    mutable QByteArray m_stamp;
    QVariantMap m_registered;
    bool m_lastSaveOk = true;
    // Changes not in the file yet (an invalid value removes its key); they stay on top of
    // whatever a reload reads.
    mutable QVariantMap m_pending;
    double m_pendingSince = -1;
    bool m_saveScheduled = false;
    // The scheduled save holds this weakly: a store that went in between is not touched.
    std::shared_ptr<UserDefaults *> m_alive;
};

} // namespace platform
