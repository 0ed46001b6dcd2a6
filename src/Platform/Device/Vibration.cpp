#include "Platform/Device/Vibration.h"

#include "Platform/Foundation/Shared.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

Q_LOGGING_CATEGORY(lcVibration, "pendari.platform.vibration")

namespace platform {

namespace {

bool testBit(const unsigned long *bits, int bit)
{
    constexpr int kBitsPerLong = int(sizeof(unsigned long)) * 8;
    return (bits[bit / kBitsPerLong] >> (bit % kBitsPerLong)) & 1UL;
}

} // namespace

Vibration::Vibration(Sources sources) : m_sources(std::move(sources)) {}

Vibration::~Vibration()
{
    if (m_fd >= 0) {
        if (m_effectId >= 0)
            ::ioctl(m_fd, EVIOCRMFF, m_effectId);
        ::close(m_fd);
    }
}

Vibration &Vibration::sharedVibration()
{
    return Shared<Vibration>::instance();
}

bool Vibration::vibrate()
{
    return sharedVibration().play(kDurationMs);
}

bool Vibration::hasDevice()
{
    findDevice();
    return m_fd >= 0 || m_timedOutput;
}

bool Vibration::play(int milliseconds)
{
    if (!hasDevice()) {
        if (!std::exchange(m_reportedMissing, true))
            qCInfo(lcVibration) << "no vibration motor on this machine; vibrations are skipped";
        return false;
    }
    if (m_fd >= 0)
        return playForceFeedback(milliseconds);

    // The timed output runs the motor for the number of milliseconds written to it.
    QFile enable(m_sources.timedOutputEnable);
    if (!enable.open(QIODevice::WriteOnly) || enable.write(QByteArray::number(milliseconds)) < 0) {
        qCWarning(lcVibration) << "cannot run" << enable.fileName() << enable.errorString();
        return false;
    }
    return true;
}

void Vibration::findDevice()
{
    if (std::exchange(m_searched, true))
        return;
    const QDir input(m_sources.inputFolder);
    const QStringList events = input.entryList({QStringLiteral("event*")}, QDir::System | QDir::Files, QDir::Name);
    for (const QString &name : events) {
        if (openForceFeedback(input.filePath(name))) {
            qCInfo(lcVibration) << "vibrating through" << input.filePath(name);
            return;
        }
    }
    m_timedOutput = !m_sources.timedOutputEnable.isEmpty() && QFile::exists(m_sources.timedOutputEnable);
}

bool Vibration::openForceFeedback(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    unsigned long features[(FF_MAX + 1 + sizeof(unsigned long) * 8 - 1) / (sizeof(unsigned long) * 8)] = {};
    if (::ioctl(fd, EVIOCGBIT(EV_FF, sizeof features), features) < 0 || !testBit(features, FF_RUMBLE)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool Vibration::playForceFeedback(int milliseconds)
{
    // One rumble effect is uploaded and replaced only when the length changes.
    if (m_effectId < 0 || m_effectLength != milliseconds) {
        ff_effect effect{};
        effect.type = FF_RUMBLE;
        effect.id = qint16(m_effectId);
        effect.u.rumble.strong_magnitude = 0xc000;
        effect.u.rumble.weak_magnitude = 0;
        effect.replay.length = quint16(qBound(1, milliseconds, 0xffff));
        if (::ioctl(m_fd, EVIOCSFF, &effect) < 0) {
            qCWarning(lcVibration) << "cannot upload a vibration:" << std::strerror(errno);
            return false;
        }
        m_effectId = effect.id;
        m_effectLength = milliseconds;
    }
    input_event play{};
    play.type = EV_FF;
    play.code = quint16(m_effectId);
    play.value = 1;
    if (::write(m_fd, &play, sizeof play) != ssize_t(sizeof play)) {
        qCWarning(lcVibration) << "cannot start the vibration:" << std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace platform
