#pragma once

#include <QColor>
#include <QString>
#include <optional>

struct HSBType
{
    float hue = 0;
    float saturation = 0;
    float brightness = 0;
};

// Colour arithmetic and the stored text forms of colours. Colour-space models: -1 unknown,
// 0 monochrome, 1 RGB, 2 CMYK; every RGB, HSV and HSL colour counts as RGB, an invalid one as
// unknown.
class ColorHSB
{
public:
    static HSBType HSB(const QColor &color);
    static int colorSpaceModel(const QColor &color);
    static QString colorSpaceString(const QColor &color);
    static QString colorSpaceString(int model);
    static bool canProvideRGBComponents(const QColor &color);
    static double red(const QColor &color);
    static double green(const QColor &color);
    static double blue(const QColor &color);
    static double white(const QColor &color);
    static double alpha(const QColor &color) { return 1.0; }
    static bool red(const QColor &color, double *r, double *g, double *b, double *a);
    static quint32 rgbHex(const QColor &color);
    static quint32 rgbaHex(const QColor &color);
    // Eight upper-case digits: "00", then red, green, blue with the lowest bit set (stored data).
    static QString hexStringFromColor(const QColor &color);
    static std::optional<QString> hexString(const QColor &color);
    static std::optional<QColor> colorFromHexRGB(const QString &text);
    static QColor appendMaskRGBColor(const QColor &color, const QColor &other);
    static QColor colorByMutilFactor(const QColor &color, double factor);
};
