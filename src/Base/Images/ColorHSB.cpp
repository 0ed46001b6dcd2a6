/*
 * Converts colours between QColor, HSB values, packed numbers and hex text, and does simple
 * arithmetic on them. Most conversions first pass a colour-model check that turns away CMYK and
 * invalid colours, then work on fractions from 0 to 1. What a refused colour yields differs by
 * method: zeros, nothing, or the input colour unchanged.
 */
#include "Base/Helpers/Interpolation.h"
#include "Base/Images/ColorHSB.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to nearest, so 0.5 becomes 128; clamping keeps a channel from spilling into its
// neighbour's bits when packed.
quint32 channel(double value)
{
    return quint32(std::lround(Interpolation::clamp01(value) * 255));
}

} // namespace

int ColorHSB::colorSpaceModel(const QColor &color)
{
    switch (color.spec()) {
    case QColor::Invalid:
        return -1;
    case QColor::Cmyk:
        return 2;
    default:
        return 1;
    }
}

QString ColorHSB::colorSpaceString(const QColor &color)
{
    return colorSpaceString(colorSpaceModel(color));
}

QString ColorHSB::colorSpaceString(int model)
{
    static const char *const names[] = {
        "kCGColorSpaceModelUnknown", "kCGColorSpaceModelMonochrome", "kCGColorSpaceModelRGB",
        "kCGColorSpaceModelCMYK",    "kCGColorSpaceModelLab",        "kCGColorSpaceModelDeviceN",
        "kCGColorSpaceModelIndexed", "kCGColorSpaceModelPattern",
    };
    // The table starts at model -1, hence the shift by one in the lookup; this check keeps the
    // index between 0 and 7.
    if (model < -1 || model > 6)
        return QStringLiteral("Not a valid color space");
    return QString::fromLatin1(names[model + 1]);
}

bool ColorHSB::canProvideRGBComponents(const QColor &color)
{
    const int model = colorSpaceModel(color);
    return model == 0 || model == 1;
}

double ColorHSB::red(const QColor &color)
{
    return color.redF();
}

double ColorHSB::green(const QColor &color)
{
    return color.greenF();
}

double ColorHSB::blue(const QColor &color)
{
    return color.blueF();
}

double ColorHSB::white(const QColor &color)
{
    return color.redF();
}

// Each output pointer may be null. When the result is false no output has been written, so callers
// must test it before reading them.
bool ColorHSB::red(const QColor &color, double *r, double *g, double *b, double *a)
{
    if (!canProvideRGBComponents(color))
        return false;
    const QColor rgb = color.toRgb();
    if (r)
        *r = rgb.redF();
    if (g)
        *g = rgb.greenF();
    if (b)
        *b = rgb.blueF();
    if (a)
        *a = rgb.alphaF();
    return true;
}

// Hue is a fraction of the full circle, not degrees. A refused colour gives the same zeros as
// black.
HSBType ColorHSB::HSB(const QColor &color)
{
    if (!canProvideRGBComponents(color))
        return {};
    const QColor rgb = color.toRgb();
    const float r = float(rgb.redF());
    const float g = float(rgb.greenF());
    const float b = float(rgb.blueF());
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    // A grey has no hue, and returning here keeps the divisions by d below from dividing by zero.
    if (max == min)
        return {0, 0, max};
    const float d = max - min;
    float h;
    // The smallest channel picks the third of the circle. Orange (1, 0.5, 0) has blue smallest: 1
    // - 0.5 / 1 = 0.5, and 0.5 / 6 is about 0.083. Pure red comes out as 6 / 6 = 1, not 0.
    if (r == min)
        h = 3 - (g - b) / d;
    else if (g == min)
        h = 5 - (b - r) / d;
    else
        h = 1 - (r - g) / d;
    return {h / 6, d / max, max};
}

// Packs red, green and blue from high to low: (1, 0.5, 0) gives 0xFF8000. A refused colour gives
// 0, the same as black.
quint32 ColorHSB::rgbHex(const QColor &color)
{
    double r, g, b, a;
    if (!red(color, &r, &g, &b, &a))
        return 0;
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

quint32 ColorHSB::rgbaHex(const QColor &color)
{
    // The alpha is or-ed in unscaled, as the stored colour texts carry it.
    return rgbHex(color) | quint32(std::lround(Interpolation::clamp01(alpha(color))));
}

QString ColorHSB::hexStringFromColor(const QColor &color)
{
    return QString::asprintf("%08lX", static_cast<unsigned long>(rgbaHex(color)));
}

std::optional<QString> ColorHSB::hexString(const QColor &color)
{
    if (!canProvideRGBComponents(color))
        return std::nullopt;
    const QColor rgb = color.toRgb();
    // The order is alpha, red, green, blue. The colour channels are cut down here rather than
    // rounded, so 0.5 is written 7f where rgbHex gives 80.
    return QString::asprintf("0x%02lx%02x%02x%02x", static_cast<unsigned long>(alpha(color) * 255 + 0.5),
                             int(rgb.redF() * 255), int(rgb.greenF() * 255), int(rgb.blueF() * 255));
}

std::optional<QColor> ColorHSB::colorFromHexRGB(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString digits = text;
    if (digits.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    quint64 value = 0;
    for (QChar c : digits) {
        // The range test comes first because std::isxdigit is only defined for values that fit an
        // unsigned char.
        const int digit = (c.unicode() < 128 && std::isxdigit(c.unicode())) ? QString(c).toInt(nullptr, 16) : -1;
        // Reading ends at the first character that is no hex digit; a text that starts with one
        // gives black, not an empty result.
        if (digit < 0)
            break;
        value = qMin<quint64>(value * 16 + quint64(digit), 0xFFFFFFFFull); // a 32-bit scan saturates
    }
    // Only the low 24 bits count, so a leading alpha byte is dropped and the colour is opaque.
    return QColor::fromRgbF(float(((value >> 16) & 0xFF) / 255.0), float(((value >> 8) & 0xFF) / 255.0),
                            float((value & 0xFF) / 255.0), 1.0f);
}

// The plain average of all four channels, alpha included; the first colour comes back when either
// one is refused.
QColor ColorHSB::appendMaskRGBColor(const QColor &color, const QColor &other)
{
    double r1, g1, b1, a1, r2, g2, b2, a2;
    if (!red(color, &r1, &g1, &b1, &a1) || !red(other, &r2, &g2, &b2, &a2))
        return color;
    return QColor::fromRgbF(float((r1 + r2) / 2), float((g1 + g2) / 2), float((b1 + b2) / 2), float((a1 + a2) / 2));
}

// Alpha is multiplied too, so a factor of 0.5 also makes an opaque colour half transparent.
// Factors above 1 stop at full channels.
QColor ColorHSB::colorByMutilFactor(const QColor &color, double factor)
{
    double r, g, b, a;
    if (!red(color, &r, &g, &b, &a))
        return color;
    return QColor::fromRgbF(float(Interpolation::clamp01(r * factor)), float(Interpolation::clamp01(g * factor)), float(Interpolation::clamp01(b * factor)),
                            float(Interpolation::clamp01(a * factor)));
}
