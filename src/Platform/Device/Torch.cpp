#include "Platform/Device/Torch.h"

#include <QCamera>
#include <QCameraDevice>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcTorch, "pendari.device.torch")

Torch::BackendFactory &torchBackendFactory()
{
    static Torch::BackendFactory factory;
    return factory;
}

// The default camera's torch. The camera runs only while the torch is lit: a torch is a mode
// of an active camera, and an idle camera should not hold the device.
class CameraTorchBackend : public TorchBackend
{
public:
    bool hasTorch() override
    {
        if (!ensureCamera())
            return false;
        if (m_camera->isTorchModeSupported(QCamera::TorchOn))
            return true;
        // Some backends know the camera's features only once it runs.
        m_camera->start();
        const bool supported = m_camera->isTorchModeSupported(QCamera::TorchOn);
        if (m_camera->torchMode() != QCamera::TorchOn)
            m_camera->stop();
        return supported;
    }
    bool setTorchOn(bool on) override
    {
        if (!ensureCamera())
            return false;
        if (on) {
            m_camera->start();
            if (!m_camera->isTorchModeSupported(QCamera::TorchOn)) {
                m_camera->stop();
                return false;
            }
            m_camera->setTorchMode(QCamera::TorchOn);
            return true;
        }
        m_camera->setTorchMode(QCamera::TorchOff);
        m_camera->stop();
        return true;
    }

private:
    bool ensureCamera()
    {
        if (m_camera)
            return true;
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull()) {
            qCInfo(lcTorch) << "no camera, so no torch";
            return false;
        }
        m_camera = std::make_unique<QCamera>(device);
        m_session.setCamera(m_camera.get());
        return true;
    }

    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
};

} // namespace

Torch::Torch() : m_backend(torchBackendFactory() ? torchBackendFactory()() : std::make_unique<CameraTorchBackend>()) {}

Torch::~Torch()
{
    // A light left on after its owner has gone could only be switched off by another owner.
    if (m_on)
        m_backend->setTorchOn(false);
}

bool Torch::hasTorch()
{
    return m_backend->hasTorch();
}

bool Torch::setOn(bool on)
{
    if (!m_backend->setTorchOn(on))
        return false;
    m_on = on;
    return true;
}

void Torch::setBackendFactory(BackendFactory factory)
{
    torchBackendFactory() = std::move(factory);
}

bool SimulatedTorch::setTorchOn(bool on)
{
    if (!m_state->present)
        return false;
    if (m_state->on != on)
        ++m_state->switches;
    m_state->on = on;
    return true;
}

} // namespace platform
