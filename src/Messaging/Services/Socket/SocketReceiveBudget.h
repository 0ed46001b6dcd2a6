#pragma once

#include <QByteArray>
#include <QMutex>

#include <functional>
#include <memory>

// What the session has read off the socket and not handled yet, counted against a bound.
// Past the high mark reading stops, so the server meets TCP flow control; once the handlers
// are down to the low mark reading goes on. When a flood (one that stopped the reading, or
// many megabytes) has been handled to the last packet, the memory it took is given back to
// the system.
class SocketReceiveBudget : public std::enable_shared_from_this<SocketReceiveBudget>
{
public:
    static constexpr qint64 kHighWater = 4 * 1024 * 1024;
    static constexpr qint64 kLowWater = 1024 * 1024;
    // What a queued packet costs beside its bytes (its buffer, its task, its claim), so that a
    // flood of small packets is bounded too.
    static constexpr qint64 kPacketOverhead = 256;
    // Handled without a pause this much, down to none waiting, counts as a flood too.
    static constexpr qint64 kFloodBytes = 8 * 1024 * 1024;

    // One packet read and not yet handled; its claim on the budget ends with it.
    class Packet
    {
    public:
        Packet(std::shared_ptr<SocketReceiveBudget> budget, QByteArray bytes, quint64 connection);
        ~Packet();
        Packet(const Packet &) = delete;
        Packet &operator=(const Packet &) = delete;

        const QByteArray &bytes() const { return m_bytes; }
        quint64 connection() const { return m_connection; }

    private:
        std::shared_ptr<SocketReceiveBudget> m_budget;
        QByteArray m_bytes;
        quint64 m_connection;
        qint64 m_cost;
    };
    using PacketPtr = std::shared_ptr<const Packet>;

    PacketPtr take(const QByteArray &bytes, quint64 connection);
    // After packets were taken: stops the reading when they reach the high mark.
    void checkBound();
    // Stops (true) and resumes (false) the reading; called under the budget's lock, so the
    // two never cross. None: the reader is gone.
    void setReadControl(std::function<void(bool paused)> reader);

    qint64 held() const;
    bool isPaused() const;

private:
    void give(qint64 cost);

    mutable QMutex m_mutex;
    qint64 m_held = 0;
    bool m_paused = false;
    bool m_floodSinceTrim = false;
    qint64 m_takenSinceGiveBack = 0;
    std::function<void(bool paused)> m_readControl;
};
