#include "Platform/UI/Appearance.h"

#include "Platform/Foundation/Shared.h"

namespace platform {

Appearance &Appearance::shared()
{
    return Shared<Appearance>::instance();
}

} // namespace platform
