#pragma once

#include <functional>
#include <memory>

namespace platform {

// Where the light actually comes from. The default is the torch of the default camera through
// Qt Multimedia; tests install a simulated one.
class TorchBackend
{
public:
    virtual ~TorchBackend() = default;
    // Whether the default camera has a torch that may be used.
    virtual bool hasTorch() = 0;
    // False when there is no torch to switch.
    virtual bool setTorchOn(bool on) = 0;
};

// The camera's torch, shaped like the phone's device torch: switched on and off, and off again
// when the Torch that lit it goes away.
class Torch
{
public:
    Torch();
    ~Torch();
    Torch(const Torch &) = delete;
    Torch &operator=(const Torch &) = delete;

    bool hasTorch();
    // False when there is no torch; the state then stays off.
    bool setOn(bool on);
    bool isOn() const { return m_on; }

    // The backend every Torch created afterwards uses; null restores the camera's.
    using BackendFactory = std::function<std::unique_ptr<TorchBackend>()>;
    static void setBackendFactory(BackendFactory factory);

private:
    std::unique_ptr<TorchBackend> m_backend;
    bool m_on = false;
};

// A torch with no hardware for tests and the demo: `present` says whether there is one, and
// the shared state shows what the screens did with it.
class SimulatedTorch : public TorchBackend
{
public:
    struct State
    {
        bool present = true;
        bool on = false;
        int switches = 0; // every change between on and off
    };
    explicit SimulatedTorch(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    bool hasTorch() override { return m_state->present; }
    bool setTorchOn(bool on) override;

private:
    std::shared_ptr<State> m_state;
};

} // namespace platform
