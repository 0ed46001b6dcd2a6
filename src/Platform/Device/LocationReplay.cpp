#include "Platform/Device/LocationReplay.h"

#include "Platform/Foundation/Clock.h"

#include <QFile>
#include <QLoggingCategory>
#include <QXmlStreamReader>

#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcLocation)

namespace platform {

namespace {
// A receiver's accuracy is about its dilution of precision times the range error of a
// consumer receiver; a file that gives neither is taken as an ordinary fix.
constexpr double kRangeError = 5.0;
constexpr double kUnknownAccuracy = 10.0;
constexpr double kKnots = 1852.0 / 3600.0;

// One fix being read, its missing values still open.
struct RawFix
{
    double latitude = 0, longitude = 0;
    std::optional<double> altitude, hdop, speed, course;
    QDateTime time;
};

double bearing(const LocationCoordinate2D &from, const LocationCoordinate2D &to)
{
    const double p1 = from.latitude * M_PI / 180, p2 = to.latitude * M_PI / 180;
    const double dl = (to.longitude - from.longitude) * M_PI / 180;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    return std::fmod(std::atan2(y, x) * 180 / M_PI + 360, 360);
}

// Speed and course the file left out come from the step from the previous fix.
LocationList finish(const QList<RawFix> &raw)
{
    LocationList out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const RawFix &f = raw[i];
        const LocationCoordinate2D coordinate{f.latitude, f.longitude};
        double speed = f.speed.value_or(-1), course = f.course.value_or(-1);
        if (i > 0 && (!f.speed || !f.course)) {
            const RawFix &p = raw[i - 1];
            const Location here(coordinate, 0, 0, 0, -1, -1, {});
            const Location before({p.latitude, p.longitude}, 0, 0, 0, -1, -1, {});
            const double seconds = p.time.msecsTo(f.time) / 1000.0;
            const double metres = here.distanceFromLocation(before);
            if (!f.speed && seconds > 0)
                speed = metres / seconds;
            if (!f.course && metres > 0)
                course = bearing(before.coordinate(), coordinate);
        }
        const double horizontal = f.hdop ? *f.hdop * kRangeError : kUnknownAccuracy;
        const double vertical = f.altitude ? horizontal * 1.5 : -1;
        out.append(Location(coordinate, f.altitude.value_or(0), horizontal, vertical, course, speed, f.time));
    }
    return out;
}

bool checksumOk(QByteArrayView sentence, QByteArrayView *body)
{
    // sentence starts after '$'; a checksum, when present, is '*' and two hex digits.
    const qsizetype star = sentence.lastIndexOf('*');
    if (star < 0) {
        *body = sentence;
        return true;
    }
    *body = sentence.first(star);
    bool ok = false;
    const int expected = QByteArray(sentence.sliced(star + 1).trimmed().data(), sentence.sliced(star + 1).trimmed().size()).toInt(&ok, 16);
    if (!ok || sentence.size() - star - 1 < 2)
        return false;
    unsigned char sum = 0;
    for (char c : *body)
        sum ^= static_cast<unsigned char>(c);
    return sum == expected;
}

// ddmm.mmmm with a hemisphere letter.
std::optional<double> nmeaAngle(const QByteArray &value, const QByteArray &hemisphere, int degreeDigits)
{
    if (value.size() <= degreeDigits)
        return std::nullopt;
    bool okDegrees = false, okMinutes = false;
    const double degrees = value.left(degreeDigits).toDouble(&okDegrees);
    const double minutes = value.mid(degreeDigits).toDouble(&okMinutes);
    if (!okDegrees || !okMinutes || minutes >= 60)
        return std::nullopt;
    double angle = degrees + minutes / 60;
    if (hemisphere == "S" || hemisphere == "W")
        angle = -angle;
    else if (hemisphere != "N" && hemisphere != "E")
        return std::nullopt;
    return angle;
}

std::optional<double> nmeaNumber(const QByteArray &value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

std::optional<QTime> nmeaTime(const QByteArray &value)
{
    if (value.size() < 6)
        return std::nullopt;
    const int h = value.left(2).toInt(), m = value.mid(2, 2).toInt();
    const double s = value.mid(4).toDouble();
    QTime t(h, m, int(s), int(std::lround((s - std::floor(s)) * 1000)) % 1000);
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

// Collects the sentences of one epoch (one time of day) into one fix.
class NmeaReader
{
public:
    void sentence(const QList<QByteArray> &f)
    {
        const QByteArray type = f[0].size() >= 5 ? f[0].right(3) : QByteArray();
        if (type == "RMC" && f.size() >= 10)
            rmc(f);
        else if (type == "GGA" && f.size() >= 10)
            gga(f);
    }

    QList<RawFix> fixes()
    {
        flush();
        return m_fixes;
    }

private:
    void rmc(const QList<QByteArray> &f)
    {
        const auto time = nmeaTime(f[1]);
        if (!time || f[2] != "A")
            return;
        const QDate date = QDate::fromString(QString::fromLatin1(f[9]), QStringLiteral("ddMMyy")).addYears(100);
        if (date.isValid())
            m_date = date;
        RawFix *fix = epoch(*time);
        if (!position(f[3], f[4], f[5], f[6], fix))
            return;
        if (const auto knots = nmeaNumber(f[7]))
            fix->speed = *knots * kKnots;
        fix->course = nmeaNumber(f[8]);
    }

    void gga(const QList<QByteArray> &f)
    {
        const auto time = nmeaTime(f[1]);
        if (!time || f[6].isEmpty() || f[6] == "0")
            return;
        RawFix *fix = epoch(*time);
        if (!position(f[2], f[3], f[4], f[5], fix))
            return;
        fix->hdop = nmeaNumber(f[8]);
        fix->altitude = nmeaNumber(f[9]);
    }

    bool position(const QByteArray &lat, const QByteArray &ns, const QByteArray &lon, const QByteArray &ew, RawFix *fix)
    {
        const auto latitude = nmeaAngle(lat, ns, 2);
        const auto longitude = nmeaAngle(lon, ew, 3);
        if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
            return false;
        fix->latitude = *latitude;
        fix->longitude = *longitude;
        m_hasPosition = true;
        return true;
    }

    RawFix *epoch(const QTime &time)
    {
        if (!m_time || *m_time != time) {
            flush();
            m_time = time;
            m_current = RawFix{};
            m_hasPosition = false;
        }
        return &m_current;
    }

    void flush()
    {
        if (!m_time || !m_hasPosition)
            return;
        // Files of GGA only carry no date; the order of the fixes is all that matters then.
        QDateTime stamp(m_date.isValid() ? m_date : QDate(2000, 1, 1), *m_time, Qt::UTC);
        while (!m_fixes.isEmpty() && stamp < m_fixes.last().time)
            stamp = stamp.addDays(1); // past midnight without a new date
        m_current.time = stamp;
        m_fixes.append(m_current);
        m_hasPosition = false;
    }

    QList<RawFix> m_fixes;
    RawFix m_current;
    std::optional<QTime> m_time;
    QDate m_date;
    bool m_hasPosition = false;
};

class GpxReader
{
public:
    explicit GpxReader(const QByteArray &data)
        : m_xml(data)
    {
    }

    std::optional<QList<RawFix>> read(QString *error)
    {
        if (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"gpx")
                gpx();
            else
                m_xml.raiseError(QStringLiteral("not a GPX file"));
        }
        if (!m_xml.hasError() && m_tracks.isEmpty() && m_routes.isEmpty() && m_waypoints.isEmpty())
            m_xml.raiseError(QStringLiteral("the file holds no point"));
        if (m_xml.hasError()) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(m_xml.errorString());
            return std::nullopt;
        }
        QList<RawFix> points = !m_tracks.isEmpty() ? m_tracks : !m_routes.isEmpty() ? m_routes : m_waypoints;
        // Points without a time follow the one before a second later.
        QDateTime last(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
        for (RawFix &p : points) {
            if (!p.time.isValid())
                p.time = last.addSecs(1);
            last = p.time;
        }
        return points;
    }

private:
    void gpx()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"trk")
                container(u"trkseg", u"trkpt", m_tracks);
            else if (m_xml.name() == u"rte")
                points(u"rtept", m_routes);
            else if (m_xml.name() == u"wpt")
                point(m_waypoints);
            else
                m_xml.skipCurrentElement();
        }
    }

    void container(QStringView segment, QStringView pointName, QList<RawFix> &out)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == segment)
                points(pointName, out);
            else
                m_xml.skipCurrentElement();
        }
    }

    void points(QStringView pointName, QList<RawFix> &out)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == pointName)
                point(out);
            else
                m_xml.skipCurrentElement();
        }
    }

    void point(QList<RawFix> &out)
    {
        RawFix fix;
        bool okLat = false, okLon = false;
        fix.latitude = m_xml.attributes().value(QLatin1String("lat")).toDouble(&okLat);
        fix.longitude = m_xml.attributes().value(QLatin1String("lon")).toDouble(&okLon);
        if (!okLat || !okLon || !LocationCoordinate2D{fix.latitude, fix.longitude}.isValid()) {
            m_xml.raiseError(QStringLiteral("a point without a valid lat and lon"));
            return;
        }
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == u"ele")
                fix.altitude = number();
            else if (name == u"time")
                fix.time = QDateTime::fromString(m_xml.readElementText().trimmed(), Qt::ISODateWithMs).toUTC();
            else if (name == u"hdop")
                fix.hdop = number();
            else if (name == u"speed")
                fix.speed = number();
            else if (name == u"course")
                fix.course = number();
            else
                m_xml.skipCurrentElement();
        }
        out.append(fix);
    }

    std::optional<double> number()
    {
        bool ok = false;
        const double d = m_xml.readElementText().trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }

    QXmlStreamReader m_xml;
    QList<RawFix> m_tracks, m_routes, m_waypoints;
};
} // namespace

