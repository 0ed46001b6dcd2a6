/*
 * Holds the application's colours: color() maps a role to a fixed value, and css() writes a role
 * or a ready colour as text for a Qt style sheet. roles() lists the roles in the order of the
 * switch, for code that walks through them all. Three further lists hold colours that are picked
 * by position instead of by role. Nothing here changes at run time, so a role gives the same
 * colour on every call, whatever the widget or its state.
 */
#include "Controls/Style/Palette.h"

namespace Palette {

// The switch has no default, so a compiler that checks enum switches can point out a role without
// a colour. Several roles share a value or differ by a few steps; callers choose by role, and a
// colour cannot be traced back to the role it came from.
QColor color(PaletteRole role)
{
    switch (role) {
    // The greens are separate values, not computed from one another, so a new Brand does not carry
    // over to the rest. BrandDisabled is the same green at alpha 128, about half, and has to be
    // changed along with it; BrandDeep is translucent too, at 230 of 255.
    case PaletteRole::Brand: return QColor(54, 166, 108);
    case PaletteRole::BrandPressed: return QColor(127, 183, 154);
    case PaletteRole::BrandDisabled: return QColor(54, 166, 108, 128);
    case PaletteRole::BrandSelected: return QColor(43, 160, 97);
    case PaletteRole::BrandAccent: return QColor(49, 167, 107);
    case PaletteRole::BrandDark: return QColor(30, 153, 87);
    case PaletteRole::BrandDeep: return QColor(40, 130, 85, 230);
    case PaletteRole::BrandPale: return QColor(162, 216, 189);
    // Both search bars fill their whole rectangle with this. It is opaque, so the fill hides
    // whatever lies beneath; with an alpha below 255 the parent would show through the bar.
    case PaletteRole::NavigationBar: return QColor(43, 154, 88);
    case PaletteRole::TabBar: return QColor(51, 52, 53);
    case PaletteRole::LaunchBackground: return QColor(43, 138, 94);
    case PaletteRole::SwipeAction: return QColor(52, 199, 89);
    case PaletteRole::Highlight: return QColor(255, 240, 2);
    // The greys that follow are not sorted by brightness: Text at 51 comes before TextBlack at 33,
    // and TextPale at 196 before DisabledText at 190. A role's place in the switch therefore says
    // nothing about how dark it is. Some are slightly tinted, such as SystemGrey, whose blue is
    // 147 against 142 for red and green.
    case PaletteRole::Text: return QColor(51, 51, 51);
    case PaletteRole::TextBlack: return QColor(33, 33, 33);
    case PaletteRole::TextInk: return QColor(26, 26, 26);
    case PaletteRole::TextTitleDark: return QColor(34, 34, 34);
    case PaletteRole::TextDark: return QColor(60, 60, 60);
    case PaletteRole::TextDarkGrey: return QColor(64, 64, 64);
    case PaletteRole::TextDeep: return QColor(68, 68, 68);
    case PaletteRole::TextCharcoal: return QColor(70, 70, 70);
    case PaletteRole::TextHeavy: return QColor(77, 77, 77);
    case PaletteRole::TextMid: return QColor(80, 80, 80);
    case PaletteRole::TextSubtle: return QColor(85, 85, 85);
    case PaletteRole::IconInkDark: return QColor(96, 96, 96);
    case PaletteRole::FigureText: return QColor(100, 100, 100);
    case PaletteRole::SecondaryTextDark: return QColor(102, 102, 102);
    case PaletteRole::TextLoadMore: return QColor(104, 104, 104);
    case PaletteRole::ToggleTitle: return QColor(104, 104, 102);
    case PaletteRole::IconInkSoft: return QColor(110, 110, 110);
    case PaletteRole::SecondaryTextMid: return QColor(120, 120, 120);
    case PaletteRole::SecondaryTextCool: return QColor(120, 120, 128);
    case PaletteRole::SecondaryTextGrey: return QColor(128, 128, 128);
    case PaletteRole::PlaceholderText: return QColor(131, 131, 131);
    case PaletteRole::TextHint: return QColor(136, 136, 136);
    case PaletteRole::TextMuted: return QColor(140, 140, 140);
    case PaletteRole::SystemGrey: return QColor(142, 142, 147);
    case PaletteRole::IconInkLight: return QColor(150, 150, 150);
    case PaletteRole::SecondaryText: return QColor(153, 153, 153);
    case PaletteRole::HintText: return QColor(160, 160, 160);
    case PaletteRole::TertiaryText: return QColor(170, 170, 170);
    case PaletteRole::TextFaint: return QColor(178, 178, 178);
    case PaletteRole::TextPale: return QColor(196, 196, 196);
    case PaletteRole::DisabledText: return QColor(190, 190, 190);
    case PaletteRole::PlaceholderLight: return QColor(204, 204, 204);
    case PaletteRole::TextWarm: return QColor(165, 146, 121);
    case PaletteRole::TextWarmGrey: return QColor(173, 158, 144);
    // The same white as Surface, kept apart so that what is drawn on the brand colour and what
    // lies behind content can change separately. The search bars tint their icons with this role.
    case PaletteRole::OnBrand: return QColor(255, 255, 255);
    case PaletteRole::OnBrandDisabled: return QColor(255, 255, 255, 180);
    case PaletteRole::OnDarkText: return QColor(224, 224, 224);
    case PaletteRole::Link: return QColor(0, 122, 255);
    case PaletteRole::LinkDeep: return QColor(0, 122, 243);
    // Danger, DangerSoft and DangerIcon differ by 10 in one or two channels: in css() they come
    // out as #e6463c, #e63c3c and #e63c32. Replacing one with another changes the shade slightly.
    case PaletteRole::Danger: return QColor(230, 70, 60);
    case PaletteRole::DangerSoft: return QColor(230, 60, 60);
    case PaletteRole::DangerIcon: return QColor(230, 60, 50);
    case PaletteRole::DangerMuted: return QColor(201, 93, 83);
    case PaletteRole::Badge: return QColor(232, 64, 54);
    case PaletteRole::RouteEnd: return QColor(220, 50, 50);
    case PaletteRole::Warning: return QColor(244, 175, 97);
    case PaletteRole::AccentOrange: return QColor(255, 158, 5);
    case PaletteRole::ProgressBar: return QColor(255, 140, 0);
    case PaletteRole::Success: return QColor(76, 217, 100);
    case PaletteRole::LoadedBadge: return QColor(131, 177, 98);
    case PaletteRole::PriceTag: return QColor(242, 156, 6);
    case PaletteRole::Price: return QColor(238, 63, 83);
    case PaletteRole::Separator: return QColor(211, 211, 211);
    case PaletteRole::SeparatorLight: return QColor(220, 220, 220);
    case PaletteRole::SeparatorCool: return QColor(228, 234, 234);
    case PaletteRole::SeparatorPale: return QColor(229, 230, 231);
    case PaletteRole::SeparatorAlert: return QColor(220, 220, 225);
    // fromRgbF() takes fractions from 0 to 1, so this is a grey of about 230 at alpha 204. QColor
    // stores such a fraction more finely than a whole number from 0 to 255, so the result may
    // compare unequal to a QColor built from the rounded channels. Compare roles, or the rounded
    // channels, rather than mixing the two forms.
    case PaletteRole::SeparatorSetting: return QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.8f);
    case PaletteRole::Divider: return QColor(200, 200, 200);
    case PaletteRole::DividerSoft: return QColor(217, 217, 217);
    // The grey of DividerSoft at alpha 230, about nine tenths, so it takes on a little of what it
    // is drawn over.
    case PaletteRole::DockLine: return QColor(217, 217, 217, 230);
    case PaletteRole::BarLine: return QColor(222, 222, 222);
    case PaletteRole::RuleLine: return QColor::fromRgbF(0.8, 0.8, 0.8, 0.9);
    case PaletteRole::FieldLine: return QColor::fromRgbF(0.75, 0.75, 0.75);
    case PaletteRole::FieldLineSoft: return QColor::fromRgbF(0.75f, 0.75f, 0.75f, 0.9f);
    case PaletteRole::TagBorder: return QColor::fromRgbF(0.6, 0.6, 0.6, 0.6);
    case PaletteRole::Fill: return QColor(225, 225, 225);
    case PaletteRole::FillGrey: return QColor(210, 210, 210);
    case PaletteRole::SliderGroove: return QColor(208, 208, 208);
    case PaletteRole::FillControl: return QColor(200, 200, 205);
    case PaletteRole::FillControlLight: return QColor(235, 235, 240);
    // About 218 in each channel, and opaque, since fromRgbF() takes an alpha of 1 when none is
    // given.
    case PaletteRole::DisabledFill: return QColor::fromRgbF(0.854f, 0.854f, 0.854f);
    case PaletteRole::FillLight: return QColor(230, 230, 230);
    case PaletteRole::FillPanel: return QColor(235, 235, 235);
    case PaletteRole::FillFaint: return QColor(238, 238, 238);
    case PaletteRole::FillPale: return QColor(242, 242, 242);
    case PaletteRole::FillWhisper: return QColor(244, 244, 244);
    case PaletteRole::FieldBackground: return QColor(240, 240, 240);
    case PaletteRole::Background: return QColor(239, 239, 244);
    case PaletteRole::PageLight: return QColor(250, 250, 250);
    case PaletteRole::BarBackground: return QColor(248, 248, 248);
    case PaletteRole::ChatBackground: return QColor(246, 246, 246);
    case PaletteRole::Surface: return QColor(255, 255, 255);
    case PaletteRole::TabStrip: return QColor(247, 253, 253);
    case PaletteRole::Paper: return QColor(251, 247, 239);
    case PaletteRole::PaperBar: return QColor(251, 247, 236);
    case PaletteRole::PickerPanel: return QColor(214, 218, 224, 249);
    case PaletteRole::DarkBar: return QColor(22, 21, 20);
    case PaletteRole::Black: return QColor(0, 0, 0, 255);
    // Black veils whose alpha sets how much of the screen below survives. Over white, alpha 128
    // leaves 127 in each channel, while DimmingStrong at 204 leaves 51. As shares they run 50, 30,
    // 39, 40, 60, 70 and 80 percent down to DimmingStrong, so this order is not one of strength
    // either. DimmingChooser and DimmingPopup are dark greys instead of black, and so also lift
    // the darkest parts of what they cover.
    case PaletteRole::Dimming: return QColor(0, 0, 0, 128);
    case PaletteRole::DimmingLight: return QColor(0, 0, 0, 77);
    case PaletteRole::DimmingChip: return QColor(0, 0, 0, 100);
    case PaletteRole::DimmingAlert: return QColor(0, 0, 0, 102);
    case PaletteRole::DimmingPhoto: return QColor(0, 0, 0, 153);
    case PaletteRole::DimmingDeep: return QColor(0, 0, 0, 179);
    case PaletteRole::DimmingStrong: return QColor(0, 0, 0, 204);
    case PaletteRole::DimmingChooser: return QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0.6f);
    case PaletteRole::DimmingPopup: return QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.4f);
    // Black again, at about 55, 63 and 35 percent for the three shades and about a quarter for the
    // two shadows. Shadow and ShadowBar are only 4 alpha steps apart.
    case PaletteRole::Shade: return QColor(0, 0, 0, 140);
    case PaletteRole::ShadeMedium: return QColor(0, 0, 0, 160);
    case PaletteRole::ShadeLight: return QColor(0, 0, 0, 90);
    case PaletteRole::Shadow: return QColor(0, 0, 0, 60);
    case PaletteRole::ShadowBar: return QColor(0, 0, 0, 64);
    // Fully transparent yet still a valid colour, unlike the empty QColor at the end of this
    // method. Code that tests isValid(), as KitText::makeLabel() does, applies it instead of
    // falling back to a default.
    case PaletteRole::Clear: return QColor(0, 0, 0, 0);
    case PaletteRole::HudPlate: return QColor(153, 153, 153, 230);
    // White veils, from the strongest at alpha 235 down to FrostTrace at 30; FrostCard breaks the
    // row, being a light grey at alpha 230. What is seen depends on the ground: FrostGlow, the
    // highlighted title colour of the search bars, comes out near (149, 205, 172) over the
    // NavigationBar green (43, 154, 88).
    case PaletteRole::Frost: return QColor(255, 255, 255, 235);
    case PaletteRole::FrostPanel: return QColor(255, 255, 255, 230);
    case PaletteRole::FrostStrong: return QColor(255, 255, 255, 204);
    case PaletteRole::FrostHint: return QColor(255, 255, 255, 178);
    case PaletteRole::FrostLine: return QColor::fromRgbF(1, 1, 1, 0.667f);
    case PaletteRole::FrostMedium: return QColor(255, 255, 255, 153);
    case PaletteRole::FrostGlow: return QColor(255, 255, 255, 128);
    case PaletteRole::FrostFaint: return QColor(255, 255, 255, 90);
    case PaletteRole::FrostTrace: return QColor(255, 255, 255, 30);
    case PaletteRole::FrostCard: return QColor(230, 230, 230, 230);
    case PaletteRole::GuidanceLine: return QColor(85, 186, 92);
    // The cyan of ContourHighlight at half strength. CornerFill repeats CornerRim in the same way,
    // and SignalRedVeil repeats SignalRed, both at alpha 77, about 30 percent. A new hue has to go
    // into both roles of a pair.
    case PaletteRole::ContourLine: return QColor(0, 255, 255, 128);
    case PaletteRole::ContourHighlight: return QColor(0, 255, 255);
    case PaletteRole::RoadNetLine: return QColor(31, 156, 7);
    case PaletteRole::CornerRim: return QColor(209, 95, 246);
    case PaletteRole::CornerFill: return QColor(209, 95, 246, 77);
    case PaletteRole::NorthCornerFill: return QColor(255, 0, 0, 80);
    case PaletteRole::SignalRed: return QColor(255, 0, 0);
    case PaletteRole::SignalRedVeil: return QColor(255, 0, 0, 77);
    case PaletteRole::CompassTick: return QColor(0, 180, 246);
    case PaletteRole::CompassPlateNight: return QColor(51, 51, 51, 217);
    case PaletteRole::UserLocationArrow: return QColor(230, 50, 40);
    case PaletteRole::LocationFollow: return QColor(0, 150, 255);
    case PaletteRole::LocationFree: return QColor(70, 130, 200);
    case PaletteRole::LocationHeading: return QColor(46, 170, 90);
    case PaletteRole::LocationSearching: return QColor(240, 140, 30);
    case PaletteRole::ChartLine: return QColor(230, 140, 40);
    case PaletteRole::ChartSpeed: return QColor(245, 196, 18);
    case PaletteRole::SegmentIndicator: return QColor(52, 181, 229);
    case PaletteRole::LeaderName: return QColor(255, 153, 29);
    case PaletteRole::LeaderGold: return QColor(224, 178, 127);
    case PaletteRole::LeaderInfoBox: return QColor(244, 245, 246);
    case PaletteRole::LeaderTagFill: return QColor(253, 246, 243);
    case PaletteRole::LeaderTagInk: return QColor(251, 173, 126);
    case PaletteRole::LevelBadge: return QColor(188, 124, 134);
    case PaletteRole::LevelGold: return QColor(245, 212, 42);
    case PaletteRole::GoldLight: return QColor(214, 205, 102);
    case PaletteRole::Cream: return QColor(255, 252, 240);
    case PaletteRole::ServiceQQ: return QColor(18, 150, 219);
    case PaletteRole::ServiceWeChat: return QColor(26, 173, 25);
    case PaletteRole::ServiceWeibo: return QColor(230, 22, 45);
    case PaletteRole::ServiceMaple: return QColor(232, 120, 40);
    // The three sky colours grow lighter from top to bottom, and the near hill is darker than the
    // far one. A change to one of the five should keep these steps.
    case PaletteRole::IllustrationSkyTop: return QColor(28, 52, 74);
    case PaletteRole::IllustrationSkyMiddle: return QColor(64, 118, 118);
    case PaletteRole::IllustrationSkyBottom: return QColor(120, 160, 120);
    case PaletteRole::IllustrationHillFar: return QColor(40, 78, 70);
    case PaletteRole::IllustrationHillNear: return QColor(26, 52, 46);
    }
    // Reached only by a value outside the listed roles, such as a bad cast. The colour is invalid:
    // makeLabel() ignores it, while css() writes it as #000000.
    return {};
}

