/*
 * Turns the text of long KML lists into point records and speeds one character at a time, so a
 * list may be cut anywhere between two calls of feed(). What is pending lives in the parser's
 * members: characters gather in a field buffer, fields gather into a tuple, and a finished tuple
 * becomes a record or counts as skipped. Feeding has to end with finish(), which closes the last
 * field or entry and, for coordinates, trims the record array to the length used. The position of
 * a gx:coord is read in one go, without state.
 */
#include "Tracks/Services/FileFormats/TrackCoordinateText.h"

#include "Tracks/Services/FileFormats/KmlText.h"

namespace {

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A character of a number field; anything else is kept as a byte no number has.
char fieldByte(char16_t c)
{
    return c < 0x80 ? char(c) : '\x01';
}

std::optional<double> numberOf(const char *field, int length)
{
    const char *p = field;
    const char *end = field + length;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    return KmlText::takeNumber(p, end);
}

} // namespace

void CoordinateListParser::feed(QStringView text)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isSpace(c)) {
            if (m_fieldOpen)
                endField();
            // White space after a field ends the tuple only if no comma follows: "1 ,2" is one
            // tuple, while in "1,2 3,4" the 3 starts the second.
            if (m_inTuple && !m_afterComma)
                m_spaceAfterField = true;
            continue;
        }
        if (c == u',') {
            if (m_fieldOpen) {
                endField();
            } else if (!m_inTuple || m_afterComma) { // an empty field
                // An empty field keeps its place: "1,,5" leaves the latitude invalid instead of
                // moving the 5 into it.
                if (m_fields < 3)
                    m_valid[m_fields] = false;
                ++m_fields;
            }
            m_inTuple = true;
            m_afterComma = true;
            m_spaceAfterField = false;
            continue;
        }
        if (m_spaceAfterField)
            endTuple();
        m_afterComma = false;
        m_inTuple = true;
        m_fieldOpen = true;
        // A field of more than 64 characters becomes no number as a whole, not the number its
        // first 64 would make.
        if (m_length < int(sizeof m_field))
            m_field[m_length++] = fieldByte(c);
        else
            m_fieldTooLong = true;
    }
}

void CoordinateListParser::finish()
{
    if (m_fieldOpen)
        endField();
    endTuple();
    // appendRecord() grows the array ahead of need; without this cut the list would end in unused
    // bytes.
    records.resize(m_used);
}

void CoordinateListParser::endField()
{
    const std::optional<double> value = m_fieldTooLong ? std::nullopt : numberOf(m_field, m_length);
    if (m_fields < 3) {
        m_values[m_fields] = value.value_or(0);
        m_valid[m_fields] = value.has_value();
    }
    ++m_fields;
    m_length = 0;
    m_fieldOpen = false;
    m_fieldTooLong = false;
}

void CoordinateListParser::endTuple()
{
    if (!m_inTuple)
        return;
    // The text has the longitude first, isValidPosition() takes the latitude first.
    const bool valid = m_fields >= 2 && m_valid[0] && m_valid[1]
                       && trackcoordinates::isValidPosition(m_values[1], m_values[0]);
    if (tuples == 0)
        firstTupleValid = valid;
    ++tuples;
    if (valid) {
        TrackPointRecord r;
        r.longitude = m_values[0];
        r.latitude = m_values[1];
        r.altitude = m_fields >= 3 && m_valid[2] ? m_values[2] : 0;
        trackcoordinates::appendRecord(records, m_used, r);
    } else {
        ++skipped;
    }
    m_fields = 0;
    m_valid[0] = m_valid[1] = m_valid[2] = false;
    m_inTuple = false;
    m_afterComma = false;
    m_spaceAfterField = false;
}

void SpeedListParser::feed(QStringView text)
{
    if (!text.isEmpty())
        sawText = true;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u';') {
            // An empty entry adds a speed too, so the later ones keep their place in the list.
            endEntry();
            continue;
        }
        m_entryOpen = true;
        if (c == u',')
            m_firstPart = false;
        else if (m_firstPart && m_length < int(sizeof m_field))
            m_field[m_length++] = fieldByte(c);
    }
}

void SpeedListParser::finish()
{
    // After a closing ';' nothing is open, so "3,0;4,0;" gives two speeds and not three.
    if (m_entryOpen)
        endEntry();
}

void SpeedListParser::endEntry()
{
    speeds.push_back(float(numberOf(m_field, m_length).value_or(0)));
    m_length = 0;
    m_firstPart = true;
    m_entryOpen = false;
}

namespace trackcoordinates {

bool readGxCoord(QStringView text, TrackPointRecord &out)
{
    char buffer[256];
    qsizetype n = 0;
    for (const QChar ch : text) {
        if (n >= qsizetype(sizeof buffer))
            break;
        buffer[n++] = fieldByte(ch.unicode());
    }
    return readGxCoord(std::string_view(buffer, std::size_t(n)), out);
}

bool readGxCoord(std::string_view latin1, TrackPointRecord &out)
{
    // The first 256 characters, as the text form reads them; a byte no number has stays one.
    const char *p = latin1.data();
    const char *end = p + std::min<std::size_t>(latin1.size(), 256);
    double values[3] = {0, 0, 0};
    int read = 0;
    for (; read < 3; ++read) {
        while (p < end && (isSpace(char16_t(*p)) || *p == ','))
            ++p;
        const std::optional<double> value = KmlText::takeNumber(p, end);
        if (!value)
            break;
        values[read] = *value;
    }
    // Two numbers are enough, the altitude then stays 0; out is written only once the position has
    // passed.
    if (read < 2 || !isValidPosition(values[1], values[0]))
        return false;
    out.longitude = values[0];
    out.latitude = values[1];
    out.altitude = values[2];
    return true;
}

} // namespace trackcoordinates