LocationReplay::LocationReplay(LocationList fixes, double speedFactor, QObject *parent)
    : LocationSource(parent)
    , m_fixes(std::move(fixes))
    , m_speedFactor(speedFactor > 0 && std::isfinite(speedFactor) ? speedFactor : 1.0)
{
}

LocationReplay::~LocationReplay()
{
    if (m_pending)
        RunLoop::main().cancel(m_pending);
}

std::unique_ptr<LocationReplay> LocationReplay::fromFile(const QString &path, double speedFactor, QString *error)
{
    auto fixes = readFile(path, error);
    if (!fixes)
        return nullptr;
    return std::make_unique<LocationReplay>(std::move(*fixes), speedFactor);
}

std::optional<LocationList> LocationReplay::readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    QString why;
    const bool xml = data.trimmed().startsWith('<');
    auto fixes = xml ? parseGpx(data, &why) : parseNmea(data, &why);
    if (!fixes && error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return fixes;
}

std::optional<LocationList> LocationReplay::parseNmea(const QByteArray &data, QString *error)
{
    NmeaReader reader;
    int skipped = 0;
    for (const QByteArray &rawLine : data.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype dollar = line.indexOf('$');
        if (dollar < 0)
            continue;
        QByteArrayView body;
        if (!checksumOk(QByteArrayView(line).sliced(dollar + 1), &body)) {
            ++skipped;
            continue;
        }
        reader.sentence(body.toByteArray().split(','));
    }
    if (skipped)
        qCInfo(lcLocation) << "skipped" << skipped << "NMEA sentences with a bad checksum";
    LocationList fixes = finish(reader.fixes());
    if (fixes.isEmpty()) {
        if (error)
            *error = QStringLiteral("no valid RMC or GGA fix");
        return std::nullopt;
    }
    return fixes;
}

