/*
 * Charges each received packet to a running count while it lives, and holds back reading when the
 * count grows too high. A packet's destructor returns exactly what take added, so the count drops
 * on whichever thread lets go of the last reference. take never pauses by itself; checkBound does,
 * while give resumes reading and, after a flood, releases memory.
 */
#include "Messaging/Services/Socket/SocketReceiveBudget.h"

#include "Platform/Foundation/Memory.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSocketBudget, "pendari.socket.budget")

SocketReceiveBudget::Packet::Packet(std::shared_ptr<SocketReceiveBudget> budget, QByteArray bytes, quint64 connection)
    : m_budget(std::move(budget))
    , m_bytes(std::move(bytes))
    , m_connection(connection)
    , m_cost(m_bytes.size() + kPacketOverhead)
{
}

SocketReceiveBudget::Packet::~Packet()
{
    m_bytes = QByteArray(); // freed before the budget hears of it
    m_budget->give(m_cost);
}

SocketReceiveBudget::PacketPtr SocketReceiveBudget::take(const QByteArray &bytes, quint64 connection)
{
    PacketPtr packet = std::make_shared<Packet>(shared_from_this(), bytes, connection);
    QMutexLocker lock(&m_mutex);
    m_held += bytes.size() + kPacketOverhead;
    m_takenSinceGiveBack += bytes.size() + kPacketOverhead;
    return packet;
}

void SocketReceiveBudget::checkBound()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_paused || m_held < kHighWater)
            return;
        m_paused = true;
        m_floodSinceTrim = true;
        // Called under the lock, so a pause and a resume from different threads reach the reader
        // in the order the flag changed.
        if (m_readControl)
            m_readControl(true);
    }
    qCInfoRepeated(lcSocketBudget) << "reading paused: the handlers are behind the server";
}

void SocketReceiveBudget::give(qint64 cost)
{
    bool trim = false;
    {
        QMutexLocker lock(&m_mutex);
        m_held -= cost;
        if (m_paused && m_held <= kLowWater) {
            m_paused = false;
            if (m_readControl)
                m_readControl(false);
        }
        // Only a trim resets the sum of bytes taken, so many small packets can add up to
        // kFloodBytes across moments when nothing is held, without any pause.
        if (m_held == 0 && (m_floodSinceTrim || m_takenSinceGiveBack >= kFloodBytes)) {
            m_floodSinceTrim = false;
            m_takenSinceGiveBack = 0;
            trim = true;
        }
    }
    if (trim) {
        // The packets of a flood are freed on the handlers' threads into their arenas: given
        // back now, and what handling them made once the run of it has ended.
        platform::Memory::giveFreedMemoryBack();
        platform::Memory::giveFreedMemoryBackSoon();
        qCInfoRepeated(lcSocketBudget) << "a flood has been handled; its memory is given back";
    }
}

// Once this returns, the old reader is neither running nor called again; the new one hears only of
// the next change.
void SocketReceiveBudget::setReadControl(std::function<void(bool paused)> reader)
{
    QMutexLocker lock(&m_mutex);
    m_readControl = std::move(reader);
}

qint64 SocketReceiveBudget::held() const
{
    QMutexLocker lock(&m_mutex);
    return m_held;
}

bool SocketReceiveBudget::isPaused() const
{
    QMutexLocker lock(&m_mutex);
    return m_paused;
}
