#pragma once

#include <QtEndian>

#include <cmath>
#include <cstring>

// One track point as it is recorded, stored, drawn and sent: six little-endian doubles.
#pragma pack(push, 1)
struct TrackPointRecord
{
    double latitude = 0;           // degrees, WGS-84
    double longitude = 0;          // degrees, WGS-84
    double altitude = 0;           // metres
    double speed = 0;              // metres per second
    double horizontalAccuracy = 0; // metres
    double time = 0;               // seconds since 1970; within 0.1 of zero: no time

    static constexpr int kSize = 48;

    bool hasTime() const { return std::abs(time) > 0.1; }
    bool isZero() const
    {
        return latitude == 0 && longitude == 0 && altitude == 0 && speed == 0 && horizontalAccuracy == 0 && time == 0;
    }

    static TrackPointRecord fromBytes(const char *bytes)
    {
        TrackPointRecord r;
        double *fields[] = {&r.latitude, &r.longitude, &r.altitude, &r.speed, &r.horizontalAccuracy, &r.time};
        for (int i = 0; i < 6; ++i)
            *fields[i] = qFromLittleEndian<double>(bytes + 8 * i);
        return r;
    }

    void toBytes(char *bytes) const
    {
        const double fields[] = {latitude, longitude, altitude, speed, horizontalAccuracy, time};
        for (int i = 0; i < 6; ++i)
            qToLittleEndian<double>(fields[i], bytes + 8 * i);
    }
};
#pragma pack(pop)

static_assert(sizeof(TrackPointRecord) == TrackPointRecord::kSize, "a point record is 48 bytes on disk and on the wire");
