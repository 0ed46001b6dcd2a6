#pragma once

#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QByteArray>
#include <QStringView>

#include <string_view>
#include <vector>

// Readers of the long lists of a KML document, fed piece by piece as the text arrives, so the
// text is never held whole. Each keeps only what it made of it.

// "lon,lat[,alt]" tuples separated by white space (white space around the commas allowed).
// A tuple whose longitude or latitude is missing, not a finite number, or out of range is
// skipped and counted; an altitude that is not a number is left at 0.
class CoordinateListParser
{
public:
    void feed(QStringView text);
    void finish();

    QByteArray records;       // the points kept, 48-byte records
    qint64 tuples = 0;        // tuples read, kept or not
    qint64 skipped = 0;
    bool firstTupleValid = false;

private:
    void endField();
    void endTuple();

    qsizetype m_used = 0; // bytes of records until finish()
    char m_field[64];
    int m_length = 0;
    bool m_fieldOpen = false;
    bool m_fieldTooLong = false;
    double m_values[3] = {0, 0, 0};
    bool m_valid[3] = {false, false, false};
    int m_fields = 0;
    bool m_inTuple = false;
    bool m_afterComma = false;
    bool m_spaceAfterField = false;
};

// The point list of a gx:Track's extended data, "speed,0.0;speed,0.0;...": the first part of
// every entry, 0 where it is no number.
class SpeedListParser
{
public:
    void feed(QStringView text);
    void finish();

    std::vector<float> speeds;
    bool sawText = false;

private:
    void endEntry();

    char m_field[64];
    int m_length = 0;
    bool m_firstPart = true;
    bool m_entryOpen = false;
};

namespace trackcoordinates {

// One more record at used, the end of the records so far, in an array that grows by doubling;
// resize(used) makes it the list.
inline void appendRecord(QByteArray &records, qsizetype &used, const TrackPointRecord &record)
{
    if (used + TrackPointRecord::kSize > records.size())
        records.resize(qMax<qsizetype>(1024 * TrackPointRecord::kSize, 2 * records.size()));
    record.toBytes(records.data() + used);
    used += TrackPointRecord::kSize;
}

// Whether a position may be stored: finite, latitude within ±90, longitude within ±180.
inline bool isValidPosition(double latitude, double longitude)
{
    return latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180;
}

// A gx:coord, "lon lat [alt]" (commas taken as separators too). False when the longitude or
// the latitude is missing or out of range; a missing altitude is 0.
bool readGxCoord(QStringView text, TrackPointRecord &out);
// The same of text in Latin-1.
bool readGxCoord(std::string_view latin1, TrackPointRecord &out);

} // namespace trackcoordinates
