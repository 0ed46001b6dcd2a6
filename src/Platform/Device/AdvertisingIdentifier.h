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

    // A per-installation UUID kept in Library/<fileName>, made on first use (also the vendor id).
    static QString installationIdentifier(const QString &fileName);
};

} // namespace platform