QString css(PaletteRole role)
{
    return css(color(role));
}

// Gives the shortest form that keeps the colour whole: Brand becomes #36a66c, BrandDisabled
// rgba(54, 166, 108, 128). The alpha is written from 0 to 255, which Qt style sheets read; CSS on
// the web expects a fraction from 0 to 1, so the text is meant for Qt.
QString css(const QColor &colour)
{
    const QColor &c = colour;
    // name() writes red, green and blue only, so a translucent colour sent this way would turn
    // opaque.
    if (c.alpha() == 255)
        return c.name();
    // Each arg() fills the lowest marker still left, so the calls must stay in the order red,
    // green, blue, alpha.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Written out by hand and built anew on each call. A new role needs its case in color() and its
// entry here; no compiler check covers this list, so a role left out would still have its colour
// but be missed by code that walks the list.
QList<PaletteRole> roles()
{
    return {
        PaletteRole::Brand, PaletteRole::BrandPressed, PaletteRole::BrandDisabled, PaletteRole::BrandSelected,
        PaletteRole::BrandAccent, PaletteRole::BrandDark, PaletteRole::BrandDeep, PaletteRole::BrandPale,
        PaletteRole::NavigationBar, PaletteRole::TabBar, PaletteRole::LaunchBackground,
        PaletteRole::SwipeAction, PaletteRole::Highlight, PaletteRole::Text, PaletteRole::TextBlack,
        PaletteRole::TextInk, PaletteRole::TextTitleDark, PaletteRole::TextDark, PaletteRole::TextDarkGrey,
        PaletteRole::TextDeep, PaletteRole::TextCharcoal, PaletteRole::TextHeavy, PaletteRole::TextMid,
        PaletteRole::TextSubtle, PaletteRole::IconInkDark, PaletteRole::FigureText,
        PaletteRole::SecondaryTextDark, PaletteRole::TextLoadMore, PaletteRole::ToggleTitle,
        PaletteRole::IconInkSoft, PaletteRole::SecondaryTextMid, PaletteRole::SecondaryTextCool,
        PaletteRole::SecondaryTextGrey, PaletteRole::PlaceholderText, PaletteRole::TextHint,
        PaletteRole::TextMuted, PaletteRole::SystemGrey, PaletteRole::IconInkLight,
        PaletteRole::SecondaryText, PaletteRole::HintText, PaletteRole::TertiaryText, PaletteRole::TextFaint,
        PaletteRole::TextPale, PaletteRole::DisabledText, PaletteRole::PlaceholderLight,
        PaletteRole::TextWarm, PaletteRole::TextWarmGrey, PaletteRole::OnBrand, PaletteRole::OnBrandDisabled,
        PaletteRole::OnDarkText, PaletteRole::Link, PaletteRole::LinkDeep, PaletteRole::Danger,
        PaletteRole::DangerSoft, PaletteRole::DangerIcon, PaletteRole::DangerMuted, PaletteRole::Badge,
        PaletteRole::RouteEnd, PaletteRole::Warning, PaletteRole::AccentOrange, PaletteRole::ProgressBar,
        PaletteRole::Success, PaletteRole::LoadedBadge, PaletteRole::PriceTag, PaletteRole::Price,
        PaletteRole::Separator, PaletteRole::SeparatorLight, PaletteRole::SeparatorCool,
        PaletteRole::SeparatorPale, PaletteRole::SeparatorAlert, PaletteRole::SeparatorSetting,
        PaletteRole::Divider, PaletteRole::DividerSoft, PaletteRole::DockLine, PaletteRole::BarLine,
        PaletteRole::RuleLine, PaletteRole::FieldLine, PaletteRole::FieldLineSoft, PaletteRole::TagBorder,
        PaletteRole::Fill, PaletteRole::FillGrey, PaletteRole::SliderGroove, PaletteRole::FillControl,
        PaletteRole::FillControlLight, PaletteRole::DisabledFill, PaletteRole::FillLight,
        PaletteRole::FillPanel, PaletteRole::FillFaint, PaletteRole::FillPale, PaletteRole::FillWhisper,
        PaletteRole::FieldBackground, PaletteRole::Background, PaletteRole::PageLight,
        PaletteRole::BarBackground, PaletteRole::ChatBackground, PaletteRole::Surface, PaletteRole::TabStrip,
        PaletteRole::Paper, PaletteRole::PaperBar, PaletteRole::PickerPanel, PaletteRole::DarkBar,
        PaletteRole::Black, PaletteRole::Dimming, PaletteRole::DimmingLight, PaletteRole::DimmingChip,
        PaletteRole::DimmingAlert, PaletteRole::DimmingPhoto, PaletteRole::DimmingDeep,
        PaletteRole::DimmingStrong, PaletteRole::DimmingChooser, PaletteRole::DimmingPopup,
        PaletteRole::Shade, PaletteRole::ShadeMedium, PaletteRole::ShadeLight, PaletteRole::Shadow,
        PaletteRole::ShadowBar, PaletteRole::Clear, PaletteRole::HudPlate, PaletteRole::Frost,
        PaletteRole::FrostPanel, PaletteRole::FrostStrong, PaletteRole::FrostHint, PaletteRole::FrostLine,
        PaletteRole::FrostMedium, PaletteRole::FrostGlow, PaletteRole::FrostFaint, PaletteRole::FrostTrace,
        PaletteRole::FrostCard, PaletteRole::GuidanceLine, PaletteRole::ContourLine,
        PaletteRole::ContourHighlight, PaletteRole::RoadNetLine, PaletteRole::CornerRim,
        PaletteRole::CornerFill, PaletteRole::NorthCornerFill, PaletteRole::SignalRed,
        PaletteRole::SignalRedVeil, PaletteRole::CompassTick, PaletteRole::CompassPlateNight,
        PaletteRole::UserLocationArrow, PaletteRole::LocationFollow, PaletteRole::LocationFree,
        PaletteRole::LocationHeading, PaletteRole::LocationSearching, PaletteRole::ChartLine,
        PaletteRole::ChartSpeed, PaletteRole::SegmentIndicator, PaletteRole::LeaderName,
        PaletteRole::LeaderGold, PaletteRole::LeaderInfoBox, PaletteRole::LeaderTagFill,
        PaletteRole::LeaderTagInk, PaletteRole::LevelBadge, PaletteRole::LevelGold, PaletteRole::GoldLight,
        PaletteRole::Cream, PaletteRole::ServiceQQ, PaletteRole::ServiceWeChat, PaletteRole::ServiceWeibo,
        PaletteRole::ServiceMaple, PaletteRole::IllustrationSkyTop, PaletteRole::IllustrationSkyMiddle,
        PaletteRole::IllustrationSkyBottom, PaletteRole::IllustrationHillFar,
        PaletteRole::IllustrationHillNear
    };
}

// Thirteen colours picked by position, so reordering them or inserting one in the middle recolours
// whatever uses the later positions; new ones belong at the end. The list is built on the first
// call and lives until the program ends, so callers can hold the reference. An index has to stay
// below size().
const QList<QColor> &pointTypeColours()
{
    static const QList<QColor> colours = {
        QColor(120, 130, 140), QColor(92, 124, 220), QColor(236, 120, 60), QColor(214, 88, 140),
        QColor(54, 166, 108), QColor(150, 100, 210), QColor(80, 150, 200), QColor(200, 160, 40),
        QColor(60, 170, 170), QColor(190, 70, 70), QColor(230, 90, 90), QColor(140, 120, 90),
        QColor(70, 110, 170)
    };
    return colours;
}

// Ten colours under the same rules, starting with the brand green. That green is written out as
// numbers in all three lists, so changing PaletteRole::Brand leaves them as they are.
const QList<QColor> &resultTrackColours()
{
    static const QList<QColor> colours = {
        QColor(54, 166, 108), QColor(30, 136, 229), QColor(142, 68, 173), QColor(243, 156, 18),
        QColor(0, 150, 136), QColor(121, 85, 72), QColor(96, 125, 139), QColor(233, 30, 99),
        QColor(63, 81, 181), QColor(139, 195, 74)
    };
    return colours;
}

// Ten colours, given mostly as fractions; the fourth is the brand green in whole numbers. The
// three-argument fromRgbF() makes them opaque, so css() gives each of them in the short # form.
const QList<QColor> &gradientButtonColours()
{
    static const QList<QColor> colours = {
        QColor::fromRgbF(0.978f, 0.25f, 0.28f), QColor::fromRgbF(0.853f, 0.422f, 0), QColor::fromRgbF(0.986f, 0.78f, 0), QColor(54, 166, 108),
        QColor::fromRgbF(0.182f, 0.694f, 0.53f), QColor::fromRgbF(0.194f, 0.509f, 0.852f), QColor::fromRgbF(0.371f, 0.257f, 0.755f), QColor::fromRgbF(0.908f, 0.926f, 0.932f),
        QColor::fromRgbF(0.518f, 0.582f, 0.586f), QColor::fromRgbF(0.126f, 0.126f, 0.126f)
    };
    return colours;
}

} // namespace Palette
