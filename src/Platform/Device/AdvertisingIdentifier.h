#pragma once

#include <QString>

namespace platform {

// The identifier advertisers see: a UUID made once per installation, kept apart from the
// vendor identifier so that resetting one never changes the other.
class AdvertisingIdentifier
{
public:
    // Upper-case UUID text without braces; made and kept in the home's Library folder on first use.
    static QString advertisingIdentifier();
};

} // namespace platform
