/*
 * Keeps one process-wide attachment source in a function-local static and creates the device
 * source only when a caller asks while none is installed.
 */
#include "Points/Kit/Editor/PoiMediaSource.h"

#include "Points/Screens/Editor/DevicePoiMediaSource.h"

namespace {

std::unique_ptr<PoiMediaSource> &installed()
{
    static std::unique_ptr<PoiMediaSource> source;
    return source;
}

} // namespace

PoiMediaSource &PoiMediaSource::current()
{
    if (!installed())
        installed() = std::make_unique<DevicePoiMediaSource>();
    return *installed();
}

void PoiMediaSource::setCurrent(std::unique_ptr<PoiMediaSource> source)
{
    installed() = std::move(source);
}
