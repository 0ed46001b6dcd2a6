/*
 * Maps colour names to fixed values and hands them out as QColor or as style sheet text.
 * systemColor() holds the table for the enum and systemColorCss() reads through it, so a changed
 * value reaches both forms. The scene colours are a separate set, built once and shared by
 * reference.
 */
#include "Platform/UI/SystemColors.h"

namespace platform {

QColor systemColor(SystemColor color)
{
    // With no default label, compilers that check enum switches can report an enumerator left out.
    // A value outside the enum falls through to an invalid QColor.
    switch (color) {
    case SystemColor::Blue: return QColor(0, 122, 255);
    case SystemColor::BlueHalo: return QColor(0, 122, 255, 90);
    case SystemColor::Red: return QColor(255, 59, 48);
    case SystemColor::Green: return QColor(76, 217, 100);
    case SystemColor::Grey: return QColor(142, 142, 147);
    case SystemColor::SwitchOff: return QColor(229, 229, 234);
    // one unit apart in the old literals (200 for separators, 199 for chevrons); one is kept
    case SystemColor::Separator: return QColor(200, 199, 204);
    case SystemColor::Chevron: return QColor(199, 199, 204);
    case SystemColor::SelectedCell: return QColor(217, 217, 217);
    case SystemColor::SectionHeaderText: return QColor(109, 109, 114);
    case SystemColor::SectionHeaderBackground: return QColor(247, 247, 247);
    case SystemColor::GroupedBackground: return QColor(239, 239, 244);
    case SystemColor::BarTint: return QColor(248, 248, 248);
    case SystemColor::UnselectedTab: return QColor(146, 146, 146);
    case SystemColor::ProgressTrack: return QColor(182, 182, 182);
    case SystemColor::BarHairline: return QColor(0, 0, 0, 40);
    case SystemColor::PickerLine: return QColor(0, 0, 0, 50);
    case SystemColor::ScrollIndicator: return QColor(0, 0, 0, 90);
    // The fourth number is alpha on a scale of 0 to 255: 102 / 255 is 40 % opaque.
    case SystemColor::AlertBackdrop: return QColor(0, 0, 0, 102);
    case SystemColor::PageIndicator: return QColor(255, 255, 255, 90);
    case SystemColor::MapBackground: return QColor(238, 235, 228);
    case SystemColor::MapBackgroundDark: return QColor(52, 56, 60);
    case SystemColor::MapPin: return QColor(230, 45, 45);
    case SystemColor::MapPinSelected: return QColor(176, 20, 20);
    case SystemColor::MapPlateRim: return QColor(0, 0, 0, 60);
    case SystemColor::MapPlate: return QColor(255, 255, 255, 230);
    case SystemColor::MapMarker: return QColor(220, 40, 40);
    case SystemColor::MapMarkerInactive: return QColor(120, 120, 120);
    case SystemColor::MapInk: return QColor(40, 40, 40);
    case SystemColor::BannerBackground: return QColor(0, 0, 0, 153);
    case SystemColor::AlertCard: return QColor(248, 248, 248, 245);
    case SystemColor::AlertButtonPressed: return QColor(0, 0, 0, 20);
    case SystemColor::AlertButtonDisabled: return QColor(0, 0, 0, 60);
    case SystemColor::Yellow: return QColor(255, 204, 0);
    case SystemColor::StartupBrand: return QColor(54, 166, 108);
    case SystemColor::StartupNavigationBar: return QColor(43, 154, 88);
    }
    return {};
}

QString systemColorCss(SystemColor color)
{
    const QColor c = systemColor(color);
    // name() writes "#rrggbb" and drops the alpha, so it serves opaque colours: Red gives
    // "#ff3b30".
    if (c.alpha() == 255)
        return c.name();
    // Alpha goes out as an integer from 0 to 255, which Qt style sheets accept, not as the
    // fraction of web CSS: BlueHalo becomes "rgba(0, 122, 255, 90)".
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

const SimulatedSceneColours &simulatedSceneColours()
{
    // The values fill the struct in declaration order: four skies, then sun, cloud, far hills,
    // near hills and ground. All are QColor, so reordering the fields would swap colours without a
    // compile error.
    static const SimulatedSceneColours colours{
        QColor(0xec, 0xd6, 0xbe), QColor(0xfa, 0xf0, 0xe4), QColor(0x5c, 0x9e, 0xde), QColor(0xc4, 0xe2, 0xf8),
        QColor(0xff, 0xd6, 0x5c), QColor(255, 255, 255, 0xdc), QColor(0x60, 0x80, 0x94), QColor(0x3a, 0x7a, 0x4a),
        QColor(0x2c, 0x5c, 0x38),
    };
    return colours;
}

} // namespace platform
