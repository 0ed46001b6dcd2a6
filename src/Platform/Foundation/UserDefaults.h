#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace platform {

// Small persistent values by key. Registered defaults answer for missing keys and are never
// stored. Every change is saved at once, atomically. An app-group suite is one file that the
// application and the widget both read and write: reads pick up the other process's saves,
// and writes merge into the file's current contents under a lock file.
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

    void registerDefaults(const QVariantMap &defaults);
    QVariantMap dictionaryRepresentation() const; // stored values over registered ones
    bool synchronize();                           // re-reads a shared suite; false if the last save failed

    QString filePath() const { return m_path; }

    UserDefaults(const QString &path, bool shared);

private:
    void reloadIfChanged() const;
    bool load() const;
    bool saveLocked();
    QByteArray fileStamp() const;

    QString m_path;
    bool m_shared;
    mutable QMutex m_mutex;
    mutable QVariantMap m_values;
    mutable QByteArray m_stamp;
    QVariantMap m_registered;
    bool m_lastSaveOk = true;
};

} // namespace platform
