#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class RouteGroup;

// One destination: what a screen calls to open another subsystem's screen. Whoever knows the
// screen installs the handler; a route without one answers that the page is not available yet.
class RouteBase
{
public:
    const char *destination() const { return m_destination; }
    // A route whose screen this application does not have yet; start-up need not install it.
    bool isPending() const { return m_pending; }
    virtual bool isInstalled() const = 0;

protected:
    RouteBase(RouteGroup *owner, const char *destination, bool pending);
    ~RouteBase() = default;
    void answerNotAvailable() const;

private:
    const char *m_destination;
    bool m_pending;
};

template <typename Signature>
class Route;

template <typename R, typename... Args>
class Route<R(Args...)> final : public RouteBase
{
public:
    using Handler = std::function<R(Args...)>;

    Route(RouteGroup *owner, const char *destination, bool pending = false) : RouteBase(owner, destination, pending) {}
    Route(const Route &) = delete;
    Route &operator=(const Route &) = delete;

    void install(Handler handler) { m_handler = std::move(handler); }
    bool isInstalled() const override { return bool(m_handler); }

    R operator()(Args... args) const
    {
        if (m_handler)
            return m_handler(std::forward<Args>(args)...);
        answerNotAvailable();
        if constexpr (!std::is_void_v<R>)
            return R{};
    }

private:
    Handler m_handler;
};

// The routes of one subsystem's screens, the base of its `<Name>Routes`. Its routes add
// themselves as they are made, and the group joins the registry for its lifetime.
class RouteGroup
{
public:
    RouteGroup(const RouteGroup &) = delete;
    RouteGroup &operator=(const RouteGroup &) = delete;

protected:
    RouteGroup();
    ~RouteGroup();

private:
    friend class RouteBase;
    friend class RouteRegistry;
    std::vector<const RouteBase *> m_routes;
};

// Every route of every subsystem's routes header, for the one "not available" answer and the
// start-up check.
class RouteRegistry
{
public:
    // The one answer of a route whose screen is not here: a log line and "该页面暂未开放".
    static QString notAvailableMessage();
    static void answerNotAvailable(const char *destination);

    // Whether any subsystem's routes exist yet.
    static bool isEmpty();
    // The destinations of routes whose screen exists but that nobody installed.
    static QStringList missing();
    // The destinations of routes marked pending that were installed all the same.
    static QStringList installedPending();

private:
    friend class RouteGroup;
    static void add(const RouteGroup *group);
    static void remove(const RouteGroup *group);
};
