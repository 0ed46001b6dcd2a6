#pragma once

#include <QByteArray>

// A record with a binary form on the socket: its fields in order, in the codec's encodings.
// The reading direction is a static `initByExtractingDataFromData(KorvaneIMPackageData &)` of
// the record, which consumes what it reads.
class DataComposeProtocol
{
public:
    virtual ~DataComposeProtocol() = default;
    virtual QByteArray makeData() const = 0;
};
