#include "Controls/Style/Palette.h"

namespace Palette {

QColor color(PaletteRole role)
{
    switch (role) {
    case PaletteRole::Brand: return QColor(54, 166, 108);
    case PaletteRole::BrandPlate: return QColor(54, 166, 108, 220);
    case PaletteRole::BrandChartFill: return QColor(54, 166, 108, 110);
    case PaletteRole::NavigationBar: return QColor(43, 154, 88);
    case PaletteRole::BrandDeep: return QColor(40, 130, 85, 230);
    case PaletteRole::BrandChosen: return QColor(43, 160, 97);
    case PaletteRole::BrandResult: return QColor(47, 165, 104);
    case PaletteRole::BrandSoft: return QColor(96, 185, 140);
    case PaletteRole::BrandPale: return QColor(162, 216, 189);
    case PaletteRole::BrandMist: return QColor(175, 218, 196);
    case PaletteRole::BrandMuted: return QColor(127, 174, 145);
    case PaletteRole::BrandBright: return QColor(83, 215, 106);
    case PaletteRole::LaunchBackground: return QColor(43, 138, 94);
    case PaletteRole::TabBar: return QColor(51, 52, 53);
    case PaletteRole::SwipeAction: return QColor(52, 199, 89);
    case PaletteRole::BrandPressed: return QColor(127, 183, 154);
    case PaletteRole::BrandTarget: return QColor(117, 179, 141);
    case PaletteRole::BrandCalendar: return QColor(49, 167, 107);
    case PaletteRole::BrandTimeline: return QColor(194, 225, 220);
    case PaletteRole::BrandGuide: return QColor(155, 217, 0);
    case PaletteRole::BrandRadar: return QColor(34, 213, 171);
    case PaletteRole::BrandLime: return QColor(143, 207, 87);
    case PaletteRole::BrandPressedDeep: return QColor(44, 140, 90);
    case PaletteRole::BrandWash: return QColor(232, 246, 238);
    case PaletteRole::BrandWashLight: return QColor(234, 246, 240);
    case PaletteRole::BrandProvider: return QColor(30, 153, 87);
    case PaletteRole::BrandButtonPressed: return QColor(43, 133, 86);
    case PaletteRole::BrandDisabled: return QColor(54, 166, 108, 128);
    case PaletteRole::BrandSage: return QColor(147, 193, 162);
    case PaletteRole::LoginLime: return QColor(157, 215, 91);
    case PaletteRole::RecordingYellow: return QColor(255, 240, 2);
    case PaletteRole::SportListLine: return QColor(225, 224, 230);
    case PaletteRole::SportListAccent: return QColor(128, 208, 184);
    case PaletteRole::Text: return QColor(51, 51, 51);
    case PaletteRole::TextDark: return QColor(60, 60, 60);
    case PaletteRole::TextDarkGrey: return QColor(64, 64, 64);
    case PaletteRole::TextCharcoal: return QColor(70, 70, 70);
    case PaletteRole::TextSubtle: return QColor(85, 85, 85);
    case PaletteRole::TextMid: return QColor(80, 80, 80);
    case PaletteRole::IconInk: return QColor(90, 90, 90);
    case PaletteRole::IconInkDark: return QColor(96, 96, 96);
    case PaletteRole::TextTotals: return QColor(100, 100, 100);
    case PaletteRole::SecondaryTextDark: return QColor(102, 102, 102);
    case PaletteRole::IconInkSoft: return QColor(110, 110, 110);
    case PaletteRole::SecondaryTextMid: return QColor(120, 120, 120);
    case PaletteRole::SecondaryTextCool: return QColor(120, 120, 128);
    case PaletteRole::SecondaryTextGrey: return QColor(128, 128, 128);
    case PaletteRole::PlaceholderText: return QColor(131, 131, 131);
    case PaletteRole::SecondaryText: return QColor(153, 153, 153);
    case PaletteRole::IconInkLight: return QColor(150, 150, 150);
    case PaletteRole::HintText: return QColor(160, 160, 160);
    case PaletteRole::TertiaryText: return QColor(170, 170, 170);
    case PaletteRole::IconInkPale: return QColor(180, 180, 180);
    case PaletteRole::DisabledText: return QColor(190, 190, 190);
    case PaletteRole::PlaceholderLight: return QColor(204, 204, 204);
    case PaletteRole::TextOnBrandDim: return QColor(173, 158, 144);
    case PaletteRole::Attention: return QColor(255, 128, 0);
    case PaletteRole::TextBlack: return QColor(33, 33, 33);
    case PaletteRole::QuestionText: return QColor(45, 82, 46);
    case PaletteRole::TextButtonDark: return QColor(81, 82, 79);
    case PaletteRole::TextMuted: return QColor(140, 140, 140);
    case PaletteRole::SearchIcon: return QColor(142, 142, 147);
    case PaletteRole::NoticeText: return QColor::fromRgbF(0.125f, 0.73f, 1.0f, 1.0f);
    case PaletteRole::PickerTitle: return QColor::fromRgbF(0.5, 0.5, 0.5);
    case PaletteRole::TagText: return QColor::fromRgbF(0.3, 0.3, 0.3);
    case PaletteRole::OnBrand: return QColor(255, 255, 255);
    case PaletteRole::TextInk: return QColor(26, 26, 26);
    case PaletteRole::TextTitleDark: return QColor(34, 34, 34);
    case PaletteRole::TextDeep: return QColor(68, 68, 68);
    case PaletteRole::TextHeavy: return QColor(77, 77, 77);
    case PaletteRole::TextLoadMore: return QColor(104, 104, 104);
    case PaletteRole::TextHint: return QColor(136, 136, 136);
    case PaletteRole::TextFaint: return QColor(178, 178, 178);
    case PaletteRole::TextWarm: return QColor(165, 146, 121);
    case PaletteRole::LeaderName: return QColor(255, 153, 29);
    case PaletteRole::PrivacyText: return QColor(109, 108, 95);
    case PaletteRole::InfoLink: return QColor(123, 183, 227);
    case PaletteRole::LinkTerrain: return QColor(9, 102, 225);
    case PaletteRole::OnBrandDisabled: return QColor(255, 255, 255, 180);
    case PaletteRole::Danger: return QColor(230, 70, 60);
    case PaletteRole::DangerDeep: return QColor(220, 70, 60);
    case PaletteRole::DangerSoft: return QColor(230, 60, 60);
    case PaletteRole::DangerMark: return QColor(230, 40, 40);
    case PaletteRole::DangerPin: return QColor(220, 50, 50);
    case PaletteRole::DangerIcon: return QColor(230, 60, 50);
    case PaletteRole::DangerLocation: return QColor(230, 50, 40);
    case PaletteRole::DangerMapPin: return QColor(226, 60, 50);
    case PaletteRole::DangerBadge: return QColor(232, 64, 54);
    case PaletteRole::DangerButton: return QColor(249, 64, 71);
    case PaletteRole::DangerStroke: return QColor(255, 0, 0);
    case PaletteRole::DangerStrokeDark: return QColor(160, 30, 30);
    case PaletteRole::DangerStrokeDeep: return QColor(170, 30, 30);
    case PaletteRole::DangerTranslucent: return QColor(255, 0, 0, 77);
    case PaletteRole::NorthCornerFill: return QColor(255, 0, 0, 80);
    case PaletteRole::Remove: return QColor(212, 111, 99);
    case PaletteRole::RecordStop: return QColor(204, 112, 87);
    case PaletteRole::Warning: return QColor(244, 175, 97);
    case PaletteRole::WarningOrange: return QColor(255, 158, 5);
    case PaletteRole::WarningStrong: return QColor(255, 140, 0);
    case PaletteRole::Success: return QColor(76, 217, 100);
    case PaletteRole::Link: return QColor(0, 122, 255);
    case PaletteRole::LinkDeep: return QColor(0, 122, 243);
    case PaletteRole::DialHot: return QColor(244, 80, 49);
    case PaletteRole::DialCool: return QColor(113, 206, 74);
    case PaletteRole::DangerAttention: return QColor::fromRgbF(1, 0.276, 0.32, 1);
    case PaletteRole::DangerLight: return QColor(255, 90, 90);
    case PaletteRole::DownloadOrange: return QColor(255, 149, 0);
    case PaletteRole::Separator: return QColor(211, 211, 211);
    case PaletteRole::SeparatorLight: return QColor(220, 220, 220);
    case PaletteRole::SeparatorCool: return QColor(228, 234, 234);
    case PaletteRole::SeparatorPale: return QColor(229, 230, 231);
    case PaletteRole::FillLight: return QColor(230, 230, 230);
    case PaletteRole::SeparatorAlert: return QColor(220, 220, 225);
    case PaletteRole::Divider: return QColor(200, 200, 200);
    case PaletteRole::DividerSoft: return QColor(217, 217, 217);
    case PaletteRole::Fill: return QColor(225, 225, 225);
    case PaletteRole::FillGrey: return QColor(210, 210, 210);
    case PaletteRole::FillCool: return QColor(210, 210, 214);
    case PaletteRole::FillControl: return QColor(200, 200, 205);
    case PaletteRole::FillControlLight: return QColor(235, 235, 240);
    case PaletteRole::FillBubble: return QColor(214, 214, 214);
    case PaletteRole::FillPanel: return QColor(235, 235, 235);
    case PaletteRole::FillStrip: return QColor(242, 242, 242);
    case PaletteRole::FillTabBar: return QColor(244, 244, 244);
    case PaletteRole::SeparatorWarm: return QColor(238, 239, 239);
    case PaletteRole::DialTrack: return QColor(209, 209, 209);
    case PaletteRole::FieldLine: return QColor::fromRgbF(0.75, 0.75, 0.75);
    case PaletteRole::FieldLineSoft: return QColor::fromRgbF(0.75f, 0.75f, 0.75f, 0.9f);
    case PaletteRole::SeparatorSetting: return QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.8f);
    case PaletteRole::SeparatorSwitching: return QColor::fromRgbF(0.85f, 0.85f, 0.85f);
    case PaletteRole::SeparatorChats: return QColor::fromRgbF(0.933, 0.933, 0.933);
    case PaletteRole::RuleLine: return QColor::fromRgbF(0.8, 0.8, 0.8, 0.9);
    case PaletteRole::TagBorder: return QColor::fromRgbF(0.6, 0.6, 0.6, 0.6);
    case PaletteRole::DisabledFill: return QColor::fromRgbF(0.854f, 0.854f, 0.854f);
    case PaletteRole::FillContainer: return QColor::fromRgbF(0.9f, 0.9f, 0.9f);
    case PaletteRole::HighlightedCell: return QColor::fromRgbF(0.92f, 0.92f, 0.92f);
    case PaletteRole::FieldBackground: return QColor(240, 240, 240);
    case PaletteRole::FieldRimWarm: return QColor(220, 214, 200);
    case PaletteRole::SliderGroove: return QColor(208, 208, 208);
    case PaletteRole::DisabledGrey: return QColor(191, 191, 191);
    case PaletteRole::Background: return QColor(239, 239, 244);
    case PaletteRole::SportBackground: return QColor(237, 234, 244);
    case PaletteRole::PageLight: return QColor(250, 250, 250);
    case PaletteRole::BarBackground: return QColor(248, 248, 248);
    case PaletteRole::TabStrip: return QColor(247, 253, 253);
    case PaletteRole::Paper: return QColor(251, 247, 239);
    case PaletteRole::PaperBar: return QColor(251, 247, 236);
    case PaletteRole::Note: return QColor(255, 244, 205);
    case PaletteRole::NoteRim: return QColor(236, 200, 110);
    case PaletteRole::Cream: return QColor(255, 252, 240);
    case PaletteRole::GuideBackground: return QColor::fromRgbF(0.917, 0.917, 0.917);
    case PaletteRole::PageDownload: return QColor::fromRgbF(0.972, 0.972, 0.972);
    case PaletteRole::PictureBackground: return QColor::fromRgbF(0.95, 0.95, 0.95);
    case PaletteRole::ChartBackground: return QColor::fromRgbF(0.96, 0.96, 0.96);
    case PaletteRole::PickerPanel: return QColor(214, 218, 224, 249);
    case PaletteRole::Dimming: return QColor(0, 0, 0, 128);
    case PaletteRole::DimmingLight: return QColor(0, 0, 0, 77);
    case PaletteRole::DimmingAlert: return QColor(0, 0, 0, 102);
    case PaletteRole::DimmingStrong: return QColor(0, 0, 0, 204);
    case PaletteRole::DimmingDeep: return QColor(0, 0, 0, 179);
    case PaletteRole::DimmingPhoto: return QColor(0, 0, 0, 153);
    case PaletteRole::DimmingPanel: return QColor(0, 0, 0, 150);
    case PaletteRole::DimmingShot: return QColor(20, 20, 20, 150);
    case PaletteRole::Shade: return QColor(0, 0, 0, 140);
    case PaletteRole::ShadeMedium: return QColor(0, 0, 0, 160);
    case PaletteRole::ShadeSoft: return QColor(0, 0, 0, 110);
    case PaletteRole::ShadeLight: return QColor(0, 0, 0, 90);
    case PaletteRole::Shadow: return QColor(0, 0, 0, 60);
    case PaletteRole::ShadowBar: return QColor(0, 0, 0, 64);
    case PaletteRole::ShadowFaint: return QColor(0, 0, 0, 51);
    case PaletteRole::Clear: return QColor(0, 0, 0, 0);
    case PaletteRole::Black: return QColor(0, 0, 0, 255);
    case PaletteRole::Frost: return QColor(255, 255, 255, 235);
    case PaletteRole::FrostPanel: return QColor(255, 255, 255, 230);
    case PaletteRole::FrostStrong: return QColor(255, 255, 255, 204);
    case PaletteRole::FrostStroke: return QColor(255, 255, 255, 200);
    case PaletteRole::FrostHint: return QColor(255, 255, 255, 178);
    case PaletteRole::FrostMedium: return QColor(255, 255, 255, 153);
    case PaletteRole::FrostGlow: return QColor(255, 255, 255, 128);
    case PaletteRole::FrostDim: return QColor(255, 255, 255, 110);
    case PaletteRole::FrostFaint: return QColor(255, 255, 255, 90);
    case PaletteRole::FrostTrace: return QColor(255, 255, 255, 30);
    case PaletteRole::NoticePanel: return QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.3f);
    case PaletteRole::ChatMention: return QColor(0, 0, 255);
    case PaletteRole::ChatNoticeAction: return QColor(62, 147, 255);
    case PaletteRole::MemberShareTag: return QColor(255, 195, 121);
    case PaletteRole::DimmingChooser: return QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0.6f);
    case PaletteRole::DimmingSoft: return QColor::fromRgbF(0, 0, 0, 0.3f);
    case PaletteRole::DimmingPopup: return QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.4f);
    case PaletteRole::FrostGrey: return QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.92f);
    case PaletteRole::FrostLine: return QColor::fromRgbF(1, 1, 1, 0.667f);
    case PaletteRole::FrostPlaceholder: return QColor::fromRgbF(1, 1, 1, 0.9f);
    case PaletteRole::FrostPressed: return QColor::fromRgbF(1, 1, 1, 0.5f);
    case PaletteRole::GuidePageIndicator: return QColor::fromRgbF(0.5, 0.5, 0.5, 0.6);
    case PaletteRole::ProgressGlow: return QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.9f);
    case PaletteRole::DimmingSport: return QColor(0, 0, 0, 178);
    case PaletteRole::FrostSnapshot: return QColor(255, 255, 255, 187);
    case PaletteRole::DimmingArea: return QColor(0, 0, 0, 171);
    case PaletteRole::DimmingChip: return QColor(0, 0, 0, 100);
    case PaletteRole::HudPlate: return QColor(153, 153, 153, 230);
    case PaletteRole::FrostCard: return QColor(230, 230, 230, 230);
    case PaletteRole::FrostButtonBorder: return QColor(230, 230, 230, 128);
    case PaletteRole::FrostTraceGrey: return QColor(230, 230, 230, 51);
    case PaletteRole::FrostCaption: return QColor(255, 255, 255, 170);
    case PaletteRole::FrostBadge: return QColor(255, 255, 255, 191);
    case PaletteRole::FrostFill: return QColor(255, 255, 255, 40);
    case PaletteRole::FrostBorder: return QColor(255, 255, 255, 160);
    case PaletteRole::FrostWhisper: return QColor(255, 255, 255, 26);
    case PaletteRole::CompassPlate: return QColor(255, 255, 255, 217);
    case PaletteRole::CompassPlateDark: return QColor(51, 51, 51, 217);
    case PaletteRole::TerrainArea: return QColor(45, 148, 176, 77);
    case PaletteRole::CornerRim: return QColor(209, 95, 246);
    case PaletteRole::CornerFill: return QColor(209, 95, 246, 77);
    case PaletteRole::CompassTick: return QColor(0, 180, 246);
    case PaletteRole::GuidanceLine: return QColor(85, 186, 92);
    case PaletteRole::ContourLine: return QColor(0, 255, 255, 128);
    case PaletteRole::ContourHighlight: return QColor(0, 255, 255);
    case PaletteRole::ContourHighlightStandard: return QColor(47, 49, 248);
    case PaletteRole::RoadNetLine: return QColor(31, 156, 7);
    case PaletteRole::RoadNetSatellite: return QColor(249, 175, 85);
    case PaletteRole::ChartLine: return QColor(230, 140, 40);
    case PaletteRole::ChartMax: return QColor(250, 0, 0);
    case PaletteRole::ChartMid: return QColor(255, 255, 0);
    case PaletteRole::ChartMin: return QColor(0, 255, 0);
    case PaletteRole::SegmentIndicator: return QColor(52, 181, 229);
    case PaletteRole::LocationFollow: return QColor(0, 150, 255);
    case PaletteRole::LocationFree: return QColor(70, 130, 200);
    case PaletteRole::LocationGreen: return QColor(46, 170, 90);
    case PaletteRole::LocationOrange: return QColor(240, 140, 30);
    case PaletteRole::RecordedOverlay: return QColor(128, 0, 128);
    case PaletteRole::ChartSpeed: return QColor(245, 196, 18);
    case PaletteRole::ChartAltitude: return QColor(123, 201, 65);
    case PaletteRole::ChartLineSpeed: return QColor(62, 131, 1);
    case PaletteRole::ChartLineAltitude: return QColor(157, 45, 0);
    case PaletteRole::ClusterUnique: return QColor::fromRgbF(0.497f, 0.649f, 0.0f);
    case PaletteRole::ClusterBadge: return QColor::fromRgbF(0.151f, 0.569f, 0.437f);
    case PaletteRole::AccuracyFill: return QColor::fromRgbF(8 / 255.0, 182 / 255.0, 1.0, 0.15);
    case PaletteRole::MovingGreen: return QColor::fromRgbF(0.251f, 0.912f, 0.525f);
    case PaletteRole::ChartAltitudeLine: return QColor::fromRgbF(0.522f, 0.805f, 0.313f);
    case PaletteRole::ChartSpeedLine: return QColor::fromRgbF(0.961f, 0.756f, 0.036f);
    case PaletteRole::ScaleShadow: return QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.9f);
    case PaletteRole::ContourLineDefault: return QColor::fromRgbF(0, 1, 1, 0.5);
    case PaletteRole::IconBlue: return QColor(70, 140, 230);
    case PaletteRole::IconBlueApp: return QColor(51, 102, 255);
    case PaletteRole::IconBlueSky: return QColor(0, 153, 255);
    case PaletteRole::IconGreenApp: return QColor(34, 177, 76);
    case PaletteRole::IconOrange: return QColor(255, 165, 0);
    case PaletteRole::IconRose: return QColor(230, 80, 90);
    case PaletteRole::IconBrown: return QColor(60, 40, 20);
    case PaletteRole::IconMale: return QColor(64, 148, 240);
    case PaletteRole::IconFemale: return QColor(244, 110, 160);
    case PaletteRole::IconTile: return QColor(66, 133, 214);
    case PaletteRole::IconMusic: return QColor(236, 146, 38);
    case PaletteRole::IconVideo: return QColor(214, 76, 76);
    case PaletteRole::IconQQ: return QColor(18, 150, 219);
    case PaletteRole::IconWeChat: return QColor(26, 173, 25);
    case PaletteRole::IconWeibo: return QColor(230, 22, 45);
    case PaletteRole::IconMaple: return QColor(232, 120, 40);
    case PaletteRole::IconSun: return QColor(240, 160, 40);
    case PaletteRole::LoginSkyTop: return QColor(28, 52, 74);
    case PaletteRole::LoginSkyMiddle: return QColor(64, 118, 118);
    case PaletteRole::LoginSkyBottom: return QColor(120, 160, 120);
    case PaletteRole::LoginHillFar: return QColor(40, 78, 70);
    case PaletteRole::LoginHillNear: return QColor(26, 52, 46);
    case PaletteRole::SportGroundTop: return QColor(40, 110, 80);
    case PaletteRole::SportGroundBottom: return QColor(20, 60, 45);
    case PaletteRole::SportLover: return QColor(151, 212, 99);
    case PaletteRole::SportExpert: return QColor(245, 212, 42);
    case PaletteRole::SportFanatic: return QColor(248, 161, 40);
    case PaletteRole::ThumbSatelliteDark: return QColor(52, 82, 48);
    case PaletteRole::ThumbSatelliteMid: return QColor(95, 110, 70);
    case PaletteRole::ThumbSatelliteDeep: return QColor(60, 70, 50);
    case PaletteRole::ThumbSatelliteField: return QColor(120, 115, 90, 160);
    case PaletteRole::ThumbRoadYellow: return QColor(250, 220, 120);
    case PaletteRole::ThumbTerrainGround: return QColor(236, 232, 214);
    case PaletteRole::ThumbTerrainContour: return QColor(180, 150, 110);
    case PaletteRole::ThumbWater: return QColor(120, 170, 220);
    case PaletteRole::ThumbStandardGround: return QColor(242, 239, 233);
    case PaletteRole::ThumbPark: return QColor(200, 225, 190);
    case PaletteRole::ThumbLake: return QColor(170, 210, 240);
    case PaletteRole::ThumbTraffic: return QColor(240, 150, 60);
    case PaletteRole::ThumbCycleway: return QColor(60, 110, 220);
    case PaletteRole::MessagingAvatarUnknown: return QColor(176, 184, 192);
    case PaletteRole::MessagingAvatarTeam: return QColor(46, 155, 95);
    case PaletteRole::MessagingAvatarRoute: return QColor(224, 138, 30);
    case PaletteRole::SearchRowText: return QColor(101, 93, 79);
    case PaletteRole::IconRed: return QColor(226, 72, 60);
    case PaletteRole::IconOrangeMap: return QColor(245, 144, 30);
    case PaletteRole::IconBlueMap: return QColor(46, 132, 230);
    case PaletteRole::IconBlueSettings: return QColor(40, 120, 230);
    case PaletteRole::IconOrangeSettings: return QColor(240, 130, 40);
    case PaletteRole::IconOrangeTrack: return QColor(245, 166, 35);
    case PaletteRole::ToolBoxVeil: return QColor(0, 0, 0, 171);
    case PaletteRole::ToolBoxPanel: return QColor(255, 255, 255);
    case PaletteRole::ToolBoxGrid: return QColor(234, 234, 234);
    case PaletteRole::ToolBoxAlarmMark: return QColor(255, 128, 0);
    case PaletteRole::ToolPage: return QColor(40, 40, 40);
    case PaletteRole::CompassBar: return QColor(50, 50, 50);
    case PaletteRole::CompassBarValue: return QColor(224, 224, 224);
    case PaletteRole::SportGold: return QColor(167, 157, 109);
    case PaletteRole::SportGoldLight: return QColor(214, 205, 102);
    case PaletteRole::PlanBar: return QColor(22, 21, 20);
    case PaletteRole::PickerOk: return QColor(83, 179, 17);
    case PaletteRole::PickerPage: return QColor(255, 255, 255);
    case PaletteRole::PickerBar: return QColor(253, 253, 253);
    case PaletteRole::PickerBarLine: return QColor(222, 222, 222);
    case PaletteRole::PickerCell: return QColor(238, 238, 238);
    case PaletteRole::PickerCameraCell: return QColor(245, 245, 245);
    case PaletteRole::PickerHud: return QColor(85, 85, 85, 178);
    case PaletteRole::PickerPreviewBar: return QColor(34, 34, 34, 178);
    case PaletteRole::CameraRing: return QColor(37, 171, 56);
    case PaletteRole::CameraRingTrack: return QColor(255, 255, 255, 178);
    case PaletteRole::CameraShutter: return QColor(255, 0, 0);
    case PaletteRole::CameraFocus: return QColor(255, 102, 0);
    case PaletteRole::CameraDiscardPlate: return QColor(255, 255, 255, 128);
    case PaletteRole::PhotoPageBackground: return QColor::fromRgbF(0.15, 0.15, 0.15);
    case PaletteRole::ImageBrowserPage: return QColor(255, 255, 255);
    case PaletteRole::FeedCardPlate: return QColor::fromRgbF(0.97, 0.97, 0.97);
    case PaletteRole::FeedCardPressed: return QColor::fromRgbF(0.87, 0.87, 0.87);
    case PaletteRole::FeedCardIcon: return QColor(209, 209, 209);
    case PaletteRole::FeedCardUnavailable: return QColor(247, 247, 247);
    case PaletteRole::FeedShareToggle: return QColor(104, 104, 102);
    case PaletteRole::FeedLevelBadge: return QColor(188, 124, 134);
    case PaletteRole::FeedCommentCount: return QColor::fromRgbF(0.75, 0.75, 0.75);
    case PaletteRole::FeedRowIcon: return QColor(209, 209, 209);
    case PaletteRole::FeedAddFriend: return QColor(49, 167, 107);
    case PaletteRole::FeedPlaceText: return QColor(200, 200, 200);
    case PaletteRole::FeedRowCard: return QColor(255, 255, 255);
    case PaletteRole::FeedRowBorder: return QColor(210, 210, 210);
    case PaletteRole::FeedActionTitle: return QColor(181, 176, 162);
    case PaletteRole::FeedFeaturedMark: return QColor(255, 94, 93);
    case PaletteRole::FeedEntryTitle: return QColor::fromRgbF(0.75, 0.75, 0.75);
    case PaletteRole::FeedEntryBorder: return QColor::fromRgbF(0.83, 0.83, 0.83);
    case PaletteRole::FeedEntryPressed: return QColor::fromRgbF(0.9, 0.9, 0.9);
    case PaletteRole::FeedArticleFeaturedMark: return QColor(244, 195, 26);
    case PaletteRole::OverlayInk: return QColor(255, 255, 255);
    case PaletteRole::OverlayInkDim: return QColor(255, 255, 255, 128);
    case PaletteRole::OverlayBox: return QColor(0, 0, 0, 77);
    case PaletteRole::OverlayBar: return QColor(0, 0, 0, 204);
    case PaletteRole::CanvasMenuMask: return QColor(77, 77, 77);
    case PaletteRole::CanvasMenuPage: return QColor(255, 255, 255);
    case PaletteRole::CanvasMenuWell: return QColor(170, 170, 170);
    case PaletteRole::CanvasMenuPreview: return QColor(235, 235, 235);
    case PaletteRole::CanvasMenuBar: return QColor(0, 0, 0);
    case PaletteRole::CanvasMenuCancel: return QColor(170, 170, 170);
    case PaletteRole::UserHomeContent: return QColor(249, 250, 251);
    case PaletteRole::UserHomeRegion: return QColor(170, 170, 170);
    case PaletteRole::LeaderInfoBox: return QColor(244, 245, 246);
    case PaletteRole::LeaderTagFill: return QColor(253, 246, 243);
    case PaletteRole::LeaderTagInk: return QColor(251, 173, 126);
    case PaletteRole::LeaderScorePlate: return QColor::fromRgbF(1, 0.722, 0.302);
    case PaletteRole::FriendBarPlate: return QColor::fromRgbF(1, 1, 1, 0.98);
    case PaletteRole::FriendBarLine: return QColor::fromRgbF(0.85, 0.85, 0.85, 0.8);
    case PaletteRole::FriendBarWaiting: return QColor(142, 142, 147);
    case PaletteRole::DiscoverCoverGround: return QColor(240, 239, 244);
    case PaletteRole::DiscoverPriceTag: return QColor(242, 156, 6);
    case PaletteRole::DiscoverBandMarker: return QColor(100, 184, 83);
    case PaletteRole::DiscoverCardRule: return QColor(234, 234, 234);
    case PaletteRole::DiscoverMallTitle: return QColor(215, 181, 255);
    case PaletteRole::DiscoverSectionMark: return QColor(114, 189, 99);
    case PaletteRole::DiscoverDockLine: return QColor(217, 217, 217, 230);
    case PaletteRole::ShopTile: return QColor(255, 255, 255);
    case PaletteRole::ShopPrice: return QColor(238, 63, 83);
    case PaletteRole::ShopName: return QColor(85, 85, 85);
    case PaletteRole::ShopReferencePrice: return QColor(196, 196, 196);
    case PaletteRole::ShopCountdownBox: return QColor(102, 102, 102);
    case PaletteRole::ShopHeaderLine: return QColor(232, 238, 236);
    case PaletteRole::ShopListPaper: return QColor(251, 247, 236);
    case PaletteRole::ShopInk: return QColor(0, 0, 0);
    case PaletteRole::ShopFaintText: return QColor(196, 196, 196);
    case PaletteRole::ShopBarLine: return QColor::fromRgbF(0.85f, 0.85f, 0.85f);
    case PaletteRole::ShopTickerText: return QColor::fromRgbF(0.333f, 0.333f, 0.333f);
    case PaletteRole::ShopTickerLine: return QColor(232, 238, 236);
    case PaletteRole::ShopKnowledgeTag: return QColor(43, 154, 88, 153);
    case PaletteRole::ShopMoreTint: return QColor(131, 131, 131);
    case PaletteRole::ShopCardBorder: return QColor(200, 200, 200, 128);
    case PaletteRole::ShopSearchHeading: return QColor(65, 65, 65);
    case PaletteRole::ShopSearchHotStrip: return QColor(241, 239, 228);
    case PaletteRole::ShopSearchHotWord: return QColor(241, 242, 246);
    case PaletteRole::AdSkipPlate: return QColor(30, 30, 30, qRound(255 * 0.9 * 0.95));
    case PaletteRole::AdSkipTitle: return QColor(255, 255, 255, qRound(255 * 0.95));
    case PaletteRole::TeamLeaveButton: return QColor(201, 93, 83);
    case PaletteRole::TeamLoadedBadge: return QColor(131, 177, 98);
    case PaletteRole::TeamOwnBadge: return QColor(248, 176, 85);
    case PaletteRole::SosScreenBackground: return QColor::fromRgbF(0.19f, 0.19f, 0.19f);
    case PaletteRole::SosButton: return QColor::fromRgbF(0.1255f, 0.596f, 0.345f);
    case PaletteRole::SosButtonIdle: return QColor(142, 142, 147);
    case PaletteRole::SosButtonPressedTitle: return QColor(211, 211, 211);
    case PaletteRole::SosMicButton: return QColor(255, 128, 0);
    case PaletteRole::SosMicButtonSelected: return QColor::fromRgbF(0.6f, 0.6f, 0.6f);
    case PaletteRole::SosVerifyButton: return QColor(49, 164, 109);
    case PaletteRole::SosDeleteButton: return QColor(254, 43, 23);
    case PaletteRole::SosUnreadDot: return QColor(255, 59, 48);
    case PaletteRole::SosListBackground: return QColor::fromRgbF(0.92f, 0.92f, 0.92f);
    case PaletteRole::SosPinBubble: return QColor(255, 255, 255, 240);
    case PaletteRole::SosPinClear: return QColor(230, 60, 50);
    case PaletteRole::SosPinTitle: return QColor(64, 64, 64);
    case PaletteRole::HandMicListBackground: return QColor::fromRgbF(0.9f, 0.9f, 0.9f);
    case PaletteRole::HandMicGreyText: return QColor(128, 128, 128);
    case PaletteRole::HandMicLightGreyText: return QColor(170, 170, 170);
    case PaletteRole::HandMicUnconnected: return QColor(251, 225, 179);
    case PaletteRole::TeamMemberTrail: return QColor(62, 164, 225);
    case PaletteRole::TeamMemberToggle: return QColor(103, 186, 86);
    case PaletteRole::TeamMemberToggleOn: return QColor(245, 178, 83);
    case PaletteRole::ChatGround: return QColor(246, 246, 246);
    case PaletteRole::ConsultingGround: return QColor(250, 246, 231);
    case PaletteRole::ConsultingButton: return QColor(193, 193, 193);
    case PaletteRole::OutingLeaderGold: return QColor(224, 178, 127);
    case PaletteRole::OutingSignUpPending: return QColor(230, 170, 167);
    case PaletteRole::SignInRecordFlash: return QColor(103, 188, 89, 102);
    case PaletteRole::OutingStateOrange: return QColor(246, 166, 17);
    case PaletteRole::OutingTypeUnchosen: return QColor(168, 168, 168);
    case PaletteRole::OutingPlaceholderIcon: return QColor(115, 115, 115);
    case PaletteRole::OutingEditorMark: return QColor(173, 157, 135);
    case PaletteRole::OutingEditorText: return QColor(20, 20, 20);
    case PaletteRole::DimmingForm: return QColor(0, 0, 0, 153);
    }
    return {};
}

