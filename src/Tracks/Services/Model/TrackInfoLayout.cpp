/*
 * Builds the texts of one track list row and derives the row height from the wrapped route text.
 * The track is held weakly, so the texts fall back to a default when it is gone. One route variant
 * looks up district names by id and caches the result; the other uses the track's own districts
 * and is rebuilt on each call. Both height methods store into the same route size, which therefore
 * belongs to whichever route was measured last.
 */
#include "Tracks/Services/Model/TrackInfoLayout.h"

#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Localization.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace {

bool isValidString(const QString &text)
{
    return !text.trimmed().isEmpty();
}

QSizeF measure(const QString &text, double width)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    const QFontMetricsF metrics(font);
    // The height limit of 1e6 is effectively endless, so only the width forces a wrap. The result
    // fits only text drawn in this same font and size.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, float(width), 1e6), Qt::TextWordWrap, text);
    return bounds.size();
}

QString arrow(const QString &from, const QString &to)
{
    // Both names go in with a single arg call, so a "%2" inside the first name is not replaced by
    // the second.
    return QStringLiteral("%1 → %2").arg(from, to);
}

} // namespace

std::optional<QString> TrackInfoLayout::distanceString() const
{
    if (const KorvaTrackInfoPtr track = trackInfo())
        return track->distanceString();
    // An empty track supplies the text, so a missing track reads the same as a newly created one.
    return KorvaTrackInfo::create()->distanceString();
}

std::optional<QString> TrackInfoLayout::durationString() const
{
    const KorvaTrackInfoPtr track = trackInfo();
    // A zero time gives the zero text only if both place names are empty as well; with either name
    // set it falls through to no text.
    if (!track || (track->totalTime() == 0 && track->endPosName().isEmpty() && track->startPosName().isEmpty()))
        return KRLocalizedString(QStringLiteral("0小时0分"));
    // Fractions of a second are cut. 3725 gives h = 1 and m = 125 / 60 = 2; below 60 seconds both
    // are 0 and no text is returned.
    const long long d = (long long)track->totalTime();
    const long long h = d / 3600;
    const long long m = (d - 3600 * h) / 60;
    // The localized text serves as the printf format, so every translation must keep the same
    // number of %lld conversions, in the same order.
    auto format = [](const char *key, auto... values) {
        return QString::asprintf(KRLocalizedString(QString::fromUtf8(key)).toUtf8().constData(), values...);
    };
    if (h >= 1)
        return format("%lld小时%lld分", h, m);
    if (m >= 1)
        return format("%lld分", m);
    return std::nullopt;
}

QString TrackInfoLayout::beginTimeString() const
{
    const KorvaTrackInfoPtr track = trackInfo();
    if (!track || !track->startTime().isValid())
        return {};
    return track->startTime().toLocalTime().toString(QStringLiteral("yyyy-M-d h:mm"));
}

QString TrackInfoLayout::routeString()
{
    // A non-blank cached or preset route wins, and setTrackInfo does not clear it. The arrow makes
    // even two empty names non-blank, so that result is cached too.
    if (isValidString(m_routeString))
        return m_routeString;
    const KorvaTrackInfoPtr track = trackInfo();
    if (!track)
        return m_routeString;
    // The lookup may be unset; the place names then stand without a district.
    const auto &names = TrackModelServices::shared().cityAndContryForId;
    const QString s = names ? names(track->startDistrictId()) : QString();
    const QString e = names ? names(track->endDistrictId()) : QString();
    const QString a = track->startPosName();
    const QString b = track->endPosName();
    const QString from = s.isEmpty() ? a : QStringLiteral("%1(%2)").arg(a, s);
    const QString to = e.isEmpty() ? b : QStringLiteral("%1(%2)").arg(b, e);
    m_routeString = arrow(from, to);
    return m_routeString;
}

std::optional<QString> TrackInfoLayout::getDistrictName(const std::optional<TrackDistrict> &district)
{
    if (!district)
        return std::nullopt;
    const bool city = !district->cityName.isEmpty();
    const bool county = !district->countyName.isEmpty();
    if (city && county)
        return QStringLiteral("%1 %2").arg(district->cityName, district->countyName);
    if (city)
        return district->cityName;
    // A county without a city gives no name.
    return std::nullopt;
}

QString TrackInfoLayout::routeString2()
{
    const KorvaTrackInfoPtr track = trackInfo();
    // An unnamed end shows as unknown even when its district is known. Name A with city B and
    // county C becomes "A(B C)".
    auto part = [](const QString &name, const std::optional<TrackDistrict> &district) {
        if (name.isEmpty())
            return KRLocalizedString(QStringLiteral("未知"));
        const std::optional<QString> area = getDistrictName(district);
        return area && !area->isEmpty() ? QStringLiteral("%1(%2)").arg(name, *area) : name;
    };
    const QString from = track ? part(track->startPosName(), track->startDistrict()) : part({}, {});
    const QString to = track ? part(track->endPosName(), track->endDistrict()) : part({}, {});
    m_routeString2 = arrow(from, to);
    return m_routeString2;
}

float TrackInfoLayout::cellHeight()
{
    const QString route = routeString();
    if (!isValidString(route))
        return 100;
    // The text wraps at 375 - 20 = 355; a measured height of 20 gives a row of 120. The early
    // return above leaves the stored size as it was.
    m_routeSize = measure(route, kMainScreenWidth - 20);
    return float(m_routeSize.height() + 100);
}

float TrackInfoLayout::cellHeight2()
{
    const QString route = routeString2();
    if (!isValidString(route))
        return 65;
    // Here the wrap width is 375 - 99 = 276, so the same route may need more lines than in
    // cellHeight.
    m_routeSize = measure(route, kMainScreenWidth - 26 - 48 - 5 - 20);
    return float(m_routeSize.height() + 65);
}
