#pragma once

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <optional>

// A map of records kept in the user defaults under one key and saved at once on each change: an
// ended process must not forget what was sent. A change the file refuses is not made here
// either, and says so.
class StoredRecords
{
protected:
    explicit StoredRecords(QString defaultsKey) : m_key(std::move(defaultsKey)) {}

    QVariantMap stored() const { return platform::UserDefaults::standardUserDefaults().dictionaryForKey(m_key); }
    [[nodiscard]] bool store(const QVariantMap &all) const
    {
        return platform::UserDefaults::standardUserDefaults().storeObject(all.isEmpty() ? QVariant() : QVariant(all), m_key);
    }
    // Refused, the record stays: it costs a lookup before the next post, never a second copy.
    void forgetRecord(const QString &id)
    {
        QVariantMap all = stored();
        if (all.remove(id) > 0 && !store(all))
            qWarning("a settled record could not be forgotten");
    }

private:
    QString m_key;
};

// Posts of new records whose answer never came (a dropped connection, an ended process): the
// server may have made the record. Each is kept across launches under its local key with the
// time it was first sent, so that before it is posted again the user's list on the server can
// be searched for it, back to that time.
class UnansweredPosts : private StoredRecords
{
public:
    explicit UnansweredPosts(QString defaultsKey) : StoredRecords(std::move(defaultsKey)) {}

    // Just before the post goes out; a key already held keeps its first time. False when the
    // record could not be stored: the post must not go then, for a lost answer and a restart
    // would post a second copy without looking for the first.
    [[nodiscard]] bool sent(const QString &id)
    {
        if (id.isEmpty())
            return true;
        QVariantMap all = stored();
        if (all.contains(id))
            return true;
        all.insert(id, platform::Clock::now().toMSecsSinceEpoch());
        return store(all);
    }
    // Once an answer was read, whatever it said.
    void answered(const QString &id) { forgetRecord(id); }
    // When the first unanswered post of the record went out; none when it has none.
    std::optional<QDateTime> firstSent(const QString &id) const
    {
        const QVariant at = stored().value(id);
        if (!at.isValid())
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(at.toLongLong(), Qt::UTC);
    }
};

// Whether a server's refusal judges the work sent. No login session (1113), an expired login
// (8800) or an unwell server (5xx) says nothing of it: counting those would set aside for good
// what the user made.
inline bool refusalOfTheRecords(qint64 code)
{
    constexpr qint64 kNoSession = 1113;
    constexpr qint64 kLoginExpired = 8800;
    return code != kNoSession && code != kLoginExpired && !(code >= 500 && code <= 599);
}

// Refusals by the server of work sent again on its own (sign-ins, batches): counted per task
// across launches, with a growing pause between tries and a limit. Only a refusal counts: work
// the network did not deliver is sent at every chance, or what was made offline would be lost.
class RefusedRetries : private StoredRecords
{
public:
    RefusedRetries(QString defaultsKey, int maxTries, double firstDelay, double maxDelay)
        : StoredRecords(std::move(defaultsKey)), m_maxTries(maxTries), m_firstDelay(firstDelay), m_maxDelay(maxDelay)
    {
    }

    int refusals(const QString &id) const { return entry(id).value(QStringLiteral("count")).toInt(); }
    // Not given up and its pause is over.
    bool mayTry(const QString &id) const
    {
        const QVariantMap e = entry(id);
        if (e.isEmpty())
            return true;
        if (e.value(QStringLiteral("count")).toInt() >= m_maxTries)
            return false;
        return platform::Clock::now().toMSecsSinceEpoch() >= e.value(QStringLiteral("next")).toLongLong();
    }
    bool givenUp(const QString &id) const { return refusals(id) >= m_maxTries; }
    // Returns the count after this refusal.
    int refused(const QString &id)
    {
        QVariantMap all = stored();
        QVariantMap e = all.value(id).toMap();
        const int count = e.value(QStringLiteral("count")).toInt() + 1;
        const double delay = std::min(m_maxDelay, m_firstDelay * std::pow(2.0, count - 1));
        e.insert(QStringLiteral("count"), count);
        e.insert(QStringLiteral("next"), platform::Clock::now().toMSecsSinceEpoch() + qint64(delay * 1000));
        all.insert(id, e);
        // Refused, the count is this process's only: the next launch may try sooner.
        if (!store(all))
            qWarning("a refusal count could not be stored");
        return count;
    }
    void forget(const QString &id) { forgetRecord(id); }

private:
    QVariantMap entry(const QString &id) const { return stored().value(id).toMap(); }

    int m_maxTries;
    double m_firstDelay;
    double m_maxDelay;
};
