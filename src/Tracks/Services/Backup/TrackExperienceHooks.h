#pragma once

#include <QtGlobal>

#include <functional>
#include <mutex>

// Experience for a track backed up or downloaded. The experience records come after the
// tracks in the services' order, so start-up installs how these events are rewarded; without
// an installation they earn nothing.
class TrackExperienceHooks
{
public:
    using BackedUp = std::function<void()>;
    using Downloaded = std::function<void(qint64 trackId)>;

    static void install(BackedUp backedUp, Downloaded downloaded)
    {
        std::lock_guard lock(state().mutex);
        state().backedUp = std::move(backedUp);
        state().downloaded = std::move(downloaded);
    }
    static void trackBackedUp()
    {
        if (const BackedUp hook = current().backedUp)
            hook();
    }
    static void trackDownloaded(qint64 trackId)
    {
        if (const Downloaded hook = current().downloaded)
            hook(trackId);
    }

private:
    struct State
    {
        std::mutex mutex;
        BackedUp backedUp;
        Downloaded downloaded;
    };
    struct Hooks
    {
        BackedUp backedUp;
        Downloaded downloaded;
    };
    static State &state()
    {
        static State s;
        return s;
    }
    // A copy, so a hook runs without the lock and may itself install.
    static Hooks current()
    {
        std::lock_guard lock(state().mutex);
        return {state().backedUp, state().downloaded};
    }
};