std::optional<LocationList> LocationReplay::parseGpx(const QByteArray &data, QString *error)
{
    GpxReader reader(data);
    auto raw = reader.read(error);
    if (!raw)
        return std::nullopt;
    return finish(*raw);
}

void LocationReplay::startUpdatingLocation()
{
    if (m_running)
        return;
    m_running = true;
    deliverNext();
}

void LocationReplay::stopUpdatingLocation()
{
    m_running = false;
    if (m_pending)
        RunLoop::main().cancel(m_pending);
    m_pending = 0;
}

void LocationReplay::deliverNext()
{
    m_pending = 0;
    if (!m_running || isFinished())
        return;
    const Location &recorded = m_fixes[m_next];
    Location live = recorded;
    live.setTimestamp(Clock::now());
    ++m_next;
    QPointer<LocationReplay> self(this);
    emit locationsUpdated({live});
    if (!self || !m_running)
        return;
    if (isFinished()) {
        m_running = false;
        emit finished();
        return;
    }
    const double gap = std::max(0.0, recorded.timestamp().msecsTo(m_fixes[m_next].timestamp()) / 1000.0);
    m_pending = RunLoop::main().schedule(gap / m_speedFactor, [this] { deliverNext(); }, RunLoopMode::Common, this);
}

} // namespace platform
