/*
 * Limits how many bytes replies hold together by making large ones wait. Each claim reports its
 * size, and the change in it moves a shared total; above the high mark only small replies and the
 * first large one may read, until the total falls to the low mark. Waiting readers learn through
 * resume listeners that they should ask again.
 */
#include "Platform/Network/ReplyBudget.h"

#include "Platform/Foundation/RepeatLog.h"

#include <QLoggingCategory>

#include <vector>

Q_LOGGING_CATEGORY(lcReplyBudget, "pendari.network.budget")

namespace platform {

ReplyBudget &ReplyBudget::shared()
{
    static ReplyBudget *budget = new ReplyBudget; // outlives every reply and the relay's thread
    return *budget;
}

ReplyBudget::Claim::Claim(ReplyBudget &budget)
    : m_budget(budget)
{
}

ReplyBudget::Claim::~Claim()
{
    set(0);
}

void ReplyBudget::Claim::set(qint64 bytes)
{
    bytes = std::max<qint64>(bytes, 0);
    if (bytes == m_bytes)
        return;
    const qint64 delta = bytes - m_bytes;
    m_bytes = bytes;
    m_budget.change(delta, &m_order, bytes);
}

bool ReplyBudget::Claim::mayRead() const
{
    // Small replies pass without taking the lock.
    return m_bytes <= kSmallReplyBytes || m_budget.mayRead(m_order);
}

void ReplyBudget::change(qint64 delta, quint64 *order, qint64 bytes)
{
    bool resume = false;
    bool paused = false;
    std::vector<std::function<void()>> listeners;
    {
        QMutexLocker lock(&m_mutex);
        m_held += delta;
        const bool large = bytes > kSmallReplyBytes;
        // Order 0 marks a claim that is not large. A claim that shrinks and grows again gets a new
        // number and loses its old place.
        if (large && *order == 0) {
            *order = m_nextOrder++;
        } else if (!large && *order != 0) {
            // The first large reply ending lets the next one go on.
            resume = m_over && !m_large.empty() && m_large.begin()->first == *order;
            m_large.erase(*order);
            *order = 0;
        }
        if (*order != 0)
            m_large[*order] = bytes;
        // Between the two marks the state stays as it was, so a total hovering near one mark does
        // not switch it back and forth.
        if (!m_over && m_held > kHighWater) {
            m_over = true;
            paused = true;
        } else if (m_over && m_held <= kLowWater) {
            m_over = false;
            resume = true;
        }
        if (resume)
            for (const auto &entry : m_listeners)
                listeners.push_back(entry.second);
    }
    if (paused)
        qCInfoRepeated(lcReplyBudget) << "large replies wait: the replies being read hold" << (kHighWater >> 20) << "MiB";
    // Listeners run after the lock is released, because one that calls mayRead would otherwise
    // block on the same mutex.
    for (const auto &listener : listeners)
        listener();
}

bool ReplyBudget::mayRead(quint64 order) const
{
    QMutexLocker lock(&m_mutex);
    // One large reply keeps reading while over the bound, so it can finish and release its bytes.
    return !m_over || (order != 0 && !m_large.empty() && m_large.begin()->first == order);
}

qint64 ReplyBudget::held() const
{
    QMutexLocker lock(&m_mutex);
    return m_held;
}

bool ReplyBudget::isOverBound() const
{
    QMutexLocker lock(&m_mutex);
    return m_over;
}

int ReplyBudget::addResumeListener(std::function<void()> listener)
{
    QMutexLocker lock(&m_mutex);
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void ReplyBudget::removeResumeListener(int id)
{
    QMutexLocker lock(&m_mutex);
    m_listeners.erase(id);
}

} // namespace platform