QString css(PaletteRole role)
{
    const QColor c = color(role);
    if (c.alpha() == 255)
        return c.name();
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QList<PaletteRole> roles()
{
    return {
        PaletteRole::Brand, PaletteRole::BrandPlate, PaletteRole::BrandChartFill, PaletteRole::NavigationBar,
        PaletteRole::BrandDeep, PaletteRole::BrandChosen, PaletteRole::BrandResult, PaletteRole::BrandSoft,
        PaletteRole::BrandPale, PaletteRole::BrandMist, PaletteRole::BrandMuted, PaletteRole::BrandBright,
        PaletteRole::LaunchBackground, PaletteRole::TabBar, PaletteRole::SwipeAction,
        PaletteRole::BrandPressed, PaletteRole::BrandTarget, PaletteRole::BrandCalendar,
        PaletteRole::BrandTimeline, PaletteRole::BrandGuide, PaletteRole::BrandRadar, PaletteRole::BrandLime,
        PaletteRole::BrandPressedDeep, PaletteRole::BrandWash, PaletteRole::BrandWashLight,
        PaletteRole::BrandProvider, PaletteRole::BrandButtonPressed, PaletteRole::BrandDisabled,
        PaletteRole::BrandSage, PaletteRole::LoginLime, PaletteRole::RecordingYellow,
        PaletteRole::SportListLine, PaletteRole::SportListAccent, PaletteRole::Text, PaletteRole::TextDark,
        PaletteRole::TextDarkGrey, PaletteRole::TextCharcoal, PaletteRole::TextSubtle, PaletteRole::TextMid,
        PaletteRole::IconInk, PaletteRole::IconInkDark, PaletteRole::TextTotals,
        PaletteRole::SecondaryTextDark, PaletteRole::IconInkSoft, PaletteRole::SecondaryTextMid,
        PaletteRole::SecondaryTextCool, PaletteRole::SecondaryTextGrey, PaletteRole::PlaceholderText,
        PaletteRole::SecondaryText, PaletteRole::IconInkLight, PaletteRole::HintText,
        PaletteRole::TertiaryText, PaletteRole::IconInkPale, PaletteRole::DisabledText,
        PaletteRole::PlaceholderLight, PaletteRole::TextOnBrandDim, PaletteRole::Attention,
        PaletteRole::TextBlack, PaletteRole::QuestionText, PaletteRole::TextButtonDark, PaletteRole::TextMuted, PaletteRole::SearchIcon,
        PaletteRole::NoticeText, PaletteRole::PickerTitle, PaletteRole::TagText, PaletteRole::OnBrand,
        PaletteRole::TextInk, PaletteRole::TextTitleDark, PaletteRole::TextDeep, PaletteRole::TextHeavy,
        PaletteRole::TextLoadMore, PaletteRole::TextHint, PaletteRole::TextFaint, PaletteRole::TextWarm,
        PaletteRole::LeaderName, PaletteRole::PrivacyText, PaletteRole::InfoLink, PaletteRole::LinkTerrain,
        PaletteRole::OnBrandDisabled, PaletteRole::Danger, PaletteRole::DangerDeep, PaletteRole::DangerSoft,
        PaletteRole::DangerMark, PaletteRole::DangerPin, PaletteRole::DangerIcon, PaletteRole::DangerLocation,
        PaletteRole::DangerMapPin, PaletteRole::DangerBadge, PaletteRole::DangerButton,
        PaletteRole::DangerStroke, PaletteRole::DangerStrokeDark, PaletteRole::DangerStrokeDeep,
        PaletteRole::DangerTranslucent, PaletteRole::NorthCornerFill, PaletteRole::Remove,
        PaletteRole::RecordStop, PaletteRole::Warning, PaletteRole::WarningOrange, PaletteRole::WarningStrong,
        PaletteRole::Success, PaletteRole::Link, PaletteRole::LinkDeep, PaletteRole::DialHot,
        PaletteRole::DialCool, PaletteRole::DangerAttention, PaletteRole::DangerLight,
        PaletteRole::DownloadOrange, PaletteRole::Separator, PaletteRole::SeparatorLight,
        PaletteRole::SeparatorCool, PaletteRole::SeparatorPale, PaletteRole::FillLight,
        PaletteRole::SeparatorAlert, PaletteRole::Divider, PaletteRole::DividerSoft, PaletteRole::Fill,
        PaletteRole::FillGrey, PaletteRole::FillCool, PaletteRole::FillControl, PaletteRole::FillControlLight,
        PaletteRole::FillBubble, PaletteRole::FillPanel, PaletteRole::FillStrip, PaletteRole::FillTabBar,
        PaletteRole::SeparatorWarm, PaletteRole::DialTrack, PaletteRole::FieldLine, PaletteRole::FieldLineSoft,
        PaletteRole::SeparatorSetting, PaletteRole::SeparatorSwitching, PaletteRole::SeparatorChats,
        PaletteRole::RuleLine,
        PaletteRole::TagBorder, PaletteRole::DisabledFill, PaletteRole::FillContainer,
        PaletteRole::HighlightedCell, PaletteRole::FieldBackground, PaletteRole::FieldRimWarm,
        PaletteRole::SliderGroove, PaletteRole::DisabledGrey, PaletteRole::Background,
        PaletteRole::SportBackground, PaletteRole::PageLight, PaletteRole::BarBackground,
        PaletteRole::TabStrip, PaletteRole::Paper, PaletteRole::PaperBar, PaletteRole::Note,
        PaletteRole::NoteRim, PaletteRole::Cream, PaletteRole::GuideBackground, PaletteRole::PageDownload,
        PaletteRole::PictureBackground, PaletteRole::ChartBackground, PaletteRole::PickerPanel,
        PaletteRole::Dimming, PaletteRole::DimmingLight, PaletteRole::DimmingAlert, PaletteRole::DimmingStrong,
        PaletteRole::DimmingDeep, PaletteRole::DimmingPhoto, PaletteRole::DimmingPanel,
        PaletteRole::DimmingShot, PaletteRole::Shade, PaletteRole::ShadeMedium, PaletteRole::ShadeSoft,
        PaletteRole::ShadeLight, PaletteRole::Shadow, PaletteRole::ShadowBar, PaletteRole::ShadowFaint,
        PaletteRole::Clear, PaletteRole::Black, PaletteRole::Frost, PaletteRole::FrostPanel,
        PaletteRole::FrostStrong, PaletteRole::FrostStroke, PaletteRole::FrostHint, PaletteRole::FrostMedium,
        PaletteRole::FrostGlow, PaletteRole::FrostDim, PaletteRole::FrostFaint, PaletteRole::FrostTrace,
        PaletteRole::NoticePanel, PaletteRole::ChatMention, PaletteRole::ChatNoticeAction, PaletteRole::MemberShareTag, PaletteRole::DimmingChooser, PaletteRole::DimmingSoft,
        PaletteRole::DimmingPopup, PaletteRole::FrostGrey, PaletteRole::FrostLine,
        PaletteRole::FrostPlaceholder, PaletteRole::FrostPressed, PaletteRole::GuidePageIndicator,
        PaletteRole::ProgressGlow, PaletteRole::DimmingSport, PaletteRole::FrostSnapshot,
        PaletteRole::DimmingArea, PaletteRole::DimmingChip, PaletteRole::HudPlate, PaletteRole::FrostCard,
        PaletteRole::FrostButtonBorder, PaletteRole::FrostTraceGrey, PaletteRole::FrostCaption,
        PaletteRole::FrostBadge, PaletteRole::FrostFill, PaletteRole::FrostBorder, PaletteRole::FrostWhisper,
        PaletteRole::CompassPlate, PaletteRole::CompassPlateDark, PaletteRole::TerrainArea,
        PaletteRole::CornerRim, PaletteRole::CornerFill, PaletteRole::CompassTick, PaletteRole::GuidanceLine,
        PaletteRole::ContourLine, PaletteRole::ContourHighlight, PaletteRole::ContourHighlightStandard,
        PaletteRole::RoadNetLine, PaletteRole::RoadNetSatellite, PaletteRole::ChartLine, PaletteRole::ChartMax,
        PaletteRole::ChartMid, PaletteRole::ChartMin, PaletteRole::SegmentIndicator,
        PaletteRole::LocationFollow, PaletteRole::LocationFree, PaletteRole::LocationGreen,
        PaletteRole::LocationOrange, PaletteRole::RecordedOverlay, PaletteRole::ChartSpeed,
        PaletteRole::ChartAltitude, PaletteRole::ChartLineSpeed, PaletteRole::ChartLineAltitude,
        PaletteRole::ClusterUnique, PaletteRole::ClusterBadge, PaletteRole::AccuracyFill,
        PaletteRole::MovingGreen, PaletteRole::ChartAltitudeLine, PaletteRole::ChartSpeedLine,
        PaletteRole::ScaleShadow, PaletteRole::ContourLineDefault, PaletteRole::IconBlue,
        PaletteRole::IconBlueApp, PaletteRole::IconBlueSky, PaletteRole::IconGreenApp, PaletteRole::IconOrange,
        PaletteRole::IconRose, PaletteRole::IconBrown, PaletteRole::IconMale, PaletteRole::IconFemale,
        PaletteRole::IconTile, PaletteRole::IconMusic, PaletteRole::IconVideo, PaletteRole::IconQQ,
        PaletteRole::IconWeChat, PaletteRole::IconWeibo, PaletteRole::IconMaple, PaletteRole::IconSun,
        PaletteRole::LoginSkyTop, PaletteRole::LoginSkyMiddle, PaletteRole::LoginSkyBottom,
        PaletteRole::LoginHillFar, PaletteRole::LoginHillNear, PaletteRole::SportGroundTop,
        PaletteRole::SportGroundBottom, PaletteRole::SportLover, PaletteRole::SportExpert,
        PaletteRole::SportFanatic, PaletteRole::ThumbSatelliteDark, PaletteRole::ThumbSatelliteMid,
        PaletteRole::ThumbSatelliteDeep, PaletteRole::ThumbSatelliteField, PaletteRole::ThumbRoadYellow,
        PaletteRole::ThumbTerrainGround, PaletteRole::ThumbTerrainContour, PaletteRole::ThumbWater,
        PaletteRole::ThumbStandardGround, PaletteRole::ThumbPark, PaletteRole::ThumbLake,
        PaletteRole::ThumbTraffic, PaletteRole::ThumbCycleway, PaletteRole::MessagingAvatarUnknown,
        PaletteRole::MessagingAvatarTeam, PaletteRole::MessagingAvatarRoute, PaletteRole::SearchRowText,
        PaletteRole::IconRed, PaletteRole::IconOrangeMap, PaletteRole::IconBlueMap,
        PaletteRole::IconBlueSettings, PaletteRole::IconOrangeSettings, PaletteRole::IconOrangeTrack,
        PaletteRole::ToolBoxVeil, PaletteRole::ToolBoxPanel, PaletteRole::ToolBoxGrid, PaletteRole::ToolBoxAlarmMark,
        PaletteRole::ToolPage, PaletteRole::CompassBar, PaletteRole::CompassBarValue,
        PaletteRole::SportGold, PaletteRole::SportGoldLight, PaletteRole::PlanBar,
        PaletteRole::PickerOk, PaletteRole::PickerPage, PaletteRole::PickerBar, PaletteRole::PickerBarLine,
        PaletteRole::PickerCell, PaletteRole::PickerCameraCell, PaletteRole::PickerHud, PaletteRole::PickerPreviewBar,
        PaletteRole::CameraRing, PaletteRole::CameraRingTrack, PaletteRole::CameraShutter, PaletteRole::CameraFocus,
        PaletteRole::CameraDiscardPlate, PaletteRole::PhotoPageBackground,
        PaletteRole::OverlayInk, PaletteRole::OverlayInkDim, PaletteRole::OverlayBox, PaletteRole::OverlayBar,
        PaletteRole::CanvasMenuMask, PaletteRole::CanvasMenuPage, PaletteRole::CanvasMenuWell,
        PaletteRole::CanvasMenuPreview, PaletteRole::CanvasMenuBar, PaletteRole::CanvasMenuCancel,
        PaletteRole::ImageBrowserPage, PaletteRole::FeedCardPlate, PaletteRole::FeedCardPressed,
        PaletteRole::FeedCardIcon, PaletteRole::FeedCardUnavailable, PaletteRole::FeedShareToggle,
        PaletteRole::FeedLevelBadge,
        PaletteRole::FeedCommentCount, PaletteRole::FeedRowIcon,
        PaletteRole::FeedAddFriend, PaletteRole::FeedPlaceText,
        PaletteRole::FeedRowCard, PaletteRole::FeedRowBorder, PaletteRole::FeedActionTitle,
        PaletteRole::FeedFeaturedMark, PaletteRole::FeedEntryTitle, PaletteRole::FeedEntryBorder,
        PaletteRole::FeedEntryPressed, PaletteRole::FeedArticleFeaturedMark,
        PaletteRole::UserHomeContent, PaletteRole::UserHomeRegion, PaletteRole::LeaderInfoBox,
        PaletteRole::LeaderTagFill, PaletteRole::LeaderTagInk, PaletteRole::LeaderScorePlate,
        PaletteRole::FriendBarPlate, PaletteRole::FriendBarLine, PaletteRole::FriendBarWaiting,
        PaletteRole::DiscoverCoverGround, PaletteRole::DiscoverPriceTag, PaletteRole::DiscoverBandMarker,
        PaletteRole::DiscoverCardRule, PaletteRole::DiscoverMallTitle, PaletteRole::DiscoverSectionMark,
        PaletteRole::DiscoverDockLine, PaletteRole::ShopTile, PaletteRole::ShopPrice, PaletteRole::ShopName,
        PaletteRole::ShopReferencePrice, PaletteRole::ShopCountdownBox, PaletteRole::ShopHeaderLine,
        PaletteRole::ShopListPaper, PaletteRole::ShopInk, PaletteRole::ShopFaintText, PaletteRole::ShopBarLine,
        PaletteRole::ShopTickerText, PaletteRole::ShopTickerLine, PaletteRole::ShopKnowledgeTag,
        PaletteRole::ShopMoreTint, PaletteRole::ShopCardBorder, PaletteRole::ShopSearchHeading,
        PaletteRole::ShopSearchHotStrip, PaletteRole::ShopSearchHotWord, PaletteRole::AdSkipPlate,
        PaletteRole::AdSkipTitle, PaletteRole::TeamLeaveButton, PaletteRole::TeamLoadedBadge,
        PaletteRole::TeamOwnBadge, PaletteRole::SosScreenBackground, PaletteRole::SosButton,
        PaletteRole::SosButtonIdle, PaletteRole::SosButtonPressedTitle, PaletteRole::SosMicButton,
        PaletteRole::SosMicButtonSelected, PaletteRole::SosVerifyButton, PaletteRole::SosDeleteButton,
        PaletteRole::SosUnreadDot, PaletteRole::SosListBackground, PaletteRole::SosPinBubble,
        PaletteRole::SosPinClear, PaletteRole::SosPinTitle, PaletteRole::HandMicListBackground,
        PaletteRole::HandMicGreyText, PaletteRole::HandMicLightGreyText, PaletteRole::HandMicUnconnected,
        PaletteRole::TeamMemberTrail, PaletteRole::TeamMemberToggle, PaletteRole::TeamMemberToggleOn,
        PaletteRole::ChatGround, PaletteRole::ConsultingGround, PaletteRole::ConsultingButton,
        PaletteRole::OutingLeaderGold, PaletteRole::OutingSignUpPending, PaletteRole::SignInRecordFlash, PaletteRole::OutingStateOrange, PaletteRole::OutingTypeUnchosen,
        PaletteRole::OutingPlaceholderIcon, PaletteRole::OutingEditorMark, PaletteRole::OutingEditorText, PaletteRole::DimmingForm
    };
}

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

const QList<QColor> &resultTrackColours()
{
    static const QList<QColor> colours = {
        QColor(54, 166, 108), QColor(30, 136, 229), QColor(142, 68, 173), QColor(243, 156, 18),
        QColor(0, 150, 136), QColor(121, 85, 72), QColor(96, 125, 139), QColor(233, 30, 99),
        QColor(63, 81, 181), QColor(139, 195, 74)
    };
    return colours;
}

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
