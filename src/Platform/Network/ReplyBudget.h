#pragma once

#include <QMutex>
#include <QtGlobal>

#include <functional>
#include <map>

namespace platform {

// What the application's HTTP replies hold, every engine and transport together, counted
// against one bound: the HTTP side's counterpart of the message socket's receive budget. A
// reply holds its body as it comes and until its callers have had it. Past the high mark the
// large replies wait, their bytes left with the server by flow control, but for the one that
// became large first, which goes on so that the bound never stops them all; once the replies
// are down to the low mark, or that one ended, the others go on. Small replies never wait: they
// are what keeps the application answering meanwhile. Any thread.
class ReplyBudget
{
public:
    static constexpr qint64 kHighWater = qint64(40) << 20;
    static constexpr qint64 kLowWater = qint64(24) << 20;
    // A reply that holds this much or less never waits.
    static constexpr qint64 kSmallReplyBytes = qint64(1) << 20;

    static ReplyBudget &shared();

    // One reply's hold on the budget; it ends with it.
    class Claim
    {
    public:
        explicit Claim(ReplyBudget &budget = shared());
        ~Claim();
        Claim(const Claim &) = delete;
        Claim &operator=(const Claim &) = delete;

        // What the reply holds now.
        void set(qint64 bytes);
        qint64 bytes() const { return m_bytes; }
        // Whether the reply may take in more now.
        bool mayRead() const;

    private:
        ReplyBudget &m_budget;
        qint64 m_bytes = 0;
        quint64 m_order = 0; // since it became large; 0 while small
    };

    qint64 held() const;
    // Past the high mark and not yet back to the low one.
    bool isOverBound() const;
    // Told, on the thread that freed the bytes, when waiting replies may go on.
    int addResumeListener(std::function<void()> listener);
    void removeResumeListener(int id);

private:
    friend class Claim;
    void change(qint64 delta, quint64 *order, qint64 bytes);
    bool mayRead(quint64 order) const;

    mutable QMutex m_mutex;
    qint64 m_held = 0;
    bool m_over = false;
    quint64 m_nextOrder = 1;
    std::map<quint64, qint64> m_large; // order to bytes, of the large claims
    int m_nextListener = 1;
    std::map<int, std::function<void()>> m_listeners;
};

} // namespace platform
